// kaprefix: creates a prefix, shows its folders, maps paths, edits the registry, imports and exports .reg
// files, lists the installed programs and starts their uninstallers, and opens files as the shell does.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include "platform/CommandLine.h"
#include "platform/FileSys.h"
#include "platform/InstallJournal.h"
#include "platform/Library.h"
#include "platform/Process.h"
#include "platform/RegHive.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/ShellLink.h"

namespace {

using Args = std::vector<String>;

// Printed only for --help or -h. The argument counts it describes are enforced separately by the
// MinArgs and MaxArgs of the Commands table, so a change to one of them needs the same change in
// the other.
const char* const Usage =
    "Usage: kaprefix [--prefix DIR] COMMAND [ARGUMENTS]\n"
    "The prefix is DIR, else $KA_PREFIX, else ~/.local/share/kapack/prefix. A DIR given here must exist,\n"
    "except for init and ide install, which make it; the default one is made when first used.\n"
    "\n"
    "  init                         create the prefix and print its folder\n"
    "  folders                      the Windows and special folders with their host folders\n"
    "  path WINDOWS-PATH...         the host path of each Windows path\n"
    "  winpath HOST-PATH...         the Windows path of each host path\n"
    "  query KEY [VALUE]            a key with its subkeys, or one value, in .reg form\n"
    "  set KEY VALUE TYPE DATA      TYPE is sz, expand_sz, dword (decimal or 0x hex) or binary (hex bytes)\n"
    "  delete KEY [VALUE]           a value, or a key with everything below it\n"
    "  import FILE                  apply a .reg file (- reads standard input)\n"
    "  export FILE [KEY]            write a key, or both hives, as a .reg file (- writes standard output)\n"
    "  repair                       rebuild a damaged hive from what reads of it; the damaged file is kept\n"
    "                               beside it as system.reg.damaged or user.reg.damaged\n"
    "  recover                      take back an installation that ended midway (a crash)\n"
    "  ide install [--without-update 1|2]\n"
    "                               give the prefix the IDE the setup serves: its registry keys, its Help\n"
    "                               folder and its command-line compiler dcc32 on the prefix's PATH;\n"
    "                               --without-update leaves that update pack (and the later one) out\n"
    "  ide remove                   take the IDE away again\n"
    "  programs                     the installed programs: name, a tab, the uninstaller's command line\n"
    "  programs --remove NAME       start the uninstaller of that program and wait for it; its status is ours\n"
    "  open PATH                    open a file as the shell does; a .lnk shortcut starts its target with\n"
    "                               its arguments in its working folder\n"
    "\n"
    "KEY is a full key name: HKEY_CURRENT_USER\\Software\\X or HKCU\\Software\\X (also HKLM, HKCR).\n"
    "VALUE \"\" or @ names the default value.\n";

// A failure the user should read about; the tool ends with status 1.
struct TToolError {
    // main prints it through ReportError. It is a plain string, unlike the Exception-derived
    // errors, whose text comes from Message().
    String Message;
};

// SubKey is empty when the name is a bare root such as HKCU. Delete refuses such a name, while
// Export uses an empty SubKey to mean a whole hive.
struct TKeyName {
    HKEY Root;
    String SubKey;
};

// Any name that ParseRootedKeyName rejects becomes a TToolError, so callers never receive a
// half-filled key.
TKeyName ParseKey(const String& name) {
    TKeyName key{};
    if (!ParseRootedKeyName(name, key.Root, key.SubKey)) throw TToolError{"not a key name: " + name};
    return key;
}

// Both spellings of the default value in Usage reach the registry calls as the empty name: "@"
// maps to it here, and an empty argument already is it.
String ValueName(const String& name) { return name == "@" ? String() : name; }

// ERROR_BADDB is singled out because it marks a damaged hive. The message then carries
// RegHiveDamage's description and points to the repair command. Any other non-success code is
// reported with its number.
void Check(LONG result, const String& what) {
    if (result == LONG(ERROR_BADDB)) throw TToolError{what + ": " + RegHiveDamage() + " (kaprefix repair rebuilds it)"};
    if (result != LONG(ERROR_SUCCESS)) throw TToolError{what + " (error " + IntToStr(result) + ")"};
}

// Reads everything as bytes, with no newline translation, so the CRLF lines of a .reg file reach
// RegImportText unchanged. A real file name is passed through HostPath first, while "-" reads
// standard input to its end.
String ReadInput(const String& file) {
    std::stringstream text;
    if (file == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(HostPath(file), std::ios::binary);
        if (!in) throw TToolError{"cannot read " + file};
        text << in.rdbuf();
    }
    return text.str();
}

// Opening a real file truncates it. A failed write is noticed only through the stream state after
// the whole text has been written. "-" goes to standard output without that check.
void WriteOutput(const String& file, const String& text) {
    if (file == "-") {
        std::cout << text;
        return;
    }
    std::ofstream out(HostPath(file), std::ios::binary);
    if (!(out << text)) throw TToolError{"cannot write " + file};
}

// Separators are dropped before the digits are paired. For example, "01,ff", "01 ff" and "0 1,f f"
// each give the two bytes 0x01 and 0xFF. Empty text gives no bytes. Any other character, or an odd
// count of digits, is refused.
String Hex(const String& text) {
    String bytes, digits;
    for (char c : text)
        if (std::isxdigit((unsigned char)c)) digits += c;
        else if (c != ',' && c != ' ') throw TToolError{"not hex bytes: " + text};
    if (digits.size() % 2) throw TToolError{"odd number of hex digits: " + text};
    for (size_t i = 0; i < digits.size(); i += 2) bytes += char(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

TRegValue ParseValue(const String& name, const String& type, const String& data) {
    // Name goes through ValueName, so "@" already means the default value here.
    TRegValue value{ValueName(name), REG_NONE, ""};
    if (type == "sz" || type == "expand_sz") {
        value.Type = type == "sz" ? REG_SZ : REG_EXPAND_SZ;
        // The terminating NUL is stored with the string. Query pops it off again before printing,
        // so the two stay symmetric.
        value.Data = data + '\0';
    } else if (type == "dword") {
        long long parsed = 0;
        size_t end = 0;
        try {
            // Base 0 follows the C prefixes: "0x10" is 16, "010" is octal 8 and "10" is decimal
            // 10.
            parsed = std::stoll(data, &end, 0);
        } catch (const std::exception&) {
            // Both invalid_argument and out_of_range end here. end = 0 lets the single check below
            // report them as "not a number".
            end = 0;
        }
        // Trailing text is refused as well. In "12abc", stoll stops with end = 2, which is not the
        // size 5.
        if (end == 0 || end != data.size()) throw TToolError{"not a number: " + data};
        // Negative numbers are stored as their two's complement, as TRegistry::WriteInteger stores them.
        if (parsed < INT32_MIN || parsed > int64_t(UINT32_MAX)) throw TToolError{"does not fit 32 bits: " + data};
        // Any value from -2147483648 to 4294967295 passes the range check. A negative value wraps
        // here: -1 becomes 0xFFFFFFFF.
        uint32_t n = uint32_t(parsed);
        value.Type = REG_DWORD;
        // Little-endian, low byte first: 0x12345678 is stored as the bytes 78 56 34 12.
        for (int i = 0; i < 4; ++i) value.Data += char(n >> (8 * i));
    } else if (type == "binary") {
        value.Type = REG_BINARY;
        value.Data = Hex(data);
    } else {
        throw TToolError{"unknown value type: " + type};
    }
    return value;
}

// ---- the commands ----------------------------------------------------------------------------

void Init(const Args&) {
    // The hive check comes after the prefix exists. A damaged hive therefore fails the command
    // with status 1 even though the folder is there, and the folder is not printed.
    String prefix = EnsurePrefix();
    if (String damage = RegHiveDamage(); !damage.empty()) throw TToolError{damage + " (kaprefix repair rebuilds it)"};
    std::cout << prefix << "\n";
}

// Only hives that report damage are repaired. A repair failure on the machine hive throws before
// the user hive is looked at. kept receives the name the damaged file was moved to.
void Repair(const Args&) {
    bool any = false;
    for (THiveKind kind : {THiveKind::Machine, THiveKind::User}) {
        TRegHive& hive = Hive(kind);
        String damage = hive.Damage(), kept;
        if (damage.empty()) continue;
        Check(hive.Repair(kept), "cannot repair " + hive.FileName());
        std::cout << damage << "\n  rebuilt from what reads; the damaged file is kept as " << kept << "\n";
        any = true;
    }
    if (!any) std::cout << "the registry is sound\n";
}

void Recover(const Args&) {
    // Only the setup journal is rolled back here. An unfinished uninstall is merely reported,
    // because finishing it is left to the uninstaller itself.
    bool taken = RecoverInstallJournal(SetupJournalFile());
    std::cout << (taken ? "an installation that did not finish was taken back\n" : "no installation to take back\n");
    if (access(UninstallJournalFile().c_str(), F_OK) == 0)
        std::cout << "an uninstall did not finish: run the uninstaller again, it finishes it\n";
}

void Folders(const Args&) {
    // Each row shows the Windows path, padded to columns, and then its host path through HostPath.
    // The shell folders take the value stored in the "Shell Folders" section when one exists,
    // otherwise the default that DefaultShellFolders pairs with the name.
    EnsurePrefix();
    auto show = [](const String& name, const String& windows) {
        std::printf("%-12s %-40s %s\n", name.c_str(), windows.c_str(), HostPath(windows).c_str());
    };
    show("Windows", WindowsDir);
    show("System", SystemDir);
    show("Temp", TempDir);
    TRegIniFile ini("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", KEY_READ);
    for (const auto& folder : DefaultShellFolders())
        show(folder.first, ini.ReadString("Shell Folders", folder.first, folder.second));
}

void Path(const Args& args) {
    // One output line per argument, in argument order.
    for (const String& path : args) std::cout << HostPath(path) << "\n";
}

void WinPath(const Args& args) {
    for (const String& path : args) std::cout << WindowsPath(path) << "\n";
}

// With one argument, the key and everything below it are printed as .reg text. With two, a single
// value is printed in the same value syntax.
void Query(const Args& args) {
    TKeyName key = ParseKey(args[0]);
    if (args.size() == 1) {
        try {
            std::cout << RegExportText(key.Root, key.SubKey);
        } catch (const ERegistryException& e) {
            throw TToolError{e.Message()};
        }
        return;
    }
    HKEY handle = nullptr;
    Check(RegOpenKeyExA(key.Root, key.SubKey.c_str(), 0, KEY_READ, &handle), "no key " + args[0]);
    TRegValue value{ValueName(args[1]), REG_NONE, ""};
    DWORD size = 0;
    // This first call passes a null buffer only to learn the type and the byte size. The second
    // call reads into a buffer of exactly that size.
    LONG r = RegQueryValueExA(handle, value.Name.c_str(), nullptr, &value.Type, nullptr, &size);
    if (r == LONG(ERROR_SUCCESS)) {
        value.Data.resize(size);
        r = RegQueryValueExA(handle, value.Name.c_str(), nullptr, &value.Type, reinterpret_cast<BYTE*>(value.Data.data()), &size);
    }
    // The handle is closed before Check can throw, so a failed query does not leave it open.
    RegCloseKey(handle);
    Check(r, "no value " + args[1]);
    // Undoes the terminator that ParseValue adds. For example, "hello" is stored as 6 bytes and
    // printed from 5.
    if ((value.Type == REG_SZ || value.Type == REG_EXPAND_SZ) && !value.Data.empty()) value.Data.pop_back();
    std::cout << FormatRegValue(value) << "\n";
}

void Set(const Args& args) {
    TKeyName key = ParseKey(args[0]);
    // The value is parsed before the key is opened, so a bad type or bad data fails without
    // creating any key.
    TRegValue value = ParseValue(args[1], args[2], args[3]);
    HKEY handle = nullptr;
    // RegCreateKeyExA also opens a key that already exists, and it creates each missing key along
    // the path.
    Check(RegCreateKeyExA(key.Root, key.SubKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
          "cannot create " + args[0]);
    LONG r = RegSetValueExA(handle, value.Name.c_str(), 0, value.Type, reinterpret_cast<const BYTE*>(value.Data.data()),
                            DWORD(value.Data.size()));
    // Closed before Check, as in Query, so a failed write does not leave the handle open.
    RegCloseKey(handle);
    Check(r, "cannot set " + args[1]);
}

void Delete(const Args& args) {
    TKeyName key = ParseKey(args[0]);
    if (args.size() == 1) {
        // An empty SubKey, meaning a bare root, yields no path parts, and a root is refused
        // instead of emptied.
        if (SplitKeyPath(key.SubKey).empty()) throw TToolError{"a root key cannot be deleted"};
        Check(RegDeleteTreeA(key.Root, key.SubKey.c_str()), "cannot delete " + args[0]);
        return;
    }
    HKEY handle = nullptr;
    // Unlike Set, this opens without creating, so a missing key fails with "no key" rather than
    // being created just to delete a value.
    Check(RegOpenKeyExA(key.Root, key.SubKey.c_str(), 0, KEY_ALL_ACCESS, &handle), "no key " + args[0]);
    LONG r = RegDeleteValueA(handle, ValueName(args[1]).c_str());
    RegCloseKey(handle);
    Check(r, "cannot delete " + args[1]);
}

void Import(const Args& args) {
    // Any error at all fails the whole command. The message lists each line that RegImportText
    // returned, one per line.
    std::vector<String> errors = RegImportText(ReadInput(args[0]));
    if (errors.empty()) return;
    String message = args[0] + " was not imported:";
    for (const String& e : errors) message += "\n  " + e;
    throw TToolError{message};
}

void Export(const Args& args) {
    try {
        // Two arguments name one key. With only the file name, both hives are written into a
        // single file.
        if (args.size() == 2) {
            TKeyName key = ParseKey(args[1]);
            WriteOutput(args[0], RegExportText(key.Root, key.SubKey));
            return;
        }
        String machine = RegExportText(HKEY_LOCAL_MACHINE, ""), user = RegExportText(HKEY_CURRENT_USER, "");
        const String header = "REGEDIT4\r\n\r\n";
        // The user export loses its first header.size() characters. This relies on each
        // RegExportText text beginning with exactly this CRLF header, so that the output has one
        // header.
        WriteOutput(args[0], machine + user.substr(header.size()));
    } catch (const ERegistryException& e) {
        throw TToolError{e.Message()};
    }
}

// ---- the IDE profile -------------------------------------------------------------------------

const char* const IdeRoot = "C:\\Program Files\\Borland\\Delphi4";
// The same path is used under both roots: the current user's Library settings and the machine's
// install values. IdeRemove deletes it under both.
const char* const IdeKey = "Software\\Borland\\Delphi\\4.0";

// Both the dcc32 link and the PATH entry use this folder.
String IdeBin() { return String(IdeRoot) + "\\Bin"; }

// The help configuration files the setup extends: the help system's link and index lines.
const std::vector<std::pair<const char*, const char*>> IdeHelpFiles{
    {"delphi4.cfg", ":Base delphi4.hlp\r\n:Title Delphi 4 Help\r\n:Index Delphi Reference=delphi4.hlp\r\n:Link vcl4.hlp\r\n"},
    {"delphi4.cnt", ":Base delphi4.hlp>main\r\n:Title Delphi 4 Help\r\n:Include delphi4.ohc\r\n"},
    {"delphi4.ohi", ":Index Delphi Reference=delphi4.hlp\r\n"},
};

// Empty entries are dropped: "a;;b;" gives {"a","b"}, and an empty value gives none. The loop runs
// to i == size so that the piece after the last ";" is kept, and the min turns find's npos into
// the end of the string.
std::vector<String> SplitPath(const String& value) {
    std::vector<String> dirs;
    for (size_t i = 0; i <= value.size();) {
        size_t j = std::min(value.find(';', i), value.size());
        if (j > i) dirs.push_back(value.substr(i, j - i));
        i = j + 1;
    }
    return dirs;
}

// The inverse of SplitPath with no trailing ";". An empty list gives an empty string.
String JoinPath(const std::vector<String>& dirs) {
    String value;
    for (const String& d : dirs) value += (value.empty() ? "" : ";") + d;
    return value;
}

// Adds the IDE's Bin folder to the prefix's own PATH, or takes it out.
void ChangePrefixPath(bool add) {
    // The environment key is opened under HKEY_LOCAL_MACHINE and created if it is missing.
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey(EnvironmentKey, true)) throw TToolError{"cannot open the environment key"};
    std::vector<String> dirs = SplitPath(reg.ValueExists("Path") ? reg.ReadString("Path") : String());
    // Every entry that matches IdeBin, ignoring case, is removed before the optional append.
    // Repeated installs therefore leave exactly one entry, at the end, and a removal leaves none.
    // Empty entries disappear as a side effect of SplitPath.
    dirs.erase(std::remove_if(dirs.begin(), dirs.end(), [](const String& d) { return SameText(d, IdeBin()); }), dirs.end());
    if (add) dirs.push_back(IdeBin());
    // Written as an expandable string even when Path did not exist before.
    reg.WriteExpandString("Path", JoinPath(dirs));
}

void IdeInstall(const Args& args) {
    int without = 0;
    TArgs options(args);
    String update;
    // Each pass must consume one --without-update VALUE. Anything else goes to Reject. When the
    // option is given twice, the last value counts.
    while (!options.AtEnd()) {
        if (!options.Value("--without-update", update)) options.Reject();
        if (update != "1" && update != "2") throw EUsageError("--without-update takes 1 or 2, not " + update);
        without = std::stoi(update);
    }
    EnsurePrefix();
    // The compiler must be an executable next to kaprefix. This is checked before any IDE folder
    // is made.
    String compiler = ProgramFolder() + "dcc32";
    if (access(compiler.c_str(), X_OK) != 0) throw TToolError{"dcc32 is not beside kaprefix (" + compiler + ")"};
    for (const char* dir : {"\\Bin", "\\Help", "\\Lib"})
        if (!ForceDirectories(String(IdeRoot) + dir)) throw TToolError{String("cannot create ") + IdeRoot + dir};
    // A link, not a copy: the compiler keeps finding the libraries it was built with.
    String bin = HostPath(IdeBin()) + "/dcc32";
    // symlink fails when the name already exists, so any old link or file goes first. When nothing
    // is there, the unlink error is ignored.
    unlink(bin.c_str());
    if (symlink(compiler.c_str(), bin.c_str()) != 0) throw TToolError{"cannot write " + bin};
    for (const auto& [name, text] : IdeHelpFiles) {
        String file = HostPath(String(IdeRoot) + "\\Help\\" + name);
        // Only missing help files are written, so a file that already exists keeps its content.
        if (!FileExists(file)) WriteOutput(file, text);
    }

    TRegistry user;
    if (!user.OpenKey(String(IdeKey) + "\\Library", true)) throw TToolError{"cannot write the IDE's keys"};
    // A Search Path that is already set is kept, and only a missing one gets the Lib folder.
    if (!user.ValueExists("Search Path")) user.WriteString("Search Path", String(IdeRoot) + "\\Lib");
    user.CloseKey();
    user.CreateKey(String(IdeKey) + "\\Known Packages");
    TRegistry machine;
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!machine.OpenKey(IdeKey, true)) throw TToolError{"cannot write the IDE's keys"};
    machine.WriteString("RootDir", IdeRoot);
    machine.WriteString("Delphi 4", IdeBin() + "\\delphi32.exe");
    // without = 0 writes both update values. without = 2 writes update 1 and deletes update 2.
    // without = 1 deletes both.
    for (int update = 1; update <= 2; ++update) {
        String name = "Update #" + IntToStr(update) + " Installed";
        if (without && update >= without) machine.DeleteValue(name);
        else machine.WriteString(name, "TRUE");
    }
    ChangePrefixPath(true);
    std::cout << "IDE installed in " << IdeRoot << "\n";
}

void IdeRemove(const Args&) {
    // PATH is cleaned first. The registry deletes below ignore their results, so removing an IDE
    // that is absent still succeeds.
    EnsurePrefix();
    ChangePrefixPath(false);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        RegDeleteTreeA(root, IdeKey);
        TRegistry reg;
        reg.SetRootKey(root);
        // The maker's keys go too once nothing else of theirs is left.
        for (const char* parent : {"Software\\Borland\\Delphi", "Software\\Borland"}) {
            if (!reg.OpenKey(parent, false)) break;
            TStringList values;
            reg.GetValueNames(&values);
            bool empty = !reg.HasSubKeys() && values.Count() == 0;
            reg.CloseKey();
            if (empty) reg.DeleteKey(parent);
        }
    }
    // remove_all takes links away without following them: the link to the compiler goes, the compiler stays.
    String root = HostPath(IdeRoot);
    std::error_code ignored;
    // Errors are ignored, so a missing or partly removed folder does not fail the command.
    std::filesystem::remove_all(root, ignored);
    // rmdir only succeeds on an empty folder. One that still holds other things stays.
    rmdir(HostPath("C:\\Program Files\\Borland").c_str());
    std::cout << "IDE removed\n";
}

void Ide(const Args& args) {
    // args[0] exists because the ide entry in Commands needs at least one argument. remove accepts
    // nothing after it.
    Args rest(args.begin() + 1, args.end());
    if (args[0] == "install") IdeInstall(rest);
    else if (args[0] == "remove" && rest.empty()) IdeRemove(rest);
    else throw EUsageError("ide takes install or remove");
}

// ---- the installed programs -----------------------------------------------------------------

// Where the system lists the installed programs, one subkey each, of HKEY_LOCAL_MACHINE.
const char* const UninstallKeyName = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The entries of the system's list of installed programs: (key name, display name, command line).
struct TProgramEntry {
    // Key is the subkey name. Name falls back to Key when there is no DisplayName. Command is
    // empty when there is no string UninstallString.
    String Key, Name, Command;
};

std::vector<TProgramEntry> ProgramEntries() {
    std::vector<TProgramEntry> entries;
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // A missing Uninstall key gives an empty list rather than an error. A subkey that cannot be
    // opened is skipped.
    if (!reg.OpenKeyReadOnly(UninstallKeyName)) return entries;
    TStringList keys;
    reg.GetKeyNames(&keys);
    for (int i = 0; i < keys.Count(); ++i) {
        TRegistry entry(KEY_READ);
        entry.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!entry.OpenKeyReadOnly(String(UninstallKeyName) + "\\" + keys[i])) continue;
        // A value that is absent, or not of string type, counts as empty text instead of raising a
        // read error.
        auto text = [&](const char* name) { return entry.GetDataType(name) == rdString ? entry.ReadString(name) : String(); };
        String name = text("DisplayName");
        entries.push_back({keys[i], name.empty() ? keys[i] : name, text("UninstallString")});
    }
    return entries;
}

bool HasProgramExtension(const String& name) {
    // The extension is compared in lower case, so "SETUP.EXE" counts as a program.
    String ext = LowerCase(ExtractFileExt(name));
    return ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".cmd";
}

// The program of a command line as the system finds it, but never by guessing. A quoted program name
// is taken as it stands. An unquoted one may hold blanks (the uninstall entry adds no quotes): where a
// cut of the line at a blank ends in a program's extension, the program is the longest such cut that
// names an existing file, and when none does there is no program, so that a "C:\Program" put in the
// way is never what runs. The rest are the arguments.
TLaunch ResolveCommandLine(const String& commandLine) {
    String line = Trim(commandLine);
    if (line.empty()) throw TToolError{"the command line is empty"};
    if (line[0] != '"') {
        bool named = false;
        for (size_t cut = line.size(); cut != String::npos && cut > 0; cut = line.rfind(' ', cut - 1)) {
            String candidate = line.substr(0, cut);
            if (!HasProgramExtension(candidate)) continue;
            named = true;
            String program = FindProgram(candidate);
            if (program.empty()) continue;
            std::vector<String> args{candidate};
            // The rest of the line after the cut, still starting with its blank, is split into the
            // arguments. The argument list keeps the name as written, while the program is the
            // path FindProgram found.
            for (String& a : SplitArguments(line.substr(cut))) args.push_back(std::move(a));
            return {program, args, "", SW_SHOWNORMAL};
        }
        // At least one cut named a program but none existed. Falling through to the split below
        // would try the first word instead, so this case fails here.
        if (named) throw TToolError{"no program in " + line};
    }
    // Quoted lines, and lines where no cut ends in a program extension, are split normally, so the
    // first word or the quoted name is the program.
    std::vector<String> args = SplitCommandLine(line);
    String program = FindProgram(args[0]);
    if (program.empty()) throw TToolError{"no program " + args[0]};
    return {program, args, "", SW_SHOWNORMAL};
}

// Whether a program started from here can show windows: the same choice the programs make of their backend.
bool WindowsCanOpen() {
    const char* backend = std::getenv("KA_BACKEND");
    // A non-empty KA_BACKEND decides alone: every value but "headless" counts as able to show
    // windows. Otherwise a display is assumed whenever either variable is set.
    if (backend && *backend) return String(backend) != "headless";
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void Programs(const Args& args) {
    EnsurePrefix();
    if (args.empty()) {
        for (const TProgramEntry& e : ProgramEntries()) std::cout << e.Name << "\t" << e.Command << "\n";
        return;
    }
    String name;
    // The 9 is the length of "--remove=", so the name is whatever follows the "=".
    if (args.size() == 1 && args[0].rfind("--remove=", 0) == 0)
        name = args[0].substr(9);
    else if (args.size() == 2 && args[0] == "--remove")
        name = args[1];
    else
        throw EUsageError("programs takes no arguments or --remove NAME");
    const std::vector<TProgramEntry> entries = ProgramEntries();
    // Both the display name and the key name are compared ignoring case. The first match in
    // ProgramEntries' order wins.
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const TProgramEntry& e) { return SameText(e.Name, name) || SameText(e.Key, name); });
    if (entry == entries.end()) throw TToolError{"no installed program " + name};
    // The command line is resolved before the display check, so an unusable command fails before
    // anything is announced or started.
    TLaunch launch = ResolveCommandLine(entry->Command);
    if (!WindowsCanOpen()) {
        // An uninstaller that shows windows where none can open would wait for an answer that never comes.
        std::cout << "kaprefix: no display: running the uninstaller of " << entry->Name << " unattended\n" << std::flush;
        launch.Arguments.push_back("--unattended");
        launch.ShowCmd = SW_HIDE;  // our own programs start headless when hidden
    }
    TProcessId process = StartProgram(launch);
    if (!process) throw TToolError{"cannot start " + entry->Command};
    int status = 0;
    // The uninstaller's end is awaited before returning. Any wait result other than a normal exit
    // is reported as a lost uninstaller.
    if (WaitForProgram(process, -1, status) != TWaitResult::Exited) throw TToolError{"lost the uninstaller of " + name};
    // A non-zero exit status becomes this tool's failure.
    if (status != 0) throw TToolError{"the uninstaller of " + name + " ended with status " + IntToStr(status)};
}

// ---- opening files ---------------------------------------------------------------------------

void Open(const Args& args) {
    EnsurePrefix();
    String target = args[0], parameters, directory;
    TShellLinkData link;
    // The .lnk extension is matched ignoring case. The shortcut's target, arguments and working
    // folder then replace the plain open of the file itself.
    if (SameText(ExtractFileExt(target), ".lnk")) {
        if (!ReadShellLink(target, link)) throw TToolError{"not a shortcut: " + target};
        if (link.Path.empty()) throw TToolError{"the shortcut has no target: " + target};
        target = link.Path;
        parameters = link.Arguments;
        directory = link.WorkingDirectory;
    }
    intptr_t result = reinterpret_cast<intptr_t>(
        ShellExecuteA(nullptr, "open", target.c_str(), parameters.c_str(), directory.c_str(), SW_SHOWNORMAL));
    // SE_ERR_NOASSOC gets a message of its own only when MissingShellOpener names an opener that
    // is absent. Otherwise it falls through to the general check below.
    String opener = result == SE_ERR_NOASSOC ? MissingShellOpener() : String();
    if (!opener.empty()) throw TToolError{"cannot open " + target + ": the desktop's opener " + opener + " is not installed"};
    // By the ShellExecute convention, a result of 32 or less is an error code. Anything higher is
    // success.
    if (result <= 32) throw TToolError{"cannot open " + target + " (error " + IntToStr(int(result)) + ")"};
}

// The bounds count the arguments after the command name. main checks them before Run, so Run may
// index up to args[MinArgs - 1] without a check of its own.
struct TCommand {
    size_t MinArgs, MaxArgs;
    std::function<void(const Args&)> Run;
};

// Looked up by the exact name. The upper bound of 3 for ide allows "install --without-update N".
const std::map<String, TCommand> Commands{
    {"init", {0, 0, Init}},     {"folders", {0, 0, Folders}}, {"path", {1, 99, Path}},     {"winpath", {1, 99, WinPath}},
    {"query", {1, 2, Query}},   {"set", {4, 4, Set}},         {"delete", {1, 2, Delete}}, {"import", {1, 1, Import}},
    {"export", {1, 2, Export}}, {"ide", {1, 3, Ide}},       {"programs", {0, 2, Programs}}, {"open", {1, 1, Open}},
    {"repair", {0, 0, Repair}},  {"recover", {0, 0, Recover}},
};

}  // namespace

int main(int argc, char** argv) {
    TArgs options(argc, argv);
    Args args;
    String prefix;
    bool prefixGiven = false;
    const TCommand* command = nullptr;
    try {
        // Options come before the command; what follows the command is its own.
        while (!options.AtEnd() && !command) {
            if (options.Flag("--help") || options.Flag("-h")) {
                std::cout << Usage;
                return 0;
            } else if (options.Value("--prefix", prefix)) {
                prefixGiven = true;
            } else if (auto found = Commands.find(options.Current()); found != Commands.end()) {
                // The command name becomes args[0] for now and is taken off again once the
                // remaining words are collected.
                args.push_back(options.Next());
                command = &found->second;
            } else if (options.Current().rfind("-", 0) == 0) {
                // An unknown word starting with "-" that appears before the command is rejected as
                // an option rather than reported as an unknown command.
                options.Reject();
            } else {
                throw EUsageError("unknown command " + options.Current());
            }
        }
        if (!command) throw EUsageError("no command");
        while (!options.AtEnd()) args.push_back(options.Next());
        String name = args[0];
        args.erase(args.begin());
        if (args.size() < command->MinArgs)
            throw EUsageError(name + (args.empty() ? " needs an argument" : " needs more arguments"));
        if (args.size() > command->MaxArgs) throw EUsageError("too many arguments for " + name);
        // Making a prefix is the job of init and of giving one the IDE; every other command wants
        // one that exists, so that a mistyped folder is not made silently.
        bool makes = name == "init" || (name == "ide" && args[0] == "install");
        // UsePrefixOption may create the folder only when makes is true. A true result means it
        // did create the folder, which is announced on standard error.
        if (prefixGiven && UsePrefixOption(prefix, makes)) std::cerr << "kaprefix: created the prefix " << prefix << "\n";
    } catch (const EUsageError& e) {
        return ReportUsageError("kaprefix", e.Message());
    } catch (const Exception& e) {
        return ReportError("kaprefix", e.Message());
    }
    // The programs it starts use the same prefix.
    if (prefixGiven) setenv("KA_PREFIX", PrefixDir().c_str(), 1);
    try {
        String dir = EnsurePrefix();
        std::error_code ec;
        // The existence of drive_c is the sign that EnsurePrefix produced a usable prefix. Without
        // it, no command runs.
        if (!std::filesystem::is_directory(dir + "/drive_c", ec)) throw TToolError{"cannot create the prefix " + dir};
        command->Run(args);
    } catch (const TToolError& e) {
        return ReportError("kaprefix", e.Message);
    } catch (const EUsageError& e) {
        return ReportUsageError("kaprefix", e.Message());
    }
    return 0;
}
