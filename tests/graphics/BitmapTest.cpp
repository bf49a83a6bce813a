// Bitmaps: pixel formats and scan lines, BMP files of every depth, transparency, handles, resources, PNG.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include "PixelAssert.h"
#include "core/Resources.h"
#include "graphics/Gdi.h"

namespace {

// Base path of the sample files loaded below; each file name is joined to it with a slash.
const String fixtures = KA_GRAPHICS_FIXTURES;

// Colours every format holds exactly: the sixteen-colour palette has them, and 5-bit channels do too.
const TColor exact[] = {clBlack, clWhite, clRed, clLime, clBlue, clYellow};

// Builds a 7 × 3 picture. Pixel (x, y) takes colour number (x + 2y) mod 6 from the exact list, so
// (3, 1) gets 5, clYellow. A 1-bit bitmap uses mod 2 instead, so (3, 1) gets 1, clWhite, because
// black and white are all it can hold. Seven columns leave most formats with rows that need
// padding; at 24 bits a row is 21 bytes, padded to 24.
std::unique_ptr<TBitmap> Pattern(TPixelFormat format) {
    auto bitmap = WhiteBitmap(7, 3, format);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) bitmap->Canvas()->SetPixels(x, y, exact[(x + 2 * y) % (format == pf1bit ? 2 : 6)]);
    return bitmap;
}

// Reads the pixels row by row, top row first. It goes through the canvas, so palette formats come
// back as colours and not as indices.
std::vector<TColor> PixelsOf(TBitmap& bitmap) {
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Canvas()->Pixels(x, y));
    return pixels;
}

// Returns the whole saved stream. The malformed-files test expects this to be empty for an empty
// bitmap.
std::vector<uint8_t> Saved(TBitmap& bitmap) {
    TMemoryStream stream;
    bitmap.SaveToStream(&stream);
    return stream.Bytes();
}

// An empty vector writes nothing, so the load sees a zero-length stream, which must give an empty
// bitmap and no exception.
void Load(TBitmap& bitmap, const std::vector<uint8_t>& bytes) {
    TMemoryStream stream;
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    // Writing leaves the position at the end, so without this rewind the load would find nothing
    // to read.
    stream.SetPosition(0);
    bitmap.LoadFromStream(&stream);
}

// Reads a little-endian 32-bit value, so the bytes 3, 0, 0, 0 give 3. The top byte is widened to
// uint32_t before its 24-bit shift, so that a byte of 128 or more does not shift into the sign of
// an int.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// The same file with its rows stored top-down: negative height, rows reversed.
std::vector<uint8_t> TopDown(std::vector<uint8_t> file) {
    // Offset 22 holds the height. The input must be bottom-up, with a positive height, because
    // that height is used as the row count below.
    int32_t height = int32_t(Get32(file, 22));
    // Offset 10 holds where the pixels start. The row size assumes nothing follows the pixels: a 7
    // × 3 file at 24 bits has 72 pixel bytes, giving 24 bytes a row.
    uint32_t offset = Get32(file, 10), rowBytes = uint32_t(file.size() - offset) / uint32_t(height);
    int32_t negative = -height;
    std::memcpy(&file[22], &negative, 4);
    // The rows are copied out first because the loop below writes over the same bytes it reads.
    std::vector<uint8_t> rows(file.begin() + offset, file.end());
    // Output row i takes input row height − 1 − i, so with a height of 3 the rows 0, 1, 2 come
    // from 2, 1, 0.
    for (int32_t i = 0; i < height; ++i)
        std::memcpy(&file[offset + uint32_t(i) * rowBytes], &rows[uint32_t(height - 1 - i) * rowBytes], rowBytes);
    return file;
}

class BmpRoundTrip : public testing::TestWithParam<TPixelFormat> {};

// Both the saved file and its top-down twin must load to the original picture. Both must also save
// back to the exact original bytes, so a top-down input is written out bottom-up again.
TEST_P(BmpRoundTrip, KeepsFormatAndPixelsBottomUpAndTopDown) {
    auto original = Pattern(GetParam());
    std::vector<uint8_t> file = Saved(*original);
    // The 14-byte file header and the 40-byte info header together take 54 bytes, so any pixel
    // data makes the file longer.
    ASSERT_GT(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(int32_t(Get32(file, 22)), 3) << "written bottom-up";
    for (const auto& bytes : {file, TopDown(file)}) {
        TBitmap loaded;
        Load(loaded, bytes);
        EXPECT_EQ(loaded.PixelFormat(), GetParam());
        EXPECT_EQ(loaded.Width(), 7);
        EXPECT_EQ(loaded.Height(), 3);
        EXPECT_EQ(PixelsOf(loaded), PixelsOf(*original));
        EXPECT_EQ(Saved(loaded), file);
    }
}

// Each name joins the bit count and the enum value. The enum value keeps the names distinct even
// if two formats report the same bit count.
INSTANTIATE_TEST_SUITE_P(Formats, BmpRoundTrip, testing::Values(pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit),
                         [](const testing::TestParamInfo<TPixelFormat>& info) {
                             return "Bits" + std::to_string(BitsPerPixel(info.param)) + "_" + std::to_string(info.param);
                         });

// 3 × 2, 8 bits a pixel, four palette colours, bottom-up rows padded to 4 bytes.
const std::vector<uint8_t> palette8File = {
    'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 70, 0, 0, 0,                            // file header
    40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0,  // info header ...
    0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,                            // ... 4 colours used
    0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0,                      // black, red, green, blue (B, G, R, 0)
    3, 3, 3, 0,                                                                // bottom row: blue, blue, blue
    1, 2, 0, 0,                                                                // top row: red, green, black
};

TEST(BmpFiles, HandWrittenEightBitPaletteFile) {
    TBitmap bitmap;
    Load(bitmap, palette8File);
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    EXPECT_EQ(bitmap.Palette(), (std::vector<TColor>{clBlack, clRed, clLime, clBlue}));
    EXPECT_EQ(PixelsOf(bitmap), (std::vector<TColor>{clRed, clLime, clBlack, clBlue, clBlue, clBlue}));
    EXPECT_EQ(bitmap.ScanLine(0)[1], 2) << "scan lines hold palette indices, row 0 on top";
}

TEST(BmpFiles, RunLengthEncodedEightBits) {
    std::vector<uint8_t> file = palette8File;
    // Offset 30 is the compression field. Resizing to 70 cuts the file at the pixel offset,
    // dropping the uncompressed rows before the encoded ones are appended.
    file[30] = 1;  // BI_RLE8
    file.resize(70);
    // Bottom row: a run of three 3s. Top row: a literal run 1 2 0 (padded to a word), then end of bitmap.
    for (uint8_t b : {3, 3, 0, 0, 0, 3, 1, 2, 0, 0, 0, 1}) file.push_back(b);
    TBitmap bitmap;
    Load(bitmap, file);
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    EXPECT_EQ(PixelsOf(bitmap), (std::vector<TColor>{clRed, clLime, clBlack, clBlue, clBlue, clBlue}));
}

// Both fixtures must decode to the same picture. The loop checks every pixel of row 1 against the
// palette entry that its scan-line index names, so indices and colours must agree for the
// compressed and the uncompressed file alike.
TEST(BmpFiles, PaletteFilesMadeByAnotherTool) {
    for (const char* name : {"palette8.bmp", "palette8-rle.bmp"}) {
        TBitmap bitmap;
        bitmap.LoadFromFile(fixtures + "/" + name);
        EXPECT_EQ(bitmap.PixelFormat(), pf8bit) << name;
        ASSERT_EQ(bitmap.Width(), 20) << name;
        ASSERT_EQ(bitmap.Height(), 2) << name;
        EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clRed) << name;
        EXPECT_EQ(bitmap.Canvas()->Pixels(19, 1), clBlue) << name;
        std::vector<TColor> palette = bitmap.Palette();
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(bitmap.Canvas()->Pixels(x, 1), palette[bitmap.ScanLine(1)[x]]) << name << " column " << x;
    }
}

// Each bad file differs from the valid one in a single point: three pixel bytes missing, 7 bits a
// pixel at offset 28, a width of 0 at offset 18, or no bitmap header at all. A zero-length stream
// is not an error: it gives an empty bitmap, which saves as zero bytes.
TEST(BmpFiles, MalformedFilesAreRefused) {
    std::vector<uint8_t> truncated(palette8File.begin(), palette8File.end() - 3);
    std::vector<uint8_t> badDepth = palette8File;
    badDepth[28] = 7;
    std::vector<uint8_t> zeroWidth = palette8File;
    zeroWidth[18] = 0;
    std::vector<uint8_t> notAPicture{'h', 'e', 'l', 'l', 'o'};
    for (const auto& bytes : {truncated, badDepth, zeroWidth, notAPicture}) {
        TBitmap bitmap;
        EXPECT_THROW(Load(bitmap, bytes), EInvalidGraphic);
    }
    TBitmap empty;
    Load(empty, {});
    EXPECT_TRUE(empty.Empty());
    EXPECT_TRUE(Saved(empty).empty());
}

// A one-pixel 32-bit BI_BITFIELDS file with the given red, green and blue masks.
std::vector<uint8_t> BitfieldsFile(uint32_t red, uint32_t green, uint32_t blue, uint32_t pixel) {
    // 70 bytes hold the 54 header bytes, three 4-byte masks and one 4-byte pixel. The put lambda
    // writes the low byte first, and fields it never sets stay zero.
    std::vector<uint8_t> file(70);
    auto put = [&](size_t at, uint32_t v, int size) {
        for (int i = 0; i < size; ++i) file[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put(2, 70, 4), put(10, 66, 4);                     // file size, pixel offset
    put(14, 40, 4), put(18, 1, 4), put(22, 1, 4);      // header size, width, height
    put(26, 1, 2), put(28, 32, 2), put(30, 3, 4);      // planes, bits, BI_BITFIELDS
    put(54, red, 4), put(58, green, 4), put(62, blue, 4), put(66, pixel, 4);
    return file;
}

// In the first case the pixel 0x3FF003FF fills the red and blue masks and leaves green empty. The
// ten-bit maximum must scale to 255, giving RGB(255, 0, 255). The second case uses 5-6-5 masks
// inside a 32-bit pixel. The refused cases have a mask with a gap, a mask that overlaps another,
// and an empty mask.
TEST(BmpFiles, BitfieldMasksAreContiguousOrRefused) {
    struct TCase {
        uint32_t Red, Green, Blue, Pixel;
        TColor Expected;  // clNone: refused
    } cases[] = {
        {0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FF003FF, RGB(255, 0, 255)},  // ten bits a channel
        {0x0000F800, 0x000007E0, 0x0000001F, 0x0000F800, RGB(255, 0, 0)},
        {0x00FF0000, 0x0000FF00, 0x00000101, 0xFFFFFFFF, clNone},  // a gap in blue would give 257
        {0x00FF00FF, 0x0000FF00, 0x000000FF, 0x00000000, clNone},
        {0x00FF0000, 0x0000FF00, 0x00000000, 0x00000000, clNone},
    };
    for (const TCase& c : cases) {
        TBitmap bitmap;
        auto file = BitfieldsFile(c.Red, c.Green, c.Blue, c.Pixel);
        // clNone marks a case whose file must be refused rather than read.
        if (c.Expected == clNone) {
            EXPECT_THROW(Load(bitmap, file), EInvalidGraphic) << std::hex << c.Blue;
            continue;
        }
        Load(bitmap, file);
        EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), c.Expected) << std::hex << c.Red;
    }
}

TEST(Png, ATruncatedFileOfAHugeImageFailsBeforeItsPixelsAreTaken) {
    // 8000 x 8000 declared (244 MB of pixels), 174 bytes present.
    try {
        LoadPng(fixtures + "/huge-truncated.png");
        FAIL() << "loaded";
    } catch (const EInvalidGraphic& e) {
        // The exact message shows which check rejected the file, not only that the load failed.
        EXPECT_EQ(e.Message(), "PNG image is truncated");
    }
}

TEST(ScanLine, TwentyFourBitRowsAreBlueGreenRedPaddedToWords) {
    auto bitmap = WhiteBitmap(3, 2, pf24bit);
    // Three pixels of 3 bytes make 9, padded to the next multiple of 4, so scan lines start 12
    // bytes apart.
    EXPECT_EQ(bitmap->ScanLine(1) - bitmap->ScanLine(0), 12);
    uint8_t* row = bitmap->ScanLine(1);
    // Bytes 3 to 5 belong to pixel 1, stored blue, green, red, so this writes red 0x10, green 0x20
    // and blue 0x30.
    row[3] = 0x30, row[4] = 0x20, row[5] = 0x10;
    EXPECT_EQ(bitmap->Canvas()->Pixels(1, 1), RGB(0x10, 0x20, 0x30));
    bitmap->Canvas()->SetPixels(2, 0, RGB(1, 2, 3));
    row = bitmap->ScanLine(0);
    EXPECT_EQ(std::vector<uint8_t>(row + 6, row + 9), (std::vector<uint8_t>{3, 2, 1}));
    // A height of 2 allows only rows 0 and 1, so row 2 is out of range and throws.
    EXPECT_THROW(bitmap->ScanLine(2), EInvalidGraphic);
}

TEST(ScanLine, CanvasOnAPaletteBitmapDrawsPaletteIndices) {
    auto bitmap = WhiteBitmap(4, 1, pf8bit);
    bitmap->SetPalette({clBlack, clWhite, clRed, clNavy});
    TCanvas* c = bitmap->Canvas();
    // The brush is still the default white, which is palette entry 1, so the whole row first
    // becomes index 1.
    c->FillRect(Rect(0, 0, 4, 1));
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(1, 0, 3, 1));
    // RGB(0, 0, 120) is not in the palette and is stored as the index of the nearest entry.
    c->SetPixels(3, 0, RGB(0, 0, 120));
    const uint8_t* row = bitmap->ScanLine(0);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 4), (std::vector<uint8_t>{1, 2, 2, 3})) << "navy is the nearest";
    bitmap->SetPalette({clBlack, clGreen, clRed, clNavy});
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clGreen) << "a new palette recolours the same indices";
}

TEST(Bitmap, FormatChangesAndResizingKeepThePicture) {
    auto bitmap = Pattern(pf24bit);
    std::vector<TColor> before = PixelsOf(*bitmap);
    for (TPixelFormat format : {pf32bit, pf8bit, pfDevice, pf15bit, pf24bit}) {
        bitmap->SetPixelFormat(format);
        EXPECT_EQ(PixelsOf(*bitmap), before) << format;
    }
    bitmap->SetSize(9, 4);
    // With the pattern 7 wide, before[20] is pixel (6, 2), since 2 × 7 + 6 = 20. Resizing keeps
    // old pixels at their coordinates.
    EXPECT_EQ(bitmap->Canvas()->Pixels(6, 2), before[20]);
    EXPECT_EQ(bitmap->Canvas()->Pixels(8, 3), clWhite) << "new pixels are white";
    bitmap->SetPixelFormat(pf1bit);
    // Pixel (2, 0) has colour number 2, which is red.
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 0), clBlack) << "red becomes the nearest of black and white";
    EXPECT_THROW(bitmap->SetPixelFormat(pfCustom), EInvalidGraphic);
}

// The first draw skips the sprite's white pixels, so the blue shows through and only the red
// lands. After the key is fixed to red, the white pixels cover the scene while the red one is
// skipped. The red left by the first draw therefore stays in the middle of the top row.
TEST(Bitmap, TransparentDrawLeavesTheKeyColourOut) {
    auto sprite = WhiteBitmap(3, 2);
    sprite->Canvas()->SetPixels(1, 0, clRed);
    sprite->SetTransparent(true);
    EXPECT_EQ(sprite->TransparentColor(), clWhite) << "automatic: the bottom-left pixel";
    auto scene = WhiteBitmap(3, 2);
    scene->Canvas()->Brush()->SetColor(clBlue);
    scene->Canvas()->FillRect(Rect(0, 0, 3, 2));
    scene->Canvas()->Draw(0, 0, sprite.get());
    const std::map<TColor, char> legend{{clBlue, 'b'}, {clRed, 'r'}, {clWhite, 'w'}};
    EXPECT_EQ(Picture(scene->Surface(), legend), (std::vector<std::string>{"brb", "bbb"}));
    sprite->SetTransparentColor(clRed);
    EXPECT_EQ(sprite->TransparentMode(), tmFixed);
    scene->Canvas()->Draw(0, 0, sprite.get());
    EXPECT_EQ(Picture(scene->Surface(), legend), (std::vector<std::string>{"wrw", "www"}));
}

TEST(Bitmap, AssignCopiesAndStretchDrawScales) {
    // Pixel (0, 0) of the pattern is black, so setting the original's pixel to aqua shows whether
    // the copy shares its pixels.
    auto original = Pattern(pf8bit);
    TBitmap copy;
    copy.Assign(original.get());
    original->Canvas()->SetPixels(0, 0, clAqua);
    EXPECT_EQ(copy.PixelFormat(), pf8bit);
    EXPECT_NE(copy.Canvas()->Pixels(0, 0), original->Canvas()->Pixels(0, 0)) << "a copy, not a share";
    auto big = WhiteBitmap(14, 6);
    // Going from 7 × 3 to 14 × 6 scales by exactly 2, so each target pixel must equal the source
    // pixel at half its coordinates.
    big->Canvas()->StretchDraw(Rect(0, 0, 14, 6), &copy);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 14; ++x) ASSERT_EQ(big->Canvas()->Pixels(x, y), copy.Canvas()->Pixels(x / 2, y / 2));
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
}

// The resource is found by both the lower-case and the upper-case name. A raw handle is owned by
// the bitmap that takes it, while another bitmap's handle is duplicated. ReleaseHandle passes
// ownership back to the caller and empties the bitmap, so the first delete succeeds and the second
// fails.
TEST(Bitmap, HandlesAndResources) {
    TBitmap bitmap;
    bitmap.LoadFromResourceName(HInstance, "palette8");
    EXPECT_EQ(bitmap.Width(), 20);
    EXPECT_THROW(bitmap.LoadFromResourceName(HInstance, "NOSUCHBITMAP"), EResNotFound);

    HBITMAP loaded = LoadBitmap(HInstance, "PALETTE8");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(LoadBitmap(HInstance, "NOSUCHBITMAP"), nullptr);
    TBitmap other;
    other.SetHandle(loaded);
    EXPECT_EQ(other.Handle(), loaded) << "the bitmap took the handle over";
    EXPECT_TRUE(DeleteObject(other.Handle()));
    EXPECT_EQ(other.Width(), 20) << "a bitmap's own handle is not deleted from under it";

    bitmap.SetHandle(other.Handle());
    EXPECT_NE(bitmap.Handle(), other.Handle()) << "another bitmap's handle is copied";
    HBITMAP released = other.ReleaseHandle();
    EXPECT_TRUE(other.Empty());
    EXPECT_TRUE(DeleteObject(released));
    EXPECT_FALSE(DeleteObject(released)) << "gone";
}

TEST(Png, WrittenAndReadBack) {
    auto bitmap = Pattern(pf24bit);
    // The three distinct channel values make any swap of red and blue in the PNG path show up.
    bitmap->Canvas()->SetPixels(0, 0, RGB(12, 34, 56));
    String path = (std::filesystem::temp_directory_path() / "ka_graphics_test.png").string();
    SavePng(bitmap.get(), path);
    TSurface back = LoadPng(path);
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(back.Pixel(x, y), bitmap->Surface().Pixel(x, y));
    TBitmap loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(PixelsOf(loaded), PixelsOf(*bitmap));
    std::filesystem::remove(path);
}

}  // namespace
