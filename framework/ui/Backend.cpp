// Choosing and holding the backend.
#include "ui/Backend.h"

#include <cstdlib>
#include <map>
#include "ui/Forms.h"

namespace {
std::unique_ptr<TBackend>& Current() {
    static std::unique_ptr<TBackend> backend;
    return backend;
}
// Function-local statics are built on first call, so backends may register from their own static
// initialisers whatever order files initialise in.
std::map<String, TBackendFactory>& Factories() {
    static std::map<String, TBackendFactory> factories;
    return factories;
}
}  // namespace

void TBackend::PresentAreas(TWinControl* window, const std::vector<TRect>& areas) {
    for (const TRect& area : areas) Present(window, area);
}

// True for a form whose client area starts lower than it is indented, as a caption bar makes it:
// an offset of (4, 23) gives true, and (0, 0) gives false.
bool TBackend::DrawsFrame(TWinControl* window) const {
    auto* form = dynamic_cast<TCustomForm*>(window);
    return form && form->ClientOffset().Y > form->ClientOffset().X;
}

String WindowTitle(TWinControl* window) {
    auto* form = dynamic_cast<TCustomForm*>(window);
    if (form && form == Application->MainForm() && form->Caption().empty() && !Application->Title().empty())
        return Application->Title();
    return window->Caption();
}

// A second registration under the same name replaces the first.
void RegisterBackend(const char* name, TBackendFactory factory) { Factories()[name] = factory; }

std::unique_ptr<TBackend> CreateBackend(const String& name) {
    auto it = Factories().find(name);
    if (it == Factories().end()) throw EInvalidOperation("No window backend named " + name);
    return it->second();
}

TBackend* Backend() {
    if (!Current()) SetBackend(nullptr);
    return Current().get();
}

// A null backend means choosing one. A non-empty KA_BACKEND wins, else sdl; a name with no
// registered factory falls back to headless, e.g. KA_BACKEND=foo. An empty variable counts as
// unset.
void SetBackend(std::unique_ptr<TBackend> backend) {
    if (!backend) {
        const char* chosen = std::getenv("KA_BACKEND");
        auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
        // Without a display a program would run on unseen: it says so instead.
        if (!(chosen && *chosen) && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
            throw EOutOfResources("cannot open a display; set DISPLAY or use --headless");
        String name = chosen && *chosen ? chosen : "sdl";
        if (!Factories().count(name)) name = "headless";
        backend = CreateBackend(name);
    }
    // Any previous backend is destroyed here.
    Current() = std::move(backend);
}
