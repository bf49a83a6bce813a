/*
 * Records each step of an installer run before the step happens, so that the run can be taken
 * back. Open truncates and locks a journal file. The Will* methods work out what a step will
 * create or overwrite, keep durable copies of existing files and registry keys through CopyName,
 * and hand one entry to Note, which appends it as an escaped, tab-separated line and syncs it.
 * Rollback and RecoverInstallJournal both pass their entries to TakeBack, which undoes them newest
 * first. Commit removes the journal and then the copies. fileKeys_ lets each file, folder and key
 * be noted once only, so the copy restored is the state before the first change.
 */
#include "platform/InstallJournal.h"
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include "core/SysUtils.h"
#include "platform/Containment.h"
#include "platform/FaultInjection.h"
#include "platform/FileSys.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace {

// Open writes this as the first line. Recovery skips it because its second character is 'A', not a
// tab.
const char* const JournalVersionLine = "KA Pack install journal 1";

// Fields are separated by tabs; a tab, line break or '%' inside one is written as %XX.
String Escape(const String& text) {
    String out;
    for (char c : text) {
        static const char hex[] = "0123456789ABCDEF";
        // A tab (0x09) becomes "%09" and '%' becomes "%25": the high nibble, then the low nibble.
        // This keeps the tab as the only field separator and the line break as the only record
        // end.
        if (c == '\t' || c == '\n' || c == '\r' || c == '%') out += String{'%', hex[(unsigned char)c >> 4], hex[c & 15]};
        else out += c;
    }
    return out;
}

String Unescape(const String& text) {
    String out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' needs two characters after it. For "%09", i = 0 and size 3 pass the test. A '%'
        // among the last two characters is copied as it is.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Syncing the folder makes the creation or removal of an entry in it durable, not just the file's
// data. A folder that cannot be opened is skipped silently.
void SyncFolder(const String& hostFolder) {
    int fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

String ParentOf(const String& hostPath) { return fs::path(hostPath.c_str()).parent_path().string(); }

// A copy that is complete on disk before the note that names it.
void DurableCopy(const String& from, const String& to) {
    std::error_code error;
    fs::copy_file(from.c_str(), to.c_str(), fs::copy_options::overwrite_existing, error);
    if (error) throw Exception("Cannot keep a copy of \"" + from + "\": " + error.message());
    // The copy is synced before the caller's Note, so a journal line never names a copy that a
    // crash could leave incomplete.
    int fd = open(to.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Any root other than HKEY_LOCAL_MACHINE is written as HKEY_CURRENT_USER.
const char* RootName(HKEY root) { return root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"; }

// Deletes the whole key tree, then imports the kept .reg text. An empty copy means the key was
// missing, so deleting it restores that state. The empty-key test means RegDeleteTreeA is never
// called on a bare root.
void RestoreKey(const String& rootedKey, const String& copy) {
    HKEY root;
    String key;
    if (!ParseRootedKeyName(rootedKey, root, key) || key.empty()) return;
    RegDeleteTreeA(root, key.c_str());
    bool ok = false;
    if (!copy.empty()) RegImportText(ReadHostFile(copy.c_str(), ok));
}

}  // namespace

// Only regular files whose names begin with ".unz-" go. Subfolders are not entered, and an error
// stops the loop silently.
void RemoveExtractionLeftovers(const String& hostFolder) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(hostFolder.c_str(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        String name = it->path().filename().string();
        if (name.compare(0, 5, ".unz-") == 0 && it->is_regular_file(ec)) fs::remove(it->path(), ec);
    }
}

TInstallJournal::TInstallJournal() = default;

// A journal that is still open is left on disk with its copies for recovery. Only copies in the
// temporary folder are removed.
TInstallJournal::~TInstallJournal() {
    if (fd_ >= 0) close(fd_);
    if (!memoryCopies_.empty()) {
        std::error_code ignored;
        fs::remove_all(memoryCopies_.c_str(), ignored);
    }
}

void TInstallJournal::Open(const String& hostFile) {
    file_ = hostFile;
    copies_ = hostFile + ".d";
    std::error_code ec;
    fs::create_directories(copies_.c_str(), ec);
    fd_ = open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0 || ec) throw Exception("Cannot keep the journal " + file_ + ": " + String(std::strerror(errno)));
    // Held while the run lasts, so that no other start takes this run for an interrupted one.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        close(fd_);
        fd_ = -1;
        throw Exception("Another installation is running in this prefix");
    }
    // The file is truncated only after the lock is held, so a running installation's journal is
    // never emptied. Any lines still in the file are lost here, so an earlier journal must be
    // recovered before Open.
    if (ftruncate(fd_, 0) != 0) throw Exception("Cannot keep the journal " + file_ + ": " + String(std::strerror(errno)));
    String header = String(JournalVersionLine) + "\n";
    if (write(fd_, header.data(), header.size()) != ssize_t(header.size()) || fsync(fd_) != 0)
        throw Exception("Cannot keep the journal " + file_ + ": " + String(std::strerror(errno)));
    // Makes the journal's own directory entry durable, not only its contents.
    SyncFolder(ParentOf(file_));
}

// Copies are numbered from one counter. With a journal open, the first copy is hostFile + ".d/0".
// Without one, a temporary folder is created on the first call and reused after that.
String TInstallJournal::CopyName() {
    if (fd_ >= 0) return copies_ + "/" + IntToStr(copyCount_++);
    if (memoryCopies_.empty()) {
        char pattern[] = "/tmp/ka-setup-backup-XXXXXX";
        if (!mkdtemp(pattern)) throw Exception("Cannot keep copies of replaced files: " + String(std::strerror(errno)));
        memoryCopies_ = pattern;
    }
    return memoryCopies_ + "/" + IntToStr(copyCount_++);
}

// The entry is kept in memory before it is written. The line, for example "F\tC:\\A\\x.dll\t\n",
// is synced before FaultStep and before the caller's step.
void TInstallJournal::Note(const TEntry& entry) {
    entries_.push_back(entry);
    if (fd_ >= 0) {
        String line = String(1, char(entry.Kind)) + "\t" + Escape(entry.Path) + "\t" + Escape(entry.Copy) + "\n";
        if (write(fd_, line.data(), line.size()) != ssize_t(line.size()) || fdatasync(fd_) != 0)
            throw Exception("Cannot write the journal " + file_ + ": " + String(std::strerror(errno)));
    }
    FaultStep(entry.Path.c_str());
}

void TInstallJournal::WillCreateFolder(const String& folder) {
    RequireInsidePrefix(folder, "created");
    std::vector<String> missing;
    String dir = ExcludeTrailingBackslash(folder);
    // Walks up while the path is missing and stops at three characters, so a drive root such as
    // "C:\" is never noted. The break guards against a parent that does not get shorter.
    while (dir.size() > 3 && FileGetAttr(dir) == -1) {
        missing.push_back(dir);
        String parent = ExcludeTrailingBackslash(ExtractFilePath(dir));
        if (parent.size() >= dir.size()) break;
        dir = parent;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (fileKeys_.insert("D" + UpperCase(*it)).second) Note({TKind::Folder, *it, ""});
}

void TInstallJournal::NoteFile(const String& file, bool listed) {
    RequireInsidePrefix(file, "written");
    WillCreateFolder(ExtractFilePath(file));
    // Listing is recorded even when the file was noted before, so a later WillWrite still lists a
    // file that WillReplace noted first.
    if (listed) listed_.insert(UpperCase(file));
    if (!fileKeys_.insert(UpperCase(file)).second) return;
    // Folders are noted before the file, so rollback deletes the file before it tries to remove
    // them.
    if (!FileExists(file)) {
        Note({listed ? TKind::NewFile : TKind::NewOther, file, ""});
        return;
    }
    String copy = CopyName();
    DurableCopy(HostPath(file), copy);
    Note({TKind::Replaced, file, copy});
}

void TInstallJournal::WillWrite(const String& file) { NoteFile(file, true); }

void TInstallJournal::WillReplace(const String& file) { NoteFile(file, false); }

// The rooted name looks like "HKEY_CURRENT_USER\Software\X". A missing key is noted with an empty
// copy, so rollback deletes it.
void TInstallJournal::WillWriteKey(HKEY root, const String& key) {
    String rooted = String(RootName(root)) + "\\" + key;
    if (!fileKeys_.insert("K" + UpperCase(rooted)).second) return;
    String copy;
    TRegistry reg;
    reg.SetRootKey(root);
    if (reg.KeyExists(key)) {
        copy = CopyName();
        if (ReplaceHostFile(copy, RegExportText(root, key)) != 0)
            throw Exception("Cannot keep a copy of the key " + rooted);
    }
    Note({TKind::Key, rooted, copy});
}

// A manifest that is missing, unreadable or of another version adds nothing. Only lines such as "F
// C:\App\a.exe" or "D C:\App" count, and their text after the space is kept.
void TInstallJournal::KeepManifestEntries(const String& manifestFile) {
    if (!FileExists(manifestFile)) return;
    std::vector<TFileLine> lines;
    try {
        lines = ReadTextLines(manifestFile);
    } catch (const Exception&) {
        return;
    }
    if (lines.empty() || lines[0].Text != ManifestVersionLine) return;
    for (size_t i = 1; i < lines.size(); ++i) {
        const String& text = lines[i].Text;
        if (text.size() > 2 && text[1] == ' ' && (text[0] == 'F' || text[0] == 'D'))
            (text[0] == 'F' ? earlierFiles_ : earlierFolders_).push_back(text.substr(2));
    }
}

// Failures are ignored, so each step is still tried. A replaced file whose copy cannot be read
// stays as it is, and RemoveDir leaves a folder that is not empty.
void TInstallJournal::TakeBack(const std::vector<TEntry>& entries) {
    // Partial files of an interrupted extraction or replacement would keep the new folders from going.
    std::set<String> folders;
    for (const TEntry& e : entries)
        if (e.Kind != TKind::Key) folders.insert(e.Kind == TKind::Folder ? HostPath(e.Path) : ParentOf(HostPath(e.Path)));
    for (const String& folder : folders) RemoveExtractionLeftovers(folder);
    for (const TEntry& e : entries)
        if (e.Kind != TKind::Key && e.Kind != TKind::Folder) RemoveLeftoverTemporaries(HostPath(e.Path));
    // Newest first: files go before the folders that hold them, and an inner folder goes before
    // its parent.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        switch (it->Kind) {
        case TKind::NewFile:
        case TKind::NewOther: DeleteFile(it->Path); break;
        case TKind::Replaced: {
            bool ok = false;
            String text = ReadHostFile(it->Copy, ok);
            if (ok) ReplaceHostFile(HostPath(it->Path), text);
            break;
        }
        case TKind::Folder: RemoveDir(it->Path); break;
        case TKind::Key: RestoreKey(it->Path, it->Copy); break;
        }
    }
}

void TInstallJournal::Rollback() {
    // Takes the entries back before Commit removes the journal, so a crash during TakeBack leaves
    // the journal for the next recovery.
    TakeBack(entries_);
    entries_.clear();
    fileKeys_.clear();
    listed_.clear();
    earlierFiles_.clear();
    earlierFolders_.clear();
    Commit();
}

void TInstallJournal::Commit() {
    std::error_code ignored;
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
        // Removing the file is the moment the run stands; the copies go after it.
        unlink(file_.c_str());
        SyncFolder(ParentOf(file_));
        fs::remove_all(copies_.c_str(), ignored);
    }
    if (!memoryCopies_.empty()) fs::remove_all(memoryCopies_.c_str(), ignored);
    memoryCopies_.clear();
}

// Earlier runs' entries come before this run's. Only files that are NewFile or Replaced and were
// also listed appear here, so NewOther files never do.
String TInstallJournal::ManifestText() const {
    String text = String(ManifestVersionLine) + "\r\n";
    std::set<String> seen;
    auto add = [&](char kind, const String& path) {
        // Duplicates are found by kind plus upper-case path, so "c:\a" and "C:\A" give one line.
        // Paths holding CR or LF are dropped because they would split a line.
        if (path.find_first_of("\r\n") == String::npos && seen.insert(kind + UpperCase(path)).second)
            text += String(1, kind) + " " + path + "\r\n";
    };
    for (const String& f : earlierFiles_) add('F', f);
    for (const TEntry& e : entries_)
        if ((e.Kind == TKind::NewFile || e.Kind == TKind::Replaced) && listed_.count(UpperCase(e.Path))) add('F', e.Path);
    for (const String& d : earlierFolders_) add('D', d);
    for (const TEntry& e : entries_)
        if (e.Kind == TKind::Folder) add('D', e.Path);
    return text;
}

bool TInstallJournal::WriteManifest(const String& folder) {
    try {
        String file = IncludeTrailingBackslash(folder) + ManifestName;
        // Noting the manifest lets a rollback restore the one there before. Any Exception becomes
        // false.
        if (fd_ >= 0) WillReplace(file);
        WriteFileAtomically(file, ManifestText());
        return true;
    } catch (const Exception&) {
        return false;
    }
}

String SetupJournalFile() { return EnsurePrefix() + "/setup.journal"; }

String UninstallJournalFile() { return EnsurePrefix() + "/uninstall.journal"; }

bool RecoverInstallJournal(const String& hostFile) {
    std::error_code ignored;
    int fd = open(hostFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A run still going holds the lock: it is not interrupted.
    bool alive = flock(fd, LOCK_EX | LOCK_NB) != 0;
    struct TClose {
        int fd;
        ~TClose() { close(fd); }
    } closer{fd};
    if (alive) return false;
    bool ok = false;
    String text = ReadHostFile(hostFile, ok);
    if (!ok) return false;
    std::vector<TInstallJournal::TEntry> entries;
    for (const TFileLine& line : SplitTextLines(text)) {
        // A line cut short by the crash has no ending: its step never began.
        if (line.Ending.empty() || line.Text.size() < 2 || line.Text[1] != '\t') continue;
        // "R\tC:\\a\t/p/setup.journal.d/0" splits at the tab after index 2 into the path "C:\a"
        // and its copy.
        size_t tab = line.Text.find('\t', 2);
        if (tab == String::npos) continue;
        entries.push_back({TInstallJournal::TKind(line.Text[0]), Unescape(line.Text.substr(2, tab - 2)),
                           Unescape(line.Text.substr(tab + 1))});
    }
    TInstallJournal::TakeBack(entries);
    // The journal goes only after TakeBack, and its copies only after the removal is synced.
    unlink(hostFile.c_str());
    SyncFolder(ParentOf(hostFile));
    fs::remove_all((hostFile + ".d").c_str(), ignored);
    return true;
}
