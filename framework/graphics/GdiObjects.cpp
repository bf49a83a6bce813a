// The table of live drawing objects and the shared font handles.
#include "graphics/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>

namespace {

// Never destroyed: objects held in other statics unregister themselves during exit.
std::unordered_set<TGdiObject*>& LiveObjects() {
    // The set is created on first use, so objects constructed during static initialisation of
    // other files still find it.
    static auto* objects = new std::unordered_set<TGdiObject*>;
    return *objects;
}

}  // namespace

LOGFONT TFontData::ToLogFont() const {
    LOGFONT lf;
    lf.lfHeight = Height;
    lf.lfEscapement = Escapement;
    lf.lfOrientation = Orientation;
    lf.lfWeight = Weight;
    lf.lfItalic = Italic;
    lf.lfUnderline = Underline;
    lf.lfStrikeOut = StrikeOut;
    lf.lfCharSet = Charset;
    lf.lfPitchAndFamily = Pitch;
    // lfFaceName starts zeroed and at most LF_FACESIZE - 1 = 31 bytes are copied, so the last byte
    // stays zero and the name is always terminated; a longer name keeps only its first 31
    // characters.
    std::memcpy(lf.lfFaceName, Name.data(), std::min(Name.size(), size_t(LF_FACESIZE - 1)));
    return lf;
}

TFontData TFontData::FromLogFont(const LOGFONT& lf) {
    TFontData data;
    // strnlen stops at LF_FACESIZE, so a face name that fills all 32 bytes with no zero is still
    // read within the array.
    data.Name = String(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    data.Height = lf.lfHeight;
    data.Escapement = lf.lfEscapement;
    data.Orientation = lf.lfOrientation;
    // A weight of 0 and a weight of 400 give equal TFontData, so both share one handle.
    data.Weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    data.Italic = lf.lfItalic != 0;
    data.Underline = lf.lfUnderline != 0;
    data.StrikeOut = lf.lfStrikeOut != 0;
    data.Charset = lf.lfCharSet;
    // Only the pitch bits are kept and the family is dropped: 0x31 gives 1, FIXED_PITCH.
    data.Pitch = lf.lfPitchAndFamily & 3;
    return data;
}

TGdiObject::TGdiObject() { LiveObjects().insert(this); }

TGdiObject::~TGdiObject() { LiveObjects().erase(this); }

TGdiObject* GdiObjectFromHandle(HANDLE handle) {
    auto* object = static_cast<TGdiObject*>(handle);
    return LiveObjects().count(object) ? object : nullptr;
}

// The map compares whole TFontData values. Each distinct look gets one object, made on first
// request and marked Shared so DeleteObject leaves it alone. The static map owns every object, so
// the handles stay valid until exit.
HFONT SharedFontHandle(const TFontData& data) {
    static std::map<TFontData, std::unique_ptr<TFontObject>> fonts;
    auto& slot = fonts[data];
    if (!slot) {
        slot = std::make_unique<TFontObject>(data);
        slot->SetShared(true);
    }
    return slot.get();
}
