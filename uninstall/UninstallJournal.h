// The uninstaller's way to finish a run that ended midway (a crash, kill -9): before the first deletion
// it keeps the pack's key and the installation's manifest beside the prefix's hives; a later start that
// finds them puts them back and goes through the whole removal again, which skips what is gone.
#pragma once
#include "core/Types.h"

class TUninstallJournal {
public:
    // Puts back what an interrupted run kept; false when no run was interrupted.
    bool Resume();
    bool Resumed() const { return resumed_; }
    // Keeps the pack's key and dir's manifest, synced, before anything is deleted.
    void Begin(const String& dir);
    // The removal is complete: the journal goes.
    void Finish();

private:
    bool resumed_ = false;
};
