// The composite controls: the gradient caption bar, the skinned slider, the clock, the colour
// picker panel, the shell menu buttons and the screen magnifier.
#include "KAControls.h"

#include <algorithm>
#include "core/Resources.h"
#include "core/TypInfo.h"
#include "graphics/Gdi.h"
#include "graphics/Icon.h"
#include "platform/FileSys.h"
#include "platform/Shell.h"
#include "ui/FileDialogs.h"

// ---- TKAGradientCaption ----------------------------------------------------------------------

TKAGradientCaption::TKAGradientCaption(TComponent* AOwner) : TWinControl(AOwner) {
    // A fresh bar is 285 × 30. Only the gradient's corner at 0,0 is placed here, not its size.
    SetWidth(285);
    SetHeight(30);
    Gradient = new TKAGradient(this);
    Gradient->SetParent(this);
    TextLabel = new TLabel(this);
    TextLabel->SetParent(this);
    Gradient->SetLeft(0);
    Gradient->SetTop(0);
    Gradient->SetStartColor(clBlack);
    Gradient->SetEndColor(clWhite);
    Gradient->SetSteps(100);
    TextLabel->SetLeft(10);
    TextLabel->SetTop(8);
    // While the label is transparent its blue background is not painted, so only the white font
    // shows over the gradient.
    TextLabel->SetColor(clBlue);
    TextLabel->SetTransparent(true);
    TextLabel->Font()->SetColor(clWhite);
    TextLabel->SetCaption("Put your text here ...");
}

TKAGradientCaption::~TKAGradientCaption() {
    delete Gradient;
    delete TextLabel;
}

// The gradient draws at once over the whole bar, label included, so every change brings the label back.
void TKAGradientCaption::SetGradientStartColor(TColor value) {
    Gradient->SetStartColor(value);
    RepaintLabel();
}

void TKAGradientCaption::SetGradientEndColor(TColor value) {
    Gradient->SetEndColor(value);
    RepaintLabel();
}

// The value is narrowed to 16 bits, so 70000 arrives as 4464 and -1 as 65535.
void TKAGradientCaption::SetGradientSteps(int32_t value) {
    Gradient->SetSteps(uint16_t(value));
    RepaintLabel();
}

void TKAGradientCaption::SetGradientStyle(TGradStyle value) {
    Gradient->SetStyle(value);
    RepaintLabel();
}

// Kept in showHint_ and copied to both children, which lie over the bar. The bar's own inherited
// hint flag is left as it is.
void TKAGradientCaption::SetShowHint(bool value) {
    showHint_ = value;
    Gradient->SetShowHint(value);
    TextLabel->SetShowHint(value);
}

// ---- TKASlider -------------------------------------------------------------------------------

TKASlider::TKASlider(TComponent* AOwner) : TCustomControl(AOwner) {
    // The slider owns all four bitmaps. Thumb and PressedThumb may trade places through
    // SwapThumbs, but each of the two is still deleted once.
    FImageRuler = new TBitmap;
    FImageThumb = new TBitmap;
    Thumb = new TBitmap;
    PressedThumb = new TBitmap;
    SetWidth(191);
    SetHeight(11);
    // Both skins are loaded from the module's resources by name. SplitThumb then cuts the thumb
    // image into a left half for the normal thumb and a right half for the pressed one.
    FImageThumb->LoadFromResourceName(HInstance, "THUMB");
    FImageRuler->LoadFromResourceName(HInstance, "RULER");
    SplitThumb();
    // Every later change of the thumb image, a form file's included, cuts the two thumbs afresh.
    FImageThumb->SetOnChange([this](TObject*) { SplitThumb(); });
    // Calls InitTick after 10 ms, and InitTick turns the timer off again, so it acts only once.
    InitTimer = new TTimer(this);
    InitTimer->SetInterval(10);
    InitTimer->SetOnTimer([this](TObject* Sender) { InitTick(Sender); });
    InitTimer->SetEnabled(true);
}

TKASlider::~TKASlider() {
    // Detached first, so that no change to the thumb image can call SplitThumb while the slider is
    // being torn down.
    FImageThumb->SetOnChange(nullptr);
    delete FImageRuler;
    delete FImageThumb;
    delete Thumb;
    delete PressedThumb;
}

// Runs once the form has finished loading, so that a thumb image stored in it is the one cut.
void TKASlider::InitTick(TObject*) {
    InitTimer->SetEnabled(false);
    SplitThumb();
}

void TKASlider::SplitThumb() {
    // w is half the image width, rounded down. A 21-pixel-wide image gives halves 10 wide; the
    // pressed half is taken from columns 10 to 21 and scaled by CopyRect into 10 columns.
    int w = FImageThumb->Width() / 2, h = FImageThumb->Height();
    // While the button is down the two are exchanged; each half goes where its thumb is kept then,
    // so a skin changed during a drag still shows the pressed half until the release, and the
    // normal one after it (filling Thumb with the normal half would leave them the wrong way round).
    TBitmap* normal = Swapped ? PressedThumb : Thumb;
    TBitmap* pressed = Swapped ? Thumb : PressedThumb;
    normal->SetSize(w, h);
    normal->Canvas()->CopyRect(Rect(0, 0, w, h), FImageThumb->Canvas(), Rect(0, 0, w, h));
    pressed->SetSize(w, h);
    pressed->Canvas()->CopyRect(Rect(0, 0, w, h), FImageThumb->Canvas(), Rect(w, 0, FImageThumb->Width(), h));
    PaintNow();
    // The travel depends on the new thumb's size, so Scale is recomputed after every cut.
    ComputeScale();
}

void TKASlider::ComputeScale() {
    // The travel is the control's length minus the thumb's, along the chosen axis. For example,
    // width 191, an 11-pixel thumb and Maximum 100 give Scale (191 - 11) / 100 = 1.8.
    int travel = FHorizontal ? Width() - Thumb->Width() : Height() - Thumb->Height();
    // No range or no room to travel: the thumb stays at the start and a drag moves nothing.
    Scale = FMaximum > 0 && travel > 0 ? double(travel) / FMaximum : 0.0;
}

void TKASlider::SetImageThumb(TBitmap* Value) {
    // Assigning the bitmap to itself is skipped, but the halves are cut again either way.
    if (Value != FImageThumb) FImageThumb->Assign(Value);
    SplitThumb();
}

void TKASlider::SetImageRuler(TBitmap* Value) {
    FImageRuler->Assign(Value);
    // Autosize acts only on a ruler with some area. A 0-wide or 0-high image leaves the bounds
    // alone, and Paint stretches the ruler over whatever size the control has.
    if (FImageRuler->Width() >= 1 && FImageRuler->Height() >= 1 && FAutosize)
        SetBounds(Left(), Top(), FImageRuler->Width(), FImageRuler->Height());
    PaintNow();
    ComputeScale();
}

void TKASlider::SetAutosize(bool Value) {
    FAutosize = Value;
    // Turning Autosize on fits the control to the current ruler at once. Turning it off keeps the
    // present size.
    if (Value && FImageRuler->Width() >= 1 && FImageRuler->Height() >= 1)
        SetBounds(Left(), Top(), FImageRuler->Width(), FImageRuler->Height());
}

// std::max keeps the upper bound from falling below 0, as std::clamp requires. With Maximum -5,
// every position becomes 0.
int32_t TKASlider::Limited(int32_t Value) const { return std::clamp(Value, 0, std::max(FMaximum, 0)); }

void TKASlider::SetMaximum(int32_t Value) {
    FMaximum = Value;
    // Lowering the maximum pulls the position down first, so Maximum 50 with Position 80 leaves
    // 50. SetPosition then clamps again, which also covers a negative maximum.
    if (Value < FPosition) FPosition = Value;
    ComputeScale();
    SetPosition(FPosition);
}

void TKASlider::SetPosition(int32_t Value) {
    FPosition = Limited(Value);
    ComputeScale();
    // No change event fires from a setter; OnBeginChange, OnChanged and OnStopChanged come only
    // from the mouse handlers.
    PaintNow();
}

TPoint TKASlider::ThumbOrigin() const {
    // In extended precision, rounded halves to even.
    int along = int(Round(Extended(FPosition) * Extended(Scale)));
    // Across the travel the thumb is centred, unless it is larger than the control, in which case
    // it sits at 0. For example, height 11 and a 7-high thumb give y 2, and Position 50 with Scale
    // 1.8 gives x 90.
    if (FHorizontal) return {along, Thumb->Height() > Height() ? 0 : (Height() - Thumb->Height()) / 2};
    return {Thumb->Width() > Width() ? 0 : (Width() - Thumb->Width()) / 2, along};
}

void TKASlider::Paint() {
    TCanvas* canvas = Canvas();
    // The ruler stretched over the whole control covers the thumb's old place. Then Thumb, which
    // holds the pressed half while Swapped is set, is drawn over it.
    canvas->StretchDraw(Rect(0, 0, Width(), Height()), FImageRuler);
    TPoint at = ThumbOrigin();
    canvas->Draw(at.X, at.Y, Thumb);
}

void TKASlider::PaintNow() {
    // Setters draw at once instead of invalidating. A control that is not showing is skipped and
    // gets its normal Paint once it shows.
    if (Showing()) Paint();
}

void TKASlider::Resize() {
    // The scale is refreshed before the inherited Resize, so anything that Resize sets off already
    // sees the new travel.
    ComputeScale();
    TCustomControl::Resize();
}

void TKASlider::SwapThumbs() {
    // Exchanges the pointers, not the pixels, so Paint, which always draws Thumb, shows the
    // pressed half. Swapped tells SplitThumb which way round the two are.
    std::swap(Thumb, PressedThumb);
    Swapped = !Swapped;
}

void TKASlider::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Any button starts a drag, but MouseMove moves the thumb only while the left button is held.
    Dragging = true;
    if (FOnBeginChange) FOnBeginChange(this);
    // The guard keeps a second press before the release, such as another button, from swapping the
    // halves back to normal.
    if (!Swapped) SwapThumbs();
    PaintNow();
}

void TKASlider::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!Dragging || !Shift.Contains(ssLeft)) return;
    // Across the travel only the pointer's position along it counts; within the thumb's band, or
    // anywhere once the drag has moved the thumb.
    int across = FHorizontal ? Y : X, band = FHorizontal ? Thumb->Height() : Thumb->Width();
    bool counts = (across >= 0 && across <= band && across <= 255) || Captured;
    // p is the pointer's position less half a thumb, so the thumb's centre follows the pointer. X
    // 100, a 10-wide thumb and Scale 1.8 give p 95 and Position Round(52.78) = 53.
    int p = (FHorizontal ? X : Y) - (FHorizontal ? Thumb->Width() : Thumb->Height()) / 2;
    // p must be positive: X 4 with a 10-wide thumb gives p -1, and the position stays as it was.
    if (counts && p > 0 && Scale > 0) {
        Captured = true;
        // The result is capped only at Maximum, and it is written straight to FPosition rather
        // than through SetPosition. OnChanged fires on every move that counts, even when the
        // rounded position has not changed.
        FPosition = int32_t(std::min<int64_t>(Round(p / Scale), FMaximum));
        if (FOnChanged) FOnChanged(this);
        PaintNow();
    }
    PaintNow();
}

void TKASlider::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Both drag flags are cleared and the normal thumb restored before OnStopChanged, so its
    // handler sees the released state.
    Dragging = false;
    Captured = false;
    if (Swapped) SwapThumbs();
    PaintNow();
    if (FOnStopChanged) FOnStopChanged(this);
}

// ---- TKAClock --------------------------------------------------------------------------------

TKAClock::TKAClock(TComponent* AOwner) : TWinControl(AOwner) {
    SetWidth(100);
    SetHeight(50);
    ClockPanel = new TPanel(this);
    ClockPanel->SetParent(this);
    ClockPanel->SetAlign(alClient);
    ClockPanel->SetBevelInner(bvLowered);
    ClockPanel->SetBevelOuter(bvRaised);
    ClockPanel->SetBevelWidth(2);
    ClockLabel = new TLabel(ClockPanel);
    // The label gets a real caption before it is auto-sized and centred, so it has a true width
    // from the start. The first tick comes 910 ms later.
    ClockLabel->SetCaption(TimeToStr(Time()));
    ClockLabel->SetParent(ClockPanel);
    ClockLabel->SetAutoSize(true);
    CenterLabel();
    Timer = new TTimer(this);
    Timer->SetOnTimer([this](TObject* Sender) { TimerTick(Sender); });
    // Ticks are less than a second apart, so every second of the clock is shown.
    Timer->SetInterval(910);
    Timer->DeferWhileHidden(this);
    Timer->SetEnabled(true);
}

TKAClock::~TKAClock() {
    // The timer goes first, so no tick reaches the label once it is freed. The label is then freed
    // before its parent panel.
    delete Timer;
    delete ClockLabel;
    delete ClockPanel;
}

void TKAClock::TimerTick(TObject*) {
    String time = TimeToStr(Time()), date = DateToStr(Date());
    switch (FClockStyle) {
        case csTime: ClockLabel->SetCaption(time); break;
        case csTimeDate: ClockLabel->SetCaption(time + " " + date); break;
        case csDateTime: ClockLabel->SetCaption(date + " " + time); break;
        case csDate: ClockLabel->SetCaption(date); break;
    }
    // OnTime receives exactly the caption just shown, in whatever order the style put date and
    // time.
    if (FOnTime) FOnTime(this, ClockLabel->Caption());
}

void TKAClock::SetClockStyle(TClockStyle Value) {
    FClockStyle = Value;
    // Refreshes the caption at once instead of after the next tick, which also fires OnTime. The
    // label is then centred again, since the new text can have another width.
    TimerTick(this);
    CenterLabel();
}

void TKAClock::SetFont(TFont* Value) {
    // The label's font takes a copy of the given font; the clock keeps no pointer to it.
    ClockLabel->Font()->Assign(Value);
    CenterLabel();
}

// Only here, not on every tick: a caption that changes width stays anchored at its left edge.
void TKAClock::CenterLabel() {
    // Returns early while there is no label yet.
    if (!ClockLabel) return;
    // A 100 × 50 clock with an 80 × 13 label places the label at 50 - 40 = 10 and 25 - 6 = 19.
    ClockLabel->SetLeft(Width() / 2 - ClockLabel->Width() / 2);
    ClockLabel->SetTop(Height() / 2 - ClockLabel->Height() / 2);
}

void TKAClock::WMSize(TMessage& m) {
    TWinControl::WMSize(m);
    CenterLabel();
}

// The panel and its label fill the clock, so the pointer reaches the clock through them: moving
// between the two is no entering or leaving of the clock, which hears of it once each way.
bool TKAClock::PointerInside() const {
    TPoint p;
    GetCursorPos(&p);
    // Tests the pointer's screen position against the clock's whole client area, so the pointer
    // counts as inside while it is over the panel or the label.
    return Showing() && ClientRect().Contains(ScreenToClient(p));
}

void TKAClock::CMMouseEnter(TMessage&) {
    // A repeated enter while the pointer is already inside is ignored. Otherwise the saved hint
    // colour would be overwritten with the clock's own colour.
    if (FPointerInside) return;
    FPointerInside = true;
    // The hint colour belongs to the whole application, so the previous colour is saved and the
    // clock's HintColor is applied only while the pointer is inside.
    SavedHintColor = Application->HintColor();
    Application->SetHintColor(FHintColor);
    if (FOnMouseEnter) FOnMouseEnter(this);
}

void TKAClock::CMMouseLeave(TMessage&) {
    // A leave that comes while the pointer is still within the clock's rectangle is ignored, for
    // example when it passes from the panel to the label.
    if (!FPointerInside || PointerInside()) return;
    FPointerInside = false;
    Application->SetHintColor(SavedHintColor);
    if (FOnMouseLeave) FOnMouseLeave(this);
}

// ---- TKAGammaPanel ---------------------------------------------------------------------------

namespace {

// Owner and parent differ: every section is owned by the gamma panel, which also deletes it, but
// it is drawn inside the panel given as parent.
TPanel* NewSection(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
    auto* panel = new TPanel(owner);
    panel->SetParent(parent);
    panel->SetBounds(left, top, width, height);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelOuter(bvRaised);
    return panel;
}

// Readouts sit at x 5 and the given top; the constructor places them 12 apart, at 2, 14 and 26.
TLabel* NewReadout(TComponent* owner, TWinControl* parent, int top, const String& caption) {
    auto* label = new TLabel(owner);
    label->SetParent(parent);
    label->SetLeft(5);
    label->SetTop(top);
    label->Font()->SetName("arial");
    label->Font()->SetSize(8);
    label->SetCaption(caption);
    label->SetTransparent(true);
    return label;
}

// A picture control holding a 30 × 30 bitmap of one colour.
TImage* NewSwatch(TComponent* owner, TWinControl* parent, int left, int top, int size, TColor color) {
    auto* image = new TImage(owner);
    image->SetParent(parent);
    image->SetBounds(left, top, size, size);
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetSize(30, 30);
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->FillRect(Rect(0, 0, 30, 30));
    return image;
}

}  // namespace

TKAGammaPanel::TKAGammaPanel(TComponent* AOwner) : TWinControl(AOwner) {
    // The size is fixed at 65 × 250. The frame fills it, and three sections are stacked inside at
    // tops 5, 115 and 170, each ending 5 pixels above the next or the frame's bottom.
    SetBounds(Left(), Top(), 65, 250);
    Frame = NewSection(this, this, 0, 0, 65, 250);
    Frame->SetAlign(alClient);
    SpectrumPanel = NewSection(this, Frame, 5, 5, 55, 105);
    SwatchPanel = NewSection(this, Frame, 5, 115, 55, 50);
    ValuePanel = NewSection(this, Frame, 5, 170, 55, 75);
    RedLabel = NewReadout(this, ValuePanel, 2, "R : ---");
    GreenLabel = NewReadout(this, ValuePanel, 14, "G : ---");
    BlueLabel = NewReadout(this, ValuePanel, 26, "B : ---");

    Spectrum = new TImage(this);
    Spectrum->SetParent(SpectrumPanel);
    Spectrum->SetBounds(0, 0, 55, 105);
    Spectrum->SetAlign(alClient);
    // Stretch is off and Center is on, so the bitmap is drawn at its own size in the middle of the
    // image. This is why SpectrumPoint shifts the pointer's coordinates.
    Spectrum->SetStretch(false);
    Spectrum->SetCenter(true);
    Spectrum->SetAutoSize(true);
    Spectrum->Picture()->Bitmap()->LoadFromResourceName(HInstance, "COLORS");
    Spectrum->Picture()->Bitmap()->SetPixelFormat(pf24bit);
    Spectrum->SetCursor(crCross);
    Spectrum->SetOnMouseDown([this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        SpectrumMouseDown(Sender, Button, Shift, X, Y);
    });
    Spectrum->SetOnMouseMove([this](TObject* Sender, TShiftState Shift, int X, int Y) { SpectrumMouseMove(Sender, Shift, X, Y); });

    Preview = NewSwatch(this, ValuePanel, 12, 40, 30, clBlack);
    // The foreground swatch at 5,5 and the background swatch at 25,20 are both 25 wide, so they
    // share a 5 × 10 corner.
    ForegroundSwatch = NewSwatch(this, SwatchPanel, 5, 5, 25, clBlack);
    ForegroundSwatch->SetHint("Foreground Color");
    ForegroundSwatch->SetShowHint(true);
    ForegroundSwatch->SetOnClick([this](TObject* Sender) { SwatchClick(Sender); });
    BackgroundSwatch = NewSwatch(this, SwatchPanel, 25, 20, 25, clWhite);
    BackgroundSwatch->SetHint("Background Color");
    BackgroundSwatch->SetShowHint(true);
    BackgroundSwatch->SetOnClick([this](TObject* Sender) { SwatchClick(Sender); });
    ExchangeLabel = new TLabel(this);
    ExchangeLabel->SetParent(SwatchPanel);
    ExchangeLabel->SetLeft(7);
    ExchangeLabel->SetTop(32);
    ExchangeLabel->SetCaption("X");
    ExchangeLabel->SetHint("Exchange colors");
    ExchangeLabel->SetShowHint(true);
    ExchangeLabel->SetOnClick([this](TObject* Sender) { ExchangeClick(Sender); });
    // The swatches overlap; the foreground one lies on top.
    ForegroundSwatch->BringToFront();
}

TKAGammaPanel::~TKAGammaPanel() {
    // Each child is deleted before the panel that holds it, inner panels before outer ones, with
    // Frame last.
    for (TControl* c : std::initializer_list<TControl*>{ExchangeLabel, BackgroundSwatch, ForegroundSwatch, Spectrum, Preview,
                                                        BlueLabel, GreenLabel, RedLabel, ValuePanel, SwatchPanel,
                                                        SpectrumPanel, Frame})
        delete c;
}

void TKAGammaPanel::Fill(TImage* Image, TColor Color) {
    TCanvas* canvas = Image->Picture()->Bitmap()->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color);
    // The rectangle comes from Preview's size, 30 × 30, which matches every swatch bitmap, so the
    // whole bitmap is filled whichever of the three images is passed.
    canvas->FillRect(Rect(0, 0, Preview->Width(), Preview->Height()));
}

void TKAGammaPanel::ColorChanged() {
    // Both colours are sent on every change, whichever one moved.
    if (FOnChangeColor) FOnChangeColor(this, FForegroundColor, FBackgroundColor);
}

void TKAGammaPanel::SetForegroundColor(TColor Value) {
    FForegroundColor = Value;
    // The swatch is repainted and OnChangeColor fires even when the value is the same as before.
    Fill(ForegroundSwatch, Value);
    ColorChanged();
}

void TKAGammaPanel::SetBackgroundColor(TColor Value) {
    FBackgroundColor = Value;
    Fill(BackgroundSwatch, Value);
    ColorChanged();
}

bool TKAGammaPanel::SpectrumPoint(int X, int Y, TPoint& Point) const {
    TBitmap* bitmap = Spectrum->Picture()->Bitmap();
    int w = bitmap->Width(), h = bitmap->Height();
    // The pointer is shifted by half the margin around the centred bitmap. A 55 × 105 image
    // showing a 41 × 101 bitmap shifts it by 7 and 2, so pointer 7,2 reads pixel 0,0.
    Point = {X - (Spectrum->Width() - w) / 2, Y - (Spectrum->Height() - h) / 2};
    return Point.X >= 0 && Point.X < w && Point.Y >= 0 && Point.Y < h;
}

// The colour under the pointer, read where the centred bitmap shows it (the spectrum is centred in
// a larger image, so the pointer's own coordinates would read a pixel beside the one it is over);
// beside the bitmap the last colour stays.
void TKAGammaPanel::SpectrumMouseMove(TObject*, TShiftState, int X, int Y) {
    TPoint p;
    if (!SpectrumPoint(X, Y, p)) return;
    // Kept for SpectrumMouseDown, which picks this colour rather than reading the pixel again.
    HoverColor = Spectrum->Picture()->Bitmap()->Canvas()->Pixels(p.X, p.Y);
    // Each channel is right-aligned in three places, so a value of 7 reads "R :   7".
    RedLabel->SetCaption(Format("R : %3d", {int(GetRValue(HoverColor))}));
    GreenLabel->SetCaption(Format("G : %3d", {int(GetGValue(HoverColor))}));
    BlueLabel->SetCaption(Format("B : %3d", {int(GetBValue(HoverColor))}));
    Fill(Preview, HoverColor);
}

void TKAGammaPanel::SpectrumMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    TPoint p;
    if (!SpectrumPoint(X, Y, p)) return;
    // The left button sets the foreground and the right button the background; other buttons do
    // nothing. The colour picked is the one from the last move over the bitmap.
    if (Button == mbLeft) {
        FForegroundColor = HoverColor;
        Fill(ForegroundSwatch, HoverColor);
        ColorChanged();
    } else if (Button == mbRight) {
        FBackgroundColor = HoverColor;
        Fill(BackgroundSwatch, HoverColor);
        ColorChanged();
    }
}

void TKAGammaPanel::SwatchClick(TObject* Sender) {
    bool foreground = Sender == ForegroundSwatch;
    // The dialog opens on the clicked swatch's colour, and the unique_ptr frees it on both return
    // paths.
    std::unique_ptr<TColorDialog> dialog(new TColorDialog(this));
    dialog->SetColor(foreground ? FForegroundColor : FBackgroundColor);
    // Cancelling leaves both colours unchanged and fires nothing.
    if (!dialog->Execute()) return;
    if (foreground) SetForegroundColor(dialog->Color());
    else SetBackgroundColor(dialog->Color());
}

void TKAGammaPanel::ExchangeClick(TObject*) {
    // The fields are swapped directly, so OnChangeColor fires once instead of twice through the
    // two setters.
    std::swap(FForegroundColor, FBackgroundColor);
    Fill(ForegroundSwatch, FForegroundColor);
    Fill(BackgroundSwatch, FBackgroundColor);
    ColorChanged();
}

// The panel has one size.
void TKAGammaPanel::WMSize(TMessage& m) {
    TWinControl::WMSize(m);
    // Whatever size is asked for, the bounds go back to 65 × 250.
    SetBounds(Left(), Top(), 65, 250);
    // Raised again after each resize. The null check covers a resize that arrives while the swatch
    // is still null.
    if (ForegroundSwatch) ForegroundSwatch->BringToFront();
}

// ---- the shell menu buttons ------------------------------------------------------------------

namespace {

// Posted when the button's window is created: the menu is read once the loop is back in control,
// since reading lets the loop run and the window's creation must not be re-entered.
constexpr uint32_t KAM_BUILDMENU = WM_USER + 0x4B1;

// Everything before the last full stop; a name without one is its own caption (an entry with an
// empty caption could not be told from the others or chosen by its name).
String WithoutExtension(const String& name) {
    // "Readme.txt.lnk" gives "Readme.txt", and "Setup" gives "Setup".
    size_t dot = name.rfind('.');
    return dot == String::npos ? name : name.substr(0, dot);
}

// A name CreateFileKindIcon draws the same picture for as the shell's kind of file.
String KindName(const TFileIcon& icon) {
    // Links are checked before the kind, so a link to a program gets the link picture.
    if (icon.Shortcut) return "file.lnk";
    switch (icon.Kind) {
        case fkFolder: return "folder\\";
        case fkProgram: return "file.exe";
        case fkControlPanel: return "file.cpl";
        case fkText:
        // Help files share the text file's picture.
        case fkHelp: return "file.txt";
        case fkImage: return "file.bmp";
        // Any other kind gets the plain name "file", with no extension.
        default: return "file";
    }
}

}  // namespace

TKAShellMenuButton::TKAShellMenuButton(TComponent* AOwner) : TKAButton(AOwner) {
    // The owner's position is used only when the owner is a control. The position is taken again
    // from the parent form before each build and each popup.
    if (auto* owner = dynamic_cast<TControl*>(AOwner)) FormLeft = owner->Left(), FormTop = owner->Top();
    Directories = new TKADirectories(this);
    FMenu = new TPopupMenu(this);
}

TKAShellMenuButton::~TKAShellMenuButton() {
    // A build running in the loop beneath sees this and stops.
    state_->Alive = false;
    delete Directories;
    delete FMenu;
}

void TKAShellMenuButton::CreateParams(TCreateParams& params) {
    TKAButton::CreateParams(params);
    // At design time no menu is attached and no build is posted.
    if (ComponentState().Contains(csDesigning)) return;
    SetPopupMenu(FMenu);
    // CreateParams runs for each creation of the window, so a re-created window posts and builds
    // its menu again.
    Application->PostMessage(this, KAM_BUILDMENU);
}

void TKAShellMenuButton::WndProc(TMessage& m) {
    if (m.Msg == KAM_BUILDMENU) {
        RebuildMenu();
        return;
    }
    TKAButton::WndProc(m);
}

bool TKAShellMenuButton::RebuildMenu() {
    // The local copy keeps the shared state alive even if the button is destroyed during the
    // build. Raising the counter makes any older build still running see a different number and
    // stop.
    std::shared_ptr<TBuildState> state = state_;
    uint64_t build = ++state->Build;
    // An open menu is closed before its items are cleared.
    if (FMenu->Window()) FMenu->CloseMenu();
    FMenu->Items()->Clear();
    if (TCustomForm* form = GetParentForm()) FormLeft = form->Left(), FormTop = form->Top();
    String folder = MenuFolder();
    // An unknown folder would otherwise read the root of the current drive.
    if (folder.size() <= 1) return true;
    // The build starts at depth 0 on the root folder; BuildMenu goes down through folders up to
    // MaxDepth.
    bool finished = BuildMenu(folder, FMenu->Items(), 0);
    // BuildMenu stops early only when the button is gone or the build counter has moved. So this
    // returns false only once the button has been destroyed, and a build overtaken by a newer one
    // still counts as done.
    return state->Alive && (finished || state->Build != build);
}

std::vector<TKAShellMenuButton::TEntry> TKAShellMenuButton::ListFolder(const String& Folder) const {
    std::vector<TEntry> entries;
    TSearchRec rec;
    // Lists all names in the folder, files and folders alike, except "." and "..". Folder must end
    // in a backslash, as MenuFolder and BuildMenu supply it.
    for (int found = FindFirst(Folder + "*.*", faAnyFile, rec); found == 0; found = FindNext(rec))
        if (rec.Name != "." && rec.Name != "..") entries.push_back({WithoutExtension(rec.Name), rec.Name, rec.Attr});
    FindClose(rec);
    // Sorted by full file name, ignoring case. The sort is stable, so names that differ only in
    // case keep the order the search gave them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return AnsiCompareText(a.FileName, b.FileName) < 0; });
    return entries;
}

bool TKAShellMenuButton::BuildMenu(const String& Folder, TMenuItem* Parent, int Depth) {
    std::shared_ptr<TBuildState> state = state_;
    // The build number at entry. A rebuild started during ProcessMessages changes the counter,
    // which ends this pass.
    uint64_t build = state->Build;
    for (const TEntry& entry : ListFolder(Folder)) {
        String path = Folder + entry.FileName;
        // Folders become submenus only when FollowsFolders says so, and their caption is the full
        // name, dots included. Otherwise they are skipped further down.
        if (FollowsFolders() && (entry.Attr & faDirectory)) {
            // Beyond MaxDepth a folder is left out entirely; no empty submenu is added.
            if (Depth >= MaxDepth) continue;
            auto* item = new TMenuItem(nullptr);
            item->SetCaption(entry.FileName);
            Parent->Add(item);
            // A stopped inner build stops every level above it at once, without touching the menu
            // again.
            if (!BuildMenu(path + "\\", item, Depth + 1)) return false;
            continue;
        }
        // A link to a folder is never followed, so a link back to a parent cannot loop.
        if ((entry.Attr & faDirectory) || ((entry.Attr & faSymLink) && DirectoryExists(path))) continue;
        if (!TakesFile(entry.FileName)) continue;
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(entry.Caption);
        item->SetHint(path);
        item->SetOnClick([this](TObject* Sender) { LinkClick(Sender); });
        LoadIcon(path, item->Bitmap());
        Parent->Add(item);
        // Lets the loop run after each file item, so the window stays responsive. This is where
        // the button can be destroyed or a rebuild can start.
        Application->ProcessMessages();
        // Nothing of the button may be touched once it is gone, not even to ask.
        if (!state->Alive || state->Build != build) return false;
    }
    return true;
}

void TKAShellMenuButton::LoadIcon(const String& Path, TBitmap* Bitmap) {
    Bitmap->SetSize(32, 32);
    Bitmap->SetTransparentMode(tmAuto);
    // A writable copy, because ExtractAssociatedIcon takes the path as a non-const buffer.
    String path = Path;
    WORD index = 0;
    HICON shellIcon = ExtractAssociatedIcon(HInstance, path.data(), &index);
    // The shell's icon is never drawn; it is only used to look up a TFileIcon, whose kind chooses
    // the picture that is drawn.
    const TFileIcon* kind = FileIconOf(shellIcon);
    // With no match, the item's bitmap stays blank at 32 × 32.
    if (!kind) return;
    HICON picture = CreateFileKindIcon(KindName(*kind));
    DrawIcon(Bitmap->Canvas()->Handle(), 0, 0, picture);
    // The drawn picture is destroyed right after use.
    DestroyIcon(picture);
    ReleaseFileIcon(shellIcon);
}

// Below the button, wherever its form stands now and whatever holds the button.
void TKAShellMenuButton::Click() {
    std::shared_ptr<TBuildState> state = state_;
    // The state is copied before the inherited Click, whose handlers may destroy the button; if
    // they do, nothing more is done.
    TKAButton::Click();
    if (!state->Alive) return;
    if (TCustomForm* form = GetParentForm()) FormLeft = form->Left(), FormTop = form->Top();
    // The point just below the button's bottom-left corner is turned into screen coordinates. A
    // button at 10,20 that is 25 high pops the menu at its parent's 10,45.
    TPoint at = Parent() ? Parent()->ClientToScreen({Left(), Top() + Height()}) : ClientToScreen({0, Height()});
    FMenu->Popup(at.X, at.Y);
}

void TKAShellMenuButton::LinkClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    // The hint holds the full path set by BuildMenu, and that path is what OnLinkClick receives.
    if (item && FOnLinkClick) FOnLinkClick(this, item->Hint());
}

// The trailing backslash lets BuildMenu append names directly. An empty StartMenu gives "\", which
// RebuildMenu's length test turns away.
String TKAStartMenuBtn::MenuFolder() const { return Directories->StartMenu() + "\\"; }

// The test is case-sensitive, as the shell's own names are lower case.
bool TKAStartMenuBtn::TakesFile(const String& Name) const {
    return Name.find(".lnk") != String::npos || Name.find(".pif") != String::npos;
}

String TKARecentMenuBtn::MenuFolder() const { return Directories->Recent() + "\\"; }

// Applets are looked for in the system directory.
String TKAControlPanel::MenuFolder() const { return Directories->SystemDirectory() + "\\"; }

// Applets in the order of "name%file" lines, each named after its file.
std::vector<TKAShellMenuButton::TEntry> TKAControlPanel::ListFolder(const String& Folder) const {
    std::vector<TEntry> entries;
    TSearchRec rec;
    // Only .cpl files are listed; folders are left out even when their names match.
    for (int found = FindFirst(Folder + "*.cpl", faAnyFile, rec); found == 0; found = FindNext(rec))
        if (!(rec.Attr & faDirectory) && rec.Name != "." && rec.Name != "..")
            entries.push_back({WithoutExtension(rec.Name), rec.Name, rec.Attr});
    FindClose(rec);
    // Since each caption is its file name without the extension, the key for "main.cpl" is
    // "main%main.cpl".
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        return AnsiCompareText(a.Caption + "%" + a.FileName, b.Caption + "%" + b.FileName) < 0;
    });
    return entries;
}

// ---- TKAZoom ---------------------------------------------------------------------------------

TKAZoom::TKAZoom(TComponent* AOwner) : TWinControl(AOwner) {
    // The image fills the control, and its bitmap matches the image pixel for pixel; WMSize keeps
    // both in step afterwards.
    SetHeight(100);
    SetWidth(100);
    ZoomImage = new TImage(this);
    ZoomImage->SetParent(this);
    ZoomImage->SetBounds(0, 0, Width(), Height());
    ZoomImage->Picture()->Bitmap()->SetSize(Width(), Height());
    Timer = new TTimer(this);
    Timer->SetOnTimer([this](TObject* Sender) { TimerTick(Sender); });
    Timer->SetInterval(FDelay);
    Timer->DeferWhileHidden(this);
    Timer->SetEnabled(true);
    // One canvas object is reused for every copy; only its handle changes on each tick.
    ScreenCanvas = std::make_unique<TCanvas>();
}

TKAZoom::~TKAZoom() {
    // ScreenCanvas, held by unique_ptr, is freed on its own. The timer is deleted before the image
    // it draws into.
    delete Timer;
    delete ZoomImage;
}

void TKAZoom::SetActive(bool Value) {
    FActive = Value;
    // Only starts or stops the timer. The last pointer position is kept, so after a restart
    // nothing is copied until the pointer moves.
    Timer->SetEnabled(Value);
}

void TKAZoom::SetDelay(uint32_t Value) {
    FDelay = Value;
    Timer->SetInterval(Value);
}

TRect TKAZoom::SourceRect(TPoint Pointer, TSize ScreenSize) const {
    // Levels below 1 count as 1. The level is a percentage of the image's half size taken from the
    // screen, so 100 copies 1:1 and 50 gives a 100-wide image hw 25, showing a 50-pixel strip at
    // double width.
    int64_t level = std::max(FZoomLevel, 1);
    // Never less than a pixel each way, never more than the screen.
    int hw = int(std::clamp<int64_t>(ZoomImage->Width() / 2 * level / 100, 1, std::max(ScreenSize.cx / 2, 1)));
    int hh = int(std::clamp<int64_t>(ZoomImage->Height() / 2 * level / 100, 1, std::max(ScreenSize.cy / 2, 1)));
    int x = Pointer.X, y = Pointer.Y;
    // At the edges the rectangle is slid back onto the screen rather than shrunk. Pointer x 10
    // with hw 50 centres it at 50, covering 0 to 100.
    if (x < hw) x = hw;
    else if (x + hw > ScreenSize.cx) x = ScreenSize.cx - hw;
    if (y < hh) y = hh;
    else if (y + hh > ScreenSize.cy) y = ScreenSize.cy - hh;
    return Rect(x - hw, y - hh, x + hw, y + hh);
}

// The screen's context is taken for each copy: the window system composes the screen afresh.
void TKAZoom::TimerTick(TObject*) {
    TPoint pointer;
    // Nothing is copied while the pointer stands still, or when its position cannot be read.
    if (!GetCursorPos(&pointer) || (pointer.X == LastX && pointer.Y == LastY)) return;
    LastX = pointer.X, LastY = pointer.Y;
    // An image with no area has nothing to copy into.
    if (ZoomImage->Width() <= 0 || ZoomImage->Height() <= 0) return;
    HDC screen = GetDC(nullptr);
    if (!screen) return;
    // The screen's width and height in pixels, used by SourceRect to keep the source rectangle
    // inside it.
    TSize size{GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
    ScreenCanvas->SetHandle(screen);
    ZoomImage->Canvas()->CopyRect(Rect(0, 0, ZoomImage->Width(), ZoomImage->Height()), ScreenCanvas.get(),
                                  SourceRect(pointer, size));
    // The handle is taken off the canvas before the context is released, so the canvas never holds
    // a released context.
    ScreenCanvas->SetHandle(nullptr);
    ReleaseDC(nullptr, screen);
}

void TKAZoom::WMSize(TMessage& m) {
    TWinControl::WMSize(m);
    // Returns while ZoomImage is still null, for example when a resize arrives before the
    // constructor has created it.
    if (!ZoomImage) return;
    ZoomImage->SetBounds(0, 0, Width(), Height());
    ZoomImage->Picture()->Bitmap()->SetSize(Width(), Height());
    // Setting LastX to -1 makes the tick copy even though the pointer has not moved, so the
    // resized bitmap is filled at once.
    LastX = -1;
    TimerTick(this);
}

// ---- published properties --------------------------------------------------------------------

namespace {

using C = TKAGradientCaption;

// The gradient defaults equal the constructor's settings: black, white and 100 steps.
const bool registeredKAControls =
    RegisterClass<TKAGradientCaption, TWinControl>("KA Controls")
        .Property("GradientCursor", &C::GradientCursor, &C::SetGradientCursor, Idents("TCursor"))
        .Property("GradientHint", &C::GradientHint, &C::SetGradientHint)
        .Color("GradientStartColor", &C::GradientStartColor, &C::SetGradientStartColor, Default(clBlack))
        .Color("GradientEndColor", &C::GradientEndColor, &C::SetGradientEndColor, Default(clWhite))
        .Property("GradientSteps", &C::GradientSteps, &C::SetGradientSteps, Default(100))
        .Property("GradientStyle", &C::GradientStyle, &C::SetGradientStyle)
        // The constructor's value, so that a stored bar reads back the position it was written with.
        .Property("LabelLeft", &C::LabelLeft, &C::SetLabelLeft, Default(10))
        .Property("LabelTop", &C::LabelTop, &C::SetLabelTop, Default(8))
        .Property("LabelCursor", &C::LabelCursor, &C::SetLabelCursor, Idents("TCursor"))
        .Property("LabelHint", &C::LabelHint, &C::SetLabelHint)
        .Property("LabelCaption", &C::LabelCaption, &C::SetLabelCaption)
        .Color("LabelColor", &C::LabelColor, &C::SetLabelColor)
        .Property("LabelFont", &C::LabelFont, &C::SetLabelFont)
        .Property("LabelAlignment", &C::LabelAlignment, &C::SetLabelAlignment)
        .Property("ShowHint", &C::ShowHint, &C::SetShowHint, Default(false))
        .Done();

// The names follow the enum's order, with csTime first.
const bool clockStyles = RegisterEnum<TClockStyle>({"csTime", "csTimeDate", "csDateTime", "csDate"});

// The && chain registers the classes in order; a Done() that returns false skips all the ones
// after it.
const bool controlsRegistered =
    // Its own OnResize keeps the scale: not published.
    RegisterClass<TKASlider, TCustomControl>("KA Controls")
        .Publish({"Align", "Visible", "Enabled", "DragMode", "DragCursor", "ParentShowHint", "ShowHint", "OnClick",
                  "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyUp", "OnKeyPress", "OnDragOver", "OnDragDrop",
                  "OnEndDrag", "OnStartDrag"})
        .Property("ImageRuler", &TKASlider::ImageRuler, &TKASlider::SetImageRuler)
        .Property("ImageThumb", &TKASlider::ImageThumb, &TKASlider::SetImageThumb)
        .Property("Horizontal", &TKASlider::Horizontal, &TKASlider::SetHorizontal, Default(true))
        .Property("Maximum", &TKASlider::Maximum, &TKASlider::SetMaximum, Default(100))
        .Property("Position", &TKASlider::Position, &TKASlider::SetPosition, Default(0))
        // The constructor's value, so that a stored True reads back as True.
        .Property("Autosize", &TKASlider::Autosize, &TKASlider::SetAutosize, Default(false))
        .Property("OnBeginChange", &TKASlider::OnBeginChange, &TKASlider::SetOnBeginChange)
        .Property("OnChanged", &TKASlider::OnChanged, &TKASlider::SetOnChanged)
        .Property("OnStopChanged", &TKASlider::OnStopChanged, &TKASlider::SetOnStopChanged)
        .Done() &&
    RegisterClass<TKAClock, TWinControl>("KA Controls")
        .Publish({"ShowHint", "Visible", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnClick", "OnDblClick", "OnMouseDown",
                  "OnMouseUp", "OnMouseMove", "OnResize"})
        .Property("Font", &TKAClock::Font, &TKAClock::SetFont)
        .Property("ClockStyle", &TKAClock::ClockStyle, &TKAClock::SetClockStyle, Default(csTime))
        .Color("HintColor", &TKAClock::HintColor, &TKAClock::SetHintColor, Default(clInfoBk))
        .Property("OnTime", &TKAClock::OnTime, &TKAClock::SetOnTime)
        .Property("OnMouseEnter", &TKAClock::OnMouseEnter, &TKAClock::SetOnMouseEnter)
        .Property("OnMouseLeave", &TKAClock::OnMouseLeave, &TKAClock::SetOnMouseLeave)
        .Done() &&
    RegisterClass<TKAGammaPanel, TWinControl>("KA Controls")
        .Color("ForegroundColor", &TKAGammaPanel::ForegroundColor, &TKAGammaPanel::SetForegroundColor, Default(clBlack))
        .Color("BackgroundColor", &TKAGammaPanel::BackgroundColor, &TKAGammaPanel::SetBackgroundColor, Default(clWhite))
        .Property("OnChangeColor", &TKAGammaPanel::OnChangeColor, &TKAGammaPanel::SetOnChangeColor)
        .Done() &&
    RegisterClass<TKAShellMenuButton, TKAButton>()
        .Property("OnLinkClick", &TKAShellMenuButton::OnLinkClick, &TKAShellMenuButton::SetOnLinkClick)
        .Done() &&
    RegisterClass<TKAStartMenuBtn, TKAShellMenuButton>("KA Controls").Done() &&
    RegisterClass<TKARecentMenuBtn, TKAShellMenuButton>("KA Controls").Done() &&
    RegisterClass<TKAControlPanel, TKAShellMenuButton>("KA Controls").Done() &&
    RegisterClass<TKAZoom, TWinControl>("KA Controls")
        .Publish({"OnMouseDown", "OnClick", "OnDblClick", "OnMouseUp", "OnResize", "OnKeyPress", "OnKeyDown", "OnKeyUp",
                  "OnMouseWheel", "OnMouseWheelUp", "OnMouseWheelDown"})
        .Property("Active", &TKAZoom::Active, &TKAZoom::SetActive, Default(true))
        .Property("ZoomLevel", &TKAZoom::ZoomLevel, &TKAZoom::SetZoomLevel, Default(100))
        .Property("Delay", &TKAZoom::Delay, &TKAZoom::SetDelay, Default(100u))
        .Done();

}  // namespace
