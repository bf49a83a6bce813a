// The prefix: its fresh state, and the mapping between Windows and host paths.
#include "PlatformFixture.h"
#include "core/Classes.h"
#include "platform/Containment.h"
#include "platform/FileSys.h"
#include "platform/Registry.h"

TEST_F(PlatformTest, FreshPrefixAnswersTheSpecialFolders) {
    TRegistry reg;
    // A trailing backslash on the key path is accepted.
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\"));
    TStringList names;
    reg.GetValueNames(&names);
    // The key holds exactly 15 values. Each default name must read back its folder, and that
    // folder must exist on a fresh prefix.
    EXPECT_EQ(names.Count(), 15);
    for (const auto& [name, folder] : DefaultShellFolders()) {
        EXPECT_EQ(reg.ReadString(name), folder);
        // DirectoryExists takes the Windows path, so each folder also goes through the path
        // mapping.
        EXPECT_TRUE(DirectoryExists(folder)) << folder;
    }
    EXPECT_EQ(reg.ReadString("Start Menu"), "C:\\WINDOWS\\Start Menu");
    EXPECT_TRUE(std::filesystem::is_directory(DriveC() + "/WINDOWS/Start Menu/Programs"));
    EXPECT_TRUE(std::filesystem::is_directory(DriveC() + "/Program Files"));

    // The system's uninstall list is there to be opened, never created by its users.
    TRegistry machine;
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    // OpenKey with false creates nothing, so this passes only because the fresh prefix already
    // made the key.
    EXPECT_TRUE(machine.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false));
}

TEST_F(PlatformTest, FolderQueriesFollowTheirBufferRules) {
    char buffer[251];
    // On success the length comes back without the NUL: "C:\WINDOWS" is 10.
    EXPECT_EQ(GetWindowsDirectoryA(buffer, 250), 10u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    // "C:\WINDOWS\SYSTEM" is 10 + 7 = 17.
    EXPECT_EQ(GetSystemDirectoryA(buffer, 250), 17u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
    // The temp path ends with a backslash: 16 characters.
    EXPECT_EQ(GetTempPathA(250, buffer), 16u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\TEMP\\");

    // Too small: nothing is written and the size needed, NUL included, comes back.
    char small[10] = "untouched";
    // The 10 characters need 11 bytes with the NUL, so a buffer of 10 is too small.
    EXPECT_EQ(GetWindowsDirectoryA(small, 10), 11u);
    EXPECT_STREQ(small, "untouched");
    // With no buffer at all, 16 + 1 = 17 comes back.
    EXPECT_EQ(GetTempPathA(0, nullptr), 17u);

    // The folder is set in lowercase, but it reads back in its real spelling.
    ASSERT_TRUE(SetCurrentDirectoryA("c:\\windows\\system"));
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 17u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
    EXPECT_FALSE(SetCurrentDirectoryA("C:\\No Such Folder"));
}

TEST_F(PlatformTest, WindowsPathsMapOntoTheHost) {
    WriteFile(DriveC() + "/Program Files/KA Pack/TARNIX.HLP", "help");
    // The relative cases below start from this folder.
    ASSERT_TRUE(SetCurrentDir("C:\\Program Files"));
    // The path as a program would pass it, and the host path it must map to.
    struct Case {
        const char* windows;
        String host;
    } cases[] = {
        {"c:\\program files\\ka pack\\tarnix.hlp", DriveC() + "/Program Files/KA Pack/TARNIX.HLP"},
        {"C:/PROGRAM FILES/KA PACK/", DriveC() + "/Program Files/KA Pack"},
        {"ka pack\\new.txt", DriveC() + "/Program Files/KA Pack/new.txt"},  // relative; a new name keeps its spelling
        {"..\\WINDOWS\\.\\system", DriveC() + "/WINDOWS/SYSTEM"},
        {"\\windows", DriveC() + "/WINDOWS"},                              // the current drive's root
        {"C:ka pack", DriveC() + "/Program Files/KA Pack"},               // the current folder of drive C:
        {"C:\\..\\..", DriveC()},                                          // never above the root
        {"Z:\\tmp", "/tmp"},
        {"z:", "/"},
        {"/already/a/host/path", "/already/a/host/path"},
        {"\\\\?\\C:\\Program Files\\KA Pack\\TARNIX.HLP", DriveC() + "/Program Files/KA Pack/TARNIX.HLP"},
        {"\\\\?\\c:\\..\\..\\WINDOWS", DriveC() + "/WINDOWS"},
        {"\\\\?\\C:\\new. ", DriveC() + "/new. "},       // the long form takes names as written
        {"C:\\Program Files\\KA Pack\\tarnix.hlp. . ", DriveC() + "/Program Files/KA Pack/TARNIX.HLP"},
        {"C:\\Program Files.\\KA Pack.\\x", DriveC() + "/Program Files/KA Pack/x"},
        {"C:\\WINDOWS\\...\\x", DriveC() + "/WINDOWS/.../x"},  // three periods are a name
        {"C:\\\\WINDOWS.\\\\system.", DriveC() + "/WINDOWS/SYSTEM"},
    };
    // Each failure names its Windows path. The cases cover lowercase names found in their disk
    // spelling, trailing separators dropped, "." and ".." resolved, periods and spaces stripped
    // from name ends except in the "\\?\" form, doubled separators merged, Z: for the host root,
    // and host paths passed through.
    for (const Case& c : cases) EXPECT_EQ(HostPath(c.windows), c.host) << c.windows;

    EXPECT_EQ(WindowsPath(DriveC() + "/Program Files/KA Pack"), "C:\\Program Files\\KA Pack");
    // The drive folder itself becomes the drive root, with its backslash.
    EXPECT_EQ(WindowsPath(DriveC()), "C:\\");
    EXPECT_EQ(WindowsPath("/usr/bin/../lib"), "Z:\\usr\\lib");
    EXPECT_EQ(WindowsPath("/"), "Z:\\");
    // The path is resolved against the current folder, C:\Program Files, set above; "x.txt" need
    // not exist.
    EXPECT_EQ(ExpandWindowsPath("ka pack\\..\\x.txt"), "C:\\Program Files\\x.txt");
}

TEST_F(PlatformTest, StreamsAndDeletionIgnoreLetterCase) {
    WriteFile(DriveC() + "/KA/TARNIX.HLP", "help text");
    // The stream opens the uppercase file through a lowercase name.
    TFileStream stream("c:\\ka\\tarnix.hlp", fmOpenRead);
    EXPECT_EQ(stream.ReadString(4), "help");

    TStringList lines;
    lines.Add("one");
    // The file lands in the existing "KA" folder though written "ka", while the new name keeps its
    // own spelling, "List.txt".
    lines.SaveToFile("C:\\ka\\List.txt");
    EXPECT_TRUE(std::filesystem::exists(DriveC() + "/KA/List.txt"));

    EXPECT_TRUE(FileExists("C:\\KA\\tarnix.hlp"));
    EXPECT_TRUE(DeleteFile("c:\\ka\\tarnix.hlp"));
    EXPECT_FALSE(std::filesystem::exists(DriveC() + "/KA/TARNIX.HLP"));
    // A second delete fails with ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(DeleteFile("c:\\ka\\tarnix.hlp"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The rule for what installs and removes: the prefix's drive folders only, after "..", case and links.
TEST_F(PlatformTest, OnlyThePrefixsDrivesTakeWritesAndDeletions) {
    namespace fs = std::filesystem;
    fs::create_directories((Root() + "/outside").c_str());
    fs::create_directories((DriveC() + "/Program Files").c_str());
    // Three links lead outside: a folder link inside Program Files, a link to a file that is never
    // created, and drive_d itself.
    fs::create_directory_symlink((Root() + "/outside").c_str(), (DriveC() + "/Program Files/out").c_str());
    fs::create_symlink((Root() + "/outside/file").c_str(), (DriveC() + "/link-to-file").c_str());
    fs::create_directory_symlink((Root() + "/outside").c_str(), (Root() + "/prefix/drive_d").c_str());
    // The path, whether a link as the last element is followed, and whether the result must lie
    // inside a drive folder of the prefix.
    const struct {
        String Path;
        bool FollowLast, Inside;
    } cases[] = {
        {"C:\\Program Files\\KA Pack\\new\\deeper.txt", true, true},
        {"c:\\PROGRAM FILES\\..\\Program Files\\x", true, true},
        {"C:\\..\\..\\..\\x", true, true},  // ".." stops at the drive's root
        {"C:\\Program Files\\out\\x", true, false},
        {"C:\\Program Files\\OUT\\new\\x", true, false},
        {"C:\\Program Files\\out", false, true},  // the link itself, deleted as a link
        {"C:\\link-to-file", true, false},
        {"C:\\link-to-file", false, true},
        {"D:\\x", true, false},  // a drive folder that leads out of the prefix
        {"E:\\x", true, true},
        {"Z:" + StringReplaceAll(DriveC(), "/", "\\") + "\\x", true, false},
        {"Z:\\tmp", true, false},
        {Root() + "/outside/x", true, false},
        {DriveC() + "/x", true, true},
        {Root() + "/prefix/user.reg", true, false},
        {"", true, false},
    };
    // A followed link counts by its target, an unfollowed one by its own place, so
    // "C:\link-to-file" is inside only when not followed. Host paths count only when they lie in a
    // drive folder, which keeps user.reg out.
    for (const auto& c : cases) EXPECT_EQ(InsidePrefixDrives(c.Path, c.FollowLast), c.Inside) << c.Path << " " << c.FollowLast;
    EXPECT_TRUE(ValidFileName("KA Pack"));
    // Names with ":", "|", "*", "\" or a tab are rejected, and so are ".." and the empty name.
    for (const char* bad : {"KA:Pack", "a|b", "a*", "..", "", "a\\b", "a\tb"}) EXPECT_FALSE(ValidFileName(bad)) << bad;
}
