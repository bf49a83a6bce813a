// Exceptions, string and number conversions, file-name helpers, locale settings and the clock.
#pragma once
#include <cmath>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <variant>
#include "core/Types.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ---- exceptions ------------------------------------------------------------------------------

// The base of the framework's exceptions: a message.
class Exception : public std::exception {
public:
    explicit Exception(String message) : message_(std::move(message)) {}
    const String& Message() const { return message_; }
    void SetMessage(String m) { message_ = std::move(m); }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    String message_;
};

#define KA_DECLARE_EXCEPTION(Name, Base) \
    class Name : public Base {           \
    public:                              \
        using Base::Base;                \
    };

KA_DECLARE_EXCEPTION(EAbort, Exception)
KA_DECLARE_EXCEPTION(EConvertError, Exception)
KA_DECLARE_EXCEPTION(EListError, Exception)
KA_DECLARE_EXCEPTION(EInvalidCast, Exception)
KA_DECLARE_EXCEPTION(EInvalidOperation, Exception)
KA_DECLARE_EXCEPTION(EInvalidArgument, Exception)
KA_DECLARE_EXCEPTION(EStreamError, Exception)
KA_DECLARE_EXCEPTION(EFCreateError, EStreamError)
KA_DECLARE_EXCEPTION(EFOpenError, EStreamError)
KA_DECLARE_EXCEPTION(EReadError, EStreamError)
KA_DECLARE_EXCEPTION(EWriteError, EStreamError)
KA_DECLARE_EXCEPTION(EResNotFound, Exception)
KA_DECLARE_EXCEPTION(EParserError, Exception)
KA_DECLARE_EXCEPTION(EClassNotFound, Exception)
KA_DECLARE_EXCEPTION(ERegistryException, Exception)
KA_DECLARE_EXCEPTION(EOutOfResources, Exception)
KA_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
KA_DECLARE_EXCEPTION(EComponentError, Exception)
// Arithmetic faults of the floating-point unit, as the runtime library raises them.
KA_DECLARE_EXCEPTION(EMathError, Exception)
KA_DECLARE_EXCEPTION(EOverflow, EMathError)
// Memory that could not be had, as the application reports a std::bad_alloc.
KA_DECLARE_EXCEPTION(EHeapException, Exception)
KA_DECLARE_EXCEPTION(EOutOfMemory, EHeapException)

#undef KA_DECLARE_EXCEPTION

// The texts of the runtime library's errors.
namespace ResStr {
inline constexpr const char* OutOfMemory = "Out of memory";
inline constexpr const char* InvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* InvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* ListIndexError = "List index out of bounds (%d)";
inline constexpr const char* InvalidCast = "Invalid class typecast";
inline constexpr const char* FCreateError = "Cannot create file %s";
inline constexpr const char* FOpenError = "Cannot open file %s";
inline constexpr const char* ResNotFound = "Resource %s not found";
inline constexpr const char* ClassNotFound = "Class %s not found";
inline constexpr const char* ReadError = "Stream read error";
inline constexpr const char* WriteError = "Stream write error";
inline constexpr const char* Overflow = "Floating point overflow";
}  // namespace ResStr

// ---- Format ----------------------------------------------------------------------------------

// One argument of Format: an integer, an unsigned integer, a floating-point number or a string.
class TVarRec {
public:
    TVarRec(int v) : value_(int64_t(v)) {}
    TVarRec(long v) : value_(int64_t(v)) {}
    TVarRec(long long v) : value_(int64_t(v)) {}
    TVarRec(unsigned v) : value_(uint64_t(v)) {}
    TVarRec(unsigned long v) : value_(uint64_t(v)) {}
    TVarRec(unsigned long long v) : value_(uint64_t(v)) {}
    TVarRec(double v) : value_((long double)v) {}
    TVarRec(long double v) : value_(v) {}
    TVarRec(const char* v) : value_(String(v)) {}
    TVarRec(String v) : value_(std::move(v)) {}

    const std::variant<int64_t, uint64_t, long double, String>& Value() const { return value_; }

private:
    std::variant<int64_t, uint64_t, long double, String> value_;
};

// Formats like the runtime library's Format: %d %u %x %s %f %g %e %n %m %p %%, with
// optional "-", width and ".precision" (either may be "*"). A mismatched argument raises EConvertError.
String Format(const String& format, std::initializer_list<TVarRec> args);

// ---- strings and numbers ---------------------------------------------------------------------

String IntToStr(int64_t value);
String IntToHex(int64_t value, int digits);
int32_t StrToInt(const String& s);
int32_t StrToIntDef(const String& s, int32_t fallback);
bool TryStrToInt(const String& s, int32_t& value);
String FloatToStr(Extended value);
Extended StrToFloat(const String& s);
bool TryStrToFloat(const String& s, Extended& value);
// The nearest integer, halves to even (Round(2.5) = 2, Round(3.5) = 4).
int64_t Round(Extended x);
// Round for a double in int range, for loops over pixels: the processor's own conversion in its
// default rounding mode, which neither calls the maths library nor touches errno.
inline int32_t RoundHalfEven(double value) {
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(value));
#else
    return int32_t(std::nearbyint(value));
#endif
}

String UpperCase(const String& s);       // ASCII letters only
String LowerCase(const String& s);       // ASCII letters only
String AnsiUpperCase(const String& s);   // the system code page's letters
String AnsiLowerCase(const String& s);
int CompareText(const String& a, const String& b);      // ASCII, case-insensitive
int CompareStr(const String& a, const String& b);       // byte by byte
int AnsiCompareText(const String& a, const String& b);  // the locale's case-insensitive order
int AnsiCompareStr(const String& a, const String& b);   // the locale's order
bool SameText(const String& a, const String& b);
String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);
String StringOfChar(char c, int count);
String StringReplaceAll(const String& s, const String& from, const String& to);

// A file name, as the file functions take and the file dialogs return it.
using TFileName = String;
String ExtractFilePath(const String& fileName);
String ExtractFileDir(const String& fileName);
String ExtractFileName(const String& fileName);
String ExtractFileExt(const String& fileName);
String ChangeFileExt(const String& fileName, const String& ext);
String IncludeTrailingBackslash(const String& s);
String ExcludeTrailingBackslash(const String& s);

// ---- locale ----------------------------------------------------------------------------------

// The separators and formats that conversions of numbers and dates use.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    String ShortDateFormat = "dd/mm/yyyy";
    String LongTimeFormat = "hh:nn:ss";
    String TimeAMString = "AM";
    String TimePMString = "PM";
};

// The process's locale settings; tests may change them and restore the defaults.
TFormatSettings& FormatSettings();

// ---- date and time ---------------------------------------------------------------------------

using TDateTime = double;  // days since 30 December 1899; the fraction is the time of day

// Source of time for the whole program; the headless backend installs a virtual one.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint64_t Milliseconds() = 0;  // monotonic, from an arbitrary start
    virtual TDateTime Now() = 0;           // local wall-clock time
};

IClock& Clock();
void SetClock(IClock* clock);  // nullptr restores the system clock

uint32_t GetTickCount();
TDateTime Now();
TDateTime Date();
TDateTime Time();
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime d, int& year, int& month, int& day);
void DecodeTime(TDateTime t, int& hour, int& min, int& sec, int& msec);
String FormatDateTime(const String& format, TDateTime value);
String TimeToStr(TDateTime value);
String DateToStr(TDateTime value);

// ---- random numbers --------------------------------------------------------------------------

// The runtime library's linear congruential generator, so sequences are reproducible from a seed.
extern uint32_t RandSeed;
int32_t Random(int32_t range);
Extended RandomFloat();
void Randomize();
