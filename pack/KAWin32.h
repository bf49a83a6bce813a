// Unit KAWin32: a checkable list view with the hover model, a menu per item, sorting by the clicked
// column, and a compact byte format for saving and loading its items.
#pragma once
#include "KAStandard.h"
#include "ui/ComCtrls.h"
#include "ui/Menus.h"

class TKAListView;

// An item with a popup menu of its own. The menu belongs to the list view, which makes it the first
// time anyone asks for it, so a list of many items costs no menus until a program fills them.
class TKAListItem : public TListItem {
public:
    explicit TKAListItem(TListItems* owner);
    ~TKAListItem() override;

protected:
    friend class TKAListView;
    TPopupMenu* FItemPopup = nullptr;
    // False until the menu is made or set; a menu set to nullptr stays nullptr.
    bool FPopupAssigned = false;
};

// One item as the byte format holds it: the check mark, the caption and the sub-item texts.
struct TKAListRecord {
    bool Checked = false;
    String Caption;
    std::vector<String> SubItems;
    bool operator==(const TKAListRecord&) const = default;
};

// The list view of the pack. Column clicks sort by that column, ascending and then descending on a
// second click; a click selects the item under the pointer and a right click pops up its menu.
//
// The byte format: per item, 'T' or 'F', the caption, then per sub-item a $00 and its text, and a
// final $01. No header, no count. Texts cannot hold $00 or $01, so saving refuses them.
class TKAListView : public TKAHover<TListView> {
public:
    explicit TKAListView(TComponent* AOwner);

    bool SortOnClick() const { return FSortOnClick; }
    void SetSortOnClick(bool v) { FSortOnClick = v; }

    // The item's menu (made on first use, owned by the list view); nullptr when set to none.
    TPopupMenu* GetItemPopup(TListItem* item);
    // Gives the item another menu; the one it had stays where it is, owned by the list view.
    void SetItemPopup(TListItem* item, TPopupMenu* menu);

    // Writes all items at the stream's position. Raises EWriteError, having written nothing, when a
    // text holds a separator byte.
    void SaveToStream(TStream* stream);
    // Replaces the items with those of the whole stream, read from its start.
    void LoadFromStream(TStream* stream);
    // Writes a temporary file beside fileName and renames it over fileName, so a failure leaves any
    // earlier file whole.
    void SaveToFile(const String& fileName);
    // A file that cannot be opened raises EFOpenError and leaves the list as it was.
    void LoadFromFile(const String& fileName);

    void Notification(TComponent* component, TOperation operation) override;

    // The items as the byte format holds them, in list order.
    std::vector<TKAListRecord> Records() const;

protected:
    TListItem* CreateListItem() override;
    void ColClick(TListColumn* column) override;
    void CNNotify(TMessage& m) override;
    // Orders two items by column (0: the captions); items without that sub-item come first.
    static int CompareItems(TListItem* a, TListItem* b, int column);

    bool FSortOnClick = true;
    int FSortColumn = -1;
};
