// The drawing tools of a canvas: font, pen and brush, each telling its owner when it changes.
#pragma once
#include "core/Classes.h"
#include "graphics/Colors.h"
#include "graphics/GdiObjects.h"

// Screens are 96 dots per inch.
inline constexpr int ScreenPixelsPerInch = 96;

// A pen, brush or font of a canvas, telling its owner when it changes.
class TGraphicsObject : public TPersistent {
public:
    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

protected:
    virtual void Changed();
    // Stores value and reports the change, unless nothing changed.
    template <class T>
    void Update(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }

private:
    TNotifyEvent onChange_;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;

// How a canvas writes text: name, height, style and colour.
class TFont : public TGraphicsObject {
public:
    void Assign(TPersistent* source) override;

    const String& Name() const { return data_.Name; }
    void SetName(const String& name) { Update(data_.Name, name); }
    // Negative: the character height in pixels; positive: the cell height, internal leading included.
    int Height() const { return data_.Height; }
    void SetHeight(int height) { Update(data_.Height, height); }
    // Points; Height = -Size × 96 / 72.
    int Size() const;
    void SetSize(int size);
    TFontStyles Style() const;
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color) { Update(color_, color); }
    TFontCharset Charset() const { return data_.Charset; }
    void SetCharset(TFontCharset charset) { Update(data_.Charset, charset); }
    TFontPitch Pitch() const;
    void SetPitch(TFontPitch pitch);

    // A shared handle for the current look; taking a handle (from CreateFontIndirect) takes over its
    // whole description, escapement and exact weight included.
    HFONT Handle() const { return SharedFontHandle(data_); }
    void SetHandle(HFONT handle);
    const TFontData& Data() const { return data_; }

private:
    TFontData data_;
    TColor color_ = clWindowText;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
                pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };

// How a canvas draws lines: colour, width, style and mode.
class TPen : public TGraphicsObject {
public:
    void Assign(TPersistent* source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor color) { Update(color_, color); }
    int Width() const { return width_; }
    void SetWidth(int width) { Update(width_, width < 1 ? 1 : width); }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style) { Update(style_, style); }
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode) { Update(mode_, mode); }
    // The binary raster operation (R2_*) of the mode.
    int Mix() const;

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear };

// How a canvas fills: a colour and a style.
class TBrush : public TGraphicsObject {
public:
    void Assign(TPersistent* source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor color) { Update(color_, color); }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style) { Update(style_, style); }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};
