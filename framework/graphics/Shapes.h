// Scan-line geometry of the canvas's shapes: rows of rounded boxes, polygon spans and line points.
#pragma once
#include <functional>
#include <vector>
#include "core/Types.h"

// Pixels Left .. Right - 1 of one row.
struct TSpan {
    int Left = 0, Right = 0;
    bool Empty() const { return Right <= Left; }
};

// The rows (from box.Top down) of a box whose corners are quarters of a cornerWidth × cornerHeight ellipse,
// taking every pixel whose centre lies inside. A corner as large as the box makes an ellipse.
std::vector<TSpan> RoundBoxRows(const TRect& box, int cornerWidth, int cornerHeight);
// The rows left after peeling off `times` layers of pixels that have a side neighbour outside.
std::vector<TSpan> ErodeRows(const std::vector<TSpan>& rows, int times);

// A point with fractional coordinates.
struct TPointF {
    double X = 0, Y = 0;
};
// The inside of a polygon (alternate rule), pixel (x, y) standing for the point (x, y) as the pen's pixels
// do, with points on right and bottom edges left out: span(y, left, right) with right excluded.
void PolygonSpans(const std::vector<TPointF>& points, const std::function<void(int, int, int)>& span);
// The pixels of a line from a towards b, b left out.
void LinePoints(TPoint a, TPoint b, const std::function<void(int, int)>& point);
