// A 32-bit pixel surface: the backing store of bitmaps, windows and the screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "core/Types.h"

// Pixels are 0x00RRGGBB, rows top to bottom; the stride counts pixels, not bytes.
class TSurface {
public:
    TSurface() = default;
    TSurface(int width, int height, uint32_t fill = 0);
    // A view of pixels owned elsewhere, such as a window system's buffer; it cannot be resized.
    TSurface(uint32_t* pixels, int width, int height, int stride);
    // Copies always own their pixels, also when copied from a view.
    TSurface(const TSurface& other);
    TSurface& operator=(const TSurface& other);
    TSurface(TSurface&& other) noexcept;
    TSurface& operator=(TSurface&& other) noexcept;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    TRect Bounds() const { return {0, 0, width_, height_}; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    uint32_t* Row(int y) { return pixels_ + ptrdiff_t(y) * stride_; }
    const uint32_t* Row(int y) const { return pixels_ + ptrdiff_t(y) * stride_; }
    uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, uint32_t pixel) { Row(y)[x] = pixel; }

    // Keeps the pixels both sizes share (top left) and fills the new area.
    void SetSize(int width, int height, uint32_t fill);
    void Fill(uint32_t pixel);

private:
    void CopyFrom(const TSurface& other);

    std::vector<uint32_t> storage_;
    uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, stride_ = 0;
};
