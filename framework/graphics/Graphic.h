// The abstract picture, TGraphic, and the registry of graphic classes by class name and file extension.
#pragma once
#include <functional>
#include "core/Classes.h"
#include "graphics/Canvas.h"

// The abstract picture: drawn on a canvas, read from and written to files and streams.
class TGraphic : public TPersistent {
public:
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool transparent);

    virtual void LoadFromStream(TStream* stream) = 0;
    virtual void SaveToStream(TStream* stream) = 0;
    void LoadFromFile(const String& fileName);
    void SaveToFile(const String& fileName);
    // The binary "Data" of form files.
    virtual void ReadData(TStream* stream) { LoadFromStream(stream); }
    virtual void WriteData(TStream* stream) { SaveToStream(stream); }

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

protected:
    friend class TCanvas;
    // Draws the picture into rect of canvas, stretched to fit.
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
    virtual void Changed();

private:
    bool transparent_ = false;
    TNotifyEvent onChange_;
};

using TGraphicFactory = std::function<TGraphic*()>;

// A picture file format: its class, its file extension and its name in file dialogs.
struct TGraphicFormat {
    String ClassName;    // as form files name it: "TBitmap"
    String Extension;    // without the dot: "bmp"
    String Description;  // for file dialogs: "Bitmaps"
    TGraphicFactory Create;
};

void RegisterGraphicFormat(const TGraphicFormat& format);
// By extension (without the dot) or class name, without regard to case; nullptr when unknown.
const TGraphicFormat* FindGraphicFormat(const String& extension);
const TGraphicFormat* FindGraphicClass(const String& className);
// The filter of an open-picture dialog: every format together first, then each on its own.
String GraphicFilter();
