// TZipMaster: extracts standard ZIP archives below a folder through the unzip library UNZDLL.DLL.
#include "zip/ZipMaster.h"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include "core/SysUtils.h"
#include "core/TypInfo.h"
#include "platform/FileSys.h"
#include "platform/Library.h"
#include "ui/Dialogs.h"
#include "zip/UnzDll.h"

// ---- the unzip library ---------------------------------------------------------------------------

struct TZipMaster::TLibrary {
    HMODULE Module = nullptr;
    decltype(&UnzApiVersion) ApiVersion = nullptr;
    decltype(&UnzOpenArchive) OpenArchive = nullptr;
    decltype(&UnzCloseArchive) CloseArchive = nullptr;
    decltype(&UnzEntryCount) EntryCount = nullptr;
    decltype(&UnzGetEntry) GetEntry = nullptr;
    decltype(&UnzOpenMember) OpenMember = nullptr;
    decltype(&UnzReadMember) ReadMember = nullptr;
    decltype(&UnzCloseMember) CloseMember = nullptr;
    decltype(&UnzLastError) LastError = nullptr;

    ~TLibrary() {
        if (Module) FreeLibrary(Module);
    }
    // Every entry point must be there and of our version: a foreign file of that name is no library.
    bool Bind() {
        return Get(ApiVersion, "UnzApiVersion") && Get(OpenArchive, "UnzOpenArchive") && Get(CloseArchive, "UnzCloseArchive") &&
               Get(EntryCount, "UnzEntryCount") && Get(GetEntry, "UnzGetEntry") && Get(OpenMember, "UnzOpenMember") &&
               Get(ReadMember, "UnzReadMember") && Get(CloseMember, "UnzCloseMember") && Get(LastError, "UnzLastError") &&
               ApiVersion() == UNZ_API_VERSION;
    }

private:
    template <class F>
    bool Get(F& function, const char* name) {
        function = reinterpret_cast<F>(GetProcAddress(Module, name));
        return function != nullptr;
    }
};

namespace {

// An open archive, closed however the extraction ends.
class TArchive {
public:
    TArchive(decltype(&UnzCloseArchive) close, UnzArchive* archive) : close_(close), archive_(archive) {}
    ~TArchive() {
        if (archive_) close_(archive_);
    }
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;
    UnzArchive* Get() const { return archive_; }

private:
    decltype(&UnzCloseArchive) close_;
    UnzArchive* archive_;
};

struct TMemberPlan {
    int64_t Index;
    String Name;      // stored name, '/' separated, cleaned
    String Relative;  // where it goes below the base, '/' separated
    uint64_t Size;
    uint32_t Mode;
    int64_t MTime;
    bool Directory;
};

// Why a stored name may not be written, "" when it may. Backslashes count as separators, as
// archives made on Windows use them.
String UnsafeName(const UnzEntry& entry, String& cleaned) {
    String name = entry.Name;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty()) return "has no name";
    if (name[0] == '/') return "is an absolute path";
    if (name.size() >= 2 && name[1] == ':') return "carries a drive letter";
    for (unsigned char c : name)
        if (c < 0x20 || c == ':') return "contains a character not allowed in a file name";
    if (S_ISLNK(entry.UnixMode)) return "is a link";
    if (entry.Encrypted) return "is encrypted";
    cleaned.clear();
    for (size_t i = 0; i <= name.size();) {
        size_t j = std::min(name.find('/', i), name.size());
        String part = name.substr(i, j - i);
        if (part == "..") return "leads out of the target folder";
        if (!part.empty() && part != ".") cleaned += (cleaned.empty() ? "" : "/") + part;
        i = j + 1;
    }
    if (cleaned.empty() && !entry.IsDirectory) return "has no name";
    return "";
}

String ErrnoText() { return std::strerror(errno); }

// Host folders below the base, their entries found without regard to case as Windows finds them, each
// folder read once; no path component below the base may be a link.
class TTargetTree {
public:
    explicit TTargetTree(String base) : base_(std::move(base)) {}

    // The host path of a relative name, creating the folders on the way when create is set; existed
    // tells whether the last part was there before. Only names the folder's listing holds are looked
    // at on the disk: a folder read once, or made by us, answers for the rest.
    String Resolve(const String& relative, bool lastIsFolder, std::vector<String>& created, bool& existed) {
        String dir = base_;
        for (size_t i = 0; i <= relative.size();) {
            size_t j = std::min(relative.find('/', i), relative.size());
            String part = relative.substr(i, j - i);
            bool last = j == relative.size();
            String name = part;
            bool listed = Entry(dir, name);
            String path = dir + "/" + name;
            if (!last && folders_.count(path)) {  // made or checked for an earlier member
                dir = path;
                i = j + 1;
                continue;
            }
            struct stat st {};
            bool exists = listed && lstat(path.c_str(), &st) == 0;
            if (exists && S_ISLNK(st.st_mode)) throw EZipMaster("\"" + path + "\" is a link; nothing is written through it");
            if (!last || lastIsFolder) {
                if (files_.count(path)) throw EZipMaster("\"" + path + "\" is a file where a folder is needed");
                folders_.insert(path);
                if (!exists) {
                    if (mkdir(path.c_str(), 0777) != 0) throw EZipMaster("Cannot create folder \"" + path + "\": " + ErrnoText());
                    created.push_back(path);
                    Add(dir, part);
                    listings_[path];  // empty: nothing but what we put there
                } else if (!S_ISDIR(st.st_mode)) {
                    throw EZipMaster("\"" + path + "\" is a file where a folder is needed");
                }
            } else if ((exists && S_ISDIR(st.st_mode)) || folders_.count(path)) {
                throw EZipMaster("\"" + path + "\" is a folder where a file is needed");
            } else {
                files_.insert(path);  // written only at the end: later members must not need it as a folder
            }
            existed = exists;
            dir = path;
            i = j + 1;
        }
        return dir;
    }
    void Add(const String& dir, const String& name) { Listing(dir).emplace(LowerCase(name), name); }

private:
    using TListing = std::unordered_map<String, String>;
    TListing& Listing(const String& dir) {
        auto it = listings_.find(dir);
        if (it != listings_.end()) return it->second;
        TListing& listing = listings_[dir];
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                String name = e->d_name;
                auto [at, inserted] = listing.emplace(LowerCase(name), name);
                if (!inserted && name == at->first) at->second = name;  // an exact match wins
            }
            closedir(d);
        }
        return listing;
    }
    // Replaces name by the listed entry it matches, if any; false when the folder holds none.
    bool Entry(const String& dir, String& name) {
        TListing& listing = Listing(dir);
        auto it = listing.find(LowerCase(name));
        if (it == listing.end()) return false;
        if (!listing.count(name)) name = it->second;
        return true;
    }

    String base_;
    std::unordered_map<String, TListing> listings_;
    std::unordered_set<String> files_, folders_;
};

// Files written so far and folders made, removed again unless the extraction completes.
struct TPending {
    std::vector<std::pair<String, String>> Renames;  // temporary file, target
    std::vector<String> CreatedDirs;
    bool Committed = false;
    ~TPending() {
        if (Committed) return;
        for (auto& r : Renames) unlink(r.first.c_str());
        for (auto it = CreatedDirs.rbegin(); it != CreatedDirs.rend(); ++it) rmdir(it->c_str());
    }
};

mode_t FileMode(uint32_t stored) {
    static const mode_t mask = [] {
        mode_t m = umask(0);
        umask(m);
        return m;
    }();
    mode_t mode = (stored & 0111) ? 0777 : 0666;
    return mode & ~mask;
}

// A new file of our own beside the target, made with its final mode in the one call that creates it:
// never an existing file or a link, whatever name someone else took first.
int CreateTemporary(const String& folder, mode_t mode, String& path) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + "/.unz-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

// ---- the component -------------------------------------------------------------------------------

TZipMaster::TZipMaster(TComponent* owner) : TComponent(owner), fSpecArgs_(std::make_unique<TStringList>()) {}

TZipMaster::~TZipMaster() { CloseArchive(); }

void TZipMaster::Report(int code, const String& message) {
    if (onMessage_) onMessage_(this, code, message);
    else if (code != 0) ShowMessage(message);
}

bool TZipMaster::LoadUnzipLibrary() {
    if (library_) return true;
    auto library = std::make_unique<TLibrary>();
    library->Module = LoadLibraryA(UnzDllName);
    if (!library->Module || !library->Bind()) {
        Report(1, String(UnzDllName) + " not found");
        return false;
    }
    library_ = std::move(library);
    if (trace_) Report(0, String("Loaded ") + UnzDllName);
    return true;
}

void TZipMaster::UnloadUnzipLibrary() {
    if (!library_) return;
    CloseArchive();
    library_.reset();
    if (trace_) Report(0, String("Unloaded ") + UnzDllName);
}

void TZipMaster::CloseArchive() {
    if (archive_ && library_) library_->CloseArchive(archive_);
    archive_ = nullptr;
}

void TZipMaster::SetZipFilename(const String& value) {
    zipFilename_ = value;
    names_.clear();
    CloseArchive();
    if (library_) {
        try {
            ReadDirectory();
        } catch (const EZipMaster& e) {
            // The error comes again, and is raised, when the archive is extracted.
            if (trace_) Report(0, e.Message());
        }
    }
}

// The archive stays open until it is extracted, so its directory is read once.
void TZipMaster::ReadDirectory() {
    names_.clear();
    char error[256] = "";
    archive_ = library_->OpenArchive(HostPath(zipFilename_).c_str(), error, sizeof error);
    if (!archive_) throw EZipMaster("Cannot open archive \"" + zipFilename_ + "\": " + error);
    int64_t count = library_->EntryCount(archive_);
    for (int64_t i = 0; i < count; ++i) {
        UnzEntry entry;
        if (library_->GetEntry(archive_, i, &entry) != 0) throw EZipMaster(library_->LastError(archive_));
        names_.push_back(entry.Name);
    }
}

void TZipMaster::Extract() {
    successCnt_ = 0;
    if (!library_ && !LoadUnzipLibrary()) return;
    TLibrary& lib = *library_;
    if (!archive_) ReadDirectory();
    // Closed however the extraction ends; another extraction opens the archive afresh.
    TArchive archive(lib.CloseArchive, archive_);
    archive_ = nullptr;

    // Every name is judged before anything is written: one unsafe member refuses the whole archive.
    std::vector<TMemberPlan> plan;
    names_.clear();
    int64_t count = lib.EntryCount(archive.Get());
    for (int64_t i = 0; i < count; ++i) {
        UnzEntry entry;
        if (lib.GetEntry(archive.Get(), i, &entry) != 0) throw EZipMaster(lib.LastError(archive.Get()));
        names_.push_back(entry.Name);
        String cleaned;
        String why = UnsafeName(entry, cleaned);
        if (!why.empty())
            throw EZipMaster("Archive \"" + zipFilename_ + "\" refused: member \"" + entry.Name + "\" " + why);
        bool wanted = fSpecArgs_->Count() == 0;
        String windowsName = StringReplaceAll(cleaned, "/", "\\");
        for (int s = 0; s < fSpecArgs_->Count() && !wanted; ++s) {
            String spec = StringReplaceAll((*fSpecArgs_)[s], "/", "\\");
            wanted = MatchesMask(windowsName, spec) || MatchesMask(ExtractFileName(windowsName), spec);
        }
        if (!wanted || cleaned.empty()) continue;
        String relative = cleaned;
        if (!extrOptions_.Contains(ExtrDirNames)) {
            if (entry.IsDirectory) continue;
            relative = cleaned.substr(cleaned.rfind('/') + 1);
        }
        plan.push_back({i, cleaned, relative, entry.Size, entry.UnixMode, entry.MTime, bool(entry.IsDirectory)});
    }

    String base = ExtrBaseDir().empty() ? HostPath(".") : HostPath(ExtrBaseDir());
    if (!DirectoryExists(base) && !ForceDirectories(base))
        throw EZipMaster("Cannot create folder \"" + ExtrBaseDir() + "\"");
    TTargetTree tree(base);
    TPending pending;
    // Read and written in larger pieces than the blocks the progress events count.
    std::vector<char> buffer(8 * ZipBlockSize);
    for (const TMemberPlan& member : plan) {
        bool existed = false;
        if (member.Directory) {
            tree.Resolve(member.Relative, true, pending.CreatedDirs, existed);
            continue;
        }
        String target = tree.Resolve(member.Relative, false, pending.CreatedDirs, existed);
        if (!extrOptions_.Contains(ExtrOverWrite) && existed) {
            if (verbose_) Report(0, "Skipped " + member.Name + ": it exists");
            continue;
        }
        String displayName = StringReplaceAll(member.Name, "/", "\\");
        if (verbose_) Report(0, "Extracting " + displayName);
        if (onProgress_) onProgress_(this, NewFile, displayName, int64_t((member.Size + 1023) / 1024));

        String folder = target.substr(0, target.rfind('/'));
        String temp;
        int fd = CreateTemporary(folder, FileMode(member.Mode), temp);
        if (fd < 0) throw EZipMaster("Cannot write in \"" + folder + "\": " + ErrnoText());
        pending.Renames.emplace_back(temp, target);
        struct TFd {
            int fd;
            ~TFd() { close(fd); }
        } guard{fd};
        UnzMember* reader = lib.OpenMember(archive.Get(), member.Index);
        if (!reader) throw EZipMaster("Cannot read \"" + member.Name + "\": " + lib.LastError(archive.Get()));
        struct TReader {
            TLibrary& lib;
            UnzMember* m;
            ~TReader() { lib.CloseMember(m); }
        } readerGuard{lib, reader};
        uint64_t written = 0;
        for (bool end = false; !end;) {
            size_t filled = 0;
            while (filled < buffer.size()) {
                int64_t n = lib.ReadMember(reader, buffer.data() + filled, buffer.size() - filled);
                if (n < 0) throw EZipMaster("Cannot extract \"" + member.Name + "\": " + lib.LastError(archive.Get()));
                if (n == 0) {
                    end = true;
                    break;
                }
                filled += size_t(n);
            }
            if (filled == 0) break;
            if (!WriteAll(fd, buffer.data(), filled)) throw EZipMaster("Cannot write \"" + target + "\": " + ErrnoText());
            // One event for each whole block now written, and one for the short block at the end.
            uint64_t before = written / ZipBlockSize;
            written += filled;
            if (written > member.Size) throw EZipMaster("Cannot extract \"" + member.Name + "\": longer than its stored size");
            uint64_t blocks = (end || written == member.Size ? (written + ZipBlockSize - 1) : written) / ZipBlockSize;
            for (uint64_t b = before; b < blocks && onProgress_; ++b)
                onProgress_(this, ProgressUpdate, displayName, int64_t((member.Size + 1023) / 1024));
        }
        if (written != member.Size) throw EZipMaster("Cannot extract \"" + member.Name + "\": shorter than its stored size");
        if (member.MTime >= 0) {
            timespec times[2] = {{0, UTIME_OMIT}, {time_t(member.MTime), 0}};
            futimens(fd, times);
        }
    }
    for (auto& [temp, target] : pending.Renames)
        if (rename(temp.c_str(), target.c_str()) != 0) throw EZipMaster("Cannot write \"" + target + "\": " + ErrnoText());
    pending.Committed = true;
    successCnt_ = int(pending.Renames.size());
    if (onProgress_) onProgress_(this, EndOfBatch, "", 0);
}

namespace {

const bool registeredZipMaster = [] {
    RegisterEnum<TExtrOpt>({"ExtrDirNames", "ExtrOverWrite"});
    RegisterEnum<TAddOpt>({"AddDirNames", "AddRecurseDirs", "AddMove"});
    RegisterEnum<TProgressType>({"NewFile", "ProgressUpdate", "EndOfBatch"});
    using Z = TZipMaster;
    return RegisterClass<Z, TComponent>()
        .Property("Verbose", &Z::Verbose, &Z::SetVerbose, Default(false))
        .Property("Trace", &Z::Trace, &Z::SetTrace, Default(false))
        .Property("AddCompLevel", &Z::AddCompLevel, &Z::SetAddCompLevel, Default(int32_t(9)))
        .Property("AddOptions", &Z::AddOptions, &Z::SetAddOptions, Default(TAddOpts{}))
        .Property("ExtrBaseDir", &Z::ExtrBaseDir, &Z::SetExtrBaseDir, Default(String()))
        .Property("ExtrOptions", &Z::ExtrOptions, &Z::SetExtrOptions, Default(TExtrOpts{}))
        .Property("ZipFilename", &Z::ZipFilename, &Z::SetZipFilename, Default(String()))
        .Property("FSpecArgs", &Z::FSpecArgs, &Z::SetFSpecArgs)
        .Property("OnProgress", &Z::OnProgress, &Z::SetOnProgress)
        .Property("OnMessage", &Z::OnMessage, &Z::SetOnMessage)
        .Done();
}();

}  // namespace
