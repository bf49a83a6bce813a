/*
 * Lets an interrupted uninstall start over from the registry key and manifest it had before
 * anything was deleted. Begin saves a copy of the manifest first, then the exported pack key as
 * the journal. Resume imports that key back and rewrites the manifest into the recorded folder.
 * Finish deletes both files.
 */
#include "UninstallJournal.h"
#include <unistd.h>
#include "Unit1.h"
#include "core/SysUtils.h"
#include "platform/Containment.h"
#include "platform/FileSys.h"
#include "platform/InstallJournal.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"

namespace {

String ManifestCopy() { return UninstallJournalFile() + ".manifest"; }

}  // namespace

bool TUninstallJournal::Resume() {
    // Clears temporaries that a killed write left beside either file before they are read.
    for (const String& file : {UninstallJournalFile(), ManifestCopy()}) RemoveLeftoverTemporaries(file);
    bool ok = false;
    String key = ReadHostFile(UninstallJournalFile(), ok);
    if (!ok) {
        // Ended before its journal was complete: nothing was deleted yet.
        unlink(ManifestCopy().c_str());
        return false;
    }
    RegImportText(key);
    TRegistry pack;
    // The folder comes from the key just re-imported, so it is the one recorded by Begin.
    String dir = pack.OpenKeyReadOnly(PackKey) && pack.ValueExists("dir") ? pack.ReadString("dir") : String();
    String manifest = ReadHostFile(ManifestCopy(), ok);
    if (ok && !dir.empty() && InsidePrefixDrives(dir) && ForceDirectories(dir))
        WriteFileAtomically(IncludeTrailingBackslash(dir) + ManifestName, manifest);
    resumed_ = true;
    return true;
}

void TUninstallJournal::Begin(const String& dir) {
    TRegistry pack;
    if (!pack.KeyExists(PackKey)) return;
    String manifest = IncludeTrailingBackslash(dir) + ManifestName;
    bool ok = false;
    // An empty dir or a manifest outside the prefix's drives leaves ok false, so no copy is kept.
    String text = dir.empty() || !InsidePrefixDrives(manifest) ? String() : ReadHostFile(HostPath(manifest), ok);
    if (ok && ReplaceHostFile(ManifestCopy(), text) != 0) throw Exception("Cannot keep " + ManifestCopy());
    // Written last: its presence says the removal began.
    if (ReplaceHostFile(UninstallJournalFile(), RegExportText(HKEY_CURRENT_USER, PackKey)) != 0)
        throw Exception("Cannot keep the journal " + UninstallJournalFile());
}

void TUninstallJournal::Finish() {
    // The journal goes first: if the run is killed before the next line, Resume's not-ok path
    // deletes the leftover copy.
    unlink(UninstallJournalFile().c_str());
    unlink(ManifestCopy().c_str());
}
