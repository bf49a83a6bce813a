// The bitmap pixel store and the conversion of rows between stored formats and 32-bit pixels.
#include "graphics/BitmapImage.h"

#include <cstring>
#include <unordered_map>
#include "core/SysUtils.h"

namespace {

// Widens 5 bits to 8 by repeating the top bits in the low bits, so 0 stays 0 and 31 gives 248 | 7
// = 255.
uint32_t Expand5(uint32_t v) { return v << 3 | v >> 2; }
// Widens 6 bits to 8 in the same way: 63 gives 252 | 3 = 255.
uint32_t Expand6(uint32_t v) { return v << 2 | v >> 4; }

// The palette entry closest to a colour, remembered per colour since pictures repeat their colours.
class NearestColor {
public:
    // Holds a reference to the palette, so the palette must outlive the object and stay unchanged
    // while it is used.
    explicit NearestColor(const std::vector<uint32_t>& palette) : palette_(palette) {}

    // Picks the entry with the smallest squared RGB distance, and ties go to the lower index. For
    // 0x7F7F7F against the VGA colours, 0x808080 wins at distance 3. An empty palette gives index
    // 0.
    uint8_t operator()(uint32_t pixel) {
        auto it = cache_.find(pixel);
        if (it != cache_.end()) return it->second;
        uint8_t best = 0;
        int bestDistance = INT32_MAX;
        for (size_t i = 0; i < palette_.size(); ++i) {
            int dr = int(pixel >> 16 & 0xFF) - int(palette_[i] >> 16 & 0xFF);
            int dg = int(pixel >> 8 & 0xFF) - int(palette_[i] >> 8 & 0xFF);
            int db = int(pixel & 0xFF) - int(palette_[i] & 0xFF);
            int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) best = uint8_t(i), bestDistance = distance;
        }
        // Results are cached per pixel value, so each distinct colour is searched only once in a
        // conversion.
        return cache_[pixel] = best;
    }

private:
    const std::vector<uint32_t>& palette_;
    std::unordered_map<uint32_t, uint8_t> cache_;
};

void DecodeRow(TPixelFormat format, const uint8_t* raw, const std::vector<uint32_t>& palette, uint32_t* out,
               int width) {
    // An index past the end of the palette decodes as black (0) instead of reading beyond it.
    auto color = [&](unsigned index) { return index < palette.size() ? palette[index] : 0u; };
    for (int x = 0; x < width; ++x) {
        switch (format) {
            // 1-bit pixels are packed most significant bit first: pixel x is bit 7 - x % 8 of byte
            // x / 8. For example, x = 10 reads bit 5 of byte 1.
            case pf1bit: out[x] = color(raw[x >> 3] >> (7 - (x & 7)) & 1); break;
            // For 4-bit pixels, even x sits in the high nibble and odd x in the low nibble.
            case pf4bit: out[x] = color(x & 1 ? raw[x >> 1] & 0xF : raw[x >> 1] >> 4); break;
            case pf8bit: out[x] = color(raw[x]); break;
            case pf15bit: {
                // Two little-endian bytes in 5:5:5 layout, with red in bits 10 to 14.
                uint32_t v = raw[2 * x] | uint32_t(raw[2 * x + 1]) << 8;
                out[x] = Expand5(v >> 10 & 31) << 16 | Expand5(v >> 5 & 31) << 8 | Expand5(v & 31);
                break;
            }
            case pf16bit: {
                uint32_t v = raw[2 * x] | uint32_t(raw[2 * x + 1]) << 8;
                // 5:6:5 layout: red in the top five bits and six bits of green.
                out[x] = Expand5(v >> 11 & 31) << 16 | Expand6(v >> 5 & 63) << 8 | Expand5(v & 31);
                break;
            }
            // Only 24-bit rows reach this case. Each pixel is stored as bytes B, G, R.
            default: out[x] = uint32_t(raw[3 * x + 2]) << 16 | uint32_t(raw[3 * x + 1]) << 8 | raw[3 * x];
        }
    }
}

void EncodeRow(TPixelFormat format, const uint32_t* in, NearestColor& nearest, uint8_t* raw, int width) {
    int bits = BitsPerPixel(format);
    // Packed formats OR their indices into bytes, so the row's used bytes are zeroed first. For
    // example, 10 pixels at 4 bits clear (40 + 7) / 8 = 5 bytes.
    if (bits < 8) std::memset(raw, 0, size_t((width * bits + 7) / 8));
    for (int x = 0; x < width; ++x) {
        // The top byte of the 32-bit pixel is ignored, and only R, G and B are stored.
        uint32_t p = in[x], r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        switch (format) {
            case pf1bit: raw[x >> 3] |= uint8_t(nearest(p) << (7 - (x & 7))); break;
            case pf4bit: raw[x >> 1] |= uint8_t(x & 1 ? nearest(p) : nearest(p) << 4); break;
            case pf8bit: raw[x] = nearest(p); break;
            case pf15bit:
            case pf16bit: {
                // Low bits of each channel are dropped. White 0xFFFFFF becomes 0x7FFF in 15-bit
                // and 0xFFFF in 16-bit.
                uint32_t v = format == pf15bit ? (r >> 3) << 10 | (g >> 3) << 5 | b >> 3
                                               : (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
                raw[2 * x] = uint8_t(v), raw[2 * x + 1] = uint8_t(v >> 8);
                break;
            }
            default: raw[3 * x] = uint8_t(b), raw[3 * x + 1] = uint8_t(g), raw[3 * x + 2] = uint8_t(r);
        }
    }
}

}  // namespace

int BitsPerPixel(TPixelFormat format) {
    // The table is indexed in TPixelFormat order: pfDevice and pfCustom count as 32 bits, and
    // pf15bit as 16.
    static constexpr int bits[] = {32, 1, 4, 8, 16, 16, 24, 32, 32};
    return bits[format];
}

// Bits are rounded up to whole 32-bit words. A width of 10 at 24 bits is 240 bits, which rounds to
// 8 words, or 32 bytes.
int BytesPerRow(TPixelFormat format, int width) { return (width * BitsPerPixel(format) + 31) / 32 * 4; }

std::vector<uint32_t> DefaultPalette(TPixelFormat format) {
    static const std::vector<uint32_t> vga{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                           0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                           0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    switch (BitsPerPixel(format)) {
        case 1: return {0x000000, 0xFFFFFF};
        case 4: return vga;
        case 8: {
            std::vector<uint32_t> palette = vga;
            // Six levels per channel (0, 51, …, 255) give 216 colours. With the 16 VGA colours and
            // 24 greys, the palette has 256 entries.
            for (uint32_t r = 0; r < 6; ++r)
                for (uint32_t g = 0; g < 6; ++g)
                    for (uint32_t b = 0; b < 6; ++b) palette.push_back(r * 51 << 16 | g * 51 << 8 | b * 51);
            // The greys run 8, 18, …, 238 in each channel.
            for (uint32_t i = 0; i < 24; ++i) palette.push_back((8 + 10 * i) * 0x010101);
            return palette;
        }
        default: return {};
    }
}

// All state is copied, including newer_, so the copy keeps any conversion still pending.
std::unique_ptr<TBitmapImage> TBitmapImage::Clone() {
    auto copy = std::make_unique<TBitmapImage>();
    copy->format_ = format_;
    copy->palette_ = palette_;
    copy->raw_ = raw_;
    copy->surface_ = surface_;
    copy->newer_ = newer_;
    return copy;
}

void TBitmapImage::SetSize(int width, int height) {
    // The surface is brought up to date first, because resizing works on the surface and the raw
    // rows are rebuilt from it.
    SyncSurface();
    surface_.SetSize(width, height, 0xFFFFFF);
    if (Direct()) return;
    // Raw rows are recreated, zeroed, at the new size and marked older than the surface. They are
    // encoded from it on their next use.
    raw_.assign(size_t(BytesPerRow(format_, Width())) * size_t(Height()), 0);
    newer_ = Newer::Surface;
}

void TBitmapImage::SetFormat(TPixelFormat format) {
    if (format == format_) return;
    if (format == pfCustom) throw EInvalidGraphic("Invalid pixel format");
    // The pixels are captured in the surface while format_ still names the old format, since
    // decoding depends on it.
    SyncSurface();
    format_ = format;
    palette_ = DefaultPalette(format);
    newer_ = Newer::Neither;
    // Direct formats keep their pixels only in the surface, so no raw rows are needed.
    if (Direct()) {
        raw_.clear();
        return;
    }
    raw_.assign(size_t(BytesPerRow(format_, Width())) * size_t(Height()), 0);
    newer_ = Newer::Surface;
    // The surface is encoded into the new format and then decoded back. For example, converting to
    // 1 bit leaves only black and white on the surface.
    SyncRaw();
    // The surface now shows only what the format can hold.
    newer_ = Newer::Raw;
    SyncSurface();
}

void TBitmapImage::SetPalette(std::vector<uint32_t> palette) {
    int bits = BitsPerPixel(format_);
    // Formats above 8 bits have no colour table, so the call does nothing for them.
    if (bits > 8) return;
    // Pending drawing is encoded against the old palette first, so the indices that are kept are
    // the ones the pixels had.
    SyncRaw();
    // Entries beyond 2^bits are dropped, so 300 colours given to an 8-bit image keep the first
    // 256.
    if (palette.size() > size_t(1) << bits) palette.resize(size_t(1) << bits);
    palette_ = std::move(palette);
    // Marking the raw rows as newer makes the next surface read decode the pixels with the new
    // colours.
    newer_ = Newer::Raw;
}

void TBitmapImage::Reset(TPixelFormat format, int width, int height, std::vector<uint32_t> palette) {
    format_ = format;
    palette_ = std::move(palette);
    surface_ = TSurface(width, height, 0);
    // Direct formats get no raw rows. Other formats start with zeroed rows, meant to be filled
    // through ScanLine.
    raw_.assign(Direct() ? 0 : size_t(BytesPerRow(format, width)) * size_t(height), 0);
    // The raw rows count as newer, so the first surface read decodes whatever was written through
    // ScanLine.
    newer_ = Direct() ? Newer::Neither : Newer::Raw;
}

void TBitmapImage::CheckRow(int y) const {
    if (y < 0 || y >= Height()) throw EInvalidGraphic("Scan line index out of range");
}

// Direct formats return the surface row itself, four bytes per pixel. Other formats sync the raw
// rows and mark them newer, since the caller may write.
uint8_t* TBitmapImage::ScanLine(int y) {
    CheckRow(y);
    if (Direct()) return reinterpret_cast<uint8_t*>(surface_.Row(y));
    SyncRaw();
    newer_ = Newer::Raw;
    return &raw_[size_t(y) * size_t(BytesPerRow(format_, Width()))];
}

// Unlike ScanLine, this leaves newer_ alone, so reading does not force a later decode.
const uint8_t* TBitmapImage::RawRow(int y) {
    CheckRow(y);
    if (Direct()) return reinterpret_cast<const uint8_t*>(surface_.Row(y));
    SyncRaw();
    return &raw_[size_t(y) * size_t(BytesPerRow(format_, Width()))];
}

// A read leaves the state as it is. A write marks the surface newer, so ScanLine and RawRow
// re-encode from it.
TSurface& TBitmapImage::Pixels(bool forWriting) {
    if (Direct()) return surface_;
    SyncSurface();
    if (forWriting) newer_ = Newer::Surface;
    return surface_;
}

// Decodes every row, but only when the raw rows hold changes the surface lacks.
void TBitmapImage::SyncSurface() {
    if (newer_ != Newer::Raw) return;
    size_t stride = size_t(BytesPerRow(format_, Width()));
    for (int y = 0; y < Height(); ++y) DecodeRow(format_, &raw_[size_t(y) * stride], palette_, surface_.Row(y), Width());
    newer_ = Newer::Neither;
}

void TBitmapImage::SyncRaw() {
    if (newer_ != Newer::Surface) return;
    size_t stride = size_t(BytesPerRow(format_, Width()));
    // One NearestColor serves the whole image, so its cache covers every row.
    NearestColor nearest(palette_);
    for (int y = 0; y < Height(); ++y) EncodeRow(format_, surface_.Row(y), nearest, &raw_[size_t(y) * stride], Width());
    newer_ = Newer::Neither;
}
