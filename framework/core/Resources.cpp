// The table of embedded resources.
#include "core/Resources.h"

#include <map>
#include "core/SysUtils.h"

namespace {
// Built on first use, so RegisterResource calls made before main always find the map ready.
std::map<String, TResourceData>& Table() {
    static std::map<String, TResourceData> table;
    return table;
}
// Case-insensitive key: type "bitmap" with name "Logo" becomes "BITMAP/LOGO".
String Key(const String& type, const String& name) { return UpperCase(type) + "/" + UpperCase(name); }
}  // namespace

void RegisterResource(const String& type, const String& name, const uint8_t* data, size_t size) {
    // Registering the same key again replaces the entry; only the pointer is stored, so the bytes
    // must outlive the table.
    Table()[Key(type, name)] = TResourceData{data, size};
}

const TResourceData* FindResourceData(const String& name, const String& type) {
    auto it = Table().find(Key(type, name));
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<String> ResourceNames(const String& type) {
    std::vector<String> names;
    String prefix = UpperCase(type) + "/";
    for (auto& [key, data] : Table())
        if (key.compare(0, prefix.size(), prefix) == 0) names.push_back(key.substr(prefix.size()));
    return names;
}
