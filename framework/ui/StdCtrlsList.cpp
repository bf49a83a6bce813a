// The list box and the combo box, and the item store and strings they share.
#include "ui/StdCtrls.h"

#include <algorithm>
#include <cstring>
#include "ui/Look.h"
#include "ui/StdCtrlsHelpers.h"
#include "ui/WindowManager.h"

using stdctrls_detail::Fill;
using stdctrls_detail::FontHeight;
using stdctrls_detail::Inflate;
using stdctrls_detail::KeyShift;
using stdctrls_detail::MousePoint;

// ---- TListItemStore and TWindowStrings -------------------------------------------------------

int TListItemStore::SortedIndex(const String& text) const {
    // After every equal item: a new item goes last among its equals.
    return int(items_.partition_point([&](const Item& item) { return AnsiCompareText(text, item.text) >= 0; }));
}

// Searches in a ring that starts just after start, so repeated calls step through the matches; a
// start outside 0..n-1 begins at item 0. Example: n=5 and start=3 give the order 4, 0, 1, 2, 3, so
// item 3 itself is tried last. Exact mode compares whole texts with AnsiCompareText; otherwise an
// item matches when its first text.size() characters compare equal. An empty store, or an empty
// prefix outside exact mode, answers LB_ERR.
int TListItemStore::Find(int start, const String& text, bool exact) const {
    int n = Count();
    if (n == 0 || (!exact && text.empty())) return int(LB_ERR);
    int first = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        const String& item = items_[size_t(i)].text;
        bool match = exact ? AnsiCompareText(item, text) == 0
                           : item.size() >= text.size() && AnsiCompareText(item.substr(0, text.size()), text) == 0;
        if (match) return i;
    }
    return int(LB_ERR);
}

// Copies the texts in store order; DestroyWnd uses this to keep the items while the window is
// rebuilt.
std::vector<String> TListItemStore::Texts() const {
    std::vector<String> texts;
    texts.reserve(items_.size());
    items_.ForEach([&](const Item& item) { texts.push_back(item.text); });
    return texts;
}

// Inserts through the control's own add message, so sorting and index bookkeeping happen in its
// handler, and a negative answer becomes EOutOfResources. The returned index is where the item
// landed, which in a sorted control need not be Count() - 1.
int TWindowStrings::Add(const String& s) {
    intptr_t r = control_->Perform(msg_.add, 0, intptr_t(s.c_str()));
    if (r < 0) throw EOutOfResources("Unable to insert a line");
    return int(r);
}

void TWindowStrings::Insert(int index, const String& s) {
    if (control_->Perform(msg_.insert, index, intptr_t(s.c_str())) < 0) throw EOutOfResources("Unable to insert a line");
}

void TWindowStrings::Delete(int index) { control_->Perform(msg_.remove, index); }
void TWindowStrings::Clear() { control_->Perform(msg_.reset); }
int TWindowStrings::Count() const { return int(control_->Perform(msg_.count)); }
// The start of -1 makes Find begin at item 0, and the find message asks for an exact match.
int TWindowStrings::IndexOf(const String& s) const { return int(control_->Perform(msg_.find, -1, intptr_t(s.c_str()))); }

// Asks for the length first so the buffer has room for the terminating zero that getText copies,
// then trims that zero off. An invalid index gives a negative length and goes to ListIndexError
// before any copy.
String TWindowStrings::Get(int index) const {
    intptr_t length = control_->Perform(msg_.getTextLen, index);
    if (length < 0) ListIndexError(index);
    String s(size_t(length) + 1, '\0');
    control_->Perform(msg_.getText, index, intptr_t(s.data()));
    s.resize(size_t(length));
    return s;
}

void TWindowStrings::Put(int index, const String& s) {
    // Replacing an item keeps its data and the selection.
    TObject* object = GetObject(index);
    // Object and selection are read before TStrings::Put replaces the item, and both are written
    // back after it.
    intptr_t selected = control_->Perform(msg_.getSel);
    TStrings::Put(index, s);
    PutObject(index, object);
    if (selected == index) control_->Perform(msg_.setSel, index);
}

TObject* TWindowStrings::GetObject(int index) const {
    // The item's data word is the TObject pointer itself; LB_ERR marks a bad index for both kinds,
    // since StoreMessage answers LB_ERR for either.
    intptr_t data = control_->Perform(msg_.getData, index);
    if (data == LB_ERR) ListIndexError(index);
    return reinterpret_cast<TObject*>(data);
}

void TWindowStrings::PutObject(int index, TObject* object) {
    if (control_->Perform(msg_.setData, index, intptr_t(object)) == LB_ERR) ListIndexError(index);
}

namespace {
// Both tables list their messages in the field order of TWindowStrings::Messages, so the same
// TWindowStrings code drives a list box or a combo box depending on the table it is given.
const TWindowStrings::Messages listMessages{LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                            LB_GETCOUNT,   LB_GETTEXT,      LB_GETTEXTLEN,   LB_GETITEMDATA,
                                            LB_SETITEMDATA, LB_FINDSTRINGEXACT, LB_GETCURSEL, LB_SETCURSEL};
const TWindowStrings::Messages comboMessages{CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                             CB_GETCOUNT,   CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_GETITEMDATA,
                                             CB_SETITEMDATA, CB_FINDSTRINGEXACT, CB_GETCURSEL, CB_SETCURSEL};

// Answers a string-list message that a list and a combo window answer alike.
bool StoreMessage(TListItemStore& store, const TMessage& m, const TWindowStrings::Messages& msg, intptr_t& result) {
    // For these messages WParam is the item index and LParam a zero-terminated string or a
    // caller's buffer.
    int index = int(m.WParam);
    auto text = [&] { return String(reinterpret_cast<const char*>(m.LParam)); };
    // Returning false leaves the message to the caller's own switch.
    if (m.Msg == msg.count) result = store.Count();
    else if (m.Msg == msg.getTextLen) result = store.Valid(index) ? intptr_t(store[index].text.size()) : LB_ERR;
    else if (m.Msg == msg.getText) {
        if (!store.Valid(index)) result = LB_ERR;
        else {
            // Copies the text with its terminating zero into the caller's buffer, which the caller
            // sizes from getTextLen, as TWindowStrings::Get does.
            std::memcpy(reinterpret_cast<char*>(m.LParam), store[index].text.c_str(), store[index].text.size() + 1);
            result = intptr_t(store[index].text.size());
        }
    } else if (m.Msg == msg.getData) result = store.Valid(index) ? store[index].data : LB_ERR;
    else if (m.Msg == msg.setData) {
        if (store.Valid(index)) store[index].data = m.LParam;
        // setData answers 0 on success.
        result = store.Valid(index) ? 0 : LB_ERR;
    } else if (m.Msg == msg.find) result = store.Find(index, text(), true);
    else if (m.Msg == (msg.add == LB_ADDSTRING ? LB_FINDSTRING : CB_FINDSTRING)) result = store.Find(index, text(), false);
    else return false;
    return true;
}

// Keeps an index into a list right when an item is inserted before it or deleted.
void ShiftIndex(int& index, int at, bool inserted) {
    // Example: with index 3, inserting at 3 or before gives 4; deleting item 3 clears it to -1;
    // deleting item 1 gives 2. An index of -1 stays -1 in every case.
    if (index < 0) return;
    if (inserted) {
        if (index >= at) ++index;
    } else if (index == at) {
        index = -1;
    } else if (index > at) {
        --index;
    }
}
}  // namespace

// ---- TCustomListBox --------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(new TWindowStrings(this, listMessages)), canvas_(new TControlCanvas(this)), bars_(this) {
    controlStyle_ = TControlStyle{csSetCaption, csDoubleClicks, csCaptureMouse};
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetParentColor(false);
}

// items_ and canvas_ are created with new in the constructor and freed here.
TCustomListBox::~TCustomListBox() {
    delete items_;
    delete canvas_;
}

// A multiple-selection list has no single selection, so the caret index stands in for the item
// index; Perform isn't const, hence the const_cast.
int TCustomListBox::ItemIndex() const {
    auto* self = const_cast<TCustomListBox*>(this);
    return int(self->Perform(multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL));
}

// The early return skips a message when nothing would change.
void TCustomListBox::SetItemIndex(int index) {
    if (ItemIndex() == index) return;
    if (multiSelect_) Perform(LB_SETCARETINDEX, index);
    else Perform(LB_SETCURSEL, index);
}

bool TCustomListBox::Selected(int index) const {
    intptr_t r = const_cast<TCustomListBox*>(this)->Perform(LB_GETSEL, index);
    if (r == LB_ERR) ListIndexError(index);
    return r != 0;
}

void TCustomListBox::SetSelected(int index, bool v) {
    // LB_SETSEL takes the state in WParam and the item in LParam, the reverse of most item
    // messages; ListMessage reads an item of -1 as every item.
    if (Perform(LB_SETSEL, v, index) == LB_ERR) ListIndexError(index);
}

int TCustomListBox::SelCount() const { return int(const_cast<TCustomListBox*>(this)->Perform(LB_GETSELCOUNT)); }

// Selection mode and sorting are style bits read by CreateParams, so a change rebuilds the window,
// and CreateWnd refills it from the texts DestroyWnd saved.
void TCustomListBox::SetMultiSelect(bool v) {
    if (v == multiSelect_) return;
    multiSelect_ = v;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool v) {
    if (v == extendedSelect_) return;
    extendedSelect_ = v;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool v) {
    if (v == sorted_) return;
    sorted_ = v;
    RecreateWnd();
}

// Negative counts are ignored. Example: going from 2 to 3 columns only sets the column width to
// ClientWidth() / 3, while 0 to 2 or 2 to 0 toggles LBS_MULTICOLUMN and rebuilds the window.
void TCustomListBox::SetColumns(int v) {
    if (v == columns_ || v < 0) return;
    // Between several columns and one the window changes kind; otherwise only the width.
    bool recreate = (v == 0) != (columns_ == 0);
    columns_ = v;
    if (recreate) RecreateWnd();
    else if (v > 0) Perform(LB_SETCOLUMNWIDTH, ClientWidth() / v);
}

void TCustomListBox::SetItemHeight(int v) {
    // itemHeightSet_ stops WM_SETFONT from replacing an explicit height with the font's;
    // ListMessage keeps only the low byte of v.
    if (v <= 0) return;
    itemHeightSet_ = true;
    Perform(LB_SETITEMHEIGHT, 0, v);
}

void TCustomListBox::SetBorderStyle(TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    RecreateWnd();
    Invalidate();
}

TCanvas* TCustomListBox::Canvas() {
    // Attach runs before each hand-out of the canvas.
    canvas_->Attach();
    return canvas_;
}

// Scans the items from top_. With existing false, a point inside the client area but below the
// last item gives count, the position a new item would take; any point outside the client area
// gives -1.
int TCustomListBox::ItemAtPos(TPoint pos, bool existing) {
    int count = store_.Count();
    if (ClientRect().Contains(pos)) {
        for (int i = top_; i < count; ++i)
            if (ItemRect(i).Contains(pos)) return i;
        if (!existing) return count;
    }
    return -1;
}

TRect TCustomListBox::ItemRect(int index) {
    TRect r;
    Perform(LB_GETITEMRECT, index, intptr_t(&r));
    return r;
}

void TCustomListBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // LBS_NOTIFY and LBS_HASSTRINGS are always set; the other bits follow the properties, and
    // Ctl3D picks a sunken client edge over a plain border.
    params.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS;
    if (sorted_) params.Style |= LBS_SORT;
    if (multiSelect_) params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (columns_ > 0) params.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
    if (borderStyle_ == bsSingle) {
        if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
        else params.Style |= WS_BORDER;
    }
}

// Refills through LB_ADDSTRING, so a sorted list re-sorts the saved texts; saved_ is moved out and
// cleared so a later CreateWnd can't add them twice. Index and top are restored only when there
// were items to restore into.
void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    if (columns_ > 0) Perform(LB_SETCOLUMNWIDTH, ClientWidth() / columns_);
    std::vector<String> saved = std::move(saved_);
    saved_.clear();
    for (const String& s : saved) Perform(LB_ADDSTRING, 0, intptr_t(s.c_str()));
    if (!saved.empty()) {
        SetItemIndex(savedIndex_);
        SetTopIndex(savedTop_);
    }
    UpdateScrollBars();
}

void TCustomListBox::DestroyWnd() {
    // Texts, item index and top are read before the store is cleared, since ItemIndex answers from
    // the live state; all list state is then reset, so a list without a window reports no items.
    saved_ = store_.Texts();
    savedIndex_ = ItemIndex();
    savedTop_ = top_;
    store_.Clear();
    curSel_ = caret_ = anchor_ = -1;
    top_ = hExtent_ = hScroll_ = 0;
    TWinControl::DestroyWnd();
}

DWORD TCustomListBox::StyleBits() const {
    // Without a window the style comes from running CreateParams, so IsMulti, IsExtended and the
    // LBS_SORT and LBS_MULTICOLUMN tests follow the properties before the window exists.
    if (HandleAllocated()) return WindowStyle();
    TCreateParams params;
    const_cast<TCustomListBox*>(this)->CreateParams(params);
    return params.Style;
}

// Either selection bit makes a list multi, and only LBS_EXTENDEDSEL makes it extended, so every
// extended list is also multi.
bool TCustomListBox::IsMulti() const { return StyleBits() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
bool TCustomListBox::IsExtended() const { return StyleBits() & LBS_EXTENDEDSEL; }

int TCustomListBox::FrameWidth() const {
    if (borderStyle_ != bsSingle) return 0;
    // Matches the edge CreateParams chose: 2 pixels for the client edge, 1 for WS_BORDER.
    return Ctl3D() ? 2 : 1;
}

// The client rect leaves out the room of the visible bars, so item geometry and hit tests lie
// inside them.
TRect TCustomListBox::ClientRect() const { return bars_.Shrink(TWinControl::ClientRect()); }

void TCustomListBox::PaintNonClient(TCanvas* canvas) {
    TWinControl::PaintNonClient(canvas);
    // The bars are drawn in the non-client area, offset by the frame width.
    bars_.Paint(canvas, Point(FrameWidth(), FrameWidth()), Enabled(), !Ctl3D());
}

// At least 1, so dividing by the row count works even when the window is shorter than one item.
int TCustomListBox::RowsPerPage() const { return std::max(1, ClientHeight() / std::max(1, itemHeight_)); }

// Without a column width set through LB_SETCOLUMNWIDTH, a column fills the client width.
int TCustomListBox::ColumnWidth() const { return std::max(1, columnWidth_ > 0 ? columnWidth_ : ClientWidth()); }

// Rectangles are relative to the client area. Multi-column example: 5 rows per page, top_ 10 and
// index 17 give column 17/5 - 10/5 = 1 and row 17%5 = 2, so x is one ColumnWidth() and y is twice
// the item height. A single-column rect is shifted left by hScroll_ and spans the horizontal
// extent when that is wider than the client.
TRect TCustomListBox::RawItemRect(int index) const {
    int ih = itemHeight_;
    if (StyleBits() & LBS_MULTICOLUMN) {
        int rows = RowsPerPage();
        int column = index / rows - top_ / rows;
        return Bounds(column * ColumnWidth(), (index % rows) * ih, ColumnWidth(), ih);
    }
    int width = std::max(ClientWidth(), hExtent_);
    return Bounds(-hScroll_, (index - top_) * ih, width, ih);
}

void TCustomListBox::UpdateScrollBars() {
    // Starts from the full client rect, because the bars themselves decide how much of it is left.
    TRect inner = TWinControl::ClientRect();
    DWORD style = StyleBits();
    int count = store_.Count(), ih = std::max(1, itemHeight_);
    bool vert = false, horz = false;
    // Each bar takes room from the other's direction; two rounds settle it.
    for (int round = 0; round < 2; ++round) {
        // Round one measures without bars and round two subtracts the bars round one found.
        // Example: 10 items of 16 pixels in a 200 by 150 client with hExtent_ 199: round one shows
        // only the vertical bar (9 rows), and round two, with that bar's width taken off, finds
        // 199 too wide and adds the horizontal bar.
        int width = inner.Width() - (vert ? kScrollBarSize : 0);
        int height = inner.Height() - (horz ? kScrollBarSize : 0);
        int rows = std::max(1, height / ih);
        // In multi-column mode only the horizontal bar is decided, since the items flow into
        // further columns rather than rows.
        if (style & LBS_MULTICOLUMN) {
            int columns = (count + rows - 1) / rows;
            horz = columns * ColumnWidth() > width;
        } else {
            vert = (style & WS_VSCROLL) && count > rows;
            horz = (style & WS_HSCROLL) && hExtent_ > width;
        }
    }
    // Repaints only when a bar appears or disappears, since that changes the non-client area.
    if (vert != bars_.VertShown || horz != bars_.HorzShown) {
        bars_.VertShown = vert, bars_.HorzShown = horz;
        Invalidate();
    }
    bars_.Place(inner);
    int rows = RowsPerPage();
    // In multi-column mode the horizontal bar counts columns: range 0 to columns - 1, a page of
    // whole visible columns, and the position of top_'s column.
    if (style & LBS_MULTICOLUMN) {
        int columns = std::max(1, (count + rows - 1) / rows);
        bars_.Horz.SetRange(0, columns - 1, std::max(1, ClientWidth() / ColumnWidth()));
        bars_.Horz.SetPosition(top_ / rows);
        return;
    }
    // top_ and hScroll_ are pulled back after a resize or a removal so the last page stays full.
    // Example: 20 items and 8 rows turn a top_ of 15 into 12.
    top_ = std::clamp(top_, 0, std::max(0, count - rows));
    hScroll_ = std::clamp(hScroll_, 0, std::max(0, hExtent_ - ClientWidth()));
    bars_.Vert.SetRange(0, std::max(0, count - 1), rows);
    bars_.Vert.SetPosition(top_);
    // The single-column horizontal bar counts pixels of the extent, a client width per page.
    bars_.Horz.SetRange(0, std::max(0, hExtent_ - 1), ClientWidth());
    bars_.Horz.SetPosition(hScroll_);
}

void TCustomListBox::SetTop(int index) {
    int count = store_.Count(), rows = RowsPerPage();
    // Multi-column tops snap to the start of a column: with 5 rows, 13 becomes 10. Single-column
    // tops stop where the last page is full: 20 items and 8 rows turn 18 into 12. The last clamp
    // keeps the result on an item, or 0 for an empty list.
    if (StyleBits() & LBS_MULTICOLUMN) index = index / rows * rows;
    else index = std::min(index, std::max(0, count - rows));
    index = std::clamp(index, 0, std::max(0, count - 1));
    if (index == top_) return;
    top_ = index;
    UpdateScrollBars();
    Invalidate();
}

// Scrolls the least distance that brings the item into view. Multi-column example: 5 rows and 2
// whole visible columns make perPage 10; with top_ 0, index 12 calls SetTop(7), which snaps to 5
// and shows items 5 to 14. Invalid indexes, -1 included, do nothing.
void TCustomListBox::EnsureVisible(int index) {
    if (!store_.Valid(index)) return;
    int rows = RowsPerPage();
    if (StyleBits() & LBS_MULTICOLUMN) {
        int perPage = rows * std::max(1, ClientWidth() / ColumnWidth());
        if (index < top_) SetTop(index);
        else if (index >= top_ + perPage) SetTop(index - perPage + rows);
        return;
    }
    if (index < top_) SetTop(index);
    else if (index >= top_ + rows) SetTop(index - rows + 1);
}

void TCustomListBox::NotifySelChange() {
    Changed();
    Click();
}

void TCustomListBox::SelectRange(int from, int to) {
    // Leaves exactly the inclusive range between from and to selected, in either order, and clears
    // every other item.
    for (int i = 0; i < store_.Count(); ++i) store_[i].selected = i >= std::min(from, to) && i <= std::max(from, to);
}

// Applies a user's pick by the list's kind and moves the caret to it. NotifySelChange fires only
// if curSel_ or some selected flag differs from the snapshot taken first, so clicking the already
// selected item of a single list fires nothing.
void TCustomListBox::UserSelect(int index, TShiftState shift, bool byMouse) {
    if (!store_.Valid(index)) return;
    bool extend = shift.Contains(ssShift), ctrl = shift.Contains(ssCtrl);
    std::vector<bool> before;
    for (int i = 0; i < store_.Count(); ++i) before.push_back(store_[i].selected);
    int oldSel = curSel_;
    if (IsExtended()) {
        // Extended rules: Shift with Ctrl adds the anchor range without clearing; Shift alone
        // replaces the selection with that range; Ctrl alone toggles a clicked item (the keyboard
        // leaves it) and moves the anchor; no modifier selects just the item. An unset anchor
        // starts at the item.
        if (extend) {
            if (anchor_ < 0) anchor_ = index;
            if (ctrl) {
                for (int i = std::min(anchor_, index); i <= std::max(anchor_, index); ++i) store_[i].selected = true;
            } else {
                SelectRange(anchor_, index);
            }
        } else if (ctrl) {
            if (byMouse) store_[index].selected = !store_[index].selected;
            anchor_ = index;
        } else {
            SelectRange(index, index);
            anchor_ = index;
        }
    } else if (IsMulti()) {
        // A plain multiple-selection list toggles only on clicks; keyboard picks move just the
        // caret.
        if (byMouse) store_[index].selected = !store_[index].selected;
    } else {
        curSel_ = index;
    }
    caret_ = index;
    EnsureVisible(index);
    Invalidate();
    bool changed = curSel_ != oldSel;
    for (int i = 0; i < store_.Count() && !changed; ++i) changed = before[size_t(i)] != store_[i].selected;
    if (changed) NotifySelChange();
}

void TCustomListBox::KeyDownNative(uint16_t key, TShiftState shift) {
    int count = store_.Count();
    if (count == 0) return;
    // Multi lists move from the caret, single lists from the selection or else the caret, and -1
    // counts as item 0.
    int current = IsMulti() ? std::max(caret_, 0) : (curSel_ >= 0 ? curSel_ : std::max(caret_, 0));
    int rows = RowsPerPage();
    bool columns = StyleBits() & LBS_MULTICOLUMN;
    int target;
    switch (key) {
        case VK_UP: target = current - 1; break;
        case VK_DOWN: target = current + 1; break;
        // In multi-column mode Left and Right jump a whole column of rows.
        case VK_LEFT: target = current - (columns ? rows : 1); break;
        case VK_RIGHT: target = current + (columns ? rows : 1); break;
        // A page keeps one item of overlap: with 8 rows, Page Down moves 7.
        case VK_PRIOR: target = current - std::max(1, rows - 1); break;
        case VK_NEXT: target = current + std::max(1, rows - 1); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = count - 1; break;
        case VK_SPACE:
            if (IsMulti() && store_.Valid(caret_)) {
                // In an extended list without Ctrl, Space selects the caret item; otherwise it
                // toggles it.
                store_[caret_].selected = IsExtended() && !shift.Contains(ssCtrl) ? true : !store_[caret_].selected;
                Invalidate();
                NotifySelChange();
            }
            return;
        default: return;
    }
    // Targets past either end stop at the first or last item.
    target = std::clamp(target, 0, count - 1);
    // Ctrl moves only the focus rectangle of an extended list; a plain multiple-selection list always.
    if ((IsMulti() && !IsExtended()) || (IsExtended() && shift.Contains(ssCtrl) && !shift.Contains(ssShift))) {
        caret_ = target;
        EnsureVisible(target);
        Invalidate();
        return;
    }
    // Ctrl is taken out, so in an extended list Shift+Ctrl moves extend from the anchor like Shift
    // alone and replace the selection.
    UserSelect(target, shift - ssCtrl, false);
}

// Shared string messages go through StoreMessage first; the others are emulated here on store_,
// keeping curSel_, caret_ and anchor_ on the same items as the store changes. Unknown messages
// answer LB_ERR.
intptr_t TCustomListBox::ListMessage(TMessage& m) {
    intptr_t result = 0;
    if (StoreMessage(store_, m, listMessages, result)) return result;
    int index = int(m.WParam);
    auto text = [&] { return String(reinterpret_cast<const char*>(m.LParam)); };
    // Shared tail of add and insert: tracked indexes at or after the new item move up one, and the
    // new item's index is returned.
    auto inserted = [&](int at, const String& s) {
        store_.Insert(at, s);
        for (int* i : {&curSel_, &caret_, &anchor_}) ShiftIndex(*i, at, true);
        UpdateScrollBars();
        Invalidate();
        return at;
    };
    switch (m.Msg) {
        case LB_ADDSTRING: {
            String s = text();
            // A sorted list puts the item after its equals through SortedIndex; otherwise it goes
            // at the end.
            return inserted((StyleBits() & LBS_SORT) ? store_.SortedIndex(s) : store_.Count(), s);
        }
        case LB_INSERTSTRING:
            // -1 means append; Count() is accepted as the end, any other out-of-range index fails.
            if (index == -1) index = store_.Count();
            if (index < 0 || index > store_.Count()) return LB_ERR;
            return inserted(index, text());
        case LB_DELETESTRING:
            if (!store_.Valid(index)) return LB_ERR;
            store_.Delete(index);
            // curSel_ and anchor_ follow their items or clear when theirs is deleted; the caret
            // keeps its number and is only pulled back onto the last item, or to -1 when the list
            // empties. The answer is the remaining count.
            for (int* i : {&curSel_, &anchor_}) ShiftIndex(*i, index, false);
            if (caret_ >= store_.Count()) caret_ = store_.Count() - 1;
            UpdateScrollBars();
            Invalidate();
            return store_.Count();
        case LB_RESETCONTENT:
            store_.Clear();
            curSel_ = caret_ = anchor_ = -1;
            top_ = 0;
            UpdateScrollBars();
            Invalidate();
            return 0;
        case LB_SETCURSEL:
            // Multi lists refuse it. An invalid index, -1 included, clears the selection and
            // answers LB_ERR, the same answer as for a deliberate clear.
            if (IsMulti()) return LB_ERR;
            curSel_ = store_.Valid(index) ? index : -1;
            if (curSel_ >= 0) caret_ = curSel_;
            EnsureVisible(curSel_);
            Invalidate();
            return curSel_ >= 0 ? curSel_ : LB_ERR;
        // A multi list answers with its caret, as ItemIndex expects.
        case LB_GETCURSEL: return IsMulti() ? caret_ : curSel_;
        case LB_SETSEL: {
            int item = int(m.LParam);
            // An item of -1 sets or clears every item; any other invalid item fails.
            if (!IsMulti() || (item != -1 && !store_.Valid(item))) return LB_ERR;
            for (int i = 0; i < store_.Count(); ++i)
                if (item == -1 || i == item) store_[i].selected = m.WParam != 0;
            Invalidate();
            return 0;
        }
        case LB_GETSEL:
            if (!store_.Valid(index)) return LB_ERR;
            // A single list answers whether index is its current selection.
            return IsMulti() ? store_[index].selected : index == curSel_;
        case LB_GETSELCOUNT: {
            // A single list has no selection count and answers LB_ERR.
            if (!IsMulti()) return LB_ERR;
            int n = 0;
            for (int i = 0; i < store_.Count(); ++i) n += store_[i].selected;
            return n;
        }
        case LB_SELECTSTRING: {
            // Prefix search after the WParam item; a match in a multi list is refused.
            int found = store_.Find(index, text(), false);
            if (found < 0 || IsMulti()) return LB_ERR;
            curSel_ = caret_ = found;
            EnsureVisible(found);
            Invalidate();
            return found;
        }
        case LB_GETTOPINDEX: return top_;
        case LB_SETTOPINDEX:
            if (!store_.Valid(index)) return LB_ERR;
            SetTop(index);
            return 0;
        case LB_GETHORIZONTALEXTENT: return hExtent_;
        case LB_SETHORIZONTALEXTENT:
            // Negative extents become 0.
            hExtent_ = std::max(index, 0);
            UpdateScrollBars();
            Invalidate();
            return 0;
        case LB_SETCOLUMNWIDTH:
            columnWidth_ = std::max(index, 0);
            UpdateScrollBars();
            Invalidate();
            return 0;
        case LB_SETCARETINDEX:
            if (!store_.Valid(index)) return LB_ERR;
            caret_ = index;
            EnsureVisible(index);
            Invalidate();
            return 0;
        // Without a caret the answer is 0, never -1.
        case LB_GETCARETINDEX: return std::max(caret_, 0);
        // Packs the nearest item into the low word and 1 into the high word when the point is
        // outside the client area. Example: 16-pixel items, top_ 10 and y 40 give row 2 and item
        // 12, clamped to the last item. Points above count as the top row, points below as the
        // last visible row; an empty list answers 0xFFFF.
        case LB_ITEMFROMPOINT: {
            TPoint p = MousePoint(m);
            bool outside = !ClientRect().Contains(p);
            int count = store_.Count();
            int item = 0xFFFF;
            if (count > 0) {
                int rows = RowsPerPage();
                int row = std::clamp(p.Y / std::max(1, itemHeight_), 0, rows - 1);
                int column = (StyleBits() & LBS_MULTICOLUMN) ? std::max(0, p.X) / ColumnWidth() : 0;
                item = std::clamp(top_ + column * rows + (p.Y < 0 ? 0 : row), 0, count - 1);
            }
            return intptr_t(uint32_t(item & 0xFFFF) | (uint32_t(outside ? 1 : 0) << 16));
        }
        case LB_GETITEMRECT:
            if (!store_.Valid(index)) return LB_ERR;
            *reinterpret_cast<TRect*>(m.LParam) = RawItemRect(index);
            return 0;
        case LB_GETITEMHEIGHT: return itemHeight_;
        case LB_SETITEMHEIGHT:
            // Only the low byte of LParam counts, and at least 1: 300 becomes 44.
            itemHeight_ = std::max(1, int(m.LParam & 0xFF));
            UpdateScrollBars();
            Invalidate();
            return 0;
        default: return LB_ERR;
    }
}

void TCustomListBox::DefaultHandler(TMessage& m) {
    // Messages in the LB_ADDSTRING to LB_ITEMFROMPOINT range never reach TWinControl; those
    // ListMessage doesn't know answer LB_ERR.
    if (m.Msg >= LB_ADDSTRING && m.Msg <= LB_ITEMFROMPOINT) {
        m.Result = ListMessage(m);
        return;
    }
    switch (m.Msg) {
        // Arrow keys and characters come to the list instead of moving dialog focus.
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        case WM_SETFONT:
            // The item height follows the font only until SetItemHeight fixes it.
            if (!itemHeightSet_) itemHeight_ = std::max(1, FontHeight(Font()));
            UpdateScrollBars();
            Invalidate();
            return;
        case WM_SIZE: UpdateScrollBars(); return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            TPoint p = MousePoint(m);
            // A press taken by a scroll bar, outside the items or on an empty list selects nothing
            // and starts no tracking.
            if (bars_.MouseDown(p) || !ClientRect().Contains(p) || store_.Count() == 0) return;
            // The item is the low word of LB_ITEMFROMPOINT; tracking_ lets later moves carry the
            // pick on.
            int item = int(Perform(LB_ITEMFROMPOINT, 0, m.LParam) & 0xFFFF);
            tracking_ = true;
            UserSelect(item, KeyShift(m.WParam), true);
            return;
        }
        case WM_MOUSEMOVE: {
            TPoint p = MousePoint(m);
            if (bars_.MouseMove(p) || !tracking_) return;
            int item = int(Perform(LB_ITEMFROMPOINT, 0, m.LParam) & 0xFFFF);
            // Dragging past an edge scrolls on by one item.
            if (p.Y < 0) item = top_ - 1;
            else if (p.Y >= ClientHeight() && !(StyleBits() & LBS_MULTICOLUMN)) item = top_ + RowsPerPage();
            // The edge targets can fall outside the items, so they are clamped to the first or
            // last one.
            item = std::clamp(item, 0, store_.Count() - 1);
            // Extended lists extend from the anchor as if Shift were held, single lists follow the
            // pointer, and plain multiple-selection lists ignore dragging.
            if (IsExtended()) UserSelect(item, TShiftState{ssShift}, false);
            else if (!IsMulti() && item != curSel_) UserSelect(item, {}, false);
            return;
        }
        case WM_LBUTTONUP:
            // Release ends tracking even when the press was on a bar.
            tracking_ = false;
            bars_.MouseUp(MousePoint(m));
            return;
        case WM_MOUSEWHEEL: {
            // One notch is WHEEL_DELTA, and a positive delta scrolls toward item 0. Example: a
            // delta of 240 is 2 notches, moving top_ back 6 items, or 2 columns in multi-column
            // mode.
            int notches = HiWordSigned(m.WParam) / WHEEL_DELTA;
            int step = (StyleBits() & LBS_MULTICOLUMN) ? RowsPerPage() : 3;
            SetTop(top_ - notches * step);
            m.Result = 1;
            return;
        }
        case WM_VSCROLL:
        case WM_HSCROLL: {
            int code = LoWordSigned(m.WParam), pos = HiWordSigned(m.WParam);
            bool columns = StyleBits() & LBS_MULTICOLUMN;
            // Single-column horizontal scrolling is in pixels: 8 per line, a client width per
            // page, clamped so the end of the extent can just reach the right edge.
            if (m.Msg == WM_HSCROLL && !columns) {
                int page = ClientWidth(), x = hScroll_;
                x = code == SB_LINEUP ? x - 8 : code == SB_LINEDOWN ? x + 8 : code == SB_PAGEUP ? x - page
                  : code == SB_PAGEDOWN ? x + page : code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? pos : x;
                x = std::clamp(x, 0, std::max(0, hExtent_ - page));
                if (x != hScroll_) {
                    hScroll_ = x;
                    UpdateScrollBars();
                    Invalidate();
                }
                return;
            }
            // In multi-column mode a line is one column of items and a page all whole visible
            // columns; thumb positions count columns, so they are multiplied back into items.
            int unit = columns ? RowsPerPage() : 1;
            int page = columns ? unit * std::max(1, ClientWidth() / ColumnWidth()) : RowsPerPage();
            int top = top_;
            switch (code) {
                case SB_LINEUP: top -= unit; break;
                case SB_LINEDOWN: top += unit; break;
                case SB_PAGEUP: top -= page; break;
                case SB_PAGEDOWN: top += page; break;
                case SB_THUMBTRACK: case SB_THUMBPOSITION: top = pos * unit; break;
                case SB_TOP: top = 0; break;
                // SetTop clamps this count to the top of the last full page.
                case SB_BOTTOM: top = store_.Count(); break;
                default: return;
            }
            SetTop(std::max(top, 0));
            return;
        }
        // The shift state comes from the key data in LParam.
        case WM_KEYDOWN: KeyDownNative(uint16_t(m.WParam), KeyShift(m.LParam)); return;
        case WM_CHAR: {
            char c = char(m.WParam);
            // Control characters and space are ignored. Type-ahead finds the next item after the
            // current one that starts with the character, wrapping round, so repeated presses
            // cycle through items with that initial.
            if ((unsigned char)c <= ' ') return;
            int found = store_.Find(IsMulti() ? caret_ : curSel_, String(1, c), false);
            if (found >= 0) UserSelect(found, {}, false);
            return;
        }
        default: TWinControl::DefaultHandler(m);
    }
}

void TCustomListBox::DrawItem(int index, const TRect& rect, bool selected) {
    TCanvas* canvas = Canvas();
    // The default look: a highlight fill for selected items, text 2 pixels in, gray text when
    // disabled.
    Fill(canvas, rect, selected ? clHighlight : Color());
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(!Enabled() ? clGrayText : selected ? clHighlightText : Font()->Color());
    canvas->TextOut(rect.Left + 2, rect.Top, store_[index].text);
}

void TCustomListBox::WMPaint(TMessage& m) {
    // Nothing is painted unless WParam carries a canvas.
    if (!reinterpret_cast<TCanvas*>(m.WParam)) return;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    Fill(canvas, Rect(0, 0, ClientWidth(), ClientHeight()), Color());
    bool multi = IsMulti();
    TRect client = Rect(0, 0, ClientWidth(), ClientHeight());
    for (int i = top_; i < store_.Count(); ++i) {
        TRect r = RawItemRect(i);
        // Single-column painting stops at the first row below the client area and multi-column
        // painting at the first item past the right edge; partly hidden items are skipped by the
        // intersection test.
        if (r.Top >= client.Bottom && !(StyleBits() & LBS_MULTICOLUMN)) break;
        if (r.Left >= client.Right) break;
        if (IntersectRect(r, client).IsEmpty()) continue;
        DrawItem(i, r, multi ? store_[i].selected : i == curSel_);
        // The font is reset after each item because DrawItem changes its colour.
        canvas->Font()->Assign(Font());
    }
    // Without a caret the focus rectangle goes on item 0; in a single column it spans the client
    // width whatever the horizontal scroll.
    int focusItem = caret_ >= 0 ? caret_ : 0;
    if (Focused() && store_.Valid(focusItem)) {
        TRect r = RawItemRect(focusItem);
        if (!(StyleBits() & LBS_MULTICOLUMN)) r = Rect(0, r.Top, ClientWidth(), r.Bottom);
        DrawFocusRect(canvas, r);
    }
}

void TCustomListBox::WMSize(TMessage& m) {
    TWinControl::WMSize(m);
    // The column width is recomputed from the new client width so the set number of columns keeps
    // fitting.
    if (columns_ > 0) Perform(LB_SETCOLUMNWIDTH, ClientWidth() / columns_);
}

void TCustomListBox::CMCtl3DChanged(TMessage& m) {
    // Ctl3D picks the border kind in CreateParams, so the window is rebuilt.
    RecreateWnd();
    TWinControl::CMCtl3DChanged(m);
}

void TCustomListBox::CMEnabledChanged(TMessage& m) {
    // A disabled list stops following the mouse.
    tracking_ = false;
    TWinControl::CMEnabledChanged(m);
}

// ---- TComboEdit ------------------------------------------------------------------------------

// The edit field of a combo box. The box keeps the focus and hands it the keys; the field shows the
// caret while the box has the focus, and reports the user's edits to the box.
class TComboEdit : public TCustomEdit {
public:
    explicit TComboEdit(TCustomComboBox* combo) : TCustomEdit(combo), combo_(combo) {
        // The field is no tab stop and takes its colour from the box, so it looks like part of it.
        SetTabStop(false);
        SetAutoSize(false);
        SetAutoSelect(false);
        SetParentColor(true);
    }
    // Text set by the box (a picked item, text set in code) is not the user's edit.
    void SetTextQuietly(const String& s) {
        // quiet_ is set only around SetText, so Change skips EditChanged for text the box sets
        // itself.
        quiet_ = true;
        SetText(s);
        quiet_ = false;
    }

protected:
    // While the list is dropped the field shows no caret.
    bool ShowsFocus() const override { return combo_->Focused() && !combo_->DroppedDown(); }
    void Change() override {
        TCustomEdit::Change();
        // Only the user's edits reach the box's EditChanged and from there its Change.
        if (!quiet_) combo_->EditChanged();
    }
    void WMLButtonDown(TMessage& m) override {
        // The box takes the focus before the field handles the press, since the box owns the
        // focus.
        if (!combo_->Focused() && combo_->CanFocus()) combo_->SetFocus();
        TCustomEdit::WMLButtonDown(m);
    }
    // The box's own popup menu wins over the edit's commands.
    void WMContextMenu(TMessage& m) override {
        if (combo_->PopupMenu()) {
            // Re-sent to the box with the same parameters, and its answer returned.
            m.Result = combo_->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
            return;
        }
        if (!combo_->Focused() && combo_->CanFocus()) combo_->SetFocus();
        TCustomEdit::WMContextMenu(m);
    }

private:
    TCustomComboBox* combo_;
    bool quiet_ = false;
};

// ---- TComboListWindow ------------------------------------------------------------------------

TComboListWindow::TComboListWindow(TCustomComboBox* combo)
    : TCustomControl(combo), combo_(combo), bar_(this, true, WM_VSCROLL) {
    // The list starts hidden; LayoutParts and CB_SHOWDROPDOWN decide when it shows.
    SetVisible(false);
}

// A dropped list has a flat 1-pixel frame; the list inside a simple box follows the box's Ctl3D.
int TComboListWindow::FrameWidth() const { return DropDown() ? 1 : combo_->Ctl3D() ? 2 : 1; }

TRect TComboListWindow::ClientRect() const {
    TRect r = TCustomControl::ClientRect();
    // Room for the scroll bar is taken only while it is shown, and Right never goes left of Left.
    if (barShown_) r.Right = std::max(r.Left, r.Right - kScrollBarSize);
    return r;
}

int TComboListWindow::VisibleRows() const { return std::max(1, ClientHeight() / std::max(1, combo_->ItemHeight())); }

// Counts rows on the full inner rect, which is as tall as ClientRect, so showing the bar changes
// no row count. The bar shows only when items overflow, and an empty TRect hides it. Example: 12
// items and 8 rows let top_ reach at most 4.
void TComboListWindow::UpdateScrollBar() {
    TRect inner = TCustomControl::ClientRect();
    int rows = std::max(1, inner.Height() / std::max(1, combo_->ItemHeight()));
    int count = combo_->Store().Count();
    barShown_ = count > rows;
    bar_.SetBounds(barShown_ ? Rect(inner.Right - kScrollBarSize, inner.Top, inner.Right, inner.Bottom) : TRect{});
    top_ = std::clamp(top_, 0, std::max(0, count - rows));
    bar_.SetRange(0, std::max(0, count - 1), rows);
    bar_.SetPosition(top_);
}

void TComboListWindow::ItemsChanged() {
    // A hot index past the end after a deletion is dropped.
    if (hot_ >= combo_->Store().Count()) hot_ = -1;
    UpdateScrollBar();
    Invalidate();
}

void TComboListWindow::SetTopIndex(int index) {
    // Clamped between 0 and the top of the last full page.
    index = std::clamp(index, 0, std::max(0, combo_->Store().Count() - VisibleRows()));
    if (index == top_) return;
    top_ = index;
    UpdateScrollBar();
    Invalidate();
}

void TComboListWindow::SetHotIndex(int index) {
    if (index == hot_) return;
    hot_ = index;
    // The hot item is scrolled into view; -1 clears it without scrolling.
    EnsureVisible(index);
    Invalidate();
}

void TComboListWindow::EnsureVisible(int index) {
    if (index < 0) return;
    if (index < top_) SetTopIndex(index);
    else if (index >= top_ + VisibleRows()) SetTopIndex(index - VisibleRows() + 1);
}

int TComboListWindow::IndexAt(TPoint p) const {
    // Gives -1 for points over the bar, outside the client area or below the last item.
    if (!ClientRect().Contains(p)) return -1;
    int i = top_ + p.Y / std::max(1, combo_->ItemHeight());
    return combo_->Store().Valid(i) ? i : -1;
}

void TComboListWindow::PaintNonClient(TCanvas* canvas) {
    // A dropped list draws its own flat frame, the simple style's list the standard one; the bar
    // is painted in both.
    if (DropDown()) DrawFlatFrame(canvas, Rect(0, 0, Width(), Height()));
    else TCustomControl::PaintNonClient(canvas);
    bar_.Paint(canvas, Point(FrameWidth(), FrameWidth()), combo_->Enabled(), !combo_->Ctl3D());
}

void TComboListWindow::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(combo_->Font());
    TRect client = ClientRect();
    Fill(canvas, client, combo_->Color());
    int ih = std::max(1, combo_->ItemHeight());
    // A dropped list marks the item under the pointer or keyboard, a simple box's list marks its
    // selection.
    int marked = DropDown() ? hot_ : combo_->ItemIndex();
    const TListItemStore& store = combo_->Store();
    for (int i = top_, y = 0; i < store.Count() && y < client.Bottom; ++i, y += ih) {
        TRect r = Rect(0, y, client.Right, y + ih);
        bool selected = i == marked;
        if (selected) Fill(canvas, r, clHighlight);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(!combo_->Enabled() ? clGrayText : selected ? clHighlightText : combo_->Font()->Color());
        canvas->TextOut(2, y, store[i].text);
    }
}

void TComboListWindow::WMLButtonDown(TMessage& m) {
    TCustomControl::WMLButtonDown(m);
    TPoint p = MousePoint(m);
    // In the simple style a press gives the box the focus; a press taken by the bar goes to the
    // bar only.
    if (!DropDown() && !combo_->Focused() && combo_->CanFocus()) combo_->SetFocus();
    if (bar_.MouseDown(p)) return;
    int i = IndexAt(p);
    // In the simple style a click picks at once.
    if (!DropDown()) {
        if (i >= 0) combo_->Pick(i);
        return;
    }
    // A press outside the drop-down list closes it, whatever lies there.
    if (!Rect(-FrameWidth(), -FrameWidth(), Width(), Height()).Contains(p)) return combo_->CloseUp(false);
    // Inside the drop-down a press only moves the hot item; the pick comes on release.
    if (i >= 0) SetHotIndex(i);
}

void TComboListWindow::WMMouseMove(TMessage& m) {
    TPoint p = MousePoint(m);
    // While the bar is tracking, moves go to it alone.
    if (bar_.Tracking()) return bar_.MouseMove(p);
    int i = IndexAt(p);
    if (i < 0) return;
    // A dropped list moves its hot item; the simple list picks as the held button drags.
    if (DropDown()) SetHotIndex(i);
    else if (controlState_.Contains(csLButtonDown)) combo_->Pick(i);
}

void TComboListWindow::WMLButtonUp(TMessage& m) {
    TCustomControl::WMLButtonUp(m);
    TPoint p = MousePoint(m);
    // Releasing over an item of a dropped list closes it and picks that item; elsewhere the list
    // stays open.
    if (bar_.Tracking()) bar_.MouseUp(p);
    else if (DropDown() && IndexAt(p) >= 0) return combo_->CloseUp(true);
    // Until an item is picked or the pointer presses elsewhere, the open list keeps the pointer.
    if (DropDown() && Visible()) Application->SetCaptureControl(this);
}

void TComboListWindow::WMMouseWheel(TMessage& m) {
    // Three items per notch; a positive delta scrolls toward the first item.
    SetTopIndex(top_ - 3 * (HiWordSigned(m.WParam) / WHEEL_DELTA));
    m.Result = 1;
}

void TComboListWindow::WMSize(TMessage& m) {
    // The bar is updated before the base handler sees the new size.
    UpdateScrollBar();
    TCustomControl::WMSize(m);
}

void TComboListWindow::DefaultHandler(TMessage& m) {
    // bar_ was built to send WM_VSCROLL, which lands here; thumb positions are item indexes, and
    // every other message goes to the base handler.
    if (m.Msg != WM_VSCROLL) return TCustomControl::DefaultHandler(m);
    int rows = VisibleRows();
    switch (LoWordSigned(m.WParam)) {
        case SB_LINEUP: SetTopIndex(top_ - 1); break;
        case SB_LINEDOWN: SetTopIndex(top_ + 1); break;
        case SB_PAGEUP: SetTopIndex(top_ - rows); break;
        case SB_PAGEDOWN: SetTopIndex(top_ + rows); break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: SetTopIndex(HiWordSigned(m.WParam)); break;
        default: break;
    }
}

// ---- TCustomComboBox -------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(new TWindowStrings(this, comboMessages)), canvas_(new TControlCanvas(this)) {
    // csFixedHeight keeps the drop-down styles at a fixed height; SetStyle removes it for the
    // simple style.
    controlStyle_ = TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
    // The edit field is a child of the box; the list window starts without a parent, and
    // LayoutParts decides whether it sits inside the box or floats.
    edit_ = new TComboEdit(this);
    edit_->SetParent(this);
    list_ = new TComboListWindow(this);
    LayoutParts();
}

TCustomComboBox::~TCustomComboBox() {
    // A dropped list is closed first, so it is hidden from the window manager and loses the
    // capture before it is deleted.
    CloseUp(false);
    delete list_;
    delete items_;
    delete canvas_;
}

int TCustomComboBox::ItemIndex() const { return int(const_cast<TCustomComboBox*>(this)->Perform(CB_GETCURSEL)); }

void TCustomComboBox::SetItemIndex(int index) {
    if (ItemIndex() != index) Perform(CB_SETCURSEL, index);
}

void TCustomComboBox::SetStyle(TComboBoxStyle s) {
    if (s == style_) return;
    style_ = s;
    // The simple style's height holds the list too, so it may be resized freely.
    if (s == csSimple) controlStyle_ -= csFixedHeight;
    else controlStyle_ += csFixedHeight;
    RecreateWnd();
    // Without a window CreateWnd won't run, so the parts are laid out for the new style here.
    if (!HandleAllocated()) LayoutParts();
}

void TCustomComboBox::SetItemHeight(int v) {
    // Zero, negative and unchanged heights are ignored; a later WM_SETFONT replaces the value.
    if (v <= 0 || v == itemHeight_) return;
    itemHeight_ = v;
    LayoutParts();
    Invalidate();
}

void TCustomComboBox::SetMaxLength(int v) {
    // Negative lengths become 0; the field gets the limit through CB_LIMITTEXT.
    maxLength_ = std::max(v, 0);
    Perform(CB_LIMITTEXT, maxLength_);
}

void TCustomComboBox::SetSorted(bool v) {
    if (v == sorted_) return;
    sorted_ = v;
    RecreateWnd();
}

bool TCustomComboBox::DroppedDown() const { return const_cast<TCustomComboBox*>(this)->Perform(CB_GETDROPPEDSTATE) != 0; }
void TCustomComboBox::SetDroppedDown(bool v) { Perform(CB_SHOWDROPDOWN, v); }

// The selection members reach the field only when the style has one; a drop-down list answers 0 or
// empty text and ignores the setters.
int TCustomComboBox::SelStart() const { return HasEdit() ? edit_->SelStart() : 0; }
void TCustomComboBox::SetSelStart(int v) {
    if (HasEdit()) edit_->SetSelStart(v);
}
int TCustomComboBox::SelLength() const { return HasEdit() ? edit_->SelLength() : 0; }
void TCustomComboBox::SetSelLength(int v) {
    if (HasEdit()) edit_->SetSelLength(v);
}
String TCustomComboBox::SelText() const { return HasEdit() ? edit_->SelText() : String(); }
void TCustomComboBox::SetSelText(const String& s) {
    if (HasEdit()) edit_->SetSelText(s);
}
void TCustomComboBox::SelectAll() {
    if (HasEdit()) edit_->SelectAll();
}

void TCustomComboBox::Clear() {
    // The text is cleared before the items.
    SetText("");
    items_->Clear();
}

TCanvas* TCustomComboBox::Canvas() {
    canvas_->Attach();
    return canvas_;
}

void TCustomComboBox::Change() {
    if (onChange_) onChange_(this);
}

void TCustomComboBox::DropDown() {
    if (onDropDown_) onDropDown_(this);
}

DWORD TCustomComboBox::OwnStyle() const {
    // style_ indexes this table, so its first three values stand for drop-down, simple and
    // drop-down list in that order. The vertical scroll, auto horizontal scroll and string bits
    // are always asked for; CBS_SORT follows sorted_.
    static const DWORD kinds[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST};
    return kinds[style_] | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS | (sorted_ ? CBS_SORT : 0);
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.Style |= OwnStyle();
}

void TCustomComboBox::CreateWnd() {
    // Lays out the parts, then refills through CB_ADDSTRING so a sorted box re-sorts. The
    // selection is restored only when there were items, and the saved field text is written last,
    // so it survives CB_SETCURSEL setting the field to the item's text.
    TWinControl::CreateWnd();
    LayoutParts();
    std::vector<String> saved = std::move(saved_);
    saved_.clear();
    for (const String& s : saved) Perform(CB_ADDSTRING, 0, intptr_t(s.c_str()));
    if (!saved.empty()) Perform(CB_SETCURSEL, savedIndex_);
    if (!saved.empty() || !savedText_.empty()) SetEditText(savedText_);
    savedText_.clear();
}

void TCustomComboBox::DestroyWnd() {
    // A dropped list is closed before its owner's window goes.
    CloseUp(false);
    saved_ = store_.Texts();
    savedIndex_ = curSel_;
    // The field text is saved as typed, which can differ from the selected item's text.
    savedText_ = edit_->Text();
    store_.Clear();
    curSel_ = -1;
    TWinControl::DestroyWnd();
}

// Without a window, the box's own bits: CreateParams would ask for the text, which asks for the style.
DWORD TCustomComboBox::StyleBits() const { return HandleAllocated() ? WindowStyle() : OwnStyle(); }

// The low two bits of a combo style pick the kind among CBS_SIMPLE, CBS_DROPDOWN and
// CBS_DROPDOWNLIST: only the drop-down list lacks an edit field, and only the simple box lacks a
// button.
bool TCustomComboBox::HasEdit() const { return (StyleBits() & 3) != CBS_DROPDOWNLIST; }
bool TCustomComboBox::HasButton() const { return (StyleBits() & 3) != CBS_SIMPLE; }

String TCustomComboBox::GetText() const {
    if (HasEdit()) return edit_->Text();
    // Without a field, the text is the selected item's, or empty with none selected.
    return store_.Valid(curSel_) ? store_[curSel_].text : String();
}

// Text set on the box goes quietly into the field; a drop-down list instead selects the item whose
// text matches exactly, or none.
void TCustomComboBox::TextChanged() {
    String s = TControl::GetText();
    if (HasEdit()) {
        SetEditText(s);
    } else {
        curSel_ = store_.Find(-1, s, true);
        list_->Invalidate();
    }
    TWinControl::TextChanged();
}

void TCustomComboBox::SetEditText(const String& s) { edit_->SetTextQuietly(s); }

int TCustomComboBox::FrameWidth() const {
    // The simple style draws no frame of its own: its field and list carry the borders.
    if (!HasButton()) return 0;
    return Ctl3D() ? 2 : 1;
}

// The list counts as shown only while it floats without a parent and the window manager shows it;
// the simple style's embedded list has a parent, so DroppedDown is false for it.
bool TCustomComboBox::ListShown() const { return list_ && !list_->Parent() && WindowManager().IsShown(list_); }

TRect TCustomComboBox::ButtonRect() const {
    TRect c = ClientRect();
    // The button takes kScrollBarSize pixels at the right of the client area; the simple style
    // gets an empty rect.
    return HasButton() ? Rect(std::max(c.Left, c.Right - kScrollBarSize), c.Top, c.Right, c.Bottom) : TRect{};
}

TRect TCustomComboBox::FieldRect() const {
    TRect c = ClientRect();
    if (HasButton()) c.Right = ButtonRect().Left;
    return c;
}

void TCustomComboBox::LayoutParts() {
    // Calls arriving before the constructor has created the field return here.
    if (!edit_) return;
    bool simple = !HasButton();
    edit_->SetVisible(HasEdit());
    edit_->SetBorderStyle(simple ? bsSingle : bsNone);
    if (simple) {
        // Simple style: the field is an item height plus 8 pixels (6 without Ctl3D), capped by the
        // box, and the list fills the rest. Example: 13-pixel items with Ctl3D give a 21-pixel
        // field, so a box 121 high gets a 100-pixel list.
        int editHeight = std::min(Height(), itemHeight_ + (Ctl3D() ? 8 : 6));
        edit_->SetBounds(0, 0, Width(), editHeight);
        list_->SetParent(this);
        list_->SetBounds(0, editHeight, Width(), std::max(0, Height() - editHeight));
        // The list is hidden when the space left can't hold more than its frame.
        list_->SetVisible(Height() - editHeight > 2 * list_->FrameWidth());
        list_->ItemsChanged();
        return;
    }
    TRect field = FieldRect();
    // In the drop-down styles the field sits 1 pixel inside the area left of the button, and a
    // list still embedded from the simple style is detached.
    edit_->SetBounds(field.Left + 1, field.Top + 1, std::max(0, field.Width() - 2), std::max(0, field.Height() - 2));
    if (list_->Parent()) {
        list_->SetVisible(false);
        list_->SetParent(nullptr);
    }
}

// Selects an item as the user would: sets the text, selects it in the field, marks it in the list,
// and fires Click then Change only when the index or the shown text differ. Example: after the
// user types over the selected item's text, picking that item again restores the text and fires
// both.
void TCustomComboBox::Pick(int index) {
    if (!store_.Valid(index)) return;
    bool changed = index != curSel_ || GetText() != store_[index].text;
    curSel_ = index;
    SetText(store_[index].text);
    if (HasEdit()) edit_->SelectAll();
    list_->SetHotIndex(index);
    list_->EnsureVisible(index);
    list_->Invalidate();
    Invalidate();
    if (!changed) return;
    Click();
    Change();
}

void TCustomComboBox::EditChanged() {
    // While dropped, the hot item follows the first item starting with the typed text, or none.
    if (DroppedDown()) list_->SetHotIndex(store_.Find(-1, edit_->Text(), false));
    Change();
}

void TCustomComboBox::CloseUp(bool pick) {
    // A closed or embedded list leaves nothing to do.
    if (!ListShown()) return;
    // The hot index is read before the list hides, and picked only after the list is closed and
    // the capture released.
    int hot = list_->HotIndex();
    list_->SetVisible(false);
    WindowManager().HideWindow(list_);
    if (Application->CaptureControl() == list_) Application->SetCaptureControl(nullptr);
    Invalidate();
    if (pick && hot >= 0) Pick(hot);
}

// Shared string messages go to StoreMessage first; the rest are emulated on store_, keeping
// curSel_ on the same item as the store changes and the list window in step. Unknown messages
// answer CB_ERR.
intptr_t TCustomComboBox::ComboMessage(TMessage& m) {
    intptr_t result = 0;
    if (StoreMessage(store_, m, comboMessages, result)) return result;
    int index = int(m.WParam);
    auto text = [&] { return String(reinterpret_cast<const char*>(m.LParam)); };
    auto inserted = [&](int at, const String& s) {
        store_.Insert(at, s);
        ShiftIndex(curSel_, at, true);
        list_->ItemsChanged();
        return at;
    };
    switch (m.Msg) {
        case CB_ADDSTRING: {
            String s = text();
            return inserted((StyleBits() & CBS_SORT) ? store_.SortedIndex(s) : store_.Count(), s);
        }
        case CB_INSERTSTRING:
            if (index == -1) index = store_.Count();
            if (index < 0 || index > store_.Count()) return CB_ERR;
            return inserted(index, text());
        case CB_DELETESTRING:
            if (!store_.Valid(index)) return CB_ERR;
            store_.Delete(index);
            // Deleting the selected item leaves none selected; the field keeps its text.
            ShiftIndex(curSel_, index, false);
            list_->ItemsChanged();
            Invalidate();
            return store_.Count();
        case CB_RESETCONTENT:
            store_.Clear();
            curSel_ = -1;
            // Resetting also empties the field.
            SetEditText("");
            list_->ItemsChanged();
            Invalidate();
            return CB_OKAY;
        case CB_SELECTSTRING:
            // Finds by prefix after the WParam item and falls into CB_SETCURSEL with the index
            // found.
            index = store_.Find(index, text(), false);
            if (index < 0) return CB_ERR;
            [[fallthrough]];
        case CB_SETCURSEL:
            // An invalid index, -1 included, clears the selection and the field text and answers
            // CB_ERR.
            curSel_ = store_.Valid(index) ? index : -1;
            SetEditText(curSel_ >= 0 ? store_[curSel_].text : String());
            if (HasEdit()) edit_->SelectAll();
            list_->SetHotIndex(curSel_);
            Invalidate();
            return curSel_ >= 0 ? curSel_ : CB_ERR;
        case CB_GETCURSEL: return curSel_;
        case CB_GETDROPPEDSTATE: return ListShown();
        case CB_SHOWDROPDOWN: {
            // WParam 0 closes without picking.
            if (!m.WParam) {
                CloseUp(false);
                return 1;
            }
            // An open list, or the simple style with nothing to drop, leaves nothing to do.
            if (ListShown() || !HasButton()) return 1;
            // OnDropDown runs before the list is sized, so a handler's changes to the items are
            // counted.
            DropDown();
            // Rows lie between 1 and dropDownCount_, plus 2 pixels of frame. Example: 20 items of
            // 13 pixels with dropDownCount_ 8 give 8 rows and a 106-pixel list.
            int rows = std::clamp(store_.Count(), 1, std::max(1, dropDownCount_));
            int height = rows * std::max(1, itemHeight_) + 2;
            // Placed in screen coordinates under the box's outer edge; when it would run off the
            // bottom of the screen and fits above, it opens above instead.
            TPoint below = ClientToScreen({-FrameWidth(), Height() - FrameWidth()});
            int y = below.Y;
            if (y + height > Screen->Height() && below.Y - Height() - height >= 0) y = below.Y - Height() - height;
            list_->Font()->Assign(Font());
            list_->SetBounds(below.X, y, Width(), height);
            list_->ItemsChanged();
            list_->SetHotIndex(curSel_);
            list_->EnsureVisible(curSel_);
            list_->SetVisible(true);
            WindowManager().ShowWindow(list_);
            // The capture brings presses outside the list to it, where they close it.
            Application->SetCaptureControl(list_);
            Invalidate();
            return 1;
        }
        // WParam is the new maximum length.
        case CB_LIMITTEXT: edit_->SetMaxLength(index); return 1;
        default: return CB_ERR;
    }
}

// Answers true when the key was used; on false DefaultHandler passes it to the field.
bool TCustomComboBox::KeyDownNative(uint16_t key, TShiftState shift) {
    // F4 or Alt with Up or Down toggles the list in the drop-down styles.
    if (HasButton() && (key == VK_F4 || (shift.Contains(ssAlt) && (key == VK_DOWN || key == VK_UP)))) {
        SetDroppedDown(!DroppedDown());
        return true;
    }
    bool dropped = DroppedDown();
    // Enter closes with the hot item picked, Escape without.
    if (dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        CloseUp(key == VK_RETURN);
        return true;
    }
    int count = store_.Count();
    // An open list moves from the hot item and pages by its visible rows; a closed box moves from
    // the selection and pages by dropDownCount_.
    int current = dropped ? list_->HotIndex() : curSel_;
    int page = dropped ? list_->VisibleRows() : std::max(1, dropDownCount_);
    bool list = !HasEdit();
    int target;
    switch (key) {
        case VK_UP: target = current - 1; break;
        // Down from no selection goes to the first item.
        case VK_DOWN: target = current < 0 ? 0 : current + 1; break;
        case VK_PRIOR: target = current - page; break;
        case VK_NEXT: target = current + page; break;
        // With a field, Home and End belong to the text unless the list is open; Left and Right
        // belong to it in every case.
        case VK_HOME: if (!list && !dropped) return false; target = 0; break;
        case VK_END: if (!list && !dropped) return false; target = count - 1; break;
        case VK_LEFT: if (!list) return false; target = current - 1; break;
        case VK_RIGHT: if (!list) return false; target = current + 1; break;
        default: return false;
    }
    // Each move picks at once, even in the open list; targets past either end stop there, and with
    // no items the key is still used up.
    if (count > 0) Pick(std::clamp(target, 0, count - 1));
    return true;
}

void TCustomComboBox::WndProc(TMessage& m) {
    // Losing focus closes the list without picking.
    if (m.Msg == WM_KILLFOCUS) {
        CloseUp(false);
        // With an edit field, the focus belongs to the field: the box's own window hears nothing of it.
        if (HasEdit()) {
            Invalidate();
            return;
        }
    }
    TWinControl::WndProc(m);
}

void TCustomComboBox::DefaultHandler(TMessage& m) {
    // Messages in the CB_GETEDITSEL to CB_FINDSTRINGEXACT range all go to ComboMessage.
    if (m.Msg >= CB_GETEDITSEL && m.Msg <= CB_FINDSTRINGEXACT) {
        m.Result = ComboMessage(m);
        return;
    }
    switch (m.Msg) {
        // While dropped the box asks for all keys, so Enter and Escape reach KeyDownNative rather
        // than the dialog.
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (DroppedDown() ? DLGC_WANTALLKEYS : 0); return;
        case WM_SETFONT:
            // Unlike the list box, the item height always follows a new font, replacing any
            // SetItemHeight value.
            itemHeight_ = std::max(1, FontHeight(Font()));
            LayoutParts();
            return;
        case WM_SIZE: LayoutParts(); return;
        case WM_SETFOCUS:
            // Gaining focus selects the whole field text.
            if (HasEdit()) edit_->SelectAll();
            Invalidate();
            return;
        case WM_KEYDOWN:
            // Keys KeyDownNative declines go to the field; a drop-down list drops them.
            if (!KeyDownNative(uint16_t(m.WParam), KeyShift(m.LParam)) && HasEdit()) edit_->Perform(WM_KEYDOWN, m.WParam, m.LParam);
            return;
        case WM_CHAR:
            if (HasEdit()) {
                edit_->Perform(WM_CHAR, m.WParam, m.LParam);
            } else if ((unsigned char)m.WParam > ' ') {
                // Type-ahead for a drop-down list: the next item after the selection that starts
                // with the character.
                int found = store_.Find(curSel_, String(1, char(m.WParam)), false);
                if (found >= 0) Pick(found);
            }
            return;
        case WM_CUT: case WM_COPY: case WM_PASTE: case WM_CLEAR: case WM_UNDO:
            // Clipboard and undo go to the field; a drop-down list ignores them.
            if (HasEdit()) m.Result = edit_->Perform(m.Msg, m.WParam, m.LParam);
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A press on the button opens the list; in the drop-down list style a press anywhere
            // does.
            if (HasButton() && (ButtonRect().Contains(MousePoint(m)) || !HasEdit())) SetDroppedDown(true);
            return;
        case WM_MOUSEWHEEL: {
            int notches = HiWordSigned(m.WParam) / WHEEL_DELTA;
            // Open, the wheel scrolls three items per notch; closed, it moves the selection one
            // item per notch, toward the first on a positive delta, stopping at the ends.
            if (DroppedDown()) list_->SetTopIndex(list_->TopIndex() - 3 * notches);
            else if (store_.Count() > 0) Pick(std::clamp(curSel_ - notches, 0, store_.Count() - 1));
            m.Result = 1;
            return;
        }
        default: TWinControl::DefaultHandler(m);
    }
}

// Paints the drop-down list style's field: highlighted with a focus rectangle while focused,
// closed and enabled, its text vertically centred 2 pixels in, with no & prefixes.
void TCustomComboBox::PaintField(TCanvas* canvas) {
    TRect field = FieldRect();
    String text = GetText();
    canvas->Font()->Assign(Font());
    bool highlight = Focused() && !DroppedDown() && Enabled();
    TRect inner = Inflate(field, -1);
    if (highlight) Fill(canvas, inner, clHighlight);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(!Enabled() ? clGrayText : highlight ? clHighlightText : Font()->Color());
    TRect textRect = Rect(inner.Left + 2, inner.Top, inner.Right, inner.Bottom);
    canvas->DrawText(text, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (highlight) DrawFocusRect(canvas, inner);
}

void TCustomComboBox::WMPaint(TMessage& m) {
    auto* canvas = reinterpret_cast<TCanvas*>(m.WParam);
    if (!canvas) return;
    // The button is drawn pressed while the list is open; the field is painted here only without
    // an edit field, which paints its own text.
    Fill(canvas, ClientRect(), Color());
    if (HasButton()) {
        DrawArrowButton(canvas, ButtonRect(), arDown, DroppedDown(), Enabled(), !Ctl3D());
        if (!Ctl3D()) DrawFlatFrame(canvas, ButtonRect(), clBtnShadow);
    }
    if (!HasEdit()) PaintField(canvas);
}

void TCustomComboBox::CMEnabledChanged(TMessage& m) {
    // The field is enabled and disabled with the box.
    edit_->SetEnabled(Enabled());
    TWinControl::CMEnabledChanged(m);
}

void TCustomComboBox::CMCtl3DChanged(TMessage& m) {
    // Ctl3D changes frame widths and the simple field's height, so the window is rebuilt and the
    // parts laid out again.
    RecreateWnd();
    LayoutParts();
    TWinControl::CMCtl3DChanged(m);
}
