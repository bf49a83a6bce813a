// Icons, their file format, and the pictures of kinds of file.
#include "graphics/Icon.h"

#include <algorithm>
#include "core/SysUtils.h"
#include "graphics/Bitmap.h"
#include "graphics/BmpFormat.h"
#include "graphics/Png.h"

namespace {

// This one message is used for every malformed icon, including data that ends too soon.
constexpr const char* invalidIcon = "Icon image is not valid";

// One entry of the icon directory: its size in pixels, its colour depth, and where its image lies
// relative to the start of the icon data.
struct IconEntry {
    int width = 0, height = 0, bits = 0;
    uint32_t size = 0, offset = 0;
};

// The 32 × 32 entry with the most colours, else the largest.
const IconEntry& BestEntry(const std::vector<IconEntry>& entries) {
    // A 32 × 32 entry gets a bonus of 2^30, which is larger than area × 64 + bits for any size up
    // to 256 × 256, so a 32 × 32 entry always wins. After that, area outranks depth: a 48 × 48
    // 32-bit entry scores 147,488. The list must not be empty; LoadFromStream rejects a count of 0
    // before this is called.
    auto score = [](const IconEntry& e) {
        return (e.width == 32 && e.height == 32 ? 1 << 30 : 0) + e.width * e.height * 64 + e.bits;
    };
    return *std::max_element(entries.begin(), entries.end(),
                             [&](const IconEntry& a, const IconEntry& b) { return score(a) < score(b); });
}

// A DIB entry: the colour picture, then a 1-bit AND mask (set where transparent), both bottom-up.
void ReadDibIcon(TStream& s, TIconImage& icon) {
    TDibInfo info = ReadDibInfo(s);
    // The height in the DIB header covers the colour picture and the mask stacked together, so 64
    // means a 32-pixel icon. A height that halves to 0 or less is rejected.
    info.Height /= 2;
    if (info.Height <= 0) throw EInvalidGraphic(invalidIcon);
    TBitmapImage picture;
    ReadDibPixels(s, info, picture);
    icon.Colors = picture.Pixels(false);
    int w = info.Width, h = info.Height;
    // Each mask row is padded to the width that BytesPerRow gives for 1-bit pixels, so the whole
    // padded row is read even when only w bits are used.
    std::vector<uint8_t> row(size_t(BytesPerRow(pf1bit, w)));
    icon.Mask.assign(size_t(w) * size_t(h), 1);
    for (int i = 0; i < h; ++i) {
        s.ReadBuffer(row.data(), int32_t(row.size()));
        // Bottom-up data stores the bottom row first, so the first row read goes to y = h - 1.
        int y = info.TopDown ? i : h - 1 - i;
        // Bit 7 of each byte is the leftmost pixel: x = 9 reads bit 6 of byte 1. A set AND bit
        // means transparent, so Mask stores 1 for opaque.
        for (int x = 0; x < w; ++x) icon.Mask[size_t(y) * size_t(w) + size_t(x)] = !(row[size_t(x) >> 3] >> (7 - (x & 7)) & 1);
    }
}

void ReadPngIcon(TStream& s, uint32_t size, TIconImage& icon) {
    TMemoryStream data;
    // The entry is copied into its own stream and rewound, so the PNG reader starts at position 0
    // and sees only this entry's bytes.
    data.CopyFrom(&s, size);
    data.SetPosition(0);
    std::vector<uint8_t> alpha;
    icon.Colors = ReadPng(data, &alpha);
    icon.Mask.clear();
    // Partial alpha is cut at 128: 128 or more counts as opaque, anything less as transparent.
    for (uint8_t a : alpha) icon.Mask.push_back(a >= 128);
}

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    // Writes the low bytes of value in little-endian order.
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// ---- pictures of kinds of file ----

enum class FileKind { Document, Text, Picture, Program, Applet, Shortcut, Folder };

FileKind KindOf(const String& fileName) {
    // A trailing slash marks a folder. Otherwise the lower-cased extension, dot included, decides,
    // so "README.TXT" is Text. An unknown extension, or none, gives Document.
    if (!fileName.empty() && (fileName.back() == '\\' || fileName.back() == '/')) return FileKind::Folder;
    String ext = LowerCase(ExtractFileExt(fileName));
    auto any = [&](std::initializer_list<const char*> exts) {
        return std::any_of(exts.begin(), exts.end(), [&](const char* e) { return ext == e; });
    };
    if (any({".exe", ".com", ".bat", ".cmd"})) return FileKind::Program;
    if (any({".lnk", ".pif"})) return FileKind::Shortcut;
    if (any({".cpl"})) return FileKind::Applet;
    if (any({".txt", ".hlp", ".ini", ".log", ".inc", ".pas", ".cnt", ".cfg", ".reg"})) return FileKind::Text;
    if (any({".bmp", ".ico", ".png", ".gif", ".jpg"})) return FileKind::Picture;
    return FileKind::Document;
}

// The brush colour fills shapes and the pen colour draws their outlines.
void Filled(TCanvas* c, TColor brush, TColor pen) {
    c->Brush()->SetColor(brush);
    c->Pen()->SetColor(pen);
}

void DrawPage(TCanvas* c) {
    Filled(c, clWhite, clBlack);
    // A page inside the 32 × 32 cell, with its top-right corner folded at (20, 1) to (26, 7).
    c->Polygon({{6, 1}, {20, 1}, {26, 7}, {26, 30}, {6, 30}});
    c->Polyline({{20, 1}, {20, 7}, {26, 7}});
}

void DrawWindow(TCanvas* c) {
    Filled(c, clWhite, clBlack);
    c->Rectangle(2, 5, 30, 27);
    Filled(c, clNavy, clNavy);
    c->FillRect(Rect(3, 6, 29, 10));
}

void DrawKind(TCanvas* c, FileKind kind) {
    switch (kind) {
        case FileKind::Folder:
            Filled(c, RGB(255, 224, 96), RGB(128, 96, 0));
            c->Polygon({{2, 7}, {11, 7}, {13, 9}, {29, 9}, {29, 26}, {2, 26}});
            c->MoveTo(2, 12), c->LineTo(29, 12);
            break;
        case FileKind::Program: DrawWindow(c); break;
        case FileKind::Applet:
            DrawWindow(c);
            for (int i = 0; i < 3; ++i) {
                Filled(c, i == 0 ? clRed : i == 1 ? clGreen : clBlue, clBlack);
                c->Rectangle(6 + 7 * i, 15, 12 + 7 * i, 21);
            }
            break;
        case FileKind::Picture:
            DrawPage(c);
            Filled(c, RGB(128, 192, 255), RGB(128, 192, 255));
            c->FillRect(Rect(9, 10, 24, 20));
            Filled(c, clGreen, clGreen);
            c->Polygon({{9, 26}, {9, 20}, {14, 15}, {18, 19}, {23, 14}, {23, 26}});
            Filled(c, clYellow, clOlive);
            c->Ellipse(11, 11, 15, 15);
            break;
        case FileKind::Text:
            DrawPage(c);
            c->Pen()->SetColor(clGray);
            // Draws six grey text lines at y = 10, 13, …, 25. The last one ends at x = 17 so it
            // looks like the end of a paragraph.
            for (int y = 10; y < 28; y += 3) c->MoveTo(9, y), c->LineTo(y == 25 ? 17 : 24, y);
            break;
        case FileKind::Shortcut:
            DrawPage(c);
            Filled(c, clWhite, clBlack);
            c->Rectangle(0, 21, 11, 32);
            Filled(c, clBlack, clBlack);
            // A black arrow inside the white box at the lower left marks a shortcut.
            c->Polygon({{3, 29}, {3, 26}, {5, 24}, {4, 23}, {8, 23}, {8, 27}, {7, 26}, {5, 28}, {4, 29}});
            break;
        case FileKind::Document: DrawPage(c); break;
    }
}

}  // namespace

// ---- TIconImage ------------------------------------------------------------------------------

std::unique_ptr<TIconImage> TIconImage::Clone() const {
    // Only the pixels and the mask are copied. The Shared mark is set by whichever owner takes the
    // copy.
    auto copy = std::make_unique<TIconImage>();
    copy->Colors = Colors;
    copy->Mask = Mask;
    return copy;
}

void TIconImage::Draw(TCanvas* canvas, const TRect& rect) const {
    Raster::TSkip skip;
    // The mask's stride is the image width, which matches the y × width + x layout that the
    // loaders and CreateFileKindIcon build.
    skip.Mask = Mask.data(), skip.MaskStride = Colors.Width();
    canvas->DrawSurface(rect, Colors, Colors.Bounds(), SRCCOPY, skip);
}

// ---- TIcon -----------------------------------------------------------------------------------

TIcon::TIcon() = default;

TIcon::~TIcon() = default;

void TIcon::Assign(TPersistent* source) {
    auto* icon = dynamic_cast<TIcon*>(source);
    // A null source empties the icon, a source of another class goes to the base class, and
    // assigning an icon to itself does nothing and sends no OnChange.
    if (source && !icon) return TGraphic::Assign(source);
    if (icon == this) return;
    image_.Reset(icon ? icon->image_->Clone() : std::make_unique<TIconImage>());
    Changed();
}

// Both SetWidth and SetHeight throw, so an icon's size comes only from the image it loads or
// takes.
void TIcon::SetWidth(int) { throw EInvalidGraphic("Cannot change the size of an icon"); }

void TIcon::SetHeight(int) { throw EInvalidGraphic("Cannot change the size of an icon"); }

void TIcon::SetHandle(HICON handle) {
    // Take returns false when the handle already is this icon's image, so no OnChange fires. An
    // image owned elsewhere is cloned, an unowned one is adopted, and a stale handle leaves an
    // empty icon.
    if (image_.Take(handle)) Changed();
}

HICON TIcon::ReleaseHandle() {
    // Release clears the Shared mark, so the caller's DeleteObject frees the image. The icon is
    // empty afterwards.
    HICON handle = image_.Release();
    Changed();
    return handle;
}

void TIcon::LoadFromStream(TStream* stream) {
    // The new image is built separately and replaces image_ only after a full read, so a failed
    // load leaves the old picture in place.
    auto icon = std::make_unique<TIconImage>();
    try {
        // Entry offsets count from this position, so an icon stored inside a larger stream still
        // loads.
        int64_t start = stream->Position();
        uint16_t header[3];
        stream->ReadBuffer(header, 6);
        // The reserved word must be 0, the type must be 1 (icon) or 2 (cursor), and the image
        // count must not be 0.
        if (header[0] != 0 || (header[1] != 1 && header[1] != 2) || header[2] == 0) throw EInvalidGraphic(invalidIcon);
        std::vector<IconEntry> entries(header[2]);
        for (IconEntry& e : entries) {
            uint8_t dims[4];
            uint16_t planesAndBits[2];
            stream->ReadBuffer(dims, 4);
            stream->ReadBuffer(planesAndBits, 4);
            stream->ReadBuffer(&e.size, 4);
            stream->ReadBuffer(&e.offset, 4);
            // A size byte of 0 in the directory means 256.
            e.width = dims[0] ? dims[0] : 256, e.height = dims[1] ? dims[1] : 256, e.bits = planesAndBits[1];
        }
        const IconEntry& best = BestEntry(entries);
        stream->SetPosition(start + best.offset);
        uint8_t signature[8] = {};
        stream->ReadBuffer(signature, 8);
        // The first 8 bytes are only peeked to choose a decoder; the stream is put back so the
        // decoder reads the entry from its start.
        stream->SetPosition(start + best.offset);
        if (IsPngSignature(signature)) ReadPngIcon(*stream, best.size, *icon);
        else ReadDibIcon(*stream, *icon);
    } catch (const EReadError&) {
        // Only read errors are turned into EInvalidGraphic; any other exception passes through
        // unchanged.
        throw EInvalidGraphic(invalidIcon);
    }
    image_.Reset(std::move(icon));
    Changed();
}

void TIcon::SaveToStream(TStream* stream) {
    // An empty icon writes no bytes at all, not even a header.
    if (Empty()) return;
    int w = Width(), h = Height(), maskRow = BytesPerRow(pf1bit, w);
    // The image size is a 40-byte header, 4 bytes per pixel and the padded mask: a 32 × 32 icon
    // with 4-byte mask rows takes 40 + 4096 + 128 = 4264 bytes.
    uint32_t dibSize = 40 + uint32_t(w * h * 4 + maskRow * h);
    std::vector<uint8_t> out;
    // The header: reserved 0, type 1 (icon), and one image.
    Put(out, 0, 2), Put(out, 1, 2), Put(out, 1, 2);
    // & 0xFF turns 256 into 0, which the format reads as 256. The colour count and reserved byte
    // are written together as one 0 word.
    Put(out, uint32_t(w & 0xFF), 1), Put(out, uint32_t(h & 0xFF), 1), Put(out, 0, 2);
    // One plane, 32 bits, the image size, and an offset of 22, which is the 6-byte header plus the
    // 16-byte entry.
    Put(out, 1, 2), Put(out, 32, 2), Put(out, dibSize, 4), Put(out, 22, 4);
    // The stored height is doubled because the colour picture and the AND mask are stacked, as
    // ReadDibIcon expects when it halves it.
    Put(out, 40, 4), Put(out, uint32_t(w), 4), Put(out, uint32_t(2 * h), 4), Put(out, 1, 2), Put(out, 32, 2);
    // Compression, image size, both resolutions and both colour counts are 0, which fills out the
    // 40-byte header.
    for (int i = 0; i < 6; ++i) Put(out, 0, 4);
    const TIconImage& icon = *image_;
    // Rows are written bottom-up, and the alpha byte comes from the mask: 0xFF where opaque, 0
    // where transparent.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            bool opaque = icon.Mask[size_t(y) * size_t(w) + size_t(x)];
            Put(out, icon.Colors.Pixel(x, y) | (opaque ? 0xFF000000u : 0u), 4);
        }
    // The AND mask follows, with a bit set where the pixel is transparent, the leftmost pixel in
    // bit 7 and rows padded to maskRow bytes.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(maskRow), 0);
        for (int x = 0; x < w; ++x)
            if (!icon.Mask[size_t(y) * size_t(w) + size_t(x)]) row[size_t(x) >> 3] |= uint8_t(0x80 >> (x & 7));
        out.insert(out.end(), row.begin(), row.end());
    }
    // The whole file is built in memory and then written in a single call.
    stream->WriteBuffer(out.data(), int32_t(out.size()));
}

HICON CreateFileKindIcon(const String& fileName) {
    // Drawn on a colour no picture uses, which then becomes the transparent part.
    constexpr TColor key = RGB(255, 0, 254);
    TBitmap picture;
    // 32-bit pixels make the key comparison below exact.
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(32, 32);
    picture.Canvas()->Brush()->SetColor(key);
    picture.Canvas()->FillRect(Rect(0, 0, 32, 32));
    DrawKind(picture.Canvas(), KindOf(fileName));
    // The image is not marked Shared, so a TIcon that takes this handle adopts it rather than
    // copying it.
    auto* icon = new TIconImage;
    icon->Colors = picture.Surface();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) icon->Mask.push_back(icon->Colors.Pixel(x, y) != ColorToPixel(key));
    return icon;
}
