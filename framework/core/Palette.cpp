// The component palette: the pages and classes a package registers when an IDE loads it.
#include "core/Palette.h"
#include <algorithm>
#include "core/SysUtils.h"
#include "core/TypInfo.h"

namespace {
// A function-local static is built on first use, so RegisterComponents called from other files'
// static initializers never sees an unconstructed vector.
std::vector<TPalettePage>& Pages() {
    static std::vector<TPalettePage> pages;
    return pages;
}
}  // namespace

// All names are resolved before any page is touched, so a failing name leaves the palette as it
// was.
void RegisterComponents(const String& page, std::initializer_list<const char*> classNames) {
    std::vector<String> names;
    for (const char* name : classNames) names.push_back(FindClass(name).Name());
    auto& pages = Pages();
    // Page names match without regard to ASCII case; the spelling first registered is kept.
    auto it = std::find_if(pages.begin(), pages.end(), [&](const TPalettePage& p) { return SameText(p.Name, page); });
    if (it == pages.end()) it = pages.insert(pages.end(), TPalettePage{page, {}});
    // Class names are compared exactly, so each appears once per page.
    for (const String& name : names)
        if (std::find(it->Classes.begin(), it->Classes.end(), name) == it->Classes.end()) it->Classes.push_back(name);
}

const std::vector<TPalettePage>& ComponentPalette() { return Pages(); }
