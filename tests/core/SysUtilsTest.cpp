// Number conversions, Format, string and file-name helpers, date and time formatting.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "core/CodePage.h"
#include "core/SysUtils.h"

namespace {

struct FloatCase {
    long double value;
    const char* text;
};

// Lets GoogleTest print a case by its expected text instead of its raw bytes.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.text; }

class FloatToStrTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatToStrTest, GeneralFormatWithFifteenDigits) {
    EXPECT_EQ(FloatToStr(GetParam().value), GetParam().text);
}

// Worked cases: 999999999999999.5 rounds at 15 significant digits up to 1000000000000000 and
// prints as 1E15; 123456789012345678 keeps 15 digits as 1.23456789012346E17; 0.00001 stays in
// fixed notation, while 0.0000099 switches to an exponent. Exponents carry no plus sign and no
// leading zeros.
INSTANTIATE_TEST_SUITE_P(Table, FloatToStrTest,
                         ::testing::Values(FloatCase{1.0L / 3.0L, "0.333333333333333"},
                                           FloatCase{0.999999999999999L, "0.999999999999999"},
                                           FloatCase{1E20L, "1E20"}, FloatCase{1.5E-7L, "1.5E-7"},
                                           FloatCase{-2.7L, "-2.7"}, FloatCase{3.14159265358979323846L, "3.14159265358979"},
                                           FloatCase{0.00001L, "0.00001"}, FloatCase{0.000012345L, "0.000012345"},
                                           FloatCase{0.0000099L, "9.9E-6"},
                                           FloatCase{123456789012345678.0L, "1.23456789012346E17"},
                                           FloatCase{999999999999999.5L, "1E15"},
                                           FloatCase{123456789012345.0L, "123456789012345"}, FloatCase{0, "0"},
                                           FloatCase{100, "100"}, FloatCase{-1E-10L, "-1E-10"},
                                           // ties at the 15th digit go away from zero
                                           FloatCase{999999999999997.0L / 2, "499999999999999"},
                                           FloatCase{-999999999999997.0L / 2, "-499999999999999"},
                                           FloatCase{1000000000000005.0L, "1.00000000000001E15"},
                                           FloatCase{0.1234567890123455L, "0.123456789012346"}));

TEST(FloatConversion, NonFiniteValuesReadBackAsWritten) {
    for (long double v : {std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity()})
        EXPECT_EQ(StrToFloat(FloatToStr(v)), v) << FloatToStr(v);
    // NaN never equals itself, so the value read back is tested with isnan.
    EXPECT_TRUE(std::isnan(StrToFloat(FloatToStr(std::nan("")))));
    EXPECT_EQ(StrToFloat("+inf"), std::numeric_limits<long double>::infinity());
    EXPECT_THROW(StrToFloat("1E99999"), EConvertError);  // an overflow stays an error
    EXPECT_THROW(StrToFloat("-NAN"), EConvertError);
}

TEST(CodePage, EveryByteRoundTripsAndOnlyMissingCharactersBecomeQuestionMarks) {
    // Every byte maps to a code point and back to itself, so the mapping is one-to-one on all 256
    // bytes.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(uint8_t(UnicodeToAnsi(AnsiToUnicode(uint8_t(b)))), b) << b;
    EXPECT_EQ(AnsiToUnicode(0x80), 0x20AC);
    EXPECT_EQ(AnsiToUnicode(0x92), 0x2019);
    // Characters that have a byte map to it and all others to '?', including 0x110000, which is
    // past the last Unicode code point.
    for (auto [code, byte] : std::initializer_list<std::pair<uint32_t, char>>{
             {0x20AC, '\x80'}, {0x2019, '\x92'}, {0x0178, '\x9F'}, {0xFF, '\xFF'}, {0x152, '\x8C'},
             {0x100, '?'}, {0x4E2D, '?'}, {0x1F600, '?'}, {0x110000, '?'}})
        EXPECT_EQ(UnicodeToAnsi(code), byte) << std::hex << code;
}

TEST(FloatConversion, ChainedThirdTimesThreeRoundsAtEveryStep) {
    // Reading back "0.333333333333333" loses everything past 15 digits, so three times it prints
    // 0.999999999999999 rather than 1.
    Extended third = StrToFloat(FloatToStr(1.0L / 3.0L));
    EXPECT_EQ(FloatToStr(third * 3), "0.999999999999999");
}

TEST(FloatConversion, UsesTheLocaleDecimalSeparator) {
    // FormatSettings() returns the shared settings by reference; the last line restores the
    // defaults so later tests see '.' again. While ',' is set, the '.' form is refused.
    FormatSettings().DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(2.5L), "2,5");
    EXPECT_EQ(StrToFloat("2,5"), 2.5L);
    EXPECT_THROW(StrToFloat("2.5"), EConvertError);
    FormatSettings() = TFormatSettings{};
}

TEST(FloatConversion, StrToFloatAcceptsTheNumberForms) {
    for (auto [text, value] : std::initializer_list<std::pair<const char*, long double>>{
             {"1", 1}, {"  -2.5  ", -2.5L}, {"+3", 3}, {"1E3", 1000}, {"1.5e-2", 0.015L}, {".5", 0.5L}, {"7.", 7}})
        EXPECT_EQ(StrToFloat(text), value) << text;
}

TEST(FloatConversion, StrToFloatRejectsWithTheConversionText) {
    // The empty text and spaces alone are rejected, and so are hexadecimal and "1,5" under the
    // default '.' separator.
    for (const char* text : {"", " ", "abc", "1..", "1.2.3", "1E", "--1", "1 2", "0x10", "1,5"}) {
        try {
            StrToFloat(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), String("'") + text + "' is not a valid floating point value");
        }
    }
}

TEST(IntegerConversion, IntToHexPadsToAnyWidth) {
    EXPECT_EQ(IntToHex(255, 0), "FF");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The width is a minimum, never a cut: -1 still gives eight digits and INT64_MIN sixteen.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(INT64_MIN, 1), "8000000000000000");
    EXPECT_EQ(IntToHex(10, 40), String(39, '0') + "A");
}

TEST(IntegerConversion, StrToIntFormsAndErrors) {
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt(" -7"), -7);
    // A leading '$' reads the rest as hexadecimal.
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    // Leading spaces are accepted but a trailing one is not; "2147483648" is one past INT32_MAX,
    // so it is refused, while "-2147483648" fits.
    for (const char* bad : {"", "4 2", "2147483648", "12a", "42 "}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), String("'") + bad + "' is not a valid integer value");
        }
    }
}

TEST(FormatTest, Specifiers) {
    EXPECT_EQ(Format("List index out of bounds (%d)", {5}), "List index out of bounds (5)");
    // The conversion letter may be upper case; 3 is a minimum width padded on the left, and '-'
    // pads on the right instead.
    EXPECT_EQ(Format("[%3D]", {7}), "[  7]");
    EXPECT_EQ(Format("[%-4d]", {7}), "[7   ]");
    EXPECT_EQ(Format("%s=%u %x %%", {"a", 10u, 255}), "a=10 FF %");
    // For %d the precision is a minimum digit count; for %f it is the digits after the point, and
    // the double nearest 1.005 lies just below it, giving 1.00.
    EXPECT_EQ(Format("%.3d|%.2f", {5, 1.005}), "005|1.00");
    // '*' takes the width from the argument list, so 3 is the width and 1 the value.
    EXPECT_EQ(Format("%*d", {3, 1}), "  1");
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    EXPECT_THROW(Format("%d %d", {1}), EConvertError);
}

TEST(Strings, CaseMapping) {
    // UpperCase changes only a to z and leaves byte \xE9 alone, while the Ansi versions also map
    // \xE9 to \xC9 and \xFF to \x9F, and back.
    EXPECT_EQ(UpperCase("abc\xE9"), "ABC\xE9");
    EXPECT_EQ(AnsiUpperCase("abc\xE9\xFF"), "ABC\xC9\x9F");
    EXPECT_EQ(AnsiLowerCase("\xC9X"), "\xE9x");
}

TEST(Strings, AnsiCompareTextIgnoresCaseAndPlacesAccentsByTheirLetter) {
    EXPECT_EQ(AnsiCompareText("abc", "ABC"), 0);
    EXPECT_LT(AnsiCompareText("apple", "Banana"), 0);
    EXPECT_LT(AnsiCompareText("\xE9t\xE9", "f"), 0);  // été sorts among the e's
    // An accented letter sorts among the words of its base letter, but directly against the bare
    // letter it comes after.
    EXPECT_GT(AnsiCompareText("\xE9", "e"), 0);
    EXPECT_LT(AnsiCompareText("a", "ab"), 0);
    EXPECT_GT(AnsiCompareText("\xE9" "a", "\xC9"), 0) << "accents tie; the longer text follows";
    EXPECT_EQ(AnsiCompareText("", ""), 0);
}

// Bytes compare unsigned, a shorter text that is a prefix comes first, and only a-z fold.
TEST(Strings, CompareTextFoldsAsciiLettersOnly) {
    EXPECT_EQ(CompareText("Hello", "hELLO"), 0);
    EXPECT_LT(CompareText("abc", "ABCD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_GT(CompareText("\xE9", "z"), 0);
    EXPECT_NE(CompareText("\xE9", "\xC9"), 0);
    EXPECT_GT(CompareText("[", "a"), 0) << "letters compare as upper case, which '[' follows";
    EXPECT_TRUE(SameText("MiXeD", "mixed"));
    EXPECT_FALSE(SameText("mixed", "mixed "));
}

TEST(Strings, TrimAndFileNames) {
    EXPECT_EQ(Trim("  a b \t"), "a b");
    EXPECT_EQ(ExtractFilePath("C:\\Program Files\\KA\\a.txt"), "C:\\Program Files\\KA\\");
    EXPECT_EQ(ExtractFileName("C:\\dir\\a.txt"), "a.txt");
    // A drive prefix with no backslash, as in "C:a.txt", is not part of the file name.
    EXPECT_EQ(ExtractFileName("C:a.txt"), "a.txt");
    // Only the last dot of the file name counts; the dot in the folder d.x is ignored.
    EXPECT_EQ(ExtractFileExt("C:\\d.x\\file.tar.gz"), ".gz");
    EXPECT_EQ(ExtractFileExt("C:\\d.x\\file"), "");
    EXPECT_EQ(ChangeFileExt("a\\b.txt", ".bak"), "a\\b.bak");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\dir"), "C:\\dir\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\dir\\"), "C:\\dir\\");
    EXPECT_EQ(ExtractFileDir("C:\\dir\\a.txt"), "C:\\dir");
}

TEST(DateTime, EncodeDecodeAndFormat) {
    TDateTime d = EncodeDate(1999, 12, 31);
    // Dates are whole day counts, and 1999-12-31 is day 36525.
    EXPECT_EQ(d, 36525);
    int y, m, day;
    DecodeDate(d, y, m, day);
    EXPECT_EQ(std::make_tuple(y, m, day), std::make_tuple(1999, 12, 31));
    TDateTime t = EncodeTime(15, 4, 5, 0);
    EXPECT_EQ(TimeToStr(t), "15:04:05");
    EXPECT_EQ(DateToStr(d), "31/12/1999");
    // AMPM switches to a 12-hour clock, and h prints the hour without a leading zero.
    EXPECT_EQ(FormatDateTime("h:nn:ss AMPM", t), "3:04:05 PM");
    EXPECT_EQ(TimeToStr(1.5 + t), "03:04:05") << "the day's fraction alone counts";
}

// A clock whose tick count and time the test sets by hand.
class FixedClock : public IClock {
public:
    uint64_t ms = 1000;
    TDateTime now = 0;
    uint64_t Milliseconds() override { return ms; }
    TDateTime Now() override { return now; }
};

TEST(DateTime, ClockCanBeReplaced) {
    FixedClock clock;
    clock.now = EncodeDate(2000, 1, 2) + EncodeTime(6, 30, 0, 0);
    // SetClock replaces the clock behind GetTickCount, Date and Time; SetClock(nullptr) brings
    // back a real clock, whose tick count is no longer 1000.
    SetClock(&clock);
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(Date(), EncodeDate(2000, 1, 2));
    EXPECT_EQ(TimeToStr(Time()), "06:30:00");
    SetClock(nullptr);
    EXPECT_NE(GetTickCount(), 1000u);
}

TEST(RandomTest, ReproducibleFromSeedAndInRange) {
    // RandSeed is shared state: setting it to the same value restarts the same sequence.
    RandSeed = 12345;
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random(10));
    RandSeed = 12345;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(10), first[i]);
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 10);
    EXPECT_EQ(Random(0), 0);
}

}  // namespace
