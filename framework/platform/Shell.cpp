// The shell: opening documents and addresses, starting programs, the icon of a file's kind.
#include "platform/Shell.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <map>
#include <memory>
#include "core/SysUtils.h"
#include "platform/FileSys.h"
#include "platform/ShellLink.h"

namespace {

// The opener's name is kept in one function-local static, which SetShellOpener changes and
// MissingShellOpener and OpenWithOpener read.
String& Opener() {
    static String opener = "xdg-open";
    return opener;
}

// Shell results are small integers carried in the handle type; ShellSuccess is above 32, the
// success bound callers test.
HINSTANCE ShellResult(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }
constexpr intptr_t ShellSuccess = 42;
constexpr UINT WinExecSuccess = 33, ErrorBadFormat = 11;

// "scheme:rest" with a scheme of two or more characters, so "C:\x" stays a path.
bool IsAddress(const String& s) {
    size_t colon = s.find(':');
    if (colon == String::npos || colon < 2 || !std::isalpha((unsigned char)s[0])) return false;
    for (size_t i = 1; i < colon; ++i)
        if (!std::isalnum((unsigned char)s[i]) && s[i] != '+' && s[i] != '-' && s[i] != '.') return false;
    return true;
}

bool IsProgramDocument(const String& host) {
    struct stat st {};
    // A program needs a regular file this process may execute and no extension or one of the four
    // listed, so an executable "run.sh" still goes to the opener.
    if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(host.c_str(), X_OK) != 0) return false;
    String ext = LowerCase(ExtractFileExt(host));
    return ext.empty() || ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".cmd";
}

bool Exists(const String& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0;
}

// An opener not found on the PATH and a failed launch both give SE_ERR_NOASSOC; the target follows
// the opener as its only argument.
HINSTANCE OpenWithOpener(const String& target, const String& dir, int showCmd) {
    String opener = FindProgram(Opener());
    if (opener.empty() || !Launch({opener, {opener, target}, dir, showCmd})) return ShellResult(SE_ERR_NOASSOC);
    return ShellResult(ShellSuccess);
}

}  // namespace

// An empty name restores the default, so there is always an opener name.
void SetShellOpener(const String& program) { Opener() = program.empty() ? "xdg-open" : program; }

String MissingShellOpener() { return FindProgram(Opener()).empty() ? Opener() : String(); }

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCmd) {
    String verb = operation ? operation : "", target = file ? file : "";
    // Verbs compare without regard to case; null and "" count as "open".
    if (!verb.empty() && !SameText(verb, "open") && !SameText(verb, "explore")) return ShellResult(SE_ERR_NOASSOC);
    if (target.empty()) return ShellResult(SE_ERR_FNF);
    String dir = directory && *directory ? HostPath(directory) : "";
    if (IsAddress(target)) return OpenWithOpener(target, dir, showCmd);

    // The target is tried as given, then below directory, then on the PATH when it holds no slash
    // or backslash; each step runs only when the one before found nothing.
    String host = HostPath(target);
    if (!Exists(host) && !dir.empty()) host = HostPath(IncludeTrailingBackslash(directory) + target);
    if (!Exists(host) && target.find_first_of("\\/") == String::npos) host = FindProgram(target);
    // With nothing found, the error depends on the target's folder part: SE_ERR_FNF when that
    // folder exists (the current folder for a bare name), else SE_ERR_PNF.
    if (host.empty() || !Exists(host))
        return ShellResult(DirectoryExists(ExtractFilePath(target).empty() ? "." : ExtractFilePath(target)) ? SE_ERR_FNF
                                                                                                            : SE_ERR_PNF);
    if (!IsProgramDocument(host)) return OpenWithOpener(host, dir, showCmd);
    std::vector<String> args{host};
    // Parameters reach only programs; a document sent to the opener gets none.
    for (String& arg : SplitArguments(parameters ? parameters : "")) args.push_back(std::move(arg));
    return ShellResult(Launch({host, args, dir, showCmd}) ? ShellSuccess : SE_ERR_ACCESSDENIED);
}

UINT WinExec(LPCSTR commandLine, UINT showCmd) {
    // args[0] is both the program to find and argv[0]; an empty line or an unknown program gives
    // ERROR_FILE_NOT_FOUND, a failed launch ErrorBadFormat.
    std::vector<String> args = SplitCommandLine(commandLine ? commandLine : "");
    String program = args.empty() ? String() : FindProgram(args[0]);
    if (program.empty()) return ERROR_FILE_NOT_FOUND;
    return Launch({program, args, "", int(showCmd)}) ? WinExecSuccess : ErrorBadFormat;
}

// ---- icons of files --------------------------------------------------------------------------

namespace {

// Owns each TFileIcon handed out; a handle is its object's own address, so lookup and release go
// by that pointer.
std::map<HICON, std::unique_ptr<TFileIcon>>& FileIcons() {
    static std::map<HICON, std::unique_ptr<TFileIcon>> icons;
    return icons;
}

}  // namespace

TFileKind FileKindOf(const String& fileName) {
    static const std::map<String, TFileKind> kinds{
        {".exe", fkProgram},   {".com", fkProgram},   {".bat", fkProgram},   {".cmd", fkProgram},  {".pif", fkProgram},
        {".dll", fkLibrary},   {".so", fkLibrary},    {".bpl", fkLibrary},   {".ocx", fkLibrary},  {".cpl", fkControlPanel},
        {".txt", fkText},      {".ini", fkText},      {".inf", fkText},      {".log", fkText},     {".cfg", fkText},
        {".pas", fkText},      {".dpr", fkText},      {".dpk", fkText},      {".inc", fkText},     {".dfm", fkText},
        {".bmp", fkImage},     {".png", fkImage},     {".gif", fkImage},     {".jpg", fkImage},    {".ico", fkImage},
        {".wav", fkAudio},     {".mid", fkAudio},     {".mp3", fkAudio},     {".avi", fkVideo},    {".mpg", fkVideo},
        {".zip", fkArchive},   {".cab", fkArchive},   {".gz", fkArchive},    {".htm", fkWebPage},  {".html", fkWebPage},
        {".url", fkWebPage},   {".hlp", fkHelp},      {".cnt", fkHelp},      {".chm", fkHelp},
    };
    // Folders are tested before extensions, so a folder named "x.zip" is fkFolder; extensions
    // compare in lower case, and an unlisted one falls back to the program test.
    String host = HostPath(fileName);
    if (DirectoryExists(host)) return fkFolder;
    auto it = kinds.find(LowerCase(ExtractFileExt(host)));
    if (it != kinds.end()) return it->second;
    return IsProgramDocument(host) ? fkProgram : fkDocument;
}

HICON ExtractAssociatedIcon(HINSTANCE, LPSTR iconPath, WORD* iconIndex) {
    if (iconIndex) *iconIndex = 0;
    String path = iconPath ? iconPath : "";
    // A missing file reports ERROR_FILE_NOT_FOUND through FailWith and returns nullptr by the
    // comma operator.
    if (path.empty() || !Exists(HostPath(path))) return FailWith(ERROR_FILE_NOT_FOUND), nullptr;
    auto icon = std::make_unique<TFileIcon>();
    icon->Path = ExpandWindowsPath(path);
    icon->Kind = FileKindOf(path);
    TShellLinkData link;
    // A readable shortcut takes its target's kind, or fkDocument for an empty target; an
    // unreadable .lnk keeps the kind from its own name.
    if (SameText(ExtractFileExt(path), ".lnk") && ReadShellLink(path, link)) {
        icon->Shortcut = true;
        icon->Kind = link.Path.empty() ? fkDocument : FileKindOf(link.Path);
    }
    // The address is taken before the move; the map keeps the object alive until ReleaseFileIcon.
    HICON handle = icon.get();
    FileIcons()[handle] = std::move(icon);
    return handle;
}

const TFileIcon* FileIconOf(HICON icon) {
    auto it = FileIcons().find(icon);
    return it == FileIcons().end() ? nullptr : it->second.get();
}

// Erasing destroys the description, so pointers FileIconOf returned for it become invalid; an
// unknown handle changes nothing.
void ReleaseFileIcon(HICON icon) { FileIcons().erase(icon); }
