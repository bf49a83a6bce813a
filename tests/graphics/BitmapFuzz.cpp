// libFuzzer entry: bitmap (BMP or PNG) and icon files from arbitrary bytes. A bitmap that loads must
// save and load back with the same pixel format and pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "graphics/Graphics.h"

namespace {

bool SamePixels(const TSurface& a, const TSurface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 4) != 0) return false;
    return true;
}

void RoundTripBitmap(const uint8_t* data, size_t size) {
    TBitmap bitmap;
    try {
        TCustomMemoryStream input(data, size);
        bitmap.LoadFromStream(&input);
    } catch (const Exception&) {
        return;
    }
    TMemoryStream saved;
    bitmap.SaveToStream(&saved);
    saved.SetPosition(0);
    TBitmap again;
    again.LoadFromStream(&saved);
    if (again.PixelFormat() != bitmap.PixelFormat() || !SamePixels(again.Surface(), bitmap.Surface())) std::abort();
}

void LoadIcon(const uint8_t* data, size_t size) {
    try {
        TCustomMemoryStream input(data, size);
        TIcon icon;
        icon.LoadFromStream(&input);
    } catch (const Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RoundTripBitmap(data, size);
    LoadIcon(data, size);
    return 0;
}
