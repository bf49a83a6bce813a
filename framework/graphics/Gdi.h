// The GDI calls of the old desktop: device contexts are canvases, and handles name fonts, bitmaps and icons.
#pragma once
#include <functional>
#include "graphics/Graphics.h"

using COLORREF = DWORD;

// Win32's rounding (a × b) / c; -1 when c is 0.
int MulDiv(int number, int numerator, int denominator);

// What GetDC(0) shows: the window system composes the screen image on demand. Reading composes only
// the area read, once per version; drawing on the screen composes all of it first, and what is drawn
// stays until the screen changes. Without a source the screen is a black 1024 × 768 surface.
class IScreenSource {
public:
    virtual ~IScreenSource() = default;
    virtual TPoint ScreenSize() = 0;
    // Changes whenever what the screen shows may have changed.
    virtual uint64_t ScreenVersion() = 0;
    // Paints area (screen pixels, inside the screen) of the screen image.
    virtual void ComposeScreen(TSurface& screen, const TRect& area) = 0;
};
void SetScreenSource(IScreenSource* source);
// Makes the canvas of a window for GetDC(hwnd); ReleaseDC frees it.
using TWindowDCProvider = std::function<TCanvas*(HWND)>;
void SetWindowDCProvider(TWindowDCProvider provider);

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

inline constexpr int HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, LOGPIXELSX = 88, LOGPIXELSY = 90;
int GetDeviceCaps(HDC dc, int index);

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
// Nearest neighbour; a size of opposite sign on the two sides mirrors.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, DWORD rop);
// Fills with the canvas brush by a raster operation that needs no source.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

HFONT CreateFontIndirect(const LOGFONT* logFont);
inline HFONT CreateFontIndirectA(const LOGFONT* logFont) { return CreateFontIndirect(logFont); }
// Selecting a font gives the canvas that font and returns the previous one; other objects are not selectable.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// Fills a LOGFONT for a font handle; returns the bytes written, or the size needed when buffer is nullptr.
int GetObject(HGDIOBJ object, int size, void* buffer);
inline int GetObjectA(HGDIOBJ object, int size, void* buffer) { return GetObject(object, size, buffer); }

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
inline BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) { return TextOut(dc, x, y, text, length); }
// A length of -1 takes text up to its terminating zero.
int DrawText(HDC dc, const char* text, int length, TRect* rect, UINT format);
inline int DrawTextA(HDC dc, const char* text, int length, TRect* rect, UINT format) {
    return DrawText(dc, text, length, rect, format);
}
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, TSize* size);

// The measures of a font, as GetTextMetrics gives them.
struct TEXTMETRIC {
    LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
    LONG tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0, tmOverhang = 0;
    LONG tmDigitizedAspectX = 96, tmDigitizedAspectY = 96;
    char tmFirstChar = ' ', tmLastChar = '\xFF', tmDefaultChar = '?', tmBreakChar = ' ';
    uint8_t tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
};
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

// A resource named by number rather than by text, as the resource calls accept it.
inline const char* MAKEINTRESOURCE(int id) { return reinterpret_cast<const char*>(uintptr_t(uint16_t(id))); }
inline bool IS_INTRESOURCE(const char* name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }
// The system's own bitmaps, loaded with instance 0 and MAKEINTRESOURCE(id).
inline constexpr int OBM_COMBO = 32738;  // the drop-down arrow of combo boxes

// A bitmap resource (RT_BITMAP) of the module, or with instance 0 and a number one of the system's
// bitmaps; nullptr when there is none. Free it with DeleteObject.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);
