// Private X servers and window managers for the real-window tests, and the programs they run.
#include "TestDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include "XWindowFacts.h"
#include "core/SysUtils.h"

extern char** environ;

namespace {

// Starts argv[0], looked up on PATH, with standard error sent to /dev/null and closeFd, when
// given, closed in the child only; -1 when posix_spawnp fails. The char pointers borrow from argv,
// which must outlive the call.
pid_t SpawnQuiet(const std::vector<String>& argv, char** env, int closeFd = -1) {
    std::vector<char*> args;
    for (const String& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Sends SIGTERM and reaps the child, blocking until it exits. A pid of 0 or -1 is skipped, since
// kill would then signal a whole process group or every process.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

}  // namespace

XServer::XServer(bool withWindowManager, const std::vector<String>& options) {
    int fds[2];
    if (pipe(fds) != 0) return;
    // -displayfd has the server pick a free display number and write it to fds[1]; -noreset keeps
    // it up after its last client leaves. Example: a line "1\n" gives display ":1".
    std::vector<String> argv{"Xvfb", "-displayfd", IntToStr(fds[1]), "-nolisten", "tcp", "-noreset", "-screen", "0", "1024x768x24"};
    argv.insert(argv.end(), options.begin(), options.end());
    // The child gets the read end closed, so the parent holds its only copy and closing it closes
    // the pipe for the server.
    pid_ = SpawnQuiet(argv, environ, fds[0]);
    // With the parent's write end closed, read returns 0 if the server ends before writing,
    // instead of waiting forever.
    close(fds[1]);
    // The server writes its display number, then a line break, once it takes connections; it
    // ends itself when the pipe closes before the line is whole.
    String line;
    char c;
    while (pid_ > 0 && line.find('\n') == String::npos && read(fds[0], &c, 1) == 1) line += c;
    close(fds[0]);
    // A failed spawn, an early exit or a partial line leaves display_ empty, which the tests take
    // as no Xvfb; a started server is still stopped by the destructor.
    if (line.find('\n') == String::npos) return;
    display_ = ":" + Trim(line);
    if (!withWindowManager) return;
    String home = "HOME=" + ::testing::TempDir();
    std::vector<String> env = {"DISPLAY=" + display_, home};
    std::vector<char*> envp;
    // data() gives the non-const pointers spawn wants; env must stay alive until SpawnQuiet
    // returns.
    for (String& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    manager_ = SpawnQuiet({"openbox", "--sm-disable"}, envp.data());
    // Ready once it announces itself on the root window.
    XDesktop desktop(display_);
    // A manager that does not set its check property on the root within 20 s is stopped and
    // manager_ reset, so Managed() is false while the server stays usable.
    if (manager_ > 0 && !desktop.WaitUntil([&] { return desktop.ManagerRunning(); }, 20000)) Stop(manager_), manager_ = -1;
}

XServer::~XServer() {
    // The manager, a client of the server, is stopped first.
    Stop(manager_);
    Stop(pid_);
}

namespace {

// Like SpawnQuiet but with exactly env as the environment; standard error goes to errorFile,
// created or truncated with mode 0600, or stays the test's own when errorFile is empty.
pid_t SpawnTo(const std::vector<String>& argv, const std::vector<String>& env, const String& errorFile) {
    std::vector<char*> args, envp;
    for (const String& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const String& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

pid_t Spawn(const std::vector<String>& argv, const std::vector<String>& env) { return SpawnTo(argv, env, ""); }

int RunProgram(const std::vector<String>& argv, const std::vector<String>& env, String* errors) {
    String errorFile = errors ? ::testing::TempDir() + "run-errors-" + IntToStr(getpid()) : String();
    pid_t pid = SpawnTo(argv, env, errorFile);
    int status = 0;
    // A failed spawn, a failed wait or a child ended by a signal all give -1.
    bool ended = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    if (errors) {
        // An error file that cannot be opened leaves errors empty.
        std::ifstream in(errorFile);
        *errors = String(std::istreambuf_iterator<char>(in), {});
        unlink(errorFile.c_str());
    }
    return ended ? WEXITSTATUS(status) : -1;
}

// Blocks SIGCHLD for the calling thread and keeps no earlier mask, so it stays blocked afterwards.
void BlockChildSignal() {
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_BLOCK, &chld, nullptr);
}

// Checks waitpid without blocking, then sleeps in sigtimedwait for SIGCHLD or the time left. With
// SIGCHLD blocked, a child ending between the two calls leaves the signal pending, so the sleep
// ends at once; any other child's exit only causes another check.
bool WaitForExit(pid_t child, int& status, int timeoutMs) {
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (waitpid(child, &status, WNOHANG) == child) return true;
        auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Example: 1.5 s left gives {1, 500000000}.
        timespec wait{time_t(left.count() / 1000000000), long(left.count() % 1000000000)};
        sigtimedwait(&chld, nullptr, &wait);
    }
}
