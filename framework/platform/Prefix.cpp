// The prefix folder and the mapping between Windows and host paths.
#include "platform/Prefix.h"
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include "core/Classes.h"
#include "platform/RegHive.h"

namespace fs = std::filesystem;

namespace {

String& ExplicitPrefix() {
    static String dir;
    return dir;
}

// The prefix whose folders and defaults this process has made sure of.
String& EnsuredPrefix() {
    static String dir;
    return dir;
}

String DefaultPrefix() {
    if (const char* env = std::getenv("KA_PREFIX"); env && *env) return fs::absolute(env).lexically_normal().string();
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return String(data) + "/kapack/prefix";
    const char* home = std::getenv("HOME");
    return String(home && *home ? home : "/tmp") + "/.local/share/kapack/prefix";
}

// An absolute Windows path taken apart: drive letter and folder names, "." and ".." already folded.
struct TWinPath {
    char Drive = 'C';
    std::vector<String> Parts;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool HasDrive(const String& p) { return p.size() >= 2 && std::isalpha((unsigned char)p[0]) && p[1] == ':'; }

// Windows trims names as it normalises a path: one final period of a folder name ("dir.\\" is "dir"), and
// every final period and blank of the last name ("file. ." is "file"). Host names keep theirs, and so do
// names after a \\?\\ prefix, which asks for the name exactly as written.
void AppendParts(std::vector<String>& parts, const String& rest, bool trimNames = false) {
    size_t i = 0;
    while (i < rest.size()) {
        size_t j = i;
        while (j < rest.size() && !IsSeparator(rest[j])) ++j;
        String part = rest.substr(i, j - i);
        if (trimNames && part != "." && part != "..") {
            if (j == rest.size()) {
                size_t end = part.find_last_not_of(". ");
                part.erase(end == String::npos ? 0 : end + 1);
            } else if (!part.empty() && part.back() == '.' && part.find_first_not_of('.') != String::npos) {
                part.pop_back();
            }
        }
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
}

String JoinHost(const String& dir, const String& name) { return dir.back() == '/' ? dir + name : dir + "/" + name; }

// The drive a host path lies on: <prefix>/drive_<x> is drive X, anything else drive Z (the host root).
TWinPath HostToWin(const String& hostPath) {
    fs::path host = fs::absolute(hostPath).lexically_normal();
    fs::path prefix = fs::path(PrefixDir()).lexically_normal();
    std::error_code ec;
    fs::path canonicalPrefix = fs::weakly_canonical(prefix, ec);
    for (const fs::path& root : {prefix, canonicalPrefix}) {
        fs::path rel = host.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") continue;
        String drive = rel.begin()->string();
        if (drive.size() != 7 || drive.compare(0, 6, "drive_") != 0 || !std::isalpha((unsigned char)drive[6])) continue;
        TWinPath result{char(std::toupper((unsigned char)drive[6])), {}};
        AppendParts(result.Parts, rel.lexically_relative(drive).string());
        return result;
    }
    TWinPath result{'Z', {}};
    AppendParts(result.Parts, host.string());
    return result;
}

TWinPath CurrentDirectory() {
    char buffer[4096];
    return HostToWin(getcwd(buffer, sizeof buffer) ? buffer : "/");
}

// Drive-relative names ("C:x") and rooted names ("\x") follow the current directory's drive and folder.
TWinPath ParseWindowsPath(String path) {
    TWinPath result;
    // "\\?\C:\..." is the long form of "C:\...": always absolute, names taken as written. ".." still folds,
    // so that no name leaves its drive.
    bool verbatim = path.size() >= 6 && path.compare(0, 4, "\\\\?\\") == 0 && HasDrive(path.substr(4)) && IsSeparator(path[6]);
    if (verbatim) path.erase(0, 4);
    String rest = path;
    bool rooted = false;
    if (HasDrive(path)) {
        result.Drive = char(std::toupper((unsigned char)path[0]));
        rest = path.substr(2);
        rooted = !rest.empty() && IsSeparator(rest[0]);
        if (!rooted) {
            TWinPath cwd = CurrentDirectory();
            if (cwd.Drive == result.Drive) result.Parts = cwd.Parts;
        }
    } else {
        TWinPath cwd = CurrentDirectory();
        result.Drive = cwd.Drive;
        rooted = !rest.empty() && IsSeparator(rest[0]);
        if (!rooted) result.Parts = cwd.Parts;
    }
    AppendParts(result.Parts, rest, !verbatim);
    return result;
}

String DriveRoot(char drive) {
    if (drive == 'Z') return "/";
    if (drive == 'C') return EnsurePrefix() + "/drive_c";
    return PrefixDir() + "/drive_" + char(std::tolower((unsigned char)drive));
}

String FormatWinPath(const TWinPath& path) {
    String result{path.Drive, ':', '\\'};
    for (size_t i = 0; i < path.Parts.size(); ++i) result += (i ? "\\" : "") + path.Parts[i];
    return result;
}

void InstallFileNameMapper() { SetFileNameMapper([](const String& name) { return HostPath(name); }); }

// TFileStream and TStrings::LoadFromFile accept Windows paths from the moment the library is loaded.
const bool mapperInstalled = (InstallFileNameMapper(), true);

}  // namespace

String PrefixDir() { return ExplicitPrefix().empty() ? DefaultPrefix() : ExplicitPrefix(); }

void SetPrefixDir(const String& dir) {
    ExplicitPrefix() = dir.empty() ? String() : fs::absolute(dir).lexically_normal().string();
    while (ExplicitPrefix().size() > 1 && ExplicitPrefix().back() == '/') ExplicitPrefix().pop_back();
}

const std::vector<std::pair<String, String>>& DefaultShellFolders() {
    static const std::vector<std::pair<String, String>> folders{
        {"AppData", "C:\\WINDOWS\\Application Data"},
        {"Cache", "C:\\WINDOWS\\Temporary Internet Files"},
        {"Cookies", "C:\\WINDOWS\\Cookies"},
        {"Desktop", "C:\\WINDOWS\\Desktop"},
        {"Favorites", "C:\\WINDOWS\\Favorites"},
        {"Fonts", "C:\\WINDOWS\\FONTS"},
        {"History", "C:\\WINDOWS\\History"},
        {"NetHood", "C:\\WINDOWS\\NetHood"},
        {"Personal", "C:\\My Documents"},
        {"Programs", "C:\\WINDOWS\\Start Menu\\Programs"},
        {"Recent", "C:\\WINDOWS\\Recent"},
        {"SendTo", "C:\\WINDOWS\\SendTo"},
        {"Start Menu", "C:\\WINDOWS\\Start Menu"},
        {"Startup", "C:\\WINDOWS\\Start Menu\\Programs\\StartUp"},
        {"Templates", "C:\\WINDOWS\\ShellNew"},
    };
    return folders;
}

String EnsurePrefix() {
    String prefix = PrefixDir();
    if (EnsuredPrefix() == prefix) return prefix;
    // Marked first: creating the folders maps C: paths, which comes back here.
    EnsuredPrefix() = prefix;
    InstallFileNameMapper();
    std::error_code ec;
    fs::create_directories(prefix + "/drive_c", ec);
    for (const char* dir : {WindowsDir, SystemDir, TempDir, "C:\\Program Files"}) fs::create_directories(HostPath(dir), ec);
    for (const auto& folder : DefaultShellFolders()) fs::create_directories(HostPath(folder.second), ec);
    WriteRegistryDefaults();
    return prefix;
}

String FindInFolder(const String& hostDir, const String& name) {
    struct stat st {};
    if (lstat(JoinHost(hostDir, name).c_str(), &st) == 0) return name;
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return "";
    String found;
    while (dirent* entry = readdir(dir)) {
        String candidate = entry->d_name;
        if (SameText(candidate, name) && (found.empty() || candidate < found)) found = candidate;
    }
    closedir(dir);
    return found;
}

String HostPath(const String& windowsPath) {
    if (windowsPath.empty() || windowsPath[0] == '/') return windowsPath;
    TWinPath path = ParseWindowsPath(windowsPath);
    String host = DriveRoot(path.Drive);
    bool exists = true;
    for (const String& part : path.Parts) {
        String name = part;
        if (exists) {
            name = FindInFolder(host, part);
            exists = !name.empty();
            if (!exists) name = part;
        }
        host = JoinHost(host, name);
    }
    return host;
}

String WindowsPath(const String& hostPath) { return FormatWinPath(HostToWin(hostPath)); }

String ExpandWindowsPath(const String& path) {
    if (!path.empty() && path[0] == '/') return WindowsPath(path);
    return FormatWinPath(ParseWindowsPath(path));
}
