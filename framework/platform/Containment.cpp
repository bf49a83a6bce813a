#include "platform/Containment.h"
#include <cctype>
#include <filesystem>
#include <system_error>
#include "core/SysUtils.h"
#include "platform/Prefix.h"

namespace fs = std::filesystem;

namespace {

// The real place path names: the longest part that exists resolved through every link, the names
// below it appended as they stand (none of them can be a link yet). "" when a link on the way dangles,
// since writing through it would create its target wherever that is.
fs::path RealPlace(const fs::path& path, bool followLast) {
    fs::path head = path, tail;
    if (!followLast) {
        tail = head.filename();
        head = head.parent_path();
    }
    std::error_code ec;
    for (;;) {
        fs::file_status st = fs::symlink_status(head, ec);
        if (fs::exists(st)) {
            fs::path real = fs::canonical(head, ec);
            return ec ? fs::path() : real / tail;
        }
        if (head == head.root_path() || head.empty()) return {};
        tail = tail.empty() ? head.filename() : head.filename() / tail;
        head = head.parent_path();
    }
}

bool IsDriveFolderName(const String& name) {
    return name.size() == 7 && name.compare(0, 6, "drive_") == 0 && name[6] >= 'a' && name[6] <= 'y';
}

}  // namespace

bool InsidePrefixDrives(const String& path, bool followLast) {
    if (path.empty()) return false;
    String host;
    if (path[0] == '/') {
        host = path;
    } else {
        String full = ExpandWindowsPath(path);
        if (std::toupper((unsigned char)full[0]) == 'Z') return false;
        host = HostPath(full);
    }
    fs::path normal = fs::path(host.c_str()).lexically_normal();
    while (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
    fs::path real = RealPlace(normal, followLast);
    std::error_code ec;
    fs::path prefix = fs::canonical(EnsurePrefix().c_str(), ec);
    if (real.empty() || ec) return false;
    fs::path relative = real.lexically_relative(prefix);
    if (relative.empty() || *relative.begin() == "..") return false;
    return IsDriveFolderName(relative.begin()->string());
}

void RequireInsidePrefix(const String& path, const char* what, bool followLast) {
    if (!InsidePrefixDrives(path, followLast))
        throw Exception("\"" + path + "\" lies outside the prefix's drives and is not " + what);
}

bool ValidFileName(const String& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 32 || String("\\/:*?\"<>|").find(char(c)) != String::npos) return false;
    return true;
}
