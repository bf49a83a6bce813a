// The list view: its columns, items, the item list and the view.
#include "ui/ComCtrls.h"

#include <algorithm>
#include "ui/ComCtrlsHelpers.h"
#include "ui/Look.h"

using comctrls_detail::ClippedText;
using comctrls_detail::FillBox;
using comctrls_detail::FindByLetter;
using comctrls_detail::MousePos;

namespace {

// A check box sits inset in the state image's 16-pixel room as the native control draws it, clear of the
// list's border; its room is followed by a gap before the picture or the text.
constexpr int CheckInset = 4, CheckRoom = 18;

// Streams of the form-file data of tree and list items: 32-bit integers and counted strings.
void WriteInt(TStream* s, int32_t v) { s->WriteBuffer(&v, sizeof v); }

// Reads back the four bytes WriteInt wrote, in the same machine byte order, so the data moves only
// between machines that share that order.
int32_t ReadInt(TStream* s) {
    int32_t v = 0;
    s->ReadBuffer(&v, sizeof v);
    return v;
}

// The count comes first and the bytes follow without a terminator; an empty string writes only a
// count of 0, which ReadText turns back into an empty string.
void WriteText(TStream* s, const String& text) {
    WriteInt(s, int32_t(text.size()));
    if (!text.empty()) s->WriteBuffer(text.data(), int32_t(text.size()));
}

// The count is checked against the bytes left in the stream before anything is allocated, so a
// negative or oversized count raises EReadError instead. For example, with Size 100, Position 96
// and a count of 10, only 4 bytes remain and the read fails.
String ReadText(TStream* s) {
    int32_t n = ReadInt(s);
    if (n < 0 || n > s->Size() - s->Position()) throw EReadError(ResStr::ReadError);
    String text(size_t(n), '\0');
    if (n) s->ReadBuffer(text.data(), n);
    return text;
}

}  // namespace

// ---- TListColumn and TListColumns ------------------------------------------------------------

TListColumn::TListColumn(TCollection* collection) : TCollectionItem(collection) {
    // The collection heard of the item from its base constructor; now it is a whole column.
    Changed(false);
}

// Each column setter ends with Changed(false) so the owning collection can bring the view up to
// date with the new caption, width or alignment.
void TListColumn::SetCaption(const String& caption) {
    caption_ = caption;
    Changed(false);
}

void TListColumn::SetWidth(int width) {
    // Values below -2 are raised to -2, so -5 behaves as -2 and fits both the caption and the
    // cells. Any value from 0 up is a fixed width in pixels.
    width_ = std::max(width, -2);  // -1 and -2 ask for a width that fits the text; they read back as set
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed(false);
}

// Copies the three fields directly and reports one change at the end rather than one per field. A
// source that is not a column goes to the base class.
void TListColumn::Assign(TPersistent* source) {
    auto* column = dynamic_cast<TListColumn*>(source);
    if (!column) return TCollectionItem::Assign(source);
    caption_ = column->caption_, width_ = column->width_, alignment_ = column->alignment_;
    Changed(false);
}

// owner_ is kept so that Update can reach the view's ContentChanged.
TListColumns::TListColumns(TCustomListView* owner) : TCollection(NewCollectionItem<TListColumn>, owner), owner_(owner) {}

// TListColumns::Update waits until every item in the collection is really a TListColumn, so a
// half-built column is never measured by ShownWidth.
void TListColumns::Update(TCollectionItem*) {
    // An item announces itself from its base constructor, before it is a column: wait for it.
    for (int i = 0; i < Count(); ++i)
        if (!dynamic_cast<TListColumn*>(TCollection::Items(i))) return;
    owner_->ContentChanged();
}

// ---- TListItem -------------------------------------------------------------------------------

TListItem::TListItem(TListItems* owner) : owner_(owner) {
    // Changing any sub-item can change column widths, so the whole view is laid out again rather
    // than only repainted.
    subItems_.SetOnChange([this](TObject*) { ListView()->ContentChanged(); });
}

// The callback is cleared before the member is destroyed, so tearing down the strings cannot call
// back into the view through this item.
TListItem::~TListItem() { subItems_.SetOnChange(nullptr); }

TCustomListView* TListItem::ListView() const { return owner_->Owner(); }

// An unchanged caption returns early, with no OnChange and no new layout. A real change needs
// ContentChanged because the caption feeds ItemExtent and ShownWidth.
void TListItem::SetCaption(const String& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    ListView()->Change(this, ctText);
    ListView()->ContentChanged();
}

// The check state changes no geometry, so a repaint is enough after OnChange.
void TListItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    ListView()->Change(this, ctState);
    ListView()->ItemRepainted();
}

bool TListItem::Selected() const { return selected_; }
// Selection goes through the view so that its single-select rule and OnSelectItem apply.
void TListItem::SetSelected(bool v) { ListView()->SelectItem(this, v); }
// Focus is held on the view as one pointer, so at most one item is focused at a time.
bool TListItem::Focused() const { return ListView()->focused_ == this; }

// SetFocused(false) clears the view's focus only if this item holds it; on any other item it does
// nothing.
void TListItem::SetFocused(bool v) {
    if (v) ListView()->SetItemFocused(this);
    else if (Focused()) ListView()->SetItemFocused(nullptr);
}

// Unlike the caption and check setters, this setter has no equality test, so it always raises
// OnChange and repaints.
void TListItem::SetImageIndex(int index) {
    imageIndex_ = index;
    ListView()->Change(this, ctImage);
    ListView()->ItemRepainted();
}

// Index is a linear search of the owner's list, so it costs time in proportion to the item count.
int TListItem::Index() const { return owner_->IndexOf(this); }
// Delete frees this object, so the item must not be used after the call.
void TListItem::Delete() { owner_->Delete(Index()); }
void TListItem::MakeVisible() { ListView()->ScrollItemInView(Index()); }

// The setters are used so that OnChange fires and the view updates; data_ is copied directly.
// Selection and focus are not copied.
void TListItem::Assign(TPersistent* source) {
    auto* item = dynamic_cast<TListItem*>(source);
    if (!item) return TPersistent::Assign(source);
    SetCaption(item->caption_);
    SetChecked(item->checked_);
    subItems_.Assign(&item->subItems_);
    data_ = item->data_;
    SetImageIndex(item->imageIndex_);
}

// ---- TListItems ------------------------------------------------------------------------------

TListItems::TListItems(TCustomListView* owner) : owner_(owner) {}

// The list owns its items and frees every one of them here.
TListItems::~TListItems() {
    for (TListItem* item : items_) delete item;
}

TListItem* TListItems::Add() { return Insert(Count()); }

// index may equal Count, which appends. The item comes from the view's CreateListItem, so it is
// bound to this list.
TListItem* TListItems::Insert(int index) {
    if (index < 0 || index > Count()) ListIndexError(index);
    TListItem* item = owner_->CreateListItem();
    items_.insert(items_.begin() + index, item);
    Changed();
    return item;
}

// The view is told before the item is erased and freed, so it can drop its anchor, focus, hot and
// editor links while the pointer is still valid.
void TListItems::Delete(int index) {
    TListItem* item = Item(index);
    owner_->ItemDeleting(item);
    items_.erase(items_.begin() + index);
    delete item;
    Changed();
}

// Every item is announced first. The swap then leaves items_ empty while the items are deleted, so
// anything that runs during deletion sees an empty list. There is one Changed for the whole batch.
void TListItems::Clear() {
    for (TListItem* item : items_) owner_->ItemDeleting(item);
    std::vector<TListItem*> items;
    items.swap(items_);
    for (TListItem* item : items) delete item;
    Changed();
}

TListItem* TListItems::Item(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return items_[size_t(index)];
}

// Returns -1 for an item that is not in the list.
int TListItems::IndexOf(const TListItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

// A call with no matching BeginUpdate is ignored. Only the call that brings the count back to 0
// runs Changed.
void TListItems::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

// While updates are pending, item changes cost no layout; EndUpdate lays the view out once.
void TListItems::Changed() {
    if (updateCount_ == 0) owner_->ContentChanged();
}

// The Clear and all the Adds run inside one update, so the view is laid out once at EndUpdate.
void TListItems::Assign(TPersistent* source) {
    auto* items = dynamic_cast<TListItems*>(source);
    if (!items) return TPersistent::Assign(source);
    BeginUpdate();
    Clear();
    for (TListItem* item : items->items_) Add()->Assign(item);
    EndUpdate();
}

// Each item is written as its checked flag, image index, caption, sub-item count and then the
// sub-item texts, after a leading item count. Selection, focus and data_ are not stored.
void TListItems::WriteData(TStream* stream) {
    WriteInt(stream, Count());
    for (TListItem* item : items_) {
        WriteInt(stream, item->Checked() ? 1 : 0);
        WriteInt(stream, item->ImageIndex());
        WriteText(stream, item->Caption());
        WriteInt(stream, item->SubItems()->Count());
        for (int i = 0; i < item->SubItems()->Count(); ++i) WriteText(stream, (*item->SubItems())[i]);
    }
}

// Mirrors WriteData field for field, inside one update. Only the lowest bit of the stored flag is
// taken as the checked state.
void TListItems::ReadData(TStream* stream) {
    BeginUpdate();
    Clear();
    // A count of zero or less reads no items and leaves the list empty.
    for (int n = ReadInt(stream); n > 0; --n) {
        TListItem* item = Add();
        item->SetChecked(ReadInt(stream) & 1);
        item->SetImageIndex(ReadInt(stream));
        item->SetCaption(ReadText(stream));
        for (int subs = ReadInt(stream); subs > 0; --subs) item->SubItems()->Add(ReadText(stream));
    }
    // The layout is computed once here, after all the items have been read.
    EndUpdate();
}

// ---- TCustomListView -------------------------------------------------------------------------

namespace {

// The pixels a column takes. A Width of -1 fits the widest cell text of the column; -2 also fits
// the header caption. The stored Width keeps the request, so it reads back and streams as set.
int ShownWidth(TCustomListView* view, int index) {
    // A non-negative Width is used as it stands; only -1 and -2 measure text.
    TListColumn* column = view->Columns()->Items(index);
    if (column->Width() >= 0) return column->Width();
    TCanvas* c = view->Canvas();
    c->Font()->Assign(view->Font());
    // Width -2 starts from the caption's width, and -1 starts from 0. For example, a caption 40
    // wide and a widest cell of 60 give 60 for both.
    int widest = column->Width() == -2 ? c->TextWidth(column->Caption()) : 0;
    TListItems* items = view->Items();
    for (int i = 0; i < items->Count(); ++i) {
        TListItem* item = items->Item(i);
        TStrings* subs = item->SubItems();
        // Column 0 shows the caption and column k shows sub-item k-1. An item with too few
        // sub-items counts as empty text in that column.
        String text = index == 0 ? item->Caption() : index - 1 < subs->Count() ? (*subs)[index - 1] : String();
        widest = std::max(widest, c->TextWidth(text));
    }
    int lead = 0;  // the first column also holds the check box and the picture
    // Each call measures every item. For example, a -1 first column with widest text 60, check
    // boxes and 16-pixel small images gives 18 + 18 + 60 + 12 = 108.
    if (index == 0) lead = (view->Checkboxes() ? CheckRoom : 0) + (view->SmallImages() ? view->SmallImages()->Width() + 2 : 0);
    return lead + widest + 12;
}

}  // namespace

// Layout is rebuilt from the client size on each call, and its fields mean different things in
// each view style.
struct TCustomListView::Layout {
    TViewStyle style = vsIcon;
    TSize client;
    int textHeight = 0;
    int rowHeight = 0;  // a row of the report, list and small-icon views; a cell of the icon view
    int cellWidth = 0;  // a column of the list view; a cell of the icon views
    int perColumn = 1;  // items in one column of the list view
    int perRow = 1;     // items in one row of the icon views
    int header = 0;     // the report's column headers
    int check = 0;      // room for the check box before the picture
    int pictureWidth = 0, pictureHeight = 0;
    TCustomImageList* images = nullptr;
};

TCustomListView::TCustomListView(TComponent* AOwner)
    : TCustomScrollView(AOwner), items_(new TListItems(this)), columns_(new TListColumns(this)) {
    // The default size of a new list view is 250 by 150 pixels.
    SetBounds(0, 0, 250, 150);
}

// The pointers are cleared before deleting, so ContentChanged and ItemRepainted, which test them,
// do nothing while items and columns are torn down.
TCustomListView::~TCustomListView() {
    TListItems* items = items_;
    TListColumns* columns = columns_;
    items_ = nullptr, columns_ = nullptr;
    delete items;
    delete columns;
}

// When an image list this view uses is freed, the view drops its pointer and lays itself out
// again.
void TCustomListView::Notification(TComponent* component, TOperation operation) {
    TCustomScrollView::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == largeImages_) SetLargeImages(nullptr);
    if (component == smallImages_) SetSmallImages(nullptr);
}

TListItem* TCustomListView::CreateListItem() { return new TListItem(items_); }

// Both lists must exist; during construction and destruction one of them may be null.
void TCustomListView::ContentChanged() {
    // Between BeginUpdate and EndUpdate items come and change without a new layout each time.
    if (items_ && columns_ && items_->updateCount_ == 0) UpdateScrollBars();
}

// A repaint is skipped while an update is pending; EndUpdate's layout covers it.
void TCustomListView::ItemRepainted() {
    if (items_ && items_->updateCount_ == 0) Invalidate();
}

// Any edit in progress is abandoned without accepting it, so its callback never sets the caption
// of a freed item. Each stored pointer to the item is cleared.
void TCustomListView::ItemDeleting(TListItem* item) {
    if (editor_) editor_->CancelLater(), editor_->Finish(false);
    if (anchor_ == item) anchor_ = nullptr;
    if (focused_ == item) focused_ = nullptr;
    if (hot_ == item) hot_ = nullptr;
}

// Scroll positions count rows, columns or pixels depending on the style, so both are reset to 0
// before the new layout.
void TCustomListView::SetViewStyle(TViewStyle style) {
    if (style == viewStyle_) return;
    viewStyle_ = style;
    SetScrollPos(true, 0);
    SetScrollPos(false, 0);
    ContentChanged();
}

void TCustomListView::SetCheckboxes(bool v) {
    checkboxes_ = v;
    ContentChanged();
}

void TCustomListView::SetShowColumnHeaders(bool v) {
    showColumnHeaders_ = v;
    ContentChanged();
}

void TCustomListView::SetHideSelection(bool v) {
    hideSelection_ = v;
    Invalidate();
}

// FreeNotification makes Notification clear this pointer if the image list is freed first.
void TCustomListView::SetLargeImages(TCustomImageList* images) {
    largeImages_ = images;
    if (images) FreeNotification(images);
    ContentChanged();
}

void TCustomListView::SetSmallImages(TCustomImageList* images) {
    smallImages_ = images;
    if (images) FreeNotification(images);
    ContentChanged();
}

// The icon view draws large images, and the other views draw small ones.
TCustomImageList* TCustomListView::ItemImages() const { return viewStyle_ == vsIcon ? largeImages_ : smallImages_; }

// Returns the first selected item in list order, or null when none is selected.
TListItem* TCustomListView::Selected() const {
    for (TListItem* item : items_->items_)
        if (item->selected_) return item;
    return nullptr;
}

void TCustomListView::SetSelected(TListItem* item) { SelectOnly(item); }

int TCustomListView::SelCount() const {
    return int(std::count_if(items_->items_.begin(), items_->items_.end(), [](TListItem* i) { return i->selected_; }));
}

// Turning multi-select off keeps only the first selected item.
void TCustomListView::SetMultiSelect(bool v) {
    multiSelect_ = v;
    if (!v) SelectOnly(Selected());
}

void TCustomListView::SetItemFocused(TListItem* item) {
    focused_ = item;
    Invalidate();
}

// In single-select mode the others are cleared first, through a copy of the list so that event
// handlers may change it. The first item selected also becomes the anchor if there is none.
void TCustomListView::SelectItem(TListItem* item, bool selected) {
    if (item->selected_ == selected) return;
    if (selected && !multiSelect_)
        for (TListItem* other : std::vector<TListItem*>(items_->items_))
            if (other != item) SelectItem(other, false);
    item->selected_ = selected;
    if (selected && !anchor_) anchor_ = item;
    Invalidate();
    Change(item, ctState);
    if (onSelectItem_) onSelectItem_(this, item, selected);
}

// When extending with multi-select, the range runs from the anchor to item. For example, anchor 2
// and item 5 select 2 to 5 and clear the rest. A plain call moves the anchor to item, which may be
// null.
void TCustomListView::SelectOnly(TListItem* item, bool extend) {
    int from = -1, to = -1;
    if (item && extend && multiSelect_ && anchor_) {
        from = std::min(anchor_->Index(), item->Index());
        to = std::max(anchor_->Index(), item->Index());
    }
    if (!extend) anchor_ = item;
    for (TListItem* other : std::vector<TListItem*>(items_->items_)) {
        // An item that event handlers have already removed gives -1 and is skipped.
        int i = items_->IndexOf(other);
        if (i >= 0 && other != item && !(i >= from && i <= to)) SelectItem(other, false);
    }
    // With no range, from and to are -1, so the loop starts at 0 and runs no steps.
    for (int i = std::max(from, 0); i <= to; ++i) SelectItem(items_->Item(i), true);
    if (item) SelectItem(item, true);
}

void TCustomListView::Change(TListItem* item, TItemChange change) {
    if (onChange_) onChange_(this, item, change);
}

int TCustomListView::ColumnsWidth() const {
    int width = 0;
    for (int i = 0; i < columns_->Count(); ++i) width += ShownWidth(const_cast<TCustomListView*>(this), i);
    return width;
}

// The header height is the text height plus 6 pixels.
int TCustomListView::HeaderHeight() { return TextHeight() + 6; }

// The item's width in the list and small-icon views is 2 + check room + picture and a 2-pixel gap
// + caption + 4.
int TCustomListView::ItemExtent(TListItem* item, const Layout& layout) {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    return 2 + layout.check + (layout.pictureWidth ? layout.pictureWidth + 2 : 0) + c->TextWidth(item->Caption()) + 4;
}

// For the icon view the cell is at least 75 pixels wide. For example, 32-pixel images and 13-pixel
// text give a cell of max(75, 48) = 75 by 32 + 26 + 12 = 70, and a 300-pixel client holds 4 per
// row.
TCustomListView::Layout TCustomListView::GetLayout(TSize client) {
    Layout l;
    l.style = viewStyle_;
    l.client = client;
    l.textHeight = TextHeight();
    l.images = ItemImages();
    l.pictureWidth = l.images ? l.images->Width() : 0;
    l.pictureHeight = l.images ? l.images->Height() : 0;
    if (viewStyle_ == vsIcon) {
        int icon = l.images ? l.pictureHeight : 32;
        l.cellWidth = std::max(75, (l.images ? l.pictureWidth : 32) + 16);
        l.rowHeight = icon + 2 * l.textHeight + 12;
        l.perRow = std::max(1, client.cx / l.cellWidth);
        return l;
    }
    l.check = checkboxes_ ? CheckRoom : 0;
    // A row is tall enough for the text plus 4, a 16-pixel check box and the picture plus 2,
    // whichever is largest.
    l.rowHeight = std::max({l.textHeight + 4, checkboxes_ ? 16 : 0, l.pictureHeight + 2});
    if (viewStyle_ == vsReport) {
        l.header = showColumnHeaders_ ? HeaderHeight() : 0;
        return l;
    }
    int widest = 0;
    for (TListItem* item : items_->items_) widest = std::max(widest, ItemExtent(item, l));
    // The list and small-icon cells share the widest item's extent plus 8, and are never under 24
    // pixels.
    l.cellWidth = std::max(widest + 8, 24);
    // The list view fills columns downward, and the small-icon view fills rows across.
    if (viewStyle_ == vsList) l.perColumn = std::max(1, client.cy / l.rowHeight);
    else l.perRow = std::max(1, client.cx / l.cellWidth);
    return l;
}

TCustomListView::Layout TCustomListView::CurrentLayout() {
    TRect r = ClientRect();
    return GetLayout({r.Width(), r.Height()});
}

// In the report, vertical scrolling counts rows and horizontal scrolling counts pixels in steps of
// 8. The list scrolls sideways by columns, for example 25 items at 10 per column make 3. The icon
// views scroll down by rows.
void TCustomListView::Measure(TSize client, TScrollMetrics& horz, TScrollMetrics& vert) {
    Layout l = GetLayout(client);
    int n = items_->Count();
    horz = vert = TScrollMetrics{};
    switch (viewStyle_) {
        case vsReport:
            // The count of fitting rows never goes below 0, even when the client is shorter than
            // the header.
            vert = {n, std::max(0, (client.cy - l.header) / l.rowHeight), 1};
            horz = {ColumnsWidth(), client.cx, 8};
            break;
        case vsList: horz = {(n + l.perColumn - 1) / l.perColumn, client.cx / l.cellWidth, 1}; break;
        default: vert = {(n + l.perRow - 1) / l.perRow, client.cy / l.rowHeight, 1}; break;
    }
}

// The scroll units match Measure. For example, in the list with 10 per column, item 23 at
// horizontal position 1 sits in screen column 1, at row 3.
TRect TCustomListView::CellOf(const Layout& l, int index) {
    int vpos = ScrollPos(true), hpos = ScrollPos(false);
    switch (l.style) {
        case vsReport: {
            int y = l.header + (index - vpos) * l.rowHeight;
            // A report row is at least as wide as the client, so the selection band reaches the
            // right edge.
            return Rect(-hpos, y, std::max(ColumnsWidth(), l.client.cx) - hpos, y + l.rowHeight);
        }
        case vsList:
            return Bounds((index / l.perColumn - hpos) * l.cellWidth, (index % l.perColumn) * l.rowHeight, l.cellWidth,
                          l.rowHeight);
        default:
            return Bounds((index % l.perRow) * l.cellWidth, (index / l.perRow - vpos) * l.rowHeight, l.cellWidth,
                          l.rowHeight);
    }
}

// In the icon view the picture is centred at the top, the check box sits left of it and the label
// below is up to two lines. The other views lay out check, picture and label in a line.
TCustomListView::Parts TCustomListView::PartsOf(const Layout& l, int index) {
    Parts p;
    p.cell = CellOf(l, index);
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    const String& caption = items_->Item(index)->Caption();
    if (l.style == vsIcon) {
        int w = l.images ? l.pictureWidth : 32, h = l.images ? l.pictureHeight : 32;
        p.picture = Bounds(p.cell.Left + (l.cellWidth - w) / 2, p.cell.Top + 3, w, h);
        p.check = Bounds(p.picture.Left - 15, p.cell.Top + 3, 13, 13);
        TRect text = Rect(0, 0, l.cellWidth - 6, 0);
        // DT_CALCRECT only measures the wrapped caption within the cell width; nothing is drawn.
        c->DrawText(caption, text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        int tw = std::min(text.Width(), l.cellWidth - 6) + 4, th = std::min(text.Height(), 2 * l.textHeight);
        p.label = Bounds(p.cell.Left + (l.cellWidth - tw) / 2, p.picture.Bottom + 3, tw, th + 1);
        return p;
    }
    int x = p.cell.Left + 2;
    // The check rectangle is set even without check boxes; callers test checkboxes_ before using
    // it.
    p.check = Bounds(p.cell.Left + CheckInset, p.cell.Top + (l.rowHeight - 13) / 2, 13, 13);
    x += l.check;
    p.picture = Bounds(x, p.cell.Top + (l.rowHeight - l.pictureHeight) / 2, l.pictureWidth, l.pictureHeight);
    if (l.pictureWidth) x += l.pictureWidth + 2;
    int right = x + c->TextWidth(caption) + 4;
    // In the report the label never runs past the first column.
    if (l.style == vsReport && columns_->Count()) right = std::min(right, p.cell.Left + ShownWidth(this, 0));
    p.label = Rect(x, p.cell.Top, right, p.cell.Bottom);
    return p;
}

TRect TCustomListView::ItemRect(const TListItem* item) {
    int index = items_->IndexOf(item);
    return index < 0 ? TRect{} : PartsOf(CurrentLayout(), index).cell;
}

// A report row is hit anywhere within its first column. In the other views only the check box,
// picture or label counts, so the empty space of a cell misses.
TListItem* TCustomListView::GetItemAt(int x, int y) {
    Layout l = CurrentLayout();
    TPoint p{x, y};
    if (l.style == vsReport && y < l.header) return nullptr;
    for (int i = 0; i < items_->Count(); ++i) {
        // The cell is cheap; the parts measure the caption, so only the cell under the point gets them.
        if (!CellOf(l, i).Contains(p)) continue;
        Parts parts = PartsOf(l, i);
        if (l.style == vsReport) {
            int first = columns_->Count() ? ShownWidth(this, 0) : parts.cell.Width();
            return x < parts.cell.Left + first ? items_->Item(i) : nullptr;
        }
        bool onCheck = checkboxes_ && parts.check.Contains(p);
        if (onCheck || parts.picture.Contains(p) || parts.label.Contains(p)) return items_->Item(i);
    }
    return nullptr;
}

// Returns the first item at the current scroll position, clamped to the last item.
TListItem* TCustomListView::TopItem() {
    if (items_->Count() == 0) return nullptr;
    Layout l = CurrentLayout();
    int index = l.style == vsList ? ScrollPos(false) * l.perColumn
              : l.style == vsReport ? ScrollPos(true) : ScrollPos(true) * l.perRow;
    return items_->Item(std::min(index, items_->Count() - 1));
}

// x is moved into content coordinates. Points past the last column return -1.
int TCustomListView::ColumnAt(int x) {
    x += ScrollPos(false);
    for (int i = 0, left = 0; i < columns_->Count(); ++i) {
        left += ShownWidth(this, i);
        if (x < left) return i;
    }
    return -1;
}

// The item's row or column is scrolled into view, in the same units that Measure uses.
void TCustomListView::ScrollItemInView(int index) {
    Layout l = CurrentLayout();
    switch (l.style) {
        case vsReport: return ScrollInView(true, index, index);
        case vsList: return ScrollInView(false, index / l.perColumn, index / l.perColumn);
        default: return ScrollInView(true, index / l.perRow, index / l.perRow);
    }
}

// Sorting needs a window handle and returns false without one. With no comparison given, OnCompare
// decides, or else a case-insensitive caption order; data is passed to OnCompare narrowed to int.
bool TCustomListView::CustomSort(const TLVCompare& compare, intptr_t data) {
    if (!HandleAllocated()) return false;
    TLVCompare order = compare;
    if (!order) {
        order = [this](TListItem* a, TListItem* b, intptr_t d) {
            int result = 0;
            if (onCompare_) onCompare_(this, a, b, int(d), result);
            else result = AnsiCompareText(a->Caption(), b->Caption());
            return result;
        };
    }
    // A stable merge: items that compare equal keep their order, and a careless comparison cannot
    // lead the sort out of the list.
    std::stable_sort(items_->items_.begin(), items_->items_.end(),
                     [&](TListItem* a, TListItem* b) { return order(a, b, data) < 0; });
    // Items keep their selection and focus as they move; only positions and layout change.
    ContentChanged();
    return true;
}

// Editing is refused when the view is read-only, the item is null or OnEditing vetoes it. The item
// is scrolled into view before its label is measured, so the rectangle is in client coordinates.
bool TCustomListView::EditCaption(TListItem* item) {
    if (readOnly_ || !item) return false;
    bool allow = true;
    if (onEditing_) onEditing_(this, item, allow);
    if (!allow) return false;
    item->MakeVisible();
    if (!editor_) editor_ = new TLabelEditor(this);
    TRect r = PartsOf(CurrentLayout(), item->Index()).label;
    // The edit box is 24 pixels wider than the label, at least 64 wide, and no wider than the
    // client. For example, a label from 10 to 50 gives a box from 9 to 74.
    r = Rect(r.Left - 1, r.Top, std::min(std::max(r.Right + 24, r.Left + 64), ClientWidth()), r.Bottom + 2);
    // A cancelled edit changes nothing. OnEdited may rewrite the text before it becomes the
    // caption.
    editor_->Start(r, item->Caption(), [this, item](bool accept, const String& text) {
        if (!accept) return;
        String s = text;
        if (onEdited_) onEdited_(this, item, s);
        item->SetCaption(s);
    });
    return true;
}

// The header starts at minus the horizontal scroll, so it moves with the columns. A blank face
// fills any room right of the last column.
void TCustomListView::PaintHeader(TCanvas* c, const Layout& l) {
    int x = -ScrollPos(false);
    for (int i = 0; i < columns_->Count(); ++i) {
        TListColumn* column = columns_->Items(i);
        TRect face = DrawButtonFace(c, Rect(x, 0, x + ShownWidth(this, i), l.header), i == pressedColumn_, false);
        c->Font()->Assign(Font());
        int tw = c->TextWidth(column->Caption());
        int tx = column->Alignment() == taRightJustify ? face.Right - 6 - tw
               : column->Alignment() == taCenter ? (face.Left + face.Right - tw) / 2 : face.Left + 4;
        ClippedText(c, Rect(face.Left + 2, face.Top, face.Right - 2, face.Bottom), tx, column->Caption(), clBtnText);
        x += ShownWidth(this, i);
    }
    if (x < l.client.cx) DrawButtonFace(c, Rect(x, 0, l.client.cx + 2, l.header), false, false);
}

void TCustomListView::PaintItem(TCanvas* c, const Layout& l, int index) {
    // Items out of sight cost no text measuring: long lists paint as fast as short ones.
    if (IntersectRect(CellOf(l, index), Rect(0, l.header, l.client.cx, l.client.cy)).IsEmpty()) return;
    Parts parts = PartsOf(l, index);
    TListItem* item = items_->Item(index);
    if (checkboxes_) DrawCheckBox(c, parts.check.Left, parts.check.Top, item->Checked(), Enabled(), !Ctl3D());
    if (l.images) l.images->Draw(c, parts.picture.Left, parts.picture.Top, item->ImageIndex());
    // Selection shows while the control has focus, or always if HideSelection is off. An unfocused
    // selection uses the button-face colours.
    bool focused = Focused(), shown = item->selected_ && (focused || !hideSelection_);
    c->Font()->Assign(Font());
    TColor text = Enabled() ? Font()->Color() : clGrayText;
    if (shown) {
        FillBox(c, parts.label, focused ? clHighlight : clBtnFace);
        text = focused ? clHighlightText : clBtnText;
    } else if (hotTrack_ && item == hot_) {
        c->Font()->SetStyle(TFontStyles{fsUnderline});
        text = clHighlight;
    }
    if (l.style == vsIcon) {
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetColor(text);
        TRect r = Rect(parts.label.Left + 2, parts.label.Top, parts.label.Right - 2, parts.label.Bottom);
        c->DrawText(item->Caption(), r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    } else {
        ClippedText(c, parts.label, parts.label.Left + 2, item->Caption(), text);
    }
    if (item == focused_ && focused) DrawFocusRect(c, parts.label);
    if (l.style != vsReport) return;
    c->Font()->Assign(Font());
    // Sub-items start after the first column, which the caption occupies.
    int x = parts.cell.Left + (columns_->Count() ? ShownWidth(this, 0) : 0);
    for (int col = 1; col < columns_->Count(); ++col) {
        TListColumn* column = columns_->Items(col);
        String sub = col - 1 < item->SubItems()->Count() ? (*item->SubItems())[col - 1] : String();
        TRect cell = Rect(x + 2, parts.cell.Top, x + ShownWidth(this, col) - 2, parts.cell.Bottom);
        int tw = c->TextWidth(sub);
        int tx = column->Alignment() == taRightJustify ? cell.Right - 4 - tw
               : column->Alignment() == taCenter ? (cell.Left + cell.Right - tw) / 2 : cell.Left + 4;
        ClippedText(c, cell, tx, sub, Enabled() ? Font()->Color() : clGrayText);
        x += ShownWidth(this, col);
    }
}

// Items are painted first and the header last, so rows scrolled under it are covered.
void TCustomListView::Paint() {
    TCanvas* c = Canvas();
    Layout l = CurrentLayout();
    for (int i = 0; i < items_->Count(); ++i) PaintItem(c, l, i);
    if (l.header) PaintHeader(c, l);
}

// The notice goes through Perform to CNNotify, which acts only on column clicks. hwndFrom is null
// when no handle exists.
void TCustomListView::Notify(int32_t code, int item, int subItem) {
    NMLISTVIEW nm;
    nm.hdr.hwndFrom = HandleAllocated() ? Handle() : nullptr;
    nm.hdr.code = code;
    nm.iItem = item;
    nm.iSubItem = subItem;
    Perform(CN_NOTIFY, 0, intptr_t(&nm));
}

void TCustomListView::Dispatch(TMessage& m) {
    if (m.Msg == CN_NOTIFY) return CNNotify(m);
    TCustomScrollView::Dispatch(m);
}

void TCustomListView::CNNotify(TMessage& m) {
    auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
    if (!hdr || hdr->code != LVN_COLUMNCLICK) return;
    int column = reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem;
    if (column >= 0 && column < columns_->Count()) ColClick(columns_->Items(column));
}

void TCustomListView::ColClick(TListColumn* column) {
    if (onColumnClick_) onColumnClick_(this, column);
}

// Keyboard moves and plain clicks focus, select (a range when extending) and scroll, in that
// order.
void TCustomListView::MoveFocus(int index, bool extend) {
    TListItem* item = items_->Item(index);
    SetItemFocused(item);
    SelectOnly(item, extend);
    ScrollItemInView(index);
}

void TCustomListView::MouseDownNative(TPoint p, TMouseButton button, TShiftState shift) {
    Layout l = CurrentLayout();
    // A click in the header row never selects items. It only marks a column as pressed when
    // ColumnClick is on and the point lies on a column.
    if (l.style == vsReport && p.Y >= 0 && p.Y < l.header) {
        // The header is a window of its own: its clicks never reach the items.
        headerDown_ = button == mbLeft;
        if (headerDown_ && columnClick_ && ColumnAt(p.X) >= 0) {
            pressedColumn_ = ColumnAt(p.X);
            Invalidate();
        }
        return;
    }
    // A click on empty space leaves the selection as it was.
    TListItem* item = GetItemAt(p.X, p.Y);
    if (!item) return;
    int index = item->Index();
    // A left click on the check box toggles it, and the click then goes on to select as usual.
    if (button == mbLeft && checkboxes_ && PartsOf(l, index).check.Contains(p)) item->SetChecked(!item->Checked());
    // A click on the caption of the focused, selected item edits it, unless a double click follows.
    bool plain = button == mbLeft && !shift.Contains(ssShift) && !shift.Contains(ssCtrl);
    // The edit is only scheduled; a double click cancels it in DefaultHandler before it starts.
    if (plain && !readOnly_ && item == focused_ && item->selected_ && PartsOf(l, index).label.Contains(p)) {
        if (!editor_) editor_ = new TLabelEditor(this);
        editor_->StartLater([this, item] { EditCaption(item); });
    }
    // A Ctrl click toggles only this item and makes it the anchor for later Shift clicks.
    if (multiSelect_ && button == mbLeft && shift.Contains(ssCtrl)) {
        SetItemFocused(item);
        anchor_ = item;
        return SelectItem(item, !item->selected_);
    }
    // A right click on a selected item keeps the selection the menu is about.
    if (button == mbRight && item->selected_) return SetItemFocused(item);
    MoveFocus(index, button == mbLeft && shift.Contains(ssShift));
}

void TCustomListView::KeyDownNative(uint16_t key, TShiftState shift) {
    int n = items_->Count();
    if (n == 0) return;
    if (key == VK_SPACE) {
        if (checkboxes_ && focused_) focused_->SetChecked(!focused_->Checked());
        return;
    }
    if (key == VK_F2) {
        EditCaption(focused_);
        return;
    }
    Layout l = CurrentLayout();
    int current = focused_ ? focused_->Index() : -1;
    // rows counts the whole rows that fit below the header, at least 1.
    int rows = std::max(1, (l.client.cy - l.header) / l.rowHeight);
    // In the list view, Left and Right jump a whole column of perColumn items, and Up and Down
    // move 1. In the icon views, Left and Right move 1, and Up and Down move a row of perRow
    // items.
    int across = 0, along = 0;  // steps of the arrows: Left/Right, Up/Down
    switch (l.style) {
        case vsReport: along = 1; break;
        case vsList: across = l.perColumn, along = 1; break;
        default: across = 1, along = l.perRow; break;
    }
    int step = 0;
    switch (key) {
        case VK_UP: step = -along; break;
        case VK_DOWN: step = along; break;
        case VK_LEFT: case VK_RIGHT:
            // The report has no sideways step, so Left and Right scroll the columns by 8 pixels
            // instead.
            if (!across) return SetScrollPos(false, ScrollPos(false) + (key == VK_LEFT ? -8 : 8));
            step = key == VK_LEFT ? -across : across;
            break;
        case VK_PRIOR: case VK_NEXT: {
            // A page is what fits on screen. For example, a list with 10 per column and 3 visible
            // columns pages by 30.
            int page = l.style == vsList ? l.perColumn * std::max(1, l.client.cx / l.cellWidth)
                     : l.style == vsReport ? rows : l.perRow * std::max(1, l.client.cy / l.rowHeight);
            step = key == VK_PRIOR ? -page : page;
            break;
        }
        case VK_HOME: return MoveFocus(0, shift.Contains(ssShift));
        case VK_END: return MoveFocus(n - 1, shift.Contains(ssShift));
        default: return;
    }
    // With no focused item any key lands on item 0. Otherwise the target is clamped to the list's
    // ends.
    MoveFocus(current < 0 ? 0 : std::clamp(current + step, 0, n - 1), shift.Contains(ssShift));
}

void TCustomListView::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
        case WM_LBUTTONDOWN: return MouseDownNative(MousePos(m), mbLeft, MouseKeysToShiftState(m.WParam));
        case WM_RBUTTONDOWN: return MouseDownNative(MousePos(m), mbRight, MouseKeysToShiftState(m.WParam));
        // A double click runs the mouse-down path again and then cancels the caption edit that the
        // first click may have scheduled.
        case WM_LBUTTONDBLCLK:
            MouseDownNative(MousePos(m), mbLeft, MouseKeysToShiftState(m.WParam));
            if (editor_) editor_->CancelLater();
            if (!headerDown_) Notify(NM_DBLCLK);
            return;
        // A column click is reported only if the button comes up inside the header on the same
        // column where it went down.
        case WM_LBUTTONUP: {
            if (!headerDown_) return Notify(NM_CLICK);
            headerDown_ = false;
            int column = pressedColumn_;
            pressedColumn_ = -1;
            Invalidate();
            TPoint p = MousePos(m);
            if (column >= 0 && p.Y >= 0 && p.Y < HeaderHeight() && ColumnAt(p.X) == column)
                Notify(LVN_COLUMNCLICK, -1, column);
            return;
        }
        case WM_RBUTTONUP: return Notify(NM_RCLICK);
        case WM_MOUSEMOVE:
            if (hotTrack_) {
                TPoint p = MousePos(m);
                TListItem* item = GetItemAt(p.X, p.Y);
                // A repaint happens only when the hot item really changes.
                if (item != hot_) hot_ = item, Invalidate();
            }
            return;
        case WM_KEYDOWN: return KeyDownNative(uint16_t(m.WParam), KeyDataToShiftState(m.LParam));
        // Space is left to KeyDownNative, which toggles the check box. The search starts after the
        // focused item and wraps; with no focus it starts at item 0. For example, focus 3 of 5
        // checks 4, 0, 1, 2 and 3.
        case WM_CHAR: {
            char ch = char(m.WParam);
            if (ch == ' ' || items_->Count() == 0) return;
            int index = FindByLetter(items_->items_, focused_ ? focused_->Index() : -1, ch,
                                     [](TListItem* i) -> const String& { return i->Caption(); });
            if (index >= 0) MoveFocus(index, false);
            return;
        }
        // The control asks its dialog to pass it the arrow keys and typed characters.
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        default: return TCustomScrollView::DefaultHandler(m);
    }
}

// When the mouse leaves, the hot highlight is cleared.
void TCustomListView::CMMouseLeave(TMessage& m) {
    TCustomScrollView::CMMouseLeave(m);
    if (hot_) hot_ = nullptr, Invalidate();
}
