// Menus: menu items, popup menus and the windows that show an open menu, level by level.
#pragma once
#include <memory>
#include <vector>
#include "ui/Forms.h"

class TMenu;

// One entry of a menu; its own entries make a sub-menu. A caption of "-" is a separator line, and
// "&" marks the letter that chooses the entry from the keyboard.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    // Takes the item out of its parent and frees its entries.
    ~TMenuItem() override;

    const String& Caption() const { return caption_; }
    void SetCaption(const String& caption) { caption_ = caption; }
    const String& Hint() const { return hint_; }
    void SetHint(const String& hint) { hint_ = hint; }
    // The picture beside the caption, created empty on first use; the writer copies.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* bitmap) { Bitmap()->Assign(bitmap); }
    bool HasBitmap() const { return bitmap_ && !bitmap_->Empty(); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    // The default entry is drawn in bold.
    bool Default() const { return default_; }
    void SetDefault(bool v) { default_ = v; }
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent e) { onClick_ = std::move(e); }

    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return parent_; }
    int MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }
    int IndexOf(const TMenuItem* item) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the entry at index out and frees it.
    void Delete(int index);
    // Takes item out without freeing it.
    void Remove(TMenuItem* item);
    // Frees every entry.
    void Clear();

    bool IsLine() const { return caption_ == "-"; }
    // Whether the item opens a sub-menu rather than being chosen.
    bool HasSubmenu() const;
    // Whether the user can choose or open the item.
    bool Selectable() const { return visible_ && enabled_ && !IsLine(); }
    // The menu whose tree holds the item.
    TMenu* GetParentMenu() const;
    // Raises OnClick; the open menu calls it when the item is chosen.
    virtual void Click();

private:
    friend class TMenu;
    String caption_, hint_;
    std::unique_ptr<TBitmap> bitmap_;
    bool enabled_ = true, visible_ = true, checked_ = false, default_ = false;
    TNotifyEvent onClick_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // set on the root item only
    std::vector<TMenuItem*> items_;
};

// A tree of menu items: the base of main and popup menus.
class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    // The root item, whose entries are the menu's top level.
    TMenuItem* Items() const { return items_; }

private:
    TMenuItem* items_;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TMenuWindow;

// A menu opened at a screen point, by Popup or by a right click on a control whose PopupMenu it is.
// The open menu is a chain of windows, one per level, which the mouse and the keyboard walk; choosing
// an entry closes them all, then raises the entry's OnClick.
class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // Opens the menu with its top-left corner (top-right or top-centre, by Alignment) at a screen point;
    // returns at once. OnPopup runs first, so it may fill the menu.
    virtual void Popup(int X, int Y);
    // The open top level; nullptr while the menu is closed.
    TMenuWindow* Window() const { return window_; }
    void CloseMenu();

    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool v) { autoPopup_ = v; }
    TPopupAlignment Alignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment a) { alignment_ = a; }
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* c) { popupComponent_ = c; }
    const TNotifyEvent& OnPopup() const { return onPopup_; }
    void SetOnPopup(TNotifyEvent e) { onPopup_ = std::move(e); }

private:
    friend class TMenuWindow;
    // Closes the menu when the focus went to a window outside it.
    void CheckStillActive();

    TMenuWindow* window_ = nullptr;
    TCustomForm* previous_ = nullptr;  // active before the menu opened
    bool autoPopup_ = true;
    TPopupAlignment alignment_ = paLeft;
    TComponent* popupComponent_ = nullptr;
    TNotifyEvent onPopup_;
};

// One open level of a popup menu: a borderless window listing the visible entries of an item. The
// deepest open level is the active window, so it takes the keys: Up and Down move the highlight, Right
// or Enter opens a sub-menu, Left or Escape closes the level, Enter or the entry's letter chooses.
class TMenuWindow : public TCustomForm {
public:
    TMenuWindow(TPopupMenu* menu, TMenuItem* item, TMenuWindow* parentLevel);
    ~TMenuWindow() override;

    TMenuItem* Item() const { return item_; }
    TMenuWindow* Submenu() const { return child_; }
    TMenuWindow* ParentLevel() const { return parentLevel_; }
    // The highlighted entry, nullptr when none.
    TMenuItem* Selected() const;
    // Where an entry lies in the window's client area; empty for an entry the level does not show.
    TRect ItemRect(const TMenuItem* entry) const;

protected:
    void Paint() override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void CMMouseLeave(TMessage& m) override;
    void Dispatch(TMessage& m) override;

private:
    friend class TPopupMenu;
    // Measures the entries and places the window at a screen point, kept on the screen; when it does
    // not fit at the right, it goes to the left of flipX instead.
    void Place(TPoint at, int flipX);
    int ItemAt(int y) const;
    void Select(int index);
    void MoveSelection(int step);
    // Chooses the entry at index: opens its sub-menu, or closes the menu and clicks it.
    void Choose(int index);
    void OpenSubmenu(bool selectFirst);
    void CloseSubmenu();
    // Hides this level and those below it; the window frees itself once the loop is back in control.
    void CloseLevel();
    int ItemHeight(TMenuItem* entry) const;

    TPopupMenu* menu_;
    TMenuItem* item_;
    TMenuWindow* parentLevel_;
    TMenuWindow* child_ = nullptr;
    std::vector<TMenuItem*> entries_;  // the visible entries, top to bottom
    std::vector<int> tops_;            // their tops in the client area
    int selected_ = -1;
    int textLeft_ = 0;
};
