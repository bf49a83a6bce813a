// The setup end to end on a prefix with the IDE profile: through the wizard's own windows, clicked as a
// person would; and the installing handler's choices, a cancel in the middle of the copy and failures.
#include <gtest/gtest.h>
#include "FormCancel.h"
#include "SetupFixture.h"
#include "SetupLog.h"
#include "Unit1.h"
#include "Unit2.h"
#include "testing/GuiDriver.h"
#include "testing/TextFit.h"
#include "ui/ExtCtrls.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "ui/ComCtrls.h"

namespace {

// Every name below is appended straight to this folder, so the trailing backslash is part of it;
// the tests compare against it verbatim, lower-case drive letter included.
const String Pack = "c:\\Program Files\\KA Pack\\";  // as the directory page proposes it
// The help folder of the IDE profile that IdeInstall lays down: the pack's help file and the lines
// appended to the .cfg and .cnt files land here.
const String IdeHelp = "C:\\Program Files\\Borland\\Delphi4\\Help\\";

// Each test starts on a prefix with the IDE profile and a fresh host form in Form2; only tests
// that need the splash create Form1, and TearDown frees whichever exist.
class SetupInstallTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // GTEST_SKIP in SetUp ends the test before the profile and forms exist, but TearDown still
        // runs; FreeWizard takes null forms.
        if (!HAVE_ARCHIVES) GTEST_SKIP() << "the setup's archives need the uninstall program";
        gui::Reset();
        // An error a handler raises would only show a message box; here it fails the test.
        Application->SetOnException([](TObject*, const Exception& e) { ADD_FAILURE() << "raised: " << e.Message(); });
        // The profile comes first, so the host form is built on a prefix where the IDE is already
        // installed.
        IdeInstall();
        Form2 = NewForm<TForm2>(nullptr);
    }
    void TearDown() override {
        // The globals are cleared before the forms are freed, so neither is left pointing at a
        // deleted form; the copies are needed because FreeWizard nulls the references it is given.
        TCustomForm *splash = Form1, *host = Form2;
        Form1 = nullptr;
        Form2 = nullptr;
        FreeWizard(splash, host);
        // Ends the log that some tests start with StartUnattendedLog.
        StopUnattendedLog();
        gui::Reset();
        SetupTest::TearDown();
    }
    // Settles first, so the page just executed is on screen before its visibility is asserted;
    // KAButton2 is the button the tests use to move forward. A failed ASSERT here returns only
    // from Next.
    void Next(TKAPage* page) {
        gui::Settle();  // the page just shown takes its place on the screen
        SCOPED_TRACE(page->Name());
        ASSERT_NE(page->PageForm(), nullptr);
        ASSERT_TRUE(page->PageForm()->Visible()) << page->Name();
        gui::Click(page->PageForm()->KAButton2);
    }
    // Unchecks every component, then checks just the given positions, so each call states the
    // whole choice rather than adding to the previous one.
    void Choose(std::initializer_list<int> items) {
        TListItems* list = Form2->KACompoInstall1->Items();
        for (int i = 0; i < list->Count(); ++i) list->Item(i)->SetChecked(false);
        for (int i : items) list->Item(i)->SetChecked(true);
    }
    String Host(const String& windows) { return HostPath(windows); }
    // Answers the next message box with OK, keeping its text.
    static void AnswerMessage(String& text) {
        // Must be called before the step that raises the box, because the box is modal; with
        // several labels, text keeps the last one's caption. The reference must outlive that step.
        gui::AnswerModal([&text](TCustomForm* box) {
            for (int i = 0; i < box->ControlCount(); ++i)
                if (auto* label = dynamic_cast<TLabel*>(box->Controls(i))) text = label->Caption();
            box->SetModalResult(mrOk);
        });
    }
};

TEST_F(SetupInstallTest, WizardInstallsThePackAndTiesItIntoTheIde) {
    // Read before installing, so the expectations below can be the old contents plus exactly the
    // appended lines.
    const String cfgBefore = ReadFile(Host(IdeHelp + "delphi4.cfg"));
    const String cntBefore = ReadFile(Host(IdeHelp + "delphi4.cnt"));
    Form1 = NewForm<TForm1>(nullptr);
    Form1->Show();
    // The splash's button hands over to the wizard, whose pages are then walked in order.
    gui::Click(Form1->KAButton1);
    Next(Form2->KAWelcome1);
    Next(Form2->KAAgreement1);
    EXPECT_TRUE(Form2->KACompoInstall1->AtLeastOne());
    Next(Form2->KACompoInstall1);
    Next(Form2->KAInstallType1);
    Next(Form2->KASelectDir1);
    if (const char* dir = std::getenv("SETUP_SHOTS")) gui::SaveScreen(String(dir) + "/host-group.png");
    Next(Form2->KASelectGroup1);
    // Progress exceeds the maximum by one: six archives raise the maximum to 6, and the common
    // archive adds a seventh step without raising it.
    EXPECT_EQ(Form2->KAInstallProgress1->TotalProgress(), 7) << "six archives and the common one";
    EXPECT_EQ(Form2->KAInstallProgress1->TotalMaximum(), 6);
    if (const char* dir = std::getenv("SETUP_SHOTS")) gui::SaveScreen(String(dir) + "/host-progress.png");
    Next(Form2->KAInstallProgress1);
    // Stops here if the copy failed, before the finish page would register anything.
    ASSERT_FALSE(Form2->InstallFailed());
    String said;
    // The completion box appears inside the finish page's Next, so its answer is registered first.
    AnswerMessage(said);
    Next(Form2->KAFinishInstall1);
    EXPECT_EQ(said, "Installation complete: RE Zurided 1.0 is installed in " + Pack + ".");
    EXPECT_TRUE(Application->Terminated());

    for (const char* f : {"Uninstall.exe", "License.txt", "Readme.txt", "tarnix.url", "TarNix.dpk", "KADeclarations.inc",
                          "tarnix.bpl", "Setup.manifest"})
        EXPECT_TRUE(FileExists(Pack + f)) << f;
    EXPECT_TRUE(DirectoryExists(Pack + "Demo"));
    EXPECT_TRUE(DirectoryExists(Pack + "Images\\Sliders"));
    EXPECT_TRUE(FileExists(IdeHelp + "TARNIX.HLP"));
    EXPECT_FALSE(FileExists("C:\\WINDOWS\\SYSTEM\\Unzdll.dll")) << "the library the setup wrote is taken away";
    for (const char* r : {"PART1_4.zip", "PART1.zip", "PART2.zip"}) EXPECT_FALSE(FileExists(String("C:\\WINDOWS\\SYSTEM\\") + r));
    // The include file written for this run's choices must match its golden byte for byte.
    EXPECT_EQ(ReadFile(Host(Pack + "KADeclarations.inc")), Golden("KADeclarations-cs-nor.inc"));

    EXPECT_EQ(Export("HKCU\\Software\\TarNix"), Golden("tarnix-key.reg"));
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Borland\\Delphi\\4.0\\Known Packages", Pack + "tarnix.bpl"),
              "TarNix Components Collection 1.0");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Borland\\Delphi\\4.0\\Library", "Search Path"),
              "C:\\Program Files\\Borland\\Delphi4\\Lib;" + Pack);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, String(UninstallKey) + "\\TarNix Component Package 1.0", "UninstallString"),
              "\"" + Pack + "uninstall.exe\"");
    // Setup only appends CRLF-terminated lines; nothing already in the file is rewritten.
    EXPECT_EQ(ReadFile(Host(IdeHelp + "delphi4.cfg")), cfgBefore + ":LINK TarNix.hlp\r\n:Index TarNix Pack=tarnix.hlp\r\n");
    EXPECT_EQ(ReadFile(Host(IdeHelp + "delphi4.cnt")), cntBefore + ":LINK TarNix.cnt\r\n");

    String group = Form2->KADirectories1->Programs() + "\\KAPack\\";
    const std::pair<const char*, String> links[] = {
        {"Help File", IdeHelp + "tarnix.hlp"}, {"Readme file", Pack + "readme.txt"}, {"License", Pack + "license.txt"},
        {"Uninstall", Pack + "uninstall.exe"}, {"TarNix site", Pack + "tarnix.url"}};
    // Compared without case, since the shortcuts name lower-case files while some installed files
    // are upper-case, e.g. tarnix.hlp versus TARNIX.HLP.
    for (const auto& [name, target] : links) EXPECT_TRUE(SameText(LinkTarget(group + name + ".lnk"), target)) << name;

    String manifest = ReadFile(Host(Pack + "Setup.manifest"));
    // The header line is 26 characters: 24 of text plus CR and LF.
    EXPECT_EQ(manifest.substr(0, 26), "KA Pack setup manifest 1\r\n");
    // F lines name installed files, shortcuts included; D lines name created folders, without the
    // trailing backslash.
    for (const String& entry : {"F " + Pack + "Uninstall.exe\r\n", "F " + Pack + "KADeclarations.inc\r\n",
                                "F " + Pack + "tarnix.bpl\r\n", "F " + IdeHelp + "TARNIX.HLP\r\n",
                                "F " + group + "Uninstall.lnk\r\n", "D " + ExcludeTrailingBackslash(Pack) + "\r\n"})
        EXPECT_NE(manifest.find(entry), String::npos) << entry;
}

// Each page is executed and settled before its texts are measured, since clipping can only be
// judged once the page is laid out on screen.
TEST_F(SetupInstallTest, EveryTextFitsItsWindow) {
    Form1 = NewForm<TForm1>(nullptr);
    EXPECT_EQ(gui::ClippedTexts(Form1), std::vector<String>{});
    EXPECT_EQ(gui::ClippedTexts(Form2), std::vector<String>{});
    for (TKAPage* page : std::initializer_list<TKAPage*>{Form2->KAWelcome1, Form2->KAAgreement1, Form2->KACompoInstall1,
                                                         Form2->KAInstallType1, Form2->KASelectDir1, Form2->KASelectGroup1,
                                                         Form2->KAInstallProgress1, Form2->KAFinishInstall1}) {
        page->Execute();
        gui::Settle();
        EXPECT_EQ(gui::ClippedTexts(page->PageForm()), std::vector<String>{}) << page->Name();
    }
    // Starts non-empty, so if the confirmation dialog never appears the final check fails instead
    // of passing on an empty list.
    std::vector<String> clipped{"(not shown)"};
    gui::AnswerModal([&](TCustomForm* dialog) {
        clipped = gui::ClippedTexts(dialog);
        // Resume closes the dialog, so Execute returns and the setup goes on.
        gui::Click(static_cast<TFormCanc*>(dialog)->KAButton2);  // Resume
    });
    Form2->KAConfirmCancel1->Execute();
    EXPECT_EQ(clipped, std::vector<String>{});
}

TEST_F(SetupInstallTest, FinishPageShowsTheCompileAtWorkAndKeepsPainting) {
    // The archives are installed directly, without the pages, so only the finish page is driven
    // through the screen.
    Choose({0});
    Form2->KASelectDir1->SetDirectory(Pack);
    ASSERT_TRUE(Form2->InstallArchives());
    // A compiler that waits until the test lets it go, then compiles as the real one does.
    const String compiler = Host("C:\\Program Files\\Borland\\Delphi4\\Bin\\dcc32");
    const String gate = Root() + "/gate";
    // The wrapper script reads the FIFO and blocks until a writer opens and then closes it, so the
    // compile starts only when the test allows it.
    ASSERT_EQ(rename(compiler.c_str(), (compiler + ".real").c_str()), 0);
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    WriteFile(compiler, "#!/bin/sh\ncat '" + gate + "' >/dev/null\nexec '" + compiler + ".real' \"$@\"\n");
    chmod(compiler.c_str(), 0755);
    // Gives the held compiler time to run, since the test holds it until a busy paint.
    Form2->CompileTimeoutMs = 120000;

    Form2->KAFinishInstall1->Execute();
    TKAPageForm* page = Form2->KAFinishInstall1->PageForm();
    gui::Settle();
    // A probe on the page counts the paints made while the busy line shows; the first lets the compiler go.
    int busyPaints = 0;
    bool released = false;
    TCursor cursor = crDefault;
    // Parented to the page so it paints with it; it is deleted at the end because its handler
    // writes into this test's locals.
    auto* probe = new TPaintBox(page);
    probe->SetBounds(0, 0, 2, 2);
    probe->SetParent(page);
    probe->SetOnPaint([&](TObject*) {
        if (page->StaticText1->Caption() == CompilingLine) {
            ++busyPaints;
            // Opening the gate for writing succeeds once the compiler waits at it; closing it ends the wait.
            if (int fd = released ? -1 : open(gate.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                cursor = Screen->Cursor();
                close(fd);
                released = true;
            }
        }
        // Invalidating from its own paint keeps paints coming for as long as messages are
        // processed, so two or more busy paints show the page was still painted while the compiler
        // ran.
        probe->Invalidate();
    });
    String said;
    AnswerMessage(said);
    Next(Form2->KAFinishInstall1);
    delete probe;  // it counts into this test's variables
    EXPECT_TRUE(released);
    EXPECT_GE(busyPaints, 2) << "the page repaints while the compiler runs";
    EXPECT_EQ(cursor, crHourGlass) << "while the compiler runs";
    EXPECT_EQ(Screen->Cursor(), crDefault) << "the hourglass goes with the compile";
    EXPECT_EQ(page->StaticText1->Caption(), "Package compiled and registered");
    EXPECT_EQ(said, "Installation complete: RE Zurided 1.0 is installed in " + Pack + ".");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Borland\\Delphi\\4.0\\Known Packages", Pack + "tarnix.bpl"),
              "TarNix Components Collection 1.0");
}

TEST_F(SetupInstallTest, AFinishThatFailsSaysWhat) {
    // Installs a single item; the include file that the finish step writes later is then blocked.
    Choose({2});
    Form2->KASelectDir1->SetDirectory(Pack);
    ASSERT_TRUE(Form2->InstallArchives());
    // The include file cannot be written: a folder stands where it goes.
    ASSERT_TRUE(ForceDirectories(Pack + "KADeclarations.inc"));
    String said;
    AnswerMessage(said);
    EXPECT_FALSE(Form2->FinishInstall());
    // Checks that the text begins with this phrase; rfind starting at 0 only matches at the start.
    EXPECT_EQ(said.rfind("The installation could not be finished: ", 0), 0u) << said;
}

TEST_F(SetupInstallTest, CancelDuringTheCopyLeavesThePrefixAsItWas) {
    // A file of the pack that is already there must come back unchanged.
    WriteFile(Host(Pack + "Readme.txt"), "an older readme");
    const auto before = Tree(DriveC());
    const String registryBefore = Export("HKCU\\Software");
    Form2->KASelectDir1->SetDirectory(Pack);
    // Opens the group page, which stays under the progress page during the copy.
    Form2->KASelectGroup1->Execute();
    auto original = Form2->ZipMaster1->OnProgress();
    int files = 0;
    Form2->ZipMaster1->SetOnProgress([&](TObject* s, TProgressType t, String name, int64_t size) {
        // files counts NewFile events only: the increment is skipped for other event types, so the
        // branch below fires on exactly the 40th new file.
        if (t == NewFile && ++files == 20) {
            // The group page is still open under the progress page: its Next starts no second copy.
            String archive = Form2->ZipMaster1->ZipFilename();
            EXPECT_FALSE(Form2->KASelectGroup1->PageForm()->Enabled());
            // Calling the group page's Next handler mid-copy must leave the archive being
            // extracted unchanged.
            Form2->KASelectGroup1Next(Form2->KASelectGroup1);
            EXPECT_EQ(Form2->ZipMaster1->ZipFilename(), archive);
        }
        if (t == NewFile && files == 40) {
            // The Exit answer is registered before the cancel button is clicked, because the
            // confirmation dialog is modal.
            gui::AnswerModal([](TCustomForm* dialog) {
                gui::Settle();
                gui::Click(static_cast<TFormCanc*>(dialog)->KAButton1);  // Exit
            });
            gui::Click(Form2->KAInstallProgress1->PageForm()->KAButton3);
        }
        // The original handler still runs for each event, so extraction and its own progress go on
        // as before.
        original(s, t, name, size);
    });
    EXPECT_FALSE(Form2->InstallArchives());
    // After the cancel the host's Tag is 1 and the application is terminating.
    EXPECT_EQ(Form2->Tag(), 1);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form2->InstallFailed()) << "a cancel is no failure: the program just ends";
    // The tree and the registry must equal the snapshots taken before the copy.
    EXPECT_EQ(Tree(DriveC()), before);
    EXPECT_EQ(ReadFile(Host(Pack + "Readme.txt")), "an older readme");
    EXPECT_EQ(Export("HKCU\\Software"), registryBefore);
}

// The installing handler's choices, run without the pages (as an unattended run does).
TEST_F(SetupInstallTest, ChosenItemsDecideArchivesFinishBoxesAndHelpFolder) {
    StartUnattendedLog("");
    // Items are component positions; Common and Help are whether the finish page shows its second
    // and third boxes; Total and Maximum are the expected progress counters.
    const struct {
        std::initializer_list<int> Items;
        const char* Dir;
        bool Common, Help;
        int Total, Maximum;
        const char* Present;
        const char* Absent;
    } cases[] = {
        {{2}, "C:\\Only Demo", false, false, 1, 1, "Demo", "TarNix.dpk"},
        {{3}, "C:\\Third\\", true, false, 2, 1, "Uninstall.exe", "Demo"},
        {{0, 2, 3, 4, 5}, "C:\\No Help", true, false, 6, 5, "Datas", "TARNIX.HLP"},
    };
    // Traced: one item without the common part gives 1 of 1; item 3 brings the common archive,
    // giving 2 of 1; five items plus common give 6 of 5. Help is never chosen here, so HelpDir
    // stays empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dir);
        Choose(c.Items);
        Form2->KASelectDir1->SetDirectory(c.Dir);
        ASSERT_TRUE(Form2->InstallArchives());
        // A folder without a trailing backslash gains one, e.g. "C:\Only Demo" becomes "C:\Only
        // Demo\"; "C:\Third\" is unchanged.
        EXPECT_EQ(InstallDir, IncludeTrailingBackslash(c.Dir));
        EXPECT_EQ(Form2->KAFinishInstall1->CheckVisible2(), c.Common);
        EXPECT_EQ(Form2->KAFinishInstall1->CheckVisible3(), c.Help);
        EXPECT_EQ(HelpDir, "");
        EXPECT_EQ(Form2->KAInstallProgress1->TotalProgress(), c.Total);
        EXPECT_EQ(Form2->KAInstallProgress1->TotalMaximum(), c.Maximum);
        EXPECT_TRUE(FileExists(InstallDir + c.Present) || DirectoryExists(InstallDir + c.Present));
        EXPECT_FALSE(FileExists(InstallDir + c.Absent) || DirectoryExists(InstallDir + c.Absent));
        // Every installation can be removed: its uninstaller is there, whatever was chosen.
        EXPECT_TRUE(FileExists(InstallDir + "Uninstall.exe"));
        // The path value is written only when the common part was installed.
        EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\TarNix\\KAPack", "path"), c.Common ? InstallDir : "<missing>");
        TRegistry reg;
        // The key is removed and a fresh host form is made, so each case starts without the
        // previous case's state; TearDown frees the last form.
        reg.DeleteKey("Software\\TarNix");
        delete Form2;
        Form2 = NewForm<TForm2>(nullptr);
    }
    // An unzip library already in the system folder is used and left alone; without the IDE's program
    // value the help goes to the installation folder.
    WriteFile(Host("C:\\WINDOWS\\SYSTEM\\UNZDLL.DLL"), ReadFile(ARCHIVES_DIR "/UNZDLL.DLL"));
    TRegistry machine;
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey("Software\\Borland\\Delphi\\4.0", false));
    // Without this value the help folder has no IDE path to derive from, so it becomes the install
    // folder.
    machine.DeleteValue("Delphi 4");
    Choose({1});
    Form2->KASelectDir1->SetDirectory("C:\\Help Only");
    ASSERT_TRUE(Form2->InstallArchives());
    EXPECT_EQ(HelpDir, "C:\\Help Only\\");
    EXPECT_TRUE(FileExists("C:\\Help Only\\TARNIX.HLP"));
    EXPECT_EQ(ReadFile(Host("C:\\WINDOWS\\SYSTEM\\UNZDLL.DLL")), ReadFile(ARCHIVES_DIR "/UNZDLL.DLL"));
    // The unattended log counts errors; none may be recorded for this run.
    EXPECT_EQ(SetupErrorCount(), 0);
}

TEST_F(SetupInstallTest, FolderThatCannotBeCreatedStopsBeforeAnythingIsExtracted) {
    StartUnattendedLog("");
    // A file stands where a folder of the install path must be created.
    WriteFile(Host("C:\\Blocked"), "a file where a folder is needed");
    const auto before = Tree(DriveC());
    Form2->KASelectDir1->SetDirectory("C:\\Blocked\\KA Pack");
    EXPECT_FALSE(Form2->InstallArchives());
    EXPECT_TRUE(Form2->InstallFailed());
    EXPECT_EQ(SetupErrorCount(), 1);
    // The progress page's file name line reports the failure.
    EXPECT_NE(Form2->KAInstallProgress1->CurrentFilename().find("failed"), String::npos);
    EXPECT_EQ(Tree(DriveC()), before);
    // Checks that a failed folder creation leaves no file behind in the folder the test runs from.
    EXPECT_FALSE(FileExists(Root() + "/Uninstall.exe")) << "nothing lands in the current folder";
    // The finish step then registers nothing.
    EXPECT_FALSE(Form2->FinishInstall());
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("Software\\TarNix"));
}

}  // namespace
