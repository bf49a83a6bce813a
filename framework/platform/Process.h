// Starting programs: Windows command lines, finding a program, starting it detached without a shell.
#pragma once
#include <functional>
#include <vector>
#include "core/Types.h"

// Splits a command line as Windows programs do: the program name ends at the first blank outside
// quotes (quotes only group); the arguments follow the C runtime's rules (2n backslashes before a quote
// give n backslashes and the quote groups, 2n+1 give n and a literal quote, "" inside quotes is a quote).
std::vector<String> SplitCommandLine(const String& commandLine);
// The arguments alone, every one by the C runtime's rules (ShellExecute's parameters).
std::vector<String> SplitArguments(const String& arguments);
// One argument written so that SplitArguments gives it back unchanged.
String QuoteArgument(const String& argument);

// Where the prefix keeps its own PATH, as Windows does: the value "Path" of this key of HKEY_LOCAL_MACHINE,
// folders separated by ';', %SystemRoot% and %windir% standing for the Windows folder.
inline constexpr const char* EnvironmentKey = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
// The folders of the prefix's PATH, as Windows paths, in order.
std::vector<String> PrefixSearchPath();

// The host file of a program named as on Windows: a path (Windows or host) or a bare name looked for,
// without regard to case, in the program's folder, the current folder, the system and Windows folders,
// the folders of the prefix's PATH, then the folders of the host's PATH. "name.exe" also finds "name" and the reverse. "" when there is none.
String FindProgram(const String& name);

// A program to start: its host file, its argument vector (argv[0] first), its host working folder
// ("" keeps the current one) and the show state it was asked for.
struct TLaunch {
    String Program;
    std::vector<String> Arguments;
    String Directory;
    int ShowCmd = 1;
    // Only for StartProgram: the program and everything it starts end when the caller ends, even by
    // kill -9, as a child the caller's work depends on should.
    bool EndsWithCaller = false;
};

// Starts the program detached (its own session, not waited for) with posix_spawn: never a shell. A
// hidden start (SW_HIDE) runs our own programs headless. False when it could not be started.
bool Launch(const TLaunch& launch);
// A program started to be waited for: its process id, 0 when it could not be started. Started as Launch
// starts it (its own session, no shell) but collected only by WaitForProgram.
using TProcessId = int;
TProcessId StartProgram(const TLaunch& launch);
enum class TWaitResult { Exited, TimedOut, Failed };
// Waits at most timeoutMs (a negative time waits as long as it takes). Exited gives its exit status, or
// 128 + the signal that ended it; after Exited the id is gone. TimedOut leaves the program running.
TWaitResult WaitForProgram(TProcessId process, int timeoutMs, int& exitCode);
// Ends a started program and what it started in turn, and collects it.
void TerminateProgram(TProcessId process);

// While set, Launch hands every program to the hook instead of starting it (tests).
using TLaunchHook = std::function<bool(const TLaunch&)>;
void SetLaunchHook(TLaunchHook hook);
