// TBitmap and the canvas that draws into it.
#include "graphics/Bitmap.h"

#include "core/Resources.h"
#include "graphics/BmpFormat.h"
#include "graphics/Png.h"

// Draws into the bitmap's pixel store and reports each change as a change of the bitmap.
class TBitmapCanvas : public TCanvas {
public:
    // Keeps a non-owning pointer back to the bitmap. The bitmap owns the canvas through canvas_,
    // so the canvas never outlives it.
    explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}

protected:
    // The bitmap's pixel store exists even at zero size, so the canvas always has a target.
    bool HasTarget() const override { return true; }
    // Asking for writing marks the surface as newer. ScanLine and saving then re-encode the raw
    // rows from it on their next use.
    TSurface& Target(bool forWriting) override { return bitmap_->image_->Pixels(forWriting); }
    // The canvas's own change handling runs first, then the bitmap reports the drawing as a change
    // of its own.
    void Changed() override {
        TCanvas::Changed();
        bitmap_->Changed();
    }

private:
    TBitmap* bitmap_;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

// A source that is not a bitmap goes to TGraphic::Assign. A null source gives a fresh empty image,
// and assigning the bitmap to itself returns early.
void TBitmap::Assign(TPersistent* source) {
    auto* bitmap = dynamic_cast<TBitmap*>(source);
    if (source && !bitmap) return TGraphic::Assign(source);
    if (bitmap == this) return;
    // The source's pixels are cloned, so later drawing on either bitmap leaves the other
    // untouched.
    image_.Reset(bitmap ? bitmap->image_->Clone() : std::make_unique<TBitmapImage>());
    if (bitmap) {
        transparentMode_ = bitmap->transparentMode_;
        transparentColor_ = bitmap->transparentColor_;
        TGraphic::SetTransparent(bitmap->Transparent());
    }
    Changed();
}

// An unchanged size returns early and reports no change.
void TBitmap::SetSize(int width, int height) {
    if (width == Width() && height == Height()) return;
    image_->SetSize(width, height);
    Changed();
}

// The canvas is created on first use and then kept for the bitmap's lifetime.
TCanvas* TBitmap::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(this);
    return canvas_.get();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == PixelFormat()) return;
    image_->SetFormat(format);
    Changed();
}

uint8_t* TBitmap::ScanLine(int row) { return image_->ScanLine(row); }

std::vector<TColor> TBitmap::Palette() const {
    std::vector<TColor> colors;
    for (uint32_t pixel : image_->Palette()) colors.push_back(PixelToColor(pixel));
    return colors;
}

void TBitmap::SetPalette(const std::vector<TColor>& colors) {
    std::vector<uint32_t> pixels;
    // Each colour is resolved to RGB with ColorToRGB before it becomes a stored pixel value.
    for (TColor c : colors) pixels.push_back(ColorToPixel(ColorToRGB(c)));
    image_->SetPalette(std::move(pixels));
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
    if (mode == transparentMode_) return;
    transparentMode_ = mode;
    // Switching back to automatic forgets any fixed colour.
    if (mode == tmAuto) transparentColor_ = clDefault;
    Changed();
}

TColor TBitmap::TransparentColor() {
    if (transparentMode_ == tmFixed) return transparentColor_;
    if (Empty()) return clDefault;
    // Automatic mode uses the bottom-left pixel, at x 0 and row Height() - 1.
    return PixelToColor(Surface().Pixel(0, Height() - 1));
}

void TBitmap::SetTransparentColor(TColor color) {
    transparentColor_ = color;
    // clDefault means automatic mode, and any other colour fixes the transparent colour.
    transparentMode_ = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetHandle(HBITMAP handle) {
    // A change is reported only when Take accepts the handle.
    if (image_.Take(handle)) Changed();
}

HBITMAP TBitmap::ReleaseHandle() {
    HBITMAP handle = image_.Release();
    Changed();
    return handle;
}

// The first eight bytes are read to look for a PNG signature, then the stream is rewound so either
// decoder starts at the same position. A stream holding one to seven bytes goes to the BMP reader.
// An empty stream leaves the new image empty.
void TBitmap::LoadFromStream(TStream* stream) {
    auto image = std::make_unique<TBitmapImage>();
    int64_t start = stream->Position();
    uint8_t signature[8] = {};
    int32_t got = stream->Read(signature, sizeof signature);
    stream->SetPosition(start);
    if (got == sizeof signature && IsPngSignature(signature)) {
        TSurface pixels = ReadPng(*stream);
        // The PNG decodes to a 32-bit surface, which replaces the pixels of a 24-bit image.
        // Pixels(true) marks the surface as newer, so the raw rows are encoded from it when first
        // asked for.
        image->Reset(pf24bit, pixels.Width(), pixels.Height(), {});
        image->Pixels(true) = std::move(pixels);
    } else if (got > 0) {
        ReadBmp(*stream, *image);
    }
    // The old image is replaced only after decoding returns, so an exception from a decoder leaves
    // the bitmap as it was.
    image_.Reset(std::move(image));
    Changed();
}

void TBitmap::SaveToStream(TStream* stream) {
    // An empty bitmap writes no bytes, and LoadFromStream reads that back as an empty bitmap.
    if (!Empty()) WriteBmp(*stream, *image_);
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const String& name) {
    TResourceStream stream(instance, name, RT_BITMAP);
    LoadFromStream(&stream);
}

void TBitmap::ReadData(TStream* stream) {
    int32_t size = 0;
    // A four-byte length prefix, copied straight into the int in host byte order.
    stream->ReadBuffer(&size, 4);
    // The end is computed before decoding, so the outer stream always continues right after the
    // block, even if the decoder reads less than the block holds.
    int64_t end = stream->Position() + size;
    TMemoryStream data;
    // A zero or negative size copies nothing, which yields an empty bitmap.
    if (size > 0) data.CopyFrom(stream, size);
    data.SetPosition(0);
    LoadFromStream(&data);
    stream->SetPosition(end);
}

void TBitmap::WriteData(TStream* stream) {
    TMemoryStream data;
    SaveToStream(&data);
    // The size is taken after saving, so the prefix matches the bytes written after it.
    auto size = int32_t(data.Size());
    stream->WriteBuffer(&size, 4);
    if (size > 0) stream->WriteBuffer(data.Memory(), size);
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
    const TSurface& pixels = Surface();
    Raster::TSkip skip;
    uint32_t key = 0;
    // With transparency on, source pixels equal to the transparent colour's pixel value are
    // skipped. Otherwise skip.Key stays unset and every pixel is copied.
    if (Transparent()) {
        key = ColorToPixel(ColorToRGB(TransparentColor()));
        skip.Key = &key;
    }
    canvas->DrawSurface(rect, pixels, pixels.Bounds(), canvas->CopyMode(), skip);
}
