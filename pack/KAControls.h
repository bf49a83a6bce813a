// The composite controls: the gradient caption bar, the skinned slider, the clock, the colour
// picker panel, the buttons that drop down menus of shell folders, and the screen magnifier.
#pragma once
#include <memory>
#include "KAInstall.h"
#include "KAStandard.h"
#include "KAUtils.h"
#include "ui/ExtCtrls.h"
#include "ui/Menus.h"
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

// ---- TKASlider -------------------------------------------------------------------------------

// A slider drawn from two bitmaps: a ruler stretched over the control and a thumb at the position.
// The thumb image holds the normal thumb in its left half and the pressed one in its right half.
class TKASlider : public TCustomControl {
public:
    explicit TKASlider(TComponent* AOwner);
    ~TKASlider() override;

    TBitmap* ImageRuler() const { return FImageRuler; }
    void SetImageRuler(TBitmap* Value);
    TBitmap* ImageThumb() const { return FImageThumb; }
    void SetImageThumb(TBitmap* Value);
    // Takes effect at the next scale computation and paint.
    bool Horizontal() const { return FHorizontal; }
    void SetHorizontal(bool Value) { FHorizontal = Value; }
    int32_t Maximum() const { return FMaximum; }
    void SetMaximum(int32_t Value);
    int32_t Position() const { return FPosition; }
    // Kept within 0 ... Maximum (0 when Maximum is negative).
    void SetPosition(int32_t Value);
    bool Autosize() const { return FAutosize; }
    void SetAutosize(bool Value);
    const TNotifyEvent& OnBeginChange() const { return FOnBeginChange; }
    void SetOnBeginChange(TNotifyEvent e) { FOnBeginChange = std::move(e); }
    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent e) { FOnChanged = std::move(e); }
    const TNotifyEvent& OnStopChanged() const { return FOnStopChanged; }
    void SetOnStopChanged(TNotifyEvent e) { FOnStopChanged = std::move(e); }

    // Cuts Thumb and PressedThumb out of the thumb image, the normal one always into Thumb.
    void SplitThumb();
    // Pixels of thumb travel per position unit; 0 when there is no travel or no range.
    void ComputeScale();
    // Where the thumb's top-left corner is drawn.
    TPoint ThumbOrigin() const;

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void InitTick(TObject* Sender);
    void PaintNow();
    void SwapThumbs();
    int32_t Limited(int32_t Value) const;

    TBitmap* FImageRuler = nullptr;
    TBitmap* FImageThumb = nullptr;
    TBitmap* Thumb = nullptr;
    TBitmap* PressedThumb = nullptr;
    bool FHorizontal = true;
    bool Dragging = false;
    int32_t FMaximum = 100;
    double Scale = 0.0;
    int32_t FPosition = 0;
    bool Swapped = false;
    bool Captured = false;
    TNotifyEvent FOnChanged, FOnStopChanged, FOnBeginChange;
    bool FAutosize = false;
    TTimer* InitTimer = nullptr;
};

// ---- TKAClock --------------------------------------------------------------------------------

enum TClockStyle { csTime, csTimeDate, csDateTime, csDate };
using TOnUpdate = std::function<void(TObject* Sender, const String& Value)>;

// A bevelled panel with a label showing the time, the date or both, refreshed a little more often
// than once a second so that no second is skipped. While the pointer is over it, the application's
// hints take the clock's HintColor.
class TKAClock : public TWinControl {
public:
    explicit TKAClock(TComponent* AOwner);
    ~TKAClock() override;

    // The label's font; writing it centres the label again.
    TFont* Font() const { return ClockLabel->Font(); }
    void SetFont(TFont* Value);
    TClockStyle ClockStyle() const { return FClockStyle; }
    // Shows the new caption at once, then centres the label.
    void SetClockStyle(TClockStyle Value);
    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }
    const TOnUpdate& OnTime() const { return FOnTime; }
    void SetOnTime(TOnUpdate e) { FOnTime = std::move(e); }
    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TNotifyEvent e) { FOnMouseEnter = std::move(e); }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(TNotifyEvent e) { FOnMouseLeave = std::move(e); }

    void TimerTick(TObject* Sender);
    // Centres the label on the clock's own size.
    void CenterLabel();

protected:
    void WMSize(TMessage& m) override;
    void CMMouseEnter(TMessage& m) override;
    void CMMouseLeave(TMessage& m) override;
    bool PointerInside() const;

    TLabel* ClockLabel = nullptr;
    TPanel* ClockPanel = nullptr;
    TTimer* Timer = nullptr;
    TOnUpdate FOnTime;
    TNotifyEvent FOnMouseEnter;
    TColor FHintColor = clInfoBk;
    TColor SavedHintColor = clInfoBk;
    TNotifyEvent FOnMouseLeave;
    TClockStyle FClockStyle = csTime;
    bool FPointerInside = false;
};

// ---- TKAGammaPanel ---------------------------------------------------------------------------

using TOnChangeColor = std::function<void(TObject* Sender, TColor Foreground, TColor Background)>;

// A fixed 65 × 250 colour picker: a spectrum to pick from with the left (foreground) or right
// (background) button, a read-out of the colour under the pointer with a preview, the two colour
// swatches, which open the colour dialog, and a button exchanging them.
class TKAGammaPanel : public TWinControl {
public:
    explicit TKAGammaPanel(TComponent* AOwner);
    ~TKAGammaPanel() override;

    TColor ForegroundColor() const { return FForegroundColor; }
    // Fires OnChangeColor even when the colour is the same.
    void SetForegroundColor(TColor Value);
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor Value);
    const TOnChangeColor& OnChangeColor() const { return FOnChangeColor; }
    void SetOnChangeColor(TOnChangeColor e) { FOnChangeColor = std::move(e); }

protected:
    void WMSize(TMessage& m) override;
    void SpectrumMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void SpectrumMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SwatchClick(TObject* Sender);
    void ExchangeClick(TObject* Sender);
    // Where a point of the spectrum control lies on its centred bitmap; false outside the bitmap.
    bool SpectrumPoint(int X, int Y, TPoint& Point) const;
    void Fill(TImage* Image, TColor Color);
    void ColorChanged();

    TColor FForegroundColor = clBlack;
    TColor FBackgroundColor = clWhite;
    TColor HoverColor = 0;
    TPanel* Frame = nullptr;
    TPanel* SpectrumPanel = nullptr;
    TPanel* SwatchPanel = nullptr;
    TPanel* ValuePanel = nullptr;
    TLabel* RedLabel = nullptr;
    TLabel* GreenLabel = nullptr;
    TLabel* BlueLabel = nullptr;
    TLabel* ExchangeLabel = nullptr;
    TImage* Spectrum = nullptr;
    TImage* Preview = nullptr;
    TImage* ForegroundSwatch = nullptr;
    TImage* BackgroundSwatch = nullptr;
    TOnChangeColor FOnChangeColor;
};

// ---- the shell menu buttons ------------------------------------------------------------------

using TOnLinkClick = std::function<void(TObject* Sender, const String& Link)>;

// A button that drops down a menu mirroring a shell folder, each entry with the icon of its file's
// kind. Choosing an entry starts nothing: OnLinkClick reports the file's full path. The menu is read
// when the button's window is created, once the loop is back in control; the loop keeps running
// while a large folder is read, and a build stops cleanly when the button goes away meanwhile.
class TKAShellMenuButton : public TKAButton {
public:
    explicit TKAShellMenuButton(TComponent* AOwner);
    ~TKAShellMenuButton() override;

    const TOnLinkClick& OnLinkClick() const { return FOnLinkClick; }
    void SetOnLinkClick(TOnLinkClick e) { FOnLinkClick = std::move(e); }
    TPopupMenu* Menu() const { return FMenu; }

    // Drops the menu down below the button.
    void Click() override;
    void LinkClick(TObject* Sender);
    // Reads the folder into the menu now; false when the button was destroyed meanwhile.
    bool RebuildMenu();

    // Sub-folders deeper than this are left out.
    static constexpr int MaxDepth = 16;

protected:
    // One entry of a folder: its caption and its file name within the folder.
    struct TEntry {
        String Caption, FileName;
        int Attr = 0;
    };
    // The folder the menu mirrors, ending in a backslash.
    virtual String MenuFolder() const = 0;
    // The entries of a folder in menu order; folders come first only where their names sort first.
    virtual std::vector<TEntry> ListFolder(const String& Folder) const;
    // Whether a file of the folder gets an entry.
    virtual bool TakesFile(const String&) const { return true; }
    virtual bool FollowsFolders() const { return true; }

    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& m) override;
    // Fills Parent from Folder; false when the build was overtaken by another or the button died.
    bool BuildMenu(const String& Folder, TMenuItem* Parent, int Depth);
    // A 32 × 32 picture of the file's kind, as the shell shows it.
    static void LoadIcon(const String& Path, TBitmap* Bitmap);

    TPopupMenu* FMenu = nullptr;
    TKADirectories* Directories = nullptr;
    TOnLinkClick FOnLinkClick;
    int32_t FormLeft = 0;
    int32_t FormTop = 0;

private:
    // Outlives the button while a build or a click handler still holds it.
    struct TBuildState {
        bool Alive = true;
        uint64_t Build = 0;  // counts builds; an older one stops when a newer one starts
    };
    std::shared_ptr<TBuildState> state_ = std::make_shared<TBuildState>();
};

// The start menu's shortcuts (.lnk and .pif files) and its sub-folders.
class TKAStartMenuBtn : public TKAShellMenuButton {
public:
    using TKAShellMenuButton::TKAShellMenuButton;

protected:
    String MenuFolder() const override;
    bool TakesFile(const String& Name) const override;
};

// Every file of the recent-documents folder and its sub-folders.
class TKARecentMenuBtn : public TKAShellMenuButton {
public:
    using TKAShellMenuButton::TKAShellMenuButton;

protected:
    String MenuFolder() const override;
};

// The control-panel applets (.cpl files) of the system folder, named after their files: an applet
// is never loaded just to ask for its name.
class TKAControlPanel : public TKAShellMenuButton {
public:
    using TKAShellMenuButton::TKAShellMenuButton;

protected:
    String MenuFolder() const override;
    std::vector<TEntry> ListFolder(const String& Folder) const override;
    bool FollowsFolders() const override { return false; }
};

// ---- TKAZoom ---------------------------------------------------------------------------------

// A magnifier: the screen around the pointer, ZoomLevel percent of the control's size, stretched
// over the control. It copies only when the pointer moved, or after a resize.
class TKAZoom : public TWinControl {
public:
    explicit TKAZoom(TComponent* AOwner);
    ~TKAZoom() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // Used within 1 ... the largest level at which the area still fits the screen.
    int32_t ZoomLevel() const { return FZoomLevel; }
    void SetZoomLevel(int32_t Value) { FZoomLevel = Value; }
    uint32_t Delay() const { return FDelay; }
    void SetDelay(uint32_t Value);

    void TimerTick(TObject* Sender);
    // The screen area shown for a pointer position on a screen of the given size.
    TRect SourceRect(TPoint Pointer, TSize ScreenSize) const;

protected:
    void WMSize(TMessage& m) override;

    TImage* ZoomImage = nullptr;
    TTimer* Timer = nullptr;
    bool FActive = true;
    int32_t FZoomLevel = 100;
    uint32_t FDelay = 100;
    // Views the screen's device context while a copy is made.
    std::unique_ptr<TCanvas> ScreenCanvas;
    int32_t LastX = -1;
    int32_t LastY = -1;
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
