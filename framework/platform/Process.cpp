// Starting programs: Windows command lines, finding a program, starting it detached without a shell.
#include "platform/Process.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include "core/SysUtils.h"
#include "core/WinDefs.h"
#include "platform/Library.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"

extern char** environ;

// ---- command lines ---------------------------------------------------------------------------

namespace {

// Only space and tab end an argument, so any other control character, a newline included, stays
// inside the argument it appears in.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(const String& s, size_t& i) {
    while (i < s.size() && IsBlank(s[i])) ++i;
}

// One argument by the C runtime's rules, from i; i ends after it.
String NextArgument(const String& s, size_t& i) {
    String arg;
    bool quoted = false;
    while (i < s.size()) {
        // Backslashes count only before a quote. For a\\\"b there are three before the quote, so
        // one backslash and a literal quote are kept, giving a\"b. For "x""y" the first quote
        // opens, the doubled quote inside gives one quote, and the last one closes, giving x"y.
        size_t slashes = 0;
        while (i < s.size() && s[i] == '\\') ++slashes, ++i;
        if (i < s.size() && s[i] == '"') {
            arg.append(slashes / 2, '\\');
            if (slashes % 2) {
                arg += '"';
            } else if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                arg += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            ++i;
            continue;
        }
        arg.append(slashes, '\\');
        // The loop stops at the end of the text or at an unquoted blank. i is left on that blank,
        // and AppendArguments skips it before the next argument.
        if (i == s.size() || (IsBlank(s[i]) && !quoted)) break;
        arg += s[i++];
    }
    return arg;
}

void AppendArguments(const String& s, size_t i, std::vector<String>& args) {
    // Blanks are skipped before every argument, so trailing blanks add no empty argument. A bare
    // "" still gives one empty argument.
    for (SkipBlanks(s, i); i < s.size(); SkipBlanks(s, i)) args.push_back(NextArgument(s, i));
}

}  // namespace

std::vector<String> SplitCommandLine(const String& commandLine) {
    std::vector<String> args;
    size_t i = 0;
    SkipBlanks(commandLine, i);
    // A line of blanks alone yields no entries at all, not an empty program name.
    if (i == commandLine.size()) return args;
    String program;
    bool quoted = false;
    // In the program name a backslash is always literal and a quote only toggles grouping, so
    // "C:\Program Files\a.exe" keeps its backslashes and its blank.
    for (; i < commandLine.size() && (quoted || !IsBlank(commandLine[i])); ++i) {
        if (commandLine[i] == '"')
            quoted = !quoted;
        else
            program += commandLine[i];
    }
    args.push_back(program);
    AppendArguments(commandLine, i, args);
    return args;
}

std::vector<String> SplitArguments(const String& arguments) {
    std::vector<String> args;
    AppendArguments(arguments, 0, args);
    return args;
}

String QuoteArgument(const String& argument) {
    // An empty argument is still quoted, so that it comes back as one empty argument and is not
    // lost.
    if (!argument.empty() && argument.find_first_of(" \t\"") == String::npos) return argument;
    String out = "\"";
    size_t slashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
        out += c;
        slashes = 0;
    }
    out.append(slashes * 2, '\\');  // they come before the closing quote
    return out + "\"";
}

// ---- finding programs ------------------------------------------------------------------------

namespace {

bool IsProgramFile(const String& host) {
    struct stat st {};
    // stat follows symbolic links, so a link to an executable regular file counts as a program.
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

// The name as given, and the form with or without ".exe" that a Windows name stands for here.
std::vector<String> NameForms(const String& name) {
    String ext = ExtractFileExt(name);
    // The extension is compared without regard to case, so "SETUP.EXE" also tries "SETUP".
    if (SameText(ext, ".exe")) return {name, name.substr(0, name.size() - 4)};
    if (ext.empty()) return {name, name + ".exe"};
    return {name};
}

std::vector<String> SearchFolders() {
    char cwd[4096];
    // The order of this list is the search order, and the first folder that holds a match wins.
    // When getcwd fails, "." stands for the current folder.
    std::vector<String> dirs{ProgramFolder(), getcwd(cwd, sizeof cwd) ? cwd : ".", HostPath(SystemDir), HostPath(WindowsDir)};
    for (const String& dir : PrefixSearchPath()) dirs.push_back(HostPath(dir));
    const char* path = std::getenv("PATH");
    String list = path ? path : "/usr/local/bin:/usr/bin:/bin";
    // The bound i <= size lets the last entry be read after the final ':'. Empty entries ("::", a
    // leading or a trailing ':') are skipped.
    for (size_t i = 0; i <= list.size();) {
        size_t j = std::min(list.find(':', i), list.size());
        if (j > i) dirs.push_back(list.substr(i, j - i));
        i = j + 1;
    }
    return dirs;
}

}  // namespace

std::vector<String> PrefixSearchPath() {
    String value;
    try {
        TRegistry reg(KEY_READ);
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (reg.OpenKeyReadOnly(EnvironmentKey)) value = reg.ReadString("Path");
    } catch (const ERegistryException&) {
        return {};  // a Path that is not text names no folder
    }
    std::vector<String> dirs;
    for (size_t i = 0; i <= value.size();) {
        size_t j = std::min(value.find(';', i), value.size());
        String dir = Trim(value.substr(i, j - i));
        // Matching is done without regard to case, on a lowered copy each round. For example,
        // "%SystemRoot%\system" becomes "C:\WINDOWS\system". The loop ends because the text put in
        // never contains either name.
        for (const char* name : {"%SystemRoot%", "%windir%"})
            for (size_t at; (at = LowerCase(dir).find(LowerCase(name))) != String::npos;)
                dir.replace(at, std::strlen(name), WindowsDir);
        if (!dir.empty()) dirs.push_back(dir);
        i = j + 1;
    }
    return dirs;
}

String FindProgram(const String& name) {
    if (name.empty()) return "";
    // A separator or a drive colon makes the name a path. It is not searched for; HostPath maps it
    // and finds each component without regard to case.
    if (name.find_first_of("\\/:") != String::npos) {
        for (const String& form : NameForms(name))
            if (String host = HostPath(form); IsProgramFile(host)) return host;
        return "";
    }
    // Folders form the outer loop and name forms the inner one. So "name" in the program folder is
    // taken before "name.exe" in the system folder.
    for (const String& dir : SearchFolders())
        for (const String& form : NameForms(name))
            if (String found = FindInFolder(dir, form); !found.empty() && IsProgramFile(dir + "/" + found))
                return dir + "/" + found;
    return "";
}

// ---- starting programs -----------------------------------------------------------------------

namespace {

TLaunchHook& Hook() {
    static TLaunchHook hook;
    return hook;
}

// Started programs are not waited for; the finished ones are collected at the next start.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// waitpid with WNOHANG returns 0 while a child still runs. Any other result, a collected id or an
// error, drops the id, so finished children are collected at the next Launch.
void ReapChildren() {
    auto& children = Children();
    children.erase(std::remove_if(children.begin(), children.end(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                   children.end());
}

std::vector<String> ChildEnvironment(int showCmd) {
    std::vector<String> env;
    for (char** e = environ; *e; ++e)
        if (showCmd != SW_HIDE || String(*e).rfind("KA_BACKEND=", 0) != 0) env.push_back(*e);
    if (showCmd == SW_HIDE) env.push_back("KA_BACKEND=headless");
    return env;
}

// The pointers point into the strings themselves. Those strings must not change or go away until
// posix_spawn has returned. The trailing nullptr ends argv and envp.
std::vector<char*> Pointers(std::vector<String>& strings) {
    std::vector<char*> pointers;
    for (String& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

pid_t Spawn(const TLaunch& launch) {
    std::vector<String> args = launch.Arguments, env = ChildEnvironment(launch.ShowCmd);
    // A program must get at least argv[0], so an empty vector gets the program file in its place.
    if (args.empty()) args.push_back(launch.Program);
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null. Standard output and error are inherited from the
    // caller.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!launch.Directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.Directory.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with no signals blocked, and with SIGPIPE and SIGCHLD set back to their
    // default action. Without this it would keep a blocked or ignored state from the caller across
    // exec.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // POSIX_SPAWN_SETSID gives the child a new session whose process group id is its own pid. That
    // is why kill(-pid) reaches everything it starts.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int error = posix_spawn(&pid, launch.Program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno. Callers see only 0 for
    // failure.
    return error == 0 ? pid : 0;
}

// Programs that end with their caller: each has a watchdog process that waits on a pipe only the caller
// writes to, and ends the program's whole group when that pipe closes, which the kernel does however
// the caller ends (kill -9 included). Program id -> (the pipe's write end, the watchdog's id).
std::map<pid_t, std::pair<int, pid_t>>& Watchdogs() {
    static std::map<pid_t, std::pair<int, pid_t>> watchdogs;
    return watchdogs;
}

void Watch(pid_t program) {
    int fds[2];
    // O_CLOEXEC keeps the write end out of every program started later. Any program holding a copy
    // would keep the pipe open after the caller is gone.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_t dog = fork();
    if (dog == 0) {
        // Only async-signal-safe calls here: this is a copy of a possibly threaded process.
        close(fds[1]);
        // The fork copied the write ends of every other watchdog's pipe. They are closed here so
        // that those pipes close when the caller ends, and not only when this watchdog does.
        for (const auto& [other, watch] : Watchdogs()) close(watch.first);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        // Signals aimed at the caller's terminal group are ignored, so that Ctrl+C does not end
        // the watchdog before it can end the program.
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &ignore, nullptr);
        char c;
        // read returns 0 once no write end is left. That happens either because the caller ended
        // or because Unwatch closed it; both lead to the kill below.
        while (read(fds[0], &c, 1) < 0 && errno == EINTR) {
        }
        kill(-program, SIGKILL);
        _exit(0);
    }
    close(fds[0]);
    // When fork fails, the program keeps running unwatched and the write end is closed.
    if (dog < 0) close(fds[1]);
    else Watchdogs()[program] = {fds[1], dog};
}

// The program ended or was ended: its watchdog ends what is left of its group and goes.
void Unwatch(pid_t program) {
    auto it = Watchdogs().find(program);
    if (it == Watchdogs().end()) return;
    // The pair is copied out before erase, which would otherwise invalidate it.
    auto [fd, dog] = it->second;
    Watchdogs().erase(it);
    // Closing the write end wakes the watchdog. Waiting for it below collects it, so no zombie
    // remains.
    close(fd);
    int status = 0;
    while (waitpid(dog, &status, 0) < 0 && errno == EINTR) {
    }
}

// A program ended by SIGKILL (9) gives 128 + 9 = 137.
int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

void SetLaunchHook(TLaunchHook hook) { Hook() = std::move(hook); }

bool Launch(const TLaunch& launch) {
    if (Hook()) return Hook()(launch);
    ReapChildren();
    pid_t pid = Spawn(launch);
    if (pid) Children().push_back(pid);
    return pid != 0;
}

TProcessId StartProgram(const TLaunch& launch) {
    pid_t pid = Spawn(launch);
    if (pid && launch.EndsWithCaller) Watch(pid);
    return pid;
}

TWaitResult WaitForProgram(TProcessId process, int timeoutMs, int& exitCode) {
    if (process <= 0) return TWaitResult::Failed;
    // A pidfd wakes the wait the moment the program ends, without polling.
    int pidfd = int(syscall(SYS_pidfd_open, process, 0));
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        int status = 0;
        // The exit is always detected by waitpid. The poll only decides when to look again.
        pid_t r = waitpid(process, &status, WNOHANG);
        if (r == process) {
            if (pidfd >= 0) close(pidfd);
            // After the exit, Unwatch makes the watchdog end whatever is left in the program's
            // group.
            Unwatch(process);
            exitCode = ExitStatus(status);
            return TWaitResult::Exited;
        }
        // EINTR retries. Any other error, such as an id that is not an uncollected child, is
        // Failed.
        if (r < 0 && errno != EINTR) {
            if (pidfd >= 0) close(pidfd);
            return TWaitResult::Failed;
        }
        // left stays -1 for a negative timeout, and poll then waits with no limit. With timeoutMs
        // 25 and 18 ms spent, left is 7.
        int left = -1;
        if (timeoutMs >= 0) {
            auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
            if (spent >= timeoutMs) {
                if (pidfd >= 0) close(pidfd);
                return TWaitResult::TimedOut;
            }
            left = int(timeoutMs - spent);
        }
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            poll(&p, 1, left);
        } else {
            usleep(useconds_t(std::min(left < 0 ? 10 : left, 10)) * 1000);
        }
    }
}

void TerminateProgram(TProcessId process) {
    if (process <= 0) return;
    kill(-process, SIGKILL);  // its own session: the group holds what it started
    // The program itself is also sent the signal, which reaches it even when it no longer belongs
    // to the group with its own id.
    kill(process, SIGKILL);
    int status = 0;
    while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    Unwatch(process);
}
