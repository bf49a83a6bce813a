// Files and folders in the Windows namespace: existence, deletion, folders, search, attributes, copies.
#include "platform/FileSys.h"
#include <sys/stat.h>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include "platform/Registry.h"
#include "platform/StringBuffer.h"

namespace fs = std::filesystem;

namespace {

// The kind is chosen in the order link, folder, regular file, with anything else counted as a
// system file; read-only means the owner may not write and is never set for a link; a dot name
// such as ".profile" is hidden, "." and ".." are not.
int AttrOf(const String& name, const struct stat& st) {
    int attr = S_ISLNK(st.st_mode) ? faSymLink : S_ISDIR(st.st_mode) ? faDirectory : S_ISREG(st.st_mode) ? faArchive : faSysFile;
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) attr |= faReadOnly;
    if (name.size() > 1 && name[0] == '.' && name != "..") attr |= faHidden;
    return attr;
}

// Packs local time DOS style: years since 1980 from bit 25, month from 21, day from 16, hour from
// 11, minute from 5, seconds halved in the low five bits; tm_year 100 gives 20 << 25 and 44
// seconds give 22.
int32_t DosDateTime(time_t t) {
    struct tm tm {};
    localtime_r(&t, &tm);
    if (tm.tm_year < 80) return (1 << 21) | (1 << 16);  // the earliest DOS date, 1 January 1980
    return int32_t(uint32_t(tm.tm_year - 80) << 25 | uint32_t(tm.tm_mon + 1) << 21 | uint32_t(tm.tm_mday) << 16 |
                   uint32_t(tm.tm_hour) << 11 | uint32_t(tm.tm_min) << 5 | uint32_t(tm.tm_sec / 2));
}

// stat follows links, so a link answers for its target and a dangling one counts as missing.
bool StatHost(const String& fileName, struct stat& st) { return stat(HostPath(fileName).c_str(), &st) == 0; }

// Clears the last error so that a caller reading it after success finds ERROR_SUCCESS.
BOOL Succeed() {
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

bool IsDriveRoot(const String& hostDir) {
    String name = WindowsPath(hostDir);
    return name.size() == 3;
}

// Recursive: '*' tries every remaining tail of name, shortest first, '?' takes any one character,
// other characters compare without case; both must end together, so "*.TXT" matches "a.txt" but
// "a.txt" does not match the name "a.tx".
bool GlobMatch(const char* name, const char* mask) {
    for (; *mask; ++mask, ++name) {
        if (*mask == '*') {
            for (const char* rest = name;; ++rest) {
                if (GlobMatch(rest, mask + 1)) return true;
                if (!*rest) return false;
            }
        }
        if (!*name || (*mask != '?' && std::toupper((unsigned char)*mask) != std::toupper((unsigned char)*name))) return false;
    }
    return !*name;
}

// The names an open folder holds ("." and ".." left out) that match mask, or all without one; sorted
// without regard to case, then as they are, so that the order never depends on the folder. Closes it.
std::vector<String> SortedNames(DIR* handle, const String* mask) {
    std::vector<String> names;
    while (dirent* entry = readdir(handle)) {
        String name = entry->d_name;
        if (name != "." && name != ".." && (!mask || MatchesMask(name, *mask))) names.push_back(name);
    }
    closedir(handle);
    // Names equal but for case, such as "A" and "a", fall back to byte order so they always come
    // out the same way round.
    std::sort(names.begin(), names.end(), [](const String& a, const String& b) {
        int c = CompareText(a, b);
        return c ? c < 0 : a < b;
    });
    return names;
}

// HOME when set and not empty, else the current user's password entry, else the root folder.
String HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* pw = getpwuid(getuid());
    return pw ? pw->pw_dir : "/";
}

}  // namespace

// The names of one search, read and sorted at FindFirst; Next is the index FindNext looks at next,
// so files added later are not seen.
struct TFindState {
    String HostDir;
    std::vector<String> Names;
    size_t Next = 0;
};

// ---- attributes and existence ------------------------------------------------------------------

int FileGetAttr(const String& fileName) { return FileGetAttrAt(AT_FDCWD, HostPath(fileName)); }

int FileSetAttr(const String& fileName, int attr) {
    String host = HostPath(fileName);
    struct stat st {};
    if (stat(host.c_str(), &st) != 0) return int(ErrorFromErrno(errno));
    // Only the read-only bit maps: setting it clears every write permission, clearing it restores
    // the owner's alone; & 07777 passes chmod the permission bits only.
    mode_t mode = attr & faReadOnly ? st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH) : st.st_mode | S_IWUSR;
    return chmod(host.c_str(), mode & 07777) == 0 ? 0 : int(ErrorFromErrno(errno));
}

bool FileExists(const String& fileName) {
    struct stat st {};
    return !fileName.empty() && StatHost(fileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& name) {
    struct stat st {};
    return !name.empty() && StatHost(name, st) && S_ISDIR(st.st_mode);
}

int32_t FileAge(const String& fileName) {
    struct stat st {};
    // -1 for a folder or a missing name, otherwise the modification time in DOS form.
    return StatHost(fileName, st) && !S_ISDIR(st.st_mode) ? DosDateTime(st.st_mtime) : -1;
}

// These go through the Win32 calls below and share their checks, such as the refusal to delete a
// read-only file.
bool DeleteFile(const String& fileName) { return DeleteFileA(fileName.c_str()); }
bool RemoveDir(const String& dir) { return RemoveDirectoryA(dir.c_str()); }
bool CreateDir(const String& dir) { return CreateDirectoryA(dir.c_str(), nullptr); }
bool RenameFile(const String& oldName, const String& newName) { return MoveFileA(oldName.c_str(), newName.c_str()); }

bool ForceDirectories(const String& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    String host = HostPath(dir);
    // Errors are ignored here; the answer is whether the folder exists afterwards, so one that
    // already existed counts as success.
    fs::create_directories(host, ec);
    return fs::is_directory(host, ec);
}

// ---- FindFirst / FindNext / FindClose ----------------------------------------------------------

bool MatchesMask(const String& name, const String& mask) {
    // "x.*" also matches "x" without an extension, as on Windows; so "*.*" matches every name.
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 &&
        GlobMatch(name.c_str(), mask.substr(0, mask.size() - 2).c_str()))
        return true;
    return GlobMatch(name.c_str(), mask.c_str());
}

// Any search rec still holds is ended first, so a TSearchRec can be reused without FindClose.
int FindFirst(const String& path, int attr, TSearchRec& rec) {
    FindClose(rec);
    String dir = ExtractFilePath(path), mask = ExtractFileName(path);
    auto state = std::make_shared<TFindState>();
    state->HostDir = HostPath(dir.empty() ? String(".") : dir);
    DIR* handle = opendir(state->HostDir.c_str());
    if (!handle) return int(ERROR_PATH_NOT_FOUND);
    state->Names = SortedNames(handle, &mask);
    // Every folder but a drive root lists "." then ".." ahead of the sorted names, when the mask
    // takes them.
    if (!IsDriveRoot(state->HostDir))
        for (const char* dot : {"..", "."})
            if (MatchesMask(dot, mask)) state->Names.insert(state->Names.begin(), dot);
    // The hidden, system, volume and folder kinds not asked for in attr are skipped; read-only and
    // archive entries are always returned, so attr 0 skips folders, hidden names and system files.
    rec.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    rec.FindHandle = std::move(state);
    int result = FindNext(rec);
    // A failed search releases its names at once, and one that found nothing reports
    // ERROR_FILE_NOT_FOUND rather than ERROR_NO_MORE_FILES.
    if (result != 0) FindClose(rec);
    return result == int(ERROR_NO_MORE_FILES) ? int(ERROR_FILE_NOT_FOUND) : result;
}

int FindNext(TSearchRec& rec) {
    if (!rec.FindHandle) return int(ERROR_NO_MORE_FILES);
    TFindState& state = *rec.FindHandle;
    while (state.Next < state.Names.size()) {
        const String& name = state.Names[state.Next++];
        String host = state.HostDir + "/" + name;
        struct stat link {}, target {};
        if (lstat(host.c_str(), &link) != 0) continue;  // gone since the folder was read
        // Attributes come from the entry itself, so a link shows as faSymLink and is filtered as
        // one.
        int attr = AttrOf(name, link);
        if (attr & rec.ExcludeAttr) continue;
        // Size and time come from a link's target when it can be reached, from the link itself
        // when it dangles; a folder's size is 0.
        const struct stat& info = stat(host.c_str(), &target) == 0 ? target : link;
        rec.Name = name;
        rec.Attr = attr;
        rec.Size = S_ISDIR(info.st_mode) ? 0 : int64_t(info.st_size);
        rec.Time = DosDateTime(info.st_mtime);
        return 0;
    }
    return int(ERROR_NO_MORE_FILES);
}

void FindClose(TSearchRec& rec) { rec.FindHandle.reset(); }

// ---- folders held open -------------------------------------------------------------------------

int OpenFolderAt(int parent, const String& name) {
    // O_NOFOLLOW makes a link in the last place fail rather than open the folder it points to;
    // answers the descriptor or -1.
    return openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::vector<String> FolderNames(int folder) {
    // fdopendir gets a duplicate, which closedir then closes, so the caller's descriptor stays
    // open.
    int own = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* handle = own >= 0 ? fdopendir(own) : nullptr;
    if (!handle) {
        if (own >= 0) close(own);
        return {};
    }
    return SortedNames(handle, nullptr);
}

int FileGetAttrAt(int folder, const String& name) {
    struct stat st {};
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    // name may hold several parts and the hidden test looks at the last; without a '/' rfind gives
    // npos, and npos + 1 is 0, the whole name.
    return AttrOf(name.substr(name.rfind('/') + 1), st);
}

BOOL DeleteFileAt(int folder, const String& name) {
    struct stat st {};
    // Looked at without following, so a link is deleted as a link and a folder is refused by the
    // check in the overload below.
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return FailWithErrno();
    return DeleteFileAt(folder, name, AttrOf(name, st));
}

BOOL DeleteFileAt(int folder, const String& name, int attr) {
    // Windows refuses to delete a folder or a read-only file; the host would not care about the latter.
    if (attr & (faDirectory | faReadOnly)) return FailWith(ERROR_ACCESS_DENIED);
    return unlinkat(folder, name.c_str(), 0) == 0 ? Succeed() : FailWithErrno();
}

BOOL RemoveDirAt(int folder, const String& name) {
    return unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 ? Succeed() : FailWithErrno();
}

String FolderPlace(int folder) {
    // Asked once a file by a walk: one call, no parsing.
    char place[PATH_MAX];
    ssize_t n = readlink(("/proc/self/fd/" + std::to_string(folder)).c_str(), place, sizeof place);
    // Empty when readlink fails, fills the whole buffer (the answer may be cut short) or gives
    // something other than an absolute path.
    return n > 0 && size_t(n) < sizeof place && place[0] == '/' ? String(place, size_t(n)) : String();
}

// ---- the Win32 calls ---------------------------------------------------------------------------

BOOL DeleteFileA(LPCSTR fileName) {
    String host = HostPath(fileName ? fileName : "");
    // Goes through DeleteFileAt from the current folder, so the read-only and folder refusals hold
    // and a link is deleted rather than its target.
    if (host.empty()) return FailWith(ERROR_FILE_NOT_FOUND);
    return DeleteFileAt(AT_FDCWD, host);
}

BOOL CreateDirectoryA(LPCSTR pathName, void*) {
    String host = HostPath(pathName ? pathName : "");
    if (host.empty()) return FailWith(ERROR_PATH_NOT_FOUND);
    if (mkdir(host.c_str(), 0755) == 0) return Succeed();
    // ENOENT means a missing parent folder, which Windows reports as a path not found.
    return errno == ENOENT ? FailWith(ERROR_PATH_NOT_FOUND) : FailWithErrno();
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
    String host = HostPath(pathName ? pathName : "");
    return !host.empty() && rmdir(host.c_str()) == 0 ? Succeed() : FailWithErrno();
}

BOOL CopyFileA(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists) {
    String from = HostPath(existingFile ? existingFile : ""), to = HostPath(newFile ? newFile : "");
    struct stat st {};
    if (from.empty() || stat(from.c_str(), &st) != 0) return FailWithErrno();
    if (S_ISDIR(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
    struct stat existing {};
    if (stat(to.c_str(), &existing) == 0) {
        if (failIfExists) return FailWith(ERROR_FILE_EXISTS);
        // Overwriting a folder, or a file its owner may not write, is refused as Windows refuses a
        // read-only destination.
        if (S_ISDIR(existing.st_mode) || !(existing.st_mode & S_IWUSR)) return FailWith(ERROR_ACCESS_DENIED);
    }
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return FailWith(ErrorFromErrno(ec.value()));
    chmod(to.c_str(), st.st_mode & 07777);
    return Succeed();
}

BOOL MoveFileA(LPCSTR existingFile, LPCSTR newFile) {
    String from = HostPath(existingFile ? existingFile : ""), to = HostPath(newFile ? newFile : "");
    if (from.empty() || to.empty()) return FailWith(ERROR_PATH_NOT_FOUND);
    // RENAME_NOREPLACE makes the existence check and the rename one step, so an existing
    // destination is never replaced.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Succeed();
    return errno == EEXIST ? FailWith(ERROR_ALREADY_EXISTS) : FailWithErrno();
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    // FileGetAttr does not follow a link in the last place, so a link reports faSymLink rather
    // than its target's kind.
    int attr = FileGetAttr(fileName ? fileName : "");
    if (attr < 0) {
        FailWithErrno();
        return INVALID_FILE_ATTRIBUTES;
    }
    return attr ? DWORD(attr) : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes) {
    int error = FileSetAttr(fileName ? fileName : "", int(attributes));
    return error ? FailWith(DWORD(error)) : Succeed();
}

String GetCurrentDir() {
    char buffer[4096];
    return WindowsPath(getcwd(buffer, sizeof buffer) ? buffer : "/");
}

bool SetCurrentDir(const String& dir) { return SetCurrentDirectoryA(dir.c_str()); }

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) { return CopyWhenFits(GetCurrentDir(), buffer, size); }

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
    String host = HostPath(pathName ? pathName : "");
    return !host.empty() && chdir(host.c_str()) == 0 ? Succeed() : FailWithErrno();
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    EnsurePrefix();
    return CopyWhenFits(WindowsDir, buffer, size);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    EnsurePrefix();
    return CopyWhenFits(SystemDir, buffer, size);
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
    EnsurePrefix();
    return CopyWhenFits(TempDir, buffer, size);
}

// ---- protected folders -------------------------------------------------------------------------

bool IsProtectedFolder(const String& path) {
    String host = HostPath(path);
    if (host.empty()) return true;
    std::error_code ec;
    fs::path target = fs::weakly_canonical(host, ec);
    fs::path prefix = fs::weakly_canonical(PrefixDir(), ec);
    if (target.parent_path() == prefix) return true;  // the drives and files of the prefix itself
    std::vector<String> guarded{"/", PrefixDir(), HomeFolder()};
    for (const char* dir : {WindowsDir, SystemDir, TempDir, "C:\\", "C:\\Program Files"}) guarded.push_back(HostPath(dir));
    for (const auto& folder : DefaultShellFolders()) guarded.push_back(HostPath(folder.second));
    TRegistry registry(KEY_READ);
    TStringList names;
    if (registry.OpenKeyReadOnly(ShellFoldersKey)) {
        registry.GetValueNames(&names);
        for (int i = 0; i < names.Count(); ++i)
            if (registry.GetDataType(names[i]) == rdString && !registry.ReadString(names[i]).empty())
                guarded.push_back(HostPath(registry.ReadString(names[i])));
    }
    // Protected when a guarded folder is the target or lies below it, since removing the target
    // would take it along: with home /home/u, target /home gives "u" and is protected, target
    // /home/u/x gives ".." and is not.
    return std::any_of(guarded.begin(), guarded.end(), [&](const String& dir) {
        // weakly_canonical resolves the links in the part that exists, so a guarded folder reached
        // through a link still counts.
        fs::path rel = fs::weakly_canonical(dir, ec).lexically_relative(target);
        return !rel.empty() && *rel.begin() != "..";  // dir is the target or lies inside it
    });
}
