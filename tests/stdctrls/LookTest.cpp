// A dialog with one of each standard control, rendered as the classic desktop draws it.
#include <filesystem>
#include "Fixture.h"
#include "ui/Buttons.h"
#include "ui/Mask.h"

namespace {

using LookTest = StdCtrlsTest;

// Builds a dialog with one of each standard control, saves a screenshot, and checks a few pixels
// the eye would check.
TEST_F(LookTest, OneOfEachLooksLikeAClassicDialog) {
    form->SetCaption("Standard controls");
    form->SetBounds(100, 100, 460, 330);
    auto* label = Add<TLabel>(12, 12, 0, 0);
    label->SetCaption("&Name:");
    auto* edit = Add<TEdit>(80, 8, 150, 21);
    edit->SetText("Edit text");
    label->SetFocusControl(edit);
    auto* mask = Add<TMaskEdit>(80, 36, 150, 21);
    mask->SetEditMask("!990.990.990.990;1;0");
    mask->SetText("192.168.1.10");
    auto* memo = Add<TMemo>(12, 66, 218, 70);
    memo->Lines()->Add("A memo with two lines,");
    memo->Lines()->Add("the second one disabled-looking when disabled.");
    memo->SetScrollBars(ssVertical);
    auto* list = Add<TListBox>(12, 144, 110, 80);
    for (const char* s : {"Apple", "Banana", "Cherry", "Date", "Elderberry", "Fig", "Grape"}) list->Items()->Add(s);
    list->SetItemIndex(1);
    auto* combo = Add<TComboBox>(130, 144, 100, 21);
    combo->Items()->Add("Combo item");
    combo->SetItemIndex(0);
    auto* fixed = Add<TComboBox>(130, 172, 100, 21);
    fixed->SetStyle(csDropDownList);
    fixed->Items()->Add("Drop-down list");
    fixed->SetItemIndex(0);
    auto* bar = Add<TScrollBar>(130, 204, 100, 16);
    bar->SetPosition(30);
    auto* check = Add<TCheckBox>(250, 10, 180, 17);
    check->SetCaption("&Check box");
    check->SetChecked(true);
    auto* radio1 = Add<TRadioButton>(250, 32, 180, 17);
    radio1->SetCaption("&Radio button");
    radio1->SetChecked(true);
    auto* radio2 = Add<TRadioButton>(250, 52, 180, 17);
    radio2->SetCaption("Another one");
    auto* staticText = Add<TStaticText>(250, 80, 0, 0);
    staticText->SetCaption("Static text");
    staticText->SetBorderStyle(sbsSunken);
    auto* speed = Add<TSpeedButton>(250, 110, 25, 25);
    speed->SetCaption("S");
    auto* flat = Add<TSpeedButton>(280, 110, 25, 25);
    flat->SetCaption("F");
    flat->SetFlat(true);
    auto* bitBtn = Add<TBitBtn>(250, 150, 90, 25);
    bitBtn->SetCaption("&Bitmap");
    // The bitmap button's glyph is drawn in code, a green circle on a fuchsia square, so the test
    // needs no image file.
    TBitmap glyph;
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(Rect(0, 0, 16, 16));
    glyph.Canvas()->Brush()->SetColor(clGreen);
    glyph.Canvas()->Ellipse(2, 2, 14, 14);
    bitBtn->SetGlyph(&glyph);
    auto* disabled = Add<TButton>(250, 190, 90, 25);
    disabled->SetCaption("Disabled");
    disabled->SetEnabled(false);
    auto* ok = Add<TButton>(270, 262, 75, 25);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    auto* cancel = Add<TButton>(352, 262, 75, 25);
    cancel->SetCaption("Cancel");
    // Focus goes to the edit before the capture. OK is the default button, so it gets the extra
    // frame that Cancel does not have.
    edit->SetFocus();

    auto path = std::filesystem::temp_directory_path() / "ka_stdctrls_look.png";
    gui::SaveScreenshot(form, path.string());
    // Only checks that a file of real size was written, not what it contains.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // A few things the eye checks: sunken fields, the selected list item, the default button's frame.
    EXPECT_PIXEL(edit, -2, -2, clBtnShadow);
    // Item 1, "Banana", is selected, so a pixel in the second row shows the highlight colour.
    EXPECT_PIXEL(list, 1, list->ItemHeight() + 2, clHighlight);
    // The default OK button's top-left pixel is the window-frame colour. Cancel, which is not the
    // default, starts with the plain highlight edge.
    EXPECT_PIXEL(ok, 0, 0, clWindowFrame);
    EXPECT_PIXEL(cancel, 0, 0, clBtnHighlight);
    // The open drop-down list is a window of its own over the dialog, its picked item highlighted.
    combo->Items()->Add("Second item");
    combo->Items()->Add("Third");
    // With three items and item 0 picked, opening the list draws row 0 highlighted and the next
    // row in the window colour.
    combo->SetDroppedDown(true);
    gui::SaveScreen((std::filesystem::temp_directory_path() / "ka_stdctrls_screen.png").string());
    EXPECT_PIXEL(combo->ListWindow(), 1, 1, clHighlight);
    EXPECT_PIXEL(combo->ListWindow(), 1, combo->ItemHeight() + 1, clWindow);
}

}  // namespace
