// The setup program run unattended: its options, its output and exit status, and what it installs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "KAUtils.h"
#include "SetupFixture.h"

namespace {

// Upper-case drive and a shorter folder than the wizard's default, so the --dir option is what the
// checks see.
const String Pack = "C:\\KA Pack\\";

class UnattendedTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        if (!HAVE_ARCHIVES) GTEST_SKIP() << "the setup's archives need the uninstall program";
        IdeInstall();
    }
    // Every run here is unattended with the same target folder; further options are appended.
    int Setup(const String& args, String* output) { return Run(SETUP, "--unattended --dir '" + Pack + "' " + args, output); }
};

TEST_F(UnattendedTest, InstallsTheChosenPartsAndReportsOnStandardOutput) {
    String out;
    // The package is not registered and the help component is not chosen, which the absent
    // registry value, shortcut and help file below confirm.
    ASSERT_EQ(Setup("--type standard --components pack,demo,thirdpart --group 'Tools\\KA' --register-package no "
                    "--log '" + Root() + "/setup.log'", &out), 0) << out;
    EXPECT_NE(out.find("You'll have to compile the package manually.  Just open"), String::npos) << out;
    EXPECT_NE(out.find("Installation complete"), String::npos);
    // With --log, the file holds exactly what the run printed.
    EXPECT_EQ(ReadFile(Root() + "/setup.log"), out);
    EXPECT_EQ(ReadFile(HostPath(Pack + "KADeclarations.inc")), Golden("KADeclarations-standard-unattended.inc"));
    EXPECT_EQ(Export("HKCU\\Software\\TarNix"), Golden("tarnix-key-unattended.reg"));
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Borland\\Delphi\\4.0\\Library", "Search Path"),
              "C:\\Program Files\\Borland\\Delphi4\\Lib;" + Pack);
    TRegistry known;
    ASSERT_TRUE(known.OpenKeyReadOnly("Software\\Borland\\Delphi\\4.0\\Known Packages"));
    EXPECT_FALSE(known.ValueExists(Pack + "tarnix.bpl"));
    TKADirectories folders(nullptr);
    String group = folders.Programs();
    // The group is relative to Programs, so the shortcuts land in Tools\KA below it.
    EXPECT_FALSE(FileExists(group + "\\Tools\\KA\\Help File.lnk"));
    EXPECT_TRUE(SameText(LinkTarget(group + "\\Tools\\KA\\Readme file.lnk"), Pack + "readme.txt"))
        << group << " " << LinkTarget(group + "\\Tools\\KA\\Readme file.lnk");
    EXPECT_FALSE(FileExists(Pack + "TARNIX.HLP"));
    EXPECT_TRUE(DirectoryExists(Pack + "Demo"));
}

TEST_F(UnattendedTest, RefusedChoicesAndFailuresEndWithAnErrorStatus) {
    String out;
    EXPECT_EQ(Run(SETUP, "--help", &out), 0);
    EXPECT_NE(out.find("--unattended"), String::npos);
    EXPECT_NE(out.find("--components"), String::npos);
    // Status 2 is returned for a rejected option value; the bare drive root as --dir is refused
    // the same way.
    EXPECT_EQ(Setup("--components nothing", &out), 2) << "a wrong option value";
    EXPECT_NE(out.find("--components: unknown value"), String::npos) << out;
    EXPECT_EQ(Run(SETUP, "--unattended --dir 'C:\\'", &out), 2) << out;

    // A compiler that fails: the package is not registered, and the run says so.
    String compiler = HostPath("C:\\Program Files\\Borland\\Delphi4\\Bin\\dcc32");
    unlink(compiler.c_str());
    // A compiler that always fails makes the run end with status 1 while the files stay installed.
    WriteFile(compiler, "#!/bin/sh\necho 'Fatal: cannot compile' >&2\nexit 1\n");
    chmod(compiler.c_str(), 0755);
    EXPECT_EQ(Setup("--components pack --icons no --register-help no", &out), 1) << out;
    EXPECT_NE(out.find("ERROR: The package could not be compiled."), String::npos) << out;
    // The busy line must be printed before the error.
    EXPECT_NE(out.find("Compiling the package...\n"), String::npos) << "the busy line comes first: " << out;
    EXPECT_NE(out.find("but the package could not be compiled"), String::npos) << out;
    EXPECT_EQ(out.find("Installation complete"), String::npos) << "never after an ERROR line";
    TRegistry known;
    ASSERT_TRUE(known.OpenKeyReadOnly("Software\\Borland\\Delphi\\4.0\\Known Packages"));
    EXPECT_FALSE(known.ValueExists(Pack + "tarnix.bpl"));
    EXPECT_TRUE(FileExists(Pack + "KADeclarations.inc"));

    // No IDE: the first message, nothing installed.
    ASSERT_EQ(Run(KAPREFIX, "ide remove"), 0);
    // Only the first error is reported, and the target folder is never created.
    EXPECT_EQ(Run(SETUP, "--unattended --dir 'C:\\Other'", &out), 1);
    // One clean line: the message box's own "ERROR :", line breaks and runs of blanks are gone.
    size_t error = out.find("ERROR: Delphi 4.0 is not installed on your system This package");
    ASSERT_NE(error, String::npos) << out;
    // If no newline follows, npos minus error still reaches the end, so substr takes the rest of
    // the output.
    String line = out.substr(error, out.find('\n', error) - error);
    EXPECT_EQ(line.find("  "), String::npos) << line;
    EXPECT_EQ(line.find('\r'), String::npos) << line;
    EXPECT_FALSE(DirectoryExists("C:\\Other"));

    // A hive that does not read whole is said to be so, with the way to repair it.
    IdeInstall();
    // A user hive with an unreadable value; the run must report the damage with the repair
    // command, not report the IDE as missing.
    WriteFile(Root() + "/prefix/user.reg", "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software]\r\n\"torn\"=hex:zz\r\n");
    EXPECT_EQ(Run(SETUP, "--unattended --dir 'C:\\Other'", &out), 1);
    EXPECT_NE(out.find("kaprefix repair"), String::npos) << out;
    EXPECT_EQ(out.find("not installed"), String::npos) << out;
    EXPECT_FALSE(DirectoryExists("C:\\Other"));
}

}  // namespace
