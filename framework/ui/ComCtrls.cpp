// Common controls: image lists, scrolling views, the label editor and the page control.
#include "ui/ComCtrls.h"

#include "core/TypInfo.h"

#include <algorithm>
#include "ui/ComCtrlsHelpers.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Look.h"
#include "ui/Publishing.h"

using comctrls_detail::FillBox;
using comctrls_detail::MousePos;

// ---- TCustomImageList ------------------------------------------------------------------------

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() = default;

// A zero or negative width is ignored, as is the current one; any real change empties the list, so
// Clear also fires the change event.
void TCustomImageList::SetWidth(int v) {
    if (v == width_ || v <= 0) return;
    width_ = v;
    Clear();
}

// Same rule as SetWidth: non-positive or unchanged heights are ignored, and a new height drops
// every image.
void TCustomImageList::SetHeight(int v) {
    if (v == height_ || v <= 0) return;
    height_ = v;
    Clear();
}

// The list keeps its own copy, so the caller still owns image; clDefault leaves the bitmap's own
// transparent colour in place. The answer is the new image's index, e.g. 3 when the list held
// three images.
int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(image);
    if (maskColor != clDefault) copy->SetTransparentColor(maskColor);
    copy->SetTransparent(true);
    images_.push_back(std::move(copy));
    Changed();
    return Count() - 1;
}

// Icons carry their own transparency, so unlike AddMasked there is no mask step; the answer is the
// new index.
int TCustomImageList::AddIcon(TIcon* icon) {
    auto copy = std::make_unique<TIcon>();
    copy->Assign(icon);
    images_.push_back(std::move(copy));
    Changed();
    return Count() - 1;
}

// An out-of-range index goes to ListIndexError. Images after index shift down by one, so indexes
// kept elsewhere past it now name the next image.
void TCustomImageList::Delete(int index) {
    if (index < 0 || index >= Count()) ListIndexError(index);
    images_.erase(images_.begin() + index);
    Changed();
}

void TCustomImageList::Clear() {
    images_.clear();
    Changed();
}

// Unlike Delete, a bad index draws nothing. Each image is stretched to the list's width and height
// whatever its own size.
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

// The border decides FrameWidth and so the room left for content and bars, which is why the bars
// are worked out again.
void TCustomScrollView::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    UpdateScrollBars();
}

// A single border is 2 pixels in the 3D look and 1 when flat; bsNone gives 0.
int TCustomScrollView::FrameWidth() const { return borderStyle_ == bsSingle ? (Ctl3D() ? 2 : 1) : 0; }

// Example: a 100 by 80 view with a 3D border gives 96 by 76 before the bars take their share; the
// max keeps a tiny view from going negative.
TRect TCustomScrollView::ClientRect() const {
    int f = FrameWidth();
    return bars_.Shrink(Rect(0, 0, std::max(Width() - 2 * f, 0), std::max(Height() - 2 * f, 0)));
}

// The canvas gets the control's font first; "Wg" measures a line with both a tall capital and a
// descender.
int TCustomScrollView::TextHeight() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    return c->TextHeight("Wg");
}

// Starts from no bars and lets Measure fill both metrics for the client that remains after the
// bars shown so far.
void TCustomScrollView::UpdateScrollBars() {
    int f = FrameWidth();
    TRect inner = Rect(0, 0, std::max(Width() - 2 * f, 0), std::max(Height() - 2 * f, 0));
    bars_.VertShown = bars_.HorzShown = false;
    TScrollMetrics horz, vert;
    // A bar takes room from the other direction, which may then need its own bar too.
    for (int pass = 0; pass < 3; ++pass) {
        TRect client = bars_.Shrink(inner);
        Measure({client.Width(), client.Height()}, horz, vert);
        // A bar once shown stays shown within this loop, so each pass can only add a bar and three
        // passes settle it. Example: content wider but not taller than the view shows the
        // horizontal bar on pass 0, the shorter client then needs the vertical bar on pass 1, and
        // pass 2 changes nothing.
        bool needVert = bars_.VertShown || vert.Count > vert.Page;
        bool needHorz = bars_.HorzShown || horz.Count > horz.Page;
        if (needVert == bars_.VertShown && needHorz == bars_.HorzShown) break;
        bars_.VertShown = needVert, bars_.HorzShown = needHorz;
    }
    bars_.Place(inner);
    // Index 0 is horizontal and 1 vertical, matching the bool vertical used to index metrics_
    // elsewhere.
    metrics_[0] = horz, metrics_[1] = vert;
    // Example: Count 50 and Page 20 give a range 0 to 49 with a 20-wide page; the max calls keep
    // an empty range at 0 and the page at least 1.
    bars_.Horz.SetRange(0, std::max(horz.Count - 1, 0), std::max(horz.Page, 1));
    bars_.Vert.SetRange(0, std::max(vert.Count - 1, 0), std::max(vert.Page, 1));
    Invalidate();
}

void TCustomScrollView::SetScrollPos(bool vertical, int pos) {
    // The bar's answer decides the repaint: a position it does not take leaves the view unpainted.
    if ((vertical ? bars_.Vert : bars_.Horz).SetPosition(pos)) Invalidate();
}

// Moves only as far as needed: a span above the top becomes the top row, one below the bottom
// becomes the last row. Example: pos 10, page 5, first = last = 17 gives pos 13. When the span is
// longer than a page and first is in view, its end decides.
void TCustomScrollView::ScrollInView(bool vertical, int first, int last) {
    int pos = ScrollPos(vertical), page = std::max(metrics_[vertical].Page, 1);
    if (first < pos) pos = first;
    else if (last >= pos + page) pos = last - page + 1;
    SetScrollPos(vertical, pos);
}

// The frame covers the whole bounds; the bars are painted inside it, offset by the frame width,
// flat when Ctl3D is off.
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

// A new size changes the client area and so which bars are needed and how big a page is.
void TCustomScrollView::WMSize(TMessage& m) {
    TCustomControl::WMSize(m);
    UpdateScrollBars();
}

// Presses on a bar belong to the bar: the view's own mouse handling never sees them.
void TCustomScrollView::WMLButtonDown(TMessage& m) {
    if (!bars_.MouseDown(MousePos(m))) TCustomControl::WMLButtonDown(m);
}

// A double click on a bar is handled by the bar as one more press.
void TCustomScrollView::WMLButtonDblClk(TMessage& m) {
    if (!bars_.MouseDown(MousePos(m))) TCustomControl::WMLButtonDblClk(m);
}

// The release goes to the bars first so a bar that took the press also ends it.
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

// Measure's line sizes follow the font, so the bars are worked out again.
void TCustomScrollView::CMFontChanged(TMessage& m) {
    TCustomControl::CMFontChanged(m);
    UpdateScrollBars();
}

// ---- TLabelEditor ----------------------------------------------------------------------------

TLabelEditor::TLabelEditor(TWinControl* view) : TEdit(view), view_(view), delay_(new TTimer(this)) {
    // The editor starts hidden as a child of the view it edits over; Start places and shows it.
    SetVisible(false);
    SetCtl3D(false);
    SetParent(view);
    delay_->SetEnabled(false);
    // Delayed starts wait 500 ms; the timer stays off until StartLater turns it on.
    delay_->SetInterval(500);
    delay_->SetOnTimer([this](TObject*) {
        // One-shot: the timer stops itself and takes pending_ out before running it, so the
        // started edit may call StartLater or Start again without replacing the function while it
        // runs.
        delay_->SetEnabled(false);
        std::function<void()> start = std::move(pending_);
        pending_ = nullptr;
        if (start) start();
    });
}

// A newer request replaces any earlier one; turning the timer off and on again restarts the 500 ms
// count from this call.
void TLabelEditor::StartLater(std::function<void()> start) {
    pending_ = std::move(start);
    delay_->SetEnabled(false);
    delay_->SetEnabled(true);
}

void TLabelEditor::CancelLater() {
    pending_ = nullptr;
    delay_->SetEnabled(false);
}

// Order matters: a pending delayed start is dropped, then an edit in progress is ended and
// accepted with its own callback before done_ is replaced, so that callback is never lost.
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

// Does nothing when no edit is active. done_ is cleared before focus moves and the editor hides,
// so the WMKillFocus caused by view_->SetFocus finds nothing to finish, and the callback may start
// a new edit. The text is read while the editor still holds it.
void TLabelEditor::Finish(bool accept) {
    if (!done_) return;
    TDone done = std::move(done_);
    done_ = nullptr;
    String text = Text();
    if (Focused()) view_->SetFocus();
    Hide();
    done(accept, text);
}

// Enter accepts and Escape cancels; zeroing key keeps TEdit and later handlers from acting on the
// same press.
void TLabelEditor::KeyDown(uint16_t& key, TShiftState shift) {
    if (key == VK_RETURN || key == VK_ESCAPE) {
        Finish(key == VK_RETURN);
        key = 0;
        return;
    }
    TEdit::KeyDown(key, shift);
}

// Losing focus commits the text; when Finish itself moved the focus, done_ is already empty and
// this call does nothing.
void TLabelEditor::WMKillFocus(TMessage& m) {
    TEdit::WMKillFocus(m);
    Finish(true);
}

// ---- TTabSheet -------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    // The sheet can hold other controls and stays hidden until the page control makes it active.
    controlStyle_ += csAcceptsControls;
    SetVisible(false);
}

TTabSheet::~TTabSheet() {
    // Takes the sheet out of pages_ so no pointer to it is left behind; during the page control's
    // own teardown pageControl_ is already null and this is skipped.
    if (pageControl_) pageControl_->RemovePage(this);
}

// Only reparents: the page control adds the sheet to its pages when its Dispatch gets
// CM_CONTROLLISTCHANGE for it.
void TTabSheet::SetPageControl(TPageControl* control) { SetParent(control); }

// The position among all pages, hidden tabs included; -1 outside a page control.
int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
    // MovePage clamps the index, so any value lands somewhere in the list.
    if (pageControl_) pageControl_->MovePage(this, index);
}

void TTabSheet::SetTabVisible(bool v) {
    if (v == tabVisible_) return;
    tabVisible_ = v;
    // Showing or hiding a tab changes the strip's layout, so widths and scrolling are redone.
    if (pageControl_) pageControl_->TabsChanged();
}

// Counts only visible tabs before this one. Example: pages A, hidden B and C give C page index 2
// but tab index 1; a hidden tab answers -1.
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
    // A new caption changes this tab's width.
    if (pageControl_) pageControl_->TabsChanged();
}

// ---- TPageControl ----------------------------------------------------------------------------

namespace {
// The two arrow buttons at the strip's right end share this width, half each.
constexpr int kTabScrollerWidth = 32;
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
    controlStyle_ += csOpaque;
    // The control paints all of its area (csOpaque) and starts at 289 by 193.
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
    // A bad index goes to ListIndexError.
    if (index < 0 || index >= PageCount()) ListIndexError(index);
    return pages_[size_t(index)];
}

void TPageControl::Dispatch(TMessage& m) {
    if (m.Msg == CM_CONTROLLISTCHANGE) {
        // WParam carries the control joining or leaving and LParam is nonzero for joining;
        // controls that are not tab sheets are ignored. The message still reaches the base class
        // afterwards.
        if (auto* page = dynamic_cast<TTabSheet*>(reinterpret_cast<TControl*>(m.WParam))) {
            if (m.LParam) InsertPage(page);
            else RemovePage(page);
        }
    } else if (m.Msg == CM_HINTSHOW) {
        CMHintShow(*reinterpret_cast<THintInfo*>(m.LParam));
    }
    TCustomControl::Dispatch(m);
}

// Over a tab the hint is its page's (the control's own when the page has none) and holds over that
// tab; elsewhere on the strip it is the control's own, asked again as the pointer moves.
void TPageControl::CMHintShow(THintInfo& info) {
    TTabSheet* page = TabAt(info.CursorPos);
    TPoint p = info.CursorPos;
    info.CursorRect = page ? TabRect(page) : Rect(p.X, p.Y, p.X + 1, p.Y + 1);
    if (page && !page->Hint().empty()) info.HintStr = page->Hint();
}

// A sheet already listed is ignored. New sheets go to the end; the first becomes active and any
// later one stays hidden.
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
    // The next page is found before erasing, since the search needs the page's position; it may be
    // a hidden-tab page. With one page the search wraps back to it, and next == page then leaves
    // no active page. Example: A, B, C with C active moves to A.
    TTabSheet* next = page == activePage_ ? FindNextPage(page, true, false) : nullptr;
    pages_.erase(it);
    page->pageControl_ = nullptr;
    if (hot_ == page) hot_ = nullptr;
    if (page == activePage_) {
        activePage_ = nullptr;
        // While the control is being destroyed no other page is activated.
        if (!ComponentState().Contains(csDestroying)) ChangeActivePage(next == page ? nullptr : next);
    }
    TabsChanged();
}

void TPageControl::MovePage(TTabSheet* page, int index) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    pages_.erase(it);
    // The clamp runs after the erase; example: with three pages, index 10 puts the page last at
    // index 2.
    pages_.insert(pages_.begin() + std::clamp(index, 0, PageCount()), page);
    TabsChanged();
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A sheet of another control is ignored; null leaves no active page. OnChanging and OnChange
    // are not fired here, only in UserSelect.
    if (page && page->pageControl_ != this) return;
    ChangeActivePage(page);
}

void TPageControl::SetActivePageIndex(int index) {
    // An out-of-range index means no active page.
    SetActivePage(index >= 0 && index < PageCount() ? pages_[size_t(index)] : nullptr);
}

void TPageControl::ChangeActivePage(TTabSheet* page, bool enterFromStrip) {
    if (page == activePage_) return;
    TTabSheet* old = activePage_;
    TCustomForm* form = GetParentForm();
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    // Decided before switching: focus follows only when it was inside the old page, or on the
    // control itself for a change made from the strip.
    bool moveFocus = focused && ((enterFromStrip && focused == this) || (old && old->ContainsControl(focused)));
    activePage_ = page;
    if (page) {
        page->SetBoundsRect(DisplayRect());
        page->SetVisible(true);
        page->BringToFront();
        // Entering the new page before the old one hides, so the focus never falls to a stranger.
        if (moveFocus && page->CanFocus()) form->SetActiveControl(page);
    }
    // The old page hides only after the new one is shown and has the focus.
    if (old) old->SetVisible(false);
    // Scroll the new tab into sight.
    int active = page ? page->TabIndex() : -1;
    if (active >= 0 && active < firstTab_) firstTab_ = active;
    while (active > firstTab_ && TabRect(page).IsEmpty()) ++firstTab_;
    TabsChanged();
}

// The path for user choices: null, the current page or a veto from OnChanging does nothing, and
// OnChange fires after the switch.
void TPageControl::UserSelect(TTabSheet* page, bool enterFromStrip) {
    if (!page || page == activePage_ || !CanChange()) return;
    ChangeActivePage(page, enterFromStrip);
    Change();
}

// Cyclic search. When current is not found (e.g. null) the start is set so the first candidate is
// index 0 going forward and the last going back. The double modulo keeps negatives in range: n 3,
// start 0, going back gives 2. Current itself is the last candidate, so it can be the answer.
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

// Skips pages whose tabs are hidden and wraps at either end.
void TPageControl::SelectNextPage(bool goForward) { UserSelect(FindNextPage(activePage_, goForward, true)); }

// An OnChanging handler vetoes the change by clearing allow.
bool TPageControl::CanChange() {
    bool allow = true;
    if (onChanging_) onChanging_(this, allow);
    return allow;
}

void TPageControl::Change() {
    if (onChange_) onChange_(this);
}

// Repaints even when the value is unchanged.
void TPageControl::SetHotTrack(bool v) {
    hotTrack_ = v;
    Invalidate();
}

void TPageControl::MeasureTabs() {
    // The cache holds one width per page, hidden tabs included, in pages_ order; TabsChanged
    // empties it to force a new measure.
    if (tabWidths_.size() == pages_.size() && tabHeight_ > 0) return;
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    // Example: text 13 pixels high gives tabs 20 high; a 30-pixel caption gives a 42-wide tab, a
    // 5-pixel one the 24 minimum.
    tabHeight_ = c->TextHeight("Wg") + 7;
    tabWidths_.clear();
    for (TTabSheet* page : pages_) {
        TRect r;
        c->DrawText(page->Caption(), r, DT_SINGLELINE | DT_CALCRECT);
        tabWidths_.push_back(std::max(r.Width() + 12, 24));
    }
}

int TPageControl::TabHeight() {
    MeasureTabs();
    return tabHeight_;
}

// page must be one of pages_; its index there picks its cached width.
int TPageControl::TabWidth(TTabSheet* page) {
    MeasureTabs();
    return tabWidths_[size_t(std::find(pages_.begin(), pages_.end(), page) - pages_.begin())];
}

// Visible tabs start 2 pixels in; example: client 200 with tabs 100 and 100 needs 202, more than
// 198, so the arrows appear.
bool TPageControl::TabsOverflow() {
    int width = 2;
    for (TTabSheet* page : pages_)
        if (page->TabVisible()) width += TabWidth(page);
    return width > ClientWidth() - 2;
}

// Right-aligned, 32 wide and 16 high, ending 2 pixels above the strip's bottom: tab height 20
// gives top 2 and bottom 18.
TRect TPageControl::ScrollerRect() {
    int h = TabHeight();
    return Rect(ClientWidth() - kTabScrollerWidth, h - 18, ClientWidth(), h - 2);
}

// The pages' area, 4 pixels inside the frame below the strip. Example: 289 by 193 with tabs 20
// high gives (4, 24, 285, 189); the max calls stop it from turning inside out.
TRect TPageControl::DisplayRect() {
    int h = TabHeight();
    return Rect(4, h + 4, std::max(ClientWidth() - 4, 4), std::max(ClientHeight() - 4, h + 4));
}

// Empty for null, hidden tabs (index -1) and tabs scrolled off the left. Tabs are laid from
// firstTab_ on, starting at x 2; when the strip overflows, a tab crossing the arrows' left edge is
// empty too. Example: firstTab_ 1 and widths 40, 50, 60 put the second tab at 2 to 52 and the
// third at 52 to 112.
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
        // The active tab is tested in the bigger shape Paint gives it, so its raised edges answer
        // clicks too; the first match in page order wins.
        if (page == activePage_) r = Rect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom);
        if (r.Contains(p)) return page;
    }
    return nullptr;
}

// Drops the measured sizes, then keeps firstTab_ on a real visible tab; with no overflow it is
// reset to 0 so every tab shows from the left.
void TPageControl::TabsChanged() {
    tabWidths_.clear();
    tabHeight_ = 0;
    int visibleTabs = 0;
    for (TTabSheet* page : pages_) visibleTabs += page->TabVisible();
    firstTab_ = std::clamp(firstTab_, 0, std::max(visibleTabs - 1, 0));
    if (!TabsOverflow()) firstTab_ = 0;
    Invalidate();
}

void TPageControl::AlignControls(TControl* control, TRect& rect) {
    TRect display = DisplayRect();
    // Every page, shown or hidden, is sized to the display area, which is also what the base class
    // aligns within.
    for (TTabSheet* page : pages_) page->SetBoundsRect(display);
    rect = display;
    TCustomControl::AlignControls(control, rect);
}

void TPageControl::Paint() {
    TCanvas* c = Canvas();
    int h = TabHeight(), w = ClientWidth();
    TRect frame = Rect(0, h, w, ClientHeight());
    // The raised frame starts at the strip's bottom and surrounds the page area.
    DrawEdge3D(c, frame, edRaised);
    // Most repaints are of something on the page: the strip is left alone unless they reach it.
    if (IntersectRect(c->ClipRect(), Rect(0, 0, w, h + 1)).IsEmpty()) return;
    auto paintTab = [&](TTabSheet* page) {
        TRect r = TabRect(page);
        if (r.IsEmpty()) return;
        bool active = page == activePage_;
        // The active tab grows 2 pixels left, right and up and 1 down, covering the frame's top
        // edge so tab and page join.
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
        // Hot tracking colours only inactive tabs.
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
    // The active tab comes last so its bigger shape overlaps its neighbours.
    if (activePage_) paintTab(activePage_);
    if (!TabsOverflow()) return;
    TRect s = ScrollerRect();
    int half = s.Width() / 2;
    int visibleTabs = 0;
    for (TTabSheet* page : pages_) visibleTabs += page->TabVisible();
    // Left is enabled once tabs are scrolled off; right until the last visible tab is the first
    // one shown.
    DrawArrowButton(c, Rect(s.Left, s.Top, s.Left + half, s.Bottom), arLeft, false, firstTab_ > 0);
    DrawArrowButton(c, Rect(s.Left + half, s.Top, s.Right, s.Bottom), arRight, false, firstTab_ < visibleTabs - 1);
}

void TPageControl::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
        case WM_LBUTTONDOWN: {
            TPoint p = MousePos(m);
            if (TabsOverflow() && ScrollerRect().Contains(p)) {
                // The left half scrolls back one tab and the right half forward; TabsChanged
                // clamps, so -1 becomes 0.
                firstTab_ += p.X < ScrollerRect().Left + kTabScrollerWidth / 2 ? -1 : 1;
                TabsChanged();
                return;
            }
            // A click off every tab finds null, which UserSelect ignores.
            return UserSelect(TabAt(p));
        }
        case WM_MOUSEMOVE:
            if (hotTrack_) {
                TTabSheet* page = TabAt(MousePos(m));
                // Repaints only when the tab under the pointer changes.
                if (page != hot_) hot_ = page, Invalidate();
            }
            return;
        case WM_KEYDOWN:
            // Arrow keys move to the previous or next visible tab, wrapping; false keeps the focus
            // from following, which only a strip click does.
            if (m.WParam == VK_LEFT || m.WParam == VK_UP) UserSelect(FindNextPage(activePage_, false, true), false);
            if (m.WParam == VK_RIGHT || m.WParam == VK_DOWN) UserSelect(FindNextPage(activePage_, true, true), false);
            return;
        // Asking for arrow keys keeps the dialog from using them to move focus.
        case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
        default: return TCustomControl::DefaultHandler(m);
    }
}

void TPageControl::CMDialogKey(TMessage& m) {
    TShiftState shift = KeyDataToShiftState(m.LParam);
    TCustomForm* form = GetParentForm();
    // Ctrl+Tab acts only when the focus is on the control or inside one of its pages.
    bool mine = Focused() || (form && form->ActiveControl() && ContainsControl(form->ActiveControl()));
    if (m.WParam == VK_TAB && shift.Contains(ssCtrl) && mine) {
        SelectNextPage(!shift.Contains(ssShift));
        // A Result of 1 marks the key as used so it goes no further.
        m.Result = 1;
        return;
    }
    TCustomControl::CMDialogKey(m);
}

void TPageControl::CMMouseLeave(TMessage& m) {
    TCustomControl::CMMouseLeave(m);
    // A leave forwarded from a control of a page may come after the pointer already reached a tab.
    bool own = m.LParam == 0 || m.LParam == intptr_t(this);
    // Repaints only when a tab was hot.
    if (own && hot_) hot_ = nullptr, Invalidate();
}

void TPageControl::CMFontChanged(TMessage& m) {
    TCustomControl::CMFontChanged(m);
    // The pages' area follows the tabs' new height.
    TabsChanged();
    // Realign resizes the pages through AlignControls to the new DisplayRect.
    Realign();
}

// ---- published properties --------------------------------------------------------------------

namespace {

// Runs at static initialisation; && stops at the first registration answering false, so later ones
// are then skipped. Defaults here match the constructors, e.g. TabStop true for the view and the
// page control. A sheet's PageIndex and Visible are not stored: pages join in load order and
// visibility follows the active page.
const bool registeredComCtrls =
    RegisterClass<TCustomImageList, TComponent>()
        .Property("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight, Default(16))
        .Property("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth, Default(16))
        .Done() &&
    RegisterClass<TImageList, TCustomImageList>("Win32").Done() &&
    RegisterClass<TCustomScrollView, TCustomControl>()
        .Property("BorderStyle", &TCustomScrollView::BorderStyle, &TCustomScrollView::SetBorderStyle, Default(bsSingle))
        .DeclareColor("Color", &TCustomScrollView::Color, &TCustomScrollView::SetColor, Default(clWindow),
                      Stored(&TCustomScrollView::IsColorStored))
        .Declare("ParentColor", &TCustomScrollView::ParentColor, &TCustomScrollView::SetParentColor, Default(false))
        .Declare("TabStop", &TCustomScrollView::TabStop, &TCustomScrollView::SetTabStop, Default(true))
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
    publishing::PublishField(RegisterClass<TTreeView, TCustomTreeView>("Win32")).Publish({"Align", "BorderWidth"}).Done() &&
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
    publishing::PublishField(RegisterClass<TListView, TCustomListView>("Win32")).Publish({"Align", "BorderWidth"}).Done() &&
    RegisterClass<TTabSheet, TWinControl>()
        .Publish(publishing::MouseEvents)
        .Publish({"BorderWidth", "Constraints", "DragMode", "Enabled", "Font", "ParentFont", "ParentShowHint", "ShowHint",
                  "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnResize", "OnStartDrag"})
        .Property("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption, Default(String()))
        .Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex, Stored(false))
        .Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, Default(true))
        .Property("Visible", &TTabSheet::Visible, &TTabSheet::SetVisible, Stored(false))
        .Done() &&
    RegisterClass<TPageControl, TCustomControl>("Win32")
        .Publish(publishing::Look).Publish(publishing::DragDock).Publish(publishing::MouseEvents).Publish(publishing::DockSite)
        .Publish({"Align", "OnEnter", "OnExit"})
        .Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage)
        .Property("HotTrack", &TPageControl::HotTrack, &TPageControl::SetHotTrack, Default(false))
        .Property("TabStop", &TPageControl::TabStop, &TPageControl::SetTabStop, Default(true))
        .Property("OnChange", &TPageControl::OnChange, &TPageControl::SetOnChange)
        .Property("OnChanging", &TPageControl::OnChanging, &TPageControl::SetOnChanging)
        .Done();

}  // namespace
