// The test driver.
#include "testing/GuiDriver.h"

#include <algorithm>
#include <cstdio>
#include "backend/Backends.h"
#include "graphics/Png.h"
#include "ui/WindowManager.h"

namespace gui {

namespace {

// Turns a client point of control into an event for the top-level window that holds the screen
// point, with x and y measured from that window's Left and Top; e.g. screen (130, 240) in a window
// at (100, 200) arrives as (30, 40).
TInputEvent PointerEvent(TInputEvent::Kind kind, TControl* control, int x, int y) {
    TPoint screen = control->ClientToScreen({x, y});
    TWinControl* window = WindowManager().WindowAt(screen);
    if (!window) {
        // Hidden or covered: aim at the control's own top-level window.
        TControl* root = control;
        while (root->Parent()) root = root->Parent();
        window = dynamic_cast<TWinControl*>(root);
    }
    TInputEvent e;
    e.kind = kind;
    e.window = window;
    e.x = screen.X - window->Left();
    e.y = screen.Y - window->Top();
    return e;
}

void Send(const TInputEvent& event) {
    Headless().Inject(event);
    Settle();
}

// Settles both before and after, so that activation and focus changes are fully handled before any
// key event follows.
void Focus(TWinControl* control) {
    Settle();
    if (TCustomForm* form = control->GetParentForm(); form && !form->Active()) form->Activate();
    if (!control->Focused()) control->SetFocus();
    Settle();
}

// Lower-case letters map to their upper-case code ('a', 97, gives 65), and digits and space to
// their own code. 0 means no key, and TypeText then sends only the Char event.
uint16_t VirtualKeyOf(char c) {
    if (c >= 'a' && c <= 'z') return uint16_t(c - 32);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return uint16_t(c);
    return 0;
}

}  // namespace

// Every call that injects input or moves the clock goes through here, so the driver fails loudly
// unless the headless backend is installed.
THeadlessBackend& Headless() {
    auto* h = HeadlessBackend();
    if (!h) throw EInvalidOperation("The test driver needs the headless backend");
    return *h;
}

// The pointer is parked at the same far-off point MoveMouseOff uses, so it starts outside every
// window.
void Reset() {
    SetBackend(CreateHeadlessBackend());
    Application->ResetState();
    SetCursorPosition({-10000, -10000});
}

void Settle() {
    Application->ProcessMessages();
    Application->IdleWork();
}

// The target is fixed first, and each due time up to it is reached exactly. E.g. with the clock at
// 1000, ms 250 and a 100 ms timer due at 1100, the clock steps to 1100 and then 1200, firing each
// time, stops before 1300, and ends at 1250. A negative NextDue means nothing is due.
void AdvanceTime(int64_t ms) {
    TVirtualClock& clock = Headless().VirtualClock();
    int64_t target = int64_t(clock.Milliseconds()) + ms;
    Settle();
    for (int64_t due = Application->NextDue(); due >= 0 && due <= target; due = Application->NextDue()) {
        clock.Advance(uint64_t(std::max<int64_t>(due - int64_t(clock.Milliseconds()), 0)));
        Settle();
    }
    clock.Advance(uint64_t(std::max<int64_t>(target - int64_t(clock.Milliseconds()), 0)));
    Settle();
}

void MoveMouseTo(TControl* control, int x, int y, TShiftState shift) {
    TInputEvent e = PointerEvent(TInputEvent::MouseMove, control, x, y);
    e.shift = shift;
    Send(e);
}

void MoveMouseOff() {
    SetCursorPosition({-10000, -10000});
    Settle();
}

// The pressed button joins shift, with any button other than left and right counting as ssMiddle.
// MouseUp keeps shift as given, since the button is then released.
void MouseDown(TControl* control, int x, int y, TMouseButton button, TShiftState shift) {
    TInputEvent e = PointerEvent(TInputEvent::MouseDown, control, x, y);
    e.button = button;
    e.shift = shift + (button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle);
    Send(e);
}

void MouseUp(TControl* control, int x, int y, TMouseButton button, TShiftState shift) {
    TInputEvent e = PointerEvent(TInputEvent::MouseUp, control, x, y);
    e.button = button;
    e.shift = shift;
    Send(e);
}

// Moving first lets hover tracking see the pointer there before the press.
void Click(TControl* control, int x, int y, TShiftState shift) {
    MoveMouseTo(control, x, y);
    MouseDown(control, x, y, mbLeft, shift);
    MouseUp(control, x, y, mbLeft, shift);
}

void Click(TControl* control) { Click(control, control->ClientWidth() / 2, control->ClientHeight() / 2); }

void RightClick(TControl* control, int x, int y) {
    MoveMouseTo(control, x, y);
    MouseDown(control, x, y, mbRight);
    MouseUp(control, x, y, mbRight);
}

// No virtual time passes between the two clicks.
void DoubleClick(TControl* control, int x, int y) {
    Click(control, x, y);
    Click(control, x, y);
}

void Wheel(TControl* control, int x, int y, int delta) {
    TInputEvent e = PointerEvent(TInputEvent::MouseWheel, control, x, y);
    e.wheelDelta = delta;
    Send(e);
}

// Only KeyDown and KeyUp are sent, with no Char, so the key acts without typing a character.
void PressKey(TWinControl* control, uint16_t key, TShiftState shift) {
    Focus(control);
    TInputEvent down;
    down.kind = TInputEvent::KeyDown;
    down.key = key;
    down.shift = shift;
    Send(down);
    TInputEvent up = down;
    up.kind = TInputEvent::KeyUp;
    Send(up);
}

// Each other character becomes KeyDown, Char and KeyUp ('a' gives 65, 'a', 65, and 'A' adds
// ssShift); one without a virtual key sends Char alone.
void TypeText(TWinControl* control, const String& text) {
    Focus(control);
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\b' || c == '\t' || c == 27) {
            uint16_t key = c == '\b' ? VK_BACK : c == '\t' ? VK_TAB : c == 27 ? VK_ESCAPE : VK_RETURN;
            // Goes to whichever control has the focus now, since an earlier tab or return may have
            // moved it away from control.
            PressKey(Screen->ActiveControl() ? Screen->ActiveControl() : control, key);
            continue;
        }
        TShiftState shift = (c >= 'A' && c <= 'Z') ? TShiftState{ssShift} : TShiftState{};
        TInputEvent e;
        e.shift = shift;
        if (uint16_t vk = VirtualKeyOf(c)) {
            e.kind = TInputEvent::KeyDown;
            e.key = vk;
            Send(e);
        }
        e.kind = TInputEvent::Char;
        e.ch = c;
        Send(e);
        // e.key is still 0 when no KeyDown went out, so no unmatched KeyUp follows.
        if (e.key) {
            e.kind = TInputEvent::KeyUp;
            Send(e);
        }
    }
}

void AnswerModal(std::function<void(TCustomForm*)> handler) { Application->SetModalHook(std::move(handler)); }

// Reads back the painted surface of the control's top-level window. origin is the control's place
// on it, moved by ClientOffset for windowed controls so that x and y are client coordinates;
// points off the surface give CLR_INVALID.
TColor PixelAt(TControl* control, int x, int y) {
    Settle();
    TPoint origin;
    TRect visible;
    TControl* root = TWindowManager::Locate(control, origin, visible);
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        TPoint inset = w->ClientOffset();
        origin = Point(origin.X + inset.X, origin.Y + inset.Y);
    }
    TSurface* surface = WindowManager().Surface(root);
    int px = origin.X + x, py = origin.Y + y;
    if (px < 0 || py < 0 || px >= surface->Width() || py >= surface->Height()) return CLR_INVALID;
    return PixelToColor(surface->Pixel(px, py));
}

void SaveScreenshot(TCustomForm* form, const String& path) {
    Settle();
    SavePng(*WindowManager().Surface(form), path);
}

void SaveScreen(const String& path) {
    Settle();
    Application->SaveScreenshot(path);
}

// Upper-case #RRGGBB: red 255, green 128 and blue 0 give "#FF8000".
String HexColor(TColor color) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return buf;
}

}  // namespace gui
