// The device-independent bitmap format: files and the bare form that resources and icons carry.
#pragma once
#include <vector>
#include "core/Classes.h"
#include "graphics/BitmapImage.h"

// The header and colour table of a bitmap, as read.
struct TDibInfo {
    int Width = 0, Height = 0;  // Height positive; TopDown says which way the rows run
    bool TopDown = false;
    int Bits = 0;
    uint32_t Compression = 0;
    std::vector<uint32_t> Palette;  // 0x00RRGGBB
    uint32_t Masks[3] = {0, 0, 0};  // red, green, blue of 16- and 32-bit pixels
};

inline constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

// Reads a bitmap file from the stream's position, or a bare one (header, colours, pixels) as bitmap
// resources hold it. Anything malformed raises EInvalidGraphic.
void ReadBmp(TStream& stream, TBitmapImage& image);
// Reads a bare header and colour table; the stream is left where the pixels start.
TDibInfo ReadDibInfo(TStream& stream);
// Reads the pixels that info describes into image, in the pixel format they are stored in.
void ReadDibPixels(TStream& stream, const TDibInfo& info, TBitmapImage& image);
// Writes a bottom-up file in the image's own format (device bitmaps as 32 bits a pixel).
void WriteBmp(TStream& stream, TBitmapImage& image);
