// Top-level windows: surfaces, damage, z-order, painting and composition of the screen.
#include "ui/WindowManager.h"

#include <algorithm>
#include "ui/Backend.h"
#include "ui/Forms.h"

TWindowManager::TWindowManager() { SetScreenSource(this); }

TWindowManager::~TWindowManager() { SetScreenSource(nullptr); }

TWindowManager& WindowManager() {
    static TWindowManager manager;
    return manager;
}

namespace {


constexpr TColor kDesktopColor = clTeal;

TRect WindowScreenRect(TWinControl* w) { return w->BoundsRect(); }

}  // namespace

// ---- z-order ---------------------------------------------------------------------------------

std::pair<int, int> TWindowManager::ZKey(TWinControl* window) const {
    auto level = modalLevel_.find(window);
    auto* form = dynamic_cast<TCustomForm*>(window);
    int layer = !form ? 2 : form->FormStyle() == fsStayOnTop && !form->Modal() ? 1 : 0;
    return {level == modalLevel_.end() ? 0 : level->second, layer};
}

void TWindowManager::ShowWindow(TWinControl* window) {
    if (IsShown(window)) return BringToFront(window);
    // A modal form counts itself: it goes above what was there before it.
    int running = 0;
    for (int i = 0; i < Screen->FormCount(); ++i) running += Screen->Forms(i)->Modal();
    modalLevel_[window] = running;
    shown_.push_back(window);
    ++screenVersion_;
    BringToFront(window);
    InvalidateRect(window, Rect(0, 0, window->Width(), window->Height()));
    Backend()->ShowWindow(window);
}

void TWindowManager::HideWindow(TWinControl* window) {
    if (!IsShown(window)) return;
    shown_.erase(std::remove(shown_.begin(), shown_.end(), window), shown_.end());
    modalLevel_.erase(window);
    ++screenVersion_;
    Backend()->HideWindow(window);
}

bool TWindowManager::IsShown(const TControl* window) const {
    return std::find(shown_.begin(), shown_.end(), window) != shown_.end();
}

void TWindowManager::BringToFront(TWinControl* window) {
    auto it = std::find(shown_.begin(), shown_.end(), window);
    if (it == shown_.end()) return;
    shown_.erase(it);
    std::pair<int, int> key = ZKey(window);
    auto pos = std::find_if(shown_.begin(), shown_.end(), [&](TWinControl* w) { return ZKey(w) > key; });
    shown_.insert(pos, window);
    ++screenVersion_;
    Backend()->UpdateWindow(window);
}

TWinControl* TWindowManager::WindowAt(TPoint screen) const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (WindowScreenRect(*it).Contains(screen)) return *it;
    return nullptr;
}

// ---- surfaces and damage ---------------------------------------------------------------------

TWindowManager::Window& TWindowManager::StateOf(TControl* root) {
    Window& state = windows_[root];
    if (!state.surface) state.surface = std::make_unique<TSurface>();
    int w = std::max(root->Width(), 1), h = std::max(root->Height(), 1);
    if (state.surface->Width() != w || state.surface->Height() != h) {
        state.surface->SetSize(w, h, ColorToPixel(ColorToRGB(clBtnFace)));
        state.dirty.Clear();
        state.dirty.Add(Rect(0, 0, root->Width(), root->Height()));
        state.staleFrame = TRect{};
    }
    return state;
}

TSurface* TWindowManager::Surface(TControl* root) { return StateOf(root).surface.get(); }

TControl* TWindowManager::Locate(const TControl* control, TPoint& origin, TRect& visible) {
    origin = Point(0, 0);
    visible = Rect(0, 0, control->Width(), control->Height());
    const TControl* c = control;
    while (TWinControl* p = c->Parent()) {
        // Move from c's parent's client coordinates into the parent's bounds coordinates.
        TPoint at{c->Left(), c->Top()};
        origin = Point(origin.X + at.X, origin.Y + at.Y);
        visible = OffsetRect(visible, at.X, at.Y);
        visible = IntersectRect(visible, p->ClientRect());
        TPoint inset = p->ClientOffset();
        origin = Point(origin.X + inset.X, origin.Y + inset.Y);
        visible = OffsetRect(visible, inset.X, inset.Y);
        c = p;
    }
    return const_cast<TControl*>(c);
}

void TWindowManager::Invalidate(TControl* control) {
    for (const TControl* c = control; c; c = c->Parent())
        if (!c->Visible() && c->Parent()) return;
    TPoint origin;
    TRect visible;
    TControl* root = Locate(control, origin, visible);
    InvalidateRect(root, visible);
}

void TWindowManager::InvalidateRect(TControl* root, const TRect& area) {
    // A root never shown nor painted has no state yet, and its state starts all damaged: controls
    // being built before they have a parent (thousands, loading a form) keep no entry each.
    auto it = windows_.find(root);
    if (it == windows_.end()) {
        if (!IsShown(root)) return;
        it = windows_.emplace(root, Window{}).first;
    }
    it->second.dirty.Add(IntersectRect(area, Rect(0, 0, root->Width(), root->Height())));
}

void TWindowManager::InvalidateFrame(TWinControl* window, const TRect& area) {
    if (!Backend()->DrawsFrame(window)) return InvalidateRect(window, area);
    Window& state = windows_[window];
    ++screenVersion_;
    state.staleFrame = UnionRect(state.staleFrame, IntersectRect(area, Rect(0, 0, window->Width(), window->Height())));
}

void TWindowManager::SetCanvasArea(TCanvas* canvas, TPoint origin, const TRect& clip) {
    canvas->SetDeviceOrigin(origin);
    canvas->SetDeviceClip(clip);
}

void TWindowManager::AttachCanvas(TCanvas* canvas, TControl* control) {
    TPoint origin;
    TRect visible;
    TControl* root = Locate(control, origin, visible);
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        // A windowed control's canvas covers its client area, as a window's device context does.
        TPoint inset = w->ClientOffset();
        origin = Point(origin.X + inset.X, origin.Y + inset.Y);
        visible = IntersectRect(visible, OffsetRect(w->ClientRect(), origin.X, origin.Y));
    }
    // A control that is not on the screen (on a hidden page, in a hidden window) draws nothing, even
    // from a timer that still runs for it.
    if (!control->Showing()) visible = TRect{};
    // Nor does a window that has no pixels yet need them for that: a form being loaded measures the
    // text of its labels without making its surface (made all damaged when first painted or shown).
    if (visible.IsEmpty() && !windows_.count(root) && !IsShown(root)) {
        canvas->SetSurface(nullptr);
        SetCanvasArea(canvas, origin, visible);
        return;
    }
    Window& state = StateOf(root);
    canvas->SetSurface(state.surface.get());
    if (painting_ == root) {
        visible = IntersectRect(visible, paintClip_);
    } else {
        state.presented.Add(visible);
    }
    SetCanvasArea(canvas, origin, visible);
}

void TWindowManager::BoundsChanged(TWinControl* window) {
    if (window->Parent() || !IsShown(window)) return;
    ++screenVersion_;
    InvalidateRect(window, Rect(0, 0, window->Width(), window->Height()));
    Backend()->UpdateWindow(window);
}

void TWindowManager::Flash(TWinControl* window, bool invert) {
    TControl* root = window;
    while (root->Parent()) root = root->Parent();
    if (auto* w = dynamic_cast<TWinControl*>(root)) Backend()->FlashWindow(w, invert);
}

void TWindowManager::Forget(TControl* control) {
    // Called from destructors too, when the control is no longer of its own class: keyed by address.
    if (windows_.count(control)) Backend()->ForgetWindow(control);
    windows_.erase(control);
    shown_.erase(std::remove(shown_.begin(), shown_.end(), control), shown_.end());
    modalLevel_.erase(control);
    if (painting_ == control) painting_ = nullptr;
}

// ---- painting --------------------------------------------------------------------------------

bool TWindowManager::HasDamage() const {
    for (TWinControl* w : shown_) {
        auto it = windows_.find(w);
        if (it != windows_.end() && !(it->second.dirty.IsEmpty() && it->second.presented.IsEmpty())) return true;
    }
    return false;
}

void TWindowManager::PaintAll() {
    // Painting may show or hide windows; walk a copy.
    std::vector<TWinControl*> windows = shown_;
    for (TWinControl* w : windows) {
        if (!IsShown(w)) continue;
        Window& state = StateOf(w);
        if (state.dirty.IsEmpty() && state.presented.IsEmpty()) continue;
        TDamage changed = state.presented;
        for (const TRect& r : state.dirty.Rects()) changed.Add(r);
        Paint(w, state);
        state.presented.Clear();
        ++screenVersion_;
        Backend()->PresentAreas(w, changed.Rects());
    }
}

void TWindowManager::Paint(TControl* root, Window& state) {
    std::vector<TRect> areas = state.dirty.Rects();
    state.dirty.Clear();
    for (const TRect& area : areas) PaintArea(root, state, area);
}

void TWindowManager::PaintArea(TControl* root, Window& state, const TRect& area) {
    TCanvas canvas;
    canvas.SetSurface(state.surface.get());
    painting_ = root;
    PaintControl(root, &canvas, Point(0, 0), area);
    painting_ = nullptr;
}

void TWindowManager::RepaintStaleFrames() {
    // Painting may show or hide windows; walk a copy.
    std::vector<TWinControl*> windows = shown_;
    for (TWinControl* w : windows) {
        if (!IsShown(w)) continue;
        Window& state = StateOf(w);
        if (state.staleFrame.IsEmpty()) continue;
        TRect frame = state.staleFrame;
        state.staleFrame = TRect{};
        PaintArea(w, state, frame);
    }
}

void TWindowManager::PaintControl(TControl* control, TCanvas* canvas, TPoint origin, const TRect& clip) {
    TRect bounds = IntersectRect(Bounds(origin.X, origin.Y, control->Width(), control->Height()), clip);
    if (bounds.IsEmpty()) return;
    auto* w = dynamic_cast<TWinControl*>(control);
    if (!w) {
        paintClip_ = bounds;
        SetCanvasArea(canvas, origin, bounds);
        control->Perform(WM_PAINT, intptr_t(canvas));
        return;
    }
    TPoint inset = w->ClientOffset();
    TPoint clientOrigin{origin.X + inset.X, origin.Y + inset.Y};
    TRect client = IntersectRect(OffsetRect(w->ClientRect(), clientOrigin.X, clientOrigin.Y), bounds);
    // The border and caption lie outside the client area: an area wholly inside it leaves them be.
    if (client != bounds) {
        SetCanvasArea(canvas, origin, bounds);
        w->PaintNonClient(canvas);
    }
    if (client.IsEmpty()) return;
    paintClip_ = client;
    SetCanvasArea(canvas, clientOrigin, client);
    w->Perform(WM_PAINT, intptr_t(canvas));
    // Graphic children lie below windowed ones, each group in z-order. Children outside the area are
    // passed over before asking what kind they are: most of a window lies outside a small damage.
    std::vector<TControl*> windowed;
    for (int i = 0; i < w->ControlCount(); ++i) {
        TControl* c = w->Controls(i);
        TPoint at{clientOrigin.X + c->Left(), clientOrigin.Y + c->Top()};
        if (!c->Visible() || IntersectRect(Bounds(at.X, at.Y, c->Width(), c->Height()), client).IsEmpty()) continue;
        if (dynamic_cast<TWinControl*>(c)) windowed.push_back(c);
        else PaintControl(c, canvas, at, client);
    }
    for (TControl* c : windowed) PaintControl(c, canvas, Point(clientOrigin.X + c->Left(), clientOrigin.Y + c->Top()), client);
}

void TWindowManager::RenderScreen(TSurface* target) {
    TPoint size = ScreenSize();
    target->SetSize(size.X, size.Y, ColorToPixel(kDesktopColor));
    ComposeScreen(*target, target->Bounds());
}

TPoint TWindowManager::ScreenSize() { return Backend()->ScreenSize(); }

void TWindowManager::ComposeScreen(TSurface& screen, const TRect& area) {
    if (!painting_) RepaintStaleFrames();
    TCanvas canvas(&screen);
    canvas.SetDeviceClip(area);
    canvas.Brush()->SetColor(kDesktopColor);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.FillRect(area);
    for (TWinControl* w : shown_) {
        TRect bounds = w->BoundsRect();
        if (IntersectRect(bounds, area).IsEmpty()) continue;
        TCanvas source(Surface(w));
        canvas.CopyRect(bounds, &source, Rect(0, 0, w->Width(), w->Height()));
    }
}
