// Window handles: the table of the framework's windows and the user calls that query and change them.
#pragma once
#include "core/Types.h"
#include "platform/WinBase.h"

inline constexpr int GWL_USERDATA = -21;

// What the owner of a window (the UI layer's control) is told when someone else changes it.
class IWindowSink {
public:
    virtual ~IWindowSink() = default;
    virtual void WindowShow(bool visible) = 0;
    // GWL_STYLE or GWL_EXSTYLE changed (also through ShowWindow's maximize and EnableWindow).
    virtual void WindowLongChanged(int index, LONG value) = 0;
    virtual void WindowFlash(bool invert) = 0;
    virtual void WindowTextChanged(const String&) {}
};

// Makes a window. With WS_CHILD in style, parent is its parent; otherwise the window is top-level and
// parent (if any) is its owner. A child goes below its siblings, a top-level window on top of the others.
// sink may be nullptr: a plain window.
HWND CreateWindowHandle(const String& className, const String& text, DWORD style, DWORD exStyle, HWND parent,
                        IWindowSink* sink);
// Destroys the window and its children; their sinks are not called.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The sink given at creation; nullptr for plain windows and unknown handles.
IWindowSink* GetWindowSink(HWND window);
// Replaces the sink (the UI layer re-attaching a handle); nullptr detaches it.
void SetWindowSink(HWND window, IWindowSink* sink);

// The desktop: the parent of every top-level window.
HWND GetDesktopWindow();
// Moves window under newParent (nullptr or the desktop: top-level); returns the old parent.
HWND SetParent(HWND window, HWND newParent);
HWND GetParent(HWND window);  // the parent of a child, the owner of a top-level window
HWND GetWindow(HWND window, UINT relation);
// The first top-level window whose class (without regard to case) and text match; nullptr matches any.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);

int GetClassNameA(HWND window, LPSTR buffer, int size);
int GetWindowTextA(HWND window, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND window);
BOOL SetWindowTextA(HWND window, LPCSTR text);

// Shows or hides (WS_VISIBLE) and maximizes, minimizes or restores; the previous visibility comes back.
BOOL ShowWindow(HWND window, int showCmd);
// A window is visible when it and every window above it have WS_VISIBLE.
BOOL IsWindowVisible(HWND window);
LONG GetWindowLong(HWND window, int index);
// GWL_STYLE, GWL_EXSTYLE, GWL_ID or GWL_USERDATA; returns the previous value.
LONG SetWindowLong(HWND window, int index, LONG value);
// Returns whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
// invert TRUE turns the flashed look on or off; FALSE restores the normal look. Returns the look before.
BOOL FlashWindow(HWND window, BOOL invert);
BOOL IsWindowFlashed(HWND window);

// The pointer position on the screen, which the backend keeps up to date.
BOOL GetCursorPos(TPoint* point);
void SetCursorPosition(TPoint point);
