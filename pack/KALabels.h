// The effect labels: a label drawn with a bitmap font cut from a skin picture.
#pragma once
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

// ---- TKAWinampLabel --------------------------------------------------------------------------

// Draws its text with the 5 × 6 pixel cells of a 155 × 18 skin, stretched to its height if asked.
// Text wider than the label scrolls back and forth, pausing WaitOnEnd milliseconds at each end.
class TKAWinampLabel : public TCustomLabel {
public:
    explicit TKAWinampLabel(TComponent* AOwner);
    ~TKAWinampLabel() override;

    bool Active() const { return active_; }
    void SetActive(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    // Reads as a distance; the sign written is the direction of the next steps (negative: rightwards).
    int32_t Scroll_By() const;
    void SetScroll_By(int32_t value) { scrollBy_ = value; }
    uint32_t Scroll_Interval() const { return scrollInterval_; }
    void SetScroll_Interval(uint32_t value);
    // 0: no pause at the ends.
    int32_t WaitOnEnd() const { return waitOnEnd_; }
    void SetWaitOnEnd(int32_t value) { waitOnEnd_ = value; }
    TPicture* Skin() const { return skin_; }
    // Raises "Invalid skin" unless the picture is a 155 × 18 bitmap; the picture is kept either way.
    void SetSkin(TPicture* value);
    // The background beside and below the glyphs; it reaches the text at the next SetText.
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // The caption as it was last rendered.
    const String& Text() const { return cachedText_; }
    void SetText(const String& value);

    void StartScrolling();
    void StopScrolling();
    void TimerTick(TObject* Sender);
    // Where a character's cell lies in the skin, in pixels; characters of no cell take the first one.
    int CharColumn(char Ch) const;
    int CharRow(char Ch) const;

protected:
    void Paint() override;
    // Renders the caption cell by cell into TextBitmap.
    void RenderText();
    // One step of the back-and-forth movement, turning and pausing at the ends.
    void AdvanceScroll();

    TBitmap* TextBitmap;
    TTimer* Timer;
    // The first column of TextBitmap shown, in cell pixels.
    int32_t ScrollOffset = 0;
    // The timer runs with the WaitOnEnd interval.
    bool Waiting = false;
    // Control height over cell height when stretched, else 1; 0 until the first stretched paint.
    double Scale = 0.0;
    int32_t CellWidth = 5;
    int32_t CellHeight = 6;

private:
    // Gives the canvas a solid brush of Color and fills the label with it, if it is on screen.
    void FillBackground();
    void PauseAtEnd();
    int TextWidth() const { return int(Caption().size()) * CellWidth; }

    TPicture* skin_;
    uint32_t scrollInterval_ = 100;
    bool active_ = false;
    bool stretch_ = false;
    int32_t scrollBy_ = 0;
    int32_t waitOnEnd_ = 0;
    TColor color_ = clBlack;
    String cachedText_;
};
