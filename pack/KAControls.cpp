// The composite controls: the gradient caption bar.
#include "KAControls.h"

#include "core/TypInfo.h"

// ---- TKAGradientCaption ----------------------------------------------------------------------

TKAGradientCaption::TKAGradientCaption(TComponent* AOwner) : TWinControl(AOwner) {
    SetWidth(285);
    SetHeight(30);
    Gradient = new TKAGradient(this);
    Gradient->SetParent(this);
    TextLabel = new TLabel(this);
    TextLabel->SetParent(this);
    Gradient->SetLeft(0);
    Gradient->SetTop(0);
    Gradient->SetStartColor(clBlack);
    Gradient->SetEndColor(clWhite);
    Gradient->SetSteps(100);
    TextLabel->SetLeft(10);
    TextLabel->SetTop(8);
    TextLabel->SetColor(clBlue);
    TextLabel->SetTransparent(true);
    TextLabel->Font()->SetColor(clWhite);
    TextLabel->SetCaption("Put your text here ...");
}

TKAGradientCaption::~TKAGradientCaption() {
    delete Gradient;
    delete TextLabel;
}

// The gradient draws at once over the whole bar, label included, so every change brings the label back.
void TKAGradientCaption::SetGradientStartColor(TColor value) {
    Gradient->SetStartColor(value);
    RepaintLabel();
}

void TKAGradientCaption::SetGradientEndColor(TColor value) {
    Gradient->SetEndColor(value);
    RepaintLabel();
}

void TKAGradientCaption::SetGradientSteps(int32_t value) {
    Gradient->SetSteps(uint16_t(value));
    RepaintLabel();
}

void TKAGradientCaption::SetGradientStyle(TGradStyle value) {
    Gradient->SetStyle(value);
    RepaintLabel();
}

void TKAGradientCaption::SetShowHint(bool value) {
    showHint_ = value;
    Gradient->SetShowHint(value);
    TextLabel->SetShowHint(value);
}

// ---- published properties --------------------------------------------------------------------

namespace {

using C = TKAGradientCaption;

const bool registered =
    RegisterClass<TKAGradientCaption, TWinControl>("KA Controls")
        .Property("GradientCursor", &C::GradientCursor, &C::SetGradientCursor, Idents("TCursor"))
        .Property("GradientHint", &C::GradientHint, &C::SetGradientHint)
        .Color("GradientStartColor", &C::GradientStartColor, &C::SetGradientStartColor, Default(clBlack))
        .Color("GradientEndColor", &C::GradientEndColor, &C::SetGradientEndColor, Default(clWhite))
        .Property("GradientSteps", &C::GradientSteps, &C::SetGradientSteps, Default(100))
        .Property("GradientStyle", &C::GradientStyle, &C::SetGradientStyle)
        // The constructor's value, so that a stored bar reads back the position it was written with.
        .Property("LabelLeft", &C::LabelLeft, &C::SetLabelLeft, Default(10))
        .Property("LabelTop", &C::LabelTop, &C::SetLabelTop, Default(8))
        .Property("LabelCursor", &C::LabelCursor, &C::SetLabelCursor, Idents("TCursor"))
        .Property("LabelHint", &C::LabelHint, &C::SetLabelHint)
        .Property("LabelCaption", &C::LabelCaption, &C::SetLabelCaption)
        .Color("LabelColor", &C::LabelColor, &C::SetLabelColor)
        .Property("LabelFont", &C::LabelFont, &C::SetLabelFont)
        .Property("LabelAlignment", &C::LabelAlignment, &C::SetLabelAlignment)
        .Property("ShowHint", &C::ShowHint, &C::SetShowHint, Default(false))
        .Done();

}  // namespace
