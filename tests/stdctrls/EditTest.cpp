// Edits and memos: typing, caret and selection by keys and mouse, the clipboard, limits, borders, lines.
#include "Fixture.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

namespace {

// The x of the caret before position pos of a left-aligned single-line edit.
int XOf(TCustomEdit* edit, int pos) {
    // Measures with a separate canvas that carries the edit's font, so widths match the glyphs the
    // edit draws. The caret sits one pixel right of the prefix's width. For "one two three" and
    // pos 4, it is 1 plus the width of "one ".
    TCanvas canvas;
    canvas.Font()->Assign(edit->Font());
    return 1 + canvas.TextWidth(edit->Text().substr(0, size_t(pos)));
}

// The first column of a client row, from the left, whose pixel differs from the control's colour.
int FirstInk(TWinControl* control, int y) {
    // Scans one client row from left to right and compares each pixel with the control's colour
    // converted to RGB. Returns -1 when the whole row is background, for example when there is no
    // text on that row.
    for (int x = 0; x < control->ClientWidth(); ++x)
        if (gui::PixelAt(control, x, y) != ColorToRGB(control->Color())) return x;
    return -1;
}

// Reads the backend's clipboard, so tests can check what a copy or cut left there.
String Clipboard() { return Backend()->ClipboardText(); }

using EditTest = StdCtrlsTest;

TEST_F(EditTest, TypingSelectingAndTheClipboard) {
    auto* edit = Add<TEdit>(10, 10, 150, 21);
    int changes = 0;
    edit->SetOnChange([&](TObject*) { ++changes; });
    gui::TypeText(edit, "hello world");
    EXPECT_EQ(edit->Text(), "hello world");
    // Each typed character raises OnChange once, so the 11 characters of "hello world" give 11
    // calls.
    EXPECT_EQ(changes, 11);
    EXPECT_TRUE(edit->Modified());
    // From the caret at 11, five Shift+Left presses select positions 6 to 11, which is "world".
    // SelStart reports the left end, 6.
    for (int i = 0; i < 5; ++i) gui::PressKey(edit, VK_LEFT, {ssShift});
    EXPECT_EQ(edit->SelText(), "world");
    EXPECT_EQ(edit->SelStart(), 6);
    gui::PressKey(edit, 'C', {ssCtrl});
    EXPECT_EQ(Clipboard(), "world");
    // Home and then Shift+End select the whole text, so Ctrl+X empties the edit and puts all of it
    // on the clipboard.
    gui::PressKey(edit, VK_HOME);
    gui::PressKey(edit, VK_END, {ssShift});
    gui::PressKey(edit, 'X', {ssCtrl});
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(Clipboard(), "hello world");
    // Ctrl+V and Shift+Insert both paste, so the 11 characters appear twice.
    gui::PressKey(edit, 'V', {ssCtrl});
    gui::PressKey(edit, VK_INSERT, {ssShift});
    EXPECT_EQ(edit->Text(), "hello worldhello world");
    gui::PressKey(edit, 'Z', {ssCtrl});
    EXPECT_EQ(edit->Text(), "hello world") << "one level of undo";
    gui::PressKey(edit, VK_HOME);
    // Delete at Home removes the "h", and the backspace typed at End removes the "d", leaving
    // "ello worl".
    gui::PressKey(edit, VK_DELETE);
    gui::PressKey(edit, VK_END);
    gui::TypeText(edit, "\b");
    EXPECT_EQ(edit->Text(), "ello worl");
    // The caret is at the end, 9. Ctrl+Left goes back to where "worl" begins, at 5, and
    // Ctrl+Shift+Right then selects to the word's end.
    gui::PressKey(edit, VK_LEFT, {ssCtrl});
    EXPECT_EQ(edit->SelStart(), 5) << "Ctrl+Left goes to the start of the word";
    gui::PressKey(edit, VK_RIGHT, {ssCtrl, ssShift});
    EXPECT_EQ(edit->SelText(), "worl");
}

TEST_F(EditTest, MouseDragSelectsAndDoubleClickTakesAWord) {
    auto* edit = Add<TEdit>(10, 10, 200, 21);
    edit->SetText("one two three");
    // In "one two three", position 4 is the "t" of "two" and position 7 is the space after it. A
    // drag between them selects "two".
    gui::MoveMouseTo(edit, XOf(edit, 4), 5);
    gui::MouseDown(edit, XOf(edit, 4), 5);
    gui::MoveMouseTo(edit, XOf(edit, 7), 5);
    gui::MouseUp(edit, XOf(edit, 7), 5);
    EXPECT_EQ(edit->SelText(), "two");
    // The anchor stays at 4 from the drag. A Shift+click at 1 selects positions 1 to 4, which is
    // "ne ".
    gui::Click(edit, XOf(edit, 1), 5, {ssShift});
    EXPECT_EQ(edit->SelText(), "ne ") << "Shift+click extends from the anchor";
    // Time is moved on so the earlier clicks and the double click that follows are not taken as
    // one click sequence.
    gui::AdvanceTime(1000);
    // Position 10 falls inside "three" (8 to 13), so the double click selects the whole word.
    gui::DoubleClick(edit, XOf(edit, 10), 5);
    EXPECT_EQ(edit->SelText(), "three");
}

TEST_F(EditTest, LimitCaseReadOnlyAndPassword) {
    auto* edit = Add<TEdit>(10, 10, 150, 21);
    // With a limit of 3, only "abc" of the four typed characters goes in, and the refused "d"
    // makes one beep.
    edit->SetMaxLength(3);
    gui::TypeText(edit, "abcd");
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_EQ(gui::Headless().Beeps(), 1);
    edit->SetText("much longer");
    EXPECT_EQ(edit->Text(), "much longer") << "the limit is the user's, not the program's";

    // A limit of 0 lets typing go on. Changing the char case converts the text already there, and
    // typed characters are converted as they arrive ("aB" becomes "AB").
    edit->SetMaxLength(0);
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->Text(), "MUCH LONGER");
    edit->SetText("");
    gui::TypeText(edit, "aB");
    EXPECT_EQ(edit->Text(), "AB");

    edit->SetReadOnly(true);
    // Read-only refuses both the typed "x" and the backspace, but SetSelText from code still
    // replaces the selection.
    gui::TypeText(edit, "x\b");
    EXPECT_EQ(edit->Text(), "AB");
    edit->SelectAll();
    edit->SetSelText("set in code");
    EXPECT_EQ(edit->Text(), "set in code");

    edit->SetPasswordChar('*');
    // The clipboard is set to a known value first, so an unchanged "before" shows that the copy
    // did nothing.
    Backend()->SetClipboardText("before");
    edit->SelectAll();
    edit->CopyToClipboard();
    EXPECT_EQ(Clipboard(), "before") << "a password is not copied";
}

TEST_F(EditTest, EnteringSelectsAllAndTextSetInCodeIsUnmodified) {
    auto* first = Add<TEdit>(10, 10, 100, 21);
    auto* edit = Add<TEdit>(10, 40, 100, 21);
    int changes = 0;
    edit->SetOnChange([&](TObject*) { ++changes; });
    // SetText raises OnChange once but leaves Modified false; only user edits set it.
    edit->SetText("abc");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(edit->Modified());
    first->SetFocus();
    // Tabbing from the first edit moves focus into this one, and because AutoSelect is on by
    // default, all 3 characters are selected on entry.
    gui::PressKey(first, VK_TAB);
    ASSERT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelLength(), 3);
    // With AutoSelect off, the caret is placed at 1. Focus then leaves with Shift+Tab and comes
    // back with Tab, and re-entering leaves the selection empty.
    edit->SetAutoSelect(false);
    edit->SetSelStart(1);
    gui::PressKey(edit, VK_TAB, {ssShift});
    gui::PressKey(first, VK_TAB);
    EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(EditTest, BorderAndHeightFollowCtl3D) {
    auto* edit = Add<TEdit>(10, 10, 100, 25);
    edit->SetText("x");
    // The height was set to 25. Turning Ctl3D off and back on makes AutoSize work the height out
    // again, to 21.
    edit->SetCtl3D(false);
    edit->SetCtl3D(true);
    EXPECT_EQ(edit->Height(), 21) << "AutoSize: the font's line and a sunken border";
    // Negative coordinates reach the non-client border: the outer ring is the shadow colour and
    // the inner ring is the dark 3-D shadow.
    EXPECT_PIXEL(edit, -2, -2, clBtnShadow);
    EXPECT_PIXEL(edit, -1, -1, cl3DDkShadow);
    edit->SetCtl3D(false);
    // Flat, the border is one pixel per side instead of two, so the height drops by 2 to 19. The
    // client width is 100 minus 2, which is 98.
    EXPECT_EQ(edit->Height(), 19);
    EXPECT_PIXEL(edit, -1, -1, clWindowFrame);
    EXPECT_EQ(edit->ClientWidth(), 98);
}

TEST_F(EditTest, AlignmentStyleBitsPlaceTheText) {
    auto* edit = Add<Styled<TEdit>>(10, 10, 120, 21);
    edit->SetText("ab");
    // Ink is looked for on the middle client row, where the text lies; the left-aligned position
    // is the reference.
    int y = edit->ClientHeight() / 2;
    int left = FirstInk(edit, y);
    for (DWORD align : {ES_RIGHT, ES_CENTER}) {
        // Style bits are read only when the window is created, through Styled::CreateParams, so
        // each bit is set in extra and the window is recreated.
        edit->extra = align;
        edit->RecreateWnd();
        int at = FirstInk(edit, y);
        // Right or centred, "ab" must start more than 30 pixels right of its left-aligned position
        // in a 120-pixel-wide edit.
        EXPECT_GT(at, left + 30) << align;
        EXPECT_EQ(edit->WindowStyle() & align, align);
    }
}

// The open level of a popup menu, if a menu is open.
TMenuWindow* OpenMenu() {
    // Returns the first visible TMenuWindow among the screen's forms, or nullptr if none is shown.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* level = dynamic_cast<TMenuWindow*>(Screen->Forms(i)); level && level->Visible()) return level;
    return nullptr;
}

// Escape closes an open menu: it has the keyboard.
void EscapeMenu() {
    // The key goes in as a raw input event, not to a control, because the open menu holds the
    // keyboard. Settle lets the event be handled before the check.
    TInputEvent e;
    e.kind = TInputEvent::KeyDown;
    e.key = VK_ESCAPE;
    gui::Headless().Inject(e);
    gui::Settle();
    EXPECT_EQ(OpenMenu(), nullptr);
}

// Right-clicks the control; the captions of the menu's enabled entries, the menu left open.
String RightClickMenu(TControl* edit) {
    // The menu is left open, so each caller must close it with EscapeMenu or pick an entry. "no
    // menu" makes a failed comparison show what went wrong.
    gui::RightClick(edit, 5, 5);
    TMenuWindow* level = OpenMenu();
    if (!level) return "no menu";
    String enabled;
    for (int i = 0; i < level->Item()->Count(); ++i)
        if (level->Item()->Items(i)->Selectable()) enabled += (enabled.empty() ? "" : ",") + level->Item()->Items(i)->Caption();
    return enabled;
}

void ChooseFromMenu(TCustomEdit* edit, const String& caption) {
    // RightClickMenu leaves the menu open, so OpenMenu finds it here. If it is null, the ASSERT
    // returns from this function, not from the test.
    RightClickMenu(edit);
    TMenuWindow* level = OpenMenu();
    ASSERT_NE(level, nullptr);
    for (int i = 0; i < level->Item()->Count(); ++i) {
        TMenuItem* entry = level->Item()->Items(i);
        if (entry->Caption() != caption) continue;
        TRect r = level->ItemRect(entry);
        // Clicks the centre of the entry's rectangle inside the menu window. Captions must match
        // exactly, "&" included; if none matches, the loop ends and a failure is added.
        gui::Click(level, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        EXPECT_EQ(OpenMenu(), nullptr) << "choosing closes the menu";
        return;
    }
    ADD_FAILURE() << "no entry " << caption;
}

TEST_F(EditTest, RightClickOffersTheEditingCommandsEachOfWhichWorks) {
    auto* other = Add<TEdit>(10, 40, 150, 21);
    auto* edit = Add<TEdit>(10, 10, 150, 21);
    edit->SetText("hello world");
    // An empty clipboard keeps Paste off the menu.
    Backend()->SetClipboardText("");
    // Focus starts elsewhere, so the right click is what moves focus in. Entering selects all,
    // which offers Cut, Copy and Delete but not Select All, and there is nothing to undo yet.
    other->SetFocus();
    EXPECT_EQ(RightClickMenu(edit), "Cu&t,&Copy,&Delete") << "nothing to paste or undo; all selected on entering";
    EXPECT_EQ(form->ActiveControl(), edit) << "the right click gives the edit the focus";
    EscapeMenu();

    // This selects positions 6 to 11, "world". With text now on the clipboard and only part of the
    // text selected, Paste and Select All also appear.
    edit->SetSelStart(6);
    edit->SetSelLength(5);
    ChooseFromMenu(edit, "&Copy");
    EXPECT_EQ(Clipboard(), "world");
    EXPECT_EQ(RightClickMenu(edit), "Cu&t,&Copy,&Paste,&Delete,Select &All");
    EscapeMenu();
    // Cut removes "world" and leaves "hello ". Undo then brings it back.
    ChooseFromMenu(edit, "Cu&t");
    EXPECT_EQ(edit->Text(), "hello ");
    ChooseFromMenu(edit, "&Undo");
    EXPECT_EQ(edit->Text(), "hello world");
    ChooseFromMenu(edit, "Select &All");
    EXPECT_EQ(edit->SelText(), "hello world");
    // With everything selected, Paste replaces the whole text with the clipboard's "world".
    ChooseFromMenu(edit, "&Paste");
    EXPECT_EQ(edit->Text(), "world");
    edit->SelectAll();
    ChooseFromMenu(edit, "&Delete");
    EXPECT_EQ(edit->Text(), "");

    edit->SetText("fixed");
    edit->SetReadOnly(true);
    edit->SelectAll();
    // Read-only with all selected leaves Copy as the only entry.
    EXPECT_EQ(RightClickMenu(edit), "&Copy") << "read-only: nothing that changes the text";
    EscapeMenu();
    edit->SetReadOnly(false);
    // With a password char, Cut and Copy are left out, and Select All stays off because the whole
    // text is still selected.
    edit->SetPasswordChar('*');
    EXPECT_EQ(RightClickMenu(edit), "&Paste,&Delete") << "a password is never handed out";
    EscapeMenu();
}

TEST_F(EditTest, APopupMenuOfItsOwnReplacesTheEditingCommands) {
    auto* edit = Add<TEdit>(10, 10, 150, 21);
    auto* memo = Add<TMemo>(10, 40, 150, 60);
    memo->SetText("memo text");
    EXPECT_EQ(RightClickMenu(memo), "Select &All") << "memos offer the commands too";
    EscapeMenu();
    // The menu and its entry are given the form as owner, as the controls added by Add are.
    auto* own = new TPopupMenu(form);
    auto* entry = new TMenuItem(form);
    entry->SetCaption("Mine");
    own->Items()->Add(entry);
    // Once the edit has a popup menu of its own, that menu replaces the editing commands.
    edit->SetPopupMenu(own);
    EXPECT_EQ(RightClickMenu(edit), "Mine");
    EscapeMenu();
    auto* combo = Add<TComboBox>(10, 110, 150, 21);
    combo->SetText("combo");
    // A combo box with no menu of its own shows its edit part's editing commands.
    EXPECT_EQ(RightClickMenu(combo), "Cu&t,&Copy,&Delete") << "the box's edit offers the commands";
    EscapeMenu();
    combo->SetPopupMenu(own);
    EXPECT_EQ(RightClickMenu(combo), "Mine") << "the box's own menu wins over its edit's";
    EscapeMenu();
}

// ---- memo ------------------------------------------------------------------------------------

using MemoTest = StdCtrlsTest;

TEST_F(MemoTest, LinesReadAndChangeTheText) {
    auto* memo = Add<TMemo>(10, 10, 150, 100);
    TStrings* lines = memo->Lines();
    lines->Add("a");
    lines->Add("b");
    // Each Add ends its line with CRLF, including the last line.
    EXPECT_EQ(memo->Text(), "a\r\nb\r\n");
    EXPECT_EQ(lines->Count(), 2);
    lines->Insert(1, "x");
    lines->Delete(0);
    EXPECT_EQ(memo->Text(), "x\r\nb\r\n");
    // This text has no final line break. An added line keeps it that way ("p\r\nq\r\nr"), and
    // deleting that line restores the original.
    memo->SetText("p\r\nq");
    EXPECT_EQ(lines->Count(), 2);
    lines->Add("r");
    EXPECT_EQ(memo->Text(), "p\r\nq\r\nr");
    EXPECT_EQ(lines->Strings(1), "q");
    lines->Delete(2);
    EXPECT_EQ(memo->Text(), "p\r\nq");
    lines->SetStrings(0, "P");
    EXPECT_EQ(memo->Text(), "P\r\nq");

    int changes = 0;
    memo->SetOnChange([&](TObject*) { ++changes; });
    TStringList same;
    same.SetText("one\r\ntwo\r\n");
    // Assigning the same lines twice raises OnChange only for the first assignment, since the
    // second leaves the text unchanged.
    memo->SetLines(&same);
    memo->SetLines(&same);
    EXPECT_EQ(changes, 1) << "assigning the same text again changes nothing";
    EXPECT_EQ(lines->Count(), 2);
}

TEST_F(MemoTest, EnterTypesALineBreakAndArrowsMoveBetweenLines) {
    auto* memo = Add<TMemo>(10, 10, 150, 100);
    auto* ok = Add<TButton>(200, 10, 75, 25);
    ok->SetDefault(true);
    int clicks = 0;
    ok->SetOnClick([&](TObject*) { ++clicks; });
    // A typed "\r" goes in as CRLF, so the memo reads "ab", line break, "cd".
    gui::TypeText(memo, "ab\rcd");
    EXPECT_EQ(memo->Text(), "ab\r\ncd");
    EXPECT_EQ(clicks, 0) << "the memo keeps Enter from the default button";
    // From the end of "cd" (position 6), Up keeps column 2 on the first line, which is position 2.
    gui::PressKey(memo, VK_UP);
    EXPECT_EQ(memo->SelStart(), 2);
    gui::PressKey(memo, VK_HOME);
    // From the start of the first line, Shift+Down selects that line and its CRLF, 4 characters.
    gui::PressKey(memo, VK_DOWN, {ssShift});
    EXPECT_EQ(memo->SelText(), "ab\r\n");
    // Once WantReturns is false, Enter is passed on to the default button.
    memo->SetWantReturns(false);
    gui::PressKey(memo, VK_RETURN);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MemoTest, WordWrapBreaksLongLinesForTheCaret) {
    // At 90 pixels wide, the 30-character text does not fit on one line, so word wrap breaks it.
    auto* memo = Add<TMemo>(10, 10, 90, 100);
    memo->SetText("alpha beta gamma delta epsilon");
    memo->SetFocus();
    memo->SetSelStart(0);
    // Down from position 0 lands on the first character of the second visual line, so the
    // character just before it must be a space.
    gui::PressKey(memo, VK_DOWN);
    int wrapped = memo->SelStart();
    EXPECT_GT(wrapped, 0);
    EXPECT_EQ(memo->Text()[size_t(wrapped - 1)], ' ') << "broken after a space";
    memo->SetWordWrap(false);
    memo->SetSelStart(0);
    gui::PressKey(memo, VK_DOWN);
    EXPECT_EQ(memo->SelStart(), 0) << "one line without word wrap";
}

TEST_F(MemoTest, ScrollBarsAndDisabledText) {
    auto* memo = Add<TMemo>(10, 10, 150, 60);
    for (int i = 0; i < 20; ++i) memo->Lines()->Add("line " + IntToStr(i));
    memo->SetScrollBars(ssVertical);
    // The vertical bar takes kScrollBarSize off the width, on top of the 4 pixels that 150 loses
    // to the border.
    EXPECT_EQ(memo->ClientWidth(), 150 - 4 - kScrollBarSize);
    memo->SetSelStart(0);
    // This point is right of the client area, in the bar, near its bottom, which is the down
    // arrow. One click scrolls one line.
    gui::Click(memo, memo->ClientWidth() + 8, memo->ClientHeight() - 4);
    EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE), 1) << "the down arrow";
    memo->SetColor(clBtnFace);
    memo->SetEnabled(false);
    // Disabled text is embossed: shadow-grey strokes over light ones, nothing black.
    int face = 3 * 0xC0, darkest = face, lightest = face;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 40; ++x) {
            TColor c = gui::PixelAt(memo, x, y);
            int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
            darkest = std::min(darkest, sum), lightest = std::max(lightest, sum);
        }
    EXPECT_LT(darkest, face);
    EXPECT_GE(darkest, 3 * 0x60);
    EXPECT_GT(lightest, face);
}

}  // namespace
