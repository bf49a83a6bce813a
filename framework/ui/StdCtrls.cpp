// The standard controls: labels, static text, buttons, edits, memos, list and combo boxes, scroll bars.
#include "ui/StdCtrls.h"

#include <algorithm>
#include <cstring>
#include "ui/Backend.h"
#include "ui/Dialogs.h"
#include "ui/ExtCtrls.h"
#include "ui/Look.h"
#include "ui/Menus.h"
#include "ui/WindowManager.h"

namespace {

void Fill(TCanvas* canvas, const TRect& r, TColor color) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(r);
}

TRect Inflate(const TRect& r, int d) { return Rect(r.Left - d, r.Top - d, r.Right + d, r.Bottom + d); }

// A canvas for measuring text in a font, without a surface.
TCanvas& Measure(TFont* font) {
    static TCanvas canvas;
    canvas.Font()->Assign(font);
    return canvas;
}

int FontHeight(TFont* font) { return Measure(font).TextHeight("Wg"); }

intptr_t ScrollWParam(int code, int pos) { return intptr_t(uint32_t(uint16_t(code)) | (uint32_t(uint16_t(pos)) << 16)); }

TShiftState KeyShift(intptr_t keys) { return KeyDataToShiftState(keys); }

TPoint MousePoint(const TMessage& m) { return {LoWordSigned(m.LParam), HiWordSigned(m.LParam)}; }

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

bool IsAccel(uint16_t key, const String& caption) {
    char c = AccelChar(caption);
    return c != 0 && AnsiUpperCase(String(1, c)) == AnsiUpperCase(String(1, char(key)));
}

// ---- TScrollBarPart --------------------------------------------------------------------------

TScrollBarPart::TScrollBarPart(TControl* owner, bool vertical, uint32_t message)
    : owner_(owner), vertical_(vertical), message_(message) {}

bool TScrollBarPart::SetRange(int min, int max, int page) {
    max = std::max(max, min);
    page = std::clamp(page, 0, max - min + 1);
    bool changed = min != min_ || max != max_ || page != page_;
    min_ = min, max_ = max, page_ = page;
    return SetPosition(pos_) || changed;
}

int TScrollBarPart::MaxPosition() const { return page_ > 0 ? std::max(min_, max_ - page_ + 1) : max_; }

bool TScrollBarPart::SetPosition(int pos) {
    pos = std::clamp(pos, min_, MaxPosition());
    if (pos == pos_) return false;
    pos_ = pos;
    return true;
}

int TScrollBarPart::Length() const { return vertical_ ? bounds_.Height() : bounds_.Width(); }

namespace {
int ArrowLength(const TRect& r, bool vertical) {
    int breadth = vertical ? r.Width() : r.Height();
    int length = vertical ? r.Height() : r.Width();
    return std::min(breadth, length / 2);
}
}  // namespace

int TScrollBarPart::ThumbLength() const {
    int track = Length() - 2 * ArrowLength(bounds_, vertical_);
    if (MaxPosition() <= min_ || track < 8) return 0;
    int breadth = vertical_ ? bounds_.Width() : bounds_.Height();
    int length = page_ > 0 ? track * page_ / (max_ - min_ + 1) : breadth;
    return std::clamp(length, 8, track);
}

int TScrollBarPart::ThumbOffset(int pos) const {
    int arrow = ArrowLength(bounds_, vertical_);
    int room = Length() - 2 * arrow - ThumbLength();
    int span = MaxPosition() - min_;
    return arrow + (span > 0 ? room * (pos - min_) / span : 0);
}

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

TScrollBarPart::Part TScrollBarPart::PartAt(TPoint p) const {
    if (!bounds_.Contains(p)) return None;
    for (Part part : {LineUp, LineDown, Thumb, PageUp, PageDown})
        if (PartRect(part).Contains(p)) return part;
    return None;
}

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

void TScrollBarPart::Send(int code, int pos) { owner_->Perform(message_, ScrollWParam(code, pos), 0); }

void TScrollBarPart::SendPartCode() {
    static const int codes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    Send(codes[pressed_], pos_);
}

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
    if (!repeat_) {
        repeat_ = new TTimer(owner_);
        repeat_->SetOnTimer([this](TObject*) { Repeat(); });
    }
    repeat_->SetInterval(400);
    repeat_->SetEnabled(true);
    return true;
}

void TScrollBarPart::Repeat() {
    repeat_->SetInterval(50);
    if (hot_ && pressed_ != None && pressed_ != Thumb) SendPartCode();
}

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
    int pos = room > 0 ? min_ + (along * span + room / 2) / room : min_;
    pos = std::clamp(pos, min_, MaxPosition());
    if (pos == trackPos_) return;
    trackPos_ = pos;
    owner_->Invalidate();
    Send(SB_THUMBTRACK, pos);
}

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

TRect TWindowScrollBars::Shrink(const TRect& inner) const {
    TRect r = inner;
    if (VertShown) r.Right = std::max(r.Left, r.Right - kScrollBarSize);
    if (HorzShown) r.Bottom = std::max(r.Top, r.Bottom - kScrollBarSize);
    return r;
}

void TWindowScrollBars::Place(const TRect& inner) {
    TRect client = Shrink(inner);
    Vert.SetBounds(VertShown ? Rect(client.Right, inner.Top, inner.Right, client.Bottom) : TRect{});
    Horz.SetBounds(HorzShown ? Rect(inner.Left, client.Bottom, client.Right, inner.Bottom) : TRect{});
}

void TWindowScrollBars::Paint(TCanvas* canvas, TPoint offset, bool enabled, bool flat) {
    Vert.Paint(canvas, offset, enabled, flat);
    Horz.Paint(canvas, offset, enabled, flat);
    if (VertShown && HorzShown) {
        TRect corner = Rect(Vert.Bounds().Left, Horz.Bounds().Top, Vert.Bounds().Right, Horz.Bounds().Bottom);
        Fill(canvas, OffsetRect(corner, offset.X, offset.Y), clBtnFace);
    }
}

bool TWindowScrollBars::MouseDown(TPoint p) { return Vert.MouseDown(p) || Horz.MouseDown(p); }

bool TWindowScrollBars::MouseMove(TPoint p) {
    for (TScrollBarPart* bar : {&Vert, &Horz})
        if (bar->Tracking()) {
            bar->MouseMove(p);
            return true;
        }
    return false;
}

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
    controlStyle_ += TControlStyle{csOpaque, csReplicatable};
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}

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

void TCustomLabel::SetShowAccelChar(bool v) {
    if (v == showAccelChar_) return;
    showAccelChar_ = v;
    Invalidate();
    AdjustBounds();
}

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

void TCustomLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control) control->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

unsigned TCustomLabel::TextFlags() const {
    static const unsigned aligned[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return DT_EXPANDTABS | aligned[alignment_] | (wordWrap_ ? DT_WORDBREAK : 0) | (showAccelChar_ ? 0 : DT_NOPREFIX);
}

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

void TCustomLabel::AdjustBounds() {
    if (!autoSize_ || ComponentState().Contains(csLoading)) return;
    TRect r = ClientRect();
    DoDrawText(r, TextFlags() | DT_CALCRECT);
    int x = Left();
    if (alignment_ == taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::Dispatch(TMessage& m) {
    if (m.Msg == CM_DIALOGCHAR) return CMDialogChar(m);
    TGraphicControl::Dispatch(m);
}

void TCustomLabel::CMTextChanged(TMessage& m) {
    TGraphicControl::CMTextChanged(m);
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& m) {
    TGraphicControl::CMFontChanged(m);
    AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& m) { FocusByAccelerator(m, this, focusControl_, showAccelChar_); }

// ---- TStaticText -----------------------------------------------------------------------------

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) {
    controlStyle_ += TControlStyle{csOpaque, csReplicatable};
    SetBounds(0, 0, 65, 17);
}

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

void TStaticText::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    static const DWORD aligned[] = {SS_LEFT, SS_RIGHT, SS_CENTER};
    params.Style |= aligned[alignment_];
    if (!showAccelChar_) params.Style |= SS_NOPREFIX;
    if (borderStyle_ == sbsSingle) params.Style |= WS_BORDER;
    if (borderStyle_ == sbsSunken) params.Style |= SS_SUNKEN;
}

int TStaticText::FrameWidth() const { return borderStyle_ == sbsNone ? 0 : 1; }

void TStaticText::PaintNonClient(TCanvas* canvas) {
    TRect r = Rect(0, 0, Width(), Height());
    if (borderStyle_ == sbsSingle) DrawFlatFrame(canvas, r);
    else if (borderStyle_ == sbsSunken) DrawEdge3D(canvas, r, edSunkenOuter);
}

unsigned TStaticText::TextFlags() const {
    static const unsigned aligned[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return DT_EXPANDTABS | DT_WORDBREAK | aligned[alignment_] | (showAccelChar_ ? 0 : DT_NOPREFIX);
}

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

void TButtonControl::SetPressed(bool v) {
    if (v == pressed_) return;
    pressed_ = v;
    Invalidate();
}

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
        case BM_SETCHECK:
            DisableClicks();
            SetChecked(m.WParam != 0);
            EnableClicks();
            return;
        case BM_CLICK: Activate(); return;
        default: TWinControl::DefaultHandler(m);
    }
}

void TButtonControl::CMEnabledChanged(TMessage& m) {
    mouseDown_ = spaceDown_ = false;
    pressed_ = false;
    TWinControl::CMEnabledChanged(m);
}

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
        TRect focus = Rect(text.Left - 1, text.Top, std::min(text.Left + measured.Width() + 1, text.Right), text.Bottom);
        DrawFocusRect(canvas, IntersectRect(focus, r));
    }
}

// ---- TButton ---------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TButton::SetDefault(bool v) {
    if (v == default_) return;
    default_ = v;
    Invalidate();
}

void TButton::Click() {
    if (TCustomForm* form = GetParentForm(); form && modalResult_ != mrNone) form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::CreateParams(TCreateParams& params) {
    TButtonControl::CreateParams(params);
    params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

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
    bool wanted = (m.WParam == VK_RETURN && IsActive()) || (m.WParam == VK_ESCAPE && cancel_);
    if (wanted && KeyShift(m.LParam).Empty() && CanFocus()) {
        m.Result = 1;
        Click();
    }
}

void TButton::CMDialogChar(TMessage& m) {
    if (IsAccel(uint16_t(m.WParam), Caption()) && CanFocus()) {
        m.Result = 1;
        Click();
    }
}

// ---- TCustomCheckBox -------------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

void TCustomCheckBox::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    RecreateWnd();
    Invalidate();
}

void TCustomCheckBox::SetState(TCheckBoxState s) {
    if (s == state_) return;
    state_ = s;
    Invalidate();
    if (!ClicksDisabled()) Click();
}

void TCustomCheckBox::Toggle() {
    switch (state_) {
        case cbUnchecked: SetState(cbChecked); break;
        case cbChecked: SetState(allowGrayed_ ? cbGrayed : cbUnchecked); break;
        case cbGrayed: SetState(cbUnchecked); break;
    }
}

void TCustomCheckBox::CreateParams(TCreateParams& params) {
    TButtonControl::CreateParams(params);
    params.Style |= BS_3STATE;
    if (alignment_ == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::WMPaint(TMessage& m) {
    if (auto* canvas = reinterpret_cast<TCanvas*>(m.WParam))
        PaintCheckCaption(canvas, false, state_ == cbChecked, state_ == cbGrayed);
}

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

void TRadioButton::WMGetDlgCode(TMessage& m) { m.Result = DLGC_WANTARROWS; }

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

// ---- TCustomEdit -----------------------------------------------------------------------------

namespace {

bool IsLineBreakAt(const String& s, int pos) { return pos < int(s.size()) && (s[size_t(pos)] == '\r' || s[size_t(pos)] == '\n'); }

int BreakLength(const String& s, int pos) {
    if (!IsLineBreakAt(s, pos)) return 0;
    return s.compare(size_t(pos), 2, "\r\n") == 0 ? 2 : 1;
}

// The lines of a text between its line breaks (CR LF, or a lone CR or LF).
std::vector<std::pair<int, int>> HardLines(const String& text) {
    std::vector<std::pair<int, int>> lines;
    int start = 0, n = int(text.size());
    for (int i = 0; i < n;) {
        if (int b = BreakLength(text, i)) {
            lines.push_back({start, i - start});
            i += b;
            start = i;
        } else {
            ++i;
        }
    }
    lines.push_back({start, n - start});
    return lines;
}

bool IsWordChar(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner), bars_(this), canvas_(new TControlCanvas(this)) {
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    controlStyle_ += csFixedHeight;
}

TCustomEdit::~TCustomEdit() { delete canvas_; }

void TCustomEdit::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    AdjustHeight();
    RecreateWnd();
    Invalidate();
}

void TCustomEdit::SetCharCase(TEditCharCase c) {
    if (c == charCase_) return;
    charCase_ = c;
    RecreateWnd();
    if (c == ecUpperCase) SetText(AnsiUpperCase(text_));
    else if (c == ecLowerCase) SetText(AnsiLowerCase(text_));
}

void TCustomEdit::SetHideSelection(bool v) {
    if (v == hideSelection_) return;
    hideSelection_ = v;
    Invalidate();
}

void TCustomEdit::SetMaxLength(int v) {
    maxLength_ = std::max(v, 0);
    Perform(EM_LIMITTEXT, maxLength_);
}

bool TCustomEdit::Modified() const { return const_cast<TCustomEdit*>(this)->Perform(EM_GETMODIFY) != 0; }
void TCustomEdit::SetModified(bool v) { Perform(EM_SETMODIFY, v); }

void TCustomEdit::SetPasswordChar(char c) {
    if (c == passwordChar_) return;
    passwordChar_ = c;
    Perform(EM_SETPASSWORDCHAR, (unsigned char)c);
}

void TCustomEdit::SetReadOnly(bool v) {
    if (v == readOnly_) return;
    Perform(EM_SETREADONLY, v);
}

int TCustomEdit::SelStart() const {
    int start = 0, end = 0;
    const_cast<TCustomEdit*>(this)->Perform(EM_GETSEL, intptr_t(&start), intptr_t(&end));
    return start;
}

int TCustomEdit::SelLength() const {
    int start = 0, end = 0;
    const_cast<TCustomEdit*>(this)->Perform(EM_GETSEL, intptr_t(&start), intptr_t(&end));
    return end - start;
}

void TCustomEdit::SetSelStart(int v) { Perform(EM_SETSEL, v, v); }
void TCustomEdit::SetSelLength(int v) {
    int start = SelStart();
    Perform(EM_SETSEL, start, start + v);
}

String TCustomEdit::SelText() const { return text_.substr(size_t(SelStart()), size_t(SelLength())); }
void TCustomEdit::SetSelText(const String& s) { Perform(EM_REPLACESEL, 0, intptr_t(s.c_str())); }
void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }
bool TCustomEdit::CanUndo() const { return const_cast<TCustomEdit*>(this)->Perform(EM_CANUNDO) != 0; }
void TCustomEdit::ClearUndo() { Perform(EM_EMPTYUNDOBUFFER); }

void TCustomEdit::Change() {
    if (onChange_) onChange_(this);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (borderStyle_ == bsSingle) {
        if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
        else params.Style |= WS_BORDER;
    }
    if (readOnly_) params.Style |= ES_READONLY;
    if (passwordChar_) params.Style |= ES_PASSWORD;
    if (charCase_ == ecUpperCase) params.Style |= ES_UPPERCASE;
    if (charCase_ == ecLowerCase) params.Style |= ES_LOWERCASE;
    if (!hideSelection_) params.Style |= ES_NOHIDESEL;
}

void TCustomEdit::CreateWnd() {
    TWinControl::CreateWnd();
    AdjustHeight();
    UpdateScrollBars();
}

DWORD TCustomEdit::StyleBits() const {
    if (HandleAllocated()) return WindowStyle();
    TCreateParams params;
    const_cast<TCustomEdit*>(this)->CreateParams(params);
    return params.Style;
}

bool TCustomEdit::Multiline() const { return StyleBits() & ES_MULTILINE; }

void TCustomEdit::TextChanged() {
    SetWindowText(TControl::GetText());
    TWinControl::TextChanged();
}

void TCustomEdit::SetWindowText(const String& s) {
    text_ = s;
    anchor_ = caret_ = 0;
    scrollX_ = topLine_ = 0;
    modified_ = canUndo_ = false;
    goalX_ = -1;
    UpdateScrollBars();
    Invalidate();
    Change();
}

int TCustomEdit::FrameWidth() const {
    if (borderStyle_ != bsSingle) return 0;
    return Ctl3D() ? 2 : 1;
}

TRect TCustomEdit::ClientRect() const { return bars_.Shrink(TWinControl::ClientRect()); }

void TCustomEdit::PaintNonClient(TCanvas* canvas) {
    TWinControl::PaintNonClient(canvas);
    bars_.Paint(canvas, Point(FrameWidth(), FrameWidth()), Enabled(), !Ctl3D());
}

void TCustomEdit::AdjustHeight() {
    if (!autoSize_ || borderStyle_ != bsSingle || Multiline()) return;
    SetHeight(FontHeight(Font()) + (Ctl3D() ? 8 : 6));
}

TCanvas* TCustomEdit::MeasureCanvas() { return &Measure(Font()); }

char TCustomEdit::ShownPasswordChar() const {
    if (passwordChar_) return passwordChar_;
    return (StyleBits() & ES_PASSWORD) ? '*' : 0;
}

String TCustomEdit::Shown(int start, int length) const {
    if (char c = ShownPasswordChar()) return String(size_t(length), c);
    return text_.substr(size_t(start), size_t(length));
}

TRect TCustomEdit::TextArea() const {
    TRect r = ClientRect();
    return Rect(r.Left + 1, r.Top + 1, std::max(r.Left + 1, r.Right - 1), r.Bottom);
}

int TCustomEdit::LineHeight() { return std::max(1, MeasureCanvas()->TextHeight("Wg")); }

int TCustomEdit::VisibleLines() { return std::max(1, TextArea().Height() / LineHeight()); }

std::vector<TCustomEdit::VisualLine> TCustomEdit::VisualLines() {
    std::vector<VisualLine> lines;
    if (!Multiline()) {
        lines.push_back({0, int(text_.size())});
        return lines;
    }
    bool wrap = !(StyleBits() & ES_AUTOHSCROLL);
    int width = TextArea().Width();
    TCanvas* canvas = MeasureCanvas();
    for (auto [start, length] : HardLines(text_)) {
        int pos = start, end = start + length;
        while (wrap && canvas->TextWidth(Shown(pos, end - pos)) > width) {
            // The longest part that fits, broken after a space where there is one.
            int fit = pos, w = 0;
            while (fit < end && (w += canvas->TextWidth(Shown(fit, 1))) <= width) ++fit;
            int brk = fit;
            while (brk < end && text_[size_t(brk)] == ' ') ++brk;
            if (brk == fit) {
                brk = fit;
                while (brk > pos && text_[size_t(brk - 1)] != ' ') --brk;
                if (brk == pos) brk = std::max(fit, pos + 1);
            }
            if (brk >= end) break;
            lines.push_back({pos, brk - pos});
            pos = brk;
        }
        lines.push_back({pos, end - pos});
    }
    return lines;
}

int TCustomEdit::LineOf(const std::vector<VisualLine>& lines, int pos) const {
    int i = 0;
    while (i + 1 < int(lines.size()) && lines[size_t(i + 1)].start <= pos) ++i;
    return i;
}

int TCustomEdit::LineX(const VisualLine& line) {
    TRect area = TextArea();
    int width = MeasureCanvas()->TextWidth(Shown(line.start, line.length));
    DWORD style = StyleBits();
    int free = std::max(0, area.Width() - width);
    int offset = (style & ES_RIGHT) ? free : (style & ES_CENTER) ? free / 2 : 0;
    return area.Left + offset - scrollX_;
}

int TCustomEdit::CaretX(const VisualLine& line, int pos) {
    return LineX(line) + MeasureCanvas()->TextWidth(Shown(line.start, std::max(0, pos - line.start)));
}

int TCustomEdit::PosAtX(const VisualLine& line, int x) {
    TCanvas* canvas = MeasureCanvas();
    int left = LineX(line);
    int end = line.start + line.length;
    for (int pos = line.start; pos < end; ++pos) {
        int w = canvas->TextWidth(Shown(pos, 1));
        if (x < left + w / 2) return pos;
        left += w;
    }
    return end;
}

int TCustomEdit::PosAt(TPoint p) {
    std::vector<VisualLine> lines = VisualLines();
    int row = (p.Y - TextArea().Top) / LineHeight();
    if (p.Y < TextArea().Top) row = -1;
    int index = std::clamp(topLine_ + row, 0, int(lines.size()) - 1);
    return PosAtX(lines[size_t(index)], p.X);
}

void TCustomEdit::SetSel(int anchor, int caret) {
    int n = int(text_.size());
    anchor = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
    // A selection never splits a line break.
    if (caret > 0 && caret < n && text_[size_t(caret - 1)] == '\r' && text_[size_t(caret)] == '\n') ++caret;
    if (anchor == anchor_ && caret == caret_) return;
    anchor_ = anchor, caret_ = caret;
    ScrollCaretIntoView();
    Invalidate();
}

void TCustomEdit::MoveCaret(int pos, bool extend) { SetSel(extend ? anchor_ : pos, pos); }

void TCustomEdit::ScrollCaretIntoView() {
    if (!HandleAllocated()) return;
    std::vector<VisualLine> lines = VisualLines();
    int line = LineOf(lines, caret_);
    int rows = VisibleLines();
    int oldTop = topLine_, oldX = scrollX_;
    if (line < topLine_) topLine_ = line;
    else if (line >= topLine_ + rows) topLine_ = line - rows + 1;
    topLine_ = std::clamp(topLine_, 0, std::max(0, int(lines.size()) - 1));
    TRect area = TextArea();
    int x = CaretX(lines[size_t(line)], caret_);
    if (x < area.Left) scrollX_ -= area.Left - x;
    else if (x >= area.Right) scrollX_ += x - area.Right + 1;
    // No empty space past the end of the text on the right.
    int widest = 0;
    for (const VisualLine& l : lines) widest = std::max(widest, MeasureCanvas()->TextWidth(Shown(l.start, l.length)));
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, widest - area.Width() + 1));
    if (topLine_ != oldTop || scrollX_ != oldX) {
        UpdateScrollBars();
        Invalidate();
    }
}

void TCustomEdit::UpdateScrollBars() {
    DWORD style = StyleBits();
    bool multiline = style & ES_MULTILINE;
    bool vert = multiline && (style & WS_VSCROLL), horz = multiline && (style & WS_HSCROLL);
    if (vert != bars_.VertShown || horz != bars_.HorzShown) {
        bars_.VertShown = vert, bars_.HorzShown = horz;
        Invalidate();
    }
    bars_.Place(TWinControl::ClientRect());
    if (!vert && !horz) return;
    std::vector<VisualLine> lines = VisualLines();
    int widest = 0;
    for (const VisualLine& l : lines) widest = std::max(widest, MeasureCanvas()->TextWidth(Shown(l.start, l.length)));
    bars_.Vert.SetRange(0, int(lines.size()) - 1, VisibleLines());
    bars_.Vert.SetPosition(topLine_);
    bars_.Horz.SetRange(0, widest, TextArea().Width());
    bars_.Horz.SetPosition(scrollX_);
}

bool TCustomEdit::ReplaceSelection(String s, bool byUser) {
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    if (byUser) {
        if (readOnly_) return false;
        DWORD style = StyleBits();
        if (style & ES_UPPERCASE) s = AnsiUpperCase(s);
        if (style & ES_LOWERCASE) s = AnsiLowerCase(s);
        if (!(style & ES_MULTILINE)) {
            size_t brk = s.find_first_of("\r\n");
            if (brk != String::npos) s.resize(brk);
        }
        if (maxLength_ > 0) {
            int room = maxLength_ - (int(text_.size()) - (b - a));
            if (room < int(s.size())) {
                if (room <= 0 && !s.empty()) {
                    MessageBeep(0);
                    return false;
                }
                s.resize(size_t(std::max(room, 0)));
            }
        }
        if (s.empty() && a == b) return false;
        undoText_ = text_, undoAnchor_ = anchor_, undoCaret_ = caret_;
        canUndo_ = true;
    }
    text_.replace(size_t(a), size_t(b - a), s);
    anchor_ = caret_ = a + int(s.size());
    modified_ = true;
    goalX_ = -1;
    UpdateScrollBars();
    ScrollCaretIntoView();
    Invalidate();
    Change();
    return true;
}

void TCustomEdit::TypeChar(char c) {
    if (c == 8) {
        if (anchor_ == caret_ && caret_ > 0) {
            int back = caret_ >= 2 && text_.compare(size_t(caret_ - 2), 2, "\r\n") == 0 ? 2 : 1;
            SetSel(caret_, caret_ - back);
        }
        ReplaceSelection("", true);
        return;
    }
    if (c == '\r' || c == '\n') {
        if (Multiline()) ReplaceSelection("\r\n", true);
        return;
    }
    if (c == '\t') {
        if (Multiline()) ReplaceSelection("\t", true);
        return;
    }
    if ((unsigned char)c < 32) return;
    ReplaceSelection(String(1, c), true);
}

int TCustomEdit::WordStart(int pos) const {
    while (pos > 0 && !IsWordChar(text_[size_t(pos - 1)])) --pos;
    while (pos > 0 && IsWordChar(text_[size_t(pos - 1)])) --pos;
    return pos;
}

int TCustomEdit::WordEnd(int pos) const {
    int n = int(text_.size());
    while (pos < n && IsWordChar(text_[size_t(pos)])) ++pos;
    while (pos < n && !IsWordChar(text_[size_t(pos)])) ++pos;
    return pos;
}

void TCustomEdit::KeyDownNative(uint16_t key, TShiftState shift) {
    bool extend = shift.Contains(ssShift), ctrl = shift.Contains(ssCtrl);
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    std::vector<VisualLine> lines = VisualLines();
    int line = LineOf(lines, caret_);
    const VisualLine& here = lines[size_t(line)];
    auto toLine = [&](int target) {
        target = std::clamp(target, 0, int(lines.size()) - 1);
        if (goalX_ < 0) goalX_ = CaretX(here, caret_);
        int keep = goalX_;
        MoveCaret(PosAtX(lines[size_t(target)], keep), extend);
        goalX_ = keep;
    };
    if (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT) goalX_ = -1;
    switch (key) {
        case VK_LEFT:
            if (!extend && a != b) return SetSel(a, a);
            if (ctrl) return MoveCaret(WordStart(caret_), extend);
            return MoveCaret(caret_ >= 2 && text_.compare(size_t(caret_ - 2), 2, "\r\n") == 0 ? caret_ - 2 : caret_ - 1,
                             extend);
        case VK_RIGHT:
            if (!extend && a != b) return SetSel(b, b);
            if (ctrl) return MoveCaret(WordEnd(caret_), extend);
            return MoveCaret(caret_ + std::max(1, BreakLength(text_, caret_)), extend);
        case VK_HOME: return MoveCaret(ctrl ? 0 : here.start, extend);
        case VK_END: {
            if (ctrl) return MoveCaret(int(text_.size()), extend);
            int end = here.start + here.length;
            // A wrapped line ends before its last space, which the next line's start would otherwise take.
            bool wrapped = line + 1 < int(lines.size()) && lines[size_t(line + 1)].start == end;
            return MoveCaret(wrapped && end > here.start ? end - 1 : end, extend);
        }
        case VK_UP: if (Multiline()) toLine(line - 1); return;
        case VK_DOWN: if (Multiline()) toLine(line + 1); return;
        case VK_PRIOR: if (Multiline()) toLine(line - VisibleLines()); return;
        case VK_NEXT: if (Multiline()) toLine(line + VisibleLines()); return;
        case VK_DELETE:
            if (extend) return CutToClipboard();
            if (a == b && caret_ < int(text_.size())) SetSel(caret_, caret_ + std::max(1, BreakLength(text_, caret_)));
            ReplaceSelection("", true);
            return;
        case VK_INSERT:
            if (ctrl) CopyToClipboard();
            else if (extend) PasteFromClipboard();
            return;
        default: break;
    }
    if (!ctrl) return;
    switch (key) {
        case 'A': SelectAll(); break;
        case 'C': CopyToClipboard(); break;
        case 'X': CutToClipboard(); break;
        case 'V': PasteFromClipboard(); break;
        case 'Z': Undo(); break;
        default: break;
    }
}

void TCustomEdit::ScrollLines(int code, int pos) {
    int count = int(VisualLines().size()), rows = VisibleLines();
    int top = topLine_;
    switch (code) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= rows; break;
        case SB_PAGEDOWN: top += rows; break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: top = pos; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = count; break;
        default: return;
    }
    top = std::clamp(top, 0, std::max(0, count - rows));
    if (top == topLine_) return;
    topLine_ = top;
    UpdateScrollBars();
    Invalidate();
}

void TCustomEdit::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
        case WM_GETDLGCODE:
            m.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | (Multiline() ? DLGC_WANTALLKEYS : 0);
            return;
        case WM_CHAR: TypeChar(char(m.WParam)); return;
        case WM_KEYDOWN: KeyDownNative(uint16_t(m.WParam), KeyShift(m.LParam)); return;
        case WM_LBUTTONDOWN: {
            TPoint p = MousePoint(m);
            if (bars_.MouseDown(p)) return;
            MoveCaret(PosAt(p), (m.WParam & MK_SHIFT) != 0);
            selecting_ = true;
            return;
        }
        case WM_LBUTTONDBLCLK: {
            int pos = PosAt(MousePoint(m));
            int start = pos, end = pos, n = int(text_.size());
            while (start > 0 && IsWordChar(text_[size_t(start - 1)])) --start;
            while (end < n && IsWordChar(text_[size_t(end)])) ++end;
            SetSel(start, end);
            return;
        }
        case WM_MOUSEMOVE:
            if (bars_.MouseMove(MousePoint(m))) return;
            if (selecting_) MoveCaret(PosAt(MousePoint(m)), true);
            return;
        case WM_LBUTTONUP:
            selecting_ = false;
            bars_.MouseUp(MousePoint(m));
            return;
        case WM_MOUSEWHEEL:
            if (Multiline()) {
                int notches = HiWordSigned(m.WParam) / WHEEL_DELTA;
                for (int i = 0; i < 3 * std::abs(notches); ++i) ScrollLines(notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
                m.Result = 1;
            }
            return;
        case WM_VSCROLL: ScrollLines(LoWordSigned(m.WParam), HiWordSigned(m.WParam)); return;
        case WM_HSCROLL: {
            int code = LoWordSigned(m.WParam), page = TextArea().Width();
            int x = code == SB_LINEUP ? scrollX_ - 8 : code == SB_LINEDOWN ? scrollX_ + 8 : code == SB_PAGEUP ? scrollX_ - page
                  : code == SB_PAGEDOWN ? scrollX_ + page : code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? HiWordSigned(m.WParam)
                  : scrollX_;
            x = std::clamp(x, 0, std::max(0, bars_.Horz.Max() - page + 1));
            if (x != scrollX_) {
                scrollX_ = x;
                UpdateScrollBars();
                Invalidate();
            }
            return;
        }
        case WM_SIZE: UpdateScrollBars(); return;
        case WM_SETFOCUS: case WM_KILLFOCUS: selecting_ = false; return;
        case EM_GETSEL:
            if (m.WParam) *reinterpret_cast<int*>(m.WParam) = std::min(anchor_, caret_);
            if (m.LParam) *reinterpret_cast<int*>(m.LParam) = std::max(anchor_, caret_);
            m.Result = MakeLParam(std::min(anchor_, caret_), std::max(anchor_, caret_));
            return;
        case EM_SETSEL: {
            int start = int(m.WParam), end = int(m.LParam);
            if (start < 0) start = end = caret_;
            if (end < 0) end = int(text_.size());
            goalX_ = -1;
            SetSel(start, end);
            return;
        }
        case EM_REPLACESEL: ReplaceSelection(reinterpret_cast<const char*>(m.LParam), false); return;
        case EM_GETMODIFY: m.Result = modified_; return;
        case EM_SETMODIFY: modified_ = m.WParam != 0; return;
        case EM_LIMITTEXT: maxLength_ = int(m.WParam); return;
        case EM_SETREADONLY: readOnly_ = m.WParam != 0; Invalidate(); m.Result = 1; return;
        case EM_SETPASSWORDCHAR:
            passwordChar_ = char(m.WParam);
            Invalidate();
            return;
        case EM_CANUNDO: m.Result = canUndo_; return;
        case EM_EMPTYUNDOBUFFER: canUndo_ = false; return;
        case EM_UNDO:
        case WM_UNDO: {
            if (!canUndo_) return;
            // Undoing swaps the text with the one saved, so a second undo redoes.
            std::swap(text_, undoText_);
            std::swap(anchor_, undoAnchor_);
            std::swap(caret_, undoCaret_);
            modified_ = true;
            UpdateScrollBars();
            ScrollCaretIntoView();
            Invalidate();
            Change();
            m.Result = 1;
            return;
        }
        case EM_SCROLLCARET: ScrollCaretIntoView(); return;
        case EM_GETFIRSTVISIBLELINE: m.Result = topLine_; return;
        case WM_COPY:
        case WM_CUT:
            if (anchor_ != caret_ && !ShownPasswordChar()) Backend()->SetClipboardText(SelText());
            if (m.Msg == WM_CUT) ReplaceSelection("", true);
            return;
        case WM_PASTE: ReplaceSelection(Backend()->ClipboardText(), true); return;
        case WM_CLEAR: ReplaceSelection("", true); return;
        case WM_CONTEXTMENU: {
            TPoint at{LoWordSigned(m.LParam), HiWordSigned(m.LParam)};
            // (-1, -1) comes from the keyboard: open at the edit itself.
            if (at.X == -1 && at.Y == -1) at = ClientToScreen({0, Height() / 2});
            PopupEditMenu(at);
            m.Result = 1;
            return;
        }
        default: TWinControl::DefaultHandler(m);
    }
}

void TCustomEdit::WMContextMenu(TMessage& m) {
    if (PopupMenu()) return TWinControl::WMContextMenu(m);
    DefaultHandler(m);
}

void TCustomEdit::PopupEditMenu(TPoint screen) {
    if (!ShowsFocus() && CanFocus()) SetFocus();
    enum { kUndo, kCut = 2, kCopy, kPaste, kDelete, kSelectAll = 7 };
    if (!editMenu_) {
        editMenu_ = std::make_unique<TPopupMenu>(nullptr);
        struct Command {
            const char* caption;
            void (TCustomEdit::*run)();
        };
        for (const Command& c : {Command{"&Undo", &TCustomEdit::Undo}, Command{"-", nullptr},
                                 Command{"Cu&t", &TCustomEdit::CutToClipboard}, Command{"&Copy", &TCustomEdit::CopyToClipboard},
                                 Command{"&Paste", &TCustomEdit::PasteFromClipboard},
                                 Command{"&Delete", &TCustomEdit::ClearSelection}, Command{"-", nullptr},
                                 Command{"Select &All", &TCustomEdit::SelectAll}}) {
            auto* item = new TMenuItem(nullptr);
            item->SetCaption(c.caption);
            if (c.run) item->SetOnClick([this, run = c.run](TObject*) { (this->*run)(); });
            editMenu_->Items()->Add(item);
        }
    }
    // What each command could do now: a password's text is never handed out.
    bool selection = anchor_ != caret_, editable = !readOnly_, secret = ShownPasswordChar() != 0;
    TMenuItem* items = editMenu_->Items();
    items->Items(kUndo)->SetEnabled(canUndo_ && editable);
    items->Items(kCut)->SetEnabled(selection && editable && !secret);
    items->Items(kCopy)->SetEnabled(selection && !secret);
    items->Items(kPaste)->SetEnabled(editable && !Backend()->ClipboardText().empty());
    items->Items(kDelete)->SetEnabled(selection && editable);
    items->Items(kSelectAll)->SetEnabled(std::abs(anchor_ - caret_) < int(text_.size()));
    editMenu_->SetPopupComponent(this);
    editMenu_->Popup(screen.X, screen.Y);
}

void TCustomEdit::PaintText(TCanvas* canvas) {
    TRect client = ClientRect();
    Fill(canvas, client, Color());
    canvas->Font()->Assign(Font());
    std::vector<VisualLine> lines = VisualLines();
    int lh = LineHeight();
    TRect area = TextArea();
    bool focus = ShowsFocus();
    bool showSel = Enabled() && anchor_ != caret_ && (focus || !hideSelection_);
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    TColor textColor = Font()->Color();
    for (int i = topLine_, y = area.Top; i < int(lines.size()) && y < area.Bottom; ++i, y += lh) {
        const VisualLine& line = lines[size_t(i)];
        String shown = Shown(line.start, line.length);
        int x = LineX(line);
        canvas->Brush()->SetStyle(bsClear);
        if (!Enabled()) {
            DrawDisabledText(canvas, shown, Rect(x, y, x + canvas->TextWidth(shown) + 1, y + lh),
                             DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
            continue;
        }
        canvas->Font()->SetColor(textColor);
        canvas->TextOut(x, y, shown);
        int from = std::max(a, line.start), to = std::min(b, line.start + line.length);
        if (showSel && from < to) {
            int x1 = CaretX(line, from), x2 = CaretX(line, to);
            Fill(canvas, Rect(x1, y, x2, y + lh), clHighlight);
            canvas->Brush()->SetStyle(bsClear);
            canvas->Font()->SetColor(clHighlightText);
            canvas->TextOut(x1, y, Shown(from, to - from));
        }
    }
    if (focus && Enabled()) {
        int line = LineOf(lines, caret_);
        if (line >= topLine_) {
            int x = CaretX(lines[size_t(line)], caret_), y = area.Top + (line - topLine_) * lh;
            Fill(canvas, Rect(x, y, x + 1, y + lh), clWindowText);
        }
    }
}

void TCustomEdit::WMPaint(TMessage& m) {
    if (auto* canvas = reinterpret_cast<TCanvas*>(m.WParam)) PaintText(canvas);
}

void TCustomEdit::CMEnter(TMessage& m) {
    if (autoSelect_ && !controlState_.Contains(csLButtonDown) && !Multiline()) SelectAll();
    TWinControl::CMEnter(m);
}

void TCustomEdit::CMFontChanged(TMessage& m) {
    TWinControl::CMFontChanged(m);
    AdjustHeight();
    UpdateScrollBars();
}

void TCustomEdit::CMCtl3DChanged(TMessage& m) {
    AdjustHeight();
    RecreateWnd();
    TWinControl::CMCtl3DChanged(m);
}

void TCustomEdit::CMEnabledChanged(TMessage& m) {
    selecting_ = false;
    TWinControl::CMEnabledChanged(m);
}

// ---- TCustomMemo -----------------------------------------------------------------------------

// The lines of a memo's text. A text ending in a line break has no empty last line; changes go
// through the edit's selection, so the memo reports each one as a change of its text.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}

    int Count() const override {
        auto lines = HardLines(Memo().text_);
        return int(lines.size()) - (lines.back().second == 0 ? 1 : 0);
    }
    void Insert(int index, const String& s) override {
        const String& text = Memo().text_;
        auto lines = HardLines(text);
        if (index < 0 || index > Count()) ListIndexError(index);
        if (index < int(lines.size())) {
            Replace(lines[size_t(index)].first, lines[size_t(index)].first, s + "\r\n");
        } else {
            // After a last line without a line break: the break goes first.
            Replace(int(text.size()), int(text.size()), "\r\n" + s);
        }
    }
    void Delete(int index) override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        const String& text = Memo().text_;
        auto lines = HardLines(text);
        auto [start, length] = lines[size_t(index)];
        int end = start + length + BreakLength(text, start + length);
        // The last line takes the break before it with it.
        if (end == int(text.size()) && index > 0 && BreakLength(text, start + length) == 0)
            start -= int(text.size()) >= 2 && start >= 2 && text.compare(size_t(start - 2), 2, "\r\n") == 0 ? 2 : 1;
        Replace(start, end, "");
    }
    void Clear() override { memo_->SetText(""); }
    void SetText(const String& text) override { memo_->SetText(text); }
    String Text() const override { return Memo().text_; }
    void Assign(TPersistent* source) override {
        if (auto* strings = dynamic_cast<TStrings*>(source)) return SetText(strings->Text());
        TStrings::Assign(source);
    }

protected:
    String Get(int index) const override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        auto [start, length] = HardLines(Memo().text_)[size_t(index)];
        return Memo().text_.substr(size_t(start), size_t(length));
    }
    void Put(int index, const String& s) override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        auto [start, length] = HardLines(Memo().text_)[size_t(index)];
        Replace(start, start + length, s);
    }

private:
    const TCustomEdit& Memo() const { return *memo_; }
    void Replace(int from, int to, const String& s) {
        memo_->Perform(EM_SETSEL, from, to);
        memo_->Perform(EM_REPLACESEL, 0, intptr_t(s.c_str()));
    }
    TCustomMemo* memo_;
};

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(new TMemoStrings(this)) {
    SetBounds(0, 0, 185, 89);
    SetAutoSize(false);
    controlStyle_ -= csFixedHeight;
}

TCustomMemo::~TCustomMemo() { delete lines_; }

void TCustomMemo::SetLines(TStrings* lines) { lines_->Assign(lines); }

void TCustomMemo::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    RecreateWnd();
    Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle s) {
    if (s == scrollBars_) return;
    scrollBars_ = s;
    RecreateWnd();
    Invalidate();
}

void TCustomMemo::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    RecreateWnd();
    Invalidate();
}

void TCustomMemo::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    static const DWORD aligned[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    static const DWORD bars[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
    params.Style &= ~(ES_AUTOHSCROLL | ES_AUTOVSCROLL);
    params.Style |= ES_MULTILINE | aligned[alignment_] | bars[scrollBars_];
    // Without word wrap the lines scroll sideways instead.
    if (!wordWrap_) params.Style |= ES_AUTOHSCROLL;
}

void TCustomMemo::WMGetDlgCode(TMessage& m) {
    TCustomEdit::WMGetDlgCode(m);
    if (wantTabs_) m.Result |= DLGC_WANTTAB;
    if (!wantReturns_) m.Result &= ~DLGC_WANTALLKEYS;
}

// ---- TListItemStore and TWindowStrings -------------------------------------------------------

int TListItemStore::SortedIndex(const String& text) const {
    // After every equal item: a new item goes last among its equals.
    return int(items_.partition_point([&](const Item& item) { return AnsiCompareText(text, item.text) >= 0; }));
}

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

std::vector<String> TListItemStore::Texts() const {
    std::vector<String> texts;
    texts.reserve(items_.size());
    items_.ForEach([&](const Item& item) { texts.push_back(item.text); });
    return texts;
}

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
int TWindowStrings::IndexOf(const String& s) const { return int(control_->Perform(msg_.find, -1, intptr_t(s.c_str()))); }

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
    intptr_t selected = control_->Perform(msg_.getSel);
    TStrings::Put(index, s);
    PutObject(index, object);
    if (selected == index) control_->Perform(msg_.setSel, index);
}

TObject* TWindowStrings::GetObject(int index) const {
    intptr_t data = control_->Perform(msg_.getData, index);
    if (data == LB_ERR) ListIndexError(index);
    return reinterpret_cast<TObject*>(data);
}

void TWindowStrings::PutObject(int index, TObject* object) {
    if (control_->Perform(msg_.setData, index, intptr_t(object)) == LB_ERR) ListIndexError(index);
}

namespace {
const TWindowStrings::Messages listMessages{LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                            LB_GETCOUNT,   LB_GETTEXT,      LB_GETTEXTLEN,   LB_GETITEMDATA,
                                            LB_SETITEMDATA, LB_FINDSTRINGEXACT, LB_GETCURSEL, LB_SETCURSEL};
const TWindowStrings::Messages comboMessages{CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                             CB_GETCOUNT,   CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_GETITEMDATA,
                                             CB_SETITEMDATA, CB_FINDSTRINGEXACT, CB_GETCURSEL, CB_SETCURSEL};

// Answers a string-list message that a list and a combo window answer alike.
bool StoreMessage(TListItemStore& store, const TMessage& m, const TWindowStrings::Messages& msg, intptr_t& result) {
    int index = int(m.WParam);
    auto text = [&] { return String(reinterpret_cast<const char*>(m.LParam)); };
    if (m.Msg == msg.count) result = store.Count();
    else if (m.Msg == msg.getTextLen) result = store.Valid(index) ? intptr_t(store[index].text.size()) : LB_ERR;
    else if (m.Msg == msg.getText) {
        if (!store.Valid(index)) result = LB_ERR;
        else {
            std::memcpy(reinterpret_cast<char*>(m.LParam), store[index].text.c_str(), store[index].text.size() + 1);
            result = intptr_t(store[index].text.size());
        }
    } else if (m.Msg == msg.getData) result = store.Valid(index) ? store[index].data : LB_ERR;
    else if (m.Msg == msg.setData) {
        if (store.Valid(index)) store[index].data = m.LParam;
        result = store.Valid(index) ? 0 : LB_ERR;
    } else if (m.Msg == msg.find) result = store.Find(index, text(), true);
    else if (m.Msg == (msg.add == LB_ADDSTRING ? LB_FINDSTRING : CB_FINDSTRING)) result = store.Find(index, text(), false);
    else return false;
    return true;
}

// Keeps an index into a list right when an item is inserted before it or deleted.
void ShiftIndex(int& index, int at, bool inserted) {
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

TCustomListBox::~TCustomListBox() {
    delete items_;
    delete canvas_;
}

int TCustomListBox::ItemIndex() const {
    auto* self = const_cast<TCustomListBox*>(this);
    return int(self->Perform(multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL));
}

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
    if (Perform(LB_SETSEL, v, index) == LB_ERR) ListIndexError(index);
}

int TCustomListBox::SelCount() const { return int(const_cast<TCustomListBox*>(this)->Perform(LB_GETSELCOUNT)); }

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

void TCustomListBox::SetColumns(int v) {
    if (v == columns_ || v < 0) return;
    // Between several columns and one the window changes kind; otherwise only the width.
    bool recreate = (v == 0) != (columns_ == 0);
    columns_ = v;
    if (recreate) RecreateWnd();
    else if (v > 0) Perform(LB_SETCOLUMNWIDTH, ClientWidth() / v);
}

void TCustomListBox::SetItemHeight(int v) {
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
    canvas_->Attach();
    return canvas_;
}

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
    params.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS;
    if (sorted_) params.Style |= LBS_SORT;
    if (multiSelect_) params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (columns_ > 0) params.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
    if (borderStyle_ == bsSingle) {
        if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
        else params.Style |= WS_BORDER;
    }
}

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
    saved_ = store_.Texts();
    savedIndex_ = ItemIndex();
    savedTop_ = top_;
    store_.Clear();
    curSel_ = caret_ = anchor_ = -1;
    top_ = hExtent_ = hScroll_ = 0;
    TWinControl::DestroyWnd();
}

DWORD TCustomListBox::StyleBits() const {
    if (HandleAllocated()) return WindowStyle();
    TCreateParams params;
    const_cast<TCustomListBox*>(this)->CreateParams(params);
    return params.Style;
}

bool TCustomListBox::IsMulti() const { return StyleBits() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
bool TCustomListBox::IsExtended() const { return StyleBits() & LBS_EXTENDEDSEL; }

int TCustomListBox::FrameWidth() const {
    if (borderStyle_ != bsSingle) return 0;
    return Ctl3D() ? 2 : 1;
}

TRect TCustomListBox::ClientRect() const { return bars_.Shrink(TWinControl::ClientRect()); }

void TCustomListBox::PaintNonClient(TCanvas* canvas) {
    TWinControl::PaintNonClient(canvas);
    bars_.Paint(canvas, Point(FrameWidth(), FrameWidth()), Enabled(), !Ctl3D());
}

int TCustomListBox::RowsPerPage() const { return std::max(1, ClientHeight() / std::max(1, itemHeight_)); }

int TCustomListBox::ColumnWidth() const { return std::max(1, columnWidth_ > 0 ? columnWidth_ : ClientWidth()); }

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
    TRect inner = TWinControl::ClientRect();
    DWORD style = StyleBits();
    int count = store_.Count(), ih = std::max(1, itemHeight_);
    bool vert = false, horz = false;
    // Each bar takes room from the other's direction; two rounds settle it.
    for (int round = 0; round < 2; ++round) {
        int width = inner.Width() - (vert ? kScrollBarSize : 0);
        int height = inner.Height() - (horz ? kScrollBarSize : 0);
        int rows = std::max(1, height / ih);
        if (style & LBS_MULTICOLUMN) {
            int columns = (count + rows - 1) / rows;
            horz = columns * ColumnWidth() > width;
        } else {
            vert = (style & WS_VSCROLL) && count > rows;
            horz = (style & WS_HSCROLL) && hExtent_ > width;
        }
    }
    if (vert != bars_.VertShown || horz != bars_.HorzShown) {
        bars_.VertShown = vert, bars_.HorzShown = horz;
        Invalidate();
    }
    bars_.Place(inner);
    int rows = RowsPerPage();
    if (style & LBS_MULTICOLUMN) {
        int columns = std::max(1, (count + rows - 1) / rows);
        bars_.Horz.SetRange(0, columns - 1, std::max(1, ClientWidth() / ColumnWidth()));
        bars_.Horz.SetPosition(top_ / rows);
        return;
    }
    top_ = std::clamp(top_, 0, std::max(0, count - rows));
    hScroll_ = std::clamp(hScroll_, 0, std::max(0, hExtent_ - ClientWidth()));
    bars_.Vert.SetRange(0, std::max(0, count - 1), rows);
    bars_.Vert.SetPosition(top_);
    bars_.Horz.SetRange(0, std::max(0, hExtent_ - 1), ClientWidth());
    bars_.Horz.SetPosition(hScroll_);
}

void TCustomListBox::SetTop(int index) {
    int count = store_.Count(), rows = RowsPerPage();
    if (StyleBits() & LBS_MULTICOLUMN) index = index / rows * rows;
    else index = std::min(index, std::max(0, count - rows));
    index = std::clamp(index, 0, std::max(0, count - 1));
    if (index == top_) return;
    top_ = index;
    UpdateScrollBars();
    Invalidate();
}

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
    for (int i = 0; i < store_.Count(); ++i) store_[i].selected = i >= std::min(from, to) && i <= std::max(from, to);
}

void TCustomListBox::UserSelect(int index, TShiftState shift, bool byMouse) {
    if (!store_.Valid(index)) return;
    bool extend = shift.Contains(ssShift), ctrl = shift.Contains(ssCtrl);
    std::vector<bool> before;
    for (int i = 0; i < store_.Count(); ++i) before.push_back(store_[i].selected);
    int oldSel = curSel_;
    if (IsExtended()) {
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
    int current = IsMulti() ? std::max(caret_, 0) : (curSel_ >= 0 ? curSel_ : std::max(caret_, 0));
    int rows = RowsPerPage();
    bool columns = StyleBits() & LBS_MULTICOLUMN;
    int target;
    switch (key) {
        case VK_UP: target = current - 1; break;
        case VK_DOWN: target = current + 1; break;
        case VK_LEFT: target = current - (columns ? rows : 1); break;
        case VK_RIGHT: target = current + (columns ? rows : 1); break;
        case VK_PRIOR: target = current - std::max(1, rows - 1); break;
        case VK_NEXT: target = current + std::max(1, rows - 1); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = count - 1; break;
        case VK_SPACE:
            if (IsMulti() && store_.Valid(caret_)) {
                store_[caret_].selected = IsExtended() && !shift.Contains(ssCtrl) ? true : !store_[caret_].selected;
                Invalidate();
                NotifySelChange();
            }
            return;
        default: return;
    }
    target = std::clamp(target, 0, count - 1);
    // Ctrl moves only the focus rectangle of an extended list; a plain multiple-selection list always.
    if ((IsMulti() && !IsExtended()) || (IsExtended() && shift.Contains(ssCtrl) && !shift.Contains(ssShift))) {
        caret_ = target;
        EnsureVisible(target);
        Invalidate();
        return;
    }
    UserSelect(target, shift - ssCtrl, false);
}

intptr_t TCustomListBox::ListMessage(TMessage& m) {
    intptr_t result = 0;
    if (StoreMessage(store_, m, listMessages, result)) return result;
    int index = int(m.WParam);
    auto text = [&] { return String(reinterpret_cast<const char*>(m.LParam)); };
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
            return inserted((StyleBits() & LBS_SORT) ? store_.SortedIndex(s) : store_.Count(), s);
        }
        case LB_INSERTSTRING:
            if (index == -1) index = store_.Count();
            if (index < 0 || index > store_.Count()) return LB_ERR;
            return inserted(index, text());
        case LB_DELETESTRING:
            if (!store_.Valid(index)) return LB_ERR;
            store_.Delete(index);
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
            if (IsMulti()) return LB_ERR;
            curSel_ = store_.Valid(index) ? index : -1;
            if (curSel_ >= 0) caret_ = curSel_;
            EnsureVisible(curSel_);
            Invalidate();
            return curSel_ >= 0 ? curSel_ : LB_ERR;
        case LB_GETCURSEL: return IsMulti() ? caret_ : curSel_;
        case LB_SETSEL: {
            int item = int(m.LParam);
            if (!IsMulti() || (item != -1 && !store_.Valid(item))) return LB_ERR;
            for (int i = 0; i < store_.Count(); ++i)
                if (item == -1 || i == item) store_[i].selected = m.WParam != 0;
            Invalidate();
            return 0;
        }
        case LB_GETSEL:
            if (!store_.Valid(index)) return LB_ERR;
            return IsMulti() ? store_[index].selected : index == curSel_;
        case LB_GETSELCOUNT: {
            if (!IsMulti()) return LB_ERR;
            int n = 0;
            for (int i = 0; i < store_.Count(); ++i) n += store_[i].selected;
            return n;
        }
        case LB_SELECTSTRING: {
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
        case LB_GETCARETINDEX: return std::max(caret_, 0);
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
            itemHeight_ = std::max(1, int(m.LParam & 0xFF));
            UpdateScrollBars();
            Invalidate();
            return 0;
        default: return LB_ERR;
    }
}

void TCustomListBox::DefaultHandler(TMessage& m) {
    if (m.Msg >= LB_ADDSTRING && m.Msg <= LB_ITEMFROMPOINT) {
        m.Result = ListMessage(m);
        return;
    }
    switch (m.Msg) {
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        case WM_SETFONT:
            if (!itemHeightSet_) itemHeight_ = std::max(1, FontHeight(Font()));
            UpdateScrollBars();
            Invalidate();
            return;
        case WM_SIZE: UpdateScrollBars(); return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            TPoint p = MousePoint(m);
            if (bars_.MouseDown(p) || !ClientRect().Contains(p) || store_.Count() == 0) return;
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
            item = std::clamp(item, 0, store_.Count() - 1);
            if (IsExtended()) UserSelect(item, TShiftState{ssShift}, false);
            else if (!IsMulti() && item != curSel_) UserSelect(item, {}, false);
            return;
        }
        case WM_LBUTTONUP:
            tracking_ = false;
            bars_.MouseUp(MousePoint(m));
            return;
        case WM_MOUSEWHEEL: {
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
                case SB_BOTTOM: top = store_.Count(); break;
                default: return;
            }
            SetTop(std::max(top, 0));
            return;
        }
        case WM_KEYDOWN: KeyDownNative(uint16_t(m.WParam), KeyShift(m.LParam)); return;
        case WM_CHAR: {
            char c = char(m.WParam);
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
    Fill(canvas, rect, selected ? clHighlight : Color());
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(!Enabled() ? clGrayText : selected ? clHighlightText : Font()->Color());
    canvas->TextOut(rect.Left + 2, rect.Top, store_[index].text);
}

void TCustomListBox::WMPaint(TMessage& m) {
    if (!reinterpret_cast<TCanvas*>(m.WParam)) return;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    Fill(canvas, Rect(0, 0, ClientWidth(), ClientHeight()), Color());
    bool multi = IsMulti();
    TRect client = Rect(0, 0, ClientWidth(), ClientHeight());
    for (int i = top_; i < store_.Count(); ++i) {
        TRect r = RawItemRect(i);
        if (r.Top >= client.Bottom && !(StyleBits() & LBS_MULTICOLUMN)) break;
        if (r.Left >= client.Right) break;
        if (IntersectRect(r, client).IsEmpty()) continue;
        DrawItem(i, r, multi ? store_[i].selected : i == curSel_);
        canvas->Font()->Assign(Font());
    }
    int focusItem = caret_ >= 0 ? caret_ : 0;
    if (Focused() && store_.Valid(focusItem)) {
        TRect r = RawItemRect(focusItem);
        if (!(StyleBits() & LBS_MULTICOLUMN)) r = Rect(0, r.Top, ClientWidth(), r.Bottom);
        DrawFocusRect(canvas, r);
    }
}

void TCustomListBox::WMSize(TMessage& m) {
    TWinControl::WMSize(m);
    if (columns_ > 0) Perform(LB_SETCOLUMNWIDTH, ClientWidth() / columns_);
}

void TCustomListBox::CMCtl3DChanged(TMessage& m) {
    RecreateWnd();
    TWinControl::CMCtl3DChanged(m);
}

void TCustomListBox::CMEnabledChanged(TMessage& m) {
    tracking_ = false;
    TWinControl::CMEnabledChanged(m);
}

// ---- TComboEdit ------------------------------------------------------------------------------

// The edit field of a combo box. The box keeps the focus and hands it the keys; the field shows the
// caret while the box has the focus, and reports the user's edits to the box.
class TComboEdit : public TCustomEdit {
public:
    explicit TComboEdit(TCustomComboBox* combo) : TCustomEdit(combo), combo_(combo) {
        SetTabStop(false);
        SetAutoSize(false);
        SetAutoSelect(false);
        SetParentColor(true);
    }
    // Text set by the box (a picked item, text set in code) is not the user's edit.
    void SetTextQuietly(const String& s) {
        quiet_ = true;
        SetText(s);
        quiet_ = false;
    }

protected:
    bool ShowsFocus() const override { return combo_->Focused() && !combo_->DroppedDown(); }
    void Change() override {
        TCustomEdit::Change();
        if (!quiet_) combo_->EditChanged();
    }
    void WMLButtonDown(TMessage& m) override {
        if (!combo_->Focused() && combo_->CanFocus()) combo_->SetFocus();
        TCustomEdit::WMLButtonDown(m);
    }
    // The box's own popup menu wins over the edit's commands.
    void WMContextMenu(TMessage& m) override {
        if (combo_->PopupMenu()) {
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
    SetVisible(false);
}

int TComboListWindow::FrameWidth() const { return DropDown() ? 1 : combo_->Ctl3D() ? 2 : 1; }

TRect TComboListWindow::ClientRect() const {
    TRect r = TCustomControl::ClientRect();
    if (barShown_) r.Right = std::max(r.Left, r.Right - kScrollBarSize);
    return r;
}

int TComboListWindow::VisibleRows() const { return std::max(1, ClientHeight() / std::max(1, combo_->ItemHeight())); }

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
    if (hot_ >= combo_->Store().Count()) hot_ = -1;
    UpdateScrollBar();
    Invalidate();
}

void TComboListWindow::SetTopIndex(int index) {
    index = std::clamp(index, 0, std::max(0, combo_->Store().Count() - VisibleRows()));
    if (index == top_) return;
    top_ = index;
    UpdateScrollBar();
    Invalidate();
}

void TComboListWindow::SetHotIndex(int index) {
    if (index == hot_) return;
    hot_ = index;
    EnsureVisible(index);
    Invalidate();
}

void TComboListWindow::EnsureVisible(int index) {
    if (index < 0) return;
    if (index < top_) SetTopIndex(index);
    else if (index >= top_ + VisibleRows()) SetTopIndex(index - VisibleRows() + 1);
}

int TComboListWindow::IndexAt(TPoint p) const {
    if (!ClientRect().Contains(p)) return -1;
    int i = top_ + p.Y / std::max(1, combo_->ItemHeight());
    return combo_->Store().Valid(i) ? i : -1;
}

void TComboListWindow::PaintNonClient(TCanvas* canvas) {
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
    if (!DropDown() && !combo_->Focused() && combo_->CanFocus()) combo_->SetFocus();
    if (bar_.MouseDown(p)) return;
    int i = IndexAt(p);
    if (!DropDown()) {
        if (i >= 0) combo_->Pick(i);
        return;
    }
    // A press outside the drop-down list closes it, whatever lies there.
    if (!Rect(-FrameWidth(), -FrameWidth(), Width(), Height()).Contains(p)) return combo_->CloseUp(false);
    if (i >= 0) SetHotIndex(i);
}

void TComboListWindow::WMMouseMove(TMessage& m) {
    TPoint p = MousePoint(m);
    if (bar_.Tracking()) return bar_.MouseMove(p);
    int i = IndexAt(p);
    if (i < 0) return;
    if (DropDown()) SetHotIndex(i);
    else if (controlState_.Contains(csLButtonDown)) combo_->Pick(i);
}

void TComboListWindow::WMLButtonUp(TMessage& m) {
    TCustomControl::WMLButtonUp(m);
    TPoint p = MousePoint(m);
    if (bar_.Tracking()) bar_.MouseUp(p);
    else if (DropDown() && IndexAt(p) >= 0) return combo_->CloseUp(true);
    // Until an item is picked or the pointer presses elsewhere, the open list keeps the pointer.
    if (DropDown() && Visible()) Application->SetCaptureControl(this);
}

void TComboListWindow::WMMouseWheel(TMessage& m) {
    SetTopIndex(top_ - 3 * (HiWordSigned(m.WParam) / WHEEL_DELTA));
    m.Result = 1;
}

void TComboListWindow::WMSize(TMessage& m) {
    UpdateScrollBar();
    TCustomControl::WMSize(m);
}

void TComboListWindow::DefaultHandler(TMessage& m) {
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
    controlStyle_ = TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
    edit_ = new TComboEdit(this);
    edit_->SetParent(this);
    list_ = new TComboListWindow(this);
    LayoutParts();
}

TCustomComboBox::~TCustomComboBox() {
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
    if (s == csSimple) controlStyle_ -= csFixedHeight;
    else controlStyle_ += csFixedHeight;
    RecreateWnd();
    if (!HandleAllocated()) LayoutParts();
}

void TCustomComboBox::SetItemHeight(int v) {
    if (v <= 0 || v == itemHeight_) return;
    itemHeight_ = v;
    LayoutParts();
    Invalidate();
}

void TCustomComboBox::SetMaxLength(int v) {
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
    static const DWORD kinds[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST};
    return kinds[style_] | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS | (sorted_ ? CBS_SORT : 0);
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.Style |= OwnStyle();
}

void TCustomComboBox::CreateWnd() {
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
    CloseUp(false);
    saved_ = store_.Texts();
    savedIndex_ = curSel_;
    savedText_ = edit_->Text();
    store_.Clear();
    curSel_ = -1;
    TWinControl::DestroyWnd();
}

// Without a window, the box's own bits: CreateParams would ask for the text, which asks for the style.
DWORD TCustomComboBox::StyleBits() const { return HandleAllocated() ? WindowStyle() : OwnStyle(); }

bool TCustomComboBox::HasEdit() const { return (StyleBits() & 3) != CBS_DROPDOWNLIST; }
bool TCustomComboBox::HasButton() const { return (StyleBits() & 3) != CBS_SIMPLE; }

String TCustomComboBox::GetText() const {
    if (HasEdit()) return edit_->Text();
    return store_.Valid(curSel_) ? store_[curSel_].text : String();
}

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
    if (!HasButton()) return 0;
    return Ctl3D() ? 2 : 1;
}

bool TCustomComboBox::ListShown() const { return list_ && !list_->Parent() && WindowManager().IsShown(list_); }

TRect TCustomComboBox::ButtonRect() const {
    TRect c = ClientRect();
    return HasButton() ? Rect(std::max(c.Left, c.Right - kScrollBarSize), c.Top, c.Right, c.Bottom) : TRect{};
}

TRect TCustomComboBox::FieldRect() const {
    TRect c = ClientRect();
    if (HasButton()) c.Right = ButtonRect().Left;
    return c;
}

void TCustomComboBox::LayoutParts() {
    if (!edit_) return;
    bool simple = !HasButton();
    edit_->SetVisible(HasEdit());
    edit_->SetBorderStyle(simple ? bsSingle : bsNone);
    if (simple) {
        int editHeight = std::min(Height(), itemHeight_ + (Ctl3D() ? 8 : 6));
        edit_->SetBounds(0, 0, Width(), editHeight);
        list_->SetParent(this);
        list_->SetBounds(0, editHeight, Width(), std::max(0, Height() - editHeight));
        list_->SetVisible(Height() - editHeight > 2 * list_->FrameWidth());
        list_->ItemsChanged();
        return;
    }
    TRect field = FieldRect();
    edit_->SetBounds(field.Left + 1, field.Top + 1, std::max(0, field.Width() - 2), std::max(0, field.Height() - 2));
    if (list_->Parent()) {
        list_->SetVisible(false);
        list_->SetParent(nullptr);
    }
}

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
    if (DroppedDown()) list_->SetHotIndex(store_.Find(-1, edit_->Text(), false));
    Change();
}

void TCustomComboBox::CloseUp(bool pick) {
    if (!ListShown()) return;
    int hot = list_->HotIndex();
    list_->SetVisible(false);
    WindowManager().HideWindow(list_);
    if (Application->CaptureControl() == list_) Application->SetCaptureControl(nullptr);
    Invalidate();
    if (pick && hot >= 0) Pick(hot);
}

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
            ShiftIndex(curSel_, index, false);
            list_->ItemsChanged();
            Invalidate();
            return store_.Count();
        case CB_RESETCONTENT:
            store_.Clear();
            curSel_ = -1;
            SetEditText("");
            list_->ItemsChanged();
            Invalidate();
            return CB_OKAY;
        case CB_SELECTSTRING:
            index = store_.Find(index, text(), false);
            if (index < 0) return CB_ERR;
            [[fallthrough]];
        case CB_SETCURSEL:
            curSel_ = store_.Valid(index) ? index : -1;
            SetEditText(curSel_ >= 0 ? store_[curSel_].text : String());
            if (HasEdit()) edit_->SelectAll();
            list_->SetHotIndex(curSel_);
            Invalidate();
            return curSel_ >= 0 ? curSel_ : CB_ERR;
        case CB_GETCURSEL: return curSel_;
        case CB_GETDROPPEDSTATE: return ListShown();
        case CB_SHOWDROPDOWN: {
            if (!m.WParam) {
                CloseUp(false);
                return 1;
            }
            if (ListShown() || !HasButton()) return 1;
            DropDown();
            int rows = std::clamp(store_.Count(), 1, std::max(1, dropDownCount_));
            int height = rows * std::max(1, itemHeight_) + 2;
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
            Application->SetCaptureControl(list_);
            Invalidate();
            return 1;
        }
        case CB_LIMITTEXT: edit_->SetMaxLength(index); return 1;
        default: return CB_ERR;
    }
}

bool TCustomComboBox::KeyDownNative(uint16_t key, TShiftState shift) {
    if (HasButton() && (key == VK_F4 || (shift.Contains(ssAlt) && (key == VK_DOWN || key == VK_UP)))) {
        SetDroppedDown(!DroppedDown());
        return true;
    }
    bool dropped = DroppedDown();
    if (dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        CloseUp(key == VK_RETURN);
        return true;
    }
    int count = store_.Count();
    int current = dropped ? list_->HotIndex() : curSel_;
    int page = dropped ? list_->VisibleRows() : std::max(1, dropDownCount_);
    bool list = !HasEdit();
    int target;
    switch (key) {
        case VK_UP: target = current - 1; break;
        case VK_DOWN: target = current < 0 ? 0 : current + 1; break;
        case VK_PRIOR: target = current - page; break;
        case VK_NEXT: target = current + page; break;
        case VK_HOME: if (!list && !dropped) return false; target = 0; break;
        case VK_END: if (!list && !dropped) return false; target = count - 1; break;
        case VK_LEFT: if (!list) return false; target = current - 1; break;
        case VK_RIGHT: if (!list) return false; target = current + 1; break;
        default: return false;
    }
    if (count > 0) Pick(std::clamp(target, 0, count - 1));
    return true;
}

void TCustomComboBox::WndProc(TMessage& m) {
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
    if (m.Msg >= CB_GETEDITSEL && m.Msg <= CB_FINDSTRINGEXACT) {
        m.Result = ComboMessage(m);
        return;
    }
    switch (m.Msg) {
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (DroppedDown() ? DLGC_WANTALLKEYS : 0); return;
        case WM_SETFONT:
            itemHeight_ = std::max(1, FontHeight(Font()));
            LayoutParts();
            return;
        case WM_SIZE: LayoutParts(); return;
        case WM_SETFOCUS:
            if (HasEdit()) edit_->SelectAll();
            Invalidate();
            return;
        case WM_KEYDOWN:
            if (!KeyDownNative(uint16_t(m.WParam), KeyShift(m.LParam)) && HasEdit()) edit_->Perform(WM_KEYDOWN, m.WParam, m.LParam);
            return;
        case WM_CHAR:
            if (HasEdit()) {
                edit_->Perform(WM_CHAR, m.WParam, m.LParam);
            } else if ((unsigned char)m.WParam > ' ') {
                int found = store_.Find(curSel_, String(1, char(m.WParam)), false);
                if (found >= 0) Pick(found);
            }
            return;
        case WM_CUT: case WM_COPY: case WM_PASTE: case WM_CLEAR: case WM_UNDO:
            if (HasEdit()) m.Result = edit_->Perform(m.Msg, m.WParam, m.LParam);
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (HasButton() && (ButtonRect().Contains(MousePoint(m)) || !HasEdit())) SetDroppedDown(true);
            return;
        case WM_MOUSEWHEEL: {
            int notches = HiWordSigned(m.WParam) / WHEEL_DELTA;
            if (DroppedDown()) list_->SetTopIndex(list_->TopIndex() - 3 * notches);
            else if (store_.Count() > 0) Pick(std::clamp(curSel_ - notches, 0, store_.Count() - 1));
            m.Result = 1;
            return;
        }
        default: TWinControl::DefaultHandler(m);
    }
}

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
    Fill(canvas, ClientRect(), Color());
    if (HasButton()) {
        DrawArrowButton(canvas, ButtonRect(), arDown, DroppedDown(), Enabled(), !Ctl3D());
        if (!Ctl3D()) DrawFlatFrame(canvas, ButtonRect(), clBtnShadow);
    }
    if (!HasEdit()) PaintField(canvas);
}

void TCustomComboBox::CMEnabledChanged(TMessage& m) {
    edit_->SetEnabled(Enabled());
    TWinControl::CMEnabledChanged(m);
}

void TCustomComboBox::CMCtl3DChanged(TMessage& m) {
    RecreateWnd();
    LayoutParts();
    TWinControl::CMCtl3DChanged(m);
}

// ---- TScrollBar ------------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner), part_(this, false, CN_HSCROLL) {
    controlStyle_ -= TControlStyle{csClickEvents, csDoubleClicks};
    SetBounds(0, 0, 121, kScrollBarSize);
    SetTabStop(true);
    UpdatePart();
}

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

void TScrollBar::SetPageSize(int v) {
    if (v == pageSize_ || v < 0 || v > max_ - min_ + 1) return;
    pageSize_ = v;
    UpdatePart();
    Invalidate();
}

void TScrollBar::UpdatePart() {
    part_.SetBounds(ClientRect());
    part_.SetRange(min_, max_, pageSize_);
    part_.SetPosition(position_);
}

void TScrollBar::Change() {
    if (onChange_) onChange_(this);
}

void TScrollBar::Scroll(TScrollCode code, int& pos) {
    if (onScroll_) onScroll_(this, code, pos);
}

void TScrollBar::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    const DWORD SBS_VERT = 1;
    if (kind_ == sbVertical) params.Style |= SBS_VERT;
}

void TScrollBar::Dispatch(TMessage& m) {
    if (m.Msg == CN_HSCROLL || m.Msg == CN_VSCROLL) return CNScroll(m);
    TWinControl::Dispatch(m);
}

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
            int notches = HiWordSigned(m.WParam) / WHEEL_DELTA;
            for (int i = 0; i < std::abs(notches); ++i)
                Perform(part_.Message(), ScrollWParam(notches > 0 ? SB_LINEUP : SB_LINEDOWN, position_));
            m.Result = 1;
            return;
        }
        default: TWinControl::DefaultHandler(m);
    }
}

void TScrollBar::WMPaint(TMessage& m) {
    auto* canvas = reinterpret_cast<TCanvas*>(m.WParam);
    if (!canvas) return;
    part_.Paint(canvas, Point(0, 0), Enabled(), !Ctl3D());
    if (Focused() && !part_.ThumbRect().IsEmpty()) DrawFocusRect(canvas, Inflate(part_.ThumbRect(), -2));
}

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

// Fields to type into or pick from are white, not of their parent's colour, and Tab stops at them.
template <class C>
TClassBuilder<C> FieldDefaults(TClassBuilder<C> builder) {
    return builder.Color("Color", &C::Color, &C::SetColor, Default(clWindow), Stored(&C::IsColorStored))
        .Property("ParentColor", &C::ParentColor, &C::SetParentColor, Default(false))
        .Property("TabStop", &C::TabStop, &C::SetTabStop, Default(true));
}

const bool registered =
    RegisterEnum<TTextLayout>({"tlTop", "tlCenter", "tlBottom"}) &&
    RegisterEnum<TEditCharCase>({"ecNormal", "ecUpperCase", "ecLowerCase"}) &&
    RegisterEnum<TScrollStyle>({"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}) &&
    RegisterEnum<TCheckBoxState>({"cbUnchecked", "cbChecked", "cbGrayed"}) &&
    RegisterEnum<TComboBoxStyle>({"csDropDown", "csSimple", "csDropDownList"}) &&
    RegisterEnum<TScrollBarKind>({"sbHorizontal", "sbVertical"}) &&
    RegisterEnum<TStaticBorderStyle>({"sbsNone", "sbsSingle", "sbsSunken"}) &&
    RegisterClass<TCustomLabel, TGraphicControl>().Done() &&
    RegisterClass<TLabel, TCustomLabel>("Standard")
        .Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, Default(taLeftJustify))
        .Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, Default(true))
        .Property("Caption", &TLabel::Caption, &TLabel::SetCaption, Default(String()))
        .Property("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
        .Property("Layout", &TLabel::Layout, &TLabel::SetLayout, Default(tlTop))
        .Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, Default(true))
        .Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, Default(false))
        .Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, Default(false))
        .Done() &&
    RegisterClass<TStaticText, TWinControl>("Additional")
        .Property("Alignment", &TStaticText::Alignment, &TStaticText::SetAlignment, Default(taLeftJustify))
        .Property("AutoSize", &TStaticText::AutoSize, &TStaticText::SetAutoSize, Default(true))
        .Property("BorderStyle", &TStaticText::BorderStyle, &TStaticText::SetBorderStyle, Default(sbsNone))
        .Property("Caption", &TStaticText::Caption, &TStaticText::SetCaption, Default(String()))
        .Property("FocusControl", &TStaticText::FocusControl, &TStaticText::SetFocusControl)
        .Property("ShowAccelChar", &TStaticText::ShowAccelChar, &TStaticText::SetShowAccelChar, Default(true))
        .Done() &&
    RegisterClass<TButtonControl, TWinControl>().Done() &&
    RegisterClass<TButton, TButtonControl>("Standard")
        .Property("Cancel", &TButton::Cancel, &TButton::SetCancel, Default(false))
        .Property("Caption", &TButton::Caption, &TButton::SetCaption, Default(String()))
        .Property("Default", &TButton::Default, &TButton::SetDefault, Default(false))
        .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, Default(mrNone))
        .Property("TabStop", &TButton::TabStop, &TButton::SetTabStop, Default(true))
        .Done() &&
    RegisterClass<TCustomCheckBox, TButtonControl>()
        .Property("TabStop", &TCustomCheckBox::TabStop, &TCustomCheckBox::SetTabStop, Default(true))
        .Done() &&
    RegisterClass<TCheckBox, TCustomCheckBox>("Standard")
        .Property("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, Default(taRightJustify))
        .Property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, Default(false))
        .Property("Caption", &TCheckBox::Caption, &TCheckBox::SetCaption, Default(String()))
        .Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, Default(false))
        .Property("State", &TCheckBox::State, &TCheckBox::SetState, Default(cbUnchecked))
        .Done() &&
    RegisterClass<TRadioButton, TButtonControl>("Standard")
        .Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, Default(taRightJustify))
        .Property("Caption", &TRadioButton::Caption, &TRadioButton::SetCaption, Default(String()))
        .Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, Default(false))
        .Done() &&
    FieldDefaults(RegisterClass<TCustomEdit, TWinControl>()).Done() &&
    PublishEditProperties(RegisterClass<TEdit, TCustomEdit>("Standard"))
        .Property("Text", &TEdit::Text, &TEdit::SetText, Default(String()))
        .Done() &&
    RegisterClass<TCustomMemo, TCustomEdit>().Done() &&
    RegisterClass<TMemo, TCustomMemo>("Standard")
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
    RegisterClass<TListBox, TCustomListBox>("Standard")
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
