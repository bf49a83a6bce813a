// The tree view: its nodes, the node list and the view.
#include "ui/ComCtrls.h"

#include <algorithm>
#include "ui/ComCtrlsHelpers.h"
#include "ui/Look.h"

using comctrls_detail::ClippedText;
using comctrls_detail::FillBox;
using comctrls_detail::FindByLetter;
using comctrls_detail::MousePos;

namespace {

// Virtual-key codes of the numeric keypad's multiply, add and subtract keys, which KeyDownNative
// maps to expand-all-below, expand and collapse.
constexpr uint16_t VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D;

}  // namespace

// ---- TTreeNode -------------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes* owner) : owner_(owner) {}

// Deleting a node frees its whole subtree through the children's own destructors. The view is not
// told here; TTreeNodes::Delete and Clear call NodeDeleting before they get here.
TTreeNode::~TTreeNode() {
    for (TTreeNode* child : children_) delete child;
}

// The view is reached through the owning node list, so every node setter that repaints relies on
// owner_ set at construction.
TCustomTreeView* TTreeNode::TreeView() const { return owner_->Owner(); }

// Text goes through NodesChanged rather than a plain repaint because the widest caption sets the
// horizontal scroll range. Assigning the same text does nothing.
void TTreeNode::SetText(const String& text) {
    if (text == text_) return;
    text_ = text;
    TreeView()->NodesChanged();
}

// Image indexes change neither the rows nor their widths, so a repaint is enough.
void TTreeNode::SetImageIndex(int index) {
    imageIndex_ = index;
    TreeView()->Invalidate();
}

void TTreeNode::SetSelectedIndex(int index) {
    selectedIndex_ = index;
    TreeView()->Invalidate();
}

// Only a repaint: the flag changes whether a button is drawn, not which rows exist.
void TTreeNode::SetHasChildren(bool v) {
    hasChildren_ = v;
    TreeView()->Invalidate();
}

// An index outside 0..Count()-1 raises through ListIndexError before the vector is touched.
TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return children_[size_t(index)];
}

// Linear search of the sibling list that holds this node: with siblings A, B and C, C's index is
// 2.
int TTreeNode::Index() const {
    const auto& siblings = owner_->SiblingsOf(parent_);
    return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Counts ancestors, so a node without a parent is level 0 and its child level 1.
int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

// The last sibling has no next one and yields nullptr.
TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& siblings = owner_->SiblingsOf(parent_);
    size_t i = size_t(Index()) + 1;
    return i < siblings.size() ? siblings[i] : nullptr;
}

// The first sibling (index 0) has no previous one and yields nullptr.
TTreeNode* TTreeNode::GetPrevSibling() const {
    int i = Index();
    return i > 0 ? owner_->SiblingsOf(parent_)[size_t(i - 1)] : nullptr;
}

// Next node in pre-order over all nodes, expanded or not: the first child if any, else the next
// sibling of this node or of its nearest ancestor that has one. For R with children A and B, A's
// next is B, and B's next is R's next sibling.
TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* next = n->GetNextSibling()) return next;
    return nullptr;
}

// Inverse of GetNext: the previous sibling's deepest last descendant, or the parent when there is
// no previous sibling, so the very first node yields nullptr.
TTreeNode* TTreeNode::GetPrev() const {
    TTreeNode* prev = GetPrevSibling();
    if (!prev) return parent_;
    while (!prev->children_.empty()) prev = prev->children_.back();
    return prev;
}

// True only for proper ancestors; a node is not its own parent here.
bool TTreeNode::HasAsParent(const TTreeNode* node) const {
    for (TTreeNode* p = parent_; p; p = p->parent_)
        if (p == node) return true;
    return false;
}

// Expansion changes only through ExpandNode, which fires the expand and collapse events and may
// refuse.
void TTreeNode::SetExpanded(bool v) { TreeView()->ExpandNode(this, v); }

// Children are walked over a copy because each SetExpanded can run handlers that add or delete
// children. The recursion goes on into the children even when this node refused to open.
void TTreeNode::Expand(bool recurse) {
    SetExpanded(true);
    if (recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(children_)) child->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
    SetExpanded(false);
    if (recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(children_)) child->Collapse(true);
}

// The selection is held by the view; the node itself stores nothing.
bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

// Deselecting clears the view's selection only when this node is the selected one, so deselecting
// any other node leaves the selection alone.
void TTreeNode::SetSelected(bool v) {
    if (v) TreeView()->SetSelected(this);
    else if (Selected()) TreeView()->SetSelected(nullptr);
}

bool TTreeNode::EditText() { return TreeView()->StartEdit(this); }

// Visible here means every ancestor is expanded, so the node is among the view's rows; scrolling
// plays no part.
bool TTreeNode::IsVisible() const {
    for (TTreeNode* p = parent_; p; p = p->parent_)
        if (!p->expanded_) return false;
    return true;
}

// Ancestors are expanded from the top down so each parent is open before its child. An ancestor
// that refuses to open keeps the node off the rows; RowOf then gives -1 and no scrolling is done.
void TTreeNode::MakeVisible() {
    std::vector<TTreeNode*> ancestors;
    for (TTreeNode* p = parent_; p; p = p->parent_) ancestors.push_back(p);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) (*it)->SetExpanded(true);
    TCustomTreeView* view = TreeView();
    int row = view->RowOf(this);
    if (row >= 0) view->ScrollInView(true, row, row);
}

void TTreeNode::Delete() { owner_->Delete(this); }

// Deleting from the back makes each removal from the child list take its last element.
void TTreeNode::DeleteChildren() {
    while (!children_.empty()) owner_->Delete(children_.back());
}

// Copies one node's own data, not its children or its expanded state. The text goes through
// SetText so the view re-measures; the other fields are assigned directly without a repaint. A
// source that is not a node goes to the base class.
void TTreeNode::Assign(TPersistent* source) {
    auto* node = dynamic_cast<TTreeNode*>(source);
    if (!node) return TPersistent::Assign(source);
    SetText(node->text_);
    data_ = node->data_;
    imageIndex_ = node->imageIndex_;
    selectedIndex_ = node->selectedIndex_;
    hasChildren_ = node->hasChildren_;
}

// ---- TTreeNodes ------------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TCustomTreeView* owner) : owner_(owner) {}

// Each root owns its subtree, so deleting the roots frees every node; the view is not notified
// here.
TTreeNodes::~TTreeNodes() {
    for (TTreeNode* root : roots_) delete root;
}

// Walks every node in pre-order, collapsed subtrees included, so each call costs time in
// proportion to the tree size.
int TTreeNodes::Count() const {
    int n = 0;
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++n;
    return n;
}

// Indexes count nodes in pre-order over the whole tree, as GetNext walks it; a negative index or
// one past the last node raises ListIndexError. With A (child A1) and B at the top, item 1 is A1
// and item 2 is B.
TTreeNode* TTreeNodes::Item(int index) const {
    TTreeNode* node = index >= 0 ? GetFirstNode() : nullptr;
    for (int i = 0; node && i < index; ++i) node = node->GetNext();
    if (!node) ListIndexError(index);
    return node;
}

// Every insertion ends here: the node is made with this list as owner and placed in the sibling
// list SiblingsOf gives for parent. The position is clamped to that list's size, so any value past
// the end appends. Changed then marks the rows stale and notifies the view unless an update is
// open.
TTreeNode* TTreeNodes::InsertNode(TTreeNode* parent, size_t position, const String& text, void* data) {
    auto* node = new TTreeNode(this);
    node->parent_ = parent;
    node->text_ = text;
    node->data_ = data;
    auto& siblings = SiblingsOf(parent);
    siblings.insert(siblings.begin() + std::min(position, siblings.size()), node);
    Changed();
    return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const String& text) { return AddObject(sibling, text, nullptr); }

// The new node joins the sibling's level at its end; a null sibling gives a node with no parent,
// appended after the others.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const String& text, void* data) {
    TTreeNode* parent = sibling ? sibling->parent_ : nullptr;
    return InsertNode(parent, SiblingsOf(parent).size(), text, data);
}

// Places the new node first on the sibling's level, or first among the parentless nodes when
// sibling is null.
TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const String& text) {
    return InsertNode(sibling ? sibling->parent_ : nullptr, 0, text, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const String& text) { return AddChildObject(parent, text, nullptr); }

// Appends the node as the last child of parent.
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const String& text, void* data) {
    return InsertNode(parent, SiblingsOf(parent).size(), text, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const String& text) { return InsertNode(parent, 0, text, nullptr); }

// Inserts just before sibling, at its current index; without a sibling it falls back to appending
// a parentless node.
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const String& text) {
    if (!sibling) return Add(nullptr, text);
    return InsertNode(sibling->parent_, size_t(sibling->Index()), text, nullptr);
}

// The view is told before the node is freed so it can drop the selection, hover and any label edit
// that point into the subtree. The node is then unlinked from its siblings and deleted with its
// children.
void TTreeNodes::Delete(TTreeNode* node) {
    owner_->NodeDeleting(node);
    auto& siblings = SiblingsOf(node->parent_);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    delete node;
    Changed();
}

void TTreeNodes::Clear() {
    // Clearing selects nothing: no OnChange, as the native tree deletes all at once without notifying.
    for (TTreeNode* root : roots_) owner_->NodeDeleting(root);
    // The list is swapped out first, so roots_ is already empty while the old nodes are destroyed.
    std::vector<TTreeNode*> roots;
    roots.swap(roots_);
    for (TTreeNode* root : roots) delete root;
    Changed();
}

// Updates nest: each BeginUpdate needs one EndUpdate, and only the outermost EndUpdate notifies
// the view.
void TTreeNodes::BeginUpdate() { ++updateCount_; }

// An EndUpdate with no matching BeginUpdate is ignored instead of driving the count below zero.
void TTreeNodes::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

// Rows are marked stale on every change, even inside an update, so the next Rows() rebuilds them;
// only the notification waits for the update to end.
void TTreeNodes::Changed() {
    owner_->rowsValid_ = false;
    if (updateCount_ == 0) owner_->NodesChanged();
}

// Replaces this list with a copy of the source's trees. The update bracket folds the many
// insertions into one notification, and the copy walks each tree depth-first, adding each node as
// the last child of its copied parent so sibling order is kept.
void TTreeNodes::Assign(TPersistent* source) {
    auto* nodes = dynamic_cast<TTreeNodes*>(source);
    if (!nodes) return TPersistent::Assign(source);
    BeginUpdate();
    Clear();
    std::function<void(TTreeNode*, TTreeNode*)> copy = [&](TTreeNode* parent, TTreeNode* from) {
        TTreeNode* node = AddChild(parent, from->Text());
        node->Assign(from);
        for (TTreeNode* child : from->children_) copy(node, child);
    };
    for (TTreeNode* root : nodes->roots_) copy(nullptr, root);
    EndUpdate();
}

// ---- TCustomTreeView -------------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TCustomScrollView(AOwner), items_(new TTreeNodes(this)) {
    // Default size of a new tree view in pixels.
    SetBounds(0, 0, 121, 97);
}

// items_ is cleared after the list is deleted, so a later NodesChanged, which checks it, returns
// before touching the scroll bars.
TCustomTreeView::~TCustomTreeView() {
    delete items_;
    items_ = nullptr;
}

// When the image list is freed elsewhere, the view forgets it and stops drawing with it.
void TCustomTreeView::Notification(TComponent* component, TOperation operation) {
    TCustomScrollView::Notification(component, operation);
    if (operation == opRemove && component == images_) SetImages(nullptr);
}

// FreeNotification makes Notification above run when the list goes away. Row height and row widths
// depend on the image sizes, hence NodesChanged.
void TCustomTreeView::SetImages(TCustomImageList* images) {
    images_ = images;
    if (images) FreeNotification(images);
    NodesChanged();
}

// The indent is at least 1, so 0 or a negative value is stored as 1. It is the width of each
// level's column, the horizontal scroll step and the width of the button hit area.
void TCustomTreeView::SetIndent(int v) {
    v = std::max(v, 1);
    if (v == indent_) return;
    indent_ = v;
    NodesChanged();
}

void TCustomTreeView::SetShowLines(bool v) {
    showLines_ = v;
    Invalidate();
}

void TCustomTreeView::SetShowButtons(bool v) {
    showButtons_ = v;
    Invalidate();
}

// Hiding root lines moves every node one column left through ButtonColumn, which changes row
// widths, so the scroll ranges are recomputed.
void TCustomTreeView::SetShowRoot(bool v) {
    showRoot_ = v;
    NodesChanged();
}

void TCustomTreeView::SetHideSelection(bool v) {
    hideSelection_ = v;
    Invalidate();
}

// Marks the row cache stale and recomputes the scroll bars; when the node list is gone only the
// cache is marked.
void TCustomTreeView::NodesChanged() {
    rowsValid_ = false;
    if (!items_) return;
    UpdateScrollBars();
}

// Runs before a node and its subtree are freed. Any label edit is cancelled so its callback never
// writes to a freed node, and selection and hover are cleared when they lie in the subtree. The
// selection is cleared directly, so neither OnChanging nor OnChange fires.
void TCustomTreeView::NodeDeleting(TTreeNode* node) {
    rowsValid_ = false;
    if (editor_) editor_->CancelLater(), editor_->Finish(false);
    auto within = [node](TTreeNode* n) { return n && (n == node || n->HasAsParent(node)); };
    if (within(selected_)) selected_ = nullptr;
    if (within(hot_)) hot_ = nullptr;
}

// Cached flat list of the rows on screen, in pre-order: each parentless node and, for expanded
// nodes only, their children in turn. A collapsed node hides its whole subtree even if nodes
// inside it are expanded. The list is rebuilt only when rowsValid_ is false.
const std::vector<TTreeNode*>& TCustomTreeView::Rows() {
    if (rowsValid_) return rows_;
    rows_.clear();
    std::function<void(TTreeNode*)> add = [&](TTreeNode* node) {
        rows_.push_back(node);
        if (node->Expanded())
            for (int i = 0; i < node->Count(); ++i) add(node->Item(i));
    };
    for (TTreeNode* root : items_->roots_) add(root);
    rowsValid_ = true;
    return rows_;
}

// Linear search of the rows; -1 when the node lies inside a collapsed subtree.
int TCustomTreeView::RowOf(const TTreeNode* node) {
    const auto& rows = Rows();
    auto it = std::find(rows.begin(), rows.end(), node);
    return it == rows.end() ? -1 : int(it - rows.begin());
}

// A row fits the text plus 3 pixels or an image plus 1, whichever is taller: text 13 high and
// images 16 high give 17.
int TCustomTreeView::RowHeight() { return std::max(TextHeight() + 3, images_ ? images_->Height() + 1 : 0); }

// Column of the expand button, counted in indents; with root lines hidden, parentless nodes get -1
// and draw neither lines nor button.
int TCustomTreeView::ButtonColumn(const TTreeNode* node) const { return node->Level() - (showRoot_ ? 0 : 1); }

// The image or text starts one column right of the button column, plus 2 pixels: indent 19 and
// level 1 with root lines shown give (1 + 1) * 19 + 2 = 40.
int TCustomTreeView::ItemLeft(const TTreeNode* node) const { return (ButtonColumn(node) + 1) * indent_ + 2; }

// Measures with the control's font on the canvas, so widths match what Paint draws.
int TCustomTreeView::TextWidth(TTreeNode* node) {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    return c->TextWidth(node->Text());
}

// Being const, it reads the cached rows without rebuilding them and gives nullptr when the cache
// is stale or empty; the scroll position is clamped to the last row.
TTreeNode* TCustomTreeView::TopItem() const {
    return rows_.empty() || !rowsValid_ ? nullptr : rows_[size_t(std::min(ScrollPos(true), int(rows_.size()) - 1))];
}

// Vertical metrics count rows, with a page of the whole rows that fit the client height.
// Horizontal ones count pixels up to the widest row's indent, image, caption and a 6-pixel margin,
// and step by one indent.
void TCustomTreeView::Measure(TSize client, TScrollMetrics& horz, TScrollMetrics& vert) {
    const auto& rows = Rows();
    int rowHeight = RowHeight(), image = images_ ? images_->Width() + 1 : 0, width = 0;
    for (TTreeNode* node : rows) width = std::max(width, ItemLeft(node) + image + TextWidth(node) + 6);
    vert = {int(rows.size()), client.cy / rowHeight, 1};
    horz = {width, client.cx, indent_};
}

// Only y matters: the row is the top scrolled row plus y / RowHeight(), so scroll position 5, y 40
// and rows 17 high give row 7. A negative y or a row past the end gives nullptr. The const_cast is
// needed because Rows() may rebuild its cache.
TTreeNode* TCustomTreeView::GetNodeAt(int, int y) const {
    auto* self = const_cast<TCustomTreeView*>(this);
    if (y < 0) return nullptr;
    const auto& rows = self->Rows();
    size_t row = size_t(ScrollPos(true) + y / self->RowHeight());
    return row < rows.size() ? rows[row] : nullptr;
}

// GetNext also walks collapsed subtrees, so every node is asked to expand, each firing its own
// events; nodes without children stay closed in ExpandNode.
void TCustomTreeView::FullExpand() {
    for (TTreeNode* node = items_->GetFirstNode(); node; node = node->GetNext()) node->SetExpanded(true);
}

void TCustomTreeView::FullCollapse() {
    for (TTreeNode* node = items_->GetFirstNode(); node; node = node->GetNext()) node->SetExpanded(false);
}

// As in CanExpand and CanCollapse, a handler vetoes by setting allow to false; with no handler the
// answer is yes.
bool TCustomTreeView::CanChange(TTreeNode* node) {
    bool allow = true;
    if (onChanging_) onChanging_(this, node, allow);
    return allow;
}

void TCustomTreeView::Change(TTreeNode* node) {
    if (onChange_) onChange_(this, node);
}

bool TCustomTreeView::CanExpand(TTreeNode* node) {
    bool allow = true;
    if (onExpanding_) onExpanding_(this, node, allow);
    return allow;
}

void TCustomTreeView::Expand(TTreeNode* node) {
    if (onExpanded_) onExpanded_(this, node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* node) {
    bool allow = true;
    if (onCollapsing_) onCollapsing_(this, node, allow);
    return allow;
}

void TCustomTreeView::Collapse(TTreeNode* node) {
    if (onCollapsed_) onCollapsed_(this, node);
}

// Reselecting the current node does nothing and does not ask OnChanging. The new node is made
// visible by opening its ancestors and scrolling, and OnChange fires last, once the selection is
// stored.
void TCustomTreeView::SetSelected(TTreeNode* node) {
    if (node == selected_ || !CanChange(node)) return;
    selected_ = node;
    if (node) node->MakeVisible();
    Invalidate();
    Change(node);
}

// Asking for the current state does nothing and fires no events.
void TCustomTreeView::ExpandNode(TTreeNode* node, bool expand) {
    if (expand == node->expanded_) return;
    if (expand) {
        // As the native tree does, a node without children does not open.
        if (!node->HasChildren() || !CanExpand(node)) return;
        // The flag is set before NodesChanged so the rebuilt rows include the children, and
        // OnExpanded fires only after that.
        node->expanded_ = true;
        NodesChanged();
        Expand(node);
        return;
    }
    if (!CanCollapse(node)) return;
    node->expanded_ = false;
    NodesChanged();
    // A selection inside the collapsed subtree would have no visible row, so it moves to the
    // collapsed node; OnChanging may still refuse that move.
    if (selected_ && selected_->HasAsParent(node)) SetSelected(node);
    Collapse(node);
}

// Caption box of a row at client y: after the level indent and any image, shifted by the
// horizontal scroll, as wide as the text plus 4 pixels and one row tall.
TRect TCustomTreeView::LabelAt(TTreeNode* node, int y) {
    int left = ItemLeft(node) - ScrollPos(false) + (images_ ? images_->Width() + 1 : 0);
    return Rect(left, y, left + TextWidth(node) + 4, y + RowHeight());
}

// Caption box of a node in client coordinates, or an empty rect when it is not on the rows. The
// top is measured from the first visible row, so a row scrolled above the view gets a negative
// top.
TRect TCustomTreeView::LabelRect(TTreeNode* node) {
    int row = RowOf(node);
    return row < 0 ? TRect{} : LabelAt(node, (row - ScrollPos(true)) * RowHeight());
}

// Starts a caption edit unless the view is read-only, node is null or OnEditing refuses. The
// editor is made once and reused. Its box is the caption grown by a pixel, at least 24 pixels
// wider than the caption and 64 wide in all, but no wider than the client: a caption spanning
// 40..90 gives a right edge of min(114, ClientWidth()).
bool TCustomTreeView::StartEdit(TTreeNode* node) {
    if (readOnly_ || !node) return false;
    bool allow = true;
    if (onEditing_) onEditing_(this, node, allow);
    if (!allow) return false;
    node->MakeVisible();
    if (!editor_) editor_ = new TLabelEditor(this);
    TRect r = LabelRect(node);
    r = Rect(r.Left - 1, r.Top - 1, std::min(std::max(r.Right + 24, r.Left + 64), ClientWidth()), r.Bottom + 1);
    // On acceptance OnEdited may alter the text before it is stored; a cancelled edit leaves the
    // node as it was.
    editor_->Start(r, node->Text(), [this, node](bool accept, const String& text) {
        if (!accept) return;
        String s = text;
        if (onEdited_) onEdited_(this, node, s);
        node->SetText(s);
    });
    return true;
}

// The row is clamped into range, so -1 selects the first row and anything past the end the last;
// with no rows nothing happens.
void TCustomTreeView::SelectRow(int row) {
    const auto& rows = Rows();
    if (rows.empty()) return;
    SetSelected(rows[size_t(std::clamp(row, 0, int(rows.size()) - 1))]);
}

// Draws the tree lines and expand button of one row. Lines are dotted by setting the pixels where
// x + y is even. Each ancestor that has a later sibling gets a full-height line in its column; the
// node's own column gets an upper half when it has a parent or previous sibling, a lower half when
// a sibling follows, and a stub towards the caption.
void TCustomTreeView::PaintLines(TCanvas* c, TTreeNode* node, int y, int h, int x0) {
    int col = ButtonColumn(node);
    if (col < 0) return;
    auto centre = [&](int column) { return x0 + column * indent_ + indent_ / 2; };
    int cx = centre(col), cy = y + h / 2;
    auto dotted = [&](int xa, int ya, int xb, int yb) {
        for (int yy = ya; yy <= yb; ++yy)
            for (int xx = xa; xx <= xb; ++xx)
                if (((xx + yy) & 1) == 0) c->SetPixels(xx, yy, clGray);
    };
    if (showLines_) {
        for (TTreeNode* a = node->Parent(); a; a = a->Parent())
            if (ButtonColumn(a) >= 0 && a->GetNextSibling()) dotted(centre(ButtonColumn(a)), y, centre(ButtonColumn(a)), y + h - 1);
        if (node->Parent() || node->GetPrevSibling()) dotted(cx, y, cx, cy);
        if (node->GetNextSibling()) dotted(cx, cy, cx, y + h - 1);
        dotted(cx, cy, cx + indent_ / 2 + 1, cy);
    }
    // The button is a 9-pixel square centred on the row's line point holding a minus; a collapsed
    // node adds the vertical bar, making a plus.
    if (!showButtons_ || !node->HasChildren()) return;
    TRect box = Bounds(cx - 4, cy - 4, 9, 9);
    FillBox(c, box, clWindow);
    c->Brush()->SetColor(clGray);
    c->FrameRect(box);
    c->Pen()->SetColor(clWindowText);
    c->MoveTo(cx - 2, cy);
    c->LineTo(cx + 3, cy);
    if (node->Expanded()) return;
    c->MoveTo(cx, cy - 2);
    c->LineTo(cx, cy + 3);
}

// Paints only the rows in view, one more than fit whole so a partly shown last row is drawn; x0
// shifts everything by the horizontal scroll.
void TCustomTreeView::Paint() {
    TCanvas* c = Canvas();
    const auto& rows = Rows();
    int rowHeight = RowHeight(), top = ScrollPos(true), x0 = -ScrollPos(false);
    int visible = ClientHeight() / rowHeight + 1;
    bool focused = Focused();
    for (int row = top; row < std::min(int(rows.size()), top + visible); ++row) {
        TTreeNode* node = rows[size_t(row)];
        int y = (row - top) * rowHeight;
        c->Font()->Assign(Font());
        PaintLines(c, node, y, rowHeight, x0);
        bool selected = node == selected_;
        if (images_) {
            // A selected node shows its SelectedIndex unless that is negative, then its
            // ImageIndex; the image is centred vertically in the row.
            int index = selected && node->SelectedIndex() >= 0 ? node->SelectedIndex() : node->ImageIndex();
            images_->Draw(c, x0 + ItemLeft(node), y + (rowHeight - images_->Height()) / 2, index);
        }
        TRect label = LabelAt(node, y);
        // The font is reset before each caption so the underline of the hot row does not carry
        // over to later rows.
        c->Font()->Assign(Font());
        TColor text = Enabled() ? Font()->Color() : clGrayText;
        // The selected row is drawn in highlight colours when focused, in button-face colours when
        // unfocused with HideSelection off, and plainly otherwise.
        if (selected && (focused || !hideSelection_)) {
            FillBox(c, label, focused ? clHighlight : clBtnFace);
            text = focused ? clHighlightText : clBtnText;
        } else if (node == hot_ && hotTrack_) {
            c->Font()->SetStyle(TFontStyles{fsUnderline});
            text = clHighlight;
        }
        ClippedText(c, label, label.Left + 2, node->Text(), text);
        if (selected && focused) DrawFocusRect(c, label);
    }
}

// Presses outside every row do nothing. x is turned into content coordinates by adding the
// horizontal scroll, so hit tests compare with unscrolled columns.
void TCustomTreeView::MouseDownNative(TPoint p, bool doubleClick) {
    TTreeNode* node = GetNodeAt(p.X, p.Y);
    if (!node) return;
    int col = ButtonColumn(node), x = p.X + ScrollPos(false);
    // A press in the button column of a node with children toggles it without touching the
    // selection.
    if (col >= 0 && showButtons_ && node->HasChildren() && x >= col * indent_ && x < (col + 1) * indent_) {
        ExpandNode(node, !node->Expanded());
        return;
    }
    // Presses on the line area left of the item's image are ignored.
    if (x < ItemLeft(node) - 2) return;
    bool wasSelected = node == selected_;
    SetSelected(node);
    // A double click cancels any edit the first click scheduled and toggles the node, but only
    // when the selection really moved to it, since OnChanging may refuse.
    if (doubleClick) {
        if (editor_) editor_->CancelLater();
        if (selected_ == node) ExpandNode(node, !node->Expanded());
        return;
    }
    // A click on the caption of the selected node edits it, unless a double click follows.
    if (wasSelected && !readOnly_ && LabelRect(node).Contains(p)) {
        if (!editor_) editor_ = new TLabelEditor(this);
        editor_->StartLater([this, node] { StartEdit(node); });
    }
}

// With nothing selected row is -1, so Up and Down both land on the first row through SelectRow's
// clamp. Page moves go page - 1 rows: with 10 rows fitting and row 15 selected, Page Up selects
// row 6.
void TCustomTreeView::KeyDownNative(uint16_t key) {
    int row = selected_ ? RowOf(selected_) : -1;
    int page = std::max(ClientHeight() / RowHeight(), 1);
    switch (key) {
        case VK_UP: return SelectRow(row - 1);
        case VK_DOWN: return SelectRow(row + 1);
        case VK_HOME: return SelectRow(0);
        case VK_END: return SelectRow(int(Rows().size()) - 1);
        case VK_PRIOR: return SelectRow(row - page + 1);
        case VK_NEXT: return SelectRow(row + page - 1);
        default: break;
    }
    // The remaining keys act on the selection and do nothing without one.
    if (!selected_) return;
    switch (key) {
        // Right opens a closed node or moves into an open node's first child; Left closes an open
        // node or moves to the parent.
        case VK_RIGHT:
            if (!selected_->Expanded()) ExpandNode(selected_, true);
            else if (selected_->GetFirstChild()) SetSelected(selected_->GetFirstChild());
            break;
        case VK_LEFT:
            if (selected_->Expanded()) ExpandNode(selected_, false);
            else if (selected_->Parent()) SetSelected(selected_->Parent());
            break;
        case VK_ADD: ExpandNode(selected_, true); break;
        case VK_SUBTRACT: ExpandNode(selected_, false); break;
        case VK_MULTIPLY: selected_->Expand(true); break;
        case VK_F2: StartEdit(selected_); break;
        default: break;
    }
}

// The view's own handling of mouse presses, hover, keys and typed letters. The WM_GETDLGCODE
// answer asks for arrow keys and characters so a dialog does not take them for navigation.
void TCustomTreeView::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
        case WM_LBUTTONDOWN: return MouseDownNative(MousePos(m), false);
        case WM_LBUTTONDBLCLK: return MouseDownNative(MousePos(m), true);
        case WM_MOUSEMOVE:
            if (hotTrack_) {
                // Only the row under the mouse matters, and a repaint happens only when the
                // hovered node changes.
                TTreeNode* node = GetNodeAt(0, MousePos(m).Y);
                if (node != hot_) hot_ = node, Invalidate();
            }
            return;
        case WM_KEYDOWN: return KeyDownNative(uint16_t(m.WParam));
        case WM_CHAR: {
            const auto& rows = Rows();
            // A negative result means no row matched, and the selection stays as it was.
            int row = FindByLetter(rows, selected_ ? RowOf(selected_) : -1, char(m.WParam),
                                   [](TTreeNode* n) -> const String& { return n->Text(); });
            if (row >= 0) SelectRow(row);
            return;
        }
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        default: return TCustomScrollView::DefaultHandler(m);
    }
}

// The hover underline goes away when the mouse leaves.
void TCustomTreeView::CMMouseLeave(TMessage& m) {
    TCustomScrollView::CMMouseLeave(m);
    if (hot_) hot_ = nullptr, Invalidate();
}
