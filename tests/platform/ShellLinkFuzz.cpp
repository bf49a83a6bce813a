// libFuzzer entry: the .lnk reader on arbitrary bytes. A link that reads must write and read back with
// the same fields (the show command as the writer keeps it).
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include "platform/Prefix.h"
#include "platform/ShellLink.h"

namespace {
bool SameLink(const TShellLinkData& a, const TShellLinkData& b) {
    return a.Path == b.Path && a.Arguments == b.Arguments && a.WorkingDirectory == b.WorkingDirectory &&
           a.Description == b.Description && a.IconLocation == b.IconLocation && a.RelativePath == b.RelativePath &&
           a.IconIndex == b.IconIndex && a.Hotkey == b.Hotkey;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The writer looks the target up in the prefix: a throwaway one, never the user's.
    static const bool sandbox = [] {
        char pattern[] = "/tmp/ka-lnk-fuzz-XXXXXX";
        SetPrefixDir(String(mkdtemp(pattern)) + "/prefix");
        EnsurePrefix();
        return true;
    }();
    (void)sandbox;
    TShellLinkData link, again;
    if (!DecodeShellLink(String(reinterpret_cast<const char*>(data), size), link)) return 0;
    if (!DecodeShellLink(EncodeShellLink(link), again) || !SameLink(link, again)) std::abort();
    return 0;
}
