// An exclusive lock between processes on a file that exists only while somebody holds it.
#pragma once
#include "core/SysUtils.h"

// Whoever holds the lock on the file the path names now holds the lock; the holder removes the file as
// it lets go, so no lock file outlives its use, and a waiter that wakes on a file already removed tries
// again on the file the path names then. Blocks until held; Held() is false when the file could not be
// made (errno tells why).
class TLockFile {
public:
    explicit TLockFile(const String& path);
    ~TLockFile();
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    String path_;
    int fd_ = -1;
};
