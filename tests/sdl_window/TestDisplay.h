// A private X server for tests, optionally with a window manager, and the programs run on it.
#pragma once
#include <sys/types.h>
#include <vector>
#include "core/Types.h"

// An X server of the test's own, on a display number it picks itself; nothing when Xvfb is missing.
// It must not reset when its last client goes: SDL's probe of the display is such a client.
class XServer {
public:
    // options go to Xvfb itself, such as "-extension NAME" to leave an extension out.
    explicit XServer(bool withWindowManager = false, const std::vector<String>& options = {});
    ~XServer();
    const String& Display() const { return display_; }
    // False when a window manager was asked for and none could be started.
    bool Managed() const { return manager_ > 0; }

private:
    pid_t pid_ = -1, manager_ = -1;
    String display_;
};

// Starts a program with exactly this environment; -1 when it cannot be started.
pid_t Spawn(const std::vector<String>& argv, const std::vector<String>& env);
// Runs a program to its end; its exit status, or -1. With errors, what it wrote to standard error.
int RunProgram(const std::vector<String>& argv, const std::vector<String>& env, String* errors = nullptr);

// Waits up to timeoutMs for child to end, woken by SIGCHLD rather than by a timer. SIGCHLD must be
// blocked (BlockChildSignal) before the child starts.
bool WaitForExit(pid_t child, int& status, int timeoutMs);
void BlockChildSignal();
