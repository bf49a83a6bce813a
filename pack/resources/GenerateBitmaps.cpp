// Writes the bitmaps the pack's components load from their program's resources: the skin font, the
// slider skin, the colour spectrum, the badges and the installer picture, one BMP file each.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "graphics/Graphics.h"

namespace {

// ---- the skin font ---------------------------------------------------------------------------

constexpr int CellWidth = 5, CellHeight = 6;
// Palette index 1 of the skin font, which every lit pixel of a glyph gets.
constexpr TColor GlyphColor = RGB(0, 192, 64);

// The glyphs of the skin, cell row by cell row, each cell column in turn: rows of '#' (lit) and '.'
// separated by '/'. Most glyphs are at most 4 pixels wide so that a blank column parts them.
const std::vector<std::vector<std::string_view>> SkinGlyphs = {
    {
        ".##./#..#/####/#..#/#..#", "###./#..#/###./#..#/###.", ".###/#.../#.../#.../.###",  // A B C
        "###./#..#/#..#/#..#/###.", "####/#.../###./#.../####", "####/#.../###./#.../#...",  // D E F
        ".###/#.../#.##/#..#/.###", "#..#/#..#/####/#..#/#..#", "###/.#./.#./.#./###",       // G H I
        "..##/...#/...#/#..#/.##.", "#..#/#.#./##../#.#./#..#", "#.../#.../#.../#.../####",  // J K L
        "#...#/##.##/#.#.#/#...#/#...#", "#..#/##.#/#.##/#..#/#..#",                        // M N
        ".##./#..#/#..#/#..#/.##.", "###./#..#/###./#.../#...", ".##./#..#/#..#/#.#./.#.#",  // O P Q
        "###./#..#/###./#.#./#..#", ".###/#.../.##./...#/###.", "###/.#./.#./.#./.#.",       // R S T
        "#..#/#..#/#..#/#..#/.##.", "#.#/#.#/#.#/#.#/.#.", "#...#/#...#/#.#.#/##.##/#...#",  // U V W
        "#..#/#..#/.##./#..#/#..#", "#.#/#.#/.#./.#./.#.", "####/...#/.##./#.../####",     // X Y Z
        "#.#/#.#", ".##./#..#/#.##/#.../.###", ".#./.../.#./#../.##",                       // " @ inverted ?
    },
    {
        "###/#.#/#.#/#.#/###", ".#./##./.#./.#./###", "###/..#/###/#../###",  // 0 1 2
        "###/..#/.##/..#/###", "#.#/#.#/###/..#/..#", "###/#../###/..#/###",  // 3 4 5
        "###/#../###/#.#/###", "###/..#/..#/.#./.#.", "###/#.#/###/#.#/###",  // 6 7 8
        "###/#.#/###/..#/###", "././././#", "./#/./#/.",                        // 9 . :
        ".#/#./#./#./.#", "#./.#/.#/.#/#.", ".../.../###", "#/#", "#/#/#/./#",  // ( ) - ' !
        ".../.../.../.../###", ".../.#./###/.#./...",                          // _ +
        "#../#../.#./..#/..#", "..#/..#/.#./#../#..",                          // \ /
        "##/#./#./#./##", "##/.#/.#/.#/##", ".#./#.#",                         // [ ] ^
        ".#../#.#./.#../#.#./.#.#", "#..#/..#./.#../#.../#..#", "././././#",   // & % .
        ".../###/.../###", ".###/#.#./.##./.#.#/###.", ".#.#/####/.#.#/####/.#.#",  // = $ #
        "..#/.#./#../.#./..#",                                                    // <
    },
    {
        ".##./#..#/.##./#..#/####/#..#", "#..#/.##./#..#/#..#/.##.", "#..#/.##./#..#/####/#..#",  // Â Ö Ä
        "###/..#/.##/.../.#.", ".../#.#/.#./#.#",                                                   // ? *
    },
};

// Two colours at 8 bits a pixel: 0 is black, 1 the glyph colour.
TBitmap* SkinFont() {
    // Caller owns the result, as with every builder here; Save deletes it. The width of 31 cells
    // fits the longest row, the digits-and-signs row with 31 glyphs, and each of the three rows is
    // 6 pixels tall so that the 6-row accented capitals fit.
    auto* bitmap = new TBitmap;
    bitmap->SetPixelFormat(pf8bit);
    bitmap->SetSize(31 * CellWidth, 3 * CellHeight);
    bitmap->SetPalette({clBlack, GlyphColor});
    // Clears every pixel to palette index 0 (black), so the unlit parts of cells and the empty
    // cells at the ends of the shorter rows are black.
    for (int y = 0; y < bitmap->Height(); ++y) std::fill_n(bitmap->ScanLine(y), bitmap->Width(), 0);
    for (size_t row = 0; row < SkinGlyphs.size(); ++row) {
        for (size_t column = 0; column < SkinGlyphs[row].size(); ++column) {
            std::string_view glyph = SkinGlyphs[row][column];
            // A glyph's width is the length of its first row. For example, "././././#" is 1 wide
            // and "#...#/##.##/..." is 5 wide.
            int width = int(glyph.find('/') == std::string_view::npos ? glyph.size() : glyph.find('/'));
            // The horizontal offset centres narrow glyphs in a 4-pixel field: width 3 gives
            // (4-3)/2 = 0, while widths 2 and 1 both give 1. A glyph in column 7 with width 2
            // therefore starts at x = 7*5+1 = 36, on pixel row row*6.
            int left = int(column) * CellWidth + std::max(0, (4 - width) / 2), y = int(row) * CellHeight, x = left;
            for (char c : glyph) {
                // A '/' starts the next pixel row at the glyph's left edge. Any other character
                // writes 1 for '#' and 0 for '.', so '.' also paints black.
                if (c == '/') ++y, x = left;
                else bitmap->ScanLine(y)[x++] = c == '#';
            }
        }
    }
    return bitmap;
}

// ---- drawing helpers -------------------------------------------------------------------------

TBitmap* NewBitmap(int width, int height) {
    // Builders that draw with the canvas start from 24 bits a pixel; ToOwnPalette turns some of
    // them into 8 bits afterwards.
    auto* bitmap = new TBitmap;
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    return bitmap;
}

// t = 0 gives a and t = 1 gives b, channel by channel with rounding. For example, 0 to 255 at t =
// 0.5 is lround(127.5) = 128.
TColor Mix(TColor a, TColor b, double t) {
    auto channel = [t](int x, int y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

void VerticalGradient(TCanvas* canvas, const TRect& r, TColor top, TColor bottom) {
    for (int y = r.Top; y < r.Bottom; ++y) {
        // The divisor Height-1 makes the last row exactly the bottom colour. For a height of 8,
        // row 7 gets t = 7/7 = 1. The max with 1 keeps a one-row rectangle from dividing by zero;
        // that row gets the top colour.
        canvas->Brush()->SetColor(Mix(top, bottom, double(y - r.Top) / std::max(1, r.Height() - 1)));
        canvas->FillRect(Rect(r.Left, y, r.Right, y + 1));
    }
}

// A raised (or, pressed, sunken) 3-D frame just inside r.
void Bevel(TCanvas* canvas, const TRect& r, TColor light, TColor dark, bool pressed) {
    // The pen starts on the left and top edges: light when raised, dark when pressed. It then
    // swaps for the right and bottom edges, which gives the sunken look.
    canvas->Pen()->SetColor(pressed ? dark : light);
    canvas->MoveTo(r.Left, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Top);
    canvas->LineTo(r.Right - 1, r.Top);
    canvas->Pen()->SetColor(pressed ? light : dark);
    canvas->LineTo(r.Right - 1, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Bottom - 1);
}

// The negative height asks for the character height in pixels rather than the cell height.
void SetFont(TCanvas* canvas, int pixels, bool bold, TColor color) {
    canvas->Font()->SetName("Arial");
    canvas->Font()->SetHeight(-pixels);
    canvas->Font()->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    canvas->Font()->SetColor(color);
    // A clear brush keeps TextOut from painting a background box over the gradient beneath the
    // text.
    canvas->Brush()->SetStyle(bsClear);
}

// Text centred on x, its cell starting at y.
void CentredText(TCanvas* canvas, int x, int y, const String& text) {
    // Shifts left by half the measured width of the current font, so the font must be set before
    // this call.
    canvas->TextOut(x - canvas->TextWidth(text) / 2, y, text);
}

// Turns a picture into 8 bits a pixel with a colour table of its own most frequent colours (counted
// in bins of 5 bits a channel), so that its gradients stay smooth.
void ToOwnPalette(TBitmap* bitmap) {
    TSurface pixels = bitmap->Surface();
    struct TBin {
        int Count = 0;
        double R = 0, G = 0, B = 0;
    };
    std::map<uint32_t, TBin> bins;
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            uint32_t p = pixels.Pixel(x, y);
            // The key keeps the top 5 bits of each channel. For example, pixel 0xFF8040 gives
            // channels 31, 16 and 8, so the key is 0x1F1008. Every pixel within that 8x8x8 cube
            // shares one bin.
            TBin& bin = bins[p >> 3 & 0x1F1F1F];
            // The sums hold the full channel values, so a bin's colour is the average of its
            // actual pixels, not the corner of its cube.
            ++bin.Count, bin.R += p >> 16 & 0xFF, bin.G += p >> 8 & 0xFF, bin.B += p & 0xFF;
        }
    }
    std::vector<TBin> popular;
    for (auto& [key, bin] : bins) popular.push_back(bin);
    // Most frequent first. The stable sort keeps the map's ascending key order among equal counts,
    // so the palette is the same on every run.
    std::stable_sort(popular.begin(), popular.end(), [](const TBin& a, const TBin& b) { return a.Count > b.Count; });
    // 8 bits a pixel can index at most 256 colours, so less frequent bins are dropped and their
    // pixels map to their nearest survivor.
    popular.resize(std::min<size_t>(popular.size(), 256));
    std::vector<TColor> palette;
    for (const TBin& bin : popular)
        palette.push_back(RGB(uint8_t(std::lround(bin.R / bin.Count)), uint8_t(std::lround(bin.G / bin.Count)),
                              uint8_t(std::lround(bin.B / bin.Count))));
    // Squared RGB distance over the whole palette. The strict < lets the earlier, more frequent
    // entry win a tie.
    auto nearest = [&palette](uint32_t p) {
        int best = 0, bestDistance = 1 << 30;
        for (size_t i = 0; i < palette.size(); ++i) {
            int dr = int(p >> 16 & 0xFF) - GetRValue(palette[i]), dg = int(p >> 8 & 0xFF) - GetGValue(palette[i]),
                db = int(p & 0xFF) - GetBValue(palette[i]), distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) best = int(i), bestDistance = distance;
        }
        return uint8_t(best);
    };
    // Caches the index of each exact colour, so the palette scan runs once per distinct colour
    // instead of once per pixel.
    std::unordered_map<uint32_t, uint8_t> indices;
    bitmap->SetPixelFormat(pf8bit);
    bitmap->SetPalette(palette);
    for (int y = 0; y < pixels.Height(); ++y) {
        uint8_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < pixels.Width(); ++x) {
            uint32_t p = pixels.Pixel(x, y);
            auto it = indices.find(p);
            row[x] = it != indices.end() ? it->second : (indices[p] = nearest(p));
        }
    }
}

// ---- the slider skin -------------------------------------------------------------------------

// The colours of one slider skin; the first is the one the pack carries.
struct TSliderSkin {
    // Name is used only by the --sliders form of main, as the name of the skin's folder.
    const char* Name;
    TColor Strip, Ticks, Groove, GrooveLight, ThumbTop, ThumbBottom, PressedTop, PressedBottom, Grip, PressedGrip;
};

// Ruler and Thumb default to the first entry, which the plain form of main writes as RULER and
// THUMB.
const TSliderSkin SliderSkins[] = {
    {"Classic", RGB(32, 32, 40), RGB(96, 96, 112), RGB(0, 96, 32), RGB(160, 160, 176), RGB(224, 224, 232),
     RGB(144, 144, 160), RGB(0, 160, 56), RGB(0, 96, 32), RGB(96, 96, 112), RGB(0, 48, 16)},
    {"Ocean", RGB(8, 24, 48), RGB(64, 112, 160), RGB(0, 80, 160), RGB(128, 176, 224), RGB(208, 232, 255),
     RGB(112, 160, 208), RGB(32, 128, 224), RGB(0, 64, 144), RGB(48, 96, 144), RGB(0, 32, 96)},
    {"Ember", RGB(40, 16, 8), RGB(128, 72, 48), RGB(176, 64, 0), RGB(224, 160, 128), RGB(255, 224, 192),
     RGB(200, 128, 80), RGB(240, 112, 16), RGB(160, 48, 0), RGB(128, 72, 48), RGB(96, 24, 0)},
    {"Graphite", RGB(48, 48, 48), RGB(128, 128, 128), RGB(88, 88, 88), RGB(192, 192, 192), RGB(240, 240, 240),
     RGB(168, 168, 168), RGB(128, 128, 128), RGB(72, 72, 72), RGB(96, 96, 96), RGB(32, 32, 32)},
};

// A dark strip with a sunken groove along its middle and tick marks above and below.
TBitmap* Ruler(const TSliderSkin& skin = SliderSkins[0]) {
    // Tick marks at x = 4, 23, ..., 175, every 19 pixels, ten pairs in all: one pair at the top
    // rows and one at the bottom rows.
    TBitmap* bitmap = NewBitmap(191, 11);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(skin.Strip);
    canvas->FillRect(Rect(0, 0, 191, 11));
    canvas->Pen()->SetColor(skin.Ticks);
    for (int x = 4; x < 191; x += 19) {
        canvas->MoveTo(x, 0), canvas->LineTo(x, 2);
        canvas->MoveTo(x, 9), canvas->LineTo(x, 11);
    }
    canvas->Brush()->SetColor(skin.Groove);
    // The groove fills rows 4 to 6. The pressed bevel one pixel outside it puts black on the top
    // and left and the light colour on the bottom and right.
    canvas->FillRect(Rect(2, 4, 189, 7));
    Bevel(canvas, Rect(1, 3, 190, 8), skin.GrooveLight, RGB(0, 0, 0), true);
    return bitmap;
}

// The normal thumb on the left, the pressed one on the right.
TBitmap* Thumb(const TSliderSkin& skin = SliderSkins[0]) {
    // Two 26-pixel halves share one 52x8 strip: the normal thumb at x 0 and the pressed one at x
    // 26.
    TBitmap* bitmap = NewBitmap(52, 8);
    TCanvas* canvas = bitmap->Canvas();
    for (int pressed = 0; pressed < 2; ++pressed) {
        TRect r = Bounds(pressed * 26, 0, 26, 8);
        VerticalGradient(canvas, r, pressed ? skin.PressedTop : skin.ThumbTop, pressed ? skin.PressedBottom : skin.ThumbBottom);
        Bevel(canvas, r, RGB(255, 255, 255), RGB(48, 48, 56), pressed);
        canvas->Pen()->SetColor(pressed ? skin.PressedGrip : skin.Grip);
        // Grip lines at Left+10, +12 and +14, so three vertical strokes near the middle of each
        // half.
        for (int x = r.Left + 10; x <= r.Left + 15; x += 2) canvas->MoveTo(x, 2), canvas->LineTo(x, 6);
    }
    return bitmap;
}

// ---- the colour spectrum ---------------------------------------------------------------------

// The fully saturated colour of a hue in sixths of the circle: from 0 (red) through yellow, green,
// cyan, blue and magenta to 6 (red again).
TColor Hue(double sector) {
    // The modulo wraps a sector of 6 back to case 0 (red). f is the fraction within the sector.
    // For example, 1.5 gives case 1 with up = 128 and down = 127, which is RGB(127, 255, 0).
    int i = int(sector) % 6;
    double f = sector - std::floor(sector);
    auto up = uint8_t(std::lround(255 * f)), down = uint8_t(255 - up);
    switch (i) {
        case 0: return RGB(255, up, 0);
        case 1: return RGB(down, 255, 0);
        case 2: return RGB(0, 255, up);
        case 3: return RGB(0, down, 255);
        case 4: return RGB(up, 0, 255);
        default: return RGB(255, 0, down);
    }
}

// Hue from top to bottom; from black at the left through the full colour to white at the right.
TBitmap* Spectrum() {
    TBitmap* bitmap = NewBitmap(45, 96);
    TCanvas* canvas = bitmap->Canvas();
    for (int y = 0; y < 96; ++y) {
        // y*6/96 = y/16, so rows 0 to 95 run through sectors 0 to 5.9375, from red at the top to
        // just short of red at the bottom.
        TColor full = Hue(y * 6.0 / 96);
        for (int x = 0; x < 45; ++x) {
            // x = 0 is black, x = 22 is exactly the full colour (t = 0.5), and x = 44 is white.
            double t = x / 44.0;
            canvas->SetPixels(x, y, t <= 0.5 ? Mix(clBlack, full, t * 2) : Mix(full, clWhite, (t - 0.5) * 2));
        }
    }
    return bitmap;
}

// ---- the badges ------------------------------------------------------------------------------

struct TBadge {
    int Width, Height;
    TColor Top, Bottom, Text;
};

// The sizes of D1 ... D15, in a few colour schemes.
const TBadge Badges[] = {
    {114, 41, RGB(0, 64, 160), RGB(0, 16, 64), clWhite},      {190, 71, RGB(128, 0, 0), RGB(48, 0, 0), clYellow},
    {114, 41, RGB(0, 112, 64), RGB(0, 40, 24), clWhite},      {103, 42, RGB(224, 224, 232), RGB(160, 160, 176), clNavy},
    {92, 41, RGB(64, 0, 128), RGB(24, 0, 48), clWhite},       {92, 37, RGB(0, 64, 160), RGB(0, 16, 64), clWhite},
    {92, 37, RGB(255, 224, 96), RGB(208, 144, 0), clBlack},   {93, 110, RGB(0, 96, 144), RGB(0, 24, 48), clWhite},
    {101, 40, RGB(32, 32, 32), RGB(0, 0, 0), RGB(0, 192, 64)}, {100, 35, RGB(128, 0, 0), RGB(48, 0, 0), clWhite},
    {114, 41, RGB(224, 224, 232), RGB(160, 160, 176), clMaroon}, {88, 32, RGB(0, 112, 64), RGB(0, 40, 24), clWhite},
    {189, 61, RGB(0, 64, 160), RGB(0, 16, 64), clYellow},     {100, 36, RGB(64, 0, 128), RGB(24, 0, 48), clWhite},
    {114, 41, RGB(32, 32, 32), RGB(0, 0, 0), clWhite},
};

// The largest pixel height, up to limit, at which text fits width.
int FittingHeight(TCanvas* canvas, const String& text, bool bold, int limit, int width) {
    // Steps down one pixel at a time from limit. If nothing down to 7 fits, the loop ends at 6
    // untested, and a limit of 6 or less is returned unchanged. The canvas keeps the last font
    // tried, in black, so callers call SetFont again.
    int pixels = limit;
    for (; pixels > 6; --pixels) {
        SetFont(canvas, pixels, bold, clBlack);
        if (canvas->TextWidth(text) <= width) break;
    }
    return pixels;
}

// "Built with" over "KA Pack" on a bevelled gradient; a tall badge carries an emblem above them.
TBitmap* Badge(const TBadge& badge) {
    int w = badge.Width, h = badge.Height;
    TBitmap* bitmap = NewBitmap(w, h);
    TCanvas* canvas = bitmap->Canvas();
    VerticalGradient(canvas, Rect(0, 0, w, h), badge.Top, badge.Bottom);
    Bevel(canvas, Rect(0, 0, w, h), Mix(badge.Top, clWhite, 0.5), Mix(badge.Bottom, clBlack, 0.5), false);
    int textTop = 3, textHeight = h - 6;
    // Only a badge taller than wide, here the 93x110 entry, gets the emblem. Its circle is w/2 =
    // 46 across at x 23 and y 8, which leaves textTop = 62 and textHeight = 110-62-6 = 42.
    if (h > w) {
        int size = w / 2;
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Mix(badge.Top, clWhite, 0.25));
        canvas->Pen()->SetColor(badge.Text);
        canvas->Ellipse(Bounds((w - size) / 2, 8, size, size));
        // "KA" may be up to half the circle tall (23 pixels) and must fit within 8 pixels less
        // than its diameter (38).
        SetFont(canvas, FittingHeight(canvas, "KA", true, size / 2, size - 8), true, badge.Text);
        CentredText(canvas, w / 2, 8 + size / 2 - canvas->TextHeight("KA") / 2, "KA");
        textTop = 16 + size;
        textHeight = h - textTop - 6;
    }
    // The two lines share the text height 2:3 as upper limits. For the 114x41 badges, textHeight
    // 35 gives limits 14 and 21, both within a width of 104.
    int small = FittingHeight(canvas, "Built with", false, textHeight * 2 / 5, w - 10);
    int large = FittingHeight(canvas, "KA Pack", true, textHeight * 3 / 5, w - 10);
    SetFont(canvas, small, false, Mix(badge.Text, badge.Top, 0.2));
    int smallHeight = canvas->TextHeight("Built with");
    SetFont(canvas, large, true, badge.Text);
    int largeHeight = canvas->TextHeight("KA Pack");
    // Centres the pair as a block: "Built with" on top at y and "KA Pack" directly below it.
    int y = textTop + (textHeight - smallHeight - largeHeight) / 2;
    // "KA Pack" is drawn first because the large font is already set. The small font is then
    // restored, with its blended colour, for "Built with".
    CentredText(canvas, w / 2, y + smallHeight, "KA Pack");
    SetFont(canvas, small, false, Mix(badge.Text, badge.Top, 0.2));
    CentredText(canvas, w / 2, y, "Built with");
    // Runs last, after all drawing, because it rewrites the bitmap as 8 bits a pixel.
    ToOwnPalette(bitmap);
    return bitmap;
}

// ---- the installer picture -------------------------------------------------------------------

// A night-blue backdrop with a shipping box, a disc leaning on it and the pack's name.
TBitmap* Installer() {
    TBitmap* bitmap = NewBitmap(120, 260);
    TCanvas* canvas = bitmap->Canvas();
    VerticalGradient(canvas, Rect(0, 0, 120, 260), RGB(0, 72, 176), RGB(0, 8, 40));
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetColor(RGB(64, 40, 8));
    // Each face is a polygon filled with the given colour and outlined with the current brown pen.
    auto face = [canvas](TColor color, std::vector<TPoint> points) {
        canvas->Brush()->SetColor(color);
        canvas->Polygon(points);
    };
    // The front, top and right faces of the box, lit from above: the top face is the lightest and
    // the right face the darkest.
    face(RGB(232, 184, 96), {{18, 150}, {78, 150}, {78, 214}, {18, 214}});
    face(RGB(248, 216, 144), {{18, 150}, {40, 132}, {100, 132}, {78, 150}});
    face(RGB(176, 128, 56), {{78, 150}, {100, 132}, {100, 196}, {78, 214}});
    canvas->Brush()->SetColor(RGB(120, 40, 24));
    // A dark band down the front face, from its top edge to its bottom.
    canvas->FillRect(Rect(44, 150, 52, 214));
    canvas->Pen()->SetColor(RGB(96, 96, 120));
    canvas->Brush()->SetColor(RGB(208, 212, 228));
    // The disc and its inner ring and hole share the centre (76, 112), 64, 32 and 10 pixels
    // across. Drawn after the box, the disc covers part of the box's top face.
    canvas->Ellipse(Rect(44, 80, 108, 144));
    canvas->Brush()->SetColor(RGB(168, 200, 240));
    canvas->Ellipse(Rect(60, 96, 92, 128));
    canvas->Brush()->SetColor(RGB(0, 40, 104));
    canvas->Ellipse(Rect(71, 107, 81, 117));
    SetFont(canvas, 22, true, clWhite);
    CentredText(canvas, 60, 22, "Setup");
    SetFont(canvas, 16, true, RGB(255, 224, 96));
    CentredText(canvas, 60, 228, "KA Pack");
    ToOwnPalette(bitmap);
    return bitmap;
}

// Takes ownership: the bitmap is deleted after saving. If SaveToFile throws, the delete is
// skipped.
void Save(TBitmap* bitmap, const String& folder, const String& name) {
    bitmap->SaveToFile(folder + "/" + name + ".bmp");
    delete bitmap;
}

}  // namespace

int main(int argc, char** argv) {
    // Two forms: a single folder argument, or --sliders followed by a folder. Any other argument
    // count or first word prints the usage.
    bool sliders = argc == 3 && String(argv[1]) == "--sliders";
    if (argc != 2 && !sliders) {
        std::fprintf(stderr, "usage: %s FOLDER             writes the pack's bitmaps there as NAME.bmp\n"
                             "       %s --sliders FOLDER   writes each slider skin as SKIN/posruler.bmp and posthumb.bmp\n",
                     argv[0], argv[0]);
        // Exit status 2 for a usage error, 1 for a failure while writing, 0 on success.
        return 2;
    }
    try {
        // The folder is the last argument in both forms.
        String folder = argv[argc - 1];
        if (sliders) {
            for (const TSliderSkin& skin : SliderSkins) {
                String dir = folder + "/" + skin.Name;
                // Creates the skin's folder, and any missing parents, before writing posruler.bmp
                // and posthumb.bmp into it.
                std::filesystem::create_directories(dir);
                Save(Ruler(skin), dir, "posruler");
                Save(Thumb(skin), dir, "posthumb");
            }
            return 0;
        }
        Save(SkinFont(), folder, "WINAMP1");
        Save(Ruler(), folder, "RULER");
        Save(Thumb(), folder, "THUMB");
        Save(Spectrum(), folder, "COLORS");
        // The file names count from 1: D1.bmp for Badges[0] up to D15.bmp.
        for (size_t i = 0; i < std::size(Badges); ++i) Save(Badge(Badges[i]), folder, "D" + std::to_string(i + 1));
        Save(Installer(), folder, "INSTALL");
    } catch (const std::exception& e) {
        // Files written before the failure stay in the folder; the rest are not written.
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
