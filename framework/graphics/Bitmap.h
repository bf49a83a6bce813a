// TBitmap: a picture held in memory in one of the device-independent pixel formats, with a canvas.
#pragma once
#include <memory>
#include "graphics/BitmapImage.h"
#include "graphics/Graphic.h"

enum TTransparentMode { tmAuto, tmFixed };

// A picture in memory with a canvas to draw on, read from and written to BMP files.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    void Assign(TPersistent* source) override;
    bool Empty() const override { return Width() == 0 || Height() == 0; }
    int Width() const override { return image_->Width(); }
    int Height() const override { return image_->Height(); }
    void SetWidth(int width) override { SetSize(width, Height()); }
    void SetHeight(int height) override { SetSize(Width(), height); }
    // Keeps the pixels both sizes share; new pixels are white.
    void SetSize(int width, int height);

    // Draws into the bitmap whatever its pixel format.
    TCanvas* Canvas();
    TPixelFormat PixelFormat() const { return image_->Format(); }
    void SetPixelFormat(TPixelFormat format);
    // Row y (0 = top) in the stored format: 24-bit rows are B, G, R a pixel, padded to 4 bytes. The pointer
    // stays valid until the bitmap is next drawn on or resized.
    uint8_t* ScanLine(int row);
    // The colour table of formats of 8 bits and less.
    std::vector<TColor> Palette() const;
    void SetPalette(const std::vector<TColor>& colors);
    // The pixels as a 32-bit surface, current, for reading.
    const TSurface& Surface() { return image_->Pixels(false); }

    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode);
    // tmAuto: the bottom-left pixel; tmFixed: the colour set. Setting it switches to tmFixed.
    TColor TransparentColor();
    void SetTransparentColor(TColor color);

    // The bitmap's own handle, valid while the bitmap keeps it. Setting a handle takes the bitmap behind
    // it over (a copy when another bitmap owns it).
    HBITMAP Handle() { return image_.Get(); }
    void SetHandle(HBITMAP handle);
    // Gives up the handle to the caller (who frees it with DeleteObject) and becomes empty.
    HBITMAP ReleaseHandle();

    // BMP, or PNG when the stream holds one; an empty stream makes an empty bitmap.
    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;
    // A bitmap resource (RT_BITMAP) of the module.
    void LoadFromResourceName(HINSTANCE instance, const String& name);
    // Form-file data: the length of the file, then the file.
    void ReadData(TStream* stream) override;
    void WriteData(TStream* stream) override;

protected:
    void Draw(TCanvas* canvas, const TRect& rect) override;

private:
    friend class TBitmapCanvas;

    TOwnedObject<TBitmapImage> image_;
    std::unique_ptr<TCanvas> canvas_;
    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = clDefault;
};
