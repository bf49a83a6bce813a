// The clock (captions by style, the refresh, centring, the hint colour) and the gamma panel (the
// read-out under the pointer, picking, the swatches and their exchange, the fixed size).
#include <gtest/gtest.h>
#include "KAControls.h"
#include "testing/GuiDriver.h"
#include "ui/FileDialogs.h"

namespace {

// Lifts the protected ClockLabel into public view so tests can read the shown caption; the
// inherited constructors make a probe behave exactly like a TKAClock.
class ClockProbe : public TKAClock {
public:
    using TKAClock::ClockLabel;
    using TKAClock::TKAClock;
};

// Makes the gamma panel's protected child controls public so tests can read the R, G and B
// captions, click the swatches and the exchange label, and sample pixels of the preview and the
// spectrum.
class GammaProbe : public TKAGammaPanel {
public:
    using TKAGammaPanel::BackgroundSwatch;
    using TKAGammaPanel::BlueLabel;
    using TKAGammaPanel::ExchangeLabel;
    using TKAGammaPanel::ForegroundSwatch;
    using TKAGammaPanel::GreenLabel;
    using TKAGammaPanel::Preview;
    using TKAGammaPanel::RedLabel;
    using TKAGammaPanel::Spectrum;
    using TKAGammaPanel::TKAGammaPanel;
};

// Each test starts from reset GUI state and a virtual clock fixed at 14:05:58. It also gets a
// shown 400 by 320 form that owns every control the test adds and frees them in TearDown.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        // The clock is fixed before any control exists, so the first caption is already
        // deterministic. Every expected caption and tick time in the clock tests is counted from
        // 14:05:58.00.
        gui::Headless().VirtualClock().SetDateTime(EncodeDate(2001, 2, 3) + EncodeTime(14, 5, 58, 0));
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 320);
        form->Show();
    }
    void TearDown() override { delete form; }

    template <class T>
    T* Add(int left, int top) {
        // Add makes the form the owner, so deleting the form in TearDown frees the control. It
        // also makes the form the parent, so the control is drawn and receives mouse input.
        auto* control = new T(form);
        control->SetLeft(left);
        control->SetTop(top);
        control->SetParent(form);
        // Settling here lets pending GUI work finish before a test reads a caption or a position.
        gui::Settle();
        return control;
    }

    TForm* form;
};

// ---- the clock -------------------------------------------------------------------------------

using ClockTest = ControlsTest;

// A style change must update the label and fire OnTime at once, with no tick. The handler is
// attached after construction, so the first caption is not counted.
TEST_F(ClockTest, StyleChangeShowsItsCaptionAndFiresOnTimeAtOnce) {
    auto* clock = Add<ClockProbe>(10, 10);
    EXPECT_EQ(clock->ClockLabel->Caption(), "14:05:58");
    std::vector<String> shown;
    clock->SetOnTime([&](TObject* sender, const String& value) {
        EXPECT_EQ(sender, clock);
        shown.push_back(value);
    });
    // csTime comes last, which puts the clock back to the style whose caption it shows when
    // constructed.
    const std::pair<TClockStyle, const char*> cases[] = {
        {csTimeDate, "14:05:58 03/02/2001"}, {csDateTime, "03/02/2001 14:05:58"}, {csDate, "03/02/2001"},
        {csTime, "14:05:58"}};
    for (auto [style, caption] : cases) {
        clock->SetClockStyle(style);
        // ASSERT rather than EXPECT, so shown.back() is never called on an empty vector.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), caption);
        EXPECT_EQ(clock->ClockLabel->Caption(), caption);
    }
    // Exactly one event per style change. Virtual time never advances inside the loop, so no tick
    // adds to the count.
    EXPECT_EQ(shown.size(), 4u);
}

// Ticks fall at 58.91, 59.82, 60.73 and 61.64 seconds past 14:05. Because a period is shorter than
// a second, two ticks sometimes land in the same second. The 11th tick (08.01) and the 12th
// (08.92) both show 14:06:08.
TEST_F(ClockTest, TicksEvery910MillisecondsSoSomeSecondsShowTwice) {
    auto* clock = Add<ClockProbe>(10, 10);
    std::vector<String> shown;
    clock->SetOnTime([&](TObject*, const String& value) { shown.push_back(value); });
    gui::AdvanceTime(910 * 3);
    // 58.91, 59.82, 00.73 seconds past five.
    EXPECT_EQ(shown, (std::vector<String>{"14:05:58", "14:05:59", "14:06:00"}));
    // The fourth tick, at 61.64 s, crosses into 14:06:01.
    gui::AdvanceTime(910);
    EXPECT_EQ(shown.back(), "14:06:01");
}

TEST_F(ClockTest, LabelIsCentredOnTheClockAfterStyleFontAndSizeChangesOnly) {
    auto* clock = Add<ClockProbe>(10, 10);
    TLabel* label = clock->ClockLabel;
    // Integer division on both halves. For example, a 119-wide clock and a 50-wide label give 59 -
    // 25 = 34.
    auto expectCentred = [&](const char* what) {
        EXPECT_EQ(label->Left(), clock->Width() / 2 - label->Width() / 2) << what;
        EXPECT_EQ(label->Top(), clock->Height() / 2 - label->Height() / 2) << what;
    };
    expectCentred("constructed");
    clock->SetClockStyle(csDateTime);
    expectCentred("style");
    // A font of size 16 gives the label a new size, so centring must be recomputed from the new
    // width and height.
    TFont big;
    big.SetSize(16);
    clock->SetFont(&big);
    EXPECT_EQ(label->Font()->Size(), 16);
    expectCentred("font");
    // A new clock size moves the centre itself, so the label must follow it.
    clock->SetBounds(10, 10, 260, 90);
    expectCentred("resize");
    // A tick does not centre: a caption that changes width stays anchored at its left edge.
    label->SetLeft(3);
    gui::AdvanceTime(910);
    EXPECT_EQ(label->Left(), 3);
}

// While the pointer is anywhere over the clock or its label, the Application hint colour is the
// clock's. Leaving puts back the colour the Application had before. Moving between panel and label
// does not count as leaving.
TEST_F(ClockTest, HintColourIsTheClocksWhileThePointerIsOverIt) {
    auto* clock = Add<ClockProbe>(10, 10);
    clock->SetHintColor(clYellow);
    std::vector<String> events;
    clock->SetOnMouseEnter([&](TObject*) { events.push_back("enter"); });
    clock->SetOnMouseLeave([&](TObject*) { events.push_back("leave"); });
    // Set after SetHintColor on the clock, so the value restored on leaving is this aqua, not an
    // earlier global value.
    Application->SetHintColor(clAqua);
    TLabel* label = clock->ClockLabel;
    // Over the panel, onto the label, back to the panel and over the label again: one visit.
    gui::MoveMouseTo(clock, 5, 5);
    EXPECT_EQ(Application->HintColor(), clYellow);
    for (int pass = 0; pass < 2; ++pass) {
        gui::MoveMouseTo(label, 2, 2);
        EXPECT_EQ(Application->HintColor(), clYellow);
        gui::MoveMouseTo(clock, 4, 4);
        EXPECT_EQ(Application->HintColor(), clYellow);
    }
    gui::MoveMouseTo(label, 2, 2);
    gui::MoveMouseOff();
    EXPECT_EQ(Application->HintColor(), clAqua);
    // Four crossings between panel and label still give only one enter and one leave.
    EXPECT_EQ(events, (std::vector<String>{"enter", "leave"}));
    // Straight onto the label from outside is an entering as well.
    gui::MoveMouseTo(label, 2, 2);
    EXPECT_EQ(Application->HintColor(), clYellow);
    gui::MoveMouseOff();
    // The second visit, straight onto the label, adds one more enter and one more leave.
    EXPECT_EQ(events.size(), 4u);
}

// ---- the gamma panel -------------------------------------------------------------------------

class GammaTest : public ControlsTest {
protected:
    // Every test gets a panel at (10, 10). Each OnChangeColor call is recorded as a (foreground,
    // background) pair, after checking that it came from the panel.
    void SetUp() override {
        ControlsTest::SetUp();
        panel = Add<GammaProbe>(10, 10);
        panel->SetOnChangeColor([this](TObject* sender, TColor fg, TColor bg) {
            EXPECT_EQ(sender, panel);
            changes.push_back({fg, bg});
        });
    }
    // Where a pixel of the spectrum bitmap shows in the spectrum control: the bitmap is centred.
    TPoint OnSpectrum(int x, int y) {
        // The spectrum bitmap is 45 by 96, as this helper takes it, and is centred with integer
        // halves of the spare room. If the control were 55 wide, bitmap column 22 would show at x
        // = 22 + 5 = 27.
        return {x + (panel->Spectrum->Width() - 45) / 2, y + (panel->Spectrum->Height() - 96) / 2};
    }
    std::vector<String> Readout() {
        // Always three captions, in R, G, B order. Comparing the whole vector checks the padding
        // as well.
        return {panel->RedLabel->Caption(), panel->GreenLabel->Caption(), panel->BlueLabel->Caption()};
    }

    GammaProbe* panel;
    std::vector<std::pair<TColor, TColor>> changes;
};

// The panel is fixed at 65 by 250. SetWidth and SetBounds cannot change that size, but SetBounds
// still moves the panel to its new left and top. The "---" captions show that no colour has been
// read yet.
TEST_F(GammaTest, ConstructsAFixedPanelWithBlackOnWhite) {
    EXPECT_EQ(panel->Width(), 65);
    EXPECT_EQ(panel->Height(), 250);
    EXPECT_EQ(panel->ForegroundColor(), clBlack);
    EXPECT_EQ(panel->BackgroundColor(), clWhite);
    EXPECT_EQ(Readout(), (std::vector<String>{"R : ---", "G : ---", "B : ---"}));
    EXPECT_EQ(panel->Spectrum->Cursor(), crCross);
    EXPECT_EQ(panel->Spectrum->Picture()->Bitmap()->PixelFormat(), pf24bit);
    panel->SetWidth(200);
    EXPECT_EQ(panel->Width(), 65);
    EXPECT_EQ(panel->Height(), 250);
    panel->SetBounds(0, 0, 10, 10);
    // The position is taken from SetBounds, and the requested 10 by 10 size is ignored.
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 65, 250));
    // The foreground swatch overlaps the background one.
    EXPECT_PIXEL(panel->ForegroundSwatch, 24, 24, clBlack);
}

// Bitmap column 22, row 0 reads as pure red. The point named grey, (0, 50), reads 0, 0, 0. Each
// value is padded to three characters, so 0 shows as "  0". Hovering updates only the read-out and
// the preview, and fires no OnChangeColor.
TEST_F(GammaTest, PointingAtPureRedShowsItsValuesRightAligned) {
    TPoint red = OnSpectrum(22, 0);
    gui::MoveMouseTo(panel->Spectrum, red.X, red.Y);
    EXPECT_EQ(Readout(), (std::vector<String>{"R : 255", "G :   0", "B :   0"}));
    EXPECT_PIXEL(panel->Preview, 15, 15, clRed);
    TPoint grey = OnSpectrum(0, 50);
    gui::MoveMouseTo(panel->Spectrum, grey.X, grey.Y);
    EXPECT_EQ(Readout(), (std::vector<String>{"R :   0", "G :   0", "B :   0"}));
    EXPECT_TRUE(changes.empty()) << "pointing picks nothing";
}

// With no move first, a press and release over red still reports black on white. After a move, the
// right button sets the background, the middle button does nothing, and the left button sets the
// foreground.
TEST_F(GammaTest, FirstPressBeforeAnyMovePicksBlackThenButtonsPickForeAndBackground) {
    TPoint red = OnSpectrum(22, 0), green = OnSpectrum(22, 32);
    gui::MouseDown(panel->Spectrum, red.X, red.Y);
    gui::MouseUp(panel->Spectrum, red.X, red.Y);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(TColor(clBlack), TColor(clWhite)));

    // This time the pointer moves onto green before the right click, so the click picks green as
    // the background.
    gui::MoveMouseTo(panel->Spectrum, green.X, green.Y);
    gui::RightClick(panel->Spectrum, green.X, green.Y);
    EXPECT_EQ(panel->BackgroundColor(), RGB(0, 255, 0));
    gui::MoveMouseTo(panel->Spectrum, red.X, red.Y);
    gui::MouseDown(panel->Spectrum, red.X, red.Y, mbMiddle);
    // The two recorded changes are the first press and the right click.
    EXPECT_EQ(changes.size(), 2u) << "the middle button picks nothing";
    gui::Click(panel->Spectrum, red.X, red.Y);
    EXPECT_EQ(panel->ForegroundColor(), RGB(255, 0, 0));
    // The reported pair carries the green background picked earlier along with the new red
    // foreground.
    EXPECT_EQ(changes.back(), std::make_pair(RGB(255, 0, 0), RGB(0, 255, 0)));
    EXPECT_PIXEL(panel->ForegroundSwatch, 10, 10, clRed);
    EXPECT_PIXEL(panel->BackgroundSwatch, 24, 24, clLime);
}

// The row just above bitmap row 0 lies in the centring margin. Moving there leaves the last
// read-out (red) in place, and clicking there picks nothing.
TEST_F(GammaTest, PointsBesideTheCentredBitmapAreIgnored) {
    TPoint red = OnSpectrum(22, 0);
    // If there were no margin, red.Y - 1 would fall outside the spectrum, and the test would not
    // check the margin at all.
    ASSERT_GT(red.Y, 0) << "the bitmap is centred with a margin above";
    gui::MoveMouseTo(panel->Spectrum, red.X, red.Y);
    gui::MoveMouseTo(panel->Spectrum, red.X, red.Y - 1);
    EXPECT_EQ(Readout()[0], "R : 255");
    gui::Click(panel->Spectrum, red.X, red.Y - 1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(panel->ForegroundColor(), clBlack);
}

// One click on the exchange label swaps both colours, fires a single event and redraws both
// swatches.
TEST_F(GammaTest, ExchangeSwapsTheColoursAndReportsOnce) {
    gui::Click(panel->ExchangeLabel);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(TColor(clWhite), TColor(clBlack)));
    EXPECT_EQ(panel->ForegroundColor(), clWhite);
    EXPECT_PIXEL(panel->ForegroundSwatch, 10, 10, clWhite);
    EXPECT_PIXEL(panel->BackgroundSwatch, 24, 24, clBlack);
}

TEST_F(GammaTest, SwatchesOpenTheColourDialogAndSettersReportEvenTheSameColour) {
    TColor offered = clNone;
    // The hook stands in for running the dialog. It sees the colour offered and returns whether
    // the choice was accepted, so this one offers a pick of navy and accepts it.
    TColorDialog::TestHook = [&](TColorDialog* dialog) {
        offered = dialog->Color();
        dialog->SetColor(clNavy);
        return true;
    };
    gui::Click(panel->ForegroundSwatch, 10, 10);
    EXPECT_EQ(offered, clBlack);
    EXPECT_EQ(panel->ForegroundColor(), clNavy);
    // The second hook cancels, so the background must stay white and no event may fire.
    TColorDialog::TestHook = [](TColorDialog*) { return false; };
    gui::Click(panel->BackgroundSwatch, 24, 24);
    // TestHook is static; clearing it keeps later tests from seeing this stub.
    TColorDialog::TestHook = nullptr;
    EXPECT_EQ(panel->BackgroundColor(), clWhite);
    // The one change is the accepted navy foreground; the cancelled dialog added nothing.
    EXPECT_EQ(changes.size(), 1u);
    panel->SetBackgroundColor(clWhite);
    // Setting the background to white, the colour it already has, still fires OnChangeColor.
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.back(), std::make_pair(TColor(clNavy), TColor(clWhite)));
}

}  // namespace
