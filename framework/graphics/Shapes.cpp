// Rasterising shapes into spans, exactly and symmetrically in integer arithmetic where it matters.
#include "graphics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Is column kx of row ky inside a w × h ellipse? Doubled coordinates keep pixel centres integral.
bool InEllipse(int kx, int ky, int w, int h) {
    int64_t x2 = 2 * kx + 1 - w, y2 = 2 * ky + 1 - h, ww = int64_t(w) * w, hh = int64_t(h) * h;
    return x2 * x2 * hh + y2 * y2 * ww <= ww * hh;
}

// Pixels cut from each end of the rows of a w × h ellipse, top row first down to the middle one;
// w/2 + 1 or more means the row is empty. The cut only shrinks towards the middle, so each row starts
// from the one above and the exact test runs a number of times proportional to w + h in all.
std::vector<int> EllipseInsets(int w, int h) {
    std::vector<int> insets(size_t((h + 1) / 2));
    int a = (w - 1) / 2 + 1;
    for (int ky = 0; ky < int(insets.size()); ++ky) {
        while (a > 0 && InEllipse(a - 1, ky, w, h)) --a;
        insets[size_t(ky)] = a;
    }
    return insets;
}

}  // namespace

std::vector<TSpan> RoundBoxRows(const TRect& box, int cornerWidth, int cornerHeight) {
    int w = box.Width(), h = box.Height();
    std::vector<TSpan> rows(size_t(std::max(h, 0)));
    int cw = std::clamp(cornerWidth, 0, w), ch = std::clamp(cornerHeight, 0, h);
    std::vector<int> insets = cw > 0 && ch > 0 ? EllipseInsets(cw, ch) : std::vector<int>();
    // Rows mirror about the middle, so the top half is worked out and copied down.
    for (int y = 0; y < (h + 1) / 2; ++y) {
        int inset = 0;
        if (!insets.empty()) {
            // The box is the corner ellipse with its middle row repeated to fill the height.
            int ky = std::min(y, ch / 2);
            inset = insets[size_t(std::min(ky, ch - 1 - ky))];
            if (inset > (cw - 1) / 2) continue;
        }
        rows[size_t(y)] = rows[size_t(h - 1 - y)] = {box.Left + inset, box.Right - inset};
    }
    return rows;
}

std::vector<TSpan> ErodeRows(const std::vector<TSpan>& rows, int times) {
    std::vector<TSpan> current = rows;
    for (int t = 0; t < times; ++t) {
        std::vector<TSpan> next(current.size());
        for (size_t y = 1; y + 1 < current.size(); ++y) {
            const TSpan &up = current[y - 1], &mid = current[y], &down = current[y + 1];
            if (up.Empty() || mid.Empty() || down.Empty()) continue;
            next[y] = {std::max({mid.Left + 1, up.Left, down.Left}), std::min({mid.Right - 1, up.Right, down.Right})};
        }
        current = std::move(next);
    }
    return current;
}

void PolygonSpans(const std::vector<TPointF>& points, const std::function<void(int, int, int)>& span) {
    if (points.size() < 3) return;
    double top = points[0].Y, bottom = points[0].Y;
    for (const TPointF& p : points) top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
    std::vector<double> crossings;
    for (int y = int(std::ceil(top)); y < int(std::ceil(bottom)); ++y) {
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const TPointF &a = points[i], &b = points[(i + 1) % points.size()];
            if ((a.Y <= y) == (b.Y <= y)) continue;
            crossings.push_back(a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            int left = int(std::ceil(crossings[i])), right = int(std::ceil(crossings[i + 1]));
            if (right > left) span(y, left, right);
        }
    }
}

void LinePoints(TPoint a, TPoint b, const std::function<void(int, int)>& point) {
    int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
    int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int err = dx + dy, x = a.X, y = a.Y;
    while (x != b.X || y != b.Y) {
        point(x, y);
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}
