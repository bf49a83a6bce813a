// Reads a window's size hints and type straight from the X server.
#include "XWindowFacts.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <chrono>

XWindowFacts ReadXWindowFacts(SDL_Window* win) {
    XWindowFacts facts;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return facts;
    Display* display = info.info.x11.display;
    Window window = info.info.x11.window;
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display, window, &hints, &supplied)) return facts;
    facts.read = true;
    facts.pinned = (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
                   hints.min_height == hints.max_height;
    facts.minWidth = hints.min_width;
    facts.minHeight = hints.min_height;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0, 1, False, XA_ATOM,
                           &actual, &format, &count, &after, &data) == Success && data) {
        if (count) {
            char* name = XGetAtomName(display, reinterpret_cast<Atom*>(data)[0]);
            if (name) facts.windowType = name;
            XFree(name);
        }
        XFree(data);
    }
    return facts;
}

XMapWatcher::XMapWatcher(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (d) XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask), XFlush(d);
    display_ = d;
}

XMapWatcher::~XMapWatcher() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

bool XMapWatcher::WaitForMap(int timeoutMs) {
    auto* d = static_cast<Display*>(display_);
    if (!d) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == MapNotify) return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd connection{ConnectionNumber(d), POLLIN, 0};
        poll(&connection, 1, int(left.count()));
    }
}
