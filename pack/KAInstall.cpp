// The installer unit: the gradient painter.
#include "KAInstall.h"

#include "core/TypInfo.h"
#include "ui/Menus.h"

// ---- TKAGradient -----------------------------------------------------------------------------

namespace {

// The colour of each step from one colour to another. Channels are taken from the raw bytes of the
// colours, so a system colour contributes its index as red.
class TColorRamp {
public:
    TColorRamp(TColor from, TColor to, int steps) {
        for (int c = 0; c < 3; ++c) {
            start_[c] = Byte(from, c);
            // No steps means no gradient: every step keeps the start colour.
            delta_[c] = steps > 0 ? (Byte(to, c) - start_[c]) / steps : 0.0;
        }
    }
    TColor operator()(int step) const {
        return RGB(Channel(0, step), Channel(1, step), Channel(2, step));
    }

private:
    static double Byte(TColor color, int channel) { return double((color >> (8 * channel)) & 0xFF); }
    uint8_t Channel(int c, int step) const { return uint8_t(Round(start_[c] + step * delta_[c])); }

    double start_[3], delta_[3];
};

void FillWith(TCanvas* canvas, TColor color, const TRect& r) {
    canvas->Brush()->SetColor(color);
    canvas->FillRect(r);
}

}  // namespace

TKAGradient::TKAGradient(TComponent* AOwner) : TGraphicControl(AOwner), Buffer(new TBitmap) { SetAlign(alClient); }

TKAGradient::~TKAGradient() { delete Buffer; }

template <class T>
void TKAGradient::Change(T& field, T value) {
    field = value;
    BufferWidth = 0;
    // A control that is not on screen shares its window's surface with what is: it waits for its next paint.
    if (Showing()) Paint();
}

void TKAGradient::SetStyle(TGradStyle value) { Change(style_, value); }
void TKAGradient::SetStartColor(TColor value) { Change(startColor_, value); }
void TKAGradient::SetEndColor(TColor value) { Change(endColor_, value); }
void TKAGradient::SetSteps(uint16_t value) { Change(steps_, value); }

void TKAGradient::Paint() {
    if (Width() != BufferWidth || Height() != BufferHeight) {
        Buffer->SetSize(Width(), Height());
        Render(Buffer->Canvas(), Width(), Height());
        BufferWidth = Width();
        BufferHeight = Height();
    }
    Canvas()->Draw(0, 0, Buffer);
}

void TKAGradient::Render(TCanvas* canvas, int width, int height) {
    canvas->Brush()->SetStyle(bsSolid);
    switch (style_) {
        case grFilled: FillWith(canvas, startColor_, Rect(0, 0, width, height)); break;
        case grHorizontal:
        case grVertical: RenderBands(canvas, width, height); break;
        case grEllipse:
        case grPyramid:
        case grMount: RenderConcentric(canvas, width, height); break;
    }
}

void TKAGradient::RenderBands(TCanvas* canvas, int width, int height) {
    bool across = style_ == grHorizontal;
    int extent = across ? width : height;
    if (steps_ > extent) steps_ = uint16_t(extent);
    TColorRamp ramp(startColor_, endColor_, steps_);
    if (steps_ == 0) return FillWith(canvas, ramp(0), Rect(0, 0, width, height));
    double band = double(extent) / steps_;
    // The band of the end colour itself lies just past the edge.
    for (int i = 0; i <= steps_; ++i) {
        int from = int(Round(i * band)), to = int(Round((i + 1) * band));
        FillWith(canvas, ramp(i), across ? Rect(from, 0, to, height) : Rect(0, from, width, to));
    }
}

void TKAGradient::RenderConcentric(TCanvas* canvas, int width, int height) {
    if (steps_ > width / 2) steps_ = uint16_t(width / 2);
    if (steps_ > height / 2) steps_ = uint16_t(height / 2);
    TColorRamp ramp(startColor_, endColor_, steps_);
    if (steps_ == 0) return FillWith(canvas, ramp(0), Rect(0, 0, width, height));
    // The corners that the first ellipse or rounded rectangle leaves out.
    FillWith(canvas, startColor_, Rect(0, 0, width, height));
    double dx = double(width) / steps_ / 2, dy = double(height) / steps_ / 2;
    for (int i = 0; i <= steps_; ++i) {
        int r = int(Round(i * dx)), o = int(Round(i * dy));
        TRect box = Rect(r, o, width - r, height - o);
        canvas->Brush()->SetColor(ramp(i));
        canvas->Pen()->SetColor(ramp(i));
        if (style_ == grEllipse) canvas->Ellipse(box);
        else if (style_ == grPyramid) canvas->FillRect(box);
        else canvas->RoundRect(box.Left, box.Top, box.Right, box.Bottom, (width - 2 * r) / 2, (height - 2 * o) / 2);
    }
}

// ---- published properties --------------------------------------------------------------------

namespace {

const bool registered =
    RegisterEnum<TGradStyle>({"grFilled", "grEllipse", "grHorizontal", "grVertical", "grPyramid", "grMount"}) &&
    RegisterClass<TKAGradient, TGraphicControl>("KA Install")
        .Property("Style", &TKAGradient::Style, &TKAGradient::SetStyle, Default(grHorizontal))
        .Color("StartColor", &TKAGradient::StartColor, &TKAGradient::SetStartColor, Default(clBlue))
        .Color("EndColor", &TKAGradient::EndColor, &TKAGradient::SetEndColor, Default(clBlack))
        .Property("Steps", &TKAGradient::Steps, &TKAGradient::SetSteps, Default(uint16_t(100)))
        .Property("PopupMenu", &TKAGradient::PopupMenu, &TKAGradient::SetPopupMenu)
        // Created filling its parent, and written whatever it holds, so that a stored alClient survives.
        .Property("Align", &TKAGradient::Align, &TKAGradient::SetAlign)
        .Done();

}  // namespace
