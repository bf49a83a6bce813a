// The shell: opening documents and addresses, starting programs, the icon of a file's kind.
#pragma once
#include "platform/Process.h"
#include "platform/WinBase.h"

inline constexpr int SE_ERR_FNF = 2, SE_ERR_PNF = 3, SE_ERR_ACCESSDENIED = 5, SE_ERR_NOASSOC = 31;

// Opens a URL, a "mailto:" address or a file. A program file (no extension or .exe, .com, .bat, .cmd,
// with execute permission) is started with params split by the C runtime's rules; anything else goes to
// the desktop's opener (xdg-open) as one argument. The verb may be nullptr, "" or "open" ("explore" for
// folders). Returns a value above 32 on success, else SE_ERR_FNF, SE_ERR_PNF or SE_ERR_NOASSOC.
HINSTANCE ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCmd);
inline HINSTANCE ShellExecute(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                              int showCmd) {
    return ShellExecuteA(window, operation, file, parameters, directory, showCmd);
}
// The program that opens documents and addresses ("xdg-open"; "" restores it).
void SetShellOpener(const String& program);
// The name of the desktop's opener when no such program is on the PATH (what to install), else empty.
String MissingShellOpener();

// Starts the program of a Windows command line in the current folder, detached and never through a
// shell. Returns 33 when it started, ERROR_FILE_NOT_FOUND (2) when there is no such program.
UINT WinExec(LPCSTR commandLine, UINT showCmd);

// ---- icons of files --------------------------------------------------------------------------

enum TFileKind { fkDocument, fkFolder, fkProgram, fkLibrary, fkText, fkImage, fkAudio, fkVideo, fkArchive,
                 fkWebPage, fkHelp, fkControlPanel };

// What an icon of ExtractAssociatedIcon shows: the kind of file, with the shortcut arrow for a .lnk
// (whose kind is its target's). The graphics layer draws it.
struct TFileIcon {
    TFileKind Kind = fkDocument;
    bool Shortcut = false;
    String Path;  // the Windows path of the file
};

TFileKind FileKindOf(const String& fileName);
// An icon for the file at iconPath; nullptr when the file does not exist. *iconIndex is set to 0.
HICON ExtractAssociatedIcon(HINSTANCE instance, LPSTR iconPath, WORD* iconIndex);
// The description behind an icon of ExtractAssociatedIcon; nullptr for any other handle.
const TFileIcon* FileIconOf(HICON icon);
void ReleaseFileIcon(HICON icon);
