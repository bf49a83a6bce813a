// The gradient painter and the gradient caption: band and colour arithmetic to the pixel, the step
// clamps, immediate repaints, and the caption's forwarding and storing.
#include <gtest/gtest.h>
#include "KAControls.h"
#include "KAInstall.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"
#include "testing/GuiDriver.h"
#include "ui/WindowManager.h"

namespace {

TColor Blue(int value) { return RGB(0, 0, uint8_t(value)); }

class GradientTest : public ::testing::Test {
protected:
    // Each test starts from a reset GUI state, and the 640 × 480 form is shown so that gradients
    // land on a visible window surface that the pixel checks can read.
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 640, 480);
        form->Show();
    }
    void TearDown() override { delete form; }

    // Align is set to alNone because a new gradient defaults to alClient (see the first test),
    // which would override the requested bounds. The final Settle lets pending paints finish
    // before a test reads pixels. When no parent is given, the gradient goes on the form.
    TKAGradient* Add(int width, int height, TGradStyle style = grHorizontal, TWinControl* parent = nullptr) {
        auto* g = new TKAGradient(form);
        g->SetAlign(alNone);
        g->SetBounds(0, 0, width, height);
        g->SetStyle(style);
        g->SetParent(parent ? parent : form);
        gui::Settle();
        return g;
    }

    // What the window surface holds now, before the loop paints anything.
    TColor SurfacePixel(TControl* control, int x, int y) {
        // Locate finds the window that owns the surface and the control's offset inside it.
        // Because nothing here settles the loop, the result shows only what has already been
        // painted, which is how the tests detect repaints that happen at once.
        TPoint origin;
        TRect visible;
        TControl* root = TWindowManager::Locate(control, origin, visible);
        return PixelToColor(WindowManager().Surface(root)->Pixel(origin.X + x, origin.Y + y));
    }

    // The control's pixels once the loop has painted what is pending.
    std::vector<TColor> Snapshot(TControl* control) {
        // Pixels are collected row by row, so the colour at (x, y) sits at index y × width + x;
        // the reference comparison relies on that order.
        gui::Settle();
        std::vector<TColor> pixels;
        for (int y = 0; y < control->Height(); ++y)
            for (int x = 0; x < control->Width(); ++x) pixels.push_back(SurfacePixel(control, x, y));
        return pixels;
    }

    TForm* form;
};

// With 100 steps over 400 pixels, each band is 4 pixels wide and the blue drops by 255 / 100 =
// 2.55 per band. Band 50, for example, is 255 − 127.5 = 127.5, which rounds to 128.
TEST_F(GradientTest, DefaultGradientPaintsHundredBandsOfFourPixelsFromBlueTowardsBlack) {
    auto* g = new TKAGradient(form);
    EXPECT_EQ(g->Align(), alClient);
    EXPECT_EQ(g->Style(), grHorizontal);
    EXPECT_EQ(g->StartColor(), clBlue);
    EXPECT_EQ(g->EndColor(), clBlack);
    // The default gradient is deleted so that a sized, non-client gradient can be tested in its
    // place.
    delete g;

    g = Add(400, 20);
    for (int i = 0; i < 100; ++i) {
        TColor expected = Blue(int(Round(255 - 2.55 * i)));
        int from = int(Round(4.0 * i)), to = int(Round(4.0 * i + 4));
        EXPECT_PIXEL(g, from, 10, expected) << "band " << i;
        EXPECT_PIXEL(g, to - 1, 19, expected) << "band " << i;
    }
    // Pixel 399 falls in band 99 (x 396 to 399). Its blue is 255 − 2.55 × 99 = 2.55, which rounds
    // to 3, so the pure end colour never shows.
    EXPECT_PIXEL(g, 399, 0, Blue(3));
    EXPECT_EQ(g->Steps(), 100);
}

// At 50 pixels wide, the default 100 steps clamp to the width, and the clamp holds after the
// control is widened.
TEST_F(GradientTest, NarrowHorizontalGradientLowersStepsForGood) {
    auto* g = Add(50, 10);
    EXPECT_EQ(g->Steps(), 50);
    // One pixel per step; the 51st band, the end colour itself, lies outside.
    for (int x = 0; x < 50; ++x) EXPECT_PIXEL(g, x, 5, Blue(int(Round(255 - 5.1 * x)))) << "x " << x;

    g->SetWidth(400);
    gui::Settle();
    EXPECT_EQ(g->Steps(), 50);
    // At 400 wide with 50 steps, bands are 8 pixels. x 8 to 15 is band 1 (255 − 5.1 = 249.9, shown
    // as 250), and x 16 starts band 2 (244.8, shown as 245).
    EXPECT_PIXEL(g, 8, 5, Blue(250));
    EXPECT_PIXEL(g, 15, 5, Blue(250));
    EXPECT_PIXEL(g, 16, 5, Blue(245));
}

// The 40 pixel height caps the steps at 40. Row 0 is band 0 over the whole width, and row 39 is
// the last band.
TEST_F(GradientTest, VerticalGradientRunsTopToBottomAndClampsToTheHeight) {
    auto* g = Add(30, 40, grVertical);
    EXPECT_EQ(g->Steps(), 40);
    EXPECT_PIXEL(g, 29, 0, clBlue);
    EXPECT_PIXEL(g, 0, 39, Blue(int(Round(255 - 255.0 / 40 * 39))));
}

// Concentric styles on 300 × 100 with 100 steps: Steps becomes 50, so dx = 3 and dy = 1.
class ConcentricTest : public GradientTest, public ::testing::WithParamInterface<TGradStyle> {};

// At row 50, every box k up to 49 covers the row and starts at x = 3k. For the pyramid, the last
// box painted over x is therefore k = x / 3, and the blue drops by 255 / 50 = 5.1 per step.
TEST_P(ConcentricTest, ClampsToHalfTheSmallerSideAndShrinksTowardsTheCentre) {
    auto* g = Add(300, 100, GetParam());
    EXPECT_EQ(g->Steps(), 50);
    EXPECT_PIXEL(g, 0, 0, clBlue);
    // The innermost shape with area is step 49, the box (147, 49, 153, 51).
    EXPECT_PIXEL(g, 150, 50, Blue(int(Round(255 - 5.1 * 49))));
    if (GetParam() == grPyramid) {
        for (int x = 0; x < 150; ++x) EXPECT_PIXEL(g, x, 50, Blue(int(Round(255 - 5.1 * (x / 3))))) << "x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, ConcentricTest, ::testing::Values(grEllipse, grPyramid, grMount));

// The filled style ignores the size clamp, so Steps stays 100 on a 50 pixel width, and every pixel
// takes the start colour.
TEST_F(GradientTest, FilledStyleUsesTheStartColourAndLeavesStepsAlone) {
    auto* g = Add(50, 10, grFilled);
    g->SetStartColor(clRed);
    EXPECT_EQ(g->Steps(), 100);
    EXPECT_PIXEL(g, 0, 0, clRed);
    EXPECT_PIXEL(g, 49, 9, clRed);
}

TEST_F(GradientTest, ColoursMixByTheirRawBytes) {
    auto* g = Add(400, 10);
    g->SetStartColor(clLime);
    g->SetEndColor(clLime);
    // With equal ends, every band's mix comes out as that same colour.
    for (int x : {0, 199, 399}) EXPECT_PIXEL(g, x, 0, clLime);

    // A system colour is not resolved: clBtnFace ($8000000F) mixes as red 15.
    g->SetStartColor(clBtnFace);
    g->SetEndColor(clBlack);
    EXPECT_PIXEL(g, 0, 0, RGB(15, 0, 0));
    EXPECT_PIXEL(g, 200, 0, RGB(8, 0, 0));  // 15 − 0.15 × 50 = 7.5, rounded to even
    // Pixel 399 is band 99: 15 − 0.15 × 99 = 0.15, which rounds to 0, giving black.
    EXPECT_PIXEL(g, 399, 0, clBlack);
}

struct ZeroStepCase {
    TGradStyle style;
    // The steps field is what the test passes to SetSteps. The ellipse (1 × 10) and mount (30 × 1)
    // cases ask for 20 steps, but half their smaller side is 0, so the clamp still leaves 0.
    int width, height, steps;
};

class ZeroStepTest : public GradientTest, public ::testing::WithParamInterface<ZeroStepCase> {};

TEST_P(ZeroStepTest, NoStepsGiveAPlainFillWithTheStartColour) {
    const ZeroStepCase& c = GetParam();
    auto* g = Add(c.width, c.height, c.style);
    g->SetStartColor(RGB(10, 20, 30));
    // The cast matches the setter's 16-bit parameter.
    g->SetSteps(uint16_t(c.steps));
    // Zero steps, whether asked for or reached by clamping, must read back as 0 and leave a plain
    // start-colour fill.
    EXPECT_EQ(g->Steps(), 0);
    for (int x = 0; x < c.width; ++x)
        for (int y = 0; y < c.height; ++y) EXPECT_PIXEL(g, x, y, RGB(10, 20, 30)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroStepTest,
                         ::testing::Values(ZeroStepCase{grHorizontal, 40, 5, 0}, ZeroStepCase{grVertical, 5, 30, 0},
                                           ZeroStepCase{grEllipse, 1, 10, 20}, ZeroStepCase{grMount, 30, 1, 20},
                                           ZeroStepCase{grPyramid, 3, 3, 0}));

// Concentric styles against the plain way of painting them: the start colour everywhere, then every
// step's whole shape in turn with the canvas. Odd sizes, clamped steps and boxes that turn inside
// out at the centre (7 wide with 3 steps: the last box runs from 4 back to 3) must all match.
struct ShapeCase {
    // Start and end are mixed channel by channel in the reference; the clBtnFace case mixes its
    // raw bytes, as the gradient does.
    TGradStyle style;
    int width, height, steps;
    TColor start, end;
};

class ConcentricPixelsTest : public GradientTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ConcentricPixelsTest, MatchEveryShapePaintedWholeInTurn) {
    const ShapeCase& c = GetParam();
    auto* g = Add(c.width, c.height, c.style);
    g->SetStartColor(c.start);
    g->SetEndColor(c.end);
    g->SetSteps(uint16_t(c.steps));
    std::vector<TColor> actual = Snapshot(g);

    // The reference uses the steps as read back, so it follows whatever clamp the gradient
    // applied.
    int steps = g->Steps();
    TBitmap expected;
    expected.SetSize(c.width, c.height);
    TCanvas* canvas = expected.Canvas();
    canvas->Brush()->SetColor(c.start);
    canvas->FillRect(Rect(0, 0, c.width, c.height));
    // Shifts 0, 8 and 16 pick the red, green and blue bytes of a TColor. Each channel moves by (to
    // − from) / steps per step and is then rounded, the same arithmetic as the band tests.
    auto channel = [&](int shift, int i) {
        double from = (c.start >> shift) & 0xFF, to = (c.end >> shift) & 0xFF;
        return uint8_t(Round(from + i * ((to - from) / steps)));
    };
    // For 300 × 100 clamped to 50 steps, dx = 300 / 50 / 2 = 3 and dy = 1, so step i insets the
    // box by Round(3i) and Round(i).
    double dx = double(c.width) / steps / 2, dy = double(c.height) / steps / 2;
    // The loop includes i == steps, so the end colour is drawn too. Where its box turns inside
    // out, that last shape must leave the centre as the gradient leaves it.
    for (int i = 0; i <= steps; ++i) {
        int r = int(Round(i * dx)), o = int(Round(i * dy));
        TRect box = Rect(r, o, c.width - r, c.height - o);
        TColor color = RGB(channel(0, i), channel(8, i), channel(16, i));
        canvas->Brush()->SetColor(color);
        canvas->Pen()->SetColor(color);
        if (c.style == grEllipse) canvas->Ellipse(box);
        else if (c.style == grPyramid) canvas->FillRect(box);
        else canvas->RoundRect(box.Left, box.Top, box.Right, box.Bottom, (c.width - 2 * r) / 2, (c.height - 2 * o) / 2);
    }
    int mismatches = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            TColor want = canvas->Pixels(x, y), got = actual[size_t(y * c.width + x)];
            // Only the first five mismatches get their own failure line; the total is checked
            // below.
            if (want != got && ++mismatches <= 5) ADD_FAILURE() << "pixel " << x << ", " << y;
        }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConcentricPixelsTest,
    ::testing::Values(ShapeCase{grEllipse, 300, 100, 100, clBlue, clBlack}, ShapeCase{grMount, 300, 100, 100, clBlue, clBlack},
                      ShapeCase{grPyramid, 300, 100, 100, clBlue, clBlack},
                      ShapeCase{grEllipse, 37, 23, 100, clRed, clYellow}, ShapeCase{grMount, 41, 17, 7, clLime, clNavy},
                      ShapeCase{grPyramid, 33, 21, 5, clWhite, clBlack}, ShapeCase{grEllipse, 7, 7, 3, clBlue, clRed},
                      ShapeCase{grMount, 7, 9, 3, clBlue, clRed}, ShapeCase{grPyramid, 7, 7, 3, clBlue, clRed},
                      ShapeCase{grEllipse, 101, 4, 2, clBtnFace, clWhite}, ShapeCase{grMount, 64, 64, 32, clAqua, clMaroon}));

TEST_F(GradientTest, SettersRepaintAtOnceOnlyWhereTheGradientIsOnScreen) {
    auto* g = Add(100, 20);
    g->SetStartColor(clRed);
    // The setter must repaint at once: the new colour is on the surface with no Settle in between.
    EXPECT_EQ(SurfacePixel(g, 0, 0), clRed);

    // A gradient on a hidden container must not draw over what the window shows there.
    auto* page = new TCustomControl(form);
    page->SetBounds(0, 0, 100, 20);
    page->SetParent(form);
    auto* hidden = Add(100, 20, grHorizontal, page);
    page->Hide();
    // Settling before the reference pixel is taken ensures that any later change comes only from
    // the setter.
    gui::Settle();
    TColor before = SurfacePixel(g, 0, 0);
    hidden->SetStartColor(clYellow);
    EXPECT_EQ(SurfacePixel(g, 0, 0), before);
}

// ---- the gradient caption --------------------------------------------------------------------

class GradientCaptionTest : public GradientTest {
protected:
    TKAGradientCaption* AddCaption() {
        // No bounds are set, so the caption keeps the 285 × 30 size it constructs with.
        auto* c = new TKAGradientCaption(form);
        c->SetParent(form);
        gui::Settle();
        return c;
    }
    // Light pixels of the white label text over the dark left part of the bar.
    int LabelPixels(TKAGradientCaption* c) {
        // The label sits at (10, 8). Across 285 pixels in 100 steps, x 69 falls in band 24, with
        // red about 61. Every background pixel in this box therefore stays under 128, and only
        // white text counts.
        int count = 0;
        for (int x = 10; x < 70; ++x)
            for (int y = 8; y < 22; ++y) count += GetRValue(gui::PixelAt(c, x, y)) > 128;
        return count;
    }
};

TEST_F(GradientCaptionTest, ConstructsABlackToWhiteBarWithAWhiteLabel) {
    auto* c = AddCaption();
    EXPECT_EQ(c->Width(), 285);
    EXPECT_EQ(c->Height(), 30);
    EXPECT_EQ(c->GradientStartColor(), clBlack);
    EXPECT_EQ(c->GradientEndColor(), clWhite);
    EXPECT_EQ(c->GradientSteps(), 100);
    EXPECT_EQ(c->GradientStyle(), grHorizontal);
    EXPECT_EQ(c->LabelLeft(), 10);
    EXPECT_EQ(c->LabelTop(), 8);
    EXPECT_EQ(c->LabelColor(), clBlue);
    EXPECT_EQ(c->LabelFont()->Color(), clWhite);
    EXPECT_EQ(c->LabelCaption(), "Put your text here ...");
    EXPECT_FALSE(c->ShowHint());
    EXPECT_PIXEL(c, 0, 0, clBlack);
    // The last pixel is band 99 of 2.85 pixel bands: 2.55 × 99 = 252.45, shown as 252.
    EXPECT_PIXEL(c, 284, 29, RGB(252, 252, 252));
    EXPECT_GT(LabelPixels(c), 20);
}

TEST_F(GradientCaptionTest, EveryGradientChangeLeavesTheBarAsAFullRepaintWould) {
    auto* c = AddCaption();
    // The first snapshot shows what the setter left. Invalidate then forces a complete repaint,
    // and the second snapshot must match the first.
    auto matchesFullRepaint = [&] {
        std::vector<TColor> shown = Snapshot(c);
        c->Invalidate();
        return shown == Snapshot(c);
    };
    c->SetGradientStartColor(clNavy);
    EXPECT_PIXEL(c, 0, 0, clNavy);
    EXPECT_TRUE(matchesFullRepaint()) << "start colour";
    c->SetGradientEndColor(clYellow);
    EXPECT_TRUE(matchesFullRepaint()) << "end colour";
    c->SetGradientSteps(2);
    EXPECT_TRUE(matchesFullRepaint()) << "steps";
    c->SetGradientStyle(grVertical);
    EXPECT_TRUE(matchesFullRepaint()) << "style";
}

TEST_F(GradientCaptionTest, ShowHintReachesBothInnerControls) {
    auto* c = AddCaption();
    c->SetShowHint(true);
    EXPECT_TRUE(c->ShowHint());
    // The caption holds two inner controls (see the stored-bar test), and each one must take the
    // flag.
    for (int i = 0; i < c->ControlCount(); ++i) EXPECT_TRUE(c->Controls(i)->ShowHint());
}

TEST_F(GradientCaptionTest, StoredBarReadsBackItsLabelPosition) {
    form->SetName("Form1");
    // Left 10 is the default and must not be written. The other values must be written and read
    // back.
    for (int left : {10, 18, 40}) {
        auto* c = AddCaption();
        c->SetName("Bar");
        c->SetLabelLeft(left);
        c->SetGradientSteps(30);
        String text = WriteComponentToText(form);
        // The caption is deleted before the next pass, so each written form holds exactly one Bar.
        delete c;
        EXPECT_EQ(text.find("LabelLeft") != String::npos, left != 10) << text;
        TForm copy(nullptr);
        ReadComponentFromText(&copy, text);
        auto* bar = dynamic_cast<TKAGradientCaption*>(copy.FindComponent("Bar"));
        ASSERT_NE(bar, nullptr) << text;
        EXPECT_EQ(bar->LabelLeft(), left) << text;
        EXPECT_EQ(bar->GradientSteps(), 30);
        // After reading, the bar still has exactly its two inner controls.
        EXPECT_EQ(bar->ControlCount(), 2);
    }
}

}  // namespace
