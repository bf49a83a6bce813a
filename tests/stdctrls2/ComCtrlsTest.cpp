// The tree view, the list view and the page control, driven by mouse and keyboard.
#include "Fixture.h"
#include "ui/ComCtrls.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

namespace {

// ---- tree view -------------------------------------------------------------------------------

class Tree : public TTreeView {
public:
    using TTreeView::TTreeView;
    using TTreeView::RowHeight;
    // The client point inside a visible row: on its button or on its label.
    TPoint ButtonOf(int row, int level) { return {level * Indent() + Indent() / 2, row * RowHeight() + RowHeight() / 2}; }
    TPoint LabelOf(int row, int level) { return {(level + 1) * Indent() + 8, row * RowHeight() + RowHeight() / 2}; }
};

// Builds the tree A (children A1, and A2 with child A21) and B, then shows the form so that clicks
// and keys reach a real window.
class TreeViewTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        tree = Add<Tree>(form, 10, 10, 200, 160);
        a = tree->Items()->Add(nullptr, "A");
        a1 = tree->Items()->AddChild(a, "A1");
        a2 = tree->Items()->AddChild(a, "A2");
        a21 = tree->Items()->AddChild(a2, "A21");
        // Add(a, ...) gives B the same parent as A, so B is a second root rather than a child of
        // A.
        b = tree->Items()->Add(a, "B");
        // Records the text of each newly selected node, or "-" when the selection becomes empty,
        // so the tests can compare whole sequences of changes.
        tree->SetOnChange([this](TObject*, TTreeNode* node) { changes.push_back(node ? node->Text() : "-"); });
        form->Show();
    }
    void Click(TPoint p) { gui::Click(tree, p.X, p.Y); }

    Tree* tree;
    TTreeNode *a, *a1, *a2, *a21, *b;
    std::vector<String> changes;
};

TEST_F(TreeViewTest, NodesKeepTheirPlacesInTreeOrder) {
    EXPECT_EQ(tree->Items()->Count(), 5);
    std::vector<String> order;
    // Item(i) walks the nodes depth-first, so a node's children come right after it and before its
    // next sibling.
    for (int i = 0; i < tree->Items()->Count(); ++i) order.push_back(tree->Items()->Item(i)->Text());
    EXPECT_EQ(order, (std::vector<String>{"A", "A1", "A2", "A21", "B"}));
    EXPECT_EQ(a21->Parent(), a2);
    EXPECT_EQ(a21->Level(), 2);
    EXPECT_EQ(a->Count(), 2);
    EXPECT_EQ(b->Parent(), nullptr);
    // Insert puts the new node before B among the roots, so it takes sibling index 1, after A.
    EXPECT_EQ(tree->Items()->Insert(b, "A-B")->Index(), 1);
    // AddChildFirst puts A0 ahead of A1 under A.
    EXPECT_EQ(tree->Items()->AddChildFirst(a, "A0")->GetNextSibling(), a1);
    // An index past the last node raises EListError rather than returning null.
    EXPECT_THROW(tree->Items()->Item(99), EListError);
}

TEST_F(TreeViewTest, MouseExpandsWithTheButtonAndSelectsWithTheLabel) {
    EXPECT_FALSE(a->Expanded());
    // Since A is collapsed, row 1 (just below A) already holds B.
    EXPECT_EQ(tree->GetNodeAt(0, tree->RowHeight() + 1), b) << "collapsed children take no rows";
    Click(tree->ButtonOf(0, 0));
    EXPECT_TRUE(a->Expanded());
    EXPECT_TRUE(changes.empty()) << "the button does not select";
    // After A expands, the visible rows are A, A1 and A2, so row 2 at level 1 is A2.
    Click(tree->LabelOf(2, 1));
    EXPECT_EQ(tree->Selected(), a2);
    EXPECT_EQ(changes, (std::vector<String>{"A2"}));
    gui::DoubleClick(tree, tree->LabelOf(2, 1).X, tree->LabelOf(2, 1).Y);
    EXPECT_TRUE(a2->Expanded()) << "a double click toggles";
    // The double click expanded A2, so A21 is now on row 3 at level 2.
    Click(tree->LabelOf(3, 2));
    EXPECT_EQ(tree->Selected(), a21);
    // Collapsing A hides the selected A21. The selection moves to A, which adds "A" to the change
    // log.
    Click(tree->ButtonOf(0, 0));
    EXPECT_FALSE(a->Expanded());
    EXPECT_EQ(tree->Selected(), a) << "collapsing over the selection selects the collapsed node";
    EXPECT_EQ(changes, (std::vector<String>{"A2", "A21", "A"}));
}

TEST_F(TreeViewTest, KeysWalkExpandAndCollapse) {
    // The first Down selects A, and Right expands it. A second Right moves into the first child
    // A1, and Down goes to A2. Right expands A2, and End jumps to B. Up lands on A21, the last
    // visible node above B. The first Left on the leaf goes to its parent A2, and the second Left
    // collapses A2. Typing "b" finds B. The log holds every selection in that order.
    gui::PressKey(tree, VK_DOWN);
    EXPECT_EQ(tree->Selected(), a) << "the first key selects the first node";
    gui::PressKey(tree, VK_RIGHT);
    EXPECT_TRUE(a->Expanded());
    gui::PressKey(tree, VK_RIGHT);
    EXPECT_EQ(tree->Selected(), a1);
    gui::PressKey(tree, VK_DOWN);
    gui::PressKey(tree, VK_RIGHT);
    gui::PressKey(tree, VK_END);
    EXPECT_EQ(tree->Selected(), b);
    gui::PressKey(tree, VK_UP);
    EXPECT_EQ(tree->Selected(), a21);
    gui::PressKey(tree, VK_LEFT);
    EXPECT_EQ(tree->Selected(), a2) << "Left on a leaf goes to the parent";
    gui::PressKey(tree, VK_LEFT);
    EXPECT_FALSE(a2->Expanded());
    gui::TypeText(tree, "b");
    EXPECT_EQ(tree->Selected(), b);
    EXPECT_EQ(changes, (std::vector<String>{"A", "A1", "A2", "B", "A21", "A2", "B"}));
}

TEST_F(TreeViewTest, ChangingCanBeRefusedAndClearingSelectsNothingSilently) {
    // OnChanging refuses only B. Selecting B therefore leaves the selection empty and logs
    // nothing.
    tree->SetOnChanging([this](TObject*, TTreeNode* node, bool& allow) { allow = node != b; });
    tree->SetSelected(b);
    EXPECT_EQ(tree->Selected(), nullptr);
    a21->SetSelected(true);
    EXPECT_TRUE(a->Expanded() && a2->Expanded()) << "selecting makes the node visible";
    EXPECT_EQ(changes, (std::vector<String>{"A21"}));
    // Deleting A2 also removes A21, so the selection goes empty. Clearing follows, and neither
    // step adds to the log.
    a2->Delete();
    EXPECT_EQ(tree->Selected(), nullptr);
    tree->Items()->Clear();
    EXPECT_EQ(tree->Items()->Count(), 0);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(TreeViewTest, CaptionsAreEditedInPlaceUnlessReadOnly) {
    std::vector<String> edited;
    // OnEdited receives the node while it still has its old text, plus the new string by
    // reference. The "!" it appends ends up in the node.
    tree->SetOnEdited([&](TObject*, TTreeNode* node, String& s) {
        edited.push_back(node->Text() + ">" + s);
        s += "!";
    });
    b->SetSelected(true);
    gui::PressKey(tree, VK_F2);
    ASSERT_TRUE(tree->IsEditing());
    // While editing, the in-place editor is the active control. Enter commits, and the focus
    // returns to the tree.
    gui::TypeText(Screen->ActiveControl(), "Renamed\r");
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(b->Text(), "Renamed!") << "OnEdited may change the text";
    EXPECT_EQ(edited, (std::vector<String>{"B>Renamed"}));
    EXPECT_TRUE(tree->Focused());
    // A is collapsed here, so row 1 is the already selected B. Clicking its label starts an edit
    // only after a delay.
    TPoint label = tree->LabelOf(1, 0);
    gui::Click(tree, label.X, label.Y);
    EXPECT_FALSE(tree->IsEditing()) << "not before a double click could have come";
    gui::AdvanceTime(600);
    ASSERT_TRUE(tree->IsEditing());
    gui::TypeText(Screen->ActiveControl(), "Dropped");
    gui::PressKey(Screen->ActiveControl(), VK_ESCAPE);
    EXPECT_EQ(b->Text(), "Renamed!");
    // The double click's second click cancels the pending edit, so advancing the time afterwards
    // starts none.
    gui::DoubleClick(tree, label.X, label.Y);
    gui::AdvanceTime(600);
    EXPECT_FALSE(tree->IsEditing()) << "a double click does not edit";
    tree->SetReadOnly(true);
    // Once the tree is read-only, EditText refuses and OnEdited is not called again.
    EXPECT_FALSE(b->EditText());
    EXPECT_EQ(edited.size(), 1u);
}

// ---- list view -------------------------------------------------------------------------------

class Item : public TListItem {
public:
    explicit Item(TListItems* owner) : TListItem(owner) {}
    // The 7 lets the tests tell that an item was made through List::CreateListItem.
    int Tag = 7;
};

// A derived list: creates its own items and writes down its notifications and column clicks.
class List : public TListView {
public:
    using TListView::TListView;
    // The NMHDR code of every notification, written down before the base class handles it.
    std::vector<int32_t> Codes;
    // Indexes of the columns passed to ColClick, in the order of the clicks.
    std::vector<int> ColumnClicks;

protected:
    // Every item the list creates, including those rebuilt by Assign, goes through here.
    TListItem* CreateListItem() override { return new Item(Items()); }
    void CNNotify(TMessage& m) override {
        Codes.push_back(reinterpret_cast<NMHDR*>(m.LParam)->code);
        TListView::CNNotify(m);
    }
    void ColClick(TListColumn* column) override {
        ColumnClicks.push_back(column->Index());
        TListView::ColClick(column);
    }
};

// A report view with check boxes and Name and Size columns of 100 pixels each. The items are beta,
// alpha and gamma, with sizes "10", "30" and "20".
class ListViewTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        list = Add<List>(form, 10, 10, 300, 200);
        list->SetViewStyle(vsReport);
        list->SetCheckboxes(true);
        for (const char* caption : {"Name", "Size"}) {
            TListColumn* column = list->Columns()->Add();
            column->SetCaption(caption);
            column->SetWidth(100);
        }
        for (const char* caption : {"beta", "alpha", "gamma"}) {
            TListItem* item = list->Items()->Add();
            item->SetCaption(caption);
            // A caption starting with "a" gets "30", "beta" gets "10" and any other caption gets
            // "20".
            item->SubItems()->Add(String(caption).substr(0, 1) == "a" ? "30" : String(caption) == "beta" ? "10" : "20");
        }
    }
    // The point x pixels in from the item's left edge, on its vertical middle.
    TPoint Centre(TListItem* item, int x) {
        TRect r = list->ItemRect(item);
        return {r.Left + x, (r.Top + r.Bottom) / 2};
    }
    std::vector<String> Captions() {
        std::vector<String> captions;
        for (int i = 0; i < list->Items()->Count(); ++i) captions.push_back(list->Items()->Item(i)->Caption());
        return captions;
    }

    List* list;
};

TEST_F(ListViewTest, ItemsComeFromTheDerivedListsCreationStep) {
    for (int i = 0; i < list->Items()->Count(); ++i)
        EXPECT_NE(dynamic_cast<Item*>(list->Items()->Item(i)), nullptr);
    // Copying out to a plain TListView and back makes the list rebuild its items, so the rebuilt
    // ones must again be Item with Tag 7 and keep their sub-items.
    TListView other(nullptr);
    other.Items()->Assign(list->Items());
    list->Items()->Assign(other.Items());
    ASSERT_EQ(list->Items()->Count(), 3);
    EXPECT_EQ(dynamic_cast<Item*>(list->Items()->Item(2))->Tag, 7);
    EXPECT_EQ((*list->Items()->Item(2)->SubItems())[0], "20");
}

TEST_F(ListViewTest, ClicksSelectToggleCheckBoxesAndNotify) {
    form->Show();
    TListItem* alpha = list->Items()->Item(1);
    // The label point is 40 pixels into the item and the check box point is 8.
    TPoint label = Centre(alpha, 40), box = Centre(alpha, 8);
    gui::Settle();
    // The box sits 4 pixels in from the list's edge, clear of its border, as the native control draws it.
    EXPECT_PIXEL(list, 3, box.Y, clWindow);
    EXPECT_NE(gui::PixelAt(list, 4, box.Y), gui::PixelAt(list, 3, box.Y));
    EXPECT_EQ(list->GetItemAt(label.X, label.Y), alpha);
    // x 150 lies in the Size column (100 to 200), which is not part of the item's own area. y 190
    // lies below the three rows.
    EXPECT_EQ(list->GetItemAt(150, label.Y), nullptr) << "the sub-item columns are not the item";
    EXPECT_EQ(list->GetItemAt(label.X, 190), nullptr);
    gui::Click(list, label.X, label.Y);
    EXPECT_EQ(list->Selected(), alpha);
    EXPECT_FALSE(alpha->Checked());
    // A click on the label selects alpha without checking it, and sends one NM_CLICK.
    EXPECT_EQ(list->Codes, (std::vector<int32_t>{NM_CLICK}));
    gui::Click(list, box.X, box.Y);
    EXPECT_TRUE(alpha->Checked());
    TPoint gamma = Centre(list->Items()->Item(2), 40);
    // A right click also moves the selection and reports NM_RCLICK.
    gui::RightClick(list, gamma.X, gamma.Y);
    EXPECT_EQ(list->Selected(), list->Items()->Item(2));
    EXPECT_EQ(list->Codes, (std::vector<int32_t>{NM_CLICK, NM_CLICK, NM_RCLICK}));
    // Space toggles the check box of the selected item. After Up, the selection is on alpha again,
    // so the second Space unchecks it.
    gui::PressKey(list, VK_SPACE);
    EXPECT_TRUE(list->Items()->Item(2)->Checked());
    gui::PressKey(list, VK_UP);
    gui::PressKey(list, VK_SPACE);
    EXPECT_FALSE(alpha->Checked());
    gui::RightClick(list, 20, 180);
    EXPECT_EQ(list->Selected(), alpha) << "a click on empty space keeps the selection";
}

TEST_F(ListViewTest, CaptionsAreEditedInPlaceUnlessReadOnly) {
    form->Show();
    TListItem* beta = list->Items()->Item(0);
    beta->SetSelected(true);
    // F2 edits the focused item, so alpha is both selected and focused first.
    beta->SetFocused(true);
    gui::PressKey(list, VK_F2);
    ASSERT_TRUE(list->IsEditing());
    gui::TypeText(Screen->ActiveControl(), "delta\r");
    EXPECT_EQ(beta->Caption(), "delta");
    // An OnEditing that refuses makes EditCaption return false without starting an edit.
    list->SetOnEditing([](TObject*, TListItem*, bool& allow) { allow = false; });
    EXPECT_FALSE(list->EditCaption(beta));
    list->SetOnEditing(nullptr);
    list->SetReadOnly(true);
    gui::PressKey(list, VK_F2);
    EXPECT_FALSE(list->IsEditing());
}

TEST_F(ListViewTest, CustomSortWaitsForTheWindowThenOrders) {
    // The third argument to CustomSort reaches the comparer as descending, where it flips the
    // sign. The sizes compare as strings: "10" < "20" < "30".
    auto bySize = [](TListItem* a, TListItem* b, intptr_t descending) {
        int c = CompareStr((*a->SubItems())[0], (*b->SubItems())[0]);
        return descending ? -c : c;
    };
    // Before the form is shown the list has no window. CustomSort returns false and leaves the
    // order as added.
    EXPECT_FALSE(list->CustomSort(bySize, 0));
    EXPECT_EQ(Captions(), (std::vector<String>{"beta", "alpha", "gamma"}));
    form->Show();
    EXPECT_TRUE(list->CustomSort(bySize, 0));
    EXPECT_EQ(Captions(), (std::vector<String>{"beta", "gamma", "alpha"}));
    list->CustomSort(bySize, 1);
    EXPECT_EQ(Captions(), (std::vector<String>{"alpha", "gamma", "beta"}));
    // AlphaSort orders by caption and ignores the sub-items.
    list->AlphaSort();
    EXPECT_EQ(Captions(), (std::vector<String>{"alpha", "beta", "gamma"}));
}

TEST_F(ListViewTest, HeaderClicksGoThroughTheColumnClickStep) {
    std::vector<String> clicked;
    list->SetOnColumnClick([&](TObject*, TListColumn* column) { clicked.push_back(column->Caption()); });
    form->Show();
    // y 5 is on the header. x 150 falls in Size (index 1) and x 20 in Name (index 0).
    gui::Click(list, 150, 5);
    gui::Click(list, 20, 5);
    EXPECT_EQ(list->ColumnClicks, (std::vector<int>{1, 0}));
    EXPECT_EQ(clicked, (std::vector<String>{"Size", "Name"}));
    // With column clicks off, the third click produces neither an LVN_COLUMNCLICK code, nor a
    // ColClick entry, nor an OnColumnClick call.
    list->SetColumnClick(false);
    gui::Click(list, 20, 5);
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_EQ(list->Codes, (std::vector<int32_t>{LVN_COLUMNCLICK, LVN_COLUMNCLICK}));
}

TEST_F(ListViewTest, AnAutomaticColumnWidthReadsBackAndFitsTheText) {
    // A width of -1 reads back unchanged until the column is laid out.
    list->Column(0)->SetWidth(-1);
    EXPECT_EQ(list->Column(0)->Width(), -1);
    form->Show();
    gui::Click(list, 80, 5);  // inside the first column at 100 pixels, past it once it fits "gamma"
    EXPECT_EQ(list->ColumnClicks, (std::vector<int>{1}));
    // The expectation here is that asking for -7 reads back as -2.
    list->Column(0)->SetWidth(-7);
    EXPECT_EQ(list->Column(0)->Width(), -2);
}

TEST_F(ListViewTest, ListStyleFlowsDownColumnsAndMultiSelectExtends) {
    list->SetViewStyle(vsList);
    list->SetCheckboxes(false);
    // 33 items in all, more than one column holds, so a second column is laid out.
    for (int i = 0; i < 30; ++i) list->Items()->Add()->SetCaption("item" + IntToStr(i));
    form->Show();
    TRect first = list->ItemRect(list->Items()->Item(0)), second = list->ItemRect(list->Items()->Item(1));
    EXPECT_EQ(second.Left, first.Left);
    EXPECT_EQ(second.Top, first.Bottom);
    // Each column holds ClientHeight / item height items, so the item at that index starts the
    // second column at the first one's right edge.
    int perColumn = list->ClientHeight() / first.Height();
    EXPECT_EQ(list->ItemRect(list->Items()->Item(perColumn)).Left, first.Right) << "the next column";
    list->SetMultiSelect(true);
    TPoint a = Centre(list->Items()->Item(0), 10), c = Centre(list->Items()->Item(2), 10);
    gui::Click(list, a.X, a.Y);
    // Shift-click from item 0 to item 2 selects 0, 1 and 2. Ctrl-click on 0 then drops only that
    // one, and Selected becomes the first still selected item, 1.
    gui::Click(list, c.X, c.Y, TShiftState{ssShift});
    EXPECT_EQ(list->SelCount(), 3);
    gui::Click(list, a.X, a.Y, TShiftState{ssCtrl});
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_EQ(list->Selected(), list->Items()->Item(1));
}

// ---- page control ----------------------------------------------------------------------------

class PageControlTest : public FormTest {
protected:
    // Three sheets owned by the form are joined to the page control through SetPageControl.
    // Entering a sheet logs "enter" with its caption, and each OnChange logs "change" with the
    // caption of the page that is active after it.
    void SetUp() override {
        FormTest::SetUp();
        pages = Add<TPageControl>(form, 10, 10, 300, 200);
        for (const char* caption : {"First", "Second", "Third"}) {
            auto* sheet = new TTabSheet(form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
            sheet->SetOnEnter([this, caption](TObject*) { log.push_back(String("enter ") + caption); });
            sheets.push_back(sheet);
        }
        pages->SetOnChange([this](TObject*) { log.push_back("change " + pages->ActivePage()->Caption()); });
        form->Show();
    }
    // Clicks the middle of the sheet's tab.
    void ClickTab(TTabSheet* sheet) {
        TRect r = pages->TabRect(sheet);
        gui::Click(pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    TPageControl* pages;
    std::vector<TTabSheet*> sheets;
    std::vector<String> log;
};

TEST_F(PageControlTest, ClickingATabShowsItsPageAndEntersIt) {
    EXPECT_EQ(pages->ActivePage(), sheets[0]) << "the first page is active at first";
    EXPECT_TRUE(sheets[0]->Visible());
    EXPECT_FALSE(sheets[1]->Visible());
    // A hidden sheet already has its bounds set to the control's display area.
    EXPECT_EQ(sheets[1]->BoundsRect(), pages->DisplayRect());
    ClickTab(sheets[1]);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_TRUE(sheets[1]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
    // The entered page's OnEnter is logged before OnChange.
    EXPECT_EQ(log, (std::vector<String>{"enter Second", "change Second"}));
    log.clear();
    ClickTab(sheets[1]);
    EXPECT_TRUE(log.empty()) << "the active tab changes nothing";
    ClickTab(sheets[0]);
    ClickTab(sheets[1]);
    EXPECT_EQ(log, (std::vector<String>{"enter First", "change First", "enter Second", "change Second"}))
        << "every entry raises OnEnter again";
}

TEST_F(PageControlTest, KeysSwitchPagesAndChangingMayRefuse) {
    gui::PressKey(pages, VK_RIGHT);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    // Ctrl+Tab goes to the active control, which after Right is still the tab strip. It moves
    // forward one page.
    gui::PressKey(Screen->ActiveControl(), VK_TAB, TShiftState{ssCtrl});
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    gui::PressKey(Screen->ActiveControl(), VK_TAB, TShiftState{ssCtrl});
    EXPECT_EQ(pages->ActivePage(), sheets[0]) << "round to the first";
    // Ctrl+Shift+Tab goes back one page, wrapping from First to Third.
    gui::PressKey(Screen->ActiveControl(), VK_TAB, TShiftState{ssCtrl, ssShift});
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    sheets[1]->SetTabVisible(false);
    // A hidden tab has an empty rectangle, and FindNextPage skips it: forward from First gives
    // Third.
    EXPECT_TRUE(pages->TabRect(sheets[1]).IsEmpty());
    EXPECT_EQ(pages->FindNextPage(sheets[0], true, true), sheets[2]);
    // With OnChanging refusing, a click on another tab leaves Third active.
    pages->SetOnChanging([](TObject*, bool& allow) { allow = false; });
    ClickTab(sheets[0]);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    log.clear();
    // Setting the page in code goes past OnChanging and raises no OnChange.
    pages->SetActivePage(sheets[0]);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_EQ(std::count(log.begin(), log.end(), "change First"), 0) << "only the user's changes are reported";
}

TEST_F(PageControlTest, ArrowsOnTheTabStripKeepTheFocusThere) {
    auto* edit = Add<TEdit>(sheets[1], 8, 8, 100, 21);
    // The arrow keys move between pages while the focus stays on the tab strip, so the edit on
    // Second is not focused.
    gui::PressKey(pages, VK_RIGHT);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_EQ(Screen->ActiveControl(), pages) << "the focus stays on the tab strip";
    EXPECT_FALSE(edit->Focused());
    for (uint16_t key : {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN}) gui::PressKey(pages, key);
    EXPECT_EQ(pages->ActivePage(), sheets[2]) << "every arrow switches again: 2, 0, 2, 1, 2";
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter Second"), 0) << "no page is entered by the arrows";
    // "change Second" is logged twice: once for the first Right, and once for the Down that
    // returns to Second.
    EXPECT_EQ(std::count(log.begin(), log.end(), "change Second"), 2);
}

TEST_F(PageControlTest, HotTabFollowsThePointerFromAPageControlOntoATab) {
    pages->SetHotTrack(true);
    auto* panel = Add<TPanel>(sheets[0], 0, 0, 100, 60);
    // A hot tab's caption is drawn in the highlight colour (navy): look for its blue ink.
    auto highlighted = [this](TTabSheet* sheet) {
        TRect r = pages->TabRect(sheet);
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                TColor c = gui::PixelAt(pages, x, y);
                // A pixel counts as blue ink when its blue part is more than 0x40 above its red
                // part.
                if (int(GetBValue(c)) > int(GetRValue(c)) + 0x40) return true;
            }
        return false;
    };
    TRect tab = pages->TabRect(sheets[1]);
    TPoint onTab{(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2};
    gui::MoveMouseTo(pages, onTab.X, onTab.Y);
    EXPECT_TRUE(highlighted(sheets[1]));
    // Moving onto the panel on the first page takes the pointer off the tab strip.
    gui::MoveMouseTo(panel, 10, 10);
    EXPECT_FALSE(highlighted(sheets[1])) << "leaving the strip for the page clears the hot tab";
    gui::MoveMouseTo(pages, onTab.X, onTab.Y);
    EXPECT_TRUE(highlighted(sheets[1])) << "the leave the panel forwards must not clear the new hot tab";
    EXPECT_FALSE(highlighted(sheets[2]));
}

TEST_F(PageControlTest, HintOverATabIsItsPages) {
    pages->SetHint("Pages|The pages");
    pages->SetShowHint(true);
    sheets[1]->SetHint("Second page|About the second");
    sheets[2]->SetHint("Third page");
    auto* body = Add<TPanel>(sheets[0], 0, 0, 100, 60);
    body->SetHint("Body");
    // The caption of the application's hint window while it is active, otherwise "(none)".
    auto shownHint = []() -> String {
        THintWindow* hint = Application->HintWindow();
        return hint && hint->Active() ? hint->Caption() : String("(none)");
    };
    auto tabCentre = [this](TTabSheet* sheet) {
        TRect r = pages->TabRect(sheet);
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    };
    TRect last = pages->TabRect(sheets[2]);
    struct Case {
        TControl* control;
        TPoint at;
        const char* shown;
    };
    // Over a tab, the short part of that tab's sheet hint is shown. Over First, whose sheet has
    // none, the control's "Pages" is shown, as it is past the last tab. Over the body panel, its
    // own hint is shown.
    for (const Case& c : {Case{pages, tabCentre(sheets[1]), "Second page"}, Case{pages, tabCentre(sheets[2]), "Third page"},
                          Case{pages, tabCentre(sheets[0]), "Pages"}, Case{body, {10, 10}, "Body"},
                          Case{pages, {last.Right + 20, last.Top + 4}, "Pages"}}) {
        gui::MoveMouseTo(c.control, c.at.X, c.at.Y);
        EXPECT_EQ(shownHint(), "(none)") << c.shown << ": the old hint goes at once";
        // The new hint appears only once HintPause has passed.
        gui::AdvanceTime(Application->HintPause());
        EXPECT_EQ(shownHint(), c.shown);
    }
    TPoint second = tabCentre(sheets[1]);
    gui::MoveMouseTo(pages, second.X, second.Y);
    gui::AdvanceTime(Application->HintPause());
    // A move of a few pixels inside the same tab does not hide or restart the hint.
    gui::MoveMouseTo(pages, second.X + 3, second.Y + 1);
    EXPECT_EQ(shownHint(), "Second page") << "moving within the tab keeps the hint";
    EXPECT_EQ(Application->Hint(), "The pages") << "the long hint is the control's";
}

TEST_F(PageControlTest, RemovingTheActivePageActivatesTheNext) {
    // Deleting the active sheet makes the next one active and visible. Later sheets move down one
    // index.
    delete sheets[0];
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_TRUE(sheets[1]->Visible());
    EXPECT_EQ(sheets[2]->PageIndex(), 1);
}

}  // namespace
