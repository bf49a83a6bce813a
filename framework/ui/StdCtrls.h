// The standard controls: labels, static text, push buttons, check and radio buttons, edits, memos,
// list boxes, combo boxes and scroll bars.
#pragma once
#include "core/TypInfo.h"
#include "ui/Forms.h"

class TTimer;

enum TTextLayout { tlTop, tlCenter, tlBottom };
// Where a label's text that is too wide loses characters for "...": the middle of a path, or the end.
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// Scroll-bar request codes, the low word of WM_HSCROLL / WM_VSCROLL (the high word is the thumb position).
inline constexpr int SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
                     SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8;
// Messages of the native edit and button that the framework's edits and buttons answer.
inline constexpr uint32_t EM_SCROLLCARET = 0x00B7, EM_CANUNDO = 0x00C6, EM_UNDO = 0x00C7,
                          EM_SETPASSWORDCHAR = 0x00CC, EM_EMPTYUNDOBUFFER = 0x00CD, EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr uint32_t BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_CLICK = 0x00F5;
inline constexpr int WHEEL_DELTA = 120;
// Width of a scroll bar and height of a horizontal one, as the classic look measures them.
inline constexpr int kScrollBarSize = 16;

// Whether caption marks key as its accelerator with "&" (compared without regard to case).
bool IsAccel(uint16_t key, const String& caption);

// ---- scroll bars drawn by their control ------------------------------------------------------

// A scroll bar that its control draws and hit-tests (a window's own bars, the scroll-bar control): its
// range, its look and the mouse on it. Scrolling is reported to the owner as `message` (WM_HSCROLL,
// WM_VSCROLL or their CN_ reflections) with the request code in the low word of WParam and the thumb
// position in the high word, as the window system does.
class TScrollBarPart {
public:
    TScrollBarPart(TControl* owner, bool vertical, uint32_t message);

    bool Vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    uint32_t Message() const { return message_; }
    void SetMessage(uint32_t message) { message_ = message; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    // 0: a square thumb of the bar's width; else the thumb shows page of the range.
    int Page() const { return page_; }
    int Position() const { return pos_; }
    // Keeps the position within the range; answers whether anything changed.
    bool SetRange(int min, int max, int page);
    bool SetPosition(int pos);
    // The largest position at which the page still lies within the range.
    int MaxPosition() const;
    // Where it lies, in the owner's client coordinates.
    const TRect& Bounds() const { return bounds_; }
    void SetBounds(const TRect& r) { bounds_ = r; }
    TRect ThumbRect() const;

    void Paint(TCanvas* canvas, TPoint offset, bool enabled, bool flat);
    // Mouse in the owner's client coordinates. MouseDown answers false when the point is not on the bar.
    bool MouseDown(TPoint p);
    void MouseMove(TPoint p);
    void MouseUp(TPoint p);
    bool Tracking() const { return pressed_ != None; }

private:
    enum Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };
    Part PartAt(TPoint p) const;
    TRect PartRect(Part part) const;
    int Length() const;
    int ThumbLength() const;
    int ThumbOffset(int pos) const;
    void Send(int code, int pos);
    void SendPartCode();
    void Repeat();

    TControl* owner_;
    bool vertical_;
    uint32_t message_;
    int min_ = 0, max_ = 100, page_ = 0, pos_ = 0;
    TRect bounds_;
    Part pressed_ = None;
    bool hot_ = false;       // the pointer is still on the pressed part
    int dragOffset_ = 0;     // where in the thumb it was grabbed
    int trackPos_ = 0;       // the position the dragged thumb shows
    TTimer* repeat_ = nullptr;
};

// The horizontal and vertical bars a window shows beside its client area.
class TWindowScrollBars {
public:
    explicit TWindowScrollBars(TControl* owner);
    TScrollBarPart Horz, Vert;
    bool HorzShown = false, VertShown = false;

    // The client area left when the shown bars are taken off inner.
    TRect Shrink(const TRect& inner) const;
    // Puts the shown bars along the right and bottom edges of inner, in client coordinates.
    void Place(const TRect& inner);
    // offset: from client coordinates to the canvas's.
    void Paint(TCanvas* canvas, TPoint offset, bool enabled, bool flat);
    bool MouseDown(TPoint p);
    // Answers whether a bar is being dragged or held (then it took the event).
    bool MouseMove(TPoint p);
    bool MouseUp(TPoint p);
};

// ---- labels ----------------------------------------------------------------------------------

// The work of a label; TLabel publishes it.
class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout l);
    TEllipsisPosition EllipsisPosition() const { return ellipsisPosition_; }
    void SetEllipsisPosition(TEllipsisPosition e);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control);

    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

protected:
    // The text shown: the caption.
    virtual String GetLabelText() const { return Caption(); }
    // Draws (or with DT_CALCRECT measures) the text into rect.
    virtual void DoDrawText(TRect& rect, unsigned flags);
    virtual void AdjustBounds();
    void Paint() override;
    void Dispatch(TMessage& m) override;
    void CMTextChanged(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;
    virtual void CMDialogChar(TMessage& m);

private:
    unsigned TextFlags() const;

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TTextLayout layout_ = tlTop;
    TEllipsisPosition ellipsisPosition_ = epNone;
    bool showAccelChar_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
    TWinControl* focusControl_ = nullptr;
};

// A text on a form that takes no focus.
class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// Text in a window of its own, with an optional border; it can hand its accelerator to FocusControl.
class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* AOwner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    TStaticBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TStaticBorderStyle s);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control);

    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& params) override;
    int FrameWidth() const override;
    void PaintNonClient(TCanvas* canvas) override;
    void WMPaint(TMessage& m) override;
    void CMTextChanged(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;
    void CMDialogChar(TMessage& m) override;
    void AdjustBounds();

private:
    unsigned TextFlags() const;

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TStaticBorderStyle borderStyle_ = sbsNone;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

// ---- buttons ---------------------------------------------------------------------------------

// The base of buttons, check boxes and radio buttons.
class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* AOwner);

protected:
    virtual bool GetChecked() const { return false; }
    virtual void SetChecked(bool) {}
    // Clicks caused by setting Checked in code are not reported while this holds.
    bool ClicksDisabled() const { return clicksDisabled_ > 0; }
    void DisableClicks() { ++clicksDisabled_; }
    void EnableClicks() { --clicksDisabled_; }
    // The pressed look while the mouse button or Space is held on the control.
    bool Pressed() const { return pressed_; }
    void SetPressed(bool v);
    // The native button: press and release by mouse and Space; Activate runs on a release over it.
    void DefaultHandler(TMessage& m) override;
    virtual void Activate() {}
    void CMEnabledChanged(TMessage& m) override;
    // The look of check and radio buttons: the box beside the caption (BS_LEFTTEXT puts it on the
    // right), the caption wrapped with BS_MULTILINE and at the top with BS_TOP.
    void PaintCheckCaption(TCanvas* canvas, bool radio, bool checked, bool grayed);

private:
    int clicksDisabled_ = 0;
    bool pressed_ = false;
    bool spaceDown_ = false;
    bool mouseDown_ = false;
};

// A push button.
class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner);

    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    bool Default() const { return default_; }
    void SetDefault(bool v);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) { modalResult_ = r; }
    // Sets the form's ModalResult, then raises OnClick.
    void Click() override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Activate() override { Click(); }
    // Whether the button takes Enter now: it has the focus, or it is the default and no button has it.
    bool IsActive() const;
    void WMPaint(TMessage& m) override;
    void WMSetFocus(TMessage& m) override;
    void WMKillFocus(TMessage& m) override;
    void CMDialogKey(TMessage& m) override;
    void CMDialogChar(TMessage& m) override;

private:
    void InvalidateDefaultButtons();

    bool cancel_ = false;
    bool default_ = false;
    TModalResult modalResult_ = mrNone;
};

// The work of a check box; TCheckBox publishes it.
class TCustomCheckBox : public TButtonControl {
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState s);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool v) override { SetState(v ? cbChecked : cbUnchecked); }

protected:
    bool GetChecked() const override { return Checked(); }
    // Unchecked, checked, then grayed when allowed.
    virtual void Toggle();
    void Activate() override { Toggle(); }
    void CreateParams(TCreateParams& params) override;
    void WMPaint(TMessage& m) override;
    void CMDialogChar(TMessage& m) override;

private:
    TAlignment alignment_ = taRightJustify;
    bool allowGrayed_ = false;
    TCheckBoxState state_ = cbUnchecked;
};

// A box that is checked, unchecked or greyed, with its caption.
class TCheckBox : public TCustomCheckBox {
public:
    explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

// A choice among the radio buttons of one parent.
class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* AOwner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool Checked() const { return checked_; }
    // Checking one turns its sibling radio buttons off.
    void SetChecked(bool v) override;

protected:
    bool GetChecked() const override { return checked_; }
    void Activate() override { SetChecked(true); }
    void CreateParams(TCreateParams& params) override;
    void WMPaint(TMessage& m) override;
    void WMKeyDown(TMessage& m) override;
    void WMGetDlgCode(TMessage& m) override;
    void CMDialogChar(TMessage& m) override;

private:
    TAlignment alignment_ = taRightJustify;
    bool checked_ = false;
};

// ---- edits -----------------------------------------------------------------------------------

// An edit window: one line, or several with ES_MULTILINE (the memo). Its DefaultHandler is the native
// edit: typing, the caret and selection by keys and mouse, the clipboard, one level of undo.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase c);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    int MaxLength() const { return maxLength_; }
    virtual void SetMaxLength(int v);
    bool Modified() const;
    void SetModified(bool v);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    String SelText() const;
    void SetSelText(const String& s);

    void SelectAll();
    void Clear() { SetText(""); }
    void ClearSelection() { Perform(WM_CLEAR); }
    void CopyToClipboard() { Perform(WM_COPY); }
    void CutToClipboard() { Perform(WM_CUT); }
    void PasteFromClipboard() { Perform(WM_PASTE); }
    void Undo() { Perform(WM_UNDO); }
    bool CanUndo() const;
    void ClearUndo();

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

protected:
    // Raised after every change of the text, typed or set.
    virtual void Change();
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    String GetText() const override { return text_; }
    void TextChanged() override;
    // Replaces the whole text as setting the window's text does: the caret goes to the start, the text
    // counts as unmodified, OnChange follows.
    void SetWindowText(const String& s);
    int FrameWidth() const override;
    TRect ClientRect() const override;
    void PaintNonClient(TCanvas* canvas) override;
    void DefaultHandler(TMessage& m) override;
    void WMPaint(TMessage& m) override;
    // Without a popup menu of its own, a right click offers the editing commands.
    void WMContextMenu(TMessage& m) override;
    void CMEnter(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;
    void CMCtl3DChanged(TMessage& m) override;
    void CMEnabledChanged(TMessage& m) override;
    // Whether the caret and selection show: the edit has the focus (a combo box's edit: its box has).
    virtual bool ShowsFocus() const { return Focused(); }
    // The height AutoSize gives: the font's line and the border.
    void AdjustHeight();
    bool Multiline() const;
    // Text as it lines up on the screen (password characters, wrapped lines).
    struct VisualLine {
        int start, length;
    };
    std::vector<VisualLine> VisualLines();

private:
    // The window's style bits, or those it will be created with.
    DWORD StyleBits() const;
    TCanvas* MeasureCanvas();
    // What stands for each character of a password: the password character, or '*' for ES_PASSWORD.
    char ShownPasswordChar() const;
    String Shown(int start, int length) const;
    int LineOf(const std::vector<VisualLine>& lines, int pos) const;
    int LineX(const VisualLine& line);
    int CaretX(const VisualLine& line, int pos);
    int PosAtX(const VisualLine& line, int x);
    int PosAt(TPoint p);
    int LineHeight();
    int VisibleLines();
    TRect TextArea() const;
    void SetSel(int anchor, int caret);
    void MoveCaret(int pos, bool extend);
    void ScrollCaretIntoView();
    void UpdateScrollBars();
    // Replaces the selection with s as the user does it (limit, case, read-only); answers whether it did.
    bool ReplaceSelection(String s, bool byUser);
    void TypeChar(char c);
    void KeyDownNative(uint16_t key, TShiftState shift);
    void PopupEditMenu(TPoint screen);
    int WordStart(int pos) const;
    int WordEnd(int pos) const;
    void ScrollLines(int code, int pos);
    void PaintText(TCanvas* canvas);

    // The native window's state.
    String text_;
    int anchor_ = 0, caret_ = 0;
    bool modified_ = false;
    int scrollX_ = 0, topLine_ = 0;
    int goalX_ = -1;  // the column Up and Down keep
    bool selecting_ = false;
    String undoText_;
    int undoAnchor_ = 0, undoCaret_ = 0;
    bool canUndo_ = false;
    TWindowScrollBars bars_;
    std::unique_ptr<TPopupMenu> editMenu_;  // Undo, Cut, Copy, Paste, Delete, Select All

    bool autoSelect_ = true;
    bool autoSize_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    TEditCharCase charCase_ = ecNormal;
    bool hideSelection_ = true;
    int maxLength_ = 0;
    char passwordChar_ = 0;
    bool readOnly_ = false;
    TNotifyEvent onChange_;
    TControlCanvas* canvas_;
    friend class TMemoStrings;
};

// A one-line text box.
class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// The work of a memo; TMemo publishes it.
class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    // The lines of the text; changing them changes the text (and raises OnChange when it differs).
    TStrings* Lines() const { return lines_; }
    void SetLines(TStrings* lines);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v) { wantTabs_ = v; }

protected:
    void CreateParams(TCreateParams& params) override;
    void WMGetDlgCode(TMessage& m) override;

private:
    TStrings* lines_;
    TAlignment alignment_ = taLeftJustify;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
};

// A text box of several lines.
class TMemo : public TCustomMemo {
public:
    explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

// ---- list and combo boxes --------------------------------------------------------------------

// The items a list window keeps, with the searches its messages answer.
class TListItemStore {
public:
    // One item of the list.
    struct Item {
        String text;
        intptr_t data = 0;
        bool selected = false;
    };
    int Count() const { return int(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    Item& operator[](int index) { return items_[size_t(index)]; }
    const Item& operator[](int index) const { return items_[size_t(index)]; }
    // Where text goes in a list kept sorted without regard to case (after equal items).
    int SortedIndex(const String& text) const;
    void Insert(int index, const String& text) { items_.insert(size_t(index), Item{text}); }
    void Delete(int index) { items_.erase(size_t(index)); }
    void Clear() { items_.clear(); }
    // The first item after start (wrapping round; -1 searches from the top) whose text equals text, or
    // begins with it, without regard to case; LB_ERR when none. An empty text matches no prefix.
    int Find(int start, const String& text, bool exact) const;
    std::vector<String> Texts() const;

private:
    TBlockVector<Item> items_;
};

// Items that live in a list or combo window: every change is a message through the control's WndProc.
class TWindowStrings : public TStrings {
public:
    // The message numbers of the window's list (list box or combo box).
    struct Messages {
        uint32_t add, insert, remove, reset, count, getText, getTextLen, getData, setData, find, getSel, setSel;
    };
    TWindowStrings(TWinControl* control, const Messages& messages) : control_(control), msg_(messages) {}
    int Add(const String& s) override;
    void Insert(int index, const String& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Count() const override;
    int IndexOf(const String& s) const override;

protected:
    String Get(int index) const override;
    void Put(int index, const String& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;

private:
    TWinControl* control_;
    Messages msg_;
};

// The work of a list box; TListBox publishes it.
class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const { return items_; }
    void SetItems(TStrings* items) { items_->Assign(items); }
    // The selected item; in a multiple-selection list the item with the focus rectangle.
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Selected(int index) const;
    // Raises "List index out of bounds" on a single-selection list, as its window refuses LB_SETSEL.
    void SetSelected(int index, bool v);
    int SelCount() const;
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool v);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    int Columns() const { return columns_; }
    void SetColumns(int v);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int v);
    int TopIndex() const { return int(const_cast<TCustomListBox*>(this)->Perform(LB_GETTOPINDEX)); }
    void SetTopIndex(int index) { Perform(LB_SETTOPINDEX, index); }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);
    TCanvas* Canvas();
    void Clear() { items_->Clear(); }
    // The item at a client point; -1 when there is none, or with existing false the nearest one.
    int ItemAtPos(TPoint pos, bool existing);
    TRect ItemRect(int index);

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    // Saves the items; CreateWnd adds them back one by one with LB_ADDSTRING.
    void DestroyWnd() override;
    int FrameWidth() const override;
    TRect ClientRect() const override;
    void PaintNonClient(TCanvas* canvas) override;
    // The native list box: items, selection, caret, scrolling, the LB_ messages, mouse and keys.
    void DefaultHandler(TMessage& m) override;
    void WMPaint(TMessage& m) override;
    void WMSize(TMessage& m) override;
    void CMCtl3DChanged(TMessage& m) override;
    void CMEnabledChanged(TMessage& m) override;
    virtual void DrawItem(int index, const TRect& rect, bool selected);

private:
    // The window's style bits, or those it will be created with.
    DWORD StyleBits() const;
    bool IsMulti() const;
    bool IsExtended() const;
    // Whole items one above the other in the client area (in each column of a multi-column list).
    int RowsPerPage() const;
    int ColumnWidth() const;
    TRect RawItemRect(int index) const;
    void UpdateScrollBars();
    void EnsureVisible(int index);
    void SetTop(int index);
    intptr_t ListMessage(TMessage& m);
    // The user's selection: select moves the caret (and anchor unless extending) and reports a change.
    void UserSelect(int index, TShiftState shift, bool byMouse);
    void SelectRange(int from, int to);
    void NotifySelChange();
    void KeyDownNative(uint16_t key, TShiftState shift);
    void PopupEditMenu(TPoint screen);

    TStrings* items_;
    TControlCanvas* canvas_;
    std::vector<String> saved_;
    int savedIndex_ = -1, savedTop_ = 0;
    bool multiSelect_ = false, extendedSelect_ = true, sorted_ = false;
    int columns_ = 0;
    int itemHeight_ = 13;
    bool itemHeightSet_ = false;
    TBorderStyle borderStyle_ = bsSingle;

    // The native window's state.
    TListItemStore store_;
    int curSel_ = -1, caret_ = -1, anchor_ = -1, top_ = 0;
    int hExtent_ = 0, hScroll_ = 0, columnWidth_ = 0;
    bool tracking_ = false;
    TWindowScrollBars bars_;
};

// A list of strings to pick one or several from.
class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

class TCustomComboBox;

// The list of a combo box: a top-level window under the box for the drop-down styles, a child of the
// box for csSimple. The pointer picks from it; keys stay with the box.
class TComboListWindow : public TCustomControl {
public:
    explicit TComboListWindow(TCustomComboBox* combo);
    int FrameWidth() const override;
    // Shown on its own under the box, rather than inside it.
    bool DropDown() const { return Parent() == nullptr; }
    int TopIndex() const { return top_; }
    void SetTopIndex(int index);
    int HotIndex() const { return hot_; }
    void SetHotIndex(int index);
    int VisibleRows() const;
    void EnsureVisible(int index);
    void ItemsChanged();

protected:
    TRect ClientRect() const override;
    void PaintNonClient(TCanvas* canvas) override;
    void Paint() override;
    void WMLButtonDown(TMessage& m) override;
    void WMLButtonUp(TMessage& m) override;
    void WMMouseMove(TMessage& m) override;
    void WMMouseWheel(TMessage& m) override;
    void DefaultHandler(TMessage& m) override;
    void WMSize(TMessage& m) override;

private:
    int IndexAt(TPoint p) const;
    void UpdateScrollBar();

    TCustomComboBox* combo_;
    int top_ = 0, hot_ = -1;
    bool barShown_ = false;
    TScrollBarPart bar_;
};

class TComboEdit;

// The work of a combo box; TComboBox publishes it.
class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return style_; }
    // Re-creates the window; the items, the selection and the text stay.
    void SetStyle(TComboBoxStyle s);
    TStrings* Items() const { return items_; }
    void SetItems(TStrings* items) { items_->Assign(items); }
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int v);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int v) { dropDownCount_ = v; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    bool DroppedDown() const;
    void SetDroppedDown(bool v);
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    String SelText() const;
    void SetSelText(const String& s);
    void SelectAll();
    void Clear();
    TCanvas* Canvas();

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }
    const TNotifyEvent& OnDropDown() const { return onDropDown_; }
    void SetOnDropDown(TNotifyEvent e) { onDropDown_ = std::move(e); }

    // Parts of the window, for drawing and for the list window.
    TComboEdit* EditField() const { return edit_; }
    TComboListWindow* ListWindow() const { return list_; }
    const TListItemStore& Store() const { return store_; }
    // An item was picked from the list: it becomes the selection and the text; Click and Change follow.
    void Pick(int index);

protected:
    // Raised when the user edits the text and when an item is picked (after the text took the item).
    virtual void Change();
    virtual void DropDown();
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    String GetText() const override;
    void TextChanged() override;
    int FrameWidth() const override;
    // Keeps WM_KILLFOCUS from the box's own handlers while its edit field holds the focus.
    void WndProc(TMessage& m) override;
    // The native combo box: items and CB_ messages, the drop-down, the keys that work the list and
    // the edit field's keys passed on to it.
    void DefaultHandler(TMessage& m) override;
    void WMPaint(TMessage& m) override;
    void CMEnabledChanged(TMessage& m) override;
    void CMCtl3DChanged(TMessage& m) override;

private:
    friend class TComboEdit;
    friend class TComboListWindow;
    DWORD StyleBits() const;
    DWORD OwnStyle() const;
    bool ListShown() const;
    bool HasEdit() const;
    bool HasButton() const;
    TRect ButtonRect() const;
    TRect FieldRect() const;
    void LayoutParts();
    void SetEditText(const String& s);
    void CloseUp(bool pick);
    bool KeyDownNative(uint16_t key, TShiftState shift);
    void EditChanged();
    intptr_t ComboMessage(TMessage& m);
    void PaintField(TCanvas* canvas);

    TStrings* items_;
    TControlCanvas* canvas_;
    TComboEdit* edit_ = nullptr;
    TComboListWindow* list_ = nullptr;
    TComboBoxStyle style_ = csDropDown;
    int itemHeight_ = 13;
    int dropDownCount_ = 8;
    int maxLength_ = 0;
    bool sorted_ = false;
    std::vector<String> saved_;
    int savedIndex_ = -1;
    String savedText_;
    TNotifyEvent onChange_, onDropDown_;

    // The native window's state.
    TListItemStore store_;
    int curSel_ = -1;
};

// An edit box or fixed field with a drop-down list of items.
class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

// ---- scroll bar ------------------------------------------------------------------------------

// A horizontal or vertical scroll bar as a control of its own.
class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* AOwner);

    TScrollBarKind Kind() const { return kind_; }
    // Swaps width and height, as turning the bar round does.
    void SetKind(TScrollBarKind k);
    int Min() const { return min_; }
    void SetMin(int v) { SetParams(position_, v, max_); }
    int Max() const { return max_; }
    void SetMax(int v) { SetParams(position_, min_, v); }
    int Position() const { return position_; }
    void SetPosition(int v) { SetParams(v, min_, max_); }
    int PageSize() const { return pageSize_; }
    void SetPageSize(int v);
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int v) { largeChange_ = v; }
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int v) { smallChange_ = v; }
    // Raises EInvalidOperation when max is below min; OnChange follows a new position.
    void SetParams(int position, int min, int max);

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }
    const TScrollEvent& OnScroll() const { return onScroll_; }
    void SetOnScroll(TScrollEvent e) { onScroll_ = std::move(e); }

protected:
    virtual void Change();
    virtual void Scroll(TScrollCode code, int& pos);
    void CreateParams(TCreateParams& params) override;
    void Dispatch(TMessage& m) override;
    // The native scroll bar: mouse on its parts and the arrow keys, reported as CN_HSCROLL / CN_VSCROLL.
    void DefaultHandler(TMessage& m) override;
    void WMPaint(TMessage& m) override;
    void WMSize(TMessage& m) override;
    void CMCtl3DChanged(TMessage& m) override;
    virtual void CNScroll(TMessage& m);

private:
    void UpdatePart();

    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0, max_ = 100, position_ = 0, pageSize_ = 0;
    int largeChange_ = 1, smallChange_ = 1;
    TNotifyEvent onChange_;
    TScrollEvent onScroll_;
    TScrollBarPart part_;
};

// ---- published properties --------------------------------------------------------------------

// What an edit class publishes besides Text (TEdit, TMaskEdit, and edits that publish their own list);
// Text comes after, so that a form sets it last. Color, ParentColor and TabStop are TCustomEdit's.
template <class C>
TClassBuilder<C> PublishEditProperties(TClassBuilder<C> builder) {
    return builder.Property("AutoSelect", &C::AutoSelect, &C::SetAutoSelect, Default(true))
        .Property("AutoSize", &C::AutoSize, &C::SetAutoSize, Default(true))
        .Property("BorderStyle", &C::BorderStyle, &C::SetBorderStyle, Default(bsSingle))
        .Property("CharCase", &C::CharCase, &C::SetCharCase, Default(ecNormal))
        .Property("HideSelection", &C::HideSelection, &C::SetHideSelection, Default(true))
        .Property("MaxLength", &C::MaxLength, &C::SetMaxLength, Default(0))
        .Property("PasswordChar", &C::PasswordChar, &C::SetPasswordChar, Default(char(0)))
        .Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly, Default(false))
        .Property("OnChange", &C::OnChange, &C::SetOnChange);
}
