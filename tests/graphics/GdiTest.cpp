// GDI calls: block copies with raster operations and stretching, fonts by handle, the screen's context.
#include <gtest/gtest.h>
#include <cstring>
#include "PixelAssert.h"
#include "graphics/Gdi.h"

namespace {

// The 5×6 cell is stretched to 15×18, a factor of 3 each way, so destination pixel (x, y) inside
// the target takes source pixel ((x - 2) / 3, (y - 1) / 3). For example, (10, 7) reads source (2,
// 2). Every pixel outside must stay white.
TEST(StretchBlt, FiveBySixCellToFifteenByEighteen) {
    auto cell = WhiteBitmap(5, 6, pf24bit);
    // Each source pixel gets its own colour, with red rising by column and green by row, so a
    // wrong mapping shows up as a wrong colour rather than passing by chance.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x) cell->Canvas()->SetPixels(x, y, RGB(uint8_t(x * 50), uint8_t(y * 40), 200));
    auto screen = WhiteBitmap(20, 20);
    ASSERT_TRUE(StretchBlt(screen->Canvas()->Handle(), 2, 1, 15, 18, cell->Canvas()->Handle(), 0, 0, 5, 6, SRCCOPY));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The target starts at (2, 1) and is 15 wide and 18 tall, so it covers x 2 to 16 and y
            // 1 to 18, with the right and bottom edges excluded.
            bool inside = x >= 2 && x < 17 && y >= 1 && y < 19;
            TColor expected = inside ? cell->Canvas()->Pixels((x - 2) / 3, (y - 1) / 3) : clWhite;
            ASSERT_TRUE(PixelEq(screen->Canvas(), x, y, expected));
        }
}

TEST(StretchBlt, OppositeSignsMirror) {
    auto strip = WhiteBitmap(3, 3);
    strip->Canvas()->SetPixels(0, 0, clRed);
    strip->Canvas()->SetPixels(2, 2, clBlue);
    auto flipped = WhiteBitmap(3, 3);
    HDC to = flipped->Canvas()->Handle(), from = strip->Canvas()->Handle();
    // The destination starts at x = 3 with width -3, so it runs leftwards over x 0 to 2. Source
    // column 0 therefore lands in column 2, which puts red at (2, 0).
    StretchBlt(to, 3, 0, -3, 3, from, 0, 0, 3, 3, SRCCOPY);
    EXPECT_PIXEL(flipped->Canvas(), 2, 0, clRed);
    EXPECT_PIXEL(flipped->Canvas(), 0, 2, clBlue);
    // This time the source is flipped instead, starting at y = 3 with height -3, and the whole 3×3
    // destination is overwritten. Red from (0, 0) goes to (0, 2) and blue from (2, 2) goes to (2,
    // 0).
    StretchBlt(to, 0, 0, 3, 3, from, 0, 3, 3, -3, SRCCOPY);
    EXPECT_PIXEL(flipped->Canvas(), 0, 2, clRed);
    EXPECT_PIXEL(flipped->Canvas(), 2, 0, clBlue);
}

TEST(BitBlt, RasterOperations) {
    // The three colours differ bit by bit in every channel, so each operation gives a distinct
    // result. For example, SRCAND on red gives 0x33 & 0x0F = 0x03. Each complement is masked with
    // `all` so that only the 24 colour bits are compared.
    const TColor d = RGB(0x0F, 0xF0, 0x55), s = RGB(0x33, 0x3C, 0xCC), p = RGB(0xAA, 0x00, 0xFF), all = 0xFFFFFF;
    struct Case {
        DWORD rop;
        TColor result;
    };
    const Case cases[] = {
        {SRCCOPY, s},           {SRCAND, s & d},           {SRCPAINT, s | d},   {SRCINVERT, s ^ d},
        {NOTSRCCOPY, ~s & all}, {DSTINVERT, ~d & all},     {BLACKNESS, 0},      {WHITENESS, all},
        {PATCOPY, p},           {PATINVERT, p ^ d},        {SRCERASE, s & ~d & all}, {MERGEPAINT, (~s | d) & all},
    };
    auto source = WhiteBitmap(1, 1);
    source->Canvas()->SetPixels(0, 0, s);
    // Each case gets a fresh destination, so one operation's result never feeds the next.
    for (const Case& c : cases) {
        auto dest = WhiteBitmap(1, 1);
        dest->Canvas()->SetPixels(0, 0, d);
        // The brush colour acts as the pattern p read by PATCOPY and PATINVERT.
        dest->Canvas()->Brush()->SetColor(p);
        ASSERT_TRUE(BitBlt(dest->Canvas()->Handle(), 0, 0, 1, 1, source->Canvas()->Handle(), 0, 0, c.rop));
        // The operation code is printed in hex so a failure names its case.
        EXPECT_EQ(dest->Canvas()->Pixels(0, 0), c.result) << std::hex << c.rop;
    }
}

TEST(BitBlt, OverlappingMovesWithinOneBitmap) {
    const TColor colors[] = {clRed, clLime, clBlue, clYellow, clAqua};
    auto row = WhiteBitmap(5, 1);
    auto reset = [&] {
        for (int x = 0; x < 5; ++x) row->Canvas()->SetPixels(x, 0, colors[x]);
    };
    auto pixels = [&] {
        std::vector<TColor> out;
        for (int x = 0; x < 5; ++x) out.push_back(row->Canvas()->Pixels(x, 0));
        return out;
    };
    HDC dc = row->Canvas()->Handle();
    reset();
    // Shifting right by one inside the same row must behave as if the source were read before any
    // write. A left-to-right copy would smear red along the whole row, whereas the expected row
    // holds each colour moved once.
    BitBlt(dc, 1, 0, 4, 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(pixels(), (std::vector<TColor>{clRed, clRed, clLime, clBlue, clYellow}));
    reset();
    // Shifting left with XOR gives each destination x the value colour[x] ^ colour[x + 1]. The
    // last pixel lies outside the 4-wide destination and stays aqua.
    BitBlt(dc, 0, 0, 4, 1, dc, 1, 0, SRCINVERT);
    EXPECT_EQ(pixels(), (std::vector<TColor>{clRed ^ clLime, clLime ^ clBlue, clBlue ^ clYellow, clYellow ^ clAqua, clAqua}));
}

TEST(BitBlt, UnknownContextsFail) {
    auto bitmap = WhiteBitmap(2, 2);
    int notACanvas = 0;
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, bitmap->Canvas()->Handle(), 0, 0, SRCCOPY));
    // The address of a plain int stands for a context that no canvas owns, so the call must fail
    // instead of reading it.
    EXPECT_FALSE(BitBlt(bitmap->Canvas()->Handle(), 0, 0, 1, 1, &notACanvas, 0, 0, SRCCOPY));
    // BLACKNESS reads no source, so a null source is accepted here.
    EXPECT_TRUE(BitBlt(bitmap->Canvas()->Handle(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS)) << "needs no source";
    EXPECT_PIXEL(bitmap->Canvas(), 0, 0, clBlack);
}

TEST(Gdi, SelectObjectGivesTheCanvasAFontAndReturnsThePreviousOne) {
    TCanvas canvas;
    HDC dc = canvas.Handle();
    // The original handle is kept so it can be compared with SelectObject's return value and
    // selected again later.
    HFONT original = canvas.Font()->Handle();
    LOGFONT lf;
    // A negative lfHeight asks for a character height of 30 pixels without the internal leading.
    // The canvas font reports -30, and the full cell is taller than 30.
    lf.lfHeight = -30;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT big = CreateFontIndirect(&lf);
    EXPECT_EQ(SelectObject(dc, big), original);
    EXPECT_EQ(canvas.Font()->Height(), -30);
    EXPECT_EQ(canvas.Font()->Name(), "Arial");
    EXPECT_GT(canvas.TextHeight("x"), 30);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, canvas.TextHeight("x"));
    // The cell height from GetTextMetrics matches the canvas's TextHeight and splits exactly into
    // ascent plus descent.
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    TSize size;
    ASSERT_TRUE(GetTextExtentPoint32(dc, "abc", 3, &size));
    EXPECT_EQ(size, canvas.TextExtent("abc"));
    SelectObject(dc, original);
    // Selecting the original handle back restores the canvas's default height of -11.
    EXPECT_EQ(canvas.Font()->Height(), -11);
    EXPECT_TRUE(DeleteObject(big));
    // Once the font is deleted, its handle is unknown, so SelectObject returns null instead of a
    // previous font.
    EXPECT_EQ(SelectObject(dc, big), nullptr) << "deleted";
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
}

TEST(Gdi, TextCallsUseTheContextsColours) {
    auto paper = WhiteBitmap(40, 20);
    HDC dc = paper->Canvas()->Handle();
    SetTextColor(dc, ColorToRGB(clRed));
    SetBkColor(dc, ColorToRGB(clYellow));
    // SetBkMode returns the previous mode, so this also shows that opaque is the default.
    EXPECT_EQ(SetBkMode(dc, OPAQUE), OPAQUE);
    // The count of 2 limits the output to "Hi", even though the string is longer.
    ASSERT_TRUE(TextOutA(dc, 0, 0, "Hi there", 2));
    TRect ink = InkBounds(paper->Surface(), ColorToPixel(clWhite));
    // The opaque yellow background fills the whole cell of "Hi", so the ink bounds are exactly
    // that cell at the origin.
    EXPECT_EQ(ink, Bounds(0, 0, paper->Canvas()->TextWidth("Hi"), paper->Canvas()->TextHeight("Hi")));
    // TextOutA leaves the pen where it was, unlike the canvas's own TextOut.
    EXPECT_EQ(paper->Canvas()->PenPos(), Point(0, 0));
    TRect r = Rect(0, 0, 100, 0);
    // DT_CALCRECT draws nothing. It returns the height and sets Right to the text width.
    EXPECT_EQ(DrawTextA(dc, "abc", -1, &r, DT_CALCRECT | DT_SINGLELINE), paper->Canvas()->TextHeight("abc"));
    EXPECT_EQ(r.Right, paper->Canvas()->TextWidth("abc"));
}

TEST(Gdi, ScreenContextWithoutASourceIsABlankScreen) {
    HDC blank = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(blank, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(blank, VERTRES), 768);
    // With no screen source set, GetDC(nullptr) gives a 1024×768 context that reads as black.
    EXPECT_EQ(TCanvas::FromHandle(blank)->Pixels(5, 5), clBlack);
    EXPECT_EQ(ReleaseDC(nullptr, blank), 1);

    TCanvas mine;
    // ReleaseDC returns 1 only for a context handed out by GetDC, and 0 for any other.
    EXPECT_EQ(ReleaseDC(nullptr, &mine), 0) << "only contexts from GetDC are released";
}

// This fake screen has a fixed 300×200 size and a version the test can bump. It records every area
// it is asked to compose and fills that area with its current colour.
class FakeScreen : public IScreenSource {
public:
    TPoint ScreenSize() override { return {300, 200}; }
    // The version tells the screen context whether the pixels it composed earlier are stale.
    uint64_t ScreenVersion() override { return version; }
    void ComposeScreen(TSurface& screen, const TRect& area) override {
        composed.push_back(area);
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x) screen.SetPixel(x, y, ColorToPixel(colour));
    }
    uint64_t version = 1;
    TColor colour = clTeal;
    std::vector<TRect> composed;
};

TEST(Gdi, ScreenContextComposesOnlyTheAreaReadOncePerChange) {
    FakeScreen fake;
    SetScreenSource(&fake);
    TCanvas screen;
    screen.SetHandle(GetDC(nullptr));
    EXPECT_EQ(GetDeviceCaps(screen.Handle(), HORZRES), 300);
    auto zoom = WhiteBitmap(20, 20);
    // Reading the 10×10 area at (5, 5) composes exactly that rectangle and nothing more.
    zoom->Canvas()->CopyRect(Rect(0, 0, 20, 20), &screen, Rect(5, 5, 15, 15));
    EXPECT_EQ(fake.composed, std::vector<TRect>{Rect(5, 5, 15, 15)});
    // The smaller area lies inside the one already composed, and the version has not changed, so
    // no compose is recorded.
    zoom->Canvas()->CopyRect(Rect(0, 0, 20, 20), &screen, Rect(6, 6, 14, 14));
    EXPECT_EQ(fake.composed.size(), 1u) << "nothing changed on the screen: nothing to compose";
    EXPECT_PIXEL(zoom->Canvas(), 10, 10, clTeal);

    // Bumping the version makes the composed pixels stale, so reading one pixel composes only that
    // 1×1 area, now in navy.
    fake.version = 2;
    fake.colour = clNavy;
    EXPECT_EQ(screen.Pixels(7, 7), clNavy);
    EXPECT_EQ(fake.composed.back(), Bounds(7, 7, 1, 1));

    // Drawing on the screen composes it whole first; what is drawn stays until the screen changes.
    PatBlt(screen.Handle(), 0, 0, 10, 10, WHITENESS);
    // Before drawing, the whole 300×200 screen is composed, so the drawing lands on a complete
    // image.
    EXPECT_EQ(fake.composed.back(), Rect(0, 0, 300, 200));
    EXPECT_EQ(screen.Pixels(9, 9), clWhite);
    EXPECT_EQ(screen.Pixels(50, 50), clNavy);
    // A new version replaces the white drawing with freshly composed navy.
    fake.version = 3;
    EXPECT_EQ(screen.Pixels(9, 9), clNavy);
    EXPECT_EQ(ReleaseDC(nullptr, screen.Handle()), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen.Handle()), 0) << "released once only";
    // Drawing through a canvas whose context has been released throws EInvalidOperation.
    EXPECT_THROW(screen.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation) << "its context is gone";
    // The screen source is global state, so it is cleared for later tests, which expect the blank
    // screen.
    SetScreenSource(nullptr);
}

// Pixels only read go with the last screen context and are composed afresh for the next one; a
// drawing stays while the screen shows it.
TEST(Gdi, ScreenPixelsReadGoWithTheLastContextDrawingsStay) {
    FakeScreen fake;
    SetScreenSource(&fake);
    HDC reading = GetDC(nullptr), measuring = GetDC(nullptr);
    EXPECT_EQ(TCanvas::FromHandle(reading)->Pixels(5, 5), clTeal);
    EXPECT_EQ(ReleaseDC(nullptr, measuring), 1);
    EXPECT_EQ(TCanvas::FromHandle(reading)->Pixels(5, 5), clTeal);
    // Releasing one context while another is still out keeps the pixels already composed, so there
    // is still only one compose.
    EXPECT_EQ(fake.composed.size(), 1u) << "kept while another context is out";
    EXPECT_EQ(ReleaseDC(nullptr, reading), 1);

    HDC drawing = GetDC(nullptr);
    EXPECT_EQ(TCanvas::FromHandle(drawing)->Pixels(5, 5), clTeal);
    // The last release dropped the pixels that had only been read, so the next context composes
    // them again.
    EXPECT_EQ(fake.composed.size(), 2u) << "composed afresh: the pixels had gone";
    PatBlt(drawing, 0, 0, 10, 10, WHITENESS);
    EXPECT_EQ(ReleaseDC(nullptr, drawing), 1);
    HDC later = GetDC(nullptr);
    // A drawing survives the release of every context as long as the version is unchanged.
    EXPECT_EQ(TCanvas::FromHandle(later)->Pixels(5, 5), clWhite) << "the drawing is still on the screen";
    EXPECT_EQ(ReleaseDC(nullptr, later), 1);
    fake.version = 2;
    HDC changed = GetDC(nullptr);
    // After the version changes, the composed teal replaces the white drawing.
    EXPECT_EQ(TCanvas::FromHandle(changed)->Pixels(5, 5), clTeal);
    EXPECT_EQ(ReleaseDC(nullptr, changed), 1);
    SetScreenSource(nullptr);
}

}  // namespace
