// Kernel services: error codes and the last error, kernel handles and named mutexes.
#include "platform/WinBase.h"
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include "platform/LockFile.h"
#include "platform/Prefix.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

DWORD ErrorFromErrno(int error) {
    switch (error) {
        case 0: return ERROR_SUCCESS;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case EBADF: return ERROR_INVALID_HANDLE;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case ENAMETOOLONG: return ERROR_INVALID_NAME;
        case EIO: return ERROR_WRITE_FAULT;
        default: return ERROR_ACCESS_DENIED;
    }
}

BOOL FailWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

BOOL FailWithErrno() { return FailWith(ErrorFromErrno(errno)); }

namespace {

class TKernelObject {
public:
    virtual ~TKernelObject() = default;
};

// A named mutex is a lock file under <prefix>/.mutex/: every handle holds a shared flock on it, so the
// name exists while any process keeps a handle open; ownership is an exclusive flock on a second file.
// The last handle to close removes the files, and the folder once it is empty, so no program leaves
// them behind in the prefix. Testing a name and joining or removing it happen under one lock of the
// prefix, so that nobody joins a name whose files are going.
class TMutex : public TKernelObject {
public:
    ~TMutex() override {
        if (owner_ >= 0) close(owner_);
        if (presence_ < 0) return;
        TLockFile guard(GuardFile());
        if (guard.Held() && flock(presence_, LOCK_EX | LOCK_NB) == 0) {
            unlink(file_.c_str());
            unlink((file_ + ".owner").c_str());
            rmdir(std::filesystem::path(file_).parent_path().c_str());
        }
        close(presence_);
    }

    // Opens or creates the name; false when it existed already.
    bool Open(const String& name) {
        // The folders are made here: a mutex may be created at start-up, before the program chose its prefix.
        file_ = PrefixDir() + "/.mutex/" + EncodeName(name);
        std::error_code ec;
        std::filesystem::create_directories(PrefixDir(), ec);
        TLockFile guard(GuardFile());
        std::filesystem::create_directories(PrefixDir() + "/.mutex", ec);
        presence_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        bool existed = presence_ >= 0 && flock(presence_, LOCK_EX | LOCK_NB) != 0;
        if (presence_ >= 0) flock(presence_, LOCK_SH);
        return !existed;
    }

    void Acquire() {
        if (ownCount_++ > 0 || file_.empty()) return;
        owner_ = open((file_ + ".owner").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (owner_ >= 0) flock(owner_, LOCK_EX);
    }

    bool Release() {
        if (ownCount_ == 0) return false;
        if (--ownCount_ == 0 && owner_ >= 0) {
            close(owner_);
            owner_ = -1;
        }
        return true;
    }

private:
    // Beside the lock folder, in the prefix the name was opened in.
    String GuardFile() const { return std::filesystem::path(file_).parent_path().string() + ".lock"; }

    static String EncodeName(const String& name) {
        static const char digits[] = "0123456789ABCDEF";
        String out;
        for (unsigned char c : name) {
            if (std::isalnum(c) || c == '.' || c == '_' || c == '-')
                out += char(c);
            else
                out += {'%', digits[c >> 4], digits[c & 15]};
        }
        return out;
    }

    int presence_ = -1, owner_ = -1, ownCount_ = 0;
    String file_;  // the presence file; empty for a mutex without a name
};

std::map<uintptr_t, std::unique_ptr<TKernelObject>>& KernelObjects() {
    static std::map<uintptr_t, std::unique_ptr<TKernelObject>> objects;
    return objects;
}

HANDLE AddObject(std::unique_ptr<TKernelObject> object) {
    static uintptr_t next = 0x2000;
    next += 4;
    KernelObjects()[next] = std::move(object);
    return reinterpret_cast<HANDLE>(next);
}

TKernelObject* FindObject(HANDLE handle) {
    auto it = KernelObjects().find(reinterpret_cast<uintptr_t>(handle));
    return it == KernelObjects().end() ? nullptr : it->second.get();
}

}  // namespace

HANDLE CreateMutexA(void*, BOOL initialOwner, LPCSTR name) {
    auto mutex = std::make_unique<TMutex>();
    bool created = true;
    if (name && *name) created = mutex->Open(name);
    if (initialOwner && created) mutex->Acquire();
    HANDLE handle = AddObject(std::move(mutex));
    SetLastError(created ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto* object = dynamic_cast<TMutex*>(FindObject(mutex));
    if (!object) return FailWith(ERROR_INVALID_HANDLE);
    return object->Release() ? TRUE : FailWith(ERROR_NOT_OWNER);
}

BOOL CloseHandle(HANDLE object) {
    return KernelObjects().erase(reinterpret_cast<uintptr_t>(object)) ? TRUE : FailWith(ERROR_INVALID_HANDLE);
}
