// Common controls: image lists, the tree view, the list view, and the page control with its sheets.
#pragma once
#include <memory>
#include <vector>
#include "core/Collection.h"
#include "ui/StdCtrls.h"

// ---- image lists -----------------------------------------------------------------------------

// Pictures of one size, drawn by index; tree and list views take their item pictures from one.
class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Changing the size empties the list.
    void SetWidth(int v);
    void SetHeight(int v);
    int Count() const { return int(images_.size()); }
    // Adds a copy; pixels of maskColor (clDefault: the bottom-left pixel's colour) stay transparent.
    int AddMasked(TBitmap* image, TColor maskColor);
    // Adds a copy of an icon, drawn through its own mask.
    int AddIcon(TIcon* icon);
    void Delete(int index);
    void Clear();
    // Draws the picture at index with its top-left corner at (x, y), stretched to the list's size.
    void Draw(TCanvas* canvas, int x, int y, int index) const;
    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

private:
    void Changed();

    int width_ = 16, height_ = 16;
    std::vector<std::unique_ptr<TGraphic>> images_;
    TNotifyEvent onChange_;
};

// A row of small pictures of one size, drawn by index.
class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};

// ---- scrolling views -------------------------------------------------------------------------

// How a view measures one direction: its extent and what fits in one page, in units of its choice
// (rows, columns or pixels), and how many units an arrow click moves.
struct TScrollMetrics {
    int Count = 0;
    int Page = 0;
    int Line = 1;
};

// A framed view whose content may outgrow its client area. The scroll bars lie outside the client area,
// which is what the content paints in; positions count in the view's own units.
class TCustomScrollView : public TCustomControl {
public:
    explicit TCustomScrollView(TComponent* AOwner);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TRect ClientRect() const override;
    int ScrollPos(bool vertical) const { return (vertical ? bars_.Vert : bars_.Horz).Position(); }
    void SetScrollPos(bool vertical, int pos);

protected:
    // The view's extent for a client area of the given size.
    virtual void Measure(TSize client, TScrollMetrics& horz, TScrollMetrics& vert) = 0;
    // Shows or hides the bars for the current content; views call it whenever their content changes.
    void UpdateScrollBars();
    // Scrolls as little as needed to show units [first, last] of one direction.
    void ScrollInView(bool vertical, int first, int last);
    int FrameWidth() const override;
    void PaintNonClient(TCanvas* canvas) override;
    void Dispatch(TMessage& m) override;
    void WMSize(TMessage& m) override;
    void WMLButtonDown(TMessage& m) override;
    void WMLButtonDblClk(TMessage& m) override;
    void WMLButtonUp(TMessage& m) override;
    void WMMouseMove(TMessage& m) override;
    void WMMouseWheel(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;
    // Text and item metrics follow the font: the height of a line of text in it.
    int TextHeight();

private:
    void WMScroll(TMessage& m, bool vertical);

    TWindowScrollBars bars_;
    TBorderStyle borderStyle_ = bsSingle;
    TScrollMetrics metrics_[2];  // horizontal, vertical
};

// ---- in-place label editing ------------------------------------------------------------------

// The one-line editor a tree or list view opens over a caption: F2, or a click on the selected item's
// caption (once the time of a double click has passed), opens it; Enter or leaving it keeps the text,
// Escape drops it.
class TLabelEditor : public TEdit {
public:
    using TDone = std::function<void(bool accept, const String& text)>;
    explicit TLabelEditor(TWinControl* view);

    bool Editing() const { return done_ != nullptr; }
    // Opens over rect (the view's client coordinates) with text; done runs once when editing ends.
    void Start(const TRect& rect, const String& text, TDone done);
    // Runs start after the double-click time, unless a double click or another start comes first.
    void StartLater(std::function<void()> start);
    void CancelLater();
    void Finish(bool accept);

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void WMKillFocus(TMessage& m) override;

private:
    TWinControl* view_;
    TTimer* delay_;
    std::function<void()> pending_;
    TDone done_;
};

// ---- tree view -------------------------------------------------------------------------------

class TTreeNodes;
class TCustomTreeView;

// One node of a tree view.
class TTreeNode : public TPersistent {
public:
    explicit TTreeNode(TTreeNodes* owner);
    // Frees the node's children.
    ~TTreeNode() override;

    const String& Text() const { return text_; }
    void SetText(const String& text);
    void* Data() const { return data_; }
    void SetData(void* data) { data_ = data; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    // The picture shown while the node is selected.
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);

    TTreeNode* Parent() const { return parent_; }
    int Count() const { return int(children_.size()); }
    TTreeNode* Item(int index) const;
    int Index() const;
    // 0 for a root node.
    int Level() const;
    // Whether the node shows an expand button: it has children, or HasChildren was set.
    bool HasChildren() const { return hasChildren_ || !children_.empty(); }
    void SetHasChildren(bool v);
    TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front(); }
    TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next and previous node in tree order (depth first).
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    bool HasAsParent(const TTreeNode* node) const;

    bool Expanded() const { return expanded_; }
    void SetExpanded(bool v);
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool Selected() const;
    void SetSelected(bool v);
    // Opens the view's editor on the node's text; false when the view is read-only or refuses.
    bool EditText();
    // Whether every ancestor is expanded.
    bool IsVisible() const;
    // Expands the ancestors and scrolls the node into view.
    void MakeVisible();
    void Delete();
    void DeleteChildren();
    TTreeNodes* Owner() const { return owner_; }
    TCustomTreeView* TreeView() const;
    void Assign(TPersistent* source) override;

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    TTreeNodes* owner_;
    TTreeNode* parent_ = nullptr;
    std::vector<TTreeNode*> children_;
    String text_;
    void* data_ = nullptr;
    int imageIndex_ = -1, selectedIndex_ = -1;
    bool expanded_ = false, hasChildren_ = false;
};

// The nodes of a tree view; Item and Count walk all of them in tree order.
class TTreeNodes : public TPersistent {
public:
    explicit TTreeNodes(TCustomTreeView* owner);
    ~TTreeNodes() override;

    int Count() const;
    TTreeNode* Item(int index) const;
    TTreeNode* operator[](int index) const { return Item(index); }
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front(); }
    int RootCount() const { return int(roots_.size()); }

    // A node after the last sibling of sibling (a root when sibling is nullptr).
    TTreeNode* Add(TTreeNode* sibling, const String& text);
    TTreeNode* AddObject(TTreeNode* sibling, const String& text, void* data);
    // A node before the first sibling of sibling.
    TTreeNode* AddFirst(TTreeNode* sibling, const String& text);
    // A last child of parent (a root when parent is nullptr).
    TTreeNode* AddChild(TTreeNode* parent, const String& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const String& text, void* data);
    TTreeNode* AddChildFirst(TTreeNode* parent, const String& text);
    // A node just before sibling (the last root when sibling is nullptr).
    TTreeNode* Insert(TTreeNode* sibling, const String& text);
    void Delete(TTreeNode* node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    TCustomTreeView* Owner() const { return owner_; }
    void Assign(TPersistent* source) override;

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    TTreeNode* InsertNode(TTreeNode* parent, size_t position, const String& text, void* data);
    std::vector<TTreeNode*>& SiblingsOf(TTreeNode* parent) { return parent ? parent->children_ : roots_; }
    void Changed();

    TCustomTreeView* owner_;
    std::vector<TTreeNode*> roots_;
    int updateCount_ = 0;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, String& S)>;

// Nodes in rows, indented by level, with dotted lines and +/- buttons. The mouse selects a node and
// toggles it with its button or a double click; the keys move the selection (Up, Down, Home, End, page
// keys, a letter), Right and Left expand and collapse or go to the child and the parent, + and -
// expand and collapse. Unless ReadOnly, the captions can be edited in place (OnEditing, OnEdited).
class TCustomTreeView : public TCustomScrollView {
public:
    explicit TCustomTreeView(TComponent* AOwner);
    ~TCustomTreeView() override;

    TTreeNodes* Items() const { return items_; }
    void SetItems(TTreeNodes* items) { items_->Assign(items); }
    TTreeNode* Selected() const { return selected_; }
    // Selecting raises OnChanging, then OnChange; the node is made visible.
    void SetSelected(TTreeNode* node);
    TTreeNode* TopItem() const;
    TTreeNode* GetNodeAt(int x, int y) const;
    void FullExpand();
    void FullCollapse();
    bool IsEditing() const { return editor_ && editor_->Editing(); }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    int Indent() const { return indent_; }
    void SetIndent(int v);
    bool ShowLines() const { return showLines_; }
    void SetShowLines(bool v);
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool v);
    bool ShowRoot() const { return showRoot_; }
    void SetShowRoot(bool v);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool v) { hotTrack_ = v; }
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);

    const TTVChangedEvent& OnChange() const { return onChange_; }
    void SetOnChange(TTVChangedEvent e) { onChange_ = std::move(e); }
    const TTVChangingEvent& OnChanging() const { return onChanging_; }
    void SetOnChanging(TTVChangingEvent e) { onChanging_ = std::move(e); }
    const TTVExpandingEvent& OnExpanding() const { return onExpanding_; }
    void SetOnExpanding(TTVExpandingEvent e) { onExpanding_ = std::move(e); }
    const TTVExpandedEvent& OnExpanded() const { return onExpanded_; }
    void SetOnExpanded(TTVExpandedEvent e) { onExpanded_ = std::move(e); }
    const TTVCollapsingEvent& OnCollapsing() const { return onCollapsing_; }
    void SetOnCollapsing(TTVCollapsingEvent e) { onCollapsing_ = std::move(e); }
    const TTVExpandedEvent& OnCollapsed() const { return onCollapsed_; }
    void SetOnCollapsed(TTVExpandedEvent e) { onCollapsed_ = std::move(e); }
    const TTVEditingEvent& OnEditing() const { return onEditing_; }
    void SetOnEditing(TTVEditingEvent e) { onEditing_ = std::move(e); }
    const TTVEditedEvent& OnEdited() const { return onEdited_; }
    void SetOnEdited(TTVEditedEvent e) { onEdited_ = std::move(e); }

    void Notification(TComponent* component, TOperation operation) override;

protected:
    virtual bool CanChange(TTreeNode* node);
    virtual void Change(TTreeNode* node);
    virtual bool CanExpand(TTreeNode* node);
    virtual void Expand(TTreeNode* node);
    virtual bool CanCollapse(TTreeNode* node);
    virtual void Collapse(TTreeNode* node);
    void Paint() override;
    void Measure(TSize client, TScrollMetrics& horz, TScrollMetrics& vert) override;
    // The native tree: mouse, keys and type-ahead.
    void DefaultHandler(TMessage& m) override;
    void CMMouseLeave(TMessage& m) override;
    int RowHeight();

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    // Bookkeeping from the nodes.
    void NodesChanged();
    void NodeDeleting(TTreeNode* node);
    void ExpandNode(TTreeNode* node, bool expand);
    const std::vector<TTreeNode*>& Rows();
    int RowOf(const TTreeNode* node);
    // The column of a node's button and connector; -1 for roots without ShowRoot.
    int ButtonColumn(const TTreeNode* node) const;
    int ItemLeft(const TTreeNode* node) const;
    int TextWidth(TTreeNode* node);
    void PaintLines(TCanvas* c, TTreeNode* node, int y, int h, int x0);
    void SelectRow(int row);
    void KeyDownNative(uint16_t key);
    void MouseDownNative(TPoint p, bool doubleClick);
    // Where a visible node's caption lies in the client area (in the row at y).
    TRect LabelRect(TTreeNode* node);
    TRect LabelAt(TTreeNode* node, int y);
    bool StartEdit(TTreeNode* node);

    TTreeNodes* items_;
    TTreeNode* selected_ = nullptr;
    TTreeNode* hot_ = nullptr;
    std::vector<TTreeNode*> rows_;
    bool rowsValid_ = false;
    bool readOnly_ = false, showLines_ = true, showButtons_ = true, showRoot_ = true, hideSelection_ = true,
         hotTrack_ = false;
    int indent_ = 19;
    TCustomImageList* images_ = nullptr;
    TTVChangedEvent onChange_;
    TTVChangingEvent onChanging_;
    TTVExpandingEvent onExpanding_;
    TTVExpandedEvent onExpanded_, onCollapsed_;
    TTVCollapsingEvent onCollapsing_;
    TTVEditingEvent onEditing_;
    TTVEditedEvent onEdited_;
    TLabelEditor* editor_ = nullptr;
};

// A tree of nodes that open and close.
class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
};

// ---- list view -------------------------------------------------------------------------------

class TCustomListView;
class TListItems;

// List-view notification codes, carried by CN_NOTIFY like NM_CLICK.
inline constexpr int32_t LVN_FIRST = -100, LVN_ITEMCHANGED = LVN_FIRST - 1, LVN_COLUMNCLICK = LVN_FIRST - 8;

// What CN_NOTIFY points to for list-view notifications.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
};

// One column of a list view in report style.
class TListColumn : public TCollectionItem {
public:
    explicit TListColumn(TCollection* collection);

    const String& Caption() const { return caption_; }
    void SetCaption(const String& caption);
    int Width() const { return width_; }
    void SetWidth(int width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    String DisplayName() const override { return caption_; }
    void Assign(TPersistent* source) override;

private:
    String caption_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
};

// The columns of a list view.
class TListColumns : public TCollection {
public:
    explicit TListColumns(TCustomListView* owner);
    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
    TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
    TCustomListView* Owner() const { return owner_; }

protected:
    void Update(TCollectionItem* item) override;

private:
    TCustomListView* owner_;
};

// One item of a list view: caption, sub-items, image and check mark.
class TListItem : public TPersistent {
public:
    explicit TListItem(TListItems* owner);
    ~TListItem() override;

    const String& Caption() const { return caption_; }
    void SetCaption(const String& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Selected() const;
    void SetSelected(bool v);
    bool Focused() const;
    void SetFocused(bool v);
    TStrings* SubItems() const { return &subItems_; }
    void SetSubItems(TStrings* items) { subItems_.Assign(items); }
    void* Data() const { return data_; }
    void SetData(void* data) { data_ = data; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int Index() const;
    TListItems* Owner() const { return owner_; }
    TCustomListView* ListView() const;
    void Delete();
    void MakeVisible();
    void Assign(TPersistent* source) override;

private:
    friend class TCustomListView;
    TListItems* owner_;
    String caption_;
    bool checked_ = false, selected_ = false;
    // Inside the item, so that a list of many items makes one allocation fewer for each.
    mutable TStringList subItems_;
    void* data_ = nullptr;
    int imageIndex_ = -1;
};

// The items of a list view. Add asks the list for a new item (CreateListItem), so a derived list can
// create items of its own class.
class TListItems : public TPersistent {
public:
    explicit TListItems(TCustomListView* owner);
    ~TListItems() override;

    TListItem* Add();
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();
    int Count() const { return int(items_.size()); }
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    int IndexOf(const TListItem* item) const;
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    TCustomListView* Owner() const { return owner_; }
    // Copies captions, check marks, sub-items, data and pictures into new items of this list.
    void Assign(TPersistent* source) override;
    // Form-file data: per item its caption, check mark, picture and sub-items.
    void ReadData(TStream* stream);
    void WriteData(TStream* stream);

private:
    friend class TCustomListView;
    void Changed();

    TCustomListView* owner_;
    std::vector<TListItem*> items_;
    int updateCount_ = 0;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TItemChange { ctText, ctImage, ctState };

using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVCompareEvent = std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;
// The comparison CustomSort takes: negative, 0 or positive as Item1 sorts before, with or after Item2.
using TLVCompare = std::function<int(TListItem* Item1, TListItem* Item2, intptr_t Data)>;
using TLVEditingEvent = std::function<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVEditedEvent = std::function<void(TObject* Sender, TListItem* Item, String& S)>;

// Items shown as large icons, small icons, a list of columns or a report with column headers. A click
// selects the item under the pointer (and toggles its check box when on it), then notifies the list
// with CN_NOTIFY (NM_CLICK, NM_RCLICK, NM_DBLCLK); a click on a column header notifies LVN_COLUMNCLICK,
// which the list turns into ColClick. Arrow, page, Home and End keys move the selection; Space toggles
// the check box of the focused item.
class TCustomListView : public TCustomScrollView {
public:
    explicit TCustomListView(TComponent* AOwner);
    ~TCustomListView() override;

    TListItems* Items() const { return items_; }
    void SetItems(TListItems* items) { items_->Assign(items); }
    TListColumns* Columns() const { return columns_; }
    void SetColumns(TListColumns* columns) { columns_->Assign(columns); }
    TListColumn* Column(int index) const { return columns_->Items(index); }
    // The first selected item; nullptr when none.
    TListItem* Selected() const;
    // Makes item the only selected one (nullptr: none).
    void SetSelected(TListItem* item);
    TListItem* ItemFocused() const { return focused_; }
    void SetItemFocused(TListItem* item);
    int SelCount() const;
    // The item whose picture, check box or caption lies at a client point; nullptr when none.
    TListItem* GetItemAt(int x, int y);
    TListItem* TopItem();
    // Where an item lies in the client area.
    TRect ItemRect(const TListItem* item);
    // Sorts the items by compare (empty: OnCompare, else the captions without regard to case). Does
    // nothing, and answers false, while the list has no window.
    bool CustomSort(const TLVCompare& compare, intptr_t data);
    bool AlphaSort() { return CustomSort(nullptr, 0); }
    // Opens the editor on an item's caption; false when the list is read-only or refuses.
    bool EditCaption(TListItem* item);
    bool IsEditing() const { return editor_ && editor_->Editing(); }

    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle style);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool v);
    bool ShowColumnHeaders() const { return showColumnHeaders_; }
    void SetShowColumnHeaders(bool v);
    // Ctrl+click adds or removes an item, Shift+click selects a range.
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    bool ColumnClick() const { return columnClick_; }
    void SetColumnClick(bool v) { columnClick_ = v; }
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool v) { hotTrack_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    TCustomImageList* LargeImages() const { return largeImages_; }
    void SetLargeImages(TCustomImageList* images);
    TCustomImageList* SmallImages() const { return smallImages_; }
    void SetSmallImages(TCustomImageList* images);

    const TLVColumnClickEvent& OnColumnClick() const { return onColumnClick_; }
    void SetOnColumnClick(TLVColumnClickEvent e) { onColumnClick_ = std::move(e); }
    const TLVSelectItemEvent& OnSelectItem() const { return onSelectItem_; }
    void SetOnSelectItem(TLVSelectItemEvent e) { onSelectItem_ = std::move(e); }
    const TLVChangeEvent& OnChange() const { return onChange_; }
    void SetOnChange(TLVChangeEvent e) { onChange_ = std::move(e); }
    const TLVCompareEvent& OnCompare() const { return onCompare_; }
    void SetOnCompare(TLVCompareEvent e) { onCompare_ = std::move(e); }
    const TLVEditingEvent& OnEditing() const { return onEditing_; }
    void SetOnEditing(TLVEditingEvent e) { onEditing_ = std::move(e); }
    const TLVEditedEvent& OnEdited() const { return onEdited_; }
    void SetOnEdited(TLVEditedEvent e) { onEdited_ = std::move(e); }

    void Notification(TComponent* component, TOperation operation) override;

protected:
    // Creates each new item of Items; a derived list returns an item of its own class.
    virtual TListItem* CreateListItem();
    // A column header was clicked; raises OnColumnClick.
    virtual void ColClick(TListColumn* column);
    // Notifications of the native list: LVN_COLUMNCLICK becomes ColClick.
    virtual void CNNotify(TMessage& m);
    virtual void Change(TListItem* item, TItemChange change);
    void Dispatch(TMessage& m) override;
    // The native list: selection, check boxes, header clicks, keys and the notifications they send.
    void DefaultHandler(TMessage& m) override;
    void Paint() override;
    void Measure(TSize client, TScrollMetrics& horz, TScrollMetrics& vert) override;
    void CMMouseLeave(TMessage& m) override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumns;
    struct Layout;
    // Where an item lies and its check box, picture and caption, in client coordinates.
    struct Parts {
        TRect cell, check, picture, label;
    };
    Layout GetLayout(TSize client);
    Layout CurrentLayout();
    int ItemExtent(TListItem* item, const Layout& layout);
    TRect CellOf(const Layout& layout, int index);
    Parts PartsOf(const Layout& layout, int index);
    int ColumnsWidth() const;
    int HeaderHeight();
    int ColumnAt(int x);
    void PaintHeader(TCanvas* c, const Layout& layout);
    void PaintItem(TCanvas* c, const Layout& layout, int index);
    void ContentChanged();
    // An item's look changed; the repaint waits for EndUpdate, which lays the list out anew.
    void ItemRepainted();
    void ItemDeleting(TListItem* item);
    void SelectItem(TListItem* item, bool selected);
    // Selects item alone, or with extend the items from the anchor to it.
    void SelectOnly(TListItem* item, bool extend = false);
    void MoveFocus(int index, bool extend);
    void ScrollItemInView(int index);
    void Notify(int32_t code, int item = -1, int subItem = 0);
    void MouseDownNative(TPoint p, TMouseButton button, TShiftState shift);
    void KeyDownNative(uint16_t key, TShiftState shift);
    TCustomImageList* ItemImages() const;

    TListItems* items_;
    TListColumns* columns_;
    TListItem* focused_ = nullptr;
    TListItem* hot_ = nullptr;
    TListItem* anchor_ = nullptr;  // where a Shift range starts
    TViewStyle viewStyle_ = vsIcon;
    bool checkboxes_ = false, showColumnHeaders_ = true, columnClick_ = true, hotTrack_ = false, readOnly_ = false,
         hideSelection_ = true, multiSelect_ = false;
    int pressedColumn_ = -1;
    bool headerDown_ = false;  // a press on the header is being held
    TCustomImageList* largeImages_ = nullptr;
    TCustomImageList* smallImages_ = nullptr;
    TLVColumnClickEvent onColumnClick_;
    TLVSelectItemEvent onSelectItem_;
    TLVChangeEvent onChange_;
    TLVCompareEvent onCompare_;
    TLVEditingEvent onEditing_;
    TLVEditedEvent onEdited_;
    TLabelEditor* editor_ = nullptr;
};

// A list of items with icons, in icon, list or report style.
class TListView : public TCustomListView {
public:
    using TCustomListView::TCustomListView;
};

// ---- page control ----------------------------------------------------------------------------

class TPageControl;
struct THintInfo;

// One page of a page control; its caption is the page's tab.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* control);
    int PageIndex() const;
    void SetPageIndex(int index);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    // Where the page's tab lies among the visible tabs; -1 when hidden.
    int TabIndex() const;

protected:
    void CMTextChanged(TMessage& m) override;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// Pages with tabs along the top. Clicking a tab, Left and Right on the focused control, or Ctrl+Tab
// switch pages, raising OnChanging and OnChange; when the focus was in the old page, or on the control
// for a click or Ctrl+Tab, it moves to the new page, whose OnEnter runs. The arrow keys leave the
// focus on the tab strip, so the next arrow switches again.
class TPageControl : public TCustomControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return int(pages_.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }
    void SetActivePageIndex(int index);
    // The next (or previous) page with a visible tab after current, wrapping round.
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    void SelectNextPage(bool goForward);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool v);
    // Where a page's tab lies; empty for a hidden tab or one scrolled out of sight.
    TRect TabRect(const TTabSheet* page);
    // The area the pages fill.
    TRect DisplayRect();

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }
    const TTabChangingEvent& OnChanging() const { return onChanging_; }
    void SetOnChanging(TTabChangingEvent e) { onChanging_ = std::move(e); }

protected:
    virtual bool CanChange();
    virtual void Change();
    void Paint() override;
    void AlignControls(TControl* control, TRect& rect) override;
    void Dispatch(TMessage& m) override;
    void DefaultHandler(TMessage& m) override;
    void CMDialogKey(TMessage& m) override;
    void CMMouseLeave(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void MovePage(TTabSheet* page, int index);
    void ChangeActivePage(TTabSheet* page, bool enterFromStrip = true);
    // A page chosen by the user: asks OnChanging, switches, moves the focus, raises OnChange.
    void UserSelect(TTabSheet* page, bool enterFromStrip = true);
    void TabsChanged();
    // Tab sizes are measured once and kept until a caption, the set of tabs or the font changes.
    void MeasureTabs();
    int TabHeight();
    int TabWidth(TTabSheet* page);
    bool TabsOverflow();
    TRect ScrollerRect();
    TTabSheet* TabAt(TPoint p);
    void CMHintShow(THintInfo& info);

    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
    TTabSheet* hot_ = nullptr;
    int firstTab_ = 0;  // the first tab shown when they do not all fit
    bool hotTrack_ = false;
    std::vector<int> tabWidths_;  // of pages_, in order; empty until measured
    int tabHeight_ = 0;
    TNotifyEvent onChange_;
    TTabChangingEvent onChanging_;
};
