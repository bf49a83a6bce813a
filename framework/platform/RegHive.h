// A registry hive kept in a .reg file of the prefix, shared safely between processes.
#pragma once
#include <sys/types.h>
#include <functional>
#include "platform/RegFile.h"

enum class THiveKind { Machine, User };

// What the registry calls give for a change to a hive whose file did not read whole.
inline constexpr DWORD ERROR_BADDB = 1009;

// The tree of one hive. It is re-read whenever the file changed on disk; every change runs under an
// exclusive lock on a fresh copy and is saved as a whole new file renamed over the old one, so readers
// and a process killed mid-write only ever see a complete file.
class TRegHive {
public:
    TRegHive(String fileName, String rootName) : file_(std::move(fileName)), rootName_(std::move(rootName)) {}
    const String& FileName() const { return file_; }
    const String& RootName() const { return rootName_; }

    // The tree as the file holds it now.
    TRegNode& Root();
    // Runs change on the current tree under the lock and saves the tree when it returns ERROR_SUCCESS.
    // Another result leaves the file as it was; the result of a failed save is ERROR_ACCESS_DENIED or
    // ERROR_WRITE_FAULT, of a change to a damaged hive ERROR_BADDB.
    LONG Modify(const std::function<LONG(TRegNode& root)>& change);
    // Why the file is not read whole ("<file>: line N: ..."), or "" when it is. A damaged hive shows what
    // could be read of it and is never written over, so nothing the parser skipped is lost.
    const String& Damage();
    // Keeps the damaged file beside the hive (the name it got is returned in keptAs) and writes what could
    // be read of it as the new hive. ERROR_SUCCESS with an empty keptAs when there was nothing to repair.
    LONG Repair(String& keptAs);

private:
    struct TStamp {
        dev_t Device = 0;
        ino_t Inode = 0;
        off_t Size = -1;
        int64_t Modified = 0;
        bool operator==(const TStamp&) const = default;
    };
    TStamp CurrentStamp() const;
    void Refresh();
    LONG Save();

    String file_, rootName_;
    TRegNode tree_;
    TStamp stamp_;
    bool loaded_ = false;
    bool unreadable_ = false;  // the file is there but could not be read
    String damage_;
};

// The hive of the current prefix: HKEY_LOCAL_MACHINE in system.reg, HKEY_CURRENT_USER in user.reg.
TRegHive& Hive(THiveKind kind);
// Writes the default keys and values of a fresh prefix where they are missing.
void WriteRegistryDefaults();
