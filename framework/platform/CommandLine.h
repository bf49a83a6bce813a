// The command line every program and tool reads the same way: options as --name VALUE or
// --name=VALUE; --help prints the usage to standard output (status 0); a wrong option or argument
// is one line on standard error naming it and pointing at --help (status 2); other errors are one
// clean line each (status 1); an explicit --prefix must name a prefix that exists, except where
// making one is the job.
#pragma once
#include <vector>
#include "core/SysUtils.h"

// A wrong option or argument.
class EUsageError : public Exception {
public:
    using Exception::Exception;
};

inline constexpr int UsageErrorStatus = 2;

// A program's arguments, read from the first after its name.
class TArgs {
public:
    explicit TArgs(std::vector<String> args) : args_(std::move(args)) {}
    TArgs(int argc, char** argv) : args_(argv + (argc > 0 ? 1 : 0), argv + argc) {}

    bool AtEnd() const { return pos_ >= args_.size(); }
    const String& Current() const { return args_[pos_]; }
    size_t Remaining() const { return args_.size() - pos_; }
    // When the current argument is the option --name without a value, moves past it.
    bool Flag(const String& name);
    // When the current argument is the option --name, moves past it and its value (after "=" or
    // the next argument); a missing value is an EUsageError.
    bool Value(const String& name, String& value);
    // Takes the current argument as it is.
    String Next() { return args_[pos_++]; }
    // The current argument is not understood: an unknown option or an unexpected argument.
    [[noreturn]] void Reject() const;

private:
    std::vector<String> args_;
    size_t pos_ = 0;
};

// The text on one line: line breaks and runs of blanks become one space, none at either end.
String OneLine(const String& text);
// The name a program was started by, without its folder.
String ProgramName(const char* argv0);
// "program: message (see program --help)" on standard error; answers the usage status.
int ReportUsageError(const String& program, const String& message);
// "program: message" on standard error, on one line; answers 1.
int ReportError(const String& program, const String& message);
// Switches to the prefix dir named on the command line and makes sure it can be used. A folder
// that does not exist is an EUsageError unless mayCreate; one that cannot be used raises Exception.
// Answers whether it had to be created.
bool UsePrefixOption(const String& dir, bool mayCreate);
