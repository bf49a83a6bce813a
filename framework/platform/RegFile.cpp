// The registry's tree of keys and values, and its text form, the .reg file.
#include "platform/RegFile.h"
#include <algorithm>
#include <cctype>
#include "core/CodePage.h"
#include "core/SysUtils.h"

// ---- TRegNode --------------------------------------------------------------------------------

namespace {
// keys_ is kept sorted by CompareText, without regard to case, because AddKey inserts at this
// position. lower_bound relies on that order and returns the first key not less than name.
auto KeyPosition(std::vector<std::unique_ptr<TRegNode>>& keys, const String& name) {
    return std::lower_bound(keys.begin(), keys.end(), name,
                            [](const std::unique_ptr<TRegNode>& k, const String& n) { return CompareText(k->Name(), n) < 0; });
}
}  // namespace

TRegNode* TRegNode::FindKey(const String& name) const {
    // The const_cast only lets the const lookup share KeyPosition; nothing in keys_ is changed.
    auto it = KeyPosition(const_cast<std::vector<std::unique_ptr<TRegNode>>&>(keys_), name);
    // The found position holds the key only when SameText agrees. Otherwise it is merely where the
    // key would go.
    return it != keys_.end() && SameText((*it)->Name(), name) ? it->get() : nullptr;
}

// An empty path yields this node. The first missing level yields nullptr.
TRegNode* TRegNode::FindPath(const std::vector<String>& path) {
    TRegNode* node = this;
    for (const String& name : path)
        if (!(node = node->FindKey(name))) return nullptr;
    return node;
}

TRegNode* TRegNode::AddKey(const String& name) {
    auto it = KeyPosition(keys_, name);
    // A key differing only in case is returned as it stands, keeping its first spelling, so no two
    // children share a name.
    if (it != keys_.end() && SameText((*it)->Name(), name)) return it->get();
    return keys_.insert(it, std::make_unique<TRegNode>(name))->get();
}

TRegNode* TRegNode::AddPath(const std::vector<String>& path) {
    TRegNode* node = this;
    // Every missing level is created. An empty path returns this node.
    for (const String& name : path) node = node->AddKey(name);
    return node;
}

bool TRegNode::DeleteKey(const String& name) {
    auto it = KeyPosition(keys_, name);
    if (it == keys_.end() || !SameText((*it)->Name(), name)) return false;
    // Erasing the unique_ptr destroys the whole subtree below the key.
    keys_.erase(it);
    return true;
}

const TRegValue* TRegNode::FindValue(const String& name) const {
    auto it = valueIndex_.find(UpperCase(name));
    // valueIndex_ maps an upper-cased name to the value's position in values_. values_ keeps the
    // order the values were first set in.
    return it == valueIndex_.end() ? nullptr : &values_[it->second];
}

void TRegNode::SetValue(TRegValue value) {
    auto [it, added] = valueIndex_.try_emplace(UpperCase(value.Name), values_.size());
    // An existing value matched in any case keeps its position and the spelling of its name; only
    // type and data change.
    if (!added) {
        TRegValue& v = values_[it->second];
        v.Type = value.Type;
        v.Data = std::move(value.Data);
        return;
    }
    values_.push_back(std::move(value));
}

bool TRegNode::DeleteValue(const String& name) {
    auto it = valueIndex_.find(UpperCase(name));
    if (it == valueIndex_.end()) return false;
    size_t position = it->second;
    valueIndex_.erase(it);
    values_.erase(values_.begin() + std::ptrdiff_t(position));
    // Later values move down one place. With A, B and C at 0, 1 and 2, removing B makes C's index
    // 1.
    for (auto& entry : valueIndex_)
        if (entry.second > position) --entry.second;
    return true;
}

namespace {
bool PlainName(const String& name) {
    // CR, LF and NUL cannot stand in the one-line form a .reg file gives every name.
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}
}  // namespace

bool ValidKeyName(const String& name) {
    // A backslash separates the levels of a key path, so it cannot stand inside one key's name.
    return !name.empty() && name.size() <= MaxKeyNameLength && PlainName(name) && name.find('\\') == String::npos;
}

// An empty value name is allowed: it is the default value, written @.
bool ValidValueName(const String& name) { return name.size() <= MaxValueNameLength && PlainName(name); }

std::vector<String> SplitKeyPath(const String& path) {
    std::vector<String> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('\\', i);
        if (j == String::npos) j = path.size();
        // Empty parts are dropped, so "A\\B\" gives A and B, and a leading backslash adds nothing.
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

// ---- reading ---------------------------------------------------------------------------------

namespace {

// UTF-16 text (as registry editors of later systems write it) brought to the system code page; '?'
// stands for characters the code page lacks. A surrogate pair is one such character.
String NarrowUtf16(const String& bytes, size_t start) {
    String out;
    // Units are little-endian pairs of bytes, and an odd final byte is ignored.
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        unsigned unit = uint8_t(bytes[i]) | unsigned(uint8_t(bytes[i + 1])) << 8;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            unsigned low = uint8_t(bytes[i + 2]) | unsigned(uint8_t(bytes[i + 3])) << 8;
            // A high unit followed by a low one consumes four bytes and yields one character,
            // converted from the high unit. An unpaired surrogate is converted on its own.
            if (low >= 0xDC00 && low < 0xE000) i += 2;
        }
        out += UnicodeToAnsi(unit);
    }
    return out;
}

String DecodeFileText(const String& raw) {
    // The bytes FF FE mark UTF-16 little-endian text. A UTF-8 mark is only dropped, and the rest
    // is taken as it stands.
    if (raw.size() >= 2 && raw[0] == '\xFF' && raw[1] == '\xFE') return NarrowUtf16(raw, 2);
    if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0) return raw.substr(3);
    return raw;
}

std::vector<String> SplitLines(const String& text) {
    std::vector<String> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of("\r\n", i);
        if (j == String::npos) j = text.size();
        lines.push_back(text.substr(i, j - i));
        // CRLF, CR and LF each end one line. Empty lines between others are kept, but a final line
        // break adds no empty line.
        i = j + (text.compare(j, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

bool StartsWithText(const String& s, size_t pos, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    // pos must not exceed s.size(), since the subtraction is unsigned. The prefix is compared
    // without regard to case.
    return s.size() - pos >= n && SameText(s.substr(pos, n), prefix);
}

void SkipLineBlanks(const String& s, size_t& pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
}

bool IsBlankFrom(const String& s, size_t pos) {
    SkipLineBlanks(s, pos);
    return pos == s.size();
}

// A quoted string at pos, with \\ and \" as escapes; pos ends after the closing quote.
bool ReadQuoted(const String& s, size_t& pos, String& out) {
    out.clear();
    for (size_t i = pos + 1; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            out += s[++i];
        } else if (s[i] == '"') {
            pos = i + 1;
            return true;
        } else {
            out += s[i];
        }
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower((unsigned char)c));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Hexadecimal digits from pos, at most maxDigits; false when there are none.
bool ReadHexNumber(const String& s, size_t& pos, int maxDigits, uint32_t& value) {
    value = 0;
    int n = 0;
    // At most maxDigits digits are read. From "1A2" with 2 digits the value is 0x1A, and pos stops
    // on the "2". Eight digits always fit in 32 bits.
    for (; pos < s.size() && n < maxDigits && HexDigit(s[pos]) >= 0; ++pos, ++n) value = value << 4 | uint32_t(HexDigit(s[pos]));
    return n > 0;
}

bool ReadHexBytes(const String& list, String& bytes) {
    size_t pos = 0;
    SkipLineBlanks(list, pos);
    // An empty list is valid and adds no bytes. A trailing comma fails, because no number follows
    // it.
    if (pos == list.size()) return true;
    for (;;) {
        uint32_t b;
        SkipLineBlanks(list, pos);
        if (!ReadHexNumber(list, pos, 2, b)) return false;
        bytes += char(b);
        SkipLineBlanks(list, pos);
        if (pos == list.size()) return true;
        if (list[pos++] != ',') return false;
    }
}

// next_ is the cursor over lines_. Errors are collected in doc_ rather than thrown. Parse moves
// doc_ out, so it is called once per parser.
class TRegParser {
public:
    explicit TRegParser(const String& text) : lines_(SplitLines(DecodeFileText(text))) {}

    TRegDocument Parse() {
        while (next_ < lines_.size() && IsBlankFrom(lines_[next_], 0)) ++next_;
        String header = next_ < lines_.size() ? Trim(lines_[next_++]) : String();
        // The header is compared exactly after trimming. A version 5.00 header makes hex text
        // values be read as UTF-16.
        unicode_ = header == "Windows Registry Editor Version 5.00";
        if (!unicode_ && header != "REGEDIT4") {
            Fail("not a registry file: the first line is neither REGEDIT4 nor a version 5.00 header");
            // What follows is still read, so that a repair keeps every key below a damaged first line.
            if (!header.empty() && header[0] == '[') --next_;
        }
        while (next_ < lines_.size()) ParseLine();
        return std::move(doc_);
    }

private:
    // next_ has already moved past the line being read, so it is that line's number counted from
    // 1.
    void Fail(const String& message) { doc_.Errors.push_back("line " + IntToStr(int64_t(next_)) + ": " + message); }

    void ParseLine() {
        // Trailing blanks are removed so that the final ']' of a key line is the last character.
        String line = TrimRight(lines_[next_++]);
        size_t pos = 0;
        SkipLineBlanks(line, pos);
        if (pos == line.size() || line[pos] == ';') return;
        if (line[pos] == '[') return ParseKey(line.substr(pos));
        // Values before the first key line are reported and dropped.
        if (doc_.Sections.empty()) return Fail("value outside a key");
        TRegValueLine value;
        if (ParseValue(line, pos, value)) doc_.Sections.back().Lines.push_back(std::move(value));
    }

    void ParseKey(const String& line) {
        // "[]" is rejected by the size check, since the line starts with '[' and is never empty.
        if (line.back() != ']' || line.size() < 3) return Fail("key line without its closing ']'");
        TRegSection section;
        section.Key = line.substr(1, line.size() - 2);
        section.Line = next_;
        // "[-Key]" marks the key and everything below it for removal.
        if (section.Key[0] == '-') section.Remove = true, section.Key.erase(0, 1);
        std::vector<String> path = SplitKeyPath(section.Key);
        if (path.empty()) return Fail("empty key name");
        // The path includes the root key's name, hence the one extra level.
        if (path.size() > MaxKeyDepth + 1) return Fail("key more than " + IntToStr(int64_t(MaxKeyDepth)) + " levels deep");
        if (!std::all_of(path.begin(), path.end(), ValidKeyName))
            return Fail("key name longer than " + IntToStr(int64_t(MaxKeyNameLength)) + " characters or holding a NUL");
        doc_.Sections.push_back(std::move(section));
    }

    bool ParseValue(const String& line, size_t pos, TRegValueLine& value) {
        // @ names the default value, and its name stays empty.
        if (line[pos] == '@') {
            ++pos;
        } else if (line[pos] != '"' || !ReadQuoted(line, pos, value.Value.Name)) {
            Fail("value name is not a quoted string");
            return false;
        }
        if (!ValidValueName(value.Value.Name)) {
            Fail("value name longer than " + IntToStr(int64_t(MaxValueNameLength)) + " characters or holding a NUL");
            return false;
        }
        SkipLineBlanks(line, pos);
        if (pos == line.size() || line[pos++] != '=') {
            Fail("'=' missing after the value name");
            return false;
        }
        SkipLineBlanks(line, pos);
        // A lone '-' after '=' removes the value instead of setting it.
        value.Remove = pos < line.size() && line[pos] == '-' && IsBlankFrom(line, pos + 1);
        if (!value.Remove && !ParseData(line, pos, value.Value)) {
            Fail("unreadable value data");
            return false;
        }
        return true;
    }

    bool ParseData(const String& line, size_t pos, TRegValue& value) {
        if (pos < line.size() && line[pos] == '"') {
            value.Type = REG_SZ;
            // A quoted string must be all that is left on the line, apart from blanks.
            return ReadQuoted(line, pos, value.Data) && IsBlankFrom(line, pos);
        }
        uint32_t number;
        if (StartsWithText(line, pos, "dword:")) {
            pos += 6;
            if (!ReadHexNumber(line, pos, 8, number) || !IsBlankFrom(line, pos)) return false;
            value.Type = REG_DWORD;
            // Data is stored least significant byte first: dword:00000102 gives the bytes 02 01 00
            // 00.
            for (int i = 0; i < 4; ++i) value.Data += char(number >> (8 * i));
            return true;
        }
        if (!StartsWithText(line, pos, "hex")) return false;
        pos += 3;
        value.Type = REG_BINARY;
        if (pos < line.size() && line[pos] == '(') {
            ++pos;
            if (!ReadHexNumber(line, pos, 8, number) || pos >= line.size() || line[pos++] != ')') return false;
            // "hex(2):" takes the type number from inside the parentheses. A bare "hex:" stays
            // REG_BINARY.
            value.Type = number;
        }
        if (pos >= line.size() || line[pos++] != ':') return false;
        return ReadHexValue(line.substr(pos), value);
    }

    // hex: lists continue on the next line after a final backslash.
    bool ReadHexValue(String list, TRegValue& value) {
        while (!list.empty() && list.back() == '\\') {
            list.pop_back();
            if (next_ == lines_.size()) return false;
            // Continuation lines are trimmed and appended, which also advances next_ past them.
            list += Trim(lines_[next_++]);
        }
        if (!ReadHexBytes(list, value.Data)) return false;
        bool text = value.Type == REG_SZ || value.Type == REG_EXPAND_SZ || value.Type == REG_MULTI_SZ;
        if (text && unicode_) {
            // UTF-16 text must be whole two-byte units.
            if (value.Data.size() % 2) return false;
            value.Data = NarrowUtf16(value.Data, 0);
        }
        // One final NUL is dropped from single strings. REG_MULTI_SZ keeps all of its NULs.
        if ((value.Type == REG_SZ || value.Type == REG_EXPAND_SZ) && !value.Data.empty() && value.Data.back() == '\0')
            value.Data.pop_back();
        return true;
    }

    std::vector<String> lines_;
    size_t next_ = 0;
    bool unicode_ = false;
    TRegDocument doc_;
};

}  // namespace

// Reading never fails outright. Problems are listed in Errors, and what could be read is kept.
TRegDocument ParseRegText(const String& text) { return TRegParser(text).Parse(); }

// path is passed apart from section.Key, so the caller chooses where the key lies under root.
// Removing an empty path does nothing, so root itself is never removed, and removing a missing key
// is ignored.
void ApplyRegSection(TRegNode& root, std::vector<String> path, const TRegSection& section) {
    if (section.Remove) {
        if (path.empty()) return;
        String last = path.back();
        path.pop_back();
        if (TRegNode* parent = root.FindPath(path)) parent->DeleteKey(last);
        return;
    }
    TRegNode* node = root.AddPath(path);
    // Lines apply in file order, so a later line for the same name wins.
    for (const TRegValueLine& line : section.Lines) {
        if (line.Remove)
            node->DeleteValue(line.Value.Name);
        else
            node->SetValue(line.Value);
    }
}

// ---- writing ---------------------------------------------------------------------------------

namespace {

String Quote(const String& s) {
    String out = "\"";
    for (char c : s) {
        // This is the inverse of ReadQuoted: only backslash and quote get escaped.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool IsPlainText(const String& s) {
    // Any byte below 0x20, CR, LF and NUL included, would break the one-line quoted form. Such a
    // REG_SZ is written as hex instead.
    return std::none_of(s.begin(), s.end(), [](char c) { return uint8_t(c) < 0x20; });
}

// hex bytes as registry editors write them: lines of at most 80 characters, continued with a backslash.
String HexList(const String& bytes, size_t column) {
    static const char digits[] = "0123456789abcdef";
    String out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // column counts the characters already on the line. Breaking once it passes 76 keeps "xx,"
        // and the backslash within 80. Continuation lines start two blanks in, at column 2.
        if (column > 76) {
            out += "\\\r\n  ";
            column = 2;
        }
        out += digits[uint8_t(bytes[i]) >> 4];
        out += digits[uint8_t(bytes[i]) & 15];
        column += 2;
        if (i + 1 < bytes.size()) out += ',', ++column;
    }
    return out;
}

}  // namespace

String FormatRegValue(const TRegValue& v) {
    String line = (v.Name.empty() ? String("@") : Quote(v.Name)) + "=";
    if (v.Type == REG_SZ && IsPlainText(v.Data)) return line + Quote(v.Data);
    // A REG_DWORD whose data is not exactly four bytes falls through to hex(4).
    if (v.Type == REG_DWORD && v.Data.size() == 4) {
        uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = n << 8 | uint8_t(v.Data[size_t(i)]);
        return line + "dword:" + LowerCase(IntToHex(n, 8));
    }
    String bytes = v.Data;
    // This adds back the final NUL that ReadHexValue drops from single strings.
    if (v.Type == REG_SZ || v.Type == REG_EXPAND_SZ) bytes += '\0';
    // The type is written in lowercase hex with no padding, for example hex(7).
    line += v.Type == REG_BINARY ? String("hex:") : "hex(" + LowerCase(IntToHex(v.Type, 1)) + "):";
    // The column starts after the name and the "hex...:" prefix; for "@=hex:" that is 6.
    return line + HexList(bytes, line.size());
}

namespace {

// Depth first with a stack of its own, so that no depth of keys can exhaust the call stack.
void FormatKey(String& out, const TRegNode& top, const String& topName) {
    std::vector<std::pair<const TRegNode*, String>> pending{{&top, topName}};
    while (!pending.empty()) {
        auto [node, keyName] = std::move(pending.back());
        pending.pop_back();
        out += "[" + keyName + "]\r\n";
        for (const TRegValue& v : node->Values()) out += FormatRegValue(v) + "\r\n";
        out += "\r\n";
        // Children are pushed in reverse so that they are popped in sorted order. Each key is
        // written before its children, under its full path.
        for (auto key = node->Keys().rbegin(); key != node->Keys().rend(); ++key)
            pending.emplace_back(key->get(), keyName + "\\" + (*key)->Name());
    }
}

}  // namespace

String FormatRegText(const TRegNode& node, const String& keyName) {
    // The header is always REGEDIT4, so ParseRegText reads this output back as narrow text.
    String out = "REGEDIT4\r\n\r\n";
    FormatKey(out, node, keyName);
    return out;
}
