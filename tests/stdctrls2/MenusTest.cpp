// Popup menus: opened at a point or by a right click, walked by mouse and keyboard, sub-menus to any depth.
#include "Fixture.h"
#include "ui/ExtCtrls.h"
#include "ui/Menus.h"
#include "ui/WindowManager.h"

namespace {

// Every test gets one popup menu: Open, a separator, the disabled Gone, and More, which opens
// Deep, which opens Deeper. The form is shown first so the menu windows have a screen to open on.
class MenusTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        menu = new TPopupMenu(form);
        open = AddItem(menu->Items(), "&Open");
        AddItem(menu->Items(), "-");
        gone = AddItem(menu->Items(), "&Gone");
        gone->SetEnabled(false);
        more = AddItem(menu->Items(), "&More");
        deep = AddItem(more, "&Deep");
        deeper = AddItem(deep, "Dee&per");
        form->Show();
    }
    // The form owns each item. Its click handler appends the raw caption, ampersand included, to
    // clicks, so tests can compare exactly which entries fired and in what order.
    TMenuItem* AddItem(TMenuItem* parent, const String& caption) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        item->SetOnClick([this, caption](TObject*) { clicks.push_back(caption); });
        parent->Add(item);
        return item;
    }
    // The pointer over an entry of an open level.
    void Hover(TMenuWindow* level, TMenuItem* entry) {
        // The midpoint of the entry's rectangle, in the coordinates of the menu window that shows
        // it.
        TRect r = level->ItemRect(entry);
        gui::MoveMouseTo(level, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void ClickEntry(TMenuWindow* level, TMenuItem* entry) {
        TRect r = level->ItemRect(entry);
        gui::Click(level, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // A key pressed while the menu has the keyboard.
    void Key(uint16_t key) {
        // Down and up are both injected, then Settle runs so the menu has acted on the key before
        // the caller's expectations.
        TInputEvent e;
        e.kind = TInputEvent::KeyDown;
        e.key = key;
        gui::Headless().Inject(e);
        e.kind = TInputEvent::KeyUp;
        gui::Headless().Inject(e);
        gui::Settle();
    }
    // Only a character event is sent, with no key down or up. This is what accelerator letters are
    // matched against.
    void Char(char c) {
        TInputEvent e;
        e.kind = TInputEvent::Char;
        e.ch = c;
        gui::Headless().Inject(e);
        gui::Settle();
    }

    TPopupMenu* menu;
    TMenuItem *open, *gone, *more, *deep, *deeper;
    // Captions of chosen entries, in the order their handlers ran.
    std::vector<String> clicks;
};

// The top level must open with its top-left corner exactly at the point passed to Popup. Clicking
// the disabled entry neither fires nor closes the menu. Hovering an entry with children opens the
// next level, and choosing the third-level entry must close every level and give the keyboard back
// to the form.
TEST_F(MenusTest, MouseWalksSubmenusToAnyDepthAndChoosesAnEntry) {
    menu->Popup(200, 150);
    TMenuWindow* top = menu->Window();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->BoundsRect().Left, 200);
    EXPECT_EQ(top->BoundsRect().Top, 150);
    EXPECT_TRUE(top->Active()) << "the open menu takes the keyboard";
    ClickEntry(top, gone);
    EXPECT_TRUE(clicks.empty()) << "a disabled entry cannot be chosen";
    EXPECT_EQ(menu->Window(), top);
    Hover(top, more);
    ASSERT_NE(top->Submenu(), nullptr);
    TMenuWindow* second = top->Submenu();
    EXPECT_GE(second->Left(), top->Left() + top->Width() - 4) << "beside its parent";
    Hover(second, deep);
    ASSERT_NE(second->Submenu(), nullptr);
    ClickEntry(second->Submenu(), deeper);
    EXPECT_EQ(clicks, (std::vector<String>{"Dee&per"}));
    EXPECT_EQ(menu->Window(), nullptr);
    // No menu window may remain among the shown windows, not just the one the menu still tracks.
    for (TWinControl* w : WindowManager().ShownWindows()) EXPECT_EQ(dynamic_cast<TMenuWindow*>(w), nullptr);
    EXPECT_TRUE(form->Active()) << "the form has the keyboard again";
}

// Down steps Open, then Gone, skipping the separator but not the disabled entry, then More. Right
// opens More's level with Deep selected, and Left closes only that level. Enter on More reopens
// it, Right opens Deep's level, and Enter there fires Deeper.
TEST_F(MenusTest, KeyboardMovesOpensClosesAndChooses) {
    menu->Popup(10, 10);
    Key(VK_DOWN);
    EXPECT_EQ(menu->Window()->Selected(), open);
    Key(VK_DOWN);
    EXPECT_EQ(menu->Window()->Selected(), gone) << "the separator is skipped";
    Key(VK_DOWN);
    Key(VK_RIGHT);
    TMenuWindow* second = menu->Window()->Submenu();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Selected(), deep);
    Key(VK_LEFT);
    EXPECT_EQ(menu->Window()->Submenu(), nullptr);
    Key(VK_RETURN);
    ASSERT_NE(menu->Window()->Submenu(), nullptr) << "Enter on a sub-menu opens it";
    Key(VK_RIGHT);
    Key(VK_RETURN);
    EXPECT_EQ(clicks, (std::vector<String>{"Dee&per"}));
    menu->Popup(10, 10);
    // O matches the letter after & in "&Open". The entry is chosen at once and the menu closes, so
    // the next Popup starts fresh.
    Char('O');
    EXPECT_EQ(clicks, (std::vector<String>{"Dee&per", "&Open"})) << "the & letter chooses";
    menu->Popup(10, 10);
    // Escape closes without choosing anything, so the count stays at the two earlier clicks.
    Key(VK_ESCAPE);
    EXPECT_EQ(menu->Window(), nullptr);
    EXPECT_EQ(clicks.size(), 2u);
}

// A right click at (10,15) in the panel must open its menu at that point's screen position and
// record the panel as the source. A click elsewhere closes the menu without choosing.
TEST_F(MenusTest, RightClickOpensTheControlsMenuAndAClickOutsideClosesIt) {
    auto* panel = Add<TPanel>(form, 20, 20, 100, 60);
    panel->SetPopupMenu(menu);
    gui::RightClick(panel, 10, 15);
    ASSERT_NE(menu->Window(), nullptr);
    EXPECT_EQ(menu->Window()->BoundsRect().Left, panel->ClientToScreen({10, 15}).X);
    EXPECT_EQ(menu->PopupComponent(), panel);
    gui::Click(form, 300, 200);
    EXPECT_EQ(menu->Window(), nullptr);
    EXPECT_TRUE(clicks.empty());
    // With AutoPopup off the right click no longer opens the menu. After the menu is deleted, the
    // panel's reference must be cleared, and the last right click runs with no menu attached.
    menu->SetAutoPopup(false);
    gui::RightClick(panel, 10, 15);
    EXPECT_EQ(menu->Window(), nullptr);
    delete menu;
    EXPECT_EQ(panel->PopupMenu(), nullptr) << "the control forgets a freed menu";
    gui::RightClick(panel, 10, 15);
}

TEST_F(MenusTest, MenuOpenedFromAModalFormTakesTheMouse) {
    TForm dialog(nullptr);
    dialog.SetBounds(300, 300, 200, 150);
    // The callback runs while the dialog is modal. The popup must still receive the click on Open,
    // and setting the modal result then ends ShowModal.
    gui::AnswerModal([&](TCustomForm*) {
        menu->Popup(320, 340);
        ClickEntry(menu->Window(), open);
        dialog.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_EQ(clicks, (std::vector<String>{"&Open"}));
}

TEST_F(MenusTest, ItemsAreAddedRemovedAndFreed) {
    // The separator counts as an item, so the top level holds 4 and More sits at index 3.
    EXPECT_EQ(menu->Items()->Count(), 4);
    EXPECT_EQ(deeper->GetParentMenu(), menu);
    EXPECT_EQ(more->MenuIndex(), 3);
    // deep already belongs to More, and adding it a second time elsewhere must raise.
    EXPECT_THROW(menu->Items()->Add(deep), EInvalidOperation) << "an item has one parent";
    more->Remove(deep);
    EXPECT_EQ(deep->Parent(), nullptr);
    EXPECT_FALSE(more->HasSubmenu());
    // Remove only detaches, so deep can be put back. Delete, by contrast, frees the item, which
    // the drop of one in the form's component count shows.
    more->Add(deep);
    int owned = form->ComponentCount();
    menu->Items()->Delete(0);
    EXPECT_EQ(menu->Items()->Count(), 3);
    EXPECT_EQ(form->ComponentCount(), owned - 1) << "Delete frees the item";
    menu->Items()->Clear();
    EXPECT_EQ(menu->Items()->Count(), 0);
    // Once Clear has emptied the menu, Popup must open no window at all.
    menu->Popup(10, 10);
    EXPECT_EQ(menu->Window(), nullptr) << "an empty menu does not open";
}

}  // namespace
