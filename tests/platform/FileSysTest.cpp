// Files and folders: search with attribute masks, read-only files, folder creation, copies, protection.
#include <sys/stat.h>
#include "PlatformFixture.h"
#include "core/SysUtils.h"
#include "platform/FileSys.h"

namespace {

// Collects every name FindFirst and FindNext report for the pattern and mask, in the order they
// report them. FindClose is called even when FindFirst fails at once.
std::vector<String> FindAll(const String& pattern, int attr) {
    std::vector<String> names;
    TSearchRec rec;
    // Any nonzero result from either call ends the loop, so an error code and the end of the list
    // look the same here.
    for (int r = FindFirst(pattern, attr, rec); r == 0; r = FindNext(rec)) names.push_back(rec.Name);
    FindClose(rec);
    return names;
}

}  // namespace

// One folder holds names of mixed case, a name with no extension, a dot-name, a read-only file and
// one subfolder, so each mask and the case-blind matching are checked against the same entries.
TEST_F(PlatformTest, FindFirstFiltersByMaskAndAttributes) {
    String dir = DriveC() + "/Data";
    WriteFile(dir + "/b.TXT", "12345");
    WriteFile(dir + "/a.txt", "1");
    WriteFile(dir + "/readme", "");
    WriteFile(dir + "/.hidden", "");
    // Sub is the only folder, so it shows which masks let folders through.
    std::filesystem::create_directories(dir + "/Sub");
    // 0444 removes every write bit; below, the search is expected to report this as faReadOnly.
    chmod((dir + "/a.txt").c_str(), 0444);

    using Names = std::vector<String>;
    // The pattern in Windows form, the mask given to FindFirst, and the names expected in listing
    // order: "." and ".." first, then the rest sorted without case (a.txt, b.TXT, readme, Sub).
    struct Case {
        const char* pattern;
        int attr;
        Names expected;
    } cases[] = {
        {"C:\\DATA\\*.*", faAnyFile, {".", "..", ".hidden", "a.txt", "b.TXT", "readme", "Sub"}},
        {"C:\\DATA\\*.*", 0, {"a.txt", "b.TXT", "readme"}},  // files are always found, read-only ones too
        {"C:\\DATA\\*.*", faDirectory, {".", "..", "a.txt", "b.TXT", "readme", "Sub"}},
        {"C:\\DATA\\*.*", faHidden, {".hidden", "a.txt", "b.TXT", "readme"}},
        {"c:\\data\\*.txt", faAnyFile, {"a.txt", "b.TXT"}},
        {"C:\\Data\\?.txt", 0, {"a.txt", "b.TXT"}},
        {"C:\\Data\\README", 0, {"readme"}},
        {"C:\\Data\\readme.*", 0, {"readme"}},
        {"C:\\Data\\*.zip", faAnyFile, {}},
        {"C:\\*.*", faDirectory, {"Data", "My Documents", "Program Files", "WINDOWS"}},  // a drive root has no "." and ".."
    };
    // The pattern and mask go into the failure message so a failing row can be told apart.
    for (const Case& c : cases) EXPECT_EQ(FindAll(c.pattern, c.attr), c.expected) << c.pattern << " " << c.attr;

    TSearchRec rec;
    ASSERT_EQ(FindFirst("C:\\Data\\b.txt", faAnyFile, rec), 0);
    // 5 is the length of "12345" written above; "b.txt" found "b.TXT" though the case differs.
    EXPECT_EQ(rec.Size, 5);
    // A plain writable file reports faArchive and nothing else.
    EXPECT_EQ(rec.Attr, faArchive);
    EXPECT_GT(rec.Time, 0);
    // An exact name matches once, so the next call reports the end of the list.
    EXPECT_EQ(FindNext(rec), int(ERROR_NO_MORE_FILES));
    ASSERT_EQ(FindFirst("C:\\Data\\a.txt", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Attr, faArchive | faReadOnly);
    FindClose(rec);
    // A pattern matching nothing in an existing folder gives ERROR_FILE_NOT_FOUND, while a missing
    // folder gives ERROR_PATH_NOT_FOUND, so a caller can tell an empty match from a bad path.
    EXPECT_EQ(FindFirst("C:\\Data\\*.zip", faAnyFile, rec), int(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirst("C:\\Nowhere\\*.*", faAnyFile, rec), int(ERROR_PATH_NOT_FOUND));
}

TEST_F(PlatformTest, EntriesVanishingDuringASearchAreSkipped) {
    for (const char* name : {"1", "2", "3"}) WriteFile(DriveC() + "/D/" + name, "");
    TSearchRec rec;
    std::vector<String> seen;
    for (int r = FindFirst("C:\\D\\*.*", 0, rec); r == 0; r = FindNext(rec)) {
        seen.push_back(rec.Name);
        // "2" is deleted while the search stands at "1"; it must neither appear later nor end the
        // search early, so "3" still comes.
        if (rec.Name == "1") DeleteFile("C:\\D\\2");
    }
    EXPECT_EQ(seen, (std::vector<String>{"1", "3"}));
}

TEST_F(PlatformTest, LinksAreNeverReportedAsFolders) {
    std::filesystem::create_directories(Root() + "/outside");
    WriteFile(Root() + "/outside/precious", "keep");
    std::filesystem::create_directories(DriveC() + "/Walk");
    // The link lies inside drive C, but its target lies outside the prefix.
    std::filesystem::create_directory_symlink(Root() + "/outside", DriveC() + "/Walk/link");
    TSearchRec rec;
    ASSERT_EQ(FindFirst("C:\\Walk\\link", faAnyFile, rec), 0);
    // Were the link reported as a folder, a recursive walk would descend into the outside folder.
    EXPECT_EQ(rec.Attr & faDirectory, 0);
    EXPECT_NE(rec.Attr & faSymLink, 0);
    FindClose(rec);
    // A walk that deletes what is not a folder removes the link, not what it points at.
    EXPECT_TRUE(DeleteFile("C:\\Walk\\link"));
    EXPECT_EQ(ReadFile(Root() + "/outside/precious"), "keep");
}

TEST_F(PlatformTest, ReadOnlyFilesRefuseDeletionAndStay) {
    WriteFile(DriveC() + "/ro.txt", "x");
    // The uppercase name must reach the file written in lowercase.
    ASSERT_EQ(FileSetAttr("C:\\RO.TXT", faReadOnly), 0);
    // faArchive stays set beside the read-only bit.
    EXPECT_EQ(FileGetAttr("C:\\ro.txt"), faArchive | faReadOnly);
    EXPECT_FALSE(DeleteFile("C:\\ro.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(FileExists("C:\\ro.txt"));
    // Copying onto the read-only file fails. The source named here does not exist either, so only
    // the result is checked, not the error code.
    EXPECT_FALSE(CopyFile("C:\\WINDOWS\\nothing", "C:\\ro.txt", FALSE));
    // Clearing the attributes with 0 makes the file deletable again.
    EXPECT_EQ(FileSetAttr("C:\\ro.txt", 0), 0);
    EXPECT_TRUE(DeleteFile("C:\\ro.txt"));
}

TEST_F(PlatformTest, FoldersAreMadeOneLevelOrAll) {
    // CreateDirectoryA makes only the last level: A does not exist, so B cannot be made.
    EXPECT_FALSE(CreateDirectoryA("C:\\Program Files\\A\\B", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(CreateDirectoryA("c:\\program files\\A", nullptr));
    // "a" and "A" name the same folder, so the second create reports ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(CreateDirectoryA("C:\\Program Files\\a", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(std::filesystem::is_directory(DriveC() + "/Program Files/A"));

    // ForceDirectories makes every missing level, X, Y and Z, in one call.
    EXPECT_TRUE(ForceDirectories("C:\\X\\Y\\Z"));
    EXPECT_TRUE(DirectoryExists("c:\\x\\y\\z"));
    // RemoveDir takes only empty folders, and Y still holds Z.
    EXPECT_FALSE(RemoveDir("C:\\X\\Y"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(RemoveDir("C:\\X\\Y\\Z"));
    // An empty path gives false and makes nothing.
    EXPECT_FALSE(ForceDirectories(""));
}

TEST_F(PlatformTest, RenameAndCopyRespectExistingFiles) {
    WriteFile(DriveC() + "/one", "1");
    WriteFile(DriveC() + "/two", "2");
    // RenameFile will not replace an existing target.
    EXPECT_FALSE(RenameFile("C:\\one", "C:\\two"));
    // The source is found in any case, so "ONE" finds "one".
    EXPECT_TRUE(RenameFile("C:\\ONE", "C:\\three"));
    // With TRUE, CopyFile refuses an existing target with ERROR_FILE_EXISTS. With FALSE it
    // overwrites, so "two" then holds the "1" that came from "one".
    EXPECT_FALSE(CopyFile("C:\\three", "C:\\two", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_TRUE(CopyFile("C:\\three", "C:\\two", FALSE));
    EXPECT_EQ(ReadFile(DriveC() + "/two"), "1");
}

TEST_F(PlatformTest, ProtectedFoldersCoverRootsSystemFoldersAndTheirParents) {
    // These are the folders an installer would make, created so the second loop checks real
    // folders lying beneath protected ones.
    std::filesystem::create_directories(DriveC() + "/Program Files/KA Pack/Sub");
    std::filesystem::create_directories(DriveC() + "/WINDOWS/Start Menu/Programs/KAPack");
    // Protected: any drive root, the Windows folder and its System folder in any case, Start Menu
    // and Programs above a package's own folder, Program Files, a path whose ".." climbs back to
    // the root, and the empty path.
    for (const char* dir : {"C:\\", "Z:\\", "C:\\WINDOWS", "C:\\Windows\\System", "C:\\WINDOWS\\Start Menu",
                            "C:\\WINDOWS\\Start Menu\\Programs", "C:\\Program Files", "C:\\..", ""})
        EXPECT_TRUE(IsProtectedFolder(dir)) << dir;
    EXPECT_TRUE(IsProtectedFolder(PrefixDir()));
    // The host home folder is protected too; HOME falls back to /root when unset.
    EXPECT_TRUE(IsProtectedFolder(getenv("HOME") ? getenv("HOME") : "/root"));
    // A package's own folders beneath protected ones are not protected, Sub one level deeper
    // included.
    for (const char* dir : {"C:\\Program Files\\KA Pack", "C:\\Program Files\\KA Pack\\Sub",
                            "C:\\WINDOWS\\Start Menu\\Programs\\KAPack"})
        EXPECT_FALSE(IsProtectedFolder(dir)) << dir;
}
