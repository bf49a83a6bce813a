// The hover model of the enhanced controls, driven by real pointer moves.
#include <gtest/gtest.h>
#include "KAAdditional.h"
#include "KAStandard.h"
#include "streaming/FormReader.h"
#include "testing/GuiDriver.h"

namespace {

// Gives each test a fresh 400 by 300 form. Every control made through Add has the form as owner
// and parent, so deleting the form in TearDown is the only cleanup needed.
class HoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override { delete form; }

    // Creates a T owned by the form, places it at (l, t) with a default size of 80 by 24, and
    // parents it so it gets a window when the form is shown.
    template <class T>
    T* Add(int l, int t, int w = 80, int h = 24) {
        auto* c = new T(form);
        c->SetBounds(l, t, w, h);
        c->SetParent(form);
        return c;
    }

    TForm* form;
};

// The application colour is set to clInfoBk before Show. Entering a gives yellow, and moving
// straight on to b gives aqua. Leaving b then gives clInfoBk rather than a's yellow, so the move
// between controls must not lose the colour that was in place first.
TEST_F(HoverTest, HintColourFollowsThePointerFromControlToControlAndIsRestoredAfterwards) {
    auto* a = Add<TKAButton>(10, 10);
    auto* b = Add<TKAButton>(10, 50);
    a->SetHintColor(clYellow);
    b->SetHintColor(clAqua);
    Application->SetHintColor(clInfoBk);
    form->Show();
    gui::MoveMouseTo(a, 5, 5);
    EXPECT_EQ(Application->HintColor(), clYellow);
    gui::MoveMouseTo(b, 5, 5);
    EXPECT_EQ(Application->HintColor(), clAqua);
    gui::MoveMouseOff();
    EXPECT_EQ(Application->HintColor(), clInfoBk);
}

TEST_F(HoverTest, LabelAppliesASecondEnteringOnceButRaisesItsEventEachTime) {
    auto* label = Add<TKALabel>(10, 10);
    label->SetCaption("label");
    label->SetHintColor(clLime);
    label->SetColorOnEnter(clPurple);
    int enters = 0, leaves = 0;
    label->SetOnMouseEnter([&](TObject*) { ++enters; });
    label->SetOnMouseLeave([&](TObject*) { ++leaves; });
    form->Show();
    gui::MoveMouseTo(label, 2, 2);
    // A second entering without a leaving, as a parent forwarding it would send.
    label->Perform(CM_MOUSEENTER);
    // Both enterings raise OnMouseEnter, but the font shows the enter colour only once. The leave
    // then brings back clWindowText, the colour it had before the first entering.
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(label->Font()->Color(), clPurple);
    gui::MoveMouseOff();
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(label->Font()->Color(), clWindowText);
    EXPECT_EQ(Application->HintColor(), clInfoBk) << "the saved colour was not overwritten by the second entering";
    // This is a leaving with no entering before it, since the pointer is already off.
    label->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(leaves, 2) << "a leaving without an entering still raises the event";
}

// ColorChange is switched off between entering and leaving. The leave then leaves the font at its
// hover colour, clRed, yet the application hint colour is still put back to clInfoBk.
TEST_F(HoverTest, LabelWithColourChangeSwitchedOffWhileHoveredKeepsTheHoverColour) {
    auto* label = Add<TKALabel>(10, 10);
    label->SetColorOnEnter(clRed);
    form->Show();
    gui::MoveMouseTo(label, 2, 2);
    label->SetColorChange(false);
    gui::MoveMouseOff();
    EXPECT_EQ(label->Font()->Color(), clRed);
    EXPECT_EQ(Application->HintColor(), clInfoBk);
}

TEST_F(HoverTest, StaticTextRestoresTheColourCapturedAtConstruction) {
    // As a form file would design it: the stored font colour arrives after construction.
    auto* text = Add<TKAStaticText>(10, 10);
    text->Font()->SetColor(clRed);
    text->SetColorOnEnter(clGreen);
    form->Show();
    gui::MoveMouseTo(text, 2, 2);
    // Although the font was made clRed after construction, the leave gives clWindowText and not
    // clRed. The restored colour is the one the control held when it was built.
    EXPECT_EQ(text->Font()->Color(), clGreen);
    gui::MoveMouseOff();
    EXPECT_EQ(text->Font()->Color(), clWindowText);
}

// A bold style set by design does not survive: the hover keeps bold, and the leave removes it.
// With FontEffect off, a later entering no longer adds bold.
TEST_F(HoverTest, ButtonsTurnBoldWhileHoveredAndLoseADesignedBoldAfterwards) {
    auto* button = Add<TKAButton>(10, 10);
    button->Font()->SetStyle(TFontStyles{fsBold});
    form->Show();
    gui::MoveMouseTo(button, 5, 5);
    EXPECT_TRUE(button->Font()->Style().Contains(fsBold));
    gui::MoveMouseOff();
    EXPECT_FALSE(button->Font()->Style().Contains(fsBold));
    button->SetFontEffect(false);
    gui::MoveMouseTo(button, 5, 5);
    EXPECT_FALSE(button->Font()->Style().Contains(fsBold));
}

TEST_F(HoverTest, BitBtnGlyphOnEnterShownAndRestoredOnlyWhenOneWasSaved) {
    auto* button = Add<TKABitBtn>(10, 10, 100, 30);
    TBitmap hover;
    hover.SetSize(8, 8);
    hover.Canvas()->Brush()->SetColor(clRed);
    hover.Canvas()->FillRect(Rect(0, 0, 8, 8));
    // The button has no glyph yet, so this first round has nothing to save on entering.
    button->SetGlyphOnEnter(&hover);
    form->Show();
    ASSERT_TRUE(button->Glyph()->Empty());
    gui::MoveMouseTo(button, 5, 5);
    EXPECT_EQ(button->Glyph()->Width(), 8);
    gui::MoveMouseOff();
    EXPECT_EQ(button->Glyph()->Width(), 8) << "nothing was saved, so the hover glyph stays";

    // Second round: a 4 by 4 glyph is set, so entering swaps in the 8 by 8 hover glyph and the
    // leave restores the 4 by 4 one.
    TBitmap normal;
    normal.SetSize(4, 4);
    button->SetGlyph(&normal);
    gui::MoveMouseTo(button, 5, 5);
    EXPECT_EQ(button->Glyph()->Width(), 8);
    gui::MoveMouseOff();
    EXPECT_EQ(button->Glyph()->Width(), 4);
    // Third round: the hover glyph is empty, and the 8 by 8 bitmap becomes the normal glyph. The
    // leave still yields width 4, the glyph saved on the second round's entering.
    TBitmap empty;
    button->SetGlyphOnEnter(&empty);
    button->SetGlyph(&hover);
    gui::MoveMouseTo(button, 5, 5);
    EXPECT_EQ(button->Glyph()->Width(), 8) << "an empty hover glyph changes nothing on entering";
    gui::MoveMouseOff();
    EXPECT_EQ(button->Glyph()->Width(), 4) << "the leaving still puts back the glyph saved earlier";
}

// With AutoCtl3d on, the edit is flat after Show, turns 3D while hovered and turns flat again on
// leaving. ParentCtl3D is false while hovered. Each change raises OnCtl3DChanged before the
// matching enter or leave event.
TEST_F(HoverTest, AutoCtl3dEditRaisesCtl3DChangedBeforeItsEnterAndLeaveEvents) {
    auto* edit = Add<TKAEdit>(10, 10, 120, 21);
    edit->SetAutoCtl3d(true);
    std::vector<String> log;
    edit->SetOnCtl3DChanged([&](TObject*) { log.push_back("ctl3d"); });
    edit->SetOnMouseEnter([&](TObject*) { log.push_back("enter"); });
    edit->SetOnMouseLeave([&](TObject*) { log.push_back("leave"); });
    form->Show();
    EXPECT_FALSE(edit->Ctl3D());
    gui::MoveMouseTo(edit, 5, 5);
    EXPECT_TRUE(edit->Ctl3D());
    EXPECT_FALSE(edit->ParentCtl3D());
    gui::MoveMouseOff();
    EXPECT_FALSE(edit->Ctl3D());
    EXPECT_EQ(log, (std::vector<String>{"ctl3d", "enter", "ctl3d", "leave"}));
    gui::MoveMouseTo(edit, 5, 5);
    // AutoCtl3d is switched off while hovered, so the leave has no flattening to do.
    edit->SetAutoCtl3d(false);
    gui::MoveMouseOff();
    EXPECT_TRUE(edit->Ctl3D()) << "with AutoCtl3d off the leaving no longer flattens it";
}

// Setting a new alignment gives a new window handle that carries ES_RIGHT. Setting the same
// alignment again keeps that handle. IsEmpty does not trim: three spaces count as text.
TEST_F(HoverTest, EditAlignmentRecreatesTheWindowOnlyOnAChange) {
    auto* edit = Add<TKAEdit>(10, 10, 120, 21);
    form->Show();
    HWND before = edit->Handle();
    edit->SetAlignment(taRightJustify);
    EXPECT_TRUE(edit->WindowStyle() & ES_RIGHT);
    HWND recreated = edit->Handle();
    EXPECT_NE(recreated, before);
    edit->SetAlignment(taRightJustify);
    EXPECT_EQ(edit->Handle(), recreated);
    edit->SetText("");
    EXPECT_TRUE(edit->IsEmpty());
    edit->SetText("   ");
    EXPECT_FALSE(edit->IsEmpty());
}

// The window styles set at creation: the button is multi-line, the check box is multi-line and
// top-aligned, and the list box has a horizontal scroll bar.
TEST_F(HoverTest, CreationStylesOfButtonsAndLists) {
    auto* button = Add<TKAButton>(10, 10);
    auto* check = Add<TKACheckBox>(10, 40);
    auto* list = Add<TKAListbox>(10, 70, 100, 60);
    form->Show();
    EXPECT_TRUE(button->WindowStyle() & BS_MULTILINE);
    EXPECT_EQ(check->WindowStyle() & (BS_MULTILINE | BS_TOP), BS_MULTILINE | BS_TOP);
    EXPECT_TRUE(list->WindowStyle() & WS_HSCROLL);
}

// Each write of true lowers the height, so two writes give h - 6, which is 3 pixels per write. The
// combo becomes csSimple, shows csDropDown while hovered, and goes back to csSimple on leaving.
TEST_F(HoverTest, ComboAutoCtl3dLowersTheBoxOnEveryWriteOfTrue) {
    auto* combo = Add<TKACombobox>(10, 10, 120, 100);
    int h = combo->Height();
    combo->SetAutoCtl3d(true);
    combo->SetAutoCtl3d(true);
    EXPECT_EQ(combo->Height(), h - 6);
    EXPECT_EQ(combo->Style(), csSimple);
    form->Show();
    gui::MoveMouseTo(combo, 5, 5);
    EXPECT_EQ(combo->Style(), csDropDown);
    gui::MoveMouseOff();
    EXPECT_EQ(combo->Style(), csSimple);
}

TEST_F(HoverTest, PaletteListsTheClassesOfBothPages) {
    // The names are sorted so that the comparison does not depend on the order in which the
    // classes were registered.
    auto names = [](const char* page) {
        std::vector<String> list;
        for (const TClassInfo* c : PaletteClasses(page)) list.push_back(c->Name());
        std::sort(list.begin(), list.end());
        return list;
    };
    EXPECT_EQ(names("KA Standard"), (std::vector<String>{"TKAButton", "TKACheckBox", "TKACombobox", "TKAEdit",
                                                          "TKALabel", "TKAListbox", "TKARadioButton", "TKAScrollBar"}));
    EXPECT_EQ(names("KA Additional"),
              (std::vector<String>{"TKABitBtn", "TKASpeedButton", "TKASplitter", "TKAStaticText"}));
}

}  // namespace
