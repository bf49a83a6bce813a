// The setup's pieces that need no archives: the help folder rule, the include file, the command line of
// the uninstall entry, the prerequisite check, the splash window and the journal of a run.
#include <gtest/gtest.h>
#include "FormCancel.h"
#include "SetupFixture.h"
#include "SetupLog.h"
#include "Unit1.h"
#include "Unit2.h"
#include "testing/GuiDriver.h"

namespace {

// Traced: the folder holding the program is replaced by Help only when it is named bin in any
// case; "Cabin", "Binary" and a bin that is not the program's own folder keep the program's
// folder, and an empty IDE path gives the install folder.
TEST(SetupRules, HelpFolderTakesTheIdesBinFolderToItsHelpFolder) {
    const String install = "C:\\Program Files\\KA Pack\\";
    const struct {
        const char* Ide;
        const char* Help;
    } cases[] = {
        {"C:\\Program Files\\Borland\\Delphi4\\Bin\\delphi32.exe", "C:\\Program Files\\Borland\\Delphi4\\Help\\"},
        {"D:\\Delphi4\\BIN\\delphi32.exe", "D:\\Delphi4\\Help\\"},
        {"D:\\Delphi4\\bIn\\delphi32.exe", "D:\\Delphi4\\Help\\"},
        {"C:\\Cabin\\Delphi\\delphi32.exe", "C:\\Cabin\\Delphi\\"},
        {"C:\\Bin\\Tools\\delphi32.exe", "C:\\Bin\\Tools\\"},
        {"C:\\Binary\\delphi32.exe", "C:\\Binary\\"},
        {"", "C:\\Program Files\\KA Pack\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(HelpDirFor(c.Ide, install), c.Help) << c.Ide;
}

TEST(SetupRules, IncludeFileHasOneEditionActiveAndTheChosenParts) {
    // The first argument selects the edition and the three flags the optional parts; each
    // combination must match its golden file exactly.
    EXPECT_EQ(DeclarationsText(0, true, true, true), PlatformTest::ReadFile(SETUP_GOLDEN "/KADeclarations-cs.inc"));
    EXPECT_EQ(DeclarationsText(1, false, false, true), PlatformTest::ReadFile(SETUP_GOLDEN "/KADeclarations-standard.inc"));
    EXPECT_EQ(DeclarationsText(2, false, true, false), PlatformTest::ReadFile(SETUP_GOLDEN "/KADeclarations-pro.inc"));
}

TEST(SetupRules, UninstallCommandNamesOneProgram) {
    // A path containing a blank is wrapped in double quotes; a path without one is returned as is.
    EXPECT_EQ(QuotedCommand("C:\\Program Files\\KA Pack\\uninstall.exe"), "\"C:\\Program Files\\KA Pack\\uninstall.exe\"");
    EXPECT_EQ(QuotedCommand("C:\\KAPack\\uninstall.exe"), "C:\\KAPack\\uninstall.exe");
}

class PrerequisiteTest : public SetupTest {};

TEST_F(PrerequisiteTest, OneMessageForWhatIsMissing) {
    // The expected text keeps the message's "\n\r" order.
    EXPECT_NE(PrerequisiteError().find("Delphi 4.0 is not installed on your system\n\rThis package"), String::npos);
    // Without the IDE's user key the machine's values are not looked at, nor their key made.
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "Software\\Borland\\Delphi\\4.0", "RootDir"), "<missing>");
    TRegistry machine;
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.KeyExists("Software\\Borland\\Delphi\\4.0"));

    IdeInstall();
    EXPECT_EQ(PrerequisiteError(), "");
    ASSERT_TRUE(machine.OpenKey("Software\\Borland\\Delphi\\4.0", false));
    // Lower-case "true" is not accepted, so both update packs are still asked for.
    machine.WriteString("Update #1 Installed", "true");
    EXPECT_NE(PrerequisiteError().find("update pack #1 and #2"), String::npos) << "compared with case";
    machine.WriteString("Update #1 Installed", "TRUE");
    // With #1 accepted and #2 missing, the message names only #2.
    machine.DeleteValue("Update #2 Installed");
    String error = PrerequisiteError();
    EXPECT_NE(error.find("need the update pack #2 for delphi"), String::npos);
    EXPECT_EQ(error.find("#1"), String::npos);
}

class SplashTest : public SetupTest {
protected:
    // Unlike the install tests, no profile is installed here; each test decides whether the IDE
    // exists.
    void SetUp() override {
        SetupTest::SetUp();
        gui::Reset();
    }
    void TearDown() override {
        TCustomForm *splash = Form1, *host = Form2;
        Form1 = nullptr;
        Form2 = nullptr;
        FreeWizard(splash, host);
        gui::Reset();
        SetupTest::TearDown();
    }
};

TEST_F(SplashTest, SplashWindowScrollsTheWelcomeAndHandsOverToTheWizard) {
    IdeInstall();
    Form1 = NewForm<TForm1>(nullptr);
    Form2 = NewForm<TForm2>(nullptr);
    EXPECT_FALSE(Application->Terminated());
    Form1->Show();
    gui::Settle();
    EXPECT_EQ(Form1->ClientWidth(), 445);
    EXPECT_EQ(Form1->ClientHeight(), 217);
    EXPECT_EQ(Form1->Caption(), "VE Zodavur - Installer");
    TStrings* text = Form1->KAScrollText1->Items();
    EXPECT_GE(text->Count(), 45);
    EXPECT_EQ((*text)[0], "Welcome to the installer of the TarNix Pack.");
    EXPECT_EQ((*text)[5], "with user addons and full sources  All the experts are freeware ");
    EXPECT_TRUE(Form1->KAScrollText1->Active());
    // The text comes up from below the box at one pixel per 80 ms.
    gui::AdvanceTime(16000);
    // The lines reached the panel that shows them (it is as tall as its text) and have moved up into view.
    TControl* shown = Form1->KAScrollText1->Controls(0);
    // Over 40 lines of 13 pixels, i.e. taller than 520 pixels; a negative Top means the text has
    // moved up past the top of the box.
    EXPECT_GT(shown->Height(), 40 * 13);
    EXPECT_LT(shown->Top(), 0);
    if (const char* dir = std::getenv("SETUP_SHOTS")) gui::SaveScreen(String(dir) + "/splash.png");

    // Handing over stops the scroll, hides the splash and shows the host maximized on its welcome
    // page.
    gui::Click(Form1->KAButton1);
    EXPECT_FALSE(Form1->KAScrollText1->Active());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(Form2->Visible());
    EXPECT_TRUE(Form2->KAInstaller1->Maximized());
    ASSERT_NE(Form2->KAWelcome1->PageForm(), nullptr);
    EXPECT_TRUE(Form2->KAWelcome1->PageForm()->Visible());
    // The label on the welcome page appears only after a delay, so time is advanced before
    // checking.
    gui::AdvanceTime(3000);
    EXPECT_TRUE(Form2->KAAppearingLabel1->Visible());
    if (const char* dir = std::getenv("SETUP_SHOTS")) gui::SaveScreen(String(dir) + "/host-welcome.png");

    // Closing the host before the user confirmed leaving only asks.
    TCloseAction action = caHide;
    gui::AnswerModal([](TCustomForm* dialog) {
        gui::Settle();
        gui::Click(static_cast<TFormCanc*>(dialog)->KAButton2);  // Resume
    });
    // Answering Resume turns the close into caNone, and the program keeps running.
    Form2->FormClose(Form2, action);
    EXPECT_EQ(action, caNone);
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(SplashTest, MissingIdeEndsTheProgramAtStart) {
    // The log is started first so the single start-up error is counted by SetupErrorCount.
    StartUnattendedLog("");
    Form1 = NewForm<TForm1>(nullptr);
    // Constructing the splash alone ends the program when the IDE is missing.
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(SetupErrorCount(), 1);
    StopUnattendedLog();
}

class JournalTest : public SetupTest, public ::testing::WithParamInterface<bool> {};

// The same run taken back by the journal in memory, and, after the process "ended" with the journal
// open, by the recovery a later start does from the journal's file.
TEST_P(JournalTest, RollbackTakesBackFilesFoldersAndKeysOfTheRun) {
    bool fromDisk = GetParam();
    WriteFile(DriveC() + "/Pack/old.txt", "before");
    {
        TRegistry reg;
        reg.OpenKey("Software\\Kept", true);
        reg.WriteString("v", "old");
    }
    String before = Export("HKCU");
    auto journal = std::make_unique<TInstallJournal>();
    if (fromDisk) journal->Open(SetupJournalFile());
    // Each WillWrite or WillWriteKey call is made before the change it covers, as the run itself
    // would do.
    journal->WillWrite("C:\\Pack\\old.txt");
    journal->WillWrite("C:\\Pack\\New\\Deeper\\new.txt");
    journal->WillWriteKey(HKEY_CURRENT_USER, "Software\\Kept");
    journal->WillWriteKey(HKEY_CURRENT_USER, "Software\\Fresh");
    WriteFile(DriveC() + "/Pack/old.txt", "after");
    WriteFile(DriveC() + "/Pack/New/Deeper/new.txt", "new");
    // A partial extraction file, never journaled, must still be gone after rollback, as the Tree
    // check shows.
    WriteFile(DriveC() + "/Pack/New/Deeper/.unz-Ab12Cd", "partial");
    {
        TRegistry reg;
        reg.OpenKey("Software\\Kept", true);
        reg.WriteString("v", "new");
        reg.WriteString("added", "x");
        reg.OpenKey("\\Software\\Fresh\\Key", true);
        reg.WriteString("path", "x");
    }
    // Lists the files, then the folders the new file needed, outer first; registry keys do not
    // appear.
    EXPECT_EQ(journal->ManifestText(), "KA Pack setup manifest 1\r\nF C:\\Pack\\old.txt\r\nF C:\\Pack\\New\\Deeper\\new.txt\r\n"
                                       "D C:\\Pack\\New\r\nD C:\\Pack\\New\\Deeper\r\n");
    if (fromDisk) {
        // Destroying the journal while it is open stands for a process that ended mid-run.
        journal.reset();
        EXPECT_TRUE(RecoverInstallJournal(SetupJournalFile()));
        // The first recovery rolls back and consumes the journal, so a second finds nothing to do.
        EXPECT_FALSE(RecoverInstallJournal(SetupJournalFile()));
    } else {
        journal->Rollback();
        EXPECT_EQ(journal->ManifestText(), "KA Pack setup manifest 1\r\n");
    }
    EXPECT_EQ(ReadFile(DriveC() + "/Pack/old.txt"), "before");
    EXPECT_EQ(Tree(DriveC() + "/Pack"), std::vector<String>{"old.txt"});
    EXPECT_EQ(Export("HKCU"), before);
    // The journal's companion folder is removed along with it.
    EXPECT_FALSE(std::filesystem::exists(SetupJournalFile() + ".d"));
}

INSTANTIATE_TEST_SUITE_P(MemoryAndDisk, JournalTest, ::testing::Bool());

}  // namespace
