// Menus: menu items, popup menus and the windows of an open menu.
#include "ui/Menus.h"

#include "core/TypInfo.h"

#include <algorithm>
#include <cctype>
#include "ui/Look.h"

// ---- TMenuItem -------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Detaching from the parent comes first, so the parent's list never keeps a pointer to a freed
// item. Clear then deletes each child; Delete has already cleared the child's parent_, so the
// child's own destructor skips Remove and only frees its own entries.
TMenuItem::~TMenuItem() {
    if (parent_) parent_->Remove(this);
    Clear();
}

// The bitmap is created on the first call. Readers that only need to know whether a picture exists
// use HasBitmap, which never allocates.
TBitmap* TMenuItem::Bitmap() {
    if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
    return bitmap_.get();
}

// The valid range is 0..Count()-1; any other index goes to ListIndexError before the vector is
// touched.
TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return items_[size_t(index)];
}

// Items are compared by pointer in a linear search; the result is -1 when the item is not a direct
// child.
int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// index may equal Count(), which appends. The parent check runs before the index check, so an item
// already in any tree is refused whatever the index, and an item never has two parents. Once
// inserted, the parent's Delete or Clear frees it.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item->parent_) throw EInvalidOperation("Menu inserted twice");
    if (index < 0 || index > Count()) ListIndexError(index);
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

// Remove runs before delete so the item's destructor finds parent_ already null and does not
// search the list a second time.
void TMenuItem::Delete(int index) {
    TMenuItem* item = Items(index);
    Remove(item);
    delete item;
}

// Only direct children are found; anything else throws. Clearing parent_ lets the item be inserted
// elsewhere, and the caller now owns it.
void TMenuItem::Remove(TMenuItem* item) {
    int index = IndexOf(item);
    if (index < 0) throw EInvalidOperation("Sub-menu is not in menu");
    items_.erase(items_.begin() + index);
    item->parent_ = nullptr;
}

// Deleting from the end means each erase removes the last vector element, so no later entries are
// shifted.
void TMenuItem::Clear() {
    while (!items_.empty()) Delete(Count() - 1);
}

// Only visible children count. An item whose children are all hidden, or that has none, is treated
// as a plain entry and is clicked when chosen.
bool TMenuItem::HasSubmenu() const {
    return std::any_of(items_.begin(), items_.end(), [](TMenuItem* i) { return i->Visible(); });
}

// Only the root item created by TMenu has menu_ set, so an item in a detached tree returns
// nullptr.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* root = this;
    while (root->parent_) root = root->parent_;
    return root->menu_;
}

// With no handler assigned, choosing the entry does nothing beyond closing the menu.
void TMenuItem::Click() {
    if (onClick_) onClick_(this);
}

// ---- TMenu -----------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(nullptr)) { items_->menu_ = this; }

// Deleting the root frees the whole tree through its destructor's Clear.
TMenu::~TMenu() { delete items_; }

// ---- TPopupMenu ------------------------------------------------------------------------------

namespace {

// Runs as the application's popup handler. A menu with AutoPopup off ignores it. The control under
// the mouse is recorded before Popup, so OnPopup can already read PopupComponent.
void OpenContextMenu(TPopupMenu* menu, TPoint screen) {
    if (!menu->AutoPopup()) return;
    menu->SetPopupComponent(Application->MouseControl());
    menu->Popup(screen.X, screen.Y);
}

// The form is looked up in Screen's list before Visible is read, so a form that is no longer
// listed is never touched and counts as closed.
bool IsOpenForm(TCustomForm* form) {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i) == form) return form->Visible();
    return false;
}

}  // namespace

// Each popup menu installs the same handler function, so creating several menus only sets it
// again.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {
    // Installed here rather than at load time, so the application object surely exists.
    Application->SetPopupHandler(OpenContextMenu);
}

// Any open chain of windows is closed here; otherwise the windows would still hold this menu in
// menu_.
TPopupMenu::~TPopupMenu() { CloseMenu(); }

// CloseMenu first, so a second Popup replaces an open chain instead of stacking another. OnPopup
// runs before the HasSubmenu test so it can fill an empty menu; if no entry is visible afterwards,
// nothing opens and previous_ is left as it was.
void TPopupMenu::Popup(int X, int Y) {
    CloseMenu();
    if (onPopup_) onPopup_(this);
    if (!Items()->HasSubmenu()) return;
    previous_ = Screen->ActiveForm();
    window_ = new TMenuWindow(this, Items(), nullptr);
    // The first Place only measures the window, because its width is not known before it. For
    // example, width 120 with paRight places it again at X-120; paCenter places it at X-60.
    window_->Place({X, Y}, X);
    int shift = alignment_ == paRight ? window_->Width() : alignment_ == paCenter ? window_->Width() / 2 : 0;
    if (shift) window_->Place({X - shift, Y}, X - shift);
    window_->Show();
}

// window_ is cleared before CloseLevel, so the window's destructor and any nested CloseMenu
// already see the menu as closed. The earlier form is activated again only if it is still listed
// and visible.
void TPopupMenu::CloseMenu() {
    if (!window_) return;
    TMenuWindow* window = window_;
    window_ = nullptr;
    window->CloseLevel();
    if (previous_ && IsOpenForm(previous_)) previous_->Activate();
    previous_ = nullptr;
}

// Walks the open levels from the top one through child_; if any of them is the active form, the
// menu stays open.
void TPopupMenu::CheckStillActive() {
    for (TMenuWindow* w = window_; w; w = w->child_)
        if (w == Screen->ActiveForm()) return;
    // Another window took the focus (a click outside the menu): the menu goes, nothing is chosen.
    previous_ = nullptr;
    // previous_ was cleared above, so CloseMenu does not take the focus back from the window that
    // just received it.
    CloseMenu();
}

// ---- TMenuWindow -----------------------------------------------------------------------------

namespace {

// Pixels between the window edge and the entries, on every side.
constexpr int kBorder = 3;
// Height of a separator entry; the line is drawn near its middle.
constexpr int kSeparatorHeight = 8;
// Width kept free at the right of each entry for the sub-menu arrow.
constexpr int kArrowColumn = 14;

// The letter after a single "&", lower-cased; 0 when the caption has none.
char Accelerator(const String& caption) {
    // The loop stops before the last character, so a trailing "&" marks nothing. "&&" is a literal
    // ampersand and is skipped by ++i: "Save && &Exit" gives 'e'.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return char(std::tolower((unsigned char)caption[i + 1]));
        ++i;
    }
    return 0;
}

// Columns 0 to 3 step down from y+2 to y+5 and columns 4 to 6 climb back to y+2, each column two
// pixels thick, giving a tick with its low point at x+3.
void DrawTick(TCanvas* c, int x, int y, TColor color) {
    for (int i = 0; i < 7; ++i) {
        int py = i < 3 ? y + 2 + i : y + 6 - (i - 2);
        for (int t = 0; t < 2; ++t) c->SetPixels(x + i, py + t, color);
    }
}

// Column i runs from cy-3+i to cy+3-i, so the four columns are 7, 5, 3 and 1 pixels tall: a
// triangle pointing right.
void DrawSubmenuArrow(TCanvas* c, int x, int cy, TColor color) {
    for (int i = 0; i < 4; ++i)
        for (int y = cy - 3 + i; y <= cy + 3 - i; ++y) c->SetPixels(x + i, y, color);
}

}  // namespace

// Deactivation is posted rather than handled at once, so CheckStillActive runs later from the
// queue and not inside the focus change itself.
TMenuWindow::TMenuWindow(TPopupMenu* menu, TMenuItem* item, TMenuWindow* parentLevel)
    : TCustomForm(nullptr), menu_(menu), item_(item), parentLevel_(parentLevel) {
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clMenu);
    SetOnDeactivate([this](TObject*) { Application->PostMessage(this, CM_DEACTIVATE); });
}

// Clears the popup menu's pointer when this window is still its top level, so the menu never keeps
// a freed window.
TMenuWindow::~TMenuWindow() {
    if (menu_ && menu_->window_ == this) menu_->window_ = nullptr;
}

// The font height is negated: Height -11 gives 17. A visible bitmap 20 pixels tall raises the
// entry to 24.
int TMenuWindow::ItemHeight(TMenuItem* entry) const {
    if (entry->IsLine()) return kSeparatorHeight;
    int text = -Font()->Height() + 6;
    return std::max(text, entry->HasBitmap() ? entry->Bitmap()->Height() + 4 : 0);
}

// entries_ and tops_ are rebuilt in step, one slot per visible entry, so an index is valid in
// both. column starts at 17, room for the tick, and widens to each bitmap's width + 6.
void TMenuWindow::Place(TPoint at, int flipX) {
    TCanvas* c = Canvas();
    entries_.clear();
    tops_.clear();
    int y = kBorder, textWidth = 0, column = 17;
    for (int i = 0; i < item_->Count(); ++i) {
        TMenuItem* entry = item_->Items(i);
        if (!entry->Visible()) continue;
        entries_.push_back(entry);
        tops_.push_back(y);
        y += ItemHeight(entry);
        // The canvas font is reset for each entry because a default entry is measured in bold and
        // must not leave bold behind for the next one.
        c->Font()->Assign(Font());
        if (entry->Default()) c->Font()->SetStyle(TFontStyles{fsBold});
        TRect r;
        // With DT_CALCRECT the rectangle receives the caption's size and nothing is drawn.
        c->DrawText(entry->Caption(), r, DT_SINGLELINE | DT_CALCRECT);
        textWidth = std::max(textWidth, r.Width());
        if (entry->HasBitmap()) column = std::max(column, entry->Bitmap()->Width() + 6);
    }
    textLeft_ = kBorder + column;
    // For example, column 17 and widest caption 60 give textLeft_ 20 and w = 20+60+8+14+3 = 105.
    int w = textLeft_ + textWidth + 8 + kArrowColumn + kBorder, h = y + kBorder;
    int x = at.X;
    // If the window runs off the right edge it moves to end at flipX instead; the max with 0 below
    // then keeps it on screen at the left and the top.
    if (x + w > Screen->Width()) x = flipX - w;
    int top = std::min(at.Y, Screen->Height() - h);
    SetBounds(std::max(x, 0), std::max(top, 0), w, h);
    Invalidate();
}

// selected_ of -1 means no highlight.
TMenuItem* TMenuWindow::Selected() const { return selected_ >= 0 ? entries_[size_t(selected_)] : nullptr; }

// The rectangle spans the window's width inside the border; its height is recomputed from
// ItemHeight, so it matches what Place measured only while the font is unchanged.
TRect TMenuWindow::ItemRect(const TMenuItem* entry) const {
    auto it = std::find(entries_.begin(), entries_.end(), entry);
    if (it == entries_.end()) return {};
    size_t i = size_t(it - entries_.begin());
    return Rect(kBorder, tops_[i], Width() - kBorder, tops_[i] + ItemHeight(*it));
}

// Returns -1 for a point in the top or bottom border or below the last entry.
int TMenuWindow::ItemAt(int y) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (y >= tops_[i] && y < tops_[i] + ItemHeight(entries_[i])) return int(i);
    return -1;
}

void TMenuWindow::Paint() {
    TCanvas* c = Canvas();
    DrawEdge3D(c, Rect(0, 0, Width(), Height()), edRaised);
    for (size_t i = 0; i < entries_.size(); ++i) {
        TMenuItem* entry = entries_[i];
        TRect r = ItemRect(entry);
        if (entry->IsLine()) {
            // With r.Top at 3 the two-pixel line lands on rows 6 and 7.
            int y = r.Top + kSeparatorHeight / 2 - 1;
            DrawEdge3D(c, Rect(r.Left - 1, y, r.Right + 1, y + 2), edSunkenOuter);
            continue;
        }
        // A disabled entry can be highlighted; its text stays clGrayText, and below it is drawn as
        // plain grey text instead of the embossed disabled style.
        bool lit = int(i) == selected_;
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(lit ? clHighlight : clMenu);
        c->FillRect(r);
        TColor text = !entry->Enabled() ? clGrayText : lit ? clHighlightText : clMenuText;
        int cy = (r.Top + r.Bottom) / 2;
        if (entry->HasBitmap()) {
            // The picture is drawn from a copy so setting Transparent does not change the item's
            // own bitmap. A picture takes the tick's place, so a checked entry with a bitmap shows
            // no tick.
            TBitmap picture;
            picture.Assign(entry->Bitmap());
            picture.SetTransparent(true);
            c->Draw(r.Left + 2, cy - picture.Height() / 2, &picture);
        } else if (entry->Checked()) {
            DrawTick(c, r.Left + 5, cy - 5, text);
        }
        c->Font()->Assign(Font());
        if (entry->Default()) c->Font()->SetStyle(TFontStyles{fsBold});
        c->Brush()->SetStyle(bsClear);
        // The caption stops short of the arrow column, so long captions never run under the arrow.
        TRect textRect = Rect(textLeft_, r.Top, r.Right - kArrowColumn, r.Bottom);
        UINT flags = DT_LEFT | DT_SINGLELINE | DT_VCENTER;
        if (entry->Enabled() || lit) {
            c->Font()->SetColor(text);
            c->DrawText(entry->Caption(), textRect, flags);
        } else {
            DrawDisabledText(c, entry->Caption(), textRect, flags);
        }
        if (entry->HasSubmenu()) DrawSubmenuArrow(c, r.Right - 9, cy, text);
    }
}

// Reselecting the same entry is a no-op, so repeated mouse moves over it do not close and reopen
// its sub-menu. Any other index first closes the open sub-menu.
void TMenuWindow::Select(int index) {
    if (index == selected_) return;
    CloseSubmenu();
    selected_ = index;
    Invalidate();
}

void TMenuWindow::MoveSelection(int step) {
    int n = int(entries_.size());
    for (int k = 1; k <= n; ++k) {
        // With nothing selected, a backward step starts from n, so the first candidate is the last
        // entry: n 4, step -1, k 1 gives (4-1+4)%4 = 3; a forward step from -1 gives 0.
        int i = ((selected_ < 0 && step < 0 ? n : selected_) + step * k + n) % n;
        // Separators are skipped, but disabled entries can be highlighted. After n tries with no
        // candidate, the selection is left as it was.
        if (entries_[size_t(i)]->Visible() && !entries_[size_t(i)]->IsLine()) return Select(i);
    }
}

// Does nothing without a selectable entry that has visible children, or when a sub-menu is already
// open.
void TMenuWindow::OpenSubmenu(bool selectFirst) {
    TMenuItem* entry = Selected();
    if (!entry || !entry->Selectable() || !entry->HasSubmenu() || child_) return;
    child_ = new TMenuWindow(menu_, entry, this);
    TRect r = ItemRect(entry);
    TPoint origin = ClientToScreen({0, 0});
    // The child overlaps this window's right border and is lifted by kBorder so its first entry
    // lines up with the chosen one. If it is flipped, it ends at this window's left border.
    child_->Place({origin.X + Width() - kBorder, origin.Y + r.Top - kBorder}, origin.X + kBorder);
    if (selectFirst) child_->MoveSelection(1);
    child_->Show();
}

// child_ is cleared before the child closes, so the child's CloseLevel finds it already unlinked.
void TMenuWindow::CloseSubmenu() {
    if (!child_) return;
    TMenuWindow* child = child_;
    child_ = nullptr;
    child->CloseLevel();
}

// Deeper levels close first. menu_ is cleared so a late Choose or posted CM_DEACTIVATE on a
// closing window does nothing.
void TMenuWindow::CloseLevel() {
    CloseSubmenu();
    if (parentLevel_ && parentLevel_->child_ == this) parentLevel_->child_ = nullptr;
    parentLevel_ = nullptr;
    menu_ = nullptr;
    Hide();
    Release();
}

// A negative index, as from a click on the border, and a closed level are ignored. A disabled
// entry or a separator is highlighted but keeps the menu open.
void TMenuWindow::Choose(int index) {
    if (index < 0 || !menu_) return;
    Select(index);
    TMenuItem* entry = entries_[size_t(index)];
    if (!entry->Selectable()) return;
    if (entry->HasSubmenu()) return OpenSubmenu(true);
    // entry is held in a local because this window is released by CloseMenu.
    menu_->CloseMenu();
    // The menu is gone before the handler runs, which may free the menu or the item.
    entry->Click();
}

void TMenuWindow::MouseMove(TShiftState shift, int x, int y) {
    TCustomForm::MouseMove(shift, x, y);
    int index = ItemAt(y);
    // Stays put only when the pointer is over no entry, or over the selected entry while its
    // sub-menu is open. Otherwise, hovering over the selected entry opens its sub-menu again.
    if (index == selected_ && (index < 0 || child_)) return;
    Select(index);
    OpenSubmenu(false);
}

void TMenuWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomForm::MouseUp(button, shift, x, y);
    // A middle-button release does nothing, and so does a release outside the client area; a
    // release over the border yields -1, which Choose ignores.
    if (button != mbMiddle && ClientRect().Contains({x, y})) Choose(ItemAt(y));
}

// The highlight is cleared only when the message's LParam is zero.
void TMenuWindow::CMMouseLeave(TMessage& m) {
    TCustomForm::CMMouseLeave(m);
    // The highlight stays on an entry whose sub-menu is open.
    if (!child_ && m.LParam == 0) Select(-1);
}

// Handled keys are set to 0 afterwards. Left on the top level returns early and leaves the key for
// others. Escape closes only this level below the top, and the whole menu at the top.
void TMenuWindow::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomForm::KeyDown(key, shift);
    switch (key) {
        case VK_UP: MoveSelection(-1); break;
        case VK_DOWN: MoveSelection(1); break;
        case VK_RIGHT: OpenSubmenu(true); break;
        case VK_RETURN: Choose(selected_); break;
        case VK_LEFT:
            if (!parentLevel_) return;
            CloseLevel();
            break;
        case VK_ESCAPE:
            if (parentLevel_) CloseLevel();
            else if (menu_) menu_->CloseMenu();
            break;
        default: return;
    }
    key = 0;
}

// The typed letter is lower-cased. With entries "&Print" and "Paste", 'p' picks "&Print" by its
// marked letter. With no marked 'o', 'o' picks the first selectable caption starting with o;
// "&Print" starts with '&'.
void TMenuWindow::KeyPress(char& key) {
    TCustomForm::KeyPress(key);
    char wanted = char(std::tolower((unsigned char)key));
    if (!wanted) return;
    // The entry whose "&" letter was typed; without one, the first entry starting with the letter.
    auto find = [&](auto letterOf) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i]->Selectable() && letterOf(entries_[i]) == wanted) return int(i);
        return -1;
    };
    int index = find([](TMenuItem* e) { return Accelerator(e->Caption()); });
    if (index < 0) index = find([](TMenuItem* e) { return char(std::tolower((unsigned char)e->Caption()[0])); });
    if (index < 0) return;
    key = 0;
    Choose(index);
}

// The posted deactivation is consumed here. After CloseLevel cleared menu_, it is dropped.
void TMenuWindow::Dispatch(TMessage& m) {
    if (m.Msg == CM_DEACTIVATE) {
        if (menu_) menu_->CheckStillActive();
        return;
    }
    TCustomForm::Dispatch(m);
}

// ---- published properties --------------------------------------------------------------------

namespace {

// The registrations are chained with &&, so if one returns false the later ones never run. The
// defaults given match the member initialisers in Menus.h.
const bool registeredMenus =
    RegisterEnum<TPopupAlignment>({"paLeft", "paRight", "paCenter"}) &&
    RegisterClass<TMenuItem, TComponent>()
        .Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption, Default(String()))
        .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, Default(false))
        .Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault, Default(false))
        .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, Default(true))
        .Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint, Default(String()))
        .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, Default(true))
        .Property("OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick)
        .Done() &&
    RegisterClass<TMenu, TComponent>().Done() &&
    RegisterClass<TPopupMenu, TMenu>("Standard")
        .Property("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment, Default(paLeft))
        .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, Default(true))
        .Property("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup)
        .Done();

}  // namespace
