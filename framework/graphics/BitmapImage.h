// The pixels of a bitmap: raw rows in the stored pixel format, kept in step with a 32-bit surface.
#pragma once
#include <memory>
#include <vector>
#include "graphics/GdiObjects.h"
#include "graphics/Surface.h"

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

int BitsPerPixel(TPixelFormat format);
// Rows are padded to whole 32-bit words.
int BytesPerRow(TPixelFormat format, int width);
// The colours a new bitmap of format gets (0x00RRGGBB): black and white; the sixteen VGA colours;
// those plus a 6 × 6 × 6 colour cube and 24 greys. Empty above 8 bits.
std::vector<uint32_t> DefaultPalette(TPixelFormat format);

// Drawing goes to the surface and ScanLine to the raw rows; whichever was written last is converted
// to the other when the other is next used. 32-bit formats have no separate rows: the surface is them.
// This is what an HBITMAP points at.
class TBitmapImage : public TGdiObject {
public:
    std::unique_ptr<TBitmapImage> Clone();

    TPixelFormat Format() const { return format_; }
    int Width() const { return surface_.Width(); }
    int Height() const { return surface_.Height(); }
    // Keeps the pixels both sizes share; new pixels are white.
    void SetSize(int width, int height);
    // Converts the pixels; formats of 8 bits and less take their default palette.
    void SetFormat(TPixelFormat format);
    const std::vector<uint32_t>& Palette() const { return palette_; }
    // Replaces the colour table; the indices of the pixels stay.
    void SetPalette(std::vector<uint32_t> palette);
    // Starts over: width × height of format with all rows zero, to be filled through ScanLine.
    void Reset(TPixelFormat format, int width, int height, std::vector<uint32_t> palette);

    // Row y in the stored format, for writing; valid until the pixels are next drawn on.
    uint8_t* ScanLine(int y);
    // Row y in the stored format, for reading only.
    const uint8_t* RawRow(int y);
    // The pixels as a surface, current; for writing, raw rows are rebuilt from it when next asked for.
    TSurface& Pixels(bool forWriting);

private:
    bool Direct() const { return format_ == pfDevice || format_ == pf32bit; }
    void CheckRow(int y) const;
    void SyncSurface();
    void SyncRaw();

    TPixelFormat format_ = pfDevice;
    std::vector<uint32_t> palette_;
    std::vector<uint8_t> raw_;
    TSurface surface_;
    enum class Newer { Neither, Raw, Surface } newer_ = Newer::Neither;
};
