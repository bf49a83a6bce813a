// Extra controls of the class library: timer, bevel, panel, group boxes, splitter, image, paint box.
#include "ui/ExtCtrls.h"

#include "core/TypInfo.h"

#include "ui/Forms.h"
#include "ui/Look.h"
#include "ui/Publishing.h"

// ---- TTimer ----------------------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

// Cancels any pending schedule so the application never fires a freed timer.
TTimer::~TTimer() { Application->CancelTimer(this); }

// An unchanged value returns early, because UpdateTimer would restart the interval.
void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    UpdateTimer();
}

// Same early return as SetEnabled. An interval of 0 stops the timer in UpdateTimer.
void TTimer::SetInterval(uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    UpdateTimer();
}

// There is no equality check here, so each assignment restarts the interval.
void TTimer::SetOnTimer(TNotifyEvent e) {
    onTimer_ = std::move(e);
    UpdateTimer();
}

// Like a window timer, it runs only while enabled, with an interval and a handler; any change
// starts the interval afresh.
void TTimer::UpdateTimer() {
    // Cancel first, then schedule again, so the interval counts from this call. Any of disabled,
    // zero interval or no handler leaves it stopped.
    Application->CancelTimer(this);
    if (enabled_ && interval_ != 0 && onTimer_) Application->ScheduleTimer(this, interval_);
}

// Called when the interval elapses; does nothing without a handler.
void TTimer::Timer() {
    if (onTimer_) onTimer_(this);
}

// The control's parent, not the control itself: a control that hides and shows itself by its own
// ticks (a blinking one) must be woken for them while its place is seen.
bool TTimer::MayWait() const { return animates_ && !(animates_->Parent() && animates_->Parent()->Showing()); }

// ---- TBevel ----------------------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Default size is 50 by 50.
    controlStyle_ += csReplicatable;
    SetBounds(0, 0, 50, 50);
}

// Repaints only on a real change.
void TBevel::SetShape(TBevelShape shape) {
    if (shape == shape_) return;
    shape_ = shape;
    Invalidate();
}

// Repaints only on a real change.
void TBevel::SetStyle(TBevelStyle style) {
    if (style == style_) return;
    style_ = style;
    Invalidate();
}

namespace {

// Moves to the first point and draws to the second in the given colour.
void Line(TCanvas* c, TColor color, int x1, int y1, int x2, int y2) {
    c->Pen()->SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

// Top and left sides in one colour, bottom and right in the other, on the rectangle's last pixels.
void BevelRect(TCanvas* c, const TRect& r, TColor topLeft, TColor bottomRight) {
    // Sets the top and left sides in one colour, then the bottom and right in the other.
    c->Pen()->SetColor(topLeft);
    c->Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
    c->Pen()->SetColor(bottomRight);
    c->Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}});
}

}  // namespace

// For bsLowered the top and left take the shadow colour and the bottom and right the highlight;
// bsRaised swaps them. bsFrame draws the light rectangle 1 pixel right and down of the dark one:
// in a 50-wide bevel the light reaches x=49 and the dark x=48. Each line shape is two adjacent
// one-pixel lines, dark then light. bsSpacer draws nothing.
void TBevel::Paint() {
    TCanvas* c = TGraphicControl::Canvas();
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psSolid);
    TColor dark = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor light = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
    int w = Width(), h = Height();
    switch (shape_) {
        // Right and bottom are w-1 and h-1, so the sides land on the last row and column.
        case bsBox: BevelRect(c, Rect(0, 0, w - 1, h - 1), dark, light); break;
        case bsFrame:
            BevelRect(c, Rect(1, 1, w - 1, h - 1), light, light);
            BevelRect(c, Rect(0, 0, w - 2, h - 2), dark, dark);
            break;
        case bsTopLine: Line(c, dark, 0, 0, w, 0), Line(c, light, 0, 1, w, 1); break;
        case bsBottomLine: Line(c, dark, 0, h - 2, w, h - 2), Line(c, light, 0, h - 1, w, h - 1); break;
        case bsLeftLine: Line(c, dark, 0, 0, 0, h), Line(c, light, 1, 0, 1, h); break;
        case bsRightLine: Line(c, dark, w - 2, 0, w - 2, h), Line(c, light, w - 1, 0, w - 1, h); break;
        case bsSpacer: break;
    }
}

// ---- TCustomPanel ----------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    // Replaces the inherited style set instead of adding to it.
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks,
                     csReplicatable};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

// AlignControls insets the children by BevelSize, so any bevel change realigns them.
void TCustomPanel::SetBevelInner(TPanelBevel v) {
    if (v == bevelInner_) return;
    bevelInner_ = v;
    Realign();
    Invalidate();
}

// Same as SetBevelInner: the inset changes, so children realign.
void TCustomPanel::SetBevelOuter(TPanelBevel v) {
    if (v == bevelOuter_) return;
    bevelOuter_ = v;
    Realign();
    Invalidate();
}

// Values below 1 become 1.
void TCustomPanel::SetBevelWidth(int v) {
    v = std::max(v, 1);
    if (v == bevelWidth_) return;
    bevelWidth_ = v;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    // Sends itself a size message with the unchanged client width and height, so size handling
    // runs again for the new border.
    Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment v) {
    if (v == alignment_) return;
    alignment_ = v;
    Invalidate();
}

// 2 with Ctl3D, 1 flat, 0 without a single border.
int TCustomPanel::FrameWidth() const { return borderStyle_ == bsSingle ? (Ctl3D() ? 2 : 1) : 0; }

// Both bevels at width 2 give 4; a bevel set to bvNone adds nothing.
int TCustomPanel::BevelSize() const {
    return (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
}

// Children align inside the bevels: with BevelSize 2 the area shrinks by 2 on each side.
void TCustomPanel::AlignControls(TControl* control, TRect& rect) {
    int inset = BevelSize();
    rect = Rect(rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset);
    TCustomControl::AlignControls(control, rect);
}

namespace {

// r is passed by reference, so whatever Frame3D leaves in it reaches Paint for the next layer.
void PanelBevel(TCanvas* c, TRect& r, TPanelBevel bevel, TColor face, int width) {
    if (bevel == bvNone) return;
    // bvSpace takes the bevel's room but draws it in the face colour.
    if (bevel == bvSpace) return Frame3D(c, r, face, face, width);
    bool lowered = bevel == bvLowered;
    Frame3D(c, r, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, width);
}

// Maps the alignment to a DrawText flag; left is the fallback.
UINT AlignmentFlags(TAlignment a) { return a == taCenter ? DT_CENTER : a == taRightJustify ? DT_RIGHT : DT_LEFT; }

}  // namespace

// Layers the outer bevel, the border in the face colour and the inner bevel on the same rect. It
// then fills what remains and draws the caption on one line, centred vertically.
void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    PanelBevel(c, r, bevelOuter_, Color(), bevelWidth_);
    Frame3D(c, r, Color(), Color(), BorderWidth());
    PanelBevel(c, r, bevelInner_, Color(), bevelWidth_);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    UINT flags = DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | AlignmentFlags(alignment_);
    if (Enabled()) c->DrawText(Caption(), r, flags);
    else DrawDisabledText(c, Caption(), r, flags);
}

// ---- TCustomGroupBox -------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    // No csOpaque here, unlike the panel.
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 105);
}

// Also leaves the control's font on the canvas.
int TCustomGroupBox::CaptionHeight() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    return c->TextHeight("0");
}

// Children sit below the caption, inside the frame: with Ctl3D and a 13-pixel caption, the top
// inset is 15.
void TCustomGroupBox::AlignControls(TControl* control, TRect& rect) {
    int frame = Ctl3D() ? 2 : 1;
    rect = Rect(rect.Left + frame, rect.Top + CaptionHeight() + frame, rect.Right - frame, rect.Bottom - frame);
    TCustomControl::AlignControls(control, rect);
}

void TCustomGroupBox::Paint() {
    TCanvas* c = Canvas();
    int h = CaptionHeight();
    // The frame starts just above half the caption height, so its top line runs through the
    // caption: h=13 gives top 5.
    TRect r = Rect(0, h / 2 - 1, Width(), Height());
    if (Ctl3D()) DrawEdge3D(c, r, edEtched);
    else DrawFlatFrame(c, r, clWindowFrame);
    // With no caption the frame line is left unbroken.
    if (Caption().empty()) return;
    // DT_CALCRECT widens the rect from x=8 to fit the text. Two more pixels are added and filled
    // to blank the frame line behind the caption, and the text is drawn 1 pixel in.
    TRect text = Rect(8, 0, 0, h);
    c->DrawText(Caption(), text, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    text.Right += 2;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(text);
    text.Left += 1;
    c->Brush()->SetStyle(bsClear);
    if (Enabled()) c->DrawText(Caption(), text, DT_LEFT | DT_SINGLELINE);
    else DrawDisabledText(c, Caption(), text, DT_LEFT | DT_SINGLELINE);
}

// ---- TCustomRadioGroup -----------------------------------------------------------------------

// One radio button of a radio group; checking it by mouse, Space or arrival by arrow key sets the
// group's ItemIndex. Only the checked button is a tab stop, so Tab enters the group at the choice.
class TGroupButton : public TCustomControl {
public:
    // The group is both owner and parent. Without double clicks, fast clicks each count as a
    // click.
    explicit TGroupButton(TCustomRadioGroup* group) : TCustomControl(group), group_(group) {
        controlStyle_ -= csDoubleClicks;
        SetParent(group);
    }

    bool Checked() const { return checked_; }
    // Only the checked button is a tab stop.
    void SetChecked(bool v) {
        if (v == checked_) return;
        checked_ = v;
        SetTabStop(v);
        Invalidate();
    }

    // Ignored entirely when the group cannot be modified. Otherwise the button checks itself
    // first, then the group updates.
    void Click() override {
        if (!group_->CanModify()) return;
        SetChecked(true);
        group_->ButtonClicked(this);
    }

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        c->Font()->Assign(Font());
        int h = ClientHeight();
        // A 12-pixel glyph at x=0, centred vertically, drawn flat when the group is not Ctl3D.
        // Text starts at x=17.
        DrawRadioButton(c, 0, (h - 12) / 2, checked_, Enabled(), !group_->Ctl3D());
        TRect text = Rect(17, 0, ClientWidth(), h);
        TRect extent = text;
        c->DrawText(Caption(), extent, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        // The measured text is centred vertically, and the focus rectangle sits 1 pixel outside
        // it.
        extent = Bounds(text.Left, (h - extent.Height()) / 2, extent.Width(), extent.Height());
        c->Brush()->SetStyle(bsClear);
        if (Enabled()) c->DrawText(Caption(), extent, DT_LEFT | DT_SINGLELINE);
        else DrawDisabledText(c, Caption(), extent, DT_LEFT | DT_SINGLELINE);
        if (Focused()) DrawFocusRect(c, Rect(extent.Left - 1, extent.Top - 1, extent.Right + 1, extent.Bottom + 1));
    }

    // A mouse press also takes the focus.
    void WMLButtonDown(TMessage& m) override {
        TCustomControl::WMLButtonDown(m);
        if (CanFocus() && !Focused()) SetFocus();
    }

    // Focus arriving by keyboard checks the button. While the left button is down, the mouse's own
    // click does that instead.
    void WMSetFocus(TMessage& m) override {
        TCustomControl::WMSetFocus(m);
        if (!checked_ && !controlState_.Contains(csLButtonDown)) Click();
    }

    // Space clicks before the base handling runs.
    void WMKeyDown(TMessage& m) override {
        if (m.WParam == VK_SPACE) Click();
        TCustomControl::WMKeyDown(m);
    }

private:
    // The group this button reports clicks to.
    TCustomRadioGroup* group_;
    bool checked_ = false;
};

// The group owns the item list; each change to it rebuilds the buttons.
TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner), items_(new TStringList) {
    controlStyle_ = {csSetCaption, csDoubleClicks};
    items_->SetOnChange([this](TObject*) { ItemsChanged(); });
}

// The change handler is cleared first, so nothing the list does while being deleted reaches
// ItemsChanged.
TCustomRadioGroup::~TCustomRadioGroup() {
    items_->SetOnChange(nullptr);
    delete items_;
}

// Range checked against the buttons, not the items.
TWinControl* TCustomRadioGroup::Buttons(int index) const {
    if (index < 0 || index >= int(buttons_.size())) ListIndexError(index);
    return buttons_[size_t(index)];
}

// Skipped while loading; Loaded rebuilds afterwards. A shorter list pulls the index to the last
// item, and an empty one gives -1.
void TCustomRadioGroup::ItemsChanged() {
    if (ComponentState().Contains(csLoading)) return;
    if (itemIndex_ >= items_->Count()) itemIndex_ = items_->Count() - 1;
    UpdateButtons();
}

void TCustomRadioGroup::Loaded() {
    TCustomGroupBox::Loaded();
    // A stored index of 5 with 3 items becomes 2.
    itemIndex_ = std::clamp(itemIndex_, -1, items_->Count() - 1);
    UpdateButtons();
}

// Deletes surplus buttons from the end, adds missing ones, then sets each caption, enabled state
// and check.
void TCustomRadioGroup::UpdateButtons() {
    while (int(buttons_.size()) > items_->Count()) {
        TGroupButton* b = buttons_.back();
        buttons_.pop_back();
        delete b;
    }
    // While set, ButtonClicked ignores clicks, so a rebuild fires neither Changed nor Click.
    updating_ = true;
    while (int(buttons_.size()) < items_->Count()) buttons_.push_back(new TGroupButton(this));
    for (int i = 0; i < int(buttons_.size()); ++i) {
        buttons_[size_t(i)]->SetCaption((*items_)[i]);
        buttons_[size_t(i)]->SetEnabled(Enabled());
        buttons_[size_t(i)]->SetChecked(i == itemIndex_);
    }
    updating_ = false;
    ArrangeButtons();
}

// Lays out column by column: item i goes to column i / perColumn and row i % perColumn, from x=8.
void TCustomRadioGroup::ArrangeButtons() {
    if (buttons_.empty()) return;
    int count = int(buttons_.size());
    // Rounds up: 7 items in 2 columns give 4 per column.
    int perColumn = (count + columns_ - 1) / columns_;
    int buttonWidth = (Width() - 10) / columns_;
    int fontHeight = CaptionHeight();
    // Height 105 with a 13-pixel font gives spare 87. Four rows of 21 leave 3, half of which goes
    // on top: topMargin 13 + 1 + 1 = 15.
    int spare = Height() - fontHeight - 5;
    int buttonHeight = spare / perColumn;
    int topMargin = fontHeight + 1 + (spare % perColumn) / 2;
    for (int i = 0; i < count; ++i)
        buttons_[size_t(i)]->SetBounds((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin,
                                       buttonWidth, buttonHeight);
}

// While loading the raw value is kept; Loaded clamps it. Otherwise the old button is unchecked and
// the new one checked, without Changed or Click.
void TCustomRadioGroup::SetItemIndex(int index) {
    if (ComponentState().Contains(csLoading)) {
        itemIndex_ = index;
        return;
    }
    index = std::clamp(index, -1, int(buttons_.size()) - 1);
    if (index == itemIndex_) return;
    if (itemIndex_ >= 0) buttons_[size_t(itemIndex_)]->SetChecked(false);
    itemIndex_ = index;
    if (index >= 0) buttons_[size_t(index)]->SetChecked(true);
}

void TCustomRadioGroup::SetColumns(int columns) {
    // Limited to 1 to 16 columns.
    columns = std::clamp(columns, 1, 16);
    if (columns == columns_) return;
    columns_ = columns;
    ArrangeButtons();
    Invalidate();
}

// The button has already checked itself. This unchecks the previous one, records the index, then
// fires Changed and Click.
void TCustomRadioGroup::ButtonClicked(TGroupButton* button) {
    if (updating_) return;
    int index = int(std::find(buttons_.begin(), buttons_.end(), button) - buttons_.begin());
    if (itemIndex_ >= 0 && itemIndex_ != index) buttons_[size_t(itemIndex_)]->SetChecked(false);
    itemIndex_ = index;
    Changed();
    Click();
}

// Buttons follow the group's new size.
void TCustomRadioGroup::WMSize(TMessage& m) {
    TCustomGroupBox::WMSize(m);
    ArrangeButtons();
}

// Buttons copy the group's enabled state.
void TCustomRadioGroup::CMEnabledChanged(TMessage& m) {
    TCustomGroupBox::CMEnabledChanged(m);
    for (TGroupButton* b : buttons_) b->SetEnabled(Enabled());
}

// The caption height depends on the font, so the buttons are rearranged.
void TCustomRadioGroup::CMFontChanged(TMessage& m) {
    TCustomGroupBox::CMFontChanged(m);
    ArrangeButtons();
}

// ---- TSplitter -------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Left aligned and 3 pixels wide by default.
    SetAlign(alLeft);
    SetBounds(0, 0, 3, 100);
    SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool v) {
    if (v == beveled_) return;
    beveled_ = v;
    Invalidate();
}

// Fills with the colour. When beveled, it adds a raised inner edge whose rect runs 2 pixels past
// the ends and is inset 1 across.
void TSplitter::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (!beveled_) return;
    r = Horizontal() ? Rect(r.Left - 2, r.Top + 1, r.Right + 2, r.Bottom - 1)
                     : Rect(r.Left + 1, r.Top - 2, r.Right - 1, r.Bottom + 2);
    DrawEdge3D(c, r, edRaisedInner);
}

// Probes the pixel just outside the side the splitter is aligned to: for alLeft, one pixel left of
// Left. It skips itself and invisible or disabled controls. Controls of zero width or height grow
// 1 pixel left or up so the probe can hit them. Other alignments give null.
TControl* TSplitter::FindControl() const {
    if (!parent_) return nullptr;
    TPoint p{Left(), Top()};
    switch (Align()) {
        case alLeft: p.X -= 1; break;
        case alRight: p.X += Width(); break;
        case alTop: p.Y -= 1; break;
        case alBottom: p.Y += Height(); break;
        default: return nullptr;
    }
    for (int i = 0; i < parent_->ControlCount(); ++i) {
        TControl* c = parent_->Controls(i);
        if (c == this || !c->Visible() || !c->Enabled()) continue;
        TRect r = c->BoundsRect();
        if (r.Width() == 0) r.Left -= 1;
        if (r.Height() == 0) r.Top -= 1;
        if (r.Contains(p)) return c;
    }
    return nullptr;
}

// Subtracts minSize and every visible control aligned across the same axis, the splitter and the
// neighbour included, then adds the neighbour back. Client width 400, minSize 30, neighbour 100
// and splitter 3 give 400 - 30 - 103 + 100 = 367. Needs control_ set.
int TSplitter::MaxSize() const {
    bool horizontal = Horizontal();
    int size = (horizontal ? parent_->ClientHeight() : parent_->ClientWidth()) - minSize_;
    for (int i = 0; i < parent_->ControlCount(); ++i) {
        TControl* c = parent_->Controls(i);
        if (!c->Visible()) continue;
        TAlign a = c->Align();
        if (horizontal && (a == alTop || a == alBottom)) size -= c->Height();
        if (!horizontal && (a == alLeft || a == alRight)) size -= c->Width();
    }
    return size + (horizontal ? control_->Height() : control_->Width());
}

// Only the left button starts a resize, and only when a neighbour is found.
void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    control_ = FindControl();
    if (!control_) return;
    downPos_ = ClientToScreen({x, y});
    // Size at the press, added to later pointer moves.
    downSize_ = Horizontal() ? control_->Height() : control_->Width();
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!control_) return;
    TPoint p = ClientToScreen({x, y});
    // Right and bottom splitters grow their neighbour as the pointer moves back, so the sign
    // flips.
    int delta = Horizontal() ? p.Y - downPos_.Y : p.X - downPos_.X;
    if (Align() == alRight || Align() == alBottom) delta = -delta;
    // Clamped between minSize and MaxSize, with minSize winning. Size 100 moved by +50 under
    // MaxSize 367 gives 150.
    int size = std::max(std::min(downSize_ + delta, MaxSize()), minSize_);
    bool accept = true;
    // The handler may change the size or refuse it.
    if (onCanResize_) onCanResize_(this, size, accept);
    if (!accept) return;
    if (Horizontal()) control_->SetHeight(size);
    else control_->SetWidth(size);
    // The neighbour's new size moves the splitter; paint both now so the drag follows the pointer.
    if (parent_) parent_->Update();
}

// OnMoved fires only at the end of a left-button resize.
void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!control_ || button != mbLeft) return;
    control_ = nullptr;
    if (onMoved_) onMoved_(this);
}

// ---- TImage ----------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(new TPicture) {
    // The image owns its picture; each change runs PictureChanged.
    controlStyle_ += csReplicatable;
    picture_->SetOnChange([this](TObject* s) { PictureChanged(s); });
    SetBounds(0, 0, 105, 105);
}

// The handler is cleared before delete, as in the radio group.
TImage::~TImage() {
    picture_->SetOnChange(nullptr);
    delete picture_;
}

// With no graphic, a bitmap the size of the control is set first. A graphic that is not a bitmap
// throws.
TCanvas* TImage::Canvas() {
    if (!picture_->Graphic()) {
        TBitmap bitmap;
        bitmap.SetSize(Width(), Height());
        picture_->SetGraphic(&bitmap);
    }
    auto* bitmap = dynamic_cast<TBitmap*>(picture_->Graphic());
    if (!bitmap) throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bitmap->Canvas();
}

// Each setter below reruns PictureChanged to resize, reset opacity and repaint.
void TImage::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    PictureChanged(this);
}

void TImage::SetCenter(bool v) {
    if (v == center_) return;
    center_ = v;
    PictureChanged(this);
}

void TImage::SetStretch(bool v) {
    if (v == stretch_) return;
    stretch_ = v;
    PictureChanged(this);
}

void TImage::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    PictureChanged(this);
}

// Auto size applies only to a picture with nonzero size. Icons keep their own transparency. The
// control is opaque only when an opaque graphic covers it: 120x80 unstretched in a 100x100 control
// is not opaque.
void TImage::PictureChanged(TObject*) {
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    TGraphic* g = picture_->Graphic();
    if (g && !dynamic_cast<TIcon*>(g)) g->SetTransparent(transparent_);
    bool covers = g && !g->Transparent() && (stretch_ || (g->Width() >= Width() && g->Height() >= Height()));
    if (covers) controlStyle_ += csOpaque;
    else controlStyle_ -= csOpaque;
    Invalidate();
}

// Stretch fills the client. Center may give negative offsets: a 200-wide picture in 100 starts at
// -50. Otherwise it sits top-left at natural size.
TRect TImage::DestRect() const {
    if (stretch_) return ClientRect();
    int w = picture_->Width(), h = picture_->Height();
    if (center_) return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
    return Rect(0, 0, w, h);
}

// At design time a dashed outline shows the control's bounds.
void TImage::Paint() {
    TCanvas* c = TGraphicControl::Canvas();
    if (ComponentState().Contains(csDesigning)) {
        c->Pen()->SetStyle(psDash);
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(ClientRect());
    }
    if (TGraphic* g = picture_->Graphic(); g && !g->Empty()) c->StretchDraw(DestRect(), g);
}

// ---- TPaintBox -------------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    controlStyle_ += csReplicatable;
    SetBounds(0, 0, 105, 105);
}

// Prepares the font and brush colour; only OnPaint draws anything.
void TPaintBox::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    if (onPaint_) onPaint_(this);
}

// ---- published properties --------------------------------------------------------------------

namespace {

using namespace publishing;

// Registrations are chained with &&, so one returning false stops the rest. Picture data is stored
// only when there is a graphic.
const bool registeredExtCtrls =
    RegisterClass<TTimer, TComponent>()
        .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, Default(true))
        .Property("Interval", &TTimer::Interval, &TTimer::SetInterval, Default(1000u))
        .Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer)
        .Done() &&
    RegisterEnum<TBevelStyle>({"bsLowered", "bsRaised"}) &&
    RegisterEnum<TBevelShape>({"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}) &&
    RegisterEnum<TPanelBevel>({"bvNone", "bvLowered", "bvRaised", "bvSpace"}) &&
    RegisterClass<TPicture, TPersistent>()
        .Binary("Data", &TPicture::ReadData, &TPicture::WriteData, Stored([](TPicture& p) { return p.Graphic() != nullptr; }))
        .Done() &&
    RegisterClass<TBevel, TGraphicControl>()
        .Publish({"Align", "Anchors", "Constraints", "ParentShowHint", "ShowHint", "Visible"})
        .Property("Shape", &TBevel::Shape, &TBevel::SetShape, Default(bsBox))
        .Property("Style", &TBevel::Style, &TBevel::SetStyle, Default(bsLowered))
        .Done() &&
    RegisterClass<TCustomPanel, TCustomControl>()
        .Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, Default(taCenter))
        .Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, Default(bvNone))
        .Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, Default(bvRaised))
        .Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, Default(1))
        .Property("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle, Default(bsNone))
        .Property("Caption", &TCustomPanel::Caption, &TCustomPanel::SetCaption, Default(String()))
        .DeclareColor("Color", &TCustomPanel::Color, &TCustomPanel::SetColor, Default(clBtnFace),
                      Stored(&TCustomPanel::IsColorStored))
        .Declare("ParentColor", &TCustomPanel::ParentColor, &TCustomPanel::SetParentColor, Default(false))
        .Done() &&
    RegisterClass<TPanel, TCustomPanel>("Standard")
        .Publish(Look).Publish(DragDock).Publish(MouseEvents).Publish(DockSite)
        .Publish({"Align", "BorderWidth", "Color", "ParentColor", "Ctl3D", "ParentCtl3D", "TabStop", "OnClick",
                  "OnDblClick", "OnEnter", "OnExit", "OnResize"})
        .Done() &&
    RegisterClass<TCustomGroupBox, TCustomControl>()
        .Property("Caption", &TCustomGroupBox::Caption, &TCustomGroupBox::SetCaption, Default(String()))
        .Done() &&
    RegisterClass<TGroupBox, TCustomGroupBox>("Standard")
        .Publish(Look).Publish(DragDock).Publish(MouseEvents)
        .Publish({"Align", "Color", "ParentColor", "Ctl3D", "ParentCtl3D", "TabStop", "OnClick", "OnDblClick", "OnEnter", "OnExit"})
        .Done() &&
    RegisterClass<TCustomRadioGroup, TCustomGroupBox>()
        .Property("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns, Default(1))
        .Property("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex, Default(-1))
        .Property("Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems)
        .Done() &&
    RegisterClass<TRadioGroup, TCustomRadioGroup>("Standard")
        .Publish(Look).Publish(DragDock)
        .Publish({"Align", "Color", "ParentColor", "Ctl3D", "ParentCtl3D", "TabStop", "OnClick", "OnEnter", "OnExit"})
        .Done() &&
    RegisterClass<TSplitter, TGraphicControl>("Additional")
        .Publish({"Color", "ParentColor", "Constraints", "Visible"})
        .Property("Align", &TSplitter::Align, &TSplitter::SetAlign, Default(alLeft))
        .Property("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled, Default(false))
        .Property("Cursor", &TSplitter::Cursor, &TSplitter::SetCursor, Default(crHSplit), Idents("TCursor"))
        .Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize, Default(30))
        .Property("Width", &TSplitter::Width, &TSplitter::SetWidth, Default(3))
        .Property("OnCanResize", &TSplitter::OnCanResize, &TSplitter::SetOnCanResize)
        .Property("OnMoved", &TSplitter::OnMoved, &TSplitter::SetOnMoved)
        .Done() &&
    RegisterClass<TImage, TGraphicControl>("Additional")
        .Publish(DragDock).Publish(MouseEvents)
        .Publish({"Align", "Anchors", "Constraints", "Enabled", "ParentShowHint", "ShowHint", "Visible", "OnClick", "OnDblClick"})
        .Property("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, Default(false))
        .Property("Center", &TImage::Center, &TImage::SetCenter, Default(false))
        .Property("Picture", &TImage::Picture, &TImage::SetPicture)
        .Property("Stretch", &TImage::Stretch, &TImage::SetStretch, Default(false))
        .Property("Transparent", &TImage::Transparent, &TImage::SetTransparent, Default(false))
        .Done() &&
    RegisterClass<TPaintBox, TGraphicControl>("System")
        .Publish(Look).Publish(DragDock).Publish(MouseEvents).Publish({"Align", "Color", "ParentColor", "OnClick", "OnDblClick"})
        .Property("OnPaint", &TPaintBox::OnPaint, &TPaintBox::SetOnPaint)
        .Done();

}  // namespace
