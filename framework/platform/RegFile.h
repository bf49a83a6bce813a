// The registry's tree of keys and values, and its text form, the .reg file.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>
#include "core/Types.h"
#include "platform/WinBase.h"

inline constexpr DWORD REG_NONE = 0, REG_SZ = 1, REG_EXPAND_SZ = 2, REG_BINARY = 3, REG_DWORD = 4,
                       REG_DWORD_BIG_ENDIAN = 5, REG_LINK = 6, REG_MULTI_SZ = 7, REG_QWORD = 11;

// The limits Windows puts on keys: levels below a root, characters of a key name and of a value name.
inline constexpr size_t MaxKeyDepth = 512, MaxKeyNameLength = 255, MaxValueNameLength = 16383;

// A registry value: its name, type and bytes.
struct TRegValue {
    String Name;  // "" is the key's default value
    DWORD Type = REG_NONE;
    String Data;  // the bytes: strings without their final NUL, REG_DWORD as four bytes, low byte first
};

// One key: its values in the order they were first written, its subkeys kept in the order of their names
// without regard to case (the order the registry enumerates them in). Names keep their spelling.
class TRegNode {
public:
    explicit TRegNode(String name = "") : name_(std::move(name)) {}
    const String& Name() const { return name_; }
    const std::vector<TRegValue>& Values() const { return values_; }
    const std::vector<std::unique_ptr<TRegNode>>& Keys() const { return keys_; }

    TRegNode* FindKey(const String& name) const;
    TRegNode* FindPath(const std::vector<String>& path);
    // The subkey of that name, made when missing.
    TRegNode* AddKey(const String& name);
    TRegNode* AddPath(const std::vector<String>& path);
    bool DeleteKey(const String& name);

    const TRegValue* FindValue(const String& name) const;
    // Replaces the value of the same name in its place, or adds it at the end.
    void SetValue(TRegValue value);
    bool DeleteValue(const String& name);

private:
    String name_;
    std::vector<TRegValue> values_;
    // Position of each value in values_ by its name in capitals: a key of many values stays linear to load.
    std::unordered_map<String, size_t> valueIndex_;
    std::vector<std::unique_ptr<TRegNode>> keys_;
};

// Whether a key or value name is one the registry can hold: no NUL or line break, not over its limit.
bool ValidKeyName(const String& name);
bool ValidValueName(const String& name);

// A key path taken apart at '\'; empty parts (a leading or trailing '\') are dropped.
std::vector<String> SplitKeyPath(const String& path);

// One value line of a .reg file: a value to set, or ("name"=-) one to delete.
struct TRegValueLine {
    TRegValue Value;
    bool Remove = false;
};

// One [key] block of a .reg file.
struct TRegSection {
    String Key;           // the full name, root included: "HKEY_CURRENT_USER\Software\X"
    bool Remove = false;  // [-key]: delete the key with everything below it
    size_t Line = 0;      // where the [key] line is, counted from 1
    std::vector<TRegValueLine> Lines;
};

// A .reg file read: its key sections and the lines that could not be read.
struct TRegDocument {
    std::vector<TRegSection> Sections;
    std::vector<String> Errors;  // "line N: what is wrong"; the line is skipped, the rest is read
};

// Reads the text of a .reg file: "REGEDIT4" or "Windows Registry Editor Version 5.00" (also UTF-16),
// [key] and [-key] lines, "name"= or @= followed by "string", dword:, hex: or hex(type):, or - to delete.
TRegDocument ParseRegText(const String& text);
// Applies one section to the key at path below root (the section's root name already taken off).
void ApplyRegSection(TRegNode& root, std::vector<String> path, const TRegSection& section);
// One value line of a .reg file, without its line end: "name"="text", @=dword:0000002a, "b"=hex:01,02...
String FormatRegValue(const TRegValue& value);
// The .reg text (REGEDIT4, CR LF) of node and every key below it, node named keyName.
String FormatRegText(const TRegNode& node, const String& keyName);
