// Icons: a small colour picture with an opacity mask, the ICO file format, and icons for kinds of file.
#pragma once
#include <memory>
#include <vector>
#include "graphics/Graphic.h"

// What an HICON points at. Mask holds one byte a pixel, row by row: non-zero where the icon is opaque.
class TIconImage : public TGdiObject {
public:
    TSurface Colors;
    std::vector<uint8_t> Mask;

    std::unique_ptr<TIconImage> Clone() const;
    // Draws the opaque pixels, stretched to rect.
    void Draw(TCanvas* canvas, const TRect& rect) const;
};

// A small picture with a transparent background, read from icon files.
class TIcon : public TGraphic {
public:
    TIcon();
    ~TIcon() override;

    void Assign(TPersistent* source) override;
    bool Empty() const override { return image_->Colors.Empty(); }
    int Width() const override { return image_->Colors.Width(); }
    int Height() const override { return image_->Colors.Height(); }
    // Icons keep their size: raises EInvalidGraphic.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    // Icons are always drawn through their mask.
    void SetTransparent(bool) override {}

    HICON Handle() { return image_.Get(); }
    // Takes the icon behind handle over (a copy when another icon owns it).
    void SetHandle(HICON handle);
    HICON ReleaseHandle();

    // ICO files: the 32 × 32 picture, or the largest, of those the file holds.
    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;

protected:
    void Draw(TCanvas* canvas, const TRect& rect) override { image_->Draw(canvas, rect); }

private:
    TOwnedObject<TIconImage> image_;
};

// A 32 × 32 icon showing what kind of file fileName is: a folder (a name ending in a separator), a
// program, a shortcut, a control-panel applet, a text, a picture, or any other document. The caller
// frees it with DestroyIcon, or hands it to TIcon::SetHandle.
HICON CreateFileKindIcon(const String& fileName);
