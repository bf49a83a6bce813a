// The GDI calls, on canvases and drawing-object handles.
#include "graphics/Gdi.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>
#include "core/Resources.h"
#include "graphics/BmpFormat.h"
#include "graphics/FontEngine.h"

namespace {

// The screen image of GetDC(0) and which parts of it are composed for the source's current version.
// Its pixels are made when something reads or draws through a screen context. Once the last context
// is given back they go, unless they hold a drawing the screen still shows: most takers only measure
// text or read, and a whole screen of pixels kept for them would be most of a small program's memory.
class TScreenImage {
public:
    // The surface a new screen context draws on, without pixels until they are asked for.
    TSurface& Take() {
        ++users_;
        return surface_;
    }
    void Give() {
        if (--users_ > 0 || surface_.Empty()) return;
        if (drawnOn_ && (!source_ || source_->ScreenVersion() == version_)) return;
        surface_ = TSurface();
        composed_.clear();
        drawnOn_ = false;
        // Freed, a block this large stays in the allocator's heap, still resident, unless handed back.
        malloc_trim(0);
    }
    // Another screen: nothing drawn on the last one can be read again.
    void SetSource(IScreenSource* source) {
        source_ = source;
        composed_.clear();
        drawnOn_ = false;
    }
    TSurface& Surface(bool whole) {
        drawnOn_ = drawnOn_ || whole;
        if (!source_) {
            if (surface_.Width() != 1024 || surface_.Height() != 768) surface_.SetSize(1024, 768, 0);
            return surface_;
        }
        TPoint size = source_->ScreenSize();
        uint64_t version = source_->ScreenVersion();
        if (surface_.Width() != size.X || surface_.Height() != size.Y) {
            surface_.SetSize(size.X, size.Y, 0);
            composed_.clear();
        }
        if (version != version_) {
            version_ = version;
            composed_.clear();
        }
        if (whole) Compose(surface_.Bounds());
        return surface_;
    }
    void Compose(const TRect& area) {
        if (!source_ || area.IsEmpty()) return;
        Surface(false);
        for (const TRect& r : composed_)
            if (IntersectRect(r, area) == area) return;
        source_->ComposeScreen(surface_, area);
        // A reader usually comes back to the same few areas; a long list helps nobody.
        if (composed_.size() >= 16) composed_.erase(composed_.begin());
        composed_.push_back(area);
    }

private:
    IScreenSource* source_ = nullptr;
    TSurface surface_;
    uint64_t version_ = 0;
    std::vector<TRect> composed_;
    int users_ = 0;
    // Taken for writing since the pixels were made.
    bool drawnOn_ = false;
};

TScreenImage& ScreenImage() {
    static auto* image = new TScreenImage;
    return *image;
}

// The canvas of GetDC(0): composes the screen for what is read from it or drawn on it.
class TScreenCanvas : public TCanvas {
public:
    TScreenCanvas() { SetSurface(&ScreenImage().Take()); }
    ~TScreenCanvas() override { ScreenImage().Give(); }

protected:
    TSurface& Target(bool forWriting) override { return ScreenImage().Surface(forWriting); }
    void Reading(const TRect& area) override { ScreenImage().Compose(area); }
};

TWindowDCProvider& WindowProvider() {
    static TWindowDCProvider provider;
    return provider;
}

// The contexts GetDC handed out, which ReleaseDC may free; nothing else is ever freed by it.
std::unordered_set<TCanvas*>& GivenContexts() {
    static auto* contexts = new std::unordered_set<TCanvas*>;
    return *contexts;
}

TCanvas* Dc(HDC dc) { return TCanvas::FromHandle(dc); }

String Text(const char* text, int length) { return String(text, length < 0 ? std::strlen(text) : size_t(length)); }

}  // namespace

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    int64_t product = int64_t(number) * numerator, d = std::llabs(denominator);
    int64_t quotient = (std::llabs(product) + d / 2) / d;
    return int((product < 0) != (denominator < 0) ? -quotient : quotient);
}

void SetScreenSource(IScreenSource* source) { ScreenImage().SetSource(source); }

void SetWindowDCProvider(TWindowDCProvider provider) { WindowProvider() = std::move(provider); }

HDC GetDC(HWND window) {
    TCanvas* canvas = nullptr;
    if (!window) canvas = new TScreenCanvas;
    else if (WindowProvider()) canvas = WindowProvider()(window);
    if (canvas) GivenContexts().insert(canvas);
    return canvas;
}

int ReleaseDC(HWND, HDC dc) {
    auto* canvas = static_cast<TCanvas*>(dc);
    if (!GivenContexts().erase(canvas)) return 0;
    delete canvas;
    return 1;
}

int GetDeviceCaps(HDC dc, int index) {
    TCanvas* canvas = Dc(dc);
    if (!canvas) return 0;
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return ScreenPixelsPerInch;
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case HORZRES: return canvas->DeviceBounds().Width();
        case VERTRES: return canvas->DeviceBounds().Height();
        default: return 0;
    }
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    if (!source) return PatBlt(dest, x, y, width, height, rop);
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, DWORD rop) {
    TCanvas *to = Dc(dest), *from = Dc(source);
    if (!to || !from) return FALSE;
    to->StretchBlt(x, y, width, height, from, sx, sy, sourceWidth, sourceHeight, rop);
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    TCanvas* canvas = Dc(dc);
    if (!canvas) return FALSE;
    canvas->PatBlt(x, y, width, height, rop);
    return TRUE;
}

HFONT CreateFontIndirect(const LOGFONT* logFont) {
    return logFont ? new TFontObject(TFontData::FromLogFont(*logFont)) : nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    TCanvas* canvas = Dc(dc);
    if (!canvas || !GdiObjectAs<TFontObject>(object)) return nullptr;
    HFONT previous = canvas->Font()->Handle();
    canvas->Font()->SetHandle(object);
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    TGdiObject* o = GdiObjectFromHandle(object);
    if (!o) return FALSE;
    if (!o->Shared()) delete o;
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
    auto* font = GdiObjectAs<TFontObject>(object);
    if (!font) return 0;
    if (!buffer) return int(sizeof(LOGFONT));
    if (size < int(sizeof(LOGFONT))) return 0;
    LOGFONT lf = font->Data.ToLogFont();
    std::memcpy(buffer, &lf, sizeof lf);
    return int(sizeof lf);
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    TCanvas* canvas = Dc(dc);
    return canvas ? canvas->SetTextColor(color) : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    TCanvas* canvas = Dc(dc);
    return canvas ? canvas->SetBkColor(color) : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    TCanvas* canvas = Dc(dc);
    return canvas ? canvas->SetBkMode(mode) : 0;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
    TCanvas* canvas = Dc(dc);
    if (!canvas || !text) return FALSE;
    canvas->DeviceTextOut(x, y, Text(text, length));
    return TRUE;
}

int DrawText(HDC dc, const char* text, int length, TRect* rect, UINT format) {
    TCanvas* canvas = Dc(dc);
    if (!canvas || !text || !rect) return 0;
    return canvas->DeviceDrawText(Text(text, length), *rect, format);
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, TSize* size) {
    TCanvas* canvas = Dc(dc);
    if (!canvas || !text || !size) return FALSE;
    *size = canvas->TextExtent(Text(text, length));
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    TCanvas* canvas = Dc(dc);
    if (!canvas || !metrics) return FALSE;
    const TFontData& font = canvas->Font()->Data();
    const TTextMetrics& m = TFontEngine::Instance().Metrics(font);
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = m.Height, metrics->tmAscent = m.Ascent, metrics->tmDescent = m.Descent;
    metrics->tmInternalLeading = m.InternalLeading, metrics->tmExternalLeading = m.ExternalLeading;
    metrics->tmAveCharWidth = m.AveCharWidth, metrics->tmMaxCharWidth = m.MaxCharWidth;
    metrics->tmWeight = font.Weight;
    metrics->tmItalic = font.Italic, metrics->tmUnderlined = font.Underline, metrics->tmStruckOut = font.StrikeOut;
    metrics->tmCharSet = font.Charset;
    return TRUE;
}

namespace {

// The combo box's arrow: a 7 × 4 black triangle pointing down, on the button face. The face colour is
// also the bottom-left pixel, so a button drawing it as a glyph leaves the face showing.
HBITMAP ComboArrowBitmap() {
    auto image = std::make_unique<TBitmapImage>();
    image->SetFormat(pf24bit);
    image->SetSize(7, 4);
    TSurface& pixels = image->Pixels(true);
    pixels.Fill(ColorToPixel(ColorToRGB(clBtnFace)));
    for (int row = 0; row < 4; ++row)
        for (int x = row; x < 7 - row; ++x) pixels.SetPixel(x, row, 0);
    return image.release();
}

}  // namespace

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) {
    if (IS_INTRESOURCE(name)) {
        if (instance == nullptr && reinterpret_cast<uintptr_t>(name) == uintptr_t(OBM_COMBO)) return ComboArrowBitmap();
        return nullptr;
    }
    try {
        TResourceStream stream(instance, name, RT_BITMAP);
        auto image = std::make_unique<TBitmapImage>();
        ReadBmp(stream, *image);
        return image.release();
    } catch (const Exception&) {
        return nullptr;
    }
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    TCanvas* canvas = Dc(dc);
    auto* image = GdiObjectAs<TIconImage>(icon);
    if (!canvas || !image || image->Colors.Empty()) return FALSE;
    image->Draw(canvas, Bounds(x, y, image->Colors.Width(), image->Colors.Height()));
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    auto* image = GdiObjectAs<TIconImage>(icon);
    if (!image) return FALSE;
    if (!image->Shared()) delete image;
    return TRUE;
}
