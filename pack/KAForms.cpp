// Unit KAForms: the animated title and the flashing window and taskbar button.
#include "KAForms.h"

#include "core/TypInfo.h"

namespace {

TCustomForm* OwnerAsForm(TComponent* owner) {
    auto* form = dynamic_cast<TCustomForm*>(owner);
    if (!form) throw Exception("Owner must be of type TForm");
    return form;
}

}  // namespace

// ---- TKAAnimtitle ----------------------------------------------------------------------------

// The owner is tested before the component joins it, so a refused one leaves nothing behind.
TKAAnimtitle::TKAAnimtitle(TComponent* AOwner)
    : TComponent(OwnerAsForm(AOwner)), OwnerForm(static_cast<TCustomForm*>(AOwner)) {
    title_ = OwnerForm->Caption();
    Timer = new TTimer(this);
    Timer->SetEnabled(enabled_);
    Timer->SetInterval(uint32_t(delay_));
    Timer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
}

TKAAnimtitle::~TKAAnimtitle() {
    delete Timer;
    if (!OwnerForm->ComponentState().Contains(csDestroying)) OwnerForm->SetCaption(title_);
}

void TKAAnimtitle::SetTitle(const String& value) {
    title_ = value;
    Shown.clear();
    Typing = true;
}

void TKAAnimtitle::SetEnabled(bool value) {
    enabled_ = value;
    Timer->SetEnabled(value);
}

void TKAAnimtitle::SetDelay(int32_t value) {
    delay_ = value;
    Timer->SetInterval(uint32_t(value));
}

void TKAAnimtitle::TimerTick(TObject*) {
    if (Blinking) {
        // An empty title never differs from the empty caption, so such a blink phase never ends.
        if (OwnerForm->Caption() != title_) {
            OwnerForm->SetCaption(title_);
            if (++BlinkCount >= blink_) {
                Blinking = false;
                BlinkCount = 0;
            }
        } else {
            OwnerForm->SetCaption("");
        }
        return;
    }
    if (Typing) {
        if (Shown.size() >= title_.size()) {
            Typing = false;
            if (blink_ > 0) Blinking = true;
        } else {
            Shown += title_[Shown.size()];
        }
    } else if (Shown.empty()) {
        Typing = true;
    } else {
        Shown.pop_back();
    }
    OwnerForm->SetCaption(Shown);
}

// ---- TKAFlashForm and TKAFlashApplication ----------------------------------------------------

TKACustomFlash::TKACustomFlash(TComponent* AOwner, HWND window) : TComponent(AOwner), FlashHandle(window) {
    Timer = new TTimer(this);
    Timer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
    Timer->SetEnabled(enabled_);
    Timer->SetInterval(uint32_t(delay_));
}

TKACustomFlash::~TKACustomFlash() {
    FlashWindow(FlashHandle, FALSE);
    delete Timer;
}

void TKACustomFlash::SetEnabled(bool value) {
    enabled_ = value;
    if (!ComponentState().Contains(csDesigning)) Timer->SetEnabled(value);
}

void TKACustomFlash::SetDelay(int32_t value) {
    delay_ = value;
    Timer->SetInterval(uint32_t(value));
}

void TKACustomFlash::TimerTick(TObject*) {
    FlashState = !FlashState;
    FlashWindow(FlashHandle, FlashState ? TRUE : FALSE);
}

// The form's window is made now if it does not exist yet.
TKAFlashForm::TKAFlashForm(TComponent* AOwner) : TKACustomFlash(AOwner, OwnerAsForm(AOwner)->Handle()) {}

TKAFlashApplication::TKAFlashApplication(TComponent* AOwner) : TKACustomFlash(AOwner, Application->Handle()) {}

// ---- published properties --------------------------------------------------------------------

namespace {

template <class C>
TClassBuilder<C> RegisterFlash(TClassBuilder<C> builder) {
    return builder.Property("Enabled", &C::Enabled, &C::SetEnabled, Default(false))
        .Property("Delay", &C::Delay, &C::SetDelay, Default(200));
}

const bool registeredKAForms =
    RegisterClass<TKAAnimtitle, TComponent>("KA Forms")
        .Property("Title", &TKAAnimtitle::Title, &TKAAnimtitle::SetTitle)
        .Property("Enabled", &TKAAnimtitle::Enabled, &TKAAnimtitle::SetEnabled, Default(false))
        // The value a new component has, so that it reads back as it was written.
        .Property("Delay", &TKAAnimtitle::Delay, &TKAAnimtitle::SetDelay, Default(100))
        .Property("Blink", &TKAAnimtitle::Blink, &TKAAnimtitle::SetBlink, Default(5))
        .Done() &&
    RegisterClass<TKACustomFlash, TComponent>().Done() &&
    RegisterFlash(RegisterClass<TKAFlashForm, TKACustomFlash>("KA Forms")).Done() &&
    RegisterFlash(RegisterClass<TKAFlashApplication, TKACustomFlash>("KA Forms")).Done();

}  // namespace
