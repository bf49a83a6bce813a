// dcc32: the IDE's command-line package compiler. Reads a package project (.dpk) with the defines of the
// include files it names, compiles its units with the host's C++ compiler against the headers and
// libraries installed beside it, and links them into the package library <name>.bpl. A unit sees each
// define NAME as the macro KA_DEFINE_NAME.
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include "core/SysUtils.h"
#include "platform/CommandLine.h"
#include "platform/Prefix.h"
#include "platform/Process.h"

namespace fs = std::filesystem;

namespace {

// A failure the user should read about; the compiler ends with status 1.
struct TCompileError {
    // The complete text main prints; Read prefixes it with the file name and line.
    String Message;
};

// Seconds one compiler run may take before it is stopped.
constexpr int CompileTimeoutMs = 10 * 60 * 1000;

// Throws TCompileError rather than Exception, so main's second handler reports it.
String ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TCompileError{"cannot read " + file.string()};
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The entry of dir named name without regard to case, as the IDE finds files; name itself when none.
fs::path FindFile(const fs::path& dir, const String& name) {
    // An empty result means no entry matched; the name is then joined unchanged, so later
    // existence checks and messages use it as given.
    String found = FindInFolder(dir.string(), name);
    return dir / (found.empty() ? name : found);
}

// The package project after its compiler directives: the words and punctuation that remain.
struct TProject {
    // Kept as written; only the output file name is lowercased.
    String Name;
    std::vector<String> Requires, Contains;
    // Stored uppercase, as Directive inserts them; directives add and remove entries while the
    // project is being read.
    std::set<String> Defines;
};

// Makes one pass over the characters: comments are skipped, directives are handled at once, and
// each word or punctuation mark goes to the Token state machine. An include is read by a recursive
// Read sharing the same state, so a project can be split over several files.
class TProjectReader {
public:
    TProjectReader(TProject& project, fs::path folder) : project_(project), folder_(std::move(folder)) {}

    // Reads text, expanding {$I file} and applying {$DEFINE}/{$UNDEF}/{$IFDEF}/{$IFNDEF}/{$ELSE}/{$ENDIF}.
    void Read(const String& text, const String& where, int depth = 0) {
        // Nesting deeper than 8 is an error, so a file that includes itself stops with a message
        // instead of recursing forever.
        if (depth > 8) throw TCompileError{where + ": include files nest too deep"};
        size_t i = 0;
        int line = 1;
        // fail captures line by reference, so it reports the line reached when it is called.
        auto fail = [&](const String& message) { throw TCompileError{where + "(" + IntToStr(line) + "): " + message}; };
        while (i < text.size()) {
            char c = text[i];
            if (c == '\n') ++line;
            if (std::isspace((unsigned char)c)) {
                ++i;
            } else if (text.compare(i, 2, "//") == 0) {
                // The newline is left for the next iteration, which counts it; min turns npos into
                // the end of the text.
                i = std::min(text.find('\n', i), text.size());
            } else if (c == '{' && text.compare(i, 2, "{$") != 0) {
                size_t end = text.find('}', i);
                if (end == String::npos) fail("comment not closed");
                // A brace comment ends at the first '}', and the newlines inside it are still
                // counted.
                line += int(std::count(text.begin() + long(i), text.begin() + long(end), '\n'));
                i = end + 1;
            } else if (c == '{') {
                size_t end = text.find('}', i);
                if (end == String::npos) fail("directive not closed");
                Directive(Trim(text.substr(i + 2, end - i - 2)), fail, depth, where);
                i = end + 1;
            } else if (std::isalnum((unsigned char)c) || c == '_') {
                size_t j = i;
                while (j < text.size() && (std::isalnum((unsigned char)text[j]) || text[j] == '_' || text[j] == '.')) ++j;
                String word = text.substr(i, j - i);
                // A trailing dot is given back: "end." yields the word "end", then "." as its own
                // token on the next pass.
                if (!word.empty() && word.back() == '.') --j, word.pop_back();
                Token(word, fail);
                i = j;
            } else if (c == ',' || c == ';' || c == '.') {
                Token(String(1, c), fail);
                ++i;
            } else {
                fail(String("unexpected character '") + c + "'");
            }
        }
        // Checked only at the outermost level, after all includes, so an included file may leave a
        // conditional open for the project to close.
        if (depth == 0) {
            if (!skip_.empty()) throw TCompileError{where + ": {$IFDEF} without {$ENDIF}"};
            if (state_ != State::Done) throw TCompileError{where + ": the project does not end with \"end.\""};
        }
    }

private:
    // Start wants "package", Name takes the name, AfterName wants ";", Section a keyword, List a
    // name or ";", ListSeparator "," or ";", End "." and Done nothing.
    enum class State { Start, Name, AfterName, Section, List, ListSeparator, End, Done };

    template <class Fail>
    void Directive(const String& text, Fail& fail, int depth, const String& where) {
        // "{$ifdef Debug}" gives the name IFDEF and the argument "Debug", which is compared
        // uppercased.
        String name = UpperCase(text.substr(0, text.find(' ')));
        String arg = Trim(text.size() > name.size() ? text.substr(name.size()) : String());
        bool active = skip_.empty() || !skip_.back();
        if (name == "IFDEF" || name == "IFNDEF") {
            bool defined = project_.Defines.count(UpperCase(arg)) > 0;
            // A conditional opened inside a skipped branch is skipped whatever the define says.
            skip_.push_back(!active || (name == "IFDEF" ? !defined : defined));
            parentActive_.push_back(active);
        } else if (name == "ELSE") {
            if (skip_.empty()) fail("{$ELSE} without {$IFDEF}");
            // The branch flips only when its parent is active: with the parent active and X
            // undefined, IFDEF X skips, and ELSE gives !true || !true = false, so it is taken.
            skip_.back() = !parentActive_.back() || !skip_.back();
        } else if (name == "ENDIF") {
            if (skip_.empty()) fail("{$ENDIF} without {$IFDEF}");
            skip_.pop_back();
            parentActive_.pop_back();
        } else if (!active) {
        } else if (name == "DEFINE") {
            project_.Defines.insert(UpperCase(arg));
        } else if (name == "UNDEF") {
            project_.Defines.erase(UpperCase(arg));
        } else if (name == "I" || name == "INCLUDE") {
            // The include is found in the project's folder, whatever the including file's folder;
            // its messages use the file name only.
            fs::path file = FindFile(folder_, arg);
            Read(ReadText(file), file.filename().string(), depth + 1);
        } else {
            fail("unknown directive {$" + name + "}");
        }
        (void)where;
    }

    template <class Fail>
    void Token(const String& word, Fail& fail) {
        // Words in skipped branches are dropped before the state machine sees them.
        if (!skip_.empty() && skip_.back()) return;
        String upper = UpperCase(word);
        switch (state_) {
            case State::Start:
                if (upper != "PACKAGE") fail("\"package\" expected");
                state_ = State::Name;
                break;
            case State::Name:
                project_.Name = word;
                state_ = State::AfterName;
                break;
            case State::AfterName:
                if (word != ";") fail("\";\" expected after the package name");
                state_ = State::Section;
                break;
            case State::Section:
                // A section that appears again appends to the same list.
                if (upper == "REQUIRES") list_ = &project_.Requires;
                else if (upper == "CONTAINS") list_ = &project_.Contains;
                else if (upper == "END") {
                    state_ = State::End;
                    break;
                } else fail("\"requires\", \"contains\" or \"end\" expected, not \"" + word + "\"");
                state_ = State::List;
                break;
            case State::List:
                // A ";" right after the keyword ends the section with nothing added.
                if (word == ";") {
                    state_ = State::Section;
                    break;
                }
                if (word == "," || word == ".") fail("a name expected");
                list_->push_back(word);
                state_ = State::ListSeparator;
                break;
            case State::ListSeparator:
                if (word == ";") state_ = State::Section;
                else if (word == ",") state_ = State::List;
                else fail("\",\" or \";\" expected");
                break;
            case State::End:
                if (word != ".") fail("\".\" expected after \"end\"");
                state_ = State::Done;
                break;
            case State::Done:
                // Read's final check also requires Done, so a project that stops before "end."
                // fails there.
                fail("nothing may follow \"end.\"");
        }
    }

    TProject& project_;
    fs::path folder_;
    State state_ = State::Start;
    // Set by a section keyword before List is entered, which is the only state that uses it.
    std::vector<String>* list_ = nullptr;
    // Parallel stacks with one entry per open IFDEF or IFNDEF: whether its branch is skipped, and
    // whether the enclosing branch was active.
    std::vector<bool> skip_, parentActive_;
};

String CompilerProgram() {
    const char* cxx = std::getenv("CXX");
    // An empty CXX counts as unset.
    String name = cxx && *cxx ? cxx : "c++";
    String found = FindProgram(name);
    if (found.empty()) throw TCompileError{"the C++ compiler \"" + name + "\" was not found"};
    return found;
}

// Runs the compiler and waits for it; false when it failed (its messages are on standard error).
bool Run(const std::vector<String>& args, const fs::path& dir) {
    // args[0] is both the program and the first argument; the compiler runs in dir.
    TLaunch launch{args[0], args, dir.string(), 1};
    launch.EndsWithCaller = true;
    TProcessId process = StartProgram(launch);
    if (!process) throw TCompileError{"cannot start " + args[0]};
    int status = 0;
    // On timeout the compiler is stopped and the exception ends the whole build instead of
    // counting a failed unit.
    TWaitResult result = WaitForProgram(process, CompileTimeoutMs, status);
    if (result == TWaitResult::TimedOut) {
        TerminateProgram(process);
        throw TCompileError{"the compiler took too long and was stopped"};
    }
    // Any result other than a normal exit with status 0 counts as failure.
    return result == TWaitResult::Exited && status == 0;
}

bool DeclaresRegister(const fs::path& header) {
    // Matches "void Register()" or "void Register(void)" with any spacing, wherever it appears in
    // the text.
    static const std::regex registerDecl(R"(\bvoid\s+Register\s*\(\s*(void)?\s*\))");
    // A missing header is false without reading it, which avoids ReadText's error.
    return fs::exists(header) && std::regex_search(ReadText(header), registerDecl);
}

int Compile(const fs::path& projectFile) {
    // Absolute, so the include paths and generated #include lines do not depend on the working
    // directory.
    fs::path folder = fs::absolute(projectFile).parent_path();
    TProject project;
    TProjectReader(project, folder).Read(ReadText(projectFile), projectFile.filename().string());
    if (project.Contains.empty()) throw TCompileError{projectFile.filename().string() + ": the package contains no unit"};
    std::cout << "Compiling package " << project.Name << ": " << project.Contains.size() << " unit(s)\n";

    // Named after the process id, so two runs in one folder use separate work folders.
    fs::path work = folder / (".dcc32-" + std::to_string(getpid()));
    fs::create_directories(work);
    // The destructor removes the work folder on every exit, including a throw; removal errors are
    // ignored.
    struct TCleanup {
        fs::path dir;
        ~TCleanup() {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    } cleanup{work};

    String compiler = CompilerProgram();
    // -fPIC because every object ends up in a shared library.
    std::vector<String> flags{"-std=c++20", "-fPIC", "-O1", "-I" + folder.string()};
    for (const char* include : {"include/kapack", "include"})
        if (fs::is_directory(folder / include)) flags.push_back("-I" + (folder / include).string());
    // Defines may start with a digit (3RDPART), which a macro may not: each is KA_DEFINE_<name>.
    for (const String& define : project.Defines) flags.push_back("-DKA_DEFINE_" + define);

    // The package's entry point calls the Register of each unit that has one, in the project's order.
    String entry = "// Generated by dcc32 for package " + project.Name + ".\n";
    String calls;
    std::vector<fs::path> objects;
    int failures = 0;
    // Units after a failed one are still compiled, so one run reports every failing unit.
    for (const String& unit : project.Contains) {
        // Unit "Forms" is looked for as Forms.cpp, with any case.
        fs::path source = FindFile(folder, unit + ".cpp");
        if (!fs::exists(source)) {
            std::cerr << "dcc32: " << unit << ": unit not found (" << source.filename().string() << ")\n";
            ++failures;
            continue;
        }
        fs::path header = FindFile(folder, unit + ".h");
        if (DeclaresRegister(header)) {
            entry += "#include \"" + header.string() + "\"\n";
            // The call is qualified by the unit's name.
            calls += "    " + unit + "::Register();\n";
        }
        fs::path object = work / (unit + ".o");
        std::vector<String> args{compiler};
        args.insert(args.end(), flags.begin(), flags.end());
        args.insert(args.end(), {"-c", source.string(), "-o", object.string()});
        if (!Run(args, folder)) {
            std::cerr << "dcc32: " << source.filename().string() << ": compilation failed\n";
            ++failures;
            continue;
        }
        std::cout << "  " << source.filename().string() << "\n";
        objects.push_back(object);
    }
    // Nothing is linked when any unit failed.
    if (failures) throw TCompileError{project.Name + ": " + IntToStr(failures) + " unit(s) failed; no package written"};

    // extern "C" with default visibility gives an unmangled, exported symbol that dlsym can find.
    entry += "extern \"C\" __attribute__((visibility(\"default\"))) void " + String("KAPackageRegister") + "() {\n" + calls + "}\n";
    fs::path entrySource = work / "package.cpp", entryObject = work / "package.o";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is compiled.
    std::ofstream(entrySource) << entry;
    std::vector<String> args{compiler};
    args.insert(args.end(), flags.begin(), flags.end());
    args.insert(args.end(), {"-c", entrySource.string(), "-o", entryObject.string()});
    if (!Run(args, folder)) throw TCompileError{project.Name + ": the package's entry point did not compile"};
    objects.push_back(entryObject);

    // Package "MyPack" becomes mypack.bpl; the link writes into the work folder first, so a failed
    // link leaves an existing package untouched.
    fs::path output = folder / (LowerCase(project.Name) + ".bpl"), temp = work / "package.bpl";
    args = {compiler, "-shared", "-o", temp.string()};
    for (const fs::path& o : objects) args.push_back(o.string());
    fs::path lib = folder / "lib";
    // The run path lets the package find these libraries when it is loaded.
    if (fs::is_directory(lib)) args.insert(args.end(), {"-L" + lib.string(), "-Wl,-rpath," + lib.string()});
    // Required packages are recorded as dependencies even when no symbol of theirs is used, so
    // they load with this one.
    args.push_back("-Wl,--no-as-needed");
    // Each required package is passed as -l, so "requires vcl" makes the linker look for
    // libvcl.so.
    for (const String& package : project.Requires) args.push_back("-l" + package);
    if (!Run(args, folder)) throw TCompileError{project.Name + ": linking failed; no package written"};
    // Done only after a successful link.
    fs::rename(temp, output);
    std::cout << "Package written: " << output.filename().string() << "\n";
    return 0;
}

}  // namespace

// Arguments are parsed first, with usage errors reported as such; then the project is compiled,
// with its own errors and library errors reported plainly.
int main(int argc, char** argv) {
    String name;
    try {
        TArgs args(argc, argv);
        String prefix;
        while (!args.AtEnd()) {
            if (args.Flag("--help") || args.Flag("-h")) {
                std::cout << "Usage: dcc32 [--prefix DIR] PACKAGE.dpk\n"
                             "Compiles the package's units into <package>.bpl beside the project; PACKAGE may be a\n"
                             "Windows path of the prefix DIR (which must exist), else of $KA_PREFIX.\n";
                return 0;
            } else if (args.Value("--prefix", prefix)) {
                UsePrefixOption(prefix, false);
            } else if (args.Current().size() > 1 && args.Current()[0] == '-') {
                // Unknown options are rejected; a lone "-" is taken as the project name.
                args.Reject();
            } else if (name.empty()) {
                name = args.Next();
            } else {
                // Only the first name is kept; a second one is an error.
                throw EUsageError("too many arguments: one package project");
            }
        }
        if (name.empty()) throw EUsageError("no package project");
    } catch (const EUsageError& e) {
        return ReportUsageError("dcc32", e.Message());
    } catch (const Exception& e) {
        return ReportError("dcc32", e.Message());
    }
    try {
        fs::path file = HostPath(name);
        // A name without an extension that does not exist is tried again with ".dpk": "mypack"
        // becomes "mypack.dpk".
        if (!fs::exists(file) && ExtractFileExt(name).empty()) file = HostPath(name + ".dpk");
        return Compile(file);
    } catch (const TCompileError& e) {
        return ReportError("dcc32", e.Message);
    } catch (const std::exception& e) {
        // Also catches library errors, such as a work folder that cannot be created.
        return ReportError("dcc32", e.what());
    }
}
