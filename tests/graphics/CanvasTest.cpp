// The canvas: fills, outlines of shapes, lines, clipping and translation, mixes and block copies.
#include <gtest/gtest.h>
#include "PixelAssert.h"
#include "graphics/Shapes.h"

namespace {

// Maps the three colours these tests draw with to one character each, so a surface can be compared
// as rows of text.
const std::map<TColor, char> inkOnPaper{{clWhite, '.'}, {clBlack, '#'}, {clRed, 'R'}};

// A white bitmap with a black pen and a red brush on its canvas.
std::unique_ptr<TBitmap> Paper(int width, int height) {
    // The pen is left at its default of black; only the brush is set.
    auto bitmap = WhiteBitmap(width, height);
    bitmap->Canvas()->Brush()->SetColor(clRed);
    return bitmap;
}

std::vector<std::string> Drawn(TBitmap& bitmap) { return Picture(bitmap.Surface(), inkOnPaper); }

// Rect(1, 1, 4, 3) covers columns 1 to 3 and rows 1 and 2, because the right and bottom edges are
// exclusive.
TEST(Canvas, FillRectLeavesOutRightAndBottom) {
    auto paper = Paper(6, 4);
    paper->Canvas()->FillRect(Rect(1, 1, 4, 3));
    EXPECT_EQ(Drawn(*paper), (std::vector<std::string>{
                                 "......",
                                 ".RRR..",
                                 ".RRR..",
                                 "......",
                             }));
    paper->Canvas()->Brush()->SetStyle(bsClear);
    paper->Canvas()->FillRect(Rect(0, 0, 6, 4));
    EXPECT_PIXEL(paper->Canvas(), 0, 0, clWhite) << "a clear brush fills nothing";
}

// The outline runs along the box's last column and row inside it: columns 0 to 4 and rows 0 to 3
// for Rect(0, 0, 5, 4). A 2-pixel pen thickens the outline inward, so a 6 × 5 box keeps only a 2 ×
// 1 fill.
TEST(Canvas, RectangleOutlinesInsideItsBoxAndFillsTheRest) {
    auto paper = Paper(7, 6);
    TCanvas* c = paper->Canvas();
    c->Rectangle(0, 0, 5, 4);
    EXPECT_EQ(Drawn(*paper), (std::vector<std::string>{
                                 "#####..",
                                 "#RRR#..",
                                 "#RRR#..",
                                 "#####..",
                                 ".......",
                                 ".......",
                             }));
    // A white fill wipes the first rectangle before the brush goes back to red for the second.
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 7, 6));
    c->Brush()->SetColor(clRed);
    c->Pen()->SetWidth(2);
    c->Rectangle(0, 0, 6, 5);
    EXPECT_EQ(Drawn(*paper), (std::vector<std::string>{
                                 "######.",
                                 "######.",
                                 "##RR##.",
                                 "######.",
                                 "######.",
                                 ".......",
                             }));
}

// Without a pen the fill stops one pixel short of the right and bottom edges, so a 5 × 4 box fills
// only 4 × 3.
TEST(Canvas, RectangleWithoutPenFillsOnePixelLessRightAndBelow) {
    auto paper = Paper(6, 5);
    paper->Canvas()->Pen()->SetStyle(psClear);
    paper->Canvas()->Rectangle(Rect(0, 0, 5, 4));
    EXPECT_EQ(Drawn(*paper), (std::vector<std::string>{
                                 "RRRR..",
                                 "RRRR..",
                                 "RRRR..",
                                 "......",
                                 "......",
                             }));
}

TEST(Canvas, EllipseOutlineLiesInsideItsBox) {
    auto paper = Paper(9, 9);
    paper->Canvas()->Brush()->SetStyle(bsClear);
    paper->Canvas()->Ellipse(0, 0, 9, 9);
    EXPECT_EQ(Drawn(*paper), (std::vector<std::string>{
                                 "..#####..",
                                 ".#.....#.",
                                 "#.......#",
                                 "#.......#",
                                 "#.......#",
                                 "#.......#",
                                 "#.......#",
                                 ".#.....#.",
                                 "..#####..",
                             }));
}

TEST(Canvas, FilledEllipseAndSmallCircle) {
    auto paper = Paper(8, 6);
    TCanvas* c = paper->Canvas();
    c->Ellipse(Rect(0, 0, 7, 5));
    EXPECT_EQ(Drawn(*paper), (std::vector<std::string>{
                                 ".#####..",
                                 "#RRRRR#.",
                                 "#RRRRR#.",
                                 "#RRRRR#.",
                                 ".#####..",
                                 "........",
                             }));
    auto small = Paper(5, 5);
    small->Canvas()->Brush()->SetStyle(bsClear);
    small->Canvas()->Ellipse(0, 0, 5, 5);
    EXPECT_EQ(Drawn(*small), (std::vector<std::string>{
                                 ".###.",
                                 "#...#",
                                 "#...#",
                                 "#...#",
                                 ".###.",
                             }));
}

// An 8 × 8 corner ellipse on a 12 × 10 box cuts two pixels off each corner, in the same shape as
// the corners of the 9 × 9 ellipse.
TEST(Canvas, RoundRectCornersAreQuartersOfTheCornerEllipse) {
    auto paper = Paper(12, 10);
    paper->Canvas()->Brush()->SetStyle(bsClear);
    paper->Canvas()->RoundRect(0, 0, 12, 10, 8, 8);
    EXPECT_EQ(Drawn(*paper), (std::vector<std::string>{
                                 "..########..",
                                 ".#........#.",
                                 "#..........#",
                                 "#..........#",
                                 "#..........#",
                                 "#..........#",
                                 "#..........#",
                                 "#..........#",
                                 ".#........#.",
                                 "..########..",
                             }));
}

// The first line stops before (4, 0), which the second line then draws as its own start point. The
// second line leaves (4, 3) undrawn, and the third draws (0, 1), (1, 2) and (2, 3) but not (3, 4).
// The pen position still moves to each end point.
TEST(Canvas, LinesLeaveOutTheirEndPoint) {
    auto paper = Paper(6, 5);
    TCanvas* c = paper->Canvas();
    c->MoveTo(0, 0);
    c->LineTo(4, 0);
    c->LineTo(4, 3);
    EXPECT_EQ(c->PenPos(), Point(4, 3));
    c->MoveTo(0, 1);
    c->LineTo(3, 4);
    EXPECT_EQ(Drawn(*paper), (std::vector<std::string>{
                                 "#####.",
                                 "#...#.",
                                 ".#..#.",
                                 "..#...",
                                 "......",
                             }));
}

// Twelve pixels give two periods: three drawn, then three skipped.
TEST(Canvas, DottedPenAlternatesThreePixels) {
    auto paper = Paper(12, 1);
    paper->Canvas()->Pen()->SetStyle(psDot);
    paper->Canvas()->MoveTo(0, 0);
    paper->Canvas()->LineTo(12, 0);
    EXPECT_EQ(Drawn(*paper), std::vector<std::string>{"###...###..."});
}

// The fill stops where the outline starts, so every inner row ends in a # with no red past it.
TEST(Canvas, PolygonFillMeetsItsOutline) {
    auto paper = Paper(8, 8);
    paper->Canvas()->Polygon({{0, 0}, {6, 0}, {0, 6}});
    EXPECT_EQ(Drawn(*paper), (std::vector<std::string>{
                                 "#######.",
                                 "#RRRR#..",
                                 "#RRR#...",
                                 "#RR#....",
                                 "#R#.....",
                                 "##......",
                                 "#.......",
                                 "........",
                             }));
}

TEST(Canvas, OriginTranslatesAndClipConfines) {
    TSurface surface(7, 5, ColorToPixel(clWhite));
    TCanvas canvas(&surface);
    canvas.SetDeviceOrigin(Point(2, 1));
    canvas.SetDeviceClip(Rect(2, 1, 5, 4));
    // The device clip (2, 1, 5, 4) minus the origin (2, 1) gives the clip in logical coordinates.
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 3, 3));
    canvas.Brush()->SetColor(clRed);
    // The huge rectangle is cut down to the clip, so exactly the 3 × 3 block turns red.
    canvas.FillRect(Rect(-5, -5, 100, 100));
    canvas.SetPixels(1, 1, clBlack);
    // Logical (3, 0) is device (5, 1), just right of the clip, so this pixel is not drawn.
    canvas.SetPixels(3, 0, clBlack);
    EXPECT_EQ(Picture(surface, inkOnPaper), (std::vector<std::string>{
                                                ".......",
                                                "..RRR..",
                                                "..R#R..",
                                                "..RRR..",
                                                ".......",
                                            }));
    EXPECT_EQ(canvas.Pixels(1, 1), clBlack);
    // Logical (−1, 0) lies outside the clip, and reading it gives CLR_INVALID instead of a colour.
    EXPECT_EQ(canvas.Pixels(-1, 0), CLR_INVALID);
}

// Lines crossing, touching and missing a clip: inside it they leave exactly the pixels of the same
// line drawn unclipped, outside it nothing. Plain pens are also checked against the line's points
// stamped one pen square each.
struct ClippedLine {
    // The start and end points, pen width, pen style and pen mode of one line.
    TPoint a, b;
    int width;
    TPenStyle style;
    TPenMode mode;
};

class ClippedLineTest : public ::testing::TestWithParam<ClippedLine> {};

// Each line is drawn once without a clip and once with the clip (10, 8, 30, 22). Pixels inside the
// clip must match, and pixels outside it must stay white. For solid copy pens the unclipped line
// is also rebuilt by stamping a square of width × width at each point of LinePoints. That raw
// value 0 must equal what the black pen writes.
TEST_P(ClippedLineTest, DrawsTheUnclippedPixelsInsideTheClipOnly) {
    const ClippedLine& l = GetParam();
    const TRect clip = Rect(10, 8, 30, 22);
    uint32_t white = ColorToPixel(clWhite);
    auto draw = [&](TSurface& surface, bool clipped) {
        TCanvas canvas(&surface);
        if (clipped) canvas.SetDeviceClip(clip);
        canvas.Pen()->SetWidth(l.width);
        canvas.Pen()->SetStyle(l.style);
        canvas.Pen()->SetMode(l.mode);
        canvas.MoveTo(l.a.X, l.a.Y);
        canvas.LineTo(l.b.X, l.b.Y);
    };
    TSurface whole(40, 30, white), cut(40, 30, white);
    draw(whole, false);
    draw(cut, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(cut.Pixel(x, y), clip.Contains(Point(x, y)) ? whole.Pixel(x, y) : white) << x << ", " << y;

    if (l.style != psSolid || l.mode != pmCopy) return;
    TSurface stamped(40, 30, white);
    // Centres the stamp on the point: width 3 covers y − 1 to y + 1, width 2 covers y − 1 to y,
    // and width 4 covers y − 2 to y + 1.
    int before = l.width / 2;
    LinePoints(l.a, l.b, [&](int x, int y) {
        for (int row = y - before; row < y - before + l.width; ++row)
            for (int col = x - before; col < x - before + l.width; ++col)
                if (row >= 0 && row < 30 && col >= 0 && col < 40) stamped.SetPixel(col, row, 0);
    });
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(whole.Pixel(x, y), stamped.Pixel(x, y)) << x << ", " << y;
}

// The lines run both ways along the same path and include vertical and diagonal lines. Some start
// outside the clip, one misses it entirely, and one is a single point. Two lie on the clip's last
// row, 21, and on row 22 just below it. Wider pens, dashed styles, and the xor and not modes are
// also covered.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClippedLineTest,
    ::testing::Values(ClippedLine{{0, 12}, {39, 12}, 1, psSolid, pmCopy}, ClippedLine{{39, 12}, {0, 12}, 1, psSolid, pmCopy},
                      ClippedLine{{15, 0}, {15, 29}, 1, psSolid, pmCopy}, ClippedLine{{15, 29}, {15, 0}, 1, psSolid, pmCopy},
                      ClippedLine{{0, 0}, {39, 29}, 1, psSolid, pmCopy}, ClippedLine{{39, 2}, {2, 29}, 1, psSolid, pmCopy},
                      ClippedLine{{12, 0}, {20, 29}, 1, psSolid, pmCopy}, ClippedLine{{0, 3}, {9, 29}, 1, psSolid, pmCopy},
                      ClippedLine{{20, 15}, {39, 25}, 1, psSolid, pmCopy}, ClippedLine{{0, 21}, {39, 21}, 1, psSolid, pmCopy},
                      ClippedLine{{0, 22}, {39, 22}, 1, psSolid, pmCopy}, ClippedLine{{12, 12}, {12, 12}, 1, psSolid, pmCopy},
                      ClippedLine{{0, 5}, {39, 25}, 3, psSolid, pmCopy}, ClippedLine{{5, 7}, {35, 7}, 2, psSolid, pmCopy},
                      ClippedLine{{30, 0}, {8, 29}, 4, psSolid, pmCopy}, ClippedLine{{0, 0}, {39, 29}, 1, psDash, pmCopy},
                      ClippedLine{{39, 10}, {0, 20}, 1, psDashDot, pmCopy}, ClippedLine{{0, 5}, {39, 25}, 3, psSolid, pmXor},
                      ClippedLine{{0, 14}, {39, 14}, 1, psSolid, pmNot}));

TEST(Canvas, NotModeTwiceRestoresThePicture) {
    auto paper = Paper(6, 6);
    TCanvas* c = paper->Canvas();
    c->Ellipse(0, 0, 6, 6);
    TSurface before = paper->Surface();
    c->Pen()->SetMode(pmNot);
    c->Rectangle(1, 1, 5, 5);
    // Inverting red, RGB(255, 0, 0), gives RGB(0, 255, 255). Drawing the same outline a second
    // time inverts it back.
    EXPECT_PIXEL(c, 1, 1, RGB(0, 255, 255)) << "red inverted";
    c->Rectangle(1, 1, 5, 5);
    EXPECT_EQ(Picture(paper->Surface(), inkOnPaper), Picture(before, inkOnPaper));
}

// Drawing the same focus rectangle twice inverts each touched pixel twice, so the paper returns to
// plain white and its ink bounds are empty.
TEST(Canvas, FocusRectangleInvertsEveryOtherBorderPixel) {
    auto paper = Paper(5, 4);
    paper->Canvas()->DrawFocusRect(Rect(0, 0, 5, 4));
    EXPECT_EQ(Drawn(*paper), (std::vector<std::string>{
                                 "#.#.#",
                                 ".....",
                                 "#...#",
                                 ".#.#.",
                             }));
    paper->Canvas()->DrawFocusRect(Rect(0, 0, 5, 4));
    EXPECT_EQ(InkBounds(paper->Surface(), ColorToPixel(clWhite)), TRect{});
}

TEST(Canvas, CopyRectStretchesWithTheCopyMode) {
    auto source = Paper(2, 2);
    source->Canvas()->SetPixels(0, 0, clBlack);
    auto dest = Paper(4, 4);
    // Copying 2 × 2 into 4 × 4 doubles each source pixel into a 2 × 2 block.
    dest->Canvas()->CopyRect(Rect(0, 0, 4, 4), source->Canvas(), Rect(0, 0, 2, 2));
    EXPECT_EQ(Drawn(*dest), (std::vector<std::string>{"##..", "##..", "....", "...."}));
    dest->Canvas()->SetCopyMode(cmSrcInvert);
    dest->Canvas()->CopyRect(Rect(2, 2, 4, 4), source->Canvas(), Rect(0, 0, 2, 2));
    EXPECT_EQ(Drawn(*dest), (std::vector<std::string>{"##..", "##..", "...#", "..##"}))
        << "white ^ black stays white, white ^ white turns black";
}

// A canvas with no surface refuses to draw but can still measure text, and its device bounds are
// empty. A bitmap's canvas has clip and device bounds equal to the bitmap's size.
TEST(Canvas, DrawingNeedsSomethingToDrawOn) {
    TCanvas canvas;
    EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
    EXPECT_GT(canvas.TextWidth("measuring needs no surface"), 0);
    EXPECT_EQ(canvas.DeviceBounds(), TRect{});
    auto paper = Paper(3, 2);
    EXPECT_EQ(paper->Canvas()->ClipRect(), Rect(0, 0, 3, 2));
    EXPECT_EQ(paper->Canvas()->DeviceBounds(), Rect(0, 0, 3, 2));
}

// Reading a pixel is not a change, so only the fill and the set pixel count, giving two.
TEST(Canvas, DrawingOnABitmapReportsItsChange) {
    auto paper = Paper(3, 3);
    int changes = 0;
    paper->SetOnChange([&](TObject*) { ++changes; });
    paper->Canvas()->FillRect(Rect(0, 0, 1, 1));
    paper->Canvas()->SetPixels(2, 2, clBlack);
    paper->Canvas()->Pixels(1, 1);
    EXPECT_EQ(changes, 2);
}

}  // namespace

// Every ellipse up to 40 × 40 against the definition: a pixel belongs when its centre lies inside.
TEST(Shapes, EllipseRowsHoldExactlyThePixelsWhoseCentresLieInside) {
    // Giving the corner ellipse the full size of the box makes RoundBoxRows return a plain
    // ellipse. Placing the box at (3, 5) also checks that the spans are shifted by the box's
    // position.
    for (int w = 1; w <= 40; ++w)
        for (int h = 1; h <= 40; ++h) {
            std::vector<TSpan> rows = RoundBoxRows(Rect(3, 5, 3 + w, 5 + h), w, h);
            ASSERT_EQ(int(rows.size()), h);
            for (int y = 0; y < h; ++y) {
                // Coordinates are doubled, so dx and dy are twice the distance from a pixel's
                // centre to the ellipse's centre. The test (dx/w)² + (dy/h)² ≤ 1 is multiplied
                // through by w²h². For a 5 × 5 circle, row 0 has dy = −4. At x = 1, dx = −2 gives
                // 100 + 400 = 500 ≤ 625, so it is inside. At x = 0, dx = −4 gives 800, so it is
                // outside. The span is therefore columns 1 to 3, matching ".###.".
                int64_t dy = 2 * y + 1 - h, left = 3 + w, right = 3;
                for (int x = 0; x < w; ++x) {
                    int64_t dx = 2 * x + 1 - w;
                    // left starts past right, so a row where no pixel is inside stays empty. right
                    // is one past the last pixel found inside.
                    if (dx * dx * h * h + dy * dy * w * w <= int64_t(w) * w * h * h)
                        left = std::min<int64_t>(left, 3 + x), right = std::max<int64_t>(right, 4 + x);
                }
                TSpan got = rows[size_t(y)];
                if (left >= right) EXPECT_TRUE(got.Empty()) << w << "x" << h << " row " << y;
                else EXPECT_TRUE(got.Left == left && got.Right == right) << w << "x" << h << " row " << y;
            }
        }
}
