// TPicture: holds one graphic of any registered class, chosen by file extension or form-file class name.
#pragma once
#include <memory>
#include "graphics/Bitmap.h"
#include "graphics/Icon.h"

// Holds one picture of any registered graphic class, as a property of a control.
class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const { return graphic_.get(); }
    // Holds a copy of graphic, of the same class; nullptr empties the picture.
    void SetGraphic(TGraphic* graphic);
    // The picture as a bitmap; anything else it holds is replaced by an empty bitmap.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* bitmap) { SetGraphic(bitmap); }
    // The picture as an icon, likewise.
    TIcon* Icon();
    void SetIcon(TIcon* icon) { SetGraphic(icon); }
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // The graphic class comes from the extension; an unknown one raises EInvalidGraphic.
    void LoadFromFile(const String& fileName);
    void SaveToFile(const String& fileName);
    void Assign(TPersistent* source) override;

    // Form-file data: the class name as a short string (empty for no graphic), then the graphic's data.
    void ReadData(TStream* stream);
    void WriteData(TStream* stream);

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

protected:
    void AssignTo(TPersistent* dest) override;

private:
    void Adopt(TGraphic* graphic);
    void Changed();

    std::unique_ptr<TGraphic> graphic_;
    TNotifyEvent onChange_;
};
