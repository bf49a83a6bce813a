// The control model: geometry, parents and children, messages, painting, focus and alignment.
#include "ui/Controls.h"

#include "core/TypInfo.h"

#include <algorithm>
#include "graphics/Gdi.h"
#include "ui/Forms.h"
#include "ui/Look.h"
#include "ui/WindowManager.h"

// ---- helpers ---------------------------------------------------------------------------------

TShiftState KeyDataToShiftState(intptr_t keyState) {
    // Turns the modifier-key flags carried by key and mouse messages into shift-state members.
    TShiftState s;
    if (keyState & MK_SHIFT) s += ssShift;
    if (keyState & MK_CONTROL) s += ssCtrl;
    if (keyState & 0x10000) s += ssAlt;
    return s;
}

// Mouse messages add the pressed buttons to the modifier keys.
TShiftState MouseKeysToShiftState(intptr_t keys) {
    TShiftState s = KeyDataToShiftState(keys);
    if (keys & MK_LBUTTON) s += ssLeft;
    if (keys & MK_RBUTTON) s += ssRight;
    if (keys & MK_MBUTTON) s += ssMiddle;
    return s;
}

// A negative size is stored as 0; OnChange then fires, and the handler set in TControl's
// constructor reapplies the control's bounds.
void TSizeConstraints::Set(int& field, int v) {
    if (field == v) return;
    field = std::max(v, 0);
    if (onChange_) onChange_(this);
}

// Copies all four limits and fires one change for them together; a source that is not constraints
// goes to the base class.
void TSizeConstraints::Assign(TPersistent* source) {
    auto* c = dynamic_cast<TSizeConstraints*>(source);
    if (!c) return TPersistent::Assign(source);
    minWidth_ = c->minWidth_, minHeight_ = c->minHeight_, maxWidth_ = c->maxWidth_, maxHeight_ = c->maxHeight_;
    if (onChange_) onChange_(this);
}

// A maximum of 0 means no limit. Minimums are applied last, so they win over a smaller maximum:
// minimum width 100, maximum 50 and width 80 give 50, then 100.
void TSizeConstraints::Constrain(int& width, int& height) const {
    if (maxWidth_ > 0) width = std::min(width, maxWidth_);
    if (maxHeight_ > 0) height = std::min(height, maxHeight_);
    width = std::max(width, minWidth_);
    height = std::max(height, minHeight_);
}

// Binds the canvas to this control's drawing surface through the window manager.
void TControlCanvas::Attach() { WindowManager().AttachCanvas(this, control_); }

// ---- TControl --------------------------------------------------------------------------------

const TControlEvents TControl::noEvents_;

// A change to the font stops the control following its parent's font; a change to the constraints
// reapplies the current bounds through SetBounds, which clamps them.
TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    font_.SetOnChange([this](TObject* s) { FontChanged(s); });
    constraints_.SetOnChange([this](TObject*) { SetBounds(left_, top_, width_, height_); });
}

// The application is told first, while the control is still whole, then the control leaves its
// parent's lists.
TControl::~TControl() {
    Application->ControlDestroying(this);
    if (parent_) parent_->RemoveControl(this);
}

namespace {

// Window coordinates are 16-bit numbers on the window system: a position beyond them (a form file can say
// anything) is cut to them, so sums of positions and sizes never overflow. Every control, a form as any
// other, is held to a few screens' worth, as the window system holds windows to what fits its screens:
// a control that paints through a buffer of its size never asks for gigabytes.
void LimitBounds(int& left, int& top, int& width, int& height) {
    constexpr int maxCoordinate = 32767, maxSide = 8192;
    left = std::clamp(left, -maxCoordinate, maxCoordinate);
    top = std::clamp(top, -maxCoordinate, maxCoordinate);
    width = std::clamp(width, 0, maxSide);
    height = std::clamp(height, 0, maxSide);
}

}  // namespace

// Bounds are constrained, then held to the window system's limits, and nothing happens if they are
// unchanged. The old area is invalidated before the change and the new one after. Anchors take the
// new bounds as their base, a size change sends WM_SIZE with the new client size, and the parent
// realigns.
void TControl::SetBounds(int left, int top, int width, int height) {
    constraints_.Constrain(width, height);
    LimitBounds(left, top, width, height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    bool resized = width != width_ || height != height_;
    Invalidate();
    left_ = left, top_ = top, width_ = width, height_ = height;
    Invalidate();
    UpdateAnchorRules();
    if (resized) Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
    RequestAlign();
}

// Adds up the position and client inset of this control and each ancestor, starting from (0,0)
// above the topmost: a form at (100,50) without inset holding a control at (10,20) gives (110,70)
// plus that control's own inset.
TPoint TControl::ClientOrigin() const {
    TPoint p = parent_ ? parent_->ClientOrigin() : Point(0, 0);
    TPoint inset = ClientOffset();
    return Point(p.X + left_ + inset.X, p.Y + top_ + inset.Y);
}

// Client and screen points differ only by ClientOrigin, so this and ScreenToClient undo each
// other.
TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = ClientOrigin();
    return Point(p.X + o.X, p.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientOrigin();
    return Point(p.X - o.X, p.Y - o.Y);
}

// A control cannot be its own parent. Any other change leaves the old parent first, then joins the
// new one, which hands down the settings the control follows, and runs ParentChanged last. A null
// parent only detaches.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
    ParentChanged();
}

// The parent places aligned children, so a change asks it to realign.
void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    RequestAlign();
}

// The area is invalidated while the control still counts as visible, since Invalidate does nothing
// for a hidden one; hiding therefore repaints what it covered. CM_VISIBLECHANGED carries the new
// state in WParam, and the parent then realigns.
void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    VisibleChanging();
    Invalidate();
    visible_ = visible;
    Perform(CM_VISIBLECHANGED, visible);
    RequestAlign();
}

bool TControl::Showing() const {
    // A window without a parent (a hint, a drop-down list) shows when the window manager shows it.
    return visible_ && (parent_ ? parent_->Showing() : WindowManager().IsShown(this));
}

// The change reaches handlers as CM_ENABLEDCHANGED, which windowed controls use to give up focus
// and enable or disable their window.
void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Perform(CM_ENABLEDCHANGED);
}

// An explicit colour stops the control following its parent's colour.
void TControl::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    parentColor_ = false;
    Perform(CM_COLORCHANGED);
}

// Turning following on takes the parent's colour at once; turning it off keeps the current colour.
void TControl::SetParentColor(bool v) {
    if (v == parentColor_) return;
    parentColor_ = v;
    if (v && parent_) Perform(CM_PARENTCOLORCHANGED);
}

// Every font change clears following, including the copy made from the parent; CMParentFontChanged
// sets it back afterwards.
void TControl::FontChanged(TObject*) {
    parentFont_ = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool v) {
    if (v == parentFont_) return;
    parentFont_ = v;
    if (v && parent_) Perform(CM_PARENTFONTCHANGED);
}

// An explicit hint setting stops the control following its parent's.
void TControl::SetShowHint(bool v) {
    if (v == showHint_) return;
    showHint_ = v;
    parentShowHint_ = false;
    ShowHintChanged();
}

void TControl::SetParentShowHint(bool v) {
    if (v == parentShowHint_) return;
    parentShowHint_ = v;
    if (v && parent_) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::ShowHintChanged() { Perform(CM_SHOWHINTCHANGED); }

void TControl::SetCursor(TCursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    popupMenu_ = menu;
    if (menu) FreeNotification(reinterpret_cast<TComponent*>(menu));
}

// Compares with GetText, so a control that keeps its text elsewhere still skips needless
// notifications.
void TControl::SetText(const String& s) {
    if (s == GetText()) return;
    text_ = s;
    TextChanged();
}

void TControl::TextChanged() { Perform(CM_TEXTCHANGED); }

// New anchors take the current bounds as their base.
void TControl::SetAnchors(TAnchors anchors) {
    if (anchors == anchors_) return;
    anchors_ = anchors;
    UpdateAnchorRules();
}

// Records the base for anchoring: the current bounds and the parent's client size now. Skipped
// while ApplyAnchors moves the control, so the base stays the one recorded before the parent
// resized, and skipped without a parent.
void TControl::UpdateAnchorRules() {
    if (anchoring_ || !parent_) return;
    anchorBounds_ = BoundsRect();
    TRect client = parent_->ClientRect();
    anchorParent_ = Point(client.Width(), client.Height());
}

namespace {

// One axis of anchoring: the near side keeps the start, the far side keeps the distance to the end,
// both stretch, neither keeps the centre at the same fraction of the parent.
void AnchorAxis(bool nearSide, bool farSide, int oldParent, int newParent, int& start, int& size) {
    // With the parent growing from 200 to 400: both sides grow the size by 200, never below 0; far
    // side only moves the start by 200; neither side scales the centre, so start 50 and size 20
    // have centre 60, which becomes 120, giving start 110; near side only changes nothing.
    int delta = newParent - oldParent;
    if (nearSide && farSide) size = std::max(size + delta, 0);
    else if (farSide) start += delta;
    else if (!nearSide && oldParent > 0) start = MulDiv(start + size / 2, newParent, oldParent) - size / 2;
}

}  // namespace

// Anchoring always starts from the recorded base, not the current bounds, so repeated parent
// resizes do not pile up rounding. When no parent size was recorded yet, one is only recorded now.
void TControl::ApplyAnchors(int parentWidth, int parentHeight) {
    if (anchorParent_.X <= 0 && anchorParent_.Y <= 0) return UpdateAnchorRules();
    TRect b = anchorBounds_;
    int left = b.Left, top = b.Top, width = b.Width(), height = b.Height();
    AnchorAxis(anchors_.Contains(akLeft), anchors_.Contains(akRight), anchorParent_.X, parentWidth, left, width);
    AnchorAxis(anchors_.Contains(akTop), anchors_.Contains(akBottom), anchorParent_.Y, parentHeight, top, height);
    anchoring_ = true;
    SetBounds(left, top, width, height);
    anchoring_ = false;
}

// An explicit mode stops the control following its parent, even when the mode is unchanged.
// Children that follow get the new mode and have their follow flag set again, since SetBiDiMode
// cleared it.
void TControl::SetBiDiMode(TBiDiMode mode) {
    parentBiDiMode_ = false;
    if (mode == biDiMode_) return;
    biDiMode_ = mode;
    // Children that follow their parent follow this one.
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < w->ControlCount(); ++i)
            if (TControl* c = w->Controls(i); c->parentBiDiMode_) {
                c->SetBiDiMode(mode);
                c->parentBiDiMode_ = true;
            }
    Invalidate();
}

// Turning following on takes the parent's mode at once.
void TControl::SetParentBiDiMode(bool v) {
    if (v == parentBiDiMode_) return;
    parentBiDiMode_ = v;
    if (v && parent_) {
        SetBiDiMode(parent_->BiDiMode());
        parentBiDiMode_ = true;
    }
}

// OnMouseWheel gets the first chance; if it leaves the wheel unhandled, a negative delta goes to
// the down handler, a positive one to the up handler, and a zero delta counts as unhandled.
bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    bool handled = false;
    if (const auto& handler = Events().onMouseWheel) handler(this, shift, wheelDelta, mousePos, handled);
    if (handled) return true;
    if (wheelDelta < 0) return DoMouseWheelDown(shift, mousePos);
    if (wheelDelta > 0) return DoMouseWheelUp(shift, mousePos);
    return false;
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
    bool handled = false;
    if (const auto& handler = Events().onMouseWheelDown) handler(this, shift, mousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
    bool handled = false;
    if (const auto& handler = Events().onMouseWheelUp) handler(this, shift, mousePos, handled);
    return handled;
}

// Sends a message synchronously through WndProc, so overrides of WndProc see it too, and returns
// whatever result a handler stored, 0 if none did.
intptr_t TControl::Perform(uint32_t msg, intptr_t wParam, intptr_t lParam) {
    TMessage m{msg, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& message) {
    // A control dragged automatically gives its left-button press to the drag, as the class library does.
    if ((message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) && dragMode_ == dmAutomatic &&
        dragKind_ == dkDrag && !ComponentState().Contains(csDesigning)) {
        BeginDrag(true);
        return;
    }
    Dispatch(message);
}

// Each known message goes to its handler, the rest to TComponent. Wheel messages first try
// DoMouseWheel, with the key state in WParam's low word, the signed delta in its high word and the
// point in LParam; a handled wheel sets Result to 1 and goes no further.
void TControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
        case WM_LBUTTONDOWN: return WMLButtonDown(m);
        case WM_LBUTTONUP: return WMLButtonUp(m);
        case WM_LBUTTONDBLCLK: return WMLButtonDblClk(m);
        case WM_RBUTTONDOWN: return WMRButtonDown(m);
        case WM_RBUTTONUP: return WMRButtonUp(m);
        case WM_MBUTTONDOWN: return WMMButtonDown(m);
        case WM_MBUTTONUP: return WMMButtonUp(m);
        case WM_MOUSEMOVE: return WMMouseMove(m);
        case WM_MOUSEWHEEL:
            if (DoMouseWheel(MouseKeysToShiftState(m.WParam & 0xFFFF), HiWordSigned(m.WParam),
                             {LoWordSigned(m.LParam), HiWordSigned(m.LParam)})) {
                m.Result = 1;
                return;
            }
            return WMMouseWheel(m);
        case WM_PAINT: return WMPaint(m);
        case WM_SIZE: return WMSize(m);
        case WM_MOVE: return WMMove(m);
        case WM_CONTEXTMENU: return WMContextMenu(m);
        case CM_MOUSEENTER: return CMMouseEnter(m);
        case CM_MOUSELEAVE: return CMMouseLeave(m);
        case CM_PARENTCOLORCHANGED: return CMParentColorChanged(m);
        case CM_PARENTFONTCHANGED: return CMParentFontChanged(m);
        case CM_PARENTSHOWHINTCHANGED: return CMParentShowHintChanged(m);
        case CM_COLORCHANGED: return CMColorChanged(m);
        case CM_FONTCHANGED: return CMFontChanged(m);
        case CM_TEXTCHANGED: return CMTextChanged(m);
        case CM_ENABLEDCHANGED: return CMEnabledChanged(m);
        case CM_VISIBLECHANGED: return CMVisibleChanged(m);
        case CM_HITTEST: return CMHitTest(m);
        case CM_CTL3DCHANGED: return CMCtl3DChanged(m);
        case CM_PARENTCTL3DCHANGED: return CMParentCtl3DChanged(m);
        case CM_ENTER: return CMEnter(m);
        case CM_EXIT: return CMExit(m);
        default: return TComponent::Dispatch(m);
    }
}

// A hidden control posts no repaint.
void TControl::Invalidate() {
    if (visible_) WindowManager().Invalidate(this);
}

// An immediate repaint is passed up to the parent; a control without a parent does nothing here.
void TControl::Update() {
    if (parent_) parent_->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

// The parent's control list is its z-order with the topmost last, as ControlAtPos searches it from
// the end; this moves the control to the top. The tab order is left unchanged.
void TControl::BringToFront() {
    if (!parent_) return;
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
    Invalidate();
}

// Moves the control to the bottom of the z-order, leaving the tab order alone.
void TControl::SendToBack() {
    if (!parent_) return;
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.insert(list.begin(), this);
    Invalidate();
}

void TControl::Click() {
    if (const auto& handler = Events().onClick) handler(this);
}

void TControl::DblClick() {
    if (const auto& handler = Events().onDblClick) handler(this);
}

// The topmost ancestor, or nullptr when that is not a form.
TCustomForm* TControl::GetParentForm() const {
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

TWinControl* TControl::PaintWindow() const { return parent_; }

void TControl::Loaded() {
    TComponent::Loaded();
    // What the reader set while loading may have been overridden by the parent's settings.
    if (parent_) {
        if (parentColor_) Perform(CM_PARENTCOLORCHANGED);
        if (parentFont_) Perform(CM_PARENTFONTCHANGED);
        if (parentShowHint_) Perform(CM_PARENTSHOWHINTCHANGED);
    }
}

// A popup menu freed elsewhere is forgotten.
void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == reinterpret_cast<TComponent*>(popupMenu_)) popupMenu_ = nullptr;
}

void TControl::Resize() {
    if (const auto& handler = Events().onResize) handler(this);
}

// Aligning is the parent's job; a control without a parent has nothing to request.
void TControl::RequestAlign() {
    if (parent_) parent_->Realign();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (const auto& handler = Events().onMouseDown) handler(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (const auto& handler = Events().onMouseUp) handler(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (const auto& handler = Events().onMouseMove) handler(this, shift, x, y);
}

// Coordinates are the signed halves of LParam, so points left of or above the control come out
// negative.
void TControl::DoMouseButton(TMessage& m, TMouseButton button, bool down) {
    int x = LoWordSigned(m.LParam), y = HiWordSigned(m.LParam);
    TShiftState shift = MouseKeysToShiftState(m.WParam);
    if (down) MouseDown(button, shift, x, y);
    else MouseUp(button, shift, x, y);
}

// A press marks csClicked only for controls with csClickEvents; the native handler runs before
// OnMouseDown.
void TControl::WMLButtonDown(TMessage& m) {
    if (controlStyle_.Contains(csClickEvents)) controlState_ += csClicked;
    controlState_ += csLButtonDown;
    DefaultHandler(m);
    DoMouseButton(m, mbLeft, true);
}

// Click fires only when the press began on this control and the release is inside its client area.
// Both states are cleared before Click, so its handler sees the button as up.
void TControl::WMLButtonUp(TMessage& m) {
    DefaultHandler(m);
    bool clicked = controlState_.Contains(csClicked);
    controlState_ -= TControlState{csClicked, csLButtonDown};
    TPoint p{LoWordSigned(m.LParam), HiWordSigned(m.LParam)};
    if (clicked && ClientRect().Contains(p)) Click();
    DoMouseButton(m, mbLeft, false);
}

// OnDblClick fires first, for controls with csDoubleClicks, then the second press reaches
// OnMouseDown with ssDouble.
void TControl::WMLButtonDblClk(TMessage& m) {
    DefaultHandler(m);
    if (controlStyle_.Contains(csDoubleClicks)) DblClick();
    TShiftState shift = MouseKeysToShiftState(m.WParam) + ssDouble;
    MouseDown(mbLeft, shift, LoWordSigned(m.LParam), HiWordSigned(m.LParam));
}

void TControl::WMRButtonDown(TMessage& m) {
    DefaultHandler(m);
    DoMouseButton(m, mbRight, true);
}

// A release the native handler left unanswered (Result 0) becomes WM_CONTEXTMENU at the screen
// point, which shows a popup menu or passes up the parents.
void TControl::WMRButtonUp(TMessage& m) {
    DefaultHandler(m);
    DoMouseButton(m, mbRight, false);
    if (m.Result == 0) {
        TPoint p = ClientToScreen({LoWordSigned(m.LParam), HiWordSigned(m.LParam)});
        Perform(WM_CONTEXTMENU, 0, MakeLParam(p.X, p.Y));
    }
}

void TControl::WMMButtonDown(TMessage& m) {
    DefaultHandler(m);
    DoMouseButton(m, mbMiddle, true);
}

void TControl::WMMButtonUp(TMessage& m) {
    DefaultHandler(m);
    DoMouseButton(m, mbMiddle, false);
}

void TControl::WMMouseMove(TMessage& m) {
    DefaultHandler(m);
    MouseMove(MouseKeysToShiftState(m.WParam), LoWordSigned(m.LParam), HiWordSigned(m.LParam));
}

// An unhandled wheel goes to the parent, so a scrolling ancestor can take it.
void TControl::WMMouseWheel(TMessage& m) {
    DefaultHandler(m);
    if (m.Result == 0 && parent_) m.Result = parent_->Perform(WM_MOUSEWHEEL, m.WParam, m.LParam);
}

// The nearest control up the chain with a popup menu shows it, and Result 1 tells the senders the
// menu was shown.
void TControl::WMContextMenu(TMessage& m) {
    if (popupMenu_) {
        Application->PopupContextMenu(this, popupMenu_, {LoWordSigned(m.LParam), HiWordSigned(m.LParam)});
        m.Result = 1;
        return;
    }
    if (parent_) m.Result = parent_->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
}

// Enter and leave notices pass up the parents with LParam naming the control where they began; the
// first sender's value is kept.
void TControl::CMMouseEnter(TMessage& m) {
    if (parent_) parent_->Perform(CM_MOUSEENTER, 0, m.LParam ? m.LParam : intptr_t(this));
}

void TControl::CMMouseLeave(TMessage& m) {
    if (parent_) parent_->Perform(CM_MOUSELEAVE, 0, m.LParam ? m.LParam : intptr_t(this));
}

// Ignored unless the control follows its parent. A nonzero WParam carries the colour in LParam;
// otherwise the parent's colour is taken, or the control's own without a parent. SetColor cleared
// following, so it is set again.
void TControl::CMParentColorChanged(TMessage& m) {
    if (!parentColor_) return;
    TColor c = m.WParam != 0 ? TColor(m.LParam) : (parent_ ? parent_->Color() : color_);
    SetColor(c);
    parentColor_ = true;
}

// Copies the parent's font; the copy's change notice cleared following, so it is set again.
void TControl::CMParentFontChanged(TMessage&) {
    if (!parentFont_ || !parent_) return;
    font_.Assign(parent_->Font());
    parentFont_ = true;
}

// Only a real difference fires the change notice, which windowed controls pass on to their
// children.
void TControl::CMParentShowHintChanged(TMessage&) {
    if (!parentShowHint_ || !parent_) return;
    if (showHint_ != parent_->ShowHint()) {
        showHint_ = parent_->ShowHint();
        ShowHintChanged();
    }
}

void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) { Invalidate(); }
void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
namespace {
// Controls that put off work nobody could see hear when they may be seen again.
void TellShowing(TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        // Hidden children and everything below them are skipped.
        if (!c->Visible()) continue;
        c->Perform(CM_SHOWINGCHANGED);
        if (auto* w = dynamic_cast<TWinControl*>(c)) TellShowing(w);
    }
}
}  // namespace

// Children are told they may show only when this control became visible and is on screen.
void TControl::CMVisibleChanged(TMessage&) {
    Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(this); w && visible_ && Showing()) TellShowing(w);
}

// ---- TWinControl -----------------------------------------------------------------------------

// The window table knows each handle's sink: a control finds itself there without a list of its own,
// so making and freeing many controls stays linear.
TWinControl* FindControl(HWND handle) {
    // A handle whose sink is not a windowed control, or whose control now holds another handle,
    // gives nullptr.
    auto* w = handle ? dynamic_cast<TWinControl*>(GetWindowSink(handle)) : nullptr;
    return w && w->HandleAllocated() && w->Handle() == handle ? w : nullptr;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    Destroying();
    // Leave the parent while still a windowed control, so the form lets go of the focus and the tab
    // order forgets it; ~TControl could no longer tell.
    if (parent_) parent_->RemoveControl(this);
    // Child controls die with their parent, whoever owns them; their owner hears of it.
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        RemoveControl(c);
        delete c;
    }
    // The children's windows went with the children; this control's own window is destroyed last.
    if (handle_) DestroyHandle();
}

// An index outside 0..ControlCount()-1 raises ListIndexError.
TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount()) ListIndexError(index);
    return controls_[index];
}

// A new child goes on top of the z-order and, if windowed, to the end of the tab order. It then
// takes the settings it follows from this control, records its anchor base against this client
// area and, if windowed while this control has a window, gets its own. The layout is redone and
// CM_CONTROLLISTCHANGE is sent with LParam 1; removal sends 0.
void TWinControl::InsertControl(TControl* control) {
    control->parent_ = this;
    controls_.push_back(control);
    if (auto* w = dynamic_cast<TWinControl*>(control)) InsertInTabList(w);
    if (control->parentColor_) control->Perform(CM_PARENTCOLORCHANGED);
    if (control->parentFont_) control->Perform(CM_PARENTFONTCHANGED);
    if (control->parentShowHint_) control->Perform(CM_PARENTSHOWHINTCHANGED);
    if (control->parentBiDiMode_ && control->biDiMode_ != biDiMode_) {
        control->SetBiDiMode(biDiMode_);
        control->parentBiDiMode_ = true;
    }
    control->UpdateAnchorRules();
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        if (w->parentCtl3D_) w->Perform(CM_PARENTCTL3DCHANGED);
        w->UpdateControlState();
    }
    Realign();
    control->Invalidate();
    Perform(CM_CONTROLLISTCHANGE, intptr_t(control), 1);
}

void TWinControl::RemoveControl(TControl* control) {
    // Children are freed last first: searching from the end keeps freeing many of them linear.
    auto find = [&] { return std::find(controls_.rbegin(), controls_.rend(), control); };
    // A control that is not a child of this one is ignored.
    if (find() == controls_.rend()) return;
    // Invalidated while still a child, so the area it covered is repainted.
    control->Invalidate();
    Application->ControlRemoved(control);
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        if (TCustomForm* form = GetParentForm()) form->DefocusControl(w, true);
        RemoveFromTabList(w);
    }
    // The handlers above may have changed the list.
    if (auto at = find(); at != controls_.rend()) controls_.erase(std::next(at).base());
    control->parent_ = nullptr;
    // A removed child's window is detached from this one, not destroyed.
    if (auto* w = dynamic_cast<TWinControl*>(control); w && w->handle_) ::SetParent(w->handle_, nullptr);
    Realign();
    Perform(CM_CONTROLLISTCHANGE, intptr_t(control), 0);
}

// True for this control itself and for any descendant.
bool TWinControl::ContainsControl(const TControl* control) const {
    while (control && control != this) control = control->parent_;
    return control == this;
}

// Finds the topmost child at a point in client coordinates, searching the z-order from the top.
// Hidden children are skipped, and so are disabled or windowed ones unless allowed, and those
// whose CM_HITTEST answers 0 at the local point. A windowed hit is searched inside, with the point
// moved past its client inset, so the deepest control wins.
TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (!c->IsControlVisibleForHover() || (!allowDisabled && !c->Enabled())) continue;
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w && !allowWinControls) continue;
        if (!c->BoundsRect().Contains(p)) continue;
        TPoint local{p.X - c->Left(), p.Y - c->Top()};
        if (c->Perform(CM_HITTEST, 0, MakeLParam(local.X, local.Y)) == 0) continue;
        if (w) {
            TPoint inset = w->ClientOffset();
            TPoint inner{local.X - inset.X, local.Y - inset.Y};
            if (TControl* deeper = w->ControlAtPos(inner, allowDisabled, allowWinControls)) return deeper;
        }
        return c;
    }
    return nullptr;
}

// The window is created on first use.
HWND TWinControl::Handle() {
    HandleNeeded();
    return handle_;
}

// The parent's window is made first so CreateParams can name it as WndParent.
void TWinControl::HandleNeeded() {
    if (handle_) return;
    if (parent_) parent_->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateHandle() {
    if (handle_) return;
    CreateWnd();
    // Children that were waiting for a parent window get theirs now, in z-order.
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->UpdateControlState();
}

// A child window that clips its siblings, visible, disabled and a tab stop as the control is, at
// the control's bounds inside the parent's window; the window class is named after the control's
// class.
void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = Text();
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (Visible()) params.Style |= WS_VISIBLE;
    if (!Enabled()) params.Style |= WS_DISABLED;
    if (tabStop_) params.Style |= WS_TABSTOP;
    params.X = Left(), params.Y = Top(), params.Width = Width(), params.Height = Height();
    params.WndParent = parent_ ? parent_->handle_ : nullptr;
    params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    handle_ = CreateWindowHandle(params.WinClassName, params.Caption, params.Style, params.ExStyle,
                                 params.WndParent, this);
    // The font is sent right after creation so the window uses the control's font.
    Perform(WM_SETFONT, 0, 1);
}

// handle_ is cleared before the window is destroyed, so code reached during the destruction sees
// no handle.
void TWinControl::DestroyWnd() {
    if (!handle_) return;
    HWND h = handle_;
    handle_ = nullptr;
    DestroyWindow(h);
}

// Children's windows go first; csDestroyingHandle is set meanwhile so code reached on the way can
// tell.
void TWinControl::DestroyHandle() {
    if (!handle_) return;
    controlState_ += csDestroyingHandle;
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    DestroyWnd();
    controlState_ -= csDestroyingHandle;
}

// Recreation goes through a message so descendants can handle it; without a window nothing
// happens.
void TWinControl::RecreateWnd() {
    if (handle_) Perform(CM_RECREATEWND);
}

// Focus is remembered and given back if the control can still take it. The new window comes
// through UpdateControlState, so only when the parent has a window.
void TWinControl::CMRecreateWnd(TMessage&) {
    bool hadFocus = Focused();
    DestroyHandle();
    UpdateControlState();
    if (hadFocus && CanFocus()) SetFocus();
    Invalidate();
}

// A window is made only once the parent has one; until then the control waits, and the parent's
// CreateHandle makes it later.
void TWinControl::UpdateControlState() {
    if (parent_ && parent_->handle_) HandleNeeded();
}

DWORD TWinControl::WindowStyle() const { return handle_ ? DWORD(GetWindowLong(handle_, GWL_STYLE)) : 0; }

void TWinControl::InsertInTabList(TWinControl* c) { tabList_.push_back(c); }

void TWinControl::RemoveFromTabList(TWinControl* c) {
    // From the end, where children freed last first are: freeing many of them stays linear.
    if (auto at = std::find(tabList_.rbegin(), tabList_.rend(), c); at != tabList_.rend()) tabList_.erase(std::next(at).base());
}

// -1 without a parent.
int TWinControl::TabOrder() const {
    if (!parent_) return -1;
    auto& list = parent_->tabList_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

// The control is taken out of the parent's tab list and put back at order clamped to 0..the number
// of others, so order 99 with three others puts it last, at 3. Without a parent nothing happens.
void TWinControl::SetTabOrder(int order) {
    if (!parent_) return;
    auto& list = parent_->tabList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    order = std::clamp(order, 0, int(list.size()));
    list.insert(list.begin() + order, this);
}

// Every control up to the top must be visible and enabled, and the topmost must be a form, unless
// this control itself has no parent.
bool TWinControl::CanFocus() const {
    const TWinControl* w = this;
    while (w) {
        if (!w->Visible() || !w->Enabled()) return false;
        if (!w->parent_) return dynamic_cast<const TCustomForm*>(w) != nullptr || w == this;
        w = w->parent_;
    }
    return false;
}

// True only when this is the form's active control and the form itself is active.
bool TWinControl::Focused() const {
    TCustomForm* form = GetParentForm();
    return form && form->ActiveControl() == this && form->Active();
}

void TWinControl::SetFocus() {
    if (TCustomForm* form = GetParentForm()) form->FocusControl(this);
}

// Depth first: each child comes just before its own children, in tab order.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* c : tabList_) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

// Walks the flattened tab order from current, wrapping around, for the next focusable control,
// with TabStop when checkTabStop. When current is not in the list, start becomes n - 1 forward or
// 0 backward, so the first step lands on the first or the last control. After a full circle
// current itself may come back.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int n = int(list.size());
    int start = int(std::find(list.begin(), list.end(), current) - list.begin());
    if (start == n) start = goForward ? n - 1 : 0;
    for (int step = 1; step <= n; ++step) {
        // The double modulo keeps backward steps non-negative: start 0, step 1 and n 5 give ((-1 %
        // 5) + 5) % 5 = 4.
        int i = ((goForward ? start + step : start - step) % n + n) % n;
        TWinControl* c = list[i];
        if ((!checkTabStop || c->TabStop()) && c->CanFocus())
            return c;
    }
    return nullptr;
}

// An explicit setting stops the control following its parent; CM_CTL3DCHANGED repaints and tells
// the children.
void TWinControl::SetCtl3D(bool v) {
    if (v == ctl3D_) return;
    ctl3D_ = v;
    parentCtl3D_ = false;
    Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool v) {
    if (v == parentCtl3D_) return;
    parentCtl3D_ = v;
    if (v && parent_) Perform(CM_PARENTCTL3DCHANGED);
}

// The border width shrinks the area children are aligned in.
void TWinControl::SetBorderWidth(int v) {
    if (v == borderWidth_) return;
    borderWidth_ = v;
    Realign();
    Invalidate();
}

// As TControl::SetBounds, but a move with a window sends WM_MOVE and the window manager hears of
// every change. The qualified calls use TControl's Invalidate, bypassing any override.
void TWinControl::SetBounds(int left, int top, int width, int height) {
    constraints_.Constrain(width, height);
    LimitBounds(left, top, width, height);
    bool moved = left != left_ || top != top_;
    bool resized = width != width_ || height != height_;
    if (!moved && !resized) return;
    TControl::Invalidate();
    left_ = left, top_ = top, width_ = width, height_ = height;
    TControl::Invalidate();
    UpdateAnchorRules();
    if (moved && handle_) Perform(WM_MOVE, 0, MakeLParam(left, top));
    if (resized) Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
    RequestAlign();
    WindowManager().BoundsChanged(this);
}

// The client area is the bounds less the frame on every side, never negative: width 100 with a
// frame of 2 gives 96.
TRect TWinControl::ClientRect() const {
    int f = FrameWidth();
    return Rect(0, 0, std::max(width_ - 2 * f, 0), std::max(height_ - 2 * f, 0));
}

TPoint TWinControl::ClientOffset() const { return Point(FrameWidth(), FrameWidth()); }

// A frame of 2 or more pixels draws a sunken 3D edge, 1 pixel a flat frame, 0 nothing.
void TWinControl::PaintNonClient(TCanvas* canvas) {
    int f = FrameWidth();
    if (f >= 2) DrawEdge3D(canvas, Rect(0, 0, width_, height_), edSunken);
    else if (f == 1) DrawFlatFrame(canvas, Rect(0, 0, width_, height_));
}

// A plain windowed control has no frame; descendants override this.
int TWinControl::FrameWidth() const { return 0; }

// Realigns once the last level holding alignment off is released.
void TWinControl::EnableAlign() {
    if (--alignLevel_ == 0) Realign();
}

void TWinControl::Realign() {
    // A control being destroyed loses its children one by one; aligning the rest each time would
    // make freeing a form of many controls quadratic.
    if (ComponentState().Contains(csDestroying)) return;
    // While alignment is held off, loading or updating, the request is only remembered in
    // csAlignmentNeeded, and Updated carries it out later.
    if (alignLevel_ > 0 || ComponentState().Contains(csLoading) || ComponentState().Contains(csUpdating)) {
        controlState_ += csAlignmentNeeded;
        return;
    }
    controlState_ -= csAlignmentNeeded;
    // Raising the level while aligning turns the realign requests of children being moved into
    // that remembered flag instead of recursion.
    ++alignLevel_;
    TRect rect = ClientRect();
    AlignControls(nullptr, rect);
    --alignLevel_;
}

void TWinControl::Updated() {
    TControl::Updated();
    if (controlState_.Contains(csAlignmentNeeded)) Realign();
}

// Places the visible children of one alignment in the rect, shrinking it by the size each really
// got, so constraints are honoured. For bottom and right the sort puts the farthest edge first: in
// a rect 300 high, a bar of 20 ending at 300 is placed at 280..300 before one ending at 280, which
// then goes to 260..280.
void TWinControl::DoAlign(TAlign align, TRect& rect) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
        if (c->align_ == align && c->visible_) list.push_back(c);
    // Controls of one side keep their order of position along it.
    std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
        switch (align) {
            case alTop: return a->top_ < b->top_;
            case alBottom: return a->top_ + a->height_ > b->top_ + b->height_;
            case alLeft: return a->left_ < b->left_;
            case alRight: return a->left_ + a->width_ > b->left_ + b->width_;
            default: return false;
        }
    });
    for (TControl* c : list) {
        int w = c->width_, h = c->height_;
        switch (align) {
            case alTop:
                c->SetBounds(rect.Left, rect.Top, rect.Width(), h);
                rect.Top += c->height_;
                break;
            case alBottom:
                c->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
                rect.Bottom -= c->height_;
                break;
            case alLeft:
                c->SetBounds(rect.Left, rect.Top, w, rect.Height());
                rect.Left += c->width_;
                break;
            case alRight:
                c->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
                rect.Right -= c->width_;
                break;
            case alClient: c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height()); break;
            default: break;
        }
    }
}

// The border width comes off each side first. Then top, bottom, left and right bars take their
// edges in that order, and alClient children each get the whole rest. Unaligned children with
// anchors other than left and top follow the client size, walked over a copy since moving them may
// change the list.
void TWinControl::AlignControls(TControl*, TRect& rect) {
    rect.Left += borderWidth_, rect.Top += borderWidth_;
    rect.Right -= borderWidth_, rect.Bottom -= borderWidth_;
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) DoAlign(a, rect);
    TRect client = ClientRect();
    for (TControl* c : std::vector<TControl*>(controls_))
        if (c->align_ == alNone && c->anchors_ != TAnchors{akLeft, akTop}) c->ApplyAnchors(client.Width(), client.Height());
}

void TWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
        case WM_SETFOCUS: return WMSetFocus(m);
        case WM_KILLFOCUS: return WMKillFocus(m);
        case WM_KEYDOWN: return WMKeyDown(m);
        case WM_KEYUP: return WMKeyUp(m);
        case WM_CHAR: return WMChar(m);
        case WM_GETDLGCODE: return WMGetDlgCode(m);
        case CM_SHOWHINTCHANGED: return CMShowHintChanged(m);
        case CM_DIALOGKEY: return CMDialogKey(m);
        case CM_DIALOGCHAR: return CMDialogChar(m);
        case CM_RECREATEWND: return CMRecreateWnd(m);
        default: return TControl::Dispatch(m);
    }
}

// A plain windowed control has no native handling; controls such as the tree view override this.
void TWinControl::DefaultHandler(TMessage&) {}

void TWinControl::Broadcast(TMessage& m) {
    // A handler may remove controls; walk a copy and stop at the first that answers.
    std::vector<TControl*> copy = controls_;
    for (TControl* c : copy) {
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
        c->WndProc(m);
        if (m.Result != 0) return;
    }
}

// Every child gets the message, over a copy so handlers may change the list; results are not
// looked at.
void TWinControl::NotifyControls(uint32_t msg) {
    TMessage m{msg, 0, 0, 0};
    std::vector<TControl*> copy = controls_;
    for (TControl* c : copy) c->WndProc(m);
}

// Fills the client area with the control's colour.
void TWinControl::PaintWindowBackground(TCanvas* canvas) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(ClientRect());
}

// WParam carries the canvas to paint on; without one nothing is painted.
void TWinControl::WMPaint(TMessage& m) {
    if (auto* canvas = reinterpret_cast<TCanvas*>(m.WParam)) PaintWindowBackground(canvas);
}

// Children are aligned before OnResize, so the handler sees them in place.
void TWinControl::WMSize(TMessage& m) {
    Realign();
    TControl::WMSize(m);
    Resize();
}

// The form records this control as the focused one.
void TWinControl::WMSetFocus(TMessage& m) {
    DefaultHandler(m);
    if (TCustomForm* form = GetParentForm()) form->SetFocusedControl(this);
    Invalidate();
}

void TWinControl::WMKillFocus(TMessage& m) {
    DefaultHandler(m);
    Invalidate();
}

void TWinControl::WMKeyDown(TMessage& m) { DefaultHandler(m); }
void TWinControl::WMKeyUp(TMessage& m) { DefaultHandler(m); }
void TWinControl::WMChar(TMessage& m) { DefaultHandler(m); }

// With KeyPreview on, the form sees the key first and consumes it by setting it to 0, in which
// case the control's own handler does not run; the result is true when the key was consumed. A
// form does not preview its own keys. DoKeyUp and DoKeyPress follow the same steps.
bool TWinControl::DoKeyDown(uint16_t& key, TShiftState shift) {
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->KeyPreview()) {
        form->KeyDown(key, shift);
        if (key == 0) return true;
    }
    KeyDown(key, shift);
    return key == 0;
}

bool TWinControl::DoKeyUp(uint16_t& key, TShiftState shift) {
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->KeyPreview()) {
        form->KeyUp(key, shift);
        if (key == 0) return true;
    }
    KeyUp(key, shift);
    return key == 0;
}

bool TWinControl::DoKeyPress(char& key) {
    TCustomForm* form = GetParentForm();
    if (form && form != this && form->KeyPreview()) {
        form->KeyPress(key);
        if (key == 0) return true;
    }
    KeyPress(key);
    return key == 0;
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    if (const auto& handler = Events().onKeyDown) handler(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
    if (const auto& handler = Events().onKeyUp) handler(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (const auto& handler = Events().onKeyPress) handler(this, key);
}

void TWinControl::DoEnter() {
    if (const auto& handler = Events().onEnter) handler(this);
}

void TWinControl::DoExit() {
    if (const auto& handler = Events().onExit) handler(this);
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

// Children that follow the colour are told after this control repaints.
void TWinControl::CMColorChanged(TMessage& m) {
    TControl::CMColorChanged(m);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

// The window gets the new font, and children that follow copy it.
void TWinControl::CMFontChanged(TMessage& m) {
    TControl::CMFontChanged(m);
    if (handle_) Perform(WM_SETFONT, 0, 1);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
    Invalidate();
    NotifyControls(CM_PARENTCTL3DCHANGED);
}

// Takes the parent's setting and sets the follow flag again, since SetCtl3D cleared it.
void TWinControl::CMParentCtl3DChanged(TMessage&) {
    if (!parentCtl3D_ || !parent_) return;
    SetCtl3D(parent_->Ctl3D());
    parentCtl3D_ = true;
}

void TWinControl::CMShowHintChanged(TMessage&) { NotifyControls(CM_PARENTSHOWHINTCHANGED); }

// Disabling a focused control moves the focus away first; the window is then enabled or disabled
// to match.
void TWinControl::CMEnabledChanged(TMessage& m) {
    if (!Enabled() && Focused()) {
        if (TCustomForm* form = GetParentForm()) form->DefocusControl(this, false);
    }
    if (handle_) EnableWindow(handle_, Enabled());
    TControl::CMEnabledChanged(m);
}

// Hiding gives up the focus; the native window is shown or hidden to match.
void TWinControl::CMVisibleChanged(TMessage& m) {
    if (!Visible()) {
        if (TCustomForm* form = GetParentForm()) form->DefocusControl(this, false);
    }
    if (handle_) ShowWindow(handle_, Visible() ? SW_SHOW : SW_HIDE);
    TControl::CMVisibleChanged(m);
}

void TWinControl::WindowShow(bool visible) { SetVisible(visible); }

// A changed window style may change the client area, so the children are realigned and the window
// manager told.
void TWinControl::WindowLongChanged(int, LONG) {
    Realign();
    WindowManager().BoundsChanged(this);
    Invalidate();
}

void TWinControl::WindowFlash(bool invert) { WindowManager().Flash(this, invert); }

// ---- TGraphicControl and TCustomControl ------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

// The canvas is attached each time it is asked for, so it draws on this control.
TCanvas* TGraphicControl::Canvas() {
    canvas_.Attach();
    return &canvas_;
}

// Paint runs with the canvas attached.
void TGraphicControl::WMPaint(TMessage&) {
    Canvas();
    Paint();
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCanvas* TCustomControl::Canvas() {
    canvas_.Attach();
    return &canvas_;
}

// The background is filled first, then the control's own Paint draws on top.
void TCustomControl::WMPaint(TMessage& m) {
    TWinControl::WMPaint(m);
    Canvas();
    Paint();
}

// ---- published properties --------------------------------------------------------------------

namespace {

// The registrations run during static initialisation, chained with && so they happen in order; one
// that returns false stops those after it.
const bool registeredControls =
    RegisterEnum<TAlign>({"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}) &&
    RegisterEnum<TBorderStyle>({"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}) &&
    RegisterEnum<TAlignment>({"taLeftJustify", "taRightJustify", "taCenter"}) &&
    RegisterEnum<TAnchorKind>({"akLeft", "akTop", "akRight", "akBottom"}) &&
    RegisterEnum<TBiDiMode>({"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}) &&
    RegisterEnum<TImeMode>({"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata",
                            "imKata", "imChinese", "imSHanguel", "imHanguel"}) &&
    RegisterEnum<TDragMode>({"dmManual", "dmAutomatic"}) &&
    RegisterEnum<TDragKind>({"dkDrag", "dkDock"}) &&
    RegisterIntegerIdents("TCursor", {{"crDefault", crDefault}, {"crNone", crNone}, {"crArrow", crArrow},
                                      {"crCross", crCross}, {"crIBeam", crIBeam}, {"crSizeNESW", crSizeNESW},
                                      {"crSizeNS", crSizeNS}, {"crSizeNWSE", crSizeNWSE}, {"crSizeWE", crSizeWE},
                                      {"crUpArrow", crUpArrow}, {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
                                      {"crNoDrop", crNoDrop}, {"crHSplit", crHSplit}, {"crVSplit", crVSplit},
                                      {"crNo", crNo}, {"crAppStart", crAppStart}, {"crHelp", crHelp},
                                      {"crHandPoint", crHandPoint}, {"crSizeAll", crSizeAll}}) &&
    RegisterClass<TSizeConstraints, TPersistent>()
        .Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, Default(0))
        .Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, Default(0))
        .Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, Default(0))
        .Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, Default(0))
        .Done() &&
    // As in the class library, a control publishes only its place, cursor and hint; the rest is
    // declared here and published by each descendant that shows it in its own list.
    RegisterClass<TControl, TComponent>()
        .Property("Left", &TControl::Left, &TControl::SetLeft)
        .Property("Top", &TControl::Top, &TControl::SetTop)
        .Property("Width", &TControl::Width, &TControl::SetWidth)
        .Property("Height", &TControl::Height, &TControl::SetHeight)
        .Declare("Align", &TControl::Align, &TControl::SetAlign, Default(alNone))
        .Declare("Constraints", &TControl::Constraints, &TControl::SetConstraints)
        .Property("Cursor", &TControl::Cursor, &TControl::SetCursor, Default(crDefault), Idents("TCursor"))
        .Declare("Enabled", &TControl::Enabled, &TControl::SetEnabled, Default(true))
        .DeclareColor("Color", &TControl::Color, &TControl::SetColor, Default(clWindow), Stored(&TControl::IsColorStored))
        .Declare("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, Default(true))
        .Declare("Font", &TControl::Font, &TControl::SetFont, Stored(&TControl::IsFontStored))
        .Declare("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, Default(true))
        .Property("Hint", &TControl::Hint, &TControl::SetHint, Default(String()))
        .Declare("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, Stored(&TControl::IsShowHintStored))
        .Declare("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, Default(true))
        .Declare("Visible", &TControl::Visible, &TControl::SetVisible, Default(true))
        .Declare("OnClick", &TControl::OnClick, &TControl::SetOnClick)
        .Declare("OnDblClick", &TControl::OnDblClick, &TControl::SetOnDblClick)
        .Declare("OnMouseDown", &TControl::OnMouseDown, &TControl::SetOnMouseDown)
        .Declare("OnMouseMove", &TControl::OnMouseMove, &TControl::SetOnMouseMove)
        .Declare("OnMouseUp", &TControl::OnMouseUp, &TControl::SetOnMouseUp)
        .Declare("OnResize", &TControl::OnResize, &TControl::SetOnResize)
        .Declare("Anchors", &TControl::Anchors, &TControl::SetAnchors, Default(TAnchors{akLeft, akTop}))
        .Declare("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode, Stored(&TControl::IsBiDiModeStored))
        .Declare("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, Default(true))
        .Declare("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, Default(crDrag), Idents("TCursor"))
        .Declare("DragKind", &TControl::DragKind, &TControl::SetDragKind, Default(dkDrag))
        .Declare("DragMode", &TControl::DragMode, &TControl::SetDragMode, Default(dmManual))
        .Declare("OnDragDrop", &TControl::OnDragDrop, &TControl::SetOnDragDrop)
        .Declare("OnDragOver", &TControl::OnDragOver, &TControl::SetOnDragOver)
        .Declare("OnEndDock", &TControl::OnEndDock, &TControl::SetOnEndDock)
        .Declare("OnEndDrag", &TControl::OnEndDrag, &TControl::SetOnEndDrag)
        .Declare("OnMouseWheel", &TControl::OnMouseWheel, &TControl::SetOnMouseWheel)
        .Declare("OnMouseWheelDown", &TControl::OnMouseWheelDown, &TControl::SetOnMouseWheelDown)
        .Declare("OnMouseWheelUp", &TControl::OnMouseWheelUp, &TControl::SetOnMouseWheelUp)
        .Declare("OnStartDock", &TControl::OnStartDock, &TControl::SetOnStartDock)
        .Declare("OnStartDrag", &TControl::OnStartDrag, &TControl::SetOnStartDrag)
        .Done() &&
    // Form files store the tab order of every windowed control, so it is published for all.
    RegisterClass<TWinControl, TControl>()
        .Declare("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth, Default(0))
        .Declare("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, Stored(&TWinControl::IsCtl3DStored))
        .Declare("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, Default(true))
        .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, Default(-1))
        .Declare("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, Default(false))
        .Declare("OnEnter", &TWinControl::OnEnter, &TWinControl::SetOnEnter)
        .Declare("OnExit", &TWinControl::OnExit, &TWinControl::SetOnExit)
        .Declare("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown)
        .Declare("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::SetOnKeyPress)
        .Declare("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::SetOnKeyUp)
        .Declare("ImeMode", &TWinControl::ImeMode, &TWinControl::SetImeMode, Default(imDontCare))
        .Declare("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName, Default(String()))
        .Declare("OnDockDrop", &TWinControl::OnDockDrop, &TWinControl::SetOnDockDrop)
        .Declare("OnDockOver", &TWinControl::OnDockOver, &TWinControl::SetOnDockOver)
        .Declare("OnGetSiteInfo", &TWinControl::OnGetSiteInfo, &TWinControl::SetOnGetSiteInfo)
        .Declare("OnUnDock", &TWinControl::OnUnDock, &TWinControl::SetOnUnDock)
        .Done() &&
    RegisterClass<TGraphicControl, TControl>().Done() && RegisterClass<TCustomControl, TWinControl>().Done();

// Nested objects of a form file are the controls' children.
const bool childrenPlaced = [] {
    // A nested object from a form file becomes a child only when it is a control inside a windowed
    // control; any other pair is left alone.
    SetChildInserter([](TComponent* parent, TComponent* child) {
        auto* control = dynamic_cast<TControl*>(child);
        auto* container = dynamic_cast<TWinControl*>(parent);
        if (control && container) control->SetParent(container);
    });
    // Lists what is written nested under parent: for the root, its components that are not
    // controls come first; then, for a windowed parent, its child controls owned by the root, so
    // controls owned by another component are not listed there.
    SetChildLister([](TComponent* parent, TComponent* root) {
        std::vector<TComponent*> list;
        auto* container = dynamic_cast<TWinControl*>(parent);
        if (parent == root) {
            // The root lists its components that are not controls, then its child controls.
            for (int i = 0; i < root->ComponentCount(); ++i) {
                auto* c = dynamic_cast<TControl*>(root->Components(i));
                if (!c) list.push_back(root->Components(i));
            }
        }
        if (container) {
            for (int i = 0; i < container->ControlCount(); ++i) {
                TControl* c = container->Controls(i);
                if (c->Owner() == root) list.push_back(c);
            }
        }
        return list;
    });
    return true;
}();

}  // namespace
