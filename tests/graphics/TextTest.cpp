// Text: installed faces for the old face names, measuring, drawing, turned text and DrawText layout.
#include <gtest/gtest.h>
#include <cstring>
#include "PixelAssert.h"
#include "graphics/FontEngine.h"
#include "graphics/Gdi.h"
#include "graphics/Raster.h"
#include "graphics/TextLayout.h"

namespace {

// White as a raw surface pixel, for comparing with the values from Pixel().
const uint32_t white = ColorToPixel(clWhite);

// Returns the installed family that the font engine resolves the face name and weight to.
String Family(const String& face, int32_t weight = FW_NORMAL) {
    TFontData font;
    font.Name = face;
    font.Weight = weight;
    return TFontEngine::Instance().FamilyName(font);
}

// Edges may coincide, so a box equal to outer counts as contained.
bool Contains(const TRect& outer, const TRect& inner) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// Counts the pixels equal to `pixel` within the half-open area.
int CountPixels(const TSurface& s, const TRect& area, uint32_t pixel) {
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) n += s.Pixel(x, y) == pixel;
    return n;
}

TEST(Fonts, OldFaceNamesFindInstalledFamilies) {
    const std::pair<const char*, const char*> cases[] = {
        {"MS Sans Serif", "Liberation Sans"},    {"Arial", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},           {"Verdana", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
        {"Terminal", "Liberation Mono"},         {"Fixedsys", "Liberation Mono"},
    };
    // Each old face name must resolve to the installed Liberation family of the same kind: sans,
    // serif or mono.
    for (auto& [face, family] : cases) EXPECT_EQ(Family(face), family) << face;
    EXPECT_EQ(Family("TEditRevFont4711"), Family("sans-serif")) << "an unknown face gets the default sans face";
    // The lookup ignores case, and a bold weight keeps the same family.
    EXPECT_EQ(Family("arial", FW_BOLD), "Liberation Sans");
}

TEST(Fonts, BoldAndItalicUseTheStyledFaces) {
    TCanvas canvas;
    int regular = canvas.TextWidth("Bold and italic faces");
    canvas.Font()->SetStyle(fsBold);
    int bold = canvas.TextWidth("Bold and italic faces");
    // The bold face draws wider glyphs, so the same text measures wider.
    EXPECT_GT(bold, regular);
    auto paper = WhiteBitmap(200, 20);
    paper->Canvas()->TextOut(0, 0, "Slanted");
    // The copy is held by value, so the italic drawing below does not change it.
    TSurface upright = paper->Surface();
    // Clears the upright text with the canvas's brush before drawing the italic text over the same
    // area.
    paper->Canvas()->FillRect(Rect(0, 0, 200, 20));
    paper->Canvas()->Font()->SetStyle(fsItalic);
    paper->Canvas()->TextOut(0, 0, "Slanted");
    EXPECT_NE(Picture(paper->Surface(), {{clWhite, '.'}}), Picture(upright, {{clWhite, '.'}}));
}

TEST(Text, WidthGrowsWithTheTextAndIsTheSameFromTheCache) {
    TCanvas canvas;
    EXPECT_EQ(canvas.TextWidth(""), 0);
    int previous = 0;
    for (const char* text : {"W", "Wi", "Win", "Wind", "Window", "Window text"}) {
        int width = canvas.TextWidth(text);
        // Widths rise strictly as letters are added, and a second measurement must match the
        // first.
        EXPECT_GT(width, previous) << text;
        EXPECT_EQ(canvas.TextWidth(text), width) << "again, from the glyph cache";
        previous = width;
    }
    // The width of a pair equals the sum of its letters' widths, so no kerning adjusts it.
    EXPECT_EQ(canvas.TextWidth("ab"), canvas.TextWidth("a") + canvas.TextWidth("b")) << "no kerning";
    EXPECT_EQ(canvas.TextHeight("x"), 13) << "an 8-point sans face has a 13-pixel cell";
    canvas.Font()->SetSize(16);
    EXPECT_GT(canvas.TextWidth("Window text"), previous);
    EXPECT_GT(canvas.TextExtent("x").cy, 13);
}

// With a clear brush, only glyph ink marks the paper. It must stay inside the cell at (10, 5), and
// the pen moves on by the text width.
TEST(Text, InkStaysInTheTextCell) {
    auto paper = WhiteBitmap(80, 30);
    TCanvas* c = paper->Canvas();
    c->Brush()->SetStyle(bsClear);
    c->TextOut(10, 5, "Hello");
    TSize extent = c->TextExtent("Hello");
    TRect ink = InkBounds(paper->Surface(), white);
    EXPECT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(Contains(Bounds(10, 5, extent.cx, extent.cy), ink));
    EXPECT_EQ(c->PenPos(), Point(10 + extent.cx, 5));
}

TEST(Text, UpsideDownTextRunsLeftwardsAboveItsStart) {
    LOGFONT lf;
    lf.lfHeight = -11;
    // An escapement of 1800 tenths of a degree is a half turn. The text therefore runs leftwards
    // from (90, 30) and sits above that start point, inside (90 - cx, 30 - cy) to (90, 30).
    lf.lfEscapement = lf.lfOrientation = 1800;
    lf.lfWeight = FW_SEMIBOLD;
    // An unknown face name falls back to the default sans face.
    std::strcpy(lf.lfFaceName, "TEditRevFont4711");
    auto turned = WhiteBitmap(120, 40);
    TCanvas* c = turned->Canvas();
    c->Font()->SetHandle(CreateFontIndirect(&lf));
    c->Brush()->SetStyle(bsClear);
    c->TextOut(90, 30, "Upside down");
    TSize extent = c->TextExtent("Upside down");
    TRect ink = InkBounds(turned->Surface(), white);
    EXPECT_TRUE(Contains(Rect(90 - extent.cx, 30 - extent.cy, 90, 30), ink));
    // The ink must span nearly the full text width, which shows the glyphs are laid out along the
    // turned line rather than stacked on the start point.
    EXPECT_GE(ink.Width(), extent.cx - 4);

    // It is the upright text turned half round about the start point.
    auto upright = WhiteBitmap(120, 40);
    // Assign copies the font's attributes first, and the new handle then removes only the turn.
    upright->Canvas()->Font()->Assign(c->Font());
    lf.lfEscapement = lf.lfOrientation = 0;
    upright->Canvas()->Font()->SetHandle(CreateFontIndirect(&lf));
    upright->Canvas()->Brush()->SetStyle(bsClear);
    // (30, 10) is the turned start (90, 30) reflected through the centre of the 120×40 bitmap, so
    // turned pixel (x, y) corresponds to upright pixel (119 - x, 39 - y).
    upright->Canvas()->TextOut(120 - 90, 40 - 30, "Upside down");
    // Coverage of a turned outline may differ by a shade where an edge crosses a pixel.
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            // Only the low byte is compared, with a tolerance of 8 for shades along edges.
            int a = turned->Surface().Pixel(x, y) & 0xFF, b = upright->Surface().Pixel(119 - x, 39 - y) & 0xFF;
            differing += std::abs(a - b) > 8;
        }
    EXPECT_EQ(differing, 0);
}

TEST(Text, SolidBrushFillsTheCellClearBrushLeavesTheBackground) {
    auto paper = WhiteBitmap(60, 20);
    TCanvas* c = paper->Canvas();
    c->Brush()->SetColor(clYellow);
    c->TextOut(2, 2, "ab");
    TSize extent = c->TextExtent("ab");
    TRect cell = Bounds(2, 2, extent.cx, extent.cy);
    // With the solid yellow brush, no white is left in the cell, more than half of it is yellow,
    // and the ink bounds equal the cell exactly.
    EXPECT_EQ(CountPixels(paper->Surface(), cell, white), 0);
    EXPECT_GT(CountPixels(paper->Surface(), cell, ColorToPixel(clYellow)), extent.cx * extent.cy / 2);
    EXPECT_EQ(InkBounds(paper->Surface(), white), cell);

    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 60, 20));
    c->Brush()->SetStyle(bsClear);
    c->TextOut(2, 2, "ab");
    // With a clear brush, no yellow appears anywhere, and more than half of the cell stays white.
    EXPECT_EQ(CountPixels(paper->Surface(), paper->Surface().Bounds(), ColorToPixel(clYellow)), 0);
    EXPECT_GT(CountPixels(paper->Surface(), cell, white), extent.cx * extent.cy / 2);
}

TEST(Text, ContextColoursHoldUntilTheToolsChange) {
    auto paper = WhiteBitmap(60, 20);
    TCanvas* c = paper->Canvas();
    c->Brush()->SetColor(clYellow);
    // Transparent mode and red text set through the handle override the canvas's yellow brush and
    // default font colour.
    SetBkMode(c->Handle(), TRANSPARENT);
    SetTextColor(c->Handle(), ColorToRGB(clRed));
    c->TextOut(0, 0, "ab");
    const TSurface& s = paper->Surface();
    EXPECT_EQ(CountPixels(s, s.Bounds(), ColorToPixel(clYellow)), 0);
    TRect ink = InkBounds(s, white);
    ASSERT_FALSE(ink.IsEmpty());
    for (int y = ink.Top; y < ink.Bottom; ++y)
        for (int x = ink.Left; x < ink.Right; ++x) {
            uint32_t p = s.Pixel(x, y);
            // Red ink blended over white keeps red at 0xFF and green equal to blue, so each pixel
            // is a shade between red and white.
            EXPECT_TRUE(p >> 16 == 0xFF && (p >> 8 & 0xFF) == (p & 0xFF)) << "red ink over white: " << std::hex << p;
        }
    c->Brush()->SetColor(clAqua);
    c->TextOut(0, 0, "ab");
    // Changing the brush brings the opaque background back, so aqua now appears.
    EXPECT_GT(CountPixels(s, s.Bounds(), ColorToPixel(clAqua)), 0) << "a new brush brings back the background";
}

TEST(Text, UnderlineRunsUnderTheWholeText) {
    auto paper = WhiteBitmap(60, 20);
    TCanvas* c = paper->Canvas();
    c->Font()->SetStyle(fsUnderline);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(0, 0, "ab cd");
    const TTextMetrics& m = TFontEngine::Instance().Metrics(c->Font()->Data());
    // The underline row lies at the ascent plus the underline offset. Every pixel across the
    // text's width on that row must be black, including under the space.
    int row = m.Ascent + m.UnderlineOffset, width = c->TextWidth("ab cd");
    EXPECT_EQ(CountPixels(paper->Surface(), Rect(0, row, width, row + 1), ColorToPixel(clBlack)), width);
}

TEST(Text, TextRectClipsAndFillsItsRectangle) {
    auto paper = WhiteBitmap(40, 20);
    TCanvas* c = paper->Canvas();
    c->Brush()->SetColor(clYellow);
    c->TextRect(Rect(5, 5, 20, 15), 5, 5, "A wide text");
    // TextRect fills its rectangle with the brush and clips the text at x = 20, so the ink bounds
    // are the rectangle exactly and no white remains inside it.
    EXPECT_EQ(InkBounds(paper->Surface(), white), Rect(5, 5, 20, 15));
    EXPECT_EQ(CountPixels(paper->Surface(), Rect(5, 5, 20, 15), white), 0);
}

TEST(Fonts, DialogFaceKeepsTheClassicLineHeightAndBaseUnit) {
    // The forms were laid out for the classic 8-point dialog face at 96 dpi: lines of 13 pixels and a
    // dialog base unit of 6 (the width of the 52 letters, averaged as dialogs do).
    TFontData font;
    font.Name = "MS Sans Serif";
    font.Height = -11;
    EXPECT_EQ(TFontEngine::Instance().Metrics(font).Height, 13);
    int letters = TFontEngine::Instance().TextWidth(font, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // letters / 26 is about twice the mean width of the 52 letters, so halving it with rounding
    // gives the mean. For example, 312 / 26 = 12, and (12 + 1) / 2 = 6.
    EXPECT_EQ((letters / 26 + 1) / 2, 6) << letters;
}

TEST(TextLayout, EllipsesShortenALineToItsWidth) {
    TFontData font;
    font.Name = "MS Sans Serif";
    font.Height = -11;
    // Lays out a single line, checks that it fits the width, and returns the text of its first
    // segment.
    auto shown = [&](const String& text, UINT format, int width) {
        std::vector<TTextLine> lines = LayoutText(text, format | DT_SINGLELINE, width, font);
        EXPECT_LE(lines[0].Width, width) << text;
        return lines[0].Segments[0].Text;
    };
    const String path = "C:\\WINDOWS\\Start Menu\\Programs\\KA Pack\\";
    auto width = [&](const String& t) { return TFontEngine::Instance().TextWidth(font, t); };
    // Given exactly its own width, the path is left whole.
    EXPECT_EQ(shown(path, DT_PATH_ELLIPSIS, width(path)), path) << "a path that fits stays whole";
    // At 160 pixels, the drive prefix stays, and the middle folders give way to "..." before the
    // file name.
    String middle = shown(path + "Uninstall.lnk", DT_PATH_ELLIPSIS, 160);
    EXPECT_EQ(middle.substr(0, 3), "C:\\");
    EXPECT_NE(middle.find("...\\Uninstall.lnk"), String::npos) << middle;
    // Given exactly the width of "...\Uninstall.lnk", only that text remains.
    EXPECT_EQ(shown(path + "Uninstall.lnk", DT_PATH_ELLIPSIS, width("...\\Uninstall.lnk")), "...\\Uninstall.lnk");
    String folder = shown(path, DT_PATH_ELLIPSIS, 150);
    // A path that ends in a backslash keeps its last folder name and trailing backslash, which
    // with the ellipsis is the last 12 characters.
    EXPECT_EQ(folder.substr(folder.size() - 12), "...\\KA Pack\\") << "a folder keeps its last name";
    // When the last part alone is wider than 60 pixels, its start is replaced by the ellipsis and
    // its end is kept.
    String tail = shown("C:\\A\\" + String(40, 'x'), DT_PATH_ELLIPSIS, 60);
    EXPECT_EQ(tail.substr(0, 3), "...") << "a last part too wide alone keeps its end";
    EXPECT_EQ(tail.back(), 'x');
    // DT_END_ELLIPSIS keeps the start of the text and cuts its end.
    String end = shown("Deleting every file of the pack", DT_END_ELLIPSIS, 80);
    EXPECT_EQ(end.substr(end.size() - 3), "...");
    EXPECT_EQ(end.substr(0, 8), "Deleting");
    EXPECT_EQ(LayoutText("abc", DT_END_ELLIPSIS | DT_SINGLELINE, 1, font)[0].Segments[0].Text, "...")
        << "nothing fits: only the ellipsis";
}

TEST(TextLayout, PrefixesLineBreaksAndTabs) {
    TFontData font;
    // "&&" gives a literal '&', a single '&' marks the next character, and the trailing '&' has no
    // character and vanishes. In "File & Exit", the marked characters 'F' and 'E' sit at indexes 0
    // and 7.
    std::vector<TTextLine> lines = LayoutText("&File && &Exit&", DT_SINGLELINE, 1000, font);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Segments[0].Text, "File & Exit");
    EXPECT_EQ(lines[0].Segments[0].Underlined, (std::vector<int>{0, 7}));
    EXPECT_EQ(LayoutText("&File", DT_NOPREFIX, 1000, font)[0].Segments[0].Text, "&File");

    // "\r\n", "\n" and a lone "\r" each end a line, so the final "\r" leaves an empty fourth line:
    // One, Two, Three and an empty line.
    EXPECT_EQ(LayoutText("One\r\nTwo\nThree\r", DT_LEFT, 1000, font).size(), 4u);
    // With DT_SINGLELINE, the line breaks are dropped and the parts are joined.
    lines = LayoutText("One\r\nTwo", DT_SINGLELINE, 1000, font);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Segments[0].Text, "OneTwo");

    // Tab stops fall every 8 average character widths, and "b" starts a new segment at the first
    // stop.
    int tab = 8 * TFontEngine::Instance().Metrics(font).AveCharWidth;
    lines = LayoutText("a\tb", DT_EXPANDTABS, 1000, font);
    ASSERT_EQ(lines[0].Segments.size(), 2u);
    EXPECT_EQ(lines[0].Segments[1].X, tab);
    EXPECT_EQ(lines[0].Segments[1].Text, "b");
    EXPECT_EQ(lines[0].Width, tab + TFontEngine::Instance().TextWidth(font, "b"));
    // Without DT_EXPANDTABS, the tab does not split the text into segments.
    EXPECT_EQ(LayoutText("a\tb", DT_LEFT, 1000, font)[0].Segments.size(), 1u);
}

TEST(TextLayout, WordBreakKeepsWholeWordsOnALine) {
    TFontData font;
    TFontEngine& engine = TFontEngine::Instance();
    int width = std::max(engine.TextWidth(font, "alpha beta"), engine.TextWidth(font, "gamma delta"));
    // The chosen width fits each pair of words but not three words, so the break must fall after
    // "beta".
    ASSERT_LT(width, engine.TextWidth(font, "alpha beta gamma"));
    auto texts = [](const std::vector<TTextLine>& lines) {
        std::vector<String> out;
        for (const TTextLine& line : lines) out.push_back(line.Segments[0].Text);
        return out;
    };
    EXPECT_EQ(texts(LayoutText("alpha beta gamma delta", DT_WORDBREAK, width, font)),
              (std::vector<String>{"alpha beta", "gamma delta"}));
    // A word wider than the line stays whole on a line of its own.
    EXPECT_EQ(texts(LayoutText("incomprehensibilities here", DT_WORDBREAK, 10, font)),
              (std::vector<String>{"incomprehensibilities", "here"}))
        << "a word wider than the line keeps a line to itself";
    // An explicit newline forces a break before the width does.
    EXPECT_EQ(texts(LayoutText("one\ntwo three", DT_WORDBREAK, width, font)), (std::vector<String>{"one", "two three"}));
}

// The line so far decides where a tab lands, so a break must weigh each word at its place in the
// line, not on its own.
TEST(TextLayout, WordBreakWeighsWordsAfterTabsWhereTheyLand) {
    TFontData font;
    TFontEngine& engine = TFontEngine::Instance();
    const UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    int upToTab = LayoutText("ab\tcd", DT_EXPANDTABS, 1000, font)[0].Width;
    int whole = upToTab + engine.TextWidth(font, " ef");
    struct Case {
        int width;
        size_t lines;
    } cases[] = {{whole, 1}, {whole - 1, 2}, {upToTab, 2}};
    for (const Case& c : cases) {
        std::vector<TTextLine> lines = LayoutText("ab\tcd ef", format, c.width, font);
        ASSERT_EQ(lines.size(), c.lines) << "width " << c.width;
        // When the line breaks, its first line measures upToTab, so the space before "ef" is not
        // counted.
        EXPECT_EQ(lines[0].Width, c.lines == 1 ? whole : upToTab);
    }
    // Spaces between words count; those at a break vanish.
    std::vector<TTextLine> lines = LayoutText("x\t   y   z", format, LayoutText("x\t   y", format, 1000, font)[0].Width, font);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Segments[0].Text, "z");
}

TEST(DrawText, CalcRectMeasuresTheText) {
    TCanvas canvas;
    int h = canvas.TextHeight("x");
    TRect r = Rect(3, 4, 200, 4);
    EXPECT_EQ(canvas.DrawText("Hello", r, DT_CALCRECT | DT_SINGLELINE), h);
    // DT_CALCRECT keeps Left and Top, sets Right and Bottom from the text's size, and returns the
    // height.
    EXPECT_EQ(r, Rect(3, 4, 3 + canvas.TextWidth("Hello"), 4 + h));
    r = Rect(0, 0, 200, 0);
    canvas.DrawText("a\nbb\nc", r, DT_CALCRECT);
    // Over several lines, the width is that of the widest line, "bb", and the height is three
    // cells.
    EXPECT_EQ(r, Rect(0, 0, canvas.TextWidth("bb"), 3 * h));
    r = Rect(0, 0, 200, 0);
    canvas.DrawText("&Open", r, DT_CALCRECT | DT_SINGLELINE);
    // The '&' prefix is not measured.
    EXPECT_EQ(r.Right, canvas.TextWidth("Open"));
}

TEST(DrawText, AlignsInsideTheRectangleAndClipsToIt) {
    struct Case {
        UINT format;
        const char* what;
    };
    auto paper = WhiteBitmap(100, 30);
    TCanvas* c = paper->Canvas();
    c->Brush()->SetStyle(bsClear);
    TSize extent = c->TextExtent("Wg");
    const TRect area = Rect(10, 5, 90, 25);
    const Case cases[] = {
        {DT_SINGLELINE, "left, top"},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, "right, bottom"},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, "centred"},
    };
    const TRect expected[] = {
        Bounds(10, 5, extent.cx, extent.cy),
        Bounds(90 - extent.cx, 25 - extent.cy, extent.cx, extent.cy),
        Bounds(10 + (80 - extent.cx) / 2, 5 + (20 - extent.cy) / 2, extent.cx, extent.cy),
    };
    auto clear = [&] {
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(Rect(0, 0, 100, 30));
        c->Brush()->SetStyle(bsClear);
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        clear();
        TRect r = area;
        c->DrawText("Wg", r, cases[i].format);
        TRect ink = InkBounds(paper->Surface(), white);
        EXPECT_FALSE(ink.IsEmpty()) << cases[i].what;
        EXPECT_TRUE(Contains(expected[i], ink)) << cases[i].what;
    }
    clear();
    TRect narrow = Rect(10, 5, 30, 25);
    c->DrawText("A long line of text", narrow, DT_SINGLELINE);
    // Text longer than the narrow rectangle is clipped to it.
    EXPECT_TRUE(Contains(narrow, InkBounds(paper->Surface(), white)));
}

TEST(DrawText, PrefixUnderlinesOneCharacter) {
    auto paper = WhiteBitmap(60, 20);
    TCanvas* c = paper->Canvas();
    c->Brush()->SetStyle(bsClear);
    TRect r = Rect(0, 0, 60, 20);
    c->DrawText("&Hi", r, DT_SINGLELINE);
    const TTextMetrics& m = TFontEngine::Instance().Metrics(c->Font()->Data());
    int row = m.Ascent + m.UnderlineOffset, h = c->TextWidth("H"), i = c->TextWidth("i");
    uint32_t black = ColorToPixel(clBlack);
    // Only 'H' is underlined. The underline row is black across the width of 'H' and has no black
    // under 'i'.
    EXPECT_EQ(CountPixels(paper->Surface(), Rect(0, row, h, row + 1), black), h);
    EXPECT_EQ(CountPixels(paper->Surface(), Rect(h, row, h + i, row + 1), black), 0);
}

// Glyph edges mix ink and paper per channel, rounded to nearest: every coverage over every channel
// value, ink and paper each taking both ends of the scale and a middle value.
TEST(Text, CoverageBlendsEachChannelRoundedToNearest) {
    std::vector<uint8_t> mask(256);
    // The mask gives coverage 0 to 255 along one 256-pixel row.
    for (int a = 0; a < 256; ++a) mask[size_t(a)] = uint8_t(a);
    for (uint32_t ink : {0x000000u, 0xFF7F01u, 0x12FEA0u}) {
        for (uint32_t paper = 0; paper < 256; ++paper) {
            // The paper's channels vary independently: red follows paper, green falls as paper
            // rises, and blue is paper * 7 cut to a byte.
            uint32_t under = paper << 16 | (255 - paper) << 8 | (paper * 7 & 0xFF);
            TSurface surface(256, 1, under);
            Raster::BlendMask(surface, 0, 0, mask.data(), 256, 1, 256, ink, surface.Bounds());
            for (uint32_t a = 0; a < 256; ++a) {
                // Each channel becomes (ink * a + paper * (255 - a) + 127) / 255, where adding 127
                // rounds to nearest. For example, ink 255 over paper 0 at a = 128 gives 32767 /
                // 255 = 128.
                auto mix = [&](int shift) { return ((ink >> shift & 0xFF) * a + (under >> shift & 0xFF) * (255 - a) + 127) / 255 << shift; };
                ASSERT_EQ(surface.Pixel(int(a), 0), mix(16) | mix(8) | mix(0)) << "ink " << ink << " paper " << under << " coverage " << a;
            }
        }
    }
}

}  // namespace
