// Forms and the application: timers, modal loops, closing, hints, screenshots.
#include <gtest/gtest.h>
#include <filesystem>
#include <set>
#include "graphics/Png.h"
#include "testing/GuiDriver.h"
#include "streaming/FormReader.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"
#include "ui/WindowManager.h"

namespace {

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(50, 50, 300, 200);
    }
    void TearDown() override { delete form; }

    // A log entry of MakeTimer's: the timer's name and when it fired.
    static String At(const char* name, uint32_t start, uint32_t ms) {
        return String(name) + "@" + IntToStr(start + ms);
    }

    // Log is captured by reference, so it must outlive every tick. The timer is owned by the form
    // and needs no explicit enabling here. GetTickCount gives the virtual time, so each entry
    // records the tick's due time.
    TTimer* MakeTimer(uint32_t interval, std::vector<String>& log, const String& name) {
        auto* t = new TTimer(form);
        t->SetInterval(interval);
        t->SetOnTimer([&log, name](TObject*) { log.push_back(name + "@" + IntToStr(GetTickCount())); });
        return t;
    }

    TForm* form;
};

TEST_F(FormsTest, TimersFireInDueOrderUnderTheVirtualClock) {
    std::vector<String> log;
    uint32_t start = GetTickCount();
    MakeTimer(300, log, "slow");
    MakeTimer(100, log, "fast");
    gui::AdvanceTime(650);
    // Fast fires at every multiple of 100 up to 600 and slow at 300 and 600. At 300 and at 600
    // slow comes first because it was scheduled first.
    EXPECT_EQ(log, (std::vector<String>{At("fast", start, 100), At("fast", start, 200), At("slow", start, 300),
                                        At("fast", start, 300), At("fast", start, 400), At("fast", start, 500),
                                        At("slow", start, 600), At("fast", start, 600)}))
        << "timers due at once fire in the order they were scheduled";
}

// A timer that only animates a control nobody sees lets the loop sleep on; its ticks then run late, in
// the order and at the times they would have had, also one its own handler re-times.
TEST_F(FormsTest, TimerAnimatingAHiddenControlRidesOnOtherWakeUpsInTheSameOrder) {
    // Each handler flips its interval between 30 and 50. That gives animating ticks at 30, 80,
    // 110, 160, 190 and 240, and other ticks at 100 and 200, for 8 distinct wake-ups in all. When
    // hidden, the animating ticks keep this order but run only at 100, 200 and the end at 250.
    auto run = [&](bool hidden) {
        std::vector<String> order;
        std::set<uint32_t> wakeUps;
        auto* place = new TPanel(form);
        place->SetParent(form);
        place->SetVisible(!hidden);
        auto* dot = new TPanel(form);
        dot->SetParent(place);
        auto* animating = new TTimer(form);
        animating->DeferWhileHidden(dot);
        animating->SetInterval(30);
        animating->SetOnTimer([&, animating](TObject*) {
            order.push_back("a" + IntToStr(int64_t(order.size())));
            wakeUps.insert(GetTickCount());
            animating->SetInterval(animating->Interval() == 30 ? 50 : 30);
        });
        auto* other = new TTimer(form);
        other->SetInterval(100);
        other->SetOnTimer([&](TObject*) {
            order.push_back("o" + IntToStr(int64_t(order.size())));
            wakeUps.insert(GetTickCount());
        });
        gui::AdvanceTime(250);
        // Freeing both timers and the place keeps the first run from adding ticks or wake-ups to
        // the second.
        delete animating;
        delete other;
        delete place;
        return std::make_pair(order, wakeUps.size());
    };
    form->Show();
    auto [seen, seenWakeUps] = run(false);
    auto [unseen, unseenWakeUps] = run(true);
    EXPECT_EQ(seen, (std::vector<String>{"a0", "a1", "o2", "a3", "a4", "a5", "o6", "a7"}));
    EXPECT_EQ(unseen, seen);
    EXPECT_EQ(seenWakeUps, 8u);
    EXPECT_EQ(unseenWakeUps, 3u) << "at 100, 200 and the end";
}

TEST_F(FormsTest, HiddenAnimationWaitsForAWakeUpOnlySoLong) {
    auto* place = new TPanel(form);
    place->SetParent(form);
    auto* dot = new TPanel(form);
    dot->SetParent(place);
    auto* animating = new TTimer(form);
    animating->DeferWhileHidden(dot);
    animating->SetInterval(30);
    int ticks = 0;
    animating->SetOnTimer([&](TObject*) { ++ticks; });
    form->Show();
    int64_t start = int64_t(GetTickCount());
    // Visible, the next tick is due one interval away. Hidden, the wait becomes start+1030, 1000
    // ms later than that tick.
    EXPECT_EQ(Application->NextTimerDue(), start + 30);
    place->Hide();
    EXPECT_EQ(Application->NextTimerDue(), start + 1030);
    gui::AdvanceTime(1100);
    // Ticks were due at 30, 60 and so on up to 1080, which is 1080/30 = 36 ticks, all run.
    EXPECT_EQ(ticks, 36) << "each missed tick runs";
    place->Show();
    // After the last tick at 1080, showing the control again makes the next one due at 1080+30.
    EXPECT_EQ(Application->NextTimerDue(), start + 1110);
}

// Where wake-ups are dear, a timer waits up to a quarter of its interval to share one with another.
TEST_F(FormsTest, TimersShareWakeUpsWhereTheBackendAsks) {
    struct SharingBackend : THeadlessBackend {
        bool SharesWakeUps() const override { return true; }
    };
    SetBackend(std::make_unique<SharingBackend>());
    std::vector<String> log;
    uint32_t start = GetTickCount();
    MakeTimer(20, log, "fast");
    MakeTimer(50, log, "slow");
    // With no other wake-up between 20 and 25, fast's first tick runs at 25 and its next is due at
    // 45. Slow's 50 falls within 45 to 50, so both share the wake-up at 50. Fast's next tick, at
    // 70, lies past 60.
    gui::AdvanceTime(60);
    // fast waits up to 5 ms, slow up to 12: fast's second tick (due 45) and slow's first share 50.
    EXPECT_EQ(log, (std::vector<String>{At("fast", start, 25), At("fast", start, 50), At("slow", start, 50)}));
}

TEST_F(FormsTest, DisabledTimerOrOneWithoutHandlerNeverFires) {
    std::vector<String> log;
    TTimer* t = MakeTimer(100, log, "t");
    t->SetEnabled(false);
    gui::AdvanceTime(500);
    EXPECT_TRUE(log.empty());
    t->SetEnabled(true);
    // Re-enabled, the timer waits a full interval again, so 100 ms gives exactly one tick.
    gui::AdvanceTime(100);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(FormsTest, ModalFormAnsweredAndTimersRunInsideItsLoop) {
    std::vector<String> log;
    MakeTimer(100, log, "t");
    auto* dialog = new TForm(nullptr);
    int ticksSeenInside = 0;
    // The answer runs inside the modal loop. Time advanced there fires the outer timer at 100 and
    // 200, which is 2 ticks. The modal result ends the loop, and ShowModal returns that result.
    gui::AnswerModal([&](TCustomForm* f) {
        EXPECT_EQ(f, dialog);
        EXPECT_TRUE(f->Modal());
        gui::AdvanceTime(250);
        ticksSeenInside = int(log.size());
        f->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(ticksSeenInside, 2);
    EXPECT_FALSE(dialog->Visible());
    delete dialog;
}

TEST_F(FormsTest, CloseBoxGoesThroughCloseQueryWhichMayRefuse) {
    bool allow = false;
    int closes = 0;
    form->SetOnCloseQuery([&](TObject*, bool& canClose) { canClose = allow; });
    form->SetOnClose([&](TObject*, TCloseAction&) { ++closes; });
    form->Show();
    TInputEvent close;
    // A close request on the form's window goes through OnCloseQuery. Refusing it keeps the form
    // shown and skips OnClose.
    close.kind = TInputEvent::CloseRequest;
    close.window = form;
    gui::Headless().Inject(close);
    gui::Settle();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(closes, 0);
    allow = true;
    gui::Headless().Inject(close);
    gui::Settle();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(closes, 1);
}

TEST_F(FormsTest, AltF4ClosesTheActiveForm) {
    form->Show();
    gui::PressKey(form, VK_F4, {ssAlt});
    EXPECT_FALSE(form->Visible());
}

TEST_F(FormsTest, ClosingTheMainFormEndsTheProgram) {
    Application->SetMainForm(form);
    form->Show();
    form->Close();
    EXPECT_TRUE(Application->Terminated());
    // Clears the main form so the application no longer refers to the form that TearDown deletes.
    Application->SetMainForm(nullptr);
}

TEST_F(FormsTest, FormReleasedFromItsOwnHandlerIsFreedWhenTheLoopIsBack) {
    auto* other = new TForm(nullptr);
    bool destroyed = false;
    other->SetOnDestroy([&](TObject*) { destroyed = true; });
    // caFree frees the form after Close returns, but only once the loop runs again, which Settle
    // provides.
    other->SetOnClose([&](TObject*, TCloseAction& action) { action = caFree; });
    other->Show();
    other->Close();
    EXPECT_FALSE(destroyed);
    gui::Settle();
    EXPECT_TRUE(destroyed);
}

TEST_F(FormsTest, HintAppearsAfterHintPauseInTheHintColour) {
    struct Tip : TGraphicControl {
        using TGraphicControl::TGraphicControl;
    };
    auto* tip = new Tip(form);
    tip->SetBounds(10, 10, 50, 20);
    tip->SetParent(form);
    tip->SetHint("First line\r\nSecond line|long text");
    tip->SetShowHint(true);
    form->Show();
    Application->SetHintColor(clAqua);
    gui::MoveMouseTo(tip, 5, 5);
    // One millisecond before HintPause no hint may be showing. The next millisecond shows it.
    gui::AdvanceTime(Application->HintPause() - 1);
    EXPECT_TRUE(!Application->HintWindow() || !Application->HintWindow()->Active());
    gui::AdvanceTime(1);
    THintWindow* hint = Application->HintWindow();
    ASSERT_TRUE(hint && hint->Active());
    // Only the part before '|' is shown. The line break keeps it to two lines, which the height
    // check confirms.
    EXPECT_EQ(hint->Caption(), "First line\r\nSecond line");
    EXPECT_PIXEL(hint, 2, hint->ClientHeight() - 2, clAqua);
    EXPECT_GT(hint->Height(), 2 * hint->Canvas()->TextHeight("X")) << "two lines";
    Application->SetHintColor(clYellow);
    // A hint colour change repaints the hint that is already shown.
    EXPECT_PIXEL(hint, 2, hint->ClientHeight() - 2, clYellow) << "a change reaches the shown hint at once";
    gui::MoveMouseOff();
    EXPECT_FALSE(hint->Active());
}

TEST_F(FormsTest, PressOnAHintGoesToTheControlItCovers) {
    auto* button = new TButton(form);
    button->SetBounds(10, 10, 120, 60);
    button->SetParent(form);
    button->SetHint("A long hint\r\nover two lines");
    button->SetShowHint(true);
    int clicks = 0;
    button->SetOnClick([&](TObject*) { ++clicks; });
    form->Show();
    gui::MoveMouseTo(button, 5, 5);
    gui::AdvanceTime(Application->HintPause());
    THintWindow* hint = Application->HintWindow();
    ASSERT_TRUE(hint && hint->Active());
    TPoint covered = button->ScreenToClient({hint->Left() + 4, hint->Top() + 4});
    ASSERT_TRUE(button->ClientRect().Contains(covered)) << "the hint lies over the button";
    // The press comes before any move tells the program the pointer went onto the hint.
    gui::MouseDown(button, covered.X, covered.Y);
    EXPECT_FALSE(hint->Active());
    gui::MouseUp(button, covered.X, covered.Y);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, ControlWithoutAHintShowsItsNearestParentsHint) {
    auto* panel = new TPanel(form);
    panel->SetBounds(10, 10, 200, 100);
    panel->SetParent(form);
    panel->SetHint("Line one\r\nLine two|Long help");
    panel->SetShowHint(true);
    // Plain and mute fall back to the panel's hint. Own has its own text without '|', so both its
    // short and long hint are "Own".
    auto* plain = new TPanel(form);  // no hint of its own, ShowHint taken from the panel
    plain->SetBounds(10, 10, 60, 30);
    plain->SetParent(panel);
    auto* mute = new TPanel(form);  // shows no hints itself: the panel shows its hint over it
    mute->SetBounds(80, 10, 60, 30);
    mute->SetParent(panel);
    mute->SetShowHint(false);
    auto* own = new TPanel(form);
    own->SetBounds(10, 50, 60, 30);
    own->SetParent(panel);
    own->SetHint("Own");
    form->Show();
    std::vector<String> longHints;
    Application->SetOnHint([&](TObject*) { longHints.push_back(Application->Hint()); });
    struct Case {
        TControl* control;
        const char* shown;
        const char* longHint;
    };
    for (const Case& c : {Case{plain, "Line one\r\nLine two", "Long help"}, Case{mute, "Line one\r\nLine two", "Long help"},
                          Case{own, "Own", "Own"}}) {
        gui::MoveMouseOff();
        gui::MoveMouseTo(c.control, 5, 5);
        gui::AdvanceTime(Application->HintPause());
        THintWindow* hint = Application->HintWindow();
        ASSERT_TRUE(hint && hint->Active()) << c.shown;
        EXPECT_EQ(hint->Caption(), c.shown);
        EXPECT_EQ(Application->Hint(), c.longHint);
    }
    gui::MoveMouseOff();
    EXPECT_EQ(Application->Hint(), "");
    // Each case moves the pointer off first, which sets the long hint to "". The first case's
    // move-off changes nothing, which is why it adds no entry.
    EXPECT_EQ(longHints, (std::vector<String>{"Long help", "", "Long help", "", "Own", ""}))
        << "OnHint runs on every change of the long hint";
}

TEST_F(FormsTest, ExceptionInAHandlerReachesHandleExceptionAndTheLoopCarriesOn) {
    String shown;
    Application->SetOnException([&](TObject*, const Exception& e) { shown = e.Message(); });
    std::vector<String> log;
    auto* boom = new TTimer(form);
    boom->SetInterval(10);
    // The timer disables itself before throwing, so it throws only once. The 20 ms timer still
    // fires at 20, which shows the loop carried on.
    boom->SetOnTimer([&](TObject* t) {
        static_cast<TTimer*>(t)->SetEnabled(false);
        throw EConvertError("bad input");
    });
    MakeTimer(20, log, "after");
    gui::AdvanceTime(25);
    EXPECT_EQ(shown, "bad input");
    EXPECT_EQ(log.size(), 1u);
    Application->SetOnException(nullptr);
}

TEST_F(FormsTest, HugeSizesFromAFormFileAreCutToWhatWindowsHold) {
    struct TCase {
        const char* Properties;
        int Left, Width, Height, ChildLeft, ChildWidth;
    } cases[] = {
        {"ClientWidth = 100000\n  ClientHeight = 32768", 50, 8192, 8192, 0, 10},
        {"Left = 2147483647\n  Width = 2147483647", 32767, 8192, 200, 0, 10},
        {"Left = -2147483647\n  Height = -5", -32767, 300, 0, 0, 10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Properties);
        TForm huge(nullptr);
        huge.SetBounds(50, 50, 300, 200);
        ReadComponentFromText(&huge, String("object F: TForm\n  ") + c.Properties +
                                         "\n  object P: TPanel\n    Left = 2147483647\n    Width = 2147483647\n  end\nend");
        EXPECT_EQ(huge.Left(), c.Left);
        EXPECT_EQ(huge.Width(), c.Width);
        EXPECT_EQ(huge.Height(), c.Height);
        TControl* panel = huge.Controls(0);
        EXPECT_EQ(panel->Left(), 32767);
        EXPECT_EQ(panel->Width(), 8192) << "a control is held as a form is";
        // A left of 32767 plus a width of 8192 still fits in an int, so Right lies past Left.
        EXPECT_GT(panel->BoundsRect().Right, panel->Left()) << "no sum of a position and a size overflows";
    }
}

TEST_F(FormsTest, MemoryThatCannotBeHadIsOutOfMemoryNotTheEnd) {
    String shown;
    bool outOfMemory = false;
    Application->SetOnException([&](TObject*, const Exception& e) {
        shown = e.Message();
        outOfMemory = dynamic_cast<const EOutOfMemory*>(&e) != nullptr;
    });
    auto* greedy = new TTimer(form);
    greedy->SetInterval(10);
    // The std::bad_alloc reaches OnException as an EOutOfMemory with the message "Out of memory".
    greedy->SetOnTimer([&](TObject* t) {
        static_cast<TTimer*>(t)->SetEnabled(false);
        throw std::bad_alloc();
    });
    gui::AdvanceTime(25);
    EXPECT_EQ(shown, "Out of memory");
    EXPECT_TRUE(outOfMemory);
    Application->SetOnException(nullptr);
}

TEST_F(FormsTest, ScreenshotShowsTheFormWithItsCaption) {
    form->SetCaption("Screenshot");
    struct Box : TGraphicControl {
        using TGraphicControl::TGraphicControl;
        void Paint() override {
            Canvas()->Brush()->SetColor(clWhite);
            Canvas()->Rectangle(ClientRect());
            Canvas()->TextOut(4, 4, "Hello");
        }
    };
    auto* box = new Box(form);
    box->SetBounds(20, 20, 100, 40);
    box->SetParent(form);
    form->Show();
    auto path = std::filesystem::temp_directory_path() / "ka_form_screenshot.png";
    // The screenshot is written to a PNG in the temp directory, read back, and removed at the end.
    gui::SaveScreenshot(form, path.string());
    TSurface image = LoadPng(path.string());
    // The image has the form's outer size of 300×200, set in SetUp.
    EXPECT_EQ(image.Width(), 300);
    EXPECT_EQ(image.Height(), 200);
    // The active caption starts in navy at the left.
    EXPECT_EQ(PixelToColor(image.Pixel(6, 10)) & 0xFFFFFF, ColorToRGB(clActiveCaption));
    std::filesystem::remove(path);
}

}  // namespace
