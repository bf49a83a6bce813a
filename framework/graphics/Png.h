// PNG files through libpng: screenshots, test pictures and PNG pictures loaded into bitmaps.
#pragma once
#include <cstdint>
#include <vector>
#include "core/Classes.h"
#include "graphics/Surface.h"

class TBitmap;

bool IsPngSignature(const uint8_t (&bytes)[8]);
// Reads a PNG from the stream's position; translucent pixels are laid over black, unless alpha is given
// to receive the opacity of each pixel. Raises EInvalidGraphic.
TSurface ReadPng(TStream& stream, std::vector<uint8_t>* alpha = nullptr);
void WritePng(const TSurface& surface, TStream& stream);

TSurface LoadPng(const String& fileName);
void SavePng(const TSurface& surface, const String& fileName);
void SavePng(TBitmap* bitmap, const String& fileName);
