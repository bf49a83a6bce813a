// Unit KAMultimedia: a field of drifting stars, an image turned by a swinging angle, and a badge
// saying what the program was built with.
#pragma once
#include <array>
#include "ui/ExtCtrls.h"

// ---- TKAStarfield ----------------------------------------------------------------------------

// A black rectangle with 101 grey stars drifting leftwards, each at its own speed, drawn on every
// tick. It draws nothing outside its ticks: while stopped its area shows what its parent paints.
class TKAStarfield : public TGraphicControl {
public:
    static constexpr int StarCount = 101;

    // One star of the field: its place, its brightness and its speed.
    struct TStar {
        int32_t X = 0;
        int32_t Y = 0;
        // A grey from RGB(120, 120, 120) to RGB(239, 239, 239).
        TColor Color = clBlack;
        // Pixels a tick, 1 to 10.
        int32_t Speed = 1;
    };

    explicit TKAStarfield(TComponent* AOwner);
    ~TKAStarfield() override;

    bool Active() const { return active_; }
    void SetActive(bool Value);
    uint32_t Delay() const { return delay_; }
    void SetDelay(uint32_t Value);

    // Clears the field, draws every star where it stands, then moves it; a star that leaves the left
    // edge comes back at the right edge (one pixel outside) on a new row, speed and grey.
    void TimerTick(TObject* Sender);

protected:
    std::array<TStar, StarCount> Stars;
    TTimer* Timer = nullptr;

private:
    bool active_ = false;
    uint32_t delay_ = 50;
};

// ---- TKAImageRotate --------------------------------------------------------------------------

// An image that shows its start image turned clockwise by an angle, pixel by pixel (nearest
// neighbour). Its timer swings the angle one degree a tick the long way between 181 and 179.
class TKAImageRotate : public TImage {
public:
    explicit TKAImageRotate(TComponent* AOwner);
    ~TKAImageRotate() override;

    bool Rotating() const;
    void SetRotating(bool Value);
    // The unturned picture.
    TBitmap* StartImage() const { return startImage_; }
    // Makes Value (the caller's bitmap too), the start image and the picture 24 bits a pixel, then
    // shows Value and keeps a copy of it as the start image.
    void SetStartImage(TBitmap* Value);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t Value);
    // An RGB value; system colours are not resolved.
    TColor FillColor() const { return fillColor_; }
    void SetFillColor(TColor Value) { fillColor_ = Value; }

    // Shows the start image turned by A degrees clockwise; pixels whose source falls outside the
    // image take FillColor. Angle stays as it is.
    void SetAngle(int32_t A);
    void TimerTick(TObject* Sender);

protected:
    // The last turned image, 24 bits a pixel, the size of the start image.
    TBitmap* RotatedBitmap = nullptr;
    // Its Tag holds the swing's direction: 0 while the angle decreases, 1 while it increases.
    TTimer* Timer = nullptr;
    // The angle last shown by the swing, 0 to 359.
    int32_t Angle = 0;

    void Dispatch(TMessage& m) override;

private:
    TBitmap* startImage_ = nullptr;
    bool turnPending_ = false;  // the swing moved while the image could not be seen
    uint32_t interval_ = 20;
    TColor fillColor_ = clBlack;
};

// ---- TKACreatedWith --------------------------------------------------------------------------

enum TKAIm { bu1, bu2, bu3, bu4, bu5, bu6, bu7, bu8, bu9, bu10, bu11, bu12, bu13, bu14, bu15 };

// One of the fifteen badges D1 ... D15 of the program's resources, sized to fit by default.
class TKACreatedWith : public TImage {
public:
    explicit TKACreatedWith(TComponent* AOwner);

    TKAIm ImageNumber() const { return imageNumber_; }
    // A value outside bu1 ... bu15 shows the first badge.
    void SetImageNumber(TKAIm Value);

private:
    TKAIm imageNumber_ = bu1;
};
