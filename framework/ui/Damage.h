// The parts of a window that need painting or handing to the window system: a short list of rectangles.
#pragma once
#include <vector>
#include "core/Types.h"

// Two small changes far apart stay two rectangles, so painting and uploading them touches only their
// own pixels; rectangles are merged only where one rectangle costs less than two, counting a fixed
// price for each rectangle besides its pixels. The list stays short: past a few rectangles, a new
// one joins the one it grows least.
class TDamage {
public:
    void Add(const TRect& area);
    void Clear() { rects_.clear(); }
    bool IsEmpty() const { return rects_.empty(); }
    // Each pair costs less kept apart than joined.
    const std::vector<TRect>& Rects() const { return rects_; }
    TRect Bounds() const;

    // What a rectangle costs beyond its pixels: a walk of the controls when painting, a call to the
    // window system when uploading.
    static constexpr int64_t kRectCost = 4096;
    static constexpr size_t kMaxRects = 8;

private:
    std::vector<TRect> rects_;
};
