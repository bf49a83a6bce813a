// Unit KAAdditional: static text, bitmap and speed buttons and the splitter, with the hover model.
#pragma once
#include "KAStandard.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"

// A static text with the hover model.
class TKAStaticText : public TKAHover<TStaticText> {
public:
    explicit TKAStaticText(TComponent* AOwner);

    TColor ColorOnEnter() const { return FColorOnEnter; }
    void SetColorOnEnter(TColor c) { FColorOnEnter = c; }
    bool ColorChange() const { return FColorChange; }
    void SetColorChange(bool v) { FColorChange = v; }

protected:
    // The leaving puts back the colour captured at construction, not the one the text had before.
    void EnterLook() override;
    void LeaveLook() override;

    TColor FColorOnEnter = clCaptionText;
    bool FColorChange = true;
    TColor FSavedFontColor;
};

// A second glyph while hovered, when GlyphOnEnter holds one; bold font as the buttons have it.
template <class Base>
class TKAGlyphEffect : public TKAFontEffect<Base, false> {
public:
    explicit TKAGlyphEffect(TComponent* AOwner)
        : TKAFontEffect<Base, false>(AOwner), FGlyphOnEnter(new TBitmap), FSavedGlyph(new TBitmap) {}
    ~TKAGlyphEffect() override {
        delete FSavedGlyph;
        delete FGlyphOnEnter;
    }

    TBitmap* GlyphOnEnter() const { return FGlyphOnEnter; }
    void SetGlyphOnEnter(TBitmap* bitmap) { FGlyphOnEnter->Assign(bitmap); }

protected:
    void EnterLook() override {
        if (!FGlyphOnEnter->Empty()) {
            FSavedGlyph->Assign(this->Glyph());
            this->SetGlyph(FGlyphOnEnter);
        }
        TKAFontEffect<Base, false>::EnterLook();
    }
    void LeaveLook() override {
        if (!FSavedGlyph->Empty()) this->SetGlyph(FSavedGlyph);
        TKAFontEffect<Base, false>::LeaveLook();
    }

    TBitmap* FGlyphOnEnter;
    TBitmap* FSavedGlyph;
};

// A bitmap button with the hover model, a second glyph and a bold font while hovered.
class TKABitBtn : public TKAGlyphEffect<TBitBtn> {
public:
    explicit TKABitBtn(TComponent* AOwner) : TKAGlyphEffect(AOwner) {}
};

// A speed button with the hover model, a second glyph and a bold font while hovered.
class TKASpeedButton : public TKAGlyphEffect<TSpeedButton> {
public:
    explicit TKASpeedButton(TComponent* AOwner) : TKAGlyphEffect(AOwner) {}

protected:
    // The speed button's own tracking of the pointer (and the forwarding to the parent) comes first.
    void CMMouseEnter(TMessage& m) override;
    void CMMouseLeave(TMessage& m) override;
};

// A splitter with the hover model.
class TKASplitter : public TKAHover<TSplitter, false> {
public:
    explicit TKASplitter(TComponent* AOwner) : TKAHover(AOwner) {}
};
