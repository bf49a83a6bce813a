// The 32-bit pixel surface.
#include "graphics/Surface.h"

#include <algorithm>
#include <cstring>
#include "core/SysUtils.h"

TSurface::TSurface(int width, int height, uint32_t fill) { SetSize(width, height, fill); }

// Keeps the caller's pointer without copying its pixels, so pixels_ differs from storage_.data();
// the other members use that difference to tell a view from an owning surface.
TSurface::TSurface(uint32_t* pixels, int width, int height, int stride)
    : pixels_(pixels), width_(width), height_(height), stride_(stride) {}

TSurface::TSurface(const TSurface& other) { CopyFrom(other); }

TSurface& TSurface::operator=(const TSurface& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

// The members start at their defaults, so the move assignment below sees an empty surface to
// replace.
TSurface::TSurface(TSurface&& other) noexcept { *this = std::move(other); }

TSurface& TSurface::operator=(TSurface&& other) noexcept {
    if (this == &other) return *this;
    // Decided before storage_ is moved: a moved vector hands over its buffer, so an owning
    // source's pixels stay valid under their new owner, while a view's pointer passes on as it
    // stands.
    bool owned = other.pixels_ == other.storage_.data();
    storage_ = std::move(other.storage_);
    pixels_ = owned ? storage_.data() : other.pixels_;
    width_ = other.width_, height_ = other.height_, stride_ = other.stride_;
    other.pixels_ = nullptr;
    other.width_ = other.height_ = other.stride_ = 0;
    return *this;
}

void TSurface::CopyFrom(const TSurface& other) {
    storage_.resize(size_t(other.width_) * size_t(other.height_));
    pixels_ = storage_.data();
    width_ = other.width_, height_ = other.height_, stride_ = other.width_;
    // Copied row by row because the source's stride may exceed its width; the copy is packed, with
    // stride equal to width.
    for (int y = 0; y < height_; ++y) std::memcpy(Row(y), other.Row(y), size_t(width_) * 4);
}

void TSurface::SetSize(int width, int height, uint32_t fill) {
    if (pixels_ && pixels_ != storage_.data()) throw EInvalidOperation("A surface view cannot be resized");
    width = std::max(width, 0), height = std::max(height, 0);
    // An unchanged size keeps every pixel as it is; fill is not applied.
    if (width == width_ && height == height_) return;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), fill);
    int keepW = std::min(width, width_), keepH = std::min(height, height_);
    // Only the overlap is copied: growing 4×2 to 6×3 keeps the old 4×2 block at the top left and
    // fills the rest.
    for (int y = 0; y < keepH; ++y) std::memcpy(&pixels[size_t(y) * size_t(width)], Row(y), size_t(keepW) * 4);
    storage_ = std::move(pixels);
    pixels_ = storage_.data();
    width_ = width, height_ = height, stride_ = width;
}

void TSurface::Fill(uint32_t pixel) {
    for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, pixel);
}
