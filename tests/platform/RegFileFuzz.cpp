// libFuzzer entry: the .reg parser and writer on arbitrary bytes; what is written must read back the same.
#include <cstdint>
#include <cstdlib>
#include "platform/RegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TRegDocument doc = ParseRegText(String(reinterpret_cast<const char*>(data), size));
    TRegNode root;
    for (const TRegSection& section : doc.Sections) ApplyRegSection(root, SplitKeyPath(section.Key), section);
    String text = FormatRegText(root, "HKEY_CURRENT_USER");
    TRegNode again;
    for (const TRegSection& section : ParseRegText(text).Sections) {
        std::vector<String> path = SplitKeyPath(section.Key);
        path.erase(path.begin());
        ApplyRegSection(again, path, section);
    }
    if (FormatRegText(again, "HKEY_CURRENT_USER") != text) std::abort();
    return 0;
}
