// An exclusive lock between processes on a file that exists only while somebody holds it.
#include "platform/LockFile.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

TLockFile::TLockFile(const String& path) : path_(path) {
    for (;;) {
        fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
        struct stat held, named;
        if (fstat(fd_, &held) == 0 && stat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return;
        close(fd_);
    }
}

TLockFile::~TLockFile() {
    if (fd_ < 0) return;
    unlink(path_.c_str());
    close(fd_);
}
