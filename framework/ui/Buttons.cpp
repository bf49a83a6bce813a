// Buttons with glyphs: the bitmap button and the speed button.
#include "ui/Buttons.h"

#include <algorithm>
#include "ui/Look.h"
#include "ui/Publishing.h"
#include "ui/WindowManager.h"

namespace {

// The 50% pattern of a button held down.
void FillChecked(TCanvas* canvas, const TRect& r) {
    // Fills with the face colour, then highlights every pixel whose x + y is even: x starts at
    // Left + ((y + Left) & 1), so with Left 3, row 0 starts at x 4. The phase follows absolute
    // coordinates rather than the rectangle.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(r);
    TColor light = ColorToRGB(clBtnHighlight);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left + ((y + r.Left) & 1); x < r.Right; x += 2) canvas->SetPixels(x, y, light);
}

}  // namespace

// ---- TButtonGlyph ----------------------------------------------------------------------------

TButtonGlyph::TButtonGlyph() : glyph_(new TBitmap) {
    // A bitmap whose width is 2 to 4 times its height sets the image count itself, e.g. 64x16
    // gives 4. A 16x16 or 80x16 bitmap keeps the count already set.
    glyph_->SetOnChange([this](TObject*) {
        int w = glyph_->Width(), h = glyph_->Height();
        if (h > 0 && w % h == 0 && w / h >= 2 && w / h <= 4) numGlyphs_ = w / h;
        Changed();
    });
}

TButtonGlyph::~TButtonGlyph() { delete glyph_; }

// Counts outside 1 to 4 are clamped, so 0 becomes 1 and 7 becomes 4; an unchanged count fires no
// change.
void TButtonGlyph::SetNumGlyphs(int n) {
    n = std::clamp(n, 1, 4);
    if (n == numGlyphs_) return;
    numGlyphs_ = n;
    Changed();
}

void TButtonGlyph::SetLayout(TButtonLayout l) {
    if (l == layout_) return;
    layout_ = l;
    Changed();
}

// -1 is the only negative margin accepted; Draw then centres glyph and caption together.
void TButtonGlyph::SetMargin(int v) {
    if (v == margin_ || v < -1) return;
    margin_ = v;
    Changed();
}

void TButtonGlyph::SetSpacing(int v) {
    if (v == spacing_) return;
    spacing_ = v;
    Changed();
}

void TButtonGlyph::Changed() {
    if (onChange_) onChange_(nullptr);
}

void TButtonGlyph::DrawImage(TCanvas* canvas, int x, int y, TButtonState state) {
    // The bitmap holds numGlyphs_ images side by side, each w pixels wide, and image index starts
    // at x = index * w.
    int w = glyph_->Width() / numGlyphs_, h = glyph_->Height();
    // The image of the state when the glyph has it; held down falls back to down, the rest to up.
    int index = int(state) < numGlyphs_ ? int(state) : state == bsExclusive && numGlyphs_ > 2 ? 2 : 0;
    const TSurface& pixels = glyph_->Surface();
    uint32_t key = ColorToPixel(ColorToRGB(glyph_->TransparentColor()));
    // A disabled button that has its own disabled image draws it like any other state, with
    // transparent pixels skipped.
    if (state != bsDisabled || index == 1) {
        Raster::TSkip skip;
        skip.Key = &key;
        canvas->DrawSurface(Bounds(x, y, w, h), pixels, Bounds(index * w, 0, w, h), SRCCOPY, skip);
        return;
    }
    // No disabled image: the dark parts of the glyph, embossed.
    for (auto [dx, color] : {std::pair{1, clBtnHighlight}, std::pair{0, clBtnShadow}}) {
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                uint32_t p = pixels.Pixel(px, py);
                if (p == key) continue;
                TColor c = PixelToColor(p);
                if (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11 >= 100 * 0xC0) continue;
                canvas->SetPixels(x + px + dx, y + py + dx, color);
            }
        }
    }
}

// Lays glyph and caption along the layout's axis and centres them across it. Returns the caption's
// rectangle, which has zero size when there is no caption.
TRect TButtonGlyph::Draw(TCanvas* canvas, const TRect& client, const String& caption, TButtonState state) {
    TButtonLayout layout = layout_;
    int margin = margin_, spacing = spacing_;
    TSize glyph = glyph_->Empty() ? TSize{} : TSize{glyph_->Width() / numGlyphs_, glyph_->Height()};
    TRect measured = Rect(0, 0, 0, 0);
    if (!caption.empty()) canvas->DrawText(caption, measured, DT_SINGLELINE | DT_CALCRECT);
    TSize text{measured.Width(), measured.Height()};
    // Without one of the two there is nothing to space, so a lone glyph or caption centres
    // exactly.
    if (glyph.cx == 0 || text.cx == 0) spacing = 0;
    bool across = layout == blGlyphLeft || layout == blGlyphRight;
    int room = across ? client.Width() : client.Height();
    int glyphLength = across ? glyph.cx : glyph.cy, textLength = across ? text.cx : text.cy;
    // Margin -1 centres the whole block: across a client width of 75 with glyph 16, spacing 4 and
    // text 30, the margin is 12, so the glyph sits at 12 and the text at 32.
    if (margin < 0) margin = (room - glyphLength - spacing - textLength) / 2;
    // Offsets along the layout's direction, from the edge where the glyph is.
    int glyphAt = margin, textAt = margin + glyphLength + spacing;
    // Measured from the far edge instead: in the same case the glyph sits at 75 - 12 - 16 = 47 and
    // the text at 47 - 4 - 30 = 13.
    if (layout == blGlyphRight || layout == blGlyphBottom) {
        glyphAt = room - margin - glyphLength;
        textAt = glyphAt - spacing - textLength;
    }
    int cx = client.Left, cy = client.Top;
    TPoint glyphPos, textPos;
    if (across) {
        glyphPos = {cx + glyphAt, cy + (client.Height() - glyph.cy) / 2};
        textPos = {cx + textAt, cy + (client.Height() - text.cy) / 2};
    } else {
        glyphPos = {cx + (client.Width() - glyph.cx) / 2, cy + glyphAt};
        textPos = {cx + (client.Width() - text.cx) / 2, cy + textAt};
    }
    if (glyph.cx > 0) DrawImage(canvas, glyphPos.X, glyphPos.Y, state);
    TRect textRect = Bounds(textPos.X, textPos.Y, text.cx, text.cy);
    if (caption.empty()) return textRect;
    // A clear brush keeps the face or checked pattern under the caption.
    canvas->Brush()->SetStyle(bsClear);
    TRect drawn = textRect;
    if (state == bsDisabled) DrawDisabledText(canvas, caption, drawn, DT_SINGLELINE | DT_NOCLIP);
    else canvas->DrawText(caption, drawn, DT_SINGLELINE | DT_NOCLIP);
    return textRect;
}

// ---- TBitBtn ---------------------------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
    glyph_.SetOnChange([this](TObject*) { Invalidate(); });
}

// The canvas comes in WParam; without one, nothing paints. A bit button shows only up, down or
// disabled, never the exclusive state.
void TBitBtn::WMPaint(TMessage& m) {
    auto* canvas = reinterpret_cast<TCanvas*>(m.WParam);
    if (!canvas) return;
    TRect face = DrawButtonFace(canvas, ClientRect(), Pressed(), IsActive());
    canvas->Font()->Assign(Font());
    TButtonState state = !Enabled() ? bsDisabled : Pressed() ? bsDown : bsUp;
    glyph_.Draw(canvas, face, Caption(), state);
    if (Focused()) DrawFocusRect(canvas, Rect(face.Left + 2, face.Top + 2, face.Right - 2, face.Bottom - 2));
}

// ---- TSpeedButton ----------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 23, 22);
    controlStyle_ = TControlStyle{csCaptureMouse, csDoubleClicks};
    glyph_.SetOnChange([this](TObject*) { Invalidate(); });
}

// Copied to every sibling speed button with the same non-zero group index, this one included.
void TSpeedButton::SetAllowAllUp(bool v) {
    allowAllUp_ = v;
    // The buttons of a group share the setting.
    if (!Parent() || groupIndex_ == 0) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i)); b && b->groupIndex_ == groupIndex_)
            b->allowAllUp_ = v;
}

void TSpeedButton::SetGroupIndex(int v) {
    if (v == groupIndex_) return;
    groupIndex_ = v;
    if (v == 0 && down_) SetDown(false);
}

void TSpeedButton::SetDown(bool v) {
    // A button outside any group never goes down. In a group, a down button refuses to go up while
    // AllowAllUp is false, which keeps one button down.
    if (groupIndex_ == 0) v = false;
    if (v == down_) return;
    // The last button down of a group stays down unless all may be up.
    if (down_ && !allowAllUp_) return;
    down_ = v;
    state_ = v ? bsExclusive : bsUp;
    Invalidate();
    // Going down releases the group's other down buttons directly rather than through SetDown, so
    // AllowAllUp cannot stop it: with A down, B going down leaves A up.
    if (!v || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (!b || b == this || b->groupIndex_ != groupIndex_ || !b->down_) continue;
        b->down_ = false;
        b->state_ = bsUp;
        b->Invalidate();
    }
}

void TSpeedButton::SetFlat(bool v) {
    if (v == flat_) return;
    flat_ = v;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    // Without csOpaque, whatever lies behind shows through wherever Paint leaves the button
    // unfilled.
    if (v) controlStyle_ -= csOpaque;
    else controlStyle_ += csOpaque;
    Invalidate();
}

void TSpeedButton::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // A button that is down but not being pressed shows the exclusive state; disabled overrides
    // both.
    TButtonState state = !Enabled() ? bsDisabled : state_ == bsUp && down_ ? bsExclusive : state_;
    bool pressed = state == bsDown || state == bsExclusive;
    // Raised: DrawButtonFace gives the inner rectangle to draw into. Flat: the face is filled only
    // when opaque or hovered, an edge appears only when pressed or hovered, and the contents move
    // one pixel down and right while pressed.
    if (!flat_) {
        r = DrawButtonFace(canvas, r, pressed, false);
        if (state == bsExclusive) FillChecked(canvas, r);
    } else {
        if (state == bsExclusive) FillChecked(canvas, r);
        else if (!transparent_ || (mouseInControl_ && Enabled())) {
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(clBtnFace);
            canvas->FillRect(r);
        }
        if (pressed || (mouseInControl_ && Enabled())) DrawEdge3D(canvas, r, pressed ? edSunkenOuter : edRaisedInner);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        if (pressed) r = OffsetRect(r, 1, 1);
    }
    canvas->Font()->Assign(Font());
    glyph_.Draw(canvas, r, Caption(), state);
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    // Only an enabled left press starts tracking; a button already down keeps showing its
    // exclusive state while pressed.
    if (button != mbLeft || !Enabled()) return;
    if (!down_) {
        state_ = bsDown;
        Invalidate();
    }
    dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    // While tracking, the look follows the pointer: pressed inside, and back to exclusive or up
    // outside.
    if (dragging_) {
        TButtonState state = ClientRect().Contains({x, y}) ? bsDown : down_ ? bsExclusive : bsUp;
        if (state != state_) {
            state_ = state;
            Invalidate();
        }
    }
    UpdateTracking();
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!dragging_) return;
    dragging_ = false;
    bool inside = ClientRect().Contains({x, y});
    // Ungrouped buttons simply spring back. Grouped ones toggle only when released inside, and
    // SetDown may refuse the release; Click fires only for a release inside.
    if (groupIndex_ == 0) {
        state_ = bsUp;
        mouseInControl_ = false;
    } else if (inside) {
        SetDown(!down_);
    }
    state_ = down_ ? bsExclusive : bsUp;
    Invalidate();
    if (inside) Click();
    UpdateTracking();
}

// Works out which control is under the actual cursor position, so the hover look is right after a
// release or an enabling change that moved no pointer.
void TSpeedButton::UpdateTracking() {
    if (!flat_ || !Enabled()) return;
    TPoint p = Mouse->CursorPos();
    TControl* under = nullptr;
    if (TWinControl* window = WindowManager().WindowAt(p)) {
        TPoint client = window->ScreenToClient(p);
        if (window->ClientRect().Contains(client)) under = window->ControlAtPos(client, true);
    }
    bool inside = under == this;
    // Set the opposite first, so that the message's handler takes it as a change and repaints.
    mouseInControl_ = !inside;
    Perform(inside ? CM_MOUSEENTER : CM_MOUSELEAVE);
}

void TSpeedButton::CMMouseEnter(TMessage& m) {
    TGraphicControl::CMMouseEnter(m);
    // Entering is ignored while any control holds the mouse capture.
    if (flat_ && !mouseInControl_ && Enabled() && !Application->CaptureControl()) {
        mouseInControl_ = true;
        Invalidate();
    }
}

void TSpeedButton::CMMouseLeave(TMessage& m) {
    TGraphicControl::CMMouseLeave(m);
    // Leaving is ignored while this button is being pressed, so it keeps its hot look until the
    // release.
    if (flat_ && mouseInControl_ && Enabled() && !dragging_) {
        mouseInControl_ = false;
        Invalidate();
    }
}

void TSpeedButton::CMEnabledChanged(TMessage& m) {
    // Disabling ends a press under way, and the state drops back to what Down says.
    if (!Enabled()) dragging_ = false;
    state_ = down_ ? bsExclusive : bsUp;
    UpdateTracking();
    TGraphicControl::CMEnabledChanged(m);
}

// ---- published properties --------------------------------------------------------------------

namespace {

// Registered at static initialisation. Properties still at their Default are left out of form
// files, and a bitmap's Data is written only when the bitmap is not empty.
const bool registeredButtons =
    RegisterEnum<TButtonLayout>({"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}) &&
    RegisterClass<TBitmap, TPersistent>()
        .Binary("Data", [](TBitmap& b, TStream& s) { b.ReadData(&s); }, [](TBitmap& b, TStream& s) { b.WriteData(&s); },
                Stored([](TBitmap& b) { return !b.Empty(); }))
        .Done() &&
    RegisterClass<TBitBtn, TButton>("Additional")
        .Property("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph)
        .Property("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, Default(blGlyphLeft))
        .Property("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, Default(-1))
        .Property("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, Default(1))
        .Property("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, Default(4))
        .Done() &&
    RegisterClass<TSpeedButton, TGraphicControl>("Additional")
        .Publish(publishing::Look).Publish(publishing::MouseEvents).Publish({"OnClick", "OnDblClick"})
        .Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, Default(false))
        .Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, Default(0))
        .Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, Default(false))
        .Property("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption, Default(String()))
        .Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, Default(false))
        .Property("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph)
        .Property("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, Default(blGlyphLeft))
        .Property("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, Default(-1))
        .Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, Default(1))
        .Property("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, Default(4))
        .Property("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent, Default(true))
        .Done();

}  // namespace
