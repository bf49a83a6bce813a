// The driver interface between the message loop and a window system (real windows or headless).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "core/Types.h"
#include "ui/Controls.h"

// One piece of input from the window system, in the client coordinates of a top-level window.
struct TInputEvent {
    // PointerLeft: the pointer left all of the program's windows, for screen point (x, y).
    enum Kind { None, MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, KeyUp, Char, CloseRequest, Resized,
                Moved, Activated, Quit, PointerLeft };
    Kind kind = None;
    TWinControl* window = nullptr;
    int x = 0, y = 0;             // pointer position (mouse events) or new size/position
    TMouseButton button = mbLeft;
    int wheelDelta = 0;           // multiples of 120, positive away from the user
    uint16_t key = 0;             // virtual-key code
    char ch = 0;                  // typed character (Char)
    TShiftState shift;
};

// The window system the message loop talks to.
class TBackend {
public:
    virtual ~TBackend() = default;
    virtual const char* Name() const = 0;

    // A top-level window became visible, changed (bounds, caption, style, topmost) or went away.
    virtual void ShowWindow(TWinControl* window) = 0;
    virtual void UpdateWindow(TWinControl* window) = 0;
    virtual void HideWindow(TWinControl* window) = 0;
    // Only the title changed (WindowTitle tells the new one); called on every change of it.
    virtual void TitleChanged(TWinControl*) {}
    // The window's control is going away: drop whatever the backend keeps for it.
    virtual void ForgetWindow(TControl*) {}
    // New pixels are in the window's surface, in area (client coordinates).
    virtual void Present(TWinControl* window, const TRect& area) = 0;
    // The same for several areas at once, as the window manager keeps its damage; a window system
    // that uploads a list of rectangles in one go takes them here. By default each goes to Present.
    virtual void PresentAreas(TWinControl* window, const std::vector<TRect>& areas);
    // Whether the window system draws the window's caption and borders (only the client area of our
    // surface reaches the screen): real window systems frame every window with a caption.
    virtual bool DrawsFrame(TWinControl* window) const;

    // Waits until input arrives or timeoutMs passes (-1: no limit); false when nothing arrived.
    virtual bool WaitEvent(TInputEvent& event, int64_t timeoutMs) = 0;
    // Makes a waiting WaitEvent return (posted messages need the loop).
    virtual void Wake() {}
    // True where a wake-up costs far more than a timer's work (a real window system): timers may then
    // fire up to a quarter of their interval late, to share a wake-up with another.
    virtual bool SharesWakeUps() const { return false; }

    virtual void FlashWindow(TWinControl*, bool) {}
    virtual void SetCursorShape(TCursor) {}
    virtual String ClipboardText() { return clipboard_; }
    virtual void SetClipboardText(const String& text) { clipboard_ = text; }
    virtual TPoint ScreenSize() const { return {1024, 768}; }
    virtual void Beep() {}

private:
    String clipboard_;
};

// The title a window system shows for a top-level window: its caption; the main form without one
// shows the application's title.
String WindowTitle(TWinControl* window);

// The backend the application uses; chosen by KA_BACKEND (headless|sdl), else sdl when a display is there.
TBackend* Backend();
void SetBackend(std::unique_ptr<TBackend> backend);
// Backends register a factory under their name, so the choice needs no compile-time link.
using TBackendFactory = std::unique_ptr<TBackend> (*)();
void RegisterBackend(const char* name, TBackendFactory factory);
std::unique_ptr<TBackend> CreateBackend(const String& name);
