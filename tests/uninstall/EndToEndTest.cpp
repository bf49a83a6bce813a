// The whole road on a temporary prefix: the IDE, the setup, the list of installed programs, the
// uninstaller (the installed program started from that list without a display, then its windows driven
// as a person would), and the
// prefix as it was before, but for the folder the setup added to the IDE's library search path.
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include "FormUninst.h"
#include "Unit1.h"
#include "UninstallFixture.h"
#include "platform/Registry.h"

namespace {

// Takes variables out of the environment the programs start with, and puts them back.
class TEnvironmentWithout {
public:
    explicit TEnvironmentWithout(std::vector<String> names) {
        for (String& name : names) {
            const char* value = std::getenv(name.c_str());
            saved_.emplace_back(name, value ? std::optional<String>(value) : std::nullopt);
            unsetenv(name.c_str());
        }
    }
    ~TEnvironmentWithout() {
        for (const auto& [name, value] : saved_)
            if (value) setenv(name.c_str(), value->c_str(), 1);
    }

private:
    std::vector<std::pair<String, std::optional<String>>> saved_;
};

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

    // The uninstaller the setup installed, started from the list of installed programs where no display
    // is: it runs unattended, and no program leaves a lock file in the prefix.
    InstallWithSetup();
    ASSERT_TRUE(std::filesystem::exists(HostPath("C:\\Program Files\\KA Pack\\uninstall.exe")));
    String said;
    {
        TEnvironmentWithout noDisplay({"DISPLAY", "WAYLAND_DISPLAY", "KA_BACKEND"});
        EXPECT_EQ(Kaprefix({"programs", "--remove", UninstallEntryName}, &said), 0);
    }
    EXPECT_NE(said.find("no display: running the uninstaller of " + String(UninstallEntryName) + " unattended"), String::npos) << said;
    EXPECT_EQ(DriveContents(), files);
    EXPECT_EQ(Registry(), registry);
    for (const auto& entry : std::filesystem::directory_iterator(PrefixDir()))
        EXPECT_TRUE(entry.path().filename() == "drive_c" || entry.path().extension() == ".reg") << entry.path();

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
