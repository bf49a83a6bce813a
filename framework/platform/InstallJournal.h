// What one run of an installer wrote: new files and folders, files it replaced (kept aside until the run
// is committed), and registry keys it changed (kept as .reg text). A cancelled or failed run is rolled
// back from it; a finished one is written to the installation manifest that the uninstaller reads.
//
// Opened on a file, the journal is durable: every note is appended and synced before the step it
// announces, copies of replaced files and keys are synced before their notes, so that a run ended at
// any moment (a crash, kill -9, a power cut) can be taken back by the next start of a program that
// calls RecoverInstallJournal.
#pragma once
#include <set>
#include <vector>
#include "core/Types.h"
#include "platform/Registry.h"

// The journal of one installer run, in memory or durable on disk.
class TInstallJournal {
public:
    TInstallJournal();
    // An open journal not committed stays on disk for recovery; only its open file is closed.
    ~TInstallJournal();

    // Keeps the journal in hostFile (and the copies in hostFile + ".d") from now on; raises Exception
    // when it cannot be created. Every path noted must lie inside the prefix's drives.
    void Open(const String& hostFile);
    bool IsOpen() const { return fd_ >= 0; }

    // Before file (a Windows path) is written: notes it, keeping a copy when it exists and was not yet
    // noted, and notes the folders that writing it will create. The file is listed in the manifest.
    void WillWrite(const String& file);
    // The same for a file that is not the installation's own (the manifest, a configuration the run
    // adds lines to): taken back on rollback, never listed.
    void WillReplace(const String& file);
    // Before folder is created (with its missing parents).
    void WillCreateFolder(const String& folder);
    // Before anything below key of root changes: keeps the key as it is (or that it is missing).
    void WillWriteKey(HKEY root, const String& key);
    // Lists the entries of an earlier run's manifest (a Windows path) in this run's manifest too, so
    // that the last manifest names everything every run created. Nothing happens when there is none.
    void KeepManifestEntries(const String& manifestFile);

    // Takes back everything noted, newest first: new files deleted (with the partial files an
    // extraction left beside them), replaced files restored, created folders removed when empty, keys
    // restored. The journal is empty and closed afterwards.
    void Rollback();
    // The run stands: the journal file and the copies go; the noted files and folders stay for the manifest.
    void Commit();

    // The manifest's text: its version line, then "F <path>" for every file, "D <path>" for every
    // created folder, lines ended CR LF.
    String ManifestText() const;
    // Writes it atomically to folder + "Setup.manifest" (noted first when the journal is open); false
    // when it cannot be written.
    bool WriteManifest(const String& folder);

private:
    enum class TKind : char { NewFile = 'F', Replaced = 'R', Folder = 'D', Key = 'K', NewOther = 'N' };
    struct TEntry {
        TKind Kind;
        String Path;  // Windows path, or "HKCU\key" for a key
        String Copy;  // host path of the copy; "" for a key that was missing
    };
    friend bool RecoverInstallJournal(const String& hostFile);
    void Note(const TEntry& entry);
    void NoteFile(const String& file, bool listed);
    String CopyName();
    static void TakeBack(const std::vector<TEntry>& entries);

    std::vector<TEntry> entries_;
    std::set<String> fileKeys_;                 // upper case, for lookups
    std::set<String> listed_;                   // files listed in the manifest, upper case
    std::vector<String> earlierFiles_, earlierFolders_;
    String file_, copies_;                      // host paths when open
    int fd_ = -1;
    int copyCount_ = 0;
    String memoryCopies_;                       // copies of a journal kept in memory only
};

// Where the installer and the uninstaller keep their journals: host files beside the prefix's hives.
String SetupJournalFile();
String UninstallJournalFile();
// Takes back the run an unfinished journal file describes and removes it; false when there was none.
bool RecoverInstallJournal(const String& hostFile);
// Deletes the partial files ("*.unz-*" temporaries) an interrupted extraction left in a host folder.
void RemoveExtractionLeftovers(const String& hostFolder);

inline constexpr const char* ManifestName = "Setup.manifest";
inline constexpr const char* ManifestVersionLine = "KA Pack setup manifest 1";
