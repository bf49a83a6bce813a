// Labels, push, check and radio buttons, scroll bars, bitmap and speed buttons.
#include "Fixture.h"
#include "ui/Buttons.h"

namespace {

// Text is black; its smoothed edges are dark.
bool IsInk(TColor c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0x60; }

// Rows and columns of a control's client area, inside a margin for its edges, where its caption's ink is.
struct Ink {
    // The -1 values mean no ink found yet; rows counts only rows that hold at least one ink pixel.
    int rows = 0, top = -1, left = -1, right = -1;
};
Ink InkOf(TControl* control) {
    Ink result;
    // Skips three pixels on every side, so the control's edges and frame are not taken for caption
    // ink.
    const int edge = 3;
    // top is the first ink row found going down; left and right become the smallest and largest
    // ink columns over all rows.
    for (int y = edge; y < control->ClientHeight() - edge; ++y) {
        bool any = false;
        for (int x = edge; x < control->ClientWidth() - edge; ++x) {
            if (!IsInk(gui::PixelAt(control, x, y))) continue;
            any = true;
            if (result.left < 0 || x < result.left) result.left = x;
            result.right = std::max(result.right, x);
        }
        if (!any) continue;
        ++result.rows;
        if (result.top < 0) result.top = y;
    }
    return result;
}

// Injects Alt plus a character straight into the headless driver, then settles, so the
// accelerator's effect is in place when the call returns.
void PressAlt(char c) {
    TInputEvent e;
    e.kind = TInputEvent::Char;
    e.ch = c;
    e.shift = TShiftState{ssAlt};
    gui::Headless().Inject(e);
    gui::Settle();
}

using ButtonTest = StdCtrlsTest;

TEST_F(ButtonTest, DefaultTakesEnterCancelTakesEscapeAndModalResultEndsTheDialog) {
    // Runs the same dialog twice: Enter must end it with mrOk and Escape with mrCancel.
    for (auto [key, expected] : {std::pair{VK_RETURN, mrOk}, std::pair{VK_ESCAPE, mrCancel}}) {
        auto* dialog = new TForm(nullptr);
        auto* edit = new TEdit(dialog);
        edit->SetParent(dialog);
        // Builds an OK button that is the default and a Cancel button that cancels, each ending
        // the dialog with its ModalResult.
        for (auto [caption, result] : {std::pair{"OK", mrOk}, std::pair{"Cancel", mrCancel}}) {
            auto* b = new TButton(dialog);
            b->SetParent(dialog);
            b->SetCaption(caption);
            b->SetModalResult(result);
            b->SetDefault(result == mrOk);
            b->SetCancel(result == mrCancel);
            // Multiplies the result by 30, so the two buttons get different Tops.
            b->SetTop(result * 30);
        }
        // Focus sits on the edit, not on a button, so the key reaches a button only through its
        // Default or Cancel setting.
        dialog->SetActiveControl(edit);
        // The init-capture copies the structured binding into the lambda. The lambda runs while
        // the dialog is modal and presses the key on the edit.
        gui::AnswerModal([edit, key = key](TCustomForm*) { gui::PressKey(edit, key); });
        EXPECT_EQ(dialog->ShowModal(), expected);
        // The edit and buttons were created with the dialog as owner, so deleting the dialog frees
        // them as well.
        delete dialog;
    }
}

TEST_F(ButtonTest, AFocusedButtonTakesEnterInsteadOfTheDefault) {
    auto* ok = Add<TButton>(10, 10, 75, 25);
    auto* other = Add<TButton>(10, 40, 75, 25);
    ok->SetDefault(true);
    std::vector<String> clicked;
    ok->SetOnClick([&](TObject*) { clicked.push_back("ok"); });
    other->SetOnClick([&](TObject*) { clicked.push_back("other"); });
    // Both keys are pressed on the focused button, and neither may reach the default button.
    gui::PressKey(other, VK_RETURN);
    gui::PressKey(other, VK_SPACE);
    EXPECT_EQ(clicked, (std::vector<String>{"other", "other"}));
    // The default frame (black outline) moves to the focused button.
    EXPECT_PIXEL(other, 0, 0, clWindowFrame);
    EXPECT_PIXEL(ok, 0, 0, clBtnHighlight);
}

TEST_F(ButtonTest, MouseReleaseOutsideDoesNotClick) {
    auto* b = Add<TButton>(10, 10, 75, 25);
    int clicks = 0;
    b->SetOnClick([&](TObject*) { ++clicks; });
    // Presses inside the 75-wide button, then moves to x 200 and releases there, outside it; the
    // release must not click.
    gui::MouseDown(b, 10, 10);
    EXPECT_PIXEL(b, 1, 1, clBtnShadow) << "pressed, inside the focused button's black frame";
    gui::MoveMouseTo(b, 200, 10);
    gui::MouseUp(b, 200, 10);
    EXPECT_EQ(clicks, 0);
    gui::Click(b);
    EXPECT_EQ(clicks, 1);
    // The ampersand makes g the accelerator, and the lowercase g sent by PressAlt must match it.
    b->SetCaption("&Go");
    PressAlt('g');
    EXPECT_EQ(clicks, 2) << "the accelerator";
}

TEST_F(ButtonTest, CheckBoxTogglesByMouseSpaceAndAccelerator) {
    auto* box = Add<TCheckBox>(10, 10, 120, 17);
    box->SetCaption("&Check");
    int clicks = 0;
    box->SetOnClick([&](TObject*) { ++clicks; });
    gui::Click(box);
    EXPECT_TRUE(box->Checked());
    gui::PressKey(box, VK_SPACE);
    EXPECT_FALSE(box->Checked());
    PressAlt('c');
    EXPECT_TRUE(box->Checked());
    // With AllowGrayed a click moves from checked to grayed and then to unchecked; the box is
    // checked at this point after the accelerator.
    box->SetAllowGrayed(true);
    gui::Click(box);
    EXPECT_EQ(box->State(), cbGrayed);
    gui::Click(box);
    EXPECT_EQ(box->State(), cbUnchecked);
    box->SetChecked(true);
    // Six clicks: the mouse, Space, the accelerator, two more mouse clicks, and the SetChecked
    // call.
    EXPECT_EQ(clicks, 6) << "checking in code clicks too";
}

TEST_F(ButtonTest, RadioButtonsCheckOneAtATimeAndArrowsMoveThroughTheGroup) {
    // The three radio buttons are placed in this control, so they form one group apart from the
    // edit.
    auto* group = Add<TCustomControl>(10, 10, 200, 100);
    std::vector<TRadioButton*> radios;
    for (int i = 0; i < 3; ++i) {
        radios.push_back(Add<TRadioButton>(5, 5 + 20 * i, 150, 17, group));
        radios.back()->SetCaption("Option " + IntToStr(i));
    }
    auto* after = Add<TEdit>(10, 200, 80, 21);
    radios[1]->SetChecked(true);
    gui::Click(radios[0]);
    EXPECT_TRUE(radios[0]->Checked());
    EXPECT_TRUE(radios[0]->Focused());
    EXPECT_FALSE(radios[1]->Checked());
    // Down on the first and then on the second button moves focus and check to the third; Down on
    // the third wraps to the first.
    gui::PressKey(radios[0], VK_DOWN);
    gui::PressKey(radios[1], VK_DOWN);
    EXPECT_TRUE(radios[2]->Focused());
    EXPECT_TRUE(radios[2]->Checked());
    gui::PressKey(radios[2], VK_DOWN);
    EXPECT_TRUE(radios[0]->Checked()) << "round to the first";
    // Shift+Tab from the edit after the group must land on its checked button, not on its first or
    // last one.
    gui::PressKey(after, VK_TAB, {ssShift});
    EXPECT_TRUE(radios[0]->Focused()) << "Tab reaches the group at its checked button";
}

TEST_F(ButtonTest, StyleBitsAndTheFontShapeTheCaption) {
    // Styled adds the bits in extra to the button's window style; RecreateWnd follows each change
    // so the new window is made with them.
    auto* button = Add<Styled<TButton>>(10, 10, 60, 40);
    button->SetCaption("wrap this caption");
    int oneLine = InkOf(button).rows;
    button->extra = BS_MULTILINE;
    button->RecreateWnd();
    // More than five extra ink rows means the caption has wrapped onto further lines inside the
    // 60-pixel width.
    EXPECT_GT(InkOf(button).rows, oneLine + 5) << "BS_MULTILINE wraps";

    auto* check = Add<Styled<TCheckBox>>(10, 60, 150, 40);
    check->SetCaption("Top");
    // The ink's top without BS_TOP is the baseline for the comparison below.
    int centred = InkOf(check).top;
    check->extra = BS_TOP | BS_MULTILINE;
    check->RecreateWnd();
    EXPECT_LT(InkOf(check).top, centred - 5) << "BS_TOP puts the caption at the top";

    auto* plain = Add<TButton>(10, 110, 100, 25);
    plain->SetCaption("Bold");
    Ink normal = InkOf(plain);
    plain->Font()->SetStyle(TFontStyles{fsBold});
    Ink bold = InkOf(plain);
    // Compares the ink's span from left to right; bold strokes make the same caption wider.
    EXPECT_GT(bold.right - bold.left, normal.right - normal.left);
}

TEST_F(ButtonTest, LabelSizesItselfAndHandsItsAcceleratorToFocusControl) {
    // Starts at 10 × 10; setting the caption resizes the label to fit the text.
    auto* label = Add<TLabel>(200, 10, 10, 10);
    auto* edit = Add<TEdit>(10, 50, 80, 21);
    auto* other = Add<TEdit>(10, 80, 80, 21);
    label->SetCaption("&Name:");
    int width = label->Width();
    TCanvas measure;
    measure.Font()->Assign(label->Font());
    // Measured without the ampersand, since it only marks the accelerator and is not drawn.
    EXPECT_EQ(width, measure.TextWidth("Name:"));
    EXPECT_EQ(label->Height(), measure.TextHeight("Name:"));
    label->SetAlignment(taRightJustify);
    label->SetCaption("&Full name:");
    // Right-justified, the label grows to the left, so Left plus Width stays at 200 plus the first
    // width.
    EXPECT_EQ(label->Left() + label->Width(), 200 + width) << "the right edge stays";
    label->SetFocusControl(edit);
    other->SetFocus();
    PressAlt('f');
    EXPECT_TRUE(edit->Focused());
    // Deleting the focus control has to clear the label's link to it, so the label never keeps a
    // pointer to a freed edit.
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
    label->SetShowAccelChar(false);
    // With ShowAccelChar off the ampersand is drawn, and the label's width includes it.
    EXPECT_EQ(label->Width(), measure.TextWidth("&Full name:")) << "the ampersand shows";
}

TEST_F(ButtonTest, ScrollBarReportsScrollingAndMovesItsPosition) {
    auto* bar = Add<TScrollBar>(10, 10, 150, 16);
    bar->SetLargeChange(10);
    std::vector<std::pair<TScrollCode, int>> scrolls;
    int changes = 0;
    bar->SetOnScroll([&](TObject*, TScrollCode code, int& pos) { scrolls.push_back({code, pos}); });
    bar->SetOnChange([&](TObject*) { ++changes; });
    // A click near the right end hits the arrow and moves 1. A click at width minus 30 lands in
    // the track to the right of the thumb and moves a page of 10, giving 11. Each click also
    // reports scEndScroll.
    gui::Click(bar, bar->ClientWidth() - 4, 8);
    gui::Click(bar, bar->ClientWidth() - 30, 8);
    EXPECT_EQ(bar->Position(), 11);
    EXPECT_EQ(scrolls, (std::vector<std::pair<TScrollCode, int>>{
                           {scLineDown, 1}, {scEndScroll, 1}, {scPageDown, 11}, {scEndScroll, 11}}));
    // OnChange fires once for each change of position, not for scEndScroll.
    EXPECT_EQ(changes, 2);
    gui::PressKey(bar, VK_END);
    EXPECT_EQ(bar->Position(), 100);
    gui::PressKey(bar, VK_LEFT);
    EXPECT_EQ(bar->Position(), 99);
    // SetParams takes position, min and max, so a min of 10 above a max of 5 must raise
    // EInvalidOperation.
    EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
    // Turning the bar vertical swaps its size, from 150 × 16 to 16 × 150.
    bar->SetKind(sbVertical);
    EXPECT_EQ(bar->Width(), 16);
    EXPECT_EQ(bar->Height(), 150);
    bar->SetOnScroll([](TObject*, TScrollCode, int& pos) { pos = 42; });
    // A click at the top arrow of the vertical bar; the handler then sets pos to 42.
    gui::Click(bar, 8, 4);
    EXPECT_EQ(bar->Position(), 42) << "OnScroll may change where the bar goes";
}

// ---- bitmap and speed buttons ----------------------------------------------------------------

// A glyph of count images of 16 × 16: green (the bottom-left pixel: transparent) around a centre square.
void MakeGlyph(TBitmap* glyph, std::initializer_list<TColor> centres) {
    // The bitmap is 16 wide for each centre colour, so two colours give 32 × 16.
    glyph->SetSize(16 * int(centres.size()), 16);
    TCanvas* c = glyph->Canvas();
    c->Brush()->SetColor(clLime);
    // Filling the whole bitmap with lime first makes the bottom-left pixel lime, which is the
    // colour drawn as transparent.
    c->FillRect(Rect(0, 0, glyph->Width(), 16));
    int i = 0;
    for (TColor centre : centres) {
        c->Brush()->SetColor(centre);
        // Each image's square runs from 4 to 12 within its own 16-pixel cell.
        c->FillRect(Rect(16 * i + 4, 4, 16 * i + 12, 12));
        ++i;
    }
}

TEST_F(ButtonTest, BitBtnDrawsItsGlyphTransparentlyAndPicksTheImageOfItsState) {
    auto* b = Add<TBitBtn>(10, 10, 40, 40);
    TBitmap glyph;
    MakeGlyph(&glyph, {clRed, clBlue});
    b->SetGlyph(&glyph);
    // A 32 × 16 glyph counts as two 16 × 16 images.
    EXPECT_EQ(b->NumGlyphs(), 2);
    // With the glyph centred on the 40 × 40 button, (20, 20) falls in the image's square and (13,
    // 13) in the green around it.
    EXPECT_PIXEL(b, 20, 20, clRed);
    EXPECT_PIXEL(b, 13, 13, clBtnFace) << "the glyph's green is transparent";
    b->SetEnabled(false);
    EXPECT_PIXEL(b, 20, 20, clBlue) << "the second image shows a disabled button";
}

// A speed button that writes down the hover messages it gets.
class SpeedProbe : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    // Collects the hover messages in the order they come; tests clear it between steps.
    std::vector<String> heard;

protected:
    // Records the message and then passes it to the base class, so the button's own hover handling
    // still runs.
    void CMMouseEnter(TMessage& m) override {
        heard.push_back("enter");
        TSpeedButton::CMMouseEnter(m);
    }
    void CMMouseLeave(TMessage& m) override {
        heard.push_back("leave");
        TSpeedButton::CMMouseLeave(m);
    }
};

TEST_F(ButtonTest, FlatSpeedButtonRechecksThePointerOnMovesReleaseAndEnabling) {
    auto* b = Add<SpeedProbe>(10, 10, 25, 25);
    b->SetFlat(true);
    gui::MoveMouseTo(b, 5, 5);
    // One move delivers two enter messages, one from the button's own check and one from the
    // application's.
    EXPECT_EQ(b->heard, (std::vector<String>{"enter", "enter"})) << "its own check on the move, then the application's";
    EXPECT_TRUE(b->MouseInControl());
    EXPECT_PIXEL(b, 0, 0, clBtnHighlight) << "a raised edge while hovered";
    b->heard.clear();
    gui::MoveMouseTo(b, 6, 6);
    gui::MouseDown(b, 6, 6);
    gui::MouseUp(b, 6, 6);
    EXPECT_EQ(b->heard, (std::vector<String>{"enter", "enter"})) << "on the move and on the release";
    b->heard.clear();
    b->SetEnabled(false);
    b->SetEnabled(true);
    // Enabling the button again checks the pointer, which is still over the button.
    EXPECT_EQ(b->heard, (std::vector<String>{"enter"})) << "on enabling";
    gui::MoveMouseOff();
    EXPECT_FALSE(b->MouseInControl());
    EXPECT_PIXEL(b, 0, 0, clBtnFace);
}

TEST_F(ButtonTest, GroupedSpeedButtonsStayDownOneAtATime) {
    std::vector<TSpeedButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(Add<TSpeedButton>(10 + 25 * i, 10, 25, 25));
        // The same GroupIndex makes the three buttons one group, where at most one may be down.
        buttons.back()->SetGroupIndex(1);
    }
    gui::Click(buttons[0]);
    gui::Click(buttons[2]);
    EXPECT_FALSE(buttons[0]->Down());
    EXPECT_TRUE(buttons[2]->Down());
    gui::Click(buttons[2]);
    EXPECT_TRUE(buttons[2]->Down()) << "the last one stays down unless all may be up";
    buttons[2]->SetAllowAllUp(true);
    // AllowAllUp set on one button applies to the whole group, so buttons[0] reports it too.
    EXPECT_TRUE(buttons[0]->AllowAllUp());
    gui::Click(buttons[2]);
    EXPECT_FALSE(buttons[2]->Down());
    auto* single = Add<TSpeedButton>(100, 10, 25, 25);
    // With GroupIndex 0 the button belongs to no group, and SetDown(true) does not keep it down.
    single->SetDown(true);
    EXPECT_FALSE(single->Down()) << "without a group a button does not stay down";
}

}  // namespace
