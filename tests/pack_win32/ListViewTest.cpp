// The pack's list view: its byte format, files, column sorting and item menus.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "KAWin32.h"
#include "testing/GuiDriver.h"

namespace {

using Records = std::vector<TKAListRecord>;
namespace fs = std::filesystem;

// The explicit length keeps embedded zero bytes in the String.
String Bytes(const char* s, size_t n) { return String(s, n); }

// The list is in report view with checkboxes and three 100-pixel columns: Name, First and Second.
// Header clicks at x = 50, 150 and 250 therefore hit columns 0, 1 and 2.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 420, 320);
        list = new TKAListView(form);
        list->SetBounds(10, 10, 360, 240);
        list->SetParent(form);
        list->SetViewStyle(vsReport);
        list->SetCheckboxes(true);
        for (const char* caption : {"Name", "First", "Second"}) {
            TListColumn* column = list->Columns()->Add();
            column->SetCaption(caption);
            column->SetWidth(100);
        }
    }
    void TearDown() override { delete form; }

    // Clear comes first, so the list holds exactly the given records in order.
    void Fill(const Records& records) {
        list->Items()->Clear();
        for (const TKAListRecord& r : records) {
            TListItem* item = list->Items()->Add();
            item->SetCaption(r.Caption);
            item->SetChecked(r.Checked);
            for (const String& s : r.SubItems) item->SubItems()->Add(s);
        }
    }
    Records Read() { return list->Records(); }
    void Load(const String& bytes) {
        TStringStream stream(bytes);
        stream.SetPosition(int64_t(bytes.size()));  // reading starts at 0 wherever the stream stands
        list->LoadFromStream(&stream);
    }
    String Save() {
        TStringStream stream("");
        list->SaveToStream(&stream);
        return stream.DataString();
    }
    std::vector<String> Captions() {
        std::vector<String> captions;
        for (const TKAListRecord& r : Read()) captions.push_back(r.Caption);
        return captions;
    }
    // The point is 40 pixels in from the item's left edge, at the vertical middle of the item.
    TPoint LabelOf(int index) {
        TRect r = list->ItemRect(list->Items()->Item(index));
        return {r.Left + 40, (r.Top + r.Bottom) / 2};
    }

    TForm* form;
    TKAListView* list;
};

struct DecodeCase {
    const char* name;
    String bytes;
    Records items;
};

const String kLongCaption(150, 'c');

// The case names show the format. The first byte of an item marks it checked only when it is 'T';
// any other byte, even 't', means unchecked. A \x00 ends the caption or a sub-item, and \x01 ends
// the item. A separator in the state position ends a field at once. A field left unfinished at the
// end is dropped.
const DecodeCase kDecodeCases[] = {
    {"checked item", Bytes("THelp file\x01", 11), {{true, "Help file", {}}}},
    {"sub-items", Bytes("FHelp file\x00" "a\x00" "bc\x01", 16), {{false, "Help file", {"a", "bc"}}}},
    {"empty stream", "", {}},
    {"empty sub-item", Bytes("Tx\x00\x00" "b\x01", 6), {{true, "x", {"", "b"}}}},
    {"caption across a block", "T" + kLongCaption + "\x01" + Bytes("Fd\x01", 3), {{true, kLongCaption, {}}, {false, "d", {}}}},
    {"leading field end", Bytes("\x00" "a\x01", 3), {{false, "", {"a"}}}},
    {"leading item end", Bytes("\x01" "Tb\x01", 4), {{false, "", {}}, {true, "b", {}}}},
    {"field end after an item", Bytes("Ta\x01\x00", 4), {{true, "a", {}}, {false, "", {}}}},
    {"unfinished last field", Bytes("Ta\x00" "b", 4), {{true, "a", {}}}},
    {"lower-case t", Bytes("tx\x01", 3), {{false, "x", {}}}},
    {"any other state byte", Bytes("Xyz\x01", 4), {{false, "yz", {}}}},
};

TEST_F(ListViewTest, StreamsDecodeToTheirItems) {
    for (const DecodeCase& c : kDecodeCases) {
        // Each load starts from a one-item list, so every case also checks that the old item is
        // replaced. An empty stream leaves the list empty.
        Fill({{true, "old", {"x"}}});
        Load(c.bytes);
        EXPECT_EQ(Read(), c.items) << c.name;
    }
}

// The round trip covers a 400-character caption, an empty caption and an empty sub-item. The first
// 11 bytes match the checked-item encoding. Saving must reproduce the loaded bytes exactly.
TEST_F(ListViewTest, SavedItemsLoadBackTheSame) {
    Records items = {{true, "Help file", {}},
                     {false, "Sources", {"1 024 KB", "", "all units"}},
                     {true, "", {"no caption"}},
                     {false, String(400, 'L'), {String(350, 's')}}};
    Fill(items);
    String bytes = Save();
    EXPECT_EQ(bytes.substr(0, 11), Bytes("THelp file\x01", 11));
    Fill({});
    EXPECT_EQ(Save(), "") << "an empty list writes nothing";
    Load(bytes);
    EXPECT_EQ(Read(), items);
    EXPECT_EQ(Save(), bytes);
}

// A caption containing \x01 or a sub-item containing \x00 makes the save throw EWriteError. The
// stream is still empty afterwards, so the check happens before anything is written.
TEST_F(ListViewTest, SavingRefusesSeparatorBytesInTextsAndWritesNothing) {
    for (const Records& bad : {Records{{true, Bytes("a\x01" "b", 3), {}}}, Records{{false, "a", {Bytes("b\x00", 2)}}}}) {
        Fill(bad);
        TStringStream stream("");
        EXPECT_THROW(list->SaveToStream(&stream), EWriteError);
        EXPECT_EQ(stream.Size(), 0);
    }
}

// Each process gets its own folder. A save that fails on bad bytes, or on a missing folder, leaves
// only list.dat behind, still holding "second". A failed load leaves the list's items unchanged.
TEST_F(ListViewTest, FilesAreReplacedWholeOrNotAtAll) {
    fs::path dir = fs::path(::testing::TempDir()) / ("kawin32-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    String name = (dir / "list.dat").string();
    Fill({{true, "first", {"1"}}});
    list->SaveToFile(name);
    Fill({{false, "second", {}}});
    list->SaveToFile(name);
    Fill({{true, "broken", {Bytes("\x01", 1)}}});
    EXPECT_THROW(list->SaveToFile(name), EWriteError);
    Fill({{true, "good", {}}});
    EXPECT_THROW(list->SaveToFile((dir / "missing" / "list.dat").string()), EFCreateError);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file stays";

    list->LoadFromFile(name);
    EXPECT_EQ(Read(), (Records{{false, "second", {}}}));
    EXPECT_THROW(list->LoadFromFile((dir / "none.dat").string()), EFOpenError);
    EXPECT_EQ(Read(), (Records{{false, "second", {}}})) << "a failed load leaves the list";
    fs::remove_all(dir);
}

TEST_F(ListViewTest, MessagesHandledDuringALoadSeeTheOldItemsWhole) {
    Fill({{true, "old", {"x"}}});
    form->Show();
    gui::MoveMouseOff();
    std::vector<String> seen;
    list->SetOnMouseEnter([&](TObject*) {
        for (int i = 0; i < list->Items()->Count(); ++i) seen.push_back(list->Items()->Item(i)->Caption());
    });
    // The pointer arrives while the list loads: its entering is handled between two blocks.
    Mouse->SetCursorPos(list->ClientToScreen({5, 100}));
    Load(Bytes("Tnew\x01", 5));
    EXPECT_EQ(seen, (std::vector<String>{"old"}));
    EXPECT_EQ(Captions(), (std::vector<String>{"new"}));
}

// First column sub-items: A has b, B has a, C has none, D has c. Ascending order puts C first
// because it has none, giving C B A D. A second click on the same column reverses this. On column
// 2, B and C have no sub-item and go first, then D with w and A with x. OnColumnClick reports
// every click.
TEST_F(ListViewTest, ColumnClicksSortAscendingThenDescendingWithMissingSubItemsFirst) {
    Fill({{false, "A", {"b", "x"}}, {false, "B", {"a"}}, {false, "C", {}}, {false, "D", {"c", "w"}}});
    std::vector<int> clicked;
    list->SetOnColumnClick([&](TObject*, TListColumn* column) { clicked.push_back(column->Index()); });
    form->Show();
    gui::Click(list, 150, 5);
    EXPECT_EQ(Captions(), (std::vector<String>{"C", "B", "A", "D"}));
    gui::Click(list, 150, 5);
    EXPECT_EQ(Captions(), (std::vector<String>{"D", "A", "B", "C"}));
    gui::Click(list, 250, 5);
    EXPECT_EQ(Captions(), (std::vector<String>{"B", "C", "D", "A"}));
    gui::Click(list, 50, 5);
    EXPECT_EQ(Captions(), (std::vector<String>{"A", "B", "C", "D"}));
    EXPECT_EQ(clicked, (std::vector<int>{1, 1, 2, 0}));

    // With SortOnClick off, the next click on column 0 would otherwise have been its second one
    // and sorted descending. OnColumnClick still runs, which makes five clicks.
    list->SetSortOnClick(false);
    gui::Click(list, 50, 5);
    EXPECT_EQ(Captions(), (std::vector<String>{"A", "B", "C", "D"})) << "a second click no longer sorts";
    EXPECT_EQ(clicked.size(), 5u);
}

// Bytes are compared as unsigned codes: B (66) comes before a (97) and b (98), and \xe9 (233)
// comes last.
TEST_F(ListViewTest, CaptionsSortByCharacterCode) {
    Fill({{false, "b", {}}, {false, "B", {}}, {false, "\xe9", {}}, {false, "a", {}}});
    form->Show();
    gui::Click(list, 50, 5);
    EXPECT_EQ(Captions(), (std::vector<String>{"B", "a", "b", "\xe9"}));
}

TEST_F(ListViewTest, RightClickSelectsAndShowsTheItemsMenu) {
    Fill({{false, "one", {}}, {false, "two", {}}});
    // An item with no menu assigned still returns one from GetItemPopup, and the list owns that
    // menu.
    TPopupMenu* menu = list->GetItemPopup(list->Items()->Item(1));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Owner(), list);
    auto* entry = new TMenuItem(menu);
    entry->SetCaption("Details");
    menu->Items()->Add(entry);
    form->Show();

    // A left click on the caption selects item 1 but shows no menu.
    gui::Click(list, LabelOf(1).X, LabelOf(1).Y);
    EXPECT_EQ(list->Selected(), list->Items()->Item(1));
    EXPECT_EQ(menu->Window(), nullptr) << "a left click shows no menu";

    gui::RightClick(list, LabelOf(0).X, LabelOf(0).Y);
    EXPECT_EQ(list->Selected(), list->Items()->Item(0));
    EXPECT_EQ(menu->Window(), nullptr) << "the first item's menu is empty";

    // The menu opens at the click point in screen coordinates. Settle processes the close before
    // the next click.
    gui::RightClick(list, LabelOf(1).X, LabelOf(1).Y);
    EXPECT_EQ(list->Selected(), list->Items()->Item(1));
    ASSERT_NE(menu->Window(), nullptr);
    TPoint at = list->ClientToScreen(LabelOf(1));
    EXPECT_EQ(menu->Window()->Left(), at.X);
    EXPECT_EQ(menu->Window()->Top(), at.Y);
    menu->CloseMenu();
    gui::Settle();

    // The point (20, 220) lies below both items, so the click hits no item and the menu of the
    // still-selected item 1 is shown.
    gui::RightClick(list, 20, 220);
    EXPECT_NE(menu->Window(), nullptr) << "empty space shows the selected item's menu";
    menu->CloseMenu();
    gui::Settle();
}

// A menu can be shared by items, and SetItemPopup with nullptr leaves an item with no menu at all.
// Once the shared menu is deleted, item 0 reports nullptr, and right-clicking item 0 still selects
// it.
TEST_F(ListViewTest, ItemsGivenNoMenuOrAFreedOneShowNothing) {
    Fill({{false, "one", {}}, {false, "two", {}}});
    auto* shared = new TPopupMenu(form);
    shared->Items()->Add(new TMenuItem(shared));
    list->SetItemPopup(list->Items()->Item(0), shared);
    list->SetItemPopup(list->Items()->Item(1), nullptr);
    EXPECT_EQ(list->GetItemPopup(list->Items()->Item(0)), shared);
    EXPECT_EQ(list->GetItemPopup(list->Items()->Item(1)), nullptr);
    form->Show();
    gui::RightClick(list, LabelOf(1).X, LabelOf(1).Y);
    EXPECT_EQ(list->Selected(), list->Items()->Item(1));
    delete shared;
    EXPECT_EQ(list->GetItemPopup(list->Items()->Item(0)), nullptr);
    gui::RightClick(list, LabelOf(0).X, LabelOf(0).Y);
    EXPECT_EQ(list->Selected(), list->Items()->Item(0));
}

}  // namespace
