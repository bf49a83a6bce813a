// PNG reading and writing with libpng's simplified interface.
#include "graphics/Png.h"

#include <png.h>

#include <cstring>
#include <vector>
#include "graphics/Bitmap.h"

bool IsPngSignature(const uint8_t (&bytes)[8]) { return png_sig_cmp(bytes, 0, 8) == 0; }

TSurface ReadPng(TStream& stream, std::vector<uint8_t>* alpha) {
    std::vector<uint8_t> data(size_t(std::max<int64_t>(stream.Size() - stream.Position(), 0)));
    stream.ReadBuffer(data.data(), int32_t(data.size()));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
        throw EInvalidGraphic(String("PNG image is not valid: ") + image.message);
    if (image.width > 32768 || image.height > 32768 || uint64_t(image.width) * image.height > (uint64_t(1) << 26)) {
        png_image_free(&image);
        throw EInvalidGraphic("PNG image is too large");
    }
    // Deflate packs at most about 1032 bytes into one, and every row holds a filter byte and at least a bit
    // a pixel: a file too short for its rows is refused before their memory is taken.
    uint64_t leastRaw = uint64_t(image.height) * (1 + (uint64_t(image.width) + 7) / 8);
    if (uint64_t(data.size()) * 1032 < leastRaw) {
        png_image_free(&image);
        throw EInvalidGraphic("PNG image is truncated");
    }
    image.format = PNG_FORMAT_BGRA;
    TSurface surface(int(image.width), int(image.height));
    // BGRA bytes are 0xAARRGGBB words on this little-endian host.
    if (!png_image_finish_read(&image, nullptr, surface.Row(0), surface.Stride() * 4, nullptr)) {
        png_image_free(&image);
        throw EInvalidGraphic(String("PNG image is not valid: ") + image.message);
    }
    if (alpha) alpha->clear();
    for (int y = 0; y < surface.Height(); ++y) {
        uint32_t* row = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x) {
            uint32_t p = row[x], a = p >> 24;
            auto over = [a](uint32_t c) { return (c * a + 127) / 255; };
            if (alpha) alpha->push_back(uint8_t(a));
            row[x] = alpha || a == 255 ? p & 0xFFFFFF
                                       : over(p >> 16 & 0xFF) << 16 | over(p >> 8 & 0xFF) << 8 | over(p & 0xFF);
        }
    }
    return surface;
}

void WritePng(const TSurface& surface, TStream& stream) {
    std::vector<uint8_t> rgb(size_t(surface.Width()) * size_t(surface.Height()) * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            uint32_t p = surface.Pixel(x, y);
            *out++ = uint8_t(p >> 16), *out++ = uint8_t(p >> 8), *out++ = uint8_t(p);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(surface.Width());
    image.height = png_uint_32(surface.Height());
    image.format = PNG_FORMAT_RGB;
    // Compressed once, into room for the worst case: asking for the exact size first would
    // compress the whole image twice.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr))
        throw EWriteError(String("Cannot write PNG image: ") + image.message);
    stream.WriteBuffer(png.data(), int32_t(size));
}

TSurface LoadPng(const String& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    return ReadPng(stream);
}

void SavePng(const TSurface& surface, const String& fileName) {
    TFileStream stream(fileName, fmCreate);
    WritePng(surface, stream);
}

void SavePng(TBitmap* bitmap, const String& fileName) { SavePng(bitmap->Surface(), fileName); }
