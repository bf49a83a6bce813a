// Font, pen and brush.
#include "graphics/GraphicsObjects.h"

#include "core/TypInfo.h"
#include "graphics/Gdi.h"

void TGraphicsObject::Changed() {
    if (onChange_) onChange_(this);
}

// ---- TFont -----------------------------------------------------------------------------------

void TFont::Assign(TPersistent* source) {
    auto* font = dynamic_cast<TFont*>(source);
    // A source that is not a font goes to the base class. Comparing first means that copying an
    // equal font sends no OnChange.
    if (!font) return TGraphicsObject::Assign(source);
    if (data_ == font->data_ && color_ == font->color_) return;
    data_ = font->data_;
    color_ = font->color_;
    Changed();
}

// MulDiv rounds: a Height of -11 gives MulDiv(-11, 72, 96) = -8.25, which rounds to -8, so Size is
// 8. A positive Height, which is a cell height, gives a negative Size.
int TFont::Size() const { return -MulDiv(data_.Height, 72, ScreenPixelsPerInch); }

// A Size of 8 gives MulDiv(8, 96, 72) = 10.67, which rounds to 11, so Height is -11. Reading Size
// back gives 8 again.
void TFont::SetSize(int size) { SetHeight(-MulDiv(size, ScreenPixelsPerInch, 72)); }

TFontStyles TFont::Style() const {
    TFontStyles style;
    // Any weight of 700 or more counts as bold, so FW_HEAVY reads as fsBold.
    if (data_.Weight >= FW_BOLD) style += fsBold;
    if (data_.Italic) style += fsItalic;
    if (data_.Underline) style += fsUnderline;
    if (data_.StrikeOut) style += fsStrikeOut;
    return style;
}

void TFont::SetStyle(TFontStyles style) {
    TFontData data = data_;
    // Only 400 or 700 is written. A weight taken from a handle, such as 600, becomes 400 once the
    // style is set.
    data.Weight = style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    data.Italic = style.Contains(fsItalic);
    data.Underline = style.Contains(fsUnderline);
    data.StrikeOut = style.Contains(fsStrikeOut);
    // The four fields are compared and stored as one TFontData, so setting a style sends at most
    // one OnChange.
    Update(data_, data);
}

TFontPitch TFont::Pitch() const {
    // Any stored pitch other than FIXED_PITCH or VARIABLE_PITCH reads as fpDefault.
    return data_.Pitch == FIXED_PITCH ? fpFixed : data_.Pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
}

void TFont::SetPitch(TFontPitch pitch) {
    Update(data_.Pitch, pitch == fpFixed ? FIXED_PITCH : pitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH);
}

void TFont::SetHandle(HFONT handle) {
    // A stale handle or one that is not a font changes nothing and reports nothing.
    if (auto* font = GdiObjectAs<TFontObject>(handle)) Update(data_, font->Data);
}

// ---- TPen ------------------------------------------------------------------------------------

void TPen::Assign(TPersistent* source) {
    auto* pen = dynamic_cast<TPen*>(source);
    if (!pen) return TGraphicsObject::Assign(source);
    // Unlike TFont::Assign, this always calls Changed, even when the source pen is equal.
    color_ = pen->color_, width_ = pen->width_, style_ = pen->style_, mode_ = pen->mode_;
    Changed();
}

int TPen::Mix() const {
    static constexpr int mixes[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                    R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                    R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                    R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    // The table is indexed by the value of TPenMode, so its order must follow that enum: pmCopy
    // (4) gives R2_COPYPEN.
    return mixes[mode_];
}

// ---- TBrush ----------------------------------------------------------------------------------

void TBrush::Assign(TPersistent* source) {
    auto* brush = dynamic_cast<TBrush*>(source);
    if (!brush) return TGraphicsObject::Assign(source);
    // This always calls Changed, even when the source brush is equal.
    color_ = brush->color_, style_ = brush->style_;
    Changed();
}

// ---- published properties --------------------------------------------------------------------

namespace {

// A namespace-scope constant runs the registrations during static initialisation. The && chain
// stops at the first call that returns false.
const bool registeredGraphicsObjects =
    RegisterIntegerIdents("TFontCharset", {{"ANSI_CHARSET", 0},        {"DEFAULT_CHARSET", 1},
                                           {"SYMBOL_CHARSET", 2},      {"MAC_CHARSET", 77},
                                           {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},
                                           {"JOHAB_CHARSET", 130},     {"GB2312_CHARSET", 134},
                                           {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},
                                           {"TURKISH_CHARSET", 162},   {"VIETNAMESE_CHARSET", 163},
                                           {"HEBREW_CHARSET", 177},    {"ARABIC_CHARSET", 178},
                                           {"BALTIC_CHARSET", 186},    {"RUSSIAN_CHARSET", 204},
                                           {"THAI_CHARSET", 222},      {"EASTEUROPE_CHARSET", 238},
                                           {"OEM_CHARSET", 255}}) &&
    RegisterEnum<TFontStyle>({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}) &&
    RegisterEnum<TFontPitch>({"fpDefault", "fpVariable", "fpFixed"}) &&
    RegisterEnum<TPenStyle>({"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}) &&
    RegisterEnum<TPenMode>({"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                            "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask",
                            "pmNotMask", "pmXor", "pmNotXor"}) &&
    RegisterEnum<TBrushStyle>({"bsSolid", "bsClear"}) &&
    // A stored font always writes its look in full; Size follows from Height and is not stored.
    RegisterClass<TFont, TPersistent>()
        .Property("Charset", &TFont::Charset, &TFont::SetCharset, Idents("TFontCharset"))
        .Color("Color", &TFont::Color, &TFont::SetColor)
        .Property("Height", &TFont::Height, &TFont::SetHeight)
        .Property("Name", &TFont::Name, &TFont::SetName)
        .Property("Pitch", &TFont::Pitch, &TFont::SetPitch, Default(fpDefault))
        .Property("Size", &TFont::Size, &TFont::SetSize, Stored([](TFont&) { return false; }))
        .Property("Style", &TFont::Style, &TFont::SetStyle)
        .Done() &&
    RegisterClass<TPen, TPersistent>()
        .Color("Color", &TPen::Color, &TPen::SetColor, Default(clBlack))
        .Property("Mode", &TPen::Mode, &TPen::SetMode, Default(pmCopy))
        .Property("Style", &TPen::Style, &TPen::SetStyle, Default(psSolid))
        .Property("Width", &TPen::Width, &TPen::SetWidth, Default(1))
        .Done() &&
    RegisterClass<TBrush, TPersistent>()
        .Color("Color", &TBrush::Color, &TBrush::SetColor, Default(clWhite))
        .Property("Style", &TBrush::Style, &TBrush::SetStyle, Default(bsSolid))
        .Done();

}  // namespace
