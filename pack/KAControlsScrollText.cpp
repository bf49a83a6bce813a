// The composite controls: the scrolling text panel.
#include "KAControls.h"

#include <memory>
#include "core/TypInfo.h"
#include "graphics/Gdi.h"

// ---- TKAScrollText ---------------------------------------------------------------------------

TKAScrollText::TKAScrollText(TComponent* AOwner) : TWinControl(AOwner), Memo(nullptr) {
    // Sized before the memo exists, so WMSize must tolerate a null Memo.
    SetBounds(Left(), Top(), 200, 150);
    items_ = new TStringList;
    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->SetInterval(delay_);
    // The timer stays off until SetActive(true); its interval tracks Delay through SetDelay.
    Timer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
    Timer->DeferWhileHidden(this);
    // The timer's Tag holds the ramp mode, so RampMode and SetRampMode both need the timer to
    // exist.
    SetRampMode(rmSteady);
    Memo = new TMemo(this);
    Memo->SetParent(this);
    Memo->SetBounds(0, 0, Width(), Height());
    Memo->SetCtl3D(false);
    Memo->SetBorderStyle(bsNone);
    Memo->SetReadOnly(true);
    Memo->SetTabStop(false);
    // The memo is disabled unless TextSelectable is set, so it takes no clicks or selection by
    // default.
    Memo->SetEnabled(textSelectable_);
    Memo->SetOnChange([this](TObject* sender) { AdjustMemoHeight(sender); });
    // Saved so that SetDelay and the destructor can put the application's hint pause back.
    FSavedHintPause = Application->HintPause();
}

TKAScrollText::~TKAScrollText() {
    // Restores the pause changed by SetDelay; a negative saved value is put back as 0.
    Application->SetHintPause(std::max(FSavedHintPause, 0));
    Timer->SetEnabled(false);
    delete Timer;
    delete items_;
    delete Memo;
}

void TKAScrollText::SetItems(TStrings* value) {
    // A null list gives empty text. Passing items_ itself works because the text is copied before
    // items_ is rewritten.
    String text = value ? value->Text() : String();
    items_->SetText(text);
    Memo->Lines()->SetText(text);
}

void TKAScrollText::SetActive(bool value) {
    // Pushes the list's current text to the memo, so edits made through Items() show once the
    // control is activated.
    SetItems(items_);
    active_ = value;
    Timer->SetEnabled(value);
}

void TKAScrollText::SetDelay(uint32_t value) {
    // A hint pause no shorter than the delay is shortened to just under it; the saved pause is put back
    // when it is shorter already. A negative saved pause is no pause at all.
    const int32_t saved = FSavedHintPause;
    // For example, a saved pause of 2500 with a delay of 50 gives 40, a delay of 5 gives 4 and a
    // delay of 0 gives 1. A saved pause of 30 with a delay of 50 restores 30.
    if (saved < 0 || uint32_t(saved) < value) Application->SetHintPause(std::max(saved, 0));
    else Application->SetHintPause(value > 10 ? int(value) - 10 : std::abs(int(value) - 1));
    delay_ = value;
    Timer->SetInterval(value);
}

void TKAScrollText::SetTextSelectable(bool value) {
    textSelectable_ = value;
    Memo->SetEnabled(value);
}

void TKAScrollText::SetScrollDirection(KAControls::TDirection value) {
    scrollDirection_ = value;
    // Keeps the memo's size and moves it to the top left; the next tick then jumps ScrollPos from
    // the start position.
    Memo->SetBounds(0, 0, Memo->Width(), Memo->Height());
    ScrollPos = StartPosition();
}

void TKAScrollText::SetBackgroundColor(TColor value) {
    Memo->SetColor(value);
    SetColor(value);
}

void TKAScrollText::SetFont(TFont* value) {
    Memo->SetFont(value);
    AdjustMemoHeight(this);
}

void TKAScrollText::Pause() {
    if (!active_) return;
    // With ScrollPixels 3, the ticks step 3, 2 and 1, and the fourth tick deactivates and returns
    // to rmSteady.
    RampStep = scrollPixels_;
    SetRampMode(rmSlowingDown);
}

void TKAScrollText::Unpause() {
    if (active_) return;
    // With ScrollPixels 3, the ticks step 0, 1 and 2, and then the mode turns steady at 3.
    RampStep = 0;
    SetRampMode(rmSpeedingUp);
    SetActive(true);
}

void TKAScrollText::Reset() { ScrollPos = StartPosition(); }

int TKAScrollText::StartPosition() const {
    switch (scrollDirection_) {
        // For example, with a memo 300 high the text starts at -300, exactly where the next tick
        // decides whether to wrap.
        case diBottomToTop: return -Memo->Height();
        case diLeftToRight: return -Width();
        case diRightToLeft: return Width();
        case diTopToBottom: return Height();
    }
    return 0;
}

void TKAScrollText::AdjustMemoHeight(TObject*) {
    // The screen's DC is released by the guard even when measuring throws.
    HDC dc = GetDC(nullptr);
    std::unique_ptr<void, void (*)(void*)> release(dc, [](void* context) { ReleaseDC(nullptr, HDC(context)); });
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.SetFont(Memo->Font());
    // An empty line is as high as a line of text; wrapping is not counted.
    int total = 0;
    TStrings* lines = Memo->Lines();
    for (int i = 0; i < lines->Count(); ++i) {
        try {
            const String line = lines->Strings(i);
            // An empty line is measured with sample text, so blank lines still take a line's
            // height.
            total += canvas.TextHeight(line.empty() ? String("KA Pack Rulez") : line);
        } catch (const std::exception&) {
            // A line that cannot be measured takes no room.
        }
    }
    // With no lines the total is 0, so the memo takes the panel's height.
    Memo->SetHeight(total > 0 ? total : Height());
    release.reset();
    if (Memo->Height() < Height()) Memo->SetHeight(Height());
    // Any change of text or font restarts the scroll from the start position.
    ScrollPos = StartPosition();
}

void TKAScrollText::TimerTick(TObject*) {
    int step = scrollPixels_;
    switch (RampMode()) {
        case rmSlowingDown:
            if (RampStep <= 0) {
                SetActive(false);
                SetRampMode(rmSteady);
                return;
            }
            // Post-decrement: the step used is the value before it drops.
            step = RampStep--;
            break;
        case rmSpeedingUp:
            if (RampStep < scrollPixels_) step = RampStep++;
            else SetRampMode(rmSteady);
            break;
        case rmSteady: break;
    }
    // The text wraps one tick after it has left the panel completely.
    switch (scrollDirection_) {
        case diBottomToTop:
            // With a memo 300 high, a panel 150 high and a step of 1: -300 moves to -301, then the
            // next tick wraps to 150.
            ScrollPos = -ScrollPos > Memo->Height() ? Height() : ScrollPos - step;
            Memo->SetTop(ScrollPos);
            break;
        case diLeftToRight:
            ScrollPos = -ScrollPos > Memo->Width() ? Width() : ScrollPos - step;
            Memo->SetLeft(ScrollPos);
            break;
        case diRightToLeft:
            // Wraps to -Width rather than the memo's width; WMSize keeps the two equal.
            ScrollPos = ScrollPos > Width() ? -Width() : ScrollPos + step;
            Memo->SetLeft(ScrollPos);
            break;
        case diTopToBottom:
            ScrollPos = ScrollPos > Height() ? -Memo->Height() : ScrollPos + step;
            Memo->SetTop(ScrollPos);
            break;
    }
}

void TKAScrollText::Loaded() {
    // The base class finishes loading first, so all streamed properties are set before the text
    // and height are refreshed.
    TWinControl::Loaded();
    // A file may give Active before the lines it shows: they reach the panel whatever the order.
    SetItems(items_);
    // The font is read after the lines: measure them again in the font they are shown in.
    AdjustMemoHeight(this);
}

void TKAScrollText::WMSize(TMessage&) {
    if (!Memo) return;  // sized during construction, before the memo exists
    Memo->SetWidth(Width());
    // Only grows the memo: text taller than the panel keeps its measured height.
    if (Memo->Height() < Height()) Memo->SetHeight(Height());
}

// ---- published properties --------------------------------------------------------------------

namespace {

using ST = TKAScrollText;

// Registers the direction names and the published properties; the defaults given here match the
// member initialisers.
const bool registeredKAControlsScrollText =
    RegisterEnum<KAControls::TDirection>({"diBottomToTop", "diLeftToRight", "diRightToLeft", "diTopToBottom"}) &&
    RegisterClass<TKAScrollText, TWinControl>("KA Controls")
        .Property("TextAlignment", &ST::TextAlignment, &ST::SetTextAlignment)
        .Property("Items", &ST::Items, &ST::SetItems)
        .Property("Active", &ST::Active, &ST::SetActive, Default(false))
        .Property("Delay", &ST::Delay, &ST::SetDelay, Default(50))
        .Property("ScrollPixels", &ST::ScrollPixels, &ST::SetScrollPixels, Default(1))
        .Property("TextSelectable", &ST::TextSelectable, &ST::SetTextSelectable, Default(false))
        .Property("ScrollDirection", &ST::ScrollDirection, &ST::SetScrollDirection, Default(diBottomToTop))
        .Color("BackgroundColor", &ST::BackgroundColor, &ST::SetBackgroundColor)
        .Property("Font", &ST::Font, &ST::SetFont)
        .Method("Pause", &ST::Pause)
        .Method("Unpause", &ST::Unpause)
        .Method("Reset", &ST::Reset)
        .Done();

}  // namespace
