// The drawing surface of bitmaps, controls and the screen: shapes, text and block copies with a pen,
// a brush and a font, in logical coordinates translated and clipped onto a 32-bit surface.
#pragma once
#include <vector>
#include "graphics/GraphicsObjects.h"
#include "graphics/Raster.h"
#include "graphics/Surface.h"

class TGraphic;

// Copy modes are raster operations.
using TCopyMode = DWORD;
inline constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergeCopy = MERGECOPY,
                           cmMergePaint = MERGEPAINT, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                           cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT, cmSrcAnd = SRCAND,
                           cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE, cmSrcInvert = SRCINVERT,
                           cmSrcPaint = SRCPAINT, cmWhiteness = WHITENESS;

// Background modes of text.
inline constexpr int TRANSPARENT = 1, OPAQUE = 2;
inline constexpr TColor CLR_INVALID = 0xFFFFFFFF;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                      DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                      DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_PATH_ELLIPSIS = 0x4000,
                      DT_END_ELLIPSIS = 0x8000;

// A drawing surface with a pen, a brush and a font: lines, shapes, text and copies of pictures.
class TCanvas : public TPersistent {
public:
    // A canvas with nothing to draw on until SetSurface or SetHandle gives it somewhere.
    TCanvas();
    explicit TCanvas(TSurface* surface);
    ~TCanvas() override;

    TFont* Font() const { return &font_; }
    void SetFont(TFont* font) { font_.Assign(font); }
    TPen* Pen() const { return &pen_; }
    void SetPen(TPen* pen) { pen_.Assign(pen); }
    TBrush* Brush() const { return &brush_; }
    void SetBrush(TBrush* brush) { brush_.Assign(brush); }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode mode) { copyMode_ = mode; }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { penPos_ = p; }

    // Where drawing lands: a surface, the logical origin on it and a clip rectangle, both in surface pixels.
    void SetSurface(TSurface* surface) { surface_ = surface; }
    TSurface* Surface() const { return surface_; }
    void SetDeviceOrigin(TPoint origin) { origin_ = origin; }
    TPoint DeviceOrigin() const;
    void SetDeviceClip(const TRect& clip) { clip_ = clip; }
    // What drawing may touch, in logical coordinates.
    TRect ClipRect();
    // The whole surface drawn on, in surface pixels; empty when there is none.
    TRect DeviceBounds();

    // Pixels outside the clip read as CLR_INVALID and ignore writes.
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);

    // Lines leave out their last point; the pen position moves to it.
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);

    // Shapes fill with the brush and outline with the pen inside their box, right and bottom edges excluded.
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void DrawFocusRect(const TRect& r);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // The corners are quarters of a cornerWidth × cornerHeight ellipse.
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Polygon(const std::vector<TPoint>& points);

    // Text with the font; its background takes the brush colour unless the brush is clear.
    void TextOut(int x, int y, const String& text);
    // Text clipped to r, whose whole area takes the background when the brush is solid.
    void TextRect(const TRect& r, int x, int y, const String& text);
    int TextWidth(const String& text) { return TextExtent(text).cx; }
    int TextHeight(const String& text) { return TextExtent(text).cy; }
    TSize TextExtent(const String& text);
    // Lays out text in rect by the DT_ flags and draws it (or, with DT_CALCRECT, only measures it, setting
    // rect's right and bottom); returns the height of the text.
    int DrawText(const String& text, TRect& rect, UINT format);

    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);
    // Copies (stretching) source of canvas onto dest with the copy mode.
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    // Copies (stretching) pixels of a surface onto dest, leaving skipped pixels alone.
    void DrawSurface(const TRect& dest, const TSurface& source, const TRect& sourceRect, DWORD rop,
                     const Raster::TSkip& skip = {});
    // The block copies of the GDI; negative sizes mirror.
    void StretchBlt(int x, int y, int w, int h, TCanvas* source, int sx, int sy, int sw, int sh, DWORD rop);
    void PatBlt(int x, int y, int w, int h, DWORD rop);

    // The device context of this canvas. Taking it applies a changed font or brush to the context's text
    // colour and background, which the GDI calls then use until the next change.
    HDC Handle();
    // Draws on the device context of another canvas (GetDC of the screen) from now on.
    void SetHandle(HDC dc);

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

    // ---- the device context, as the GDI calls on Handle see it ----
    TColor TextColor() const { return textColor_; }
    TColor SetTextColor(TColor color);
    TColor BkColor() const { return bkColor_; }
    TColor SetBkColor(TColor color);
    int BkMode() const { return bkMode_; }
    int SetBkMode(int mode);
    // Text in the context's colours as they stand; TextOut moves the pen, this does not.
    void DeviceTextOut(int x, int y, const String& text);
    int DeviceDrawText(const String& text, TRect& rect, UINT format);
    // The canvas behind a device context handle, or nullptr for anything else.
    static TCanvas* FromHandle(HDC dc);

protected:
    // Whether there is a surface to draw on.
    virtual bool HasTarget() const { return surface_ != nullptr; }
    // What drawing goes to: the surface made current for reading or writing (a bitmap syncs its pixel
    // store here). Asked only when HasTarget.
    virtual TSurface& Target(bool forWriting);
    // After every change of pixels.
    virtual void Changed();
    // Before pixels of area (surface pixels) are read from this canvas's surface: a surface made on
    // demand (the screen) makes that part ready.
    virtual void Reading(const TRect&) {}

private:
    struct Device;
    // The canvas whose surface drawing lands on (this one or its device context's); nullptr for none.
    TCanvas* DeviceCanvas();
    // Raises EInvalidOperation when there is nothing to draw on.
    Device Open(bool forWriting);
    void Finish(const Device& device);
    void RequireTextState();
    void DrawTextLine(const Device& device, int x, int y, const String& text, const std::vector<int>& underlined,
                      bool opaque);
    void FillQuad(const Device& device, const double (&xs)[4], const double (&ys)[4], uint32_t pixel);
    void PenLine(const Device& device, TPoint a, TPoint b);
    void Shape(const TRect& box, int cornerWidth, int cornerHeight);

    // Held in the canvas, not apart: a form of thousands of labels makes and frees thousands of canvases.
    mutable TFont font_;
    mutable TPen pen_;
    mutable TBrush brush_;
    TSurface* surface_ = nullptr;
    TCanvas* device_ = nullptr;
    TPoint origin_;
    TRect clip_{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};
    TPoint penPos_;
    TCopyMode copyMode_ = cmSrcCopy;
    TColor textColor_ = clBlack, bkColor_ = clWhite;
    int bkMode_ = OPAQUE;
    bool fontDirty_ = true, brushDirty_ = true;
    TNotifyEvent onChange_;
};
