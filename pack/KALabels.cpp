// The effect labels: the skin-font label.
#include "KALabels.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include "core/Resources.h"
#include "core/TypInfo.h"
#include "graphics/Gdi.h"
#include "ui/Menus.h"

// ---- TKAWinampLabel --------------------------------------------------------------------------

namespace {

constexpr int SkinWidth = 155, SkinHeight = 18;

// The characters of the skin's cells, one string per cell row; a character's position is its column.
// The full stop stands twice in the middle row: the first one is always the one found.
constexpr std::string_view CellRows[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\"@\xBF",
    "0123456789.:()-'!_+\\/[]^&%.=$#",
    "\xC2\xD6\xC4?* ",
};

struct TCell {
    int Column = 0, Row = 0;
};

// The cell of every byte. Only ASCII letters are raised to capitals; anything found in no row
// takes the first cell.
std::array<TCell, 256> BuildCellIndex() {
    std::array<TCell, 256> index{};
    for (int byte = 0; byte < 256; ++byte) {
        char ch = char(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte);
        for (int row = 0; row < int(std::size(CellRows)); ++row) {
            size_t column = CellRows[row].find(ch);
            if (column == std::string_view::npos) continue;
            index[size_t(byte)] = {int(column), row};
            break;
        }
    }
    return index;
}

const TCell& CellOf(char ch) {
    static const std::array<TCell, 256> index = BuildCellIndex();
    return index[uint8_t(ch)];
}

}  // namespace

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
    SetWidth(100);
    SetHeight(2 * CellHeight);
    StartScrolling();
    stretch_ = true;
    scrollBy_ = 2;
    waitOnEnd_ = 1000;
    SetColor(clBlack);
}

TKAWinampLabel::~TKAWinampLabel() {
    StopScrolling();
    delete TextBitmap;
    delete skin_;
    delete Timer;
}

int32_t TKAWinampLabel::Scroll_By() const { return std::abs(scrollBy_); }

void TKAWinampLabel::SetActive(bool value) {
    if (value == active_) return;
    active_ = value;
    if (value) StartScrolling();
    else StopScrolling();
    Waiting = false;
}

void TKAWinampLabel::SetStretch(bool value) {
    if (value != stretch_) {
        stretch_ = value;
        FillBackground();
        if (Showing()) Paint();
    }
    if (!stretch_) Scale = 1.0;
}

void TKAWinampLabel::SetScroll_Interval(uint32_t value) {
    if (value == scrollInterval_) return;
    scrollInterval_ = value;
    Timer->SetInterval(value);
}

void TKAWinampLabel::SetColor(TColor value) {
    if (value == color_) return;
    color_ = value;
    cachedText_.clear();
    Invalidate();
}

void TKAWinampLabel::SetSkin(TPicture* value) {
    skin_->Assign(value);
    auto* bitmap = dynamic_cast<TBitmap*>(skin_->Graphic());
    if (!bitmap || bitmap->Width() != SkinWidth || bitmap->Height() != SkinHeight) throw Exception("Invalid skin");
    cachedText_.clear();
    Invalidate();
}

void TKAWinampLabel::SetText(const String& value) {
    if (value == cachedText_) return;
    SetCaption(value);
    RenderText();
    FillBackground();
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

void TKAWinampLabel::TimerTick(TObject*) {
    if (Waiting) {
        Timer->SetInterval(scrollInterval_);
        Waiting = false;
    }
    AdvanceScroll();
    // A label on a hidden page shares its window's surface with the page on show.
    if (Showing()) Paint();
}

int TKAWinampLabel::CharColumn(char Ch) const { return CellOf(Ch).Column * CellWidth; }

int TKAWinampLabel::CharRow(char Ch) const { return CellOf(Ch).Row * CellHeight; }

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
        for (size_t i = 0; i < text.size(); ++i)
            BitBlt(canvas->Handle(), int(i) * CellWidth, 0, CellWidth, CellHeight, skin, CharColumn(text[i]),
                   CharRow(text[i]), SRCCOPY);
    } catch (const std::exception&) {
        // The label shows what was rendered so far.
    }
}

void TKAWinampLabel::PauseAtEnd() {
    if (waitOnEnd_ == 0) return;
    Waiting = true;
    Timer->SetInterval(uint32_t(waitOnEnd_));
}

void TKAWinampLabel::AdvanceScroll() {
    double textWidth = TextWidth();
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
    if (Width() / Scale >= textWidth - ScrollOffset) {
        scrollBy_ = -std::abs(scrollBy_);
        PauseAtEnd();
    }
}

void TKAWinampLabel::Paint() {
    try {
        TCanvas* canvas = Canvas();
        HDC text = TextBitmap->Canvas()->Handle();
        int from = active_ ? ScrollOffset : 0;
        if (stretch_) {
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

void TKAWinampLabel::FillBackground() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color_);
    if (Showing()) canvas->FillRect(ClientRect());
}

// ---- published properties --------------------------------------------------------------------

namespace {

const bool registered =
    RegisterClass<TKAWinampLabel, TCustomLabel>("KA Labels")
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
        .Done();

}  // namespace
