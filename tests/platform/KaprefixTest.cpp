// The prefix tool run as a user runs it, on the test's prefix.
#include "PlatformFixture.h"
#include "platform/FaultInjection.h"
#include "platform/Registry.h"

namespace {

// Runs kaprefix on the prefix with the arguments; its standard output lands in output.
int Kaprefix(std::vector<String> args, String* output = nullptr) {
    // The prefix option goes before the caller's arguments, so each command runs on the test's own
    // prefix. Standard output goes to a file beside the prefix folder, and RunProgram reads it
    // back when output is given.
    args.insert(args.begin(), {KAPREFIX, "--prefix", PrefixDir()});
    return PlatformTest::RunProgram(args, PrefixDir() + "/../kaprefix.out", output);
}

}  // namespace

TEST_F(PlatformTest, KaprefixEditsExportsAndImportsTheRegistry) {
    const String key = "HKCU\\Software\\Tarnix\\KAPack";
    // Each set takes a key in its HKCU short form, a value name, a type and the data as text.
    ASSERT_EQ(Kaprefix({"set", key, "dir", "sz", "C:\\Program Files\\KA Pack\\"}), 0);
    // "0x10" is read as hex, so the dword reads back as 16.
    ASSERT_EQ(Kaprefix({"set", key, "help", "dword", "0x10"}), 0);
    // "@" names the key's default value, and "01,fe" is a list of two bytes, so its size below is
    // 2.
    ASSERT_EQ(Kaprefix({"set", key, "@", "binary", "01,fe"}), 0);
    TRegistry reg;
    // With no root key set, this TRegistry opens the key kaprefix wrote under HKCU.
    ASSERT_TRUE(reg.OpenKey("Software\\Tarnix\\KAPack", false));
    EXPECT_EQ(reg.ReadString("dir"), "C:\\Program Files\\KA Pack\\");
    EXPECT_EQ(reg.ReadInteger("help"), 16);
    // "" names the default value.
    EXPECT_EQ(reg.GetDataSize(""), 2);

    String line;
    EXPECT_EQ(Kaprefix({"query", key, "dir"}, &line), 0);
    // query prints one .reg-style line, with each backslash in the data doubled.
    EXPECT_EQ(line, "\"dir\"=\"C:\\\\Program Files\\\\KA Pack\\\\\"\n");
    String exported = Root() + "/pack.reg";
    // export takes the long root name and writes the whole subtree beneath it to the file.
    ASSERT_EQ(Kaprefix({"export", exported, "HKEY_CURRENT_USER\\Software\\Tarnix"}), 0);
    ASSERT_EQ(Kaprefix({"delete", "HKCU\\Software\\Tarnix"}), 0);
    // The TRegistry still open on the key sees the deletion kaprefix made, without being reopened.
    EXPECT_FALSE(reg.ValueExists("dir")) << "the key is gone";
    ASSERT_EQ(Kaprefix({"import", exported}), 0);
    // After the import the key is opened again; a leading backslash is accepted.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tarnix\\KAPack", false));
    EXPECT_EQ(reg.ReadInteger("help"), 16);
    ASSERT_EQ(Kaprefix({"delete", key, "help"}), 0);
    EXPECT_FALSE(reg.ValueExists("help"));

    // Status 1 is a command that cannot be carried out: an unknown root, deleting a whole root, or
    // text that is no number for a dword.
    EXPECT_EQ(Kaprefix({"query", "HKEY_NOWHERE\\X"}), 1);
    EXPECT_EQ(Kaprefix({"delete", "HKCU"}), 1);
    EXPECT_EQ(Kaprefix({"set", key, "n", "dword", "many"}), 1);
    // An unknown command gives 2, distinct from 1.
    EXPECT_EQ(Kaprefix({"frobnicate"}), 2);
    String path;
    // path maps a Windows path onto the host, taking the folders' spelling from disk and ending
    // with a newline.
    EXPECT_EQ(Kaprefix({"path", "c:\\windows\\system"}, &path), 0);
    EXPECT_EQ(path, DriveC() + "/WINDOWS/SYSTEM\n");
}

TEST_F(PlatformTest, KaprefixRefusesWhatItCannotDoAndRepairsADamagedHive) {
    // A dword takes any value that fits in 32 bits, read as unsigned up to 0xffffffff or signed
    // down to -2147483648. One more either way, or trailing letters, gives 1.
    struct TCase {
        std::vector<String> Args;
        int Status;
    } cases[] = {
        {{"set", "HKCU\\N", "n", "dword", "0x100000000"}, 1},
        {{"set", "HKCU\\N", "n", "dword", "-2147483649"}, 1},
        {{"set", "HKCU\\N", "n", "dword", "12abc"}, 1},
        {{"set", "HKCU\\N", "n", "dword", "0xffffffff"}, 0},
        {{"set", "HKCU\\N", "n", "dword", "-1"}, 0},
        {{"query", "HKCR"}, 0},  // there to read on a fresh prefix, as it is to write to
        {{"query", "HKCR\\.none"}, 1},
    };
    // The command and its last argument name the failing case in the message.
    for (const TCase& c : cases) EXPECT_EQ(Kaprefix(c.Args), c.Status) << c.Args[0] << " " << c.Args.back();

    // /dev/null is not a folder, so nothing can be made under it. The shell captures both the
    // message on standard error and the exit status 1.
    EXPECT_EQ(CommandOutput(String(KAPREFIX) + " --prefix /dev/null/prefix init 2>&1; echo $?"),
              "kaprefix: cannot create the prefix /dev/null/prefix\n1\n");

    // This hive text makes init and set fail below, and it must stay byte for byte as written.
    const String file = PrefixDir() + "/user.reg", damaged = "REGEDIT 4\r\n[HKEY_CURRENT_USER\\Kept]\r\n\"v\"=\"1\"\r\n";
    WriteFile(file, damaged);
    EXPECT_EQ(Kaprefix({"init"}), 1);
    EXPECT_EQ(Kaprefix({"set", "HKCU\\New", "n", "sz", "x"}), 1);
    // The refused set left the hive file untouched.
    EXPECT_EQ(ReadFile(file), damaged);
    String report;
    // repair moves the damaged hive aside as user.reg.damaged, says so on standard output, and
    // afterwards writes succeed.
    EXPECT_EQ(Kaprefix({"repair"}, &report), 0);
    EXPECT_NE(report.find("kept as " + file + ".damaged"), String::npos) << report;
    EXPECT_EQ(ReadFile(file + ".damaged"), damaged);
    EXPECT_EQ(Kaprefix({"set", "HKCU\\New", "n", "sz", "x"}), 0);
    // A second repair finds nothing to do.
    EXPECT_EQ(Kaprefix({"repair"}, &report), 0);
    EXPECT_EQ(report, "the registry is sound\n");
}

// A writer ended between writing its temporary hive and renaming it (as kill -9 would end it) leaves
// the temporary file; the next write, under the same lock, takes every such file away.
TEST_F(PlatformTest, TemporaryFilesOfKilledRegistryWritersGoWithTheNextWrite) {
    // Counts files in the prefix whose names start with ".user.reg.", leaving out the ".lock"
    // file: these are the temporary hives a writer leaves between writing and renaming.
    auto temporaries = [] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(PrefixDir().c_str()))
            count += entry.path().filename().string().rfind(".user.reg.", 0) == 0 &&
                     entry.path().extension() != ".lock" ? 1 : 0;
        return count;
    };
    for (int i = 0; i < 5; ++i) {
        // Passed through env, KA_FAULT_STEP=1 is expected to end kaprefix with FaultExitStatus.
        // Each run sets a different value name.
        std::vector<String> killed{"/usr/bin/env", "KA_FAULT_STEP=1", KAPREFIX, "--prefix", PrefixDir(),
                                   "set", "HKCU\\Software\\Crash", "v" + IntToStr(i), "sz", "x"};
        EXPECT_EQ(RunProgram(killed, PrefixDir() + "/../kaprefix.out"), FaultExitStatus);
        // After each killed run exactly one temporary remains, so each run removed the one left
        // before it.
        EXPECT_EQ(temporaries(), 1) << "each write takes the one before's away";
    }
    ASSERT_EQ(Kaprefix({"set", "HKCU\\Software\\Crash", "after", "sz", "y"}), 0);
    // A write that completes removes the last temporary and leaves none of its own.
    EXPECT_EQ(temporaries(), 0);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Crash"));
    // v0 is absent, so no killed write reached the hive.
    EXPECT_FALSE(reg.ValueExists("v0")) << "a killed write changed nothing";
    EXPECT_EQ(reg.ReadString("after"), "y");
}
