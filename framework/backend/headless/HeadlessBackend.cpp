// The headless backend.
#include "backend/headless/HeadlessBackend.h"

#include <algorithm>
#include "backend/Backends.h"

TVirtualClock::TVirtualClock() : start_(EncodeDate(2000, 1, 3) + EncodeTime(9, 0, 0, 0)) {}

// Moves start_ so that Now returns now at the current count while Milliseconds stays unchanged:
// after 43,200,000 ms, half a day, start_ becomes now minus 0.5.
void TVirtualClock::SetDateTime(TDateTime now) { start_ = now - double(ms_) / 86400000.0; }

THeadlessBackend::THeadlessBackend() { SetClock(&clock_); }

THeadlessBackend::~THeadlessBackend() {
    // Clears the clock only while it is still this backend's, leaving one set since in place.
    if (&Clock() == &clock_) SetClock(nullptr);
}

bool THeadlessBackend::WaitEvent(TInputEvent& event, int64_t timeoutMs) {
    if (!queue_.empty()) {
        event = queue_.front();
        queue_.pop_front();
        return true;
    }
    // A negative timeout would wait forever, which nothing in a headless run can end, so it
    // throws; a finite wait just jumps virtual time forward and reports no event.
    if (timeoutMs < 0)
        throw EInvalidOperation("The program waits for input that cannot come: nothing is queued and no timer is due");
    clock_.Advance(uint64_t(timeoutMs));
    return false;
}

void THeadlessBackend::PresentAreas(TWinControl* window, const std::vector<TRect>& areas) {
    ++presents_;
    presented_[window] = areas;
}

void THeadlessBackend::FlashWindow(TWinControl* window, bool invert) { flashes_.emplace_back(window, invert); }

int THeadlessBackend::Flashes(TWinControl* window) const {
    return int(std::count_if(flashes_.begin(), flashes_.end(), [window](auto& f) { return f.first == window; }));
}

THeadlessBackend* HeadlessBackend() { return dynamic_cast<THeadlessBackend*>(Backend()); }

std::unique_ptr<TBackend> CreateHeadlessBackend() { return std::make_unique<THeadlessBackend>(); }
