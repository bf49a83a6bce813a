// Window handles: finding and walking windows, visibility, styles and the calls back to their owners.
#include <gtest/gtest.h>
#include <memory>
#include "core/SysUtils.h"
#include "platform/WinApi.h"

namespace {

// Records each owner callback as a short string, in the order the calls arrive.
class RecordingSink : public IWindowSink {
public:
    void WindowShow(bool visible) override { events.push_back(visible ? "show" : "hide"); }
    void WindowLongChanged(int index, LONG value) override {
        // Any index other than GWL_STYLE is labelled exstyle. The value is printed unsigned so
        // styles with the top bit set, such as WS_POPUP, do not show as negative.
        events.push_back((index == GWL_STYLE ? "style " : "exstyle ") + std::to_string(uint32_t(value)));
    }
    void WindowFlash(bool invert) override { events.push_back(invert ? "flash" : "unflash"); }
    void WindowTextChanged(const String& text) override { events.push_back("text " + text); }
    std::vector<String> events;
};

// A stand-in taskbar: a top-level "Shell_TrayWnd" with a start button, a clock and a second button.
class Taskbar : public ::testing::Test {
protected:
    void SetUp() override {
        // The tray is created first and its children after it in order. Sibling order follows
        // creation, so start comes first and other comes last.
        tray = CreateWindowHandle("Shell_TrayWnd", "", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, nullptr, nullptr);
        start = CreateWindowHandle("Button", "Start", WS_CHILD | WS_VISIBLE, 0, tray, nullptr);
        clock = CreateWindowHandle("TrayClockWClass", "12:00", WS_CHILD | WS_VISIBLE, 0, tray, nullptr);
        // Mixed-case class name: only the upper-casing in the walk below matches it to "Button".
        other = CreateWindowHandle("bUtToN", "", WS_CHILD | WS_VISIBLE, 0, tray, nullptr);
    }
    void TearDown() override { DestroyWindow(tray); }
    HWND tray, start, clock, other;
};

}  // namespace

// front is created after the tray, so it is the newest top-level window.
TEST_F(Taskbar, FoundByClassAndWalkedForItsButtons) {
    HWND front = CreateWindowHandle("TForm1", "Setup", WS_OVERLAPPED | WS_VISIBLE, 0, nullptr, nullptr);
    // Class names and titles are matched without regard to case.
    EXPECT_EQ(FindWindowA("shell_traywnd", nullptr), tray);
    EXPECT_EQ(FindWindowA(nullptr, "setup"), front);
    EXPECT_EQ(FindWindowA(nullptr, nullptr), front) << "the newest top-level window is on top";
    EXPECT_EQ(FindWindowA("Button", nullptr), nullptr) << "children are not top-level";

    // Hide every child whose class name reads BUTTON in upper case, as the taskbar component does.
    std::vector<HWND> hidden;
    // Walks the tray's children from GW_CHILD along GW_HWNDNEXT until the handle is null.
    for (HWND child = GetWindow(FindWindowA("Shell_TrayWnd", nullptr), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[128];
        if (GetClassNameA(child, name, sizeof name) <= 0) continue;
        if (UpperCase(name) == "BUTTON") {
            // ShowWindow returns whether the window was visible before the call.
            EXPECT_TRUE(ShowWindow(child, SW_HIDE)) << "it was visible";
            hidden.push_back(child);
        }
    }
    EXPECT_EQ(hidden, (std::vector<HWND>{start, other}));
    EXPECT_FALSE(IsWindowVisible(start));
    EXPECT_TRUE(IsWindowVisible(clock));
    // It was hidden, so this returns false, yet it shows the window.
    EXPECT_FALSE(ShowWindow(start, SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(start));

    EXPECT_EQ(GetWindow(clock, GW_HWNDPREV), start);
    EXPECT_EQ(GetWindow(clock, GW_HWNDFIRST), start);
    EXPECT_EQ(GetWindow(clock, GW_HWNDLAST), other);
    EXPECT_EQ(GetParent(clock), tray);
    // The desktop's first child is the newest top-level window.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), front);
    DestroyWindow(front);
}

TEST_F(Taskbar, AChildIsVisibleOnlyWithAllItsParents) {
    EXPECT_TRUE(IsWindowVisible(start));
    // Hiding the tray returns true because it was visible.
    EXPECT_TRUE(ShowWindow(tray, SW_HIDE));
    EXPECT_FALSE(ShowWindow(tray, SW_HIDE)) << "hiding twice: it was hidden already";
    EXPECT_FALSE(IsWindowVisible(start));
    EXPECT_NE(GetWindowLong(start, GWL_STYLE) & LONG(WS_VISIBLE), 0) << "its own flag stays";
    EXPECT_EQ(GetWindowLong(tray, GWL_STYLE) & LONG(WS_VISIBLE), 0);
    ShowWindow(tray, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(start));
}

TEST_F(Taskbar, DestroyingAWindowTakesItsChildrenAndOwnedWindows) {
    // WS_POPUP without WS_CHILD makes tray its owner rather than its parent, yet GetParent still
    // reports the owner.
    HWND popup = CreateWindowHandle("TPopup", "", WS_POPUP, 0, tray, nullptr);  // owned, not a child
    EXPECT_EQ(GetWindow(popup, GW_OWNER), tray);
    EXPECT_EQ(GetParent(popup), tray);
    EXPECT_TRUE(DestroyWindow(tray));
    for (HWND w : {tray, start, clock, other, popup}) EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(FindWindowA("Shell_TrayWnd", nullptr), nullptr);
    EXPECT_FALSE(ShowWindow(tray, SW_SHOW)) << "a stale handle does nothing";
    // The desktop cannot be destroyed.
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
    // Cleared so TearDown does not destroy the stale handle again.
    tray = nullptr;
}

TEST_F(Taskbar, SetParentMovesWindowsBetweenParents) {
    HWND form = CreateWindowHandle("TForm", "", WS_VISIBLE, 0, nullptr, nullptr);
    // SetParent returns the previous parent.
    EXPECT_EQ(SetParent(clock, form), tray);
    EXPECT_EQ(GetWindow(form, GW_CHILD), clock);
    // clock has left the tray's sibling list, so start's next sibling is now other.
    EXPECT_EQ(GetWindow(start, GW_HWNDNEXT), other);
    // Putting form under clock, its own child, would make a loop, so the call fails with null.
    EXPECT_EQ(SetParent(form, clock), nullptr) << "a window cannot go below its own child";
    DestroyWindow(form);
    // clock now belongs to form, so destroying form takes clock with it.
    EXPECT_FALSE(IsWindow(clock));
}

TEST(Windows, OwnersHearOfChangesMadeByOthers) {
    RecordingSink sink;
    // The sink given at creation is the one told of every later change made through the API.
    HWND w = CreateWindowHandle("TForm2", "KA Pack", WS_CAPTION | WS_VISIBLE, 0, nullptr, &sink);
    EXPECT_EQ(GetWindowSink(w), &sink);

    LONG style = GetWindowLong(w, GWL_STYLE);
    // SetWindowLong returns the previous value.
    EXPECT_EQ(SetWindowLong(w, GWL_STYLE, style & ~LONG(WS_CAPTION)), style);
    SetWindowLong(w, GWL_STYLE, style & ~LONG(WS_CAPTION));  // unchanged: no call
    // Maximising adds WS_MAXIMIZE and reports it as a style change. The window is already visible,
    // so no "show" event follows.
    ShowWindow(w, SW_SHOWMAXIMIZED);
    // Visibility changes reach the sink only through WindowShow: hiding gives "hide" and no style
    // event.
    ShowWindow(w, SW_HIDE);
    EnableWindow(w, FALSE);
    EXPECT_FALSE(IsWindowEnabled(w));
    // EnableWindow returns whether the window was disabled before, so re-enabling returns true.
    EXPECT_TRUE(EnableWindow(w, TRUE));
    // FlashWindow returns the previous flash state: false here, then true when turning it off.
    EXPECT_FALSE(FlashWindow(w, TRUE));
    EXPECT_TRUE(IsWindowFlashed(w));
    EXPECT_TRUE(FlashWindow(w, FALSE));
    SetWindowTextA(w, "Other");
    // GWL_USERDATA is stored but not reported; no event for it appears in the expected list.
    SetWindowLong(w, GWL_USERDATA, 99);
    EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), 99);

    // s is the style without the caption. hidden adds WS_MAXIMIZE and drops WS_VISIBLE, matching
    // the order of the calls above.
    DWORD s = DWORD(style) & ~WS_CAPTION, hidden = (s | WS_MAXIMIZE) & ~WS_VISIBLE;
    std::vector<String> expected{"style " + std::to_string(s),
                                 "style " + std::to_string(s | WS_MAXIMIZE),
                                 "hide",
                                 "style " + std::to_string(hidden | WS_DISABLED),
                                 "style " + std::to_string(hidden),
                                 "flash",
                                 "unflash",
                                 "text Other"};
    EXPECT_EQ(sink.events, expected);
    char text[3];
    // A 3-byte buffer holds two characters and the NUL; the count returned leaves out the NUL.
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 2);
    EXPECT_STREQ(text, "Ot");
    DestroyWindow(w);
}

TEST(Windows, TheCursorPositionComesFromTheBackend) {
    // GetCursorPos reads the position the backend was given here.
    SetCursorPosition({10, 20});
    TPoint p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p, (TPoint{10, 20}));
}
