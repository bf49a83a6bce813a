// The uninstall program on an installation made the way the setup makes it, driven through its windows.
#include <gtest/gtest.h>
#include "ErrorText.h"
#include "FormUninst.h"
#include "Unit1.h"
#include "UninstallFixture.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "testing/TextFit.h"

namespace {

// The installation folder, ending in a backslash; Install writes files under it and stores it as
// both path and dir.
const String Dir = "C:\\Program Files\\KA Pack\\";
// The IDE's help folder, which holds the pack's help files and the two configuration files the
// setup edits.
const String Help = "C:\\Program Files\\Borland\\Delphi4\\Help\\";
const String Programs = "C:\\WINDOWS\\Start Menu\\Programs";
const String Desc = "TarNix Components Collection 1.0";
// The IDE's own configuration lines; after an uninstall, delphi4.cfg must hold exactly these.
const char* const IdeConfig = ":Base delphi4.hlp\r\n:Title Delphi 4 Help\r\n";

// Switches for Install. The defaults give a full setup, and a test turns one off to model a
// different installation.
struct TInstallation {
    // Whether the manifest of files and folders is written.
    bool Manifest = true;
    // The group folder under Programs; a backslash in it gives a nested group.
    String Group = "KA Pack";
    // Whether the shortcuts and their group folder are made; the value is also stored as the icons
    // flag.
    bool Icons = true;
    // Whether the marked lines are added to the help configuration; the value is also stored as
    // the help flag.
    bool HelpLines = true;
};

class UninstallProgramTest : public UninstallTest {
protected:
    // What the setup leaves behind: files, help lines, shortcuts, the pack key, the IDE's package
    // entry, the uninstall entry and the manifest.
    void Install(const TInstallation& how = {}) {
        // folders starts with the installation folder and its two subfolders, and the group joins
        // them only when shortcuts are made; both lists end up in the manifest.
        std::vector<String> files, folders{Dir, Dir + "lib", Dir + "Demo"};
        for (const char* name : {"Uninstall.exe", "Readme.txt", "License.txt", "tarnix.url", "KADeclarations.inc",
                                 "TarNix.dpk", "lib\\libka_core.so", "Demo\\showcase"}) {
            Put(Dir + name);
            files.push_back(Dir + name);
        }
        for (const char* name : {"TARNIX.HLP", "TarNix.cnt"}) {
            Put(Help + name);
            files.push_back(Help + name);
        }
        // The marked lines follow the IDE's own lines, so removing them must give back exactly
        // IdeConfig.
        Put(Help + "delphi4.cfg", String(IdeConfig) + (how.HelpLines ? ":LINK TarNix.hlp\r\n:Index TarNix Pack=tarnix.hlp\r\n" : ""));
        Put(Help + "delphi4.ohi", how.HelpLines ? ":INDEX TarNix Pack=TarNix.cnt\r\n" : "");
        String group = Programs + "\\" + how.Group;
        if (how.Icons) {
            folders.push_back(group);
            ASSERT_TRUE(ForceDirectories(group));
            for (const char* name : {"Readme file", "License", "Uninstall"}) {
                TShellLinkData link;
                // All three shortcuts point at the readme; only their files matter to the
                // uninstall.
                link.Path = Dir + "Readme.txt";
                String lnk = group + "\\" + name + ".lnk";
                ASSERT_TRUE(WriteShellLink(lnk, link));
                files.push_back(lnk);
            }
        }
        TRegistry pack;
        ASSERT_TRUE(pack.OpenKey("Software\\Tarnix\\KAPack", true));
        pack.WriteString("path", Dir);
        pack.WriteString("dirhelp", Help);
        pack.WriteString("dir", Dir);
        // help and icons are stored as integers, which the wrong-type test breaks by rewriting
        // help as a string.
        pack.WriteInteger("help", how.HelpLines);
        pack.WriteInteger("pack", 1);
        pack.WriteInteger("icons", how.Icons);
        pack.WriteString("group", how.Group);
        TRegistry ide;
        ASSERT_TRUE(ide.OpenKey(KnownPackagesKey, true));
        // The package list is keyed by package path, with the description as the value that the
        // uninstall matches on.
        ide.WriteString(Dir + "tarnix.bpl", Desc);
        WriteUninstallEntry(UninstallEntryName, Dir + "uninstall.exe");
        if (how.Manifest) {
            // The manifest is a version line, then one F line for each file and one D line for
            // each folder, each ending in CRLF.
            String text = String(ManifestVersionLine) + "\r\n";
            for (const String& f : files) text += "F " + f + "\r\n";
            for (const String& d : folders) text += "D " + d + "\r\n";
            Put(Dir + ManifestName, text);
        }
    }

    TForm1* NewProgram() {
        // The window is owned by the application, so the fixture's TearDown deletes it.
        TForm1* form = NewForm<TForm1>(Application);
        form->Show();
        gui::Settle();
        return form;
    }
    // Next on the window, then Finish on the page, as a person does it.
    TFormUnin* RunThroughWindows(TForm1* form) {
        gui::Click(form->KAButton1);
        TFormUnin* page = form->KAUnInstaller1->PageForm();
        // Next hides the window and shows the page; Finish on the page then runs the uninstall.
        EXPECT_FALSE(form->Visible());
        EXPECT_TRUE(page->Visible());
        gui::Click(page->KAButton2);
        return page;
    }
    // Calls the Finish handler directly with no sender, without going through either window.
    static void Finish(TForm1* form) { form->KAUnInstaller1->FinishClick(nullptr); }

    static bool KeyExists(HKEY root, const String& key) {
        TRegistry reg;
        reg.SetRootKey(root);
        return reg.KeyExists(key);
    }
    // Both hives are exported as text, so two registry states can be compared as strings.
    static String Registry() { return RegExportText(HKEY_CURRENT_USER, "") + RegExportText(HKEY_LOCAL_MACHINE, ""); }
};

TEST_F(UninstallProgramTest, RemovesWhatTheSetupInstalledAndNothingElse) {
    // Taken before any setup, so the final comparison counts only what stays behind.
    std::vector<String> filesBefore = DriveContents();
    TRegistry ide;
    ASSERT_TRUE(ide.OpenKey(KnownPackagesKey, true));
    // A second package with a different description must survive the uninstall.
    ide.WriteString("C:\\Other\\other.bpl", "Other Components");
    Install();
    Put(Dir + "my notes.txt");                                     // the user's own file
    Put(Programs + "\\KA Pack\\Other Program.lnk");               // another program's shortcut in the group

    TForm1* form = NewProgram();
    EXPECT_EQ(form->Caption(), "KA Uninstaller");
    EXPECT_TRUE(form->KAButton2->Default());
    TFormUnin* page = RunThroughWindows(form);
    gui::SaveScreenshot(page, Root() + "/page.png");
    EXPECT_EQ(page->KAButton2->Caption(), "&Quit");
    EXPECT_EQ(page->StaticText1->Caption(), "RE Zurided 1.0 has been removed. Left in place, as they hold what is not the "
                                            "pack's:\r\nC:\\Program Files\\KA Pack\r\n" + Programs + "\\KA Pack")
        << "the end says so, and names the folders that stay";
    // ClippedTexts lists each control whose text does not fit, and none may, even with the long
    // closing message.
    EXPECT_EQ(gui::ClippedTexts(page), std::vector<String>{});

    EXPECT_TRUE(Exists(Dir + "my notes.txt"));
    EXPECT_TRUE(Exists(Programs + "\\KA Pack\\Other Program.lnk"));
    // The user's files are removed by hand so the remaining tree can be compared with the snapshot
    // plus the folders that must stay.
    std::filesystem::remove(HostPath(Dir + "my notes.txt"));
    std::filesystem::remove(HostPath(Programs + "\\KA Pack\\Other Program.lnk"));
    // Left: the two folders that were not empty, and the IDE's help files, back as they were.
    std::vector<String> left = DriveContents();
    std::vector<String> expected = filesBefore;
    // These are relative host paths with forward slashes, the form DriveContents returns.
    for (const char* extra : {"Program Files/Borland", "Program Files/Borland/Delphi4", "Program Files/Borland/Delphi4/Help",
                              "Program Files/Borland/Delphi4/Help/delphi4.cfg", "Program Files/Borland/Delphi4/Help/delphi4.ohi",
                              "Program Files/KA Pack", "WINDOWS/Start Menu/Programs/KA Pack"})
        expected.push_back(extra);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadFile(HostPath(Help + "delphi4.cfg")), IdeConfig);
    EXPECT_EQ(ReadFile(HostPath(Help + "delphi4.ohi")), "");

    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\TarNix"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, String(UninstallKey) + "\\" + UninstallEntryName));
    // The leading backslash opens the key from the root instead of below ide's current key.
    ASSERT_TRUE(ide.OpenKey("\\" + String(KnownPackagesKey), false));
    EXPECT_FALSE(ide.ValueExists(Dir + "tarnix.bpl"));
    EXPECT_EQ(ide.ReadString("C:\\Other\\other.bpl"), "Other Components");

    // Quit on the page ends the whole application.
    gui::Click(page->KAButton2);
    EXPECT_TRUE(Application->Terminated()) << "Quit ends the program";
}

TEST_F(UninstallProgramTest, EveryTextFitsItsWindow) {
    TForm1* form = NewProgram();
    EXPECT_EQ(gui::ClippedTexts(form), std::vector<String>{});
    gui::Click(form->KAButton1);
    TFormUnin* page = form->KAUnInstaller1->PageForm();
    // Long labels are set by hand so the fit check covers the long texts the page shows during a
    // run.
    form->KAUnInstaller1->SetPathLabel(Programs + "\\KA Pack\\");
    form->KAUnInstaller1->SetFileLabel(Programs + "\\KA Pack\\Readme file.lnk");
    gui::Settle();
    EXPECT_EQ(gui::ClippedTexts(page), std::vector<String>{});
    EXPECT_EQ(page->Path->EllipsisPosition(), epPathEllipsis) << "a long folder shrinks in its middle";
}

// Without a manifest nothing says which files of the folder are the pack's: it is left alone and
// the user is told; the group and the help files, named by the setup's own values, go.
TEST_F(UninstallProgramTest, WithoutManifestTheInstallationFolderIsLeftAndReported) {
    std::vector<String> before = DriveContents();
    // The group A\\B is nested, so its parent A, which holds keep.lnk, must outlive it.
    Install({.Manifest = false, .Group = "A\\B"});
    Put(Programs + "\\A\\keep.lnk");
    Put(Dir + "added.txt");
    TForm1* form = NewProgram();
    RunThroughWindows(form);
    EXPECT_TRUE(Exists(Dir + "added.txt"));
    // Exactly one problem is recorded, and it mentions the missing manifest.
    ASSERT_EQ(form->Problems().size(), 1u);
    EXPECT_NE(form->Problems()[0].find("no manifest"), String::npos);
    EXPECT_FALSE(Exists(Programs + "\\A\\B")) << "the group's shortcuts, then the group";
    EXPECT_TRUE(Exists(Programs + "\\A\\keep.lnk")) << "the folder above the group stays";
    EXPECT_FALSE(Exists(Help + "TARNIX.HLP"));
    EXPECT_EQ(ReadFile(HostPath(Help + "delphi4.cfg")), IdeConfig);
}

TEST_F(UninstallProgramTest, HelpConfigurationLosesOnlyTheMarkedLines) {
    Install();
    // The lines end in a mix of CRLF and LF. The lines holding the marker word in that exact case
    // are marked, and the lower-case line is not.
    const String cfg = "first\r\nbefore TarNix after\nTarNix\r\na tarnix line\nlast";
    // With help at 0 the file is left byte for byte; with help at 1 the marked lines go and every
    // kept line ends in CRLF, the last one included.
    for (bool help : {false, true}) {
        SCOPED_TRACE(help);
        Put(Help + "delphi4.cfg", cfg);
        // tarnix.fts is not among the installed files, yet it must go in both passes.
        Put(Help + "tarnix.fts");
        TRegistry pack;
        ASSERT_TRUE(pack.OpenKey("Software\\TarNix\\KAPack", true));
        pack.WriteString("dirhelp", Help);
        pack.WriteInteger("help", help);
        Finish(NewProgram());
        EXPECT_FALSE(Exists(Help + "tarnix.fts")) << "the help files go either way";
        EXPECT_EQ(ReadFile(HostPath(Help + "delphi4.cfg")), help ? "first\r\na tarnix line\r\nlast\r\n" : cfg);
    }
}

TEST_F(UninstallProgramTest, KnownPackagesLoseExactlyThePacksDescription) {
    TRegistry ide;
    ASSERT_TRUE(ide.OpenKey(KnownPackagesKey, true));
    // Two entries match the description exactly and go. A lower-case copy and an integer value
    // stay, so matching is exact and case-sensitive, and a value of another type does not stop it.
    ide.WriteString("C:\\A\\tarnix.bpl", Desc);
    ide.WriteString("C:\\B\\tarnix.bpl", Desc);
    ide.WriteString("C:\\C\\tarnix.bpl", "tarnix components collection 1.0");
    ide.WriteInteger("C:\\D\\odd.bpl", 7);
    Finish(NewProgram());
    TStringList names;
    ide.GetValueNames(&names);
    // The remaining names come back in this order, joined with CRLF.
    EXPECT_EQ(names.Text(), "C:\\C\\tarnix.bpl\r\nC:\\D\\odd.bpl\r\n");
}

TEST_F(UninstallProgramTest, ASecondRunFindsNothingToDoAndChangesNothing) {
    Install();
    TForm1* first = NewProgram();
    Finish(first);
    // Every folder of the pack was emptied, so the closing message names no folder that stays.
    EXPECT_EQ(first->KAUnInstaller1->PageForm()->StaticText1->Caption(),
              "RE Zurided 1.0 has been removed. Click Quit to close this window.");
    std::vector<String> files = DriveContents();
    String registry = Registry();
    TForm1* second = NewProgram();
    // The second run, driven through the windows, still reaches Quit, and both files and registry
    // must stay exactly as the first run left them.
    RunThroughWindows(second);
    EXPECT_EQ(second->KAUnInstaller1->PageForm()->KAButton2->Caption(), "&Quit");
    EXPECT_EQ(DriveContents(), files);
    EXPECT_EQ(Registry(), registry);
}

TEST_F(UninstallProgramTest, AWrongTypedFlagRaisesOnceThenARetryCompletes) {
    Install();
    TRegistry pack;
    ASSERT_TRUE(pack.OpenKey("Software\\TarNix\\KAPack", false));
    // help is rewritten as a string where an integer is read.
    pack.WriteString("help", "1");
    TForm1* form = NewProgram();
    gui::Click(form->KAButton1);
    // The message names the value. The failed Finish leaves the button as Finish, so Finish can
    // simply be called again.
    EXPECT_EQ(ErrorOf([&] { Finish(form); }), "Invalid data type for 'help'");
    TFormUnin* page = form->KAUnInstaller1->PageForm();
    EXPECT_EQ(page->KAButton2->Caption(), "&Finish");
    EXPECT_TRUE(Exists(Dir + "Readme.txt")) << "the steps after the error were not done";
    // The retry runs with the registry left as it was after the error, and it completes.
    Finish(form);
    EXPECT_EQ(page->KAButton2->Caption(), "&Quit");
    EXPECT_FALSE(Exists(Dir));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\TarNix\\KAPack"));
}

TEST_F(UninstallProgramTest, HostileValuesDeleteNothingOutsideThePack) {
    std::filesystem::create_directories(Root() + "/outside");
    Put(Root() + "/outside/keep.txt");
    Put(Root() + "/outside/tarnix.hlp");
    // Help files outside the prefix and under the working directory would be reached if relative
    // or climbing values were followed.
    std::filesystem::create_directories(Root() + "/cwd/a/b");
    Put(Root() + "/cwd/a/b/tarnix.hlp");
    ASSERT_EQ(chdir((Root() + "/cwd/a/b").c_str()), 0);
    Put("C:\\WINDOWS\\win.ini");
    Put(Programs + "\\Other\\keep.lnk");
    ForceDirectories("C:\\Program Files");
    // Link leads out of the prefix, so a dir or dirhelp that passes through it must not reach
    // outside.
    std::filesystem::create_symlink(Root() + "/outside", HostPath("C:\\Program Files") + "/Link");
    // Each case sets the install folder, the help folder and the group that the uninstall reads;
    // none of them names a folder the pack owns.
    struct Case {
        const char *dir, *dirhelp, *group;
    } cases[] = {
        {"C:\\", "", ""},
        {"", "", ".."},
        {"..\\..", "..\\..\\", "..\\.."},
        {"C:\\Program Files\\Link\\", "C:\\Program Files\\Link\\", "Other\\..\\.."},
        {"C:\\WINDOWS\\", "C:\\WINDOWS\\", "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        std::vector<String> before = DriveContents();
        // A manifest that lists what is not the pack's is not taken at its word either.
        Put(String(c.dir) + "Setup.manifest", String(ManifestVersionLine) + "\r\nF C:\\WINDOWS\\win.ini\r\nD C:\\WINDOWS\r\n");
        TRegistry pack;
        ASSERT_TRUE(pack.OpenKey("\\Software\\TarNix\\KAPack", true));
        pack.WriteString("dir", c.dir);
        pack.WriteString("dirhelp", c.dirhelp);
        pack.WriteInteger("help", 1);
        pack.WriteInteger("icons", 1);
        pack.WriteString("group", c.group);
        Finish(NewProgram());
        // The planted manifest is removed before comparing, because before was taken without it.
        std::filesystem::remove(HostPath(String(c.dir) + "Setup.manifest"));
        std::vector<String> after = DriveContents();
        std::vector<String> expected = before;
        EXPECT_EQ(after, expected);
        EXPECT_TRUE(Exists(Root() + "/outside/keep.txt"));
        EXPECT_TRUE(Exists(Root() + "/outside/tarnix.hlp"));
        EXPECT_TRUE(Exists(Root() + "/cwd/a/b/tarnix.hlp"));
        // The prefix's user registry file must survive every case.
        EXPECT_TRUE(Exists(Root() + "/prefix/user.reg"));
    }
}

}  // namespace
