// List and combo boxes: the list messages, selection, re-creation, the drop-down and Change.
#include <map>
#include "Fixture.h"
#include "ui/StdCtrls.h"

namespace {

// This list is shared between ListProbe, which appends to it, and the tests, which clear it and
// compare against it. It is global because WndProc has no other place to write to.
std::vector<String> journal;

// A list box with a horizontal scroll bar that writes down the item messages its WndProc sees.
class ListProbe : public Styled<TListBox> {
public:
    // Setting WS_HSCROLL in extra makes Styled::CreateParams add it each time the window is
    // created.
    explicit ListProbe(TComponent* owner) : Styled(owner) { extra = WS_HSCROLL; }
    void WndProc(TMessage& m) override {
        // Records each message before the base WndProc handles it, so the journal keeps the order
        // in which the messages arrived.
        if (m.Msg == LB_ADDSTRING) journal.push_back("add " + String(reinterpret_cast<const char*>(m.LParam)));
        if (m.Msg == LB_RESETCONTENT) journal.push_back("reset");
        TListBox::WndProc(m);
    }
};

// Sends a find message with the start index as WParam and a pointer to the text as LParam. The
// String lives until Perform returns.
intptr_t Find(TListBox* list, uint32_t msg, int start, const String& text) {
    return list->Perform(msg, start, intptr_t(text.c_str()));
}

class ListTest : public StdCtrlsTest {
protected:
    ListProbe* MakeList(std::initializer_list<const char*> items) {
        auto* list = Add<ListProbe>(10, 10, 120, 100);
        for (const char* s : items) list->Items()->Add(s);
        // The journal is cleared after the starting items are added, so tests see only the
        // messages their own steps cause.
        journal.clear();
        return list;
    }
};

TEST_F(ListTest, SearchesIgnoreCaseAndStartAfterTheGivenItem) {
    auto* list = MakeList({"ABC", "x", "abc", "abcd"});
    struct Case {
        uint32_t msg;
        int start;
        const char* text;
        intptr_t found;
    } cases[] = {
        {LB_FINDSTRINGEXACT, -1, "abc", 0}, {LB_FINDSTRINGEXACT, 0, "abc", 2}, {LB_FINDSTRINGEXACT, 2, "Abc", 0},
        {LB_FINDSTRINGEXACT, -1, "ab", LB_ERR}, {LB_FINDSTRING, -1, "ab", 0}, {LB_FINDSTRING, 0, "AB", 2},
        {LB_FINDSTRING, 2, "abc", 3}, {LB_FINDSTRING, -1, "X", 1}, {LB_FINDSTRING, -1, "y", LB_ERR},
        {LB_FINDSTRING, -1, "", LB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(list, c.msg, c.start, c.text), c.found) << c.text << " from " << c.start;
    // IndexOf on the items also ignores case, so "ABCD" matches "abcd".
    EXPECT_EQ(list->Items()->IndexOf("ABCD"), 3);
}

TEST_F(ListTest, ItemFromPointGivesTheNearestItemAndWhetherThePointIsOutside) {
    auto* list = MakeList({"a", "b", "c"});
    int ih = list->ItemHeight();
    // The low word of the result is an item index, and the high word is 1 when the point lies
    // outside the client area.
    auto at = [&](int x, int y) { return uint32_t(list->Perform(LB_ITEMFROMPOINT, 0, MakeLParam(x, y))); };
    EXPECT_EQ(at(5, ih + 1), 1u);
    EXPECT_EQ(at(5, 3 * ih + 5), 2u) << "below the last item: the last, inside";
    EXPECT_EQ(at(5, list->ClientHeight() + 3), 0x10000u | 2u) << "below the client area: outside";
    EXPECT_EQ(at(-4, 0), 0x10000u | 0u);
    // Below the last item, ItemAtPos returns -1 when asked for an existing item only (true).
    // Otherwise (false), it returns the count, 3, one past the last item.
    EXPECT_EQ(list->ItemAtPos({5, 3 * ih + 5}, true), -1);
    EXPECT_EQ(list->ItemAtPos({5, 3 * ih + 5}, false), 3);
}

TEST_F(ListTest, HorizontalExtentShowsTheScrollBarWhileWiderThanTheClientArea) {
    auto* list = MakeList({"short"});
    int height = list->ClientHeight(), width = list->ClientWidth();
    // An extent equal to the client width fits, so the bar stays hidden even though the window has
    // WS_HSCROLL. One pixel more shows the bar and takes its height off the client area.
    list->Perform(LB_SETHORIZONTALEXTENT, width);
    EXPECT_EQ(list->ClientHeight(), height) << "as wide as the client area: no bar";
    list->Perform(LB_SETHORIZONTALEXTENT, width + 1);
    EXPECT_EQ(list->ClientHeight(), height - kScrollBarSize);
    EXPECT_EQ(list->Perform(LB_GETHORIZONTALEXTENT), width + 1);
    // The bar's left arrow lies just below the client area.
    EXPECT_PIXEL(list, 2, list->ClientHeight(), clBtnHighlight);
    // This point is at the right end of the bar, below the client area, which is the right arrow.
    // Two clicks can scroll only the 1 pixel of overflow, so item 0 moves to -1 and no further.
    gui::Click(list, list->ClientWidth() - 3, list->ClientHeight() + 8);
    gui::Click(list, list->ClientWidth() - 3, list->ClientHeight() + 8);
    TRect item = list->ItemRect(0);
    EXPECT_EQ(item.Left, -1) << "scrolled sideways by the right arrow, only as far as the extent";
    // An extent of 0 hides the bar again and takes away the sideways offset.
    list->Perform(LB_SETHORIZONTALEXTENT, 0);
    EXPECT_EQ(list->ClientHeight(), height);
    EXPECT_EQ(list->ItemRect(0).Left, 0);
}

TEST_F(ListTest, CaretIndexScrollsItsItemFullyIntoView) {
    auto* list = MakeList({});
    for (int i = 0; i < 30; ++i) list->Items()->Add("item " + IntToStr(i));
    // Setting the caret to item 20 of 30 scrolls the list until that item's whole rectangle is
    // inside the client area. Index 30 is past the end and gives LB_ERR.
    EXPECT_EQ(list->Perform(LB_SETCARETINDEX, 20), 0);
    EXPECT_EQ(list->Perform(LB_GETCARETINDEX), 20);
    TRect r = list->ItemRect(20);
    EXPECT_GE(r.Top, 0);
    EXPECT_LE(r.Bottom, list->ClientHeight());
    EXPECT_EQ(list->Perform(LB_SETCARETINDEX, 30), LB_ERR);
    list->SetTopIndex(0);
    EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(ListTest, ColumnWidthLaysTheItemsOutInColumns) {
    auto* list = MakeList({});
    list->SetColumns(2);
    for (int i = 0; i < 20; ++i) list->Items()->Add(IntToStr(i));
    list->Perform(LB_SETCOLUMNWIDTH, 40);
    // Rows is how many items fit in one column. Item number rows starts the second column, at x 40
    // and y 0; for example, with 5 rows, item 5 is at (40, 0).
    int rows = list->ClientHeight() / list->ItemHeight();
    EXPECT_EQ(list->ItemRect(rows), Bounds(40, 0, 40, list->ItemHeight()));
    EXPECT_EQ(list->ItemRect(1).Left, 0);
}

TEST_F(ListTest, SelectedRaisesOnASingleSelectionList) {
    auto* list = MakeList({"a", "b"});
    try {
        // On a single-selection list, SetSelected raises EListError, whose message carries the
        // index.
        list->SetSelected(0, true);
        FAIL() << "no exception";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (0)");
    }
    list->SetMultiSelect(true);
    list->SetSelected(1, true);
    EXPECT_TRUE(list->Selected(1));
    EXPECT_FALSE(list->Selected(0));
    EXPECT_EQ(list->SelCount(), 1);
    // Reading past the last item raises even on a multi-selection list.
    EXPECT_THROW(list->Selected(5), EListError);
}

TEST_F(ListTest, RecreatingTheWindowAddsTheItemsBackOneByOne) {
    auto* list = MakeList({"b", "a", "c"});
    list->SetItemIndex(2);
    // Changing Ctl3D recreates the window. The items go back one LB_ADDSTRING at a time, in item
    // order, and the item index is restored.
    list->SetCtl3D(false);
    EXPECT_EQ(journal, (std::vector<String>{"add b", "add a", "add c"}));
    EXPECT_EQ(list->Items()->CommaText(), "b,a,c");
    EXPECT_EQ(list->ItemIndex(), 2);
    journal.clear();
    // Turning Sorted on also recreates the window with three adds, and the sorted window orders
    // what is added back.
    list->SetSorted(true);
    EXPECT_EQ(list->Items()->CommaText(), "a,b,c") << "a sorted window sorts what is added back";
    EXPECT_EQ(journal.size(), 3u);
}

// Equal texts in a sorted list box keep the order they came in, however many items there are.
TEST_F(ListTest, SortedBoxPutsANewItemAfterItsEquals) {
    auto* list = MakeList({});
    list->SetSorted(true);
    std::map<String, std::vector<String>> arrivals;  // by lower-case text, in the order added
    for (int i = 0; i < 600; ++i) {
        // The case mixes: "k" is lower-case when i is not a multiple of 3 or is a multiple of 7.
        // So i=3 gives "K3", and i=21 gives "k21". The i%50 suffix gives 50 keys with 12 arrivals
        // each.
        String text = (i % 3 || i % 7 == 0 ? "k" : "K") + std::to_string(i % 50);
        list->Items()->Add(text);
        // Arrivals are grouped by lower-case text and kept in the order they were added, which is
        // the order the box must keep among equal texts.
        arrivals[AnsiLowerCase(text)].push_back(text);
    }
    std::vector<String> expected;
    std::vector<String> keys;
    for (auto& [key, texts] : arrivals) keys.push_back(key);
    // Keys are sorted by AnsiCompareText, ignoring case, the same text order the box is expected
    // to use, so "k10" comes before "k2". The expected list is each key's arrivals in turn.
    std::sort(keys.begin(), keys.end(), [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
    for (const String& key : keys) expected.insert(expected.end(), arrivals[key].begin(), arrivals[key].end());
    // ASSERT stops the test before indexing if the counts differ.
    ASSERT_EQ(list->Items()->Count(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(list->Items()->Strings(int(i)), expected[i]) << i;
}

TEST_F(ListTest, ItemsGoThroughTheWindowProcedure) {
    auto* list = MakeList({});
    list->Items()->Add("one");
    list->Items()->Insert(0, "zero");
    list->Items()->SetStrings(1, "uno");
    list->Items()->Clear();
    // Only Add shows up as LB_ADDSTRING. Insert and SetStrings leave no "add" entry, and Clear
    // sends one LB_RESETCONTENT.
    EXPECT_EQ(journal, (std::vector<String>{"add one", "reset"}));
    EXPECT_EQ(list->Items()->Count(), 0);
}

TEST_F(ListTest, MouseAndKeysSelect) {
    auto* list = MakeList({"apple", "banana", "cherry", "date"});
    int clicks = 0;
    list->SetOnClick([&](TObject*) { ++clicks; });
    int ih = list->ItemHeight();
    // A y of ih plus 2 falls in the second row, so the click picks item 1 and gives the list
    // focus.
    gui::Click(list, 10, ih + 2);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_TRUE(list->Focused());
    gui::PressKey(list, VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 2);
    gui::PressKey(list, VK_END);
    EXPECT_EQ(list->ItemIndex(), 3);
    gui::TypeText(list, "b");
    EXPECT_EQ(list->ItemIndex(), 1) << "a letter selects the next item it begins";
    // The click, Down, End and the typed "b" each changed the item index, so OnClick was raised 4
    // times.
    EXPECT_EQ(clicks, 4);
    gui::PressKey(list, VK_HOME);
    // Home moves to item 0, which is the fifth click. Up at item 0 changes nothing and raises no
    // click.
    gui::PressKey(list, VK_UP);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(clicks, 5) << "no change, no click";
}

TEST_F(ListTest, ExtendedSelectionWithShiftAndCtrl) {
    auto* list = MakeList({"a", "b", "c", "d", "e"});
    list->SetMultiSelect(true);
    int ih = list->ItemHeight();
    gui::Click(list, 5, 1 * ih + 2);
    // Shift+click extends from b to d, and Ctrl+click adds a, which leaves a to d selected and
    // makes a the anchor.
    gui::Click(list, 5, 3 * ih + 2, {ssShift});
    gui::Click(list, 5, 0 * ih + 2, {ssCtrl});
    std::vector<bool> selected;
    for (int i = 0; i < 5; ++i) selected.push_back(list->Selected(i));
    EXPECT_EQ(selected, (std::vector<bool>{true, true, true, true, false}));
    // From the anchor at a, Shift+Down moves to b, so the selection becomes a and b.
    gui::PressKey(list, VK_DOWN, {ssShift});
    EXPECT_EQ(list->SelCount(), 2) << "Shift+Down extends from the anchor at a";
    // With WParam 1 and LParam -1, LB_SETSEL selects every item.
    list->Perform(LB_SETSEL, 1, -1);
    EXPECT_EQ(list->SelCount(), 5);
}

TEST_F(ListTest, WheelAndScrollBarScroll) {
    auto* list = MakeList({});
    for (int i = 0; i < 40; ++i) list->Items()->Add(IntToStr(i));
    int rows = list->ClientHeight() / list->ItemHeight();
    EXPECT_LT(list->ClientWidth(), 120 - 4) << "the vertical bar is shown";
    // One notch down scrolls 3 lines. Two notches up would go 6 lines back, but the top stops at
    // 0.
    gui::Wheel(list, 10, 10, -WHEEL_DELTA);
    EXPECT_EQ(list->TopIndex(), 3);
    gui::Wheel(list, 10, 10, 2 * WHEEL_DELTA);
    EXPECT_EQ(list->TopIndex(), 0);
    gui::Click(list, list->ClientWidth() + 8, list->ClientHeight() - 4);
    EXPECT_EQ(list->TopIndex(), 1) << "the down arrow";
    // A point 24 pixels above the bottom of the bar lies on the track below the thumb, so the
    // click scrolls by a page of rows.
    gui::Click(list, list->ClientWidth() + 8, list->ClientHeight() - 24);
    EXPECT_EQ(list->TopIndex(), 1 + rows) << "the track below the thumb: a page";
}

// ---- combo box -------------------------------------------------------------------------------

// Completes typed text with the first item that begins with it, through the overridable steps only.
class AutoCombo : public TComboBox {
public:
    using TComboBox::TComboBox;
    // The key as it stands after the base KeyDown has handled it. Change reads it to skip
    // completion after Backspace or Delete.
    uint16_t lastKey = 0;
    // The text at each Change, recorded before any completion.
    std::vector<String> changes;
    // Counts the kill-focus messages that reach the box itself. The override does not call the
    // base.
    int killFocus = 0;

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override {
        TComboBox::KeyDown(key, shift);
        lastKey = key;
    }
    // inChange_ stops completion from running again if setting the text inside it raises Change.
    // For typed "he", CB_FINDSTRING from -1 finds "hello world", and the caret-to-end selection
    // becomes start 2 and length 11 - 2 = 9, so further typing replaces the completed tail.
    void Change() override {
        TComboBox::Change();
        changes.push_back(Text());
        if (inChange_ || lastKey == VK_BACK || lastKey == VK_DELETE) return;
        inChange_ = true;
        String typed = Text();
        int i = int(Perform(CB_FINDSTRING, -1, intptr_t(typed.c_str())));
        if (i >= 0) {
            SetItemIndex(i);
            SetText(Items()->Strings(i));
            SetSelStart(int(typed.size()));
            SetSelLength(int(Text().size() - typed.size()));
        }
        inChange_ = false;
    }
    void WMKillFocus(TMessage&) override { ++killFocus; }

private:
    bool inChange_ = false;
};

class ComboTest : public StdCtrlsTest {
protected:
    AutoCombo* MakeCombo(TComboBoxStyle style = csDropDown) {
        auto* combo = Add<AutoCombo>(10, 10, 150, 21);
        combo->SetStyle(style);
        for (const char* s : {"hello world", "help", "zebra"}) combo->Items()->Add(s);
        return combo;
    }
};

TEST_F(ComboTest, ChangeFollowsTypingAndSeesTheCompletedText) {
    auto* combo = MakeCombo();
    // Each typed character raises Change with the typed text, "h" and then "he". Completion then
    // fills in the rest.
    gui::TypeText(combo, "he");
    EXPECT_EQ(combo->Text(), "hello world");
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), 9);
    EXPECT_EQ(combo->changes, (std::vector<String>{"h", "he"}));
    // Backspace deletes the selected tail. Because the last key was VK_BACK, the remaining "he" is
    // not completed again.
    gui::PressKey(combo, VK_BACK);
    EXPECT_EQ(combo->Text(), "he") << "Backspace removes the completed tail and is not completed again";
    combo->changes.clear();
    combo->SetText("");
    // Matching ignores case, so "HEL" completes to "hello world" with the 8-character tail after
    // position 3 selected. There are 3 changes, one per key.
    gui::TypeText(combo, "HEL");
    EXPECT_EQ(combo->Text(), "hello world");
    EXPECT_EQ(combo->SelStart(), 3);
    EXPECT_EQ(combo->SelLength(), 8);
    EXPECT_TRUE(combo->changes.size() == 3u) << "text set in code raises no Change";
}

TEST_F(ComboTest, PickingFromTheDropDownListCopiesTheItemThenChanges) {
    auto* combo = MakeCombo();
    int clicks = 0;
    combo->SetOnClick([&](TObject*) { ++clicks; });
    // A point 5 pixels from the box's right edge hits the drop-down button.
    gui::Click(combo, combo->ClientWidth() - 5, 5);
    ASSERT_TRUE(combo->DroppedDown());
    TComboListWindow* list = combo->ListWindow();
    EXPECT_EQ(list->Top(), combo->ClientToScreen({0, 0}).Y - 2 + combo->Height()) << "a window of its own under the box";
    int ih = combo->ItemHeight();
    // A y of 2 times ih plus 3 falls in the third row, "zebra". Picking it closes the list, sets
    // the text, raises one Change with "zebra" and one click.
    gui::Click(list, 10, 2 * ih + 3);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->changes, (std::vector<String>{"zebra"}));
    EXPECT_EQ(clicks, 1);
    // Keys work the list: F4 opens it, Down moves the pick, Enter closes it.
    gui::PressKey(combo, VK_F4);
    EXPECT_TRUE(combo->DroppedDown());
    // Up moves the pick from "zebra" to "help", and Enter closes the list and keeps that text.
    gui::PressKey(combo, VK_UP);
    gui::PressKey(combo, VK_RETURN);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), "help");
    // A press outside the open list closes it without a pick.
    gui::PressKey(combo, VK_F4);
    // A click on the form, away from the open list, closes it and leaves the text as it was.
    gui::Click(form, 300, 200);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), "help");
}

TEST_F(ComboTest, KillFocusReachesTheBoxOnlyWithoutAnEditField) {
    auto* other = Add<TEdit>(200, 10, 80, 21);
    for (TComboBoxStyle style : {csDropDown, csSimple, csDropDownList}) {
        auto* combo = MakeCombo(style);
        // The drop-down and simple styles have an edit field, which takes the focus, so losing
        // focus does not reach the box's WMKillFocus. The drop-down list style has no edit field,
        // and the box gets it once.
        gui::Click(combo, 5, 5);
        ASSERT_TRUE(combo->Focused());
        other->SetFocus();
        EXPECT_EQ(combo->killFocus, style == csDropDownList ? 1 : 0) << style;
        // Each style gets a new box, and this one is deleted before the next is made.
        delete combo;
    }
}

TEST_F(ComboTest, StyleChangeRecreatesTheWindowKeepingItemsSelectionAndText) {
    auto* combo = MakeCombo();
    combo->SetItemIndex(1);
    combo->SetStyle(csSimple);
    // CommaText quotes "hello world" because it contains a space.
    EXPECT_EQ(combo->Items()->CommaText(), "\"hello world\",help,zebra");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "help");
    // A simple box keeps a height set in code, 3 less than before, which gives 18.
    combo->SetHeight(combo->Height() - 3);
    EXPECT_EQ(combo->Height(), 18) << "the height of a simple box is free";
    combo->SetStyle(csDropDownList);
    EXPECT_EQ(combo->Text(), "help");
    gui::TypeText(combo, "z");
    EXPECT_EQ(combo->Text(), "zebra") << "a letter picks in a drop-down list";
}

TEST_F(ComboTest, FindMessagesAnswerAsTheListBoxOnes) {
    auto* combo = MakeCombo();
    auto find = [&](uint32_t msg, const char* text) { return combo->Perform(msg, -1, intptr_t(text)); };
    // With a start of -1 the whole list is searched, ignoring case. Exact "HELP" finds item 1, and
    // prefix "Z" finds item 2.
    EXPECT_EQ(find(CB_FINDSTRINGEXACT, "HELP"), 1);
    EXPECT_EQ(find(CB_FINDSTRINGEXACT, "hel"), CB_ERR);
    EXPECT_EQ(find(CB_FINDSTRING, "hel"), 0);
    EXPECT_EQ(find(CB_FINDSTRING, "Z"), 2);
}

}  // namespace
