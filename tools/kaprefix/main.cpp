// kaprefix: creates a prefix, shows its folders, maps paths, edits the registry, imports and exports .reg files.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include "platform/FileSys.h"
#include "platform/Registry.h"

namespace {

using Args = std::vector<String>;

const char* const Usage =
    "usage: kaprefix [--prefix DIR] COMMAND [ARGUMENTS]\n"
    "The prefix is DIR, else $KA_PREFIX, else ~/.local/share/kapack/prefix; it is created when first used.\n"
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
    "\n"
    "KEY is a full key name: HKEY_CURRENT_USER\\Software\\X or HKCU\\Software\\X (also HKLM, HKCR).\n"
    "VALUE \"\" or @ names the default value.\n";

// A failure the user should read about; the tool ends with status 1.
struct TToolError {
    String Message;
};

struct TKeyName {
    HKEY Root;
    String SubKey;
};

TKeyName ParseKey(const String& name) {
    TKeyName key{};
    if (!ParseRootedKeyName(name, key.Root, key.SubKey)) throw TToolError{"not a key name: " + name};
    return key;
}

String ValueName(const String& name) { return name == "@" ? String() : name; }

void Check(LONG result, const String& what) {
    if (result != LONG(ERROR_SUCCESS)) throw TToolError{what + " (error " + IntToStr(result) + ")"};
}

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

void WriteOutput(const String& file, const String& text) {
    if (file == "-") {
        std::cout << text;
        return;
    }
    std::ofstream out(HostPath(file), std::ios::binary);
    if (!(out << text)) throw TToolError{"cannot write " + file};
}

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
    TRegValue value{ValueName(name), REG_NONE, ""};
    if (type == "sz" || type == "expand_sz") {
        value.Type = type == "sz" ? REG_SZ : REG_EXPAND_SZ;
        value.Data = data + '\0';
    } else if (type == "dword") {
        uint32_t n = 0;
        try {
            n = uint32_t(std::stoll(data, nullptr, 0));
        } catch (const std::exception&) {
            throw TToolError{"not a number: " + data};
        }
        value.Type = REG_DWORD;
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

void Init(const Args&) { std::cout << EnsurePrefix() << "\n"; }

void Folders(const Args&) {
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
    for (const String& path : args) std::cout << HostPath(path) << "\n";
}

void WinPath(const Args& args) {
    for (const String& path : args) std::cout << WindowsPath(path) << "\n";
}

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
    LONG r = RegQueryValueExA(handle, value.Name.c_str(), nullptr, &value.Type, nullptr, &size);
    if (r == LONG(ERROR_SUCCESS)) {
        value.Data.resize(size);
        r = RegQueryValueExA(handle, value.Name.c_str(), nullptr, &value.Type, reinterpret_cast<BYTE*>(value.Data.data()), &size);
    }
    RegCloseKey(handle);
    Check(r, "no value " + args[1]);
    if ((value.Type == REG_SZ || value.Type == REG_EXPAND_SZ) && !value.Data.empty()) value.Data.pop_back();
    std::cout << FormatRegValue(value) << "\n";
}

void Set(const Args& args) {
    TKeyName key = ParseKey(args[0]);
    TRegValue value = ParseValue(args[1], args[2], args[3]);
    HKEY handle = nullptr;
    Check(RegCreateKeyExA(key.Root, key.SubKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
          "cannot create " + args[0]);
    LONG r = RegSetValueExA(handle, value.Name.c_str(), 0, value.Type, reinterpret_cast<const BYTE*>(value.Data.data()),
                            DWORD(value.Data.size()));
    RegCloseKey(handle);
    Check(r, "cannot set " + args[1]);
}

void Delete(const Args& args) {
    TKeyName key = ParseKey(args[0]);
    if (args.size() == 1) {
        if (SplitKeyPath(key.SubKey).empty()) throw TToolError{"a root key cannot be deleted"};
        Check(RegDeleteTreeA(key.Root, key.SubKey.c_str()), "cannot delete " + args[0]);
        return;
    }
    HKEY handle = nullptr;
    Check(RegOpenKeyExA(key.Root, key.SubKey.c_str(), 0, KEY_ALL_ACCESS, &handle), "no key " + args[0]);
    LONG r = RegDeleteValueA(handle, ValueName(args[1]).c_str());
    RegCloseKey(handle);
    Check(r, "cannot delete " + args[1]);
}

void Import(const Args& args) {
    std::vector<String> errors = RegImportText(ReadInput(args[0]));
    if (errors.empty()) return;
    String message = args[0] + " was not imported:";
    for (const String& e : errors) message += "\n  " + e;
    throw TToolError{message};
}

void Export(const Args& args) {
    try {
        if (args.size() == 2) {
            TKeyName key = ParseKey(args[1]);
            WriteOutput(args[0], RegExportText(key.Root, key.SubKey));
            return;
        }
        String machine = RegExportText(HKEY_LOCAL_MACHINE, ""), user = RegExportText(HKEY_CURRENT_USER, "");
        const String header = "REGEDIT4\r\n\r\n";
        WriteOutput(args[0], machine + user.substr(header.size()));
    } catch (const ERegistryException& e) {
        throw TToolError{e.Message()};
    }
}

struct TCommand {
    size_t MinArgs, MaxArgs;
    std::function<void(const Args&)> Run;
};

const std::map<String, TCommand> Commands{
    {"init", {0, 0, Init}},     {"folders", {0, 0, Folders}}, {"path", {1, 99, Path}},     {"winpath", {1, 99, WinPath}},
    {"query", {1, 2, Query}},   {"set", {4, 4, Set}},         {"delete", {1, 2, Delete}}, {"import", {1, 1, Import}},
    {"export", {1, 2, Export}},
};

}  // namespace

int main(int argc, char** argv) {
    Args args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--prefix") {
        SetPrefixDir(args[1]);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << Usage;
        return args.empty() ? 2 : 0;
    }
    auto command = Commands.find(args[0]);
    args.erase(args.begin());
    if (command == Commands.end() || args.size() < command->second.MinArgs || args.size() > command->second.MaxArgs) {
        std::cerr << Usage;
        return 2;
    }
    try {
        command->second.Run(args);
    } catch (const TToolError& e) {
        std::cerr << "kaprefix: " << e.Message << "\n";
        return 1;
    }
    return 0;
}
