// TZipMaster and the unzip library: loading, extraction, progress, and refusing hostile archives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include "PlatformFixture.h"
#include "ZipWriter.h"
#include "zip/ZipMaster.h"

namespace fs = std::filesystem;

namespace {

// Every file below root with its content, links shown as such.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    // Without follow_directory_symlink the iterator does not enter a link to a folder, so such a
    // link appears once, as its target text.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), root).string();
        // Links are tested first because is_regular_file follows the link.
        if (it->is_symlink()) files[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file()) files[rel] = PlatformTest::ReadFile(it->path());
        else files[rel + "/"] = "";
    }
    return files;
}

// Each test has the unzip library copied into the prefix's system folder, folder names and
// overwriting switched on, and every message recorded as its code followed by its text.
class ZipMasterTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        root_ = Root();
        // UnzipLibraryTest replaces or removes this copy to test loading.
        fs::copy_file(UNZDLL_FILE, HostPath("C:\\WINDOWS\\SYSTEM\\Unzdll.dll"));
        zip_.SetExtrOptions({ExtrDirNames, ExtrOverWrite});
        zip_.SetOnMessage([this](TObject*, int code, String text) { messages_.push_back(std::to_string(code) + " " + text); });
    }
    void TearDown() override {
        // Unloading here keeps a library loaded by one test from carrying over into the next.
        zip_.UnloadUnzipLibrary();
        PlatformTest::TearDown();
    }
    // Writes the archive and extracts it into the target folder.
    void Extract(const std::string& archive, const std::string& target = "C:\\Target") {
        WriteFile(root_ + "/archive.zip", archive);
        zip_.SetZipFilename(root_ + "/archive.zip");
        zip_.SetExtrBaseDir(target);
        zip_.Extract();
    }
    fs::path Target() const { return HostPath("C:\\Target"); }

    std::string root_;
    TZipMaster zip_{nullptr};
    std::vector<std::string> messages_;
};

TEST_F(ZipMasterTest, ExtractsFoldersAndReplacesFilesFoundWithoutRegardToCase) {
    WriteFile(Target() / "Datas" / "old.txt", "old");
    WriteFile(Target() / "readme.txt", "old readme");
    // README.TXT meets readme.txt and DATAS meets Datas: the existing names are kept and the
    // content is replaced, and Demo/ is an explicit folder entry.
    Extract(MakeZip({{"README.TXT", "new readme"}, {"DATAS/tips.tem", "tip"}, {"Demo/", ""}, {"Demo/sub/deep.txt", "deep"}}));
    EXPECT_EQ(Snapshot(Target()), (std::map<std::string, std::string>{{"Datas/", ""},
                                                                        {"Datas/old.txt", "old"},
                                                                        {"Datas/tips.tem", "tip"},
                                                                        {"Demo/", ""},
                                                                        {"Demo/sub/", ""},
                                                                        {"Demo/sub/deep.txt", "deep"},
                                                                        {"readme.txt", "new readme"}}));
    // There are four members, three of them files, so SuccessCnt counts the files written and
    // Count counts every member.
    EXPECT_EQ(zip_.SuccessCnt(), 3);
    EXPECT_EQ(zip_.Count(), 4);
    // Member names keep the archive's spelling and forward slashes.
    EXPECT_EQ(zip_.MemberName(1), "DATAS/tips.tem");
}

TEST_F(ZipMasterTest, OptionsDecideFoldersOverwritingAndWhichMembers) {
    WriteFile(Target() / "a.txt", "kept");
    // With no options, folder names are dropped and existing files are kept, so x/a.txt does not
    // replace a.txt and y's files land at the top.
    zip_.SetExtrOptions({});
    Extract(MakeZip({{"x/a.txt", "new a"}, {"y/b.txt", "b"}, {"y/c.dat", "c"}}));
    EXPECT_EQ(Snapshot(Target()), (std::map<std::string, std::string>{{"a.txt", "kept"}, {"b.txt", "b"}, {"c.dat", "c"}}));

    fs::remove_all(Target());
    zip_.SetExtrOptions({ExtrDirNames, ExtrOverWrite});
    // The spec limits extraction to matching members, so c.dat is skipped and x/ is made only for
    // a.txt.
    zip_.FSpecArgs()->Add("*.txt");
    Extract(MakeZip({{"x/a.txt", "a"}, {"y/c.dat", "c"}}));
    EXPECT_EQ(Snapshot(Target()), (std::map<std::string, std::string>{{"x/", ""}, {"x/a.txt", "a"}}));
}

TEST_F(ZipMasterTest, MissingTargetFolderIsCreated) {
    // Deep and its parent folders do not exist yet.
    Extract(MakeZip({{"f.txt", "f"}}), "C:\\Program Files\\KA Pack\\Deep");
    EXPECT_EQ(ReadFile(HostPath("C:\\Program Files\\KA Pack\\Deep\\f.txt")), "f");
}

TEST_F(ZipMasterTest, ProgressCountsKibAndReportsEveryBlockOf32Kib) {
    std::vector<std::string> events;
    zip_.SetOnProgress([&](TObject* sender, TProgressType type, String name, int64_t size) {
        EXPECT_EQ(sender, &zip_);
        // Only NewFile events carry a name, shown with backslashes, and a size in KiB rounded up,
        // so one byte gives 1 and the empty file 0.
        events.push_back(std::to_string(int(type)) + (type == NewFile ? " " + name + " " + std::to_string(size) : ""));
    });
    Extract(MakeZip({{"dir/big.bin", std::string(100 * 1024, 'x')},
                     {"two.bin", std::string(64 * 1024, 'y')},
                     {"one.bin", "z"},
                     {"empty.bin", ""}}));
    // One block event comes for each 32 KiB begun: 100 KiB gives four, 64 KiB two, one byte one
    // and the empty file none, and a single final event closes the run.
    EXPECT_EQ(events, (std::vector<std::string>{"0 dir\\big.bin 100", "1", "1", "1", "1", "0 two.bin 64", "1", "1",
                                                "0 one.bin 1", "1", "0 empty.bin 0", "2"}));
    EXPECT_EQ(fs::file_size(Target() / "dir" / "big.bin"), 100u * 1024);
}

TEST_F(ZipMasterTest, ExecutableBitComesFromTheStoredMode) {
    // The third field is the stored mode; plain keeps the member default, foreign gets 0, and only
    // program's mode must yield an executable file.
    TZipFixtureMember plain{"plain", "data"}, program{"program", "#!/bin/true\n", 0100755}, foreign{"foreign", "x", 0};
    Extract(MakeZip({plain, program, foreign}));
    EXPECT_EQ(access((Target() / "program").c_str(), X_OK), 0);
    EXPECT_NE(access((Target() / "plain").c_str(), X_OK), 0);
    EXPECT_NE(access((Target() / "foreign").c_str(), X_OK), 0);
}

// Stored and deflated members of every length around the 16- and 64-byte steps of the CRC, and a
// long one, come out whole; a wrong CRC is found on the long path too.
TEST_F(ZipMasterTest, MembersOfEveryShapeComeOutWholeAndAreChecked) {
    std::vector<TZipFixtureMember> members;
    uint32_t seed = 7;
    // The sizes sit around the 16- and 64-byte steps, plus 1000 and one large odd size.
    for (size_t size : {0, 1, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 1000, 300007}) {
        std::string data;
        // The fixed seed makes the data the same on every run.
        for (size_t i = 0; i < size; ++i) data += char((seed = seed * 1103515245u + 12345u) >> (i % 3 ? 24 : 28));
        for (bool deflated : {false, true})
            members.push_back({(deflated ? "d" : "s") + std::to_string(size), data, 0100644, false, false, deflated});
    }
    Extract(MakeZip(members));
    for (const TZipFixtureMember& m : members) EXPECT_EQ(ReadFile(Target() / m.Name), m.Data) << m.Name;

    for (bool deflated : {false, true}) {
        SCOPED_TRACE(deflated ? "deflated" : "stored");
        // A member of over 100000 bytes with a wrong CRC: the error must name the CRC and the file
        // must not remain.
        TZipFixtureMember bad{"bad", std::string(100000, 'x') + "tail", 0100644, false, true, deflated};
        EXPECT_THROW(
            try { Extract(MakeZip({bad}), "C:\\Bad"); } catch (const EZipMaster& e) {
                EXPECT_NE(e.Message().find("CRC"), String::npos) << e.Message();
                throw;
            },
            EZipMaster);
        EXPECT_FALSE(fs::exists(HostPath("C:\\Bad\\bad")));
    }
}

// One refused archive: its extra members, the text its error must contain, and an optional length
// to cut the archive to.
struct THostileCase {
    const char* Label;
    std::vector<TZipFixtureMember> Members;
    const char* Error;
    size_t CutTo = 0;  // the archive is cut to this length
};

// gtest prints the case by its label.
void PrintTo(const THostileCase& c, std::ostream* os) { *os << c.Label; }

class HostileArchiveTest : public ZipMasterTest, public ::testing::WithParamInterface<THostileCase> {};

// Each archive first replaces a file that exists, so a refusal that came too late would show.
TEST_P(HostileArchiveTest, IsRefusedWithNothingWrittenOrChanged) {
    const THostileCase& c = GetParam();
    WriteFile(Target() / "keep.txt", "original");
    WriteFile(root_ + "/outside/x", "outside");
    // out is a link in the target that leads outside; the existing_link case writes through it.
    fs::create_symlink(root_ + "/outside", Target() / "out");
    // The snapshot covers the whole test root, so a write anywhere, outside the target included,
    // would show.
    auto before = Snapshot(root_);
    // keep.txt and new/fresh.txt come before the hostile members, so a refusal that came too late
    // would already have changed them.
    std::vector<TZipFixtureMember> members{{"keep.txt", "replaced"}, {"new/fresh.txt", "fresh"}};
    members.insert(members.end(), c.Members.begin(), c.Members.end());
    std::string archive = MakeZip(members);
    // In the truncated case, 3000 bytes leaves the 5000-byte member incomplete, and the archive
    // cannot be opened.
    if (c.CutTo) archive.resize(c.CutTo);
    try {
        Extract(archive);
        ADD_FAILURE() << "not refused";
    } catch (const EZipMaster& e) {
        EXPECT_NE(e.Message().find(c.Error), String::npos) << e.Message();
    }
    auto after = Snapshot(root_);
    // Extract wrote archive.zip after before was taken.
    after.erase("archive.zip");
    EXPECT_EQ(after, before);
}

// Its mode marks it as a link, and the case expects a refusal with "is a link".
const TZipFixtureMember link{"lnk", "/etc", 0120777};

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileArchiveTest,
    ::testing::Values(THostileCase{"parent", {{"../x", "evil"}}, "leads out of the target folder"},
                      THostileCase{"deep_parent", {{"a/../../x", "evil"}}, "leads out of the target folder"},
                      THostileCase{"backslash_parent", {{"..\\x", "evil"}}, "leads out of the target folder"},
                      THostileCase{"absolute", {{"/abs", "evil"}}, "is an absolute path"},
                      THostileCase{"drive", {{"C:x", "evil"}}, "carries a drive letter"},
                      THostileCase{"link", {link}, "is a link"},
                      THostileCase{"through_link", {link, {"lnk/passwd", "evil"}}, "is a link"},
                      THostileCase{"existing_link", {{"out/x", "evil"}}, "is a link"},
                      THostileCase{"encrypted", {{"secret", "xxxxxxxxxxxx", 0100644, true}}, "is encrypted"},
                      THostileCase{"bad_crc", {{"bad", "data", 0100644, false, true}}, "CRC"},
                      THostileCase{"file_then_folder", {{"f", "file"}, {"f/x", "inside"}}, "is a file where a folder is needed"},
                      THostileCase{"folder_then_file", {{"g/x", "inside"}, {"g", "file"}}, "is a folder where a file is needed"},
                      THostileCase{"truncated", {{"big", std::string(5000, 'b')}}, "Cannot open archive", 3000}),
    [](const ::testing::TestParamInfo<THostileCase>& info) { return std::string(info.param.Label); });

// The library is found through the library search, and a file of that name that is not our library is
// as good as none.
struct TLibraryCase {
    const char* Label;
    const char* Source;  // copied to the system folder; "" leaves it missing
    bool Loads;
};

void PrintTo(const TLibraryCase& c, std::ostream* os) { *os << c.Label; }

class UnzipLibraryTest : public ZipMasterTest, public ::testing::WithParamInterface<TLibraryCase> {};

TEST_P(UnzipLibraryTest, LoadsOnlyOurLibrary) {
    const TLibraryCase& c = GetParam();
    fs::path dll = HostPath("C:\\WINDOWS\\SYSTEM\\Unzdll.dll");
    fs::remove(dll);
    // "text" puts a file of the library's name there that holds no loadable code.
    if (std::string(c.Source) == "text") WriteFile(dll, "MZ not a library");
    else if (*c.Source) fs::copy_file(c.Source, dll);
    WriteFile(Target() / "f.txt", "old");
    // Without the library, Extract writes nothing, so f.txt keeps "old".
    Extract(MakeZip({{"f.txt", "new"}}));
    EXPECT_EQ(zip_.UnzipLibraryLoaded(), c.Loads);
    EXPECT_EQ(ReadFile(Target() / "f.txt"), c.Loads ? "new" : "old");
    // Every way of failing to load gives the same single message, with code 1.
    EXPECT_EQ(messages_, c.Loads ? std::vector<std::string>{} : std::vector<std::string>{"1 UNZDLL.DLL not found"});
    // The library is unloaded here and again in TearDown, so a second unload must be accepted.
    zip_.UnloadUnzipLibrary();
    EXPECT_FALSE(zip_.UnzipLibraryLoaded());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnzipLibraryTest,
                         ::testing::Values(TLibraryCase{"present", UNZDLL_FILE, true}, TLibraryCase{"missing", "", false},
                                           TLibraryCase{"text_file", "text", false},
                                           TLibraryCase{"foreign_library", FOREIGN_LIBRARY, false}),
                         [](const ::testing::TestParamInfo<TLibraryCase>& info) { return std::string(info.param.Label); });

}  // namespace
