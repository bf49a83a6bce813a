// The headless backend: windows kept in memory, input injected by tests, time that runs virtually.
#pragma once
#include <deque>
#include <map>
#include "ui/Backend.h"

// A clock that moves only when told: waits of the message loop jump straight to the next due timer.
class TVirtualClock : public IClock {
public:
    TVirtualClock();
    uint64_t Milliseconds() override { return ms_; }
    TDateTime Now() override { return start_ + double(ms_) / 86400000.0; }
    void Advance(uint64_t ms) { ms_ += ms; }
    void SetDateTime(TDateTime now);

private:
    uint64_t ms_ = 0;
    TDateTime start_;
};

// The backend without windows: forms live in memory, tests inject input and the clock is virtual.
class THeadlessBackend : public TBackend {
public:
    THeadlessBackend();
    ~THeadlessBackend() override;
    const char* Name() const override { return "headless"; }

    void ShowWindow(TWinControl* window) override { TitleChanged(window); }
    void UpdateWindow(TWinControl* window) override { TitleChanged(window); }
    void HideWindow(TWinControl*) override {}
    void ForgetWindow(TControl* window) override { presented_.erase(window); }
    void TitleChanged(TWinControl* window) override { titles_[window] = WindowTitle(window); }
    void Present(TWinControl* window, const TRect& area) override { PresentAreas(window, {area}); }
    void PresentAreas(TWinControl* window, const std::vector<TRect>& areas) override;
    // Screenshots show the caption and borders as we paint them.
    bool DrawsFrame(TWinControl*) const override { return false; }
    bool WaitEvent(TInputEvent& event, int64_t timeoutMs) override;
    void FlashWindow(TWinControl* window, bool invert) override;
    void SetCursorShape(TCursor cursor) override { cursor_ = cursor; }
    TPoint ScreenSize() const override { return screen_; }
    void Beep() override { ++beeps_; }

    // What tests inject and inspect.
    void Inject(const TInputEvent& event) { queue_.push_back(event); }
    bool HasInput() const { return !queue_.empty(); }
    TVirtualClock& VirtualClock() { return clock_; }
    void SetScreenSize(TPoint size) { screen_ = size; }
    TCursor CursorShape() const { return cursor_; }
    int Presents() const { return presents_; }
    // The rectangles of the window's last presentation, as handed over.
    std::vector<TRect> PresentedAreas(TWinControl* window) const {
        auto it = presented_.find(window);
        return it == presented_.end() ? std::vector<TRect>{} : it->second;
    }
    int Beeps() const { return beeps_; }
    int Flashes(TWinControl* window) const;
    // The last title handed to a window through TitleChanged ("" when none was).
    String Title(TWinControl* window) const {
        auto it = titles_.find(window);
        return it == titles_.end() ? String() : it->second;
    }

private:
    TVirtualClock clock_;
    std::deque<TInputEvent> queue_;
    std::vector<std::pair<TWinControl*, bool>> flashes_;
    std::map<TWinControl*, String> titles_;
    std::map<const TControl*, std::vector<TRect>> presented_;
    TPoint screen_{1024, 768};
    TCursor cursor_ = crDefault;
    int presents_ = 0;
    int beeps_ = 0;
};

// The headless backend in use, or nullptr when another one is.
THeadlessBackend* HeadlessBackend();
