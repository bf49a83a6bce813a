// The line layout of DrawText: prefix characters, line breaks, word wrapping and tab stops.
#pragma once
#include <vector>
#include "core/WinDefs.h"
#include "graphics/GdiObjects.h"

// A run of text without tabs, X pixels from the start of its line; Underlined holds indices into Text.
struct TTextSegment {
    int X = 0;
    String Text;
    std::vector<int> Underlined;
};

// One laid-out line of text: its pieces and its width.
struct TTextLine {
    std::vector<TTextSegment> Segments;
    int Width = 0;
};

// Lays text out for a rectangle width pixels wide by the DT_ format flags. Without DT_NOPREFIX "&x"
// underlines x and "&&" stands for "&"; DT_EXPANDTABS puts tab stops every eight average characters;
// DT_WORDBREAK breaks lines between words; DT_SINGLELINE ignores line breaks. A line wider than width
// loses characters for "...": at its end with DT_END_ELLIPSIS, in its middle with DT_PATH_ELLIPSIS, which
// keeps as much as it can of the last part of the path (a folder's with its closing backslash).
std::vector<TTextLine> LayoutText(const String& text, UINT format, int width, const TFontData& font);
