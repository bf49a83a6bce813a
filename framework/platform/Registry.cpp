// The registry: the Win32 calls, TRegistry and TRegIniFile, and .reg import and export.
#include "platform/Registry.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include "platform/RegHive.h"
#include "platform/StringBuffer.h"

namespace {

// Message formats for ERegistryException: each is passed through Format with the key or value name
// as its only argument.
const char* const RegSetDataFailed = "Failed to set data for '%s'";
const char* const RegGetDataFailed = "Failed to get data for '%s'";
const char* const RegCreateFailed = "Failed to create key %s";
const char* const InvalidRegType = "Invalid data type for '%s'";

// Ties one predefined root HKEY to its long and short names, the hive it lives in, and the path
// inside that hive where it starts.
struct TRootInfo {
    HKEY Key;
    const char* Name;
    const char* ShortName;
    THiveKind Hive;
    const char* Base;  // where the root lies inside its hive
};

// The only roots that can be named. HKEY_CLASSES_ROOT is a view of the machine hive, so
// [HKEY_CLASSES_ROOT\.txt] or a write to HKCR\.txt lands at Software\Classes\.txt in system.reg.
// Any other root, such as HKEY_USERS, is unknown here.
const TRootInfo Roots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR", THiveKind::Machine, "Software\\Classes"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU", THiveKind::User, ""},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM", THiveKind::Machine, ""},
};

// Linear search of Roots. It returns nullptr for every HKEY that is not one of the three roots,
// including handles made by NewHandle.
const TRootInfo* FindRoot(HKEY key) {
    for (const TRootInfo& root : Roots)
        if (root.Key == key) return &root;
    return nullptr;
}

// What an HKEY stands for: a key of a hive, reached with some access. The path is looked up again at
// every call, because another process may have changed the hive in between.
struct TKeyHandle {
    // Path is counted from the top of the hive, so it already includes the root's Base.
    THiveKind Hive = THiveKind::User;
    std::vector<String> Path;
    REGSAM Access = KEY_ALL_ACCESS;
    // Predefined survives OpenOrCreate only when no subkey was given. ChangeKey then creates the
    // path instead of failing, and DeleteKeyAt refuses to delete the key.
    bool Predefined = false;  // a root: made when first written to, never deleted
};

// The process-wide table of open handles, keyed by the numeric HKEY value. RegCloseKey removes
// entries from it.
std::map<uintptr_t, TKeyHandle>& OpenKeys() {
    static std::map<uintptr_t, TKeyHandle> keys;
    return keys;
}

// Each call gives a new value: 0x1004 first, then 0x1008, and so on. A value is never handed out
// twice in a process, so a closed handle stays invalid instead of naming a later key.
HKEY NewHandle(TKeyHandle handle) {
    static uintptr_t next = 0x1000;
    next += 4;
    OpenKeys()[next] = std::move(handle);
    return reinterpret_cast<HKEY>(next);
}

// A root gives a fresh handle with full access. Any other HKEY gives a copy of its stored entry,
// so callers can extend Path without changing the open handle. A closed or unknown handle gives
// false, which callers turn into ERROR_INVALID_HANDLE.
bool Resolve(HKEY key, TKeyHandle& handle) {
    if (const TRootInfo* root = FindRoot(key)) {
        handle = {root->Hive, SplitKeyPath(root->Base), KEY_ALL_ACCESS, true};
        return true;
    }
    auto it = OpenKeys().find(reinterpret_cast<uintptr_t>(key));
    if (it == OpenKeys().end()) return false;
    handle = it->second;
    return true;
}

// A case-blind name for a key, used by the read-only set. The machine path {Software, Classes}
// becomes "M\SOFTWARE\CLASSES", and the user path {a} becomes "U\A".
String PathKey(THiveKind hive, const std::vector<String>& path) {
    String key = hive == THiveKind::Machine ? "M" : "U";
    for (const String& part : path) key += "\\" + UpperCase(part);
    return key;
}

// Keys made read-only through RegSetKeyReadOnly, stored as PathKey strings. The set lives only in
// this process's memory and is never written to the hive file.
std::set<String>& ReadOnlyKeys() {
    static std::set<String> keys;
    return keys;
}

// True when inner is outer itself or lies below it. "M\SOFTWARE\X" is within "M\SOFTWARE", but
// "M\SOFTWAREX" is not, because the character after the prefix must be '\'.
bool Within(const String& inner, const String& outer) {
    return inner.size() >= outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           (inner.size() == outer.size() || inner[outer.size()] == '\\');
}

// A key is read-only when it or a key above it was made so; deleting also needs the keys below it writable.
bool IsReadOnly(THiveKind hive, const std::vector<String>& path, bool withSubkeys) {
    // Example: with "U\A\B" locked, a change to "U\A\B\C" is refused. Deleting "U\A" is also
    // refused, because withSubkeys is set. Setting a value in "U\A" is still allowed.
    String key = PathKey(hive, path);
    return std::any_of(ReadOnlyKeys().begin(), ReadOnlyKeys().end(),
                       [&](const String& locked) { return Within(key, locked) || (withSubkeys && Within(locked, key)); });
}


// Reads take no lock. Root() re-reads the hive if the file changed on disk, and the path is looked
// up again on every call. When the key is missing, a root reports ERROR_FILE_NOT_FOUND, and an
// opened handle whose key has since been deleted reports ERROR_KEY_DELETED.
LONG ReadKey(HKEY key, REGSAM need, const std::function<LONG(TRegNode&)>& read) {
    TKeyHandle h;
    if (!Resolve(key, h)) return ERROR_INVALID_HANDLE;
    if ((h.Access & need) != need) return ERROR_ACCESS_DENIED;
    TRegNode* node = Hive(h.Hive).Root().FindPath(h.Path);
    if (!node) return h.Predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    return read(*node);
}

// Access and read-only checks run before the lock is taken. Inside Modify the key is looked up
// again on the freshly read tree, and only ERROR_SUCCESS from change leads to a save.
LONG ChangeKey(HKEY key, REGSAM need, const std::function<LONG(TRegNode&)>& change) {
    TKeyHandle h;
    if (!Resolve(key, h)) return ERROR_INVALID_HANDLE;
    if ((h.Access & need) != need || IsReadOnly(h.Hive, h.Path, false)) return ERROR_ACCESS_DENIED;
    return Hive(h.Hive).Modify([&](TRegNode& root) -> LONG {
        TRegNode* node = h.Predefined ? root.AddPath(h.Path) : root.FindPath(h.Path);
        return node ? change(*node) : ERROR_KEY_DELETED;
    });
}

// *result is cleared first, so every failure leaves nullptr behind.
LONG OpenOrCreate(HKEY key, LPCSTR subKey, REGSAM access, bool create, PHKEY result, DWORD* disposition) {
    TKeyHandle h;
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (!Resolve(key, h)) return ERROR_INVALID_HANDLE;
    std::vector<String> relative = SplitKeyPath(subKey ? subKey : "");
    // Every part of the subkey path must be a valid name. SplitKeyPath has already dropped any
    // empty parts.
    if (!std::all_of(relative.begin(), relative.end(), ValidKeyName)) return ERROR_INVALID_PARAMETER;
    h.Path.insert(h.Path.end(), relative.begin(), relative.end());
    // The depth counts from the top of the hive, Base included, so a path under HKCR uses two
    // levels before the caller's subkey.
    if (h.Path.size() > MaxKeyDepth) return ERROR_INVALID_PARAMETER;
    // The requested access replaces the full access that a root handle resolves to. Later calls
    // compare their need against it.
    h.Access = access;
    h.Predefined = h.Predefined && relative.empty();
    DWORD outcome = REG_OPENED_EXISTING_KEY;
    // The existence check runs outside the lock. The creation inside Modify uses AddPath, so a key
    // that another process created in between is kept, not duplicated.
    if (!Hive(h.Hive).Root().FindPath(h.Path)) {
        if (!create) return ERROR_FILE_NOT_FOUND;
        if (IsReadOnly(h.Hive, h.Path, false)) return ERROR_ACCESS_DENIED;
        LONG r = Hive(h.Hive).Modify([&](TRegNode& root) -> LONG {
            root.AddPath(h.Path);
            return ERROR_SUCCESS;
        });
        if (r != ERROR_SUCCESS) return r;
        outcome = REG_CREATED_NEW_KEY;
    }
    if (disposition) *disposition = outcome;
    *result = NewHandle(std::move(h));
    return ERROR_SUCCESS;
}

// Resolves the handle and appends subKey to its path.
LONG DeleteKeyAt(HKEY key, LPCSTR subKey, bool tree) {
    TKeyHandle h;
    if (!Resolve(key, h)) return ERROR_INVALID_HANDLE;
    std::vector<String> relative = SplitKeyPath(subKey ? subKey : "");
    h.Path.insert(h.Path.end(), relative.begin(), relative.end());
    // Reached only through RegDeleteTreeA with a null subKey. The key stays, but all its values
    // and subkeys are removed, because the node is replaced by an empty one with the same name.
    if (!subKey && tree) {  // only what lies below the key
        if (IsReadOnly(h.Hive, h.Path, true)) return ERROR_ACCESS_DENIED;
        return Hive(h.Hive).Modify([&](TRegNode& root) -> LONG {
            TRegNode* node = root.FindPath(h.Path);
            if (!node) return ERROR_KEY_DELETED;
            *node = TRegNode(node->Name());
            return ERROR_SUCCESS;
        });
    }
    // A root cannot be deleted through its own handle, and the top node of a hive has no parent to
    // remove it from.
    if (relative.empty() && h.Predefined) return ERROR_ACCESS_DENIED;
    if (h.Path.empty()) return ERROR_ACCESS_DENIED;
    if (IsReadOnly(h.Hive, h.Path, true)) return ERROR_ACCESS_DENIED;
    // The parent is found and the last part is deleted from it, all on the tree as re-read under
    // the lock.
    return Hive(h.Hive).Modify([&](TRegNode& root) -> LONG {
        String last = h.Path.back();
        std::vector<String> parentPath(h.Path.begin(), h.Path.end() - 1);
        TRegNode* parent = root.FindPath(parentPath);
        TRegNode* node = parent ? parent->FindKey(last) : nullptr;
        if (!node) return ERROR_FILE_NOT_FOUND;
        // RegDeleteKeyA deletes only leaf keys. A key that still has subkeys is refused with
        // ERROR_ACCESS_DENIED, and nothing is saved.
        if (!tree && !node->Keys().empty()) return ERROR_ACCESS_DENIED;
        parent->DeleteKey(last);
        return ERROR_SUCCESS;
    });
}

// Only these two types have their final NUL stripped on write and added back on read. REG_MULTI_SZ
// bytes pass through unchanged.
bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// Win32 hands strings out with their final NUL.
String StoredBytes(const TRegValue& value) { return IsText(value.Type) ? value.Data + '\0' : value.Data; }

// Follows the Win32 size protocol. *size always receives the needed byte count, and a null data
// pointer asks only for the size. Example: REG_SZ "ab" has 3 stored bytes, so a capacity of 2
// gives *size 3, ERROR_MORE_DATA, and an untouched buffer.
LONG CopyData(const String& bytes, BYTE* data, DWORD* size) {
    if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD capacity = *size;
    *size = DWORD(bytes.size());
    if (!data) return ERROR_SUCCESS;
    if (capacity < bytes.size()) return ERROR_MORE_DATA;
    std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

// The buffer needs room for the name plus its NUL. For "abc" with *size 3 the result is
// ERROR_MORE_DATA with *size 4; with *size 4 it succeeds.
LONG CopyName(const String& name, LPSTR buffer, DWORD* size) {
    if (!buffer || !size) return ERROR_INVALID_PARAMETER;
    if (*size <= name.size()) {
        *size = DWORD(name.size() + 1);
        return ERROR_MORE_DATA;
    }
    *size = CopyWhenFits(name, buffer, *size);
    return ERROR_SUCCESS;
}

}  // namespace

// ---- the Win32 calls -------------------------------------------------------------------------

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    // The reserved argument is ignored.
    return OpenOrCreate(key, subKey, access, false, result, nullptr);
}

// The class, options and security arguments are ignored. Only access and disposition matter.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*, PHKEY result, DWORD* disposition) {
    return OpenOrCreate(key, subKey, access, true, result, disposition);
}

// Closing a root always succeeds and does nothing. Closing the same opened handle twice gives
// ERROR_INVALID_HANDLE the second time.
LONG RegCloseKey(HKEY key) {
    if (FindRoot(key)) return ERROR_SUCCESS;
    return OpenKeys().erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// A null name means the key's default value, "".
LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    return ReadKey(key, KEY_QUERY_VALUE, [&](TRegNode& node) -> LONG {
        const TRegValue* value = node.FindValue(name ? name : "");
        if (!value) return ERROR_FILE_NOT_FOUND;
        if (type) *type = value->Type;
        return CopyData(StoredBytes(*value), data, size);
    });
}

// A null data pointer gives empty data whatever size says. The name is checked before any handle
// or lock is touched.
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    TRegValue value{name ? name : "", type, String(reinterpret_cast<const char*>(data), data ? size : 0)};
    if (!ValidValueName(value.Name)) return ERROR_INVALID_PARAMETER;
    // Exactly one final NUL is dropped, so "ab\0" is stored as "ab" and reads back as 3 bytes.
    // Data ending in two NULs keeps one of them.
    if (IsText(type) && !value.Data.empty() && value.Data.back() == '\0') value.Data.pop_back();
    return ChangeKey(key, KEY_SET_VALUE, [&](TRegNode& node) -> LONG {
        node.SetValue(value);
        return ERROR_SUCCESS;
    });
}

// A null name deletes the default value. A missing value gives ERROR_FILE_NOT_FOUND, and the file
// is then left unsaved.
LONG RegDeleteValueA(HKEY key, LPCSTR name) {
    return ChangeKey(key, KEY_SET_VALUE,
                     [&](TRegNode& node) -> LONG { return node.DeleteValue(name ? name : "") ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; });
}

// A null subKey becomes "", so this call never takes the clear-in-place branch of DeleteKeyAt.
// With an opened handle, "" deletes that key itself if it has no subkeys; with a root it is
// refused.
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) { return DeleteKeyAt(key, subKey ? subKey : "", false); }
// A null subKey empties the key but keeps it; a non-null subKey removes that key with everything
// below it.
LONG RegDeleteTreeA(HKEY key, LPCSTR subKey) { return DeleteKeyAt(key, subKey, true); }

// Subkeys are indexed in name order on a tree that is re-read for each call. A change by another
// process between calls can shift the indexes.
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD*, LPSTR, DWORD*, void*) {
    return ReadKey(key, KEY_ENUMERATE_SUB_KEYS, [&](TRegNode& node) -> LONG {
        if (index >= node.Keys().size()) return ERROR_NO_MORE_ITEMS;
        return CopyName(node.Keys()[index]->Name(), name, nameSize);
    });
}

// Values come in the order they were first written. The type is filled in even when the name does
// not fit, and data is copied only once the name has fit.
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
    return ReadKey(key, KEY_QUERY_VALUE, [&](TRegNode& node) -> LONG {
        if (index >= node.Values().size()) return ERROR_NO_MORE_ITEMS;
        const TRegValue& value = node.Values()[index];
        if (type) *type = value.Type;
        LONG r = CopyName(value.Name, name, nameSize);
        return r == ERROR_SUCCESS ? CopyData(StoredBytes(value), data, dataSize) : r;
    });
}

// An unknown root handle is silently ignored. The key does not need to exist, and the mark covers
// everything below it for writes and deletes.
void RegSetKeyReadOnly(HKEY root, const String& subKey, bool readOnly) {
    TKeyHandle h;
    if (!Resolve(root, h)) return;
    std::vector<String> relative = SplitKeyPath(subKey);
    h.Path.insert(h.Path.end(), relative.begin(), relative.end());
    if (readOnly)
        ReadOnlyKeys().insert(PathKey(h.Hive, h.Path));
    else
        ReadOnlyKeys().erase(PathKey(h.Hive, h.Path));
}

// ---- .reg files ------------------------------------------------------------------------------

bool ParseRootedKeyName(const String& name, HKEY& root, String& subKey) {
    // The root is the text before the first '\'. With no '\' at all, the whole name is the root
    // and subKey is "". "HKCU\Software" gives HKEY_CURRENT_USER and "Software".
    size_t slash = name.find('\\');
    String first = name.substr(0, slash);
    for (const TRootInfo& info : Roots)
        if (SameText(first, info.Name) || SameText(first, info.ShortName)) {
            root = info.Key;
            subKey = slash == String::npos ? "" : name.substr(slash + 1);
            return true;
        }
    return false;
}

// If any section has a parse error or an unknown root, nothing is applied. Otherwise all sections
// for one hive are applied in file order inside a single Modify, so each hive file is written
// once.
std::vector<String> RegImportText(const String& text) {
    TRegDocument doc = ParseRegText(text);
    struct TTarget {
        const TRegSection* Section;
        std::vector<String> Path;
    };
    // std::map orders hives by enum value, so the machine hive is written before the user hive. If
    // the second write fails, the first has already been saved.
    std::map<THiveKind, std::vector<TTarget>> targets;
    for (const TRegSection& section : doc.Sections) {
        HKEY root;
        String subKey;
        if (!ParseRootedKeyName(section.Key, root, subKey)) {
            doc.Errors.push_back("unknown root key in [" + section.Key + "]");
            continue;
        }
        const TRootInfo* info = FindRoot(root);
        // [HKEY_CLASSES_ROOT\.txt] becomes {Software, Classes, .txt} in the machine hive.
        std::vector<String> path = SplitKeyPath(info->Base), relative = SplitKeyPath(subKey);
        path.insert(path.end(), relative.begin(), relative.end());
        // The pointer refers into doc.Sections, which is not changed after this loop; only
        // doc.Errors grows.
        targets[info->Hive].push_back({&section, std::move(path)});
    }
    if (!doc.Errors.empty()) return doc.Errors;
    for (const auto& entry : targets) {
        // Not a structured binding: lambdas capture those only from C++20 compilers newer than clang 14.
        THiveKind hive = entry.first;
        const std::vector<TTarget>& list = entry.second;
        LONG r = Hive(hive).Modify([&](TRegNode& root) -> LONG {
            for (const TTarget& t : list) ApplyRegSection(root, t.Path, *t.Section);
            return ERROR_SUCCESS;
        });
        // A damaged hive reports its damage text, so the caller sees which file and line stopped
        // the import.
        if (r == LONG(ERROR_BADDB)) doc.Errors.push_back(Hive(hive).Damage());
        else if (r != ERROR_SUCCESS) doc.Errors.push_back("cannot write " + Hive(hive).FileName());
    }
    // An empty list means every section was applied and saved.
    return doc.Errors;
}

// Machine damage comes first, joined to user damage with "; ". The result is "" when both files
// read whole.
String RegHiveDamage() {
    String damage;
    for (THiveKind kind : {THiveKind::Machine, THiveKind::User})
        if (const String& d = Hive(kind).Damage(); !d.empty()) damage += (damage.empty() ? "" : "; ") + d;
    return damage;
}

// Takes no lock and checks no access or read-only marks; it reads the tree as the file holds it
// now.
String RegExportText(HKEY root, const String& subKey) {
    const TRootInfo* info = FindRoot(root);
    if (!info) throw ERegistryException("Invalid root key");
    TRegNode* node = Hive(info->Hive).Root().FindPath(SplitKeyPath(info->Base));
    String name = info->Name;
    for (const String& part : SplitKeyPath(subKey)) {
        node = node ? node->FindKey(part) : nullptr;
        // The exported header uses each node's stored name, not the caller's spelling of subKey.
        if (node) name += "\\" + node->Name();
    }
    // Also thrown when the root's own base key is missing, for example HKCR before
    // Software\Classes exists.
    if (!node) throw ERegistryException("Key " + String(info->Name) + "\\" + subKey + " does not exist");
    return FormatRegText(*node, name);
}

// ---- TRegistry -------------------------------------------------------------------------------

namespace {

// A leading '\' makes a key absolute; anything else, "" included, is taken relative.
bool IsRelative(const String& key) { return key.empty() || key[0] != '\\'; }
// A name with a NUL inside would reach the Win32 calls cut short, naming another key or value.
bool HasNul(const String& name) { return name.find('\0') != String::npos; }

// The message of a failed write, with the reason when the hive is damaged.
String WriteFailure(const char* format, const String& name, LONG result) {
    // Only ERROR_BADDB adds the damage text; other failures keep the bare message.
    String message = Format(format, {name});
    if (result == LONG(ERROR_BADDB)) message += ": " + RegHiveDamage();
    return message;
}
// Exactly one leading '\' is removed.
String WithoutRoot(const String& key) { return IsRelative(key) ? key : key.substr(1); }

// Other types, such as REG_MULTI_SZ or REG_QWORD, map to rdUnknown.
TRegDataType DataTypeToRegData(DWORD type) {
    switch (type) {
        case REG_SZ: return rdString;
        case REG_EXPAND_SZ: return rdExpandString;
        case REG_DWORD: return rdInteger;
        case REG_BINARY: return rdBinary;
        default: return rdUnknown;
    }
}

// The names RegEnumKeyExA or RegEnumValueA give for index 0, 1, ... until there are no more.
void EnumNames(TStrings* strings, const std::function<LONG(DWORD, LPSTR, DWORD*)>& enumerate) {
    // The list is cleared first. When a call reports ERROR_MORE_DATA, the buffer grows to the
    // reported size and the same index is tried again. Any other error, ERROR_NO_MORE_ITEMS
    // included, ends the list with the names read so far.
    strings->Clear();
    std::vector<char> buffer(256);
    for (DWORD index = 0;;) {
        DWORD size = DWORD(buffer.size());
        LONG r = enumerate(index, buffer.data(), &size);
        if (r == ERROR_MORE_DATA) {
            buffer.resize(size);
            continue;
        }
        if (r != ERROR_SUCCESS) return;
        strings->Add(String(buffer.data(), size));
        ++index;
    }
}

}  // namespace

// An open key is closed when the object goes away.
TRegistry::~TRegistry() { CloseKey(); }

// A key opened under the old root no longer fits the new one, so it is closed. Setting the same
// root again keeps it open.
void TRegistry::SetRootKey(HKEY key) {
    if (key == rootKey_) return;
    rootKey_ = key;
    CloseKey();
}

// Takes over key and closes the previous one first.
void TRegistry::ChangeKey(HKEY key, const String& path) {
    CloseKey();
    currentKey_ = key;
    currentPath_ = path;
}

void TRegistry::CloseKey() {
    if (!currentKey_) return;
    RegCloseKey(currentKey_);
    currentKey_ = nullptr;
    currentPath_.clear();
}

// When canCreate is false or the name is empty, the key is only opened, never created.
bool TRegistry::OpenKey(const String& key, bool canCreate) {
    if (HasNul(key)) return false;
    bool relative = IsRelative(key);
    String name = WithoutRoot(key);
    HKEY opened = nullptr;
    LONG r = !canCreate || name.empty()
                 ? RegOpenKeyExA(BaseKey(relative), name.c_str(), 0, access_, &opened)
                 : RegCreateKeyExA(BaseKey(relative), name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_, nullptr,
                                   &opened, nullptr);
    // On failure the previous key stays open, because ChangeKey runs only after a successful open.
    if (r != ERROR_SUCCESS) return false;
    // A relative name extends the current path when a key is open: opening "A" and then "B" gives
    // "A\B". An absolute "\C" gives just "C".
    ChangeKey(opened, currentKey_ && relative ? currentPath_ + "\\" + name : name);
    return true;
}

// After success access_ stays KEY_READ, so later opens through this object are read-only too. It
// is restored only when the open fails.
bool TRegistry::OpenKeyReadOnly(const String& key) {
    REGSAM saved = access_;
    access_ = KEY_READ;
    if (OpenKey(key, false)) return true;
    access_ = saved;
    return false;
}

// Failure throws instead of returning false. The new handle is closed at once, so the current key
// is unchanged.
bool TRegistry::CreateKey(const String& key) {
    HKEY created = nullptr;
    LONG r = HasNul(key) ? LONG(ERROR_INVALID_PARAMETER)
                         : RegCreateKeyExA(BaseKey(IsRelative(key)), WithoutRoot(key).c_str(), 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, access_, nullptr, &created, nullptr);
    if (r != ERROR_SUCCESS) throw ERegistryException(WriteFailure(RegCreateFailed, key, r));
    RegCloseKey(created);
    return true;
}

bool TRegistry::DeleteKey(const String& key) {
    if (WithoutRoot(key).empty() || HasNul(key)) return false;  // never the open key or the root itself
    // RegDeleteTreeA removes the key together with all its subkeys and values.
    return RegDeleteTreeA(BaseKey(IsRelative(key)), WithoutRoot(key).c_str()) == ERROR_SUCCESS;
}

// Returns nullptr on any failure. A non-null handle belongs to the caller, who must close it.
HKEY TRegistry::GetKey(const String& key) {
    HKEY opened = nullptr;
    if (HasNul(key)) return nullptr;
    RegOpenKeyExA(BaseKey(IsRelative(key)), WithoutRoot(key).c_str(), 0, access_, &opened);
    return opened;
}

// Access is narrowed to read rights only while the key is opened, then restored whatever the
// outcome.
bool TRegistry::KeyExists(const String& key) {
    REGSAM saved = access_;
    access_ = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
    HKEY opened = GetKey(key);
    access_ = saved;
    if (opened) RegCloseKey(opened);
    return opened != nullptr;
}

// A 2-byte buffer is enough: a longer first name gives ERROR_MORE_DATA, which still proves a
// subkey exists.
bool TRegistry::HasSubKeys() {
    char name[2];
    DWORD size = sizeof name;
    LONG r = RegEnumKeyExA(currentKey_, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
    return r == ERROR_SUCCESS || r == ERROR_MORE_DATA;
}

void TRegistry::GetKeyNames(TStrings* strings) {
    EnumNames(strings, [&](DWORD i, LPSTR name, DWORD* size) {
        return RegEnumKeyExA(currentKey_, i, name, size, nullptr, nullptr, nullptr, nullptr);
    });
}

void TRegistry::GetValueNames(TStrings* strings) {
    EnumNames(strings, [&](DWORD i, LPSTR name, DWORD* size) {
        return RegEnumValueA(currentKey_, i, name, size, nullptr, nullptr, nullptr, nullptr);
    });
}

bool TRegistry::ValueExists(const String& name) {
    TRegDataInfo info;
    return GetDataInfo(name, info);
}

bool TRegistry::DeleteValue(const String& name) { return !HasNul(name) && RegDeleteValueA(currentKey_, name.c_str()) == ERROR_SUCCESS; }

// A size-only query. Text sizes include the final NUL, so REG_SZ "ab" gives DataSize 3. On any
// failure info stays zeroed.
bool TRegistry::GetDataInfo(const String& name, TRegDataInfo& info) {
    DWORD type = REG_NONE, size = 0;
    info = {};
    if (HasNul(name) || RegQueryValueExA(currentKey_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    info = {DataTypeToRegData(type), int(size)};
    return true;
}

TRegDataType TRegistry::GetDataType(const String& name) {
    TRegDataInfo info;
    return GetDataInfo(name, info) ? info.RegData : rdUnknown;
}

int TRegistry::GetDataSize(const String& name) {
    TRegDataInfo info;
    return GetDataInfo(name, info) ? info.DataSize : -1;
}

// Two queries, first for the size and then for the bytes. Text comes back with its final NUL.
String TRegistry::GetData(const String& name, TRegDataType& type) {
    DWORD kind = REG_NONE, size = 0;
    String data;
    LONG r = HasNul(name) ? LONG(ERROR_INVALID_PARAMETER) : RegQueryValueExA(currentKey_, name.c_str(), nullptr, &kind, nullptr, &size);
    if (r == ERROR_SUCCESS) {
        data.resize(size);
        r = RegQueryValueExA(currentKey_, name.c_str(), nullptr, &kind, reinterpret_cast<BYTE*>(data.data()), &size);
    }
    if (r != ERROR_SUCCESS) throw ERegistryException(Format(RegGetDataFailed, {name}));
    type = DataTypeToRegData(kind);
    return data;
}

// A failure throws. When the hive is damaged, the reason is appended to the message.
void TRegistry::PutData(const String& name, DWORD type, const String& data) {
    LONG r = HasNul(name) ? LONG(ERROR_INVALID_PARAMETER)
                          : RegSetValueExA(currentKey_, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                           DWORD(data.size()));
    if (r != ERROR_SUCCESS) throw ERegistryException(WriteFailure(RegSetDataFailed, name, r));
}

// A missing or empty value gives "" without throwing. Otherwise the text is cut at its first NUL,
// which removes the final NUL. Non-text types throw.
String TRegistry::ReadString(const String& name) {
    if (GetDataSize(name) <= 0) return "";
    TRegDataType type;
    String data = GetData(name, type);
    if (type != rdString && type != rdExpandString) throw ERegistryException(Format(InvalidRegType, {name}));
    return data.substr(0, data.find('\0'));
}

// The added NUL is removed again by RegSetValueExA.
void TRegistry::WriteString(const String& name, const String& value) { PutData(name, REG_SZ, value + '\0'); }
void TRegistry::WriteExpandString(const String& name, const String& value) { PutData(name, REG_EXPAND_SZ, value + '\0'); }

// Bytes are read low byte first: 2A 00 00 00 gives 42, and FF FF FF FF gives -1. A missing value
// throws through GetData.
int32_t TRegistry::ReadInteger(const String& name) {
    TRegDataType type;
    String data = GetData(name, type);
    if (type != rdInteger || data.size() != 4) throw ERegistryException(Format(InvalidRegType, {name}));
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(data[size_t(i)]);
    return int32_t(value);
}

// Byte i holds bits 8i to 8i+7, so 42 is stored as 2A 00 00 00.
void TRegistry::WriteInteger(const String& name, int32_t value) {
    String data(4, '\0');
    for (int i = 0; i < 4; ++i) data[size_t(i)] = char(uint32_t(value) >> (8 * i));
    PutData(name, REG_DWORD, data);
}

// A missing value returns 0 without throwing. rdUnknown types such as REG_MULTI_SZ are accepted. A
// value larger than size throws before anything is copied.
int TRegistry::ReadBinaryData(const String& name, void* buffer, int size) {
    TRegDataInfo info;
    if (!GetDataInfo(name, info)) return 0;
    if ((info.RegData != rdBinary && info.RegData != rdUnknown) || info.DataSize > size)
        throw ERegistryException(Format(InvalidRegType, {name}));
    TRegDataType type;
    String data = GetData(name, type);
    std::memcpy(buffer, data.data(), data.size());
    return int(data.size());
}

void TRegistry::WriteBinaryData(const String& name, const void* buffer, int size) {
    PutData(name, REG_BINARY, String(static_cast<const char*>(buffer), size_t(size)));
}

// ---- TRegIniFile -----------------------------------------------------------------------------

TRegIniFile::TRegIniFile(const String& fileName) : TRegIniFile(fileName, KEY_ALL_ACCESS) {}

// The key named fileName is opened, or created when missing, and becomes the current key under
// which sections lie.
TRegIniFile::TRegIniFile(const String& fileName, REGSAM access) : TRegistry(access), fileName_(fileName) {
    OpenKey(fileName, true);
}

// Writes create the section first; reads return false for a missing section, so callers keep their
// fallback.
bool TRegIniFile::InSection(const String& section, bool create, const std::function<void()>& action) {
    if (create && !section.empty()) CreateKey(section);
    HKEY key = GetKey(section);
    if (!key) return false;
    // Puts back the previous current key and closes the section handle on every exit, also when
    // action throws.
    struct TRestore {
        TRegIniFile* Self;
        HKEY Old, Section;
        ~TRestore() {
            Self->SetCurrentKey(Old);
            RegCloseKey(Section);
        }
    } restore{this, CurrentKey(), key};
    SetCurrentKey(key);
    action();
    return true;
}

// fallback is returned when the section or the value is missing.
String TRegIniFile::ReadString(const String& section, const String& ident, const String& fallback) {
    String result = fallback;
    InSection(section, false, [&] {
        if (ValueExists(ident)) result = TRegistry::ReadString(ident);
    });
    return result;
}

void TRegIniFile::WriteString(const String& section, const String& ident, const String& value) {
    InSection(section, true, [&] { TRegistry::WriteString(ident, value); });
}

// Text is parsed with StrToIntDef, so "12" gives 12 and "x" gives fallback. REG_DWORD is read as a
// number, and any other type throws from ReadInteger.
int32_t TRegIniFile::ReadInteger(const String& section, const String& ident, int32_t fallback) {
    int32_t result = fallback;
    InSection(section, false, [&] {
        if (!ValueExists(ident)) return;
        result = GetDataType(ident) == rdString ? StrToIntDef(TRegistry::ReadString(ident), fallback)
                                                : TRegistry::ReadInteger(ident);
    });
    return result;
}

// Integers are written as text, so 42 is stored as REG_SZ "42".
void TRegIniFile::WriteInteger(const String& section, const String& ident, int32_t value) {
    WriteString(section, ident, IntToStr(value));
}

// Any non-zero number is true; text that does not parse gives the fallback.
bool TRegIniFile::ReadBool(const String& section, const String& ident, bool fallback) {
    return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const String& section, const String& ident, bool value) {
    WriteInteger(section, ident, value ? 1 : 0);
}

// Gives only the value names, and an empty list for a missing section.
void TRegIniFile::ReadSection(const String& section, TStrings* strings) {
    strings->Clear();
    InSection(section, false, [&] { GetValueNames(strings); });
}

// Sections are the subkeys of the current key.
void TRegIniFile::ReadSections(TStrings* strings) { GetKeyNames(strings); }

// Each entry reads "name=value", with REG_DWORD shown in decimal. Any other type goes through
// ReadString, which throws for non-text data.
void TRegIniFile::ReadSectionValues(const String& section, TStrings* strings) {
    strings->Clear();
    InSection(section, false, [&] {
        TStringList names;
        GetValueNames(&names);
        for (int i = 0; i < names.Count(); ++i) {
            bool number = GetDataType(names[i]) == rdInteger;
            strings->Add(names[i] + "=" + (number ? IntToStr(TRegistry::ReadInteger(names[i])) : TRegistry::ReadString(names[i])));
        }
    });
}

// Removes the section's key with everything below it.
void TRegIniFile::EraseSection(const String& section) { TRegistry::DeleteKey(section); }

// Removes one value from the section; the key itself stays.
void TRegIniFile::DeleteKey(const String& section, const String& ident) {
    InSection(section, false, [&] { DeleteValue(ident); });
}
