// The scrolling text panel: the memo's height, the wrap in four directions, the ramps, the hint pause.
#include <gtest/gtest.h>
#include "KAControls.h"
#include "streaming/FormReader.h"
#include "testing/GuiDriver.h"

namespace {

// Opens the panel's documented fields to the tests.
class Probe : public TKAScrollText {
public:
    using TKAScrollText::TKAScrollText;
    using TKAScrollText::Memo;
    using TKAScrollText::RampStep;
    using TKAScrollText::ScrollPos;
    using TKAScrollText::Timer;
};

// Each test starts from a fresh GUI state and a hint pause of 500. It gets a shown 400 × 300 form
// that owns a 200 × 150 Probe, so deleting the form in TearDown frees the panel too.
class ScrollTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        // Fixed before any panel is made, so the pause a panel finds and later puts back is known
        // to be 500.
        Application->SetHintPause(500);
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
        panel = new Probe(form);
        panel->SetParent(form);
        panel->SetBounds(10, 10, 200, 150);
    }
    void TearDown() override { delete form; }

    // Lines go in through SetItems, which also remeasures the memo: the tests read the memo's
    // height right after this call.
    void SetLines(std::initializer_list<const char*> lines) {
        TStringList list;
        for (const char* line : lines) list.Add(line);
        panel->SetItems(&list);
    }
    // Measures with the memo's current font on an off-screen bitmap, so the result follows any
    // font the panel was given.
    int LineHeight(const String& text = "Wg") {
        TBitmap measure;
        measure.Canvas()->SetFont(panel->Memo->Font());
        return measure.Canvas()->TextHeight(text);
    }
    // The memo's position along the direction, after each of count ticks.
    std::vector<int> Ticks(int count) {
        // Each pass advances the virtual clock by exactly the panel's Delay, so the timer fires
        // once per recorded position; ScrollPos must always match the memo's Top for vertical
        // directions and its Left for horizontal ones.
        std::vector<int> positions;
        bool vertical = panel->ScrollDirection() == diBottomToTop || panel->ScrollDirection() == diTopToBottom;
        for (int i = 0; i < count; ++i) {
            gui::AdvanceTime(panel->Delay());
            int position = vertical ? panel->Memo->Top() : panel->Memo->Left();
            EXPECT_EQ(position, panel->ScrollPos);
            positions.push_back(position);
        }
        return positions;
    }
    // The steps the memo made over count ticks, upwards.
    std::vector<int> Steps(int count) {
        // A step is the previous Top minus the new one, so upward motion is positive: a Top going
        // from 147 to 144 records 3, and a memo that did not move records 0.
        std::vector<int> steps;
        int last = panel->Memo->Top();
        for (int position : Ticks(count)) {
            steps.push_back(last - position);
            last = position;
        }
        return steps;
    }

    TForm* form;
    Probe* panel;
};

TEST_F(ScrollTextTest, StartsInactiveWithABorderlessReadOnlyMemoFillingIt) {
    // Made without a parent, so the defaults are seen before the fixture's SetBounds.
    Probe fresh(nullptr);
    EXPECT_EQ(fresh.Width(), 200);
    EXPECT_EQ(fresh.Height(), 150);
    EXPECT_FALSE(fresh.Active());
    EXPECT_EQ(fresh.Delay(), 50u);
    EXPECT_EQ(fresh.ScrollPixels(), 1);
    EXPECT_EQ(fresh.ScrollDirection(), diBottomToTop);
    EXPECT_FALSE(fresh.TextSelectable());
    EXPECT_EQ(fresh.ControlCount(), 1);
    EXPECT_EQ(fresh.Controls(0), fresh.Memo);
    EXPECT_EQ(fresh.Memo->BoundsRect(), Bounds(0, 0, 200, 150));
    EXPECT_FALSE(fresh.Memo->Enabled());
    EXPECT_TRUE(fresh.Memo->ReadOnly());
    EXPECT_FALSE(fresh.Memo->TabStop());
    EXPECT_FALSE(fresh.Memo->Ctl3D());
    EXPECT_EQ(fresh.Memo->BorderStyle(), bsNone);
    EXPECT_FALSE(fresh.Timer->Enabled());
    EXPECT_EQ(fresh.Timer->Interval(), 50u);
    // The default delay of 50 leaves the hint pause untouched; only SetDelay changes it.
    EXPECT_EQ(Application->HintPause(), 500);

    // Selectability is carried by the memo's Enabled, and the background colour is set on both the
    // memo and the panel.
    fresh.SetTextSelectable(true);
    EXPECT_TRUE(fresh.Memo->Enabled());
    fresh.SetBackgroundColor(clNavy);
    EXPECT_EQ(fresh.Memo->Color(), clNavy);
    EXPECT_EQ(fresh.Color(), clNavy);
    fresh.SetTextAlignment(taCenter);
    EXPECT_EQ(fresh.Memo->Alignment(), taCenter);
}

TEST_F(ScrollTextTest, MemoIsAsHighAsItsLinesButNeverLowerThanThePanel) {
    SetLines({});
    // With no lines the memo still fills the panel.
    EXPECT_EQ(panel->Memo->Height(), 150);
    SetLines({"one", "two", "three"});
    // Three lines need less than 150 pixels, so the panel's height sets the floor.
    EXPECT_LT(3 * LineHeight(), 150);
    EXPECT_EQ(panel->Memo->Height(), 150);

    // Empty lines count as high as text; the start position follows the new height.
    SetLines({"a", "", "b", "", "c", "", "d", "", "e", "", "f", "", "g", "", "h"});
    // Eight one-letter lines plus seven empty ones, each empty one counted as high as "KA Pack
    // Rulez".
    EXPECT_EQ(panel->Memo->Height(), 8 * LineHeight("a") + 7 * LineHeight("KA Pack Rulez"));
    // The start position is minus the memo's height, so it moves whenever the height changes.
    EXPECT_EQ(panel->ScrollPos, -panel->Memo->Height());
    EXPECT_EQ(panel->Memo->Lines()->Count(), 15);
    EXPECT_EQ(panel->Items()->Count(), 15);

    // A larger font, once set, measures the lines again.
    int before = panel->Memo->Height();
    TFont large;
    large.SetHeight(-30);
    panel->SetFont(&large);
    EXPECT_EQ(panel->Font()->Height(), -30);
    EXPECT_EQ(panel->Memo->Font()->Height(), -30);
    // A 30-pixel font more than doubles the height of the same 15 lines.
    EXPECT_GT(panel->Memo->Height(), 2 * before);

    // Resizing keeps the memo as wide as the panel and at least as high.
    panel->SetBounds(10, 10, 300, 1000);
    EXPECT_EQ(panel->Memo->Width(), 300);
    EXPECT_EQ(panel->Memo->Height(), 1000);
}

// ScrollPos starts one full extent away (150 vertically, 200 horizontally) while the memo stays at
// the top left. The first tick steps one pixel further, past the extent. The second tick wraps to
// the opposite extent, and each later tick steps one pixel back from there. For bottom to top that
// gives -150, -151, 150, 149, 148.
TEST_F(ScrollTextTest, TextWrapsOneTickAfterLeavingThePanel) {
    struct Case {
        KAControls::TDirection direction;
        int start;
        std::vector<int> positions;
    } cases[] = {
        {diBottomToTop, -150, {-151, 150, 149, 148}},
        {diLeftToRight, -200, {-201, 200, 199, 198}},
        {diRightToLeft, 200, {201, -200, -199, -198}},
        {diTopToBottom, 150, {151, -150, -149, -148}},
    };
    SetLines({"Credits"});
    panel->SetActive(true);
    for (const Case& c : cases) {
        panel->SetScrollDirection(c.direction);
        EXPECT_EQ(panel->Memo->BoundsRect(), Bounds(0, 0, panel->Memo->Width(), panel->Memo->Height())) << "at the top left until the next tick";
        EXPECT_EQ(panel->ScrollPos, c.start);
        EXPECT_EQ(Ticks(4), c.positions) << "direction " << int(c.direction);
        // Reset returns ScrollPos to the start for the current direction, ready for the next case.
        panel->Reset();
        EXPECT_EQ(panel->ScrollPos, c.start);
    }

    // Faster steps from the next tick on.
    panel->SetScrollDirection(diBottomToTop);
    panel->SetScrollPixels(5);
    gui::AdvanceTime(50);
    EXPECT_EQ(panel->Memo->Top(), -155);
}

TEST_F(ScrollTextTest, PauseSlowsDownToAStopAndUnpauseSpeedsUpFromThere) {
    SetLines({"Credits"});
    panel->SetScrollPixels(3);
    panel->SetActive(true);
    // Three ticks of 3 pixels: -150 to -153, past the extent, then a wrap to 150, then 147.
    gui::AdvanceTime(50 * 3);  // wrapped: coming in from the bottom
    EXPECT_EQ(panel->Memo->Top(), 150 - 3);
    panel->Pause();
    // Pause ramps the step down by one each tick from the current 3 to 0, then clears Active and
    // stops the timer.
    EXPECT_EQ(Steps(4), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_FALSE(panel->Active());
    EXPECT_FALSE(panel->Timer->Enabled());
    int stopped = panel->Memo->Top();
    gui::AdvanceTime(1000);
    EXPECT_EQ(panel->Memo->Top(), stopped);

    panel->Unpause();
    EXPECT_TRUE(panel->Active());
    // Unpause ramps up from 0 by one per tick until it reaches ScrollPixels, then holds there.
    EXPECT_EQ(Steps(6), (std::vector<int>{0, 1, 2, 3, 3, 3}));
}

TEST_F(ScrollTextTest, PauseWhileInactiveAndUnpauseWhileActiveDoNothing) {
    SetLines({"Credits"});
    panel->SetScrollPixels(2);
    // Pausing an inactive panel starts nothing, so the memo stays at the top.
    panel->Pause();
    gui::AdvanceTime(500);
    EXPECT_FALSE(panel->Active());
    EXPECT_EQ(panel->Memo->Top(), 0);

    panel->SetActive(true);
    // Unpause on a running panel starts no ramp.
    panel->Unpause();
    EXPECT_EQ(Ticks(3), (std::vector<int>{-152, 150, 148}));  // full steps from the start, no ramp
}

TEST_F(ScrollTextTest, DelayKeepsTheHintPauseJustBelowIt) {
    struct Case {
        int saved;
        uint32_t delay;
        int hintPause;
    } cases[] = {
        {500, 80, 70},  {500, 600, 500}, {500, 5, 4},   {500, 0, 1},     {500, 1, 0},    {500, 10, 9},
        {500, 11, 1},   {500, 500, 490}, {500, 501, 500}, {500, 0xFFFFFFFFu, 500},
        {-20, 80, 0},   {-20, 0, 0},     {0, 0, 1},     {0, 1, 0},
    };
    for (const Case& c : cases) {
        Application->SetHintPause(c.saved);
        {
            Probe scroll(nullptr);
            // Changed after construction, so the results below show SetDelay works from the pause
            // saved when the panel was made, not from the current one.
            Application->SetHintPause(12345);
            // With 500 saved, a delay above it (501, 600, 0xFFFFFFFF) gives 500, and 11 to 500
            // gives the delay less 10 (80 gives 70, 11 gives 1). A delay of 1 to 10 gives the
            // delay less 1, and 0 gives 1. With -20 saved, every delay here gives 0.
            scroll.SetDelay(c.delay);
            EXPECT_EQ(Application->HintPause(), c.hintPause) << "saved " << c.saved << ", delay " << c.delay;
            EXPECT_EQ(scroll.Timer->Interval(), c.delay);
        }
        // Destroying the panel puts the saved pause back, never a negative one.
        EXPECT_EQ(Application->HintPause(), std::max(c.saved, 0));
    }
}

TEST_F(ScrollTextTest, FormFileStartsTheCreditsRolling) {
    TForm loaded(nullptr);
    loaded.Show();
    ReadComponentFromText(&loaded,
                          "object Splash: TForm\n"
                          "  object Credits: TKAScrollText\n"
                          "    Left = 6\n    Top = 6\n    Width = 300\n    Height = 60\n"
                          "    TextAlignment = taCenter\n"
                          "    Items.Strings = (\n      'Welcome'\n      ''\n      'to the pack')\n"
                          "    Active = True\n    Delay = 80\n    BackgroundColor = clWindow\n"
                          "    Font.Height = -20\n"
                          "  end\n"
                          "end\n");
    auto* read = dynamic_cast<TKAScrollText*>(loaded.FindComponent("Credits"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Active());
    EXPECT_EQ(read->Items()->Count(), 3);
    EXPECT_EQ(read->TextAlignment(), taCenter);
    // Delay = 80 from the file sets the hint pause to 70 by the same rule SetDelay uses.
    EXPECT_EQ(Application->HintPause(), 70);

    // Measured in the font read after the lines: three lines of a 20-pixel font outgrow 60 pixels.
    TControl* memo = read->Controls(0);
    EXPECT_GT(memo->Height(), 60);
    int top = memo->Top();
    gui::AdvanceTime(80);
    EXPECT_NE(memo->Top(), top);
    // After 101 ticks in all, the first steps one past the start, the second wraps to the panel
    // height of 60, and the other 99 each move up one pixel.
    gui::AdvanceTime(80 * 100);
    EXPECT_EQ(memo->Top(), 60 - 99);  // wrapped on the second tick, coming in from the bottom since
    // Writes an image of the loaded form to the test's temporary directory.
    gui::SaveScreenshot(&loaded, ::testing::TempDir() + "scroll-text.png");
}

TEST_F(ScrollTextTest, LinesGivenAfterActiveInAFormFileAreShownToo) {
    TForm loaded(nullptr);
    // Active is read before Items.Strings here, so lines set on an already running panel must
    // still reach the memo.
    ReadComponentFromText(&loaded, "object Splash: TForm\n  object Credits: TKAScrollText\n    Active = True\n"
                                   "    Items.Strings = (\n      'First'\n      'Second')\n  end\nend\n");
    auto* read = dynamic_cast<TKAScrollText*>(loaded.FindComponent("Credits"));
    ASSERT_NE(read, nullptr);
    auto* memo = dynamic_cast<TCustomMemo*>(read->Controls(0));
    ASSERT_NE(memo, nullptr);
    // The memo's text ends every line, the last one included, with CR LF.
    EXPECT_EQ(memo->Lines()->Text(), "First\r\nSecond\r\n");
}

}  // namespace
