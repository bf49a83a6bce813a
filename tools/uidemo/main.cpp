// A small window of the framework: a ticking clock face, a swatch that follows the pointer and a
// counter of clicks, to try the loop, timers, input and painting in a real window.
#include <algorithm>
#include <cmath>
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Look.h"

namespace {

// The face paints the current time every time it is painted. The timer, owned by the control, only
// asks for a repaint once a second.
class TClockFace : public TGraphicControl {
public:
    explicit TClockFace(TComponent* owner) : TGraphicControl(owner), timer_(new TTimer(this)) {
        timer_->SetInterval(1000);
        // Invalidate just marks the control for painting. Paint reads the clock afresh, so a tick
        // that arrives late still shows the right time.
        timer_->SetOnTimer([this](TObject*) { Invalidate(); });
    }

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        String now = TimeToStr(Time());
        // The digital time sits below the dial, so no hand ever sweeps across it.
        int textHeight = c->TextHeight(now);
        // Keeps the dial square and leaves room below it for the text plus a 4-pixel gap. In the
        // 160 by 184 bounds with a text height of 16, that is min(160, 164) = 160. The result is
        // never less than 2.
        int diameter = std::max(std::min(Width(), Height() - textHeight - 4), 2);
        TRect dial = Bounds((Width() - diameter) / 2, 0, diameter, diameter);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWindow);
        c->Pen()->SetColor(clBtnShadow);
        c->Ellipse(dial);
        int h, m, s, ms;
        DecodeTime(Time(), h, m, s, ms);
        int cx = dial.Left + diameter / 2, cy = dial.Top + diameter / 2, radius = diameter / 2;
        auto hand = [&](double turns, double length, TColor color, int width) {
            // Turns become radians. Zero turns points straight up, and the angle grows clockwise
            // because y goes down on the canvas, hence the minus on the cosine.
            double a = turns * 2 * M_PI;
            c->Pen()->SetColor(color);
            c->Pen()->SetWidth(width);
            c->MoveTo(cx, cy);
            c->LineTo(cx + int(std::sin(a) * length * radius), cy - int(std::cos(a) * length * radius));
        };
        // Each hand moves smoothly with the next smaller unit. At 3:30, the hour hand is at (3 +
        // 0.5) / 12, about 0.29 turns, which is 105 degrees.
        hand((h % 12 + m / 60.0) / 12, 0.5, clWindowText, 3);
        hand((m + s / 60.0) / 60, 0.75, clWindowText, 2);
        hand(s / 60.0, 0.85, clRed, 1);
        // Width 1 is restored because the last hand set it, and the canvas keeps its pen between
        // paints.
        c->Pen()->SetWidth(1);
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetColor(clGrayText);
        // Centred under the dial, 4 pixels below it. bsClear leaves the area behind the letters
        // unpainted.
        c->TextOut((Width() - c->TextWidth(now)) / 2, dial.Bottom + 4, now);
    }

private:
    TTimer* timer_;
};

// count_ is increased only in Click, which both the mouse and the Space key reach. pressed_ and
// hover_ only change how the next Paint draws it.
class TCounter : public TCustomControl {
public:
    explicit TCounter(TComponent* owner) : TCustomControl(owner) {
        SetTabStop(true);
        SetCursor(crHandPoint);
        SetHint("Click, or press Space, to count");
        SetShowHint(true);
    }

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        TRect face = DrawButtonFace(c, ClientRect(), pressed_, Focused());
        c->Brush()->SetStyle(bsClear);
        // The text is bold only while the pointer is over the control.
        c->Font()->SetStyle(hover_ ? TFontStyles{fsBold} : TFontStyles{});
        // Singular only for exactly 1, so 0 reads "Clicked 0 times".
        String text = "Clicked " + IntToStr(count_) + (count_ == 1 ? " time" : " times");
        c->DrawText(text, face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The focus frame sits 3 pixels inside the face that DrawButtonFace returns.
        if (Focused()) DrawFocusRect(c, Rect(face.Left + 3, face.Top + 3, face.Right - 3, face.Bottom - 3));
    }
    void Click() override {
        ++count_;
        Invalidate();
        TCustomControl::Click();
    }
    void WMLButtonDown(TMessage& m) override {
        pressed_ = true;
        Invalidate();
        TCustomControl::WMLButtonDown(m);
    }
    void WMLButtonUp(TMessage& m) override {
        pressed_ = false;
        Invalidate();
        TCustomControl::WMLButtonUp(m);
    }
    void WMKeyDown(TMessage& m) override {
        // Space counts a click directly. The message still goes on to the base class afterwards.
        if (m.WParam == VK_SPACE) Click();
        TCustomControl::WMKeyDown(m);
    }
    void CMMouseEnter(TMessage& m) override {
        hover_ = true;
        Invalidate();
        TCustomControl::CMMouseEnter(m);
    }
    void CMMouseLeave(TMessage& m) override {
        hover_ = false;
        Invalidate();
        TCustomControl::CMMouseLeave(m);
    }

private:
    int count_ = 0;
    bool pressed_ = false;
    bool hover_ = false;
};

class TDemoForm : public TForm {
public:
    // The two counters keep separate counts, and only one can hold the keyboard focus at a time.
    explicit TDemoForm(TComponent* owner) : TForm(owner) {
        SetCaption("Framework demo");
        SetPosition(poScreenCenter);
        SetClientWidth(360);
        SetClientHeight(240);
        auto* clock = new TClockFace(this);
        clock->SetBounds(16, 16, 160, 184);
        clock->SetParent(this);
        auto* counter = new TCounter(this);
        counter->SetBounds(196, 16, 148, 40);
        counter->SetParent(this);
        auto* counter2 = new TCounter(this);
        counter2->SetBounds(196, 72, 148, 40);
        counter2->SetParent(this);
    }
};

}  // namespace

int main(int argc, char** argv) {
    try {
        // A returned status means the command line asked to stop, and the program ends with it
        // before any window is made.
        if (auto status = Application->ParseCommandLine(argc, argv)) return *status;
        Application->Initialize();
        Application->SetTitle("Framework demo");
        TDemoForm* form;
        // CreateForm fills in form. The form is then run by the message loop until it closes.
        Application->CreateForm(form);
        Application->Run();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
