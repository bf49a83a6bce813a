// Unit KAForms: effects on the window a component is dropped on: a title typed, blinked and erased
// in turn, and a window or taskbar button that flashes.
#pragma once
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"

// ---- TKAAnimtitle ----------------------------------------------------------------------------

// Types Title into its form's caption one character per tick, blinks it Blink times, erases it one
// character per tick, and starts again.
class TKAAnimtitle : public TComponent {
public:
    // Raises "Owner must be of type TForm" for any other owner.
    explicit TKAAnimtitle(TComponent* AOwner);
    // Puts the whole title back in the caption, unless the form is going away too.
    ~TKAAnimtitle() override;

    const String& Title() const { return title_; }
    // Typing starts over from nothing; a blink phase under way carries on.
    void SetTitle(const String& value);
    bool Enabled() const { return enabled_; }
    // Stopping leaves the caption as it is at that moment.
    void SetEnabled(bool value);
    int32_t Delay() const { return delay_; }
    void SetDelay(int32_t value);
    // 0 or less: no blinking between typing and erasing.
    int32_t Blink() const { return blink_; }
    void SetBlink(int32_t value) { blink_ = value; }

    void TimerTick(TObject* Sender);

protected:
    TTimer* Timer = nullptr;
    // The part of the title typed so far.
    String Shown;
    // Characters are being added (else removed).
    bool Typing = true;
    TCustomForm* OwnerForm = nullptr;
    int32_t BlinkCount = 0;
    bool Blinking = false;

private:
    bool enabled_ = false;
    String title_;
    int32_t delay_ = 100;
    int32_t blink_ = 5;
};

// ---- TKAFlashForm and TKAFlashApplication ----------------------------------------------------

// Flashes a window every Delay milliseconds: flashed on one tick, back to normal on the next.
class TKACustomFlash : public TComponent {
public:
    // Puts the window back to its normal look.
    ~TKACustomFlash() override;

    bool Enabled() const { return enabled_; }
    // Ignored while the form is being designed, where the window never flashes.
    void SetEnabled(bool value);
    int32_t Delay() const { return delay_; }
    void SetDelay(int32_t value);

    void TimerTick(TObject* Sender);

protected:
    TKACustomFlash(TComponent* AOwner, HWND window);

    TTimer* Timer = nullptr;
    // The window is shown flashed.
    bool FlashState = false;
    HWND FlashHandle = nullptr;

private:
    bool enabled_ = false;
    int32_t delay_ = 200;
};

// Flashes the title bar and taskbar button of the form that owns it.
class TKAFlashForm : public TKACustomFlash {
public:
    // Raises "Owner must be of type TForm" for any other owner.
    explicit TKAFlashForm(TComponent* AOwner);
};

// Flashes the application's own window, which shows on the program's taskbar button; any owner will do.
class TKAFlashApplication : public TKACustomFlash {
public:
    explicit TKAFlashApplication(TComponent* AOwner);
};
