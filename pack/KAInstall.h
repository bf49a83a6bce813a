// The installer unit: the gradient painter that forms the wizard's backdrop.
#pragma once
#include "ui/Controls.h"

// ---- TKAGradient -----------------------------------------------------------------------------

enum TGradStyle { grFilled, grEllipse, grHorizontal, grVertical, grPyramid, grMount };

// Fills its area with a gradient from StartColor to EndColor in Steps steps. The gradient is rendered
// into Buffer once per size or property change; every other paint is one bitmap copy.
class TKAGradient : public TGraphicControl {
public:
    explicit TKAGradient(TComponent* AOwner);
    ~TKAGradient() override;

    TGradStyle Style() const { return style_; }
    void SetStyle(TGradStyle value);
    TColor StartColor() const { return startColor_; }
    void SetStartColor(TColor value);
    TColor EndColor() const { return endColor_; }
    void SetEndColor(TColor value);
    // Painting lowers it for good when it exceeds what the size can show.
    uint16_t Steps() const { return steps_; }
    void SetSteps(uint16_t value);

protected:
    void Paint() override;

    TBitmap* Buffer;
    // The size Buffer was rendered for; BufferWidth 0 forces the next Paint to render again.
    int BufferWidth = 0, BufferHeight = 0;

private:
    // Stores a property change and shows it at once.
    template <class T>
    void Change(T& field, T value);
    void Render(TCanvas* canvas, int width, int height);
    void RenderBands(TCanvas* canvas, int width, int height);
    void RenderConcentric(TCanvas* canvas, int width, int height);

    TGradStyle style_ = grHorizontal;
    TColor startColor_ = clBlue;
    TColor endColor_ = clBlack;
    uint16_t steps_ = 100;
};
