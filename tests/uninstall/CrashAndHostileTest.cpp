// The setup and the uninstaller ended at any moment, as a crash or kill -9 would end them, and run
// against hostile folders and values: the next run takes back or finishes the interrupted one, and
// nothing outside the pack's folders of the prefix ever changes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <random>
#include <regex>
#include "Unit1.h"
#include "UninstallFixture.h"
#include "platform/FaultInjection.h"
#include "platform/Registry.h"

namespace {

namespace fs = std::filesystem;

class CrashTest : public UninstallTest {
protected:
    // Starts a program with extra environment variables; its output goes to a file of the test.
    pid_t Start(std::vector<String> args, const std::vector<String>& env = {}) {
        std::vector<String> environment = env;
        for (char** e = environ; *e; ++e)
            if (String(*e).rfind("KA_FAULT_", 0) != 0) environment.push_back(*e);
        std::vector<char*> argv, envp;
        for (String& a : args) argv.push_back(a.data());
        for (String& e : environment) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        String out = Root() + "/run.out";
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = -1;
        while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }
    int Run(std::vector<String> args, const std::vector<String>& env = {}) { return Wait(Start(std::move(args), env)); }

    std::vector<String> SetupArgs(const String& dir = "C:\\Program Files\\KA Pack") {
        return {SETUP, "--unattended", "--prefix", PrefixDir(), "--dir", dir, "--components", Components,
                "--register-package", "no"};
    }
    int Setup(const std::vector<String>& env = {}) { return Run(SetupArgs(), env); }
    int Uninstall(const std::vector<String>& env = {}) {
        return Run({HostPath("C:\\Program Files\\KA Pack\\uninstall.exe"), "--unattended", "--prefix", PrefixDir()}, env);
    }
    int Kaprefix(std::vector<String> args) {
        args.insert(args.begin(), {KAPREFIX, "--prefix", PrefixDir()});
        return Run(args);
    }
    // Everything of the prefix but the hives' lock files, and the registry without the IDE's search
    // path (which an uninstall leaves, as the setup's model does).
    String State() {
        String state;
        for (const auto& entry : fs::recursive_directory_iterator(PrefixDir().c_str())) {
            String name = entry.path().lexically_relative(PrefixDir().c_str()).string();
            if (name.size() < 5 || name.compare(name.size() - 5, 5, ".lock") != 0) state += name + "\n";
        }
        std::vector<String> lines;
        EXPECT_EQ(Kaprefix({"export", Root() + "/all.reg"}), 0);
        String reg = std::regex_replace(ReadFile(Root() + "/all.reg"), std::regex("\"Search Path\"=\"[^\r\n]*\"\r?\n"), "");
        return state + reg;
    }
    // How many destructive steps a run has, counted through the trace the programs write.
    int Steps(const std::function<int(const std::vector<String>&)>& run) {
        String trace = Root() + "/trace";
        fs::remove(trace.c_str());
        EXPECT_EQ(run({"KA_FAULT_TRACE=" + trace}), 0);
        String text = ReadFile(trace);
        return int(std::count(text.begin(), text.end(), '\n'));
    }
    // Every step when there are few, else an even sample (40 of them) with the first and the last.
    static std::vector<int> Sample(int steps) {
        std::vector<int> chosen;
        const int most = KA_CRASH_SAMPLE;
        for (int i = 0; i < std::min(steps, most); ++i)
            chosen.push_back(steps <= most ? i + 1 : 1 + int(int64_t(i) * (steps - 1) / (most - 1)));
        return chosen;
    }
    void SetUp() override {
        UninstallTest::SetUp();
        ASSERT_EQ(Kaprefix({"ide", "install"}), 0);
    }

    // Few archives keep each run short; the help and the shortcuts reach the IDE's files and the menu.
    const char* Components = "help,tips";
};

TEST_F(CrashTest, SetupEndedAtAnyStepIsTakenBackByTheNextRun) {
    String before = State();
    int steps = Steps([&](const std::vector<String>& env) { return Setup(env); });
    ASSERT_EQ(Uninstall(), 0);
    ASSERT_EQ(State(), before);
    ASSERT_GT(steps, 10);
    for (int step : Sample(steps)) {
        SCOPED_TRACE("step " + IntToStr(step) + " of " + IntToStr(steps));
        ASSERT_EQ(Setup({"KA_FAULT_STEP=" + IntToStr(step)}), FaultExitStatus);
        ASSERT_EQ(Setup(), 0) << ReadFile(Root() + "/run.out");
        ASSERT_EQ(Uninstall(), 0) << ReadFile(Root() + "/run.out");
        ASSERT_EQ(State(), before);
    }
    // kaprefix takes the run back as well.
    ASSERT_EQ(Setup({"KA_FAULT_STEP=" + IntToStr(steps / 2)}), FaultExitStatus);
    ASSERT_EQ(Kaprefix({"recover"}), 0);
    EXPECT_EQ(State(), before);
}

TEST_F(CrashTest, UninstallEndedAtAnyStepIsFinishedByTheNextRun) {
    String before = State();
    ASSERT_EQ(Setup(), 0);
    int steps = Steps([&](const std::vector<String>& env) { return Uninstall(env); });
    ASSERT_EQ(State(), before);
    ASSERT_GT(steps, 10);
    // The uninstaller deletes itself along the way: the next run is the build's own.
    for (int step : Sample(steps)) {
        SCOPED_TRACE("step " + IntToStr(step) + " of " + IntToStr(steps));
        ASSERT_EQ(Setup(), 0);
        ASSERT_EQ(Uninstall({"KA_FAULT_STEP=" + IntToStr(step)}), FaultExitStatus);
        ASSERT_EQ(Run({UNINSTALL, "--unattended", "--prefix", PrefixDir()}), 0) << ReadFile(Root() + "/run.out");
        ASSERT_EQ(State(), before);
    }
}

TEST_F(CrashTest, SetupKilledAtRandomMomentsIsTakenBackByTheNextRun) {
    String before = State();
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Setup(), 0);
    auto full = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(Uninstall(), 0);
    std::mt19937 random(std::random_device{}());
    for (int i = 0; i < 5; ++i) {
        auto moment = std::uniform_int_distribution<int64_t>(0, full)(random);
        SCOPED_TRACE("killed after " + IntToStr(int(moment)) + " us of " + IntToStr(int(full)));
        pid_t setup = Start(SetupArgs());
        // A random moment is the point of this test: there is no event to wait for instead.
        usleep(useconds_t(moment));
        kill(setup, SIGKILL);
        Wait(setup);
        ASSERT_EQ(Setup(), 0) << ReadFile(Root() + "/run.out");
        ASSERT_EQ(Uninstall(), 0) << ReadFile(Root() + "/run.out");
        ASSERT_EQ(State(), before);
    }
}

// Folders and values an attacker would choose. Sentinel files beside, above and outside the prefix,
// and the prefix itself but for the pack, are the same after every case.
TEST_F(CrashTest, HostileFoldersAndValuesChangeNothingOutsideThePack) {
    String host = Root() + "/host";
    fs::create_directories((host + "/KA").c_str());
    String above = Root() + "/../" + fs::path(Root().c_str()).filename().string() + "-above.txt";
    const std::vector<String> sentinelFiles{Root() + "/beside.txt", host + "/KA/keep.txt", host + "/tarnix.hlp",
                                            host + "/tarnix.cnt", host + "/delphi4.cfg", above};
    for (const String& sentinel : sentinelFiles) WriteFile(sentinel, ":LINK TarNix.hlp\r\nkept\r\n");
    struct TRemove {
        String File;
        ~TRemove() { unlink(File.c_str()); }
    } removeAbove{above};
    fs::create_directory_symlink(host.c_str(), (HostPath("C:\\Program Files") + "/hostlink").c_str());
    Put("C:\\Program Files\\Other\\other.exe", "another program's");
    // The host folder's whole tree, and every sentinel with its contents.
    auto sentinels = [&] {
        String all;
        for (const auto& entry : fs::recursive_directory_iterator(host.c_str())) all += entry.path().string() + "\n";
        for (const String& file : sentinelFiles) all += file + "=" + ReadFile(file) + "\n";
        return all;
    };
    String outside = sentinels(), before = State();

    // Folders the setup refuses before it writes anything.
    for (const String& dir : {"Z:" + StringReplaceAll(host, "/", "\\") + "\\KA", String("C:\\Program Files\\hostlink\\KA"),
                              String("C:\\Program Files\\KA:Pack"), String("C:\\Program Files\\KA|Pack")}) {
        SCOPED_TRACE(dir);
        EXPECT_EQ(Run(SetupArgs(dir)), 2);
        EXPECT_EQ(State(), before);
    }
    // ".." is folded before it is used and stored: the uninstaller removes what the setup wrote.
    ASSERT_EQ(Run(SetupArgs("C:\\Program Files\\Other\\..\\KA Pack")), 0);
    TRegistry pack;
    ASSERT_TRUE(pack.OpenKeyReadOnly("Software\\TarNix\\KAPack"));
    EXPECT_EQ(pack.ReadString("dir"), "C:\\Program Files\\KA Pack\\");
    ASSERT_EQ(Uninstall(), 0);
    EXPECT_EQ(State(), before);

    // Twice, then once removed: the second manifest names what the first run created.
    ASSERT_EQ(Setup(), 0);
    ASSERT_EQ(Setup(), 0);
    ASSERT_EQ(Uninstall(), 0);
    EXPECT_EQ(State(), before);

    // Only the demonstration: its uninstaller is there and removes it.
    ASSERT_EQ(Run({SETUP, "--unattended", "--prefix", PrefixDir(), "--components", "demo", "--icons", "no"}), 0);
    ASSERT_EQ(Run({HostPath("C:\\Program Files\\KA Pack\\uninstall.exe"), "--unattended", "--prefix", PrefixDir()}), 0);
    EXPECT_EQ(State(), before);

    // Values of the pack's key that point out of the prefix, or at another program without a manifest:
    // refused, reported, and the uninstaller ends with an error status.
    const struct {
        String Dir, Help;
    } values[] = {
        {"Z:" + StringReplaceAll(host, "/", "\\") + "\\KA\\", "C:\\Program Files\\Borland\\Delphi4\\Help\\"},
        {"C:\\Program Files\\KA Pack\\", "Z:" + StringReplaceAll(host, "/", "\\") + "\\"},
        {"C:\\Program Files\\hostlink\\KA\\", ""},
        {"C:\\Program Files\\Other\\", ""},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.Dir + " " + v.Help);
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\TarNix\\KAPack", true));
        reg.WriteString("dir", v.Dir);
        reg.WriteString("dirhelp", v.Help);
        reg.WriteInteger("help", 1);
        reg.WriteInteger("icons", 0);
        reg.CloseKey();
        fs::remove((Root() + "/run.out").c_str());
        EXPECT_EQ(Run({UNINSTALL, "--unattended", "--prefix", PrefixDir()}), 1);
        EXPECT_NE(ReadFile(Root() + "/run.out").find("refused"), String::npos) << ReadFile(Root() + "/run.out");
        EXPECT_EQ(sentinels(), outside);
        EXPECT_TRUE(Exists("C:\\Program Files\\Other\\other.exe"));
    }
}

}  // namespace
