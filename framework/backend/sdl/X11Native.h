// What SDL leaves out of real windows on X, done with Xlib on the native window: frame extents,
// owners, window types, window-manager hints, protocol errors. Kept apart from the framework's
// headers, whose names the X headers' macros would clash with.
#pragma once
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace x11 {

// True when SDL runs on X; every other call does nothing otherwise.
bool Active();

// Protocol errors (a window closed under the program's feet) are logged once and survived.
void SurviveProtocolErrors();

// The widths of the window manager's frame on each side of a window.
struct FrameExtents {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The frame the window manager puts around the window: asked for before the window is first
// mapped, read back from _NET_FRAME_EXTENTS. All zero without a window manager.
FrameExtents Extents(SDL_Window* window);

// Moves a window that is not mapped so that, once mapped, its client area is at (x, y): the window
// manager puts the frame where the unmapped window is.
void PlaceUnmapped(SDL_Window* window, int x, int y);
bool IsMapped(SDL_Window* window);

// Where the client area is on the screen, as the X server says.
bool ClientOrigin(SDL_Window* window, int& x, int& y);

// The window that owns a dialog: the window manager keeps it above its owner (WM_TRANSIENT_FOR).
// nullptr removes the tie.
void SetOwner(SDL_Window* window, SDL_Window* owner);

// The buttons and functions the window manager offers (_MOTIF_WM_HINTS).
struct Decorations {
    bool title = true, close = true, minimize = true, maximize = true, resize = true;
    bool operator==(const Decorations&) const = default;
};
void SetDecorations(SDL_Window* window, const Decorations& decorations);

// Waiting on the connection itself, which SDL's own wait pumps several times a wake-up.
// The connection's descriptor; -1 when the window is not on X.
int ConnectionDescriptor(SDL_Window* window);
// Whether events wait to be handled: in Xlib's queue, or arrived on the connection and read by
// Xlib while it waited for a reply (the descriptor then stays quiet). Buffered requests are sent first.
// With no request sent since the connection was last found quiet, the connection is not read again:
// before a sleep on the descriptor, which will see anything new, or within a millisecond of that look.
enum class Look { Now, BeforeSleep };
bool EventsPending(SDL_Window* window, Look look);
// The descriptor was found quiet (a sleep on it ran out).
void FoundQuiet(SDL_Window* window);

// Copies parts of a 32-bit xRGB image into the window. Where the server can share memory with the
// program, the parts are copied into the window's shared image and the server reads them from there,
// without the round trip per frame SDL's own upload through shared memory waits for; elsewhere they
// go through the connection, smallest first (parts is then left in that order), with anything
// buffered before them. (originX, originY) is where the window's client area begins in the image;
// parts are in image coordinates. False when the window is not on X or its pixels are not 24-bit
// true colour.
struct Part {
    int x, y, width, height;
};
bool PutImage(SDL_Window* window, const void* pixels, int width, int height, int strideBytes, int originX, int originY,
              std::vector<Part>& parts);
// Before the window is destroyed: lets go of its shared image and of what is remembered of it.
void Forget(SDL_Window* window);
// Asks the window manager to mark the window as wanting attention (its title or taskbar button
// flashes), or to stop; one message, where SDL's flash reads the window's hints back first. False
// when the window is not on X.
// This and SetTitle only buffer their requests: an animation changes them on a timer tick, and the
// tick's upload or the look before the next sleep sends them in the same write.
bool DemandAttention(SDL_Window* window, bool demand);
// Names the window (WM_NAME and _NET_WM_NAME, both UTF-8); false when it is not on X.
bool SetTitle(SDL_Window* window, const std::string& utf8);
// Puts an unmanaged popup window above every other window of the display.
void Raise(SDL_Window* window);

// The X window an event reports destroyed by another client (xkill, `xdotool windowclose`), else 0.
unsigned long DestroyedWindow(const SDL_Event& event);
unsigned long NativeWindow(SDL_Window* window);
// Before SDL lets go of a window another client destroyed: SDL hides a window it thinks shown and
// waits for the server to report it unmapped, which for a window that is gone never comes.
void PrepareForGoneWindow(SDL_Window* window);

}  // namespace x11
