// The link, upside-down and animated labels: shell hand-over, blinking, the ticker, bouncing, sliding in.
#include <gtest/gtest.h>
#include "KALabels.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"
#include "testing/GuiDriver.h"
#include "ui/ExtCtrls.h"

namespace {

// Opens the labels' documented fields to the tests.
class ScrollingProbe : public TKAScrollingLabel {
public:
    using TKAScrollingLabel::TKAScrollingLabel;
    using TKAScrollingLabel::ScrollText;
    using TKAScrollingLabel::Timer;
};

// Exposes the bouncing label's Direction, Step and Timer, so tests can set the walk directly and
// inspect the timer.
class BouncingProbe : public TKABouncingLabel {
public:
    using TKABouncingLabel::TKABouncingLabel;
    using TKABouncingLabel::Direction;
    using TKABouncingLabel::Step;
    using TKABouncingLabel::Timer;
};

// Exposes the appearing label's Timer, so tests can read its interval and stop a slide.
class AppearingProbe : public TKAAppearingLabel {
public:
    using TKAAppearingLabel::TKAAppearingLabel;
    using TKAAppearingLabel::Timer;
};

// Exposes the reversed label's ReversedFont, so its LOGFONT data can be checked.
class ReversedProbe : public TKAReversedLabel {
public:
    using TKAReversedLabel::TKAReversedLabel;
    using TKAReversedLabel::ReversedFont;
};

class LabelsTest : public ::testing::Test {
protected:
    // Each test gets a fresh, shown 400 by 300 form after gui::Reset; TearDown deletes it.
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
    }
    void TearDown() override { delete form; }

    // Creates a T owned by and parented to the form. For labels derived from TCustomLabel,
    // AutoSize is turned off first, so SetBounds keeps the given width and height instead of
    // fitting them to the caption.
    template <class T>
    T* Make(int left = 10, int top = 10, int width = 95, int height = 20) {
        auto* label = new T(form);
        label->SetParent(form);
        if constexpr (std::is_base_of_v<TCustomLabel, T>) label->SetAutoSize(false);
        label->SetBounds(left, top, width, height);
        return label;
    }

    TForm* form;
};

// ---- link labels -----------------------------------------------------------------------------

// Records what would be started instead of starting it, and the order of clicks and launches.
class ShellRecorder {
public:
    // Sets /bin/true as the shell opener and installs a launch hook. The hook records an "open"
    // event and the launch arguments and reports success by returning true. The destructor removes
    // the hook and empties the opener again, so later tests start without either.
    ShellRecorder() {
        SetShellOpener("/bin/true");
        SetLaunchHook([this](const TLaunch& launch) {
            Events.push_back("open");
            Launched.push_back(launch.Arguments);
            return true;
        });
    }
    ~ShellRecorder() {
        SetLaunchHook(nullptr);
        SetShellOpener("");
    }
    std::vector<String> Events;
    std::vector<std::vector<String>> Launched;
};

TEST_F(LabelsTest, HotLinkOpensItsUrlAfterOnClick) {
    ShellRecorder shell;
    auto* link = Make<TKAHotLink>();
    // A link shows the hand cursor and has a default Url.
    EXPECT_EQ(link->Cursor(), crHandPoint);
    EXPECT_EQ(link->Url(), "http://www.tarnix.com/");
    // A URL with spaces, quotes, an ampersand and a $( ) sequence must reach the opener unchanged,
    // as one argument after the opener's path.
    link->SetUrl("http://example.org/a b?c=\"d\"&e=$(f)");
    link->SetOnClick([&](TObject*) { shell.Events.push_back("click"); });
    gui::Click(link);
    // The user's OnClick runs first and the launch follows it.
    EXPECT_EQ(shell.Events, (std::vector<String>{"click", "open"}));
    ASSERT_EQ(shell.Launched.size(), 1u);
    EXPECT_EQ(shell.Launched[0], (std::vector<String>{"/bin/true", "http://example.org/a b?c=\"d\"&e=$(f)"}));
}

TEST_F(LabelsTest, LinkWithoutAnOpenerSaysWhatIsMissing) {
    SetShellOpener("no-such-opener-on-this-path");
    auto* link = Make<TKAHotLink>();
    link->SetUrl("http://example.org/");
    String message;
    // The modal answer joins the captions of every TLabel in the box into message and closes the
    // box with mrOk.
    gui::AnswerModal([&message](TCustomForm* box) {
        for (int i = 0; i < box->ControlCount(); ++i)
            if (auto* label = dynamic_cast<TLabel*>(box->Controls(i))) message += label->Caption();
        box->SetModalResult(mrOk);
    });
    gui::Click(link);
    // The opener is reset before the assertion, so a failure cannot leave the missing opener in
    // place.
    SetShellOpener("");
    EXPECT_EQ(message, "Cannot open http://example.org/: the desktop's opener no-such-opener-on-this-path is not installed");
}

TEST_F(LabelsTest, MailToOpensTheFourFieldsAsTheyStand) {
    struct Case {
        // With destinator null, no field is set and the defaults are used. Empty strings give
        // empty values, but every field name stays in the address. The third case shows the
        // address built by plain concatenation, mailto:destinator?SUBJECT=...&BCC=...&CC=..., with
        // each value kept exactly as given.
        const char *destinator, *subject, *bcc, *cc, *address;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "mailto:kapack@tarnix.com?SUBJECT=TarNix Pack&BCC=&CC="},
        {"", "", "", "", "mailto:?SUBJECT=&BCC=&CC="},
        {"a b@c.d", "x \"y\"; z & w", "`id`", "$(rm -rf ~)",
         "mailto:a b@c.d?SUBJECT=x \"y\"; z & w&BCC=`id`&CC=$(rm -rf ~)"},
    };
    for (const Case& c : cases) {
        // A fresh recorder per case, so Events and Launched hold only this click.
        ShellRecorder shell;
        auto* mail = Make<TKAMailTo>();
        EXPECT_EQ(mail->Cursor(), crHandPoint);
        if (c.destinator) {
            mail->SetMailDestinator(c.destinator);
            mail->SetMailSubject(c.subject);
            mail->SetMailBcc(c.bcc);
            mail->SetMailCC(c.cc);
        }
        mail->SetOnClick([&](TObject*) { shell.Events.push_back("click"); });
        gui::Click(mail);
        EXPECT_EQ(shell.Events, (std::vector<String>{"click", "open"}));
        ASSERT_EQ(shell.Launched.size(), 1u);
        EXPECT_EQ(shell.Launched[0], (std::vector<String>{"/bin/true", c.address}));
        delete mail;
    }
}

// ---- the upside-down label -------------------------------------------------------------------

// Where the dark (or strongly coloured) pixels of a control concentrate: the row and the column holding the most of them,
// as fractions of the span of all dark pixels (0 top or left, 1 bottom or right).
struct TInk {
    // Fractions stay at -1 when no pixel is dark; Count is the number of dark pixels found.
    double HeaviestRow = -1, HeaviestColumn = -1;
    int Count = 0;
};

// Builds row and column histograms of the dark pixels and the bounding box around them. It returns
// the index of the fullest row and column, relative to that box.
TInk InkOf(TControl* control) {
    std::vector<int> rows(size_t(control->Height())), columns(size_t(control->Width()));
    int top = control->Height(), bottom = -1, left = control->Width(), right = -1;
    TInk ink;
    for (int y = 0; y < control->Height(); ++y)
        for (int x = 0; x < control->Width(); ++x) {
            TColor c = ColorToRGB(gui::PixelAt(control, x, y));
            // A pixel counts as dark when its channels sum to at most 300. White sums to 765 and
            // is skipped, while pure red sums to 255 and counts, which is why strongly coloured
            // text is included.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) > 300) continue;
            ++rows[size_t(y)], ++columns[size_t(x)], ++ink.Count;
            top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
        }
    if (!ink.Count) return ink;
    // max_element returns the first maximum, so on ties the topmost row or leftmost column wins.
    auto heaviest = [](const std::vector<int>& v) { return int(std::max_element(v.begin(), v.end()) - v.begin()); };
    // Example: ink spans rows 5 to 15 and the fullest row is 14, giving (14 - 5) / 10 = 0.9. A
    // one-row span gives 0.5 to avoid dividing by zero.
    ink.HeaviestRow = bottom == top ? 0.5 : double(heaviest(rows) - top) / (bottom - top);
    ink.HeaviestColumn = right == left ? 0.5 : double(heaviest(columns) - left) / (right - left);
    return ink;
}

TEST_F(LabelsTest, ReversedLabelDrawsItsCaptionTurnedHalfARound) {
    auto* upright = Make<TKALabel>(10, 10, 40, 30);
    auto* reversed = Make<ReversedProbe>(60, 10, 40, 30);
    for (TKALabel* label : {static_cast<TKALabel*>(upright), static_cast<TKALabel*>(reversed)}) {
        label->SetColor(clWhite);
        label->SetCaption("L");
    }
    // Escapement and Orientation are in tenths of a degree, so 1800 is a half turn.
    EXPECT_EQ(reversed->ReversedFont->Data().Escapement, 1800);
    EXPECT_EQ(reversed->ReversedFont->Data().Orientation, 1800);
    EXPECT_EQ(reversed->ReversedFont->Data().Weight, FW_SEMIBOLD);
    EXPECT_EQ(reversed->ReversedFont->Height(), upright->Font()->Height());
    // rfind from position 0 checks only that the font name starts with TEditRevFont.
    EXPECT_EQ(reversed->ReversedFont->Name().rfind("TEditRevFont", 0), 0u);
    // Painting is settled before any pixel is read.
    gui::Settle();

    // An L has its foot at the bottom and its stem on the left; turned, the foot is on top, the stem right.
    TInk normal = InkOf(upright), turned = InkOf(reversed);
    ASSERT_GT(normal.Count, 0);
    ASSERT_GT(turned.Count, 0);
    // The upright L is heaviest in its bottom row and left column; turned, both are mirrored.
    EXPECT_GT(normal.HeaviestRow, 0.5);
    EXPECT_LT(normal.HeaviestColumn, 0.5);
    EXPECT_LT(turned.HeaviestRow, 0.5);
    EXPECT_GT(turned.HeaviestColumn, 0.5);
    // The background is the label's colour, as the painting fills it first.
    EXPECT_PIXEL(reversed, 1, 1, clWhite);
}

// ---- the blinking label ----------------------------------------------------------------------

TEST_F(LabelsTest, BlinkingLabelHidesForTheDelayAndShowsForTheTime) {
    auto* label = Make<TKABlinkingLabel>();
    struct {
        int at;
        bool visible;
    } timeline[] = {{0, true},    {399, true},  {400, false}, {799, false}, {800, true},
                    {999, true},  {1000, false}, {1399, false}, {1400, true}, {1600, false}};
    // Times are absolute; each step advances only the difference from the previous entry.
    int now = 0;
    for (auto& t : timeline) {
        gui::AdvanceTime(t.at - now);
        now = t.at;
        EXPECT_EQ(label->Visible(), t.visible) << "at " << t.at << " ms";
    }

    // Stopped while hidden: visible at once, and for good.
    label->SetBlinking(false);
    // At 1600 ms the label was hidden, so stopping must show it at once.
    EXPECT_TRUE(label->Visible());
    gui::AdvanceTime(3000);
    EXPECT_TRUE(label->Visible());

    // A new delay counts from now.
    label->SetBlinkingDelay(100);
    label->SetBlinking(true);
    gui::AdvanceTime(100);
    // The new 100 ms delay counts from when blinking restarts, so it hides after 100 ms, not 400.
    EXPECT_FALSE(label->Visible());
}

// ---- the scrolling label ---------------------------------------------------------------------

TEST_F(LabelsTest, ScrollingLabelTurnsItsPaddedTextOneCharacterPerTick) {
    struct Case {
        KALabels::TDirection direction;
        std::vector<String> captions;
    } cases[] = {
        {sdLeftToRight, {" ABC", "C AB", "BC A", "ABC "}},
        {sdRightToLeft, {"BC A", "C AB", " ABC", "ABC "}},
    };
    for (const Case& c : cases) {
        auto* label = Make<ScrollingProbe>();
        label->SetText("ABC");
        label->SetNoGrap(true);
        label->SetScrollDirection(c.direction);
        EXPECT_EQ(label->ScrollText, "ABC ");
        std::vector<String> shown;
        for (size_t i = 0; i < c.captions.size(); ++i) {
            gui::AdvanceTime(50);
            shown.push_back(label->Caption());
        }
        EXPECT_EQ(shown, c.captions) << "direction " << int(c.direction);
        delete label;
    }
}

TEST_F(LabelsTest, ScrollingLabelPadsWithSpacesAsWideAsItself) {
    // A zero-width label shows the defaults: a preset Text, AutoSize off, and a running 50 ms
    // timer.
    auto* label = Make<ScrollingProbe>(10, 10, 0, 20);
    EXPECT_EQ(label->Text(), "http://www.tarnix.com/");
    EXPECT_FALSE(label->AutoSize());
    EXPECT_TRUE(label->Timer->Enabled());
    EXPECT_EQ(label->Timer->Interval(), 50u);
    label->SetText("ABC");
    EXPECT_EQ(label->ScrollText, "ABC");  // no room, no gap

    TBitmap measure;
    measure.Canvas()->SetFont(label->Font());
    // Each width change re-pads the text. Spaces are appended one at a time until the measured
    // width reaches the label's. At least one is added even when "ABC" alone is already wider, as
    // at width 1.
    for (int width : {1, 40, 150}) {
        label->SetWidth(width);
        const String& padded = label->ScrollText;
        ASSERT_GT(padded.size(), 3u);
        EXPECT_EQ(padded.substr(0, 3), "ABC");
        EXPECT_EQ(padded.find_first_not_of(' ', 3), String::npos);
        // The last space is the one that reached the width; a text already wider gets exactly one.
        EXPECT_GE(measure.Canvas()->TextWidth(padded), width);
        // Only when more than one space was added can the text minus its last space be checked as
        // still narrower than the label.
        if (padded.size() > 4) {
            EXPECT_LT(measure.Canvas()->TextWidth(padded.substr(0, padded.size() - 1)), width);
        }
    }
}

TEST_F(LabelsTest, ScrollingLabelRestartsFromTheUnturnedTextWhenResizedOrRepadded) {
    auto* label = Make<ScrollingProbe>();
    label->SetNoGrap(true);
    label->SetText("one\ntwo");
    // A text with a line break comes back with a newline put in front, in Text and Caption alike.
    EXPECT_EQ(label->Text(), "\none\ntwo");
    EXPECT_EQ(label->Caption(), "\none\ntwo");
    label->SetText("ABC");
    gui::AdvanceTime(50);
    // A tick turns ScrollText itself, not just the caption.
    EXPECT_EQ(label->ScrollText, " ABC");
    // A resize re-pads from the unturned text, so the turn is lost and "ABC " returns.
    label->SetWidth(label->Width() + 10);
    EXPECT_EQ(label->ScrollText, "ABC ");
    gui::AdvanceTime(50);
    // Setting NoGrap again also re-pads from the unturned text, undoing the tick just made.
    label->SetNoGrap(true);
    EXPECT_EQ(label->ScrollText, "ABC ");

    // Stopped, or with nothing to turn, the caption stays.
    label->SetScrolling(false);
    gui::AdvanceTime(200);
    // The caption keeps the last turned value while scrolling is stopped.
    EXPECT_EQ(label->Caption(), " ABC");
    label->SetScrolling(true);
    // Once ScrollText is emptied there is nothing to turn, so ticks leave the caption alone.
    label->ScrollText.clear();
    gui::AdvanceTime(200);
    EXPECT_EQ(label->Caption(), " ABC");
}

TEST_F(LabelsTest, ScrollingLabelRaisesItsNotificationEvents) {
    auto* label = Make<ScrollingProbe>();
    // Scrolling is stopped so no tick changes the caption while the events are driven.
    label->SetScrolling(false);
    std::vector<String> events;
    label->SetOnMouseEnter([&](TObject* s) { events.push_back(s == label ? "enter" : "?"); });
    label->SetOnMouseLeave([&](TObject* s) { events.push_back(s == label ? "leave" : "?"); });
    label->SetOnParentColorChange([&](TObject* s) { events.push_back(s == label ? "colour" : "?"); });
    label->SetOnCtl3DChanged([&](TObject* s) { events.push_back(s == label ? "3d" : "?"); });
    gui::MoveMouseTo(label, 5, 5);
    gui::MoveMouseOff();
    // Changing the form's colour notifies the label, and the label takes that colour, as the last
    // check shows.
    form->SetColor(clRed);
    label->Perform(CM_CTL3DCHANGED);
    EXPECT_EQ(events, (std::vector<String>{"enter", "leave", "colour", "3d"}));
    EXPECT_EQ(label->Color(), clRed);
}

// ---- the bouncing label ----------------------------------------------------------------------

TEST_F(LabelsTest, BouncingLabelWantsAFormForOwner) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    // The baseline is taken after the panel exists, so the check below sees only what the refused
    // constructions might have left.
    const int owned = panel->ComponentCount();
    for (TComponent* owner : {static_cast<TComponent*>(panel), static_cast<TComponent*>(nullptr)}) {
        try {
            (void)new TKABouncingLabel(owner);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Owner must be of type TForm");
        }
    }
    EXPECT_EQ(panel->ComponentCount(), owned);
    EXPECT_EQ(Application->NextTimerDue(), -1);  // no timer left running
}

TEST_F(LabelsTest, BouncingLabelMovesDiagonallyWhileTheStepFitsTheForm) {
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    // From the cases: direction 0 moves left and down, 1 right and down, 2 left and up, and 3
    // right and up, each by Step. A move happens only when the new box stays inside the client
    // area. Left and Top must stay above 0, Bottom must stay below the height, and Right must stay
    // below the width, except that direction 3 may reach it exactly.
    struct Case {
        int direction, step, left, top;
        bool moves;
        int newLeft, newTop;
    } cases[] = {
        {0, 5, 100, 50, true, 95, 55},   {0, 5, 5, 50, false, 5, 50},     // left edge: Left − Step must stay above 0
        {0, 5, 100, 85, false, 100, 85},                                   // bottom: 85 + 10 + 5 reaches 100
        {1, 5, 100, 50, true, 105, 55},  {1, 5, 175, 50, false, 175, 50}, // right: 175 + 20 + 5 reaches 200
        {2, 3, 10, 10, true, 7, 7},      {2, 3, 10, 3, false, 10, 3},
        {3, 5, 175, 50, true, 180, 45},                                    // right and up may touch the edge
        {3, 5, 176, 50, false, 176, 50}, {3, 5, 100, 5, false, 100, 5},
    };
    for (const Case& c : cases) {
        auto* label = new BouncingProbe(form);
        label->SetParent(form);
        label->SetAutoSize(false);
        // Bouncing is off, so only the explicit TimerTick below moves the label.
        label->SetBouncing(false);
        label->SetBounds(c.left, c.top, 20, 10);
        label->Direction = c.direction;
        label->Step = c.step;
        label->TimerTick(nullptr);
        EXPECT_EQ(label->Left(), c.newLeft) << "direction " << c.direction << " at " << c.left << ", " << c.top;
        EXPECT_EQ(label->Top(), c.newTop) << "direction " << c.direction << " at " << c.left << ", " << c.top;
        if (c.moves) {
            EXPECT_EQ(label->Direction, c.direction);
        } else {
            EXPECT_TRUE(label->Direction >= 0 && label->Direction < 4);
            EXPECT_TRUE(label->Step >= 0 && label->Step < 8);
        }
        delete label;
    }
}

TEST_F(LabelsTest, BouncingLabelStaysInsideItsFormsClientArea) {
    form->SetClientWidth(200);
    form->SetClientHeight(120);
    auto* label = Make<BouncingProbe>(90, 50, 30, 12);
    // A bouncing label starts with its timer running every 20 ms.
    EXPECT_TRUE(label->Timer->Enabled());
    EXPECT_EQ(label->Timer->Interval(), 20u);
    int moves = 0;
    TRect last = label->BoundsRect();
    for (int tick = 0; tick < 300; ++tick) {
        gui::AdvanceTime(20);
        TRect r = label->BoundsRect();
        // Ticks that are blocked, or that use a step of 0, leave the bounds unchanged and are
        // skipped.
        if (r == last) continue;
        ++moves;
        EXPECT_EQ(std::abs(r.Left - last.Left), std::abs(r.Top - last.Top)) << "diagonal steps only";
        // The limits mirror the move rule: Left and Top above 0, Right up to 200, Bottom below
        // 120.
        ASSERT_TRUE(r.Left > 0 && r.Top > 0 && r.Right <= 200 && r.Bottom < 120)
            << r.Left << ", " << r.Top << " - " << r.Right << ", " << r.Bottom;
        last = r;
    }
    // More than 50 of the 300 ticks must actually move the label, so the walk cannot stall.
    EXPECT_GT(moves, 50);
    label->SetBouncing(false);
    gui::AdvanceTime(200);
    EXPECT_EQ(label->BoundsRect(), last);
}

// ---- the appearing label ---------------------------------------------------------------------

class AppearingTest : public LabelsTest {
protected:
    // The client area is 500 by 300, with the label's target at 6,10, 95 by 20; appeared counts
    // OnAppeared calls.
    void SetUp() override {
        LabelsTest::SetUp();
        form->SetClientWidth(500);
        form->SetClientHeight(300);
        label = Make<AppearingProbe>(6, 10, 95, 20);
        label->SetOnAppeared([this](TObject* sender) {
            EXPECT_EQ(sender, label);
            ++appeared;
        });
    }
    AppearingProbe* label;
    int appeared = 0;
};

TEST_F(AppearingTest, SlidesInFromTheRightGrowingOutOfTheEdge) {
    label->SetScrollPixel(10);
    label->Appear();
    // The first step waits the 100 ms first interval; after that, ticks come every 20 ms.
    gui::AdvanceTime(99);
    EXPECT_EQ(label->Left(), 6);
    gui::AdvanceTime(1);
    // The first step puts Left at 500 - 10 = 490. The width is clipped to 500 - 490 - 2 = 8, so
    // the label ends 2 pixels inside the edge.
    EXPECT_EQ(label->BoundsRect(), Bounds(490, 10, 8, 20));
    EXPECT_TRUE(label->Visible());
    for (int tick = 2; tick <= 49; ++tick) {
        gui::AdvanceTime(20);
        int left = 500 - 10 * tick;
        ASSERT_EQ(label->Left(), left) << "tick " << tick;
        // Example: at tick 2 Left is 480 and the width is 500 - 480 - 2 = 18; from Left 400 on,
        // the full 95 fits.
        ASSERT_EQ(label->Width(), 500 > left + 95 ? 95 : 500 - left - 2) << "tick " << tick;
    }
    EXPECT_EQ(label->Left(), 10);
    EXPECT_EQ(appeared, 0);
    gui::AdvanceTime(20);
    // One more 10-pixel step would pass the target, so the label snaps to 6, stops its timer and
    // raises OnAppeared once.
    EXPECT_EQ(label->BoundsRect(), Bounds(6, 10, 95, 20));
    EXPECT_FALSE(label->Timer->Enabled());
    EXPECT_EQ(appeared, 1);
    gui::AdvanceTime(1000);
    EXPECT_EQ(appeared, 1);
}

TEST_F(AppearingTest, FirstStepFromEachEdge) {
    struct Case {
        TAppear from;
        int pixels;
        TRect bounds;  // after the first tick
    } cases[] = {
        {apFromRight, 10, Bounds(490, 10, 8, 20)}, {apFromLeft, 10, Bounds(-85, 10, 95, 20)},
        {apFromTop, 10, Bounds(6, -10, 95, 20)},   {apFromBottom, 10, Bounds(6, 290, 95, 8)},
        // One pixel in, the label is still 2 pixels short of showing anything: nothing, not less.
        {apFromRight, 1, Bounds(499, 10, 0, 20)},  {apFromBottom, 1, Bounds(6, 299, 95, 0)},
    };
    for (const Case& c : cases) {
        label->SetBounds(6, 10, 95, 20);
        label->SetAppearFrom(c.from);
        label->SetScrollPixel(c.pixels);
        label->Appear();
        // Advancing by the timer's current interval, which is still the first interval, gives
        // exactly the first tick.
        gui::AdvanceTime(label->Timer->Interval());
        EXPECT_EQ(label->BoundsRect(), c.bounds) << "from " << int(c.from) << " by " << c.pixels;
        // Stopping the timer leaves no slide running into the next case.
        label->Timer->SetEnabled(false);
    }
}

TEST_F(AppearingTest, ASecondSlideWaitsIntervalNotFirstInterval) {
    // A 1000-pixel step reaches the target on the first tick, after which the timer switches to
    // the 20 ms interval.
    label->SetScrollPixel(1000);
    label->SetFirstInterval(300);
    EXPECT_EQ(label->Timer->Interval(), 300u);
    label->Appear();
    gui::AdvanceTime(300);
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(label->Timer->Interval(), 20u);
    label->SetFirstInterval(500);  // no longer the timer's: a slide has run
    label->SetInterval(40);
    EXPECT_EQ(label->Timer->Interval(), 40u);

    label->SetScrollPixel(10);
    label->Appear();
    gui::AdvanceTime(39);
    EXPECT_EQ(label->Left(), 6);
    gui::AdvanceTime(1);
    EXPECT_EQ(label->Left(), 490);

    // Appear while sliding starts over from the edge towards where it was.
    label->Appear();
    gui::AdvanceTime(40);
    // The restart targets the position at the moment of Appear, 490, so the label goes back to 490
    // at the edge rather than on towards 6.
    EXPECT_EQ(label->Left(), 490);
    label->SetScrollPixel(100);
    gui::AdvanceTime(40 * 5);
    EXPECT_EQ(label->Left(), 490);
    // With the target already reached, OnAppeared fires a second time.
    EXPECT_EQ(appeared, 2);
}

TEST_F(AppearingTest, WithoutStepsItStaysAtTheEdge) {
    label->SetScrollPixel(0);
    label->Appear();
    gui::AdvanceTime(100 + 20 * 10);
    // With a step of 0 the label stays at the edge, 500 - 0. The timer keeps running and
    // OnAppeared never fires.
    EXPECT_EQ(label->Left(), 500);
    EXPECT_TRUE(label->Timer->Enabled());
    EXPECT_EQ(appeared, 0);
}

TEST_F(AppearingTest, AutoStartHidesAndFromAFormFileAlsoSlides) {
    // On a live label, AutoStart only hides it and starts no slide.
    label->SetAutoStart(true);
    EXPECT_FALSE(label->Visible());
    gui::AdvanceTime(1000);
    EXPECT_FALSE(label->Visible());
    EXPECT_FALSE(label->Timer->Enabled());

    TForm loaded(nullptr);
    ReadComponentFromText(&loaded,
                          "object Host: TForm\n"
                          "  ClientWidth = 300\n  ClientHeight = 200\n"
                          "  object Title: TKAAppearingLabel\n"
                          "    Left = 20\n    Top = 30\n    Caption = 'Welcome'\n"
                          "    AppearFrom = apFromTop\n    ScrollPixel = 25\n    AutoStart = True\n"
                          "  end\n"
                          "end\n");
    auto* title = dynamic_cast<TKAAppearingLabel*>(loaded.FindComponent("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->Visible());
    gui::AdvanceTime(100);
    EXPECT_TRUE(title->Visible());
    // Loaded with AutoStart set, a slide starts anyway: after the first interval the label is one
    // 25-pixel step below its top edge, -Height + 25.
    EXPECT_EQ(title->Top(), -title->Height() + 25);
    gui::AdvanceTime(20 * 10);
    EXPECT_EQ(title->Left(), 20);
    EXPECT_EQ(title->Top(), 30);
}

TEST_F(AppearingTest, WithoutAnOwnerItUsesItsParentOrSnapsToItsPlace) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 150, 100);
    std::unique_ptr<AppearingProbe> parented(new AppearingProbe(nullptr));
    parented->SetParent(panel);
    parented->SetAutoSize(false);
    parented->SetBounds(6, 10, 50, 20);
    parented->Appear();
    gui::AdvanceTime(100);
    // With no owner, the parent panel's client width is the edge, and the first step lands one
    // default step inside it.
    EXPECT_EQ(parented->Left(), panel->ClientWidth() - 3);

    // With neither owner nor parent, there is no edge to slide from: the first tick puts the label
    // straight at its place, visible, with its timer off and OnAppeared raised once.
    for (TAppear from : {apFromRight, apFromLeft, apFromTop, apFromBottom}) {
        AppearingProbe alone(nullptr);
        alone.SetAutoSize(false);
        alone.SetBounds(6, 10, 50, 20);
        alone.SetVisible(false);
        int arrived = 0;
        alone.SetOnAppeared([&](TObject*) { ++arrived; });
        alone.SetAppearFrom(from);
        alone.Appear();
        gui::AdvanceTime(100);
        EXPECT_EQ(arrived, 1);
        EXPECT_EQ(alone.BoundsRect(), Bounds(6, 10, 50, 20));
        EXPECT_TRUE(alone.Visible());
        EXPECT_FALSE(alone.Timer->Enabled());
    }
}

TEST_F(AppearingTest, AnOwnerThatIsNoControlIsRefused) {
    TComponent owner(nullptr);
    // An owner that is neither form nor control makes construction throw EInvalidCast, and the
    // owner keeps no component.
    EXPECT_THROW(new TKAAppearingLabel(&owner), EInvalidCast);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

// ---- all of them on one form -----------------------------------------------------------------

TEST_F(LabelsTest, FormOfEveryLabelStoresAndShowsThem) {
    form->SetCaption("Labels");
    form->SetColor(clBtnFace);
    auto* link = Make<TKAHotLink>(10, 10, 150, 16);
    link->SetCaption("Visit the web site");
    link->Font()->SetColor(clBlue);
    link->Font()->SetStyle(TFontStyles{fsUnderline});
    auto* mail = Make<TKAMailTo>(10, 35, 150, 16);
    mail->SetCaption("Write to us");
    auto* reversed = Make<TKAReversedLabel>(10, 60, 150, 20);
    reversed->SetCaption("Upside down text");
    auto* blinking = Make<TKABlinkingLabel>(10, 90, 150, 16);
    blinking->SetCaption("Blinking label");
    auto* scrolling = Make<TKAScrollingLabel>(10, 115, 200, 16);
    scrolling->SetText("Scrolling text label");
    scrolling->SetScrollDirection(sdRightToLeft);
    auto* bouncing = Make<TKABouncingLabel>(200, 200, 100, 16);
    bouncing->SetCaption("Bouncing label");
    auto* appearing = Make<TKAAppearingLabel>(10, 140, 150, 16);
    appearing->SetCaption("Appearing label");
    appearing->SetAppearFrom(apFromLeft);
    appearing->SetScrollPixel(20);
    appearing->Appear();
    // Within 300 ms the appearing label arrives at Left 10, and the blinking label is still in its
    // first visible span. Six 50 ms ticks right to left drop "Scroll" from the front, leaving "ing
    // ".
    gui::AdvanceTime(300);
    // Bouncing is stopped so the label's pixels are read where it stands.
    bouncing->SetBouncing(false);
    gui::SaveScreenshot(form, ::testing::TempDir() + "effect-labels.png");

    EXPECT_EQ(appearing->Left(), 10);
    EXPECT_TRUE(blinking->Visible());
    EXPECT_EQ(scrolling->Caption().substr(0, 4), "ing ");
    TInk turned = InkOf(reversed);
    EXPECT_GT(turned.Count, 0);
    for (TControl* label : std::initializer_list<TControl*>{link, mail, blinking, scrolling, bouncing, appearing})
        EXPECT_GT(InkOf(label).Count, 0) << label->Name();

    // Stored and read back: what differs from the defaults comes back, the defaults are not written.
    link->SetName("Link");
    mail->SetName("Mail");
    reversed->SetName("Reversed");
    blinking->SetName("Blinking");
    scrolling->SetName("Ticker");
    bouncing->SetName("Bouncing");
    appearing->SetName("Title");
    String text = WriteComponentToText(form);
    // The interval properties keep their defaults and are not written. Autosize = False is written
    // because Make turned it off.
    EXPECT_EQ(text.find("ScrollInterval"), String::npos) << text;
    EXPECT_EQ(text.find("FirstInterval"), String::npos) << text;
    EXPECT_NE(text.find("Autosize = False"), String::npos) << text;
    TForm copy(nullptr);
    ReadComponentFromText(&copy, text);
    auto* ticker = dynamic_cast<TKAScrollingLabel*>(copy.FindComponent("Ticker"));
    auto* title = dynamic_cast<TKAAppearingLabel*>(copy.FindComponent("Title"));
    ASSERT_NE(ticker, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(ticker->ScrollDirection(), sdRightToLeft);
    EXPECT_EQ(ticker->Text(), "Scrolling text label");
    EXPECT_EQ(title->AppearFrom(), apFromLeft);
    EXPECT_EQ(title->ScrollPixel(), 20);
}

}  // namespace
