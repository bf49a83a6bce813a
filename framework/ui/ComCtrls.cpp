// Common controls: image lists, scrolling views, the tree view, the list view and the page control.
#include "ui/ComCtrls.h"

#include "core/TypInfo.h"

#include <algorithm>
#include <cctype>
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Look.h"

namespace {

TPoint MousePos(const TMessage& m) { return {LoWordSigned(m.LParam), HiWordSigned(m.LParam)}; }

constexpr uint16_t VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D;

void FillBox(TCanvas* c, const TRect& r, TColor color) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color);
    c->FillRect(r);
}

// Text in rect's height, starting at x, clipped to rect, over whatever is there.
void ClippedText(TCanvas* c, const TRect& r, int x, const String& text, TColor color) {
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(color);
    c->TextRect(r, x, r.Top + (r.Height() - c->TextHeight(text.empty() ? String("W") : text)) / 2, text);
}

// The index of the first entry of a list, after start (wrapping round), whose text starts with ch.
template <class List, class TextOf>
int FindByLetter(const List& list, int start, char ch, TextOf textOf) {
    int n = int(list.size());
    char wanted = char(std::tolower((unsigned char)ch));
    for (int k = 1; k <= n; ++k) {
        int i = (start + k + n) % n;
        const String& text = textOf(list[size_t(i)]);
        if (!text.empty() && std::tolower((unsigned char)text[0]) == wanted) return i;
    }
    return -1;
}

// Streams of the form-file data of tree and list items: 32-bit integers and counted strings.
void WriteInt(TStream* s, int32_t v) { s->WriteBuffer(&v, sizeof v); }

int32_t ReadInt(TStream* s) {
    int32_t v = 0;
    s->ReadBuffer(&v, sizeof v);
    return v;
}

void WriteText(TStream* s, const String& text) {
    WriteInt(s, int32_t(text.size()));
    if (!text.empty()) s->WriteBuffer(text.data(), int32_t(text.size()));
}

String ReadText(TStream* s) {
    int32_t n = ReadInt(s);
    if (n < 0 || n > s->Size() - s->Position()) throw EReadError(ResStr::ReadError);
    String text(size_t(n), '\0');
    if (n) s->ReadBuffer(text.data(), n);
    return text;
}

}  // namespace

// ---- TCustomImageList ------------------------------------------------------------------------

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::SetWidth(int v) {
    if (v == width_ || v <= 0) return;
    width_ = v;
    Clear();
}

void TCustomImageList::SetHeight(int v) {
    if (v == height_ || v <= 0) return;
    height_ = v;
    Clear();
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(image);
    if (maskColor != clDefault) copy->SetTransparentColor(maskColor);
    copy->SetTransparent(true);
    images_.push_back(std::move(copy));
    Changed();
    return Count() - 1;
}

int TCustomImageList::AddIcon(TIcon* icon) {
    auto copy = std::make_unique<TIcon>();
    copy->Assign(icon);
    images_.push_back(std::move(copy));
    Changed();
    return Count() - 1;
}

void TCustomImageList::Delete(int index) {
    if (index < 0 || index >= Count()) ListIndexError(index);
    images_.erase(images_.begin() + index);
    Changed();
}

void TCustomImageList::Clear() {
    images_.clear();
    Changed();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    canvas->StretchDraw(Bounds(x, y, width_, height_), images_[size_t(index)].get());
}

void TCustomImageList::Changed() {
    if (onChange_) onChange_(this);
}

// ---- TCustomScrollView -----------------------------------------------------------------------

TCustomScrollView::TCustomScrollView(TComponent* AOwner) : TCustomControl(AOwner), bars_(this) {
    // A view is window-coloured whatever its parent's colour.
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
}

void TCustomScrollView::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    UpdateScrollBars();
}

int TCustomScrollView::FrameWidth() const { return borderStyle_ == bsSingle ? (Ctl3D() ? 2 : 1) : 0; }

TRect TCustomScrollView::ClientRect() const {
    int f = FrameWidth();
    return bars_.Shrink(Rect(0, 0, std::max(Width() - 2 * f, 0), std::max(Height() - 2 * f, 0)));
}

int TCustomScrollView::TextHeight() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    return c->TextHeight("Wg");
}

void TCustomScrollView::UpdateScrollBars() {
    int f = FrameWidth();
    TRect inner = Rect(0, 0, std::max(Width() - 2 * f, 0), std::max(Height() - 2 * f, 0));
    bars_.VertShown = bars_.HorzShown = false;
    TScrollMetrics horz, vert;
    // A bar takes room from the other direction, which may then need its own bar too.
    for (int pass = 0; pass < 3; ++pass) {
        TRect client = bars_.Shrink(inner);
        Measure({client.Width(), client.Height()}, horz, vert);
        bool needVert = bars_.VertShown || vert.Count > vert.Page;
        bool needHorz = bars_.HorzShown || horz.Count > horz.Page;
        if (needVert == bars_.VertShown && needHorz == bars_.HorzShown) break;
        bars_.VertShown = needVert, bars_.HorzShown = needHorz;
    }
    bars_.Place(inner);
    metrics_[0] = horz, metrics_[1] = vert;
    bars_.Horz.SetRange(0, std::max(horz.Count - 1, 0), std::max(horz.Page, 1));
    bars_.Vert.SetRange(0, std::max(vert.Count - 1, 0), std::max(vert.Page, 1));
    Invalidate();
}

void TCustomScrollView::SetScrollPos(bool vertical, int pos) {
    if ((vertical ? bars_.Vert : bars_.Horz).SetPosition(pos)) Invalidate();
}

void TCustomScrollView::ScrollInView(bool vertical, int first, int last) {
    int pos = ScrollPos(vertical), page = std::max(metrics_[vertical].Page, 1);
    if (first < pos) pos = first;
    else if (last >= pos + page) pos = last - page + 1;
    SetScrollPos(vertical, pos);
}

void TCustomScrollView::PaintNonClient(TCanvas* canvas) {
    int f = FrameWidth();
    TRect bounds = Rect(0, 0, Width(), Height());
    if (f == 2) DrawEdge3D(canvas, bounds, edSunken);
    else if (f == 1) DrawFlatFrame(canvas, bounds);
    bars_.Paint(canvas, {f, f}, Enabled(), !Ctl3D());
}

void TCustomScrollView::Dispatch(TMessage& m) {
    switch (m.Msg) {
        case WM_VSCROLL: return WMScroll(m, true);
        case WM_HSCROLL: return WMScroll(m, false);
        default: return TCustomControl::Dispatch(m);
    }
}

void TCustomScrollView::WMScroll(TMessage& m, bool vertical) {
    const TScrollMetrics& metrics = metrics_[vertical];
    int pos = ScrollPos(vertical), thumb = uint16_t(m.WParam >> 16);
    switch (m.WParam & 0xFFFF) {
        case SB_LINEUP: pos -= metrics.Line; break;
        case SB_LINEDOWN: pos += metrics.Line; break;
        case SB_PAGEUP: pos -= std::max(metrics.Page, 1); break;
        case SB_PAGEDOWN: pos += std::max(metrics.Page, 1); break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: pos = thumb; break;
        case SB_TOP: pos = 0; break;
        case SB_BOTTOM: pos = metrics.Count; break;
        default: return;
    }
    SetScrollPos(vertical, pos);
}

void TCustomScrollView::WMSize(TMessage& m) {
    TCustomControl::WMSize(m);
    UpdateScrollBars();
}

// Presses on a bar belong to the bar: the view's own mouse handling never sees them.
void TCustomScrollView::WMLButtonDown(TMessage& m) {
    if (!bars_.MouseDown(MousePos(m))) TCustomControl::WMLButtonDown(m);
}

void TCustomScrollView::WMLButtonDblClk(TMessage& m) {
    if (!bars_.MouseDown(MousePos(m))) TCustomControl::WMLButtonDblClk(m);
}

void TCustomScrollView::WMLButtonUp(TMessage& m) {
    if (!bars_.MouseUp(MousePos(m))) TCustomControl::WMLButtonUp(m);
}

void TCustomScrollView::WMMouseMove(TMessage& m) {
    if (!bars_.MouseMove(MousePos(m))) TCustomControl::WMMouseMove(m);
}

void TCustomScrollView::WMMouseWheel(TMessage& m) {
    int delta = int16_t(uint16_t(m.WParam >> 16));
    bool vertical = bars_.VertShown || !bars_.HorzShown;
    int step = std::max(metrics_[vertical].Line, 1) * (vertical ? 3 : 1);
    SetScrollPos(vertical, ScrollPos(vertical) - delta / WHEEL_DELTA * step);
}

void TCustomScrollView::CMFontChanged(TMessage& m) {
    TCustomControl::CMFontChanged(m);
    UpdateScrollBars();
}

// ---- TLabelEditor ----------------------------------------------------------------------------

TLabelEditor::TLabelEditor(TWinControl* view) : TEdit(view), view_(view), delay_(new TTimer(this)) {
    SetVisible(false);
    SetCtl3D(false);
    SetParent(view);
    delay_->SetEnabled(false);
    delay_->SetInterval(500);
    delay_->SetOnTimer([this](TObject*) {
        delay_->SetEnabled(false);
        std::function<void()> start = std::move(pending_);
        pending_ = nullptr;
        if (start) start();
    });
}

void TLabelEditor::StartLater(std::function<void()> start) {
    pending_ = std::move(start);
    delay_->SetEnabled(false);
    delay_->SetEnabled(true);
}

void TLabelEditor::CancelLater() {
    pending_ = nullptr;
    delay_->SetEnabled(false);
}

void TLabelEditor::Start(const TRect& rect, const String& text, TDone done) {
    CancelLater();
    Finish(true);
    done_ = std::move(done);
    SetBoundsRect(rect);
    SetText(text);
    Show();
    BringToFront();
    SetFocus();
    SelectAll();
}

void TLabelEditor::Finish(bool accept) {
    if (!done_) return;
    TDone done = std::move(done_);
    done_ = nullptr;
    String text = Text();
    if (Focused()) view_->SetFocus();
    Hide();
    done(accept, text);
}

void TLabelEditor::KeyDown(uint16_t& key, TShiftState shift) {
    if (key == VK_RETURN || key == VK_ESCAPE) {
        Finish(key == VK_RETURN);
        key = 0;
        return;
    }
    TEdit::KeyDown(key, shift);
}

void TLabelEditor::WMKillFocus(TMessage& m) {
    TEdit::WMKillFocus(m);
    Finish(true);
}

// ---- TTreeNode -------------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes* owner) : owner_(owner) {}

TTreeNode::~TTreeNode() {
    for (TTreeNode* child : children_) delete child;
}

TCustomTreeView* TTreeNode::TreeView() const { return owner_->Owner(); }

void TTreeNode::SetText(const String& text) {
    if (text == text_) return;
    text_ = text;
    TreeView()->NodesChanged();
}

void TTreeNode::SetImageIndex(int index) {
    imageIndex_ = index;
    TreeView()->Invalidate();
}

void TTreeNode::SetSelectedIndex(int index) {
    selectedIndex_ = index;
    TreeView()->Invalidate();
}

void TTreeNode::SetHasChildren(bool v) {
    hasChildren_ = v;
    TreeView()->Invalidate();
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return children_[size_t(index)];
}

int TTreeNode::Index() const {
    const auto& siblings = owner_->SiblingsOf(parent_);
    return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& siblings = owner_->SiblingsOf(parent_);
    size_t i = size_t(Index()) + 1;
    return i < siblings.size() ? siblings[i] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    int i = Index();
    return i > 0 ? owner_->SiblingsOf(parent_)[size_t(i - 1)] : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* next = n->GetNextSibling()) return next;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const {
    TTreeNode* prev = GetPrevSibling();
    if (!prev) return parent_;
    while (!prev->children_.empty()) prev = prev->children_.back();
    return prev;
}

bool TTreeNode::HasAsParent(const TTreeNode* node) const {
    for (TTreeNode* p = parent_; p; p = p->parent_)
        if (p == node) return true;
    return false;
}

void TTreeNode::SetExpanded(bool v) { TreeView()->ExpandNode(this, v); }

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

bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

void TTreeNode::SetSelected(bool v) {
    if (v) TreeView()->SetSelected(this);
    else if (Selected()) TreeView()->SetSelected(nullptr);
}

bool TTreeNode::EditText() { return TreeView()->StartEdit(this); }

bool TTreeNode::IsVisible() const {
    for (TTreeNode* p = parent_; p; p = p->parent_)
        if (!p->expanded_) return false;
    return true;
}

void TTreeNode::MakeVisible() {
    std::vector<TTreeNode*> ancestors;
    for (TTreeNode* p = parent_; p; p = p->parent_) ancestors.push_back(p);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) (*it)->SetExpanded(true);
    TCustomTreeView* view = TreeView();
    int row = view->RowOf(this);
    if (row >= 0) view->ScrollInView(true, row, row);
}

void TTreeNode::Delete() { owner_->Delete(this); }

void TTreeNode::DeleteChildren() {
    while (!children_.empty()) owner_->Delete(children_.back());
}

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

TTreeNodes::~TTreeNodes() {
    for (TTreeNode* root : roots_) delete root;
}

int TTreeNodes::Count() const {
    int n = 0;
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++n;
    return n;
}

TTreeNode* TTreeNodes::Item(int index) const {
    TTreeNode* node = index >= 0 ? GetFirstNode() : nullptr;
    for (int i = 0; node && i < index; ++i) node = node->GetNext();
    if (!node) ListIndexError(index);
    return node;
}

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

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const String& text, void* data) {
    TTreeNode* parent = sibling ? sibling->parent_ : nullptr;
    return InsertNode(parent, SiblingsOf(parent).size(), text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const String& text) {
    return InsertNode(sibling ? sibling->parent_ : nullptr, 0, text, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const String& text) { return AddChildObject(parent, text, nullptr); }

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const String& text, void* data) {
    return InsertNode(parent, SiblingsOf(parent).size(), text, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const String& text) { return InsertNode(parent, 0, text, nullptr); }

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const String& text) {
    if (!sibling) return Add(nullptr, text);
    return InsertNode(sibling->parent_, size_t(sibling->Index()), text, nullptr);
}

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
    std::vector<TTreeNode*> roots;
    roots.swap(roots_);
    for (TTreeNode* root : roots) delete root;
    Changed();
}

void TTreeNodes::BeginUpdate() { ++updateCount_; }

void TTreeNodes::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TTreeNodes::Changed() {
    owner_->rowsValid_ = false;
    if (updateCount_ == 0) owner_->NodesChanged();
}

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
    SetBounds(0, 0, 121, 97);
}

TCustomTreeView::~TCustomTreeView() {
    delete items_;
    items_ = nullptr;
}

void TCustomTreeView::Notification(TComponent* component, TOperation operation) {
    TCustomScrollView::Notification(component, operation);
    if (operation == opRemove && component == images_) SetImages(nullptr);
}

void TCustomTreeView::SetImages(TCustomImageList* images) {
    images_ = images;
    if (images) FreeNotification(images);
    NodesChanged();
}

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

void TCustomTreeView::SetShowRoot(bool v) {
    showRoot_ = v;
    NodesChanged();
}

void TCustomTreeView::SetHideSelection(bool v) {
    hideSelection_ = v;
    Invalidate();
}

void TCustomTreeView::NodesChanged() {
    rowsValid_ = false;
    if (!items_) return;
    UpdateScrollBars();
}

void TCustomTreeView::NodeDeleting(TTreeNode* node) {
    rowsValid_ = false;
    if (editor_) editor_->CancelLater(), editor_->Finish(false);
    auto within = [node](TTreeNode* n) { return n && (n == node || n->HasAsParent(node)); };
    if (within(selected_)) selected_ = nullptr;
    if (within(hot_)) hot_ = nullptr;
}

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

int TCustomTreeView::RowOf(const TTreeNode* node) {
    const auto& rows = Rows();
    auto it = std::find(rows.begin(), rows.end(), node);
    return it == rows.end() ? -1 : int(it - rows.begin());
}

int TCustomTreeView::RowHeight() { return std::max(TextHeight() + 3, images_ ? images_->Height() + 1 : 0); }

int TCustomTreeView::ButtonColumn(const TTreeNode* node) const { return node->Level() - (showRoot_ ? 0 : 1); }

int TCustomTreeView::ItemLeft(const TTreeNode* node) const { return (ButtonColumn(node) + 1) * indent_ + 2; }

int TCustomTreeView::TextWidth(TTreeNode* node) {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    return c->TextWidth(node->Text());
}

TTreeNode* TCustomTreeView::TopItem() const {
    return rows_.empty() || !rowsValid_ ? nullptr : rows_[size_t(std::min(ScrollPos(true), int(rows_.size()) - 1))];
}

void TCustomTreeView::Measure(TSize client, TScrollMetrics& horz, TScrollMetrics& vert) {
    const auto& rows = Rows();
    int rowHeight = RowHeight(), image = images_ ? images_->Width() + 1 : 0, width = 0;
    for (TTreeNode* node : rows) width = std::max(width, ItemLeft(node) + image + TextWidth(node) + 6);
    vert = {int(rows.size()), client.cy / rowHeight, 1};
    horz = {width, client.cx, indent_};
}

TTreeNode* TCustomTreeView::GetNodeAt(int, int y) const {
    auto* self = const_cast<TCustomTreeView*>(this);
    if (y < 0) return nullptr;
    const auto& rows = self->Rows();
    size_t row = size_t(ScrollPos(true) + y / self->RowHeight());
    return row < rows.size() ? rows[row] : nullptr;
}

void TCustomTreeView::FullExpand() {
    for (TTreeNode* node = items_->GetFirstNode(); node; node = node->GetNext()) node->SetExpanded(true);
}

void TCustomTreeView::FullCollapse() {
    for (TTreeNode* node = items_->GetFirstNode(); node; node = node->GetNext()) node->SetExpanded(false);
}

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

void TCustomTreeView::SetSelected(TTreeNode* node) {
    if (node == selected_ || !CanChange(node)) return;
    selected_ = node;
    if (node) node->MakeVisible();
    Invalidate();
    Change(node);
}

void TCustomTreeView::ExpandNode(TTreeNode* node, bool expand) {
    if (expand == node->expanded_) return;
    if (expand) {
        // As the native tree does, a node without children does not open.
        if (!node->HasChildren() || !CanExpand(node)) return;
        node->expanded_ = true;
        NodesChanged();
        Expand(node);
        return;
    }
    if (!CanCollapse(node)) return;
    node->expanded_ = false;
    NodesChanged();
    if (selected_ && selected_->HasAsParent(node)) SetSelected(node);
    Collapse(node);
}

TRect TCustomTreeView::LabelAt(TTreeNode* node, int y) {
    int left = ItemLeft(node) - ScrollPos(false) + (images_ ? images_->Width() + 1 : 0);
    return Rect(left, y, left + TextWidth(node) + 4, y + RowHeight());
}

TRect TCustomTreeView::LabelRect(TTreeNode* node) {
    int row = RowOf(node);
    return row < 0 ? TRect{} : LabelAt(node, (row - ScrollPos(true)) * RowHeight());
}

bool TCustomTreeView::StartEdit(TTreeNode* node) {
    if (readOnly_ || !node) return false;
    bool allow = true;
    if (onEditing_) onEditing_(this, node, allow);
    if (!allow) return false;
    node->MakeVisible();
    if (!editor_) editor_ = new TLabelEditor(this);
    TRect r = LabelRect(node);
    r = Rect(r.Left - 1, r.Top - 1, std::min(std::max(r.Right + 24, r.Left + 64), ClientWidth()), r.Bottom + 1);
    editor_->Start(r, node->Text(), [this, node](bool accept, const String& text) {
        if (!accept) return;
        String s = text;
        if (onEdited_) onEdited_(this, node, s);
        node->SetText(s);
    });
    return true;
}

void TCustomTreeView::SelectRow(int row) {
    const auto& rows = Rows();
    if (rows.empty()) return;
    SetSelected(rows[size_t(std::clamp(row, 0, int(rows.size()) - 1))]);
}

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
            int index = selected && node->SelectedIndex() >= 0 ? node->SelectedIndex() : node->ImageIndex();
            images_->Draw(c, x0 + ItemLeft(node), y + (rowHeight - images_->Height()) / 2, index);
        }
        TRect label = LabelAt(node, y);
        c->Font()->Assign(Font());
        TColor text = Enabled() ? Font()->Color() : clGrayText;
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

void TCustomTreeView::MouseDownNative(TPoint p, bool doubleClick) {
    TTreeNode* node = GetNodeAt(p.X, p.Y);
    if (!node) return;
    int col = ButtonColumn(node), x = p.X + ScrollPos(false);
    if (col >= 0 && showButtons_ && node->HasChildren() && x >= col * indent_ && x < (col + 1) * indent_) {
        ExpandNode(node, !node->Expanded());
        return;
    }
    if (x < ItemLeft(node) - 2) return;
    bool wasSelected = node == selected_;
    SetSelected(node);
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
    if (!selected_) return;
    switch (key) {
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

void TCustomTreeView::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
        case WM_LBUTTONDOWN: return MouseDownNative(MousePos(m), false);
        case WM_LBUTTONDBLCLK: return MouseDownNative(MousePos(m), true);
        case WM_MOUSEMOVE:
            if (hotTrack_) {
                TTreeNode* node = GetNodeAt(0, MousePos(m).Y);
                if (node != hot_) hot_ = node, Invalidate();
            }
            return;
        case WM_KEYDOWN: return KeyDownNative(uint16_t(m.WParam));
        case WM_CHAR: {
            const auto& rows = Rows();
            int row = FindByLetter(rows, selected_ ? RowOf(selected_) : -1, char(m.WParam),
                                   [](TTreeNode* n) -> const String& { return n->Text(); });
            if (row >= 0) SelectRow(row);
            return;
        }
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        default: return TCustomScrollView::DefaultHandler(m);
    }
}

void TCustomTreeView::CMMouseLeave(TMessage& m) {
    TCustomScrollView::CMMouseLeave(m);
    if (hot_) hot_ = nullptr, Invalidate();
}

// ---- TListColumn and TListColumns ------------------------------------------------------------

TListColumn::TListColumn(TCollection* collection) : TCollectionItem(collection) {
    // The collection heard of the item from its base constructor; now it is a whole column.
    Changed(false);
}

void TListColumn::SetCaption(const String& caption) {
    caption_ = caption;
    Changed(false);
}

void TListColumn::SetWidth(int width) {
    width_ = std::max(width, -2);  // -1 and -2 ask for a width that fits the text; they read back as set
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed(false);
}

void TListColumn::Assign(TPersistent* source) {
    auto* column = dynamic_cast<TListColumn*>(source);
    if (!column) return TCollectionItem::Assign(source);
    caption_ = column->caption_, width_ = column->width_, alignment_ = column->alignment_;
    Changed(false);
}

TListColumns::TListColumns(TCustomListView* owner) : TCollection(NewCollectionItem<TListColumn>, owner), owner_(owner) {}

void TListColumns::Update(TCollectionItem*) {
    // An item announces itself from its base constructor, before it is a column: wait for it.
    for (int i = 0; i < Count(); ++i)
        if (!dynamic_cast<TListColumn*>(TCollection::Items(i))) return;
    owner_->ContentChanged();
}

// ---- TListItem -------------------------------------------------------------------------------

TListItem::TListItem(TListItems* owner) : owner_(owner), subItems_(new TStringList) {
    subItems_->SetOnChange([this](TObject*) { ListView()->ContentChanged(); });
}

TListItem::~TListItem() {
    subItems_->SetOnChange(nullptr);
    delete subItems_;
}

TCustomListView* TListItem::ListView() const { return owner_->Owner(); }

void TListItem::SetCaption(const String& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    ListView()->Change(this, ctText);
    ListView()->ContentChanged();
}

void TListItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    ListView()->Change(this, ctState);
    ListView()->ItemRepainted();
}

bool TListItem::Selected() const { return selected_; }
void TListItem::SetSelected(bool v) { ListView()->SelectItem(this, v); }
bool TListItem::Focused() const { return ListView()->focused_ == this; }

void TListItem::SetFocused(bool v) {
    if (v) ListView()->SetItemFocused(this);
    else if (Focused()) ListView()->SetItemFocused(nullptr);
}

void TListItem::SetImageIndex(int index) {
    imageIndex_ = index;
    ListView()->Change(this, ctImage);
    ListView()->ItemRepainted();
}

int TListItem::Index() const { return owner_->IndexOf(this); }
void TListItem::Delete() { owner_->Delete(Index()); }
void TListItem::MakeVisible() { ListView()->ScrollItemInView(Index()); }

void TListItem::Assign(TPersistent* source) {
    auto* item = dynamic_cast<TListItem*>(source);
    if (!item) return TPersistent::Assign(source);
    SetCaption(item->caption_);
    SetChecked(item->checked_);
    subItems_->Assign(item->subItems_);
    data_ = item->data_;
    SetImageIndex(item->imageIndex_);
}

// ---- TListItems ------------------------------------------------------------------------------

TListItems::TListItems(TCustomListView* owner) : owner_(owner) {}

TListItems::~TListItems() {
    for (TListItem* item : items_) delete item;
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index) {
    if (index < 0 || index > Count()) ListIndexError(index);
    TListItem* item = owner_->CreateListItem();
    items_.insert(items_.begin() + index, item);
    Changed();
    return item;
}

void TListItems::Delete(int index) {
    TListItem* item = Item(index);
    owner_->ItemDeleting(item);
    items_.erase(items_.begin() + index);
    delete item;
    Changed();
}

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

int TListItems::IndexOf(const TListItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

void TListItems::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TListItems::Changed() {
    if (updateCount_ == 0) owner_->ContentChanged();
}

void TListItems::Assign(TPersistent* source) {
    auto* items = dynamic_cast<TListItems*>(source);
    if (!items) return TPersistent::Assign(source);
    BeginUpdate();
    Clear();
    for (TListItem* item : items->items_) Add()->Assign(item);
    EndUpdate();
}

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

void TListItems::ReadData(TStream* stream) {
    BeginUpdate();
    Clear();
    for (int n = ReadInt(stream); n > 0; --n) {
        TListItem* item = Add();
        item->SetChecked(ReadInt(stream) & 1);
        item->SetImageIndex(ReadInt(stream));
        item->SetCaption(ReadText(stream));
        for (int subs = ReadInt(stream); subs > 0; --subs) item->SubItems()->Add(ReadText(stream));
    }
    EndUpdate();
}

// ---- TCustomListView -------------------------------------------------------------------------

namespace {

// The pixels a column takes. A Width of -1 fits the widest cell text of the column; -2 also fits
// the header caption. The stored Width keeps the request, so it reads back and streams as set.
int ShownWidth(TCustomListView* view, int index) {
    TListColumn* column = view->Columns()->Items(index);
    if (column->Width() >= 0) return column->Width();
    TCanvas* c = view->Canvas();
    c->Font()->Assign(view->Font());
    int widest = column->Width() == -2 ? c->TextWidth(column->Caption()) : 0;
    TListItems* items = view->Items();
    for (int i = 0; i < items->Count(); ++i) {
        TListItem* item = items->Item(i);
        TStrings* subs = item->SubItems();
        String text = index == 0 ? item->Caption() : index - 1 < subs->Count() ? (*subs)[index - 1] : String();
        widest = std::max(widest, c->TextWidth(text));
    }
    int lead = 0;  // the first column also holds the check box and the picture
    if (index == 0) lead = (view->Checkboxes() ? 16 : 0) + (view->SmallImages() ? view->SmallImages()->Width() + 2 : 0);
    return lead + widest + 12;
}

}  // namespace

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
    SetBounds(0, 0, 250, 150);
}

TCustomListView::~TCustomListView() {
    TListItems* items = items_;
    TListColumns* columns = columns_;
    items_ = nullptr, columns_ = nullptr;
    delete items;
    delete columns;
}

void TCustomListView::Notification(TComponent* component, TOperation operation) {
    TCustomScrollView::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == largeImages_) SetLargeImages(nullptr);
    if (component == smallImages_) SetSmallImages(nullptr);
}

TListItem* TCustomListView::CreateListItem() { return new TListItem(items_); }

void TCustomListView::ContentChanged() {
    // Between BeginUpdate and EndUpdate items come and change without a new layout each time.
    if (items_ && columns_ && items_->updateCount_ == 0) UpdateScrollBars();
}

void TCustomListView::ItemRepainted() {
    if (items_ && items_->updateCount_ == 0) Invalidate();
}

void TCustomListView::ItemDeleting(TListItem* item) {
    if (editor_) editor_->CancelLater(), editor_->Finish(false);
    if (anchor_ == item) anchor_ = nullptr;
    if (focused_ == item) focused_ = nullptr;
    if (hot_ == item) hot_ = nullptr;
}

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

TCustomImageList* TCustomListView::ItemImages() const { return viewStyle_ == vsIcon ? largeImages_ : smallImages_; }

TListItem* TCustomListView::Selected() const {
    for (TListItem* item : items_->items_)
        if (item->selected_) return item;
    return nullptr;
}

void TCustomListView::SetSelected(TListItem* item) { SelectOnly(item); }

int TCustomListView::SelCount() const {
    return int(std::count_if(items_->items_.begin(), items_->items_.end(), [](TListItem* i) { return i->selected_; }));
}

void TCustomListView::SetMultiSelect(bool v) {
    multiSelect_ = v;
    if (!v) SelectOnly(Selected());
}

void TCustomListView::SetItemFocused(TListItem* item) {
    focused_ = item;
    Invalidate();
}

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

void TCustomListView::SelectOnly(TListItem* item, bool extend) {
    int from = -1, to = -1;
    if (item && extend && multiSelect_ && anchor_) {
        from = std::min(anchor_->Index(), item->Index());
        to = std::max(anchor_->Index(), item->Index());
    }
    if (!extend) anchor_ = item;
    for (TListItem* other : std::vector<TListItem*>(items_->items_)) {
        int i = items_->IndexOf(other);
        if (i >= 0 && other != item && !(i >= from && i <= to)) SelectItem(other, false);
    }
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

int TCustomListView::HeaderHeight() { return TextHeight() + 6; }

int TCustomListView::ItemExtent(TListItem* item, const Layout& layout) {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    return 2 + layout.check + (layout.pictureWidth ? layout.pictureWidth + 2 : 0) + c->TextWidth(item->Caption()) + 4;
}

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
    l.check = checkboxes_ ? 16 : 0;
    l.rowHeight = std::max({l.textHeight + 4, checkboxes_ ? 16 : 0, l.pictureHeight + 2});
    if (viewStyle_ == vsReport) {
        l.header = showColumnHeaders_ ? HeaderHeight() : 0;
        return l;
    }
    int widest = 0;
    for (TListItem* item : items_->items_) widest = std::max(widest, ItemExtent(item, l));
    l.cellWidth = std::max(widest + 8, 24);
    if (viewStyle_ == vsList) l.perColumn = std::max(1, client.cy / l.rowHeight);
    else l.perRow = std::max(1, client.cx / l.cellWidth);
    return l;
}

TCustomListView::Layout TCustomListView::CurrentLayout() {
    TRect r = ClientRect();
    return GetLayout({r.Width(), r.Height()});
}

void TCustomListView::Measure(TSize client, TScrollMetrics& horz, TScrollMetrics& vert) {
    Layout l = GetLayout(client);
    int n = items_->Count();
    horz = vert = TScrollMetrics{};
    switch (viewStyle_) {
        case vsReport:
            vert = {n, std::max(0, (client.cy - l.header) / l.rowHeight), 1};
            horz = {ColumnsWidth(), client.cx, 8};
            break;
        case vsList: horz = {(n + l.perColumn - 1) / l.perColumn, client.cx / l.cellWidth, 1}; break;
        default: vert = {(n + l.perRow - 1) / l.perRow, client.cy / l.rowHeight, 1}; break;
    }
}

TRect TCustomListView::CellOf(const Layout& l, int index) {
    int vpos = ScrollPos(true), hpos = ScrollPos(false);
    switch (l.style) {
        case vsReport: {
            int y = l.header + (index - vpos) * l.rowHeight;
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
        c->DrawText(caption, text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        int tw = std::min(text.Width(), l.cellWidth - 6) + 4, th = std::min(text.Height(), 2 * l.textHeight);
        p.label = Bounds(p.cell.Left + (l.cellWidth - tw) / 2, p.picture.Bottom + 3, tw, th + 1);
        return p;
    }
    int x = p.cell.Left + 2;
    p.check = Bounds(x, p.cell.Top + (l.rowHeight - 13) / 2, 13, 13);
    x += l.check;
    p.picture = Bounds(x, p.cell.Top + (l.rowHeight - l.pictureHeight) / 2, l.pictureWidth, l.pictureHeight);
    if (l.pictureWidth) x += l.pictureWidth + 2;
    int right = x + c->TextWidth(caption) + 4;
    if (l.style == vsReport && columns_->Count()) right = std::min(right, p.cell.Left + ShownWidth(this, 0));
    p.label = Rect(x, p.cell.Top, right, p.cell.Bottom);
    return p;
}

TRect TCustomListView::ItemRect(const TListItem* item) {
    int index = items_->IndexOf(item);
    return index < 0 ? TRect{} : PartsOf(CurrentLayout(), index).cell;
}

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

TListItem* TCustomListView::TopItem() {
    if (items_->Count() == 0) return nullptr;
    Layout l = CurrentLayout();
    int index = l.style == vsList ? ScrollPos(false) * l.perColumn
              : l.style == vsReport ? ScrollPos(true) : ScrollPos(true) * l.perRow;
    return items_->Item(std::min(index, items_->Count() - 1));
}

int TCustomListView::ColumnAt(int x) {
    x += ScrollPos(false);
    for (int i = 0, left = 0; i < columns_->Count(); ++i) {
        left += ShownWidth(this, i);
        if (x < left) return i;
    }
    return -1;
}

void TCustomListView::ScrollItemInView(int index) {
    Layout l = CurrentLayout();
    switch (l.style) {
        case vsReport: return ScrollInView(true, index, index);
        case vsList: return ScrollInView(false, index / l.perColumn, index / l.perColumn);
        default: return ScrollInView(true, index / l.perRow, index / l.perRow);
    }
}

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
    ContentChanged();
    return true;
}

bool TCustomListView::EditCaption(TListItem* item) {
    if (readOnly_ || !item) return false;
    bool allow = true;
    if (onEditing_) onEditing_(this, item, allow);
    if (!allow) return false;
    item->MakeVisible();
    if (!editor_) editor_ = new TLabelEditor(this);
    TRect r = PartsOf(CurrentLayout(), item->Index()).label;
    r = Rect(r.Left - 1, r.Top, std::min(std::max(r.Right + 24, r.Left + 64), ClientWidth()), r.Bottom + 2);
    editor_->Start(r, item->Caption(), [this, item](bool accept, const String& text) {
        if (!accept) return;
        String s = text;
        if (onEdited_) onEdited_(this, item, s);
        item->SetCaption(s);
    });
    return true;
}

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

void TCustomListView::Paint() {
    TCanvas* c = Canvas();
    Layout l = CurrentLayout();
    for (int i = 0; i < items_->Count(); ++i) PaintItem(c, l, i);
    if (l.header) PaintHeader(c, l);
}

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

void TCustomListView::MoveFocus(int index, bool extend) {
    TListItem* item = items_->Item(index);
    SetItemFocused(item);
    SelectOnly(item, extend);
    ScrollItemInView(index);
}

void TCustomListView::MouseDownNative(TPoint p, TMouseButton button, TShiftState shift) {
    Layout l = CurrentLayout();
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
    if (button == mbLeft && checkboxes_ && PartsOf(l, index).check.Contains(p)) item->SetChecked(!item->Checked());
    // A click on the caption of the focused, selected item edits it, unless a double click follows.
    bool plain = button == mbLeft && !shift.Contains(ssShift) && !shift.Contains(ssCtrl);
    if (plain && !readOnly_ && item == focused_ && item->selected_ && PartsOf(l, index).label.Contains(p)) {
        if (!editor_) editor_ = new TLabelEditor(this);
        editor_->StartLater([this, item] { EditCaption(item); });
    }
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
    int rows = std::max(1, (l.client.cy - l.header) / l.rowHeight);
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
            if (!across) return SetScrollPos(false, ScrollPos(false) + (key == VK_LEFT ? -8 : 8));
            step = key == VK_LEFT ? -across : across;
            break;
        case VK_PRIOR: case VK_NEXT: {
            int page = l.style == vsList ? l.perColumn * std::max(1, l.client.cx / l.cellWidth)
                     : l.style == vsReport ? rows : l.perRow * std::max(1, l.client.cy / l.rowHeight);
            step = key == VK_PRIOR ? -page : page;
            break;
        }
        case VK_HOME: return MoveFocus(0, shift.Contains(ssShift));
        case VK_END: return MoveFocus(n - 1, shift.Contains(ssShift));
        default: return;
    }
    MoveFocus(current < 0 ? 0 : std::clamp(current + step, 0, n - 1), shift.Contains(ssShift));
}

void TCustomListView::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
        case WM_LBUTTONDOWN: return MouseDownNative(MousePos(m), mbLeft, MouseKeysToShiftState(m.WParam));
        case WM_RBUTTONDOWN: return MouseDownNative(MousePos(m), mbRight, MouseKeysToShiftState(m.WParam));
        case WM_LBUTTONDBLCLK:
            MouseDownNative(MousePos(m), mbLeft, MouseKeysToShiftState(m.WParam));
            if (editor_) editor_->CancelLater();
            if (!headerDown_) Notify(NM_DBLCLK);
            return;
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
                if (item != hot_) hot_ = item, Invalidate();
            }
            return;
        case WM_KEYDOWN: return KeyDownNative(uint16_t(m.WParam), KeyDataToShiftState(m.LParam));
        case WM_CHAR: {
            char ch = char(m.WParam);
            if (ch == ' ' || items_->Count() == 0) return;
            int index = FindByLetter(items_->items_, focused_ ? focused_->Index() : -1, ch,
                                     [](TListItem* i) -> const String& { return i->Caption(); });
            if (index >= 0) MoveFocus(index, false);
            return;
        }
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        default: return TCustomScrollView::DefaultHandler(m);
    }
}

void TCustomListView::CMMouseLeave(TMessage& m) {
    TCustomScrollView::CMMouseLeave(m);
    if (hot_) hot_ = nullptr, Invalidate();
}

// ---- TTabSheet -------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    controlStyle_ += csAcceptsControls;
    SetVisible(false);
}

TTabSheet::~TTabSheet() {
    if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* control) { SetParent(control); }

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
    if (pageControl_) pageControl_->MovePage(this, index);
}

void TTabSheet::SetTabVisible(bool v) {
    if (v == tabVisible_) return;
    tabVisible_ = v;
    if (pageControl_) pageControl_->TabsChanged();
}

int TTabSheet::TabIndex() const {
    if (!pageControl_ || !tabVisible_) return -1;
    int index = 0;
    for (TTabSheet* page : pageControl_->pages_) {
        if (page == this) return index;
        if (page->tabVisible_) ++index;
    }
    return -1;
}

void TTabSheet::CMTextChanged(TMessage& m) {
    TWinControl::CMTextChanged(m);
    if (pageControl_) pageControl_->TabsChanged();
}

// ---- TPageControl ----------------------------------------------------------------------------

namespace {
constexpr int kTabScrollerWidth = 32;
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
    controlStyle_ += csOpaque;
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

TPageControl::~TPageControl() {
    // The sheets die with the control as its children; they must not come back to it.
    for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
    pages_.clear();
    activePage_ = hot_ = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount()) ListIndexError(index);
    return pages_[size_t(index)];
}

void TPageControl::Dispatch(TMessage& m) {
    if (m.Msg == CM_CONTROLLISTCHANGE) {
        if (auto* page = dynamic_cast<TTabSheet*>(reinterpret_cast<TControl*>(m.WParam))) {
            if (m.LParam) InsertPage(page);
            else RemovePage(page);
        }
    }
    TCustomControl::Dispatch(m);
}

void TPageControl::InsertPage(TTabSheet* page) {
    if (std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return;
    pages_.push_back(page);
    page->pageControl_ = this;
    page->SetBoundsRect(DisplayRect());
    if (!activePage_) ChangeActivePage(page);
    else page->SetVisible(false);
    TabsChanged();
}

void TPageControl::RemovePage(TTabSheet* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    TTabSheet* next = page == activePage_ ? FindNextPage(page, true, false) : nullptr;
    pages_.erase(it);
    page->pageControl_ = nullptr;
    if (hot_ == page) hot_ = nullptr;
    if (page == activePage_) {
        activePage_ = nullptr;
        if (!ComponentState().Contains(csDestroying)) ChangeActivePage(next == page ? nullptr : next);
    }
    TabsChanged();
}

void TPageControl::MovePage(TTabSheet* page, int index) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    pages_.erase(it);
    pages_.insert(pages_.begin() + std::clamp(index, 0, PageCount()), page);
    TabsChanged();
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->pageControl_ != this) return;
    ChangeActivePage(page);
}

void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < PageCount() ? pages_[size_t(index)] : nullptr);
}

void TPageControl::ChangeActivePage(TTabSheet* page, bool enterFromStrip) {
    if (page == activePage_) return;
    TTabSheet* old = activePage_;
    TCustomForm* form = GetParentForm();
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    bool moveFocus = focused && ((enterFromStrip && focused == this) || (old && old->ContainsControl(focused)));
    activePage_ = page;
    if (page) {
        page->SetBoundsRect(DisplayRect());
        page->SetVisible(true);
        page->BringToFront();
        // Entering the new page before the old one hides, so the focus never falls to a stranger.
        if (moveFocus && page->CanFocus()) form->SetActiveControl(page);
    }
    if (old) old->SetVisible(false);
    // Scroll the new tab into sight.
    int active = page ? page->TabIndex() : -1;
    if (active >= 0 && active < firstTab_) firstTab_ = active;
    while (active > firstTab_ && TabRect(page).IsEmpty()) ++firstTab_;
    TabsChanged();
}

void TPageControl::UserSelect(TTabSheet* page, bool enterFromStrip) {
    if (!page || page == activePage_ || !CanChange()) return;
    ChangeActivePage(page, enterFromStrip);
    Change();
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
    int n = PageCount();
    if (n == 0) return nullptr;
    int start = int(std::find(pages_.begin(), pages_.end(), current) - pages_.begin());
    if (start == n) start = goForward ? n - 1 : 0;
    for (int k = 1; k <= n; ++k) {
        TTabSheet* page = pages_[size_t(((goForward ? start + k : start - k) % n + n) % n)];
        if (!checkTabVisible || page->TabVisible()) return page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward) { UserSelect(FindNextPage(activePage_, goForward, true)); }

bool TPageControl::CanChange() {
    bool allow = true;
    if (onChanging_) onChanging_(this, allow);
    return allow;
}

void TPageControl::Change() {
    if (onChange_) onChange_(this);
}

void TPageControl::SetHotTrack(bool v) {
    hotTrack_ = v;
    Invalidate();
}

int TPageControl::TabHeight() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    return c->TextHeight("Wg") + 7;
}

int TPageControl::TabWidth(TTabSheet* page) {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    TRect r;
    c->DrawText(page->Caption(), r, DT_SINGLELINE | DT_CALCRECT);
    return std::max(r.Width() + 12, 24);
}

bool TPageControl::TabsOverflow() {
    int width = 2;
    for (TTabSheet* page : pages_)
        if (page->TabVisible()) width += TabWidth(page);
    return width > ClientWidth() - 2;
}

TRect TPageControl::ScrollerRect() {
    int h = TabHeight();
    return Rect(ClientWidth() - kTabScrollerWidth, h - 18, ClientWidth(), h - 2);
}

TRect TPageControl::DisplayRect() {
    int h = TabHeight();
    return Rect(4, h + 4, std::max(ClientWidth() - 4, 4), std::max(ClientHeight() - 4, h + 4));
}

TRect TPageControl::TabRect(const TTabSheet* page) {
    int index = page ? page->TabIndex() : -1;
    if (index < firstTab_) return {};
    bool overflow = TabsOverflow();
    int limit = overflow ? ClientWidth() - kTabScrollerWidth : ClientWidth();
    int x = 2, h = TabHeight(), visible = 0;
    for (TTabSheet* p : pages_) {
        if (!p->TabVisible()) continue;
        if (visible++ < firstTab_) continue;
        int w = TabWidth(p);
        if (p == page) return x + w > limit && overflow ? TRect{} : Rect(x, 2, x + w, h);
        x += w;
    }
    return {};
}

TTabSheet* TPageControl::TabAt(TPoint p) {
    for (TTabSheet* page : pages_) {
        TRect r = TabRect(page);
        if (page == activePage_) r = Rect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom);
        if (r.Contains(p)) return page;
    }
    return nullptr;
}

void TPageControl::TabsChanged() {
    int visibleTabs = 0;
    for (TTabSheet* page : pages_) visibleTabs += page->TabVisible();
    firstTab_ = std::clamp(firstTab_, 0, std::max(visibleTabs - 1, 0));
    if (!TabsOverflow()) firstTab_ = 0;
    Invalidate();
}

void TPageControl::AlignControls(TControl* control, TRect& rect) {
    TRect display = DisplayRect();
    for (TTabSheet* page : pages_) page->SetBoundsRect(display);
    rect = display;
    TCustomControl::AlignControls(control, rect);
}

void TPageControl::Paint() {
    TCanvas* c = Canvas();
    int h = TabHeight(), w = ClientWidth();
    TRect frame = Rect(0, h, w, ClientHeight());
    DrawEdge3D(c, frame, edRaised);
    auto paintTab = [&](TTabSheet* page) {
        TRect r = TabRect(page);
        if (r.IsEmpty()) return;
        bool active = page == activePage_;
        if (active) r = Rect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 1);
        FillBox(c, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom), Color());
        c->Pen()->SetColor(clBtnHighlight);
        c->MoveTo(r.Left, r.Bottom - (active ? 1 : 0));
        c->LineTo(r.Left, r.Top + 2);
        c->LineTo(r.Left + 2, r.Top);
        c->LineTo(r.Right - 2, r.Top);
        c->Pen()->SetColor(cl3DDkShadow);
        c->MoveTo(r.Right - 2, r.Top + 1);
        c->LineTo(r.Right - 1, r.Top + 2);
        c->LineTo(r.Right - 1, r.Bottom);
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(r.Right - 2, r.Top + 2);
        c->LineTo(r.Right - 2, r.Bottom);
        c->Font()->Assign(Font());
        TRect text = Rect(r.Left, r.Top + (active ? 1 : 2), r.Right, r.Bottom - (active ? 1 : 0));
        bool hot = hotTrack_ && page == hot_ && !active;
        if (!page->Enabled()) {
            DrawDisabledText(c, page->Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        } else {
            c->Brush()->SetStyle(bsClear);
            c->Font()->SetColor(hot ? clHighlight : Font()->Color());
            c->DrawText(page->Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        if (active && Focused()) DrawFocusRect(c, Rect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 2));
    };
    for (TTabSheet* page : pages_)
        if (page != activePage_) paintTab(page);
    if (activePage_) paintTab(activePage_);
    if (!TabsOverflow()) return;
    TRect s = ScrollerRect();
    int half = s.Width() / 2;
    int visibleTabs = 0;
    for (TTabSheet* page : pages_) visibleTabs += page->TabVisible();
    DrawArrowButton(c, Rect(s.Left, s.Top, s.Left + half, s.Bottom), arLeft, false, firstTab_ > 0);
    DrawArrowButton(c, Rect(s.Left + half, s.Top, s.Right, s.Bottom), arRight, false, firstTab_ < visibleTabs - 1);
}

void TPageControl::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
        case WM_LBUTTONDOWN: {
            TPoint p = MousePos(m);
            if (TabsOverflow() && ScrollerRect().Contains(p)) {
                firstTab_ += p.X < ScrollerRect().Left + kTabScrollerWidth / 2 ? -1 : 1;
                TabsChanged();
                return;
            }
            return UserSelect(TabAt(p));
        }
        case WM_MOUSEMOVE:
            if (hotTrack_) {
                TTabSheet* page = TabAt(MousePos(m));
                if (page != hot_) hot_ = page, Invalidate();
            }
            return;
        case WM_KEYDOWN:
            if (m.WParam == VK_LEFT || m.WParam == VK_UP) UserSelect(FindNextPage(activePage_, false, true), false);
            if (m.WParam == VK_RIGHT || m.WParam == VK_DOWN) UserSelect(FindNextPage(activePage_, true, true), false);
            return;
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
        default: return TCustomControl::DefaultHandler(m);
    }
}

void TPageControl::CMDialogKey(TMessage& m) {
    TShiftState shift = KeyDataToShiftState(m.LParam);
    TCustomForm* form = GetParentForm();
    bool mine = Focused() || (form && form->ActiveControl() && ContainsControl(form->ActiveControl()));
    if (m.WParam == VK_TAB && shift.Contains(ssCtrl) && mine) {
        SelectNextPage(!shift.Contains(ssShift));
        m.Result = 1;
        return;
    }
    TCustomControl::CMDialogKey(m);
}

void TPageControl::CMMouseLeave(TMessage& m) {
    TCustomControl::CMMouseLeave(m);
    // A leave forwarded from a control of a page may come after the pointer already reached a tab.
    bool own = m.LParam == 0 || m.LParam == intptr_t(this);
    if (own && hot_) hot_ = nullptr, Invalidate();
}

void TPageControl::CMFontChanged(TMessage& m) {
    TCustomControl::CMFontChanged(m);
    Realign();
    TabsChanged();
}

// ---- published properties --------------------------------------------------------------------

namespace {

const bool registered =
    RegisterClass<TCustomImageList, TComponent>()
        .Property("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight, Default(16))
        .Property("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth, Default(16))
        .Done() &&
    RegisterClass<TImageList, TCustomImageList>("Win32").Done() &&
    RegisterClass<TCustomScrollView, TCustomControl>()
        .Property("BorderStyle", &TCustomScrollView::BorderStyle, &TCustomScrollView::SetBorderStyle, Default(bsSingle))
        .Color("Color", &TCustomScrollView::Color, &TCustomScrollView::SetColor, Default(clWindow),
               Stored(&TCustomScrollView::IsColorStored))
        .Property("ParentColor", &TCustomScrollView::ParentColor, &TCustomScrollView::SetParentColor, Default(false))
        .Property("TabStop", &TCustomScrollView::TabStop, &TCustomScrollView::SetTabStop, Default(true))
        .Done() &&
    RegisterClass<TTreeNodes, TPersistent>().Done() &&
    RegisterClass<TCustomTreeView, TCustomScrollView>()
        .Property("HideSelection", &TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection, Default(true))
        .Property("HotTrack", &TCustomTreeView::HotTrack, &TCustomTreeView::SetHotTrack, Default(false))
        .Property("Images", &TCustomTreeView::Images, &TCustomTreeView::SetImages)
        .Property("Indent", &TCustomTreeView::Indent, &TCustomTreeView::SetIndent, Default(19))
        .Property("ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly, Default(false))
        .Property("ShowButtons", &TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons, Default(true))
        .Property("ShowLines", &TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines, Default(true))
        .Property("ShowRoot", &TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot, Default(true))
        .Property("OnChange", &TCustomTreeView::OnChange, &TCustomTreeView::SetOnChange)
        .Property("OnChanging", &TCustomTreeView::OnChanging, &TCustomTreeView::SetOnChanging)
        .Property("OnCollapsed", &TCustomTreeView::OnCollapsed, &TCustomTreeView::SetOnCollapsed)
        .Property("OnCollapsing", &TCustomTreeView::OnCollapsing, &TCustomTreeView::SetOnCollapsing)
        .Property("OnExpanded", &TCustomTreeView::OnExpanded, &TCustomTreeView::SetOnExpanded)
        .Property("OnEdited", &TCustomTreeView::OnEdited, &TCustomTreeView::SetOnEdited)
        .Property("OnEditing", &TCustomTreeView::OnEditing, &TCustomTreeView::SetOnEditing)
        .Property("OnExpanding", &TCustomTreeView::OnExpanding, &TCustomTreeView::SetOnExpanding)
        .Done() &&
    RegisterClass<TTreeView, TCustomTreeView>("Win32").Done() &&
    RegisterEnum<TViewStyle>({"vsIcon", "vsSmallIcon", "vsList", "vsReport"}) &&
    RegisterClass<TListColumn, TCollectionItem>()
        .Property("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment, Default(taLeftJustify))
        .Property("Caption", &TListColumn::Caption, &TListColumn::SetCaption, Default(String()))
        .Property("Width", &TListColumn::Width, &TListColumn::SetWidth, Default(50))
        .Done() &&
    RegisterClass<TListColumns, TCollection>().Done() &&
    RegisterClass<TListItems, TPersistent>()
        .Binary("Data", &TListItems::ReadData, &TListItems::WriteData, Stored([](TListItems& i) { return i.Count() > 0; }))
        .Done() &&
    RegisterClass<TCustomListView, TCustomScrollView>()
        .Property("Checkboxes", &TCustomListView::Checkboxes, &TCustomListView::SetCheckboxes, Default(false))
        .Property("ColumnClick", &TCustomListView::ColumnClick, &TCustomListView::SetColumnClick, Default(true))
        .Property("Columns", &TCustomListView::Columns, &TCustomListView::SetColumns)
        .Property("HideSelection", &TCustomListView::HideSelection, &TCustomListView::SetHideSelection, Default(true))
        .Property("HotTrack", &TCustomListView::HotTrack, &TCustomListView::SetHotTrack, Default(false))
        .Property("Items", &TCustomListView::Items, &TCustomListView::SetItems)
        .Property("LargeImages", &TCustomListView::LargeImages, &TCustomListView::SetLargeImages)
        .Property("MultiSelect", &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect, Default(false))
        .Property("ReadOnly", &TCustomListView::ReadOnly, &TCustomListView::SetReadOnly, Default(false))
        .Property("ShowColumnHeaders", &TCustomListView::ShowColumnHeaders, &TCustomListView::SetShowColumnHeaders,
                  Default(true))
        .Property("SmallImages", &TCustomListView::SmallImages, &TCustomListView::SetSmallImages)
        .Property("ViewStyle", &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle, Default(vsIcon))
        .Property("OnChange", &TCustomListView::OnChange, &TCustomListView::SetOnChange)
        .Property("OnColumnClick", &TCustomListView::OnColumnClick, &TCustomListView::SetOnColumnClick)
        .Property("OnCompare", &TCustomListView::OnCompare, &TCustomListView::SetOnCompare)
        .Property("OnEdited", &TCustomListView::OnEdited, &TCustomListView::SetOnEdited)
        .Property("OnEditing", &TCustomListView::OnEditing, &TCustomListView::SetOnEditing)
        .Property("OnSelectItem", &TCustomListView::OnSelectItem, &TCustomListView::SetOnSelectItem)
        .Done() &&
    RegisterClass<TListView, TCustomListView>("Win32").Done() &&
    RegisterClass<TTabSheet, TWinControl>()
        .Property("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption, Default(String()))
        .Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex, Stored(false))
        .Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, Default(true))
        .Property("Visible", &TTabSheet::Visible, &TTabSheet::SetVisible, Stored(false))
        .Done() &&
    RegisterClass<TPageControl, TCustomControl>("Win32")
        .Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage)
        .Property("HotTrack", &TPageControl::HotTrack, &TPageControl::SetHotTrack, Default(false))
        .Property("TabStop", &TPageControl::TabStop, &TPageControl::SetTabStop, Default(true))
        .Property("OnChange", &TPageControl::OnChange, &TPageControl::SetOnChange)
        .Property("OnChanging", &TPageControl::OnChanging, &TPageControl::SetOnChanging)
        .Done();

}  // namespace
