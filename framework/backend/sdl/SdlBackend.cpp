// The SDL backend: one real window per shown top-level window, blocking waits, real input.
#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>

#include <map>
#include <thread>
#include "backend/Backends.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/WindowManager.h"
#include "X11Native.h"

namespace {

// Windows-1252 byte for a Unicode code point; 0 when the code page has none.
char ToCodePage(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    static const std::pair<uint32_t, unsigned char> extra[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
        {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
        {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
        {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    for (auto [code, byte] : extra)
        if (code == cp) return char(byte);
    return 0;
}

uint32_t FromCodePage(unsigned char c) {
    static const uint32_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                      0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    return c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
}

String Utf8ToCodePage(const char* s) {
    String out;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        uint32_t cp = *p;
        int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        cp &= extra ? (0x3F >> extra) : 0x7F;
        ++p;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i) cp = (cp << 6) | (*p++ & 0x3F);
        if (char c = ToCodePage(cp)) out += c;
        else out += '?';
    }
    return out;
}

String CodePageToUtf8(const String& s) {
    String out;
    for (unsigned char c : s) {
        uint32_t cp = FromCodePage(c);
        if (cp < 0x80) out += char(cp);
        else if (cp < 0x800) out += char(0xC0 | (cp >> 6)), out += char(0x80 | (cp & 0x3F));
        else out += char(0xE0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

uint16_t VirtualKey(SDL_Keycode k) {
    if (k >= 'a' && k <= 'z') return uint16_t(k - 32);
    if ((k >= '0' && k <= '9') || k == ' ') return uint16_t(k);
    if (k >= SDLK_F1 && k <= SDLK_F12) return uint16_t(VK_F1 + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT: case SDLK_RALT: return VK_MENU;
        default: return 0;
    }
}

TShiftState ShiftOf(uint16_t mod) {
    TShiftState s;
    if (mod & KMOD_SHIFT) s += ssShift;
    if (mod & KMOD_CTRL) s += ssCtrl;
    if (mod & KMOD_ALT) s += ssAlt;
    return s;
}

// A timeout as the waits take it: a far one is cut to about twelve days, -1 stays "no limit".
int WaitLimit(int64_t timeoutMs) { return int(std::min<int64_t>(timeoutMs, 1 << 30)); }

// A sleep that a timer ends runs on to the next whole tick of this many milliseconds, so that timers
// due within one tick share a wake-up: every wake-up of a real program costs the system far more than
// the little work of a tick. The old desktop's timers ran on a tick of the same size (15.6 ms).
constexpr int64_t kTimerTickMs = 16;

// How long a window's flash state, once set, is not set again to the same.
constexpr Uint64 kFlashRepeatMs = 500;

// A timeout stretched to the next whole timer tick.
int64_t ToTimerTick(int64_t timeoutMs) {
    if (timeoutMs <= 0) return timeoutMs;
    using namespace std::chrono;
    int64_t now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    int64_t wake = (now + timeoutMs + kTimerTickMs - 1) / kTimerTickMs * kTimerTickMs;
    return wake - now;
}

TMouseButton ButtonOf(uint8_t b) { return b == SDL_BUTTON_RIGHT ? mbRight : b == SDL_BUTTON_MIDDLE ? mbMiddle : mbLeft; }

TFormBorderStyle BorderOf(TWinControl* w) {
    auto* form = dynamic_cast<TCustomForm*>(w);
    return form ? form->BorderStyle() : bsNone;
}

// Single, dialog and tool-window borders cannot be dragged: such a window keeps its size.
bool IsFixedSize(TWinControl* w) {
    TFormBorderStyle b = BorderOf(w);
    return b == bsSingle || b == bsDialog || b == bsToolWindow;
}

// Menus, drop-down lists and hints are popups: windows the window manager leaves alone, above
// everything and where the program put them. None ever takes the keyboard from the window manager;
// keys keep reaching the window beneath, and the application hands them to its active form, which
// an open menu is.
bool IsPopup(TWinControl* w) { return !dynamic_cast<TCustomForm*>(w) || dynamic_cast<TMenuWindow*>(w); }

// The buttons the window manager offers, as the border style and icons say: a fixed border cannot
// be maximised, a dialog or tool window not minimised, and without a system menu there are none.
x11::Decorations DecorationsOf(TCustomForm* form, bool framed) {
    TFormBorderStyle b = form->BorderStyle();
    bool menu = form->BorderIcons().Contains(biSystemMenu);
    bool tool = b == bsToolWindow || b == bsSizeToolWin;
    x11::Decorations d;
    d.title = framed;
    d.close = menu;
    d.resize = !IsFixedSize(form);
    d.minimize = menu && form->BorderIcons().Contains(biMinimize) && b != bsDialog && !tool;
    d.maximize = menu && form->BorderIcons().Contains(biMaximize) && d.resize && !tool;
    return d;
}

// Xlib's own handler for a lost X server calls exit(), whose static destructors then tear SDL down
// over the dead connection and wait there for a reply forever, spinning. Nothing can be shown or
// asked any more, so the program says why and ends at once. Files are only ever replaced whole, so
// this loses nothing a crash would not.
int DisplayLost(void*) {
    std::fputs("The connection to the display was lost.\n", stderr);
    std::fflush(nullptr);
    _exit(1);
}

// SDL brings Xlib in; its handler is set through the library already loaded, with no link of our own.
void EndWhenTheDisplayIsLost() {
    using Handler = int (*)(void*);
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    if (auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"))) set(DisplayLost);
    dlclose(xlib);
}

class TSdlBackend : public TBackend {
public:
    TSdlBackend() {
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // A click on an inactive window activates it and reaches the control beneath, as on the
        // desktop the programs were made for; SDL would drop a press that comes with the focus.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Only a window system shows windows; SDL would otherwise fall back to a console driver and
        // run on unseen. SDL_VIDEODRIVER in the environment still chooses any driver.
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw EOutOfResources(String("cannot open a display (") + SDL_GetError() + "); set DISPLAY or use --headless");
        // X's own framebuffer: a texture framebuffer remakes each window for its renderer on the
        // first drawing, and the new window would lose the type given at creation. It also loads a
        // whole OpenGL stack for a window drawn in software. SDL_FRAMEBUFFER_ACCELERATION=1 in the
        // environment outranks this hint and turns acceleration back on.
        if (x11::Active()) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            EndWhenTheDisplayIsLost();
            x11::SurviveProtocolErrors();
            // X events reach us too: a window destroyed by another client is one SDL does not report.
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        }
        wakeEvent_ = SDL_RegisterEvents(1);
        if (x11::Active()) wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        SDL_StartTextInput();
    }
    ~TSdlBackend() override {
        if (wakeFd_ >= 0) close(wakeFd_);
        for (auto& [w, real] : windows_) DestroyRealWindow(real.sdl);
        for (auto& [shape, cursor] : cursors_) SDL_FreeCursor(cursor);
        SDL_Quit();
    }
    const char* Name() const override { return "sdl"; }

    void ShowWindow(TWinControl* w) override {
        SDL_Window* win = WindowOf(w);
        if (!win) win = CreateRealWindow(w);
        UpdateWindow(w);
        SDL_ShowWindow(win);
        KeepPlace(w);
        if (!IsPopup(w)) SDL_RaiseWindow(win);
        RaisePopups();
    }

    void UpdateWindow(TWinControl* w) override {
        auto found = windows_.find(w);
        if (found == windows_.end()) return;
        RealWindow& real = found->second;
        SDL_Window* win = real.sdl;
        auto* form = dynamic_cast<TCustomForm*>(w);
        TitleChanged(w);
        bool framed = DrawsFrame(w);
        SDL_SetWindowBordered(win, framed ? SDL_TRUE : SDL_FALSE);
        // A modal form stays above stay-on-top windows while it runs.
        bool onTop = IsPopup(w) || form->FormStyle() == fsStayOnTop || form->Modal();
        SDL_SetWindowAlwaysOnTop(win, onTop ? SDL_TRUE : SDL_FALSE);
        bool fullScreen = form && !framed && form->WindowState() == wsMaximized;
        SDL_SetWindowFullscreen(win, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        bool fixed = framed && IsFixedSize(w);
        SDL_SetWindowResizable(win, framed && !fixed ? SDL_TRUE : SDL_FALSE);
        if (!IsPopup(w)) TellWindowManager(real, form, framed);
        if (!fullScreen) PlaceWindow(real, w, fixed);
    }
    // An animated title changes ten times a second: on X it is set directly, without the locale
    // conversion SDL puts every title through.
    void TitleChanged(TWinControl* w) override {
        SDL_Window* win = WindowOf(w);
        if (!win) return;
        std::string title = CodePageToUtf8(WindowTitle(w));
        if (!x11::SetTitle(win, title)) SDL_SetWindowTitle(win, title.c_str());
    }

    // Hidden windows are kept for their next showing: destroying the window that has the keyboard
    // leaves the display without a focus window when no window manager hands it on.
    void HideWindow(TWinControl* w) override {
        SDL_Window* win = WindowOf(w);
        if (!win) return;
        SDL_HideWindow(win);
        FocusTopWindow();
        RaisePopups();
    }

    void ForgetWindow(TControl* control) override {
        for (auto it = windows_.begin(); it != windows_.end(); ++it) {
            if (static_cast<TControl*>(it->first) != control) continue;
            DestroyRealWindow(it->second.sdl);
            windows_.erase(it);
            break;
        }
        std::erase(orphans_, control);
    }

    void Present(TWinControl* w, const TRect& damaged) override { PresentAreas(w, {damaged}); }

    // Only the damaged parts travel to the window, each as it is: a small animation would otherwise
    // upload the whole window, or the box around two distant labels, at every tick. On X they go
    // straight from our surface; elsewhere through SDL's window surface, in one update.
    void PresentAreas(TWinControl* w, const std::vector<TRect>& areas) override {
        SDL_Window* win = WindowOf(w);
        if (!win) return;
        TSurface* surface = WindowManager().Surface(w);
        TRect area = ClientArea(w);
        TRect shown = IntersectRect(area, surface->Bounds());
        std::vector<x11::Part> parts;
        parts.reserve(areas.size());
        for (const TRect& damaged : areas)
            if (TRect part = IntersectRect(damaged, shown); !part.IsEmpty())
                parts.push_back({part.Left, part.Top, part.Width(), part.Height()});
        if (parts.empty()) return;
        if (x11::PutImage(win, surface->Row(0), surface->Width(), surface->Height(), surface->Stride() * 4, area.Left,
                          area.Top, parts))
            return;
        PresentThroughSdl(win, *surface, area, parts);
    }

    bool WaitEvent(TInputEvent& event, int64_t timeoutMs) override {
        ShowOrphans();
        if (!extraChars_.empty()) {
            event = TInputEvent{};
            event.kind = TInputEvent::Char;
            event.ch = extraChars_[0];
            extraChars_.erase(0, 1);
            return true;
        }
        SDL_Event e;
        int got = 0;
        if (SDL_Window* any = ConnectionWindow()) {
            if (!SleepOnConnection(any, timeoutMs)) return false;
            SDL_PumpEvents();
            got = SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        } else {
            got = timeoutMs < 0 ? SDL_WaitEvent(&e)
                : timeoutMs == 0 ? SDL_PollEvent(&e)
                                 : SDL_WaitEventTimeout(&e, WaitLimit(timeoutMs));
        }
        while (got > 0) {
            if (Translate(e, event)) return true;
            got = SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        return false;
    }

    bool SharesWakeUps() const override { return true; }

    // Only another thread can find the loop asleep: the loop's own thread looks at its timers and
    // posted messages again before it waits, and a wake from it would cost a round of the loop.
    void Wake() override {
        if (std::this_thread::get_id() == loopThread_) return;
        // The event ends SDL's own wait (before the first window), the descriptor a sleep on X.
        SDL_Event e{};
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
        if (wakeFd_ >= 0) (void)!write(wakeFd_, &kOneWake, sizeof kOneWake);
    }

    // The form's and the application's flashers ask the same of one window at the same tick. A
    // repeat within half a second is left out (SDL itself ends a flash after a second).
    void FlashWindow(TWinControl* w, bool invert) override {
        auto it = windows_.find(w);
        if (it == windows_.end() || !it->second.sdl) return;
        RealWindow& real = it->second;
        Uint64 now = SDL_GetTicks64();
        if (real.flashing == invert && now - real.flashedAt < kFlashRepeatMs) return;
        real.flashing = invert;
        real.flashedAt = now;
        if (!x11::DemandAttention(real.sdl, invert)) SDL_FlashWindow(real.sdl, invert ? SDL_FLASH_BRIEFLY : SDL_FLASH_CANCEL);
    }

    void SetCursorShape(TCursor c) override {
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        switch (c) {
            case crIBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
            case crHourGlass: id = SDL_SYSTEM_CURSOR_WAIT; break;
            case crAppStart: id = SDL_SYSTEM_CURSOR_WAITARROW; break;
            case crCross: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
            case crHSplit: case crSizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
            case crVSplit: case crSizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
            case crSizeNWSE: id = SDL_SYSTEM_CURSOR_SIZENWSE; break;
            case crSizeNESW: id = SDL_SYSTEM_CURSOR_SIZENESW; break;
            case crSizeAll: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
            case crNo: case crNoDrop: id = SDL_SYSTEM_CURSOR_NO; break;
            case crHandPoint: id = SDL_SYSTEM_CURSOR_HAND; break;
            default: break;
        }
        SDL_Cursor*& cursor = cursors_[id];
        if (!cursor) cursor = SDL_CreateSystemCursor(id);
        SDL_SetCursor(cursor);
    }

    String ClipboardText() override {
        char* text = SDL_GetClipboardText();
        String s = text ? Utf8ToCodePage(text) : String();
        SDL_free(text);
        return s;
    }
    void SetClipboardText(const String& text) override { SDL_SetClipboardText(CodePageToUtf8(text).c_str()); }

    TPoint ScreenSize() const override {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
        return {1024, 768};
    }

private:
    // What the backend keeps of a real window: the SDL window, and what it last told the window
    // system, so that an update that changes nothing moves nothing.
    struct RealWindow {
        SDL_Window* sdl = nullptr;
        TRect placed;  // client area on the screen
        bool hasPlace = false;
        x11::Decorations decorations;
        bool decorated = false;
        SDL_Window* owner = nullptr;
        bool owned = false;
        bool flashing = false;
        Uint64 flashedAt = 0;
    };

    void PresentThroughSdl(SDL_Window* win, TSurface& surface, const TRect& area, const std::vector<x11::Part>& parts) {
        SDL_Surface* target = SDL_GetWindowSurface(win);
        if (!target) return;
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(surface.Row(0), surface.Width(), surface.Height(), 32,
                                                                 surface.Stride() * 4, SDL_PIXELFORMAT_RGB888);
        std::vector<SDL_Rect> updated;
        for (const x11::Part& part : parts) {
            SDL_Rect from{part.x, part.y, part.width, part.height};
            SDL_Rect to{part.x - area.Left, part.y - area.Top, part.width, part.height};
            // The blit clips `to` to the window's surface, which may still be of the size before a resize.
            if (SDL_BlitSurface(source, &from, target, &to) == 0 && to.w > 0 && to.h > 0) updated.push_back(to);
        }
        SDL_FreeSurface(source);
        if (!updated.empty()) SDL_UpdateWindowSurfaceRects(win, updated.data(), int(updated.size()));
    }

    // Any real window gives the X connection, which all of them share; none before the first one.
    SDL_Window* ConnectionWindow() const { return wakeFd_ >= 0 && !windows_.empty() ? windows_.begin()->second.sdl : nullptr; }

    // Sleeps until the X server sends something, another thread wakes the loop, or the timeout
    // passes; false when nothing can have arrived. Events SDL or Xlib already hold end it at once,
    // since the descriptor stays quiet for them. SDL pumps after any wake, also a signal's (which it
    // turns into a quit request); a sleep that simply ran out, the usual end before a timer, brought
    // nothing to pump, and events SDL's own threads queued meanwhile are seen by the next look.
    bool SleepOnConnection(SDL_Window* any, int64_t timeoutMs) {
        auto look = timeoutMs == 0 ? x11::Look::Now : x11::Look::BeforeSleep;
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || x11::EventsPending(any, look)) return true;
        if (timeoutMs == 0) return false;
        pollfd waits[2] = {{x11::ConnectionDescriptor(any), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int ready = poll(waits, 2, WaitLimit(ToTimerTick(timeoutMs)));
        if (ready == 0) x11::FoundQuiet(any);
        if (ready > 0 && (waits[1].revents & POLLIN)) {
            uint64_t wakes = 0;
            (void)!read(wakeFd_, &wakes, sizeof wakes);
        }
        return ready != 0;
    }

    static void DestroyRealWindow(SDL_Window* win) {
        x11::Forget(win);
        SDL_DestroyWindow(win);
    }

    SDL_Window* CreateRealWindow(TWinControl* w) {
        bool framed = DrawsFrame(w);
        Uint32 flags = SDL_WINDOW_HIDDEN | (!framed ? SDL_WINDOW_BORDERLESS : IsFixedSize(w) ? 0 : SDL_WINDOW_RESIZABLE);
        // Hints are tooltips, menus and drop-down lists popup menus.
        if (dynamic_cast<THintWindow*>(w)) flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
        else if (IsPopup(w)) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
        if (BorderOf(w) == bsToolWindow || BorderOf(w) == bsSizeToolWin) flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
        TRect area = ClientArea(w);
        // The window type is read once, when the window is made; window managers give a dialog
        // neither a minimise nor a maximise button. Modal forms are dialogs whatever their border.
        auto* form = dynamic_cast<TCustomForm*>(w);
        if (BorderOf(w) == bsDialog || (form && form->Modal())) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
        SDL_Window* win = SDL_CreateWindow(w->Caption().c_str(), w->Left() + area.Left, w->Top() + area.Top,
                                           std::max(area.Width(), 1), std::max(area.Height(), 1), flags);
        SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
        if (!win) throw EOutOfResources(String("Cannot create a window: ") + SDL_GetError());
        windows_[w].sdl = win;
        return win;
    }

    // The form a dialog belongs to. A modal form belongs to the window it was opened over; dialogs
    // and stay-on-top forms (the installer's pages) to the program's main window: its main form,
    // or the first form it showed while the main form is hidden.
    SDL_Window* OwnerOf(TCustomForm* form) const {
        if (form == Application->MainForm()) return nullptr;
        const auto& shown = WindowManager().ShownWindows();
        auto isForm = [&](TWinControl* w) { return w != form && !IsPopup(w) && WindowOf(w); };
        if (form->Modal()) {
            for (auto it = shown.rbegin(); it != shown.rend(); ++it)
                if (isForm(*it)) return WindowOf(*it);
            return nullptr;
        }
        if (form->BorderStyle() != bsDialog && form->FormStyle() != fsStayOnTop) return nullptr;
        if (auto* main = Application->MainForm(); main && isForm(main) && WindowManager().IsShown(main)) return WindowOf(main);
        for (TWinControl* w : shown)
            if (isForm(w) && static_cast<TCustomForm*>(w)->FormStyle() != fsStayOnTop) return WindowOf(w);
        return nullptr;
    }

    // Owner and buttons go to the window manager only when they change: each change makes it
    // rebuild the frame.
    void TellWindowManager(RealWindow& real, TCustomForm* form, bool framed) {
        SDL_Window* owner = OwnerOf(form);
        if (!real.owned || owner != real.owner) {
            x11::SetOwner(real.sdl, owner);
            real.owner = owner;
            real.owned = true;
        }
        x11::Decorations decorations = DecorationsOf(form, framed);
        if (!real.decorated || !(decorations == real.decorations)) {
            x11::SetDecorations(real.sdl, decorations);
            real.decorations = decorations;
            real.decorated = true;
        }
    }

    // Left and Top place the window; the client area sits inside the frame as the form lays it out.
    // A window is only moved or sized when the program changed its bounds: asking again for the
    // same place is not harmless, since window managers and SDL disagree about frames.
    void PlaceWindow(RealWindow& real, TWinControl* w, bool fixed) {
        SDL_Window* win = real.sdl;
        TRect area = ClientArea(w);
        TRect want = Bounds(w->Left() + area.Left, w->Top() + area.Top, std::max(area.Width(), 1), std::max(area.Height(), 1));
        bool sized = !real.hasPlace || want.Width() != real.placed.Width() || want.Height() != real.placed.Height();
        if (sized) {
            // A fixed window's minimum and maximum are its size, which tells the window manager to
            // offer neither resizing nor maximising; the limits are lowered first so they never cross.
            constexpr int kUnlimited = 16384;
            int maxWidth = 0, maxHeight = 0;
            SDL_GetWindowMaximumSize(win, &maxWidth, &maxHeight);
            if (fixed || (maxWidth > 0 && maxWidth < kUnlimited)) {
                SDL_SetWindowMinimumSize(win, 1, 1);
                SDL_SetWindowMaximumSize(win, fixed ? want.Width() : kUnlimited, fixed ? want.Height() : kUnlimited);
                if (fixed) SDL_SetWindowMinimumSize(win, want.Width(), want.Height());
            }
            SDL_SetWindowSize(win, want.Width(), want.Height());
        }
        if (sized || want.Left != real.placed.Left || want.Top != real.placed.Top) {
            // An unmapped window is placed where its frame will be: the window manager puts the
            // frame there when it maps it. SDL learns the frame only once a window was mapped.
            if (x11::Active() && !x11::IsMapped(win)) x11::PlaceUnmapped(win, want.Left, want.Top);
            else SDL_SetWindowPosition(win, want.Left, want.Top);
        }
        real.placed = want;
        real.hasPlace = true;
    }

    // A window manager may frame a window other than it said it would; once mapped, the window
    // goes where the program put it, and SDL, which now knows the frame, keeps it there.
    void KeepPlace(TWinControl* w) {
        RealWindow& real = windows_[w];
        if (!real.hasPlace || !DrawsFrame(w)) return;
        int x = 0, y = 0;
        if (x11::ClientOrigin(real.sdl, x, y) && (x != real.placed.Left || y != real.placed.Top))
            SDL_SetWindowPosition(real.sdl, real.placed.Left, real.placed.Top);
    }

    // Popups are not the window manager's: when it restacks its own windows they are put back on top.
    void RaisePopups() {
        for (TWinControl* w : WindowManager().ShownWindows())
            if (IsPopup(w))
                if (SDL_Window* win = WindowOf(w)) x11::Raise(win);
    }

    // A window another client destroyed: the form was told to close; one still shown (a page that
    // refuses to close) gets a new window.
    void ShowOrphans() {
        std::vector<TWinControl*> orphans;
        orphans.swap(orphans_);
        for (TWinControl* w : orphans)
            if (WindowManager().IsShown(w) && !WindowOf(w)) {
                ShowWindow(w);
                WindowManager().InvalidateRect(w, Rect(0, 0, w->Width(), w->Height()));
            }
    }

    TWinControl* ForgetDestroyed(unsigned long native) {
        for (auto it = windows_.begin(); it != windows_.end(); ++it) {
            if (x11::NativeWindow(it->second.sdl) != native) continue;
            TWinControl* w = it->first;
            x11::PrepareForGoneWindow(it->second.sdl);
            DestroyRealWindow(it->second.sdl);
            windows_.erase(it);
            orphans_.push_back(w);
            return w;
        }
        return nullptr;
    }

    void FocusTopWindow() {
        const auto& shown = WindowManager().ShownWindows();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            SDL_Window* win = WindowOf(*it);
            // A popup given the focus directly would leave none behind when it goes.
            if (win && !IsPopup(*it)) {
                SDL_RaiseWindow(win);
                SDL_SetWindowInputFocus(win);
                return;
            }
        }
    }

    // The part of a window's surface the real window shows: all of it, or the client area when the
    // window system draws the caption and borders.
    TRect ClientArea(TWinControl* w) const {
        if (!DrawsFrame(w)) return Rect(0, 0, w->Width(), w->Height());
        TPoint o = w->ClientOffset();
        return Bounds(o.X, o.Y, w->ClientWidth(), w->ClientHeight());
    }

    SDL_Window* WindowOf(TWinControl* w) const {
        auto it = windows_.find(w);
        return it == windows_.end() ? nullptr : it->second.sdl;
    }

    TWinControl* ControlOf(Uint32 windowId) const {
        SDL_Window* win = SDL_GetWindowFromID(windowId);
        for (auto& [w, real] : windows_)
            if (real.sdl == win) return w;
        return nullptr;
    }

    // Pointer positions of the real window, in surface coordinates.
    void Place(TInputEvent& event, TWinControl* w, int x, int y) {
        TRect area = ClientArea(w);
        event.window = w;
        event.x = x + area.Left;
        event.y = y + area.Top;
    }

    bool Translate(const SDL_Event& e, TInputEvent& event) {
        event = TInputEvent{};
        event.shift = ShiftOf(uint16_t(SDL_GetModState()));
        switch (e.type) {
            case SDL_MOUSEMOTION: {
                TWinControl* w = ControlOf(e.motion.windowID);
                if (!w) return false;
                event.kind = TInputEvent::MouseMove;
                Place(event, w, e.motion.x, e.motion.y);
                if (e.motion.state & SDL_BUTTON_LMASK) event.shift += ssLeft;
                if (e.motion.state & SDL_BUTTON_RMASK) event.shift += ssRight;
                return true;
            }
            case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: {
                TWinControl* w = ControlOf(e.button.windowID);
                if (!w) return false;
                event.kind = e.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::MouseDown : TInputEvent::MouseUp;
                event.button = ButtonOf(e.button.button);
                Place(event, w, e.button.x, e.button.y);
                return true;
            }
            case SDL_MOUSEWHEEL: {
                TWinControl* w = ControlOf(e.wheel.windowID);
                if (!w) return false;
                int x, y;
                SDL_GetMouseState(&x, &y);
                event.kind = TInputEvent::MouseWheel;
                event.wheelDelta = e.wheel.y * 120;
                Place(event, w, x, y);
                return true;
            }
            case SDL_KEYDOWN: case SDL_KEYUP: {
                event.kind = e.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
                event.key = VirtualKey(e.key.keysym.sym);
                event.shift = ShiftOf(e.key.keysym.mod);
                event.window = ControlOf(e.key.windowID);
                // Ctrl+letter types no text in SDL; control keys of edits (cut, copy, paste) come as keys.
                return event.key != 0;
            }
            case SDL_TEXTINPUT: {
                String text = Utf8ToCodePage(e.text.text);
                if (text.empty()) return false;
                event.kind = TInputEvent::Char;
                event.ch = text[0];
                event.window = ControlOf(e.text.windowID);
                // Several characters at once (an input method): the rest follow as their own events.
                extraChars_ += text.substr(1);
                return true;
            }
            case SDL_WINDOWEVENT: {
                TWinControl* w = ControlOf(e.window.windowID);
                if (!w) return false;
                event.window = w;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: event.kind = TInputEvent::CloseRequest; return true;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = TInputEvent::Activated; return true;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        TRect area = ClientArea(w);
                        event.kind = TInputEvent::Resized;
                        event.x = w->Width() - area.Width() + e.window.data1;
                        event.y = w->Height() - area.Height() + e.window.data2;
                        return event.x != w->Width() || event.y != w->Height();
                    }
                    case SDL_WINDOWEVENT_EXPOSED: WindowManager().InvalidateRect(w, Rect(0, 0, w->Width(), w->Height())); return false;
                    // SDL keeps the last position inside; where the pointer went is asked of the
                    // server, unless it went into another of our windows (a menu, a dialog).
                    case SDL_WINDOWEVENT_LEAVE:
                        if (SDL_GetMouseFocus()) return false;
                        event.kind = TInputEvent::PointerLeft;
                        SDL_GetGlobalMouseState(&event.x, &event.y);
                        return true;
                    default: return false;
                }
            }
            case SDL_SYSWMEVENT: {
                unsigned long destroyed = x11::DestroyedWindow(e);
                event.window = destroyed ? ForgetDestroyed(destroyed) : nullptr;
                event.kind = TInputEvent::CloseRequest;
                return event.window != nullptr;
            }
            case SDL_QUIT: event.kind = TInputEvent::Quit; return true;
            default: return false;
        }
    }

    std::map<TWinControl*, RealWindow> windows_;
    std::vector<TWinControl*> orphans_;
    std::map<SDL_SystemCursor, SDL_Cursor*> cursors_;
    Uint32 wakeEvent_ = 0;
    // Written by Wake to end a sleep on the X connection; -1 off X.
    int wakeFd_ = -1;
    static constexpr uint64_t kOneWake = 1;
    std::thread::id loopThread_ = std::this_thread::get_id();
    String extraChars_;
};
}  // namespace

std::unique_ptr<TBackend> CreateSdlBackend() { return std::make_unique<TSdlBackend>(); }
