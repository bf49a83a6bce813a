// The .reg text format: what registry editors write reads in, and what we write reads back the same.
#include <gtest/gtest.h>
#include "core/SysUtils.h"
#include "platform/RegFile.h"

namespace {

// Parses the text and applies each section to a new tree. The first element of each key path, the
// root name, is removed, so the tree starts below the root. Parse errors are copied out when asked
// for.
TRegNode Load(const String& text, std::vector<String>* errors = nullptr) {
    TRegDocument doc = ParseRegText(text);
    if (errors) *errors = doc.Errors;
    TRegNode root;
    for (const TRegSection& section : doc.Sections) {
        std::vector<String> path = SplitKeyPath(section.Key);
        path.erase(path.begin());
        ApplyRegSection(root, path, section);
    }
    return root;
}

const TRegValue& Value(TRegNode& root, const String& key, const String& name) {
    TRegNode* node = root.FindPath(SplitKeyPath(key));
    // A missing key or value returns this entry named "<missing>", so tests can compare its fields
    // without a null check.
    static const TRegValue missing{"<missing>", REG_NONE, ""};
    const TRegValue* value = node ? node->FindValue(name) : nullptr;
    return value ? *value : missing;
}

}  // namespace

TEST(RegFile, ReadsWhatRegistryEditorsWrite) {
    // The text covers a comment, "@", escaped backslashes and quotes, spaces around "=", a dword
    // in hex, a hex list continued over two lines, hex(2) and hex(7).
    TRegNode root = Load(
        "REGEDIT4\r\n\r\n"
        "; a comment\r\n"
        "[HKEY_CURRENT_USER\\Software\\Tarnix\\KAPack]\r\n"
        "@=\"default\"\r\n"
        "\"path\"=\"C:\\\\Program Files\\\\KA Pack\\\\\"\r\n"
        "\"quote\" = \"say \\\"hi\\\"\"\r\n"
        "\"help\"=dword:0000002A\r\n"
        "\"blob\"=hex:01,02,\\\r\n"
        "  ff\r\n"
        "\"expand\"=hex(2):25,54,45,4d,50,25,00\r\n"
        "\"multi\"=hex(7):61,00,62,00,00\r\n");
    EXPECT_EQ(Value(root, "Software\\Tarnix\\KAPack", "").Data, "default");
    // Keys and value names are found in any case.
    EXPECT_EQ(Value(root, "software\\TARNIX\\kapack", "PATH").Data, "C:\\Program Files\\KA Pack\\");
    EXPECT_EQ(Value(root, "Software\\Tarnix\\KAPack", "quote").Data, "say \"hi\"");
    const TRegValue& help = Value(root, "Software\\Tarnix\\KAPack", "help");
    EXPECT_EQ(help.Type, REG_DWORD);
    // dword data is four little-endian bytes: 0x2A, then three zeros.
    EXPECT_EQ(help.Data, String("\x2A\0\0\0", 4));
    // The trailing backslash joins "01,02," and "ff" into three bytes.
    EXPECT_EQ(Value(root, "Software\\Tarnix\\KAPack", "blob").Data, "\x01\x02\xff");
    const TRegValue& expand = Value(root, "Software\\Tarnix\\KAPack", "expand");
    EXPECT_EQ(expand.Type, REG_EXPAND_SZ);
    // hex(2) gives REG_EXPAND_SZ, and the terminating 00 byte is not kept in Data.
    EXPECT_EQ(expand.Data, "%TEMP%");
    // hex(7) keeps every NUL, the final pair included.
    EXPECT_EQ(Value(root, "Software\\Tarnix\\KAPack", "multi").Data, String("a\0b\0\0", 5));
}

TEST(RegFile, ReadsVersionFiveFilesInUtf16) {
    // FF FE marks UTF-16 little-endian; each ASCII character is followed here by a zero byte.
    String text = "\xFF\xFE";
    for (char c : String("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n"
                         "\"e\"=hex(2):41,00,42,00,00,00\r\n\"s\"=\"\xE9t\xE9\"\r\n"))
        text += String{c, '\0'};
    // "u"="€’中😀": the code page has the first two; a surrogate pair is one character it lacks
    for (char16_t unit : std::u16string(u"\"u\"=\"\u20AC\u2019\u4E2D\U0001F600\"\r\n"))
        text += String{char(unit & 0xFF), char(unit >> 8)};
    TRegNode root = Load(text);
    // In a version 5 file, hex(2) bytes are UTF-16 and are converted to single bytes, so six bytes
    // give the two characters "AB".
    EXPECT_EQ(Value(root, "K", "e").Data, "AB");
    // Characters whose high byte is zero come back as the same single bytes.
    EXPECT_EQ(Value(root, "K", "s").Data, "\xE9t\xE9");
    // Characters the code page lacks become "?". The result has four bytes, so the surrogate pair
    // counts once.
    EXPECT_EQ(Value(root, "K", "u").Data, "\x80\x92??");
}

TEST(RegFile, DeletionLinesRemoveKeysAndValues) {
    TRegNode root = Load(
        "REGEDIT4\n[HKEY_CURRENT_USER\\A\\B]\n\"x\"=\"1\"\n\"y\"=\"2\"\n[HKEY_CURRENT_USER\\C]\n"
        "[HKEY_CURRENT_USER\\A\\B]\n\"x\"=-\n[-HKEY_CURRENT_USER\\C]\n");
    // "x"=- removes only x, leaving y in place.
    EXPECT_EQ(Value(root, "A\\B", "x").Name, "<missing>");
    EXPECT_EQ(Value(root, "A\\B", "y").Data, "2");
    // A header starting with "[-" removes the whole key.
    EXPECT_EQ(root.FindKey("C"), nullptr);
}

TEST(RegFile, BadLinesAreReportedAndSkipped) {
    std::vector<String> errors;
    TRegNode root = Load(
        "REGEDIT4\n\"orphan\"=\"1\"\n[HKEY_CURRENT_USER\\K]\n\"ok\"=\"1\"\nnot a value\n\"n\"=dword:xyz\n"
        "\"open\"=\"no end\n[HKEY_CURRENT_USER\\K\n\"later\"=\"2\"\n",
        &errors);
    // Five lines are bad: the value before any key, "not a value", dword:xyz, the unclosed string,
    // and the unclosed header.
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "line 2: value outside a key");
    EXPECT_EQ(Value(root, "K", "ok").Data, "1");
    // The unclosed header is skipped, so "later" still lands in K.
    EXPECT_EQ(Value(root, "K", "later").Data, "2");
    // Without a header line the text is refused as a whole, with one error.
    EXPECT_EQ(ParseRegText("[HKEY_CURRENT_USER\\K]\n").Errors.size(), 1u);  // no header: not a registry file
}

TEST(RegFile, EveryValueTypeRoundTrips) {
    TRegNode root;
    // Brackets and quotes in a key name test the escaping of section headers.
    TRegNode* key = root.AddPath({"Software", "Odd ] [ \"Names\""});
    const TRegValue values[] = {
        {"", REG_SZ, "default"},
        {"plain", REG_SZ, "C:\\Path\\ with \"quotes\" and = ; signs"},
        {"lines", REG_SZ, "two\r\nlines\ttab"},
        {"empty", REG_SZ, ""},
        {"high", REG_SZ, "caf\xE9 \xFF"},
        {"expand", REG_EXPAND_SZ, "%WINDIR%\\x"},
        {"dword", REG_DWORD, String("\xFF\xFF\xFF\xFF", 4)},
        {"binary", REG_BINARY, String("\0\x01\xFE\xFF", 4) + String(100, '\x5A')},
        {"no data", REG_BINARY, ""},
        {"multi", REG_MULTI_SZ, String("a\0b\0\0", 5)},
        {"qword", REG_QWORD, String("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"name with \\ and \"", REG_NONE, "x"},
    };
    for (const TRegValue& v : values) key->SetValue(v);
    root.AddPath({"Empty Key"});

    String text = FormatRegText(root, "HKEY_CURRENT_USER");
    std::vector<String> errors;
    TRegNode again = Load(text, &errors);
    // The message is built only when the check fails, and errors[0] exists then.
    EXPECT_TRUE(errors.empty()) << errors[0];
    TRegNode* copy = again.FindPath({"Software", "Odd ] [ \"Names\""});
    ASSERT_NE(copy, nullptr);
    // Values come back in the order they were set.
    ASSERT_EQ(copy->Values().size(), std::size(values));
    for (size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(copy->Values()[i].Name, values[i].Name);
        EXPECT_EQ(copy->Values()[i].Type, values[i].Type) << values[i].Name;
        EXPECT_EQ(copy->Values()[i].Data, values[i].Data) << values[i].Name;
    }
    // A key with no values survives the round trip and is found in any case.
    EXPECT_NE(again.FindKey("empty key"), nullptr);
    // Writing the tree read back gives the same text, byte for byte.
    EXPECT_EQ(FormatRegText(again, "HKEY_CURRENT_USER"), text);
    // Each line between CRLFs is at most 80 characters.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != String::npos; start = end + 2)
        EXPECT_LE(end - start, 80u) << "long hex lists are wrapped";
}

TEST(RegFile, KeysKeepTheirSpellingAndSortWithoutCase) {
    TRegNode root;
    root.AddKey("beta");
    root.AddKey("Alpha");
    // "ALPHA" matches "Alpha" and returns the existing key, so there are three keys and the first
    // spelling stays.
    root.AddKey("ALPHA")->SetValue({"V", REG_SZ, "1"});
    root.AddKey("gamma");
    ASSERT_EQ(root.Keys().size(), 3u);
    // Keys are sorted without case, so "Alpha" comes before "beta".
    EXPECT_EQ(root.Keys()[0]->Name(), "Alpha");
    EXPECT_EQ(root.Keys()[1]->Name(), "beta");
    // Setting "v" replaces "V" in place; the count stays 1 and the name keeps its first spelling.
    root.FindKey("alpha")->SetValue({"v", REG_SZ, "2"});
    EXPECT_EQ(root.FindKey("Alpha")->Values().size(), 1u);
    EXPECT_EQ(root.FindKey("Alpha")->FindValue("V")->Name, "V");
    EXPECT_EQ(root.FindKey("Alpha")->FindValue("V")->Data, "2");
}

TEST(RegFile, KeysAndNamesBeyondTheLimitsAreRefusedWithTheirLine) {
    // nested(n) is the root name followed by n levels of "\k".
    auto nested = [](size_t levels) {
        String key = "HKEY_CURRENT_USER";
        for (size_t i = 0; i < levels; ++i) key += "\\k";
        return key;
    };
    struct TCase {
        String Line;
        const char* Error;  // "" when the line is read
    } cases[] = {
        {"[" + nested(512) + "]", ""},
        {"[" + nested(513) + "]", "line 2: key more than 512 levels deep"},
        {"[HKEY_CURRENT_USER\\" + String(255, 'n') + "]", ""},
        {"[HKEY_CURRENT_USER\\" + String(256, 'n') + "]", "line 2: key name longer than 255 characters or holding a NUL"},
        {"[HKEY_CURRENT_USER\\a" + String(1, '\0') + "b]", "line 2: key name longer than 255 characters or holding a NUL"},
        {"[HKEY_CURRENT_USER\\K]\n\"" + String(16383, 'v') + "\"=\"1\"", ""},
        {"[HKEY_CURRENT_USER\\K]\n\"" + String(16384, 'v') + "\"=\"1\"",
         "line 3: value name longer than 16383 characters or holding a NUL"},
        {"[HKEY_CURRENT_USER\\K]\n\"a" + String(1, '\0') + "b\"=\"1\"",
         "line 3: value name longer than 16383 characters or holding a NUL"},
    };
    for (const TCase& c : cases) {
        TRegDocument doc = ParseRegText("REGEDIT4\n" + c.Line + "\n");
        EXPECT_EQ(doc.Errors.empty() ? String() : doc.Errors[0], c.Error) << c.Line.substr(0, 60);
    }
}

TEST(RegFile, AKeyOfManyValuesKeepsItsOrderThroughDeletions) {
    TRegNode key;
    for (int i = 0; i < 1000; ++i) key.SetValue({"v" + IntToStr(i), REG_SZ, IntToStr(i)});
    // Deletion ignores case, and the second delete fails because the value is already gone.
    EXPECT_TRUE(key.DeleteValue("V10"));
    EXPECT_FALSE(key.DeleteValue("v10"));
    key.SetValue({"V500", REG_SZ, "again"});
    // v10, added again after its deletion, goes to the end.
    key.SetValue({"v10", REG_SZ, "back"});
    ASSERT_EQ(key.Values().size(), 1000u);
    // With v10 deleted, index 10 holds v11.
    EXPECT_EQ(key.Values()[10].Name, "v11");
    // With one earlier value removed, v500 sits at 499, not 500.
    EXPECT_EQ(key.Values()[499].Name, "v500") << "a value set again keeps its place and spelling";
    EXPECT_EQ(key.Values()[499].Data, "again");
    EXPECT_EQ(key.Values().back().Data, "back");
    // Lookups without case still work at the first, a middle and the last place.
    for (int i : {0, 11, 999}) EXPECT_EQ(key.FindValue("V" + IntToStr(i))->Data, IntToStr(i));
}
