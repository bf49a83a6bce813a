// Text through FreeType: faces found with fontconfig, glyphs and advances cached per face, size and angle.
#pragma once
#include <memory>
#include <string_view>
#include "graphics/GdiObjects.h"
#include "graphics/Surface.h"

// Pixel metrics of a font at its size; positions are measured from the baseline.
struct TTextMetrics {
    int Ascent = 0, Descent = 0, Height = 0;  // Height = Ascent + Descent, the cell height
    int InternalLeading = 0, ExternalLeading = 0;
    int AveCharWidth = 0, MaxCharWidth = 0;
    int UnderlineOffset = 0, UnderlineThickness = 1;  // top of the underline, below the baseline
    int StrikeOutOffset = 0, StrikeOutThickness = 1;  // top of the stroke, above the baseline
};

// The baseline of text turned by an escapement (tenths of a degree, counter-clockwise) runs along
// (Cos, -Sin) on the screen, and "down" from the top of its cell is (Sin, Cos). Exact at right angles.
struct TTextDirection {
    double Cos = 1, Sin = 0;
    explicit TTextDirection(int tenths);
};

// Finds fonts through fontconfig and draws their glyphs with FreeType.
class TFontEngine {
public:
    static TFontEngine& Instance();
    ~TFontEngine();

    const TTextMetrics& Metrics(const TFontData& font);
    // The advance of a line of single-byte (Windows-1252) text, without kerning, as the old desktop measures.
    int TextWidth(const TFontData& font, std::string_view text);
    // Draws the glyphs of text with the top-left corner of its cell at origin, turned counter-clockwise
    // about origin by the font's escapement.
    void DrawGlyphs(TSurface& surface, const TRect& clip, TPoint origin, const TFontData& font,
                    std::string_view text, uint32_t pixel);
    // The installed family that font resolves to, such as "Liberation Sans".
    String FamilyName(const TFontData& font);

private:
    TFontEngine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
