// The effect labels: a label drawn with a bitmap font cut from a skin picture, labels that open an
// address through the shell, an upside-down label, and labels animated by a timer.
#pragma once
#include "KAStandard.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

// KAControls declares a TDirection of its own; the type is named by its unit, its values are global.
namespace KALabels {
enum TDirection { sdLeftToRight, sdRightToLeft };
}
using KALabels::sdLeftToRight;
using KALabels::sdRightToLeft;

enum TAppear { apFromRight, apFromLeft, apFromTop, apFromBottom };

// ---- TKAWinampLabel --------------------------------------------------------------------------

// Draws its text with the 5 × 6 pixel cells of a 155 × 18 skin, stretched to its height if asked.
// Text wider than the label scrolls back and forth, pausing WaitOnEnd milliseconds at each end.
class TKAWinampLabel : public TCustomLabel {
public:
    explicit TKAWinampLabel(TComponent* AOwner);
    ~TKAWinampLabel() override;

    bool Active() const { return active_; }
    void SetActive(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    // Reads as a distance; the sign written is the direction of the next steps (negative: rightwards).
    int32_t Scroll_By() const;
    void SetScroll_By(int32_t value) { scrollBy_ = value; }
    uint32_t Scroll_Interval() const { return scrollInterval_; }
    void SetScroll_Interval(uint32_t value);
    // 0: no pause at the ends.
    int32_t WaitOnEnd() const { return waitOnEnd_; }
    void SetWaitOnEnd(int32_t value) { waitOnEnd_ = value; }
    TPicture* Skin() const { return skin_; }
    // Raises "Invalid skin" unless the picture is a 155 × 18 bitmap; the picture is kept either way.
    void SetSkin(TPicture* value);
    // The background beside and below the glyphs; it reaches the text at the next SetText.
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // The caption as it was last rendered.
    const String& Text() const { return cachedText_; }
    void SetText(const String& value);

    void StartScrolling();
    void StopScrolling();
    void TimerTick(TObject* Sender);
    // Where a character's cell lies in the skin, in pixels; characters of no cell take the first one.
    int CharColumn(char Ch) const;
    int CharRow(char Ch) const;

protected:
    void Paint() override;
    // Renders the caption cell by cell into TextBitmap.
    void RenderText();
    // One step of the back-and-forth movement, turning and pausing at the ends.
    void AdvanceScroll();

    TBitmap* TextBitmap;
    TTimer* Timer;
    // The first column of TextBitmap shown, in cell pixels.
    int32_t ScrollOffset = 0;
    // The timer runs with the WaitOnEnd interval.
    bool Waiting = false;
    // Control height over cell height when stretched, else 1; 0 until the first stretched paint.
    double Scale = 0.0;
    int32_t CellWidth = 5;
    int32_t CellHeight = 6;

private:
    // Gives the canvas a solid brush of Color and fills the label with it, if it is on screen.
    void FillBackground();
    void PauseAtEnd();
    int TextWidth() const { return int(Caption().size()) * CellWidth; }

    TPicture* skin_;
    uint32_t scrollInterval_ = 100;
    bool active_ = false;
    bool stretch_ = false;
    int32_t scrollBy_ = 0;
    int32_t waitOnEnd_ = 0;
    TColor color_ = clBlack;
    String cachedText_;
};

// ---- TKAHotLink ------------------------------------------------------------------------------

// A click opens Url with the desktop's opener, after OnClick.
class TKAHotLink : public TKALabel {
public:
    explicit TKAHotLink(TComponent* AOwner);

    const String& Url() const { return url_; }
    void SetUrl(const String& value) { url_ = value; }

    void Click() override;

private:
    String url_;
};

// ---- TKAMailTo -------------------------------------------------------------------------------

// A click opens a new mail to MailDestinator, after OnClick.
class TKAMailTo : public TKALabel {
public:
    explicit TKAMailTo(TComponent* AOwner);

    const String& MailSubject() const { return mailSubject_; }
    void SetMailSubject(const String& value) { mailSubject_ = value; }
    const String& MailDestinator() const { return mailDestinator_; }
    void SetMailDestinator(const String& value) { mailDestinator_ = value; }
    const String& MailBcc() const { return mailBcc_; }
    void SetMailBcc(const String& value) { mailBcc_ = value; }
    const String& MailCC() const { return mailCC_; }
    void SetMailCC(const String& value) { mailCC_ = value; }
    // The address handed to the shell: the four values as they stand, BCC and CC present even when empty.
    String MailAddress() const;

    void Click() override;

private:
    String mailSubject_ = "TarNix Pack";
    String mailDestinator_;
    String mailBcc_;
    String mailCC_;
};

// ---- TKAReversedLabel ------------------------------------------------------------------------

// Draws its caption upside down, running leftwards from its bottom right corner.
class TKAReversedLabel : public TKALabel {
public:
    explicit TKAReversedLabel(TComponent* AOwner);
    ~TKAReversedLabel() override;

protected:
    void WMPaint(TMessage& m) override;

    // The label's font at construction, turned half a turn and semi-bold.
    TFont* ReversedFont;
};

// ---- TKABlinkingLabel ------------------------------------------------------------------------

// Hides itself for BlinkingDelay milliseconds, then shows itself for BlinkingTime, in turn.
class TKABlinkingLabel : public TKALabel {
public:
    explicit TKABlinkingLabel(TComponent* AOwner);
    ~TKABlinkingLabel() override;

    bool Blinking() const { return blinking_; }
    // Stopping leaves the label visible.
    void SetBlinking(bool value);
    uint32_t BlinkingDelay() const { return blinkingDelay_; }
    void SetBlinkingDelay(uint32_t value);
    // Read at the next tick.
    int32_t BlinkingTime() const { return blinkingTime_; }
    void SetBlinkingTime(int32_t value) { blinkingTime_ = value; }

    void TimerTick(TObject* Sender);

protected:
    TTimer* Timer;

private:
    bool blinking_ = true;
    uint32_t blinkingDelay_ = 400;
    int32_t blinkingTime_ = 200;
};

// ---- TKAScrollingLabel -----------------------------------------------------------------------

// A ticker: every ScrollInterval milliseconds the padded text turns round by one character.
class TKAScrollingLabel : public TCustomLabel {
public:
    explicit TKAScrollingLabel(TComponent* AOwner);
    ~TKAScrollingLabel() override;

    uint32_t ScrollInterval() const { return scrollInterval_; }
    void SetScrollInterval(uint32_t value);
    bool Scrolling() const { return scrolling_; }
    // Ignored by the timer while the form is being designed.
    void SetScrolling(bool value);
    // True: one space between the end of the text and its next start; False: a gap as wide as the label.
    bool NoGrap() const { return noGrap_; }
    // Pads the text afresh, so the rotation starts over.
    void SetNoGrap(bool value);
    const String& Text() const { return text_; }
    // A text of several lines gets one more line feed in front.
    void SetText(const String& value);
    KALabels::TDirection ScrollDirection() const { return scrollDirection_; }
    void SetScrollDirection(KALabels::TDirection value) { scrollDirection_ = value; }

    const TNotifyEvent& OnMouseEnter() const { return onMouseEnter_; }
    void SetOnMouseEnter(TNotifyEvent e) { onMouseEnter_ = std::move(e); }
    const TNotifyEvent& OnMouseLeave() const { return onMouseLeave_; }
    void SetOnMouseLeave(TNotifyEvent e) { onMouseLeave_ = std::move(e); }
    const TNotifyEvent& OnCtl3DChanged() const { return onCtl3DChanged_; }
    void SetOnCtl3DChanged(TNotifyEvent e) { onCtl3DChanged_ = std::move(e); }
    const TNotifyEvent& OnParentColorChange() const { return onParentColorChange_; }
    void SetOnParentColorChange(TNotifyEvent e) { onParentColorChange_ = std::move(e); }

    void TimerTick(TObject* Sender);

protected:
    // A new size pads the text afresh.
    void Resize() override;
    // The framework tells only windowed controls of a new size; the label hears it here.
    void WMSize(TMessage& m) override;
    void CMMouseEnter(TMessage& m) override;
    void CMMouseLeave(TMessage& m) override;
    void CMCtl3DChanged(TMessage& m) override;
    void CMParentColorChanged(TMessage& m) override;

    TTimer* Timer;
    // The padded, rotated text shown as the caption.
    String ScrollText;

private:
    uint32_t scrollInterval_ = 50;
    bool scrolling_ = true;
    bool noGrap_ = false;
    String text_;
    KALabels::TDirection scrollDirection_ = sdLeftToRight;
    TNotifyEvent onMouseEnter_, onMouseLeave_, onCtl3DChanged_, onParentColorChange_;
};

// ---- TKABouncingLabel ------------------------------------------------------------------------

// Wanders diagonally over the client area of the form that owns it, turning at random at the edges.
class TKABouncingLabel : public TKALabel {
public:
    // Raises "Owner must be of type TForm" for any other owner.
    explicit TKABouncingLabel(TComponent* AOwner);
    ~TKABouncingLabel() override;

    bool Bouncing() const { return bouncing_; }
    void SetBouncing(bool value);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t value);

    void TimerTick(TObject* Sender);

protected:
    TTimer* Timer = nullptr;
    // 0 left and down, 1 right and down, 2 left and up, 3 right and up.
    int32_t Direction = 0;
    // Pixels moved on each axis per tick, 0 to 7.
    int32_t Step = 0;
    TCustomForm* OwnerForm = nullptr;

private:
    bool bouncing_ = true;
    uint32_t interval_ = 20;
};

// ---- TKAAppearingLabel -----------------------------------------------------------------------

// Slides in from an edge of its owner and stops at the place it was designed at. A label coming
// from the right or the bottom grows out of that edge, kept 2 pixels short of it, until it fits whole.
class TKAAppearingLabel : public TKALabel {
public:
    // The owner, when there is one, must be a control (EInvalidCast otherwise).
    explicit TKAAppearingLabel(TComponent* AOwner);
    ~TKAAppearingLabel() override;

    // Slides the label in from AppearFrom, starting after the timer's current interval.
    void Appear();

    uint32_t FirstInterval() const { return firstInterval_; }
    void SetFirstInterval(uint32_t value);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t value);
    int32_t ScrollPixel() const { return scrollPixel_; }
    void SetScrollPixel(int32_t value) { scrollPixel_ = value; }
    bool AutoStart() const { return autoStart_; }
    // True hides the label; read from a form file, it also starts the slide.
    void SetAutoStart(bool value);
    TAppear AppearFrom() const { return appearFrom_; }
    void SetAppearFrom(TAppear value) { appearFrom_ = value; }
    const TNotifyEvent& OnAppeared() const { return onAppeared_; }
    void SetOnAppeared(TNotifyEvent e) { onAppeared_ = std::move(e); }

    void TimerTick(TObject* Sender);

protected:
    // Its Tag is 0 when the next tick starts a slide, 1 while sliding.
    TTimer* Timer;
    int32_t TargetLeft = 0, TargetTop = 0, SavedWidth = 0, SavedHeight = 0;
    TControl* OwnerControl = nullptr;

private:
    // The area the label slides in over: its owner's, else its parent's; nullptr when it has neither.
    TControl* Area() const;
    void StartSlide(TControl* area);
    void GrowOutOfEdge(TControl* area);

    uint32_t firstInterval_ = 100;
    uint32_t interval_ = 20;
    int32_t scrollPixel_ = 3;
    bool autoStart_ = false;
    TAppear appearFrom_ = apFromRight;
    TNotifyEvent onAppeared_;
};
