// The gauge.
#include "ui/Gauges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include "core/TypInfo.h"
#include "ui/Publishing.h"

namespace {

constexpr const char* OutOfRange = "Value must be between %d and %d";
constexpr double Pi = 3.14159265358979323846;

}  // namespace

// Starts at 100 by 100 pixels and adds the framed and opaque styles.
TGauge::TGauge(TComponent* AOwner) : TGraphicControl(AOwner) {
    controlStyle_ += TControlStyle{csFramed, csOpaque};
    SetBounds(0, 0, 100, 100);
}

// Shared by the plain setters: it stores the value and repaints only when it actually changes.
template <class T>
void TGauge::Update(T& field, T value) {
    if (field == value) return;
    field = value;
    Invalidate();
}

void TGauge::SetMinValue(int value) {
    if (value == minValue_) return;
    // The range check is skipped while the form file is being read, so MinValue and MaxValue may
    // arrive in either order.
    if (value > maxValue_ && !ComponentState().Contains(csLoading))
        throw EInvalidOperation(Format(OutOfRange, {-std::numeric_limits<int>::max(), maxValue_ - 1}));
    minValue_ = value;
    // Pulls Progress up so it stays within the new range. For example, raising MinValue to 20
    // moves a progress of 5 up to 20.
    progress_ = std::max(progress_, value);
    Invalidate();
}

void TGauge::SetMaxValue(int value) {
    if (value == maxValue_) return;
    if (value < minValue_ && !ComponentState().Contains(csLoading))
        throw EInvalidOperation(Format(OutOfRange, {minValue_ + 1, std::numeric_limits<int>::max()}));
    maxValue_ = value;
    // Pulls Progress down to the new maximum, mirroring SetMinValue.
    progress_ = std::min(progress_, value);
    Invalidate();
}

// Out-of-range values are clamped rather than rejected. The gauge repaints only when the whole
// percentage changes: with a range of 0 to 1000, moving from 3 to 5 stays at 0% and draws nothing.
void TGauge::SetProgress(int value) {
    int before = PercentDone();
    value = std::clamp(value, minValue_, maxValue_);
    if (value == progress_) return;
    progress_ = value;
    if (PercentDone() != before) Invalidate();
}

int TGauge::PercentDone() const {
    // Computed in 64 bits so a range spanning most of int cannot overflow. An empty range reports
    // 0. Division truncates, so min 0, max 200 and progress 99 gives 49.
    int64_t range = int64_t(maxValue_) - minValue_;
    return range == 0 ? 0 : int((int64_t(progress_) - minValue_) * 100 / range);
}

void TGauge::SetKind(TGaugeKind kind) { Update(kind_, kind); }
void TGauge::SetShowText(bool v) { Update(showText_, v); }
void TGauge::SetBorderStyle(TBorderStyle style) { Update(borderStyle_, style); }
void TGauge::SetForeColor(TColor color) { Update(foreColor_, color); }
void TGauge::SetBackColor(TColor color) { Update(backColor_, color); }

void TGauge::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    if (borderStyle_ == bsSingle) {
        c->Brush()->SetColor(clWindowFrame);
        c->FrameRect(r);
        // The one-pixel frame is excluded from the area the kinds paint into.
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    // Pie and needle cover only part of the rectangle, so the control's Color fills the rest. For
    // bars, BackColor is the empty part.
    bool round = kind_ == gkPie || kind_ == gkNeedle;
    c->Brush()->SetColor(round ? Color() : backColor_);
    c->FillRect(r);
    switch (kind_) {
        case gkHorizontalBar: case gkVerticalBar: PaintBar(c, r); break;
        case gkPie: PaintPie(c, r); break;
        case gkNeedle: PaintNeedle(c, r); break;
        case gkText: break;
    }
    // Text can be drawn over any kind, and it is the only content of gkText.
    if (showText_) PaintText(c, r);
}

void TGauge::PaintBar(TCanvas* c, const TRect& r) {
    int percent = PercentDone();
    TRect done;
    // The done part grows from the left, or from the bottom for the vertical bar. For example, a
    // width of 98 at 50% fills 49 pixels.
    if (kind_ == gkHorizontalBar) done = Rect(r.Left, r.Top, r.Left + r.Width() * percent / 100, r.Bottom);
    else done = Rect(r.Left, r.Bottom - r.Height() * percent / 100, r.Right, r.Bottom);
    c->Brush()->SetColor(foreColor_);
    c->FillRect(done);
}

void TGauge::PaintPie(TCanvas* c, const TRect& r) {
    c->Pen()->SetColor(foreColor_);
    c->Brush()->SetColor(backColor_);
    c->Ellipse(r);
    int percent = PercentDone();
    // At 0% only the background ellipse is drawn.
    if (percent == 0) return;
    // The slice grows clockwise from twelve o'clock.
    double cx = (r.Left + r.Right - 1) / 2.0, cy = (r.Top + r.Bottom - 1) / 2.0;
    double rx = (r.Width() - 1) / 2.0, ry = (r.Height() - 1) / 2.0;
    std::vector<TPoint> slice{{int(std::lround(cx)), int(std::lround(cy))}};
    // One arc point per percent, but at least two, so even 1% makes a visible wedge. The polygon
    // is the centre plus steps+1 points along the edge.
    int steps = std::max(2, percent);
    for (int i = 0; i <= steps; ++i) {
        // Starts at -Pi/2, which is straight up. Because screen y grows downward, rising angles
        // run clockwise.
        double a = -Pi / 2 + 2 * Pi * percent / 100.0 * i / steps;
        slice.push_back({int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy + ry * std::sin(a)))});
    }
    c->Brush()->SetColor(foreColor_);
    c->Polygon(slice);
}

void TGauge::PaintNeedle(TCanvas* c, const TRect& r) {
    // A half dial standing on the bottom edge; the needle sweeps from left (0 %) to right (100 %).
    double cx = (r.Left + r.Right - 1) / 2.0, cy = r.Bottom - 1;
    double rx = (r.Width() - 1) / 2.0, ry = r.Height() - 1;
    std::vector<TPoint> dial;
    // Angles from Pi to 2Pi have a negative sine, so the 33 points trace the upper half ellipse.
    for (int i = 0; i <= 32; ++i) {
        double a = Pi + Pi * i / 32;
        dial.push_back({int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy + ry * std::sin(a)))});
    }
    c->Pen()->SetColor(foreColor_);
    c->Brush()->SetColor(backColor_);
    c->Polygon(dial);
    // 0% gives Pi and points left, 50% gives 1.5Pi and points straight up, and 100% gives 2Pi and
    // points right.
    double a = Pi + Pi * PercentDone() / 100.0;
    c->MoveTo(int(std::lround(cx)), int(std::lround(cy)));
    c->LineTo(int(std::lround(cx + rx * std::cos(a))), int(std::lround(cy + ry * std::sin(a))));
}

void TGauge::PaintText(TCanvas* c, const TRect& r) {
    String text = IntToStr(PercentDone()) + "%";
    TBitmap mask;
    mask.Canvas()->Font()->Assign(Font());
    TSize size = mask.Canvas()->TextExtent(text);
    // The bitmap is sized only after measuring the text in the control's font.
    mask.SetSize(size.cx, size.cy);
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(Rect(0, 0, size.cx, size.cy));
    mask.Canvas()->Font()->SetColor(clBlack);
    mask.Canvas()->TextOut(0, 0, text);
    // The text inverts what lies under it, so it reads on the done and the empty part alike.
    int x0 = r.Left + (r.Width() - size.cx) / 2, y0 = r.Top + (r.Height() - size.cy) / 2;
    // Black text on white makes a mask: pixels with green below 0x80 count as ink. They are
    // clipped to r and XORed with 0xFFFFFF to invert the colour beneath.
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if (GetGValue(mask.Canvas()->Pixels(x, y)) < 0x80 && r.Contains({x0 + x, y0 + y}))
                c->SetPixels(x0 + x, y0 + y, c->Pixels(x0 + x, y0 + y) ^ 0xFFFFFF);
}

namespace {

// Evaluated during static initialisation. It registers the kind names and TGauge's published
// properties with their defaults under "Samples".
const bool registeredGauges =
    RegisterEnum<TGaugeKind>({"gkText", "gkHorizontalBar", "gkVerticalBar", "gkPie", "gkNeedle"}) &&
    RegisterClass<TGauge, TGraphicControl>("Samples")
        .Publish(publishing::MouseEvents)
        .Publish({"Align", "Anchors", "Color", "Constraints", "Enabled", "Font", "ParentColor", "ParentFont",
                  "ParentShowHint", "ShowHint", "Visible", "DragCursor", "DragMode", "OnClick", "OnDblClick", "OnDragDrop",
                  "OnDragOver", "OnEndDrag", "OnStartDrag"})
        .Color("BackColor", &TGauge::BackColor, &TGauge::SetBackColor, Default(clWhite))
        .Property("BorderStyle", &TGauge::BorderStyle, &TGauge::SetBorderStyle, Default(bsSingle))
        .Color("ForeColor", &TGauge::ForeColor, &TGauge::SetForeColor, Default(clBlack))
        .Property("Kind", &TGauge::Kind, &TGauge::SetKind, Default(gkHorizontalBar))
        .Property("MinValue", &TGauge::MinValue, &TGauge::SetMinValue, Default(0))
        .Property("MaxValue", &TGauge::MaxValue, &TGauge::SetMaxValue, Default(100))
        .Property("Progress", &TGauge::Progress, &TGauge::SetProgress, Default(0))
        .Property("ShowText", &TGauge::ShowText, &TGauge::SetShowText, Default(true))
        .Done();

}  // namespace
