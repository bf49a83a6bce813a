// Waiting for started programs, and the prefix's own PATH in the program search.
#include <sys/stat.h>
#include "PlatformFixture.h"
#include "platform/Process.h"
#include "platform/Registry.h"

namespace {

// A launch of /bin/sh running the script with -c; every launch in this file passes "" and 1 as the
// last two fields.
TLaunch Shell(const String& script) { return {"/bin/sh", {"/bin/sh", "-c", script}, "", 1}; }

TEST_F(PlatformTest, WaitForProgramGivesItsExitStatusOrStopsAtTheTimeLimit) {
    int status = -1;
    TProcessId done = StartProgram(Shell("exit 7"));
    ASSERT_NE(done, 0);
    EXPECT_EQ(WaitForProgram(done, 10000, status), TWaitResult::Exited);
    EXPECT_EQ(status, 7);

    TProcessId slow = StartProgram(Shell("sleep 30"));
    EXPECT_EQ(WaitForProgram(slow, 50, status), TWaitResult::TimedOut);
    TerminateProgram(slow);
    // Once TerminateProgram has collected the process, a later wait gives Failed.
    EXPECT_EQ(WaitForProgram(slow, 0, status), TWaitResult::Failed) << "collected by TerminateProgram";

    TProcessId killed = StartProgram(Shell("kill -9 $$"));
    // -1 waits without a limit. A program ended by signal 9 is reported as Exited with 128 + 9, as
    // a shell shows it.
    EXPECT_EQ(WaitForProgram(killed, -1, status), TWaitResult::Exited);
    EXPECT_EQ(status, 128 + 9);

    // A program that cannot be started gives process id 0.
    EXPECT_EQ(StartProgram({Root() + "/missing", {}, "", 1}), 0);
}

// A script holding only its interpreter line, made executable so it can be found as a program.
void MakeProgram(const String& hostPath) {
    PlatformTest::WriteFile(hostPath, "#!/bin/sh\n");
    chmod(hostPath.c_str(), 0755);
}

void SetPrefixPath(const String& value) {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // OpenKey with true creates the Environment key when it is missing.
    ASSERT_TRUE(reg.OpenKey(EnvironmentKey, true));
    reg.WriteExpandString("Path", value);
}

TEST_F(PlatformTest, ProgramsAreFoundOnThePrefixPathAfterTheWindowsFolders) {
    MakeProgram(DriveC() + "/Tools/Bin/kaonpath");
    MakeProgram(DriveC() + "/Tools/Bin/kaboth");
    MakeProgram(DriveC() + "/WINDOWS/kaboth");
    EXPECT_EQ(FindProgram("kaonpath"), "");
    // Path mixes a variable, spaces around an entry and an empty trailing entry.
    SetPrefixPath("%SystemRoot%\\COMMAND; C:\\tools\\bin ;");
    // %SystemRoot% becomes C:\WINDOWS, spaces are trimmed, the empty entry is dropped, and each
    // entry keeps the spelling it was written with.
    EXPECT_EQ(PrefixSearchPath(), (std::vector<String>{"C:\\WINDOWS\\COMMAND", "C:\\tools\\bin"}));
    // The name is matched without case, and the ".EXE" ending is dropped.
    EXPECT_EQ(FindProgram("KAONPATH.EXE"), DriveC() + "/Tools/Bin/kaonpath");
    // The Windows folder is searched before the prefix Path, so the copy in WINDOWS wins.
    EXPECT_EQ(FindProgram("kaboth"), DriveC() + "/WINDOWS/kaboth");
}

}  // namespace
