// Painting, measuring and message helpers that the standard controls' source files share.
#pragma once
#include "ui/Controls.h"

namespace stdctrls_detail {

inline void Fill(TCanvas* canvas, const TRect& r, TColor color) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(r);
}

inline TRect Inflate(const TRect& r, int d) { return Rect(r.Left - d, r.Top - d, r.Right + d, r.Bottom + d); }

// A canvas for measuring text in a font, without a surface.
inline TCanvas& Measure(TFont* font) {
    static TCanvas canvas;
    canvas.Font()->Assign(font);
    return canvas;
}

inline int FontHeight(TFont* font) { return Measure(font).TextHeight("Wg"); }

inline TShiftState KeyShift(intptr_t keys) { return KeyDataToShiftState(keys); }

inline TPoint MousePoint(const TMessage& m) { return {LoWordSigned(m.LParam), HiWordSigned(m.LParam)}; }

}  // namespace stdctrls_detail
