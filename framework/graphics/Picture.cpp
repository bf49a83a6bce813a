// TPicture and the graphic classes it knows.
#include "graphics/Picture.h"

#include <typeinfo>

namespace {

// Registers the formats once, during static initialisation; both "bmp" and "png" create a TBitmap,
// so PNG files load through the bitmap class.
const bool registeredPicture = [] {
    RegisterGraphicFormat({"TBitmap", "bmp", "Bitmaps", [] { return new TBitmap; }});
    RegisterGraphicFormat({"TBitmap", "png", "PNG images", [] { return new TBitmap; }});
    RegisterGraphicFormat({"TIcon", "ico", "Icons", [] { return new TIcon; }});
    return true;
}();

// Turns a failed lookup (null format) into EInvalidGraphic carrying what, so callers need no null
// check of their own.
TGraphic* CreateGraphic(const TGraphicFormat* format, const String& what) {
    if (!format) throw EInvalidGraphic(what);
    return format->Create();
}

}  // namespace

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Changed() {
    if (onChange_) onChange_(this);
}

// Takes ownership, deleting any previous graphic, and forwards the new graphic's change events to
// this picture's OnChange; the change is reported even when graphic is null.
void TPicture::Adopt(TGraphic* graphic) {
    graphic_.reset(graphic);
    if (graphic_) graphic_->SetOnChange([this](TObject*) { Changed(); });
    Changed();
}

void TPicture::SetGraphic(TGraphic* graphic) {
    if (!graphic) return Adopt(nullptr);
    // Passing the graphic already held changes nothing and fires no OnChange.
    if (graphic == graphic_.get()) return;
    // A plain bitmap shown in place of a plain bitmap is copied into it, as animations assign a frame
    // at every tick; a bitmap's Assign takes all of its state.
    if (graphic_ && typeid(*graphic_) == typeid(TBitmap) && typeid(*graphic) == typeid(TBitmap))
        return graphic_->Assign(graphic);
    // Any other case copies into a new instance of the class registered under graphic's name, so
    // the caller keeps its own object; the unique_ptr frees the copy if Assign throws.
    std::unique_ptr<TGraphic> copy(
        CreateGraphic(FindGraphicClass(graphic->ClassName()), "Unknown picture class " + graphic->ClassName()));
    copy->Assign(graphic);
    Adopt(copy.release());
}

TBitmap* TPicture::Bitmap() {
    // Anything other than a bitmap, or nothing, is replaced by an empty bitmap, which fires
    // OnChange.
    if (!dynamic_cast<TBitmap*>(graphic_.get())) Adopt(new TBitmap);
    return static_cast<TBitmap*>(graphic_.get());
}

TIcon* TPicture::Icon() {
    if (!dynamic_cast<TIcon*>(graphic_.get())) Adopt(new TIcon);
    return static_cast<TIcon*>(graphic_.get());
}

void TPicture::LoadFromFile(const String& fileName) {
    String ext = ExtractFileExt(fileName);
    // Drops the leading dot, so "photo.png" looks up "png".
    if (!ext.empty()) ext.erase(0, 1);
    std::unique_ptr<TGraphic> graphic(
        CreateGraphic(FindGraphicFormat(ext), "Unknown picture file extension (." + ext + ")"));
    // The file is loaded before Adopt, so a failing load leaves the current graphic in place.
    graphic->LoadFromFile(fileName);
    Adopt(graphic.release());
}

void TPicture::SaveToFile(const String& fileName) {
    if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::Assign(TPersistent* source) {
    if (!source) return SetGraphic(nullptr);
    // A source picture with no graphic empties this one.
    if (auto* picture = dynamic_cast<TPicture*>(source)) return SetGraphic(picture->Graphic());
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) return SetGraphic(graphic);
    TPersistent::Assign(source);
}

void TPicture::AssignTo(TPersistent* dest) {
    if (auto* graphic = dynamic_cast<TGraphic*>(dest)) return graphic->Assign(graphic_.get());
    TPersistent::AssignTo(dest);
}

void TPicture::ReadData(TStream* stream) {
    uint8_t length = 0;
    stream->ReadBuffer(&length, 1);
    String className = stream->ReadString(length);
    // An empty class name, as WriteData stores for an empty picture, restores an empty picture.
    if (className.empty()) return Adopt(nullptr);
    std::unique_ptr<TGraphic> graphic(
        CreateGraphic(FindGraphicClass(className), "Unknown picture class " + className));
    graphic->ReadData(stream);
    Adopt(graphic.release());
}

void TPicture::WriteData(TStream* stream) {
    String className = graphic_ ? graphic_->ClassName() : String();
    auto length = uint8_t(className.size());
    stream->WriteBuffer(&length, 1);
    stream->WriteString(className);
    if (graphic_) graphic_->WriteData(stream);
}
