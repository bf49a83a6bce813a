// Unit KAAdditional.
#include "KAAdditional.h"

// ---- TKAStaticText ---------------------------------------------------------------------------

TKAStaticText::TKAStaticText(TComponent* AOwner) : TKAHover(AOwner) { FSavedFontColor = Font()->Color(); }

// Only the font colour changes, and only while ColorChange is set. With it off, both this and
// LeaveLook leave the colour alone.
void TKAStaticText::EnterLook() {
    if (FColorChange) Font()->SetColor(FColorOnEnter);
}

void TKAStaticText::LeaveLook() {
    if (FColorChange) Font()->SetColor(FSavedFontColor);
}

// ---- TKASpeedButton --------------------------------------------------------------------------

void TKASpeedButton::CMMouseEnter(TMessage& m) {
    TSpeedButton::CMMouseEnter(m);
    // The glyph-effect handler is named explicitly, because the speed button's override hides it
    // and both bases must hear of the pointer.
    TKAGlyphEffect::CMMouseEnter(m);
}

void TKASpeedButton::CMMouseLeave(TMessage& m) {
    TSpeedButton::CMMouseLeave(m);
    TKAGlyphEffect::CMMouseLeave(m);
}

// ---- published properties --------------------------------------------------------------------

namespace {

// The category name given to all four registrations below: static text, bit button, speed button
// and splitter.
const char* const kAdditionalPage = "KA Additional";

// Shared by the bit button and speed button registrations. They pass false to RegisterHover, as
// the splitter does, while the static text keeps RegisterHover's default.
template <class C>
TClassBuilder<C> RegisterGlyphEffect(TClassBuilder<C> builder) {
    return RegisterHover(builder, false)
        .Property("FontEffect", &C::FontEffect, &C::SetFontEffect, Default(true))
        .Property("GlyphOnEnter", &C::GlyphOnEnter, &C::SetGlyphOnEnter);
}

// The && chain runs the registrations in order during static initialization, and a Done() that
// returns false skips all later ones. The ColorOnEnter and ColorChange defaults equal the header's
// initial values, clCaptionText and true.
const bool registeredKAAdditional =
    RegisterHover(RegisterClass<TKAStaticText, TStaticText>(kAdditionalPage))
        .Color("ColorOnEnter", &TKAStaticText::ColorOnEnter, &TKAStaticText::SetColorOnEnter, Default(clCaptionText))
        .Property("ColorChange", &TKAStaticText::ColorChange, &TKAStaticText::SetColorChange, Default(true))
        .Done() &&
    RegisterGlyphEffect(RegisterClass<TKABitBtn, TBitBtn>(kAdditionalPage)).Done() &&
    RegisterGlyphEffect(RegisterClass<TKASpeedButton, TSpeedButton>(kAdditionalPage)).Done() &&
    RegisterHover(RegisterClass<TKASplitter, TSplitter>(kAdditionalPage), false).Publish({"ShowHint"}).Done();

}  // namespace
