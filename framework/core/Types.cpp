// Rectangle arithmetic.
#include "core/Types.h"
#include <algorithm>

// Overlap of the two rectangles. When they don't overlap, for example when the larger Left exceeds
// the smaller Right, the result is the all-zero rectangle rather than an inverted one.
TRect IntersectRect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

// An empty argument is ignored, so the union of any rectangle with an empty one is that rectangle
// unchanged.
TRect UnionRect(const TRect& a, const TRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}
