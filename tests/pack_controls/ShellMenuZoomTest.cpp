// The shell menu buttons, on menus read from a prefix's folders, and the magnifier, on a screen
// composed with a known window; and a look at the page's components together.
#include <filesystem>
#include "KAControls.h"
#include "PlatformFixture.h"
#include "graphics/Gdi.h"
#include "platform/ShellLink.h"
#include "testing/GuiDriver.h"
#include "ui/ComCtrls.h"

namespace fs = std::filesystem;

namespace {

// Builds on PlatformTest, whose HostPath and WriteFile map Windows-style paths onto host files.
// The form is placed at (100, 80) but stays hidden until a test shows it, so each test can create
// files before any menu is read.
class ShellMenuTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(100, 80, 400, 300);
    }
    void TearDown() override {
        delete form;
        PlatformTest::TearDown();
    }

    // Converts a Windows-style path to the host path inside the prefix, through PlatformTest's
    // HostPath.
    static String Host(const String& windowsPath) { return HostPath(windowsPath); }
    // Every touched file gets the same short content. A .lnk made this way is a link in name only,
    // not a real shell link.
    static void Touch(const String& windowsPath) { WriteFile(Host(windowsPath), "MZ not a library"); }
    static void Link(const String& windowsPath, const String& target) {
        // Creates a directory symlink, which can make a folder contain itself or its parent and so
        // form a loop.
        fs::create_directory_symlink(Host(target), Host(windowsPath));
    }

    template <class T>
    T* AddButton(TWinControl* parent = nullptr) {
        auto* button = new T(form);
        button->SetBounds(10, 20, 120, 25);
        button->SetParent(parent ? parent : form);
        button->SetOnLinkClick([this](TObject* sender, const String& link) {
            EXPECT_NE(dynamic_cast<TKAShellMenuButton*>(sender), nullptr);
            links.push_back(link);
        });
        return button;
    }

    // The captions of a menu level, sub-menus in brackets.
    static String Captions(TMenuItem* level) {
        String text;
        for (int i = 0; i < level->Count(); ++i) {
            TMenuItem* item = level->Items(i);
            text += (i ? "|" : "") + item->Caption();
            if (item->Count()) text += "[" + Captions(item) + "]";
        }
        return text;
    }
    // An empty level counts 0 and a level of leaves counts 1. "Games[Solitaire]" at the top makes
    // the top level 2 deep.
    static int Depth(TMenuItem* level) {
        int deepest = 0;
        for (int i = 0; i < level->Count(); ++i) deepest = std::max(deepest, Depth(level->Items(i)));
        return level->Count() ? deepest + 1 : 0;
    }
    // Searches only the direct children of the given level, returns the first exact caption match
    // and returns nullptr if none matches.
    static TMenuItem* Find(TMenuItem* level, const String& caption) {
        for (int i = 0; i < level->Count(); ++i)
            if (level->Items(i)->Caption() == caption) return level->Items(i);
        return nullptr;
    }

    TForm* form;
    std::vector<String> links;
};

// The start menu lists .lnk and .pif files in case-insensitive name order, with folders mixed
// among files. A caption drops only the last extension, so My.Tool keeps its dot. Readme.txt,
// notes.LNK and the folder link Up.lnk do not appear.
TEST_F(ShellMenuTest, StartMenuShowsShortcutsAndFoldersWithTheirIcons) {
    Touch("C:\\WINDOWS\\Start Menu\\Games\\Solitaire.lnk");
    Touch("C:\\WINDOWS\\Start Menu\\Readme.txt");
    TShellLinkData notepadLink;
    notepadLink.Path = "C:\\WINDOWS\\NOTEPAD.EXE";
    Touch(notepadLink.Path);
    ASSERT_TRUE(WriteShellLink("C:\\WINDOWS\\Start Menu\\Notepad.lnk", notepadLink));
    Touch("C:\\WINDOWS\\Start Menu\\My.Tool.lnk");
    Touch("C:\\WINDOWS\\Start Menu\\notes.LNK");
    Touch("C:\\WINDOWS\\Start Menu\\dos.pif");
    // Up.lnk is a directory link back to Start Menu itself. It is absent from the captions, so it
    // is neither listed nor followed.
    Link("C:\\WINDOWS\\Start Menu\\Up.lnk", "C:\\WINDOWS\\Start Menu");
    auto* button = AddButton<TKAStartMenuBtn>();
    form->Show();
    gui::Settle();
    TMenuItem* items = button->Menu()->Items();
    EXPECT_EQ(Captions(items), "dos|Games[Solitaire]|My.Tool|Notepad|Programs[StartUp]");
    // The popup menu is the same object, so a right click shows the same items.
    EXPECT_EQ(button->PopupMenu(), button->Menu());
    TMenuItem* notepad = Find(items, "Notepad");
    ASSERT_NE(notepad, nullptr);
    // The hint holds the full Windows path of the link file, and that path is what a click
    // reports.
    EXPECT_EQ(notepad->Hint(), "C:\\WINDOWS\\Start Menu\\Notepad.lnk");
    ASSERT_TRUE(notepad->HasBitmap());
    EXPECT_EQ(notepad->Bitmap()->Width(), 32);
    EXPECT_EQ(notepad->Bitmap()->Height(), 32);
    // A shortcut shows the box of the shortcut arrow in its lower left corner; a file that only
    // has the name of one is a plain document.
    EXPECT_EQ(notepad->Bitmap()->Canvas()->Pixels(0, 25), clBlack);
    EXPECT_EQ(notepad->Bitmap()->Canvas()->Pixels(16, 15), clWhite);
    EXPECT_EQ(Find(items, "My.Tool")->Bitmap()->Canvas()->Pixels(0, 25), clWhite);
    EXPECT_EQ(Find(items, "My.Tool")->Bitmap()->Canvas()->Pixels(6, 15), clBlack);
    EXPECT_FALSE(Find(items, "Games")->HasBitmap());

    gui::Click(button);
    TMenuWindow* open = button->Menu()->Window();
    ASSERT_NE(open, nullptr);
    TRect r = open->ItemRect(notepad);
    // Clicks 40 pixels into the item, at its vertical middle, inside the open menu window.
    gui::Click(open, r.Left + 40, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(links, (std::vector<String>{"C:\\WINDOWS\\Start Menu\\Notepad.lnk"}));
}

// The recent menu takes every file whatever its extension, including NODOT. Docs/Back links to
// Recent, yet Docs holds only Letter, so the link is not followed. The 20-deep chain under Deep is
// cut at MaxDepth levels.
TEST_F(ShellMenuTest, RecentMenuTakesEveryFileAndNeverFollowsAFolderLink) {
    Touch("C:\\WINDOWS\\Recent\\Readme.txt");
    Touch("C:\\WINDOWS\\Recent\\NODOT");
    Touch("C:\\WINDOWS\\Recent\\Docs\\Letter.doc");
    Link("C:\\WINDOWS\\Recent\\Docs\\Back", "C:\\WINDOWS\\Recent");
    String deep = "C:\\WINDOWS\\Recent\\Deep";
    for (int i = 0; i < 20; ++i) deep += "\\" + std::to_string(i);
    Touch(deep + "\\bottom.txt");
    auto* button = AddButton<TKARecentMenuBtn>();
    form->Show();
    gui::Settle();
    TMenuItem* items = button->Menu()->Items();
    String captions = Captions(items);
    // Deep sorts first, and its chain has one child per level, so its first "]|" is where its
    // brackets close. Everything after that is the rest of the top level.
    EXPECT_EQ(captions.substr(captions.find("]|") + 2), "Docs[Letter]|NODOT|Readme");
    EXPECT_EQ(Depth(items), TKAShellMenuButton::MaxDepth) << "folder levels";
    EXPECT_EQ(Find(items, "NODOT")->Hint(), "C:\\WINDOWS\\Recent\\NODOT");
}

// Only files ending in .cpl, in any case, directly in SYSTEM become items, named after the file
// without its extension. net.cpl is a folder, so neither it nor the file inside it appears. The
// touched files are not real libraries, which is how the test shows they are named without being
// loaded.
TEST_F(ShellMenuTest, ControlPanelNamesAppletsAfterTheirFilesWithoutLoadingThem) {
    Touch("C:\\WINDOWS\\SYSTEM\\desk.cpl");
    Touch("C:\\WINDOWS\\SYSTEM\\Main.CPL");
    Touch("C:\\WINDOWS\\SYSTEM\\mouse.txt");
    Touch("C:\\WINDOWS\\SYSTEM\\net.cpl\\inside.cpl");
    auto* button = AddButton<TKAControlPanel>();
    form->Show();
    gui::Settle();
    TMenuItem* items = button->Menu()->Items();
    EXPECT_EQ(Captions(items), "desk|Main");
    EXPECT_EQ(items->Items(1)->Hint(), "C:\\WINDOWS\\SYSTEM\\Main.CPL");
}

// The button sits on a tab sheet inside a page control at (30, 40), and the form is moved after it
// is shown. The menu's top left must still equal the button's bottom left in screen coordinates at
// the moment of the click.
TEST_F(ShellMenuTest, MenuDropsBelowTheButtonWhereverItsFormAndContainerAre) {
    auto* pages = new TPageControl(form);
    pages->SetParent(form);
    pages->SetBounds(30, 40, 300, 200);
    auto* sheet = new TTabSheet(form);
    sheet->SetPageControl(pages);
    auto* button = AddButton<TKAStartMenuBtn>(sheet);
    form->Show();
    gui::Settle();
    form->SetBounds(160, 130, 400, 300);
    gui::Settle();
    gui::Click(button);
    TMenuWindow* open = button->Menu()->Window();
    ASSERT_NE(open, nullptr);
    TPoint below = button->ClientToScreen({0, button->Height()});
    EXPECT_EQ(Point(open->Left(), open->Top()), below);
}

// Frees the button it watches when told to, from inside the loop.
class Destroyer : public TWinControl {
public:
    // A private message number, posted once by the test.
    static constexpr uint32_t Message = WM_USER + 77;
    using TWinControl::TWinControl;
    TKAShellMenuButton* Victim = nullptr;
    // Starts at -1, so a message that never arrives shows up as a failure.
    int EntriesRead = -1;

protected:
    // Messages other than its own pass through to TWinControl. Its own message records how many
    // entries the menu holds, frees the button and clears Victim so the test can see that it ran.
    void WndProc(TMessage& m) override {
        if (m.Msg != Message) return TWinControl::WndProc(m);
        EntriesRead = Victim->Menu()->Items()->Count();
        delete Victim;
        Victim = nullptr;
    }
};

// Eight files give the reading many entries. The message arrives after the first entry has been
// read, and the test checks that only one entry was read and that the freed button is gone from
// the form's components.
TEST_F(ShellMenuTest, ButtonDestroyedWhileItsMenuIsReadStopsTheReading) {
    for (char c = 'a'; c <= 'h'; ++c) Touch(String("C:\\WINDOWS\\Recent\\") + c + ".txt");
    auto* button = AddButton<TKARecentMenuBtn>();
    auto* destroyer = new Destroyer(form);
    destroyer->Victim = button;
    form->Show();
    // Runs while the menu is being read, after its first entry.
    Application->PostMessage(destroyer, Destroyer::Message);
    gui::Settle();
    EXPECT_EQ(destroyer->Victim, nullptr);
    EXPECT_EQ(destroyer->EntriesRead, 1);
    for (int i = 0; i < form->ComponentCount(); ++i)
        EXPECT_EQ(dynamic_cast<TKAShellMenuButton*>(form->Components(i)), nullptr);
}

// The folder is read when the button's window is created. A file added afterwards appears only
// after RecreateWnd builds the window again.
TEST_F(ShellMenuTest, WindowCreatedAgainReadsTheFolderAgain) {
    Touch("C:\\WINDOWS\\Recent\\one.txt");
    auto* button = AddButton<TKARecentMenuBtn>();
    form->Show();
    gui::Settle();
    EXPECT_EQ(Captions(button->Menu()->Items()), "one");
    Touch("C:\\WINDOWS\\Recent\\two.txt");
    gui::Settle();
    EXPECT_EQ(Captions(button->Menu()->Items()), "one") << "files added later wait for a new window";
    button->RecreateWnd();
    gui::Settle();
    EXPECT_EQ(Captions(button->Menu()->Items()), "one|two");
}

// ---- the magnifier ---------------------------------------------------------------------------

class ZoomProbe : public TKAZoom {
public:
    using TKAZoom::Timer;
    using TKAZoom::TKAZoom;
    using TKAZoom::ZoomImage;

    // Reads a pixel of the magnifier's picture, not of the screen.
    TColor Shown(int x, int y) { return ZoomImage->Picture()->Bitmap()->Canvas()->Pixels(x, y); }
    // Fills the picture with a colour no screen shows, so that a copy over it is seen.
    void Mark() {
        TCanvas* canvas = ZoomImage->Picture()->Bitmap()->Canvas();
        canvas->Brush()->SetColor(Marker);
        canvas->FillRect(Rect(0, 0, Width(), Height()));
    }
    // Only pixel (0, 0) is checked, which is enough because a copy covers the whole picture.
    bool Copied() { return Shown(0, 0) != Marker; }
    static constexpr TColor Marker = RGB(1, 2, 3);
};

// The magnifier has no parent and starts at zoom level 50.
class ZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        zoom = new ZoomProbe(nullptr);
        zoom->SetZoomLevel(50);
    }
    void TearDown() override { delete zoom; }

    // A known window at the screen's top left on a grey desktop, drawn on the screen itself: each
    // of the window's pixels tells where it is.
    static TColor Known(int x, int y) {
        // Inside the 60 by 60 window, red is 4x and green is 4y, at most 59 × 4 = 236 so they fit
        // a byte, and blue is 0x40. Point (10, 5) gives RGB(40, 20, 0x40). Every point outside the
        // window is grey 128.
        return x < 60 && y < 60 ? RGB(uint8_t(x * 4), uint8_t(y * 4), 0x40) : TColor(RGB(128, 128, 128));
    }
    static void DrawKnownScreen() {
        HDC dc = GetDC(nullptr);
        TCanvas* screen = TCanvas::FromHandle(dc);
        screen->Brush()->SetColor(Known(100, 100));
        // Grey fills 200 by 200 first, so the area around the window is known too; then the window
        // is drawn pixel by pixel.
        screen->FillRect(Rect(0, 0, 200, 200));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) screen->SetPixels(x, y, Known(x, y));
        ReleaseDC(nullptr, dc);
    }
    // Whether the magnifier shows the screen area from (left, top) at twice its size.
    bool ShowsTwiceFrom(int left, int top) {
        // At level 50 the 100 by 100 picture shows a 50 by 50 area, each screen pixel as a 2 by 2
        // block, so picture pixel (x, y) must equal Known(left + x / 2, top + y / 2).
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (zoom->Shown(x, y) != Known(left + x / 2, top + y / 2)) return false;
        return true;
    }

    ZoomProbe* zoom;
};

TEST_F(ZoomTest, CopiesTheAreaAroundThePointerKeptOnTheScreen) {
    DrawKnownScreen();
    SetCursorPosition({10, 10});
    zoom->TimerTick(nullptr);
    // With the pointer at (10, 10), a 50-wide area would start at (-15, -15), so it is pushed back
    // to (0, 0).
    EXPECT_TRUE(ShowsTwiceFrom(0, 0));  // the centre moves to (25, 25)
    SetCursorPosition({40, 30});
    zoom->TimerTick(nullptr);
    // (40, 30) minus half of 50 gives (15, 5), which lies wholly on the screen.
    EXPECT_TRUE(ShowsTwiceFrom(15, 5));
}

// A tick with the same pointer and the same size copies nothing. A resize resizes the image and
// its bitmap to the new width and copies again.
TEST_F(ZoomTest, CopiesOnlyWhenThePointerMovedOrTheControlResized) {
    SetCursorPosition({10, 10});
    zoom->TimerTick(nullptr);
    zoom->Mark();
    zoom->TimerTick(nullptr);
    EXPECT_FALSE(zoom->Copied());
    zoom->SetWidth(80);
    EXPECT_EQ(zoom->ZoomImage->Width(), 80);
    EXPECT_EQ(zoom->ZoomImage->Picture()->Bitmap()->Width(), 80);
    EXPECT_TRUE(zoom->Copied());
}

TEST_F(ZoomTest, LevelsOutsideOneToTheScreenAreClamped) {
    // The level is the side of the source area, centred on the pointer and kept on the screen.
    // Level 100 at (10, 10) would start at (-40, -40) and is moved to (0, 0). Levels 0 and -40
    // both give the 2 by 2 area (9, 9)-(11, 11), and 5000 is cut to the whole 1024 by 768 screen.
    const struct {
        int level;
        TRect area;
    } cases[] = {
        {100, Rect(0, 0, 100, 100)},  {50, Rect(0, 0, 50, 50)},       {200, Rect(0, 0, 200, 200)},
        {0, Rect(9, 9, 11, 11)},      {-40, Rect(9, 9, 11, 11)},      {5000, Rect(0, 0, 1024, 768)},
    };
    for (const auto& c : cases) {
        zoom->SetZoomLevel(c.level);
        EXPECT_EQ(zoom->SourceRect({10, 10}, {1024, 768}), c.area) << c.level;
    }
    zoom->SetZoomLevel(100);
    // Near the bottom right corner the area is pushed back so its right and bottom edges lie on
    // the screen's: 1024 - 100 = 924 and 768 - 100 = 668.
    EXPECT_EQ(zoom->SourceRect({1020, 740}, {1024, 768}), Rect(924, 668, 1024, 768));
}

// Delay sets the timer interval, and no copy happens before a full interval has elapsed.
// SetActive(false) disables the timer, so even a moved pointer and a long wait copy nothing.
TEST_F(ZoomTest, ActiveAndDelayDriveTheTimer) {
    zoom->SetDelay(300);
    EXPECT_EQ(zoom->Timer->Interval(), 300u);
    zoom->Mark();
    SetCursorPosition({10, 10});
    gui::AdvanceTime(200);
    EXPECT_FALSE(zoom->Copied());
    gui::AdvanceTime(100);
    EXPECT_TRUE(zoom->Copied());
    zoom->SetActive(false);
    EXPECT_FALSE(zoom->Timer->Enabled());
    zoom->Mark();
    SetCursorPosition({500, 500});
    gui::AdvanceTime(1000);
    EXPECT_FALSE(zoom->Copied());
}

// ---- the page together -----------------------------------------------------------------------

TEST_F(ShellMenuTest, PageOfTheComponentsDrawsEachInItsPlace) {
    Touch("C:\\WINDOWS\\Start Menu\\Notepad.lnk");
    form->SetBounds(0, 0, 560, 330);
    form->SetCaption("KA Controls");
    int left = 10;
    // The three buttons are laid out 120 pixels apart. Each caption is the class name without its
    // first letter plus "1", so TKAStartMenuBtn becomes "KAStartMenuBtn1".
    for (TKAShellMenuButton* b : std::initializer_list<TKAShellMenuButton*>{
             AddButton<TKAStartMenuBtn>(), AddButton<TKARecentMenuBtn>(), AddButton<TKAControlPanel>()}) {
        b->SetBounds(left, 10, 110, 25);
        b->SetCaption(b->ClassName().substr(1) + "1");
        left += 120;
    }
    // The parent is set before the bounds. The lambda returns the control with its own type, so
    // the slider and the magnifier can be configured afterwards.
    auto place = [this](auto* control, int l, int t, int w, int h) {
        control->SetParent(form);
        control->SetBounds(l, t, w, h);
        return control;
    };
    place(new TKAClock(form), 10, 50, 119, 50);
    place(new TKAGammaPanel(form), 480, 10, 65, 250);
    auto* slider = place(new TKASlider(form), 10, 120, 191, 11);
    slider->SetPosition(40);
    place(new TKAGradientCaption(form), 10, 150, 285, 30);
    auto* zoom = place(new ZoomProbe(form), 330, 120, 100, 100);
    zoom->SetZoomLevel(50);
    form->Show();
    // The pointer rests on the slider, and a second of virtual time lets the clock and the
    // magnifier timers run before the screenshot.
    SetCursorPosition(slider->ClientToScreen({100, 5}));
    gui::AdvanceTime(1000);
    gui::SaveScreenshot(form, ::testing::TempDir() + "ka-controls.png");

    // Position 40 × 1.65 = 66, so the thumb starts at (66, 1). Its skin pixel (3, 3) must
    // therefore show at (69, 4).
    EXPECT_PIXEL(slider, 66 + 3, 1 + 3, slider->ImageThumb()->Canvas()->Pixels(3, 3));  // 40 × 1.65
    EXPECT_PIXEL(zoom, 50, 50, zoom->Shown(50, 50)) << "the magnifier shows its picture";
}

}  // namespace
