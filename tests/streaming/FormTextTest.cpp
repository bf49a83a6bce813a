// The form-file syntax: headers, and values that survive printing and parsing unchanged.
#include <gtest/gtest.h>
#include <cfloat>
#include "streaming/FormText.h"

namespace {

// Formats the value as property P of a one-object form and parses the whole form again, so each
// value test checks FormatFormValue and ParseForm together. The object holds only P, so property 0
// is that value.
TFormValue Reparse(const TFormValue& v) {
    TFormObject tree = ParseForm("object X: T\n  P = " + FormatFormValue(v, 2) + "\nend\n");
    return tree.Properties.at(0).Value;
}

TFormValue Str(const String& s) {
    TFormValue v;
    v.Kind = TFormValueKind::String;
    v.Text = s;
    return v;
}

// Each case goes through Str and Reparse, which must give back a String value with identical text.
// The cases are: empty, a lone quote, an inner quote, CR LF, and four raw bytes including NUL and
// high bytes. The length 4 is passed so the NUL is kept. Then come text that looks like a
// character code, and a 271-character string with a quote after 200 characters, which is long
// enough to be split across continued lines.
TEST(FormText, StringsSurvivePrinting) {
    const String cases[] = {"", "'", "it's", "\r\n", String("\0\x01\x7f\xff", 4), "#13", String(200, 'a') + "'" + String(70, 'b')};
    for (const String& s : cases) {
        TFormValue back = Reparse(Str(s));
        EXPECT_EQ(back.Kind, TFormValueKind::String);
        EXPECT_EQ(back.Text, s);
    }
    // A 100-character string is printed as quoted pieces joined by ' + at the end of one line,
    // with the next piece on a new line.
    EXPECT_NE(FormatFormValue(Str(String(100, 'a')), 2).find("' +\n    '"), String::npos) << "long strings continue on the next line";
}

TEST(FormText, NumbersSurvivePrinting) {
    // Only Int is set, and Kind keeps its default. INT64_MIN and INT64_MAX check that the extremes
    // are printed and read back without overflow.
    for (int64_t i : {int64_t(0), int64_t(-1), INT64_MIN, INT64_MAX}) {
        TFormValue v;
        v.Int = i;
        EXPECT_EQ(Reparse(v).Int, i);
    }
    // The values are compared exactly, so the printed text must carry enough digits to give back
    // the same long double. This holds even for LDBL_MAX, the smallest subnormal LDBL_TRUE_MIN,
    // and 1/3. On failure the printed text is shown.
    for (Extended x : {0.1L, -2.5e-300L, 1e300L, LDBL_MAX, LDBL_TRUE_MIN, 1.0L / 3}) {
        TFormValue v;
        v.Kind = TFormValueKind::Float;
        v.Float = x;
        TFormValue back = Reparse(v);
        EXPECT_EQ(back.Float, x) << FormatFormValue(v, 0);
    }
}

// Printing -0.0 drops the sign. The value read from "-0." is then compared by its printed text
// before and after a round trip, not by value, so that printing is shown to be stable.
TEST(FormText, ANegativeZeroIsWrittenAsZeroAndReadsBackTheSame) {
    TFormValue v;
    v.Kind = TFormValueKind::Float;
    v.Float = -0.0L;
    EXPECT_EQ(FormatFormValue(v, 0), "0");
    TFormObject tree = ParseForm("object X: T\n  A = -0.\nend\n");
    TFormValue once = tree.Properties[0].Value;
    EXPECT_EQ(FormatFormValue(once, 0), FormatFormValue(Reparse(once), 0));
}

TEST(FormText, AFloatMayEndWithItsSeparator) {
    // "1." and "-2." end in their separator and are still read as floats. "Form1.Edit1" has
    // letters after the dot, so it stays an identifier.
    TFormObject tree = ParseForm("object X: T\n  A = 1.\n  B = -2.\n  C = Form1.Edit1\nend\n");
    ASSERT_EQ(tree.Properties.size(), 3u);
    EXPECT_EQ(tree.Properties[0].Value.Kind, TFormValueKind::Float);
    EXPECT_EQ(tree.Properties[0].Value.Float, 1.0L);
    EXPECT_EQ(tree.Properties[1].Value.Float, -2.0L);
    EXPECT_EQ(tree.Properties[2].Value.Kind, TFormValueKind::Ident);
}

TEST(FormText, DataListsAndCollectionsSurvivePrinting) {
    TFormValue data;
    data.Kind = TFormValueKind::Binary;
    // char(i * 7) wraps past 127, so the 100 bytes include NUL and high bytes that must survive
    // the binary syntax.
    for (int i = 0; i < 100; ++i) data.Text += char(i * 7);
    EXPECT_EQ(Reparse(data).Text, data.Text);

    TFormValue list;
    list.Kind = TFormValueKind::List;
    list.Items = {Str("a"), Str(""), Str("c")};
    EXPECT_EQ(Reparse(list).Items.size(), 3u);

    // Cols holds two items, and the second has no properties. An item may set a dotted name such
    // as B.C. "Empty = <>" is an empty collection, and the text ends without a final newline.
    TFormObject tree = ParseForm("object X: T\n  Cols = <\n    item\n      A = 1\n      B.C = 'x'\n    end\n    item\n    end>\n  Empty = <>\nend");
    ASSERT_EQ(tree.Properties[0].Value.Elements.size(), 2u);
    EXPECT_EQ(tree.Properties[0].Value.Elements[0].Properties[1].Name, "B.C");
    EXPECT_TRUE(tree.Properties[1].Value.Elements.empty());
    // FormatForm followed by ParseForm keeps the first item's two properties.
    EXPECT_EQ(ParseForm(FormatForm(tree)).Properties[0].Value.Elements[0].Properties.size(), 2u);
}

TEST(FormText, HeadersNameKindClassAndOrder) {
    // "object TTimer" has no name, so Name is empty and TTimer is the class. "inline ... [3]" sets
    // the kind and Index 3. Line records the 1-based header line, which is 4 here.
    TFormObject tree = ParseForm("inherited Form2: TForm2\n  object TTimer\n  end\n  inline Frame1: TFrame1 [3]\n  end\nend");
    EXPECT_EQ(tree.Kind, TFormObjectKind::Inherited);
    EXPECT_EQ(tree.Name, "Form2");
    ASSERT_EQ(tree.Children.size(), 2u);
    EXPECT_EQ(tree.Children[0].Name, "");
    EXPECT_EQ(tree.Children[0].ClassName, "TTimer");
    EXPECT_EQ(tree.Children[1].Kind, TFormObjectKind::Inline);
    EXPECT_EQ(tree.Children[1].Index, 3);
    EXPECT_EQ(tree.Children[1].Line, 4);
    // Printing the tree gives back the input exactly, plus a trailing newline.
    EXPECT_EQ(FormatForm(tree), "inherited Form2: TForm2\n  object TTimer\n  end\n  inline Frame1: TFrame1 [3]\n  end\nend\n");
}

TEST(FormText, SyntaxErrorsNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"object X: T\n  P = #1114112\nend", "Invalid string constant on line 2"},
        {"object X: T\n  P = 'a' +\n  5\nend", "String expected on line 3"},
        {"object X: T\n  P = 99999999999999999999\nend", "Invalid number 99999999999999999999 on line 2"},
        {"object X: T\n  P = [a b]\nend", "']' expected on line 2"},
        {"object X: T\n  P = (\n  'a'\n", "')' expected on line 4"},
        {"object X: T\n  P = <\n    item\n      A = 1\n>", "Missing 'end' of item (line 3) on line 5"},
        {"object X: T\n  P = {00", "Unterminated binary value on line 2"},
        {"object X: T\n  P ~ 1\nend", "Invalid character '~' on line 2"},
        {"object X: T\n  P 1\nend", "'=' expected on line 2"},
        {"thing X: T\nend", "'object' expected on line 1"},
        {"", "'object' expected on line 1"},
    };
    // A case that parses without throwing is recorded as a failure, and the loop still runs the
    // remaining cases.
    for (auto& [text, message] : cases) {
        try {
            ParseForm(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    String deep;
    // There are 1000 nested headers and no "end", so the parser must refuse the depth before it
    // fails for the missing ends.
    for (int i = 0; i < 1000; ++i) deep += "object X: T\n";
    EXPECT_THROW(ParseForm(deep), EParserError) << "deep nesting is refused, not a stack overflow";
}

}  // namespace
