// A window's damage as a short list of rectangles, merged where merging is cheaper.
#include "ui/Damage.h"

#include <algorithm>

namespace {

int64_t Cost(const TRect& r) { return int64_t(r.Width()) * r.Height() + TDamage::kRectCost; }

}  // namespace

void TDamage::Add(const TRect& area) {
    if (area.IsEmpty()) return;
    TRect r = area;
    // Swallow every rectangle that the new one, grown by what it swallowed, is cheaper with.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            TRect joined = UnionRect(*it, r);
            if (Cost(joined) > Cost(*it) + Cost(r)) continue;
            r = joined;
            rects_.erase(it);
            merged = true;
            break;
        }
    }
    if (rects_.size() < kMaxRects) return rects_.push_back(r);
    auto growth = [&](const TRect& e) { return Cost(UnionRect(e, r)) - Cost(e); };
    auto least = std::min_element(rects_.begin(), rects_.end(),
                                  [&](const TRect& a, const TRect& b) { return growth(a) < growth(b); });
    TRect joined = UnionRect(*least, r);
    rects_.erase(least);
    Add(joined);
}

TRect TDamage::Bounds() const {
    TRect bounds{};
    for (const TRect& r : rects_) bounds = UnionRect(bounds, r);
    return bounds;
}
