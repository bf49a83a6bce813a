// Top-level windows: their surfaces, damage, z-order on the screen, painting and composition.
#pragma once
#include <map>
#include <memory>
#include <vector>
#include "graphics/Gdi.h"
#include "ui/Controls.h"
#include "ui/Damage.h"

// It is also the screen GetDC(0) reads: our own windows over the desktop. Other programs' windows
// cannot be read through the SDL window system, so they never appear in it.
class TWindowManager : public IScreenSource {
public:
    TWindowManager();
    ~TWindowManager() override;

    // Windows on the screen, bottom first. A running modal form goes above every window shown before
    // it, stay-on-top ones included; what it opens (menus, lists, message boxes) goes above it. Among
    // windows shown under the same modal form: normal forms, stay-on-top forms, then popups.
    const std::vector<TWinControl*>& ShownWindows() const { return shown_; }
    void ShowWindow(TWinControl* window);
    void HideWindow(TWinControl* window);
    bool IsShown(const TControl* window) const;
    void BringToFront(TWinControl* window);
    // The topmost shown window whose bounds contain a screen point.
    TWinControl* WindowAt(TPoint screen) const;

    // The surface of a window (its whole bounds, caption and borders included), created on demand.
    TSurface* Surface(TControl* root);
    // Where a control's bounds begin in its root's surface, and the part of it that can be seen.
    static TControl* Locate(const TControl* control, TPoint& origin, TRect& visible);

    void Invalidate(TControl* control);
    void InvalidateRect(TControl* root, const TRect& area);
    // The caption strip or borders of a window changed. Where the window system draws them, our copy
    // is only repainted when the screen is composed (screenshots, GetDC(0)); elsewhere it is damage.
    void InvalidateFrame(TWinControl* window, const TRect& area);
    void AttachCanvas(TCanvas* canvas, TControl* control);
    void BoundsChanged(TWinControl* window);
    void Flash(TWinControl* window, bool invert);
    void Forget(TControl* control);

    // Paints every damaged shown window and hands the new pixels to the backend, rectangle by rectangle.
    void PaintAll();
    bool HasDamage() const;
    // The whole screen: a desktop with every shown window in z-order.
    void RenderScreen(TSurface* target);
    TPoint ScreenSize() override;
    uint64_t ScreenVersion() override { return screenVersion_; }
    void ComposeScreen(TSurface& screen, const TRect& area) override;

private:
    struct Window {
        std::unique_ptr<TSurface> surface;
        TDamage dirty;      // needs painting
        TDamage presented;  // drawn outside painting; needs handing to the backend
        TRect staleFrame;   // frame the window system draws, not yet repainted in our copy
    };
    Window& StateOf(TControl* root);
    void Paint(TControl* root, Window& state);
    void PaintArea(TControl* root, Window& state, const TRect& area);
    void RepaintStaleFrames();
    void PaintControl(TControl* control, TCanvas* canvas, TPoint origin, const TRect& clip);
    void SetCanvasArea(TCanvas* canvas, TPoint origin, const TRect& clip);
    std::pair<int, int> ZKey(TWinControl* window) const;

    std::map<TControl*, Window> windows_;
    std::vector<TWinControl*> shown_;
    std::map<const TControl*, int> modalLevel_;  // modal forms running when each shown window showed
    const TControl* painting_ = nullptr;
    TRect paintClip_;
    uint64_t screenVersion_ = 1;
};

TWindowManager& WindowManager();
