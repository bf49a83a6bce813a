// Handles of drawing objects (fonts, bitmaps, icons) and the logical font that describes a font.
#pragma once
#include <cstdint>
#include <memory>
#include "core/Types.h"
#include "core/WinDefs.h"

inline constexpr int LF_FACESIZE = 32;
inline constexpr int32_t FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
                         FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900;
inline constexpr uint8_t ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, OEM_CHARSET = 255;
inline constexpr uint8_t DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;

// A font as CreateFontIndirect asks for it.
struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};
using LOGFONTA = LOGFONT;

// Everything that decides how text looks, as a font handle carries it.
struct TFontData {
    String Name = "MS Sans Serif";
    int32_t Height = -11;      // negative: character height in pixels; positive: cell height
    int32_t Escapement = 0;    // tenths of a degree, counter-clockwise
    int32_t Orientation = 0;
    int32_t Weight = FW_NORMAL;
    bool Italic = false, Underline = false, StrikeOut = false;
    uint8_t Charset = DEFAULT_CHARSET;
    uint8_t Pitch = DEFAULT_PITCH;

    auto operator<=>(const TFontData&) const = default;
    LOGFONT ToLogFont() const;
    static TFontData FromLogFont(const LOGFONT& lf);
};

// Every handle of a drawing object points at one of these. Objects owned by a graphic (or shared,
// like the fonts of TFont) are marked Shared: DeleteObject leaves them to their owner.
class TGdiObject {
public:
    TGdiObject();
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    virtual ~TGdiObject();

    bool Shared() const { return shared_; }
    void SetShared(bool shared) { shared_ = shared; }

private:
    bool shared_ = false;
};

// The live object behind a handle, or nullptr for a stale or foreign handle.
TGdiObject* GdiObjectFromHandle(HANDLE handle);
template <class T>
T* GdiObjectAs(HANDLE handle) {
    return dynamic_cast<T*>(GdiObjectFromHandle(handle));
}

// The picture object a graphic owns, marked Shared while owned so that DeleteObject leaves it alone.
template <class T>
class TOwnedObject {
public:
    TOwnedObject() { Reset(std::make_unique<T>()); }
    T* operator->() const { return object_.get(); }
    T& operator*() const { return *object_; }
    T* Get() const { return object_.get(); }

    void Reset(std::unique_ptr<T> object) {
        object->SetShared(true);
        object_ = std::move(object);
    }
    // Takes over the object behind handle: itself when nobody owns it, else a copy; an empty object for
    // a handle that names none. False when handle already is the owned object.
    bool Take(HANDLE handle) {
        T* object = GdiObjectAs<T>(handle);
        if (object == object_.get()) return false;
        if (!object) Reset(std::make_unique<T>());
        else if (object->Shared()) Reset(object->Clone());
        else Reset(std::unique_ptr<T>(object));
        return true;
    }
    // Hands the object to the caller, who frees it, and starts over with an empty one.
    T* Release() {
        T* object = object_.release();
        object->SetShared(false);
        Reset(std::make_unique<T>());
        return object;
    }

private:
    std::unique_ptr<T> object_;
};

// A font handle's object: the font it stands for.
class TFontObject : public TGdiObject {
public:
    explicit TFontObject(const TFontData& data) : Data(data) {}
    const TFontData Data;
};

// One shared handle per distinct font, for TFont::Handle; handles stay valid for the program's life.
HFONT SharedFontHandle(const TFontData& data);
