// Colours, their names, and the font, pen and brush objects.
#include <gtest/gtest.h>
#include <cstring>
#include "core/TypInfo.h"
#include "graphics/Gdi.h"

namespace {

// A system colour is 0x80000000 plus an index, and ColorToRGB maps it to a fixed grey scheme.
// Plain colours and clNone pass through unchanged. RGB puts red in the low byte, so RGB(1, 2, 3)
// is 0x030201.
TEST(Colors, SystemColorsResolveToTheClassicGreyScheme) {
    struct Case {
        TColor color, rgb;
    };
    const Case cases[] = {
        {clBtnFace, RGB(192, 192, 192)},        {clBtnShadow, RGB(128, 128, 128)},
        {clBtnHighlight, RGB(255, 255, 255)},   {cl3DDkShadow, RGB(0, 0, 0)},
        {cl3DLight, RGB(223, 223, 223)},        {clWindow, RGB(255, 255, 255)},
        {clWindowText, RGB(0, 0, 0)},           {clInfoBk, RGB(255, 255, 225)},
        {clInfoText, RGB(0, 0, 0)},             {clHighlight, RGB(0, 0, 128)},
        {clHighlightText, RGB(255, 255, 255)},  {clActiveCaption, RGB(0, 0, 128)},
        {clCaptionText, RGB(255, 255, 255)},    {clInactiveCaption, RGB(128, 128, 128)},
        {clGrayText, RGB(128, 128, 128)},       {clRed, clRed},
        {clNone, clNone},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << ColorToString(c.color);
    EXPECT_EQ(clInfoBk, 0x80000018u);
    EXPECT_EQ(clCaptionText, 0x80000009u);
    EXPECT_EQ(clBtnFace, 0x8000000Fu);
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(GetBValue(clBlue), 255);
}

// ColorToString gives a colour's name when it has one and otherwise $ with eight hex digits.
// StringToColor ignores case and reads signed decimals too: −2147483624 is 0x80000018 as a 32-bit
// value. IdentToColor and ColorToIdent handle names only and return false for anything else.
TEST(Colors, NamesAndNumbersOfFormFiles) {
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
    EXPECT_EQ(ColorToString(clSilver), "clSilver");
    EXPECT_EQ(ColorToString(RGB(0x40, 0x80, 0xFF)), "$00FF8040");
    EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
    EXPECT_EQ(StringToColor("$00FF8040"), RGB(0x40, 0x80, 0xFF));
    EXPECT_EQ(StringToColor("-2147483624"), clInfoBk);
    EXPECT_EQ(StringToColor("clNone"), clNone);
    EXPECT_THROW(StringToColor("clPlaid"), EConvertError);
    TColor color = 0;
    EXPECT_FALSE(IdentToColor("12", color));
    String name;
    EXPECT_FALSE(ColorToIdent(RGB(1, 2, 3), name));
}

// Height is −MulDiv(size, 96, 72), so size 8 gives −10.67, rounded to −11, and size 12 gives −16.
// Going back, −13 × 72 / 96 = −9.75, which rounds to a size of 10. MulDiv rounds halves away from
// zero and returns −1 on division by zero.
TEST(Font, DefaultsSizeAndHeightAt96Dpi) {
    TFont font;
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Color(), clWindowText);
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    font.SetHeight(-13);
    EXPECT_EQ(font.Size(), 10);
    EXPECT_EQ(MulDiv(-13, 72, 96), -10);
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// Setting the same style again, or the name the font already has, is not a change, so only the
// first style and the colour count.
TEST(Font, ReportsRealChangesOnly) {
    TFont font;
    int changes = 0;
    font.SetOnChange([&](TObject*) { ++changes; });
    font.SetStyle(fsBold + fsUnderline);
    font.SetStyle(fsBold + fsUnderline);
    font.SetColor(clRed);
    font.SetName("MS Sans Serif");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(font.Style(), fsBold + fsUnderline);
    TFont copy;
    copy.Assign(&font);
    EXPECT_EQ(copy.Style(), font.Style());
    EXPECT_EQ(copy.Color(), clRed);
}

// A semibold weight does not count as bold, but the exact weight and escapement are kept in Data
// and return through GetObject. Deleting the handle afterwards makes GetObject on it fail.
TEST(Font, TakesOverAHandleWithItsExactWeightAndEscapement) {
    LOGFONT lf;
    lf.lfHeight = -20;
    lf.lfWeight = FW_SEMIBOLD;
    lf.lfEscapement = lf.lfOrientation = 1800;
    lf.lfItalic = 1;
    std::strcpy(lf.lfFaceName, "TEditRevFont123");
    HFONT handle = CreateFontIndirect(&lf);
    TFont font;
    font.SetHandle(handle);
    EXPECT_EQ(font.Name(), "TEditRevFont123");
    EXPECT_EQ(font.Height(), -20);
    EXPECT_EQ(font.Style(), TFontStyles(fsItalic)) << "semibold is not bold";
    EXPECT_EQ(font.Data().Weight, FW_SEMIBOLD);
    EXPECT_EQ(font.Data().Escapement, 1800);
    LOGFONT back;
    ASSERT_EQ(GetObject(font.Handle(), sizeof back, &back), int(sizeof back));
    EXPECT_EQ(back.lfEscapement, 1800);
    EXPECT_STREQ(back.lfFaceName, "TEditRevFont123");
    EXPECT_TRUE(DeleteObject(handle));
    EXPECT_EQ(GetObject(handle, sizeof back, &back), 0) << "deleted";
}

// Properties are listed alphabetically. Pitch and Size are listed but not stored for this font.
// Style is read as the bits of its set, charset idents are found regardless of case, and the
// pen-mode names are indexed by enum value.
TEST(Font, PublishesItsLookForFormFiles) {
    const TClassInfo& info = FindClass("TFont");
    std::vector<String> names, stored;
    TFont font;
    font.SetStyle(fsBold);
    for (const TPropInfo* p : info.Properties()) {
        names.push_back(p->Name());
        if (p->IsStored(&font)) stored.push_back(p->Name());
    }
    EXPECT_EQ(names, (std::vector<String>{"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"}));
    EXPECT_EQ(stored, (std::vector<String>{"Charset", "Color", "Height", "Name", "Style"}));
    EXPECT_EQ(info.FindProperty("Style")->GetOrd(&font), int64_t(TFontStyles(fsBold).Bits()));
    String ident;
    ASSERT_NE(FindIntegerIdents(ColorIdents), nullptr);
    EXPECT_TRUE(FindIntegerIdents(ColorIdents)->ToIdent(int64_t(clWindowText), ident));
    EXPECT_EQ(ident, "clWindowText");
    int64_t charset = 0;
    EXPECT_TRUE(FindIntegerIdents("TFontCharset")->ToInt("default_charset", charset));
    EXPECT_EQ(charset, DEFAULT_CHARSET);
    EXPECT_EQ(FindClass("TPen").FindProperty("Mode")->EnumNames().Names()[pmXor], "pmXor");
}

// Setting bsClear a second time is not a change, so the brush reports only one. Changing the pen
// mode changes its mix to the matching R2_ value.
TEST(PenAndBrush, DefaultsAndChanges) {
    TPen pen;
    TBrush brush;
    EXPECT_EQ(pen.Color(), clBlack);
    EXPECT_EQ(pen.Width(), 1);
    EXPECT_EQ(pen.Mode(), pmCopy);
    EXPECT_EQ(pen.Mix(), R2_COPYPEN);
    EXPECT_EQ(brush.Color(), clWhite);
    EXPECT_EQ(brush.Style(), bsSolid);
    int changes = 0;
    brush.SetOnChange([&](TObject*) { ++changes; });
    brush.SetStyle(bsClear);
    brush.SetStyle(bsClear);
    EXPECT_EQ(changes, 1);
    pen.SetMode(pmXor);
    EXPECT_EQ(pen.Mix(), R2_XORPEN);
}

}  // namespace
