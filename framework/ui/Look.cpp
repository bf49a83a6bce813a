// The classic 3-D look.
#include "ui/Look.h"

#include <algorithm>

namespace {

void HLine(TCanvas* c, int x1, int x2, int y, TColor color) {
    c->Pen()->SetColor(color);
    c->MoveTo(x1, y);
    c->LineTo(x2, y);
}

void VLine(TCanvas* c, int x, int y1, int y2, TColor color) {
    c->Pen()->SetColor(color);
    c->MoveTo(x, y1);
    c->LineTo(x, y2);
}

void Fill(TCanvas* c, const TRect& r, TColor color) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color);
    c->FillRect(r);
}

}  // namespace

// Pen settings are reset so ones left on the canvas cannot change the lines. rect is a reference,
// so the caller gets back the area inside the frame. Example: (0,0,10,6) with width 2 leaves
// (2,2,8,4); an empty rectangle ends the loop early.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetMode(pmCopy);
    for (int i = 0; i < width; ++i) {
        if (rect.IsEmpty()) return;
        int r = rect.Right - 1, b = rect.Bottom - 1;
        HLine(canvas, rect.Left, r, rect.Top, topColor);
        VLine(canvas, rect.Left, rect.Top, b, topColor);
        // The bottom line runs one column further than the top line, and bottom and right are
        // drawn last, so at shared corners the bottom colour is what remains.
        HLine(canvas, rect.Left, r + 1, b, bottomColor);
        VLine(canvas, r, rect.Top, b, bottomColor);
        rect = Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
    }
}

void DrawEdge3D(TCanvas* canvas, const TRect& rect, TEdgeStyle style) {
    // A copy, because Frame3D shrinks it: the second call of a two-ring style draws one pixel
    // inside the first. A style not listed draws nothing.
    TRect r = rect;
    switch (style) {
        case edRaised:
            Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow, 1);
            Frame3D(canvas, r, cl3DLight, clBtnShadow, 1);
            break;
        case edSunken:
            Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
            Frame3D(canvas, r, cl3DDkShadow, cl3DLight, 1);
            break;
        case edRaisedInner: Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1); break;
        case edSunkenOuter: Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1); break;
        case edEtched:
            Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
            Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
            break;
        case edBump:
            Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
            Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
            break;
    }
}

void DrawFlatFrame(TCanvas* canvas, const TRect& rect, TColor color) {
    TRect r = rect;
    Frame3D(canvas, r, color, color, 1);
}

TRect DrawButtonFace(TCanvas* canvas, const TRect& rect, bool pressed, bool isDefault, bool flat) {
    TRect r = rect;
    // A default button gets an extra window-frame ring, moving bevel and face in by one pixel.
    // Flat and not pressed draws no bevel; pressed and not flat draws one shadow ring instead of
    // the two-ring raised bevel.
    if (isDefault) Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
    if (flat) {
        if (pressed) Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    } else if (pressed) {
        Frame3D(canvas, r, clBtnShadow, clBtnShadow, 1);
    } else {
        Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(canvas, r, cl3DLight, clBtnShadow, 1);
    }
    Fill(canvas, r, clBtnFace);
    // The caption area shifts one pixel down and right when pressed, so the caption looks pushed
    // in with the face.
    if (pressed) r = OffsetRect(r, 1, 1);
    return r;
}

void DrawFocusRect(TCanvas* canvas, const TRect& rect) {
    // Every other pixel of the outline, inverted.
    for (int x = rect.Left; x < rect.Right; x += 2) {
        for (int y : {rect.Top, rect.Bottom - 1}) canvas->SetPixels(x, y, canvas->Pixels(x, y) ^ 0xFFFFFF);
    }
    // The sides start at Top + 2 and stop before Bottom - 1, so corner pixels already inverted by
    // the rows are not inverted a second time, which would cancel them.
    for (int y = rect.Top + 2; y < rect.Bottom - 1; y += 2) {
        for (int x : {rect.Left, rect.Right - 1}) canvas->SetPixels(x, y, canvas->Pixels(x, y) ^ 0xFFFFFF);
    }
}

void DrawTextEx(TCanvas* canvas, const String& text, TRect& rect, unsigned flags) {
    canvas->DrawText(text, rect, flags);
}

// The highlight copy goes one pixel down and right first and the shadow copy over it. The clear
// brush keeps the second pass from painting a background over the first. Font colour and brush
// style are restored afterwards.
void DrawDisabledText(TCanvas* canvas, const String& text, TRect rect, unsigned flags) {
    TColor saved = canvas->Font()->Color();
    TBrushStyle savedBrush = canvas->Brush()->Style();
    canvas->Brush()->SetStyle(bsClear);
    TRect shifted = OffsetRect(rect, 1, 1);
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->DrawText(text, shifted, flags);
    canvas->Font()->SetColor(clBtnShadow);
    canvas->DrawText(text, rect, flags);
    canvas->Font()->SetColor(saved);
    canvas->Brush()->SetStyle(savedBrush);
}

void DrawWindowFrame(TCanvas* canvas, const TRect& rect, int width) {
    TRect r = rect;
    Frame3D(canvas, r, cl3DLight, cl3DDkShadow, 1);
    Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
    // Two bevel rings, then width - 2 rings of face colour: width 4 leaves a two-pixel face band
    // inside the bevel, and width 2 or less draws only the bevel.
    if (width > 2) Frame3D(canvas, r, clBtnFace, clBtnFace, width - 2);
}

void DrawCaptionBar(TCanvas* canvas, const TRect& rect, const String& title, bool active, bool closeBox) {
    // The caption fades from the caption colour towards a lighter one, as late-90s desktops drew it.
    TColor from = ColorToRGB(active ? clActiveCaption : clInactiveCaption);
    TColor to = active ? RGB(16, 132, 208) : RGB(192, 192, 192);
    int w = std::max(rect.Width(), 1);
    for (int x = 0; x < rect.Width(); ++x) {
        // Each channel moves linearly across the width with integer division: red 0 to 16 over w =
        // 100 gives 8 at x = 50. The last column stops one step short of to.
        auto mix = [&](int a, int b) { return a + (b - a) * x / w; };
        TColor c = RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                       mix(GetBValue(from), GetBValue(to)));
        VLine(canvas, rect.Left + x, rect.Top, rect.Bottom, c);
    }
    // An 18-pixel bar gives closeSize 14: a 16 × 14 box two pixels in from the right and top, and
    // a title ending 20 pixels from the right.
    int closeSize = rect.Height() - 4;
    TRect textRect = Rect(rect.Left + 4, rect.Top, rect.Right - (closeBox ? closeSize + 6 : 2), rect.Bottom);
    canvas->Font()->SetName("MS Sans Serif");
    canvas->Font()->SetSize(8);
    canvas->Font()->SetStyle(TFontStyles{fsBold});
    canvas->Font()->SetColor(active ? clCaptionText : clInactiveCaptionText);
    canvas->Brush()->SetStyle(bsClear);
    canvas->DrawText(title, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!closeBox) return;
    TRect box = Bounds(rect.Right - closeSize - 2, rect.Top + 2, closeSize + 2, closeSize);
    DrawButtonFace(canvas, box, false, false);
    // The cross: two diagonals two pixels thick.
    int cx = box.Left + 4, cy = box.Top + 3, n = std::min(box.Width(), box.Height()) - 7;
    // Each of the n + 1 rows sets two adjacent pixels on each diagonal; a 16 × 14 box gives n = 7
    // and rows Top + 3 to Top + 10.
    for (int i = 0; i <= n; ++i) {
        for (int d = 0; d < 2; ++d) {
            canvas->SetPixels(cx + i + d, cy + i, clBtnText);
            canvas->SetPixels(cx + n - i + d, cy + i, clBtnText);
        }
    }
}

void DrawCheckBox(TCanvas* canvas, int x, int y, bool checked, bool enabled, bool flat) {
    TRect r = Bounds(x, y, 13, 13);
    if (flat) DrawFlatFrame(canvas, r, clBtnShadow);
    else DrawEdge3D(canvas, r, edSunken);
    Fill(canvas, Rect(x + 2, y + 2, x + 11, y + 11), enabled ? clWindow : clBtnFace);
    if (!checked) return;
    TColor mark = enabled ? clWindowText : clBtnShadow;
    // The tick: a short stroke down-right, then a long one up-right, three pixels thick.
    for (int i = 0; i < 7; ++i) {
        int px = x + 3 + i;
        // Column tops go y + 5, 6, 7, then y + 8 at x + 6, then back up to y + 5. Each column is
        // three pixels, so the lowest is y + 10, the last row of the fill.
        int py = i < 3 ? y + 5 + i : y + 9 - (i - 2);
        for (int t = 0; t < 3; ++t) canvas->SetPixels(px, py + t, mark);
    }
}

void DrawRadioButton(TCanvas* canvas, int x, int y, bool checked, bool enabled, bool flat) {
    // The classic 12 × 12 circle from rows of pixels: dark upper-left arcs, light lower-right arcs.
    static const char* rows[12] = {
        "    aaaa    ", "  aabbbbaa  ", " abbwwwwbbl ", " abwwwwwwdl ", "abwwwwwwwwdl", "abwwwwwwwwdl",
        "abwwwwwwwwdl", "abwwwwwwwwdl", " abwwwwwwdl ", " lddwwwwddl ", "  llddddll  ", "    llll    "};
    TColor body = enabled ? clWindow : clBtnFace;
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 12; ++col) {
            TColor c;
            // With flat, every ring letter maps to the shadow colour; a space takes the default
            // branch and leaves that pixel as it was.
            switch (rows[row][col]) {
                case 'a': c = clBtnShadow; break;
                case 'b': c = flat ? clBtnShadow : cl3DDkShadow; break;
                case 'd': c = flat ? clBtnShadow : cl3DLight; break;
                case 'l': c = flat ? clBtnShadow : clBtnHighlight; break;
                case 'w': c = body; break;
                default: continue;
            }
            canvas->SetPixels(x + col, y + row, c);
        }
    }
    if (!checked) return;
    TColor dot = enabled ? clWindowText : clBtnShadow;
    for (int row = 4; row < 8; ++row)
        for (int col = 4; col < 8; ++col)
            if (!((row == 4 || row == 7) && (col == 4 || col == 7))) canvas->SetPixels(x + col, y + row, dot);
}

void DrawArrowButton(TCanvas* canvas, const TRect& rect, int direction, bool pressed, bool enabled, bool flat) {
    // The arrow is centred in the area DrawButtonFace returns, so it moves with a pressed face.
    // size is a quarter of the smaller side, at least 2.
    TRect inner = DrawButtonFace(canvas, rect, pressed, false, flat);
    int cx = (inner.Left + inner.Right) / 2, cy = (inner.Top + inner.Bottom) / 2;
    int size = std::max(2, std::min(inner.Width(), inner.Height()) / 4);
    auto draw = [&](int ox, int oy, TColor color) {
        for (int i = 0; i < size; ++i) {
            for (int j = -i; j <= i; ++j) {
                // Row i holds 2i + 1 pixels, and along = i - size / 2 centres the rows. Size 4
                // gives offsets -2 to +1 with widths 1, 3, 5, 7, tip first. Any direction but up,
                // down and left draws as right.
                int along = i - size / 2, across = j;
                int px = cx + ox, py = cy + oy;
                switch (direction) {
                    case arUp: px += across, py += along; break;
                    case arDown: px += across, py -= along; break;
                    case arLeft: px += along, py += across; break;
                    default: px -= along, py += across; break;
                }
                canvas->SetPixels(px, py, color);
            }
        }
    };
    if (!enabled) draw(1, 1, clBtnHighlight);
    draw(0, 0, enabled ? clBtnText : clBtnShadow);
}
