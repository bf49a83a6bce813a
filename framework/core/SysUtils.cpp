// Conversions, string helpers, locale settings, clock and random numbers of the runtime library.
#include "core/SysUtils.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <locale.h>

// ---- Format ----------------------------------------------------------------------------------

namespace {

// Width and precision stay -1 when the format gives none.
struct Directive {
    bool left = false;
    int width = -1;
    int precision = -1;
    char type = 0;
};

[[noreturn]] void FormatError(const String& format) {
    // The message quotes the whole format string, not only the failing directive.
    throw EConvertError(Format("Format '%s' invalid or incompatible with argument", {format}));
}

int64_t AsInteger(const TVarRec& arg, const String& format) {
    if (auto* i = std::get_if<int64_t>(&arg.Value())) return *i;
    // A uint64_t above INT64_MAX wraps to a negative value.
    if (auto* u = std::get_if<uint64_t>(&arg.Value())) return int64_t(*u);
    FormatError(format);
}

long double AsFloat(const TVarRec& arg, const String& format) {
    if (auto* f = std::get_if<long double>(&arg.Value())) return *f;
    // Integer arguments are also accepted where a float is expected.
    if (auto* i = std::get_if<int64_t>(&arg.Value())) return (long double)*i;
    if (auto* u = std::get_if<uint64_t>(&arg.Value())) return (long double)*u;
    FormatError(format);
}

// Puts a separator before every group of three digits counted from the right: "1234567" (n = 7)
// gets one before index 1 and before index 4, giving 1,234,567 with a comma separator.
String WithThousands(const String& digits) {
    String out;
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += FormatSettings().ThousandSeparator;
        out += digits[i];
    }
    return out;
}

String FixedText(long double v, int precision, bool thousands) {
    char buf[512];
    // snprintf does the rounding; precision is clamped to 0..18 so a huge request cannot overrun
    // buf.
    std::snprintf(buf, sizeof buf, "%.*Lf", std::clamp(precision, 0, 18), v);
    String s = buf;
    // The sign is taken off before grouping so it is not counted as a digit, then put back in
    // front.
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t dot = s.find('.');
    String whole = s.substr(0, dot);
    String frac = dot == String::npos ? "" : s.substr(dot + 1);
    if (thousands) whole = WithThousands(whole);
    String out = (negative ? "-" : "") + whole;
    // The decimal point snprintf wrote is replaced by the locale's separator.
    if (!frac.empty()) out += FormatSettings().DecimalSeparator + frac;
    return out;
}

String FormatOne(const Directive& d, const TVarRec& arg, const String& format) {
    switch (d.type) {
        case 'd': {
            int64_t v = AsInteger(arg, format);
            // Negates in unsigned arithmetic so INT64_MIN's magnitude does not overflow. Precision
            // pads zeros after the sign: -5 with %.3d gives "-005".
            String digits = std::to_string(v < 0 ? -(uint64_t)v : (uint64_t)v);
            if (d.precision > int(digits.size())) digits.insert(0, d.precision - digits.size(), '0');
            return (v < 0 ? "-" : "") + digits;
        }
        // Keeps only the low 32 bits: -1 prints as 4294967295.
        case 'u': return std::to_string(uint64_t(AsInteger(arg, format)) & 0xFFFFFFFFull);
        case 'x': {
            int64_t v = AsInteger(arg, format);
            // Precision is the minimum number of hex digits, passed on to IntToHex.
            return IntToHex(v, std::max(d.precision, 0));
        }
        case 's': {
            auto* s = std::get_if<String>(&arg.Value());
            if (!s) FormatError(format);
            // Precision cuts the string to that many bytes.
            return d.precision >= 0 ? s->substr(0, d.precision) : *s;
        }
        case 'f': return FixedText(AsFloat(arg, format), d.precision < 0 ? 2 : d.precision, false);
        case 'n': return FixedText(AsFloat(arg, format), d.precision < 0 ? 2 : d.precision, true);
        // 'n' and 'm' are formatted the same way here: grouped thousands, two decimals by default.
        case 'm': return FixedText(AsFloat(arg, format), d.precision < 0 ? 2 : d.precision, true);
        // Precision is ignored; only the width applies.
        case 'g': return FloatToStr(AsFloat(arg, format));
        case 'e': {
            char buf[128];
            // Precision counts significant digits (default 15, at least 1), so snprintf gets one
            // less for the digits after the point: %.3e of 1234.5 gives "1.23E+03".
            std::snprintf(buf, sizeof buf, "%.*LE", std::max(d.precision < 0 ? 15 : d.precision, 1) - 1,
                          AsFloat(arg, format));
            String s = buf;
            std::replace(s.begin(), s.end(), '.', FormatSettings().DecimalSeparator);
            return s;
        }
        // Always at least 8 hex digits.
        case 'p': return IntToHex(AsInteger(arg, format), 8);
        default: FormatError(format);
    }
}

// Reads a width or precision: digits, or "*" taking the next argument.
int ReadNumber(const String& format, size_t& i, const TVarRec*& next, const TVarRec* end) {
    // "*" takes the width or precision from the next argument, which must be an integer.
    if (i < format.size() && format[i] == '*') {
        ++i;
        if (next == end) FormatError(format);
        return int(AsInteger(*next++, format));
    }
    int n = -1;
    while (i < format.size() && std::isdigit((unsigned char)format[i])) n = std::max(n, 0) * 10 + (format[i++] - '0');
    return n;
}

}  // namespace

String Format(const String& format, std::initializer_list<TVarRec> args) {
    String out;
    const TVarRec* next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // A lone '%' at the end of the format is an error.
        if (++i >= format.size()) FormatError(format);
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        Directive d;
        // Syntax order is '-', width, '.' and precision, then the type letter, matched without
        // regard to case.
        if (format[i] == '-') {
            d.left = true;
            ++i;
        }
        d.width = ReadNumber(format, i, next, args.end());
        if (i < format.size() && format[i] == '.') {
            ++i;
            d.precision = ReadNumber(format, i, next, args.end());
        }
        // Running out of arguments raises; arguments left over after the format ends are ignored.
        if (i >= format.size() || next == args.end()) FormatError(format);
        d.type = char(std::tolower((unsigned char)format[i]));
        String text = FormatOne(d, *next++, format);
        // Pads with spaces to the width, on the right with '-': Format("%-5d|", {42}) gives "42
        // |". Text longer than the width is kept whole.
        if (d.width > int(text.size())) {
            String pad(d.width - text.size(), ' ');
            text = d.left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

// ---- integers --------------------------------------------------------------------------------

String IntToStr(int64_t value) { return std::to_string(value); }

String IntToHex(int64_t value, int digits) {
    uint64_t v = uint64_t(value);
    // Negative values in 32-bit range print as 32-bit two's complement (-1 gives "FFFFFFFF");
    // smaller ones print all 64 bits.
    if (value < 0 && value >= INT32_MIN) v &= 0xFFFFFFFFull;
    // 16 hex digits plus the terminating zero.
    char buf[17];
    int length = std::snprintf(buf, sizeof buf, "%llX", (unsigned long long)v);
    // Padded by hand: any number of digits, where a fixed buffer would cut a wide request short.
    return String(size_t(std::max(digits - length, 0)), '0') + buf;
}

bool TryStrToInt(const String& s, int32_t& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    // A '$' or "0x" prefix after the sign selects hex: "-$1A" gives -26.
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it fails.
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * base + d;
        if (v > (base == 16 ? int64_t(0xFFFFFFFF) : int64_t(INT32_MAX) + 1)) return false;
    }
    // Hex up to FFFFFFFF is read as a 32-bit pattern: "$FFFFFFFF" gives -1.
    if (base == 16) v = int32_t(uint32_t(v));
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = int32_t(v);
    return true;
}

int32_t StrToInt(const String& s) {
    int32_t v;
    // Raises EConvertError with the input in the message.
    if (!TryStrToInt(s, v)) throw EConvertError(Format(ResStr::InvalidInteger, {s}));
    return v;
}

int32_t StrToIntDef(const String& s, int32_t fallback) {
    int32_t v;
    return TryStrToInt(s, v) ? v : fallback;
}

// ---- floating point --------------------------------------------------------------------------

String FloatToStr(Extended value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    // The runtime library first brings the value to 18 significant decimal digits and then rounds
    // those to 15 with halves away from zero, so a tie such as 499999999999998.5 goes up where a
    // single round-to-even step would keep it down. Both steps are done here the same way.
    char buf[64];
    // One digit before the point plus 17 after gives the 18 significant digits of the first step.
    std::snprintf(buf, sizeof buf, "%.17Le", value);
    String s = buf;
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    // Skips the '.' at index 1 to join the 18 digits.
    String digits = s.substr(0, 1) + s.substr(2, e - 2);  // 18 digits
    // Only the 16th digit decides, rounding half up; e.g. 0.1 prints as 1.00000000000000006e-01,
    // whose 16th digit is 0, so it stays at 1 with exponent -1.
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int i = 14;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const char sep = FormatSettings().DecimalSeparator;
    String out;
    // Fixed notation for exponents -5 through 14, otherwise scientific: 1e15 gives "1E15" and 1e-6
    // gives "1E-6".
    if (exponent >= -5 && exponent < 15) {
        if (exponent >= 0) {
            // 123.45 (digits "12345", exponent 2) gives "123" and then ".45"; 1200 (digits "12")
            // is zero-filled to "1200".
            if (digits.size() <= size_t(exponent) + 1) digits.append(exponent + 1 - digits.size(), '0');
            out = digits.substr(0, exponent + 1);
            if (digits.size() > size_t(exponent) + 1) out += sep + digits.substr(exponent + 1);
        } else {
            // 0.05 (digits "5", exponent -2) gives "0" + separator + "0" + "5".
            out = String("0") + sep + String(-exponent - 1, '0') + digits;
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += sep + digits.substr(1);
        out += "E" + std::to_string(exponent);
    }
    return negative ? "-" + out : out;
}

bool TryStrToFloat(const String& s, Extended& value) {
    const char sep = FormatSettings().DecimalSeparator;
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ') ++i;
    while (n > i && s[n - 1] == ' ') --n;
    String plain;  // the number in C notation
    if (i < n && (s[i] == '+' || s[i] == '-')) plain += s[i++];
    int digits = 0;
    while (i < n && std::isdigit((unsigned char)s[i])) plain += s[i++], ++digits;
    // Only the locale's decimal separator is accepted, and it is rewritten as '.'; thousand
    // separators fail.
    if (i < n && s[i] == sep) {
        plain += '.';
        ++i;
        while (i < n && std::isdigit((unsigned char)s[i])) plain += s[i++], ++digits;
    }
    // Digits are counted across both parts, so ".5" and "5." parse but a lone sign does not.
    if (digits == 0) {
        // FloatToStr writes the non-finite values as words; read the same words back.
        String word = UpperCase(s.substr(i, n - i));
        const bool negative = !plain.empty() && plain[0] == '-';
        if (word == "INF") {
            value = negative ? -std::numeric_limits<Extended>::infinity() : std::numeric_limits<Extended>::infinity();
            return true;
        }
        // NAN takes no sign; INF takes either.
        if (word == "NAN" && plain.empty()) {
            value = std::numeric_limits<Extended>::quiet_NaN();
            return true;
        }
        return false;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) plain += s[i++];
        int expDigits = 0;
        while (i < n && std::isdigit((unsigned char)s[i])) plain += s[i++], ++expDigits;
        // An 'e' with no exponent digits, as in "1e", fails.
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    // Parsed in the C locale, created once and reused, so the process locale cannot change how '.'
    // is read.
    static locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    value = strtold_l(plain.c_str(), nullptr, c);
    // A finite literal too large to hold, such as "1e99999", comes back infinite and fails.
    return !std::isinf(value);
}

// nearbyint follows the current rounding mode; under the default mode halves go to even, so
// Round(2.5) is 2 and Round(3.5) is 4.
int64_t Round(Extended x) { return int64_t(std::nearbyint(x)); }

Extended StrToFloat(const String& s) {
    Extended v;
    if (!TryStrToFloat(s, v)) throw EConvertError(Format(ResStr::InvalidFloat, {s}));
    return v;
}

// ---- case and comparison ---------------------------------------------------------------------

namespace {

// Windows-1252, the system code page: upper-case partner of each byte, and the letter it is
// an accented form of (for the locale's comparison).
struct CodePage {
    // Indexed by unsigned byte; each table starts as the identity and the constructor overrides
    // only the bytes that differ.
    unsigned char upper[256], lower[256], base[256];
    CodePage() {
        for (int c = 0; c < 256; ++c) upper[c] = lower[c] = base[c] = (unsigned char)c;
        auto pair = [&](int lo, int up) { upper[lo] = (unsigned char)up; lower[up] = (unsigned char)lo; };
        for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
        // Pairs lower-case bytes 0xE0..0xFE with the bytes 32 below, leaving out 0xF7, which stays
        // uncased like 0xD7.
        for (int c = 0xE0; c <= 0xFE; ++c)
            if (c != 0xF7) pair(c, c - 32);
        pair(0x9A, 0x8A);
        pair(0x9C, 0x8C);
        pair(0x9E, 0x8E);
        pair(0xFF, 0x9F);
        const char* accented = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTs";  // 0xC0..0xDF
        // base for 0xC0..0xDF comes from the string, one character per byte in order.
        for (int c = 0xC0; c <= 0xDF; ++c) base[c] = (unsigned char)accented[c - 0xC0];
        for (int c = 0xE0; c <= 0xFF; ++c) base[c] = base[upper[c]];
        base[0x8A] = base[0x9A] = 'S';
        base[0x8E] = base[0x9E] = 'Z';
        base[0x9F] = base[0xFF] = 'Y';
        base[0xF7] = 0xF7;
        // Overrides the string's entry for this byte, so it compares by its own value.
        base[0xD7] = 0xD7;
        // ASCII lower-case letters share the upper-case base, so case only counts in the second
        // comparison pass.
        for (int c = 'a'; c <= 'z'; ++c) base[c] = (unsigned char)(c - 32);
    }
};

// Built once, on first use.
const CodePage& Page() {
    static const CodePage page;
    return page;
}

template <class F>
String MapBytes(const String& s, F f) {
    String out = s;
    for (char& c : out) c = char(f((unsigned char)c));
    return out;
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

String UpperCase(const String& s) {
    // Folds ASCII letters only; bytes from 0x80 up pass through, unlike AnsiUpperCase.
    return MapBytes(s, [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
}
String LowerCase(const String& s) {
    return MapBytes(s, [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
}
String AnsiUpperCase(const String& s) { return MapBytes(s, [](unsigned char c) { return Page().upper[c]; }); }
String AnsiLowerCase(const String& s) { return MapBytes(s, [](unsigned char c) { return Page().lower[c]; }); }

// std::string's result is reduced to -1, 0 or 1.
int CompareStr(const String& a, const String& b) { return Sign(a.compare(b)); }
namespace {

// Orders a and b as their byte-mapped copies would compare (unsigned bytes, then length), without
// making the copies: sorting and searching compare far more often than they copy.
template <class F>
int CompareMapped(const String& a, const String& b, F map) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned ca = map((unsigned char)a[i]), cb = map((unsigned char)b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With equal prefixes the shorter string sorts first: "ab" before "abc".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

int CompareText(const String& a, const String& b) {
    return CompareMapped(a, b, [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32u : c; });
}
// Strings of different lengths are unequal without a byte scan.
bool SameText(const String& a, const String& b) { return a.size() == b.size() && CompareText(a, b) == 0; }

int AnsiCompareText(const String& a, const String& b) {
    // Letters first by their base letter, then accents decide, then the byte order of the upper case.
    const CodePage& p = Page();
    int primary = CompareMapped(a, b, [&](unsigned char c) { return unsigned(p.base[c]); });
    // Two bytes with the same base letter tie on the first pass and their upper-case bytes decide
    // on the second; "a" and "A" tie on both and give 0.
    return primary != 0 ? primary : CompareMapped(a, b, [&](unsigned char c) { return unsigned(p.upper[c]); });
}

int AnsiCompareStr(const String& a, const String& b) {
    int r = AnsiCompareText(a, b);
    if (r != 0) return r;
    // Lower case sorts before upper case, as the locale orders them.
    return -CompareStr(a, b);
}

String TrimLeft(const String& s) {
    size_t i = 0;
    while (i < s.size() && (unsigned char)s[i] <= ' ') ++i;
    return s.substr(i);
}
String TrimRight(const String& s) {
    size_t n = s.size();
    while (n > 0 && (unsigned char)s[n - 1] <= ' ') --n;
    return s.substr(0, n);
}
String Trim(const String& s) { return TrimLeft(TrimRight(s)); }
// A negative count gives an empty string.
String StringOfChar(char c, int count) { return String(std::max(count, 0), c); }

String StringReplaceAll(const String& s, const String& from, const String& to) {
    // An empty pattern would match everywhere, so the input comes back unchanged.
    if (from.empty()) return s;
    String out;
    size_t pos = 0, hit;
    // Matches are found left to right without overlap: replacing "aa" with "b" in "aaa" gives
    // "ba".
    while ((hit = s.find(from, pos)) != String::npos) {
        out += s.substr(pos, hit - pos) + to;
        pos = hit + from.size();
    }
    return out + s.substr(pos);
}

// ---- file names ------------------------------------------------------------------------------

namespace {
// Backslash, slash and the drive colon all end a directory part.
size_t LastDelimiter(const String& s) { return s.find_last_of("\\/:"); }
}  // namespace

String ExtractFilePath(const String& f) {
    size_t p = LastDelimiter(f);
    // Keeps the trailing delimiter: "C:\dir\a.txt" gives "C:\dir\".
    return p == String::npos ? "" : f.substr(0, p + 1);
}
String ExtractFileDir(const String& f) {
    size_t p = LastDelimiter(f);
    if (p == String::npos) return "";
    // Drops the trailing delimiter unless it follows a drive colon or another backslash:
    // "C:\dir\a" gives "C:\dir", but "C:\a" gives "C:\".
    if (p > 0 && (f[p] == '\\' || f[p] == '/') && f[p - 1] != ':' && f[p - 1] != '\\') return f.substr(0, p);
    return f.substr(0, p + 1);
}
String ExtractFileName(const String& f) {
    size_t p = LastDelimiter(f);
    return p == String::npos ? f : f.substr(p + 1);
}
String ExtractFileExt(const String& f) {
    // A dot counts only after the last delimiter, so "a.d\file" has no extension; the result
    // includes the dot, as in ".txt".
    size_t p = f.find_last_of(".\\/:");
    return p != String::npos && f[p] == '.' ? f.substr(p) : "";
}
String ChangeFileExt(const String& f, const String& ext) {
    size_t p = f.find_last_of(".\\/:");
    // With no extension the new one is appended.
    return (p != String::npos && f[p] == '.' ? f.substr(0, p) : f) + ext;
}
// Only backslash counts; a trailing '/' still gets a backslash added.
String IncludeTrailingBackslash(const String& s) { return !s.empty() && s.back() == '\\' ? s : s + "\\"; }
String ExcludeTrailingBackslash(const String& s) { return !s.empty() && s.back() == '\\' ? s.substr(0, s.size() - 1) : s; }

// ---- locale ----------------------------------------------------------------------------------

TFormatSettings& FormatSettings() {
    // One shared instance, created on first use.
    static TFormatSettings settings;
    return settings;
}

// ---- clock -----------------------------------------------------------------------------------

namespace {

class SystemClock : public IClock {
public:
    // Steady clock: it never goes backwards but has no link to the time of day.
    uint64_t Milliseconds() override {
        using namespace std::chrono;
        return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    TDateTime Now() override {
        using namespace std::chrono;
        auto now = system_clock::now();
        std::time_t t = system_clock::to_time_t(now);
        std::tm local{};
        // Breaks the time into local calendar fields, so Now is local time.
        localtime_r(&t, &local);
        // The milliseconds come from the same reading as the seconds, so the two agree.
        int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
        return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
               EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, ms);
    }
};

SystemClock systemClock;
// Clock() reads this pointer; SetClock replaces it, and SetClock(nullptr) restores the system
// clock.
IClock* currentClock = &systemClock;

// Days from 0001-01-01 (proleptic Gregorian) to the given date.
int64_t DaysFromCivil(int y, int m, int d) {
    // Counts years from March so the leap day falls at the end of a year. Example: 1970-01-01
    // gives era 4, yoe 369, doy 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // days since 1970-01-01
}

// Adding this turns days since 1970 into a TDateTime day number: EncodeDate(1970, 1, 1) is 25569.
const int64_t kEpochOffset = 25569;  // 1899-12-30 to 1970-01-01

}  // namespace

IClock& Clock() { return *currentClock; }
void SetClock(IClock* clock) { currentClock = clock ? clock : &systemClock; }

// Keeps the low 32 bits, so the count wraps about every 49.7 days.
uint32_t GetTickCount() { return uint32_t(Clock().Milliseconds()); }
TDateTime Now() { return Clock().Now(); }
// The integer part is the day, the fraction the time of day.
TDateTime Date() { return std::floor(Now()); }
TDateTime Time() {
    TDateTime n = Now();
    return n - std::floor(n);
}

TDateTime EncodeDate(int year, int month, int day) { return double(DaysFromCivil(year, month, day) + kEpochOffset); }
TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    // A fraction of a day: 12:00:00.000 gives 0.5.
    return (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / 86400000.0;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    // Undoes the epoch offset and moves to the March-based era count that DaysFromCivil uses.
    int64_t z = int64_t(std::floor(value)) - kEpochOffset + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
    double frac = value - std::floor(value);
    // The modulo turns a fraction that rounds to a whole day into 00:00:00.000 rather than hour
    // 24.
    int64_t ms = std::llround(frac * 86400000.0) % 86400000;
    hour = int(ms / 3600000);
    min = int(ms / 60000 % 60);
    sec = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

String FormatDateTime(const String& format, TDateTime value) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(value, y, mo, d);
    DecodeTime(value, h, mi, s, ms);
    const TFormatSettings& fs = FormatSettings();
    // Any AMPM or AM/PM anywhere in the format switches every h to the 12-hour clock, 0 and 12
    // showing as 12.
    bool twelveHour = UpperCase(format).find("AMPM") != String::npos || UpperCase(format).find("AM/PM") != String::npos;
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    String out;
    bool lastWasHour = false;
    for (size_t i = 0; i < format.size();) {
        auto run = [&](char c) {
            size_t n = 0;
            while (i + n < format.size() && std::tolower((unsigned char)format[i + n]) == c) ++n;
            return n;
        };
        char c = char(std::tolower((unsigned char)format[i]));
        // Quoted text is copied as it stands; an unclosed quote runs to the end of the format.
        if (format[i] == '\'' || format[i] == '"') {
            char q = format[i++];
            while (i < format.size() && format[i] != q) out += format[i++];
            ++i;
            continue;
        }
        if (UpperCase(format.substr(i, 4)) == "AMPM") {
            // AMPM uses the locale's strings, while AM/PM below always writes lower-case am or pm.
            out += h < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 4;
            continue;
        }
        if (UpperCase(format.substr(i, 5)) == "AM/PM") {
            out += h < 12 ? "am" : "pm";
            i += 5;
            continue;
        }
        // Letters are matched in runs of the same letter, in either case; a run's length picks the
        // form, e.g. "d" gives 5 and "dd" gives 05.
        size_t n = std::isalpha((unsigned char)c) ? run(c) : 1;
        int hour = twelveHour ? (h % 12 == 0 ? 12 : h % 12) : h;
        switch (c) {
            // One or two y give two digits, three or more the full year.
            case 'y': out += n <= 2 ? two(y % 100) : std::to_string(y); break;
            case 'm': {
                // m right after an h means minutes: in "hh:mm" the ':' is no letter, so the flag
                // from h survives, while "mm/dd" gives the month.
                int v = lastWasHour ? mi : mo;
                out += n >= 2 ? two(v) : std::to_string(v);
                break;
            }
            case 'd': out += n >= 2 ? two(d) : std::to_string(d); break;
            case 'h': out += n >= 2 ? two(hour) : std::to_string(hour); break;
            case 'n': out += n >= 2 ? two(mi) : std::to_string(mi); break;
            case 's': out += n >= 2 ? two(s) : std::to_string(s); break;
            // Three or more z pad the milliseconds to three digits: 7 becomes "007".
            case 'z': out += n >= 3 ? (ms < 100 ? (ms < 10 ? "00" : "0") : "") + std::to_string(ms) : std::to_string(ms); break;
            case '/': out += fs.DateSeparator; break;
            case ':': out += fs.TimeSeparator; break;
            // Any other character, or a run of an unknown letter, is copied as it stands.
            default: out += format.substr(i, n); break;
        }
        // Any letter resets the flag, so only an m directly after the hour run reads as minutes.
        if (std::isalpha((unsigned char)c)) lastWasHour = c == 'h';
        i += n;
    }
    return out;
}

String TimeToStr(TDateTime value) { return FormatDateTime(FormatSettings().LongTimeFormat, value); }
String DateToStr(TDateTime value) { return FormatDateTime(FormatSettings().ShortDateFormat, value); }

// ---- random numbers --------------------------------------------------------------------------

uint32_t RandSeed = 0;

namespace {
uint32_t NextRandom() {
    // A linear congruential step; uint32_t arithmetic wraps, which gives the modulo 2^32. The same
    // RandSeed always gives the same sequence.
    RandSeed = RandSeed * 0x08088405u + 1u;
    return RandSeed;
}
}  // namespace

int32_t Random(int32_t range) {
    if (range <= 0) return 0;
    // Scales by taking the high 32 bits of a 64-bit product: seed 0x80000000 with range 10 gives
    // (0x80000000 * 10) >> 32 = 5. The result is always in 0..range-1.
    return int32_t((uint64_t(NextRandom()) * uint32_t(range)) >> 32);
}

// Divides by 2^32, so the result lies in [0, 1).
Extended RandomFloat() { return Extended(NextRandom()) / 4294967296.0L; }

// Seeds from the steady clock, so two runs rarely start alike; the product is truncated to 32
// bits.
void Randomize() { RandSeed = uint32_t(Clock().Milliseconds() * 2654435761u); }
