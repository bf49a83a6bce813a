// The registry: TRegistry and TRegIniFile, the Win32 calls, files shared between processes, import and export.
#include <signal.h>
#include <sys/wait.h>
#include "PlatformFixture.h"
#include "platform/RegHive.h"
#include "platform/Registry.h"

namespace {

// Shared key path with no leading backslash, so OpenKey resolves it from the root key. A fresh
// TRegistry starts at HKEY_CURRENT_USER, which is why the tests look for this key in user.reg.
const char* const PackKey = "Software\\Tarnix\\KAPack";

// The hive as a newly started process reads it from disk.
TRegNode* FromDisk(TRegHive& hive, const String& key) { return hive.Root().FindPath(SplitKeyPath(key)); }

// Runs the action and returns the message of the ERegistryException it raises, or "no error" if it
// returns normally. Any other exception type passes through and fails the test.
String MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return "no error";
}

}  // namespace

TEST_F(PlatformTest, EveryValueTypeSurvivesAReloadFromDisk) {
    {
        // The writes sit in their own scope, so this TRegistry is destroyed before user.reg is
        // read. The on-disk check below expects the values to be in the file by then.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(PackKey, true));
        reg.WriteString("path", "C:\\Program Files\\KA Pack\\");
        reg.WriteExpandString("temp", "%TEMP%\\ka");
        reg.WriteInteger("help", -7);
        reg.WriteBool("icons", true);
        const uint8_t blob[] = {0, 1, 2, 255};
        reg.WriteBinaryData("blob", blob, sizeof blob);
        // The empty name is the key's default value; it is the sixth value counted on disk, after
        // path, temp, help, icons and blob.
        reg.WriteString("", "default");
    }
    TRegHive disk(PrefixDir() + "/user.reg", "HKEY_CURRENT_USER");
    ASSERT_NE(FromDisk(disk, PackKey), nullptr);
    EXPECT_EQ(FromDisk(disk, PackKey)->Values().size(), 6u);

    TRegistry reg(KEY_READ);
    // The leading backslash makes the path absolute, and its letter case differs from what was
    // written. The open succeeds because key lookups ignore case, and value names ("PATH") do too.
    ASSERT_TRUE(reg.OpenKey("\\software\\TARNIX\\kapack", false));
    EXPECT_EQ(reg.ReadString("PATH"), "C:\\Program Files\\KA Pack\\");
    EXPECT_EQ(reg.GetDataType("temp"), rdExpandString);
    EXPECT_EQ(reg.ReadString("temp"), "%TEMP%\\ka");  // not expanded
    EXPECT_EQ(reg.ReadInteger("help"), -7);
    EXPECT_TRUE(reg.ReadBool("icons"));
    uint8_t blob[8] = {};
    // ReadBinaryData returns the stored length, 4, not the buffer size of 8; bytes past the data
    // stay zero.
    EXPECT_EQ(reg.ReadBinaryData("blob", blob, sizeof blob), 4);
    EXPECT_EQ(blob[3], 255);
    EXPECT_EQ(reg.ReadString(""), "default");
}

TEST_F(PlatformTest, KeysOpenRelativeOrAbsolute) {
    TRegistry reg;
    // HKEY_LOCAL_MACHINE replaces the default root, so every path below without a leading
    // backslash resolves under it.
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false));
    ASSERT_TRUE(reg.OpenKey("RE Zurided 1.0", true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\RE Zurided 1.0");
    reg.WriteString("DisplayName", "RE Zurided 1.0");
    // The leading backslash restarts from HKEY_LOCAL_MACHINE instead of resolving below the RE
    // Zurided 1.0 key opened above. KeyExists then matches the subkey in a different case.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false));
    EXPECT_TRUE(reg.KeyExists("re zurided 1.0"));
    EXPECT_FALSE(reg.OpenKey("Missing", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall") << "a failed open keeps the key";

    TStringList keys;
    reg.GetKeyNames(&keys);
    // The expected CommaText puts quotes around the single name, which contains spaces.
    EXPECT_EQ(keys.CommaText(), "\"RE Zurided 1.0\"");
    EXPECT_TRUE(reg.HasSubKeys());
    reg.CloseKey();
    // CloseKey leaves no current key, so the relative KeyExists below resolves from the root key
    // rather than from Uninstall.
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    EXPECT_TRUE(reg.KeyExists("Software\\Microsoft"));  // from the root again
}

TEST_F(PlatformTest, ReadErrorsAndMissingValues) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(PackKey, true));
    reg.WriteString("dirhelp", "C:\\Help\\");
    reg.WriteInteger("help", 1);
    // A missing value reads as an empty string and has size -1. ReadInteger on the same missing
    // name raises instead of returning a default.
    EXPECT_EQ(reg.ReadString("missing"), "");
    EXPECT_FALSE(reg.ValueExists("missing"));
    EXPECT_EQ(reg.GetDataSize("missing"), -1);
    EXPECT_EQ(MessageOf([&] { reg.ReadInteger("missing"); }), "Failed to get data for 'missing'");
    // Type mismatches raise rather than convert: a string is not read as a bool, an integer not as
    // a string, and a string not as binary data.
    EXPECT_EQ(MessageOf([&] { reg.ReadBool("dirhelp"); }), "Invalid data type for 'dirhelp'");
    EXPECT_EQ(MessageOf([&] { reg.ReadString("help"); }), "Invalid data type for 'help'");
    char buffer[4];
    EXPECT_EQ(MessageOf([&] { reg.ReadBinaryData("dirhelp", buffer, 4); }), "Invalid data type for 'dirhelp'");
}

TEST_F(PlatformTest, DeletingKeysAndValues) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\TarNix\\KAPack\\Deep\\Er", true));
    reg.WriteString("x", "1");
    ASSERT_TRUE(reg.OpenKey("\\Software\\TarNix", false));
    // The raw Win32 delete refuses a key that still has subkeys. TRegistry::DeleteKey on the next
    // line removes the whole subtree, matching the name in any case.
    EXPECT_EQ(RegDeleteKeyA(reg.CurrentKey(), "KAPack"), LONG(ERROR_ACCESS_DENIED)) << "it has subkeys";
    EXPECT_TRUE(reg.DeleteKey("kapack"));
    EXPECT_FALSE(reg.KeyExists("KAPack"));
    // Deleting again fails because the key is gone. An empty name fails as well, instead of
    // deleting the key that is open.
    EXPECT_FALSE(reg.DeleteKey("KAPack"));
    EXPECT_FALSE(reg.DeleteKey(""));

    reg.WriteString("a", "1");
    reg.WriteString("B", "2");
    TStringList names;
    reg.GetValueNames(&names);
    // GetValueNames lists values in the order they were written and keeps their spelling.
    EXPECT_EQ(names.CommaText(), "a,B");
    // DeleteValue matches "b" against "B" ignoring case. The second call returns false because
    // nothing is left to delete.
    EXPECT_TRUE(reg.DeleteValue("b"));
    EXPECT_FALSE(reg.DeleteValue("b"));
    reg.GetValueNames(&names);
    EXPECT_EQ(names.CommaText(), "a");
}

TEST_F(PlatformTest, UnwritableKeysRaiseTheWriteError) {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false));
    // The key is marked read-only through a path in different case after this TRegistry already
    // opened it. The write below still fails, so the flag is checked at write time, not at open.
    RegSetKeyReadOnly(HKEY_LOCAL_MACHINE, "software\\microsoft\\windows\\currentversion\\uninstall", true);
    EXPECT_EQ(MessageOf([&] { reg.WriteString("DisplayName", "x"); }), "Failed to set data for 'DisplayName'");
    EXPECT_FALSE(reg.OpenKey("Entry", true)) << "no keys are made below it either";
    RegSetKeyReadOnly(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false);
    // Once the flag is cleared, the same open key can create subkeys again.
    EXPECT_TRUE(reg.OpenKey("Entry", true));

    TRegistry readOnly;
    ASSERT_TRUE(readOnly.OpenKeyReadOnly(ShellFoldersKey));
    // A key opened with OpenKeyReadOnly refuses writes with the same message as a key marked
    // read-only. A TRegistry with no key open refuses them too.
    EXPECT_EQ(MessageOf([&] { readOnly.WriteString("Desktop", "x"); }), "Failed to set data for 'Desktop'");
    TRegistry closed;
    EXPECT_EQ(MessageOf([&] { closed.WriteInteger("n", 1); }), "Failed to set data for 'n'");
}

TEST_F(PlatformTest, RegIniFileSeesSectionsAsSubkeys) {
    // The constructor's path is the base key. Each section is a subkey below it and each ident is
    // a value in that subkey. CurrentPath keeps the spelling given here, even though the stored
    // key is spelled Microsoft.
    TRegIniFile ini("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
    EXPECT_EQ(ini.ReadString("Shell Folders", "Programs", ""), "C:\\WINDOWS\\Start Menu\\Programs");
    // A missing section and a missing ident both return the caller's default.
    EXPECT_EQ(ini.ReadString("No Section", "Programs", "fallback"), "fallback");
    EXPECT_EQ(ini.ReadString("Shell Folders", "None", "fallback"), "fallback");

    ini.WriteInteger("Settings", "Count", 12);
    ini.WriteBool("Settings", "On", true);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Settings", false));
    EXPECT_EQ(reg.ReadString("Count"), "12") << "numbers are written as strings";
    reg.WriteInteger("Dword", 5);
    // ReadInteger accepts the string "12" written by WriteInteger, looked up as "count" in any
    // case. It also accepts the DWORD 5 written through TRegistry.
    EXPECT_EQ(ini.ReadInteger("Settings", "count", 0), 12);
    EXPECT_EQ(ini.ReadInteger("Settings", "Dword", 0), 5);
    EXPECT_TRUE(ini.ReadBool("settings", "On", false));
    EXPECT_EQ(ini.CurrentPath(), "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");

    TStringList list;
    ini.ReadSectionValues("Settings", &list);
    EXPECT_EQ(list.Values("Count"), "12");
    ini.DeleteKey("Settings", "Count");
    ini.ReadSection("Settings", &list);
    // With Count deleted, the idents that remain keep their write order: On from the ini, then
    // Dword from TRegistry.
    EXPECT_EQ(list.CommaText(), "On,Dword");
    ini.EraseSection("Settings");
    ini.ReadSections(&list);
    // EraseSection removes the Settings subkey, while the sibling Shell Folders section remains.
    EXPECT_EQ(list.IndexOf("Settings"), -1);
    EXPECT_NE(list.IndexOf("Shell Folders"), -1);
}

TEST_F(PlatformTest, Win32CallsReportSizesAndErrors) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Software\X does not exist beforehand, so the disposition must report a newly created key.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              LONG(ERROR_SUCCESS));
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    const char text[] = "hello";
    // sizeof text is 6 because it counts the terminating NUL, and the stored size below keeps that
    // NUL.
    ASSERT_EQ(RegSetValueExA(key, "s", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), LONG(ERROR_SUCCESS));
    DWORD type = 0, size = 0;
    // A null data pointer asks only for type and size. The name "S" finds the value written as
    // "s".
    EXPECT_EQ(RegQueryValueExA(key, "S", nullptr, &type, nullptr, &size), LONG(ERROR_SUCCESS));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 6u) << "with the NUL";
    BYTE small[3];
    size = sizeof small;
    // A 3-byte buffer is too small for the 6 stored bytes. The call returns ERROR_MORE_DATA and
    // sets size to the 6 bytes needed.
    EXPECT_EQ(RegQueryValueExA(key, "s", nullptr, nullptr, small, &size), LONG(ERROR_MORE_DATA));
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegQueryValueExA(key, "none", nullptr, nullptr, nullptr, &size), LONG(ERROR_FILE_NOT_FOUND));

    char name[16];
    DWORD nameSize = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, nullptr, nullptr), LONG(ERROR_SUCCESS));
    EXPECT_STREQ(name, "s");
    nameSize = sizeof name;
    // The key holds one value, so index 1 is past the end.
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr), LONG(ERROR_NO_MORE_ITEMS));

    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\X"), LONG(ERROR_SUCCESS));
    // The handle stays valid after its key was deleted by path. Writes through it report
    // ERROR_KEY_DELETED until it is closed, and a second close is rejected.
    EXPECT_EQ(RegSetValueExA(key, "s", 0, REG_SZ, nullptr, 0), LONG(ERROR_KEY_DELETED));
    EXPECT_EQ(RegCloseKey(key), LONG(ERROR_SUCCESS));
    EXPECT_EQ(RegCloseKey(key), LONG(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, KEY_READ, &key), LONG(ERROR_FILE_NOT_FOUND));
}

TEST_F(PlatformTest, AProcessKilledWhileWritingLeavesALoadableFile) {
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    pid_t child = fork();
    // The child writes 1000 values. After the 101st (i == 100) it sends one byte through the pipe
    // so the parent knows when to kill it. A failed pipe write ends the child with status 1.
    if (child == 0) {
        close(progress[0]);
        TRegistry reg;
        reg.OpenKey(PackKey, true);
        for (int i = 0; i < 1000; ++i) {
            reg.WriteString("v" + IntToStr(i), String(i % 50, 'x'));
            if (i == 100 && write(progress[1], "!", 1) != 1) _exit(1);
        }
        _exit(0);
    }
    close(progress[1]);
    char signal;
    // Blocks until v0..v100 have been written, which is why at least 101 values must be on disk.
    ASSERT_EQ(read(progress[0], &signal, 1), 1);
    kill(child, SIGKILL);
    // Reaps the killed child so no write is still in progress when the file is read.
    waitpid(child, nullptr, 0);
    close(progress[0]);

    TRegHive disk(PrefixDir() + "/user.reg", "HKEY_CURRENT_USER");
    TRegNode* key = FromDisk(disk, PackKey);
    ASSERT_NE(key, nullptr);
    size_t count = key->Values().size();
    EXPECT_GE(count, 101u);
    // The names must run v0, v1, … up to count-1 with no gaps. The file must hold a prefix of the
    // writes, not a random subset.
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(key->Values()[i].Name, "v" + IntToStr(int64_t(i))) << "writes land in order";
    EXPECT_NE(FromDisk(disk, ShellFoldersKey), nullptr) << "the rest of the hive is intact";
}

TEST_F(PlatformTest, TwoProcessesWritingKeepBothSetsOfValues) {
    TRegistry(KEY_READ).KeyExists("Software");  // make the prefix before the writers start
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            TRegistry reg;
            reg.OpenKey(PackKey, true);
            // Writer 0 writes a0..a49 and writer 1 writes b0..b49. The names never clash, so the
            // 100 values expected afterwards show that neither writer's save dropped the other's
            // values.
            for (int i = 0; i < 50; ++i) reg.WriteInteger(String(w ? "b" : "a") + IntToStr(i), i);
            _exit(0);
        }
    }
    for (pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(PackKey, false));
    TStringList names;
    reg.GetValueNames(&names);
    EXPECT_EQ(names.Count(), 100);
    EXPECT_EQ(reg.ReadInteger("a49"), 49);
    EXPECT_EQ(reg.ReadInteger("b49"), 49);
}

TEST_F(PlatformTest, ChangesOfAnotherProcessAreSeen) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(PackKey, true));
    // The parent opens the key before the child writes. The read afterwards must still see the
    // child's value, so an open key is expected to reflect later changes from another process.
    EXPECT_FALSE(reg.ValueExists("fromChild"));
    pid_t child = fork();
    if (child == 0) {
        TRegistry other;
        other.OpenKey(PackKey, false);
        other.WriteString("fromChild", "yes");
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    EXPECT_EQ(reg.ReadString("fromChild"), "yes");
}

TEST_F(PlatformTest, ImportAndExportRegFiles) {
    // The text mixes the full HKEY_CURRENT_USER name with the short HKLM form. It also uses
    // doubled backslashes inside quoted data and @ for a key's default value.
    std::vector<String> errors = RegImportText(
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tarnix\\KAPack]\r\n\"dir\"=\"C:\\\\KA\\\\\"\r\n"
        "[HKLM\\Software\\Vendor\\Tool\\4.0]\r\n\"Tool 4\"=\"C:\\\\Tool4\\\\Bin\\\\tool32.exe\"\r\n"
        "[HKEY_CLASSES_ROOT\\.txt]\r\n@=\"txtfile\"\r\n");
    EXPECT_TRUE(errors.empty());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(PackKey, false));
    EXPECT_EQ(reg.ReadString("dir"), "C:\\KA\\");
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    // ".TXT" opens the key imported as ".txt", again ignoring case.
    ASSERT_TRUE(reg.OpenKey(".TXT", false));
    EXPECT_EQ(reg.ReadString(""), "txtfile");

    // The path is given in lower case, but the export writes the stored spelling. It emits each
    // key of the subtree parents first, including Vendor and Tool, which hold no values. Each
    // section is followed by an empty line.
    String exported = RegExportText(HKEY_LOCAL_MACHINE, "software\\vendor");
    EXPECT_EQ(exported,
              "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Vendor]\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Tool]\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Tool\\4.0]\r\n\"Tool 4\"=\"C:\\\\Tool4\\\\Bin\\\\tool32.exe\"\r\n\r\n");
    // Exporting a key that does not exist raises instead of returning an empty file.
    EXPECT_THROW(RegExportText(HKEY_CURRENT_USER, "Software\\Nothing"), ERegistryException);

    // LF-only line ends are also accepted. The unknown root yields a single error, and the valid
    // Software\Y section after it is not applied either.
    errors = RegImportText("REGEDIT4\n[HKEY_NOWHERE\\X]\n\"a\"=\"1\"\n[HKEY_CURRENT_USER\\Software\\Y]\n");
    EXPECT_EQ(errors.size(), 1u);
    reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_FALSE(reg.KeyExists("\\Software\\Y")) << "a file with errors changes nothing";
}

TEST_F(PlatformTest, ADamagedHiveKeepsEveryByteAndRefusesWrites) {
    const String file = PrefixDir() + "/user.reg";
    struct TCase {
        String Text;
        const char* Error;  // what the hive reports, after the file's name
        bool Readable;      // whether "kept"="1" of the good part is seen (also below a damaged first line)
    } cases[] = {
        {"REGEDIT 4\r\n[HKEY_CURRENT_USER\\Good]\r\n\"kept\"=\"1\"\r\n",
         "line 1: not a registry file: the first line is neither REGEDIT4 nor a version 5.00 header", true},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\Good]\r\n\"kept\"=\"1\"\r\n\"torn\"=hex:zz\r\n",
         "line 4: unreadable value data", true},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\Good]\r\n\"kept\"=\"1\"\r\n[HKEY_LOCAL_MACHINE\\Elsewhere]\r\n",
         "line 4: a key outside HKEY_CURRENT_USER", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Error);
        // Replaces user.reg with the damaged text before each case. The hive then reports its
        // damage prefixed by the file name, both through Hive and through RegHiveDamage.
        WriteFile(file, c.Text);
        EXPECT_EQ(Hive(THiveKind::User).Damage(), file + ": " + c.Error);
        EXPECT_EQ(RegHiveDamage(), file + ": " + c.Error);
        TRegistry reg;
        // Every case keeps the good part readable, including the one whose header line is damaged.
        EXPECT_EQ(reg.KeyExists("Good"), c.Readable);
        if (c.Readable) {
            TRegistry good;
            ASSERT_TRUE(good.OpenKeyReadOnly("Good"));
            EXPECT_EQ(good.ReadString("kept"), "1");
        }

        // Opening the root still works on a damaged hive. Each kind of change is refused:
        // TRegistry writes carry the damage text, RegDeleteTreeA returns ERROR_BADDB, and the
        // import returns the damage text as its only error.
        ASSERT_TRUE(reg.OpenKey("\\", false));
        EXPECT_EQ(MessageOf([&] { reg.WriteString("new", "x"); }), "Failed to set data for 'new': " + file + ": " + c.Error);
        EXPECT_FALSE(reg.OpenKey("\\Other", true));
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegDeleteTreeA(key, nullptr), LONG(ERROR_BADDB));
        RegCloseKey(key);
        EXPECT_EQ(RegImportText("REGEDIT4\n[HKEY_CURRENT_USER\\X]\n"), std::vector<String>{file + ": " + c.Error});
        // Even writing the defaults must leave the damaged file unchanged byte for byte.
        WriteRegistryDefaults();
        EXPECT_EQ(ReadFile(file), c.Text) << "the file is never written over";
    }
}

TEST_F(PlatformTest, RepairKeepsTheDamagedFileAndRebuildsFromWhatReads) {
    const String file = PrefixDir() + "/user.reg";
    const String damaged = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Good]\r\n\"kept\"=\"1\"\r\nnot a value\r\n\"also\"=dword:2\r\n";
    WriteFile(file, damaged);
    String kept;
    // Repair copies the damaged text to file + ".damaged", reports that name through kept, and
    // clears the damage.
    ASSERT_EQ(Hive(THiveKind::User).Repair(kept), ERROR_SUCCESS);
    EXPECT_EQ(kept, file + ".damaged");
    EXPECT_EQ(ReadFile(kept), damaged);
    EXPECT_EQ(RegHiveDamage(), "");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Good", false));
    EXPECT_EQ(reg.ReadString("kept"), "1");
    // The value after the unreadable line is kept. The rebuild skips only that line rather than
    // stopping at it.
    EXPECT_EQ(reg.ReadInteger("also"), 2);
    reg.WriteString("new", "x");  // writable again
    // Writes after the repair go to the rebuilt user.reg; the kept copy is left as it was.
    EXPECT_EQ(ReadFile(kept), damaged);

    WriteFile(file, "junk");  // a second repair keeps the first one's file too
    ASSERT_EQ(Hive(THiveKind::User).Repair(kept), ERROR_SUCCESS);
    // ".damaged" is already taken, so this repair uses ".damaged-2" and the first copy survives.
    EXPECT_EQ(kept, file + ".damaged-2");
    EXPECT_EQ(ReadFile(file + ".damaged"), damaged);
    ASSERT_EQ(Hive(THiveKind::User).Repair(kept), ERROR_SUCCESS);
    // A repair of a sound hive succeeds without keeping a copy, so the name comes back empty.
    EXPECT_EQ(kept, "") << "a sound hive has nothing to repair";
}

TEST_F(PlatformTest, NamesTheRegistryCannotHoldAreRefused) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Names", true));
    const String withNul("a\0b", 3);
    // A name with an embedded NUL is refused as a whole, both as a value and as a key. Nothing is
    // stored under the part before the NUL.
    EXPECT_NE(MessageOf([&] { reg.WriteString(withNul, "x"); }), "no error");
    EXPECT_FALSE(reg.ValueExists("a")) << "the name is not cut short at its NUL";
    EXPECT_FALSE(reg.OpenKey(withNul, true));
    EXPECT_FALSE(reg.KeyExists("a"));
    // Value names are refused at 16384 characters and accepted at 16383. Key names are refused at
    // 256 and accepted at 255.
    EXPECT_NE(MessageOf([&] { reg.WriteString(String(16384, 'v'), "x"); }), "no error");
    reg.WriteString(String(16383, 'v'), "x");
    EXPECT_FALSE(reg.OpenKey(String(256, 'k'), true));
    EXPECT_TRUE(reg.OpenKey(String(255, 'k'), true));

    String deep;
    // Appends 510 "\d" segments, each one key level below Software\Names.
    for (int i = 0; i < 510; ++i) deep += "\\d";
    EXPECT_TRUE(reg.OpenKey(deep, true)) << "512 levels: Software\\Names and 510 below";
    // One level past those 512 is refused.
    EXPECT_FALSE(reg.OpenKey("\\Software\\Names" + deep + "\\one-more", true));
}

TEST_F(PlatformTest, RepairOfADamagedFirstLineKeepsEveryValueBelowIt) {
    const String file = PrefixDir() + "/user.reg";
    // The header line holds a control byte and is not a valid header. Repair still rebuilds both
    // keys that follow it.
    WriteFile(file, "REGEDIT\x01 torn\r\n[HKEY_CURRENT_USER\\Good]\r\n\"kept\"=\"1\"\r\n[HKEY_CURRENT_USER\\Also]\r\n\"n\"=dword:2\r\n");
    String kept;
    ASSERT_EQ(Hive(THiveKind::User).Repair(kept), ERROR_SUCCESS);
    EXPECT_EQ(RegHiveDamage(), "");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("Good"));
    EXPECT_EQ(reg.ReadString("kept"), "1");
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Also"));
    EXPECT_EQ(reg.ReadInteger("n"), 2);
}
