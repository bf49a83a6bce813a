// The real programs under a real window manager, driven as a person would and read back from the
// X server: windows stay where they are, dialogs and popups open above their owner, frames offer
// the buttons the border style allows, and windows closed from outside leave the program running.
#include <gtest/gtest.h>
#include <filesystem>
#include <signal.h>
#include <sys/wait.h>
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include "TestDisplay.h"
#include "XWindowFacts.h"
#include "core/SysUtils.h"

namespace {

constexpr int kWait = 20000;  // ms for a window to come or go; generous for sanitizer builds
constexpr long kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Point& p) { return out << p.x << "," << p.y; }

// One program on the shared desktop, with what a test reads and does to its windows.
class Program {
public:
    Program(XDesktop& desktop, const String& display, const std::vector<String>& argv) : desktop_(desktop) {
        // What the libraries under SDL keep until the end is theirs: a sanitizer build checks our own
        // leaks in the headless suites, not here.
        pid_ = Spawn(argv, {"DISPLAY=" + display, "KA_BACKEND=sdl", "SDL_VIDEODRIVER=x11", "HOME=" + ::testing::TempDir(),
                            "ASAN_OPTIONS=detect_leaks=0"});
    }
    ~Program() {
        if (pid_ <= 0 || ended_) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_t Pid() const { return pid_; }

    // The program's shown window that matches, waiting for it to appear; 0 when none came.
    unsigned long Await(const std::function<bool(unsigned long)>& match, int timeoutMs = kWait) {
        unsigned long found = 0;
        desktop_.WaitUntil([&] {
            for (unsigned long w : desktop_.WindowsOf(pid_))
                if (match(w)) return found = w, true;
            return false;
        }, timeoutMs);
        return found;
    }
    unsigned long AwaitTitled(const String& title) {
        return Await([&](unsigned long w) { return desktop_.Title(w) == title; });
    }
    unsigned long AwaitTyped(const String& type) {
        return Await([&](unsigned long w) { return desktop_.WindowType(w) == type; });
    }
    bool AwaitGone(unsigned long window, int timeoutMs = kWait) {
        return desktop_.WaitUntil([&] {
            auto shown = desktop_.WindowsOf(pid_);
            return std::find(shown.begin(), shown.end(), window) == shown.end();
        }, timeoutMs);
    }
    bool Running() { return waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Its exit status once it ended by itself, -1 when it did not within the limit.
    int AwaitExit() {
        int status = 0;
        if (!WaitForExit(pid_, status, kWait) || !WIFEXITED(status)) return -1;
        ended_ = true;
        return WEXITSTATUS(status);
    }

private:
    XDesktop& desktop_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

class DesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        BlockChildSignal();
        server_ = new XServer(true);
    }
    static void TearDownTestSuite() { delete server_; }
    void SetUp() override {
        if (server_->Display().empty() || !server_->Managed()) GTEST_SKIP() << "no Xvfb with openbox to open windows on";
        desktop_ = std::make_unique<XDesktop>(server_->Display());
    }

    // Input goes through the X server as a person's would (XTEST), at a point of a window's client area.
    void Click(unsigned long window, Point at) {
        Point o = Origin(window);
        ASSERT_EQ(Xdotool({"mousemove", IntToStr(o.x + at.x), IntToStr(o.y + at.y), "click", "1"}), 0);
    }
    void MoveTo(unsigned long window, Point at) {
        Point o = Origin(window);
        ASSERT_EQ(Xdotool({"mousemove", IntToStr(o.x + at.x), IntToStr(o.y + at.y)}), 0);
    }
    // Clicks until the window the click opens shows. A click that comes right behind one that
    // switched the page can reach the page before it is laid out, as a person's never does.
    unsigned long ClickFor(Program& program, unsigned long window, Point at, const std::function<bool(unsigned long)>& match) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Click(window, at);
            if (unsigned long found = program.Await(match, kWait / 4)) return found;
        }
        return 0;
    }
    std::function<bool(unsigned long)> Typed(const String& type) {
        return [this, type](unsigned long w) { return desktop_->WindowType(w) == type; };
    }
    std::function<bool(unsigned long)> OwnedBy(unsigned long owner) {
        return [this, owner](unsigned long w) { return desktop_->TransientFor(w) == owner; };
    }
    int Xdotool(std::vector<String> args) {
        args.insert(args.begin(), "xdotool");
        return RunProgram(args, {"DISPLAY=" + server_->Display()});
    }
    Point Origin(unsigned long window) {
        Point p;
        desktop_->ClientOrigin(window, p.x, p.y);
        return p;
    }
    bool Above(unsigned long upper, unsigned long lower) {
        int u = desktop_->StackIndex(upper), l = desktop_->StackIndex(lower);
        return u >= 0 && l >= 0 && u > l;
    }
    static Point Plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

    static XServer* server_;
    std::unique_ptr<XDesktop> desktop_;
};

XServer* DesktopTest::server_ = nullptr;

// Places in the showcase's client area, as its form lays them out.
const Point kTabs[] = {{38, 10}, {115, 10}, {188, 10}, {254, 10}, {316, 10}, {387, 10}, {450, 10}};
const Point kComboButton{475, 246}, kComboBottomLeft{196, 257};
const Point kFileButton{162, 51}, kCalculatorButton{162, 243};
const Point kStartMenuButton{60, 44}, kStartMenuBottomLeft{12, 57};

TEST_F(DesktopTest, ShowcaseWindowsStayPutOpenAboveTheirOwnerAndSurviveBeingClosedFromOutside) {
    String prefix = ::testing::TempDir() + "desktop-showcase-prefix";
    ASSERT_EQ(RunProgram({KAPREFIX, "--prefix", prefix, "init"}, {"HOME=" + ::testing::TempDir()}), 0);
    Program showcase(*desktop_, server_->Display(), {SHOWCASE, "--prefix", prefix});
    unsigned long main = showcase.AwaitTyped("_NET_WM_WINDOW_TYPE_DIALOG");
    ASSERT_NE(main, 0u) << "the showcase showed no window";
    Point origin = Origin(main);

    // A fixed dialog border: neither maximise nor minimise, but a close button.
    std::vector<long> motif = desktop_->MotifHints(main);
    ASSERT_EQ(motif.size(), 3u);
    EXPECT_EQ(motif[1] & (kFuncMinimize | kFuncMaximize | kFuncClose), kFuncClose);
    std::vector<String> actions = desktop_->AtomNames(main, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "_NET_WM_ACTION_MAXIMIZE_HORZ"), 0);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "_NET_WM_ACTION_RESIZE"), 0);

    // Ten clicks on tabs and empty places; the drop-down opened last shows they were all handled.
    const Point clicks[] = {kTabs[1], kTabs[2], kTabs[3], kTabs[4], kTabs[5], kTabs[6], kTabs[0], {300, 300}, {100, 250}, {450, 300}};
    for (Point p : clicks) Click(main, p);
    unsigned long list = ClickFor(showcase, main, kComboButton, Typed("_NET_WM_WINDOW_TYPE_POPUP_MENU"));
    ASSERT_NE(list, 0u) << "no drop-down list";
    EXPECT_EQ(Origin(main), origin) << "the showcase moved under the clicks";
    EXPECT_TRUE(Above(list, main));
    EXPECT_EQ(Origin(list), Plus(origin, kComboBottomLeft));
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(showcase.AwaitGone(list));

    // The start menu: a popup under its button, above the showcase, which keeps the keyboard and
    // passes the keys on. The first letter opens the Programs folder, each Escape closes a level.
    Click(main, kTabs[2]);
    unsigned long menu = ClickFor(showcase, main, kStartMenuButton, Typed("_NET_WM_WINDOW_TYPE_POPUP_MENU"));
    ASSERT_NE(menu, 0u) << "no start menu";
    EXPECT_TRUE(Above(menu, main));
    EXPECT_EQ(Origin(menu), Plus(origin, kStartMenuBottomLeft));
    Xdotool({"key", "p"});
    unsigned long programs = showcase.Await([&](unsigned long w) { return w != menu && Typed("_NET_WM_WINDOW_TYPE_POPUP_MENU")(w); });
    ASSERT_NE(programs, 0u) << "the key did not reach the menu";
    EXPECT_TRUE(Above(programs, main));
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(showcase.AwaitGone(programs));
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(showcase.AwaitGone(menu));

    // The page control's hint, below the pointer, above the form.
    MoveTo(main, {500, 12});
    unsigned long hint = showcase.AwaitTyped("_NET_WM_WINDOW_TYPE_TOOLTIP");
    ASSERT_NE(hint, 0u) << "no hint";
    EXPECT_TRUE(Above(hint, main));
    EXPECT_EQ(Origin(hint), Plus(origin, {500, 32}));
    // The pointer leaving the window takes the hint along, long before the hint's own time (2.5 s) is up.
    ASSERT_GT(origin.x, 40);
    MoveTo(main, {-30, 12});
    EXPECT_TRUE(showcase.AwaitGone(hint, 1500)) << "the showcase did not see the pointer leave";

    // The file dialog: owned by the showcase, above it, and still where it opened after a click.
    Click(main, kTabs[6]);
    unsigned long dialog = ClickFor(showcase, main, kFileButton, OwnedBy(main));
    ASSERT_NE(dialog, 0u) << "no file dialog owned by the showcase";
    EXPECT_EQ(desktop_->WindowType(dialog), "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_TRUE(Above(dialog, main));
    Point dialogAt = Origin(dialog);
    // The showcase, no longer active, flashes: the window manager is asked to mark it and unmark it.
    auto marked = [&] {
        auto states = desktop_->AtomNames(main, "_NET_WM_STATE");
        return std::count(states.begin(), states.end(), "_NET_WM_STATE_DEMANDS_ATTENTION") == 1;
    };
    EXPECT_TRUE(desktop_->WaitUntil(marked, kWait));
    EXPECT_TRUE(desktop_->WaitUntil([&] { return !marked(); }, kWait));
    Click(dialog, {5, 5});
    desktop_->RequestClose(dialog);
    EXPECT_TRUE(showcase.AwaitGone(dialog));
    EXPECT_EQ(Origin(main), origin);

    // The calculator, a tool window: no minimise or maximise; its message box above it.
    unsigned long calculator = ClickFor(showcase, main, kCalculatorButton, Typed("_NET_WM_WINDOW_TYPE_UTILITY"));
    ASSERT_NE(calculator, 0u) << "no calculator";
    EXPECT_EQ(desktop_->Title(calculator), "Calculator");
    EXPECT_EQ(desktop_->TransientFor(calculator), main);
    EXPECT_TRUE(Above(calculator, main));
    motif = desktop_->MotifHints(calculator);
    ASSERT_EQ(motif.size(), 3u);
    EXPECT_EQ(motif[1] & (kFuncMinimize | kFuncMaximize | kFuncClose), kFuncClose);
    Point calculatorAt = Origin(calculator);
    Xdotool({"type", "--delay", "20", "1/0="});
    unsigned long box = showcase.Await(OwnedBy(calculator));
    ASSERT_NE(box, 0u) << "no message box over the calculator";
    EXPECT_TRUE(Above(box, calculator));
    Xdotool({"key", "Return"});
    EXPECT_TRUE(showcase.AwaitGone(box));
    EXPECT_EQ(Origin(calculator), calculatorAt);

    // Closed by the window manager, then destroyed by another client: the showcase goes on.
    desktop_->RequestClose(calculator);
    EXPECT_TRUE(showcase.AwaitGone(calculator));
    calculator = ClickFor(showcase, main, kCalculatorButton, Typed("_NET_WM_WINDOW_TYPE_UTILITY"));
    ASSERT_NE(calculator, 0u) << "no calculator the second time";
    EXPECT_EQ(Origin(calculator), calculatorAt);
    EXPECT_EQ(Xdotool({"windowclose", IntToStr(int64_t(calculator))}), 0);
    EXPECT_TRUE(showcase.AwaitGone(calculator));
    dialog = ClickFor(showcase, main, kFileButton, OwnedBy(main));
    ASSERT_NE(dialog, 0u) << "the showcase no longer answers";
    EXPECT_EQ(Origin(dialog), dialogAt) << "a dialog shown again opens where it was";
    desktop_->RequestClose(dialog);
    EXPECT_TRUE(showcase.AwaitGone(dialog));
    EXPECT_EQ(Origin(main), origin);

    desktop_->RequestClose(main);
    EXPECT_EQ(showcase.AwaitExit(), 0);
}

// The installer's pages: owned by the full-screen host and above it, and each back where it was when
// shown again, however often it was clicked.
TEST_F(DesktopTest, SetupPagesStayAboveTheirHostAndInPlace) {
    String prefix = ::testing::TempDir() + "desktop-setup-prefix";
    ASSERT_EQ(RunProgram({KAPREFIX, "--prefix", prefix, "ide", "install"}, {"HOME=" + ::testing::TempDir()}), 0);
    Program setup(*desktop_, server_->Display(), {SETUP, "--prefix", prefix});
    unsigned long splash = setup.AwaitTitled("VE Zodavur - Installer");
    ASSERT_NE(splash, 0u) << "no splash window";
    const Point kOk{145, 196}, kNext{267, 300}, kPrevious{187, 300};

    unsigned long welcome = ClickFor(setup, splash, kOk, [&](unsigned long w) { return desktop_->Title(w) == "Welcome"; });
    ASSERT_NE(welcome, 0u) << "no welcome page";
    unsigned long host = setup.AwaitTitled("KA Pack - installer");
    ASSERT_NE(host, 0u) << "no wizard host";
    EXPECT_EQ(desktop_->TransientFor(welcome), host);
    EXPECT_EQ(desktop_->WindowType(welcome), "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_TRUE(Above(welcome, host));
    Point welcomeAt = Origin(welcome);
    const Point clicks[] = {{50, 50}, {70, 150}, {200, 100}, {300, 150}, {250, 250}, {350, 60}, {20, 300}, {380, 270}, {140, 200}, {60, 250}};
    for (Point p : clicks) Click(welcome, p);

    auto titled = [&](const char* title) { return [this, title](unsigned long w) { return desktop_->Title(w) == title; }; };
    unsigned long agreement = ClickFor(setup, welcome, kNext, titled("License Agreement"));
    ASSERT_NE(agreement, 0u) << "no agreement page";
    EXPECT_TRUE(setup.AwaitGone(welcome));
    EXPECT_EQ(desktop_->TransientFor(agreement), host);
    EXPECT_TRUE(Above(agreement, host));
    Point agreementAt = Origin(agreement);
    for (Point p : clicks) Click(agreement, {p.x, p.y / 2});

    // Back and forth: each page shows again exactly where it was.
    for (int round = 0; round < 2; ++round) {
        welcome = ClickFor(setup, agreement, kPrevious, titled("Welcome"));
        ASSERT_NE(welcome, 0u);
        EXPECT_TRUE(setup.AwaitGone(agreement));
        EXPECT_EQ(Origin(welcome), welcomeAt);
        agreement = ClickFor(setup, welcome, kNext, titled("License Agreement"));
        ASSERT_NE(agreement, 0u);
        EXPECT_TRUE(setup.AwaitGone(welcome));
        EXPECT_EQ(Origin(agreement), agreementAt);
        EXPECT_TRUE(Above(agreement, host));
    }
}

// Without a display and without --headless, each program says why it cannot start, in one line,
// and ends at once rather than running on unseen.
TEST(NoDisplay, EveryProgramSaysItNeedsADisplayAndEnds) {
    String prefix = ::testing::TempDir() + "no-display-prefix";
    std::filesystem::create_directories(prefix);
    for (const char* program : {SHOWCASE, SETUP, UNINSTALL}) {
        SCOPED_TRACE(program);
        String errors;
        EXPECT_EQ(RunProgram({program, "--prefix", prefix}, {"HOME=" + ::testing::TempDir()}, &errors), 1);
        EXPECT_NE(errors.find("cannot open a display; set DISPLAY or use --headless\n"), String::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

}  // namespace
