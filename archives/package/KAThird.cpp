// KAThird: free components contributed by users of the pack, shipped with their sources.
#include "KAThird.h"
#include "core/Palette.h"
#include "core/TypInfo.h"
#include "graphics/Graphics.h"

// Keeps the current position and makes the lamp 17 × 17 pixels.
TKALed::TKALed(TComponent* owner) : TGraphicControl(owner) { SetBounds(Left(), Top(), 17, 17); }

// An unchanged value returns early, so assigning the same state does not repaint.
void TKALed::SetLit(bool value) {
    if (lit_ == value) return;
    lit_ = value;
    Invalidate();
}

void TKALed::SetLitColor(TColor value) {
    if (litColor_ == value) return;
    litColor_ = value;
    Invalidate();
}

void TKALed::Paint() {
    TColor rgb = ColorToRGB(litColor_);
    // ColorToRGB resolves the colour first. The unlit shade is each channel divided by 4 with
    // integer division, so a channel of 255 becomes 63.
    TColor shown = lit_ ? rgb : RGB(GetRValue(rgb) / 4, GetGValue(rgb) / 4, GetBValue(rgb) / 4);
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->Brush()->SetColor(shown);
    Canvas()->Ellipse(0, 0, Width(), Height());
}

namespace {
// The registered defaults equal the member initialisers in KAThird.h, so a fresh lamp matches its
// published defaults.
const bool registered = RegisterClass<TKALed, TGraphicControl>()
                            .Property("Lit", &TKALed::Lit, &TKALed::SetLit, Default(false))
                            .Color("LitColor", &TKALed::LitColor, &TKALed::SetLitColor, Default(TColor(0x0000FF00)))
                            .Done();
}  // namespace

namespace KAThird {
// The page name begins with "KA ", so PackData's Pages picks TKALed up for the register unit and
// the help.
void Register() { RegisterComponents("KA Third Part", {"TKALed"}); }
}  // namespace KAThird
