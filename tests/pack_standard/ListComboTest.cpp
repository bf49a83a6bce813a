// The searching list box and the auto-completing combo box.
#include <gtest/gtest.h>
#include "KAStandard.h"
#include "testing/GuiDriver.h"

namespace {

// The list box sits at the left and the combo box at the right of one form. Neither has a window
// until a test calls Show.
class ListComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
        list = new TKAListbox(form);
        list->SetBounds(10, 10, 150, 120);
        list->SetParent(form);
        combo = new TKACombobox(form);
        combo->SetBounds(180, 10, 150, 21);
        combo->SetParent(form);
    }
    void TearDown() override { delete form; }
    // Measures s plus one trailing space with the list's canvas. MaxItemWidth and the horizontal
    // extent are expected to equal this value for the widest item.
    int Width(const String& s) { return list->Canvas()->TextWidth(s + " "); }

    TForm* form;
    TKAListbox* list;
    TKACombobox* combo;
};

// The items are ABC, x and abc. Exact and prefix searches ignore case, so both find ABC at 0. The
// substring search is case-sensitive and finds abc at 2, while an empty needle finds nothing.
// Deleting without the all flag removes only the first match and returns 1, leaving x and abc.
TEST_F(ListComboTest, SearchesAndDeletionByText) {
    for (const char* s : {"ABC", "x", "abc"}) list->Items()->Add(s);
    EXPECT_EQ(list->SearchExactString("abc"), 0);
    EXPECT_EQ(list->SearchPrefix("AB"), 0);
    EXPECT_EQ(list->SearchSubString("bc"), 2) << "byte for byte";
    EXPECT_EQ(list->SearchSubString(""), -1);
    std::vector<String> log;
    list->SetOnDeleteString([&](TObject*, const String& item) { log.push_back("delete " + item); });
    list->SetOnChange([&](TObject*) { log.push_back("change"); });
    EXPECT_EQ(list->DeleteExactString("abc", false), 1);
    EXPECT_EQ(list->Items()->Strings(0), "x");
    for (const char* s : {"ABC"}) list->Items()->Add(s);
    log.clear();
    // The list is now x, abc, ABC. Deleting all matches removes them in index order, and each
    // removal raises OnDeleteString and then OnChange.
    EXPECT_EQ(list->DeleteExactString("abc", true), 2);
    EXPECT_EQ(log, (std::vector<String>{"delete abc", "change", "delete ABC", "change"}));
    EXPECT_EQ(list->DeleteExactString("abc", true), 0);
}

// The items are Hello and help. The prefix search ignores case and returns the first match, 0.
// Substring searches respect case. "el" occurs in both items, so index 0 comes back. The exact
// delete of HELP removes help.
TEST_F(ListComboTest, ComboSearchesLikeTheList) {
    for (const char* s : {"Hello", "help"}) combo->Items()->Add(s);
    EXPECT_EQ(combo->SearchPrefix("hel"), 0);
    EXPECT_EQ(combo->SearchSubString("ell"), 0);
    EXPECT_EQ(combo->SearchSubString("ELL"), -1);
    EXPECT_EQ(combo->SearchSubString("el"), 0) << "the lower index of two";
    EXPECT_EQ(combo->DeleteExactString("HELP", false), 1);
    EXPECT_EQ(combo->Items()->Count(), 1);
}

// OnAddString runs after the item is in the list, since it already sees a count of 1, and OnChange
// follows it.
TEST_F(ListComboTest, AddStringEventsFollowTheAddition) {
    std::vector<String> log;
    list->SetOnAddString([&](TObject* s, const String& item) {
        log.push_back("add " + item + " count " + IntToStr(static_cast<TKAListbox*>(s)->Items()->Count()));
    });
    list->SetOnChange([&](TObject*) { log.push_back("change"); });
    list->Items()->Add("one");
    list->Items()->Insert(0, "zero");
    list->Items()->Clear();
    EXPECT_EQ(log, (std::vector<String>{"add one count 1", "change"})) << "insert and clear raise nothing";
}

// The extent tracks the widest item. Deleting "short" keeps it. Deleting the widest item
// recomputes it from what is left, Clear sets it to 0, and with HScrollbar off a new item does not
// set it.
TEST_F(ListComboTest, HorizontalExtentFollowsTheWidestItem) {
    form->Show();
    list->Items()->Add("short");
    list->Items()->Add("a much longer item than the others");
    list->Items()->Add("mid sized");
    int widest = Width("a much longer item than the others");
    EXPECT_EQ(list->MaxItemWidth(), widest);
    EXPECT_EQ(list->Perform(LB_GETHORIZONTALEXTENT), widest);
    list->Items()->Delete(0);
    EXPECT_EQ(list->MaxItemWidth(), widest) << "deleting a narrower item keeps the extent";
    list->Items()->Delete(0);
    EXPECT_EQ(list->MaxItemWidth(), Width("mid sized")) << "deleting the widest recomputes it";
    list->Items()->Clear();
    EXPECT_EQ(list->Perform(LB_GETHORIZONTALEXTENT), 0);
    list->SetHScrollbar(false);
    list->Items()->Add("a much longer item than the others");
    EXPECT_EQ(list->Perform(LB_GETHORIZONTALEXTENT), 0) << "with HScrollbar off the extent stays";
}

// The handler is attached after the two items exist, so the only adds it counts are the
// re-insertions made when the window is re-created. The count of 2 shows that no item is
// duplicated.
TEST_F(ListComboTest, RecreatedListAddsItsItemsBackOneByOne) {
    list->Items()->Add("a");
    list->Items()->Add("b");
    form->Show();
    int adds = 0;
    list->SetOnAddString([&](TObject*, const String&) { ++adds; });
    list->SetAutoCtl3d(true);  // flattening re-creates the window
    EXPECT_EQ(adds, 2);
    EXPECT_EQ(list->Items()->Count(), 2);
}

// On a single-selection list with items, SelectAll raises EListError for index 0. With MultiSelect
// on, it selects both items, and InvertSelection clears both. An empty single-selection list
// raises nothing.
TEST_F(ListComboTest, SelectAllFailsOnTheFirstItemOfASingleSelectionList) {
    list->Items()->Add("a");
    list->Items()->Add("b");
    try {
        list->SelectAll();
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (0)");
    }
    list->SetMultiSelect(true);
    list->SelectAll();
    EXPECT_TRUE(list->Selected(0) && list->Selected(1));
    list->InvertSelection();
    EXPECT_FALSE(list->Selected(0) || list->Selected(1));
    list->Items()->Clear();
    list->SetMultiSelect(false);
    list->SelectAll();  // nothing to do on an empty list
}

// Typing "he" completes to the first item with that prefix. The typed part ends at SelStart 2, and
// the selected tail is 11 - 2 = 9 characters. The match ignores case: "HEL" completes to the
// item's own spelling with 3 and 8.
TEST_F(ListComboTest, ComboCompletesTypedTextAndSelectsTheTail) {
    for (const char* s : {"hello world", "help"}) combo->Items()->Add(s);
    form->Show();
    gui::TypeText(combo, "he");
    EXPECT_EQ(combo->Text(), "hello world");
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), 9);
    combo->SetText("");
    gui::TypeText(combo, "HEL");
    EXPECT_EQ(combo->Text(), "hello world");
    EXPECT_EQ(combo->SelStart(), 3);
    EXPECT_EQ(combo->SelLength(), 8);
}

// Backspace removes only the selected completion tail, and no new completion is made. Enter
// completes nothing. With AutoComplete off, typing "l" just appends it.
TEST_F(ListComboTest, NoCompletionAfterBackspaceDeleteOrEnter) {
    for (const char* s : {"hello world"}) combo->Items()->Add(s);
    form->Show();
    gui::TypeText(combo, "he");
    gui::PressKey(combo, VK_BACK);
    EXPECT_EQ(combo->Text(), "he") << "the completed tail went, and was not completed again";
    gui::PressKey(combo, VK_RETURN);
    EXPECT_EQ(combo->Text(), "he");
    combo->SetAutoComplete(false);
    gui::TypeText(combo, "l");
    EXPECT_EQ(combo->Text(), "hel");
}

// The drop-down list is never opened, yet moving the focus from the combo to another control
// raises OnCloseUp exactly once.
TEST_F(ListComboTest, ComboRaisesCloseUpWhenItsOwnWindowLosesTheFocus) {
    combo->SetStyle(csDropDownList);
    auto* other = new TKAEdit(form);
    other->SetBounds(10, 200, 100, 21);
    other->SetParent(form);
    int closeUps = 0;
    combo->SetOnCloseUp([&](TObject*) { ++closeUps; });
    form->Show();
    combo->SetFocus();
    other->SetFocus();
    EXPECT_EQ(closeUps, 1);
}

}  // namespace
