// The setup's archives as built, extracted by the ZIP component; the IDE profile of a prefix, its
// compiler dcc32 building the installed package, and the palette that package registers.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "PlatformFixture.h"
#include "core/SysUtils.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "zip/ZipMaster.h"

namespace fs = std::filesystem;

namespace {

// Status stays -1 when the command could not be started or did not exit normally; Text holds
// stdout and stderr together.
struct TOutput {
    int Status;
    std::string Text;
};

// What a command prints (both streams) and its exit status.
TOutput RunCommand(const std::string& command) {
    TOutput out{-1, ""};
    // popen reads only standard output, so " 2>&1" sends the error stream into the same captured
    // text.
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.Text.append(buffer, n);
        int status = pclose(p);
        // A command ended by a signal reports -1 rather than an exit status it never gave.
        out.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return out;
}

// Single quotes keep a path with blanks, such as ".../KA Pack", one shell word.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

class ArchivesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        root_ = Root();
        // The library the setup writes from its "DLL" resource.
        fs::copy_file(ARCHIVES_DIR "/UNZDLL.DLL", HostPath("C:\\WINDOWS\\SYSTEM\\Unzdll.dll"));
        // ExtrDirNames keeps members' folders, so Datas/Timers.tem lands in dir/Datas;
        // ExtrOverWrite lets PART1 and PART4 extract over a folder PART1_4 already filled.
        zip_.SetExtrOptions({ExtrDirNames, ExtrOverWrite});
        // Comes after the copy above, so the library is already in the prefix's system folder; the
        // test stops here if it cannot be loaded.
        ASSERT_TRUE(zip_.LoadUnzipLibrary());
    }
    void TearDown() override {
        zip_.UnloadUnzipLibrary();
        PlatformTest::TearDown();
    }
    void Install(const std::string& part, const fs::path& dir) {
        zip_.SetZipFilename(ARCHIVES_DIR "/" + part + ".zip");
        zip_.SetExtrBaseDir(dir.string());
        zip_.Extract();
    }
    // Setting the archive's name is enough to list it; the names come in the component's order,
    // which the first test expects to be sorted.
    std::vector<std::string> Members(const std::string& part) {
        zip_.SetZipFilename(ARCHIVES_DIR "/" + part + ".zip");
        std::vector<std::string> names;
        for (int i = 0; i < zip_.Count(); ++i) names.push_back(zip_.MemberName(i));
        return names;
    }
    std::string Kaprefix(const std::string& args) { return std::string(KAPREFIX) + " --prefix " + Quote(root_ + "/prefix") + " " + args; }
    // The package's folder as the setup leaves it: its sources, the installed pack and the include file.
    fs::path InstallPackage(const std::string& defines) {
        fs::path dir = root_ + "/KA Pack";
        // Without the common archive, the package sources and the generated KAMain.cpp are copied
        // in, so the folder holds the same files either way.
        if (HAVE_COMMON_ARCHIVE) {
            Install("PART1_4", dir);
        } else {
            fs::create_directories(dir);
            for (const char* f : {"/package/TarNix.dpk", "/package/KAMain.h"}) fs::copy_file(ARCHIVES_SOURCE + std::string(f), dir / fs::path(f).filename());
            fs::copy_file(ARCHIVES_DIR "/generated/KAMain.cpp", dir / "KAMain.cpp");
        }
        Install("PART1", dir);
        Install("PART4", dir);
        // The include file starts with a CR LF comment block and then the defines exactly as
        // passed; a define prefixed with "//" stays off.
        std::ofstream(dir / "KADeclarations.inc") << "{\r\n All conditions are declared here.\r\n}\r\n\r\n" << defines;
        return dir;
    }

    std::string root_;
    TZipMaster zip_{nullptr};
};

// Each listed member must be present, but an archive may hold more than the list names.
TEST_F(ArchivesTest, EachArchiveHoldsItsPartOfThePack) {
    struct TCase {
        const char* Part;
        std::vector<std::string> Members;
    };
    std::vector<TCase> cases{
        {"PART1", {"include/kapack/KAStandard.h", "include/kapack/core/Classes.h", "lib/libka_pack.so", "lib/cmake/KAPack/KAPackConfig.cmake", "Datas/WINAMP1.bmp"}},
        {"PART2", {"TARNIX.HLP", "TarNix.cnt"}},
        {"PART3", {"Demo/showcase", "Demo/Unit1.cpp", "Demo/Unit1.dfm", "Demo/CMakeLists.txt", "lib/libka_ui.so"}},
        {"PART4", {"KAThird.cpp", "KAThird.h"}},
        {"PART5", {"Datas/Painting.tem", "Datas/Timers.tem"}},
        {"PART6", {"Images/Sliders/Classic/posruler.bmp", "Images/Sliders/Classic/posthumb.bmp", "Images/Sliders/Ocean/posruler.bmp",
                   "Images/Sliders/Ember/posthumb.bmp", "Images/Sliders/Graphite/posthumb.bmp"}},
    };
    // PART1_4 is checked only in builds that produce it.
    if (HAVE_COMMON_ARCHIVE)
        cases.push_back({"PART1_4", {"TarNix.dpk", "KAMain.cpp", "KAMain.h", "Uninstall.exe", "License.txt", "Readme.txt", "tarnix.url", "Resources/INSTALL.bmp"}});
    for (const TCase& c : cases) {
        std::vector<std::string> members = Members(c.Part);
        // is_sorted compares std::string bytewise, so "Datas/..." sorts before "Demo/..." and
        // upper case before lower.
        EXPECT_TRUE(std::is_sorted(members.begin(), members.end())) << c.Part;
        for (const std::string& m : c.Members) EXPECT_NE(std::find(members.begin(), members.end(), m), members.end()) << c.Part << ": " << m;
    }
}

// Two trees that differ only in one file's time (500 hours earlier) and in the packer's time zone
// must give byte-equal archives, so neither times nor zone can reach the output.
TEST_F(ArchivesTest, ArchivesDependOnlyOnTheFilesNotOnWhenTheyWereMade) {
    fs::path a = root_ + "/a", b = root_ + "/b";
    Install("PART5", a);
    // The copy is made before the time change, so only Timers.tem differs between a and b.
    fs::copy(a, b, fs::copy_options::recursive);
    fs::last_write_time(b / "Datas" / "Timers.tem", fs::file_time_type::clock::now() - std::chrono::hours(500));
    ASSERT_EQ(RunCommand(std::string(MKZIP) + " " + Quote(root_ + "/a.zip") + " " + Quote(a.string())).Status, 0);
    ASSERT_EQ(RunCommand("TZ=Asia/Tokyo " + std::string(MKZIP) + " " + Quote(root_ + "/b.zip") + " " + Quote(b.string())).Status, 0);
    // Comparing with == keeps a failure's message to the line below instead of printing both
    // archives.
    EXPECT_TRUE(ReadFile(root_ + "/a.zip") == ReadFile(root_ + "/b.zip")) << "the archives differ";
}

TEST_F(ArchivesTest, HelpIsAReferenceOfTheRegisteredClasses) {
    Install("PART2", root_ + "/help");
    std::string help = ReadFile(root_ + "/help/TARNIX.HLP"), contents = ReadFile(root_ + "/help/TarNix.cnt");
    EXPECT_NE(help.find("Palette page \"KA Standard\""), std::string::npos);
    EXPECT_NE(help.find("TKALabel\r\n--------\r\nInherits from: "), std::string::npos);
    // rfind with position 0 only matches at the start, so this checks that the contents file
    // begins with ":Base TARNIX.HLP".
    EXPECT_EQ(contents.rfind(":Base TARNIX.HLP\r\n:Title ", 0), 0u);
    EXPECT_NE(contents.find("\r\n3 TKALabel=TKALabel\r\n"), std::string::npos);
}

// The programs of the archives carry no path into the build tree: every library of the pack they load
// comes from the folder they were extracted into.
TEST_F(ArchivesTest, ExtractedProgramsStartFromWhereTheyAre) {
    fs::path dir = root_ + "/KA Pack";
    std::vector<fs::path> programs{dir / "Demo" / "showcase"};
    Install("PART3", dir);
    if (HAVE_COMMON_ARCHIVE) {
        Install("PART1_4", dir);
        programs.push_back(dir / "Uninstall.exe");
    }
    for (const fs::path& program : programs) {
        // With LD_TRACE_LOADED_OBJECTS set, the dynamic loader lists the libraries it would load
        // and exits without running the program.
        TOutput libraries = RunCommand("LD_TRACE_LOADED_OBJECTS=1 " + Quote(program.string()));
        ASSERT_EQ(libraries.Status, 0) << libraries.Text;
        std::istringstream lines(libraries.Text);
        int ours = 0;
        for (std::string line; std::getline(lines, line);) {
            // A line reads like "libka_ui.so => /dir/lib/libka_ui.so (0x...)"; the path lies
            // between "=> " and the last " (", and lines that lack either are skipped.
            size_t from = line.find("=> "), to = line.rfind(" (");
            if (line.find("libka_") == std::string::npos || from == std::string::npos || to < from) continue;
            ++ours;
            // Both sides are made canonical so a symlink or ".." in either path cannot make the
            // same folder compare unequal.
            fs::path found = fs::weakly_canonical(line.substr(from + 3, to - from - 3));
            EXPECT_EQ(found.parent_path(), fs::weakly_canonical(dir / "lib")) << program << ": " << line;
        }
        // At least one libka_ line must be seen, so a program that loads none of the pack's
        // libraries cannot pass vacuously.
        EXPECT_GT(ours, 0);
        // The program runs from dir with --headless --run-for 100, and is given 60000 ms to exit
        // with status 0.
        TProcessId process = StartProgram({program.string(), {program.string(), "--headless", "--run-for", "100"}, dir.string(), 1});
        int status = -1;
        ASSERT_EQ(WaitForProgram(process, 60000, status), TWaitResult::Exited) << program;
        EXPECT_EQ(status, 0) << program;
    }
}

// What the setup's first window checks before it lets the user go on.
std::string PrerequisiteError() {
    TRegistry reg;
    if (!reg.OpenKey("Software\\Borland\\Delphi", true) || !reg.KeyExists("4.0")) return "no IDE";
    reg.CloseKey();
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.OpenKey("Software\\Borland\\Delphi\\4.0", true);
    if (!reg.ValueExists("Update #1 Installed") || reg.ReadString("Update #1 Installed") != "TRUE") return "update 1";
    if (!reg.ValueExists("Update #2 Installed") || reg.ReadString("Update #2 Installed") != "TRUE") return "update 2";
    return "";
}

TEST_F(ArchivesTest, IdeProfileGivesThePrefixWhatTheSetupLooksFor) {
    // Before the profile is installed, the prefix has no IDE at all.
    EXPECT_EQ(PrerequisiteError(), "no IDE");
    for (auto [options, error] : std::vector<std::pair<std::string, std::string>>{
             {"--without-update 1", "update 1"}, {"--without-update 2", "update 2"}, {"", ""}}) {
        TOutput out = RunCommand(Kaprefix("ide install " + options));
        ASSERT_EQ(out.Status, 0) << out.Text;
        EXPECT_EQ(PrerequisiteError(), error) << options;
    }
    TRegistry machine(KEY_READ);
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey("Software\\Borland\\Delphi\\4.0", false));
    String program = machine.ReadString("Delphi 4");
    // Upper-cased, so the check does not depend on how the profile capitalises the folder of the
    // program file.
    EXPECT_EQ(UpperCase(program.substr(0, program.rfind('\\') + 1)), "C:\\PROGRAM FILES\\BORLAND\\DELPHI4\\BIN\\");
    for (const char* file : {"delphi4.cfg", "delphi4.cnt", "delphi4.ohi"})
        EXPECT_TRUE(fs::is_regular_file(HostPath("C:\\Program Files\\Borland\\Delphi4\\Help\\" + String(file)))) << file;
    std::vector<String> path = PrefixSearchPath();
    // Three installs have run, yet the Bin folder must be on the search path once.
    EXPECT_EQ(std::count(path.begin(), path.end(), "C:\\Program Files\\Borland\\Delphi4\\Bin"), 1)
        << "installing again does not repeat the folder";
    // The name is looked up in upper case and found as the host file dcc32.
    EXPECT_EQ(FindProgram("DCC32.EXE"), HostPath("C:\\Program Files\\Borland\\Delphi4\\Bin") + "/dcc32");

    TOutput removed = RunCommand(Kaprefix("ide remove"));
    ASSERT_EQ(removed.Status, 0) << removed.Text;
    EXPECT_EQ(PrerequisiteError(), "no IDE");
    EXPECT_FALSE(fs::exists(HostPath("C:\\Program Files\\Borland")));
    EXPECT_TRUE(PrefixSearchPath().empty());
    // An update number other than 1 or 2 is a usage error, with status 2.
    EXPECT_EQ(RunCommand(Kaprefix("ide install --without-update 3")).Status, 2) << "a wrong argument";
}

TEST_F(ArchivesTest, Dcc32CompilesTheInstalledPackageWhosePaletteKaformLists) {
    ASSERT_EQ(RunCommand(Kaprefix("ide install")).Status, 0);
    // DCS and RAS stay commented out; DS, KAPACK and 3RDPART are defined.
    fs::path dir = InstallPackage("//{$DEFINE DCS}\r\n{$DEFINE DS}\r\n//{$DEFINE RAS}\r\n{$DEFINE KAPACK}\r\n{$DEFINE 3RDPART}\r\n");
    String dcc32 = FindProgram("dcc32");
    ASSERT_FALSE(dcc32.empty());
    TOutput built = RunCommand("cd " + Quote(dir.string()) + " && " + Quote(dcc32) + " TarNix.dpk");
    ASSERT_EQ(built.Status, 0) << built.Text;
    ASSERT_TRUE(fs::exists(dir / "tarnix.bpl")) << built.Text;

    TOutput palette = RunCommand(std::string(KAFORM) + " palette " + Quote((dir / "tarnix.bpl").string()));
    ASSERT_EQ(palette.Status, 0) << palette.Text;
    // kaform prints each palette page followed by its classes indented two blanks; under "KA Third
    // Part" TKALed must come first.
    for (const char* expected : {"KA Standard\n  TKA", "KA Utils\n  TKA", "KA Third Part\n  TKALed\n"})
        EXPECT_NE(palette.Text.find(expected), std::string::npos) << expected << " in\n" << palette.Text;
}

TEST_F(ArchivesTest, Dcc32AndKaformFailClearly) {
    fs::path dir = InstallPackage("//{$DEFINE KAPACK}\r\n{$DEFINE 3RDPART}\r\n");
    std::ofstream(dir / "KAThird.cpp", std::ios::app) << "\nthis line is not C++\n";
    // This test never installs the IDE profile, so dcc32 is taken from the folder of the prefix
    // tool rather than found on the search path.
    TOutput built = RunCommand("cd " + Quote(dir.string()) + " && " + std::string(fs::path(KAPREFIX).parent_path() / "dcc32") + " TarNix.dpk");
    EXPECT_EQ(built.Status, 1);
    EXPECT_NE(built.Text.find("dcc32: KAThird.cpp: compilation failed"), std::string::npos) << built.Text;
    // A failed build must leave no package behind.
    EXPECT_FALSE(fs::exists(dir / "tarnix.bpl"));

    std::ofstream(dir / "Broken.dpk") << "package Broken;\r\ncontains KAMain KAThird;\r\nend.\r\n";
    TOutput syntax = RunCommand("cd " + Quote(dir.string()) + " && " + std::string(fs::path(KAPREFIX).parent_path() / "dcc32") + " Broken.dpk");
    EXPECT_EQ(syntax.Status, 1);
    EXPECT_NE(syntax.Text.find("Broken.dpk(2): "), std::string::npos) << syntax.Text;

    // A library without the package entry point, and a file that is no library at all.
    TOutput palette = RunCommand(std::string(KAFORM) + " palette " + Quote(ARCHIVES_DIR "/UNZDLL.DLL"));
    EXPECT_EQ(palette.Status, 1);
    EXPECT_NE(palette.Text.find("is not a package"), std::string::npos) << palette.Text;
    palette = RunCommand(std::string(KAFORM) + " palette " + Quote((dir / "KAThird.cpp").string()));
    EXPECT_EQ(palette.Status, 1);
    EXPECT_NE(palette.Text.find("cannot load package"), std::string::npos) << palette.Text;
}

}  // namespace
