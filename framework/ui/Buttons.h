// Buttons with glyphs: the bitmap button and the speed button.
#pragma once
#include "ui/StdCtrls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// A button's glyph: up to four images side by side (up, disabled, down, held down), drawn with the
// colour of the bottom-left pixel transparent, beside the caption as Layout, Margin and Spacing place it.
class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    TBitmap* Glyph() const { return glyph_; }
    int NumGlyphs() const { return numGlyphs_; }
    // 1 to 4; the images are the glyph's width divided into that many.
    void SetNumGlyphs(int n);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout l);
    // Pixels between the edge and the glyph; -1 centres glyph and caption together.
    int Margin() const { return margin_; }
    void SetMargin(int v);
    // Pixels between glyph and caption.
    int Spacing() const { return spacing_; }
    void SetSpacing(int v);
    // Called whenever something that changes the look changes.
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

    // Draws glyph and caption into client for the button's state; answers where the caption went.
    TRect Draw(TCanvas* canvas, const TRect& client, const String& caption, TButtonState state);

private:
    void DrawImage(TCanvas* canvas, int x, int y, TButtonState state);
    void Changed();

    TBitmap* glyph_;
    int numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    TNotifyEvent onChange_;
};

// A push button with a glyph beside its caption.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);

    TBitmap* Glyph() const { return glyph_.Glyph(); }
    // Copies the image; a glyph whose width is two to four times its height holds that many images.
    void SetGlyph(TBitmap* bitmap) { glyph_.Glyph()->Assign(bitmap); }
    int NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(int n) { glyph_.SetNumGlyphs(n); }
    TButtonLayout Layout() const { return glyph_.Layout(); }
    void SetLayout(TButtonLayout l) { glyph_.SetLayout(l); }
    int Margin() const { return glyph_.Margin(); }
    void SetMargin(int v) { glyph_.SetMargin(v); }
    int Spacing() const { return glyph_.Spacing(); }
    void SetSpacing(int v) { glyph_.SetSpacing(v); }

protected:
    void WMPaint(TMessage& m) override;

private:
    TButtonGlyph glyph_;
};

// A graphic button for tool bars: it can latch down in a group (GroupIndex), and a flat one shows its
// edge only while the pointer is over it.
class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);

    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool v);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v);
    bool Down() const { return down_; }
    // Only a grouped button stays down; pressing one releases the others of its group.
    void SetDown(bool v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    TBitmap* Glyph() const { return glyph_.Glyph(); }
    void SetGlyph(TBitmap* bitmap) { glyph_.Glyph()->Assign(bitmap); }
    int NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(int n) { glyph_.SetNumGlyphs(n); }
    TButtonLayout Layout() const { return glyph_.Layout(); }
    void SetLayout(TButtonLayout l) { glyph_.SetLayout(l); }
    int Margin() const { return glyph_.Margin(); }
    void SetMargin(int v) { glyph_.SetMargin(v); }
    int Spacing() const { return glyph_.Spacing(); }
    void SetSpacing(int v) { glyph_.SetSpacing(v); }

    bool MouseInControl() const { return mouseInControl_; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void CMMouseEnter(TMessage& m) override;
    void CMMouseLeave(TMessage& m) override;
    void CMEnabledChanged(TMessage& m) override;
    // A flat button asks where the pointer is and sends itself CM_MOUSEENTER or CM_MOUSELEAVE.
    void UpdateTracking();

private:
    TButtonGlyph glyph_;
    bool allowAllUp_ = false;
    int groupIndex_ = 0;
    bool down_ = false;
    bool flat_ = false;
    bool transparent_ = true;
    TButtonState state_ = bsUp;
    bool dragging_ = false;
    bool mouseInControl_ = false;
};
