// The composite controls: the gradient caption bar.
#pragma once
#include "KAInstall.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

// ---- TKAGradientCaption ----------------------------------------------------------------------

// A caption bar: a gradient filling the control with a transparent label on top. Every property
// reads and writes a property of one of the two.
class TKAGradientCaption : public TWinControl {
public:
    explicit TKAGradientCaption(TComponent* AOwner);
    ~TKAGradientCaption() override;

    TCursor GradientCursor() const { return Gradient->Cursor(); }
    void SetGradientCursor(TCursor value) { Gradient->SetCursor(value); }
    const String& GradientHint() const { return Gradient->Hint(); }
    void SetGradientHint(const String& value) { Gradient->SetHint(value); }
    TColor GradientStartColor() const { return Gradient->StartColor(); }
    void SetGradientStartColor(TColor value);
    TColor GradientEndColor() const { return Gradient->EndColor(); }
    void SetGradientEndColor(TColor value);
    // Kept in 16 bits.
    int32_t GradientSteps() const { return Gradient->Steps(); }
    void SetGradientSteps(int32_t value);
    TGradStyle GradientStyle() const { return Gradient->Style(); }
    void SetGradientStyle(TGradStyle value);

    int32_t LabelLeft() const { return TextLabel->Left(); }
    void SetLabelLeft(int32_t value) { TextLabel->SetLeft(value); }
    int32_t LabelTop() const { return TextLabel->Top(); }
    void SetLabelTop(int32_t value) { TextLabel->SetTop(value); }
    TCursor LabelCursor() const { return TextLabel->Cursor(); }
    void SetLabelCursor(TCursor value) { TextLabel->SetCursor(value); }
    const String& LabelHint() const { return TextLabel->Hint(); }
    void SetLabelHint(const String& value) { TextLabel->SetHint(value); }
    String LabelCaption() const { return TextLabel->Caption(); }
    void SetLabelCaption(const String& value) { TextLabel->SetCaption(value); }
    TColor LabelColor() const { return TextLabel->Color(); }
    void SetLabelColor(TColor value) { TextLabel->SetColor(value); }
    TFont* LabelFont() const { return TextLabel->Font(); }
    void SetLabelFont(TFont* value) { TextLabel->SetFont(value); }
    TAlignment LabelAlignment() const { return TextLabel->Alignment(); }
    void SetLabelAlignment(TAlignment value) { TextLabel->SetAlignment(value); }

    bool ShowHint() const { return showHint_; }
    // Also given to both inner controls.
    void SetShowHint(bool value);

protected:
    TKAGradient* Gradient;
    TLabel* TextLabel;

private:
    // The gradient has just painted over the label.
    void RepaintLabel() { TextLabel->Invalidate(); }

    bool showHint_ = false;
};

// ---- TKAScrollText ---------------------------------------------------------------------------

// KALabels declares a TDirection of its own; the type is named by its unit, its values are global.
namespace KAControls {
enum TDirection { diBottomToTop, diLeftToRight, diRightToLeft, diTopToBottom };
}
using KAControls::diBottomToTop;
using KAControls::diLeftToRight;
using KAControls::diRightToLeft;
using KAControls::diTopToBottom;

// Scrolls its lines of text through itself like film credits, wrapping round once the text has left
// the panel. The text is a borderless read-only memo, the panel's only child, moved one step per tick.
class TKAScrollText : public TWinControl {
public:
    explicit TKAScrollText(TComponent* AOwner);
    ~TKAScrollText() override;

    TAlignment TextAlignment() const { return Memo->Alignment(); }
    void SetTextAlignment(TAlignment value) { Memo->SetAlignment(value); }
    TStringList* Items() const { return items_; }
    // Gives the memo the list's text; the same text again leaves the scroll position alone.
    void SetItems(TStrings* value);
    bool Active() const { return active_; }
    void SetActive(bool value);
    uint32_t Delay() const { return delay_; }
    // Also shortens the application's hint pause below the delay, so hints still come up while the text moves.
    void SetDelay(uint32_t value);
    // Pixels per tick at full speed, from the next tick on.
    int32_t ScrollPixels() const { return scrollPixels_; }
    void SetScrollPixels(int32_t value) { scrollPixels_ = value; }
    bool TextSelectable() const { return textSelectable_; }
    void SetTextSelectable(bool value);
    KAControls::TDirection ScrollDirection() const { return scrollDirection_; }
    // Shows the text at the top left until the next tick.
    void SetScrollDirection(KAControls::TDirection value);
    TColor BackgroundColor() const { return Memo->Color(); }
    void SetBackgroundColor(TColor value);
    // The memo's font.
    TFont* Font() const { return Memo->Font(); }
    void SetFont(TFont* value);

    // Slows down to a stop: steps of ScrollPixels, one less each tick, down to 1, then inactive.
    void Pause();
    // Speeds up from where Pause stopped: steps of 0, 1, ... up to ScrollPixels.
    void Unpause();
    // Back to the start of the current direction; the text moves at the next tick.
    void Reset();

    void AdjustMemoHeight(TObject* Sender);
    void TimerTick(TObject* Sender);
    void Loaded() override;

protected:
    // The memo is as wide as the panel and at least as high.
    void WMSize(TMessage& m) override;

    enum TRampMode { rmSteady, rmSlowingDown, rmSpeedingUp };
    TRampMode RampMode() const { return TRampMode(Timer->Tag()); }
    void SetRampMode(TRampMode mode) { Timer->SetTag(mode); }
    // Where ScrollPos starts for the current direction: on the wrap boundary, just out of view.
    int StartPosition() const;

    TMemo* Memo;
    // Its Tag is the ramp mode.
    TTimer* Timer;
    // The position last given to the memo, in the panel's client coordinates.
    int32_t ScrollPos = 0;
    int32_t RampStep = 0;
    int32_t FSavedHintPause;

private:
    bool active_ = false;
    uint32_t delay_ = 50;
    int32_t scrollPixels_ = 1;
    bool textSelectable_ = false;
    KAControls::TDirection scrollDirection_ = diBottomToTop;
    TStringList* items_;
};
