// The whole road on a temporary prefix: the IDE, the setup, the list of installed programs, the
// uninstaller (the installed program unattended, then its windows driven as a person would), and the
// prefix as it was before, but for the folder the setup added to the IDE's library search path.
#include <gtest/gtest.h>
#include <regex>
#include "FormUninst.h"
#include "Unit1.h"
#include "UninstallFixture.h"
#include "platform/Registry.h"

namespace {

class EndToEndTest : public UninstallTest {
protected:
    int Run(std::vector<String> args, String* output = nullptr) { return RunProgram(args, Root() + "/run.out", output); }
    int Kaprefix(std::vector<String> args, String* output = nullptr) {
        args.insert(args.begin(), {KAPREFIX, "--prefix", PrefixDir()});
        return Run(args, output);
    }
    // The registry as a .reg text, without the IDE's search path (the one thing not undone).
    String Registry() {
        EXPECT_EQ(Kaprefix({"export", Root() + "/all.reg"}), 0);
        String text = ReadFile(Root() + "/all.reg");
        return std::regex_replace(text, std::regex("\"Search Path\"=\"[^\r\n]*\"\r?\n"), "");
    }
    void InstallWithSetup() {
        ASSERT_EQ(Run({SETUP, "--unattended", "--prefix", PrefixDir()}), 0);
        String programs;
        ASSERT_EQ(Kaprefix({"programs"}, &programs), 0);
        EXPECT_NE(programs.find(String(UninstallEntryName) + "\t"), String::npos) << programs;
    }
};

TEST_F(EndToEndTest, SetupThenUninstallLeavesThePrefixAsItWas) {
    ASSERT_EQ(Kaprefix({"ide", "install"}), 0);
    std::vector<String> files = DriveContents();
    String registry = Registry();

    // The uninstaller the setup installed, started as the system starts it, unattended.
    InstallWithSetup();
    String uninstaller = HostPath("C:\\Program Files\\KA Pack\\uninstall.exe");
    ASSERT_TRUE(std::filesystem::exists(uninstaller));
    EXPECT_EQ(Run({uninstaller, "--unattended", "--prefix", PrefixDir()}), 0);
    EXPECT_EQ(DriveContents(), files);
    EXPECT_EQ(Registry(), registry);

    // Again, through the uninstaller's windows.
    InstallWithSetup();
    TForm1* form = NewForm<TForm1>(Application);
    form->Show();
    gui::Settle();
    gui::Click(form->KAButton1);
    TFormUnin* page = form->KAUnInstaller1->PageForm();
    ASSERT_TRUE(page->Visible());
    gui::Click(page->KAButton2);
    EXPECT_EQ(page->KAButton2->Caption(), "&Quit");
    gui::Click(page->KAButton2);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(DriveContents(), files);
    EXPECT_EQ(Registry(), registry);
}

}  // namespace
