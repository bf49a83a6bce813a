// Real windows on a private X server: what the window manager learns of a form's border.
#include <gtest/gtest.h>
#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include "TestDisplay.h"
#include "XWindowFacts.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"

extern char** environ;

// libdbus, which SDL opens, keeps a buffer for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// The showcase, animating in a real window, ends with status 1 when its X server goes away, rather
// than hanging on at full speed over the dead connection.
TEST(DisplayLoss, AProgramWhoseDisplayGoesAwayEnds) {
    auto server = std::make_unique<XServer>();
    if (server->Display().empty()) GTEST_SKIP() << "no Xvfb to open windows on";
    String display = "DISPLAY=" + server->Display(), prefix = ::testing::TempDir() + "display-loss-prefix";
    std::filesystem::create_directories(prefix);
    const char* argv[] = {SHOWCASE, "--prefix", prefix.c_str(), nullptr};
    const char* env[] = {display.c_str(), "KA_BACKEND=sdl", "SDL_VIDEODRIVER=x11", nullptr};
    sigset_t chld, before;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_BLOCK, &chld, &before);
    pid_t child = -1;
    {
        XMapWatcher watcher(server->Display().c_str());
        ASSERT_EQ(posix_spawn(&child, SHOWCASE, nullptr, nullptr, const_cast<char**>(argv), const_cast<char**>(env)), 0);
        EXPECT_TRUE(watcher.WaitForMap(30000)) << "the showcase showed no window";
    }
    server.reset();
    int status = 0;
    bool ended = WaitForExit(child, status, 10000);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "still running 10 s after its display went away";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

class SdlWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenServer({}); }
    static void OpenServer(const std::vector<String>& options) {
        server_ = new XServer(false, options);
        if (server_->Display().empty()) return;
        setenv("DISPLAY", server_->Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        SetBackend(CreateBackend("sdl"));
        Application->ResetState();
    }
    static void TearDownTestSuite() {
        SetBackend(CreateBackend("headless"));
        delete server_;
    }
    void SetUp() override {
        if (server_->Display().empty()) GTEST_SKIP() << "no Xvfb to open windows on";
    }

    // The real window showing a form: the one SDL made with the form's title.
    static SDL_Window* WindowOf(TCustomForm* form) {
        for (Uint32 id = 1; id < 256; ++id)
            if (SDL_Window* win = SDL_GetWindowFromID(id); win && form->Caption() == SDL_GetWindowTitle(win)) return win;
        return nullptr;
    }

    // A form of that caption and size, shown at (40, 40).
    static TForm* ShowForm(const char* caption, int width, int height) {
        auto* form = new TForm(nullptr);
        form->SetCaption(caption);
        form->SetBounds(40, 40, width, height);
        form->Show();
        Application->ProcessMessages();
        return form;
    }
    static void ExpectServerShowsPaintedPixels();

    static XServer* server_;
};

XServer* SdlWindowTest::server_ = nullptr;

struct BorderCase {
    TFormBorderStyle border;
    bool resizable;
    const char* windowType;
};

TEST_F(SdlWindowTest, OnlySizeableBordersMakeResizableWindowsAndADialogIsTypedAsOne) {
    const BorderCase cases[] = {{bsDialog, false, "_NET_WM_WINDOW_TYPE_DIALOG"},
                                {bsSingle, false, "_NET_WM_WINDOW_TYPE_NORMAL"},
                                {bsToolWindow, false, "_NET_WM_WINDOW_TYPE_UTILITY"},
                                {bsSizeable, true, "_NET_WM_WINDOW_TYPE_NORMAL"},
                                {bsSizeToolWin, true, "_NET_WM_WINDOW_TYPE_UTILITY"}};
    for (const BorderCase& c : cases) {
        SCOPED_TRACE(c.windowType + String(c.resizable ? " resizable" : " fixed"));
        auto* form = new TForm(nullptr);
        form->SetCaption("Border " + IntToStr(c.border));
        form->SetBorderStyle(c.border);
        form->SetBounds(40, 40, 300, 200);
        form->Show();
        Application->ProcessMessages();
        SDL_Window* win = WindowOf(form);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ((SDL_GetWindowFlags(win) & SDL_WINDOW_RESIZABLE) != 0, c.resizable);

        // What the window manager reads: the size hints and the window type.
        XWindowFacts facts = ReadXWindowFacts(win);
        ASSERT_TRUE(facts.read);
        EXPECT_EQ(facts.pinned, !c.resizable);
        if (facts.pinned) {
            EXPECT_EQ(facts.minWidth, form->ClientWidth());
            EXPECT_EQ(facts.minHeight, form->ClientHeight());
        }
        EXPECT_EQ(facts.windowType, c.windowType);

        if (!c.resizable) {
            // A size set by the program moves both limits with it.
            form->SetClientWidth(360);
            Application->ProcessMessages();
            int minW = 0, minH = 0, maxW = 0, maxH = 0;
            SDL_GetWindowMinimumSize(win, &minW, &minH);
            SDL_GetWindowMaximumSize(win, &maxW, &maxH);
            EXPECT_EQ(minW, 360);
            EXPECT_EQ(maxW, 360);
            EXPECT_EQ(minH, maxH);
            form->SetBorderStyle(bsSizeable);
            Application->ProcessMessages();
            EXPECT_TRUE(SDL_GetWindowFlags(win) & SDL_WINDOW_RESIZABLE) << "a border made sizeable later frees the size";
            SDL_GetWindowMaximumSize(win, &maxW, &maxH);
            EXPECT_GT(maxW, 360);
        }
        delete form;
    }
}

// A server that cannot share memory with the program, as one on another machine, is sent the pixels.
class SdlWindowWithoutSharedMemoryTest : public SdlWindowTest {
protected:
    static void SetUpTestSuite() { OpenServer({"-extension", "MIT-SHM"}); }
};

// What the server shows is what was painted, at the client area's corner; a change of one control
// reaches it, and so does the area a window gains when it grows.
void SdlWindowTest::ExpectServerShowsPaintedPixels() {
    auto* form = new TForm(nullptr);
    form->SetCaption("Pixels");
    form->SetBounds(40, 40, 200, 150);
    form->SetColor(clRed);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(10, 10, 20, 20);
    panel->SetColor(clBlue);
    form->Show();
    Application->ProcessMessages();
    Application->IdleWork();
    SDL_Window* win = WindowOf(form);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(ServerPixel(win, 0, 0), 0xFF0000);
    EXPECT_EQ(ServerPixel(win, 9, 15), 0xFF0000);
    EXPECT_EQ(ServerPixel(win, 10, 10), 0x0000FF);
    EXPECT_EQ(ServerPixel(win, 29, 29), 0x0000FF);
    panel->SetColor(clLime);
    Application->IdleWork();
    EXPECT_EQ(ServerPixel(win, 15, 15), 0x00FF00);
    EXPECT_EQ(ServerPixel(win, 30, 30), 0xFF0000);
    form->SetBounds(40, 40, 460, 360);
    panel->SetLeft(400);
    Application->ProcessMessages();
    Application->IdleWork();
    EXPECT_EQ(ServerPixel(win, 15, 15), 0xFF0000);
    EXPECT_EQ(ServerPixel(win, 405, 15), 0x00FF00);
    EXPECT_EQ(ServerPixel(win, 440, 300), 0xFF0000);
    delete form;
}

TEST_F(SdlWindowTest, ServerShowsThePaintedPixels) { ExpectServerShowsPaintedPixels(); }
TEST_F(SdlWindowWithoutSharedMemoryTest, ServerShowsThePaintedPixels) { ExpectServerShowsPaintedPixels(); }

// A new title is not echoed back to the program, whose loop it would wake ten times a second for an
// animated title; changes other clients make to the window are still heard.
TEST_F(SdlWindowTest, ATitleChangeIsNotHeardBackButOtherClientsChangesAre) {
    auto* form = ShowForm("Loud", 200, 120);
    SDL_Window* win = WindowOf(form);
    ASSERT_NE(win, nullptr);
    HeardPropertyChanges(win);
    form->SetCaption("Quiet");
    Application->ProcessMessages();
    EXPECT_EQ(HeardPropertyChanges(win), std::vector<std::string>{});
    EXPECT_EQ(ReadXWindowFacts(win).netName, "Quiet");
    ChangePropertyElsewhere(win, "_KA_TEST_STATE");
    EXPECT_EQ(HeardPropertyChanges(win), std::vector<std::string>{"_KA_TEST_STATE"});
    delete form;
}

// A new caption reaches the server under both names window managers read, in UTF-8.
TEST_F(SdlWindowTest, RetitledWindowIsNamedInUtf8) {
    auto* form = ShowForm("Before", 300, 200);
    SDL_Window* win = WindowOf(form);
    ASSERT_NE(win, nullptr);
    const std::pair<const char*, const char*> cases[] = {{"Caf\xE9 2", "Caf\xC3\xA9 2"}, {"", ""}};
    for (auto [caption, utf8] : cases) {
        form->SetCaption(caption);
        Application->ProcessMessages();
        XWindowFacts facts = ReadXWindowFacts(win);
        EXPECT_EQ(facts.netName, utf8);
        EXPECT_EQ(facts.name, utf8);
    }
    delete form;
}

// The loop sleeps on the X connection; what already waits for it must end the sleep at once, and a
// wake from another thread must end it at all. Each wait has a long limit it should never reach.
TEST_F(SdlWindowTest, WaitEndsForQueuedInputAndForAWakeFromAnotherThread) {
    auto* form = ShowForm("Waiting", 200, 120);
    SDL_Window* win = WindowOf(form);
    ASSERT_NE(win, nullptr);
    TInputEvent event;
    while (Backend()->WaitEvent(event, 0)) {
    }
    constexpr int64_t kLimitMs = 20000;
    auto waitEnds = [&](const char* what) {
        auto start = std::chrono::steady_clock::now();
        bool got = Backend()->WaitEvent(event, kLimitMs);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLimitMs)) << what;
        return got;
    };

    // An event already in SDL's queue.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(waitEnds("SDL's queue"));
    EXPECT_EQ(event.kind, TInputEvent::Quit);

    // An event Xlib read off the connection while it waited for a reply: the retitling notifies
    // the program, and the upload's round trip reads that notice before the reply.
    SDL_SetWindowTitle(win, "Waiting still");
    SDL_UpdateWindowSurface(win);
    waitEnds("Xlib's queue");

    std::thread waker([] { Backend()->Wake(); });
    waitEnds("a wake from another thread");
    waker.join();
    delete form;
}

}  // namespace
