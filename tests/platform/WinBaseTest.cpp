// Named mutexes are seen across the processes of a prefix.
#include <sys/wait.h>
#include "PlatformFixture.h"
#include "platform/WinBase.h"

TEST_F(PlatformTest, NamedMutexesExistWhileAnyProcessHoldsThem) {
    // The first creator of a name gets ERROR_SUCCESS.
    HANDLE mine = CreateMutexA(nullptr, FALSE, "VCLKAThreadMutex");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE again = CreateMutexA(nullptr, TRUE, "VCLKAThreadMutex");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(ReleaseMutex(again)) << "opening an existing mutex does not take it";
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    // ready carries the child's answer to the parent. done keeps the child, and its handles, alive
    // until the parent has checked the child's name.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    if (child == 0) {
        // 'N' means the child made "Other\Name" itself. Adding 1 for seeing the parent's mutex
        // gives 'N'+1 when both checks hold.
        HANDLE theirs = CreateMutexA(nullptr, FALSE, "Other\\Name");
        char answer = GetLastError() == ERROR_ALREADY_EXISTS ? 'E' : 'N';
        HANDLE seen = CreateMutexA(nullptr, FALSE, "VCLKAThreadMutex");
        answer += GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0;
        // If a pipe fails, the child exits with status 1 without answering.
        if (write(ready[1], &answer, 1) != 1 || read(done[0], &answer, 1) != 1) _exit(1);
        CloseHandle(seen);
        CloseHandle(theirs);
        // _exit skips the atexit handlers and stdio flushing inherited from the test process.
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'N' + 1) << "the child created its own name and saw ours";
    // The child still holds this name, so it is seen across processes.
    HANDLE theirs = CreateMutexA(nullptr, FALSE, "Other\\Name");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(theirs);
    ASSERT_EQ(write(done[1], "x", 1), 1);
    waitpid(child, nullptr, 0);

    EXPECT_TRUE(CloseHandle(mine));
    EXPECT_TRUE(CloseHandle(again));
    // A second close of the same handle fails with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(CloseHandle(again));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // With every handle closed, in both processes, the name is new again.
    CreateMutexA(nullptr, TRUE, "VCLKAThreadMutex");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "the name went with its last handle";
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST_F(PlatformTest, TheLastHandleOfANameTakesItsLockFilesAway) {
    // Lock files for named mutexes live under the prefix's .mutex folder, one file per name.
    const String locks = PrefixDir() + "/.mutex";
    pid_t child = fork();
    if (child == 0) {
        CreateMutexA(nullptr, TRUE, "Left\\Open");
        exit(0);  // the handle is never closed: ending the program closes it
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    // Even the .mutex folder is gone once the child's process ended.
    EXPECT_FALSE(std::filesystem::exists(locks)) << "a program that ended left its lock files";

    HANDLE first = CreateMutexA(nullptr, TRUE, "VCLKAThreadMutex");
    HANDLE second = CreateMutexA(nullptr, FALSE, "VCLKAThreadMutex");
    EXPECT_TRUE(CloseHandle(first));
    // first is closed, but second still holds the name, so its lock file stays.
    EXPECT_TRUE(std::filesystem::exists(locks + "/VCLKAThreadMutex")) << "a handle is still open";
    HANDLE third = CreateMutexA(nullptr, FALSE, "VCLKAThreadMutex");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(second);
    CloseHandle(third);
    // The last close removes the name's file and the empty .mutex folder as well.
    EXPECT_FALSE(std::filesystem::exists(locks));
    CreateMutexA(nullptr, FALSE, "VCLKAThreadMutex");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "a name made again after its files went";
}

TEST(Mutex, APrivateMutexIsOwnedByItsCreator) {
    // An unnamed mutex created with initial ownership is held by this thread: the first release
    // succeeds, the second fails.
    HANDLE m = CreateMutexA(nullptr, TRUE, nullptr);
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_TRUE(CloseHandle(m));
}
