// Pixel loops: raster operations, block copies and alpha-mask blending.
#include "graphics/Raster.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace Raster {

namespace {

constexpr uint32_t rgbMask = 0x00FFFFFF;

void Normalize(TBlock& b, bool& mirrored) {
    if (b.W < 0) b.X += b.W, b.W = -b.W, mirrored = !mirrored;
}

void NormalizeRows(TBlock& b, bool& mirrored) {
    if (b.H < 0) b.Y += b.H, b.H = -b.H, mirrored = !mirrored;
}

// Nearest-neighbour samples of destination indexes i, i + 1, … of n from a source run of m, sampling
// pixel centres: source index floor((2i + 1) m / 2n). One division to start, none per step.
class TSampler {
public:
    TSampler(int i, int n, int m, bool mirrored)
        : den_(2 * int64_t(n)), rem_(int64_t(2 * i + 1) * m), whole_(m / n), part_(2 * int64_t(m % n)),
          last_(m - 1), mirrored_(mirrored) {
        j_ = int(rem_ / den_), rem_ %= den_;
    }
    int operator*() const { return mirrored_ ? last_ - j_ : j_; }
    void Next() {
        j_ += whole_, rem_ += part_;
        if (rem_ >= den_) rem_ -= den_, ++j_;
    }

private:
    int64_t den_, rem_;
    int whole_;
    int64_t part_;
    int last_, j_ = 0;
    bool mirrored_;
};

// Source and destination rows never overlap: copies within one surface go through a separate block.
void RopRow(uint32_t* __restrict d, const uint32_t* __restrict s, int n, DWORD rop, uint32_t pattern) {
    switch (rop) {
        case SRCCOPY: std::memcpy(d, s, size_t(n) * 4); break;
        case SRCAND: for (int i = 0; i < n; ++i) d[i] &= s[i]; break;
        case SRCPAINT: for (int i = 0; i < n; ++i) d[i] |= s[i]; break;
        case SRCINVERT: for (int i = 0; i < n; ++i) d[i] ^= s[i]; break;
        case NOTSRCCOPY: for (int i = 0; i < n; ++i) d[i] = ~s[i] & rgbMask; break;
        default: for (int i = 0; i < n; ++i) d[i] = Rop3(rop, pattern, s[i], d[i]);
    }
}

bool Skipped(const TSkip& skip, uint32_t pixel, int sx, int sy) {
    if (skip.Mask && !skip.Mask[ptrdiff_t(sy) * skip.MaskStride + sx]) return true;
    return skip.Key && (pixel & rgbMask) == (*skip.Key & rgbMask);
}

// A copy at 1:1 without flipping or skipping: whole rows, or one block when both surfaces lay out the
// rows alike and the area spans them.
void CopyBlock(TSurface& dest, TBlock to, const TSurface& source, TBlock from, TRect area, DWORD rop,
               uint32_t pattern) {
    int dx = from.X - to.X, dy = from.Y - to.Y;
    area = IntersectRect(area, OffsetRect(source.Bounds(), -dx, -dy));
    if (area.IsEmpty()) return;
    int n = area.Width();
    uint32_t* d = dest.Row(area.Top) + area.Left;
    const uint32_t* s = source.Row(area.Top + dy) + area.Left + dx;
    if (rop == SRCCOPY && dest.Stride() == n && source.Stride() == n)
        return (void)std::memcpy(d, s, size_t(n) * size_t(area.Height()) * 4);
    for (int y = area.Top; y < area.Bottom; ++y, d += dest.Stride(), s += source.Stride()) RopRow(d, s, n, rop, pattern);
}

// The copy proper: blocks normalised, source distinct from dest.
void StretchBlocks(TSurface& dest, TBlock to, const TSurface& source, TBlock from, bool flipX, bool flipY,
                   TRect area, DWORD rop, uint32_t pattern, const TSkip& skip) {
    std::vector<int> cols;
    cols.reserve(size_t(area.Width()));
    TSampler col(area.Left - to.X, to.W, from.W, flipX);
    for (int x = area.Left; x < area.Right; ++x, col.Next()) cols.push_back(from.X + *col);
    // The mapping is monotonic, so source columns outside the source are a prefix and a suffix.
    size_t first = 0, last = cols.size();
    while (first < last && (cols[first] < 0 || cols[first] >= source.Width())) ++first;
    while (last > first && (cols[last - 1] < 0 || cols[last - 1] >= source.Width())) --last;
    if (first == last) return;
    int left = area.Left + int(first), n = int(last - first);
    bool contiguous = !flipX && to.W == from.W;
    bool plain = !skip.Key && !skip.Mask;
    std::vector<uint32_t> gathered(contiguous ? 0 : size_t(n));
    int prevSy = -1;
    const uint32_t* prevRow = nullptr;
    TSampler row(area.Top - to.Y, to.H, from.H, flipY);
    for (int y = area.Top; y < area.Bottom; ++y, row.Next()) {
        int sy = from.Y + *row;
        if (sy < 0 || sy >= source.Height()) continue;
        uint32_t* d = dest.Row(y) + left;
        const uint32_t* srow = source.Row(sy);
        if (!plain) {
            for (int k = 0; k < n; ++k) {
                int sx = cols[first + size_t(k)];
                if (!Skipped(skip, srow[sx], sx, sy)) d[k] = Rop3(rop, pattern, srow[sx], d[k]);
            }
            continue;
        }
        if (rop == SRCCOPY && sy == prevSy) {
            std::memcpy(d, prevRow, size_t(n) * 4);
        } else if (contiguous) {
            RopRow(d, srow + cols[first], n, rop, pattern);
        } else if (rop == SRCCOPY) {
            for (int k = 0; k < n; ++k) d[k] = srow[cols[first + size_t(k)]];
        } else {
            for (int k = 0; k < n; ++k) gathered[size_t(k)] = srow[cols[first + size_t(k)]];
            RopRow(d, gathered.data(), n, rop, pattern);
        }
        prevSy = sy, prevRow = d;
    }
}

}  // namespace

static_assert(sizeof(wchar_t) == sizeof(uint32_t));
void FillLongRun(uint32_t* d, int n, uint32_t pixel) {
    std::wmemset(reinterpret_cast<wchar_t*>(d), wchar_t(pixel), size_t(n));
}

uint32_t Rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
    // The operation's code byte is its truth table over (pattern, source, dest) bits.
    unsigned code = (rop >> 16) & 0xFF;
    uint32_t result = 0;
    for (unsigned m = 0; m < 8; ++m)
        if (code >> m & 1) result |= (m & 4 ? p : ~p) & (m & 2 ? s : ~s) & (m & 1 ? d : ~d);
    return result & rgbMask;
}

uint32_t Rop2(int mix, uint32_t pen, uint32_t d) {
    unsigned table = unsigned(mix - 1);
    uint32_t result = (table & 1 ? ~pen & ~d : 0) | (table & 2 ? ~pen & d : 0) | (table & 4 ? pen & ~d : 0) |
                      (table & 8 ? pen & d : 0);
    return result & rgbMask;
}

void MixSpan(uint32_t* dest, int n, uint32_t pen, int mix) {
    if (mix == R2_COPYPEN) FillPixels(dest, n, pen);
    else if (mix != R2_NOP)
        for (int i = 0; i < n; ++i) dest[i] = Rop2(mix, pen, dest[i]);
}

void PatternRect(TSurface& dest, const TRect& r, uint32_t pattern, DWORD rop) {
    for (int y = r.Top; y < r.Bottom; ++y) {
        uint32_t* d = dest.Row(y) + r.Left;
        int n = r.Width();
        switch (rop) {
            case PATCOPY: FillPixels(d, n, pattern); break;
            case BLACKNESS: FillPixels(d, n, 0u); break;
            case WHITENESS: FillPixels(d, n, rgbMask); break;
            case DSTINVERT: for (int i = 0; i < n; ++i) d[i] ^= rgbMask; break;
            default: for (int i = 0; i < n; ++i) d[i] = Rop3(rop, pattern, 0, d[i]);
        }
    }
}

void Stretch(TSurface& dest, TBlock to, const TSurface& source, TBlock from, const TRect& clip, DWORD rop,
             uint32_t pattern, const TSkip& skip) {
    bool flipX = false, flipY = false;
    Normalize(to, flipX), Normalize(from, flipX);
    NormalizeRows(to, flipY), NormalizeRows(from, flipY);
    if (to.W == 0 || to.H == 0 || from.W == 0 || from.H == 0) return;
    TRect area = IntersectRect(clip, {to.X, to.Y, to.X + to.W, to.Y + to.H});
    if (area.IsEmpty()) return;
    bool plain = !flipX && !flipY && !skip.Key && !skip.Mask && to.W == from.W && to.H == from.H;
    if (&dest != &source && plain) return CopyBlock(dest, to, source, from, area, rop, pattern);
    if (&dest != &source) return StretchBlocks(dest, to, source, from, flipX, flipY, area, rop, pattern, skip);
    // Copying within one surface: take the source block aside first so overlapping moves stay whole.
    TSurface block(from.W, from.H);
    TRect inside = IntersectRect(source.Bounds(), {from.X, from.Y, from.X + from.W, from.Y + from.H});
    for (int y = inside.Top; y < inside.Bottom; ++y)
        std::memcpy(block.Row(y - from.Y) + (inside.Left - from.X), source.Row(y) + inside.Left,
                    size_t(inside.Width()) * 4);
    TSkip shifted = skip;
    if (skip.Mask) shifted.Mask = skip.Mask + ptrdiff_t(from.Y) * skip.MaskStride + from.X;
    StretchBlocks(dest, to, block, {0, 0, from.W, from.H}, flipX, flipY, area, rop, pattern, shifted);
}

void BlendMask(TSurface& dest, int x, int y, const uint8_t* mask, int w, int h, int pitch, uint32_t pixel,
               const TRect& clip) {
    TRect area = IntersectRect(clip, {x, y, x + w, y + h});
    // The three channels side by side in 16-bit lanes of one word, blended by one multiply each;
    // (v + 1 + (v >> 8)) >> 8 is v / 255 exactly for every sum a blend makes (at most 255 × 255 + 127).
    constexpr uint64_t lanes = 0x0000'0001'0001'0001, low = 0x0000'00FF'00FF'00FF;
    auto spread = [](uint32_t p) { return uint64_t(p & 0xFF0000) << 16 | uint64_t(p & 0xFF00) << 8 | (p & 0xFF); };
    const uint64_t fg = spread(pixel);
    int n = area.Width();
    for (int row = area.Top; row < area.Bottom; ++row) {
        const uint8_t* m = mask + ptrdiff_t(row - y) * pitch + (area.Left - x);
        uint32_t* d = dest.Row(row) + area.Left;
        int i = 0;
        while (i < n) {
            // Glyph masks are mostly empty or solid: whole runs of eight are skipped or filled at once.
            if (i + 8 <= n) {
                uint64_t run;
                std::memcpy(&run, m + i, 8);
                if (run == 0) {
                    i += 8;
                    continue;
                }
                if (run == ~uint64_t(0)) {
                    std::fill_n(d + i, 8, pixel);
                    i += 8;
                    continue;
                }
            }
            int end = std::min(n, i + 8);
            for (; i < end; ++i) {
                uint32_t a = m[i];
                if (a == 0) continue;
                if (a == 255) {
                    d[i] = pixel;
                    continue;
                }
                uint64_t v = fg * a + spread(d[i]) * (255 - a) + 127 * lanes;
                uint64_t q = (v + lanes + (v >> 8 & low)) >> 8 & low;
                d[i] = uint32_t(q >> 16 & 0xFF0000) | uint32_t(q >> 8 & 0xFF00) | uint32_t(q & 0xFF);
            }
        }
    }
}

}  // namespace Raster
