// What the window manager reads of an SDL window on X: its size hints and its window type.
// Kept apart from the framework's headers, whose names the X headers' macros would clash with.
#pragma once
#include <string>

struct SDL_Window;

struct XWindowFacts {
    bool read = false;    // the window is an X window and its hints could be read
    bool pinned = false;  // minimum and maximum size given and equal
    int minWidth = 0, minHeight = 0;
    std::string windowType;  // the first _NET_WM_WINDOW_TYPE atom's name
};

XWindowFacts ReadXWindowFacts(SDL_Window* window);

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
