// The control model: TControl, TWinControl, TGraphicControl, TCustomControl and their messages.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "core/Classes.h"
#include "graphics/Graphics.h"
#include "platform/WinApi.h"

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TFormBorderStyle = TBorderStyle;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TControlStyleItem { csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
                         csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible,
                         csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector };
using TControlStyle = Set<TControlStyleItem>;
enum TControlStateItem { csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing,
                         csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle };
using TControlState = Set<TControlStateItem>;
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = Set<TAnchorKind>;
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
                imSHanguel, imHanguel };
using TImeName = String;
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TCursor = int16_t;
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                         crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
                         crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15, crNo = -18,
                         crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

// What a drag carries when OnStartDrag supplies it; without one the dragged control is the source.
class TDragObject : public TObject {};
// Docking is not offered; the type exists for the signatures of the dock events.
class TDragDockObject : public TDragObject {};
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockDropEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TDockOverEvent =
    std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TGetSiteInfoEvent = std::function<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect,
                                             TPoint MousePos, bool& CanDock)>;
using TUnDockEvent = std::function<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;

// Mouse-key state bits carried in the WParam of mouse messages.
inline constexpr intptr_t MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 0x10;
constexpr intptr_t MakeLParam(int lo, int hi) { return intptr_t(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16)); }
constexpr int LoWordSigned(intptr_t v) { return int16_t(uint16_t(v & 0xFFFF)); }
constexpr int HiWordSigned(intptr_t v) { return int16_t(uint16_t((v >> 16) & 0xFFFF)); }

// Codes a control answers WM_GETDLGCODE with, to keep keys the form would otherwise take.
inline constexpr intptr_t DLGC_WANTARROWS = 1, DLGC_WANTTAB = 2, DLGC_WANTALLKEYS = 4, DLGC_WANTCHARS = 0x80;

// What a windowed control's window is made with: caption, styles and place.
struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    String WinClassName;
};

// Minimum and maximum sizes of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
public:
    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }
    int MaxWidth() const { return maxWidth_; }
    int MaxHeight() const { return maxHeight_; }
    void SetMinWidth(int v) { Set(minWidth_, v); }
    void SetMinHeight(int v) { Set(minHeight_, v); }
    void SetMaxWidth(int v) { Set(maxWidth_, v); }
    void SetMaxHeight(int v) { Set(maxHeight_, v); }
    void Assign(TPersistent* source) override;
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }
    // Applies the limits to a proposed size.
    void Constrain(int& width, int& height) const;

private:
    void Set(int& field, int v);
    int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
    TNotifyEvent onChange_;
};

// A canvas that draws on a control's part of its window surface, translated and clipped to it.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(class TControl* control) : control_(control) {}
    TControl* Control() const { return control_; }
    // Points the canvas at the control's window surface; called before each use.
    void Attach();

private:
    TControl* control_;
};

// ---- TControl --------------------------------------------------------------------------------

// The handlers of a control and, for a windowed one, of its focus, keys and docking. Few of the
// thousands of controls a form file may hold have any, so they live apart, made with the first one
// set: a control without them is a few hundred bytes smaller to make, walk and free.
struct TControlEvents {
    TNotifyEvent onClick, onDblClick, onResize;
    TMouseEvent onMouseDown, onMouseUp;
    TMouseMoveEvent onMouseMove;
    TMouseWheelEvent onMouseWheel;
    TMouseWheelUpDownEvent onMouseWheelUp, onMouseWheelDown;
    TDragOverEvent onDragOver;
    TDragDropEvent onDragDrop;
    TStartDragEvent onStartDrag;
    TEndDragEvent onEndDrag, onEndDock;
    TStartDockEvent onStartDock;
    TNotifyEvent onEnter, onExit;
    TKeyEvent onKeyDown, onKeyUp;
    TKeyPressEvent onKeyPress;
    TDockDropEvent onDockDrop;
    TDockOverEvent onDockOver;
    TGetSiteInfoEvent onGetSiteInfo;
    TUnDockEvent onUnDock;
};

// Something on a form with a place, a size, a parent, mouse events and a look.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Geometry (relative to the parent's client area).
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect() const { return Rect(0, 0, width_, height_); }
    // Where the client area starts inside the bounds (past borders and caption).
    virtual TPoint ClientOffset() const { return {0, 0}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int v) { SetWidth(width_ - ClientWidth() + v); }
    void SetClientHeight(int v) { SetHeight(height_ - ClientHeight() + v); }
    TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    TSizeConstraints* Constraints() const { return &constraints_; }
    void SetConstraints(TSizeConstraints* c) { constraints_.Assign(c); }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every parent up to a shown top-level window.
    virtual bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    TFont* Font() const { return &font_; }
    void SetFont(TFont* font) { font_.Assign(font); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    const String& Hint() const { return hint_; }
    void SetHint(const String& h) { hint_ = h; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool v);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);
    String Caption() const { return GetText(); }
    void SetCaption(const String& s) { SetText(s); }
    String Text() const { return GetText(); }
    void SetText(const String& s);
    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle s) { controlStyle_ = s; }
    TControlState ControlState() const { return controlState_; }
    void SetControlState(TControlState s) { controlState_ = s; }

    const TNotifyEvent& OnClick() const { return Events().onClick; }
    void SetOnClick(TNotifyEvent e) { SetEvent(&TControlEvents::onClick, std::move(e)); }
    const TNotifyEvent& OnDblClick() const { return Events().onDblClick; }
    void SetOnDblClick(TNotifyEvent e) { SetEvent(&TControlEvents::onDblClick, std::move(e)); }
    const TMouseEvent& OnMouseDown() const { return Events().onMouseDown; }
    void SetOnMouseDown(TMouseEvent e) { SetEvent(&TControlEvents::onMouseDown, std::move(e)); }
    const TMouseEvent& OnMouseUp() const { return Events().onMouseUp; }
    void SetOnMouseUp(TMouseEvent e) { SetEvent(&TControlEvents::onMouseUp, std::move(e)); }
    const TMouseMoveEvent& OnMouseMove() const { return Events().onMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent e) { SetEvent(&TControlEvents::onMouseMove, std::move(e)); }
    const TNotifyEvent& OnResize() const { return Events().onResize; }
    void SetOnResize(TNotifyEvent e) { SetEvent(&TControlEvents::onResize, std::move(e)); }

    // Sides of the parent the control keeps its distance to when the parent is resized; both sides of
    // an axis stretch it, neither keeps its centre in proportion.
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);
    TBiDiMode BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode mode);
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool v);
    bool IsBiDiModeStored() const { return !parentBiDiMode_; }

    const TMouseWheelEvent& OnMouseWheel() const { return Events().onMouseWheel; }
    void SetOnMouseWheel(TMouseWheelEvent e) { SetEvent(&TControlEvents::onMouseWheel, std::move(e)); }
    const TMouseWheelUpDownEvent& OnMouseWheelUp() const { return Events().onMouseWheelUp; }
    void SetOnMouseWheelUp(TMouseWheelUpDownEvent e) { SetEvent(&TControlEvents::onMouseWheelUp, std::move(e)); }
    const TMouseWheelUpDownEvent& OnMouseWheelDown() const { return Events().onMouseWheelDown; }
    void SetOnMouseWheelDown(TMouseWheelUpDownEvent e) { SetEvent(&TControlEvents::onMouseWheelDown, std::move(e)); }

    // Drag and drop: with DragMode dmAutomatic a press of the left button starts a drag; otherwise
    // BeginDrag does. Controls under the pointer accept the drop through OnDragOver.
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor c) { dragCursor_ = c; }
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode m) { dragMode_ = m; }
    TDragKind DragKind() const { return dragKind_; }
    void SetDragKind(TDragKind k) { dragKind_ = k; }
    // Starts dragging at once, or after the pointer moved threshold pixels (-1: the usual five).
    void BeginDrag(bool immediate, int threshold = -1);
    // Ends a drag of this control: on the target under the pointer when drop, else cancelled.
    void EndDrag(bool drop);
    bool Dragging() const;
    // Whether a drag of source may drop here (OnDragOver; no handler refuses), and the drop itself.
    virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(TObject* source, int x, int y);
    const TDragOverEvent& OnDragOver() const { return Events().onDragOver; }
    void SetOnDragOver(TDragOverEvent e) { SetEvent(&TControlEvents::onDragOver, std::move(e)); }
    const TDragDropEvent& OnDragDrop() const { return Events().onDragDrop; }
    void SetOnDragDrop(TDragDropEvent e) { SetEvent(&TControlEvents::onDragDrop, std::move(e)); }
    const TStartDragEvent& OnStartDrag() const { return Events().onStartDrag; }
    void SetOnStartDrag(TStartDragEvent e) { SetEvent(&TControlEvents::onStartDrag, std::move(e)); }
    const TEndDragEvent& OnEndDrag() const { return Events().onEndDrag; }
    void SetOnEndDrag(TEndDragEvent e) { SetEvent(&TControlEvents::onEndDrag, std::move(e)); }
    const TStartDockEvent& OnStartDock() const { return Events().onStartDock; }
    void SetOnStartDock(TStartDockEvent e) { SetEvent(&TControlEvents::onStartDock, std::move(e)); }
    const TEndDragEvent& OnEndDock() const { return Events().onEndDock; }
    void SetOnEndDock(TEndDragEvent e) { SetEvent(&TControlEvents::onEndDock, std::move(e)); }

    // Messages: Perform runs the window procedure, which dispatches to the named handlers.
    intptr_t Perform(uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
    virtual void WndProc(TMessage& message);
    void Dispatch(TMessage& message) override;

    // Records the control's area as needing paint; the loop paints once per turn.
    virtual void Invalidate();
    // Paints what is pending at once.
    virtual void Update();
    void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    virtual void Click();
    virtual void DblClick();
    TCustomForm* GetParentForm() const;
    // The window the control paints on: itself when windowed, else its nearest windowed parent.
    virtual TWinControl* PaintWindow() const;
    bool IsControlVisibleForHover() const { return visible_ && !ComponentState().Contains(csDesigning); }

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    // Whether form files store these: only what the control does not take from its parent.
    bool IsColorStored() const { return !parentColor_; }
    bool IsFontStored() const { return !parentFont_; }
    bool IsShowHintStored() const { return !parentShowHint_; }

protected:
    virtual String GetText() const { return text_; }
    virtual void TextChanged();
    virtual void Resize();
    virtual void Changed() { Perform(CM_CHANGED, 0, intptr_t(this)); }
    virtual void ParentChanged() {}
    // Parent asks a child to re-check its colour, font and 3-D setting.
    void FontChanged(TObject*);
    void RequestAlign();
    virtual void VisibleChanging() {}

    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    // OnMouseWheel, then OnMouseWheelUp or OnMouseWheelDown; true when a handler took the turn.
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    virtual bool DoMouseWheelDown(TShiftState shift, TPoint mousePos);
    virtual bool DoMouseWheelUp(TShiftState shift, TPoint mousePos);
    virtual void DoStartDrag(TDragObject*& dragObject);
    virtual void DoEndDrag(TObject* target, int x, int y);

    // Message handlers of every control; "inherited" in a derived handler calls these.
    virtual void WMLButtonDown(TMessage& m);
    virtual void WMLButtonUp(TMessage& m);
    virtual void WMLButtonDblClk(TMessage& m);
    virtual void WMRButtonDown(TMessage& m);
    virtual void WMRButtonUp(TMessage& m);
    virtual void WMMButtonDown(TMessage& m);
    virtual void WMMButtonUp(TMessage& m);
    virtual void WMMouseMove(TMessage& m);
    // The native handling, then the parent's when the control left the wheel alone.
    virtual void WMMouseWheel(TMessage& m);
    virtual void WMPaint(TMessage& m) { DefaultHandler(m); }
    virtual void WMSize(TMessage& m) { DefaultHandler(m); }
    virtual void WMMove(TMessage& m) { DefaultHandler(m); }
    virtual void WMContextMenu(TMessage& m);
    virtual void CMMouseEnter(TMessage& m);
    virtual void CMMouseLeave(TMessage& m);
    virtual void CMParentColorChanged(TMessage& m);
    virtual void CMParentFontChanged(TMessage& m);
    virtual void CMParentShowHintChanged(TMessage& m);
    virtual void CMColorChanged(TMessage& m);
    virtual void CMFontChanged(TMessage& m);
    virtual void CMTextChanged(TMessage& m);
    virtual void CMEnabledChanged(TMessage& m);
    virtual void CMVisibleChanged(TMessage& m);
    virtual void CMHitTest(TMessage& m) { m.Result = 1; }
    virtual void CMCtl3DChanged(TMessage& m) { DefaultHandler(m); }
    virtual void CMParentCtl3DChanged(TMessage& m) { DefaultHandler(m); }
    virtual void CMEnter(TMessage& m) { DefaultHandler(m); }
    virtual void CMExit(TMessage& m) { DefaultHandler(m); }

    // The handlers set so far: none until the first is.
    const TControlEvents& Events() const { return events_ ? *events_ : noEvents_; }
    template <class E>
    void SetEvent(E TControlEvents::*handler, E e) {
        if (!events_ && !e) return;
        if (!events_) events_ = std::make_unique<TControlEvents>();
        events_.get()->*handler = std::move(e);
    }

    // Fields of the model, reachable from derived classes.
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState controlState_;

private:
    friend class TWinControl;
    friend class TApplication;
    void ShowHintChanged();
    void DoMouseButton(TMessage& m, TMouseButton button, bool down);
    // Records where the control stands against its parent's client area, for anchoring.
    void UpdateAnchorRules();
    // Places the control by its anchors in a parent client area of the given size.
    void ApplyAnchors(int parentWidth, int parentHeight);

    bool visible_ = true;
    bool enabled_ = true;
    TAlign align_ = alNone;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    // The font and the constraints are parts of the control, handed out by pointer as ever.
    mutable TFont font_;
    bool parentFont_ = true;
    String hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
    String text_;
    mutable TSizeConstraints constraints_;
    std::unique_ptr<TControlEvents> events_;
    static const TControlEvents noEvents_;
    TAnchors anchors_{akLeft, akTop};
    TRect anchorBounds_;   // bounds when the anchor rules were taken
    TPoint anchorParent_;  // the parent's client size then
    bool anchoring_ = false;
    TBiDiMode biDiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;
    TCursor dragCursor_ = crDrag;
    TDragMode dragMode_ = dmManual;
    TDragKind dragKind_ = dkDrag;
};

// ---- TWinControl -----------------------------------------------------------------------------

// A control with a window of its own: it takes the focus and keyboard input and holds child controls.
class TWinControl : public TControl, public IWindowSink {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int index) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(const TControl* control) const;
    // The deepest visible, enabled-or-not control at a client point (graphic controls included).
    TControl* ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls = true) const;

    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded();
    void RecreateWnd();
    DWORD WindowStyle() const;

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    // Controls of this window that Tab visits, in tab order, descending into containers.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const;

    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v);
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool v);
    bool IsCtl3DStored() const { return !parentCtl3D_; }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v);

    const TNotifyEvent& OnEnter() const { return Events().onEnter; }
    void SetOnEnter(TNotifyEvent e) { SetEvent(&TControlEvents::onEnter, std::move(e)); }
    const TNotifyEvent& OnExit() const { return Events().onExit; }
    void SetOnExit(TNotifyEvent e) { SetEvent(&TControlEvents::onExit, std::move(e)); }
    const TKeyEvent& OnKeyDown() const { return Events().onKeyDown; }
    void SetOnKeyDown(TKeyEvent e) { SetEvent(&TControlEvents::onKeyDown, std::move(e)); }
    const TKeyEvent& OnKeyUp() const { return Events().onKeyUp; }
    void SetOnKeyUp(TKeyEvent e) { SetEvent(&TControlEvents::onKeyUp, std::move(e)); }
    const TKeyPressEvent& OnKeyPress() const { return Events().onKeyPress; }
    void SetOnKeyPress(TKeyPressEvent e) { SetEvent(&TControlEvents::onKeyPress, std::move(e)); }

    // The input method is the platform's own; these are kept for form files and read back.
    TImeMode ImeMode() const { return imeMode_; }
    void SetImeMode(TImeMode m) { imeMode_ = m; }
    const TImeName& ImeName() const { return imeName_; }
    void SetImeName(const TImeName& n) { imeName_ = n; }
    // Dock events are stored and read back; docking itself is not offered.
    const TDockDropEvent& OnDockDrop() const { return Events().onDockDrop; }
    void SetOnDockDrop(TDockDropEvent e) { SetEvent(&TControlEvents::onDockDrop, std::move(e)); }
    const TDockOverEvent& OnDockOver() const { return Events().onDockOver; }
    void SetOnDockOver(TDockOverEvent e) { SetEvent(&TControlEvents::onDockOver, std::move(e)); }
    const TGetSiteInfoEvent& OnGetSiteInfo() const { return Events().onGetSiteInfo; }
    void SetOnGetSiteInfo(TGetSiteInfoEvent e) { SetEvent(&TControlEvents::onGetSiteInfo, std::move(e)); }
    const TUnDockEvent& OnUnDock() const { return Events().onUnDock; }
    void SetOnUnDock(TUnDockEvent e) { SetEvent(&TControlEvents::onUnDock, std::move(e)); }

    void SetBounds(int left, int top, int width, int height) override;
    TRect ClientRect() const override;
    TPoint ClientOffset() const override;
    // Paints the border outside the client area (edges of framed controls, a form's caption).
    virtual void PaintNonClient(TCanvas* canvas);
    void Realign();
    void Updated() override;
    void DisableAlign() { ++alignLevel_; }
    void EnableAlign();
    TWinControl* PaintWindow() const override { return const_cast<TWinControl*>(this); }
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;
    // Sends a message to every child control.
    void Broadcast(TMessage& message);
    void NotifyControls(uint32_t msg);


    // The window sink: the platform tells us about changes made through the window handle.
    void WindowShow(bool visible) override;
    void WindowLongChanged(int index, LONG value) override;
    void WindowFlash(bool invert) override;

    // Keyboard entry points used by the application.
    bool DoKeyDown(uint16_t& key, TShiftState shift);
    bool DoKeyPress(char& key);
    bool DoKeyUp(uint16_t& key, TShiftState shift);

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    virtual void CreateHandle();
    virtual void DestroyHandle();
    virtual void AlignControls(TControl* control, TRect& rect);
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void DoEnter();
    virtual void DoExit();
    // Width of the 3-D or flat border drawn inside the bounds, for client-area arithmetic.
    virtual int FrameWidth() const;
    // Paints the window itself: by default the background in Color.
    virtual void PaintWindowBackground(TCanvas* canvas);
    void UpdateControlState();

    void WMPaint(TMessage& m) override;
    void WMSize(TMessage& m) override;
    virtual void WMSetFocus(TMessage& m);
    virtual void WMKillFocus(TMessage& m);
    virtual void WMKeyDown(TMessage& m);
    virtual void WMKeyUp(TMessage& m);
    virtual void WMChar(TMessage& m);
    virtual void WMGetDlgCode(TMessage& m) { DefaultHandler(m); }
    void CMEnter(TMessage& m) override;
    void CMExit(TMessage& m) override;
    void CMColorChanged(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;
    void CMCtl3DChanged(TMessage& m) override;
    void CMParentCtl3DChanged(TMessage& m) override;
    void CMShowHintChanged(TMessage& m);
    void CMEnabledChanged(TMessage& m) override;
    void CMVisibleChanged(TMessage& m) override;
    virtual void CMDialogKey(TMessage& m) { Broadcast(m); }
    virtual void CMDialogChar(TMessage& m) { Broadcast(m); }
    virtual void CMRecreateWnd(TMessage& m);

    HWND handle_ = nullptr;

private:
    friend class TControl;
    friend class TApplication;
    void InsertInTabList(TWinControl* c);
    void RemoveFromTabList(TWinControl* c);
    void DoAlign(TAlign align, TRect& rect);

    std::vector<TControl*> controls_;     // z-order, bottom first
    std::vector<TWinControl*> tabList_;   // tab order
    bool tabStop_ = false;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    int borderWidth_ = 0;
    int alignLevel_ = 0;
    TImeMode imeMode_ = imDontCare;
    TImeName imeName_;
};

// ---- TGraphicControl and TCustomControl ------------------------------------------------------

// A control without a window of its own, painted on its parent's canvas.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    TCanvas* Canvas();

protected:
    virtual void Paint() {}
    void WMPaint(TMessage& m) override;

private:
    TControlCanvas canvas_{this};
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    TCanvas* Canvas();

protected:
    virtual void Paint() {}
    void WMPaint(TMessage& m) override;

private:
    TControlCanvas canvas_{this};
};

// Finds the control that owns a window handle.
TWinControl* FindControl(HWND handle);
TShiftState KeyDataToShiftState(intptr_t keyState);
TShiftState MouseKeysToShiftState(intptr_t keys);
