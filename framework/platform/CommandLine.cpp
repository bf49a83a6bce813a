// The shared command-line convention of the programs and tools.
#include "platform/CommandLine.h"

#include <cstdio>
#include <filesystem>
#include "platform/Prefix.h"

namespace fs = std::filesystem;

bool TArgs::Flag(const String& name) {
    // rfind(name, 0) only tests for a prefix, so "--verbosex" also passes it for "--verbose"; the
    // checks below then decline such a longer argument instead of taking it.
    if (AtEnd() || Current().rfind(name, 0) != 0) return false;
    if (Current().size() == name.size()) return ++pos_, true;
    // A value given to a flag is an error here rather than a mismatch, so it is not reported later
    // as an unknown option.
    if (Current()[name.size()] == '=') throw EUsageError("option " + name + " takes no value");
    return false;
}

bool TArgs::Value(const String& name, String& value) {
    if (AtEnd() || Current().rfind(name, 0) != 0) return false;
    if (Current().size() > name.size() && Current()[name.size()] == '=') {
        value = Current().substr(name.size() + 1);
        ++pos_;
        return true;
    }
    // A longer argument such as --namex is another option and is left for other checks.
    if (Current().size() != name.size()) return false;
    // --name as the last argument has nothing to take as its value.
    if (pos_ + 1 >= args_.size()) throw EUsageError("option " + name + " needs a value");
    value = args_[pos_ + 1];
    pos_ += 2;
    return true;
}

void TArgs::Reject() const {
    const String& arg = Current();
    // An option is named without its =value; a lone "-" counts as an ordinary argument.
    if (arg.size() > 1 && arg[0] == '-') throw EUsageError("unknown option " + arg.substr(0, arg.find('=')));
    throw EUsageError("unexpected argument " + arg);
}

String OneLine(const String& text) {
    String line;
    for (char c : text) {
        bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        // A space is added only after a non-blank, so "  a\r\n b " gives "a b " and then "a b"
        // once the last space is dropped below.
        if (!blank) line += c;
        else if (!line.empty() && line.back() != ' ') line += ' ';
    }
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

String ProgramName(const char* argv0) {
    String name = argv0 ? argv0 : "";
    size_t slash = name.rfind('/');
    return slash == String::npos ? name : name.substr(slash + 1);
}

int ReportUsageError(const String& program, const String& message) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", program.c_str(), OneLine(message).c_str(), program.c_str());
    return UsageErrorStatus;
}

int ReportError(const String& program, const String& message) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), OneLine(message).c_str());
    return 1;
}

bool UsePrefixOption(const String& dir, bool mayCreate) {
    if (dir.empty()) throw EUsageError("option --prefix needs a folder");
    std::error_code ec;
    bool exists = fs::exists(dir, ec);
    // Checked before SetPrefixDir, so a refused folder never becomes the current prefix.
    if (!exists && !mayCreate) throw EUsageError("no prefix " + dir + "; kaprefix init makes one");
    if (exists && !fs::is_directory(dir, ec)) throw EUsageError("the prefix " + dir + " is not a folder");
    SetPrefixDir(dir);
    String prefix = EnsurePrefix();
    // Success means a drive_c folder inside the prefix after EnsurePrefix, whether the prefix was
    // found or just made.
    if (!fs::is_directory(prefix + "/drive_c", ec)) throw Exception((exists ? "cannot use the prefix " : "cannot create the prefix ") + dir);
    return !exists;
}
