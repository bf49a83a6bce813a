// Raster operations on surfaces: fills, mixes, block copies with stretching, and alpha masks.
#pragma once
#include <cstdint>
#include "core/WinDefs.h"
#include "graphics/Surface.h"

// Ternary raster operations of BitBlt, StretchBlt and PatBlt.
inline constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                       SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6,
                       MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021,
                       PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009,
                       BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;

// Binary mixes of a pen or brush with the destination.
inline constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5,
                     R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11,
                     R2_MERGENOTPEN = 12, R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;

namespace Raster {

// A signed block: negative sizes mirror, the block then lying left of (above) X (Y).
struct TBlock {
    int X = 0, Y = 0, W = 0, H = 0;
};

// Pixels that a copy leaves alone: a colour key, or an opacity byte per source pixel (0 = skip).
struct TSkip {
    const uint32_t* Key = nullptr;
    const uint8_t* Mask = nullptr;
    int MaskStride = 0;
};

uint32_t Rop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest);
uint32_t Rop2(int mix, uint32_t pen, uint32_t dest);

// A run of n pixels of one value, at memory speed. Long runs go to the C library's wide-character
// fill, its memset for 32-bit units with the widest stores the processor has; short ones stay inline,
// where the call would cost more than the stores.
void FillLongRun(uint32_t* d, int n, uint32_t pixel);
inline void FillPixels(uint32_t* d, int n, uint32_t pixel) {
    if (n > 16) return FillLongRun(d, n, pixel);
    for (int i = 0; i < n; ++i) d[i] = pixel;
}

// Mixes pen into n pixels; R2_COPYPEN is a plain fill.
void MixSpan(uint32_t* dest, int n, uint32_t pen, int mix);
// Applies a source-less raster operation (PatBlt) to a rectangle inside the surface.
void PatternRect(TSurface& dest, const TRect& r, uint32_t pattern, DWORD rop);
// Copies from into to with nearest-neighbour scaling, touching only pixels inside clip (which lies
// within dest). Equal sizes copy row by row; the 32-bit SRCCOPY case is a memcpy per row.
void Stretch(TSurface& dest, TBlock to, const TSurface& source, TBlock from, const TRect& clip, DWORD rop,
             uint32_t pattern, const TSkip& skip = {});
// Blends pixel over dest with a w × h coverage mask whose top-left lands on (x, y); clip lies within dest.
void BlendMask(TSurface& dest, int x, int y, const uint8_t* mask, int w, int h, int pitch, uint32_t pixel,
               const TRect& clip);

}  // namespace Raster
