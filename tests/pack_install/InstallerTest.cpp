// The installer core: its owner, picture and full-screen mode, reading it from a form file, and the
// system's uninstall entry.
#include <gtest/gtest.h>
#include "ErrorText.h"
#include "KAInstall.h"
#include "KAUtils.h"
#include "PlatformFixture.h"
#include "core/TypInfo.h"
#include "platform/WinApi.h"
#include "streaming/FormReader.h"
#include "testing/GuiDriver.h"

namespace {

class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The GUI driver is reset before any window is made, so state left by an earlier test does
        // not reach this one.
        gui::Reset();
        host = std::make_unique<TForm>(nullptr);
        // These bounds are what MaximizedWhileDesignedOnlyStoresTheValue expects to find
        // unchanged: 40,30 plus 500x400 gives the rect 40,30,540,430.
        host->SetBounds(40, 30, 500, 400);
        host->Show();
    }

    // Installers created with this form as owner are not deleted by the tests that make them with
    // new; they go when the unique_ptr frees the host.
    std::unique_ptr<TForm> host;
};

TEST_F(InstallerTest, OnlyAFormMayOwnIt) {
    TComponent dataModule(nullptr);
    // Both a null owner and a plain component that is not a form must be refused with the same
    // message.
    for (TComponent* owner : {static_cast<TComponent*>(nullptr), &dataModule}) {
        // The installer exists only inside the lambda, so ErrorOf sees the constructor's exception
        // and returns its message.
        EXPECT_EQ(ErrorOf([&] { TKAInstaller installer(owner); }), "Owner must be of type TForm");
    }
    // Once the constructor has raised, the data module must not still list the half-made installer
    // among its components.
    EXPECT_EQ(dataModule.ComponentCount(), 0) << "the failed component left its owner";
    // A form owner is accepted; the installer made here is left to the host.
    EXPECT_EQ(ErrorOf([&] { new TKAInstaller(host.get()); }), "(nothing raised)");
}

TEST_F(InstallerTest, StartsWithThePictureResourceAndCopiesWhatIsWritten) {
    TKAInstaller installer(host.get());
    EXPECT_EQ(installer.ProgramName(), "");
    EXPECT_FALSE(installer.Maximized());
    // The default picture is 120x260; ThePictureAtTheLeftIsTheInstallResource relies on the same
    // size.
    ASSERT_EQ(installer.Picture()->Width(), 120);
    ASSERT_EQ(installer.Picture()->Height(), 260);

    auto given = std::make_unique<TBitmap>();
    given->SetSize(4, 3);
    given->Canvas()->SetPixels(1, 1, clRed);
    installer.SetPicture(given.get());
    // SetPicture keeps its own bitmap, a different object from the one passed in.
    EXPECT_NE(installer.Picture(), given.get());
    // Painting blue on the original and then freeing it must not reach the installer's bitmap,
    // which keeps width 4 and red at 1,1.
    given->Canvas()->SetPixels(1, 1, clBlue);
    given.reset();
    EXPECT_EQ(installer.Picture()->Width(), 4);
    EXPECT_EQ(gui::HexColor(installer.Picture()->Canvas()->Pixels(1, 1)), gui::HexColor(clRed));
}

// A host form that writes down how it looks each time its bounds change, with the stand-in taskbar.
class THostProbe : public TForm {
public:
    using TForm::TForm;
    // The base SetBounds runs first, so the line records the result of the change; nothing is
    // logged while tray is null.
    void SetBounds(int left, int top, int width, int height) override {
        TForm::SetBounds(left, top, width, height);
        if (!tray) return;
        // WS_CAPTION is a two-bit mask, so the == test counts a window with only one of its bits
        // as bare.
        bool caption = (GetWindowLong(Handle(), GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
        bool trayShown = GetWindowLong(tray, GWL_STYLE) & WS_VISIBLE;
        char line[160];
        // For the fixture's bounds with caption and taskbar shown, this writes "caption tray min
        // 0x0 at 40,30 size 500x400 normal"; snprintf cuts anything longer than the 160-byte
        // buffer.
        std::snprintf(line, sizeof line, "%s %s min %dx%d at %d,%d size %dx%d %s", caption ? "caption" : "bare",
                      trayShown ? "tray" : "notray", Constraints()->MinWidth(), Constraints()->MinHeight(), Left(),
                      Top(), Width(), Height(), WindowState() == wsMaximized ? "max" : "normal");
        log.push_back(line);
    }
    // Null until the test sets it, which keeps construction and the first Show out of the log.
    HWND tray = nullptr;
    std::vector<String> log;
};

TEST_F(InstallerTest, MaximizedHidesCaptionAndTaskbarAndGivesThemBack) {
    // A visible top-level window of class Shell_TrayWnd is made, for the installer to hide and
    // show again.
    HWND tray = CreateWindowHandle("Shell_TrayWnd", "", WS_VISIBLE, 0, nullptr, nullptr);
    THostProbe probe(nullptr);
    probe.SetBounds(40, 30, 500, 400);
    probe.Show();
    TKAInstaller installer(&probe);
    // The screen size is read once, and the expected logs are built from w and h.
    int w = Screen->Width(), h = Screen->Height();
    // Logging starts only here, so the first log entry belongs to SetMaximized(true).
    probe.tray = tray;

    installer.SetMaximized(true);
    // After the move the log is valid but unspecified, so it is cleared before SetMaximized(false)
    // is recorded.
    std::vector<String> trueSteps = std::move(probe.log);
    probe.log.clear();
    EXPECT_TRUE(installer.Maximized());
    EXPECT_FALSE(GetWindowLong(probe.Handle(), GWL_STYLE) & WS_CAPTION);
    EXPECT_FALSE(GetWindowLong(tray, GWL_STYLE) & WS_VISIBLE);
    // The form covers the whole screen from 0,0, for example 0,0,1024,768 on a 1024x768 screen.
    EXPECT_EQ(probe.BoundsRect(), Rect(0, 0, w, h));
    EXPECT_EQ(probe.WindowState(), wsMaximized);
    // Each change of bounds, in order: the taskbar and the caption go first, the frame follows them,
    // then the limits grow the form to the screen at 0, 0, and only then is it maximised.
    EXPECT_EQ(trueSteps, (std::vector<String>{
                             "bare notray min 0x0 at 40,30 size 500x401 normal",
                             "bare notray min 0x0 at 40,30 size 500x400 normal",
                             Format("bare notray min 0x%d at 40,30 size 500x%d normal", {h, h}),
                             Format("bare notray min 0x%d at 0,30 size 500x%d normal", {h, h}),
                             Format("bare notray min 0x%d at 0,0 size 500x%d normal", {h, h}),
                             Format("bare notray min %dx%d at 0,0 size %dx%d normal", {w, h, w, h}),
                             Format("bare notray min %dx%d at 0,0 size %dx%d max", {w, h, w, h}),
                         }));

    // Switching back must restore the caption, the taskbar and the normal state in the order the
    // second log lists.
    installer.SetMaximized(false);
    EXPECT_TRUE(GetWindowLong(probe.Handle(), GWL_STYLE) & WS_CAPTION);
    EXPECT_TRUE(GetWindowLong(tray, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(probe.WindowState(), wsNormal);
    // Back: the limits drop before the state is normal again; the taskbar and the caption come last.
    EXPECT_EQ(probe.log, (std::vector<String>{
                             Format("bare notray min %dx0 at 0,0 size %dx%d max", {w, w, h}),
                             Format("bare notray min %dx0 at 0,0 size %dx%d max", {w, w, h}),
                             Format("bare notray min %dx0 at 0,0 size %dx%d max", {w, w, h}),
                             Format("bare notray min 0x0 at 0,0 size %dx%d max", {w, h}),
                             Format("bare notray min 0x0 at 0,0 size %dx%d normal", {w, h}),
                             Format("caption tray min 0x0 at 0,0 size %dx%d normal", {w, h + 1}),
                             Format("caption tray min 0x0 at 0,0 size %dx%d normal", {w, h}),
                         }));
    // With tray null, any later bounds change, such as one made while the probe is destroyed, logs
    // nothing and reads no style from the destroyed window.
    probe.tray = nullptr;
    DestroyWindow(tray);
}

TEST_F(InstallerTest, MaximizedWhileDesignedOnlyStoresTheValue) {
    TKAInstaller installer(host.get());
    // With designing on, SetMaximized only records the value and leaves the host as it was.
    installer.SetDesigning(true);
    installer.SetMaximized(true);
    EXPECT_TRUE(installer.Maximized());
    // The fixture's bounds, unchanged: 40,30 with 500x400 gives 540,430.
    EXPECT_EQ(host->BoundsRect(), Rect(40, 30, 540, 430));
    EXPECT_TRUE(GetWindowLong(host->Handle(), GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(host->WindowState(), wsNormal);
}

TEST_F(InstallerTest, FreeingTheInstallerShowsTheTaskbarAgain) {
    HWND tray = CreateWindowHandle("Shell_TrayWnd", "", WS_VISIBLE, 0, nullptr, nullptr);
    auto* installer = new TKAInstaller(host.get());
    // Maximizing hides the taskbar; SetMaximized(false) is never called before the delete.
    installer->SetMaximized(true);
    ASSERT_FALSE(GetWindowLong(tray, GWL_STYLE) & WS_VISIBLE);
    // Freeing the installer alone is enough to make the taskbar visible again.
    delete installer;
    EXPECT_TRUE(GetWindowLong(tray, GWL_STYLE) & WS_VISIBLE);
    DestroyWindow(tray);
}

// A host whose form file holds an installer and pages, as the setup program's does.
class TFormHost : public TForm {
public:
    using TForm::TForm;
    // These fields are named as the objects in the form text, and registered below, so the reader
    // can store each created component in its field.
    TKAInstaller* KAInstaller1 = nullptr;
    TKAWelcome* KAWelcome1 = nullptr;
    TKAFinishInstall* KAFinishInstall1 = nullptr;
    // Counts the OnLoaded calls; the form text must cause exactly one.
    int loadedSeen = 0;
    String programNameWhenLoaded;
    // Named by OnLoaded in the form text; Sender is the installer, and reading ProgramName here
    // shows that properties are set before the Loaded event fires.
    void KAInstaller1Loaded(TObject* Sender) {
        ++loadedSeen;
        programNameWhenLoaded = static_cast<TKAInstaller*>(Sender)->ProgramName();
    }
};

// Registers the class with its fields and its handler, so ReadComponentFromText can make a
// TFormHost and bind OnLoaded by name; the const bool makes this run at static initialisation,
// before any test.
const bool hostRegistered = RegisterClass<TFormHost, TForm>()
                                .Field("KAInstaller1", &TFormHost::KAInstaller1)
                                .Field("KAWelcome1", &TFormHost::KAWelcome1)
                                .Field("KAFinishInstall1", &TFormHost::KAFinishInstall1)
                                .Method("KAInstaller1Loaded", &TFormHost::KAInstaller1Loaded)
                                .Done();

TEST_F(InstallerTest, ReadFromAFormFileWithItsPages) {
    TFormHost form(nullptr);
    // The welcome page names KAInstaller1 before that object has been read, so the reader has to
    // resolve the reference once the whole text is read.
    ReadComponentFromText(&form, R"(object FormHost: TFormHost
  object KAWelcome1: TKAWelcome
    Installer = KAInstaller1
    Text2 = 'Second'
  end
  object KAInstaller1: TKAInstaller
    ProgramName = 'RE Zurided 1.0'
    OnLoaded = KAInstaller1Loaded
  end
  object KAFinishInstall1: TKAFinishInstall
    Installer = KAInstaller1
    PreviousEnabled = False
    CheckText1 = 'Create an icon group'
    Checked1 = True
    CheckVisible4 = False
  end
end
)");
    ASSERT_NE(form.KAInstaller1, nullptr);
    EXPECT_EQ(form.loadedSeen, 1);
    EXPECT_EQ(form.programNameWhenLoaded, "RE Zurided 1.0");
    EXPECT_EQ(form.KAWelcome1->Installer(), form.KAInstaller1) << "a reference to a later component is fixed up";
    EXPECT_EQ(form.KAWelcome1->Text2(), "Second");
    // PreviousEnabled is absent from the welcome text, so this is the welcome page's own default.
    EXPECT_FALSE(form.KAWelcome1->PreviousEnabled());
    EXPECT_EQ(form.KAWelcome1->PageForm(), nullptr) << "made at the first Execute";
    TKAFinishInstall* finish = form.KAFinishInstall1;
    // Unlike the welcome page, the finish page has its window right after reading.
    ASSERT_NE(finish->PageForm(), nullptr);
    EXPECT_EQ(finish->CheckText1(), "Create an icon group");
    EXPECT_TRUE(finish->Checked1());
    EXPECT_FALSE(finish->CheckVisible4());
    // CheckVisible5 is not in the text and keeps its default of true.
    EXPECT_TRUE(finish->CheckVisible5());
    EXPECT_FALSE(finish->PreviousEnabled());
    // The window does not belong to the form being read, so the test frees it.
    delete finish->PageForm();
}

TEST(KAInstallUnit, ComponentsSitOnTheirPalette) {
    std::vector<String> names;
    // The names are sorted before comparison, so the order in which the classes were registered
    // does not matter.
    for (const TClassInfo* info : PaletteClasses("KA Install")) names.push_back(info->Name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{"TKAAgreement", "TKACompoInstall", "TKAConfirmCancel", "TKAFinishInstall",
                                          "TKAGradient", "TKAInstallProgress", "TKAInstallType", "TKAInstaller",
                                          "TKASelectDir", "TKASelectGroup", "TKAUnInstaller", "TKAWelcome"}));
    // Defaults by page; the check boxes are the window's own state, stored whatever it is.
    EXPECT_EQ(FindClass("TKAWelcome").FindProperty("PreviousEnabled")->HasDefault(), true);
    // A plain component is enough as owner, because the pages are only constructed here.
    TComponent owner(nullptr);
    TKAWelcome welcome(&owner);
    TKAAgreement agreement(&owner);
    // The default of PreviousEnabled differs by page: false for the welcome page, true for the
    // agreement.
    EXPECT_FALSE(welcome.PreviousEnabled());
    EXPECT_TRUE(agreement.PreviousEnabled());
    // Checked1 has no default, so its value is always written out, whatever it is.
    EXPECT_FALSE(FindClass("TKAFinishInstall").FindProperty("Checked1")->HasDefault());
    // The cancel confirmation has no PreviousEnabled property at all.
    EXPECT_EQ(FindClass("TKAConfirmCancel").FindProperty("PreviousEnabled"), nullptr);
}

// ---- the uninstall entry ---------------------------------------------------------------------------

class UninstallEntryTest : public PlatformTest {
protected:
    // The whole of HKEY_LOCAL_MACHINE as text, compared before and after an action to show that it
    // changed nothing.
    static String Export() { return RegExportText(HKEY_LOCAL_MACHINE, ""); }
    // Returns "(no entry)" or "(no value)" for a missing key or value, so a failure shows which
    // part was absent.
    static String Value(const String& entry, const String& name) {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        // The key is opened read-only, so looking a value up never creates the entry.
        if (!reg.OpenKeyReadOnly(String(UninstallKey) + "\\" + entry)) return "(no entry)";
        return reg.ValueExists(name) ? reg.ReadString(name) : "(no value)";
    }
    static bool EntryExists(const String& entry) {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        return reg.KeyExists(String(UninstallKey) + "\\" + entry);
    }
    // The base set-up runs first, then the GUI reset and the host, so each test starts with a
    // fresh installer.
    void SetUp() override {
        PlatformTest::SetUp();
        gui::Reset();
        host = std::make_unique<TForm>(nullptr);
        // Owned by the host and freed with it in TearDown.
        installer = new TKAInstaller(host.get());
    }
    void TearDown() override {
        // The read-only flag is cleared before the host is freed, so that neither the installer's
        // destruction nor the next test meets a registry it cannot write; gtest calls TearDown
        // even after a failed assertion.
        RegSetKeyReadOnly(HKEY_LOCAL_MACHINE, "", false);
        host.reset();
        PlatformTest::TearDown();
    }

    std::unique_ptr<TForm> host;
    TKAInstaller* installer = nullptr;
};

TEST_F(UninstallEntryTest, WritesNameAndCommandUnchangedAndTheLastCommandWins) {
    installer->AddUninstall("TarNix Component Package 1.0", "C:\\Old Place\\uninstall.exe");
    // The same name written again replaces the first command.
    installer->AddUninstall("TarNix Component Package 1.0", "C:\\Program Files\\TarNix\\uninstall.exe");
    EXPECT_EQ(Value("TarNix Component Package 1.0", "DisplayName"), "TarNix Component Package 1.0");
    EXPECT_EQ(Value("TarNix Component Package 1.0", "UninstallString"), "C:\\Program Files\\TarNix\\uninstall.exe")
        << "no quotes added, the second command kept";
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(String(UninstallKey) + "\\TarNix Component Package 1.0", false));
    TStringList names;
    reg.GetValueNames(&names);
    // Exactly two values are written, DisplayName and UninstallString, and nothing else.
    EXPECT_EQ(names.Count(), 2);
}

TEST_F(UninstallEntryTest, RemovingTakesTheWholeEntryWhateverItsLetterCase) {
    installer->AddUninstall("Tool 2", "C:\\Tool\\un.exe");
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(String(UninstallKey) + "\\Tool 2", false));
        // A value the installer did not write, and a subkey below, make the entry a non-empty tree
        // that removal must take whole.
        reg.WriteString("Publisher", "Someone");
        reg.WriteInteger("EstimatedSize", 12);
        ASSERT_TRUE(reg.OpenKey("Sub", true));
    }
    installer->AddUninstall("Other", "C:\\Other\\un.exe");
    // The name is given in upper case and still matches the entry written as "Tool 2".
    DeleteUninstallEntry("TOOL 2");
    EXPECT_FALSE(EntryExists("Tool 2"));
    // The other entry must survive the removal.
    EXPECT_EQ(Value("Other", "UninstallString"), "C:\\Other\\un.exe");

    String before = Export();
    // Removing the same name again, or the empty name, must leave the registry text exactly as
    // before; the empty name must not take the uninstall key itself.
    DeleteUninstallEntry("Tool 2");
    DeleteUninstallEntry("");
    EXPECT_EQ(Export(), before) << "a name that is not registered changes nothing";
}

TEST_F(UninstallEntryTest, AnUnwritableRegistryRaisesAndWritesNothing) {
    installer->AddUninstall("Kept", "C:\\Kept\\un.exe");
    // From here on the whole of HKEY_LOCAL_MACHINE refuses writes.
    RegSetKeyReadOnly(HKEY_LOCAL_MACHINE, "", true);
    String before = Export();
    // A new name and an already registered one both fail at the first value written.
    for (const char* name : {"Fresh", "Kept"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { installer->AddUninstall(name, "C:\\New\\un.exe"); }),
                  "Failed to set data for 'DisplayName'");
    }
    EXPECT_EQ(Export(), before);
    // The entry that was already there keeps its old command.
    EXPECT_EQ(Value("Kept", "UninstallString"), "C:\\Kept\\un.exe");
}

TEST_F(UninstallEntryTest, ANameReachesNoOtherKey) {
    installer->AddUninstall("Kept", "C:\\Kept\\un.exe");
    String before = Export();
    // An empty name and names holding backslashes; each must fail when DisplayName is written and
    // must leave the registry unchanged on removal.
    for (const char* name : {"", "\\Software", "..\\Run", "Vendor\\Tool"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { installer->AddUninstall(name, "C:\\x.exe"); }), "Failed to set data for 'DisplayName'");
        DeleteUninstallEntry(name);
        EXPECT_EQ(Export(), before);
    }
    // A full path given as the name still does not remove the Kept entry.
    DeleteUninstallEntry("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kept");
    EXPECT_TRUE(EntryExists("Kept"));
}

TEST_F(UninstallEntryTest, WithoutTheSystemKeyNothingLandsElsewhere) {
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        // Deletes the system uninstall key itself, so the installer has no parent key to write
        // under.
        ASSERT_TRUE(reg.DeleteKey(UninstallKey));
    }
    String before = Export();
    EXPECT_EQ(ErrorOf([&] { installer->AddUninstall("Stray", "C:\\Stray\\un.exe"); }),
              "Failed to set data for 'DisplayName'");
    // Removing an entry whose parent key is missing must not raise.
    EXPECT_NO_THROW(DeleteUninstallEntry("Stray"));
    EXPECT_EQ(Export(), before) << "neither the system key nor a key or value at the root was made";
}

}  // namespace
