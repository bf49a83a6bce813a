// Windows handle types and the style, show and window-query constants the framework speaks.
#pragma once
#include <cstdint>

using HANDLE = void*;
using HWND = HANDLE;
using HDC = HANDLE;
using HFONT = HANDLE;
using HBITMAP = HANDLE;
using HGDIOBJ = HANDLE;
using HICON = HANDLE;
using HINSTANCE = HANDLE;
using HMODULE = HANDLE;
using DWORD = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using BOOL = int32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
// TRUE and FALSE are BOOL, a 32-bit integer as the Windows API declares it, not C++ bool. Any
// nonzero BOOL counts as true, so test against FALSE rather than comparing with TRUE.
inline constexpr BOOL TRUE = 1, FALSE = 0;
// MAX_PATH is the classic Windows limit on a path length in characters, including the terminating
// null.
inline constexpr DWORD MAX_PATH = 260;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                       WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
                       WS_CLIPSIBLINGS = 0x04000000, WS_CLIPCHILDREN = 0x02000000, WS_MAXIMIZE = 0x01000000,
                       WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
                       WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000,
                       WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
                       WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000;
// Extended styles are a separate DWORD, read and written through GWL_EXSTYLE, so their bit values
// may repeat those of the ordinary styles without clashing.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x1, WS_EX_TOPMOST = 0x8, WS_EX_TOOLWINDOW = 0x80,
                       WS_EX_WINDOWEDGE = 0x100, WS_EX_CLIENTEDGE = 0x200, WS_EX_STATICEDGE = 0x20000,
                       WS_EX_APPWINDOW = 0x40000;

// Button, edit, list-box, combo-box and static styles.
inline constexpr DWORD BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
                       BS_RADIOBUTTON = 0x4, BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7,
                       BS_AUTORADIOBUTTON = 0x9, BS_OWNERDRAW = 0xB, BS_LEFTTEXT = 0x20, BS_LEFT = 0x100,
                       BS_RIGHT = 0x200, BS_CENTER = 0x300, BS_TOP = 0x400, BS_BOTTOM = 0x800,
                       BS_VCENTER = 0xC00, BS_PUSHLIKE = 0x1000, BS_MULTILINE = 0x2000, BS_FLAT = 0x8000;
// ES_LEFT, ES_CENTER and ES_RIGHT are values of the low two bits, not independent flags. ES_LEFT
// is zero, so alignment is found by masking with 0x3 and comparing, never by ANDing with ES_LEFT.
inline constexpr DWORD ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4, ES_UPPERCASE = 0x8,
                       ES_LOWERCASE = 0x10, ES_PASSWORD = 0x20, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80,
                       ES_NOHIDESEL = 0x100, ES_READONLY = 0x800, ES_WANTRETURN = 0x1000;
// List-box styles are independent bits that can be combined, for example LBS_NOTIFY | LBS_SORT ==
// 0x3.
inline constexpr DWORD LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_MULTIPLESEL = 0x8, LBS_OWNERDRAWFIXED = 0x10,
                       LBS_OWNERDRAWVARIABLE = 0x20, LBS_HASSTRINGS = 0x40, LBS_USETABSTOPS = 0x80,
                       LBS_NOINTEGRALHEIGHT = 0x100, LBS_MULTICOLUMN = 0x200, LBS_WANTKEYBOARDINPUT = 0x400,
                       LBS_EXTENDEDSEL = 0x800, LBS_DISABLENOSCROLL = 0x1000;
// CBS_SIMPLE, CBS_DROPDOWN and CBS_DROPDOWNLIST share the low two bits as one value.
// CBS_DROPDOWNLIST (3) equals SIMPLE | DROPDOWN, so compare the masked value instead of testing
// single bits.
inline constexpr DWORD CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_AUTOHSCROLL = 0x40,
                       CBS_SORT = 0x100, CBS_HASSTRINGS = 0x200;
// SS_LEFT, SS_CENTER and SS_RIGHT likewise form an enumerated field with SS_LEFT as zero.
// SS_NOPREFIX and SS_SUNKEN are separate flags that can be added to it.
inline constexpr DWORD SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_NOPREFIX = 0x80, SS_SUNKEN = 0x1000;

// ShowWindow commands, GetWindow relations, GetWindowLong indices.
inline constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
                     SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWNA = 8,
                     SW_RESTORE = 9;
// GetWindow relations are plain codes, not flags, so exactly one is passed at a time. GW_CHILD
// gives the first child and GW_HWNDNEXT the next sibling.
inline constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4,
                      GW_CHILD = 5;
// Negative indices select the window's built-in values. Non-negative indices in GetWindowLong
// address the window's extra bytes instead.
inline constexpr int GWL_WNDPROC = -4, GWL_ID = -12, GWL_STYLE = -16, GWL_EXSTYLE = -20;

// Virtual-key codes.
inline constexpr uint16_t VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_BACK = 0x08, VK_TAB = 0x09,
                          VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
                          VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
                          VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                          VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F2 = 0x71, VK_F4 = 0x73,
                          VK_F10 = 0x79;
