// libFuzzer target: any input is either refused with EZipMaster or extracted, and never writes outside
// the target folder.
#include <dlfcn.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "platform/Prefix.h"
#include "zip/ZipMaster.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The component loads and unloads the library beside this program for every archive; unloading it
    // would unmap the coverage counters the fuzzer keeps clearing. Held here, it stays mapped.
    static void* const library =
        dlopen((fs::read_symlink("/proc/self/exe").parent_path() / "UNZDLL.DLL").c_str(), RTLD_NOW | RTLD_NODELETE);
    (void)library;
    static const fs::path sandbox = [] {
        char pattern[] = "/tmp/ka-unzip-fuzz-XXXXXX";
        fs::path dir = mkdtemp(pattern);
        SetPrefixDir((dir / "prefix").string());
        EnsurePrefix();
        return dir;
    }();
    fs::path archive = sandbox / "in.zip", target = sandbox / "target";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // One component for the whole run: libFuzzer cannot follow an instrumented library that is unloaded.
    static TZipMaster& zip = *[] {
        auto* z = new TZipMaster(nullptr);
        z->SetOnMessage([](TObject*, int code, String) {
            if (code != 0) std::abort();  // the library sits beside this program
        });
        z->SetExtrOptions({ExtrDirNames, ExtrOverWrite});
        return z;
    }();
    zip.SetZipFilename(archive.string());
    zip.SetExtrBaseDir(target.string());
    try {
        zip.Extract();
    } catch (const EZipMaster&) {
    }
    for (const auto& entry : fs::directory_iterator(sandbox))
        if (entry.path() != archive && entry.path() != target && entry.path().filename() != "prefix") std::abort();
    fs::remove_all(target);
    return 0;
}
