// Extra controls of the class library.
#include "ui/ExtCtrls.h"

#include "core/TypInfo.h"

#include "ui/Forms.h"

// ---- TTimer ----------------------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() { Application->CancelTimer(this); }

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent e) {
    onTimer_ = std::move(e);
    UpdateTimer();
}

// Like a window timer, it runs only while enabled, with an interval and a handler; any change
// starts the interval afresh.
void TTimer::UpdateTimer() {
    Application->CancelTimer(this);
    if (enabled_ && interval_ != 0 && onTimer_) Application->ScheduleTimer(this, interval_);
}

void TTimer::Timer() {
    if (onTimer_) onTimer_(this);
}

namespace {
const bool registered = RegisterClass<TTimer, TComponent>()
                            .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, Default(true))
                            .Property("Interval", &TTimer::Interval, &TTimer::SetInterval, Default(1000u))
                            .Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer)
                            .Done();
}
