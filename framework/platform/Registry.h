// The registry: the Win32 calls, TRegistry and TRegIniFile, and .reg import and export.
// HKEY_LOCAL_MACHINE lives in <prefix>/system.reg, HKEY_CURRENT_USER in <prefix>/user.reg;
// HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\Software\Classes. Key and value names compare without
// regard to case and keep the spelling they were created with.
#pragma once
#include <cstdint>
#include "core/Classes.h"
#include "platform/RegFile.h"

using HKEY = struct HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t(0x80000000));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t(0x80000001));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t(0x80000002));

inline constexpr REGSAM KEY_QUERY_VALUE = 0x1, KEY_SET_VALUE = 0x2, KEY_CREATE_SUB_KEY = 0x4,
                        KEY_ENUMERATE_SUB_KEYS = 0x8, KEY_NOTIFY = 0x10, KEY_CREATE_LINK = 0x20,
                        STANDARD_RIGHTS_READ = 0x20000, KEY_READ = 0x20019, KEY_WRITE = 0x20006,
                        KEY_ALL_ACCESS = 0xF003F;
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0, REG_CREATED_NEW_KEY = 1, REG_OPENED_EXISTING_KEY = 2;

// ---- the Win32 calls -------------------------------------------------------------------------
// They return ERROR_SUCCESS or an error code; sizes follow Win32 (strings are returned with their NUL,
// a buffer too small gives ERROR_MORE_DATA and the size needed).

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options, REGSAM access,
                     void* securityAttributes, PHKEY result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR name);
// Deletes a key that has no subkeys.
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
// Deletes a key with everything below it (with a null subKey: only what is below key).
LONG RegDeleteTreeA(HKEY key, LPCSTR subKey);
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved, LPSTR className,
                   DWORD* classSize, void* lastWriteTime);
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved, DWORD* type, BYTE* data,
                   DWORD* dataSize);

// Makes a key and everything below it refuse changes (ERROR_ACCESS_DENIED) in this process, as a key
// the user may not write does; tests use it to reach the write errors.
void RegSetKeyReadOnly(HKEY root, const String& subKey, bool readOnly);

// ---- .reg files ------------------------------------------------------------------------------

// Splits "HKEY_CURRENT_USER\Software\X" (or "HKCU\Software\X") into its root and subkey.
bool ParseRootedKeyName(const String& name, HKEY& root, String& subKey);
// Applies a .reg text to the registry. Returns the problems found; when there are any nothing is applied.
std::vector<String> RegImportText(const String& text);
// Why the registry refuses writes ("<file>: line N: ..." for each hive whose file did not read whole),
// or "" when both hives are sound.
String RegHiveDamage();
// The .reg text of a key and everything below it; an empty subKey exports the whole root.
// A missing key raises ERegistryException.
String RegExportText(HKEY root, const String& subKey);

// ---- TRegistry -------------------------------------------------------------------------------

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// The type and size of a registry value.
struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int DataSize = 0;
};

// Access to one open key at a time below RootKey. Key names starting with '\' are taken from the root,
// others from the open key (or the root when none is open).
class TRegistry : public TObject {
public:
    TRegistry() = default;
    explicit TRegistry(REGSAM access) : access_(access) {}
    ~TRegistry() override;

    HKEY RootKey() const { return rootKey_; }
    void SetRootKey(HKEY key);
    HKEY CurrentKey() const { return currentKey_; }
    const String& CurrentPath() const { return currentPath_; }
    REGSAM Access() const { return access_; }
    void SetAccess(REGSAM access) { access_ = access; }

    bool OpenKey(const String& key, bool canCreate);
    bool OpenKeyReadOnly(const String& key);
    bool CreateKey(const String& key);
    // Deletes the key with all its subkeys.
    bool DeleteKey(const String& key);
    bool KeyExists(const String& key);
    void CloseKey();
    bool HasSubKeys();
    void GetKeyNames(TStrings* strings);
    void GetValueNames(TStrings* strings);

    bool ValueExists(const String& name);
    bool DeleteValue(const String& name);
    bool GetDataInfo(const String& name, TRegDataInfo& info);
    TRegDataType GetDataType(const String& name);
    int GetDataSize(const String& name);  // -1 when the value is missing

    // A missing value reads as ""; a value that is not a string raises "Invalid data type for '%s'".
    String ReadString(const String& name);
    void WriteString(const String& name, const String& value);
    void WriteExpandString(const String& name, const String& value);
    // A missing value raises "Failed to get data for '%s'", one of another type "Invalid data type for '%s'".
    int32_t ReadInteger(const String& name);
    void WriteInteger(const String& name, int32_t value);
    bool ReadBool(const String& name) { return ReadInteger(name) != 0; }
    void WriteBool(const String& name, bool value) { WriteInteger(name, value ? 1 : 0); }
    // The size of the value; raises when it is not binary or does not fit. 0 for a missing value.
    int ReadBinaryData(const String& name, void* buffer, int size);
    void WriteBinaryData(const String& name, const void* buffer, int size);

protected:
    // Opens key relative to the open key (or absolute with a leading '\') with the current access.
    HKEY GetKey(const String& key);
    // Switches to another open key without closing the current one (TRegIniFile's sections).
    void SetCurrentKey(HKEY key) { currentKey_ = key; }

private:
    HKEY BaseKey(bool relative) const { return currentKey_ && relative ? currentKey_ : rootKey_; }
    void ChangeKey(HKEY key, const String& path);
    void PutData(const String& name, DWORD type, const String& data);
    String GetData(const String& name, TRegDataType& type);

    HKEY rootKey_ = HKEY_CURRENT_USER;
    HKEY currentKey_ = nullptr;
    String currentPath_;
    REGSAM access_ = KEY_ALL_ACCESS;
};

// The registry seen as an INI file: the key FileName below HKEY_CURRENT_USER, sections are subkeys.
class TRegIniFile : public TRegistry {
public:
    explicit TRegIniFile(const String& fileName);
    TRegIniFile(const String& fileName, REGSAM access);
    const String& FileName() const { return fileName_; }

    String ReadString(const String& section, const String& ident, const String& fallback);
    void WriteString(const String& section, const String& ident, const String& value);
    // Reads numbers stored as strings or as REG_DWORD; writes them as strings.
    int32_t ReadInteger(const String& section, const String& ident, int32_t fallback);
    void WriteInteger(const String& section, const String& ident, int32_t value);
    bool ReadBool(const String& section, const String& ident, bool fallback);
    void WriteBool(const String& section, const String& ident, bool value);
    void ReadSection(const String& section, TStrings* strings);
    void ReadSections(TStrings* strings);
    // "name=value" lines; REG_DWORD values as decimal numbers.
    void ReadSectionValues(const String& section, TStrings* strings);
    void EraseSection(const String& section);
    void DeleteKey(const String& section, const String& ident);

private:
    // Runs action with the section's key as the current key; false when the section does not exist.
    bool InSection(const String& section, bool create, const std::function<void()>& action);
    String fileName_;
};
