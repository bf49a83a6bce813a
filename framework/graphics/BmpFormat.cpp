// Reading and writing device-independent bitmaps.
#include "graphics/BmpFormat.h"

#include <cstring>
#include "core/SysUtils.h"

namespace {

constexpr const char* invalidBitmap = "Bitmap image is not valid";
// Limits that keep a hostile header from asking for gigabytes.
constexpr int maxSide = 32768;
// 2^26 is 67,108,864 pixels, which is 256 MB as a 32-bit surface.
constexpr int64_t maxPixels = int64_t(1) << 26;

// Every format error ends here, so callers see a single exception type and message.
[[noreturn]] void Invalid() { throw EInvalidGraphic(invalidBitmap); }

uint32_t Read8(TStream& s) {
    uint8_t v;
    s.ReadBuffer(&v, 1);
    return v;
}
uint32_t Read16(TStream& s) { return Read8(s) | Read8(s) << 8; }
uint32_t Read32(TStream& s) { return Read16(s) | Read16(s) << 16; }

// Negative counts and skips past the end of the stream are rejected before seeking.
void Skip(TStream& s, int64_t count) {
    if (count < 0 || s.Position() + count > s.Size()) Invalid();
    s.Seek(count, soFromCurrent);
}

// Each entry is B, G, R, plus a reserved fourth byte when entrySize is 4 (none for 3). Colours
// come back as 0x00RRGGBB.
std::vector<uint32_t> ReadColors(TStream& s, uint32_t count, int entrySize) {
    std::vector<uint32_t> colors;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t b = Read8(s), g = Read8(s), r = Read8(s);
        if (entrySize == 4) Read8(s);
        colors.push_back(r << 16 | g << 8 | b);
    }
    return colors;
}

// One run of set bits: a channel read through a mask with gaps would come out above 255.
bool ContiguousMask(uint32_t mask) {
    // A zero mask has no set bit to count, so it is rejected before __builtin_ctz.
    if (!mask) return false;
    // Shifting the mask down to bit 0 makes a single run equal 2^n - 1, and adding 1 then shares
    // no bit with it. For example, 0x07E0 becomes 0x3F and 0x3F & 0x40 = 0, while 0x5 & 0x6 = 4
    // fails.
    uint32_t run = mask >> __builtin_ctz(mask);
    return (run & (run + 1)) == 0;
}

void CheckInfo(const TDibInfo& info) {
    // Both sides must lie in 1..32768 and their product must not exceed 2^26. So 32768 × 32768
    // passes the side test but fails the pixel limit.
    if (info.Width <= 0 || info.Height <= 0 || info.Width > maxSide || info.Height > maxSide ||
        int64_t(info.Width) * info.Height > maxPixels)
        Invalid();
    bool ok = false;
    // Only combinations that the readers below handle pass. An unknown compression value leaves ok
    // false.
    switch (info.Compression) {
        case BI_RGB: ok = info.Bits == 1 || info.Bits == 4 || info.Bits == 8 || info.Bits == 16 || info.Bits == 24 ||
                          info.Bits == 32;
            break;
        case BI_RLE8: ok = info.Bits == 8; break;
        case BI_RLE4: ok = info.Bits == 4; break;
        // Each bitfield mask must be one run of bits for Channel to scale it.
        case BI_BITFIELDS: ok = (info.Bits == 16 || info.Bits == 32) && ContiguousMask(info.Masks[0]) &&
                                ContiguousMask(info.Masks[1]) && ContiguousMask(info.Masks[2]);
            break;
    }
    if (!ok) Invalid();
}

// Scales the bits of mask in pixel to 0..255; the mask is one run of bits.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
    int shift = __builtin_ctz(mask), bits = __builtin_popcount(mask);
    uint64_t value = (pixel & mask) >> shift, top = (uint64_t(1) << bits) - 1;
    // Rounds value × 255 / top to the nearest integer. For 5 bits with value 16: (4080 + 15) / 31
    // = 132.
    return uint32_t((value * 255 + top / 2) / top);
}

bool MasksAre(const TDibInfo& info, uint32_t r, uint32_t g, uint32_t b) {
    return info.Masks[0] == r && info.Masks[1] == g && info.Masks[2] == b;
}

// Rows run bottom-up unless the header says otherwise.
int ImageRow(const TDibInfo& info, int fileRow) { return info.TopDown ? fileRow : info.Height - 1 - fileRow; }

void ReadRawRows(TStream& s, const TDibInfo& info, TPixelFormat format, TBitmapImage& image) {
    // Reset takes the header's palette. Rows are then read straight into stored-format rows, and
    // ScanLine marks them as newer.
    image.Reset(format, info.Width, info.Height, info.Palette);
    int rowBytes = BytesPerRow(format, info.Width);
    // File row i goes to image row ImageRow. In a bottom-up file of height 3, file row 0 becomes
    // image row 2.
    for (int i = 0; i < info.Height; ++i) s.ReadBuffer(image.ScanLine(ImageRow(info, i)), rowBytes);
    // In 32-bit files the fourth byte of each pixel is cleared, so it never shows up in the
    // 0x00RRGGBB pixels.
    if (format == pf32bit)
        for (int y = 0; y < info.Height; ++y) {
            uint32_t* row = image.Pixels(true).Row(y);
            for (int x = 0; x < info.Width; ++x) row[x] &= 0x00FFFFFF;
        }
}

void ReadMaskedRows(TStream& s, const TDibInfo& info, TBitmapImage& image) {
    image.Reset(pf32bit, info.Width, info.Height, {});
    // A buffer for one padded file row, read as 16- or 32-bit pixels.
    std::vector<uint8_t> row(size_t(BytesPerRow(info.Bits == 16 ? pf16bit : pf32bit, info.Width)));
    for (int i = 0; i < info.Height; ++i) {
        s.ReadBuffer(row.data(), int32_t(row.size()));
        uint32_t* out = image.Pixels(true).Row(ImageRow(info, i));
        for (int x = 0; x < info.Width; ++x) {
            uint32_t p = info.Bits == 16 ? row[2 * x] | uint32_t(row[2 * x + 1]) << 8
                                         : row[4 * x] | uint32_t(row[4 * x + 1]) << 8 |
                                               uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 3]) << 24;
            // Each mask is scaled to 0..255, and the result is stored in the 32-bit surface.
            out[x] = Channel(p, info.Masks[0]) << 16 | Channel(p, info.Masks[1]) << 8 | Channel(p, info.Masks[2]);
        }
    }
}

// Run-length encoded indices: runs, end of line, end of bitmap, jumps and literal runs padded to words.
void ReadRleRows(TStream& s, const TDibInfo& info, TBitmapImage& image) {
    bool four = info.Compression == BI_RLE4;
    int w = info.Width, h = info.Height;
    // RLE data can jump around, so indices are first collected in image order in a w × h buffer.
    // Pixels never written stay index 0.
    std::vector<uint8_t> indices(size_t(w) * size_t(h), 0);
    int x = 0, y = 0;
    auto put = [&](uint32_t value) {
        // Writes outside the image are dropped, but x still advances, so overlong runs are
        // clipped.
        if (x < w && y < h) indices[size_t(ImageRow(info, y)) * size_t(w) + size_t(x)] = uint8_t(value);
        ++x;
    };
    // Reading stops at the last row, at the end of the data, or at an end-of-bitmap escape.
    while (y < h && s.Position() < s.Size()) {
        // Codes come in pairs. A count above 0 is a run of value. A count of 0 is an escape: value
        // 0 ends the line, 1 ends the bitmap, 2 is a jump, and anything else is a literal run of
        // value pixels.
        uint32_t count = Read8(s), value = Read8(s);
        if (count > 0) {
            // In RLE4 a run alternates the two nibbles of value, so count 5 with value 0x12 gives
            // 1, 2, 1, 2, 1.
            for (uint32_t k = 0; k < count; ++k) put(four ? (k & 1 ? value & 0xF : value >> 4) : value);
        } else if (value == 0) {
            x = 0, ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // The jump moves right by the first byte and forward by the second byte's count of
            // file rows.
            x += int(Read8(s));
            y += int(Read8(s));
        } else {
            // Literal runs are padded to an even byte count. In RLE4, 3 pixels take 2 bytes with
            // no pad, while 5 pixels take 3 bytes plus one pad byte.
            uint32_t bytes = four ? (value + 1) / 2 : value;
            for (uint32_t k = 0, b = 0; k < value; ++k) {
                if (!four || k % 2 == 0) b = Read8(s);
                put(four ? (k & 1 ? b & 0xF : b >> 4) : b);
            }
            if (bytes % 2) Read8(s);
        }
    }
    TPixelFormat format = four ? pf4bit : pf8bit;
    // Reset zeroes the raw rows, so the nibbles ORed in below start from a clean row.
    image.Reset(format, w, h, info.Palette);
    for (int row = 0; row < h; ++row) {
        uint8_t* line = image.ScanLine(row);
        const uint8_t* src = &indices[size_t(row) * size_t(w)];
        for (int i = 0; i < w; ++i) {
            if (!four) line[i] = src[i];
            else line[i / 2] |= uint8_t(i % 2 ? src[i] : src[i] << 4);
        }
    }
}

// Little-endian output, gathered so a whole file is one write.
class ByteWriter {
public:
    // Writes the low bytes first.
    void Put(uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) data_.push_back(uint8_t(value >> (8 * i)));
    }
    void Append(const uint8_t* p, size_t n) { data_.insert(data_.end(), p, p + n); }
    void WriteTo(TStream& s) const { s.WriteBuffer(data_.data(), int32_t(data_.size())); }

private:
    std::vector<uint8_t> data_;
};

}  // namespace

TDibInfo ReadDibInfo(TStream& s) {
    TDibInfo info;
    // The header size tells the layouts apart. Size 12 is the core header, with 16-bit sides and
    // 3-byte colours. Sizes 40 to 256 are the info header and its longer forms.
    uint32_t size = Read32(s), clrUsed = 0;
    int64_t height;
    int entrySize = 4;
    if (size == 12) {
        info.Width = int(Read16(s));
        // Height is signed, and a negative height means the rows run top-down.
        height = int16_t(Read16(s));
        Read16(s);
        info.Bits = int(Read16(s));
        entrySize = 3;
    } else if (size >= 40 && size <= 256) {
        info.Width = int32_t(Read32(s));
        height = int32_t(Read32(s));
        Read16(s);
        info.Bits = int(Read16(s));
        info.Compression = Read32(s);
        Skip(s, 12);  // image size and resolution
        clrUsed = Read32(s);
        Read32(s);
        uint32_t used = 40;
        // Masks follow a header of at least 52 bytes. They also come right after a 40-byte header
        // when the compression is BI_BITFIELDS.
        if (size >= 52 || info.Compression == BI_BITFIELDS) {
            for (uint32_t& m : info.Masks) m = Read32(s);
            used = 52;
        }
        // The rest of a longer header, for example one of 108 or 124 bytes, is skipped.
        if (size > used) Skip(s, int64_t(size) - used);
    } else {
        Invalid();
    }
    info.TopDown = height < 0;
    // Heights beyond maxSide become 0 so that CheckInfo rejects them. Height is held in 64 bits so
    // a negative 32-bit extreme can be negated.
    info.Height = height < -maxSide || height > maxSide ? 0 : int(height < 0 ? -height : height);
    // BI_RGB 16-bit data is 5:5:5 and 32-bit data is 8:8:8. Giving them masks lets ReadDibPixels
    // choose its path by mask alone.
    if (info.Compression == BI_RGB && info.Bits == 16) info.Masks[0] = 0x7C00, info.Masks[1] = 0x03E0, info.Masks[2] = 0x1F;
    if (info.Compression == BI_RGB && info.Bits == 32) info.Masks[0] = 0xFF0000, info.Masks[1] = 0xFF00, info.Masks[2] = 0xFF;
    CheckInfo(info);
    if (clrUsed > 256) Invalid();
    if (info.Bits <= 8) {
        // A clrUsed of 0 means a full table of 2^bits entries, so 4 bits reads 16 of them. A
        // larger clrUsed is read in full and then cut back.
        info.Palette = ReadColors(s, clrUsed ? clrUsed : 1u << info.Bits, entrySize);
        if (info.Palette.size() > size_t(1) << info.Bits) info.Palette.resize(size_t(1) << info.Bits);
    } else {
        // A colour table in an image above 8 bits is skipped.
        Skip(s, int64_t(clrUsed) * entrySize);
    }
    return info;
}

void ReadDibPixels(TStream& s, const TDibInfo& info, TBitmapImage& image) {
    if (info.Compression == BI_RLE8 || info.Compression == BI_RLE4) return ReadRleRows(s, info, image);
    // File rows are padded to 4 bytes, and all of the pixel data must be present before any of it
    // is read. Three pixels at 24 bits take (72 + 31) / 32 × 4 = 12 bytes.
    int64_t rowBytes = (int64_t(info.Width) * info.Bits + 31) / 32 * 4;
    if (s.Size() - s.Position() < rowBytes * info.Height) Invalid();
    switch (info.Bits) {
        case 1: return ReadRawRows(s, info, pf1bit, image);
        case 4: return ReadRawRows(s, info, pf4bit, image);
        case 8: return ReadRawRows(s, info, pf8bit, image);
        case 24: return ReadRawRows(s, info, pf24bit, image);
    }
    // The standard masks are read directly in their stored format. Any other masks are converted
    // to 32-bit.
    if (info.Bits == 16 && MasksAre(info, 0x7C00, 0x03E0, 0x1F)) return ReadRawRows(s, info, pf15bit, image);
    if (info.Bits == 16 && MasksAre(info, 0xF800, 0x07E0, 0x1F)) return ReadRawRows(s, info, pf16bit, image);
    if (info.Bits == 32 && MasksAre(info, 0xFF0000, 0xFF00, 0xFF)) return ReadRawRows(s, info, pf32bit, image);
    ReadMaskedRows(s, info, image);
}

void ReadBmp(TStream& stream, TBitmapImage& image) {
    try {
        int64_t start = stream.Position();
        // "BM" read as a little-endian 16-bit value is 0x4D42. Without it, the stream is taken to
        // begin with the bitmap header.
        uint32_t magic = Read16(stream), offBits = 0;
        if (magic == 0x4D42) {  // "BM"
            // Skips the file size and the reserved field, leaving the offset to the pixel data.
            Skip(stream, 8);
            offBits = Read32(stream);
        } else {
            stream.SetPosition(start);
        }
        TDibInfo info = ReadDibInfo(stream);
        // The offset is honoured only when it points at or past the current position. Smaller
        // offsets, including 0 when there is no file header, leave the reading right after the
        // colour table.
        if (offBits >= stream.Position() - start) stream.SetPosition(start + offBits);
        ReadDibPixels(stream, info, image);
    } catch (const EReadError&) {
        Invalid();
    }
}

void WriteBmp(TStream& stream, TBitmapImage& image) {
    TPixelFormat format = image.Format();
    int w = image.Width(), h = image.Height(), bits = BitsPerPixel(format);
    uint32_t colors = bits <= 8 ? uint32_t(image.Palette().size()) : 0;
    // Only 5:6:5 needs BI_BITFIELDS masks, since 15-bit is the BI_RGB default for 16 bits.
    bool fields = format == pf16bit;
    uint32_t rowBytes = uint32_t(BytesPerRow(format, w)), imageSize = rowBytes * uint32_t(h);
    // The file header is 14 bytes, the info header 40, the masks 12 and each colour 4. An 8-bit
    // image with 256 colours gives 14 + 40 + 1024 = 1078.
    uint32_t headers = 14 + 40 + (fields ? 12 : 0) + colors * 4;
    ByteWriter out;
    out.Put(0x4D42, 2);
    out.Put(headers + imageSize, 4);
    out.Put(0, 4);
    out.Put(headers, 4);
    out.Put(40, 4);
    out.Put(uint32_t(w), 4);
    // A positive height declares bottom-up rows, so the rows are written from last to first below.
    out.Put(uint32_t(h), 4);
    out.Put(1, 2);
    out.Put(uint32_t(bits), 2);
    out.Put(fields ? BI_BITFIELDS : BI_RGB, 4);
    out.Put(imageSize, 4);
    out.Put(3780, 4);  // 96 dots per inch, in dots per metre
    out.Put(3780, 4);
    out.Put(colors, 4);
    out.Put(0, 4);
    if (fields) out.Put(0xF800, 4), out.Put(0x07E0, 4), out.Put(0x1F, 4);
    // Each colour is written as 0x00RRGGBB with the low byte first, which gives B, G, R, 0.
    for (uint32_t c : image.Palette()) out.Put(c & 0xFFFFFF, 4);
    for (int y = h - 1; y >= 0; --y) out.Append(image.RawRow(y), rowBytes);
    out.WriteTo(stream);
}
