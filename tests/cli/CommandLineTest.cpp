// Every program and tool follows one command-line convention: --help to standard output with
// status 0; a wrong option or a missing argument as one line on standard error naming it, status 2;
// --opt=value as well as --opt value; an explicit prefix that does not exist is refused, except by
// the commands that make prefixes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/SysUtils.h"

// The spawned programs get this environment, so they inherit the KA_PREFIX that SetUp sets.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Status stays -1 unless the child exits normally; Out and Err hold everything it wrote to each
// stream.
struct TRun {
    int Status = -1;
    String Out, Err;
};

String ReadText(const String& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the text up to the first space or newline, or all of it when there is neither:
// "kaprefix: created the prefix" gives "kaprefix:", and empty text gives "".
String FirstWord(const String& text) { return text.substr(0, text.find_first_of(" \n")); }

class CommandLineTest : public ::testing::Test {
protected:
    // Each process gets its own root under the test temporary folder, and removing it first clears
    // what an interrupted earlier run left. "prefix" is the folder {prefix} names, and "default"
    // is where KA_PREFIX points, so a command run without --prefix still stays inside root.
    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("cli-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "prefix");
        fs::create_directories(root / "default");
        // A plain file, so {file} names something that exists but is not a folder.
        std::ofstream(root / "a-file") << "not a folder";
        // Nothing here reaches the home folder's prefix.
        setenv("KA_PREFIX", (root / "default").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root); }

    // {prefix} an existing prefix, {missing} a folder that is not there, {file} a file.
    String Expand(String arg) const {
        // Only the first occurrence of each placeholder is replaced, and it may sit inside a
        // longer argument: "--prefix={prefix}" becomes "--prefix=" followed by root/prefix.
        // {missing} names root/typo, which SetUp never makes.
        for (auto [name, path] : {std::pair{"{prefix}", root / "prefix"}, {"{missing}", root / "typo"}, {"{file}", root / "a-file"}}) {
            size_t at = arg.find(name);
            if (at != String::npos) arg.replace(at, strlen(name), path.string());
        }
        return arg;
    }

    // Runs the program with expanded arguments and waits for it. Standard input is /dev/null, so a
    // program that reads it sees end of file at once instead of waiting. Standard output and error
    // go to files in root that each run truncates, and they are read back only after waitpid.
    TRun Run(const char* program, const std::vector<String>& args) const {
        std::vector<String> all{program};
        for (const String& a : args) all.push_back(Expand(a));
        std::vector<char*> argv;
        // These pointers point into the strings of all, which must stay alive and unchanged until
        // posix_spawn returns.
        for (String& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        String out = (root / "out").string(), err = (root / "err").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        int status = -1;
        // posix_spawn does not search PATH, so program must be a path; if it cannot start, status
        // keeps -1, which does not read as a normal exit.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    }

    fs::path root;
};

enum TStream { Out, Err };

// One row of the table: what to run, which stream must carry the text, and what that text must
// start with and contain. An empty FirstWord skips the start check; the default empty Mentions
// always matches, because finding an empty string returns 0.
struct TCase {
    const char* Program;
    std::vector<String> Args;
    TStream Stream;       // where the text goes; the other stream stays empty for errors
    String FirstWord;     // of that text
    int Status;
    String Mentions = ""; // a piece the text names
};

TEST_F(CommandLineTest, EveryProgramAndToolReadsItsCommandLineTheSameWay) {
    const TCase cases[] = {
        // --help: the full usage, with the program's own options.
        {SHOWCASE, {"--help"}, Out, "Usage:", 0, "--prefix"},
        {SETUP, {"--help"}, Out, "Usage:", 0, "--unattended"},
        {UNINSTALL, {"--help"}, Out, "Usage:", 0, "--unattended"},
        {UIDEMO, {"--help"}, Out, "Usage:", 0, "--headless"},
        {KAPREFIX, {"--help"}, Out, "Usage:", 0, "ide install"},
        {KAFORM, {"--help"}, Out, "Usage:", 0, "bmp2hex"},
        {DCC32, {"--help"}, Out, "Usage:", 0, "PACKAGE"},
        // An unknown option, named.
        {SHOWCASE, {"--bogus"}, Err, "showcase:", 2, "--bogus"},
        {SETUP, {"--bogus=1"}, Err, "setup:", 2, "--bogus"},
        {UNINSTALL, {"--bogus"}, Err, "uninstall:", 2, "--bogus"},
        {UIDEMO, {"--bogus"}, Err, "uidemo:", 2, "--bogus"},
        {KAPREFIX, {"--bogus", "folders"}, Err, "kaprefix:", 2, "--bogus"},
        {KAPREFIX, {"bogus"}, Err, "kaprefix:", 2, "bogus"},
        {KAFORM, {"--bogus"}, Err, "kaform:", 2, "--bogus"},
        {KAFORM, {"bogus", "x"}, Err, "kaform:", 2, "bogus"},
        {DCC32, {"--bogus"}, Err, "dcc32:", 2, "--bogus"},
        // A missing argument, named.
        {SHOWCASE, {"--run-for"}, Err, "showcase:", 2, "--run-for"},
        {SETUP, {"--dir"}, Err, "setup:", 2, "--dir"},
        {SETUP, {"--type=none"}, Err, "setup:", 2, "--type"},
        {UNINSTALL, {"--screenshot"}, Err, "uninstall:", 2, "--screenshot"},
        {UIDEMO, {"--prefix"}, Err, "uidemo:", 2, "--prefix"},
        {KAPREFIX, {"query"}, Err, "kaprefix:", 2, "query"},
        {KAPREFIX, {"--prefix={prefix}", "programs", "--remove"}, Err, "kaprefix:", 2, "--remove NAME"},
        {KAPREFIX, {"--prefix={prefix}", "programs", "--remove=Nothing"}, Err, "kaprefix:", 1, "no installed program Nothing"},
        {KAPREFIX, {}, Err, "kaprefix:", 2, "command"},
        {KAFORM, {"tree"}, Err, "kaform:", 2, "tree"},
        {DCC32, {}, Err, "dcc32:", 2, "package"},
        // --prefix=DIR of a prefix that exists.
        {SHOWCASE, {"--headless", "--run-for=1", "--prefix={prefix}"}, Out, "", 0},
        {SETUP, {"--unattended", "--prefix={prefix}"}, Out, "", 1, "ERROR: Delphi 4.0 is not installed on your system This"},
        {UNINSTALL, {"--headless", "--run-for=1", "--prefix={prefix}"}, Out, "", 0},
        {UIDEMO, {"--headless", "--run-for=1", "--prefix={prefix}"}, Out, "", 0},
        {KAPREFIX, {"--prefix={prefix}", "winpath", "{prefix}/drive_c"}, Out, "C:\\", 0},
        {DCC32, {"--prefix={prefix}", "C:\\none.dpk"}, Err, "dcc32:", 1, "none"},
        // A prefix that does not exist is refused, not made.
        {SHOWCASE, {"--headless", "--prefix", "{missing}"}, Err, "showcase:", 2, "typo"},
        {SETUP, {"--unattended", "--prefix={missing}"}, Err, "setup:", 2, "typo"},
        {UNINSTALL, {"--unattended", "--prefix", "{missing}"}, Err, "uninstall:", 2, "typo"},
        {UIDEMO, {"--prefix={missing}"}, Err, "uidemo:", 2, "typo"},
        {KAPREFIX, {"--prefix", "{missing}", "programs"}, Err, "kaprefix:", 2, "typo"},
        {KAPREFIX, {"--prefix={missing}", "query", "HKCU\\Software"}, Err, "kaprefix:", 2, "typo"},
        {DCC32, {"--prefix={missing}", "x.dpk"}, Err, "dcc32:", 2, "typo"},
        {KAFORM, {"--prefix={missing}", "tree", "x"}, Err, "kaform:", 2, "--prefix"},
        // One that cannot be used: a file, or a folder that cannot be made.
        {SHOWCASE, {"--headless", "--prefix={file}"}, Err, "showcase:", 2, "not a folder"},
        {SETUP, {"--unattended", "--prefix=/proc/nope"}, Err, "setup:", 2, "/proc/nope"},
        {UNINSTALL, {"--unattended", "--prefix=/proc/nope"}, Err, "uninstall:", 2, "/proc/nope"},
        {KAPREFIX, {"--prefix=/proc/nope", "init"}, Err, "kaprefix:", 1, "/proc/nope"},
        {KAPREFIX, {"--prefix={file}", "init"}, Err, "kaprefix:", 2, "not a folder"},
    };
    for (const TCase& c : cases) {
        // The command shown in failure messages is the program's file name with the arguments
        // before expansion.
        String command = fs::path(c.Program).filename().string();
        for (const String& a : c.Args) command += " " + a;
        TRun run = Run(c.Program, c.Args);
        const String& text = c.Stream == Out ? run.Out : run.Err;
        EXPECT_EQ(run.Status, c.Status) << command << "\nout: " << run.Out << "\nerr: " << run.Err;
        if (!c.FirstWord.empty()) {
            EXPECT_EQ(FirstWord(text), c.FirstWord) << command << "\n" << text;
        }
        EXPECT_NE(text.find(c.Mentions), String::npos) << command << "\n" << text;
        // An error must leave standard output empty and be exactly one line on standard error; a
        // usage error, status 2, must also point somewhere with "see ". Status 1 rows such as "no
        // installed program Nothing" are not held to that last check.
        if (c.Stream == Err) {
            EXPECT_EQ(run.Out, "") << command;
            EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << command << "\n" << run.Err;
            if (c.Status == 2) {
                EXPECT_NE(run.Err.find("see "), String::npos) << command << "\n" << run.Err;
            }
        } else if (c.Status == 0) {
            EXPECT_EQ(run.Err, "") << command;
        }
    }
    // Checked once after every row has run, so no command in the table, including those that fail
    // for other reasons, created the mistyped prefix.
    EXPECT_FALSE(fs::exists(root / "typo")) << "a mistyped prefix is made";
}

TEST_F(CommandLineTest, OnlyTheCommandsThatMakePrefixesMakeThemAndSaySo) {
    // init may make a missing prefix: it exits 0, says so on standard error as one line with the
    // full expanded path, and the new prefix has a drive_c folder.
    TRun made = Run(KAPREFIX, {"--prefix", "{missing}", "init"});
    EXPECT_EQ(made.Status, 0) << made.Err;
    EXPECT_EQ(made.Err, "kaprefix: created the prefix " + Expand("{missing}") + "\n");
    EXPECT_TRUE(fs::is_directory(root / "typo" / "drive_c"));
    // Removed so that the ide install run below again finds the prefix missing and has to make it.
    fs::remove_all(root / "typo");
    TRun ide = Run(KAPREFIX, {"--prefix={missing}", "ide", "install", "--without-update=2"});
    EXPECT_EQ(ide.Status, 0) << ide.Err;
    EXPECT_NE(ide.Err.find("created the prefix"), String::npos) << ide.Err;
    // The prefix exists by now, so the status 2 here comes from the --without-update=3 value
    // alone.
    EXPECT_EQ(Run(KAPREFIX, {"--prefix={missing}", "ide", "install", "--without-update=3"}).Status, 2);
}

}  // namespace
