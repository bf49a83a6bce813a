// Forms, the application object with its message loop, the screen, the mouse and the hint window.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include "ui/Backend.h"

class TTimer;
class TPopupMenu;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TModalResult = int;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                              mrYes = 6, mrNo = 7, mrAll = 8;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = Set<TBorderIcon>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

// Metrics of the classic window frame.
inline constexpr int kCaptionHeight = 18;

// ---- forms -----------------------------------------------------------------------------------

// A top-level window, built in code or read from its form file.
class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Reads the form's file, raises OnCreate and shows the form when it is visible, once the
    // object is whole. Application->CreateForm and NewForm call it.
    virtual void AfterConstruction();

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons) { borderIcons_ = icons; }
    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    bool Active() const { return active_; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }
    bool Modal() const { return modal_; }

    void Show();
    void Hide() { SetVisible(false); }
    void Close();
    virtual bool CloseQuery();
    virtual TModalResult ShowModal();
    // Frees the form once the loop is back in control, so a handler of the form may call it.
    void Release();
    void BringToFront();

    // Focus within the form.
    void FocusControl(TWinControl* control);
    void SetFocusedControl(TWinControl* control);
    void DefocusControl(TWinControl* control, bool removing);
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    void Activate();
    void Deactivate();

    const TNotifyEvent& OnCreate() const { return onCreate_; }
    void SetOnCreate(TNotifyEvent e) { onCreate_ = std::move(e); }
    const TNotifyEvent& OnDestroy() const { return onDestroy_; }
    void SetOnDestroy(TNotifyEvent e) { onDestroy_ = std::move(e); }
    const TNotifyEvent& OnShow() const { return onShow_; }
    void SetOnShow(TNotifyEvent e) { onShow_ = std::move(e); }
    const TNotifyEvent& OnHide() const { return onHide_; }
    void SetOnHide(TNotifyEvent e) { onHide_ = std::move(e); }
    const TNotifyEvent& OnActivate() const { return onActivate_; }
    void SetOnActivate(TNotifyEvent e) { onActivate_ = std::move(e); }
    const TNotifyEvent& OnDeactivate() const { return onDeactivate_; }
    void SetOnDeactivate(TNotifyEvent e) { onDeactivate_ = std::move(e); }
    const TNotifyEvent& OnPaint() const { return onPaint_; }
    void SetOnPaint(TNotifyEvent e) { onPaint_ = std::move(e); }
    const TCloseEvent& OnClose() const { return onClose_; }
    void SetOnClose(TCloseEvent e) { onClose_ = std::move(e); }
    const TCloseQueryEvent& OnCloseQuery() const { return onCloseQuery_; }
    void SetOnCloseQuery(TCloseQueryEvent e) { onCloseQuery_ = std::move(e); }

    TCanvas* Canvas();
    bool Showing() const override;
    TRect ClientRect() const override;
    TPoint ClientOffset() const override;
    void PaintNonClient(TCanvas* canvas) override;
    // Where a screen point falls in the frame: HTCLIENT, HTCAPTION, HTCLOSE or HTBORDER.
    int HitTestFrame(TPoint windowPoint) const;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    virtual void DoClose(TCloseAction& action);
    virtual void DoShow();
    virtual void DoHide();
    virtual void Paint();
    void WMPaint(TMessage& m) override;
    void CMVisibleChanged(TMessage& m) override;
    // A new caption repaints the title bar alone and retitles the real window.
    void CMTextChanged(TMessage& m) override;
    void CMDialogKey(TMessage& m) override;
    void Dispatch(TMessage& m) override;

private:
    friend class TApplication;
    int FrameSize() const;
    bool HasCaption() const;
    void PlaceOnScreen();
    void CloseModal();

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    TRect restoreBounds_;
    bool keyPreview_ = false;
    TWinControl* activeControl_ = nullptr;
    TWinControl* lastActive_ = nullptr;  // end of the chain that has received CM_ENTER
    bool active_ = false;
    bool modal_ = false;
    bool placed_ = false;
    TModalResult modalResult_ = mrNone;
    TControlCanvas* canvas_;
    TNotifyEvent onCreate_, onDestroy_, onShow_, onHide_, onActivate_, onDeactivate_, onPaint_;
    TCloseEvent onClose_;
    TCloseQueryEvent onCloseQuery_;
};

// The form a program derives its windows from.
class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

inline constexpr int HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTBORDER = 18, HTCLOSE = 20;

// Creates a form as the class library does: construct, read its form file, raise OnCreate.
template <class T>
T* NewForm(TComponent* owner) {
    T* form = new T(owner);
    form->AfterConstruction();
    return form;
}

// ---- hint window -----------------------------------------------------------------------------

// What CM_HINTSHOW carries in LParam to the control about to show a hint: it may change the hint
// (short|long, as Hint) for the spot under the pointer and narrow the area, in its client
// coordinates, over which that hint holds. A non-zero result shows no hint.
struct THintInfo {
    TControl* HintControl;
    TPoint CursorPos;  // client coordinates
    TRect CursorRect;  // the client area unless narrowed
    String HintStr;
};

// The small window that shows a control's hint.
class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* AOwner);
    virtual TRect CalcHintRect(int maxWidth, const String& hint);
    virtual void ActivateHint(TRect rect, const String& hint);
    void ReleaseHandle();
    bool Active() const;

protected:
    void Paint() override;
};

// ---- application -----------------------------------------------------------------------------

// The program: its message loop, timers, hints, exceptions and forms; the global Application.
class TApplication : public TComponent, public IWindowSink {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Chooses the backend (KA_BACKEND or a display) unless one was set; reads no options.
    void Initialize();
    // Reads the common program options; ownOptions are the usage lines of those the program took
    // out before. Answers the status to end with at once (0 after --help, 2 after a wrong option,
    // named on standard error; 1 for a prefix that cannot be used), or nothing to go on.
    std::optional<int> ParseCommandLine(int argc, char** argv, const char* ownOptions = "");
    template <class T>
    void CreateForm(T*& reference) {
        reference = NewForm<T>(this);
        if (!mainForm_) mainForm_ = reference;
    }
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    void ProcessMessages();
    void HandleMessage();
    // What the loop does when no message is waiting, short of waiting: hover, hints, OnIdle,
    // freeing released forms, painting.
    void IdleWork();
    // When the loop next has something to do by itself (a timer, a hint): -1 when never.
    int64_t NextDue() const;
    // Forgets the state of a previous run (tests start each case afresh).
    void ResetState();

    const String& Title() const { return title_; }
    void SetTitle(const String& title);
    HWND Handle();
    TCustomForm* MainForm() const { return mainForm_; }
    void SetMainForm(TCustomForm* form) { mainForm_ = form; }
    TColor HintColor() const { return hintColor_; }
    void SetHintColor(TColor color);
    int HintPause() const { return hintPause_; }
    void SetHintPause(int ms) { hintPause_ = ms; }
    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int ms) { hintHidePause_ = ms; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    THintWindow* HintWindow() const { return hintWindow_; }
    void CancelHint();
    // The long hint (after "|") of the control under the pointer or its nearest parent with a hint,
    // for a status line; OnHint runs when it changes.
    const String& Hint() const { return hint_; }
    void SetHint(const String& hint);
    const TNotifyEvent& OnHint() const { return onHint_; }
    void SetOnHint(TNotifyEvent e) { onHint_ = std::move(e); }
    const TIdleEvent& OnIdle() const { return onIdle_; }
    void SetOnIdle(TIdleEvent e) { onIdle_ = std::move(e); }
    const TExceptionEvent& OnException() const { return onException_; }
    void SetOnException(TExceptionEvent e) { onException_ = std::move(e); }

    // Shows the standard error box for an exception that reached the loop, then carries on.
    void HandleException(const std::exception& e);
    void ShowException(const Exception& e);
    int MessageBox(const String& text, const String& caption, unsigned flags);

    // Timers fire from the loop, in order of their due time.
    void ScheduleTimer(TTimer* timer, uint32_t interval);
    void CancelTimer(TTimer* timer);
    // When the loop must wake for a timer; -1 when none runs.
    int64_t NextTimerDue() const;
    void PostMessage(TControl* control, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);

    // Input from the backend.
    void DispatchInput(const TInputEvent& event);
    TControl* MouseControl() const { return mouseControl_; }
    TControl* CaptureControl() const { return capture_; }
    void SetCaptureControl(TControl* control) { capture_ = control; }
    // Re-checks which control is under the pointer and sends leave/enter when it changed.
    void DoMouseIdle();

    // The drag in progress, which TControl::BeginDrag starts: moving the pointer carries it over the
    // controls, releasing the left button drops it, Escape cancels it.
    void BeginDrag(TControl* control, bool immediate, int threshold);
    void EndDrag(bool drop);
    TControl* DragControl() const { return drag_.control; }

    // Called when a form starts a modal loop; tests answer dialogs through it.
    using TModalHook = std::function<void(TCustomForm* form)>;
    void SetModalHook(TModalHook hook) { modalHook_ = std::move(hook); }
    void ModalStarted(TCustomForm* form);
    // Runs the loop until the condition holds (modal loops, the test driver).
    void RunUntil(const std::function<bool()>& done);

    void PopupContextMenu(TControl* control, TPopupMenu* menu, TPoint screen);
    using TPopupHandler = std::function<void(TPopupMenu* menu, TPoint screen)>;
    void SetPopupHandler(TPopupHandler handler) { popupHandler_ = std::move(handler); }

    // Bookkeeping when controls go away.
    void ControlDestroying(TControl* control);
    void ControlRemoved(TControl* control);
    void ReleaseForm(TCustomForm* form);

    // Options read by ParseCommandLine.
    int64_t RunFor() const { return runFor_; }
    const String& ScreenshotFile() const { return screenshot_; }
    void SaveScreenshot(const String& file);

    void WindowShow(bool) override {}
    void WindowLongChanged(int, LONG) override {}
    void WindowFlash(bool invert) override;

private:
    struct PostedMessage {
        TControl* control;
        TMessage message;
    };
    bool ProcessMessage();
    bool FireDueTimer();
    int64_t TickTime(const TTimer* timer, int64_t due) const;
    void Idle();
    // Sleeps until the next input or the next due timer or hint.
    void WaitForInput();
    void DispatchMouse(const TInputEvent& event);
    void DispatchKey(const TInputEvent& event);
    void DispatchChar(const TInputEvent& event);
    TCustomForm* InputForm(TWinControl* window) const;
    void UpdateHint(TControl* control);
    // The short hint the hint control gives for the pointer at screen point p, and where it holds.
    String QueryHint(TPoint p);
    void HintAreaLeft(TPoint p);
    void ShowHintNow();
    void FreeReleasedForms();
    void StartDragging();
    void DragMoveTo(TPoint screen);
    // Pointer and key input while a drag is pending or under way; true when the drag took it.
    bool DragInput(const TInputEvent& event);

    bool terminated_ = false;
    String title_;
    HWND handle_ = nullptr;
    TCustomForm* mainForm_ = nullptr;
    TColor hintColor_ = clInfoBk;
    int hintPause_ = 500;
    int hintHidePause_ = 2500;
    bool showHint_ = true;
    THintWindow* hintWindow_ = nullptr;
    TControl* hintControl_ = nullptr;
    TRect hintArea_;    // screen area over which hintText_ holds
    String hintText_;  // the hint last asked of hintControl_
    String hint_;
    TNotifyEvent onHint_;
    int64_t hintShowAt_ = -1;
    int64_t hintHideAt_ = -1;
    TIdleEvent onIdle_;
    TExceptionEvent onException_;
    std::multimap<std::pair<int64_t, uint64_t>, TTimer*> timers_;
    std::map<TTimer*, std::pair<int64_t, uint64_t>> timerKeys_;
    uint64_t timerSequence_ = 0;
    std::pair<const TTimer*, int64_t> firing_{nullptr, -1};  // the timer firing, and the time its tick stands for
    std::deque<PostedMessage> posted_;
    std::vector<TCustomForm*> released_;
    TControl* mouseControl_ = nullptr;
    TControl* capture_ = nullptr;
    TControl* lastDown_ = nullptr;
    int64_t lastDownTime_ = -1000;
    TPoint lastDownPos_;
    bool suppressChar_ = false;
    TInputEvent pending_;
    bool hasPending_ = false;
    bool idleDone_ = true;
    TModalHook modalHook_;
    TPopupHandler popupHandler_;
    int64_t runFor_ = -1;
    String screenshot_;
    struct DragInProgress {
        TControl* control = nullptr;
        TDragObject* object = nullptr;  // what OnStartDrag supplied, else the control is the source
        TControl* target = nullptr;     // the control under the pointer
        TPoint start;
        int threshold = 5;
        bool started = false;
        bool accepted = false;
        bool ending = false;  // the drop handlers run
    } drag_;
};

// ---- screen and mouse ------------------------------------------------------------------------

// The screen: its size, its forms and the active one; the global Screen.
class TScreen : public TComponent {
public:
    using TComponent::TComponent;
    int Width() const;
    int Height() const;
    int FormCount() const { return int(forms_.size()); }
    TCustomForm* Forms(int index) const { return forms_.at(size_t(index)); }
    TCustomForm* ActiveForm() const { return activeForm_; }
    TWinControl* ActiveControl() const;
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);
    int PixelsPerInch() const { return 96; }

private:
    friend class TCustomForm;
    friend class TApplication;
    std::vector<TCustomForm*> forms_;
    TCustomForm* activeForm_ = nullptr;
    TCursor cursor_ = crDefault;
};

// The mouse pointer's position on the screen.
class TMouse {
public:
    TPoint CursorPos() const;
    void SetCursorPos(TPoint p);
};

extern TApplication* Application;
extern TScreen* Screen;
extern TMouse* Mouse;

// MessageBox flags and results.
inline constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                          MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_ICONHAND = 0x10, MB_ICONERROR = 0x10,
                          MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30,
                          MB_ICONASTERISK = 0x40, MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
