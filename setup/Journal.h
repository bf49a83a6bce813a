// What one run of the setup wrote: new files and folders, files it replaced (kept aside until the run
// is committed), and registry values it set. A cancelled or failed run is rolled back from it; a
// finished one is written to the installation manifest that the uninstaller reads.
#pragma once
#include <set>
#include <vector>
#include "core/Types.h"

class TInstallJournal {
public:
    TInstallJournal();
    ~TInstallJournal();

    // Before file (a Windows path) is written: notes it, keeping a copy when it exists and was not yet
    // noted, and notes the folders that writing it will create.
    void WillWrite(const String& file);
    // Before folder is created (with its missing parents).
    void WillCreateFolder(const String& folder);
    // Before a string value of HKEY_CURRENT_USER key is written: notes the value (and key) as they were.
    void WillWriteValue(const String& key, const String& name);

    // Takes back everything noted: new files deleted, replaced files restored, created folders removed
    // when empty (deepest first), values and keys restored. The journal is empty afterwards.
    void Rollback();
    // Forgets the copies of replaced files; the noted files and folders stay for the manifest.
    void Commit();

    // The manifest's text: its version line, then "F <path>" for every file, "D <path>" for every
    // created folder, lines ended CR LF.
    String ManifestText() const;
    // Writes it atomically to folder + "Setup.manifest"; false when it cannot be written.
    bool WriteManifest(const String& folder) const;

private:
    struct TValue {
        String Key, Name;
        String CreatedKey;  // the topmost key the write creates, "" when the key existed
        bool ValueExisted;
        String Data;
    };
    String Key(const String& path) const;

    std::vector<String> files_;      // in the order they were noted
    std::set<String> fileKeys_;      // upper case, for lookups
    std::vector<String> folders_;    // created, parents first
    std::vector<std::pair<String, String>> backups_;  // original Windows path, host copy
    std::vector<TValue> values_;
    String backupDir_;               // host folder of the copies, made at the first one
};

inline constexpr const char* ManifestName = "Setup.manifest";
inline constexpr const char* ManifestVersionLine = "KA Pack setup manifest 1";
