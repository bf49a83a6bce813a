// kaprefix's list of installed programs and its shell opening, run as a user runs the tool.
#include <gtest/gtest.h>
#include "ArgvFifo.h"
#include "KAInstall.h"
#include "PlatformFixture.h"
#include "platform/ShellLink.h"

namespace {

class ProgramsTest : public PlatformTest {
protected:
    // Runs kaprefix on the test's prefix; its standard output lands in output.
    int Kaprefix(std::vector<String> args, String* output = nullptr) {
        args.insert(args.begin(), {KAPREFIX, "--prefix", PrefixDir()});
        return RunProgram(args, Root() + "/kaprefix.out", output);
    }
    // The argv helper as a program of the prefix.
    void InstallHelper(const String& windowsPath) {
        std::filesystem::create_directories(std::filesystem::path(HostPath(windowsPath)).parent_path());
        std::filesystem::copy_file(ARGV_DUMP, HostPath(windowsPath));
    }
};

TEST_F(ProgramsTest, ListsEntriesAndStartsTheUninstallerOfOne) {
    // The entry's command line is unquoted, with blanks in the folder names; a program planted where
    // a shorter cut of the line would name one must not be what runs.
    InstallHelper("C:\\Program Files\\KA Pack\\Uninstall.exe");
    InstallHelper("C:\\Program");
    WriteUninstallEntry("TarNix Component Package 1.0", "C:\\Program Files\\KA Pack\\uninstall.exe /S \"a b\"");
    WriteUninstallEntry("Other", "\"C:\\Program Files\\KA Pack\\Uninstall.exe\" quoted");
    String listing;
    ASSERT_EQ(Kaprefix({"programs"}, &listing), 0);
    EXPECT_EQ(listing, "Other\t\"C:\\Program Files\\KA Pack\\Uninstall.exe\" quoted\n"
                       "TarNix Component Package 1.0\tC:\\Program Files\\KA Pack\\uninstall.exe /S \"a b\"\n");

    String out = Root() + "/argv";
    setenv("KA_ARGV_OUT", out.c_str(), 1);
    // The tests run headless: no window can open, so the uninstaller is told to work unattended.
    ASSERT_EQ(Kaprefix({"programs", "--remove", "tarnix component package 1.0"}), 0) << "it waits for the uninstaller";
    EXPECT_EQ(ReadFile(out), String("/S\0a b\0--unattended\0", 20));
    ASSERT_EQ(Kaprefix({"programs", "--remove", "Other"}), 0);
    EXPECT_EQ(ReadFile(out), String("quoted\0--unattended\0", 20));
    EXPECT_EQ(Kaprefix({"programs", "--remove", "Nothing"}), 1);
    WriteUninstallEntry("Gone", "C:\\Program Files\\Gone\\uninstall.exe");
    EXPECT_EQ(Kaprefix({"programs", "--remove", "Gone"}), 1);
}

TEST_F(ProgramsTest, OpenFollowsAShortcutToItsTargetWithItsArguments) {
    InstallHelper("C:\\Program Files\\KA Pack\\Uninstall.exe");
    TShellLinkData link;
    link.Path = "C:\\Program Files\\KA Pack\\Uninstall.exe";
    link.Arguments = "one \"two words\"";
    link.WorkingDirectory = "C:\\Program Files\\KA Pack\\";
    std::filesystem::create_directories(HostPath("C:\\WINDOWS\\Start Menu\\Programs") + "/KA Pack");
    ASSERT_TRUE(WriteShellLink("C:\\WINDOWS\\Start Menu\\Programs\\KA Pack\\Uninstall.lnk", link));
    std::vector<String> args = ArgumentsOfStartedHelper(Root() + "/fifo", [&] {
        return Kaprefix({"open", "c:\\windows\\start menu\\programs\\ka pack\\uninstall.lnk"}) == 0;
    });
    EXPECT_EQ(args, (std::vector<String>{"one", "two words"}));

    WriteFile(HostPath("C:\\broken.lnk"), "not a shortcut");
    EXPECT_EQ(Kaprefix({"open", "C:\\broken.lnk"}), 1);
    EXPECT_EQ(Kaprefix({"open", "C:\\missing.txt"}), 1);
}

}  // namespace
