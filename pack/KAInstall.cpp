// The installer unit: the gradient painter, the installer core and its page protocol, the information,
// choice and progress pages, and the system's uninstall entry.
#include "KAInstall.h"
#include <cctype>
#include "FormAgreement.h"
#include "FormCancel.h"
#include "FormCompo.h"
#include "FormDirectory.h"
#include "FormFinish.h"
#include "FormGroups.h"
#include "FormInstall.h"
#include "FormType.h"
#include "FormWelcome.h"
#include "KAUtils.h"
#include "core/Resources.h"
#include "core/TypInfo.h"
#include "graphics/Raster.h"
#include "graphics/Shapes.h"
#include "platform/Containment.h"
#include "platform/FileSys.h"
#include "platform/Registry.h"
#include "platform/WinApi.h"
#include "ui/Dialogs.h"
#include "ui/Menus.h"

// ---- TKAGradient -----------------------------------------------------------------------------

namespace {

// The colour of each step from one colour to another. Channels are taken from the raw bytes of the
// colours, so a system colour contributes its index as red.
class TColorRamp {
public:
    // Each channel keeps its start byte and a fractional change per step. For example, blue to
    // black over 100 steps gives the blue byte a start of 255 and a delta of (0 - 255) / 100 =
    // -2.55, so step 50 lands on 127.5, which rounds half-to-even to 128, and step 100 lands on 0,
    // the end colour's byte.
    TColorRamp(TColor from, TColor to, int steps) {
        for (int c = 0; c < 3; ++c) {
            start_[c] = Byte(from, c);
            // No steps means no gradient: every step keeps the start colour.
            delta_[c] = steps > 0 ? (Byte(to, c) - start_[c]) / steps : 0.0;
        }
    }
    // Step 0 gives the start colour and step `steps` gives the end colour. The renderers below ask
    // only for steps in 0..steps, so every channel stays between the two end bytes.
    TColor operator()(int step) const {
        return RGB(Channel(0, step), Channel(1, step), Channel(2, step));
    }

private:
    // Channel 0 is the lowest byte. RGB puts its first argument back in that same byte, so each
    // channel returns to the position it came from.
    static double Byte(TColor color, int channel) { return double((color >> (8 * channel)) & 0xFF); }
    // Rounds half-to-even before narrowing, so 127.5 becomes 128 and 126.5 becomes 126.
    uint8_t Channel(int c, int step) const { return uint8_t(RoundHalfEven(start_[c] + step * delta_[c])); }

    // The deltas are doubles so that a fractional change per step does not drift. 255 over 100
    // steps moves by 2.55 each step, not by 2, so the last step still reaches the end byte.
    double start_[3], delta_[3];
};

// Only the colour is set here. The brush style must already be solid, which Render and RenderBands
// ensure for the canvases they paint.
void FillWith(TCanvas* canvas, TColor color, const TRect& r) {
    canvas->Brush()->SetColor(color);
    canvas->FillRect(r);
}

}  // namespace

// The control owns Buffer, which caches the concentric styles between paints. It starts filling
// its parent.
TKAGradient::TKAGradient(TComponent* AOwner) : TGraphicControl(AOwner), Buffer(new TBitmap) { SetAlign(alClient); }

// Buffer is allocated in the constructor and owned only by this control, so it is freed here.
TKAGradient::~TKAGradient() { delete Buffer; }

// Every property setter goes through this. Clearing BufferWidth makes Paint's size check fail for
// any control at least one pixel wide, so the cached concentric picture is rebuilt with the new
// setting even when the size has not changed.
template <class T>
void TKAGradient::Change(T& field, T value) {
    field = value;
    BufferWidth = 0;
    // A control that is not on screen shares its window's surface with what is: it waits for its next paint.
    if (Showing()) Paint();
}

void TKAGradient::SetStyle(TGradStyle value) { Change(style_, value); }
void TKAGradient::SetStartColor(TColor value) { Change(startColor_, value); }
void TKAGradient::SetEndColor(TColor value) { Change(endColor_, value); }
// The stored value can be lowered later: the renderers cap steps_ to the drawable size and write
// the cap back into the field.
void TKAGradient::SetSteps(uint16_t value) { Change(steps_, value); }

// Filled and banded styles are cheap, so they draw straight onto the canvas on every paint. The
// concentric styles render into Buffer only when the size differs from the cached one or a setter
// cleared BufferWidth; every paint then just copies Buffer onto the canvas.
void TKAGradient::Paint() {
    if (style_ == grFilled || style_ == grHorizontal || style_ == grVertical) return Render(Canvas(), Width(), Height());
    if (Width() != BufferWidth || Height() != BufferHeight) {
        Buffer->SetSize(Width(), Height());
        Render(Buffer->Canvas(), Width(), Height());
        BufferWidth = Width();
        BufferHeight = Height();
    }
    Canvas()->Draw(0, 0, Buffer);
}

// RenderConcentric ignores the canvas passed in and writes into Buffer. For that reason the
// concentric styles are reached only through Paint's buffered branch, after Buffer has been sized.
void TKAGradient::Render(TCanvas* canvas, int width, int height) {
    // One solid brush serves every FillWith on this canvas. The one-row bitmap in RenderBands gets
    // its own.
    canvas->Brush()->SetStyle(bsSolid);
    switch (style_) {
        case grFilled: FillWith(canvas, startColor_, Rect(0, 0, width, height)); break;
        case grHorizontal:
        case grVertical: RenderBands(canvas, width, height); break;
        case grEllipse:
        case grPyramid:
        case grMount: RenderConcentric(width, height); break;
    }
}

// Each band is extent / steps pixels wide, and band i covers the rounded span from i·band to
// (i+1)·band. For example, 300 pixels over 200 steps gives a band of 1.5: band 0 covers [0,2),
// band 1 covers [2,3) and band 2 covers [3,4). Bands alternate between 2 and 1 pixels and never
// leave a gap, because each band's end is the next band's start.
void TKAGradient::RenderBands(TCanvas* canvas, int width, int height) {
    bool across = style_ == grHorizontal;
    int extent = across ? width : height;
    // The cap keeps every band at least one pixel wide, and it is written back into the property.
    // A zero extent caps the steps to 0, which takes the plain fill below.
    if (steps_ > extent) steps_ = uint16_t(extent);
    TColorRamp ramp(startColor_, endColor_, steps_);
    // With zero steps the ramp's deltas are all 0, so ramp(0) is simply the start colour.
    if (steps_ == 0) return FillWith(canvas, ramp(0), Rect(0, 0, width, height));
    double band = double(extent) / steps_;
    // Side-by-side bands are painted on one row, which is then stretched down the whole height: a
    // row copy is far cheaper than a hundred short fills on every row.
    TBitmap row;
    // Top-to-bottom bands fill full rows of the real canvas directly. Only side-by-side bands go
    // through the one-pixel-high row.
    TCanvas* target = canvas;
    if (across) {
        row.SetSize(width, 1);
        target = row.Canvas();
        target->Brush()->SetStyle(bsSolid);
    }
    // The band of the end colour itself lies just past the edge.
    for (int i = 0; i <= steps_; ++i) {
        // Both ends come from the same rounding of the same products, so band i's `to` always
        // equals band i+1's `from`.
        int from = RoundHalfEven(i * band), to = RoundHalfEven((i + 1) * band);
        FillWith(target, ramp(i), across ? Rect(from, 0, to, 1) : Rect(0, from, width, to));
    }
    // Stretching the one-pixel-high row to the full height copies each column's colour down the
    // whole control.
    if (across) canvas->StretchDraw(Rect(0, 0, width, height), &row);
}

// Capping the steps to half of each dimension makes every step move inward by at least one pixel
// on each axis. For example, 200×100 with 100 steps is capped to 50, which gives dx = 200 / 50 / 2
// = 2 and dy = 100 / 50 / 2 = 1.
void TKAGradient::RenderConcentric(int width, int height) {
    if (steps_ > width / 2) steps_ = uint16_t(width / 2);
    if (steps_ > height / 2) steps_ = uint16_t(height / 2);
    TColorRamp ramp(startColor_, endColor_, steps_);
    // Buffer has already been sized by Paint, so this fill covers the whole cached picture.
    if (steps_ == 0) return FillWith(Buffer->Canvas(), ramp(0), Rect(0, 0, width, height));
    // Each step's shape covers the one before except for a ring, and a pixel shows the last shape
    // that covers it. Painting every shape whole costs the sum of all their areas; instead each row
    // is painted from the innermost shape outwards, each shape adding only what lies beyond the
    // shapes inside it. The shapes are the rows the canvas would fill with a one-pixel pen of the
    // brush's colour: the box's own rows for an ellipse or rounded box (an inverted box drawn as its
    // normalised self), the box for a rectangle (nothing when inverted).
    struct Step {
        // This is the first row the shape covers. rows[k] holds the span of row top + k.
        int top = 0;
        std::vector<TSpan> rows;
    };
    // There are steps + 1 shapes, with shape i inset by i·dx horizontally and i·dy vertically. The
    // innermost shape, at i = steps, is inset by about half the size and may cover nothing.
    std::vector<Step> shapes(size_t(steps_) + 1);
    double dx = double(width) / steps_ / 2, dy = double(height) / steps_ / 2;
    for (int i = 0; i <= steps_; ++i) {
        // For example, at 200×100 with 50 steps, shape 10 has r = 20 and o = 10, which gives the
        // box (20,10,180,90).
        int r = RoundHalfEven(i * dx), o = RoundHalfEven(i * dy);
        TRect box = Rect(r, o, width - r, height - o);
        Step& step = shapes[size_t(i)];
        if (style_ == grPyramid) {
            // An empty box keeps no rows, so spanAt finds nothing for that step on any row.
            if (box.IsEmpty()) continue;
            step.top = box.Top;
            step.rows.assign(size_t(box.Height()), TSpan{box.Left, box.Right});
            continue;
        }
        // An inset past the centre swaps the edges. The area is the same box with its edges put
        // back in order.
        TRect area = Rect(std::min(box.Left, box.Right), std::min(box.Top, box.Bottom), std::max(box.Left, box.Right),
                          std::max(box.Top, box.Bottom));
        step.top = area.Top;
        // grEllipse passes the area's full width and height as the corner size. grMount passes
        // half of the box's signed width and height. Either way the spans are stored from area.Top
        // down.
        step.rows = style_ == grEllipse ? RoundBoxRows(area, area.Width(), area.Height())
                                        : RoundBoxRows(area, (width - 2 * r) / 2, (height - 2 * o) / 2);
    }
    // The rows are written straight into the buffer: a 32-bit bitmap's scan lines are its pixels.
    Buffer->SetPixelFormat(pfDevice);
    // Pixels that no shape covers take the start colour. It goes through ColorToRGB here, whereas
    // the ramp's steps are built from the colour's raw bytes.
    const uint32_t outside = ColorToPixel(ColorToRGB(startColor_));
    std::vector<uint32_t> pixels;
    // Each step's colour is converted to a pixel once, up front, rather than on every span.
    for (int i = 0; i <= steps_; ++i) pixels.push_back(ColorToPixel(ramp(i)));
    // Returns shape i's span on row y, clipped to the bitmap's columns. A row outside the shape
    // gives an empty span.
    auto spanAt = [&](int i, int y) {
        const Step& step = shapes[size_t(i)];
        if (y < step.top || y >= step.top + int(step.rows.size())) return TSpan{};
        TSpan s = step.rows[size_t(y - step.top)];
        return TSpan{std::max(s.Left, 0), std::min(s.Right, width)};
    };
    // Every shape is centred in the box, so the lower half mirrors the upper one.
    for (int y = 0; y < (height + 1) / 2; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(Buffer->ScanLine(y));
        // left and right hold the union of the spans painted so far on this row. The union is
        // contiguous while nested stays true.
        int left = 0, right = 0;  // what the shapes inside cover
        bool nested = true;
        // The loop goes from the innermost shape outwards. For example, if the inner span [90,110)
        // is painted first and the next span is [85,115), only [85,90) and [110,115) are added.
        for (int i = steps_; i >= 0 && nested; --i) {
            TSpan s = spanAt(i, y);
            if (s.Empty()) continue;
            // The union is still empty, so this first span is painted whole.
            if (right <= left) {
                Raster::FillPixels(row + s.Left, s.Right - s.Left, pixels[size_t(i)]);
                left = s.Left, right = s.Right;
            } else if (s.Right < left || s.Left > right) {
                nested = false;  // a gap between shapes: this row is painted shape after shape
            } else {
                if (s.Left < left) Raster::FillPixels(row + s.Left, left - s.Left, pixels[size_t(i)]);
                if (s.Right > right) Raster::FillPixels(row + right, s.Right - right, pixels[size_t(i)]);
                left = std::min(left, s.Left), right = std::max(right, s.Right);
            }
        }
        if (nested) {
            // If no shape covers the row, the union is moved to the right edge. The two fills
            // below then paint the whole row, [0,width), plus a zero-length run at width.
            if (right <= left) left = right = width;
            Raster::FillPixels(row, left, outside);
            Raster::FillPixels(row + right, width - right, outside);
            continue;
        }
        // In the fallback, the row is first painted with the outside colour. The shapes are then
        // painted in order from 0 upwards, so each pixel ends with the last shape that covers it,
        // matching the nested result.
        Raster::FillPixels(row, width, outside);
        for (int i = 0; i <= steps_; ++i)
            if (TSpan s = spanAt(i, y); !s.Empty()) Raster::FillPixels(row + s.Left, s.Right - s.Left, pixels[size_t(i)]);
    }
    // Row y copies its mirror row height - 1 - y. Each row is width 32-bit pixels, which is why
    // the byte count is multiplied by sizeof(uint32_t).
    for (int y = (height + 1) / 2; y < height; ++y)
        std::copy_n(Buffer->ScanLine(height - 1 - y), size_t(width) * sizeof(uint32_t), Buffer->ScanLine(y));
}

// ---- TKAInstaller ----------------------------------------------------------------------------

TKAInstaller::TKAInstaller(TComponent* AOwner) : TComponent(AOwner) {
    // The installer works on its owner form's window, so any other owner is refused before
    // anything is allocated.
    FOwnerForm = dynamic_cast<TCustomForm*>(AOwner);
    if (!FOwnerForm) throw Exception("Owner must be of type TForm");
    // The unique_ptr frees the bitmap if loading the resource throws. FPicture is set only after a
    // successful load.
    auto picture = std::make_unique<TBitmap>();
    picture->LoadFromResourceName(HInstance, "INSTALL");
    FPicture = picture.release();
    // The traybar is created with this installer as its owner, and the destructor also deletes it.
    FTraybar = new TKATraybar(this);
}

TKAInstaller::~TKAInstaller() {
    delete FPicture;
    delete FTraybar;
}

void TKAInstaller::SetMaximized(bool value) {
    // The value is stored even while designing. The window is changed only at run time, when the
    // form has a real handle.
    FMaximized = value;
    if (ComponentState().Contains(csDesigning)) return;
    TCustomForm* form = FOwnerForm;
    HWND window = form->Handle();
    // The height changes make the frame follow the new style.
    auto refreshFrame = [form] {
        form->SetHeight(form->Height() + 1);
        form->SetHeight(form->Height() - 1);
    };
    if (value) {
        FTraybar->HideTraybar();
        // The bits that are zero in this mask are cleared from the window style before the frame
        // is refreshed.
        SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) & LONG(0xFF3FFFFF));
        refreshFrame();
        // Minimum constraints equal to the screen's size keep the form from being shrunk below
        // full screen. The form is placed at the origin before it is maximized.
        form->Constraints()->SetMinHeight(Screen->Height());
        form->SetLeft(0);
        form->SetTop(0);
        form->Constraints()->SetMinWidth(Screen->Width());
        form->SetWindowState(wsMaximized);
    } else {
        // The minimums go back to 0 so the form can be resized freely again. The caption style is
        // added back after the traybar returns.
        form->Constraints()->SetMinHeight(0);
        form->SetLeft(0);
        form->SetTop(0);
        form->Constraints()->SetMinWidth(0);
        form->SetWindowState(wsNormal);
        FTraybar->ShowTraybar();
        SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) | LONG(WS_CAPTION));
        refreshFrame();
    }
}

// Assign copies the picture into the bitmap this installer owns, so the caller keeps ownership of
// value.
void TKAInstaller::SetPicture(TBitmap* value) { FPicture->Assign(value); }

// OnLoaded fires only after the base class has finished loading, so every streamed property is
// already in place when the handler runs.
void TKAInstaller::Loaded() {
    TComponent::Loaded();
    if (FOnLoaded) FOnLoaded(this);
}

// This throws ERegistryException when the entry cannot be written.
void TKAInstaller::AddUninstall(const String& name, const String& command) { WriteUninstallEntry(name, command); }

// Every page's Cancel button ends up here. Without an OnCancel handler it does nothing.
void TKAInstaller::CancelClick(TObject*) {
    if (FOnCancel) FOnCancel(this);
}

// ---- the system's uninstall entry ------------------------------------------------------------

namespace {

// One key directly below the parent: an empty name would be the parent itself, and a backslash would
// reach other keys (from the root, when it leads).
bool IsEntryName(const String& name) { return !name.empty() && name.find('\\') == String::npos; }

}  // namespace

// The entry lives under HKEY_LOCAL_MACHINE. The parent key is opened without creating it, so it
// must already exist, while the entry key itself is created if needed. The exception's message
// names DisplayName whichever of the three checks failed.
void WriteUninstallEntry(const String& name, const String& command) {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // Without the entry key open, the values would land in the parent key or at the root.
    if (!IsEntryName(name) || !registry.OpenKey(UninstallKey, false) || !registry.OpenKey(name, true))
        throw ERegistryException(Format("Failed to set data for '%s'", {String("DisplayName")}));
    // The entry name doubles as the display name, and the command is stored as the uninstall
    // string.
    registry.WriteString("DisplayName", name);
    registry.WriteString("UninstallString", command);
}

// An invalid name, a missing parent key or a missing entry returns quietly. Otherwise the two
// values are removed first, and then the entry key itself is removed.
void DeleteUninstallEntry(const String& name) {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!IsEntryName(name) || !registry.OpenKey(UninstallKey, false) || !registry.KeyExists(name)) return;
    if (registry.OpenKey(name, false)) {
        if (registry.ValueExists("DisplayName")) registry.DeleteValue("DisplayName");
        if (registry.ValueExists("UninstallString")) registry.DeleteValue("UninstallString");
    }
    // At this point the current key is the entry. The parent is reopened because DeleteKey removes
    // a child of the open key.
    registry.CloseKey();
    if (registry.OpenKey(UninstallKey, false)) registry.DeleteKey(name);
}

// ---- the page protocol -----------------------------------------------------------------------

namespace {

// Points a reference at value and asks to hear when value is freed; the old one is let go.
template <class T>
void Watch(TComponent* self, T*& reference, T* value) {
    // Re-setting the same component returns early, so the free notification is neither dropped nor
    // doubled.
    if (value == reference) return;
    if (reference) self->RemoveFreeNotification(reference);
    reference = value;
    if (reference) self->FreeNotification(reference);
}

// Clears the references to a component that is being freed.
template <class... T>
void Forget(const TComponent* gone, T*&... references) {
    ((references = references == gone ? nullptr : references), ...);
}

// This throws when a page or the cancel dialog is used before its Installer property has been set.
void CheckInstallerSet(const TKAInstaller* installer) {
    if (!installer) throw Exception("Property \"Installer\" must be filled");
}

}  // namespace

// The window closes only when Tag is 1, which Leave sets just before it calls Close. Execute
// resets the tag to 0, so closing the window any other way is refused while the page is shown.
void TKAPageForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = Tag() == 1; }

// Whether Previous is enabled is fixed by each page type through its constructor.
TKAPage::TKAPage(TComponent* AOwner, bool previousEnabled) : TComponent(AOwner), FPreviousEnabled(previousEnabled) {}

// Handlers still held by the window share FAlive. After this assignment they see that the page is
// gone and do nothing.
TKAPage::~TKAPage() { *FAlive = false; }

// The page asks to be told when the installer is freed, so that Notification can clear the
// reference.
void TKAPage::SetInstaller(TKAInstaller* value) { Watch(this, FInstaller, value); }

void TKAPage::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // A freed installer or form leaves a null reference behind. Execute then builds a fresh form
    // instead of touching the freed one.
    if (operation == opRemove) Forget(component, FInstaller, FForm);
}

void TKAPage::CheckInstaller() const { CheckInstallerSet(FInstaller); }

// Eager pages build their form at construction so that their property setters, such as check
// boxes, list items and gauges, reach real controls before Execute. FEager also makes every
// Execute re-apply the page's state.
void TKAPage::CreateFormNow() {
    FEager = true;
    MakeForm();
}

void TKAPage::MakeForm() { Watch(this, FForm, CreatePageForm()); }

// For a lazy page whose form already exists, Execute only brings the window forward, keeping what
// the user entered. Otherwise the handlers, button states, texts and picture are applied, in that
// order. Either way the window is then shown without blocking, on top, with closing refused until
// Leave.
void TKAPage::Execute() {
    CheckInstaller();
    if (FForm && !FEager) {
        FForm->BringToFront();
    } else {
        if (!FForm) MakeForm();
        AttachHandlers();
        ApplyButtonStates();
        ApplyTexts();
        ApplyPicture();
    }
    FForm->SetTag(0);
    FForm->SetFormStyle(fsStayOnTop);
    FForm->SetVisible(true);
}

void TKAPage::AttachHandlers() {
    // Through the page rather than straight to the installer: the page forgets an installer that is
    // freed. The window outlives the page, so each handler first asks whether the page is still there.
    auto page = [this, alive = FAlive](void (TKAPage::*click)(TObject*)) {
        return [this, alive, click](TObject* sender) {
            if (*alive) (this->*click)(sender);
        };
    };
    // A page's form may lack any of its three buttons, so each one is checked before use.
    if (FForm->KAButton3) {
        FForm->KAButton3->SetOnClick(page(&TKAPage::CancelClick));
        FForm->KAButton3->SetCancel(true);  // Escape cancels, as in any wizard
    }
    if (FForm->KAButton2) FForm->KAButton2->SetOnClick(page(&TKAPage::NextClick));
    if (FForm->KAButton1) FForm->KAButton1->SetOnClick(page(&TKAPage::PreviousClick));
}

void TKAPage::CancelClick(TObject* Sender) {
    // Cancel is forwarded to the installer. It does nothing once the installer has been freed and
    // forgotten.
    if (FInstaller) FInstaller->CancelClick(Sender);
}

void TKAPage::ApplyButtonStates() {
    // Previous is fixed per page type, while Next and Cancel follow the page's own settings.
    if (FForm->KAButton1) FForm->KAButton1->SetEnabled(FPreviousEnabled);
    if (FForm->KAButton2) FForm->KAButton2->SetEnabled(FNextEnabled);
    if (FForm->KAButton3) FForm->KAButton3->SetEnabled(FCancelEnabled);
}

void TKAPage::ApplyPicture() {
    TBitmap* picture = FInstaller->Picture();
    // An unset, empty or zero-sized installer picture leaves the form's own image as it was
    // designed.
    if (!FForm->Image1 || !picture || picture->Empty() || picture->Width() == 0 || picture->Height() == 0) return;
    FForm->Image1->Picture()->Bitmap()->Assign(picture);
}

// Subclasses override this to validate or capture their input, then call it to move on.
void TKAPage::NextClick(TObject*) { Leave(FOnNext); }

void TKAPage::PreviousClick(TObject*) { Leave(FOnPrevious); }

// The alive flag is copied first because the event handler may free the page. After the handler
// returns, the window is closed only if both the page and its form still exist. Setting Tag 1 lets
// FormCloseQuery allow the close.
void TKAPage::Leave(const TNotifyEvent& event) {
    std::shared_ptr<bool> alive = FAlive;
    if (event) event(this);
    if (!*alive || !FForm) return;
    FForm->SetTag(1);
    FForm->Close();
}

// ---- TKAWelcome ------------------------------------------------------------------------------

TKAPageForm* TKAWelcome::CreatePageForm() { return NewForm<TFormW>(Application); }

// Empty texts keep the captions the form was designed with.
void TKAWelcome::ApplyTexts() {
    auto* form = static_cast<TFormW*>(FForm);
    if (!FText1.empty()) form->StaticText1->SetCaption(FText1);
    if (!FText2.empty()) form->StaticText2->SetCaption(FText2);
    if (!FText3.empty()) form->StaticText3->SetCaption(FText3);
}

// ---- TKAAgreement ----------------------------------------------------------------------------

TKAAgreement::TKAAgreement(TComponent* AOwner) : TKAPage(AOwner, true), FItem(new TStringList) {}

// FItem belongs to this page and is freed here.
TKAAgreement::~TKAAgreement() { delete FItem; }

// Assign copies the lines, so the caller keeps its list.
void TKAAgreement::SetItem(TStrings* value) { FItem->Assign(value); }

TKAPageForm* TKAAgreement::CreatePageForm() { return NewForm<TFormAgreem>(Application); }

void TKAAgreement::ApplyTexts() {
    auto* form = static_cast<TFormAgreem*>(FForm);
    // The memo is always replaced with FItem, even when it is empty. The caption is replaced only
    // when a text is set.
    form->Memo1->Lines()->Assign(FItem);
    if (!FText.empty()) form->StaticText1->SetCaption(FText);
}

// ---- TKAConfirmCancel ------------------------------------------------------------------------

TKAConfirmCancel::~TKAConfirmCancel() { *FAlive = false; }

// This works the same way as TKAPage::SetInstaller.
void TKAConfirmCancel::SetInstaller(TKAInstaller* value) { Watch(this, FInstaller, value); }

// A freed installer or dialog leaves a null reference behind, so the next Execute builds a new
// dialog.
void TKAConfirmCancel::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove) Forget(component, FInstaller, FForm);
}

// The question is shown modally. After ShowModal returns, the dialog's Tag picks the event: 1
// raises OnResume, and anything else, including the 0 set here, raises OnExit.
void TKAConfirmCancel::Execute() {
    CheckInstallerSet(FInstaller);
    auto* form = static_cast<TFormCanc*>(FForm);
    if (form) {
        form->BringToFront();
        // Already asking (a second Cancel on a page underneath): the open question stands.
        if (form->Visible()) return;
    } else {
        form = NewForm<TFormCanc>(Application);
        // The template argument is given explicitly because FForm is a TForm* while form is a
        // TFormCanc*.
        Watch<TForm>(this, FForm, form);
    }
    if (!FText1.empty()) form->StaticText1->SetCaption(FText1);
    if (!FText2.empty()) form->StaticText2->SetCaption(FText2);
    if (!FText3.empty()) form->StaticText3->SetCaption(FText3);
    form->SetTag(0);
    // ShowModal runs its own message loop, in which this component may be freed. The copied flag
    // tells whether raising the events afterwards is still allowed.
    std::shared_ptr<bool> alive = FAlive;
    form->ShowModal();
    if (!*alive) return;
    if (form->Tag() == 1) {
        if (FOnResume) FOnResume(this);
    } else if (FOnExit) {
        FOnExit(this);
    }
}

// ---- TKAFinishInstall ------------------------------------------------------------------------

TKAFinishInstall::TKAFinishInstall(TComponent* AOwner) : TKAPage(AOwner, true) { CreateFormNow(); }

// This is built at construction, through CreateFormNow, so the check box properties below work
// before Execute.
TKAPageForm* TKAFinishInstall::CreatePageForm() { return NewForm<TFormEnd>(Application); }

// Indexes 1 to 5 map to the five boxes. Any other index, or a missing form, gives null.
TCheckBox* TKAFinishInstall::CheckBox(int index) const {
    auto* form = static_cast<TFormEnd*>(FForm);
    if (!form) return nullptr;
    switch (index) {
        case 1: return form->CheckBox1;
        case 2: return form->CheckBox2;
        case 3: return form->CheckBox3;
        case 4: return form->CheckBox4;
        case 5: return form->CheckBox5;
        default: return nullptr;
    }
}

// Without a box this returns an empty caption.
String TKAFinishInstall::CheckText(int index) const {
    TCheckBox* box = CheckBox(index);
    return box ? box->Caption() : String();
}

void TKAFinishInstall::SetCheckText(int index, const String& value) {
    if (TCheckBox* box = CheckBox(index)) box->SetCaption(value);
}

// A missing box reads as unchecked.
bool TKAFinishInstall::Checked(int index) const {
    TCheckBox* box = CheckBox(index);
    return box && box->Checked();
}

void TKAFinishInstall::SetChecked(int index, bool value) {
    if (TCheckBox* box = CheckBox(index)) box->SetChecked(value);
}

// A missing box reads as hidden.
bool TKAFinishInstall::CheckVisible(int index) const {
    TCheckBox* box = CheckBox(index);
    return box && box->Visible();
}

// Setting a missing box does nothing.
void TKAFinishInstall::SetCheckVisible(int index, bool value) {
    if (TCheckBox* box = CheckBox(index)) box->SetVisible(value);
}

void TKAFinishInstall::ApplyTexts() {
    // Without a set text, the default sentence is built from the installer's program name at each
    // Execute.
    FForm->StaticText1->SetCaption(!FText.empty() ? FText
                                                  : "Setup is now finishing the installation of " +
                                                        FInstaller->ProgramName() + ".");
}

// ---- TKASelectDir ----------------------------------------------------------------------------

TKAPageForm* TKASelectDir::CreatePageForm() { return NewForm<TFormDir>(Application); }

// Each empty text falls back to a default. The first default uses the program name as it stands
// when Execute applies it.
void TKASelectDir::ApplyTexts() {
    auto* form = static_cast<TFormDir*>(FForm);
    const String& name = FInstaller->ProgramName();
    form->StaticText1->SetCaption(!FText1.empty() ? FText1 : "Setup will now install " + name + " in the following folder.");
    form->StaticText2->SetCaption(!FText2.empty() ? FText2
                                                  : "If you want to install into another folder, click the button "
                                                    "with a small arrow.");
    form->StaticText3->SetCaption(!FText3.empty() ? FText3
                                                  : "You can still abort this installation by clicking the Cancel "
                                                    "button.");
    // The box always starts from the stored directory.
    form->KADirectoryBox1->SetDirectory(FDirectory);
}

// While the form exists, this returns what is in the box, typed or picked. Otherwise it returns
// the stored value.
String TKASelectDir::BoxDirectory() const {
    return FForm ? static_cast<TFormDir*>(FForm)->KADirectoryBox1->Directory() : FDirectory;
}

// A path is accepted only with a drive letter, a colon and a separator. For example, "C:\Demo\App"
// passes the prefix test and "Demo\App" does not. Every folder name is then checked; the loop runs
// to folder.size() so the last name is checked too, and empty names from doubled separators are
// skipped along with "." and "..".
bool TKASelectDir::AcceptableDestination(const String& folder) {
    // A full path with its drive: a relative one would land wherever the program happens to stand.
    bool full = folder.size() >= 3 && std::isalpha(uint8_t(folder[0])) && folder[1] == ':' &&
                (folder[2] == '\\' || folder[2] == '/');
    if (!full) return false;
    // Each name must be one a file can have: "KA:Pack" is no folder name, whatever a split would make of it.
    String part;
    for (size_t i = 3; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '\\' && folder[i] != '/') {
            part += folder[i];
            continue;
        }
        if (!part.empty() && part != "." && part != ".." && !ValidFileName(part)) return false;
        part.clear();
    }
    // Only the prefix's own drives take an installation, reached through no link that leads out of them.
    String expanded = ExpandWindowsPath(folder);
    // The checks for protected folders and drives run on the expanded path, not on the text as
    // typed.
    return !IsProtectedFolder(expanded) && InsidePrefixDrives(expanded);
}

// The expanded path is stored. If the typed text has a colon as its second character, the first
// character is copied back, so typed "d:\..." still starts with "d:" even when expansion changes
// that letter.
String TKASelectDir::FoldedDestination(const String& folder) {
    String folded = ExpandWindowsPath(folder);
    // The drive letter as it was typed: only the folders change.
    if (folded.size() >= 2 && folder.size() >= 2 && folder[1] == ':') folded[0] = folder[0];
    return folded;
}

void TKASelectDir::NextClick(TObject* Sender) {
    String folder = BoxDirectory();
    // A rejected folder beeps and keeps the page open, and the stored directory is left unchanged.
    if (!AcceptableDestination(folder)) return MessageBeep(0);
    // Stored as used: the uninstaller reads back the very folder the files went to.
    FDirectory = FoldedDestination(folder);
    TKAPage::NextClick(Sender);
}

void TKASelectDir::PreviousClick(TObject* Sender) {
    // Going back stores the box's text without checking it, so returning to this page shows what
    // was typed.
    FDirectory = BoxDirectory();
    TKAPage::PreviousClick(Sender);
}

// ---- TKASelectGroup --------------------------------------------------------------------------

TKAPageForm* TKASelectGroup::CreatePageForm() { return NewForm<TFormGroup>(Application); }

void TKASelectGroup::ApplyTexts() {
    auto* form = static_cast<TFormGroup*>(FForm);
    // Without a set text, the prompt is built from the program name.
    form->StaticText1->SetCaption(!FText.empty() ? FText
                                                 : "Enter the name of the group to add " + FInstaller->ProgramName() +
                                                       " icons to :");
    form->Edit1->SetText(FGroup);
    // The form keeps its own copy of the group as it was when shown.
    form->DefaultGroup = FGroup;
}

// Parts are split on backslashes, and each must be non-empty, not "." or "..", and free of control
// characters and the listed symbols. For example, "Demo\Tools" passes, while "Demo\\Tools",
// "..\Startup" and "Demo\" each contain a rejected part.
bool TKASelectGroup::AcceptableGroup(const String& group) {
    // Shortcuts are made, and later deleted, in this folder below Programs: each part must be a
    // plain name, so the group can reach no other folder.
    if (group.empty()) return false;
    size_t start = 0;
    while (true) {
        size_t end = group.find('\\', start);
        String part = group.substr(start, end == String::npos ? String::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (uint8_t(c) < 32 || String("<>:\"/|?*").find(c) != String::npos) return false;
        if (end == String::npos) return true;
        start = end + 1;
    }
}

// The directory is always derived from the group. For example, group "Demo" gives the Programs
// folder followed by "\Demo".
void TKASelectGroup::Capture() {
    auto* form = static_cast<TFormGroup*>(FForm);
    FGroup = form->Edit1->Text();
    FDirectory = form->KADirectories1->Programs() + "\\" + FGroup;
}

void TKASelectGroup::NextClick(TObject* Sender) {
    // Only the edit's text is checked, and only while a form exists. A rejected group beeps and
    // keeps the page open.
    if (FForm && !AcceptableGroup(static_cast<TFormGroup*>(FForm)->Edit1->Text())) return MessageBeep(0);
    if (FForm) Capture();
    TKAPage::NextClick(Sender);
}

void TKASelectGroup::PreviousClick(TObject* Sender) {
    // Going back captures the group without checking it.
    if (FForm) Capture();
    TKAPage::PreviousClick(Sender);
}

// ---- TKAInstallType --------------------------------------------------------------------------

TKAInstallType::TKAInstallType(TComponent* AOwner) : TKAPage(AOwner, true), FItems(new TStringList) {}

// FItems belongs to this page and is freed here.
TKAInstallType::~TKAInstallType() { delete FItems; }

// Assign copies the item list, so the caller keeps its own.
void TKAInstallType::SetItems(TStrings* value) { FItems->Assign(value); }

TKAPageForm* TKAInstallType::CreatePageForm() { return NewForm<TFormTyp>(Application); }

void TKAInstallType::ApplyTexts() {
    auto* form = static_cast<TFormTyp*>(FForm);
    form->StaticText1->SetCaption(!FText.empty() ? FText
                                                 : "Choose the installation type for " + FInstaller->ProgramName() +
                                                       ". Just click the installation type you want and then click "
                                                       "Next.");
    form->RadioGroup1->Items()->Assign(FItems);
    // The index is applied after the items are assigned so that it refers to the new list.
    form->RadioGroup1->SetItemIndex(FItemIndex);
}

void TKAInstallType::Capture() {
    // Without a form, the stored index is kept.
    if (FForm) FItemIndex = static_cast<TFormTyp*>(FForm)->RadioGroup1->ItemIndex();
}

void TKAInstallType::NextClick(TObject* Sender) {
    // The choice is captured before the base raises OnNext, so the handler sees the new index.
    Capture();
    TKAPage::NextClick(Sender);
}

void TKAInstallType::PreviousClick(TObject* Sender) {
    Capture();
    TKAPage::PreviousClick(Sender);
}

// ---- TKACompoInstall -------------------------------------------------------------------------

TKACompoInstall::TKACompoInstall(TComponent* AOwner) : TKAPage(AOwner, true) { CreateFormNow(); }

// This is built at construction, through CreateFormNow, so Items has a list to work on before
// Execute.
TKAPageForm* TKACompoInstall::CreatePageForm() { return NewForm<TFormComp>(Application); }

TListItems* TKACompoInstall::Items() const {
    // Before the form exists there is no list, and this returns null.
    return FForm ? static_cast<TFormComp*>(FForm)->KAListView1->Items() : nullptr;
}

// Without a form the items are dropped. Items that are assigned all start checked.
void TKACompoInstall::SetItems(TListItems* value) {
    if (!FForm) return;
    Items()->Assign(value);
    CheckAll();
}

void TKACompoInstall::CheckAll() {
    // Items() is asked again on each pass, so the loop always follows the form's current list.
    for (int i = 0; i < Items()->Count(); ++i) Items()->Item(i)->SetChecked(true);
}

void TKACompoInstall::ApplyTexts() {
    // The boxes are all checked on the first show only. Later shows keep the user's choices.
    if (FFirstShow) {
        FFirstShow = false;
        CheckAll();
    }
    FForm->StaticText1->SetCaption(!FText.empty() ? FText
                                                  : "Choose the installation components for " +
                                                        FInstaller->ProgramName() +
                                                        ". When finished, click the button \"next\".");
}

void TKACompoInstall::NextClick(TObject* Sender) {
    // With AtLeastOne set and nothing checked, Next is ignored silently and the page stays open.
    if (FAtLeastOne && FForm) {
        bool any = false;
        for (int i = 0; i < Items()->Count() && !any; ++i) any = Items()->Item(i)->Checked();
        if (!any) return;
    }
    TKAPage::NextClick(Sender);
}

// ---- TKAInstallProgress ----------------------------------------------------------------------

TKAInstallProgress::TKAInstallProgress(TComponent* AOwner) : TKAPage(AOwner, false) { CreateFormNow(); }

// This is built at construction, through CreateFormNow, so the gauge and label setters below work
// before Execute.
TKAPageForm* TKAInstallProgress::CreatePageForm() { return NewForm<TFormInst>(Application); }

void TKAInstallProgress::Execute() {
    Application->ProcessMessages();
    CheckInstaller();
    // The total time-left estimates are measured from this moment, which is taken before the page
    // is shown.
    FTotalStart = GetTickCount();
    TKAPage::Execute();
}

// Only Cancel follows the page; Next waits for Terminate and then stays enabled.
void TKAInstallProgress::ApplyButtonStates() { FForm->KAButton3->SetEnabled(FCancelEnabled); }

void TKAInstallProgress::ApplyTexts() {
    // Without a set text, the message is built from the program name.
    FForm->StaticText1->SetCaption(!FText.empty() ? FText
                                                  : "The program is now copying files for " +
                                                        FInstaller->ProgramName() + ". Please wait...");
}

// The work is done: the keyboard goes to Next, so Enter moves on rather than cancelling.
void TKAInstallProgress::Terminate() {
    // Next stays disabled from Execute until this call enables it.
    FForm->KAButton2->SetEnabled(true);
    FForm->SetActiveControl(FForm->KAButton2);
}

// The gauge's maximum is also the maximum that the time-left estimate divides against.
void TKAInstallProgress::SetCurrentMaximum(int value) {
    FCurrentMaximum = value;
    static_cast<TFormInst*>(FForm)->Gauge1->SetMaxValue(value);
}

void TKAInstallProgress::SetTotalMaximum(int value) {
    FTotalMaximum = value;
    // The total gauge's maximum drives the total time-left estimate in the same way.
    static_cast<TFormInst*>(FForm)->Gauge2->SetMaxValue(value);
}

// A new file restarts the current file's clock and blanks its time-left label until progress is
// reported.
void TKAInstallProgress::SetCurrentFilename(const String& value) {
    auto* form = static_cast<TFormInst*>(FForm);
    FCurrentFilename = value;
    form->filename->SetCaption(value);
    FCurrentStart = GetTickCount();
    form->currentleft->SetCaption("");
}

// The current file's estimate is measured from the start taken by SetCurrentFilename.
void TKAInstallProgress::SetCurrentProgress(int value) {
    FCurrentProgress = value;
    auto* form = static_cast<TFormInst*>(FForm);
    ShowProgress(value, form->Gauge1, FCurrentStart, form->currentleft);
}

// The total estimate is measured from the start taken by Execute.
void TKAInstallProgress::SetTotalProgress(int value) {
    FTotalProgress = value;
    auto* form = static_cast<TFormInst*>(FForm);
    ShowProgress(value, form->Gauge2, FTotalStart, form->totalleft);
}

// The estimate assumes a steady rate. For example, with 25 of 100 done after 10000 ms, it gives
// 10000 / 25 × 100 − 10000 = 30000 ms. Dividing by 86400000 ms per day turns this into the day
// fraction TimeToStr expects. No progress yet returns empty rather than dividing by zero.
String TKAInstallProgress::TimeLeft(int done, int maximum, int64_t elapsedMs) {
    if (done == 0) return "";
    long double left = (long double)elapsedMs / done * maximum - elapsedMs;
    double days = double(left / 86400000.0L);
    // Not known yet, or past the end (more done than the maximum): nothing to show.
    if (!(days >= 0)) return "";
    return TimeToStr(days);
}

// Pumping messages lets the gauge repaint and lets clicks such as Cancel run during a long copy,
// so event handlers can run inside any progress setter.
void TKAInstallProgress::ShowProgress(int value, TGauge* gauge, uint32_t start, TLabel* label) {
    gauge->SetProgress(value);
    // Ticks wrap after 49 days; the unsigned difference stays right across the wrap.
    label->SetCaption(TimeLeft(value, gauge->MaxValue(), int64_t(uint32_t(GetTickCount() - start))));
    Application->ProcessMessages();
}

// ---- published properties --------------------------------------------------------------------

namespace {

// Registration runs during static initialisation. The && chain stops at the first registration
// that returns false. A property equal to its Default is not written when a form is stored.
const bool registeredKAInstall =
    RegisterEnum<TGradStyle>({"grFilled", "grEllipse", "grHorizontal", "grVertical", "grPyramid", "grMount"}) &&
    RegisterClass<TKAGradient, TGraphicControl>("KA Install")
        .Publish({"ShowHint", "Visible", "ParentShowHint", "Enabled"})
        .Property("Style", &TKAGradient::Style, &TKAGradient::SetStyle, Default(grHorizontal))
        .Color("StartColor", &TKAGradient::StartColor, &TKAGradient::SetStartColor, Default(clBlue))
        .Color("EndColor", &TKAGradient::EndColor, &TKAGradient::SetEndColor, Default(clBlack))
        .Property("Steps", &TKAGradient::Steps, &TKAGradient::SetSteps, Default(uint16_t(100)))
        .Property("PopupMenu", &TKAGradient::PopupMenu, &TKAGradient::SetPopupMenu)
        // Created filling its parent, and written whatever it holds, so that a stored alClient survives.
        .Property("Align", &TKAGradient::Align, &TKAGradient::SetAlign)
        .Done() &&
    RegisterClass<TKAInstaller, TComponent>("KA Install")
        .Property("ProgramName", &TKAInstaller::ProgramName, &TKAInstaller::SetProgramName, Default(String()))
        .Property("Maximized", &TKAInstaller::Maximized, &TKAInstaller::SetMaximized, Default(false))
        .Property("Picture", &TKAInstaller::Picture, &TKAInstaller::SetPicture)
        .Property("OnCancel", &TKAInstaller::OnCancel, &TKAInstaller::SetOnCancel)
        .Property("OnLoaded", &TKAInstaller::OnLoaded, &TKAInstaller::SetOnLoaded)
        .Method("AddUninstall", &TKAInstaller::AddUninstall)
        .Method("CancelClick", &TKAInstaller::CancelClick)
        .Done() &&
    RegisterClass<TKAPageForm, TForm>()
        .Field("Image1", &TKAPageForm::Image1)
        .Field("Bevel1", &TKAPageForm::Bevel1)
        .Field("KAButton1", &TKAPageForm::KAButton1)
        .Field("KAButton2", &TKAPageForm::KAButton2)
        .Field("KAButton3", &TKAPageForm::KAButton3)
        .Field("StaticText1", &TKAPageForm::StaticText1)
        .Method("FormCloseQuery", &TKAPageForm::FormCloseQuery)
        .Done() &&
    RegisterClass<TKAPage, TComponent>()
        .Property("Installer", &TKAPage::Installer, &TKAPage::SetInstaller)
        .Property("CancelEnabled", &TKAPage::CancelEnabled, &TKAPage::SetCancelEnabled, Default(true))
        .Property("OnNext", &TKAPage::OnNext, &TKAPage::SetOnNext)
        .Method("Execute", &TKAPage::Execute)
        .Method("NextClick", &TKAPage::NextClick)
        .Method("PreviousClick", &TKAPage::PreviousClick)
        .Done() &&
    PublishPageButtons(RegisterClass<TKAWelcome, TKAPage>("KA Install"), false)
        .Property("Text1", &TKAWelcome::Text1, &TKAWelcome::SetText1, Default(String()))
        .Property("Text2", &TKAWelcome::Text2, &TKAWelcome::SetText2, Default(String()))
        .Property("Text3", &TKAWelcome::Text3, &TKAWelcome::SetText3, Default(String()))
        .Done() &&
    PublishPageButtons(RegisterClass<TKAAgreement, TKAPage>("KA Install"), true)
        .Property("Item", &TKAAgreement::Item, &TKAAgreement::SetItem)
        .Property("Text", &TKAAgreement::Text, &TKAAgreement::SetText, Default(String()))
        .Done() &&
    RegisterClass<TKAConfirmCancel, TComponent>("KA Install")
        .Property("Installer", &TKAConfirmCancel::Installer, &TKAConfirmCancel::SetInstaller)
        .Property("OnResume", &TKAConfirmCancel::OnResume, &TKAConfirmCancel::SetOnResume)
        .Property("OnExit", &TKAConfirmCancel::OnExit, &TKAConfirmCancel::SetOnExit)
        .Property("Text1", &TKAConfirmCancel::Text1, &TKAConfirmCancel::SetText1, Default(String()))
        .Property("Text2", &TKAConfirmCancel::Text2, &TKAConfirmCancel::SetText2, Default(String()))
        .Property("Text3", &TKAConfirmCancel::Text3, &TKAConfirmCancel::SetText3, Default(String()))
        .Method("Execute", &TKAConfirmCancel::Execute)
        .Done() &&
    PublishPageButtons(RegisterClass<TKAFinishInstall, TKAPage>("KA Install"), true)
        .Property("Text", &TKAFinishInstall::Text, &TKAFinishInstall::SetText, Default(String()))
        // The boxes' own state, written whatever it is.
        .Property("CheckText1", &TKAFinishInstall::CheckText1, &TKAFinishInstall::SetCheckText1)
        .Property("CheckText2", &TKAFinishInstall::CheckText2, &TKAFinishInstall::SetCheckText2)
        .Property("CheckText3", &TKAFinishInstall::CheckText3, &TKAFinishInstall::SetCheckText3)
        .Property("CheckText4", &TKAFinishInstall::CheckText4, &TKAFinishInstall::SetCheckText4)
        .Property("CheckText5", &TKAFinishInstall::CheckText5, &TKAFinishInstall::SetCheckText5)
        .Property("Checked1", &TKAFinishInstall::Checked1, &TKAFinishInstall::SetChecked1)
        .Property("Checked2", &TKAFinishInstall::Checked2, &TKAFinishInstall::SetChecked2)
        .Property("Checked3", &TKAFinishInstall::Checked3, &TKAFinishInstall::SetChecked3)
        .Property("Checked4", &TKAFinishInstall::Checked4, &TKAFinishInstall::SetChecked4)
        .Property("Checked5", &TKAFinishInstall::Checked5, &TKAFinishInstall::SetChecked5)
        .Property("CheckVisible1", &TKAFinishInstall::CheckVisible1, &TKAFinishInstall::SetCheckVisible1)
        .Property("CheckVisible2", &TKAFinishInstall::CheckVisible2, &TKAFinishInstall::SetCheckVisible2)
        .Property("CheckVisible3", &TKAFinishInstall::CheckVisible3, &TKAFinishInstall::SetCheckVisible3)
        .Property("CheckVisible4", &TKAFinishInstall::CheckVisible4, &TKAFinishInstall::SetCheckVisible4)
        .Property("CheckVisible5", &TKAFinishInstall::CheckVisible5, &TKAFinishInstall::SetCheckVisible5)
        .Done() &&
    PublishPageButtons(RegisterClass<TKASelectDir, TKAPage>("KA Install"), true)
        .Property("Directory", &TKASelectDir::Directory, &TKASelectDir::SetDirectory, Default(String()))
        .Property("Text1", &TKASelectDir::Text1, &TKASelectDir::SetText1, Default(String()))
        .Property("Text2", &TKASelectDir::Text2, &TKASelectDir::SetText2, Default(String()))
        .Property("Text3", &TKASelectDir::Text3, &TKASelectDir::SetText3, Default(String()))
        .Done() &&
    PublishPageButtons(RegisterClass<TKASelectGroup, TKAPage>("KA Install"), true)
        .Property("Group", &TKASelectGroup::Group, &TKASelectGroup::SetGroup, Default(String()))
        .Property("Directory", &TKASelectGroup::Directory, &TKASelectGroup::SetDirectory, Default(String()))
        .Property("Text", &TKASelectGroup::Text, &TKASelectGroup::SetText, Default(String()))
        .Done() &&
    PublishPageButtons(RegisterClass<TKAInstallType, TKAPage>("KA Install"), true)
        .Property("Items", &TKAInstallType::Items, &TKAInstallType::SetItems)
        // Written whatever it holds.
        .Property("ItemIndex", &TKAInstallType::ItemIndex, &TKAInstallType::SetItemIndex)
        .Property("Text", &TKAInstallType::Text, &TKAInstallType::SetText, Default(String()))
        .Done() &&
    PublishPageButtons(RegisterClass<TKACompoInstall, TKAPage>("KA Install"), true)
        .Property("Items", &TKACompoInstall::Items, &TKACompoInstall::SetItems)
        .Property("AtLeastOne", &TKACompoInstall::AtLeastOne, &TKACompoInstall::SetAtLeastOne, Default(true))
        .Property("Text", &TKACompoInstall::Text, &TKACompoInstall::SetText, Default(String()))
        .Done() &&
    RegisterClass<TKAInstallProgress, TKAPage>("KA Install")
        .Property("Text", &TKAInstallProgress::Text, &TKAInstallProgress::SetText, Default(String()))
        .Property("CurrentMaximum", &TKAInstallProgress::CurrentMaximum, &TKAInstallProgress::SetCurrentMaximum,
                  Default(100))
        .Property("CurrentProgress", &TKAInstallProgress::CurrentProgress, &TKAInstallProgress::SetCurrentProgress,
                  Default(0))
        .Property("CurrentFilename", &TKAInstallProgress::CurrentFilename, &TKAInstallProgress::SetCurrentFilename,
                  Default(String()))
        .Property("TotalMaximum", &TKAInstallProgress::TotalMaximum, &TKAInstallProgress::SetTotalMaximum, Default(100))
        .Property("TotalProgress", &TKAInstallProgress::TotalProgress, &TKAInstallProgress::SetTotalProgress,
                  Default(0))
        .Method("Terminate", &TKAInstallProgress::Terminate)
        .Done();

}  // namespace
