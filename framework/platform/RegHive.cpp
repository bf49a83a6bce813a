// A registry hive kept in a .reg file of the prefix, shared safely between processes.
#include "platform/RegHive.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <memory>
#include "core/SysUtils.h"
#include "platform/LockFile.h"
#include "platform/Prefix.h"
#include "platform/TextFile.h"

namespace {

String SiblingFile(const String& file, const String& suffix) {
    size_t slash = file.rfind('/');
    return file.substr(0, slash + 1) + "." + file.substr(slash + 1) + suffix;
}

bool ReadWholeFile(const String& path, String& text) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    ssize_t n;
    text.clear();
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(fd);
    return n == 0;
}

LONG WriteError(int error) { return error == EACCES || error == EPERM || error == EROFS ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT; }

}  // namespace

TRegHive::TStamp TRegHive::CurrentStamp() const {
    struct stat st {};
    if (stat(file_.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void TRegHive::Refresh() {
    TStamp now = CurrentStamp();
    if (loaded_ && now == stamp_) return;
    tree_ = TRegNode();
    damage_.clear();
    String text;
    unreadable_ = now.Size >= 0 && !ReadWholeFile(file_, text);
    if (unreadable_) damage_ = file_ + ": the file cannot be read";
    // A file of nothing but blanks holds nothing to lose: it is an empty hive.
    if (now.Size >= 0 && !unreadable_ && !Trim(text).empty()) {
        TRegDocument doc = ParseRegText(text);
        for (const TRegSection& section : doc.Sections) {
            std::vector<String> path = SplitKeyPath(section.Key);
            if (!SameText(path[0], rootName_)) {
                doc.Errors.push_back("line " + IntToStr(int64_t(section.Line)) + ": a key outside " + rootName_);
                continue;
            }
            path.erase(path.begin());
            ApplyRegSection(tree_, std::move(path), section);
        }
        if (!doc.Errors.empty()) damage_ = file_ + ": " + doc.Errors.front();
    }
    stamp_ = now;
    loaded_ = true;
}

TRegNode& TRegHive::Root() {
    Refresh();
    return tree_;
}

LONG TRegHive::Save() {
    if (int error = ReplaceHostFile(file_, FormatRegText(tree_, rootName_))) return WriteError(error);
    stamp_ = CurrentStamp();
    return ERROR_SUCCESS;
}

LONG TRegHive::Modify(const std::function<LONG(TRegNode&)>& change) {
    TLockFile lock(SiblingFile(file_, ".lock"));
    if (!lock.Held()) return WriteError(errno);
    // Every writer makes its temporary file under the lock: one found now is a killed writer's.
    RemoveLeftoverTemporaries(file_);
    Refresh();
    // Saving over a file that could not be read, or not read whole, would lose what it holds.
    LONG result = unreadable_ ? LONG(ERROR_ACCESS_DENIED) : !damage_.empty() ? LONG(ERROR_BADDB) : change(tree_);
    if (result == ERROR_SUCCESS) result = Save();
    // A change that was not saved must not linger in memory: read the file again next time.
    if (result != ERROR_SUCCESS) loaded_ = false;
    return result;
}

const String& TRegHive::Damage() {
    Refresh();
    return damage_;
}

LONG TRegHive::Repair(String& keptAs) {
    keptAs.clear();
    TLockFile lock(SiblingFile(file_, ".lock"));
    if (!lock.Held()) return WriteError(errno);
    loaded_ = false;
    Refresh();
    if (damage_.empty()) return ERROR_SUCCESS;
    if (unreadable_) return ERROR_ACCESS_DENIED;
    // A name not taken yet: an earlier repair's file is never replaced.
    String kept = file_ + ".damaged";
    for (int n = 2; access(kept.c_str(), F_OK) == 0; ++n) kept = file_ + ".damaged-" + IntToStr(n);
    if (link(file_.c_str(), kept.c_str()) != 0) return WriteError(errno);
    LONG result = Save();
    if (result != ERROR_SUCCESS) {
        unlink(kept.c_str());
        loaded_ = false;
        return result;
    }
    damage_.clear();
    keptAs = kept;
    return ERROR_SUCCESS;
}

TRegHive& Hive(THiveKind kind) {
    static String prefix;
    static std::unique_ptr<TRegHive> machine, user;
    String current = EnsurePrefix();
    if (current != prefix || !machine) {
        machine = std::make_unique<TRegHive>(current + "/system.reg", "HKEY_LOCAL_MACHINE");
        user = std::make_unique<TRegHive>(current + "/user.reg", "HKEY_CURRENT_USER");
        prefix = current;
    }
    return kind == THiveKind::Machine ? *machine : *user;
}

namespace {

// Sets the values under key that do not exist yet; ERROR_SUCCESS when anything was added.
LONG AddMissing(TRegNode& root, const String& key, const std::vector<std::pair<String, String>>& values) {
    TRegNode* node = root.FindPath(SplitKeyPath(key));
    bool added = !node;
    if (!node) node = root.AddPath(SplitKeyPath(key));
    for (const auto& [name, data] : values)
        if (!node->FindValue(name)) {
            node->SetValue({name, REG_SZ, data});
            added = true;
        }
    return added ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
}

}  // namespace

void WriteRegistryDefaults() {
    Hive(THiveKind::User).Modify([](TRegNode& root) -> LONG { return AddMissing(root, ShellFoldersKey, DefaultShellFolders()); });
    Hive(THiveKind::Machine).Modify([](TRegNode& root) -> LONG {
        LONG version = AddMissing(root, "Software\\Microsoft\\Windows\\CurrentVersion",
                                  {{"ProgramFilesDir", "C:\\Program Files"},
                                   {"CommonFilesDir", "C:\\Program Files\\Common Files"},
                                   {"SystemRoot", WindowsDir}});
        LONG uninstall = AddMissing(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", {});
        // HKEY_CLASSES_ROOT is always there to read, as it is always there to write to.
        LONG classes = AddMissing(root, "Software\\Classes", {});
        return version == ERROR_SUCCESS || uninstall == ERROR_SUCCESS || classes == ERROR_SUCCESS ? ERROR_SUCCESS
                                                                                                 : ERROR_ALREADY_EXISTS;
    });
}
