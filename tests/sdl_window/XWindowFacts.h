// What the window manager reads of windows on X: size hints, types, owners, frames, stacking.
// Kept apart from the framework's headers, whose names the X headers' macros would clash with.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

struct XWindowFacts {
    bool read = false;    // the window is an X window and its hints could be read
    bool pinned = false;  // minimum and maximum size given and equal
    int minWidth = 0, minHeight = 0;
    std::string windowType;  // the first _NET_WM_WINDOW_TYPE atom's name
    std::string name, netName;  // WM_NAME and _NET_WM_NAME, when UTF-8
};

XWindowFacts ReadXWindowFacts(SDL_Window* window);
// The colour the X server holds at (x, y) of the window's client area, as 0xRRGGBB; -1 when unreadable.
long ServerPixel(SDL_Window* window, int x, int y);

// The properties of the window whose changes the program's connection has heard of since the last
// call, by name, once the server has answered all the program sent; those events are taken off the
// program's queue.
std::vector<std::string> HeardPropertyChanges(SDL_Window* window);
// Sets a property of the window from a connection of the test's own, as a window manager would.
void ChangePropertyElsewhere(SDL_Window* window, const char* property);

// Watches a display for the first window another client maps at its top level.
class XMapWatcher {
public:
    explicit XMapWatcher(const std::string& display);
    ~XMapWatcher();
    // Waits for the X server's word, not for a guessed time; false when none comes within the limit.
    bool WaitForMap(int timeoutMs);

private:
    void* display_ = nullptr;
};

// A test's own view of a display: the windows a program shows there, read from the X server.
class XDesktop {
public:
    explicit XDesktop(const std::string& display);
    ~XDesktop();
    bool Open() const { return display_ != nullptr; }
    // A window manager announces itself on the root window.
    bool ManagerRunning();

    // The viewable windows whose _NET_WM_PID is pid (client windows, not their frames).
    std::vector<unsigned long> WindowsOf(int pid);
    std::string Title(unsigned long window);
    std::string WindowType(unsigned long window);
    unsigned long TransientFor(unsigned long window);
    // _MOTIF_WM_HINTS: flags, functions, decorations; empty when unset.
    std::vector<long> MotifHints(unsigned long window);
    // The atoms of a list property, by name: the actions the window manager allows
    // (_NET_WM_ALLOWED_ACTIONS), the states it gives the window (_NET_WM_STATE).
    std::vector<std::string> AtomNames(unsigned long window, const char* property);
    bool ClientOrigin(unsigned long window, int& x, int& y);
    // Place of the window's top-level ancestor among the root's children, bottom first; -1 if gone.
    int StackIndex(unsigned long window);
    // Asks the window manager to close a window (_NET_CLOSE_WINDOW), as its close button does.
    void RequestClose(unsigned long window);
    // Waits for the server's word that something changed at the top level until done() holds.
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

private:
    void* display_ = nullptr;
};
