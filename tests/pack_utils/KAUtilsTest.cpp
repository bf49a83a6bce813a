// System utilities: special folders from the registry and the system, shortcut files, the taskbar, the unit mutex.
#include <unistd.h>
#include <algorithm>
#include "KAUtils.h"
#include "PlatformFixture.h"
#include "core/TypInfo.h"
#include "platform/FileSys.h"
#include "platform/ShellLink.h"
#include "platform/WinApi.h"
#include "streaming/FormReader.h"

namespace fs = std::filesystem;

// Lets the tests see where written property values go; registered so a form file can name it.
class TDirectoriesProbe : public TKADirectories {
public:
    using TKADirectories::TKADirectories;
    using TKADirectories::FIgnored;
};

namespace {

// Registration runs during static initialisation, before any test. It lets the form reader create
// a TDirectoriesProbe from its class name in the form-file test.
const bool probeRegistered = RegisterClass<TDirectoriesProbe, TKADirectories>().Done();

// OpenKey is asked to create the key if it is missing. A failed ASSERT here returns only from this
// helper, not from the calling test.
void WriteShellFolder(const String& name, const String& value) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(ShellFoldersKey, true));
    reg.WriteString(name, value);
}

// ---- TKADirectories --------------------------------------------------------------------------------

using DirectoriesTest = PlatformTest;

// Fifteen properties are each read back exactly as stored, with or without a final backslash. The
// value name can differ from the property name, as StartMenu reads "Start Menu". Writing a
// property changes nothing that is read back; the written string ends up in FIgnored.
TEST_F(DirectoriesTest, RegistryFoldersReadAsStoredWhateverIsWritten) {
    // Property, value name, stored value: some with a final backslash, some without.
    const struct {
        const char *Property, *Value, *Stored;
    } cases[] = {
        {"ApplicationData", "AppData", "C:\\Data\\App\\"}, {"Cache", "Cache", "C:\\Cache"},
        {"Cookies", "Cookies", "C:\\Cookies\\"},           {"Desktop", "Desktop", "D:\\Desk"},
        {"Favorites", "Favorites", "C:\\Fav\\"},           {"Fonts", "Fonts", "C:\\Fonts"},
        {"History", "History", "C:\\Hist\\"},              {"NetHood", "NetHood", "C:\\Net"},
        {"Personal", "Personal", "C:\\Mine\\"},            {"Programs", "Programs", "C:\\Progs"},
        {"Recent", "Recent", "C:\\Recent\\"},              {"SendTo", "SendTo", "C:\\Send"},
        {"StartMenu", "Start Menu", "C:\\Start Menu\\"},   {"Startup", "Startup", "C:\\Boot"},
        {"Templates", "Templates", "C:\\New\\"},
    };
    TDirectoriesProbe dirs(nullptr);
    for (const auto& c : cases) WriteShellFolder(c.Value, c.Stored);  // after construction: nothing is cached
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Property);
        const TPropInfo* prop = GetPropInfo(&dirs, c.Property);
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->GetStr(&dirs), c.Stored);
        prop->SetStr(&dirs, "Z:\\Assigned");
        EXPECT_EQ(prop->GetStr(&dirs), c.Stored);
        EXPECT_EQ(dirs.FIgnored, "Z:\\Assigned");
    }
    // The direct setter behaves like the property write: the read still comes from the registry,
    // and the new text goes to FIgnored.
    dirs.SetDesktop("Q:\\Code");
    EXPECT_EQ(dirs.Desktop(), "D:\\Desk");
    EXPECT_EQ(dirs.FIgnored, "Q:\\Code");
}

// OpenKey is called without create, so the key must already exist. An integer value reads as
// empty, an expandable string comes back unexpanded, and a deleted value reads as empty. Programs
// keeps the value that was present beforehand.
TEST_F(DirectoriesTest, UnreadableValuesReadAsEmpty) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(ShellFoldersKey, false));
        reg.WriteInteger("Desktop", 7);
        reg.WriteExpandString("Personal", "%USERPROFILE%\\Documents");
        reg.DeleteValue("Recent");
    }
    TKADirectories dirs(nullptr);
    EXPECT_EQ(dirs.Desktop(), "") << "a number is not a folder";
    EXPECT_EQ(dirs.Personal(), "%USERPROFILE%\\Documents") << "returned unexpanded";
    EXPECT_EQ(dirs.Recent(), "");
    EXPECT_EQ(dirs.Programs(), "C:\\WINDOWS\\Start Menu\\Programs");

    // After the whole key is deleted, the folders that were still readable above also read as
    // empty.
    TRegistry reg;
    ASSERT_TRUE(reg.DeleteKey(ShellFoldersKey));
    TKADirectories withoutKey(nullptr);
    EXPECT_EQ(withoutKey.Programs(), "");
    EXPECT_EQ(withoutKey.StartMenu(), "");
}

// The system answers come back in their own form: the Windows and system folders have no final
// backslash, while the temporary path has one. The current directory is the test root in Windows
// form. Both setters only store their text in FIgnored.
TEST_F(DirectoriesTest, SystemPathsComeAsTheSystemGivesThem) {
    TDirectoriesProbe dirs(nullptr);
    dirs.SetWindowsDirectory("X:\\");
    dirs.SetTempPath("X:\\");
    EXPECT_EQ(dirs.WindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(dirs.SystemDirectory(), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(dirs.TempPath(), "C:\\WINDOWS\\TEMP\\");
    EXPECT_EQ(dirs.CurrentDirectory(), WindowsPath(Root()));
    EXPECT_EQ(dirs.FIgnored, "X:\\");
}

// Each of the twelve segments adds 33 or 34 characters, about 400 in all. This makes the current
// directory far longer than 250 characters, and the whole path must still come back.
TEST_F(DirectoriesTest, CurrentDirectoryLongerThanTheBufferIsReadWhole) {
    TKADirectories dirs(nullptr);
    ASSERT_EQ(dirs.TempPath(), "C:\\WINDOWS\\TEMP\\");  // leaves a path in the shared buffer
    String deep = Root();
    for (int i = 0; i < 12; ++i) deep += "/folder-with-a-rather-long-name-" + std::to_string(i);
    fs::create_directories(deep);
    ASSERT_EQ(chdir(deep.c_str()), 0);
    String expected = WindowsPath(deep);
    ASSERT_GT(expected.size(), 250u);
    EXPECT_EQ(dirs.CurrentDirectory(), expected);
}

// The form file writes Desktop and then TempPath, yet both reads still return the system values.
// FIgnored holds TempPath's text because that was the last value streamed.
TEST_F(DirectoriesTest, PropertiesFromAFormFileOnlyReachTheIgnoredField) {
    TComponent root(nullptr);
    ReadComponentFromText(&root,
                          "object Root: TComponent\n"
                          "  object Dirs: TDirectoriesProbe\n"
                          "    Desktop = 'C:\\Design Time\\Desktop'\n"
                          "    TempPath = 'C:\\Design Time\\Temp\\'\n"
                          "  end\n"
                          "end\n");
    auto* dirs = dynamic_cast<TDirectoriesProbe*>(root.FindComponent("Dirs"));
    ASSERT_NE(dirs, nullptr);
    EXPECT_EQ(dirs->Desktop(), "C:\\WINDOWS\\Desktop");
    EXPECT_EQ(dirs->TempPath(), "C:\\WINDOWS\\TEMP\\");
    EXPECT_EQ(dirs->FIgnored, "C:\\Design Time\\Temp\\");
}

// ---- TKACreateShortcut -----------------------------------------------------------------------------

class ShortcutTest : public PlatformTest {
protected:
    // CoInitialize must return S_OK, not S_FALSE, so each test starts with COM freshly initialised
    // on this thread. The shortcut target file is created under drive C.
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        WriteFile(DriveC() + "/Program Files/KA Pack/readme.txt", "read me");
    }
    // COM is released before the base teardown, the reverse of the order in SetUp.
    void TearDown() override {
        CoUninitialize();
        PlatformTest::TearDown();
    }

    String Programs() const { return DriveC() + "/WINDOWS/Start Menu/Programs"; }
    // Every .lnk file anywhere in the prefix or the test folder.
    std::vector<String> LinkFiles() const {
        std::vector<String> found;
        for (const auto& entry : fs::recursive_directory_iterator(Root()))
            if (entry.path().extension() == ".lnk") found.push_back(entry.path().string());
        return found;
    }

    // This member is built when the fixture is constructed, before SetUp calls CoInitialize.
    TKACreateShortcut shortcut{nullptr};
};

// Each method must write exactly one link, at the expected path. Its target is the full Windows
// path, and its working directory is the target's folder with a final backslash. A bare target is
// expanded against the current directory and gets no working directory. Giving a folder with or
// without a final backslash leads to the same file.
TEST_F(ShortcutTest, EachMethodWritesItsFileWithTargetArgumentsAndWorkingDirectory) {
    const String target = "C:\\Program Files\\KA Pack\\readme.txt", dir = "C:\\Program Files\\KA Pack\\";
    const struct {
        const char* Name;
        std::function<void(TKACreateShortcut&)> Create;
        String File;  // host path, below the test folder
        String Target, WorkingDirectory;
    } cases[] = {
        {"start menu, group", [&](auto& s) { s.CreateStartMenuShortcut("KA Pack", target, "/x \"a b\"", "Read me"); },
         "prefix/drive_c/WINDOWS/Start Menu/Programs/KA Pack/Read me.lnk", target, dir},
        {"start menu, no group", [&](auto& s) { s.CreateStartMenuShortcut("", target, "", "Read me"); },
         "prefix/drive_c/WINDOWS/Start Menu/Programs/Read me.lnk", target, dir},
        {"desktop", [&](auto& s) { s.CreateDesktopShortcut(target, "-v", "Read me"); },
         "prefix/drive_c/WINDOWS/Desktop/Read me.lnk", target, dir},
        {"folder with backslash", [&](auto& s) { s.CreateShortcut(target, "", "Read me", "C:\\Program Files\\"); },
         "prefix/drive_c/Program Files/Read me.lnk", target, dir},
        {"folder without backslash", [&](auto& s) { s.CreateShortcut(target, "", "Read me", "C:\\Program Files"); },
         "prefix/drive_c/Program Files/Read me.lnk", target, dir},
        {"current folder, bare target", [&](auto& s) { s.CreateShortcut("notes.txt", "", "Notes", ""); },
         "Notes.lnk", ExpandWindowsPath("notes.txt"), ""},
    };
    // The lnkinfo tool is optional. When it is installed, its output is a second reader of each
    // link: the working-directory line appears only when one is set, and arguments are checked
    // only when stored.
    const bool haveLnkinfo = !CommandOutput("command -v lnkinfo").empty();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Create(shortcut);
        ASSERT_EQ(LinkFiles(), std::vector<String>{Root() + "/" + c.File});
        TShellLinkData link;
        ASSERT_TRUE(ReadShellLink(Root() + "/" + c.File, link));
        EXPECT_EQ(link.Path, c.Target);
        EXPECT_EQ(link.WorkingDirectory, c.WorkingDirectory);
        if (haveLnkinfo) {
            String info = CommandOutput("lnkinfo '" + Root() + "/" + c.File + "' 2>&1");
            EXPECT_NE(info.find("Local path\t\t\t: " + c.Target), String::npos) << info;
            EXPECT_EQ(info.find("Working directory\t\t: " + c.WorkingDirectory + "\n") != String::npos,
                      !c.WorkingDirectory.empty())
                << info;
            if (!link.Arguments.empty()) {
                EXPECT_NE(info.find("Command line arguments\t\t: " + link.Arguments + "\n"), String::npos) << info;
            }
        }
        // Removing the link keeps the count at one for the next case. The KA Pack group folder
        // made by the first case stays in place.
        fs::remove(Root() + "/" + c.File);
    }
    TShellLinkData link;
    // The KA Pack folder still exists from the loop. The quoted argument is stored verbatim.
    shortcut.CreateStartMenuShortcut("KA Pack", target, "/x \"a b\"", "Read me");
    ASSERT_TRUE(ReadShellLink(Programs() + "/KA Pack/Read me.lnk", link)) << "an existing group folder is fine";
    EXPECT_EQ(link.Arguments, "/x \"a b\"");
}

TEST_F(ShortcutTest, ShortcutsThatCannotBePlacedAreLeftOutSilently) {
    const String target = "C:\\Program Files\\KA Pack\\readme.txt";
    // A group of two levels is made one level at a time: the missing middle folder stops it.
    EXPECT_NO_THROW(shortcut.CreateStartMenuShortcut("Missing\\Group", target, "", "Read me"));
    EXPECT_FALSE(fs::exists(Programs() + "/Missing"));
    // The target folder does not exist. The call must not throw, and it must write no link.
    EXPECT_NO_THROW(shortcut.CreateShortcut(target, "", "Read me", "C:\\No Such Folder"));
    // Names that would lead out of their folder.
    shortcut.CreateStartMenuShortcut("..\\..\\..", target, "", "Escaped");
    shortcut.CreateStartMenuShortcut("KA Pack", target, "", "..\\..\\Escaped");
    shortcut.CreateDesktopShortcut(target, "", "..\\Escaped");
    shortcut.CreateShortcut(target, "", "..\\Escaped", "C:\\Program Files");
    shortcut.CreateShortcut(target, "", "C:\\Escaped", "C:\\Program Files");
    // None of the five names above left a link anywhere under the root.
    EXPECT_EQ(LinkFiles(), std::vector<String>{});

    // Without the folders in the registry nothing lands at the root of the current drive.
    ASSERT_TRUE(SetCurrentDir("C:\\Program Files"));
    // The Programs value is removed and Desktop becomes an integer, so both folders read as empty.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(ShellFoldersKey, false));
    reg.DeleteValue("Programs");
    reg.WriteInteger("Desktop", 1);
    EXPECT_NO_THROW(shortcut.CreateStartMenuShortcut("Group", target, "", "Read me"));
    EXPECT_NO_THROW(shortcut.CreateDesktopShortcut(target, "", "Read me"));
    EXPECT_FALSE(fs::exists(DriveC() + "/Group"));
    EXPECT_EQ(LinkFiles(), std::vector<String>{});
}

// With COM released, the call must raise EOleSysError with CO_E_NOTINITIALIZED. ADD_FAILURE does
// not stop the test, so the check on the folder and the closing CoInitialize still run, and the
// CoInitialize keeps TearDown's CoUninitialize balanced.
TEST_F(ShortcutTest, WithoutComTheErrorReachesTheCaller) {
    CoUninitialize();
    try {
        shortcut.CreateStartMenuShortcut("Group", "C:\\x.exe", "", "X");
        ADD_FAILURE() << "no error raised";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode(), CO_E_NOTINITIALIZED);
    }
    EXPECT_FALSE(fs::exists(Programs() + "/Group")) << "nothing is made before the link object exists";
    CoInitialize(nullptr);
}

// ---- TKATraybar ------------------------------------------------------------------------------------

// A stand-in taskbar: the start button, another button spelt in mixed case, and a window that is no button.
class TraybarTest : public ::testing::Test {
protected:
    // Destroying the taskbar window also destroys its three child windows.
    void TearDown() override {
        if (tray) DestroyWindow(tray);
    }
    // The taskbar is a Shell_TrayWnd with three children: a "Button" captioned Start, a clock, and
    // a "bUtToN" with no caption.
    void MakeTaskbar() {
        tray = CreateWindowHandle("Shell_TrayWnd", "", WS_VISIBLE, 0, nullptr, nullptr);
        start = CreateWindowHandle("Button", "Start", WS_CHILD | WS_VISIBLE, 0, tray, nullptr);
        clock = CreateWindowHandle("TrayClockWClass", "", WS_CHILD | WS_VISIBLE, 0, tray, nullptr);
        mixed = CreateWindowHandle("bUtToN", "", WS_CHILD | WS_VISIBLE, 0, tray, nullptr);
    }
    static bool Shown(HWND window) { return GetWindowLong(window, GWL_STYLE) & WS_VISIBLE; }
    // Visibility of the taskbar, the start button, the clock and the mixed-case button.
    std::vector<bool> State() const { return {Shown(tray), Shown(start), Shown(clock), Shown(mixed)}; }

    HWND tray = nullptr, start = nullptr, clock = nullptr, mixed = nullptr;
};

using Visible = std::vector<bool>;

// HideStartButton hides both button children whatever their class spelling or caption, and it
// leaves the clock visible. Destroying the component shows all four windows again, including those
// it never hid.
TEST_F(TraybarTest, HiddenPartsAreShownAgainWhenTheComponentGoes) {
    MakeTaskbar();
    auto bar = std::make_unique<TKATraybar>(nullptr);
    bar->HideStartButton();
    EXPECT_EQ(State(), (Visible{true, false, true, false})) << "every BUTTON child in any case, nothing else";
    bar->HideTraybar();
    EXPECT_EQ(State(), (Visible{false, false, true, false}));
    bar.reset();
    EXPECT_EQ(State(), (Visible{true, true, true, true}));
}

// Showing windows that are already visible changes nothing. Hiding twice and then showing once
// leaves the taskbar visible, so hide calls are not counted.
TEST_F(TraybarTest, NoVisibilityIsRemembered) {
    MakeTaskbar();
    TKATraybar bar(nullptr);
    bar.ShowTraybar();
    bar.ShowStartButton();
    EXPECT_EQ(State(), (Visible{true, true, true, true}));
    bar.HideTraybar();
    bar.HideTraybar();
    bar.ShowTraybar();
    EXPECT_TRUE(Shown(tray)) << "hiding twice and showing once leaves it visible";
}

// The component is built before the taskbar exists, so HideTraybar finds no window and the taskbar
// stays visible. HideStartButton looks for the buttons at the time of the call and hides both.
TEST_F(TraybarTest, TheTaskbarIsFoundOnceTheStartButtonEveryTime) {
    TKATraybar bar(nullptr);  // no taskbar yet
    MakeTaskbar();
    bar.HideTraybar();
    bar.HideStartButton();
    EXPECT_EQ(State(), (Visible{true, false, true, false}));
}

// With no taskbar window, all four calls and the destruction must complete without throwing.
TEST_F(TraybarTest, WithoutATaskbarNothingHappens) {
    auto bar = std::make_unique<TKATraybar>(nullptr);
    EXPECT_NO_THROW({
        bar->HideTraybar();
        bar->HideStartButton();
        bar->ShowTraybar();
        bar->ShowStartButton();
        bar.reset();
    });
}

// ---- the unit ----------------------------------------------------------------------------------------

TEST(KAUtilsUnit, HoldsItsMutexFromStartUp) {
    // The start-up prefix: the one in use before any test chose another.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "VCLKAThreadMutex");
    // CreateMutexA on a name that is already taken returns a handle to the existing mutex and sets
    // ERROR_ALREADY_EXISTS, which shows the unit created it at start-up. Only this extra handle is
    // closed.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(mutex);
}

// The KA Utils page holds exactly three classes, and their methods can be found by name.
// TKADirectories adds 19 properties to those of TComponent: the 15 registry folders plus the
// Windows, system, temporary and current directories.
TEST(KAUtilsUnit, ComponentsSitOnTheirPaletteWithTheirMethods) {
    std::vector<String> names;
    for (const TClassInfo* info : PaletteClasses("KA Utils")) names.push_back(info->Name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{"TKACreateShortcut", "TKADirectories", "TKATraybar"}));
    for (const char* method : {"CreateStartMenuShortcut", "CreateDesktopShortcut", "CreateShortcut"})
        EXPECT_NE(FindClass("TKACreateShortcut").FindMethod(method), nullptr) << method;
    for (const char* method : {"HideTraybar", "ShowTraybar", "HideStartButton", "ShowStartButton"})
        EXPECT_NE(FindClass("TKATraybar").FindMethod(method), nullptr) << method;
    EXPECT_EQ(FindClass("TKADirectories").Properties().size() - FindClass("TComponent").Properties().size(), 19u);
}

}  // namespace
