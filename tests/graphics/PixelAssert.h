// Pixel assertions and pictures of pixels for the graphics tests.
#pragma once
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "graphics/Graphics.h"

inline testing::AssertionResult PixelEq(TCanvas* canvas, int x, int y, TColor expected) {
    TColor got = canvas->Pixels(x, y);
    if (got == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << ColorToString(got)
                                       << ", expected " << ColorToString(expected);
}
#define EXPECT_PIXEL(canvas, x, y, color) EXPECT_TRUE(PixelEq(canvas, x, y, color))

// The pixels of a surface as rows of characters, one per named colour; other colours show as '?'.
inline std::vector<std::string> Picture(const TSurface& surface, const std::map<TColor, char>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < surface.Height(); ++y) {
        std::string row;
        for (int x = 0; x < surface.Width(); ++x) {
            auto it = legend.find(PixelToColor(surface.Pixel(x, y)));
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// A white bitmap of the size, 32 bits a pixel.
inline std::unique_ptr<TBitmap> WhiteBitmap(int width, int height, TPixelFormat format = pf32bit) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    return bitmap;
}

// The smallest rectangle holding every pixel that differs from background; empty when none does.
inline TRect InkBounds(const TSurface& surface, uint32_t background) {
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.Pixel(x, y) != background)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    return box.Left == INT32_MAX ? TRect{} : box;
}
