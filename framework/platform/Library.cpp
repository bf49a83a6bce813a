// Libraries loaded at run time: LoadLibraryA, GetProcAddress, FreeLibrary, GetModuleFileNameA.
#include "platform/Library.h"
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <cstring>
#include "platform/Prefix.h"

namespace {

String ProgramFile() {
    char buffer[4096];
    // readlink adds no NUL, so n gives the length. A failure gives "".
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? String(buffer, size_t(n)) : String();
}

HMODULE Open(const String& hostPath) {
    HMODULE module = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    SetLastError(module ? ERROR_SUCCESS : ERROR_MOD_NOT_FOUND);
    return module;
}

}  // namespace

String ProgramFolder() {
    String file = ProgramFile();
    // Keeps the final '/': "/opt/x/prog" gives "/opt/x/". An empty file gives "", since npos + 1
    // is 0.
    return file.substr(0, file.rfind('/') + 1);
}

HMODULE LoadLibraryA(LPCSTR fileName) {
    String name = fileName ? fileName : "";
    if (name.empty()) return SetLastError(ERROR_MOD_NOT_FOUND), nullptr;
    // A name with '\\', '/' or ':' is a path and is opened where HostPath puts it. A bare name is
    // searched for in the program folder, then the system and Windows folders, and is left to
    // dlopen's own search last.
    if (name.find_first_of("\\/:") != String::npos) return Open(HostPath(name));
    for (const String& dir : {ProgramFolder(), HostPath(SystemDir), HostPath(WindowsDir)}) {
        String found = FindInFolder(dir, name);
        if (!found.empty()) return Open(dir + "/" + found);
    }
    return Open(name);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    // Exports by ordinal (a number in place of the name) do not exist here.
    if (!module || reinterpret_cast<uintptr_t>(procName) < 0x10000) return SetLastError(ERROR_PROC_NOT_FOUND), nullptr;
    void* symbol = dlsym(module, procName);
    SetLastError(symbol ? ERROR_SUCCESS : ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) { return module && dlclose(module) == 0 ? TRUE : FailWith(ERROR_INVALID_HANDLE); }

// A null module means the program itself. On truncation, size - 1 characters and a NUL are copied
// and size comes back: "C:\a.dll" with size 8 gives "C:\a.dl" and 8.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    String host = ProgramFile();
    if (module) {
        link_map* map = nullptr;
        if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map) return FailWith(ERROR_INVALID_HANDLE), 0;
        host = map->l_name;
    }
    String name = WindowsPath(host);
    if (!buffer || size == 0) return FailWith(ERROR_INSUFFICIENT_BUFFER), 0;
    if (name.size() < size) {
        std::memcpy(buffer, name.c_str(), name.size() + 1);
        SetLastError(ERROR_SUCCESS);
        return DWORD(name.size());
    }
    std::memcpy(buffer, name.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
