// Unit KAMultimedia: the star field, the turning image and the badge.
#include "KAMultimedia.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>
#include "core/Resources.h"
#include "core/SysUtils.h"
#include "core/TypInfo.h"
#include "graphics/Gdi.h"

// ---- TKAStarfield ----------------------------------------------------------------------------

TKAStarfield::TKAStarfield(TComponent* AOwner) : TGraphicControl(AOwner) {
    Randomize();
    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->SetInterval(delay_);
    Timer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
    Timer->DeferWhileHidden(this);
    SetWidth(100);
    SetHeight(100);
    // The stars start at the right edge of the size the field is born with, whatever size it is given later.
    for (TStar& star : Stars) {
        star.X = 100;
        star.Y = Random(100);
        int32_t grey = Random(120) + 120;
        star.Speed = Random(10) + 1;
        star.Color = RGB(grey, grey, grey);
    }
}

TKAStarfield::~TKAStarfield() {
    delete Timer;
    Timer = nullptr;
}

void TKAStarfield::SetActive(bool Value) {
    active_ = Value;
    Timer->SetEnabled(Value);
}

void TKAStarfield::SetDelay(uint32_t Value) {
    delay_ = Value;
    Timer->SetInterval(Value);
}

void TKAStarfield::TimerTick(TObject*) {
    // Off the screen (a hidden page) the canvas would clip every pixel away: the stars move on undrawn.
    TCanvas* canvas = Showing() ? Canvas() : nullptr;
    if (canvas) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBlack);
        canvas->FillRect(Rect(0, 0, Width(), Height()));
    }
    for (TStar& star : Stars) {
        if (canvas) canvas->SetPixels(star.X, star.Y, star.Color);
        star.X -= star.Speed;
        if (star.X >= 0) continue;
        star.X = Width();
        star.Y = Random(Height());
        star.Speed = Random(10) + 1;
        int32_t grey = Random(120) + 120;
        star.Color = RGB(grey, grey, grey);
    }
}

// ---- TKAImageRotate --------------------------------------------------------------------------

namespace {

// Where destination pixel (x, y) of a W × H image turned by the angle of (s, c) takes its colour from:
// centres relative to (cx, cy), doubled so that they stay whole, turned back and halved towards zero.
struct TTurn {
    int32_t Width, Height, CX, CY;
    // dx × c and dx × s per destination column, dx being the column's doubled centre offset.
    std::vector<double> ColumnCos, ColumnSin;
    double Sin, Cos;

    TTurn(int32_t width, int32_t height, int32_t angle)
        : Width(width), Height(height), CX(width / 2), CY(height / 2), ColumnCos(size_t(width)),
          ColumnSin(size_t(width)) {
        double theta = -angle * std::numbers::pi / 180;
        Sin = std::sin(theta);
        Cos = std::cos(theta);
        for (int32_t x = 0; x < width; ++x) {
            double dx = 2 * (x - CX) + 1;
            ColumnCos[size_t(x)] = dx * Cos;
            ColumnSin[size_t(x)] = dx * Sin;
        }
    }

    // Writes row y of the destination from the source rows.
    void Row(int32_t y, const uint8_t* const* source, uint8_t* out, const uint8_t fill[3]) const {
        double dy = 2 * (y - CY) + 1;
        double dySin = dy * Sin, dyCos = dy * Cos;
        const double* columnCos = ColumnCos.data();
        const double* columnSin = ColumnSin.data();
        for (int32_t x = 0; x < Width; ++x, out += 3) {
            int32_t u = RoundHalfEven(columnCos[x] - dySin);
            int32_t v = RoundHalfEven(columnSin[x] + dyCos);
            int32_t sx = (u - 1) / 2 + CX;
            int32_t sy = (v - 1) / 2 + CY;
            const uint8_t* pixel = fill;
            if (uint32_t(sx) < uint32_t(Width) && uint32_t(sy) < uint32_t(Height)) pixel = source[sy] + 3 * sx;
            out[0] = pixel[0];
            out[1] = pixel[1];
            out[2] = pixel[2];
        }
    }
};

}  // namespace

TKAImageRotate::TKAImageRotate(TComponent* AOwner) : TImage(AOwner) {
    startImage_ = new TBitmap;
    RotatedBitmap = new TBitmap;
    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->SetInterval(interval_);
    Timer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
    Timer->DeferWhileHidden(this);
    startImage_->Assign(Picture()->Bitmap());
}

TKAImageRotate::~TKAImageRotate() {
    delete startImage_;
    delete RotatedBitmap;
}

bool TKAImageRotate::Rotating() const { return Timer->Enabled(); }

void TKAImageRotate::SetRotating(bool Value) { Timer->SetEnabled(Value); }

void TKAImageRotate::SetStartImage(TBitmap* Value) {
    TBitmap empty;
    if (!Value) Value = &empty;
    Value->SetPixelFormat(pf24bit);
    startImage_->SetPixelFormat(pf24bit);
    Picture()->Bitmap()->SetPixelFormat(pf24bit);
    Picture()->Assign(Value);
    startImage_->Assign(Value);
    turnPending_ = false;
}

void TKAImageRotate::SetInterval(uint32_t Value) {
    interval_ = Value;
    Timer->SetInterval(Value);
}

void TKAImageRotate::SetAngle(int32_t A) {
    turnPending_ = false;
    // A start image read from a form file keeps the format it was stored in; its rows hold three bytes
    // a pixel only at 24 bits, so any other format is turned from a 24-bit copy.
    std::unique_ptr<TBitmap> converted;
    TBitmap* source = startImage_;
    if (source->PixelFormat() != pf24bit) {
        converted = std::make_unique<TBitmap>();
        converted->Assign(source);
        converted->SetPixelFormat(pf24bit);
        source = converted.get();
    }
    int32_t w = source->Width(), h = source->Height();
    RotatedBitmap->SetPixelFormat(pf24bit);
    RotatedBitmap->SetSize(w, h);
    if (w > 0 && h > 0) {
        TTurn turn(w, h, A);
        std::vector<const uint8_t*> rows(static_cast<size_t>(h));
        for (int32_t y = 0; y < h; ++y) rows[size_t(y)] = source->ScanLine(y);
        TColor fill = fillColor_;
        const uint8_t fillPixel[3] = {GetBValue(fill), GetGValue(fill), GetRValue(fill)};
        for (int32_t y = h - 1; y >= 0; --y) turn.Row(y, rows.data(), RotatedBitmap->ScanLine(y), fillPixel);
    }
    Picture()->Assign(RotatedBitmap);
}

void TKAImageRotate::TimerTick(TObject*) {
    if (Timer->Tag() == 0) {
        if (Angle == 181) {
            Timer->SetTag(1);
            return;
        }
        Angle = Angle == 0 ? 359 : Angle - 1;
    } else {
        if (Angle == 179) {
            Timer->SetTag(0);
            return;
        }
        Angle = (Angle + 1) % 360;
    }
    // An image on a hidden page or in a hidden window is turned when it shows, at the angle it has then.
    if (Parent() && !Showing()) {
        turnPending_ = true;
        return;
    }
    SetAngle(Angle);
}

void TKAImageRotate::Dispatch(TMessage& m) {
    if (m.Msg == CM_SHOWINGCHANGED && turnPending_ && Showing()) SetAngle(Angle);
    TImage::Dispatch(m);
}

// ---- TKACreatedWith --------------------------------------------------------------------------

TKACreatedWith::TKACreatedWith(TComponent* AOwner) : TImage(AOwner) {
    SetImageNumber(bu1);
    SetAutoSize(true);
}

void TKACreatedWith::SetImageNumber(TKAIm Value) {
    imageNumber_ = Value;
    int number = Value >= bu1 && Value <= bu15 ? int(Value) + 1 : 1;
    Picture()->Bitmap()->SetHandle(LoadBitmap(HInstance, ("D" + IntToStr(number)).c_str()));
}

// ---- published properties --------------------------------------------------------------------

namespace {

const bool registeredKAMultimedia =
    RegisterClass<TKAStarfield, TGraphicControl>("KA Multimedia")
        .Publish({"Align"})
        .Property("Active", &TKAStarfield::Active, &TKAStarfield::SetActive, Default(false))
        .Property("Delay", &TKAStarfield::Delay, &TKAStarfield::SetDelay, Default(50u))
        .Done() &&
    RegisterClass<TKAImageRotate, TImage>("KA Multimedia")
        .Property("Rotating", &TKAImageRotate::Rotating, &TKAImageRotate::SetRotating)
        .Property("StartImage", &TKAImageRotate::StartImage, &TKAImageRotate::SetStartImage)
        .Property("Interval", &TKAImageRotate::Interval, &TKAImageRotate::SetInterval, Default(20u))
        .Color("FillColor", &TKAImageRotate::FillColor, &TKAImageRotate::SetFillColor)
        .Method("SetAngle", &TKAImageRotate::SetAngle)
        .Done() &&
    RegisterEnum<TKAIm>({"bu1", "bu2", "bu3", "bu4", "bu5", "bu6", "bu7", "bu8", "bu9", "bu10", "bu11", "bu12",
                         "bu13", "bu14", "bu15"}) &&
    RegisterClass<TKACreatedWith, TImage>("KA Multimedia")
        // Switched on by the constructor against the image's default, so always written.
        .Property("AutoSize", &TKACreatedWith::AutoSize, &TKACreatedWith::SetAutoSize)
        .Property("ImageNumber", &TKACreatedWith::ImageNumber, &TKACreatedWith::SetImageNumber, Default(bu1))
        .Done();

}  // namespace
