// Xlib calls on SDL's native windows: frames, owners, window-manager hints and protocol errors.
#include "X11Native.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

namespace x11 {
namespace {

struct Native {
    Display* display = nullptr;
    Window window = 0;
};

// The window asked of last, and its answer: a wake-up of an animation asks of one window several
// times. Forget clears it before the window is destroyed, whose address a new window may take.
SDL_Window* lastAsked = nullptr;
Native lastNative;

Native NativeOf(SDL_Window* win) {
    if (win && win == lastAsked) return lastNative;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!win || !SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    lastAsked = win;
    lastNative = {info.info.x11.display, info.info.x11.window};
    return lastNative;
}

Atom AtomOf(Display* d, const char* name) { return XInternAtom(d, name, False); }

// The first `count` 32-bit items of a window property; false when it is missing or shorter.
bool ReadLongs(Display* d, Window w, Atom property, Atom type, long* out, unsigned long count) {
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, long(count), False, type, &actual, &format, &items, &after, &data) != Success)
        return false;
    bool ok = data && format == 32 && items >= count;
    if (ok) std::memcpy(out, data, count * sizeof(long));
    if (data) XFree(data);
    return ok;
}

// Whether the window manager answers _NET_REQUEST_FRAME_EXTENTS; none does without a window manager.
bool ManagerTellsExtents(Display* d) {
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, DefaultRootWindow(d), AtomOf(d, "_NET_SUPPORTED"), 0, 4096, False, XA_ATOM, &actual,
                           &format, &items, &after, &data) == Success && data) {
        Atom wanted = AtomOf(d, "_NET_REQUEST_FRAME_EXTENTS");
        for (unsigned long i = 0; i < items && !found; ++i) found = reinterpret_cast<Atom*>(data)[i] == wanted;
    }
    if (data) XFree(data);
    return found;
}

bool ReadExtents(Display* d, Window w, FrameExtents& e) {
    long v[4];
    if (!ReadLongs(d, w, AtomOf(d, "_NET_FRAME_EXTENTS"), XA_CARDINAL, v, 4)) return false;
    e = {int(v[0]), int(v[2]), int(v[1]), int(v[3])};
    return true;
}

struct PropertyOf {
    Window window;
    Atom property;
};

Bool IsPropertyChange(Display*, XEvent* event, XPointer arg) {
    auto* want = reinterpret_cast<PropertyOf*>(arg);
    return event->type == PropertyNotify && event->xproperty.window == want->window && event->xproperty.atom == want->property;
}

// A request about window w to the window manager, which listens on the root window.
void SendToManager(Display* d, Window w, const char* message, std::initializer_list<long> data = {}) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = w;
    request.xclient.message_type = AtomOf(d, message);
    request.xclient.format = 32;
    std::copy(data.begin(), data.end(), request.xclient.data.l);
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
}

// Asks the window manager for the frame it will give a window not yet mapped, and waits for its
// answer on the connection (it comes at once; the limit only guards against a manager that hangs).
void RequestExtents(Display* d, Window w) {
    SendToManager(d, w, "_NET_REQUEST_FRAME_EXTENTS");
    PropertyOf want{w, AtomOf(d, "_NET_FRAME_EXTENTS")};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    FrameExtents ignored;
    for (;;) {
        XSync(d, False);
        XEvent event;
        if (XCheckIfEvent(d, &event, IsPropertyChange, reinterpret_cast<XPointer>(&want)) || ReadExtents(d, w, ignored))
            return;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd connection{ConnectionNumber(d), POLLIN, 0};
        poll(&connection, 1, int(left.count()));
    }
}

bool errorShown = false;

int LogProtocolError(Display* d, XErrorEvent* error) {
    if (errorShown) return 0;
    errorShown = true;
    char text[160] = "";
    XGetErrorText(d, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X protocol error ignored: %s (request %d, resource 0x%lx); further ones are not shown.\n",
                 text, int(error->request_code), static_cast<unsigned long>(error->resourceid));
    return 0;
}

}  // namespace

bool Active() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

void SurviveProtocolErrors() {
    if (Active()) XSetErrorHandler(LogProtocolError);
}

FrameExtents Extents(SDL_Window* window) {
    FrameExtents e;
    Native n = NativeOf(window);
    if (!n.display) return e;
    if (ReadExtents(n.display, n.window, e)) return e;
    if (IsMapped(window) || !ManagerTellsExtents(n.display)) return e;
    RequestExtents(n.display, n.window);
    ReadExtents(n.display, n.window, e);
    return e;
}

bool IsMapped(SDL_Window* window) {
    Native n = NativeOf(window);
    XWindowAttributes attributes;
    return n.display && XGetWindowAttributes(n.display, n.window, &attributes) && attributes.map_state != IsUnmapped;
}

void PlaceUnmapped(SDL_Window* window, int x, int y) {
    Native n = NativeOf(window);
    if (!n.display) return;
    FrameExtents e = Extents(window);
    XMoveWindow(n.display, n.window, x - e.left, y - e.top);
    // The position in the size hints is what some window managers read at mapping time.
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    XGetWMNormalHints(n.display, n.window, hints, &supplied);
    hints->flags |= USPosition;
    hints->x = x - e.left;
    hints->y = y - e.top;
    XSetWMNormalHints(n.display, n.window, hints);
    XFree(hints);
    XFlush(n.display);
}

bool ClientOrigin(SDL_Window* window, int& x, int& y) {
    Native n = NativeOf(window);
    Window child = 0;
    return n.display && XTranslateCoordinates(n.display, n.window, DefaultRootWindow(n.display), 0, 0, &x, &y, &child);
}

void SetOwner(SDL_Window* window, SDL_Window* owner) {
    Native n = NativeOf(window);
    if (!n.display) return;
    if (Native o = NativeOf(owner); o.display) XSetTransientForHint(n.display, n.window, o.window);
    else XDeleteProperty(n.display, n.window, XA_WM_TRANSIENT_FOR);
    XFlush(n.display);
}

void SetDecorations(SDL_Window* window, const Decorations& d) {
    Native n = NativeOf(window);
    if (!n.display) return;
    constexpr long kFunctions = 1, kDecorations = 2;
    constexpr long kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
    constexpr long kDecBorder = 2, kDecResize = 4, kDecTitle = 8, kDecMenu = 16, kDecMinimize = 32, kDecMaximize = 64;
    long functions = kFuncMove | (d.resize ? kFuncResize : 0) | (d.minimize ? kFuncMinimize : 0) |
                     (d.maximize ? kFuncMaximize : 0) | (d.close ? kFuncClose : 0);
    long decorations = !d.title ? 0
                                : kDecBorder | kDecTitle | (d.close ? kDecMenu : 0) | (d.resize ? kDecResize : 0) |
                                      (d.minimize ? kDecMinimize : 0) | (d.maximize ? kDecMaximize : 0);
    long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
    Atom motif = AtomOf(n.display, "_MOTIF_WM_HINTS");
    XChangeProperty(n.display, n.window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
    XFlush(n.display);
}

int ConnectionDescriptor(SDL_Window* window) {
    Native n = NativeOf(window);
    return n.display ? ConnectionNumber(n.display) : -1;
}

namespace {

// The last look at the connection that found nothing: the display, the number its next request
// had then, and when it was.
struct QuietLook {
    Display* display = nullptr;
    unsigned long nextRequest = 0;
    std::chrono::steady_clock::time_point at;
};
QuietLook lastQuiet;

constexpr auto kFreshLook = std::chrono::milliseconds(1);

void NoteQuiet(Display* display) { lastQuiet = {display, XNextRequest(display), std::chrono::steady_clock::now()}; }

// Sends what is buffered and reads what came meanwhile, as XFlush does; true when events wait. Found
// quiet, the look before the next sleep need not read the connection again.
bool Send(Display* display) {
    if (XPending(display) > 0) return true;
    NoteQuiet(display);
    return false;
}

}  // namespace

bool EventsPending(SDL_Window* window, Look look) {
    Native n = NativeOf(window);
    if (!n.display) return false;
    if (XEventsQueued(n.display, QueuedAlready) > 0) return true;
    // Xlib reads the connection ahead only while it sends or waits for a reply, so with no request
    // sent since a quiet look whatever came since is still on the descriptor. The looks between the
    // timers of one wake-up come within a millisecond of the sleep's end: requests they would send
    // wait for the tick's upload or the next sleep, which send them all in one write.
    if (lastQuiet.display == n.display) {
        bool fresh = std::chrono::steady_clock::now() - lastQuiet.at < kFreshLook;
        bool nothingSent = lastQuiet.nextRequest == XNextRequest(n.display);
        if (look == Look::Now ? fresh : nothingSent) return false;
    }
    return Send(n.display);
}

void FoundQuiet(SDL_Window* window) {
    Native n = NativeOf(window);
    if (n.display) NoteQuiet(n.display);
}

namespace {

// A window's pixels in memory the server reads too, at the places they have in the caller's image.
// A part is copied in and the server told to show it: a frame's pixels cross no socket. The server is
// not waited for. Pixels at one place only ever get newer, so a part the server reads while the next
// frame is copied in shows a newer pixel at worst, and the last request shows the last frame.
struct SharedImage {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
};

// What is kept of each window until Forget: its shared image, and the events SDL selected on it,
// read from the server once.
struct Kept {
    SharedImage shared;
    long selectedEvents = 0;
    bool eventsRead = false;
};
std::unordered_map<Window, Kept> kept;
// A display that could not attach a segment (a server on another machine) is sent pixels instead.
Display* sharingRefused = nullptr;

bool attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// The image's pixels are the segment's, not Xlib's to free.
void DropImage(SharedImage& shared) {
    shared.image->data = nullptr;
    XDestroyImage(shared.image);
    shared = {};
}

void Release(Display* d, SharedImage& shared) {
    // The server lets go of the segment after the requests sent before; with the segment marked
    // removed, the memory goes once both sides have let go.
    XShmDetach(d, &shared.segment);
    shmdt(shared.segment.shmaddr);
    DropImage(shared);
}

// Fills shared in place: the image keeps the address of its segment's description. Sizes are rounded
// up, so that a window enlarged by dragging its border is not given a segment at every step.
bool CreateShared(Display* d, int width, int height, SharedImage& shared) {
    constexpr int kStep = 64;
    width = (width + kStep - 1) / kStep * kStep;
    height = (height + kStep - 1) / kStep * kStep;
    int screen = DefaultScreen(d);
    shared.image = XShmCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, nullptr, &shared.segment, unsigned(width),
                                   unsigned(height));
    if (!shared.image) return false;
    shared.segment.shmid = shmget(IPC_PRIVATE, size_t(shared.image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    void* address = shared.segment.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(shared.segment.shmid, nullptr, 0);
    bool attached = address != reinterpret_cast<void*>(-1);
    if (attached) {
        shared.segment.shmaddr = shared.image->data = static_cast<char*>(address);
        shared.segment.readOnly = True;
        // Errors of earlier requests go to the usual handler; the attach's own is caught here.
        XSync(d, False);
        attachFailed = false;
        XErrorHandler previous = XSetErrorHandler(NoteAttachError);
        attached = XShmAttach(d, &shared.segment);
        XSync(d, False);
        XSetErrorHandler(previous);
        attached = attached && !attachFailed;
        if (!attached) shmdt(address);
    }
    if (shared.segment.shmid >= 0) shmctl(shared.segment.shmid, IPC_RMID, nullptr);
    if (!attached) DropImage(shared);
    return attached;
}

// The window's shared image, at least width x height; nullptr where the display cannot share memory.
XImage* SharedImageOf(Display* d, Window w, int width, int height) {
    if (d == sharingRefused) return nullptr;
    SharedImage& shared = kept[w].shared;
    if (shared.image && shared.image->width >= width && shared.image->height >= height) return shared.image;
    if (shared.image) Release(d, shared);
    if (XShmQueryExtension(d) && CreateShared(d, width, height, shared)) return shared.image;
    sharingRefused = d;
    return nullptr;
}

void PutShared(Display* d, Window w, XImage* image, const uint8_t* pixels, int strideBytes, int originX, int originY,
               const std::vector<Part>& parts) {
    for (const Part& p : parts) {
        for (int y = p.y; y < p.y + p.height; ++y)
            std::memcpy(image->data + ptrdiff_t(y) * image->bytes_per_line + ptrdiff_t(p.x) * 4,
                        pixels + ptrdiff_t(y) * strideBytes + ptrdiff_t(p.x) * 4, size_t(p.width) * 4);
        XShmPutImage(d, w, DefaultGC(d, DefaultScreen(d)), image, p.x, p.y, p.x - originX, p.y - originY,
                     unsigned(p.width), unsigned(p.height), False);
    }
}

// A part too big for Xlib's buffer goes out at once, with what the buffer holds: the small parts
// first, so that a tick's upload is one write. Overlapping parts carry the same pixels.
bool PutThroughConnection(Display* d, Window w, const void* pixels, int width, int height, int strideBytes, int originX,
                          int originY, std::vector<Part>& parts) {
    int screen = DefaultScreen(d);
    XImage* image = XCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, 0,
                                 static_cast<char*>(const_cast<void*>(pixels)), unsigned(width), unsigned(height), 32,
                                 strideBytes);
    if (!image) return false;
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.width * a.height < b.width * b.height; });
    for (const Part& p : parts)
        XPutImage(d, w, DefaultGC(d, screen), image, p.x, p.y, p.x - originX, p.y - originY, unsigned(p.width),
                  unsigned(p.height));
    image->data = nullptr;  // the caller's pixels
    XDestroyImage(image);
    return true;
}

}  // namespace

bool PutImage(SDL_Window* window, const void* pixels, int width, int height, int strideBytes, int originX, int originY,
              std::vector<Part>& parts) {
    if (SDL_GetWindowPixelFormat(window) != SDL_PIXELFORMAT_RGB888) return false;
    Native n = NativeOf(window);
    if (!n.display || DefaultDepth(n.display, DefaultScreen(n.display)) != 24) return false;
    if (XImage* shared = SharedImageOf(n.display, n.window, width, height))
        PutShared(n.display, n.window, shared, static_cast<const uint8_t*>(pixels), strideBytes, originX, originY, parts);
    else if (!PutThroughConnection(n.display, n.window, pixels, width, height, strideBytes, originX, originY, parts))
        return false;
    Send(n.display);
    return true;
}

bool DemandAttention(SDL_Window* window, bool demand) {
    Native n = NativeOf(window);
    if (!n.display) return false;
    constexpr long kRemove = 0, kAdd = 1, kFromApplication = 1;
    SendToManager(n.display, n.window, "_NET_WM_STATE",
                  {demand ? kAdd : kRemove, long(AtomOf(n.display, "_NET_WM_STATE_DEMANDS_ATTENTION")), 0, kFromApplication});
    return true;
}

namespace {

long SelectedEvents(Display* d, Window w) {
    Kept& k = kept[w];
    XWindowAttributes attributes;
    if (!k.eventsRead && XGetWindowAttributes(d, w, &attributes)) k.selectedEvents = attributes.your_event_mask;
    k.eventsRead = true;
    return k.selectedEvents;
}

}  // namespace

// SDL hears of the window's property changes, for the window manager's state. A new title would come
// back as two PropertyNotify events, which reach the loop just after it has gone to sleep and wake it
// twice for nothing (an animated title changes ten times a second). So the window does not listen
// while its title changes, under a grab of the server, so that no other client's change to it goes
// unheard meanwhile. Other clients, the window manager among them, hear of the title as before.
bool SetTitle(SDL_Window* window, const std::string& utf8) {
    Native n = NativeOf(window);
    if (!n.display) return false;
    Atom type = AtomOf(n.display, "UTF8_STRING");
    auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    long events = SelectedEvents(n.display, n.window);
    bool deaf = events & PropertyChangeMask;
    if (deaf) {
        XGrabServer(n.display);
        XSelectInput(n.display, n.window, events & ~PropertyChangeMask);
    }
    for (Atom name : {Atom(XA_WM_NAME), AtomOf(n.display, "_NET_WM_NAME")})
        XChangeProperty(n.display, n.window, name, type, 8, PropModeReplace, bytes, int(utf8.size()));
    if (deaf) {
        XSelectInput(n.display, n.window, events);
        XUngrabServer(n.display);
    }
    return true;
}

void Raise(SDL_Window* window) {
    Native n = NativeOf(window);
    if (!n.display) return;
    XRaiseWindow(n.display, n.window);
    XFlush(n.display);
}

unsigned long DestroyedWindow(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify ? x.xdestroywindow.window : 0;
}

unsigned long NativeWindow(SDL_Window* window) { return NativeOf(window).window; }

void PrepareForGoneWindow(SDL_Window* window) {
    Native n = NativeOf(window);
    if (!n.display) return;
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = n.display;
    unmapped.xunmap.event = n.window;
    unmapped.xunmap.window = n.window;
    XPutBackEvent(n.display, &unmapped);
}

void Forget(SDL_Window* window) {
    Native n = NativeOf(window);
    if (window == lastAsked) lastAsked = nullptr;
    auto found = kept.find(n.window);
    if (!n.display || found == kept.end()) return;
    if (found->second.shared.image) Release(n.display, found->second.shared);
    kept.erase(found);
}

}  // namespace x11
