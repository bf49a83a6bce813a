// Starting programs and opening documents, libraries, and the icons of file kinds.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include "ArgvFifo.h"
#include "PlatformFixture.h"
#include "platform/FileSys.h"
#include "platform/Library.h"
#include "platform/Shell.h"
#include "platform/ShellLink.h"

namespace {

using Args = std::vector<String>;

const String Tricky = "a \"quoted\" word; with\\ back\\\\slashes\\";

}  // namespace

// Each case shows how SplitCommandLine splits a whole command line, whose first word is the
// program name. A backslash is special only in a run just before a quote. For example `p a\"b` has
// one backslash (2n+1 with n=0) before the quote, so it gives no backslash and a literal quote:
// `a"b`.
TEST(CommandLine, SplitsAsTheCRuntimeDoes) {
    struct Case {
        const char* line;
        Args args;
    } cases[] = {
        {"dcc32 TarNix.dpk", {"dcc32", "TarNix.dpk"}},
        {"  \"C:\\Program Files\\a.exe\"  x\ty ", {"C:\\Program Files\\a.exe", "x", "y"}},
        {"p \"a b\" c", {"p", "a b", "c"}},
        {"p a\\\\b \\\\server", {"p", "a\\\\b", "\\\\server"}},  // backslashes not before a quote stay
        {"p a\\\"b", {"p", "a\"b"}},                             // 2n+1 backslashes: n and a quote
        {"p \"a\\\\\" b", {"p", "a\\", "b"}},                    // 2n backslashes: n, and the quote closes
        {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},           // "" inside quotes
        {"p \"\" x", {"p", "", "x"}},
        {"C:\\dir\\prog\\ arg", {"C:\\dir\\prog\\", "arg"}},     // the program name has no escapes
        {"", {}},
    };
    // The raw line is streamed after a failure, so the failing case can be told apart from the
    // others.
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;

    // Round trip: each argument, once quoted, must split back into exactly that one argument. This
    // covers the empty string, a space, a trailing backslash, backslashes before quotes, and
    // Tricky.
    for (const String& arg : {String(""), String("plain"), String("two words"), String("end\\"), String("\\\"x\\\\\""), Tricky})
        EXPECT_EQ(SplitArguments(QuoteArgument(arg)), Args{arg}) << arg;
}

// The helper is copied into the system folder under a name with a space and mixed case. The
// command line then names it in other case and with ".EXE", so the lookup ignores case and matches
// the suffix.
TEST_F(PlatformTest, WinExecPassesArgumentsUnchanged) {
    ASSERT_TRUE(std::filesystem::copy_file(ARGV_DUMP, DriveC() + "/WINDOWS/SYSTEM/Argv Dump"));
    String commandLine = "\"C:\\windows\\system\\argv dump.EXE\" " + QuoteArgument(Tricky) + " plain \"\"";
    // WinExec reports success with a value above 31, so the lambda tells the helper whether the
    // start worked. The arguments dumped leave out the program name.
    Args args = ArgumentsOfStartedHelper(Root() + "/fifo", [&] { return WinExec(commandLine.c_str(), SW_HIDE) > 31; });
    // The trailing "" on the command line reaches the program as one empty argument.
    EXPECT_EQ(args, (Args{Tricky, "plain", ""}));

    // A bare name is looked for without regard to case, with or without ".exe", in the system folder.
    EXPECT_EQ(WinExec("KAHELPER.EXE x;y", SW_SHOW), ERROR_FILE_NOT_FOUND);
    // The helper is renamed to a lower-case name without an extension, so the second call below
    // finds it only by ignoring case and adding ".exe".
    std::filesystem::rename(DriveC() + "/WINDOWS/SYSTEM/Argv Dump", DriveC() + "/WINDOWS/SYSTEM/kahelper");
    args = ArgumentsOfStartedHelper(Root() + "/fifo2", [&] { return WinExec("KAHELPER.EXE x;y", SW_SHOW) > 31; });
    // The semicolon does not separate anything: "x;y" arrives as one argument.
    EXPECT_EQ(args, Args{"x;y"});

    EXPECT_EQ(WinExec("no-such-program-anywhere", SW_HIDE), ERROR_FILE_NOT_FOUND);
    // An empty command line fails the same way as a name found nowhere.
    EXPECT_EQ(WinExec("", SW_HIDE), ERROR_FILE_NOT_FOUND);
}

TEST_F(PlatformTest, WinExecFindsProgramsInTheCurrentFolder) {
    std::vector<TLaunch> launched;
    // The hook takes the place of a real start. Returning true makes the launch count as started,
    // and it records what would have run.
    SetLaunchHook([&](const TLaunch& l) {
        launched.push_back(l);
        return true;
    });
    ASSERT_TRUE(std::filesystem::copy_file(ARGV_DUMP, DriveC() + "/tool"));
    // With the current folder set to C:\, the bare "TOOL" resolves there, to the host file named
    // "tool".
    ASSERT_TRUE(SetCurrentDir("C:\\"));
    EXPECT_EQ(WinExec("TOOL arg", SW_HIDE), 33u);
    // The hook is cleared before the ASSERTs, which return early on failure, so it cannot stay
    // installed past this test.
    SetLaunchHook(nullptr);
    ASSERT_EQ(launched.size(), 1u);
    // Program is the host path, not the Windows path.
    EXPECT_EQ(launched[0].Program, DriveC() + "/tool");
    // Unlike the helper's dump, the recorded arguments start with the program name as it was
    // typed.
    EXPECT_EQ(launched[0].Arguments, (Args{"TOOL", "arg"}));
    EXPECT_EQ(launched[0].ShowCmd, SW_HIDE);
}

TEST_F(PlatformTest, ShellExecuteStartsProgramsAndHandsTheRestToTheOpener) {
    ASSERT_TRUE(std::filesystem::copy_file(ARGV_DUMP, DriveC() + "/Program Files/Helper.exe"));
    Args args = ArgumentsOfStartedHelper(Root() + "/fifo", [&] {
        String params = QuoteArgument(Tricky) + " second";
        // The lower-case path resolves to "Program Files/Helper.exe". ShellExecute reports success
        // with a value above 32.
        return intptr_t(ShellExecute(nullptr, "open", "c:\\program files\\helper.exe", params.c_str(), "C:\\", SW_SHOWNORMAL)) > 32;
    });
    EXPECT_EQ(args, (Args{Tricky, "second"}));

    // Addresses and documents go to the opener as one argument, exactly as given.
    SetShellOpener(DriveC() + "/Program Files/Helper.exe");
    // Quotes, a semicolon, spaces and ampersands must all reach the opener intact, in one
    // argument.
    const String mail = "mailto:a@b.c?SUBJECT=x \"y\"; z&BCC=&CC=";
    args = ArgumentsOfStartedHelper(Root() + "/fifo2", [&] {
        return intptr_t(ShellExecute(nullptr, nullptr, mail.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
    });
    EXPECT_EQ(args, Args{mail});
    WriteFile(DriveC() + "/My Documents/Notes; v2.TXT", "");
    args = ArgumentsOfStartedHelper(Root() + "/fifo3", [&] {
        // A relative name plus a working folder given in lower case resolve, ignoring case, to the
        // host file. The opener gets that file's host path.
        return intptr_t(ShellExecute(nullptr, "open", "notes; v2.txt", nullptr, "c:\\my documents", SW_SHOWNORMAL)) > 32;
    });
    EXPECT_EQ(args, Args{DriveC() + "/My Documents/Notes; v2.TXT"});
    // An empty string takes the opener away again.
    SetShellOpener("");

    // A missing file in an existing folder gives file-not-found. The next line, with the folder
    // missing as well, gives path-not-found.
    EXPECT_EQ(intptr_t(ShellExecute(nullptr, nullptr, "C:\\missing.txt", nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_FNF);
    EXPECT_EQ(intptr_t(ShellExecute(nullptr, nullptr, "C:\\No Dir\\missing.txt", nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_PNF);
    // The "print" verb on an address has no association.
    EXPECT_EQ(intptr_t(ShellExecute(nullptr, "print", "http://x", nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_NOASSOC);
}

TEST_F(PlatformTest, LaunchHookRecordsInsteadOfStarting) {
    std::vector<TLaunch> launched;
    SetLaunchHook([&](const TLaunch& l) {
        launched.push_back(l);
        return true;
    });
    // With a hook set, the opener is not run: its path is only recorded, as the program and as the
    // first argument, followed by the address.
    SetShellOpener("/bin/true");
    EXPECT_GT(intptr_t(ShellExecute(nullptr, nullptr, "http://www.tarnix.com/", nullptr, nullptr, SW_SHOWNORMAL)), 32);
    SetShellOpener("");
    SetLaunchHook(nullptr);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].Program, "/bin/true");
    EXPECT_EQ(launched[0].Arguments, (Args{"/bin/true", "http://www.tarnix.com/"}));
}

TEST_F(PlatformTest, LibrariesAreFoundWithoutRegardToCase) {
    // The applet module is copied under a mixed-case name, then loaded by name in another case.
    ASSERT_TRUE(std::filesystem::copy_file(APPLET_MODULE, DriveC() + "/WINDOWS/SYSTEM/Access.CPL"));
    HMODULE module = LoadLibraryA("ACCESS.cpl");
    ASSERT_NE(module, nullptr);
    using Applet = long (*)(void*, unsigned, long, long);
    auto applet = reinterpret_cast<Applet>(GetProcAddress(module, "CPlApplet"));
    ASSERT_NE(applet, nullptr);
    // AppletModule's CPlApplet returns 42 for message 8, so this proves the copied module's export
    // is being called.
    EXPECT_EQ(applet(nullptr, 8, 0, 0), 42);
    EXPECT_EQ(GetProcAddress(module, "Missing"), nullptr);
    // A missing export returns null and sets ERROR_PROC_NOT_FOUND.
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    char name[MAX_PATH];
    // The name comes back in Windows form with the file's own case. The 28 is its length without
    // the NUL: "C:\WINDOWS\SYSTEM\" is 18 characters plus "Access.CPL" at 10.
    EXPECT_EQ(GetModuleFileNameA(module, name, sizeof name), 28u);
    EXPECT_STREQ(name, "C:\\WINDOWS\\SYSTEM\\Access.CPL");
    EXPECT_TRUE(FreeLibrary(module));

    // A library that is not present fails with ERROR_MOD_NOT_FOUND.
    EXPECT_EQ(LoadLibraryA("RASAPI32.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    char small[4];
    // A null module means the running program. With a 4-byte buffer only 3 characters and the NUL
    // fit, and the result equals the buffer size to signal truncation.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 4u);
    EXPECT_STREQ(small, "Z:\\");
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(PlatformTest, IconsDescribeTheKindOfFile) {
    WriteFile(DriveC() + "/Menu/Readme.txt", "");
    WriteFile(DriveC() + "/Menu/setup.EXE", "");
    std::filesystem::create_directories(DriveC() + "/Menu/Games");
    TShellLinkData link;
    link.Path = "C:\\Menu\\Readme.txt";
    // The shortcut points at Readme.txt, so its icon must describe a text file with the shortcut
    // mark.
    ASSERT_TRUE(WriteShellLink("C:\\Menu\\Notepad.lnk", link));
    struct Case {
        const char* path;
        TFileKind kind;
        bool shortcut;
    } cases[] = {{"C:\\Menu\\readme.txt", fkText, false},
                 {"C:\\Menu\\SETUP.exe", fkProgram, false},
                 {"C:\\Menu\\Games", fkFolder, false},
                 {"C:\\Menu\\notepad.lnk", fkText, true}};
    for (const Case& c : cases) {
        String path = c.path;
        // The index starts at 7 so the check below proves the call resets it to 0.
        WORD index = 7;
        // ExtractAssociatedIcon takes a writable path buffer, hence data() on a String that is not
        // const.
        HICON icon = ExtractAssociatedIcon(nullptr, path.data(), &index);
        const TFileIcon* info = FileIconOf(icon);
        ASSERT_NE(info, nullptr) << c.path;
        EXPECT_EQ(info->Kind, c.kind) << c.path;
        EXPECT_EQ(info->Shortcut, c.shortcut) << c.path;
        EXPECT_EQ(index, 0);
        ReleaseFileIcon(icon);
        // Once released, the handle is no longer known, so FileIconOf gives null.
        EXPECT_EQ(FileIconOf(icon), nullptr);
    }
    char missing[] = "C:\\Menu\\none.txt";
    // A file that does not exist gives no icon. The index pointer may be null.
    EXPECT_EQ(ExtractAssociatedIcon(nullptr, missing, nullptr), nullptr);
}
