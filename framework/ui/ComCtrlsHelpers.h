// Painting, message and search helpers that the common controls' source files share.
#pragma once
#include <cctype>
#include "ui/Controls.h"

namespace comctrls_detail {

inline TPoint MousePos(const TMessage& m) { return {LoWordSigned(m.LParam), HiWordSigned(m.LParam)}; }

inline void FillBox(TCanvas* c, const TRect& r, TColor color) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color);
    c->FillRect(r);
}

// Text in rect's height, starting at x, clipped to rect, over whatever is there.
inline void ClippedText(TCanvas* c, const TRect& r, int x, const String& text, TColor color) {
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(color);
    c->TextRect(r, x, r.Top + (r.Height() - c->TextHeight(text.empty() ? String("W") : text)) / 2, text);
}

// The index of the first entry of a list, after start (wrapping round), whose text starts with ch.
template <class List, class TextOf>
int FindByLetter(const List& list, int start, char ch, TextOf textOf) {
    int n = int(list.size());
    char wanted = char(std::tolower((unsigned char)ch));
    for (int k = 1; k <= n; ++k) {
        int i = (start + k + n) % n;
        const String& text = textOf(list[size_t(i)]);
        if (!text.empty() && std::tolower((unsigned char)text[0]) == wanted) return i;
    }
    return -1;
}

}  // namespace comctrls_detail
