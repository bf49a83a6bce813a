// Reads a window's size hints and type straight from the X server.
#include "XWindowFacts.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <chrono>

namespace {

// A text property of type UTF8_STRING; empty when the window has none of that type.
std::string Utf8Property(Display* d, Window window, const char* property) {
    // Asks for up to 1024 32-bit units (4096 bytes) typed UTF8_STRING; a property of another type
    // yields no items, so text stays empty.
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(d, window, XInternAtom(d, property, False), 0, 1024, False, XInternAtom(d, "UTF8_STRING", False),
                           &actual, &format, &count, &after, &data) == Success && data)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

}  // namespace

// Drains the PropertyNotify events queued for the window on SDL's own connection and returns their
// atom names in order. XSync first makes the server handle every request sent so far and deliver
// the resulting events, so a change just made is counted. The events are removed, so a first call
// clears the queue and a later call reports only what came after; a window that is not X11 gives
// an empty list.
std::vector<std::string> HeardPropertyChanges(SDL_Window* win) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    std::vector<std::string> names;
    if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return names;
    Display* d = info.info.x11.display;
    XSync(d, False);
    XEvent event;
    // Only PropertyNotify events for this window are taken; all other events stay queued for SDL.
    while (XCheckTypedWindowEvent(d, info.info.x11.window, PropertyNotify, &event)) {
        char* name = XGetAtomName(d, event.xproperty.atom);
        names.push_back(name ? name : "");
        if (name) XFree(name);
    }
    return names;
}

// Sets the property to the CARDINAL 1 from a second connection, so SDL's connection sees a change
// made by another client; does nothing for a window that is not X11 or when the display cannot be
// opened.
void ChangePropertyElsewhere(SDL_Window* win, const char* property) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* other = XOpenDisplay(DisplayString(info.info.x11.display));
    if (!other) return;
    long value = 1;
    XChangeProperty(other, info.info.x11.window, XInternAtom(other, property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    // XCloseDisplay flushes and syncs before closing, so the property is set on the server by the
    // time this returns.
    XCloseDisplay(other);
}

// Reads one pixel of the window's contents back from the server at window coordinates and keeps
// its low 24 bits, which the tests compare as 0xRRGGBB, so pure red is 0xFF0000; -1 when the
// window is not X11 or the read fails.
long ServerPixel(SDL_Window* win, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    // XGetImage reads what the server holds for the window, so only pixels already uploaded are
    // seen.
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    long pixel = long(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

// Gathers what a window manager reads: WM_NORMAL_HINTS, both names and the window type. read turns
// true only once the size hints are found; without them every other field keeps its default.
XWindowFacts ReadXWindowFacts(SDL_Window* win) {
    XWindowFacts facts;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return facts;
    Display* display = info.info.x11.display;
    Window window = info.info.x11.window;
    XSizeHints hints{};
    long supplied = 0;
    // The supplied mask is not consulted; the hints' own flags decide pinned.
    if (!XGetWMNormalHints(display, window, &hints, &supplied)) return facts;
    facts.read = true;
    // Pinned needs both limits set and equal on each axis. Example: min 300x200 with max 300x200
    // is pinned; max 300x4096 is not.
    facts.pinned = (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
                   hints.min_height == hints.max_height;
    // The minimum is recorded even when not pinned, though the tests compare it only when pinned.
    facts.minWidth = hints.min_width;
    facts.minHeight = hints.min_height;
    facts.name = Utf8Property(display, window, "WM_NAME");
    facts.netName = Utf8Property(display, window, "_NET_WM_NAME");
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Length 1 in 32-bit units fetches only the first atom, the one EWMH ranks highest when
    // several types are listed.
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

// Opens its own connection and selects SubstructureNotify on the root, so a MapNotify for any
// top-level window mapped afterwards is queued; it must exist before the program starts or an
// early map is missed. A failed open leaves display_ null and WaitForMap false.
XMapWatcher::XMapWatcher(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    // XFlush sends the selection now rather than with the next request.
    if (d) XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask), XFlush(d);
    display_ = d;
}

XMapWatcher::~XMapWatcher() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

// Returns true at the first MapNotify, discarding other events; otherwise it polls the
// connection's socket for the time left. XPending reads whatever has arrived, so each wake is
// followed by a fresh look at the queue. Example: with 30000 ms and a map after 2 s it returns
// true after about 2 s.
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

namespace {

Display* D(void* d) { return static_cast<Display*>(d); }

// A property's items as raw 32-bit values (longs in Xlib's format), empty when missing.
std::vector<long> Longs(Display* d, Window w, const char* property, Atom type) {
    // Requires format 32. Xlib hands 32-bit items over as longs, so each element is one item even
    // where long is 64 bits.
    std::vector<long> out;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 1024, False, type, &actual, &format, &count,
                           &after, &data) == Success && data && format == 32)
        out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data) XFree(data);
    return out;
}

std::string AtomName(Display* d, long atom) {
    char* name = XGetAtomName(d, Atom(atom));
    // An unknown atom gives an empty string.
    std::string s = name ? name : "";
    if (name) XFree(name);
    return s;
}

// Walks the tree below w, adding each viewable child whose _NET_WM_PID equals pid without
// descending into it; other viewable children are searched further, so windows up to four levels
// below the root are examined, which reaches clients inside a manager's frames.
void Collect(Display* d, Window w, Atom pidAtom, int pid, int depth, std::vector<unsigned long>& out) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        // Unmapped windows and windows already gone are skipped together with their subtrees.
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        std::vector<long> p = Longs(d, children[i], "_NET_WM_PID", XA_CARDINAL);
        if (!p.empty() && p[0] == pid) out.push_back(children[i]);
        else if (depth < 3) Collect(d, children[i], pidAtom, pid, depth + 1, out);
    }
    if (children) XFree(children);
}

}  // namespace

// Windows come and go while a test reads them; a read of one just gone simply finds nothing.
static int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The handler applies to every connection in the process; X errors from windows that vanish
// mid-read then come back as failed calls instead of ending the program through Xlib's default
// handler.
XDesktop::XDesktop(const std::string& display) {
    XSetErrorHandler(IgnoreError);
    Display* d = XOpenDisplay(display.c_str());
    // SubstructureNotify on the root lets WaitUntil wake early when windows are created, mapped or
    // changed.
    if (d) XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask), XFlush(d);
    display_ = d;
}

XDesktop::~XDesktop() {
    if (display_) XCloseDisplay(D(display_));
}

bool XDesktop::ManagerRunning() {
    Display* d = D(display_);
    // A running EWMH manager sets _NET_SUPPORTING_WM_CHECK on the root; the property is read from
    // the server on each call, so it counts as soon as it is set.
    return !Longs(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

std::vector<unsigned long> XDesktop::WindowsOf(int pid) {
    std::vector<unsigned long> out;
    Display* d = D(display_);
    Collect(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WM_PID", False), pid, 0, out);
    return out;
}

std::string XDesktop::Title(unsigned long window) { return Utf8Property(D(display_), window, "_NET_WM_NAME"); }

std::string XDesktop::WindowType(unsigned long window) {
    std::vector<long> types = Longs(D(display_), window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    return types.empty() ? "" : AtomName(D(display_), types[0]);
}

unsigned long XDesktop::TransientFor(unsigned long window) {
    Window owner = 0;
    // 0 when the window has no transient-for hint or cannot be read.
    return XGetTransientForHint(D(display_), window, &owner) ? owner : 0;
}

std::vector<long> XDesktop::MotifHints(unsigned long window) {
    Display* d = D(display_);
    std::vector<long> hints = Longs(d, window, "_MOTIF_WM_HINTS", XInternAtom(d, "_MOTIF_WM_HINTS", False));
    // Keeps the flags, functions and decorations items of the Motif layout and drops the rest.
    if (hints.size() > 3) hints.resize(3);
    return hints;
}

std::vector<std::string> XDesktop::AtomNames(unsigned long window, const char* property) {
    std::vector<std::string> names;
    for (long atom : Longs(D(display_), window, property, XA_ATOM)) names.push_back(AtomName(D(display_), atom));
    return names;
}

bool XDesktop::ClientOrigin(unsigned long window, int& x, int& y) {
    Display* d = D(display_);
    Window child = 0;
    // The window's (0, 0) in root coordinates is the client area's corner on screen, however the
    // manager frames it; false when the window is gone.
    return XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
}

// Climbs parents to the top-level ancestor, the manager's frame or the window itself when
// unframed, then finds its place among the root's children, which XQueryTree lists bottom to top,
// so a larger index is nearer the top; -1 when the window is gone or not found.
int XDesktop::StackIndex(unsigned long window) {
    Display* d = D(display_);
    Window root = DefaultRootWindow(d), top = window;
    for (;;) {
        Window r = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, top, &r, &parent, &children, &count)) return -1;
        if (children) XFree(children);
        if (parent == root) break;
        top = parent;
    }
    Window r = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    int index = -1;
    if (XQueryTree(d, root, &r, &parent, &children, &count))
        for (unsigned int i = 0; i < count; ++i)
            if (children[i] == top) index = int(i);
    if (children) XFree(children);
    return index;
}

void XDesktop::RequestClose(unsigned long window) {
    Display* d = D(display_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[1] = 2;  // a request from a pager or a tool
    // Sent to the root with both substructure masks, as EWMH asks, so the window manager receives
    // the request; data.l[0], the timestamp, stays 0.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    XFlush(d);
}

// Drains events, checks done, then polls for at most 100 ms, so a condition that sends no event is
// still seen within about 100 ms. Example: a 20000 ms limit with nothing arriving makes about 200
// checks.
bool XDesktop::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    Display* d = D(display_);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(d)) {
            XEvent event;
            // Events are discarded; only their arrival matters, as a reason to check done again.
            XNextEvent(d, &event);
        }
        if (done()) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd connection{ConnectionNumber(d), POLLIN, 0};
        // Some changes (a property of a client) send the root nothing: look again now and then.
        poll(&connection, 1, int(std::min<long>(left.count(), 100)));
    }
}
