/*
 * Records each change a setup run is about to make, so the run can be undone. Every WillWrite,
 * WillCreateFolder or WillWriteValue call must come before the change it notes. It saves the state
 * as it was before the change: folders that are missing, a host copy of a file that exists, and a
 * registry value's old data or the topmost key that is missing. Rollback replays these records
 * backwards and then calls Commit, which deletes the copies. Commit on its own keeps the file and
 * folder lists, so ManifestText can still list them. Files are matched case-insensitively through
 * their upper-case keys; folders and values are matched with SameText scans.
 */
#include "Journal.h"
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include "core/SysUtils.h"
#include "platform/FileSys.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

TInstallJournal::TInstallJournal() = default;

// A journal that was neither committed nor rolled back still removes its copies here. Errors are
// ignored because a destructor has no way to report them.
TInstallJournal::~TInstallJournal() {
    if (!backupDir_.empty()) {
        std::error_code ignored;
        fs::remove_all(backupDir_.c_str(), ignored);
    }
}

String TInstallJournal::Key(const String& path) const { return UpperCase(path); }

// Walks upward while the path does not exist, and stops at 3 characters or fewer so a drive root
// such as "C:\" is never recorded. For example, with only "C:\A" existing, "C:\A\B\C" collects
// "C:\A\B\C" and then "C:\A\B". Reversing that list adds parents first, and Rollback undoes
// folders in the reverse order.
void TInstallJournal::WillCreateFolder(const String& folder) {
    std::vector<String> missing;
    String dir = ExcludeTrailingBackslash(folder);
    while (dir.size() > 3 && FileGetAttr(dir) == -1) {
        missing.push_back(dir);
        dir = ExcludeTrailingBackslash(ExtractFilePath(dir));
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        bool known = false;
        // A folder noted twice, in any letter case, is kept once.
        for (const String& f : folders_) known = known || SameText(f, *it);
        if (!known) folders_.push_back(*it);
    }
}

void TInstallJournal::WillWrite(const String& file) {
    WillCreateFolder(ExtractFilePath(file));
    // A second note for the same file, in any letter case, stops here. The single copy therefore
    // holds the file as it was before the run first wrote it.
    if (!fileKeys_.insert(Key(file)).second) return;
    files_.push_back(file);
    // A file that did not exist is only listed; having no copy is what makes Rollback delete it.
    if (!FileExists(file)) return;
    if (backupDir_.empty()) {
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array. The
        // folder is made only when the first existing file needs a copy.
        char pattern[] = "/tmp/ka-setup-backup-XXXXXX";
        if (!mkdtemp(pattern)) throw Exception("Cannot keep a copy of \"" + file + "\" before replacing it");
        backupDir_ = pattern;
    }
    // Copies are named by their position in backups_: the first is "<dir>/0", the next "<dir>/1",
    // so no two collide.
    String copy = backupDir_ + "/" + IntToStr(int(backups_.size()));
    std::error_code error;
    fs::copy_file(HostPath(file).c_str(), copy.c_str(), error);
    if (error) throw Exception("Cannot keep a copy of \"" + file + "\" before replacing it: " + error.message());
    backups_.emplace_back(file, copy);
}

void TInstallJournal::WillWriteValue(const String& key, const String& name) {
    for (const TValue& v : values_)
        if (SameText(v.Key, key) && SameText(v.Name, name)) return;
    // Starts as "value absent, key existed"; the branches below fill in what was actually there.
    TValue value{key, name, "", false, ""};
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // The key is opened read-only, so noting a value never creates the key.
    if (reg.OpenKeyReadOnly(key)) {
        value.ValueExisted = reg.ValueExists(name);
        if (value.ValueExisted) value.Data = reg.ReadString(name);
    } else {
        // The key and the parents it will be created with go again on rollback.
        String missing = key;
        // Drops the last segment while its parent is missing. For example, with only "Software"
        // present, "Software\A\B" becomes "Software\A", and then the loop stops because "Software"
        // exists. Deleting that topmost new key on rollback removes B as well.
        for (size_t slash = missing.rfind('\\'); slash != String::npos && !reg.KeyExists(missing.substr(0, slash));
             slash = missing.rfind('\\'))
            missing = missing.substr(0, slash);
        value.CreatedKey = missing;
    }
    values_.push_back(value);
}

void TInstallJournal::Rollback() {
    // A file with a copy existed before the run, so it is restored further down rather than
    // deleted.
    for (const String& file : files_) {
        bool replaced = false;
        for (const auto& [original, copy] : backups_) replaced = replaced || SameText(original, file);
        if (!replaced) DeleteFile(file);
    }
    for (const auto& [original, copy] : backups_) {
        std::error_code ignored;
        // overwrite_existing puts the old contents back over what the run wrote. A failure is
        // ignored so the remaining files are still restored.
        fs::copy_file(copy.c_str(), HostPath(original).c_str(), fs::copy_options::overwrite_existing, ignored);
    }
    // Folders were added parents first, so walking backwards removes the deepest ones first.
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) RemoveDir(*it);
    for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        // A key the run created is deleted whole; the values it held did not exist before the run.
        if (!it->CreatedKey.empty()) {
            reg.DeleteKey(it->CreatedKey);
        } else if (reg.OpenKey(it->Key, false)) {
            if (it->ValueExisted) reg.WriteString(it->Name, it->Data);
            else reg.DeleteValue(it->Name);
        }
    }
    // The lists are cleared before Commit, which then deletes the copies, so the journal is left
    // empty.
    files_.clear();
    fileKeys_.clear();
    folders_.clear();
    values_.clear();
    Commit();
}

// files_ and folders_ are deliberately left in place: WriteManifest still lists them after a
// successful run.
void TInstallJournal::Commit() {
    if (!backupDir_.empty()) {
        std::error_code ignored;
        fs::remove_all(backupDir_.c_str(), ignored);
    }
    backupDir_.clear();
    backups_.clear();
    values_.clear();
}

String TInstallJournal::ManifestText() const {
    String text = String(ManifestVersionLine) + "\r\n";
    for (const String& f : files_)
        if (f.find_first_of("\r\n") == String::npos) text += "F " + f + "\r\n";
    for (const String& d : folders_)
        if (d.find_first_of("\r\n") == String::npos) text += "D " + d + "\r\n";
    return text;
}

// Any Exception from the write becomes false, and the caller decides how to report it.
bool TInstallJournal::WriteManifest(const String& folder) const {
    try {
        WriteFileAtomically(IncludeTrailingBackslash(folder) + ManifestName, ManifestText());
        return true;
    } catch (const Exception&) {
        return false;
    }
}
