// TGraphic and the graphic format registry.
#include "graphics/Graphic.h"

#include <vector>

namespace {

std::vector<TGraphicFormat>& Formats() {
    static std::vector<TGraphicFormat> formats;
    return formats;
}

}  // namespace

void TGraphic::SetTransparent(bool transparent) {
    // Changed fires only on a real change, so setting the same value sends no OnChange.
    if (transparent == transparent_) return;
    transparent_ = transparent;
    Changed();
}

void TGraphic::LoadFromFile(const String& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& fileName) {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

void TGraphic::Changed() {
    if (onChange_) onChange_(this);
}

void RegisterGraphicFormat(const TGraphicFormat& format) { Formats().push_back(format); }

// The search is linear, so when two formats share an extension the first one registered wins.
const TGraphicFormat* FindGraphicFormat(const String& extension) {
    for (const TGraphicFormat& f : Formats())
        if (SameText(f.Extension, extension)) return &f;
    return nullptr;
}

const TGraphicFormat* FindGraphicClass(const String& className) {
    for (const TGraphicFormat& f : Formats())
        if (SameText(f.ClassName, className)) return &f;
    return nullptr;
}

// With "bmp"/"Bitmaps" and "ico"/"Icons" registered this gives "All
// (*.bmp;*.ico)|*.bmp;*.ico|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico". With no formats registered
// it gives "All ()|".
String GraphicFilter() {
    String all, each;
    for (const TGraphicFormat& f : Formats()) {
        String mask = "*." + LowerCase(f.Extension);
        all += (all.empty() ? "" : ";") + mask;
        each += "|" + f.Description + " (" + mask + ")|" + mask;
    }
    return "All (" + all + ")|" + all + each;
}
