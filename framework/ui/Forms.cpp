// Forms, the application object and its message loop, the screen, the mouse and the hint window.
#include "ui/Forms.h"

#include <new>

#include "core/TypInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include "graphics/Png.h"
#include "platform/CommandLine.h"
#include "platform/Prefix.h"
#include "streaming/FormReader.h"
#include "ui/Backend.h"
#include "ui/Dialogs.h"
#include "ui/ExtCtrls.h"
#include "ui/Look.h"
#include "ui/Publishing.h"
#include "ui/WindowManager.h"

// The three globals are built with this file's statics, Application first. Every form's
// constructor appends itself to Screen's list of forms, so Screen must exist before the first form
// is built.
TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);
TMouse* Mouse = new TMouse;

namespace {

// Times are kept as signed 64-bit milliseconds, so differences between them stay exact and -1 can
// mark a hint time as unscheduled.
int64_t NowMs() { return int64_t(Clock().Milliseconds()); }

// How long a timer animating something nobody sees may wait for another wake-up, and how far behind
// a timer may run its missed ticks.
constexpr int64_t kHiddenTimerSlackMs = 1000;
// Used by TickTime: an animating timer more than 10000 ms behind its due time stops catching up
// and counts its tick from now.
constexpr int64_t kCatchUpLimitMs = 10000;

// These keys may be taken by the form for navigation through CM_DIALOGKEY, unless the focused
// control claims them in its WM_GETDLGCODE answer.
bool IsDialogKey(uint16_t key) {
    switch (key) {
        case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: return true;
        default: return false;
    }
}

// The WM_GETDLGCODE bit that lets a control keep this key. Return and Escape fall to the default,
// so only a control that wants all keys keeps them.
intptr_t WantedBy(uint16_t key) {
    switch (key) {
        case VK_TAB: return DLGC_WANTTAB;
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: return DLGC_WANTARROWS;
        default: return DLGC_WANTALLKEYS;
    }
}

// Builds the wParam flags of mouse and key messages. For example, Shift with the left button held
// gives MK_SHIFT | MK_LBUTTON. Alt has no MK_ flag and travels as 0x10000.
intptr_t ShiftToKeys(TShiftState shift) {
    intptr_t k = 0;
    if (shift.Contains(ssShift)) k |= MK_SHIFT;
    if (shift.Contains(ssCtrl)) k |= MK_CONTROL;
    if (shift.Contains(ssAlt)) k |= 0x10000;
    if (shift.Contains(ssLeft)) k |= MK_LBUTTON;
    if (shift.Contains(ssRight)) k |= MK_RBUTTON;
    if (shift.Contains(ssMiddle)) k |= MK_MBUTTON;
    return k;
}

// The short part of a hint, before "|".
String ShortHint(const String& hint) { return hint.substr(0, hint.find('|')); }
// The long part, after "|"; the whole hint when it has no "|".
String LongHint(const String& hint) {
    // For example, "Save|Saves the file" gives "Saves the file", while "Save" stays "Save".
    // ShortHint gives "Save" in both cases, because substr up to npos keeps the whole text.
    size_t bar = hint.find('|');
    return bar == String::npos ? hint : hint.substr(bar + 1);
}
// A control without a hint of its own shows its nearest parent's.
String InheritedHint(const TControl* control) {
    // Walks up the parent chain to the first non-empty hint. The result is empty when no ancestor
    // has one.
    for (; control; control = control->Parent())
        if (!control->Hint().empty()) return control->Hint();
    return {};
}

}  // namespace

// ---- TCustomForm -----------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), canvas_(new TControlCanvas(this)) {
    // A new form starts hidden at 320×240, so AfterConstruction alone decides whether it shows.
    // Its entry in Screen's list is removed again by the destructor.
    SetVisible(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    SetParentColor(false);
    Screen->forms_.push_back(this);
}

TCustomForm::~TCustomForm() {
    // OnDestroy runs first, while the owned components and the window still exist for the handler
    // to use.
    if (onDestroy_) onDestroy_(this);
    Destroying();
    WindowManager().HideWindow(this);
    auto& forms = Screen->forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    // Clears the pointers Screen and Application keep to this form, so neither refers to it after
    // it is gone.
    if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
    if (Application->MainForm() == this) Application->SetMainForm(nullptr);
    // The owned components are destroyed before the canvas they may paint on is deleted. The
    // window manager forgets the form last.
    DestroyComponents();
    delete canvas_;
    WindowManager().Forget(this);
}

void TCustomForm::AfterConstruction() {
    // A form built in code has no form file.
    try {
        // This reads the form's form file. Only EResNotFound is swallowed; any other error while
        // reading propagates out of construction.
        InitInheritedComponent(this);
    } catch (const EResNotFound&) {
    }
    if (onCreate_) onCreate_(this);
    // A form file that set Visible leaves the flag on. The flag is cleared and Show called, so the
    // form goes through placement, activation and BringToFront like any form being shown.
    if (Visible()) {
        SetVisible(false);
        Show();
    }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
    // The style bits come from CreateParams, so the window is recreated. Realign follows because
    // the frame and caption change the client offset.
    if (style == borderStyle_) return;
    borderStyle_ = style;
    RecreateWnd();
    Realign();
    WindowManager().BoundsChanged(this);
}

void TCustomForm::SetFormStyle(TFormStyle style) {
    if (style == formStyle_) return;
    // Only the stacking is redone here, with no RecreateWnd; the WS_EX_TOPMOST bit from
    // CreateParams appears only when a window is next created.
    formStyle_ = style;
    WindowManager().BringToFront(this);
}

void TCustomForm::SetWindowState(TWindowState state) {
    if (state == windowState_) return;
    // The normal bounds are saved before maximising. For example, a form at (100, 50) of 400×300
    // fills the screen when maximised and gets that rectangle back on wsNormal. An empty saved
    // rectangle leaves the bounds alone.
    if (state == wsMaximized) restoreBounds_ = BoundsRect();
    windowState_ = state;
    if (state == wsMaximized) SetBounds(0, 0, Screen->Width(), Screen->Height());
    else if (state == wsNormal && !restoreBounds_.IsEmpty()) SetBoundsRect(restoreBounds_);
    // The frame comes or goes with the state, so the client area changes even where the bounds do not.
    Realign();
    Invalidate();
    WindowManager().BoundsChanged(this);
}

void TCustomForm::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // A form is top-level: the child style and the parent are dropped. WS_VISIBLE is dropped as
    // well, because showing goes through CMVisibleChanged and CreateWnd.
    params.Style &= ~(WS_CHILD | WS_VISIBLE);
    params.WndParent = nullptr;
    switch (borderStyle_) {
        case bsNone: params.Style |= WS_POPUP; break;
        case bsSingle: case bsToolWindow: params.Style |= WS_CAPTION | WS_BORDER; break;
        case bsSizeable: case bsSizeToolWin: params.Style |= WS_CAPTION | WS_THICKFRAME; break;
        case bsDialog: params.Style |= WS_POPUP | WS_CAPTION | WS_DLGFRAME; params.ExStyle |= WS_EX_DLGMODALFRAME; break;
    }
    // bsNone never gets a system menu, even when biSystemMenu is set.
    if (borderIcons_.Contains(biSystemMenu) && borderStyle_ != bsNone) params.Style |= WS_SYSMENU;
    if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin) params.ExStyle |= WS_EX_TOOLWINDOW;
    if (formStyle_ == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
    // The window class is named after the form's class.
    params.WinClassName = ClassName();
}

void TCustomForm::CreateWnd() {
    TWinControl::CreateWnd();
    // The creation style never carries WS_VISIBLE, so a form that is already visible is shown
    // explicitly once its window exists.
    if (Visible()) ShowWindow(handle_, SW_SHOW);
}

bool TCustomForm::HasCaption() const {
    // Once a window exists, its live style decides the answer. Before that, every border style
    // except bsNone counts as having a caption.
    if (handle_) return (GetWindowLong(handle_, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    return borderStyle_ != bsNone;
}

int TCustomForm::FrameSize() const {
    // A maximised window's frame lies beyond the screen's edges: the client area meets them.
    if (windowState_ == wsMaximized) return 0;
    if (handle_) {
        LONG style = GetWindowLong(handle_, GWL_STYLE);
        // A thick (sizing) frame is 4 pixels, a plain or dialog frame 3. Before the window exists,
        // the border style gives the same values.
        if (style & WS_THICKFRAME) return 4;
        if (style & (WS_BORDER | WS_DLGFRAME)) return 3;
        return 0;
    }
    switch (borderStyle_) {
        case bsNone: return 0;
        case bsSizeable: case bsSizeToolWin: return 4;
        default: return 3;
    }
}

TPoint TCustomForm::ClientOffset() const {
    int f = FrameSize();
    // X is the side frame. Y adds the caption bar and one more pixel below it when there is a
    // caption. For example, a sizeable form gets (4, 4 + kCaptionHeight + 1).
    return Point(f, f + (HasCaption() ? kCaptionHeight + 1 : 0));
}

TRect TCustomForm::ClientRect() const {
    TPoint o = ClientOffset();
    // The bottom frame is as thick as the side one, so o.X is subtracted once more from the
    // height. For example, a 320-wide sizeable form has a client width of 312. Both sizes are
    // clamped at 0.
    return Rect(0, 0, std::max(Width() - 2 * o.X, 0), std::max(Height() - o.Y - o.X, 0));
}

int TCustomForm::HitTestFrame(TPoint p) const {
    // p is relative to the window's top-left corner. The tests run in order: outside, client area,
    // caption band, then whatever remains is border.
    if (!Rect(0, 0, Width(), Height()).Contains(p)) return HTNOWHERE;
    TPoint o = ClientOffset();
    if (Bounds(o.X, o.Y, ClientWidth(), ClientHeight()).Contains(p)) return HTCLIENT;
    if (HasCaption() && p.Y >= o.X && p.Y < o.Y) {
        // The close box is the last kCaptionHeight pixels of the caption band, just inside the
        // right frame, and it exists only with a system menu.
        if (borderIcons_.Contains(biSystemMenu) && p.X >= Width() - o.X - kCaptionHeight) return HTCLOSE;
        return HTCAPTION;
    }
    return HTBORDER;
}

void TCustomForm::PaintNonClient(TCanvas* canvas) {
    // A small repaint inside the client area (an animation) must not redraw the caption each time.
    TRect clip = canvas->ClipRect();
    TPoint o = ClientOffset();
    TRect client = Bounds(o.X, o.Y, ClientWidth(), ClientHeight());
    // Returns at once when nothing is to be repainted or when the whole clip lies inside the
    // client area, where the frame and caption are not touched.
    if (clip.IsEmpty() || IntersectRect(clip, client) == clip) return;
    int f = FrameSize();
    TRect r = Rect(0, 0, Width(), Height());
    if (f > 0) DrawWindowFrame(canvas, r, f);
    TRect caption = Rect(f, f, Width() - f, f + kCaptionHeight);
    // The caption is redrawn only when the clip reaches it, with the active look taken from
    // active_.
    if (HasCaption() && !IntersectRect(clip, caption).IsEmpty())
        DrawCaptionBar(canvas, caption, Caption(), active_, borderIcons_.Contains(biSystemMenu));
}

TCanvas* TCustomForm::Canvas() {
    // Attach runs on every call, so every caller gets a canvas bound to the form before drawing.
    canvas_->Attach();
    return canvas_;
}

void TCustomForm::Paint() {
    if (onPaint_) onPaint_(this);
}

void TCustomForm::WMPaint(TMessage& m) {
    // The base painting runs first, so OnPaint draws on top of it, through a canvas attached by
    // Canvas().
    TWinControl::WMPaint(m);
    Canvas();
    Paint();
}

// Both are needed: the Visible flag and the window manager's list of shown windows.
bool TCustomForm::Showing() const { return Visible() && WindowManager().IsShown(this); }

void TCustomForm::PlaceOnScreen() {
    // Placement happens once per form, at its first show. Later shows keep wherever the form was
    // moved.
    if (placed_) return;
    placed_ = true;
    if (windowState_ == wsMaximized) {
        restoreBounds_ = BoundsRect();
        SetBounds(0, 0, Screen->Width(), Screen->Height());
    } else if (position_ == poScreenCenter || position_ == poDesktopCenter) {
        // Both centre positions centre on the screen. For example, 320×240 on a 1024×768 screen
        // goes to (352, 264). Other positions keep the designed bounds.
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
    }
}

void TCustomForm::Show() {
    // Setting Visible runs CMVisibleChanged. BringToFront also raises a form that was already
    // visible.
    SetVisible(true);
    BringToFront();
}

void TCustomForm::CMVisibleChanged(TMessage& m) {
    if (Visible()) {
        // The form is placed before its window is made, so the window is created at its final
        // bounds. OnShow runs before the window manager shows it.
        PlaceOnScreen();
        HandleNeeded();
        DoShow();
        WindowManager().ShowWindow(this);
        if (handle_) ShowWindow(handle_, SW_SHOW);
        Activate();
    } else {
        DoHide();
        if (handle_) ShowWindow(handle_, SW_HIDE);
        WindowManager().HideWindow(this);
        Deactivate();
        // Another visible form takes over.
        const auto& shown = WindowManager().ShownWindows();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (auto* f = dynamic_cast<TCustomForm*>(*it)) {
                f->Activate();
                break;
            }
    }
    TControl::CMVisibleChanged(m);
}

void TCustomForm::CMTextChanged(TMessage&) {
    // Repaints only the band from the top edge down to the client area, where the caption text is
    // drawn, and passes the title to the backend while the form is shown.
    if (HasCaption()) WindowManager().InvalidateFrame(this, Rect(0, 0, Width(), ClientOffset().Y));
    if (WindowManager().IsShown(this)) Backend()->TitleChanged(this);
}

void TCustomForm::DoShow() {
    if (onShow_) onShow_(this);
}

void TCustomForm::DoHide() {
    if (onHide_) onHide_(this);
}

void TCustomForm::BringToFront() { WindowManager().BringToFront(this); }

void TCustomForm::Activate() {
    if (active_) return;
    // At most one form is active: the previous one is deactivated before Screen points at this
    // one.
    if (Screen->activeForm_ && Screen->activeForm_ != this) Screen->activeForm_->Deactivate();
    active_ = true;
    Screen->activeForm_ = this;
    Invalidate();
    WindowManager().InvalidateFrame(this, Rect(0, 0, Width(), ClientOffset().Y));
    if (onActivate_) onActivate_(this);
    TWinControl* target = activeControl_;
    // Focus returns to the remembered control. If that control can no longer take focus, it goes
    // to the first one in tab order.
    if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true);
    if (target) {
        // FocusControl ignores the control that is already active, so the remembered one is
        // cleared first; otherwise it would never receive WM_SETFOCUS again.
        activeControl_ = nullptr;
        FocusControl(target);
    }
}

void TCustomForm::Deactivate() {
    // activeControl_ is kept, so the next Activate puts the focus back where it was.
    if (!active_) return;
    active_ = false;
    if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
    WindowManager().InvalidateFrame(this, Rect(0, 0, Width(), ClientOffset().Y));
    if (onDeactivate_) onDeactivate_(this);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_) return;
    // While the form file is read, the control may not have its parent yet: it is only noted.
    if (ComponentState().Contains(csLoading)) {
        activeControl_ = control;
        return;
    }
    // A control that does not belong to this form is refused with EInvalidOperation. On an
    // inactive form the choice is only remembered until Activate.
    if (control && !ContainsControl(control))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (!active_) {
        activeControl_ = control;
        return;
    }
    FocusControl(control);
}

void TCustomForm::FocusControl(TWinControl* control) {
    if (!control || control == activeControl_) return;
    // A control that cannot take focus raises EInvalidOperation. On an inactive form the new
    // control is only recorded, and no focus messages are sent.
    if (!control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    TWinControl* old = activeControl_;
    activeControl_ = control;
    if (!active_) return;
    if (old) old->Perform(WM_KILLFOCUS, intptr_t(control));
    // The kill-focus handler may have moved the focus on. WM_SETFOCUS is then sent only if this
    // control is still the active one.
    if (activeControl_ == control) control->Perform(WM_SETFOCUS, intptr_t(old));
}

void TCustomForm::SetFocusedControl(TWinControl* control) {
    activeControl_ = control;
    // Leave the controls that do not contain the new one, innermost first, then enter down to it.
    while (lastActive_ && !lastActive_->ContainsControl(control)) {
        TWinControl* leaving = lastActive_;
        lastActive_ = leaving->Parent() && leaving->Parent() != this ? leaving->Parent() : nullptr;
        leaving->Perform(CM_EXIT);
    }
    std::vector<TWinControl*> chain;
    // The chain runs from the new control up to the form, or to the deepest control already
    // entered, and is entered outermost first. In the example: Panel2, then Button1.
    for (TWinControl* c = control; c && c != this && c != lastActive_; c = c->Parent()) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        lastActive_ = *it;
        (*it)->Perform(CM_ENTER);
        if (activeControl_ != control) return;  // a handler moved the focus on
    }
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
    // The hidden or removed control does not hold the focus. If it is being removed, a lastActive_
    // pointing inside it is still dropped, so nothing refers into it.
    if (!activeControl_ || !control->ContainsControl(activeControl_)) {
        if (removing && lastActive_ && control->ContainsControl(lastActive_)) lastActive_ = nullptr;
        return;
    }
    if (removing) {
        // A control being removed gets no focus messages; the references into it are simply
        // dropped.
        activeControl_ = nullptr;
        lastActive_ = nullptr;
        return;
    }
    TWinControl* next = FindNextControl(activeControl_, true, true);
    // Focus moves to the next control in tab order that lies outside the hidden one. Without one,
    // the form is left with no focused control.
    if (next && !control->ContainsControl(next)) FocusControl(next);
    else activeControl_ = nullptr, lastActive_ = nullptr;
}

void TCustomForm::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop)) FocusControl(next);
}

void TCustomForm::Dispatch(TMessage& m) {
    // A posted CM_RELEASE only queues the form. It is deleted later by FreeReleasedForms, during
    // idle work, never inside its own handler.
    if (m.Msg == CM_RELEASE) {
        Application->ReleaseForm(this);
        return;
    }
    TWinControl::Dispatch(m);
}

void TCustomForm::CMDialogKey(TMessage& m) {
    TShiftState shift = KeyDataToShiftState(m.LParam);
    // Alt and Ctrl combinations go to the inherited handling, which may use them as accelerators.
    if (shift.Contains(ssAlt) || shift.Contains(ssCtrl)) return TWinControl::CMDialogKey(m);
    switch (m.WParam) {
        case VK_TAB:
            SelectNext(activeControl_, !shift.Contains(ssShift), true);
            // A non-zero Result tells DispatchKey that the form used the key, which then
            // suppresses the key's character.
            m.Result = 1;
            return;
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
            if (activeControl_) {
                TWinControl* group = activeControl_->Parent();
                // Arrow keys move among the focused control's siblings, ignoring tab stops. Right
                // and Down go forward, Left and Up go back.
                bool forward = m.WParam == VK_RIGHT || m.WParam == VK_DOWN;
                // Only a control with the same parent is taken, so arrows never leave the group.
                if (TWinControl* next = group->FindNextControl(activeControl_, forward, false);
                    next && next->Parent() == group) FocusControl(next);
                m.Result = 1;
            }
            return;
        default: TWinControl::CMDialogKey(m);
    }
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    // OnCloseQuery may set canClose to false to refuse closing. Without a handler, closing is
    // always allowed.
    if (onCloseQuery_) onCloseQuery_(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (onClose_) onClose_(this, action);
}

void TCustomForm::Close() {
    // A modal form only gets mrCancel here. ShowModal's loop then runs CloseModal, which asks
    // CloseQuery and OnClose.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // Closing the main form ends the application, whatever OnClose chose other than caNone. caFree
    // and any action other than hiding or minimising release the form later.
    if (Application->MainForm() == this) Application->Terminate();
    else if (action == caHide || action == caMinimize) Hide();
    else Release();
}

void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    // A refused close puts mrNone back, so ShowModal's loop keeps running. caFree releases the
    // form, and it is deleted after the loop hides it.
    if (action == caNone) modalResult_ = mrNone;
    else if (action == caFree) Release();
}

TModalResult TCustomForm::ShowModal() {
    // A form that is already visible or already modal raises EInvalidOperation.
    if (Visible() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    // The form that was active before is remembered, so it can be reactivated when this dialog
    // ends.
    TCustomForm* previous = Screen->ActiveForm();
    modal_ = true;
    modalResult_ = mrNone;
    Show();
    // A test hook, if one is installed, gets its chance to answer the dialog here.
    Application->ModalStarted(this);
    // The loop ends once Close, or anything else that sets the modal result, has given a result
    // that CloseModal kept. Termination of the application counts as mrCancel.
    Application->RunUntil([this] {
        if (Application->Terminated()) modalResult_ = mrCancel;
        else if (modalResult_ != mrNone) CloseModal();
        return modalResult_ != mrNone;
    });
    modal_ = false;
    Hide();
    if (previous && previous != this && previous->Visible()) previous->Activate();
    return modalResult_;
}

// The form is deleted only after the current handler returns: the posted message goes through
// Dispatch, then ReleaseForm, then FreeReleasedForms during idle.
void TCustomForm::Release() { Application->PostMessage(this, CM_RELEASE); }

// ---- THintWindow -----------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    SetVisible(false);
    SetColor(clInfoBk);
    SetParentColor(false);
    Font()->SetColor(clInfoText);
}

TRect THintWindow::CalcHintRect(int maxWidth, const String& hint) {
    TRect r = Rect(0, 0, maxWidth, 0);
    Canvas()->Font()->Assign(Font());
    DrawTextEx(Canvas(), hint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Measures the text wrapped to maxWidth. It adds 3 pixels on each side and 1 above and below,
    // the same margins Paint leaves.
    return Rect(0, 0, r.Right + 6, r.Bottom + 2);
}

void THintWindow::ActivateHint(TRect rect, const String& hint) {
    SetCaption(hint);
    // Keep the hint on the screen.
    int w = rect.Width(), h = rect.Height();
    // Clamps the hint into the screen. For example, a 200-wide hint at x 900 on a 1024-wide screen
    // moves to 824. The max with 0 keeps the clamp's bounds ordered when the hint is wider than
    // the screen.
    int x = std::clamp(rect.Left, 0, std::max(Screen->Width() - w, 0));
    int y = std::clamp(rect.Top, 0, std::max(Screen->Height() - h, 0));
    SetBounds(x, y, w, h);
    // The application's current hint colour is applied on every show.
    SetColor(Application->HintColor());
    SetVisible(true);
    WindowManager().ShowWindow(this);
    Invalidate();
}

void THintWindow::ReleaseHandle() {
    // Only hides the window. The same hint window object is reused for the next hint.
    SetVisible(false);
    WindowManager().HideWindow(this);
}

bool THintWindow::Active() const { return Visible() && WindowManager().IsShown(this); }

void THintWindow::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
    c->Brush()->SetColor(clBlack);
    c->FrameRect(r);
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    TRect text = Rect(r.Left + 3, r.Top + 1, r.Right - 3, r.Bottom - 1);
    // The text is drawn transparently, inside the 3-pixel and 1-pixel margins that CalcHintRect
    // allowed for.
    DrawTextEx(c, Caption(), text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// ---- TApplication ----------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    if (handle_) DestroyWindow(handle_);
}

void TApplication::Initialize() {
    // SetBackend(nullptr) is called only when no backend has been set yet. A headless backend
    // chosen by --headless is kept.
    if (!Backend()) SetBackend(nullptr);
}

std::optional<int> TApplication::ParseCommandLine(int argc, char** argv, const char* ownOptions) {
    // Returns an exit status when the program should end at once: 0 after --help, otherwise what
    // the error reports return. nullopt means the program goes on.
    String program = ProgramName(argc > 0 ? argv[0] : "program");
    try {
        TArgs args(argc, argv);
        String value;
        while (!args.AtEnd()) {
            if (args.Flag("--help") || args.Flag("-h")) {
                // The program's own option lines, ownOptions, are printed after the common ones
                // exactly as given.
                std::printf("Usage: %s [options]\n"
                            "  --headless          no window; time runs virtually\n"
                            "  --run-for MS        run that many milliseconds, then end\n"
                            "  --screenshot FILE   write the screen as PNG before ending\n"
                            "  --prefix DIR        the Windows namespace (registry, drive C:) to use; it must exist\n"
                            "  --help              this text\n"
                            "%s",
                            program.c_str(), ownOptions);
                return 0;
            } else if (args.Flag("--headless")) {
                SetBackend(CreateBackend("headless"));
            } else if (args.Value("--run-for", value)) {
                int32_t ms = 0;
                // Only a non-negative integer is accepted. "abc" or "-5" becomes a usage error
                // naming the value.
                if (!TryStrToInt(value, ms) || ms < 0) throw EUsageError("--run-for takes milliseconds, not " + value);
                runFor_ = ms;
            } else if (args.Value("--screenshot", value)) {
                screenshot_ = value;
            } else if (args.Value("--prefix", value)) {
                UsePrefixOption(value, false);
            } else {
                args.Reject();
            }
        }
    } catch (const EUsageError& e) {
        return ReportUsageError(program, e.Message());
    } catch (const Exception& e) {
        return ReportError(program, e.Message());
    }
    return std::nullopt;
}

void TApplication::SetTitle(const String& title) {
    if (title == title_) return;
    title_ = title;
    // Updates the application window only once Handle has created it. The main form's shown title
    // follows as well.
    if (handle_) SetWindowTextA(handle_, title.c_str());
    if (mainForm_ && WindowManager().IsShown(mainForm_)) Backend()->TitleChanged(mainForm_);
}

HWND TApplication::Handle() {
    // The application window is created on first use, hidden and with no parent.
    if (!handle_) handle_ = CreateWindowHandle("TApplication", title_, WS_POPUP | WS_CAPTION, 0, nullptr, this);
    return handle_;
}

void TApplication::WindowFlash(bool invert) {
    if (mainForm_) Backend()->FlashWindow(mainForm_, invert);
}

void TApplication::SetHintColor(TColor color) {
    if (color == hintColor_) return;
    hintColor_ = color;
    // A hint already on screen is recoloured at once. Later hints take the colour in ActivateHint.
    if (hintWindow_) {
        hintWindow_->SetColor(color);
        hintWindow_->Invalidate();
    }
}

void TApplication::SetHint(const String& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    // OnHint fires only when the text actually changes.
    if (onHint_) onHint_(this);
}

void TApplication::SetShowHint(bool v) {
    showHint_ = v;
    // Turning hints off also removes a hint that is showing or waiting to show.
    if (!v) CancelHint();
}

void TApplication::Run() {
    Initialize();
    if (mainForm_ && !mainForm_->Visible()) mainForm_->Show();
    // The stop timer is owned by the application. Its interval is at least 1 ms, so --run-for 0
    // still lets the loop reach one timer tick before it ends.
    if (runFor_ >= 0) {
        auto* stop = new TTimer(this);
        stop->SetInterval(uint32_t(std::max<int64_t>(runFor_, 1)));
        stop->SetOnTimer([this](TObject*) { Terminate(); });
    }
    while (!terminated_) HandleMessage();
    // Events, posted messages and timers that are still due are handled, and everything is
    // painted, so a screenshot shows the final state.
    ProcessMessages();
    if (!screenshot_.empty()) SaveScreenshot(screenshot_);
}

void TApplication::Terminate() {
    terminated_ = true;
    // Wakes a backend that is blocked waiting, so the loop sees the flag without waiting for the
    // next event.
    if (Backend()) Backend()->Wake();
}

void TApplication::SaveScreenshot(const String& file) {
    // Every window is painted first, so the image shows up-to-date contents.
    WindowManager().PaintAll();
    TSurface screen;
    WindowManager().RenderScreen(&screen);
    SavePng(screen, file);
}

void TApplication::ProcessMessages() {
    // Handles everything that is ready, without waiting, then updates hover and paints.
    while (ProcessMessage()) {
    }
    DoMouseIdle();
    WindowManager().PaintAll();
}

void TApplication::HandleMessage() {
    // Handles one message. Only when there is none does it do idle work and wait for input.
    if (!ProcessMessage()) Idle();
}

void TApplication::RunUntil(const std::function<bool()>& done) {
    // The nested loop used by modal forms. done is checked before each message, so the loop ends
    // as soon as the condition holds.
    while (!done()) {
        if (ProcessMessage()) continue;
        try {
            IdleWork();
        } catch (const std::exception& e) {
            HandleException(e);
            // A failing idle round is reported and retried without waiting.
            continue;
        }
        // A wait that can never end is no handler's fault: it leaves the loop rather than being shown
        // and waited for again.
        WaitForInput();
    }
}

bool TApplication::ProcessMessage() {
    try {
        TInputEvent event;
        // The priority is: an event caught by WaitForInput, then backend events fetched without
        // waiting, then posted messages in order, then one due timer.
        if (hasPending_) {
            hasPending_ = false;
            DispatchInput(pending_);
            return true;
        }
        if (Backend()->WaitEvent(event, 0)) {
            DispatchInput(event);
            return true;
        }
        if (!posted_.empty()) {
            PostedMessage p = posted_.front();
            posted_.pop_front();
            p.control->WndProc(p.message);
            return true;
        }
        return FireDueTimer();
    } catch (const std::exception& e) {
        HandleException(e);
        return true;
    }
}

void TApplication::IdleWork() {
    DoMouseIdle();
    int64_t now = NowMs();
    // Hint show and hide times are compared here, so a hint appears or goes only in idle rounds.
    if (hintShowAt_ >= 0 && now >= hintShowAt_) ShowHintNow();
    if (hintHideAt_ >= 0 && now >= hintHideAt_) CancelHint();
    // OnIdle may set Done to false. WaitForInput then returns without waiting, and idle work runs
    // again at once.
    idleDone_ = true;
    if (onIdle_) onIdle_(this, idleDone_);
    FreeReleasedForms();
    WindowManager().PaintAll();
}

int64_t TApplication::NextDue() const {
    int64_t due = NextTimerDue();
    for (int64_t t : {hintShowAt_, hintHideAt_})
        if (t >= 0 && (due < 0 || t < due)) due = t;
    return due;
}

void TApplication::Idle() {
    IdleWork();
    WaitForInput();
}

void TApplication::WaitForInput() {
    // It does not wait when the application is ending, when idle work asked for more, or when
    // input or posted messages are queued.
    if (terminated_ || !idleDone_ || hasPending_ || !posted_.empty()) return;
    int64_t due = NextDue();
    // A timeout of -1 waits with no limit. For example, a wake-up due 30 ms from now waits at most
    // 30 ms, and one already past polls with 0.
    int64_t timeout = due < 0 ? -1 : std::max<int64_t>(due - NowMs(), 0);
    // An event that arrives is kept in pending_, and ProcessMessage dispatches it before anything
    // else.
    if (Backend()->WaitEvent(pending_, timeout)) hasPending_ = true;
}

void TApplication::ResetState() {
    // Puts the input, hint and modal-hook state back to its start values, frees released forms and
    // drops posted messages. Scheduled timers are left as they are.
    terminated_ = false;
    mouseControl_ = capture_ = hintControl_ = lastDown_ = nullptr;
    hintShowAt_ = hintHideAt_ = -1;
    hasPending_ = false;
    suppressChar_ = false;
    modalHook_ = nullptr;
    hintColor_ = clInfoBk;
    hint_.clear();
    onHint_ = nullptr;
    drag_ = DragInProgress{};
    FreeReleasedForms();
    posted_.clear();
}

// ---- timers and posted messages --------------------------------------------------------------

// Keys are unique (the sequence number breaks ties), so a timer's key finds its one entry. A timer
// scheduled again, as each one is at every tick, moves its entry to the new key without allocating.
// A firing timer, also one its own handler re-times, counts from the time its tick stands for.
void TApplication::ScheduleTimer(TTimer* timer, uint32_t interval) {
    // For example, an animating timer of interval 100 whose tick stands for 1000 but runs at 1030
    // is next due at 1100, not 1130.
    int64_t from = timer == firing_.first ? firing_.second : NowMs();
    auto key = std::make_pair(from + int64_t(interval), timerSequence_++);
    // A timer seen for the first time is inserted. A known timer's node is taken out, given the
    // new key and put back in place.
    auto [known, added] = timerKeys_.try_emplace(timer, key);
    if (added) {
        timers_.emplace(key, timer);
    } else {
        auto entry = timers_.extract(known->second);
        entry.key() = key;
        timers_.insert(std::move(entry));
        known->second = key;
    }
    // A wait already in progress was computed with the old timeout, so the backend is woken to
    // compute it again.
    Backend()->Wake();
}

void TApplication::CancelTimer(TTimer* timer) {
    // Cancelling a timer that is not scheduled does nothing.
    auto it = timerKeys_.find(timer);
    if (it == timerKeys_.end()) return;
    timers_.erase(it->second);
    timerKeys_.erase(it);
}

// The latest wake-up that keeps every timer in time. Every wake-up of a real program costs more than
// a tick's work: a timer animating what nobody sees may wait long for one that comes anyway, and
// where the backend asks for it, any timer may wait a quarter of its interval to share one.
int64_t TApplication::NextTimerDue() const {
    bool share = Backend() && Backend()->SharesWakeUps();
    int64_t next = -1;
    for (const auto& [key, timer] : timers_) {
        int64_t due = key.first;
        // timers_ is ordered by due time, and a wake-up is never earlier than its timer's due
        // time, so no later entry can improve on next.
        if (next >= 0 && due >= next) break;
        // For example, timer A due at 100 that may wait gives 1100. Timer B due at 200 with
        // interval 40 and shared wake-ups gives 210. The result is 210.
        int64_t wake = timer->MayWait() ? due + kHiddenTimerSlackMs : share ? due + timer->Interval() / 4 : due;
        if (next < 0 || wake < next) next = wake;
    }
    return next;
}

// When a tick counts as having come. Like a window timer's, it is now, and the next tick an interval
// later; an animating timer that is behind, because it waited while hidden or the program was busy,
// keeps its ticks on time instead and runs those it missed one after the other, so the control ends
// where it would have been. A program stopped for long starts afresh.
int64_t TApplication::TickTime(const TTimer* timer, int64_t due) const {
    int64_t now = NowMs();
    // A timer that does not animate, or one more than 10 s behind, counts its tick from now.
    if (!timer->Animates() || now - due > kCatchUpLimitMs) return now;
    // For example, with interval 50 and due at 1000: at 1030 the tick counts as 1030. At 1120 it
    // counts as 1000, so the tick due at 1050 is already due and runs next.
    return timer->MayWait() || due + int64_t(timer->Interval()) <= now ? due : now;
}

bool TApplication::FireDueTimer() {
    // Only the earliest entry is looked at. If it is not yet due, there is nothing to fire.
    if (timers_.empty() || timers_.begin()->first.first > NowMs()) return false;
    // The key and timer are copied, because ScheduleTimer moves the entry to a new key.
    auto [key, timer] = *timers_.begin();
    // A handler may run a modal loop in which timers fire again.
    struct TickScope {
        std::pair<const TTimer*, int64_t>& tick;
        std::pair<const TTimer*, int64_t> outer;
        ~TickScope() { tick = outer; }
    } scope{firing_, firing_};
    firing_ = {timer, TickTime(timer, key.first)};
    // Reschedule before firing, so a handler can disable or re-time its own timer.
    ScheduleTimer(timer, timer->Interval());
    timer->Timer();
    return true;
}

void TApplication::PostMessage(TControl* control, uint32_t msg, intptr_t wParam, intptr_t lParam) {
    // Messages are delivered in the order posted, after waiting input events. ControlDestroying
    // drops those for a control that is destroyed.
    posted_.push_back({control, TMessage{msg, wParam, lParam, 0}});
    if (Backend()) Backend()->Wake();
}

void TApplication::ReleaseForm(TCustomForm* form) {
    // A form released twice is listed, and so deleted, only once.
    if (std::find(released_.begin(), released_.end(), form) == released_.end()) released_.push_back(form);
}

void TApplication::FreeReleasedForms() {
    // The loop checks again after each delete, so forms released by a destructor are freed in the
    // same pass.
    while (!released_.empty()) {
        TCustomForm* form = released_.back();
        released_.pop_back();
        delete form;
    }
}

// ---- exceptions and message boxes ------------------------------------------------------------

namespace {

// An exception nobody caught leaves the program as the class library's programs leave: its class and
// message on standard error and status 1, not an abort with a core file.
std::terminate_handler abortHandler = nullptr;

[[noreturn]] void ReportUncaughtException() {
    std::exception_ptr current = std::current_exception();
    // terminate was reached without an active exception. The handler that was installed before is
    // run, then the program aborts.
    if (!current) {
        if (abortHandler) abortHandler();
        std::abort();
    }
    String name = "exception", message;
    try {
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        name = PublishedClassName(typeid(e));
        message = e.Message();
    } catch (const std::exception& e) {
        name = PublishedClassName(typeid(e));
        message = e.what();
    } catch (...) {
        message = "of a type that is not an exception class";
    }
    // Standard output is flushed first, so earlier output comes before the report. _Exit then ends
    // the program without running static destructors.
    std::fflush(stdout);
    std::fprintf(stderr, "Exception %s: %s\n", name.c_str(), message.c_str());
    std::_Exit(1);
}

// Installed while this file's statics are built. The handler it replaces is kept in abortHandler.
const bool uncaughtReported = (abortHandler = std::set_terminate(ReportUncaughtException), true);

}  // namespace

void TApplication::HandleException(const std::exception& e) {
    // Memory that could not be had is reported, not the end of the program.
    if (dynamic_cast<const std::bad_alloc*>(&e)) {
        EOutOfMemory outOfMemory(ResStr::OutOfMemory);
        if (onException_) return onException_(this, outOfMemory);
        return ShowException(outOfMemory);
    }
    if (const auto* ex = dynamic_cast<const Exception*>(&e)) {
        // EAbort is silent. OnException, when set, replaces the message box.
        if (dynamic_cast<const EAbort*>(ex)) return;
        if (onException_) return onException_(this, *ex);
        ShowException(*ex);
        return;
    }
    // Standard exceptions from outside the class library are shown with their what() text and are
    // not passed to OnException.
    ShowException(Exception(e.what()));
}

void TApplication::ShowException(const Exception& e) {
    String message = e.Message();
    // For example, "File not found" is shown as "File not found.", while "Done." is left as it is.
    if (!message.empty() && message.back() > '.') message += '.';
    String caption = title_.empty() ? String("Error") : title_;
    // Without windows nobody could answer a box, unless a test waits for it: the message is printed.
    if (!modalHook_ && Backend() && std::strcmp(Backend()->Name(), "headless") == 0) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
        return;
    }
    MessageBox(message, caption, MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const String& text, const String& caption, unsigned flags) {
    // The answer returned is whatever ShowMessageBox returns.
    return ShowMessageBox(text, caption, flags);
}

// ---- modal loops and popups ------------------------------------------------------------------

void TApplication::ModalStarted(TCustomForm* form) {
    if (modalHook_) {
        // The hook answers once; a nested dialog it opens is answered by whatever it installs.
        TModalHook hook = std::move(modalHook_);
        modalHook_ = nullptr;
        // Pending work is handled first, so the form is painted and ready when the hook acts on
        // it.
        ProcessMessages();
        hook(form);
    }
}

void TApplication::PopupContextMenu(TControl*, TPopupMenu* menu, TPoint screen) {
    // Without a popup handler, a context-menu request does nothing.
    if (popupHandler_) popupHandler_(menu, screen);
}

// ---- input -----------------------------------------------------------------------------------

TCustomForm* TApplication::InputForm(TWinControl* window) const {
    // While a modal form runs, only it and windows above it (menus, hints, a modal form it opened)
    // take input.
    auto* form = dynamic_cast<TCustomForm*>(window);
    // Windows that are not forms never get input through this test. A close request aimed at one
    // is ignored.
    if (!form) return nullptr;
    const auto& shown = WindowManager().ShownWindows();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        // The shown list is walked from its end. Meeting this form before any modal form means
        // nothing modal is above it.
        if (*it == form) return form;
        if (auto* f = dynamic_cast<TCustomForm*>(*it); f && f->Modal()) return nullptr;
    }
    // A modal form that is not in the shown list still blocks every other form.
    for (TCustomForm* f : Screen->forms_)
        if (f->Modal() && f != form) return nullptr;
    return form;
}

void TApplication::DispatchInput(const TInputEvent& event) {
    switch (event.kind) {
        case TInputEvent::MouseMove: case TInputEvent::MouseDown: case TInputEvent::MouseUp:
        case TInputEvent::MouseWheel:
            return DispatchMouse(event);
        case TInputEvent::KeyDown: return DispatchKey(event);
        case TInputEvent::KeyUp: {
            TCustomForm* form = Screen->ActiveForm();
            TWinControl* target = form ? (form->ActiveControl() ? form->ActiveControl() : form) : nullptr;
            uint16_t key = event.key;
            // A key-up goes to the focused control, or to the form when none has focus. DoKeyUp
            // returning true means the key was handled, and no WM_KEYUP is sent.
            if (target && !target->DoKeyUp(key, event.shift)) target->Perform(WM_KEYUP, key, ShiftToKeys(event.shift));
            return;
        }
        case TInputEvent::Char: return DispatchChar(event);
        case TInputEvent::CloseRequest:
            if (auto* form = InputForm(event.window)) form->Close();
            return;
        case TInputEvent::Resized:
            // For a resize, x and y carry the new width and height.
            if (event.window) event.window->SetBounds(event.window->Left(), event.window->Top(), event.x, event.y);
            return;
        case TInputEvent::Moved:
            if (event.window) event.window->SetBounds(event.x, event.y, event.window->Width(), event.window->Height());
            return;
        case TInputEvent::Activated:
            if (auto* form = InputForm(event.window)) form->Activate();
            return;
        case TInputEvent::Quit: return Terminate();
        // The next idle round finds no control under the pointer: hover looks and hints end.
        case TInputEvent::PointerLeft: return SetCursorPosition({event.x, event.y});
        case TInputEvent::None: return;
    }
}

void TApplication::DispatchMouse(const TInputEvent& event) {
    TWinControl* window = event.window;
    if (!window) return;
    // The event's position is relative to its window. Adding the window's origin gives screen
    // coordinates.
    TPoint screen{window->Left() + event.x, window->Top() + event.y};
    // A hint lets the pointer through: a press that lands on it (it may open under the pointer as the
    // press comes) is for what it covers, so the hint goes and the window beneath gets the event.
    if (window == hintWindow_) {
        CancelHint();
        TInputEvent beneath = event;
        beneath.window = WindowManager().WindowAt(screen);
        if (!beneath.window || beneath.window == hintWindow_) return;
        beneath.x = screen.X - beneath.window->Left();
        beneath.y = screen.Y - beneath.window->Top();
        return DispatchMouse(beneath);
    }
    SetCursorPosition(screen);
    // A drag in progress takes the event before any control sees it.
    if (DragInput(event)) return;
    if (event.kind == TInputEvent::MouseDown) CancelHint();
    auto* form = dynamic_cast<TCustomForm*>(window);
    // A form blocked by a modal one ignores the mouse altogether.
    if (form && !InputForm(form)) return;
    if (form && event.kind == TInputEvent::MouseDown) {
        form->BringToFront();
        form->Activate();
        // A press on the frame activates the form. The close box closes it, and any other spot
        // outside the client area ends here.
        int hit = form->HitTestFrame({event.x, event.y});
        if (hit == HTCLOSE && event.button == mbLeft) return form->Close();
        if (hit != HTCLIENT) return;
    }
    // A control holding the capture gets every mouse event until a button is released, wherever
    // the pointer is.
    TControl* target = capture_;
    if (!target) {
        TPoint inset = window->ClientOffset();
        TPoint client{event.x - inset.X, event.y - inset.Y};
        // Only points inside the client area reach a control. If no child is there, the window
        // itself is the target.
        target = window->ClientRect().Contains(client) ? window->ControlAtPos(client, false) : nullptr;
        if (!target && window->ClientRect().Contains(client)) target = window;
    }
    if (!target) return;
    TPoint local = target->ScreenToClient(screen);
    intptr_t keys = ShiftToKeys(event.shift);
    intptr_t lp = MakeLParam(local.X, local.Y);
    int64_t now = NowMs();
    switch (event.kind) {
        case TInputEvent::MouseMove: target->Perform(WM_MOUSEMOVE, keys, lp); break;
        case TInputEvent::MouseWheel:
            // The control under the pointer turns, as on current desktops; what it leaves goes to its parent.
            target->Perform(WM_MOUSEWHEEL, keys | (intptr_t(uint16_t(event.wheelDelta)) << 16),
                            MakeLParam(screen.X, screen.Y));
            break;
        case TInputEvent::MouseDown: {
            // A press gives focus to a control that can take it and stops at tabs.
            if (auto* w = dynamic_cast<TWinControl*>(target); w && w->TabStop() && w->CanFocus() && !w->Focused())
                w->SetFocus();
            if (target->ControlStyle().Contains(csCaptureMouse)) capture_ = target;
            // A double click needs the left button on the same target within 500 ms and 4 pixels.
            // lastDown_ is then cleared, so presses at 0, 300 and 600 ms give down, double click,
            // down.
            bool dbl = event.button == mbLeft && lastDown_ == target && now - lastDownTime_ <= 500 &&
                       std::abs(lastDownPos_.X - screen.X) <= 4 && std::abs(lastDownPos_.Y - screen.Y) <= 4;
            lastDown_ = dbl ? nullptr : target;
            lastDownTime_ = now;
            lastDownPos_ = screen;
            uint32_t msg = event.button == mbLeft ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN)
                         : event.button == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
            target->Perform(msg, keys, lp);
            break;
        }
        case TInputEvent::MouseUp: {
            // Any button release ends the capture.
            capture_ = nullptr;
            uint32_t msg = event.button == mbLeft ? WM_LBUTTONUP : event.button == mbRight ? WM_RBUTTONUP : WM_MBUTTONUP;
            target->Perform(msg, keys, lp);
            break;
        }
        default: break;
    }
}

void TApplication::DispatchKey(const TInputEvent& event) {
    if (DragInput(event)) return;
    CancelHint();
    // A fresh key press ends any earlier suppression of the next character.
    suppressChar_ = false;
    TCustomForm* form = Screen->ActiveForm();
    if (!form || !InputForm(form)) return;
    TWinControl* target = form->ActiveControl() ? form->ActiveControl() : form;
    uint16_t key = event.key;
    intptr_t keys = ShiftToKeys(event.shift);
    // DoKeyDown returning true means the control's key handling consumed the key, so nothing else
    // sees it.
    if (target->DoKeyDown(key, event.shift)) return;
    if (key == VK_F4 && event.shift.Contains(ssAlt)) return form->Close();
    // A dialog key that the focused control does not claim through WM_GETDLGCODE is offered to the
    // form first.
    if (IsDialogKey(key) && !(target->Perform(WM_GETDLGCODE, key) & (WantedBy(key) | DLGC_WANTALLKEYS))) {
        if (form->Perform(CM_DIALOGKEY, key, keys) != 0) {
            suppressChar_ = true;
            return;
        }
    }
    target->Perform(WM_KEYDOWN, key, keys);
    // Keys that type a control character, as the window system's translation does.
    static const std::pair<uint16_t, char> typed[] = {{VK_BACK, 8}, {VK_RETURN, 13}, {VK_ESCAPE, 27}, {VK_TAB, 9}};
    // Characters are generated only without Ctrl or Alt, and only after the control had
    // WM_KEYDOWN.
    for (auto [vk, ch] : typed)
        if (key == vk && !event.shift.Contains(ssCtrl) && !event.shift.Contains(ssAlt)) {
            TInputEvent c;
            c.kind = TInputEvent::Char;
            c.ch = ch;
            c.shift = event.shift;
            DispatchChar(c);
        }
}

void TApplication::DispatchChar(const TInputEvent& event) {
    if (suppressChar_) {
        // The character of a key the form used for navigation is dropped once.
        suppressChar_ = false;
        return;
    }
    TCustomForm* form = Screen->ActiveForm();
    if (!form || !InputForm(form)) return;
    TWinControl* target = form->ActiveControl() ? form->ActiveControl() : form;
    char ch = event.ch;
    // Alt with a character goes to the form as CM_DIALOGCHAR, not to the focused control.
    if (event.shift.Contains(ssAlt)) {
        form->Perform(CM_DIALOGCHAR, (unsigned char)ch, ShiftToKeys(event.shift));
        return;
    }
    // DoKeyPress returning true consumes the character, and no WM_CHAR is sent.
    if (target->DoKeyPress(ch)) return;
    target->Perform(WM_CHAR, (unsigned char)ch, ShiftToKeys(event.shift));
}

// ---- hover and hints -------------------------------------------------------------------------

void TApplication::DoMouseIdle() {
    TPoint p;
    GetCursorPos(&p);
    TWinControl* window = WindowManager().WindowAt(p);
    TControl* control = nullptr;
    // The pointer over the hint window counts as over no control, and so do designing controls.
    if (window && window != hintWindow_) {
        TPoint local{p.X - window->Left(), p.Y - window->Top()};
        TPoint inset = window->ClientOffset();
        TPoint client{local.X - inset.X, local.Y - inset.Y};
        if (window->ClientRect().Contains(client)) {
            control = window->ControlAtPos(client, true);
            if (!control) control = window;
        }
        if (control && control->ComponentState().Contains(csDesigning)) control = nullptr;
    }
    if (control == mouseControl_) {
        // While the pointer stays on the same control, leaving the area a shown hint holds for
        // asks for the hint again.
        if (hintControl_ && !hintArea_.IsEmpty() && hintShowAt_ < 0 && !hintArea_.Contains(p)) HintAreaLeft(p);
        return;
    }
    TControl* old = mouseControl_;
    // The old control hears CM_MOUSELEAVE before the new one hears CM_MOUSEENTER.
    if (old) old->Perform(CM_MOUSELEAVE);
    mouseControl_ = control;
    if (control) control->Perform(CM_MOUSEENTER);
    UpdateHint(mouseControl_);
}

void TApplication::UpdateHint(TControl* control) {
    // The long part of the inherited hint becomes the application hint on each change of the
    // control under the pointer.
    SetHint(LongHint(InheritedHint(control)));
    // A control that shows no hints lets its nearest parent that does show one over it.
    while (control && !control->ShowHint()) control = control->Parent();
    // Moving between controls that share one hint-showing ancestor keeps that hint and its timing.
    if (control == hintControl_) return;
    CancelHint();
    hintControl_ = control;
    hintArea_ = {};
    hintText_.clear();
    // The control may have a hint for some spots only (CM_HINTSHOW): it is asked when the hint is due.
    if (control && showHint_) hintShowAt_ = NowMs() + hintPause_;
}

String TApplication::QueryHint(TPoint p) {
    // CursorRect starts as the whole client area, and the control's CM_HINTSHOW handler may narrow
    // it or change HintStr.
    THintInfo info{hintControl_, hintControl_->ScreenToClient(p), hintControl_->ClientRect(), InheritedHint(hintControl_)};
    // A zero answer means the hint is shown. Any other answer leaves the hint text empty.
    bool shown = hintControl_->Perform(CM_HINTSHOW, 0, intptr_t(&info)) == 0;
    TPoint origin = hintControl_->ClientToScreen({0, 0});
    // The area is stored in screen coordinates, so DoMouseIdle can compare it with the pointer
    // directly.
    hintArea_ = OffsetRect(info.CursorRect, origin.X, origin.Y);
    hintText_ = shown ? ShortHint(info.HintStr) : String();
    return hintText_;
}

// The pointer left the area over which the hint holds but not the control (a page control's tab):
// a different hint there starts over as when the pointer enters another control.
void TApplication::HintAreaLeft(TPoint p) {
    String old = hintText_;
    // When the hint text is unchanged, the hint that is showing stays.
    if (QueryHint(p) == old) return;
    CancelHint();
    // A new hint text waits the usual pause before it appears.
    if (showHint_ && !hintText_.empty()) hintShowAt_ = NowMs() + hintPause_;
}

void TApplication::ShowHintNow() {
    // The show time is cleared first, so an empty hint is not asked for again on each idle round.
    hintShowAt_ = -1;
    if (!hintControl_) return;
    TPoint p;
    GetCursorPos(&p);
    String text = QueryHint(p);
    if (text.empty()) return;
    if (!hintWindow_) hintWindow_ = new THintWindow(this);
    // The hint wraps at half the screen's width and is placed 20 pixels below the pointer.
    TRect r = hintWindow_->CalcHintRect(Screen->Width() / 2, text);
    hintWindow_->ActivateHint(OffsetRect(r, p.X, p.Y + 20), text);
    hintHideAt_ = NowMs() + hintHidePause_;
}

void TApplication::CancelHint() {
    hintShowAt_ = hintHideAt_ = -1;
    // Both hint timers are stopped, and a hint on screen is hidden but kept for reuse.
    if (hintWindow_ && hintWindow_->Active()) hintWindow_->ReleaseHandle();
}

// ---- bookkeeping -----------------------------------------------------------------------------

void TApplication::ControlRemoved(TControl* control) {
    // True for the removed control itself and for anything inside it.
    auto within = [control](TControl* c) {
        for (; c; c = c->Parent())
            if (c == control) return true;
        return false;
    };
    if (within(mouseControl_)) mouseControl_ = nullptr;
    if (within(capture_)) capture_ = nullptr;
    if (within(hintControl_)) {
        hintControl_ = nullptr;
        CancelHint();
    }
    if (within(lastDown_)) lastDown_ = nullptr;
    if (within(drag_.target)) drag_.target = nullptr;
    if (within(drag_.control)) {
        // During a drag that is ending, only the control is dropped and the drag record is kept.
        // Otherwise the whole drag is reset.
        if (drag_.ending) drag_.control = nullptr;
        else drag_ = DragInProgress{};
    }
}

void TApplication::ControlDestroying(TControl* control) {
    ControlRemoved(control);
    // Besides the references ControlRemoved clears, messages posted to the control, a pending
    // release, and a pending event aimed at it are dropped.
    if (control == hintWindow_) hintWindow_ = nullptr;
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(), [control](const PostedMessage& p) { return p.control == control; }),
                  posted_.end());
    released_.erase(std::remove(released_.begin(), released_.end(), control), released_.end());
    if (hasPending_ && pending_.window == control) hasPending_ = false;
    WindowManager().Forget(control);
}

// ---- screen and mouse ------------------------------------------------------------------------

int TScreen::Width() const { return Backend() ? Backend()->ScreenSize().X : 1024; }
// Without a backend, the screen counts as 1024×768.
int TScreen::Height() const { return Backend() ? Backend()->ScreenSize().Y : 768; }

// This is the active form's focused control, or null when no form is active.
TWinControl* TScreen::ActiveControl() const { return activeForm_ ? activeForm_->ActiveControl() : nullptr; }

void TScreen::SetCursor(TCursor c) {
    cursor_ = c;
    // The backend is told the new shape only when one is set.
    if (Backend()) Backend()->SetCursorShape(c);
}

TPoint TMouse::CursorPos() const {
    TPoint p;
    // Reads the pointer position in screen coordinates.
    GetCursorPos(&p);
    return p;
}

// Moving the pointer goes through SetCursorPosition, which is also what mouse input uses to track
// the pointer.
void TMouse::SetCursorPos(TPoint p) { SetCursorPosition(p); }

// ---- published properties --------------------------------------------------------------------

namespace {

// Registered while this file's statics are built, as one && chain. ClientWidth and ClientHeight
// are marked Stored(false), and Color's storing is decided by IsColorStored. TForm publishes
// further inherited properties by name.
const bool registeredForms =
    RegisterEnum<TPosition>({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                             "poDesktopCenter"}) &&
    RegisterEnum<TFormStyle>({"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}) &&
    RegisterEnum<TWindowState>({"wsNormal", "wsMinimized", "wsMaximized"}) &&
    RegisterEnum<TBorderIcon>({"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}) &&
    RegisterClass<TCustomForm, TWinControl>()
        .Property("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption, Default(String()))
        .Color("Color", &TCustomForm::Color, &TCustomForm::SetColor, Default(clBtnFace), Stored(&TCustomForm::IsColorStored))
        .Property("ParentColor", &TCustomForm::ParentColor, &TCustomForm::SetParentColor, Default(false))
        .Property("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible, Default(false))
        .Property("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth, Stored(false))
        .Property("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight, Stored(false))
        .Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
        .Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
                  Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize}))
        .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, Default(bsSizeable))
        .Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, Default(fsNormal))
        .Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, Default(false))
        .Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition, Default(poDesigned))
        .Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, Default(wsNormal))
        .Property("OnActivate", &TCustomForm::OnActivate, &TCustomForm::SetOnActivate)
        .Property("OnClose", &TCustomForm::OnClose, &TCustomForm::SetOnClose)
        .Property("OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::SetOnCloseQuery)
        .Property("OnCreate", &TCustomForm::OnCreate, &TCustomForm::SetOnCreate)
        .Property("OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::SetOnDeactivate)
        .Property("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::SetOnDestroy)
        .Property("OnHide", &TCustomForm::OnHide, &TCustomForm::SetOnHide)
        .Property("OnPaint", &TCustomForm::OnPaint, &TCustomForm::SetOnPaint)
        .Property("OnShow", &TCustomForm::OnShow, &TCustomForm::SetOnShow)
        .Done() &&
    RegisterClass<TForm, TCustomForm>()
        .Publish(publishing::MouseEvents).Publish(publishing::WheelEvents).Publish(publishing::DockSite)
        .Publish({"Align", "Anchors", "BiDiMode", "BorderWidth", "Constraints", "Ctl3D", "DragKind", "DragMode", "Enabled",
                  "Font", "ParentBiDiMode", "ParentFont", "ShowHint", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver",
                  "OnEndDock", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnResize", "OnStartDock"})
        .Done();

}  // namespace
