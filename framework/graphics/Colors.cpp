// The system colour scheme and the colour names of form files.
#include "graphics/Colors.h"

#include <array>
#include "core/SysUtils.h"
#include "core/TypInfo.h"

namespace {

// The late-90s grey scheme, by system colour index.
constexpr std::array<TColor, SystemColorCount> systemColors{
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop background
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3-D dark shadow
    RGB(223, 223, 223),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
};

struct ColorName {
    TColor value;
    const char* name;
};

constexpr ColorName colorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

// Form files write colours by these names.
const bool colorIdentsRegistered = RegisterIntegerIdents(
    ColorIdents, [](int64_t value, String& ident) { return ColorToIdent(TColor(value), ident); },
    [](const String& ident, int64_t& value) {
        TColor color;
        if (!IdentToColor(ident, color)) return false;
        value = color;
        return true;
    });

}  // namespace

TColor GetSysColor(int index) {
    return index >= 0 && index < SystemColorCount ? systemColors[size_t(index)] : clBlack;
}

TColor ColorToRGB(TColor color) { return color & 0x80000000u ? GetSysColor(int(color & 0xFF)) : color; }

bool ColorToIdent(TColor color, String& ident) {
    for (const ColorName& c : colorNames)
        if (c.value == color) {
            ident = c.name;
            return true;
        }
    return false;
}

bool IdentToColor(const String& ident, TColor& color) {
    for (const ColorName& c : colorNames)
        if (SameText(ident, c.name)) {
            color = c.value;
            return true;
        }
    return false;
}

String ColorToString(TColor color) {
    String ident;
    return ColorToIdent(color, ident) ? ident : "$" + IntToHex(color, 8);
}

TColor StringToColor(const String& s) {
    TColor color;
    if (IdentToColor(s, color)) return color;
    return TColor(StrToInt(s));
}
