// Window handles: the table of the framework's windows and the user calls that query and change them.
#include "platform/WinApi.h"
#include <algorithm>
#include <map>
#include <utility>
#include <vector>
#include "core/SysUtils.h"
#include "platform/StringBuffer.h"

namespace {

// One entry per handle. Parent is null only for the desktop, and every other window is listed in
// its parent's Children.
struct TWindow {
    String ClassName, Text;
    DWORD Style = 0, ExStyle = 0;
    LONG Id = 0, UserData = 0;
    HWND Parent = nullptr;  // the desktop for top-level windows
    HWND Owner = nullptr;
    std::vector<HWND> Children;  // first is the top of the order
    IWindowSink* Sink = nullptr;
    bool Flashed = false;
};

// Pointers from Find stay valid while other entries are added or erased, since std::map nodes do
// not move.
std::map<HWND, TWindow>& Windows() {
    static std::map<HWND, TWindow> windows;
    return windows;
}

TWindow* Find(HWND window) {
    auto it = Windows().find(window);
    return it == Windows().end() ? nullptr : &it->second;
}

// Handles start at 0x10004 and step by 4, and none is reused, so a destroyed handle stays unknown.
HWND NewHandle() {
    static uintptr_t next = 0x10000;
    next += 4;
    return reinterpret_cast<HWND>(next);
}

// Created on first use and entered in the table as visible, with no parent.
HWND Desktop() {
    static HWND desktop = [] {
        HWND handle = NewHandle();
        TWindow desktop;
        desktop.ClassName = "#32769";
        desktop.Style = WS_VISIBLE;
        Windows()[handle] = desktop;
        return handle;
    }();
    return desktop;
}

// Both handles must already be in the table.
void Attach(HWND window, HWND parent) {
    TWindow& w = *Find(window);
    w.Parent = parent;
    std::vector<HWND>& siblings = Find(parent)->Children;
    // Top-level windows come up on top of the others; children below their older siblings.
    siblings.insert(parent == Desktop() ? siblings.begin() : siblings.end(), window);
}

// The window must still have its parent; Detach leaves Parent as it was.
void Detach(HWND window) {
    std::vector<HWND>& siblings = Find(Find(window)->Parent)->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
}

// Walks up the Parent chain, so the desktop counts as an ancestor of every window.
bool IsAncestor(HWND ancestor, HWND window) {
    for (TWindow* w = Find(window); w && w->Parent; w = Find(w->Parent))
        if (w->Parent == ancestor) return true;
    return false;
}

// The window, unless the handle is unknown or the desktop (which no call may change).
TWindow* Changeable(HWND window) {
    TWindow* w = window == Desktop() ? nullptr : Find(window);
    if (!w) SetLastError(ERROR_INVALID_HANDLE);
    return w;
}

void StyleChanged(HWND window, int index, DWORD value) {
    if (TWindow* w = Find(window); w && w->Sink) w->Sink->WindowLongChanged(index, LONG(value));
}

// Every command but SW_HIDE makes the window visible, and SW_HIDE keeps the minimized and
// maximized bits; a maximized window given SW_SHOWNORMAL loses WS_MAXIMIZE and stays visible.
DWORD StyleAfterShow(DWORD style, int showCmd) {
    style = showCmd == SW_HIDE ? style & ~WS_VISIBLE : style | WS_VISIBLE;
    switch (showCmd) {
        case SW_SHOWMAXIMIZED: return (style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case 7:  // SW_SHOWMINNOACTIVE
            return (style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        case SW_SHOWNORMAL:
        case SW_RESTORE: return style & ~(WS_MAXIMIZE | WS_MINIMIZE);
        default: return style;
    }
}

TPoint& Cursor() {
    static TPoint cursor;
    return cursor;
}

}  // namespace

HWND CreateWindowHandle(const String& className, const String& text, DWORD style, DWORD exStyle, HWND parent,
                        IWindowSink* sink) {
    // A window becomes a child only with WS_CHILD and a known parent; WS_CHILD with an unknown
    // parent makes a top-level window.
    bool child = (style & WS_CHILD) && parent && Find(parent);
    HWND handle = NewHandle();
    TWindow w;
    w.ClassName = className;
    w.Text = text;
    w.Style = style;
    w.ExStyle = exStyle;
    // A top-level window with a known parent other than the desktop is owned by that parent; an
    // unknown parent gives no owner.
    w.Owner = !child && parent != Desktop() && Find(parent) ? parent : nullptr;
    w.Sink = sink;
    Windows()[handle] = std::move(w);
    Attach(handle, child ? parent : Desktop());
    return handle;
}

BOOL DestroyWindow(HWND window) {
    TWindow* w = Changeable(window);
    if (!w) return FALSE;
    // Children and owned windows are gathered before any is destroyed, because each recursive call
    // erases map entries and would break the walk; they all go before this window is detached and
    // erased.
    std::vector<HWND> doomed = w->Children;
    for (const auto& [handle, other] : Windows())
        if (other.Owner == window) doomed.push_back(handle);
    for (HWND h : doomed) DestroyWindow(h);
    Detach(window);
    Windows().erase(window);
    return TRUE;
}

BOOL IsWindow(HWND window) { return window && Find(window) ? TRUE : FALSE; }

IWindowSink* GetWindowSink(HWND window) {
    TWindow* w = Find(window);
    return w ? w->Sink : nullptr;
}

void SetWindowSink(HWND window, IWindowSink* sink) {
    if (TWindow* w = Changeable(window)) w->Sink = sink;
}

HWND GetDesktopWindow() { return Desktop(); }

// A null parent means the desktop. Moving a window under itself or one of its descendants fails
// with null; success returns the old parent and keeps the owner.
HWND SetParent(HWND window, HWND newParent) {
    TWindow* w = Changeable(window);
    HWND target = newParent ? newParent : Desktop();
    if (!w || !Find(target) || target == window || IsAncestor(window, target)) return nullptr;
    HWND old = w->Parent;
    Detach(window);
    Attach(window, target);
    return old;
}

HWND GetParent(HWND window) {
    TWindow* w = Find(window);
    if (!w) return nullptr;
    // Children report their parent, and top-level windows report their owner, which may be null.
    return w->Parent && w->Parent != Desktop() ? w->Parent : w->Owner;
}

HWND GetWindow(HWND window, UINT relation) {
    TWindow* w = Find(window);
    if (!w) return SetLastError(ERROR_INVALID_HANDLE), nullptr;
    // The first child is the top of the order.
    if (relation == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.front();
    if (relation == GW_OWNER) return w->Owner;
    // Only the desktop has no parent, so sibling relations on it give null.
    if (!w->Parent) return nullptr;
    const std::vector<HWND>& siblings = Find(w->Parent)->Children;
    auto it = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
        case GW_HWNDFIRST: return siblings.front();
        case GW_HWNDLAST: return siblings.back();
        // NEXT goes down the order, and PREV goes up.
        case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
        case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
        default: return nullptr;
    }
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    // Only top-level windows are searched, from the top; a null class or name matches any.
    for (HWND handle : Find(Desktop())->Children) {
        const TWindow& w = *Find(handle);
        if ((!className || SameText(w.ClassName, className)) && (!windowName || SameText(w.Text, windowName))) return handle;
    }
    return nullptr;
}

int GetClassNameA(HWND window, LPSTR buffer, int size) {
    TWindow* w = Find(window);
    return w ? CopyTruncated(w->ClassName, buffer, size) : 0;
}

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
    TWindow* w = Find(window);
    return w ? CopyTruncated(w->Text, buffer, size) : 0;
}

int GetWindowTextLengthA(HWND window) {
    TWindow* w = Find(window);
    return w ? int(w->Text.size()) : 0;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    TWindow* w = Changeable(window);
    if (!w) return FALSE;
    String value = text ? text : "";
    // A null text counts as empty, and setting the same text again is not reported to the sink.
    if (w->Text == value) return TRUE;
    w->Text = value;
    if (w->Sink) w->Sink->WindowTextChanged(value);
    return TRUE;
}

BOOL ShowWindow(HWND window, int showCmd) {
    TWindow* w = Changeable(window);
    if (!w) return FALSE;
    DWORD before = w->Style, after = StyleAfterShow(before, showCmd);
    // Returns whether the window was visible before, whatever the command.
    if (after == before) return (before & WS_VISIBLE) ? TRUE : FALSE;
    w->Style = after;
    IWindowSink* sink = w->Sink;
    // The sink may change or destroy the window; nothing of it is touched after the calls.
    if (sink && ((after ^ before) & ~WS_VISIBLE)) sink->WindowLongChanged(GWL_STYLE, LONG(after));
    // For example, a hidden normal window given SW_SHOWMAXIMIZED gains WS_VISIBLE | WS_MAXIMIZE:
    // the sink first gets the new style, then, if the window survived, WindowShow(true).
    if (sink && ((after ^ before) & WS_VISIBLE) && IsWindow(window)) sink->WindowShow((after & WS_VISIBLE) != 0);
    return (before & WS_VISIBLE) ? TRUE : FALSE;
}

// Every ancestor up to the desktop must have WS_VISIBLE; a null or unknown handle skips the loop,
// and the last line returns FALSE.
BOOL IsWindowVisible(HWND window) {
    for (TWindow* w = Find(window); w; w = w->Parent ? Find(w->Parent) : nullptr)
        if (!(w->Style & WS_VISIBLE)) return FALSE;
    return window && Find(window) ? TRUE : FALSE;
}

LONG GetWindowLong(HWND window, int index) {
    TWindow* w = Find(window);
    // A real value can also be 0, so callers tell failure by the last error.
    if (!w) return SetLastError(ERROR_INVALID_HANDLE), 0;
    switch (index) {
        case GWL_STYLE: return LONG(w->Style);
        case GWL_EXSTYLE: return LONG(w->ExStyle);
        case GWL_ID: return w->Id;
        case GWL_USERDATA: return w->UserData;
        default: return SetLastError(ERROR_INVALID_PARAMETER), 0;
    }
}

LONG SetWindowLong(HWND window, int index, LONG value) {
    TWindow* w = Changeable(window);
    if (!w) return 0;
    // Id and UserData are swapped without telling the sink; only the style indexes notify it, and
    // only when the value changes.
    LONG* field = index == GWL_ID ? &w->Id : index == GWL_USERDATA ? &w->UserData : nullptr;
    DWORD* style = index == GWL_STYLE ? &w->Style : index == GWL_EXSTYLE ? &w->ExStyle : nullptr;
    if (field) return std::exchange(*field, value);
    if (!style) return SetLastError(ERROR_INVALID_PARAMETER), 0;
    DWORD old = std::exchange(*style, DWORD(value));
    if (old != DWORD(value)) StyleChanged(window, index, DWORD(value));
    return LONG(old);
}

BOOL EnableWindow(HWND window, BOOL enable) {
    TWindow* w = Changeable(window);
    if (!w) return FALSE;
    // Returns the previous disabled state, not whether the window was enabled.
    BOOL wasDisabled = (w->Style & WS_DISABLED) ? TRUE : FALSE;
    DWORD style = enable ? w->Style & ~WS_DISABLED : w->Style | WS_DISABLED;
    if (style != w->Style) {
        w->Style = style;
        StyleChanged(window, GWL_STYLE, style);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    TWindow* w = Find(window);
    return w && !(w->Style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL FlashWindow(HWND window, BOOL invert) {
    TWindow* w = Changeable(window);
    if (!w) return FALSE;
    BOOL before = w->Flashed ? TRUE : FALSE;
    // A true invert toggles the flag and FALSE turns it off; the sink hears of every call, even
    // one that changes nothing.
    w->Flashed = invert ? !w->Flashed : false;
    if (w->Sink) w->Sink->WindowFlash(invert != FALSE);
    return before;
}

BOOL IsWindowFlashed(HWND window) {
    TWindow* w = Find(window);
    return w && w->Flashed ? TRUE : FALSE;
}

// The position is only what SetCursorPosition stored, one value for all threads, starting at
// TPoint's default.
BOOL GetCursorPos(TPoint* point) {
    if (!point) return FALSE;
    *point = Cursor();
    return TRUE;
}

void SetCursorPosition(TPoint point) { Cursor() = point; }
