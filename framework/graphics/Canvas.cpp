// The canvas: device access, pixels, lines, shapes, text and block copies.
#include "graphics/Canvas.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include "graphics/FontEngine.h"
#include "graphics/Graphic.h"
#include "graphics/Shapes.h"
#include "graphics/TextLayout.h"

namespace {

// Never destroyed, so canvases held in statics may unregister during exit.
std::unordered_set<const TCanvas*>& LiveCanvases() {
    // The set is the registry FromHandle consults: every constructor inserts the canvas and the
    // destructor erases it, so a handle of a destroyed canvas no longer resolves.
    static auto* canvases = new std::unordered_set<const TCanvas*>;
    return *canvases;
}

// Every drawing call turns a TColor into a surface pixel here: first to RGB, then to the surface's
// pixel value.
uint32_t PixelOf(TColor color) { return ColorToPixel(ColorToRGB(color)); }

// Swaps reversed edges so Left <= Right and Top <= Bottom, e.g. {10, 5, 2, 1} becomes {2, 1, 10,
// 5}.
TRect Normalized(TRect r) {
    if (r.Right < r.Left) std::swap(r.Left, r.Right);
    if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
    return r;
}

// Lengths of the alternating on and off runs of a thin pen; empty for a continuous pen.
std::vector<int> DashPattern(TPenStyle style) {
    // Run lengths count points stepped along the line, starting with an "on" run; psDashDot
    // repeats every 24 points (9 on, 6 off, 3 on, 6 off).
    switch (style) {
        case psDash: return {18, 6};
        case psDot: return {3, 3};
        case psDashDot: return {9, 6, 3, 6};
        case psDashDotDot: return {9, 3, 3, 3, 3, 3};
        default: return {};
    }
}

// Called only with a non-empty pattern, whose sum is the period. Even-indexed runs are "on". With
// {18, 6}, step 20 gives pos 20, which is past the first run, so pos becomes 2 inside run 1, which
// is "off".
bool PatternOn(const std::vector<int>& pattern, int step) {
    int total = 0;
    for (int n : pattern) total += n;
    int pos = step % total;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i]) return i % 2 == 0;
        pos -= pattern[i];
    }
    return false;
}

}  // namespace

// The surface an operation draws on, with the origin and clip (in surface pixels, inside the surface)
// of the canvas that owns it, and that canvas, which hears of the change.
struct TCanvas::Device {
    TSurface* surface;
    TPoint origin;
    TRect clip;
    TCanvas* host;

    // Logical coordinates become surface pixels by adding the origin.
    TPoint At(int x, int y) const { return {x + origin.X, y + origin.Y}; }
    TRect At(const TRect& r) const { return OffsetRect(r, origin.X, origin.Y); }
    // Mixes pixel into row y from left to right (excluded), within the clip.
    void Span(int y, int left, int right, uint32_t pixel, int mix) const {
        if (y < clip.Top || y >= clip.Bottom) return;
        left = std::max(left, clip.Left), right = std::min(right, clip.Right);
        // The span is clamped to the clip first, so MixSpan never writes outside it. With a clip
        // of 0..100, a span from -5 to 10 writes pixels 0..9.
        if (right > left) Raster::MixSpan(surface->Row(y) + left, right - left, pixel, mix);
    }
};

// The font and brush handlers only set dirty flags. RequireTextState later turns those flags into
// the text colour and background.
TCanvas::TCanvas() {
    LiveCanvases().insert(this);
    font_.SetOnChange([this](TObject*) { fontDirty_ = true; });
    brush_.SetOnChange([this](TObject*) { brushDirty_ = true; });
}

// Delegates so the surface-backed canvas is registered and hears tool changes like any other.
TCanvas::TCanvas(TSurface* surface) : TCanvas() { surface_ = surface; }

TCanvas::~TCanvas() {
    LiveCanvases().erase(this);
}

// A handle is the canvas pointer itself. It is accepted only while that canvas is registered, so
// any other value gives nullptr.
TCanvas* TCanvas::FromHandle(HDC dc) {
    auto* canvas = static_cast<TCanvas*>(dc);
    return LiveCanvases().count(canvas) ? canvas : nullptr;
}

// ---- the device ------------------------------------------------------------------------------

TSurface& TCanvas::Target(bool) { return *surface_; }

void TCanvas::Changed() {
    if (onChange_) onChange_(this);
}

// The canvas owning the device hears of the change, and so does the drawing canvas when it is a
// different one; each is notified once.
void TCanvas::Finish(const Device& d) {
    d.host->Changed();
    if (d.host != this) Changed();
}

// Follows device_ links through FromHandle until a canvas has none. A link to an unregistered
// canvas ends in nullptr, as does a final canvas without a target.
TCanvas* TCanvas::DeviceCanvas() {
    TCanvas* dc = this;
    while (dc && dc->device_) dc = FromHandle(dc->device_);
    return dc && dc->HasTarget() ? dc : nullptr;
}

// Origin and clip come from the device canvas, not this one. The clip is cut to the surface
// bounds, so no span can fall outside the surface.
TCanvas::Device TCanvas::Open(bool forWriting) {
    TCanvas* dc = DeviceCanvas();
    if (!dc) throw EInvalidOperation("Canvas does not allow drawing");
    TSurface& surface = dc->Target(forWriting);
    return {&surface, dc->origin_, IntersectRect(dc->clip_, surface.Bounds()), dc};
}

TPoint TCanvas::DeviceOrigin() const { return origin_; }

// Gives the clip in this canvas's logical coordinates. For example, a clip of {10, 10, 50, 50}
// with origin {10, 10} gives {0, 0, 40, 40}.
TRect TCanvas::ClipRect() {
    if (!DeviceCanvas()) return OffsetRect(clip_, -origin_.X, -origin_.Y);
    Device d = Open(false);
    return OffsetRect(d.clip, -d.origin.X, -d.origin.Y);
}

TRect TCanvas::DeviceBounds() { return DeviceCanvas() ? Open(false).surface->Bounds() : TRect{}; }

// This canvas's text state is refreshed first. Without a device context, the canvas is its own
// handle.
HDC TCanvas::Handle() {
    RequireTextState();
    TCanvas* dc = device_ ? FromHandle(device_) : nullptr;
    if (!dc) return this;
    // The context draws with this canvas's tools, as when they are selected into it.
    dc->font_.Assign(&font_);
    dc->pen_.Assign(&pen_);
    dc->brush_.Assign(&brush_);
    dc->textColor_ = textColor_, dc->bkColor_ = bkColor_, dc->bkMode_ = bkMode_;
    // Assigning the tools fires the context's change handlers. Clearing the flags keeps its
    // RequireTextState from overwriting the colours just copied with ones taken from the font and
    // brush.
    dc->fontDirty_ = dc->brushDirty_ = false;
    return dc;
}

// Passing this canvas's own handle detaches it. Other values are stored unchecked; DeviceCanvas
// validates them through FromHandle.
void TCanvas::SetHandle(HDC dc) { device_ = dc == this ? nullptr : static_cast<TCanvas*>(dc); }

// Only a changed font or brush resets the context colours and mode. Values set with SetTextColor,
// SetBkColor or SetBkMode last until the next such change.
void TCanvas::RequireTextState() {
    if (fontDirty_) textColor_ = ColorToRGB(font_.Color());
    if (brushDirty_) {
        bkColor_ = ColorToRGB(brush_.Color());
        bkMode_ = brush_.Style() == bsClear ? TRANSPARENT : OPAQUE;
    }
    fontDirty_ = brushDirty_ = false;
}

// Returns the previous colour, as the GDI setter does.
TColor TCanvas::SetTextColor(TColor color) { return std::exchange(textColor_, color); }

TColor TCanvas::SetBkColor(TColor color) { return std::exchange(bkColor_, color); }

int TCanvas::SetBkMode(int mode) { return std::exchange(bkMode_, mode); }

// ---- pixels and lines ------------------------------------------------------------------------

TColor TCanvas::Pixels(int x, int y) {
    // The owner of the device is told which single pixel is read, so a surface made on demand can
    // prepare it.
    Device d = Open(false);
    TPoint p = d.At(x, y);
    if (!d.clip.Contains(p)) return CLR_INVALID;
    d.host->Reading(Bounds(p.X, p.Y, 1, 1));
    return PixelToColor(d.surface->Pixel(p.X, p.Y));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    Device d = Open(true);
    TPoint p = d.At(x, y);
    if (!d.clip.Contains(p)) return;
    d.surface->SetPixel(p.X, p.Y, PixelOf(color));
    Finish(d);
}

// The line's points are those of LinePoints (the end point excluded); each stamps a pen-wide square.
// Lines are clipped as a whole first: a line outside the clip costs nothing, a straight thin one is a
// single span, and a slanted one stops stepping as soon as it has left the clip for good.
void TCanvas::PenLine(const Device& d, TPoint a, TPoint b) {
    // A zero-length line draws nothing, because its only point is the excluded end.
    if (pen_.Style() == psClear || a == b) return;
    int w = pen_.Width();
    if (w <= 0) return;
    int before = w / 2;  // a square stamped at x covers columns x - before .. x - before + w - 1
    // The box covers every square the line could stamp, the excluded end's square too, so it can
    // only over-cover. For a = (0, 0), b = (10, 0), w = 3 it is {-1, -1, 12, 2}.
    TRect reach{std::min(a.X, b.X) - before, std::min(a.Y, b.Y) - before, std::max(a.X, b.X) - before + w,
                std::max(a.Y, b.Y) - before + w};
    if (IntersectRect(reach, d.clip).IsEmpty()) return;
    uint32_t pixel = PixelOf(pen_.Color());
    int mix = pen_.Mix();
    // Only one-pixel pens dash; wider pens draw solid whatever their style.
    std::vector<int> pattern = w == 1 ? DashPattern(pen_.Style()) : std::vector<int>{};
    if (pattern.empty() && w == 1) {
        if (a.Y == b.Y) {
            // The end is excluded from either side. For a.X = 10 and b.X = 3 the span is 4..10.
            d.Span(a.Y, a.X < b.X ? a.X : b.X + 1, a.X < b.X ? b.X : a.X + 1, pixel, mix);
            return;
        }
        if (a.X == b.X) {
            // Rows are clamped to the clip before the loop, so a long vertical line outside it
            // costs no iterations.
            int top = std::max(a.Y < b.Y ? a.Y : b.Y + 1, d.clip.Top);
            int bottom = std::min(a.Y < b.Y ? b.Y : a.Y + 1, d.clip.Bottom);
            for (int y = top; y < bottom; ++y) d.Span(y, a.X, a.X + 1, pixel, mix);
            return;
        }
    }
    // Bresenham with dy kept negative. For (0, 0) to (3, 1), err starts at 2 and the stamped
    // points are (0, 0), (1, 0) and (2, 1).
    int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
    int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int err = dx + dy, x = a.X, y = a.Y, step = 0;
    // Coordinates only move towards the end, so a square past the clip in the direction of travel
    // means every later one is too.
    auto gone = [&](int v, int s, int low, int high) { return s > 0 ? v - before >= high : v - before + w <= low; };
    while (x != b.X || y != b.Y) {
        if (gone(x, sx, d.clip.Left, d.clip.Right) || gone(y, sy, d.clip.Top, d.clip.Bottom)) break;
        // step advances only for patterned pens, once per point, clipped or not, so dashes keep
        // their phase across the clip edge.
        if (pattern.empty() || PatternOn(pattern, step++)) {
            int left = x - before, top = y - before;
            // Skips squares wholly outside the clip without making the w calls to Span.
            if (left < d.clip.Right && left + w > d.clip.Left && top < d.clip.Bottom && top + w > d.clip.Top)
                for (int row = top; row < top + w; ++row) d.Span(row, left, left + w, pixel, mix);
        }
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

// The pen position is stored in logical coordinates and moves even when nothing is drawn.
void TCanvas::LineTo(int x, int y) {
    Device d = Open(true);
    PenLine(d, d.At(penPos_.X, penPos_.Y), d.At(x, y));
    penPos_ = {x, y};
    Finish(d);
}

// Each segment stops short of its end, where the next one begins, so only the final point is left
// out. The pen position does not move.
void TCanvas::Polyline(const std::vector<TPoint>& points) {
    Device d = Open(true);
    for (size_t i = 1; i < points.size(); ++i)
        PenLine(d, d.At(points[i - 1].X, points[i - 1].Y), d.At(points[i].X, points[i].Y));
    Finish(d);
}

// ---- shapes ----------------------------------------------------------------------------------

void TCanvas::FillRect(const TRect& r) {
    // A clear brush returns before Open, so nothing is required of the device and no change is
    // reported.
    if (brush_.Style() == bsClear) return;
    Device d = Open(true);
    Raster::PatternRect(*d.surface, IntersectRect(d.clip, d.At(r)), PixelOf(brush_.Color()), PATCOPY);
    Finish(d);
}

void TCanvas::FrameRect(const TRect& r) {
    // The one-pixel frame takes the brush colour, not the pen.
    if (brush_.Style() == bsClear || r.IsEmpty()) return;
    Device d = Open(true);
    TRect a = d.At(r);
    uint32_t pixel = PixelOf(brush_.Color());
    d.Span(a.Top, a.Left, a.Right, pixel, R2_COPYPEN);
    d.Span(a.Bottom - 1, a.Left, a.Right, pixel, R2_COPYPEN);
    for (int y = a.Top + 1; y < a.Bottom - 1; ++y) {
        d.Span(y, a.Left, a.Left + 1, pixel, R2_COPYPEN);
        d.Span(y, a.Right - 1, a.Right, pixel, R2_COPYPEN);
    }
    Finish(d);
}

void TCanvas::DrawFocusRect(const TRect& r) {
    if (r.IsEmpty()) return;
    Device d = Open(true);
    TRect a = d.At(r);
    // Every other pixel of the border is inverted, so drawing it twice restores the picture.
    auto dot = [&](int x, int y) {
        // R2_NOT ignores the pixel value. The checkerboard follows surface coordinates, so
        // adjacent focus rectangles line up.
        if ((x + y) % 2 == 0) d.Span(y, x, x + 1, 0, R2_NOT);
    };
    for (int x = a.Left; x < a.Right; ++x) dot(x, a.Top), dot(x, a.Bottom - 1);
    for (int y = a.Top + 1; y < a.Bottom - 1; ++y) dot(a.Left, y), dot(a.Right - 1, y);
    Finish(d);
}

// Each row of the rounded box is split into an inner part, cut in by the pen width, and the ring
// outside it. The inner part gets the brush and the ring gets the pen, so the outline lies inside
// the box.
void TCanvas::Shape(const TRect& box, int cornerWidth, int cornerHeight) {
    Device d = Open(true);
    TRect area = d.At(Normalized(box));
    bool penOn = pen_.Style() != psClear;
    // Without a pen the fill alone covers what the outline would have: one pixel less right and below.
    if (!penOn) --area.Right, --area.Bottom;
    std::vector<TSpan> rows = RoundBoxRows(area, cornerWidth, cornerHeight);
    std::vector<TSpan> inner = penOn ? ErodeRows(rows, pen_.Width()) : rows;
    // Only thin dashed pens on plain rectangles dash; ellipses and rounded rectangles with a
    // dashed pen draw a solid outline.
    bool dashed = penOn && pen_.Width() == 1 && cornerWidth == 0 && !DashPattern(pen_.Style()).empty();
    uint32_t brush = PixelOf(brush_.Color()), pen = PixelOf(pen_.Color());
    int mix = pen_.Mix();
    for (size_t i = 0; i < rows.size(); ++i) {
        int y = area.Top + int(i);
        const TSpan &row = rows[i], &in = inner[i];
        // The fill mixes with the pen's mode too.
        if (brush_.Style() != bsClear && !in.Empty()) d.Span(y, in.Left, in.Right, brush, mix);
        if (!penOn || dashed || row.Empty()) continue;
        // A row with no inner part, such as a top or bottom row of a thick outline, is outline
        // throughout.
        if (in.Empty()) {
            d.Span(y, row.Left, row.Right, pen, mix);
        } else {
            d.Span(y, row.Left, in.Left, pen, mix);
            d.Span(y, in.Right, row.Right, pen, mix);
        }
    }
    if (dashed) {
        // These are the outermost pixels. Each PenLine excludes its end, where the next starts, so
        // every corner is drawn once.
        TPoint corners[] = {{area.Left, area.Top}, {area.Right - 1, area.Top}, {area.Right - 1, area.Bottom - 1},
                            {area.Left, area.Bottom - 1}};
        for (int k = 0; k < 4; ++k) PenLine(d, corners[k], corners[(k + 1) % 4]);
    }
    Finish(d);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) { Shape({left, top, right, bottom}, 0, 0); }

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    // Normalizing first keeps the corner size non-negative. Corners as large as the box give the
    // full ellipse.
    TRect box = Normalized({left, top, right, bottom});
    Shape(box, box.Width(), box.Height());
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    Shape({left, top, right, bottom}, cornerWidth, cornerHeight);
}

// The fill uses fractional corners in surface pixels. The outline then closes from the last point
// back to the first; a single point draws no outline.
void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    Device d = Open(true);
    std::vector<TPointF> corners;
    for (const TPoint& p : points) corners.push_back({double(p.X + d.origin.X), double(p.Y + d.origin.Y)});
    if (brush_.Style() != bsClear) {
        uint32_t brush = PixelOf(brush_.Color());
        PolygonSpans(corners, [&](int y, int l, int r) { d.Span(y, l, r, brush, pen_.Mix()); });
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const TPoint &a = points[i], &b = points[(i + 1) % points.size()];
        PenLine(d, d.At(a.X, a.Y), d.At(b.X, b.Y));
    }
    Finish(d);
}

// ---- text ------------------------------------------------------------------------------------

void TCanvas::FillQuad(const Device& d, const double (&xs)[4], const double (&ys)[4], uint32_t pixel) {
    std::vector<TPointF> corners{{xs[0], ys[0]}, {xs[1], ys[1]}, {xs[2], ys[2]}, {xs[3], ys[3]}};
    PolygonSpans(corners, [&](int y, int l, int r) { d.Span(y, l, r, pixel, R2_COPYPEN); });
}

// band maps text-space coordinates (along the baseline, down from the cell top) to surface pixels
// by the escapement's rotation. At escapement 0 this is x = o.X + along and y = o.Y + down.
void TCanvas::DrawTextLine(const Device& d, int x, int y, const String& text, const std::vector<int>& underlined,
                           bool opaque) {
    TFontEngine& engine = TFontEngine::Instance();
    const TFontData& font = font_.Data();
    const TTextMetrics& m = engine.Metrics(font);
    TTextDirection dir(font.Escapement);
    TPoint o = d.At(x, y);
    uint32_t ink = PixelOf(textColor_);
    // A band of the line from a to b along the baseline and from top to bottom down from the cell's top.
    auto band = [&](double a, double b, double top, double bottom, uint32_t pixel) {
        double along[4] = {a, b, b, a}, down[4] = {top, top, bottom, bottom}, xs[4], ys[4];
        for (int k = 0; k < 4; ++k) {
            xs[k] = o.X + along[k] * dir.Cos + down[k] * dir.Sin;
            ys[k] = o.Y - along[k] * dir.Sin + down[k] * dir.Cos;
        }
        FillQuad(d, xs, ys, pixel);
    };
    int width = engine.TextWidth(font, text);
    // The background is filled before the glyphs, and underline and strikeout are drawn after
    // them, so each lies over what came before.
    if (opaque) band(0, width, 0, m.Height, PixelOf(bkColor_));
    engine.DrawGlyphs(*d.surface, d.clip, o, font, text, ink);
    double underline = m.Ascent + m.UnderlineOffset;
    if (font.Underline) band(0, width, underline, underline + m.UnderlineThickness, ink);
    if (font.StrikeOut) {
        double top = m.Ascent - m.StrikeOutOffset;
        band(0, width, top, top + m.StrikeOutThickness, ink);
    }
    // Each index marks one character. Its underline runs from the width of the text before it to
    // that width plus the character's own width.
    for (int i : underlined) {
        int a = engine.TextWidth(font, std::string_view(text).substr(0, size_t(i)));
        band(a, a + engine.TextWidth(font, std::string_view(text).substr(size_t(i), 1)), underline,
             underline + m.UnderlineThickness, ink);
    }
}

// No RequireTextState here: the context's colours are used as they stand.
void TCanvas::DeviceTextOut(int x, int y, const String& text) {
    Device d = Open(true);
    DrawTextLine(d, x, y, text, {}, bkMode_ == OPAQUE);
    Finish(d);
}

void TCanvas::TextOut(int x, int y, const String& text) {
    RequireTextState();
    DeviceTextOut(x, y, text);
    // The pen moves to the end of the text on the same y.
    penPos_ = {x + TextWidth(text), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const String& text) {
    RequireTextState();
    Device d = Open(true);
    // Device is a copy, so narrowing its clip affects this call only.
    d.clip = IntersectRect(d.clip, d.At(r));
    // The whole clipped rectangle takes the background. The text itself is then drawn without its
    // own background band.
    if (brush_.Style() != bsClear) Raster::PatternRect(*d.surface, d.clip, PixelOf(bkColor_), PATCOPY);
    DrawTextLine(d, x, y, text, {}, false);
    Finish(d);
}

TSize TCanvas::TextExtent(const String& text) {
    TFontEngine& engine = TFontEngine::Instance();
    // The height is the font's line height, whatever the text.
    return {engine.TextWidth(font_.Data(), text), engine.Metrics(font_.Data()).Height};
}

int TCanvas::DrawText(const String& text, TRect& rect, UINT format) {
    RequireTextState();
    return DeviceDrawText(text, rect, format);
}

int TCanvas::DeviceDrawText(const String& text, TRect& rect, UINT format) {
    std::vector<TTextLine> lines = LayoutText(text, format, rect.Width(), font_.Data());
    int lineHeight = TFontEngine::Instance().Metrics(font_.Data()).Height;
    int height = int(lines.size()) * lineHeight;
    // Measuring opens no device, so it works on a canvas without a surface. For example, 3 lines
    // of height 14 set rect.Bottom to Top + 42.
    if (format & DT_CALCRECT) {
        int width = 0;
        for (const TTextLine& line : lines) width = std::max(width, line.Width);
        rect.Right = rect.Left + width;
        rect.Bottom = rect.Top + height;
        return height;
    }
    int y = rect.Top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect.Top + (rect.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = rect.Bottom - lineHeight;
    }
    Device d = Open(true);
    if (!(format & DT_NOCLIP)) d.clip = IntersectRect(d.clip, d.At(rect));
    for (const TTextLine& line : lines) {
        // DT_CENTER wins over DT_RIGHT. A 40-wide line in a 100-wide rect centres at Left + 30.
        int x = format & DT_CENTER  ? rect.Left + (rect.Width() - line.Width) / 2
                : format & DT_RIGHT ? rect.Right - line.Width
                                    : rect.Left;
        for (const TTextSegment& segment : line.Segments)
            DrawTextLine(d, x + segment.X, y, segment.Text, segment.Underlined, bkMode_ == OPAQUE);
        y += lineHeight;
    }
    Finish(d);
    // Equals the number of lines times the line height, the same figure DT_CALCRECT returns.
    return y - rect.Top;
}

// ---- graphics and block copies ---------------------------------------------------------------

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    // A null or empty graphic draws nothing. Others draw at their natural size through their own
    // Draw, which calls back into this canvas.
    if (graphic && !graphic->Empty()) graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (graphic && !graphic->Empty()) graphic->Draw(this, r);
}

void TCanvas::DrawSurface(const TRect& dest, const TSurface& source, const TRect& sourceRect, DWORD rop,
                          const Raster::TSkip& skip) {
    Device d = Open(true);
    // Only the destination is shifted by the origin; sourceRect is already in the source surface's
    // pixels.
    Raster::Stretch(*d.surface, {dest.Left + d.origin.X, dest.Top + d.origin.Y, dest.Width(), dest.Height()}, source,
                    {sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height()}, d.clip, rop,
                    PixelOf(brush_.Color()), skip);
    Finish(d);
}

void TCanvas::StretchBlt(int x, int y, int w, int h, TCanvas* source, int sx, int sy, int sw, int sh, DWORD rop) {
    // The source area is normalized and cut to the source surface before Reading, so mirrored
    // (negative) sizes still name the right pixels.
    Device s = source->Open(false);
    Device d = Open(true);
    s.host->Reading(IntersectRect(Normalized(Bounds(sx + s.origin.X, sy + s.origin.Y, sw, sh)), s.surface->Bounds()));
    Raster::Stretch(*d.surface, {x + d.origin.X, y + d.origin.Y, w, h}, *s.surface,
                    {sx + s.origin.X, sy + s.origin.Y, sw, sh}, d.clip, rop, PixelOf(brush_.Color()));
    Finish(d);
}

void TCanvas::PatBlt(int x, int y, int w, int h, DWORD rop) {
    Device d = Open(true);
    // Normalizing makes negative sizes fill the same area as positive ones.
    TRect area = d.At(Normalized(Bounds(x, y, w, h)));
    Raster::PatternRect(*d.surface, IntersectRect(d.clip, area), PixelOf(brush_.Color()), rop);
    Finish(d);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
    // Uses the canvas's copy mode, and stretches when the two rectangles differ in size.
    StretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), canvas, source.Left, source.Top, source.Width(),
               source.Height(), copyMode_);
}
