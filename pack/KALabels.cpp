// The effect labels: the skin-font label, the link labels, the upside-down label and the animated labels.
#include "KALabels.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>
#include "core/Resources.h"
#include "core/TypInfo.h"
#include "graphics/Gdi.h"
#include "platform/Shell.h"
#include "ui/Dialogs.h"
#include "ui/Menus.h"

// ---- TKAWinampLabel --------------------------------------------------------------------------

namespace {

// SetSkin refuses any skin whose bitmap is not exactly this many pixels wide and high.
constexpr int SkinWidth = 155, SkinHeight = 18;

// The characters of the skin's cells, one string per cell row; a character's position is its column.
// The full stop stands twice in the middle row: the first one is always the one found.
constexpr std::string_view CellRows[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\"@\xBF",
    "0123456789.:()-'!_+\\/[]^&%.=$#",
    "\xC2\xD6\xC4?* ",
};

// Column and Row count cells, not pixels; CharColumn and CharRow multiply them by CellWidth and
// CellHeight.
struct TCell {
    int Column = 0, Row = 0;
};

// The cell of every byte. Only ASCII letters are raised to capitals; anything found in no row
// takes the first cell.
std::array<TCell, 256> BuildCellIndex() {
    // Value-initialised, so every byte starts at cell {0, 0} and keeps it unless a row holds its
    // character.
    std::array<TCell, 256> index{};
    for (int byte = 0; byte < 256; ++byte) {
        // Lower-case ASCII becomes upper case before the lookup, so 'b' (98) is looked up as 'B'
        // and lands in row 0, column 1; other bytes are looked up as they are.
        char ch = char(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte);
        for (int row = 0; row < int(std::size(CellRows)); ++row) {
            // find returns the first match in the row, and rows are tried top to bottom; for
            // example '.' resolves to row 1, column 10.
            size_t column = CellRows[row].find(ch);
            if (column == std::string_view::npos) continue;
            index[size_t(byte)] = {int(column), row};
            break;
        }
    }
    return index;
}

// The table is built once, on the first call, and shared by every label after that.
const TCell& CellOf(char ch) {
    static const std::array<TCell, 256> index = BuildCellIndex();
    // Going through uint8_t keeps bytes above 127 in the range 128 to 255 even where char is
    // signed, so the index never goes negative.
    return index[uint8_t(ch)];
}

}  // namespace

// The constructor loads the skin from the module's resources, makes a 24-bit text strip and a
// scrolling timer, and then starts scrolling at once.
TKAWinampLabel::TKAWinampLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
    SetAutoSize(false);
    skin_ = new TPicture;
    skin_->Bitmap()->LoadFromResourceName(HInstance, "WINAMP1");
    TextBitmap = new TBitmap;
    TextBitmap->SetPixelFormat(pf24bit);
    TextBitmap->SetSize(10, 10);
    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->SetInterval(scrollInterval_);
    Timer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
    Timer->DeferWhileHidden(this);
    SetWidth(100);
    SetHeight(2 * CellHeight);
    // StartScrolling enables the timer and renders the current caption into TextBitmap;
    // stretching, the step and the end pause are set only after it.
    StartScrolling();
    stretch_ = true;
    // The step counts pixels of the text strip per tick; its sign holds the direction, positive
    // moving towards the text's end.
    scrollBy_ = 2;
    waitOnEnd_ = 1000;
    SetColor(clBlack);
}

// Scrolling stops first, so no tick paints from the bitmaps while they are being freed.
TKAWinampLabel::~TKAWinampLabel() {
    StopScrolling();
    delete TextBitmap;
    delete skin_;
    delete Timer;
}

// Only the size of the step is published; the sign is the current direction and changes at each
// end.
int32_t TKAWinampLabel::Scroll_By() const { return std::abs(scrollBy_); }

void TKAWinampLabel::SetActive(bool value) {
    if (value == active_) return;
    active_ = value;
    if (value) StartScrolling();
    else StopScrolling();
    // Any pending end pause is dropped; a restart through StartScrolling also resets the timer
    // interval.
    Waiting = false;
}

void TKAWinampLabel::SetStretch(bool value) {
    if (value != stretch_) {
        stretch_ = value;
        FillBackground();
        if (Showing()) Paint();
    }
    // Only Paint sets Scale, and only when stretching; turning stretch off puts it back to 1 so
    // AdvanceScroll measures unscaled widths.
    if (!stretch_) Scale = 1.0;
}

void TKAWinampLabel::SetScroll_Interval(uint32_t value) {
    if (value == scrollInterval_) return;
    scrollInterval_ = value;
    Timer->SetInterval(value);
}

// Clearing cachedText_ lets the next SetText with the same text render again in the new colour,
// because SetText returns early on an equal text.
void TKAWinampLabel::SetColor(TColor value) {
    if (value == color_) return;
    color_ = value;
    cachedText_.clear();
    Invalidate();
}

void TKAWinampLabel::SetSkin(TPicture* value) {
    skin_->Assign(value);
    auto* bitmap = dynamic_cast<TBitmap*>(skin_->Graphic());
    // The picture is replaced before the check, and any graphic that is not a bitmap of the skin's
    // size raises "Invalid skin".
    if (!bitmap || bitmap->Width() != SkinWidth || bitmap->Height() != SkinHeight) throw Exception("Invalid skin");
    cachedText_.clear();
    Invalidate();
}

// The text is compared with cachedText_, which holds the caption stored after the last full
// SetText; on a match nothing is re-rendered.
void TKAWinampLabel::SetText(const String& value) {
    if (value == cachedText_) return;
    SetCaption(value);
    RenderText();
    FillBackground();
    // A new text always starts scrolling from its beginning, moving forward.
    ScrollOffset = 0;
    scrollBy_ = std::abs(scrollBy_);
    cachedText_ = Caption();
}

void TKAWinampLabel::StartScrolling() {
    active_ = true;
    Timer->SetEnabled(true);
    Timer->SetInterval(scrollInterval_);
    Waiting = false;
    ScrollOffset = 0;
    scrollBy_ = std::abs(scrollBy_);
    RenderText();
}

void TKAWinampLabel::StopScrolling() {
    Timer->SetEnabled(false);
    active_ = false;
    Invalidate();
}

// A tick that ends an end pause puts the normal interval back before stepping.
void TKAWinampLabel::TimerTick(TObject*) {
    if (Waiting) {
        Timer->SetInterval(scrollInterval_);
        Waiting = false;
    }
    AdvanceScroll();
    // A label on a hidden page shares its window's surface with the page on show.
    if (Showing()) Paint();
}

// This gives the pixel x of the character's cell in the skin, for example CellOf('B').Column 1
// gives 1 * CellWidth.
int TKAWinampLabel::CharColumn(char Ch) const { return CellOf(Ch).Column * CellWidth; }

int TKAWinampLabel::CharRow(char Ch) const { return CellOf(Ch).Row * CellHeight; }

// The caption is drawn cell by cell into a strip one cell high and at least as wide as the label,
// so BitBlt in Paint never reads past the strip's right edge.
void TKAWinampLabel::RenderText() {
    try {
        TextBitmap->SetTransparentMode(tmAuto);
        String text = Caption();
        int width = text.empty() ? Width() : TextWidth();
        TextBitmap->SetSize(std::max(width, Width()), CellHeight);
        TCanvas* canvas = TextBitmap->Canvas();
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(color_);
        canvas->FillRect(Rect(0, 0, Width(), Height()));
        HDC skin = skin_->Bitmap()->Canvas()->Handle();
        // Character i goes to x = i * CellWidth, copied from its cell in the skin at (CharColumn,
        // CharRow).
        for (size_t i = 0; i < text.size(); ++i)
            BitBlt(canvas->Handle(), int(i) * CellWidth, 0, CellWidth, CellHeight, skin, CharColumn(text[i]),
                   CharRow(text[i]), SRCCOPY);
    } catch (const std::exception&) {
        // The label shows what was rendered so far.
    }
}

// With waitOnEnd_ at 0 there is no pause; otherwise the next tick comes after waitOnEnd_
// milliseconds, and TimerTick restores the scroll interval.
void TKAWinampLabel::PauseAtEnd() {
    if (waitOnEnd_ == 0) return;
    Waiting = true;
    Timer->SetInterval(uint32_t(waitOnEnd_));
}

// The offset bounces between the text's two ends and stays at 0 when the scaled text fits the
// label.
void TKAWinampLabel::AdvanceScroll() {
    double textWidth = TextWidth();
    // For example, a label 100 wide with a text 80 wide at Scale 1 never scrolls.
    if (Width() >= textWidth * Scale) {
        ScrollOffset = 0;
        return;
    }
    ScrollOffset += scrollBy_;
    // The offset is not clamped: a step larger than 1 may pass an end by less than a step before turning.
    if (ScrollOffset <= 0) {
        scrollBy_ = std::abs(scrollBy_);
        PauseAtEnd();
    }
    // Width / Scale is how many strip pixels are on show; with Width 100, Scale 1 and a text 150
    // wide, the turn comes when the offset reaches 50.
    if (Width() / Scale >= textWidth - ScrollOffset) {
        scrollBy_ = -std::abs(scrollBy_);
        PauseAtEnd();
    }
}

// Paint copies the strip from ScrollOffset while active, or from 0 when stopped, either stretched
// to the whole label or one cell high at full size.
void TKAWinampLabel::Paint() {
    try {
        TCanvas* canvas = Canvas();
        HDC text = TextBitmap->Canvas()->Handle();
        int from = active_ ? ScrollOffset : 0;
        if (stretch_) {
            // Scale makes the glyph row fill the label's height; at the constructor's height of 2
            // * CellHeight, Scale is 2 and a label 100 wide shows 50 strip pixels.
            Scale = double(Height()) / CellHeight;
            if (Scale <= 0) return;  // nothing to show on a label without height
            StretchBlt(canvas->Handle(), 0, 0, Width(), Height(), text, from, 0, int(Round(Width() / Scale)),
                       CellHeight, SRCCOPY);
            return;
        }
        // Below the glyph row, and right of a stopped text, the label shows the brush SetText left.
        TRect below = ClientRect();
        below.Top += CellHeight;
        canvas->FillRect(below);
        if (!active_) {
            TRect beside = ClientRect();
            beside.Left += TextWidth();
            beside.Bottom += CellHeight;
            canvas->FillRect(beside);
        }
        BitBlt(canvas->Handle(), 0, 0, Width(), CellHeight, text, from, 0, SRCCOPY);
    } catch (const std::exception&) {
        // The label keeps what it showed.
    }
}

// The brush is set even when nothing is painted, because Paint's FillRect calls reuse it.
void TKAWinampLabel::FillBackground() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color_);
    if (Showing()) canvas->FillRect(ClientRect());
}

// ---- TKAHotLink ------------------------------------------------------------------------------

namespace {

// This is the default address of TKAHotLink and the default text of TKAScrollingLabel.
const char* const WebSite = "http://www.tarnix.com/";

// The shell gets the address as one argument for the desktop's opener, never a command line, so
// nothing in it is interpreted. A click that opens nothing says why, rather than nothing at all.
void OpenAddress(const String& address) {
    auto result = reinterpret_cast<intptr_t>(ShellExecute(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute reports success with a value above 32; anything else is an error code.
    if (result > 32) return;
    // Only the no-association error asks MissingShellOpener for a name, and the name enters the
    // message only when it is not empty.
    String opener = result == SE_ERR_NOASSOC ? MissingShellOpener() : String();
    ShowMessage("Cannot open " + address +
                (opener.empty() ? String() : ": the desktop's opener " + opener + " is not installed"));
}

}  // namespace

// The hand cursor matches the default the registration publishes for Cursor.
TKAHotLink::TKAHotLink(TComponent* AOwner) : TKALabel(AOwner), url_(WebSite) { SetCursor(crHandPoint); }

// The base click runs first, so the OnClick handlers run before the address is opened.
void TKAHotLink::Click() {
    TKALabel::Click();
    OpenAddress(url_);
}

// ---- TKAMailTo -------------------------------------------------------------------------------

TKAMailTo::TKAMailTo(TComponent* AOwner) : TKALabel(AOwner), mailDestinator_("kapack@tarnix.com") {
    SetCursor(crHandPoint);
}

// Every field is always present, even when empty; destinator "d" and subject "s" with no copies
// give "mailto:d?SUBJECT=s&BCC=&CC=".
String TKAMailTo::MailAddress() const {
    return "mailto:" + mailDestinator_ + "?SUBJECT=" + mailSubject_ + "&BCC=" + mailBcc_ + "&CC=" + mailCC_;
}

void TKAMailTo::Click() {
    TKALabel::Click();
    OpenAddress(MailAddress());
}

// ---- TKAReversedLabel ------------------------------------------------------------------------

TKAReversedLabel::TKAReversedLabel(TComponent* AOwner) : TKALabel(AOwner) {
    ReversedFont = new TFont;
    LOGFONT lf;
    lf.lfHeight = Font()->Height();
    lf.lfWidth = 0;
    // Escapement and orientation are in tenths of a degree, so 1800 turns the text half a turn.
    lf.lfEscapement = 1800;
    lf.lfOrientation = 1800;
    lf.lfWeight = FW_SEMIBOLD;
    // A face no font has, so the font mapper chooses one.
    String face = "TEditRevFont" + IntToStr(int64_t(GetTickCount()));
    // At most LF_FACESIZE - 1 characters of the face name are copied.
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT handle = CreateFontIndirect(&lf);
    ReversedFont->SetHandle(handle);
    DeleteObject(handle);
}

TKAReversedLabel::~TKAReversedLabel() { delete ReversedFont; }

// The whole client area is filled with the label's colour before each drawing, so no earlier text
// is left behind.
void TKAReversedLabel::WMPaint(TMessage&) {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->SetFont(ReversedFont);
    // Turned half a turn, the text runs leftwards and upside down from this point.
    canvas->TextRect(ClientRect(), Width() - 5, Height() - 2, Caption());
}

// ---- TKABlinkingLabel ------------------------------------------------------------------------

TKABlinkingLabel::TKABlinkingLabel(TComponent* AOwner) : TKALabel(AOwner) {
    Timer = new TTimer(this);
    Timer->SetInterval(blinkingDelay_);
    // The timer follows blinking_ from the start, so a label that does not blink never ticks.
    Timer->SetEnabled(blinking_);
    Timer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
    Timer->DeferWhileHidden(this);
}

TKABlinkingLabel::~TKABlinkingLabel() {
    Timer->SetEnabled(false);
    delete Timer;
}

void TKABlinkingLabel::SetBlinking(bool value) {
    blinking_ = value;
    Timer->SetEnabled(value);
    // Stopping always leaves the label shown, whichever phase it stopped in.
    if (!value) SetVisible(true);
}

void TKABlinkingLabel::SetBlinkingDelay(uint32_t value) {
    blinkingDelay_ = value;
    // The new delay applies to the running timer at once, even during a shown phase.
    Timer->SetInterval(value);
}

// After each toggle the next wait depends on the new state; with BlinkingDelay 400 and
// BlinkingTime 200, the label is shown for 200 ms and hidden for 400 ms.
void TKABlinkingLabel::TimerTick(TObject*) {
    SetVisible(!Visible());
    Timer->SetInterval(Visible() ? uint32_t(blinkingTime_) : blinkingDelay_);
}

// ---- TKAScrollingLabel -----------------------------------------------------------------------

TKAScrollingLabel::TKAScrollingLabel(TComponent* AOwner) : TCustomLabel(AOwner), text_(WebSite) {
    Timer = new TTimer(this);
    Timer->SetInterval(scrollInterval_);
    Timer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
    Timer->DeferWhileHidden(this);
    // ScrollText is the rotating copy shown as the caption, while text_ keeps the text as set.
    ScrollText = text_;
    SetCaption(text_);
    // Auto size is off so that the label keeps its own width, which SetNoGrap pads the text to.
    SetAutoSize(false);
}

TKAScrollingLabel::~TKAScrollingLabel() {
    Timer->SetEnabled(false);
    delete Timer;
}

void TKAScrollingLabel::SetScrollInterval(uint32_t value) {
    Timer->SetInterval(value);
    scrollInterval_ = value;
}

void TKAScrollingLabel::SetScrolling(bool value) {
    // At design time only the flag is stored, so the label does not scroll in the designer.
    if (!ComponentState().Contains(csDesigning)) Timer->SetEnabled(value);
    scrolling_ = value;
}

void TKAScrollingLabel::SetText(const String& value) {
    // A text with a line break gets one more break in front of it.
    String text = value.find('\n') != String::npos ? "\n" + value : value;
    SetCaption(text);
    text_ = text;
    ScrollText = text;
    // Rebuilding the padding restarts the rotation from the unrotated text.
    SetNoGrap(noGrap_);
}

// The padding is rebuilt from text_ on every call, so earlier rotation and padding are dropped.
void TKAScrollingLabel::SetNoGrap(bool value) {
    noGrap_ = value;
    ScrollText = text_;
    if (noGrap_) {
        ScrollText += ' ';
        return;
    }
    // Spaces until the text and its gap are at least as wide as the label, measured as the screen would.
    HDC dc = GetDC(nullptr);
    // The unique_ptr gives the screen DC back on every way out of this function.
    std::unique_ptr<void, void (*)(void*)> release(dc, [](void* context) { ReleaseDC(nullptr, HDC(context)); });
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.SetFont(Font());
    int measured = 0;
    // For example, with a label 100 wide, a text 60 wide and spaces 4 wide, ten spaces are added;
    // a width of 0 or less adds none, and 10000 spaces is the cap.
    for (int added = 0; measured < Width() && added < 10000; ++added) {
        ScrollText += ' ';
        measured = canvas.TextWidth(ScrollText);
    }
}

// Each tick moves one character from one end to the other; left to right turns "abc " into " abc".
void TKAScrollingLabel::TimerTick(TObject*) {
    if (ComponentState().Contains(csDesigning) || ScrollText.empty()) return;
    if (scrollDirection_ == sdLeftToRight) {
        ScrollText.insert(ScrollText.begin(), ScrollText.back());
        ScrollText.pop_back();
    } else {
        ScrollText.push_back(ScrollText.front());
        ScrollText.erase(ScrollText.begin());
    }
    SetCaption(ScrollText);
}

// The padding depends on the width, so it is measured again after each resize.
void TKAScrollingLabel::Resize() {
    TCustomLabel::Resize();
    SetNoGrap(noGrap_);
}

void TKAScrollingLabel::WMSize(TMessage& m) {
    TCustomLabel::WMSize(m);
    Resize();
}

// This handler and the three after it let the base class handle the message first and then raise
// the matching event, if one is set.
void TKAScrollingLabel::CMMouseEnter(TMessage& m) {
    TCustomLabel::CMMouseEnter(m);
    if (onMouseEnter_) onMouseEnter_(this);
}

void TKAScrollingLabel::CMMouseLeave(TMessage& m) {
    TCustomLabel::CMMouseLeave(m);
    if (onMouseLeave_) onMouseLeave_(this);
}

void TKAScrollingLabel::CMCtl3DChanged(TMessage& m) {
    TCustomLabel::CMCtl3DChanged(m);
    if (onCtl3DChanged_) onCtl3DChanged_(this);
}

void TKAScrollingLabel::CMParentColorChanged(TMessage& m) {
    TCustomLabel::CMParentColorChanged(m);
    if (onParentColorChange_) onParentColorChange_(this);
}

// ---- TKABouncingLabel ------------------------------------------------------------------------

TKABouncingLabel::TKABouncingLabel(TComponent* AOwner) : TKALabel(AOwner) {
    // Tested before anything is made, so a refused label leaves no timer behind.
    OwnerForm = dynamic_cast<TCustomForm*>(AOwner);
    // The owner must be a form, since each tick reads its client size.
    if (!OwnerForm) throw Exception("Owner must be of type TForm");
    Randomize();
    // The timer has no owner, so only the destructor frees it.
    Timer = new TTimer(nullptr);
    Timer->SetEnabled(false);
    Timer->SetInterval(interval_);
    Timer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
    Timer->DeferWhileHidden(this);
    bouncing_ = true;
    Direction = Random(4);
    Step = Random(8);
    Timer->SetEnabled(true);
}

TKABouncingLabel::~TKABouncingLabel() { delete Timer; }

void TKABouncingLabel::SetBouncing(bool value) {
    bouncing_ = value;
    Timer->SetEnabled(value);
}

void TKABouncingLabel::SetInterval(uint32_t value) {
    interval_ = value;
    Timer->SetInterval(value);
}

// Each tick moves the label Step pixels on both axes in one diagonal direction; a move that would
// not stay inside the form's client area is not made, and a new direction and step are drawn
// instead.
void TKABouncingLabel::TimerTick(TObject*) {
    if (Step == 0) Step = Random(8);
    const int cw = OwnerForm->ClientWidth(), ch = OwnerForm->ClientHeight();
    const int left = Left(), top = Top(), right = Left() + Width(), bottom = Top() + Height();
    int dx = 0, dy = 0;
    bool fits = false;
    switch (Direction) {
        // Case 0 is left and down, 1 right and down, 2 left and up, and 3 right and up.
        case 0: fits = left - Step > 0 && ch > bottom + Step, dx = -Step, dy = Step; break;
        case 1: fits = ch > bottom + Step && cw > right + Step, dx = Step, dy = Step; break;
        case 2: fits = left - Step > 0 && top - Step > 0, dx = -Step, dy = -Step; break;
        // Moving right and up the right edge may reach the form's edge exactly.
        case 3: fits = cw >= right + Step && top - Step > 0, dx = Step, dy = -Step; break;
        default: break;
    }
    // For example, with left 10 and Step 5, direction 2 moves to left 5; with left 4 the test 4 -
    // 5 > 0 fails and the label stays put for this tick.
    if (fits) {
        SetBounds(left + dx, top + dy, Width(), Height());
        return;
    }
    Direction = Random(4);
    Step = Random(8);
}

// ---- TKAAppearingLabel -----------------------------------------------------------------------

TKAAppearingLabel::TKAAppearingLabel(TComponent* AOwner) : TKALabel(AOwner) {
    // Cast before anything is made, so a refused owner leaves no timer behind.
    OwnerControl = As<TControl>(AOwner);
    // The timer has no owner and starts stopped, so only Appear or AutoStart while loading starts
    // it, and the destructor frees it.
    Timer = new TTimer(nullptr);
    Timer->SetEnabled(false);
    Timer->SetInterval(firstInterval_);
    Timer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
    // The timer's Tag holds the phase: 0 means waiting for the first interval, and 1 means
    // sliding.
    Timer->SetTag(0);
}

TKAAppearingLabel::~TKAAppearingLabel() { delete Timer; }

void TKAAppearingLabel::Appear() {
    // A Tag of 0 makes the next tick call StartSlide, which takes the label's current place as the
    // target again.
    Timer->SetTag(0);
    Timer->SetEnabled(true);
}

void TKAAppearingLabel::SetAutoStart(bool value) {
    autoStart_ = value;
    if (!value) return;
    SetVisible(false);
    // Only while loading from a stream does AutoStart start the timer; set at run time it only
    // hides the label, and Appear still has to be called.
    if (ComponentState().Contains(csLoading)) Timer->SetEnabled(true);
}

void TKAAppearingLabel::SetFirstInterval(uint32_t value) {
    firstInterval_ = value;
    // Each interval is applied to the timer only in its own phase; the other one is just stored
    // until that phase comes.
    if (Timer->Tag() == 0) Timer->SetInterval(value);
}

void TKAAppearingLabel::SetInterval(uint32_t value) {
    interval_ = value;
    if (Timer->Tag() != 0) Timer->SetInterval(value);
}

// The label slides within its owner when the owner is a control, and within its parent otherwise.
TControl* TKAAppearingLabel::Area() const { return OwnerControl ? OwnerControl : Parent(); }

// Records where the label belongs and puts it at the edge it comes from.
void TKAAppearingLabel::StartSlide(TControl* area) {
    TargetLeft = Left();
    TargetTop = Top();
    SavedWidth = Width();
    SavedHeight = Height();
    if (area) {
        switch (appearFrom_) {
            // From the right or the bottom, the label starts just past the far edge with no width
            // or no height; GrowOutOfEdge gives the size back as it moves in.
            case apFromRight: SetBounds(area->ClientWidth(), Top(), 0, Height()); break;
            case apFromLeft: SetLeft(-Width()); break;
            case apFromTop: SetTop(-Height()); break;
            case apFromBottom: SetBounds(Left(), area->ClientHeight(), Width(), 0); break;
        }
    }
    Timer->SetTag(1);
    Timer->SetInterval(interval_);
    SetVisible(true);
}

// A label coming from the right or the bottom shows only what is already past the edge, 2 pixels
// short of it; on the first steps that is nothing rather than less than nothing.
void TKAAppearingLabel::GrowOutOfEdge(TControl* area) {
    // For example, with client width 200 and a saved width of 50, left 180 gives a width of 18,
    // left 199 gives 0, and left 140 gets the full 50 back.
    if (appearFrom_ == apFromRight && SavedWidth != Width()) {
        int cw = area->ClientWidth();
        SetWidth(cw > Left() + SavedWidth ? SavedWidth : std::max(0, cw - Left() - 2));
    }
    if (appearFrom_ == apFromBottom && SavedHeight != Height()) {
        int ch = area->ClientHeight();
        SetHeight(ch > Top() + SavedHeight ? SavedHeight : std::max(0, ch - Top() - 2));
    }
}

// The first tick sets up the slide; later ticks move the label scrollPixel_ pixels towards its
// target, from the right or bottom by decreasing the position.
void TKAAppearingLabel::TimerTick(TObject*) {
    TControl* area = Area();
    if (Timer->Tag() == 0) StartSlide(area);
    const bool horizontal = appearFrom_ == apFromRight || appearFrom_ == apFromLeft;
    const int target = horizontal ? TargetLeft : TargetTop;
    int position = horizontal ? Left() : Top();
    // With nothing to slide in over, the label is simply at its place.
    const bool arrived = !area || std::abs(position - target) < scrollPixel_;
    if (arrived) position = target;
    else position += appearFrom_ == apFromRight || appearFrom_ == apFromBottom ? -scrollPixel_ : scrollPixel_;
    if (horizontal) SetLeft(position);
    else SetTop(position);
    // Growing follows the move, so the width or height matches the new position.
    if (area) GrowOutOfEdge(area);
    if (!arrived) return;
    Timer->SetEnabled(false);
    // Last: the handler may free the label.
    if (onAppeared_) onAppeared_(this);
}

// ---- published properties --------------------------------------------------------------------

namespace {

using S = TKAScrollingLabel;
using A = TKAAppearingLabel;

// The events both labels drawn by themselves publish from the label base.
constexpr std::array kLabelEvents = {"OnClick",   "OnDblClick",  "OnDragDrop", "OnDragOver", "OnEndDrag",
                                     "OnMouseMove", "OnMouseDown", "OnMouseUp",  "OnStartDrag"};

// The registrations are joined by &&, so each one runs only if every earlier one returned true,
// and the constant holds the overall result.
const bool registeredKALabels =
    RegisterClass<TKAWinampLabel, TCustomLabel>("KA Labels")
        .Publish({"Align", "DragCursor", "DragMode", "ParentColor", "ShowHint", "ParentShowHint", "Visible", "Enabled"})
        .Publish(kLabelEvents)
        .Property("Alignment", &TKAWinampLabel::Alignment, &TKAWinampLabel::SetAlignment, Default(taLeftJustify))
        .Property("FocusControl", &TKAWinampLabel::FocusControl, &TKAWinampLabel::SetFocusControl)
        .Property("Layout", &TKAWinampLabel::Layout, &TKAWinampLabel::SetLayout, Default(tlTop))
        .Property("Transparent", &TKAWinampLabel::Transparent, &TKAWinampLabel::SetTransparent, Default(false))
        .Property("Popupmenu", &TKAWinampLabel::PopupMenu, &TKAWinampLabel::SetPopupMenu)
        .Property("Active", &TKAWinampLabel::Active, &TKAWinampLabel::SetActive)
        .Property("Stretch", &TKAWinampLabel::Stretch, &TKAWinampLabel::SetStretch)
        .Property("Scroll_By", &TKAWinampLabel::Scroll_By, &TKAWinampLabel::SetScroll_By)
        .Property("Scroll_Interval", &TKAWinampLabel::Scroll_Interval, &TKAWinampLabel::SetScroll_Interval)
        .Property("WaitOnEnd", &TKAWinampLabel::WaitOnEnd, &TKAWinampLabel::SetWaitOnEnd)
        .Property("Skin", &TKAWinampLabel::Skin, &TKAWinampLabel::SetSkin)
        .Color("Color", &TKAWinampLabel::Color, &TKAWinampLabel::SetColor)
        .Property("Text", &TKAWinampLabel::Text, &TKAWinampLabel::SetText)
        .Done() &&
    RegisterEnum<KALabels::TDirection>({"sdLeftToRight", "sdRightToLeft"}) &&
    RegisterEnum<TAppear>({"apFromRight", "apFromLeft", "apFromTop", "apFromBottom"}) &&
    RegisterClass<TKAHotLink, TKALabel>("KA Labels")
        .Property("Cursor", &TKAHotLink::Cursor, &TKAHotLink::SetCursor, Default(crHandPoint), Idents("TCursor"))
        .Property("Url", &TKAHotLink::Url, &TKAHotLink::SetUrl)
        .Done() &&
    RegisterClass<TKAMailTo, TKALabel>("KA Labels")
        .Property("Cursor", &TKAMailTo::Cursor, &TKAMailTo::SetCursor, Default(crHandPoint), Idents("TCursor"))
        .Property("MailSubject", &TKAMailTo::MailSubject, &TKAMailTo::SetMailSubject)
        .Property("MailDestinator", &TKAMailTo::MailDestinator, &TKAMailTo::SetMailDestinator)
        .Property("MailBcc", &TKAMailTo::MailBcc, &TKAMailTo::SetMailBcc)
        .Property("MailCC", &TKAMailTo::MailCC, &TKAMailTo::SetMailCC)
        .Done() &&
    RegisterClass<TKAReversedLabel, TKALabel>("KA Labels").Done() &&
    RegisterClass<TKABlinkingLabel, TKALabel>("KA Labels")
        .Property("Blinking", &TKABlinkingLabel::Blinking, &TKABlinkingLabel::SetBlinking, Default(true))
        .Property("BlinkingDelay", &TKABlinkingLabel::BlinkingDelay, &TKABlinkingLabel::SetBlinkingDelay, Default(400))
        .Property("BlinkingTime", &TKABlinkingLabel::BlinkingTime, &TKABlinkingLabel::SetBlinkingTime, Default(200))
        .Done() &&
    RegisterClass<TKAScrollingLabel, TCustomLabel>("KA Labels")
        .Publish({"DragCursor", "DragMode", "Font", "ParentColor", "Color", "ShowHint", "ParentFont", "ParentShowHint",
                  "Align", "Visible", "Enabled"})
        .Publish(kLabelEvents)
        .Property("Alignment", &S::Alignment, &S::SetAlignment, Default(taLeftJustify))
        // Without a default: the constructor switches it off, so True has to be written to come back.
        .Property("Autosize", &S::AutoSize, &S::SetAutoSize)
        .Property("FocusControl", &S::FocusControl, &S::SetFocusControl)
        .Property("Layout", &S::Layout, &S::SetLayout, Default(tlTop))
        .Property("ShowAccelChar", &S::ShowAccelChar, &S::SetShowAccelChar, Default(true))
        .Property("PopupMenu", &S::PopupMenu, &S::SetPopupMenu)
        .Property("Transparent", &S::Transparent, &S::SetTransparent, Default(false))
        .Property("WordWrap", &S::WordWrap, &S::SetWordWrap, Default(false))
        .Property("ScrollInterval", &S::ScrollInterval, &S::SetScrollInterval, Default(50))
        .Property("Scrolling", &S::Scrolling, &S::SetScrolling, Default(true))
        .Property("NoGrap", &S::NoGrap, &S::SetNoGrap, Default(false))
        .Property("Text", &S::Text, &S::SetText)
        .Property("ScrollDirection", &S::ScrollDirection, &S::SetScrollDirection, Default(sdLeftToRight))
        .Property("OnMouseEnter", &S::OnMouseEnter, &S::SetOnMouseEnter)
        .Property("OnMouseLeave", &S::OnMouseLeave, &S::SetOnMouseLeave)
        .Property("OnCtl3DChanged", &S::OnCtl3DChanged, &S::SetOnCtl3DChanged)
        .Property("OnParentColorChange", &S::OnParentColorChange, &S::SetOnParentColorChange)
        .Done() &&
    RegisterClass<TKABouncingLabel, TKALabel>("KA Labels")
        .Property("Bouncing", &TKABouncingLabel::Bouncing, &TKABouncingLabel::SetBouncing, Default(true))
        .Property("Interval", &TKABouncingLabel::Interval, &TKABouncingLabel::SetInterval, Default(20))
        .Done() &&
    RegisterClass<TKAAppearingLabel, TKALabel>("KA Labels")
        .Property("FirstInterval", &A::FirstInterval, &A::SetFirstInterval, Default(100))
        .Property("Interval", &A::Interval, &A::SetInterval, Default(20))
        .Property("ScrollPixel", &A::ScrollPixel, &A::SetScrollPixel, Default(3))
        .Property("AutoStart", &A::AutoStart, &A::SetAutoStart, Default(false))
        .Property("AppearFrom", &A::AppearFrom, &A::SetAppearFrom, Default(apFromRight))
        .Property("OnAppeared", &A::OnAppeared, &A::SetOnAppeared)
        .Method("Appear", &A::Appear)
        .Done();

}  // namespace
