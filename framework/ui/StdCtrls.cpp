// The standard controls: labels, static text, buttons, check boxes, radio buttons and scroll bars.
#include "ui/StdCtrls.h"

#include <algorithm>
#include "ui/ExtCtrls.h"
#include "ui/Look.h"
#include "ui/Publishing.h"
#include "ui/StdCtrlsHelpers.h"

using stdctrls_detail::Fill;
using stdctrls_detail::Inflate;
using stdctrls_detail::KeyShift;
using stdctrls_detail::Measure;
using stdctrls_detail::MousePoint;

namespace {

// The code goes in the low 16 bits and the position in the high 16, truncated: code 1 with
// position 300 gives 0x012C0001. CNScroll reads them back with LoWordSigned and HiWordSigned, so
// positions must fit a signed 16-bit word.
intptr_t ScrollWParam(int code, int pos) { return intptr_t(uint32_t(uint16_t(code)) | (uint32_t(uint16_t(pos)) << 16)); }

// The 50% pattern of a scroll bar's track.
void FillTrack(TCanvas* canvas, const TRect& r, bool pressed) {
    Fill(canvas, r, pressed ? cl3DDkShadow : clBtnFace);
    if (pressed) return;
    TColor light = ColorToRGB(clBtnHighlight);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left + ((y + r.Left) & 1); x < r.Right; x += 2) canvas->SetPixels(x, y, light);
}

// The text of an accelerator: the character after a single "&".
char AccelChar(const String& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return caption[i + 1];
        ++i;
    }
    return 0;
}

// A label's accelerator focuses the control it is for.
void FocusByAccelerator(TMessage& m, const TControl* label, TWinControl* target, bool showAccelChar) {
    if (target && label->Enabled() && showAccelChar && IsAccel(uint16_t(m.WParam), label->Caption()) &&
        target->CanFocus()) {
        target->SetFocus();
        m.Result = 1;
    }
}

}  // namespace

// The two characters are compared after AnsiUpperCase, so 'x' matches "E&xit". The key code is cut
// to a char. A caption without an accelerator never matches.
bool IsAccel(uint16_t key, const String& caption) {
    char c = AccelChar(caption);
    return c != 0 && AnsiUpperCase(String(1, c)) == AnsiUpperCase(String(1, char(key)));
}

// ---- TScrollBarPart --------------------------------------------------------------------------

TScrollBarPart::TScrollBarPart(TControl* owner, bool vertical, uint32_t message)
    : owner_(owner), vertical_(vertical), message_(message) {}

// max is raised to min when it is lower, and page is clamped to the count of positions: min 0, max
// 99, page 150 gives page 100. SetPosition stands first in the ||, so the current position is
// always clamped to the new range, even when changed is already true.
bool TScrollBarPart::SetRange(int min, int max, int page) {
    max = std::max(max, min);
    page = std::clamp(page, 0, max - min + 1);
    bool changed = min != min_ || max != max_ || page != page_;
    min_ = min, max_ = max, page_ = page;
    return SetPosition(pos_) || changed;
}

// With a page, this is the last position where a whole page still fits: min 0, max 99, page 10
// gives 90. A page covering everything gives min, and page 0 gives max.
int TScrollBarPart::MaxPosition() const { return page_ > 0 ? std::max(min_, max_ - page_ + 1) : max_; }

// Returns whether the clamped position differs from the old one.
bool TScrollBarPart::SetPosition(int pos) {
    pos = std::clamp(pos, min_, MaxPosition());
    if (pos == pos_) return false;
    pos_ = pos;
    return true;
}

int TScrollBarPart::Length() const { return vertical_ ? bounds_.Height() : bounds_.Width(); }

namespace {
// Arrow buttons are square at the bar's breadth, but each gets at most half the length: 17 wide
// and 100 tall gives 17, while 17 wide and 20 tall gives 10.
int ArrowLength(const TRect& r, bool vertical) {
    int breadth = vertical ? r.Width() : r.Height();
    int length = vertical ? r.Height() : r.Width();
    return std::min(breadth, length / 2);
}
}  // namespace

// Returns 0, meaning no thumb, when nothing can scroll or the track is under 8 pixels. Example:
// length 100 with arrows of 17 leaves a track of 66; page 10 of 100 positions gives 6, clamped up
// to 8. Page 0 gives a square thumb.
int TScrollBarPart::ThumbLength() const {
    int track = Length() - 2 * ArrowLength(bounds_, vertical_);
    if (MaxPosition() <= min_ || track < 8) return 0;
    int breadth = vertical_ ? bounds_.Width() : bounds_.Height();
    int length = page_ > 0 ? track * page_ / (max_ - min_ + 1) : breadth;
    return std::clamp(length, 8, track);
}

// Maps the position linearly into the room the thumb can travel. Continuing the example: room 58,
// span 90, position 45 gives 17 + 58*45/90 = 46.
int TScrollBarPart::ThumbOffset(int pos) const {
    int arrow = ArrowLength(bounds_, vertical_);
    int room = Length() - 2 * arrow - ThumbLength();
    int span = MaxPosition() - min_;
    return arrow + (span > 0 ? room * (pos - min_) / span : 0);
}

// While the thumb is dragged it is drawn at trackPos_, not at pos_. Without a thumb, PageUp is
// empty and PageDown covers the whole track between the arrows.
TRect TScrollBarPart::PartRect(Part part) const {
    int arrow = ArrowLength(bounds_, vertical_);
    int thumbAt = ThumbOffset(Tracking() && pressed_ == Thumb ? trackPos_ : pos_), thumb = ThumbLength();
    int from = 0, to = 0;
    switch (part) {
        case LineUp: to = arrow; break;
        case LineDown: from = Length() - arrow, to = Length(); break;
        case PageUp: from = arrow, to = thumb ? thumbAt : arrow; break;
        case PageDown: from = thumb ? thumbAt + thumb : Length() - arrow, to = Length() - arrow; break;
        case Thumb: from = thumbAt, to = thumbAt + thumb; break;
        case None: break;
    }
    if (vertical_) return Rect(bounds_.Left, bounds_.Top + from, bounds_.Right, bounds_.Top + to);
    return Rect(bounds_.Left + from, bounds_.Top, bounds_.Left + to, bounds_.Bottom);
}

TRect TScrollBarPart::ThumbRect() const { return PartRect(Thumb); }

// The arrows and the thumb are tested before the page areas.
TScrollBarPart::Part TScrollBarPart::PartAt(TPoint p) const {
    if (!bounds_.Contains(p)) return None;
    for (Part part : {LineUp, LineDown, Thumb, PageUp, PageDown})
        if (PartRect(part).Contains(p)) return part;
    return None;
}

// Arrows are drawn inactive when the bar is disabled or cannot scroll, and then the thumb is left
// out. A pressed part looks pressed only while the pointer is still over it.
void TScrollBarPart::Paint(TCanvas* canvas, TPoint offset, bool enabled, bool flat) {
    if (bounds_.IsEmpty()) return;
    bool active = enabled && MaxPosition() > min_;
    auto at = [&](Part part) { return OffsetRect(PartRect(part), offset.X, offset.Y); };
    auto pressed = [&](Part part) { return pressed_ == part && hot_; };
    for (Part part : {PageUp, PageDown}) FillTrack(canvas, at(part), pressed(part));
    int up = vertical_ ? arUp : arLeft, down = vertical_ ? arDown : arRight;
    for (auto [part, direction] : {std::pair{LineUp, up}, std::pair{LineDown, down}}) {
        DrawArrowButton(canvas, at(part), direction, pressed(part), active, flat);
        if (flat) DrawFlatFrame(canvas, at(part), clBtnShadow);
    }
    if (!active || ThumbLength() == 0) return;
    DrawButtonFace(canvas, at(Thumb), false, false, flat);
    if (flat) DrawFlatFrame(canvas, at(Thumb), clBtnShadow);
}

// The notification goes to the owner through Perform with LParam 0; message_ decides whether it
// arrives as a window scroll or as the control's own CN_ message.
void TScrollBarPart::Send(int code, int pos) { owner_->Perform(message_, ScrollWParam(code, pos), 0); }

// The table is indexed by the numeric value of pressed_, so its order must follow the Part
// enumerators. Callers never pass None or Thumb.
void TScrollBarPart::SendPartCode() {
    static const int codes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    Send(codes[pressed_], pos_);
}

// Any point inside the bounds returns true, even on a bar that cannot scroll, so the caller treats
// the click as taken. For the thumb, the grab offset is kept so the thumb does not jump: a press
// 50 pixels along with the thumb at 46 stores 4.
bool TScrollBarPart::MouseDown(TPoint p) {
    if (!bounds_.Contains(p)) return false;
    Part part = PartAt(p);
    if (part == None || MaxPosition() <= min_) return true;
    pressed_ = part;
    hot_ = true;
    owner_->Invalidate();
    if (part == Thumb) {
        int along = vertical_ ? p.Y - bounds_.Top : p.X - bounds_.Left;
        dragOffset_ = along - ThumbOffset(pos_);
        trackPos_ = pos_;
        return true;
    }
    SendPartCode();
    // The timer is created once, with the owner as its owner, and reused by later presses. The
    // first repeat comes after 400 ms and then every 50 ms.
    if (!repeat_) {
        repeat_ = new TTimer(owner_);
        repeat_->SetOnTimer([this](TObject*) { Repeat(); });
    }
    repeat_->SetInterval(400);
    repeat_->SetEnabled(true);
    return true;
}

// The timer keeps running while the pointer is off the pressed part; it only stops sending until
// the pointer returns.
void TScrollBarPart::Repeat() {
    repeat_->SetInterval(50);
    if (hot_ && pressed_ != None && pressed_ != Thumb) SendPartCode();
}

// Off the thumb, only hot_ changes, and the bar repaints when the pressed look flips.
void TScrollBarPart::MouseMove(TPoint p) {
    if (pressed_ == None) return;
    if (pressed_ != Thumb) {
        bool hot = PartAt(p) == pressed_;
        if (hot != hot_) owner_->Invalidate();
        hot_ = hot;
        return;
    }
    int arrow = ArrowLength(bounds_, vertical_);
    int room = Length() - 2 * arrow - ThumbLength();
    int along = (vertical_ ? p.Y - bounds_.Top : p.X - bounds_.Left) - dragOffset_ - arrow;
    int span = MaxPosition() - min_;
    // Rounds to the nearest position: room 58, span 90 and 30 pixels along give (2700+29)/58 = 47.
    // pos_ itself is unchanged; only SB_THUMBTRACK reports the new place.
    int pos = room > 0 ? min_ + (along * span + room / 2) / room : min_;
    pos = std::clamp(pos, min_, MaxPosition());
    if (pos == trackPos_) return;
    trackPos_ = pos;
    owner_->Invalidate();
    Send(SB_THUMBTRACK, pos);
}

// pressed_ is cleared before anything is sent, so repaints and handlers already see the thumb at
// pos_. A drag ends with SB_THUMBPOSITION carrying the tracked position; every press ends with
// SB_ENDSCROLL.
void TScrollBarPart::MouseUp(TPoint) {
    if (pressed_ == None) return;
    Part part = pressed_;
    pressed_ = None;
    if (repeat_) repeat_->SetEnabled(false);
    owner_->Invalidate();
    if (part == Thumb) Send(SB_THUMBPOSITION, trackPos_);
    Send(SB_ENDSCROLL, pos_);
}

// ---- TWindowScrollBars -----------------------------------------------------------------------

TWindowScrollBars::TWindowScrollBars(TControl* owner) : Horz(owner, false, WM_HSCROLL), Vert(owner, true, WM_VSCROLL) {}

// Each shown bar takes kScrollBarSize from the area, but the width and height never drop below
// zero.
TRect TWindowScrollBars::Shrink(const TRect& inner) const {
    TRect r = inner;
    if (VertShown) r.Right = std::max(r.Left, r.Right - kScrollBarSize);
    if (HorzShown) r.Bottom = std::max(r.Top, r.Bottom - kScrollBarSize);
    return r;
}

// The bars stop at the client's edges, leaving the corner between them to Paint. A hidden bar gets
// an empty rectangle, which its Paint skips and its MouseDown rejects.
void TWindowScrollBars::Place(const TRect& inner) {
    TRect client = Shrink(inner);
    Vert.SetBounds(VertShown ? Rect(client.Right, inner.Top, inner.Right, client.Bottom) : TRect{});
    Horz.SetBounds(HorzShown ? Rect(inner.Left, client.Bottom, client.Right, inner.Bottom) : TRect{});
}

// When both bars show, the corner square between them is filled with the button face colour.
void TWindowScrollBars::Paint(TCanvas* canvas, TPoint offset, bool enabled, bool flat) {
    Vert.Paint(canvas, offset, enabled, flat);
    Horz.Paint(canvas, offset, enabled, flat);
    if (VertShown && HorzShown) {
        TRect corner = Rect(Vert.Bounds().Left, Horz.Bounds().Top, Vert.Bounds().Right, Horz.Bounds().Bottom);
        Fill(canvas, OffsetRect(corner, offset.X, offset.Y), clBtnFace);
    }
}

// The vertical bar is tried first; true means one of the bars took the press.
bool TWindowScrollBars::MouseDown(TPoint p) { return Vert.MouseDown(p) || Horz.MouseDown(p); }

// Moves go only to a bar that is tracking; the result tells the caller whether one was.
bool TWindowScrollBars::MouseMove(TPoint p) {
    for (TScrollBarPart* bar : {&Vert, &Horz})
        if (bar->Tracking()) {
            bar->MouseMove(p);
            return true;
        }
    return false;
}

// The release goes only to a bar that is tracking; the result tells the caller whether one was.
bool TWindowScrollBars::MouseUp(TPoint p) {
    for (TScrollBarPart* bar : {&Vert, &Horz})
        if (bar->Tracking()) {
            bar->MouseUp(p);
            return true;
        }
    return false;
}

// ---- TCustomLabel ----------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    // A label paints its whole area unless Transparent is set. 65 by 17 is the starting size
    // before any auto-sizing.
    controlStyle_ += TControlStyle{csOpaque, csReplicatable};
    SetBounds(0, 0, 65, 17);
}

// Each setter below returns early when the value is unchanged, so no needless repaint or resize.
void TCustomLabel::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}

// Switching auto-size off keeps the current size.
void TCustomLabel::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    AdjustBounds();
}

void TCustomLabel::SetLayout(TTextLayout l) {
    if (l == layout_) return;
    layout_ = l;
    Invalidate();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition e) {
    if (e == ellipsisPosition_) return;
    ellipsisPosition_ = e;
    Invalidate();
}

// Turning accelerators on or off switches DT_NOPREFIX, which changes how "&" is measured, so the
// label is resized.
void TCustomLabel::SetShowAccelChar(bool v) {
    if (v == showAccelChar_) return;
    showAccelChar_ = v;
    Invalidate();
    AdjustBounds();
}

// Without csOpaque the parent is drawn behind the label, and Paint skips filling the background.
void TCustomLabel::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    if (v) controlStyle_ -= csOpaque;
    else controlStyle_ += csOpaque;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    AdjustBounds();
    Invalidate();
}

// FreeNotification makes Notification clear the pointer when the target is destroyed.
void TCustomLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control) control->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

// AdjustBounds does nothing while csLoading is set, so loaded labels are sized once here, after
// all their properties are read.
void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

// Both tables are indexed by enum value, so they must follow the order of TAlignment and
// TEllipsisPosition: left, right, centre and none, path, end.
unsigned TCustomLabel::TextFlags() const {
    static const unsigned aligned[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    static const unsigned shortened[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS};
    return DT_EXPANDTABS | aligned[alignment_] | (wordWrap_ ? DT_WORDBREAK : 0) | (showAccelChar_ ? 0 : DT_NOPREFIX) |
           shortened[ellipsisPosition_];
}

// A caption of just "&" draws nothing while accelerators are shown, so it is measured as a space
// too. The disabled look is used only when painting, never when measuring.
void TCustomLabel::DoDrawText(TRect& rect, unsigned flags) {
    String text = GetLabelText();
    // An empty caption still measures one space high and wide, so an auto-sized label stays visible.
    if ((flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&"))) text += ' ';
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(bsClear);
    if (!Enabled() && !(flags & DT_CALCRECT)) DrawDisabledText(canvas, text, rect, flags);
    else canvas->DrawText(text, rect, flags);
}

// For tlCenter and tlBottom the text is measured first: client height 40 and text height 13 shift
// the top down 13 or 27.
void TCustomLabel::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    if (!transparent_) Fill(canvas, r, Color());
    unsigned flags = TextFlags();
    if (layout_ != tlTop) {
        TRect measured = r;
        DoDrawText(measured, flags | DT_CALCRECT);
        int shift = r.Height() - measured.Height();
        r.Top += layout_ == tlCenter ? shift / 2 : shift;
    }
    DoDrawText(r, flags);
}

// The measurement starts from the client rectangle, so with word wrap the current width decides
// the line breaks. A right-justified label keeps its right edge: Left 100, Width 65 and a new
// width of 40 give x 125.
void TCustomLabel::AdjustBounds() {
    if (!autoSize_ || ComponentState().Contains(csLoading)) return;
    TRect r = ClientRect();
    DoDrawText(r, TextFlags() | DT_CALCRECT);
    int x = Left();
    if (alignment_ == taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

// CM_DIALOGCHAR is routed to CMDialogChar; everything else goes to the base class.
void TCustomLabel::Dispatch(TMessage& m) {
    if (m.Msg == CM_DIALOGCHAR) return CMDialogChar(m);
    TGraphicControl::Dispatch(m);
}

// A new caption resizes the auto-sized label.
void TCustomLabel::CMTextChanged(TMessage& m) {
    TGraphicControl::CMTextChanged(m);
    AdjustBounds();
}

// A new font resizes the auto-sized label.
void TCustomLabel::CMFontChanged(TMessage& m) {
    TGraphicControl::CMFontChanged(m);
    AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& m) { FocusByAccelerator(m, this, focusControl_, showAccelChar_); }

// ---- TStaticText -----------------------------------------------------------------------------

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) {
    // Static text starts opaque at 65 by 17, like a label.
    controlStyle_ += TControlStyle{csOpaque, csReplicatable};
    SetBounds(0, 0, 65, 17);
}

// Alignment is a window style set in CreateParams, so the window is recreated for it to apply.
void TStaticText::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    RecreateWnd();
    Invalidate();
}

void TStaticText::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    AdjustBounds();
}

void TStaticText::SetBorderStyle(TStaticBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    RecreateWnd();
    AdjustBounds();
    Invalidate();
}

void TStaticText::SetShowAccelChar(bool v) {
    if (v == showAccelChar_) return;
    showAccelChar_ = v;
    RecreateWnd();
    AdjustBounds();
    Invalidate();
}

void TStaticText::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control) control->FreeNotification(this);
}

void TStaticText::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TStaticText::Loaded() {
    TWinControl::Loaded();
    AdjustBounds();
}

// Indexed by TAlignment's value, so the table follows its order. Single and sunken borders add
// different style bits.
void TStaticText::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    static const DWORD aligned[] = {SS_LEFT, SS_RIGHT, SS_CENTER};
    params.Style |= aligned[alignment_];
    if (!showAccelChar_) params.Style |= SS_NOPREFIX;
    if (borderStyle_ == sbsSingle) params.Style |= WS_BORDER;
    if (borderStyle_ == sbsSunken) params.Style |= SS_SUNKEN;
}

// Both border styles take one pixel on every side; AdjustBounds adds it twice to each dimension.
int TStaticText::FrameWidth() const { return borderStyle_ == sbsNone ? 0 : 1; }

// The frame is drawn in the one-pixel border FrameWidth reserves.
void TStaticText::PaintNonClient(TCanvas* canvas) {
    TRect r = Rect(0, 0, Width(), Height());
    if (borderStyle_ == sbsSingle) DrawFlatFrame(canvas, r);
    else if (borderStyle_ == sbsSunken) DrawEdge3D(canvas, r, edSunkenOuter);
}

// Painting always wraps words; AdjustBounds removes DT_WORDBREAK to measure the unwrapped width.
unsigned TStaticText::TextFlags() const {
    static const unsigned aligned[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return DT_EXPANDTABS | DT_WORDBREAK | aligned[alignment_] | (showAccelChar_ ? 0 : DT_NOPREFIX);
}

// The canvas comes in WParam; without one nothing is painted.
void TStaticText::WMPaint(TMessage& m) {
    auto* canvas = reinterpret_cast<TCanvas*>(m.WParam);
    if (!canvas) return;
    TRect r = ClientRect();
    Fill(canvas, r, Color());
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(bsClear);
    if (Enabled()) canvas->DrawText(Caption(), r, TextFlags());
    else DrawDisabledText(canvas, Caption(), r, TextFlags());
}

// A caption is measured unwrapped on a 0x7FFF-wide rectangle, so the width fits its longest line;
// an empty caption is measured as one space. The frame is then added on both sides, and a
// right-justified control keeps its right edge.
void TStaticText::AdjustBounds() {
    if (!autoSize_ || ComponentState().Contains(csLoading)) return;
    String text = Caption().empty() ? String(" ") : Caption();
    TRect r = Rect(0, 0, 0x7FFF, 0);
    Measure(Font()).DrawText(text, r, (TextFlags() & ~DT_WORDBREAK) | DT_CALCRECT);
    int frame = 2 * FrameWidth();
    int x = Left();
    if (alignment_ == taRightJustify) x += Width() - (r.Right + frame);
    SetBounds(x, Top(), r.Right + frame, r.Bottom + frame);
}

void TStaticText::CMTextChanged(TMessage& m) {
    TWinControl::CMTextChanged(m);
    AdjustBounds();
}

void TStaticText::CMFontChanged(TMessage& m) {
    TWinControl::CMFontChanged(m);
    AdjustBounds();
}

void TStaticText::CMDialogChar(TMessage& m) { FocusByAccelerator(m, this, focusControl_, showAccelChar_); }

// ---- TButtonControl --------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
    // The native button reports clicks; the control's own mouse release does not.
    controlStyle_ -= csClickEvents;
}

// Repaints only when the pressed look actually changes.
void TButtonControl::SetPressed(bool v) {
    if (v == pressed_) return;
    pressed_ = v;
    Invalidate();
}

// The left button and Space both press the button and activate it on release. For the mouse this
// happens only if the pointer is still inside. spaceDown_ ignores key auto-repeat, and losing
// focus cancels a Space press but not a mouse press in progress.
void TButtonControl::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A button takes the focus when pressed, a radio button out of the tab order too.
            if (!Focused() && CanFocus()) SetFocus();
            mouseDown_ = true;
            SetPressed(true);
            return;
        case WM_MOUSEMOVE:
            if (mouseDown_) SetPressed(ClientRect().Contains(MousePoint(m)));
            return;
        case WM_LBUTTONUP: {
            if (!mouseDown_) return;
            mouseDown_ = false;
            bool inside = pressed_;
            SetPressed(false);
            if (inside) Activate();
            return;
        }
        case WM_KEYDOWN:
            if (m.WParam == VK_SPACE && !spaceDown_) {
                spaceDown_ = true;
                SetPressed(true);
            }
            return;
        case WM_KEYUP:
            if (m.WParam == VK_SPACE && spaceDown_) {
                spaceDown_ = false;
                SetPressed(false);
                Activate();
            }
            return;
        case WM_KILLFOCUS:
            spaceDown_ = false;
            if (!mouseDown_) SetPressed(false);
            return;
        case BM_GETCHECK: m.Result = GetChecked() ? 1 : 0; return;
        // Clicks are disabled around SetChecked, so checking through the message does not raise
        // OnClick.
        case BM_SETCHECK:
            DisableClicks();
            SetChecked(m.WParam != 0);
            EnableClicks();
            return;
        case BM_CLICK: Activate(); return;
        default: TWinControl::DefaultHandler(m);
    }
}

// pressed_ is reset directly, without SetPressed's repaint, so a control disabled mid-press does
// not stay pressed.
void TButtonControl::CMEnabledChanged(TMessage& m) {
    mouseDown_ = spaceDown_ = false;
    pressed_ = false;
    TWinControl::CMEnabledChanged(m);
}

// The box is 12 pixels for a radio button and 13 for a check box, with a 4-pixel gap to the text;
// BS_LEFTTEXT puts it at the right. Text is centred unless BS_TOP is set, in which case the box
// centres on the first line. Height 17 with box 13 gives boxY 2. A grayed box is drawn checked but
// not live.
void TButtonControl::PaintCheckCaption(TCanvas* canvas, bool radio, bool checked, bool grayed) {
    TRect r = ClientRect();
    Fill(canvas, r, Color());
    DWORD style = WindowStyle();
    bool multiline = style & BS_MULTILINE, top = style & BS_TOP, boxRight = style & BS_LEFTTEXT;
    canvas->Font()->Assign(Font());
    int lineHeight = canvas->TextHeight("Wg");
    const int box = radio ? 12 : 13, gap = 4;
    TRect text = boxRight ? Rect(0, 0, r.Right - box - gap, r.Bottom) : Rect(box + gap, 0, r.Right, r.Bottom);
    unsigned flags = DT_LEFT | (multiline ? DT_WORDBREAK : DT_SINGLELINE);
    TRect measured = text;
    canvas->DrawText(Caption(), measured, flags | DT_CALCRECT);
    int textTop = top ? 0 : (r.Height() - measured.Height()) / 2;
    text.Top = textTop;
    text.Bottom = std::min(r.Bottom, textTop + measured.Height());
    int boxX = boxRight ? r.Right - box : 0;
    int boxY = top ? (lineHeight - box) / 2 : (r.Height() - box) / 2;
    bool live = Enabled() && !Pressed();
    if (radio) DrawRadioButton(canvas, boxX, boxY, checked, live, !Ctl3D());
    else DrawCheckBox(canvas, boxX, boxY, checked || grayed, live && !grayed, !Ctl3D());
    canvas->Brush()->SetStyle(bsClear);
    TRect drawn = text;
    if (Enabled()) canvas->DrawText(Caption(), drawn, flags);
    else DrawDisabledText(canvas, Caption(), drawn, flags);
    if (Focused() && !Caption().empty()) {
        // The focus frame hugs the measured caption width, one pixel out to the left, and is
        // clipped to the client area.
        TRect focus = Rect(text.Left - 1, text.Top, std::min(text.Left + measured.Width() + 1, text.Right), text.Bottom);
        DrawFocusRect(canvas, IntersectRect(focus, r));
    }
}

// ---- TButton ---------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    // Buttons start at 75 by 25 and are tab stops.
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TButton::SetDefault(bool v) {
    if (v == default_) return;
    default_ = v;
    Invalidate();
}

// A ModalResult other than mrNone is handed to the parent form before the base click runs.
void TButton::Click() {
    if (TCustomForm* form = GetParentForm(); form && modalResult_ != mrNone) form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::CreateParams(TCreateParams& params) {
    TButtonControl::CreateParams(params);
    // The default button is created with BS_DEFPUSHBUTTON; all others get BS_PUSHBUTTON.
    params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// A button is active when it has the focus, or when it is the default and the focus is not on
// another button. This decides both Enter handling and the default frame.
bool TButton::IsActive() const {
    TCustomForm* form = GetParentForm();
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    if (focused == this) return true;
    return default_ && !dynamic_cast<TButton*>(focused);
}

void TButton::InvalidateDefaultButtons() {
    // The default button shows its frame only while no other button has the focus.
    TCustomForm* form = GetParentForm();
    if (!form) return;
    std::vector<TWinControl*> controls;
    form->GetTabOrderList(controls);
    // Default buttons in the form's tab order are repainted so their frames follow the focus.
    for (TWinControl* c : controls)
        if (auto* b = dynamic_cast<TButton*>(c); b && b->Default()) b->Invalidate();
}

void TButton::WMSetFocus(TMessage& m) {
    TButtonControl::WMSetFocus(m);
    InvalidateDefaultButtons();
}

void TButton::WMKillFocus(TMessage& m) {
    TButtonControl::WMKillFocus(m);
    InvalidateDefaultButtons();
}

// DT_VCENTER works only for single-line text, so multi-line captions are measured and moved down
// by hand. The focus frame sits 2 pixels inside the face.
void TButton::WMPaint(TMessage& m) {
    auto* canvas = reinterpret_cast<TCanvas*>(m.WParam);
    if (!canvas) return;
    TRect face = DrawButtonFace(canvas, ClientRect(), Pressed(), IsActive());
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(bsClear);
    TRect text = Rect(face.Left + 2, face.Top + 1, face.Right - 2, face.Bottom - 1);
    unsigned flags = DT_CENTER;
    if (WindowStyle() & BS_MULTILINE) {
        TRect measured = text;
        canvas->DrawText(Caption(), measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
        text.Top += std::max(0, (text.Height() - measured.Height()) / 2);
        flags |= DT_WORDBREAK;
    } else {
        flags |= DT_SINGLELINE | DT_VCENTER;
    }
    if (Enabled()) canvas->DrawText(Caption(), text, flags);
    else DrawDisabledText(canvas, Caption(), text, flags);
    if (Focused()) DrawFocusRect(canvas, Inflate(face, -2));
}

void TButton::CMDialogKey(TMessage& m) {
    // Enter goes to the active button and Escape to a Cancel button. A key with Shift, Ctrl or Alt
    // held is left alone.
    bool wanted = (m.WParam == VK_RETURN && IsActive()) || (m.WParam == VK_ESCAPE && cancel_);
    if (wanted && KeyShift(m.LParam).Empty() && CanFocus()) {
        m.Result = 1;
        Click();
    }
}

// A matching accelerator clicks the button without moving the focus to it.
void TButton::CMDialogChar(TMessage& m) {
    if (IsAccel(uint16_t(m.WParam), Caption()) && CanFocus()) {
        m.Result = 1;
        Click();
    }
}

// ---- TCustomCheckBox -------------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    // Check boxes start at 97 by 17 and are tab stops.
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

void TCustomCheckBox::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    RecreateWnd();
    Invalidate();
}

// OnClick follows every state change except those made while clicks are disabled, as in
// BM_SETCHECK.
void TCustomCheckBox::SetState(TCheckBoxState s) {
    if (s == state_) return;
    state_ = s;
    Invalidate();
    if (!ClicksDisabled()) Click();
}

// The cycle is unchecked, checked, grayed if AllowGrayed, then unchecked again.
void TCustomCheckBox::Toggle() {
    switch (state_) {
        case cbUnchecked: SetState(cbChecked); break;
        case cbChecked: SetState(allowGrayed_ ? cbGrayed : cbUnchecked); break;
        case cbGrayed: SetState(cbUnchecked); break;
    }
}

// The default alignment, taRightJustify, leaves out BS_LEFTTEXT, so the box stays at the left.
void TCustomCheckBox::CreateParams(TCreateParams& params) {
    TButtonControl::CreateParams(params);
    params.Style |= BS_3STATE;
    if (alignment_ == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

// Only the checked and grayed states reach the painter; unchecked passes false for both.
void TCustomCheckBox::WMPaint(TMessage& m) {
    if (auto* canvas = reinterpret_cast<TCanvas*>(m.WParam))
        PaintCheckCaption(canvas, false, state_ == cbChecked, state_ == cbGrayed);
}

// The box toggles only if the focus really arrived, but the character is taken either way.
void TCustomCheckBox::CMDialogChar(TMessage& m) {
    if (!IsAccel(uint16_t(m.WParam), Caption()) || !CanFocus()) return;
    SetFocus();
    if (Focused()) Toggle();
    m.Result = 1;
}

// ---- TRadioButton ----------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    RecreateWnd();
    Invalidate();
}

// Siblings are unchecked through SetChecked(false), which returns before Click, so only the newly
// checked button raises OnClick. Every radio button with the same parent counts as one group.
void TRadioButton::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    // Tab reaches a group of radio buttons at its checked one.
    SetTabStop(v);
    Invalidate();
    if (!v) return;
    if (Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    }
    if (!ClicksDisabled()) Click();
}

void TRadioButton::CreateParams(TCreateParams& params) {
    TButtonControl::CreateParams(params);
    params.Style |= BS_RADIOBUTTON;
    if (alignment_ == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

void TRadioButton::WMPaint(TMessage& m) {
    if (auto* canvas = reinterpret_cast<TCanvas*>(m.WParam)) PaintCheckCaption(canvas, true, checked_, false);
}

// Arrow keys reach WMKeyDown instead of moving the dialog focus.
void TRadioButton::WMGetDlgCode(TMessage& m) { m.Result = DLGC_WANTARROWS; }

// The group is the focusable radio buttons with this parent, in tab order, and movement wraps
// around: three buttons, backward from index 0 gives ((-1)%3+3)%3 = 2. With fewer than two buttons
// the arrow is taken and nothing moves.
void TRadioButton::WMKeyDown(TMessage& m) {
    bool forward = m.WParam == VK_RIGHT || m.WParam == VK_DOWN;
    bool backward = m.WParam == VK_LEFT || m.WParam == VK_UP;
    if ((!forward && !backward) || !Parent()) return TButtonControl::WMKeyDown(m);
    // Arrows move through the radio buttons of the group, checking the one they reach.
    std::vector<TWinControl*> group;
    Parent()->GetTabOrderList(group);
    std::erase_if(group, [this](TWinControl* c) {
        return c->Parent() != Parent() || !dynamic_cast<TRadioButton*>(c) || !c->CanFocus();
    });
    auto it = std::find(group.begin(), group.end(), this);
    if (group.size() < 2 || it == group.end()) return;
    int n = int(group.size()), i = int(it - group.begin());
    auto* next = static_cast<TRadioButton*>(group[size_t(((forward ? i + 1 : i - 1) % n + n) % n)]);
    next->SetFocus();
    next->SetChecked(true);
}

void TRadioButton::CMDialogChar(TMessage& m) {
    if (!IsAccel(uint16_t(m.WParam), Caption()) || !CanFocus()) return;
    SetFocus();
    if (Focused()) SetChecked(true);
    m.Result = 1;
}

// ---- TScrollBar ------------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner), part_(this, false, CN_HSCROLL) {
    controlStyle_ -= TControlStyle{csClickEvents, csDoubleClicks};
    SetBounds(0, 0, 121, kScrollBarSize);
    SetTabStop(true);
    UpdatePart();
}

// Outside loading, width and height are swapped, so 121 by 17 becomes 17 by 121. While loading,
// the stored bounds already fit the stored kind.
void TScrollBar::SetKind(TScrollBarKind k) {
    if (k == kind_) return;
    kind_ = k;
    part_.SetVertical(k == sbVertical);
    part_.SetMessage(k == sbVertical ? CN_VSCROLL : CN_HSCROLL);
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    RecreateWnd();
    UpdatePart();
    Invalidate();
}

// max below min throws; position is clamped into the range: 150 with 0..100 becomes 100. A range
// change updates the part even when the position stays, and Change fires only when the position
// moves.
void TScrollBar::SetParams(int position, int min, int max) {
    if (max < min) throw EInvalidOperation("Scrollbar property out of range");
    position = std::clamp(position, min, max);
    bool rangeChanged = min != min_ || max != max_;
    min_ = min, max_ = max;
    if (rangeChanged) {
        UpdatePart();
        Invalidate();
    }
    if (position == position_) return;
    position_ = position;
    UpdatePart();
    Invalidate();
    Change();
}

// Values outside 0..max-min+1 are ignored without an error.
void TScrollBar::SetPageSize(int v) {
    if (v == pageSize_ || v < 0 || v > max_ - min_ + 1) return;
    pageSize_ = v;
    UpdatePart();
    Invalidate();
}

// The range is set before the position, so SetRange clamps the old position to the new range
// first.
void TScrollBar::UpdatePart() {
    part_.SetBounds(ClientRect());
    part_.SetRange(min_, max_, pageSize_);
    part_.SetPosition(position_);
}

void TScrollBar::Change() {
    if (onChange_) onChange_(this);
}

// The handler receives pos by reference and can change the value that is then applied.
void TScrollBar::Scroll(TScrollCode code, int& pos) {
    if (onScroll_) onScroll_(this, code, pos);
}

void TScrollBar::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // 1 is the window style bit that makes the scroll bar vertical.
    const DWORD SBS_VERT = 1;
    if (kind_ == sbVertical) params.Style |= SBS_VERT;
}

void TScrollBar::Dispatch(TMessage& m) {
    if (m.Msg == CN_HSCROLL || m.Msg == CN_VSCROLL) return CNScroll(m);
    TWinControl::Dispatch(m);
}

// The code comes from the low word and, for scPosition and scTrack, the position from the high
// word. TScrollCode values must therefore match the SB_ codes the part sends. Example: position
// 95, LargeChange 10 and scPageDown give 105, clamped to 100.
void TScrollBar::CNScroll(TMessage& m) {
    auto code = TScrollCode(LoWordSigned(m.WParam));
    int pos = position_;
    switch (code) {
        case scLineUp: pos -= smallChange_; break;
        case scLineDown: pos += smallChange_; break;
        case scPageUp: pos -= largeChange_; break;
        case scPageDown: pos += largeChange_; break;
        case scPosition: case scTrack: pos = HiWordSigned(m.WParam); break;
        case scTop: pos = min_; break;
        case scBottom: pos = max_; break;
        case scEndScroll: break;
    }
    pos = std::clamp(pos, min_, max_);
    Scroll(code, pos);
    SetPosition(pos);
}

// Arrow and page keys go through the same scroll path as mouse clicks, each followed by
// SB_ENDSCROLL.
void TScrollBar::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
        case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: part_.MouseDown(MousePoint(m)); return;
        case WM_MOUSEMOVE: part_.MouseMove(MousePoint(m)); return;
        case WM_LBUTTONUP: part_.MouseUp(MousePoint(m)); return;
        case WM_KEYDOWN: {
            int code;
            switch (m.WParam) {
                case VK_LEFT: case VK_UP: code = SB_LINEUP; break;
                case VK_RIGHT: case VK_DOWN: code = SB_LINEDOWN; break;
                case VK_PRIOR: code = SB_PAGEUP; break;
                case VK_NEXT: code = SB_PAGEDOWN; break;
                case VK_HOME: code = SB_TOP; break;
                case VK_END: code = SB_BOTTOM; break;
                default: return;
            }
            Perform(part_.Message(), ScrollWParam(code, position_));
            Perform(part_.Message(), ScrollWParam(SB_ENDSCROLL, position_));
            return;
        }
        case WM_MOUSEWHEEL: {
            // One line per whole WHEEL_DELTA, so a partial delta of 60 scrolls nothing. A positive
            // delta scrolls up.
            int notches = HiWordSigned(m.WParam) / WHEEL_DELTA;
            for (int i = 0; i < std::abs(notches); ++i)
                Perform(part_.Message(), ScrollWParam(notches > 0 ? SB_LINEUP : SB_LINEDOWN, position_));
            m.Result = 1;
            return;
        }
        default: TWinControl::DefaultHandler(m);
    }
}

// The focus frame sits 2 pixels inside the thumb and is left out when there is no thumb.
void TScrollBar::WMPaint(TMessage& m) {
    auto* canvas = reinterpret_cast<TCanvas*>(m.WParam);
    if (!canvas) return;
    part_.Paint(canvas, Point(0, 0), Enabled(), !Ctl3D());
    if (Focused() && !part_.ThumbRect().IsEmpty()) DrawFocusRect(canvas, Inflate(part_.ThumbRect(), -2));
}

// The part is placed again before the base class handles the new size.
void TScrollBar::WMSize(TMessage& m) {
    UpdatePart();
    TWinControl::WMSize(m);
}

void TScrollBar::CMCtl3DChanged(TMessage& m) {
    Invalidate();
    TWinControl::CMCtl3DChanged(m);
}

// ---- published properties --------------------------------------------------------------------

namespace {

using namespace publishing;

// Fields to type into or pick from are white, not of their parent's colour, and Tab stops at them.
template <class C>
TClassBuilder<C> FieldDefaults(TClassBuilder<C> builder) {
    // Edit boxes, lists and combo boxes default to clWindow. IsColorStored decides whether the
    // colour is saved.
    return builder.DeclareColor("Color", &C::Color, &C::SetColor, Default(clWindow), Stored(&C::IsColorStored))
        .Declare("ParentColor", &C::ParentColor, &C::SetParentColor, Default(false))
        .Declare("TabStop", &C::TabStop, &C::SetTabStop, Default(true));
}

// The chain runs once at static initialisation; a false result stops the later registrations. Enum
// names are listed in the order of their enumerators. TComboBox publishes the shared groups except
// mouse events, and TScrollBar publishes the look group's names by hand, without Font, ParentFont
// and Color.
const bool registeredStdCtrls =
    RegisterEnum<TTextLayout>({"tlTop", "tlCenter", "tlBottom"}) &&
    RegisterEnum<TEllipsisPosition>({"epNone", "epPathEllipsis", "epEndEllipsis"}) &&
    RegisterEnum<TEditCharCase>({"ecNormal", "ecUpperCase", "ecLowerCase"}) &&
    RegisterEnum<TScrollStyle>({"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}) &&
    RegisterEnum<TCheckBoxState>({"cbUnchecked", "cbChecked", "cbGrayed"}) &&
    RegisterEnum<TComboBoxStyle>({"csDropDown", "csSimple", "csDropDownList"}) &&
    RegisterEnum<TScrollBarKind>({"sbHorizontal", "sbVertical"}) &&
    RegisterEnum<TStaticBorderStyle>({"sbsNone", "sbsSingle", "sbsSunken"}) &&
    RegisterClass<TCustomLabel, TGraphicControl>().Done() &&
    RegisterClass<TLabel, TCustomLabel>("Standard")
        .Publish(Look).Publish(DragDock).Publish(MouseEvents)
        .Publish({"Align", "Color", "ParentColor", "OnClick", "OnDblClick"})
        .Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, Default(taLeftJustify))
        .Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, Default(true))
        .Property("Caption", &TLabel::Caption, &TLabel::SetCaption, Default(String()))
        .Property("EllipsisPosition", &TLabel::EllipsisPosition, &TLabel::SetEllipsisPosition, Default(epNone))
        .Property("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
        .Property("Layout", &TLabel::Layout, &TLabel::SetLayout, Default(tlTop))
        .Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, Default(true))
        .Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, Default(false))
        .Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, Default(false))
        .Done() &&
    RegisterClass<TStaticText, TWinControl>("Additional")
        .Publish(Look).Publish(DragDock).Publish(MouseEvents)
        .Publish({"Align", "Color", "ParentColor", "TabStop", "OnClick", "OnDblClick"})
        .Property("Alignment", &TStaticText::Alignment, &TStaticText::SetAlignment, Default(taLeftJustify))
        .Property("AutoSize", &TStaticText::AutoSize, &TStaticText::SetAutoSize, Default(true))
        .Property("BorderStyle", &TStaticText::BorderStyle, &TStaticText::SetBorderStyle, Default(sbsNone))
        .Property("Caption", &TStaticText::Caption, &TStaticText::SetCaption, Default(String()))
        .Property("FocusControl", &TStaticText::FocusControl, &TStaticText::SetFocusControl)
        .Property("ShowAccelChar", &TStaticText::ShowAccelChar, &TStaticText::SetShowAccelChar, Default(true))
        .Done() &&
    RegisterClass<TButtonControl, TWinControl>().Done() &&
    RegisterClass<TButton, TButtonControl>("Standard")
        .Publish(Look).Publish(DragDock).Publish(MouseEvents).Publish(KeyEvents).Publish({"OnClick"})
        .Property("Cancel", &TButton::Cancel, &TButton::SetCancel, Default(false))
        .Property("Caption", &TButton::Caption, &TButton::SetCaption, Default(String()))
        .Property("Default", &TButton::Default, &TButton::SetDefault, Default(false))
        .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, Default(mrNone))
        .Property("TabStop", &TButton::TabStop, &TButton::SetTabStop, Default(true))
        .Done() &&
    RegisterClass<TCustomCheckBox, TButtonControl>()
        .Declare("TabStop", &TCustomCheckBox::TabStop, &TCustomCheckBox::SetTabStop, Default(true))
        .Done() &&
    RegisterClass<TCheckBox, TCustomCheckBox>("Standard")
        .Publish(Look).Publish(DragDock).Publish(MouseEvents).Publish(KeyEvents)
        .Publish({"Color", "ParentColor", "Ctl3D", "ParentCtl3D", "TabStop", "OnClick"})
        .Property("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, Default(taRightJustify))
        .Property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, Default(false))
        .Property("Caption", &TCheckBox::Caption, &TCheckBox::SetCaption, Default(String()))
        .Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, Default(false))
        .Property("State", &TCheckBox::State, &TCheckBox::SetState, Default(cbUnchecked))
        .Done() &&
    RegisterClass<TRadioButton, TButtonControl>("Standard")
        .Publish(Look).Publish(DragDock).Publish(MouseEvents).Publish(KeyEvents)
        .Publish({"Color", "ParentColor", "Ctl3D", "ParentCtl3D", "TabStop", "OnClick", "OnDblClick"})
        .Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, Default(taRightJustify))
        .Property("Caption", &TRadioButton::Caption, &TRadioButton::SetCaption, Default(String()))
        .Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, Default(false))
        .Done() &&
    FieldDefaults(RegisterClass<TCustomEdit, TWinControl>()).Done() &&
    PublishField(PublishEditProperties(RegisterClass<TEdit, TCustomEdit>("Standard")))
        .Property("Text", &TEdit::Text, &TEdit::SetText, Default(String()))
        .Done() &&
    RegisterClass<TCustomMemo, TCustomEdit>().Done() &&
    PublishField(RegisterClass<TMemo, TCustomMemo>("Standard"))
        .Publish({"Align"})
        .Property("Alignment", &TMemo::Alignment, &TMemo::SetAlignment, Default(taLeftJustify))
        .Property("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle, Default(bsSingle))
        .Property("HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection, Default(true))
        .Property("Lines", &TMemo::Lines, &TMemo::SetLines)
        .Property("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength, Default(0))
        .Property("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, Default(false))
        .Property("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, Default(ssNone))
        .Property("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, Default(true))
        .Property("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, Default(false))
        .Property("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, Default(true))
        .Property("OnChange", &TMemo::OnChange, &TMemo::SetOnChange)
        .Done() &&
    FieldDefaults(RegisterClass<TCustomListBox, TWinControl>()).Done() &&
    PublishField(RegisterClass<TListBox, TCustomListBox>("Standard"))
        .Publish({"Align"})
        .Property("BorderStyle", &TListBox::BorderStyle, &TListBox::SetBorderStyle, Default(bsSingle))
        .Property("Columns", &TListBox::Columns, &TListBox::SetColumns, Default(0))
        .Property("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect, Default(true))
        .Property("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight, Default(13))
        .Property("Items", &TListBox::Items, &TListBox::SetItems)
        .Property("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, Default(false))
        .Property("Sorted", &TListBox::Sorted, &TListBox::SetSorted, Default(false))
        .Done() &&
    FieldDefaults(RegisterClass<TCustomComboBox, TWinControl>()).Done() &&
    RegisterClass<TComboBox, TCustomComboBox>("Standard")
        .Publish(Look).Publish(DragDock).Publish(KeyEvents).Publish(Field).Publish({"OnClick", "OnDblClick"})
        .Property("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, Default(8))
        .Property("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight, Default(13))
        .Property("Items", &TComboBox::Items, &TComboBox::SetItems)
        .Property("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength, Default(0))
        .Property("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, Default(false))
        .Property("Style", &TComboBox::Style, &TComboBox::SetStyle, Default(csDropDown))
        .Property("Text", &TComboBox::Text, &TComboBox::SetText, Default(String()))
        .Property("OnChange", &TComboBox::OnChange, &TComboBox::SetOnChange)
        .Property("OnDropDown", &TComboBox::OnDropDown, &TComboBox::SetOnDropDown)
        .Done() &&
    RegisterClass<TScrollBar, TWinControl>("Standard")
        .Publish({"Align", "Anchors", "BiDiMode", "Constraints", "Enabled", "ParentBiDiMode", "ParentShowHint", "ShowHint",
                  "Visible", "Ctl3D", "ParentCtl3D"})
        .Publish(DragDock).Publish(KeyEvents)
        .Property("Kind", &TScrollBar::Kind, &TScrollBar::SetKind, Default(sbHorizontal))
        .Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange, Default(1))
        .Property("Max", &TScrollBar::Max, &TScrollBar::SetMax, Default(100))
        .Property("Min", &TScrollBar::Min, &TScrollBar::SetMin, Default(0))
        .Property("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize, Default(0))
        .Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition, Default(0))
        .Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange, Default(1))
        .Property("TabStop", &TScrollBar::TabStop, &TScrollBar::SetTabStop, Default(true))
        .Property("OnChange", &TScrollBar::OnChange, &TScrollBar::SetOnChange)
        .Property("OnScroll", &TScrollBar::OnScroll, &TScrollBar::SetOnScroll)
        .Done();

}  // namespace
