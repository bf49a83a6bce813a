// Files and folders in the Windows namespace: existence, deletion, folders, search, attributes, copies.
#pragma once
#include <memory>
#include <vector>
#include "platform/Prefix.h"
#include "platform/WinBase.h"

inline constexpr int faReadOnly = 0x01, faHidden = 0x02, faSysFile = 0x04, faVolumeID = 0x08, faDirectory = 0x10,
                     faArchive = 0x20, faAnyFile = 0x3F, faSymLink = 0x400;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1, FILE_ATTRIBUTE_HIDDEN = 0x2, FILE_ATTRIBUTE_SYSTEM = 0x4,
                       FILE_ATTRIBUTE_DIRECTORY = 0x10, FILE_ATTRIBUTE_ARCHIVE = 0x20, FILE_ATTRIBUTE_NORMAL = 0x80,
                       FILE_ATTRIBUTE_REPARSE_POINT = 0x400, INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Attributes as Windows would show them: faDirectory for folders, faArchive for files, faReadOnly without
// the owner's write permission, faHidden for names starting with '.', faSysFile for devices, pipes and
// sockets. A symbolic link is faSymLink and never faDirectory, so a walk over a tree never leaves it.
int FileGetAttr(const String& fileName);  // -1 when missing
// Only faReadOnly has an effect: it removes or gives back the write permission. 0 or an error code.
int FileSetAttr(const String& fileName, int attr);

bool FileExists(const String& fileName);  // a file, not a folder
// Follows links, as Windows does; a walk that deletes must test the search record's Attr instead.
bool DirectoryExists(const String& name);
// A read-only file is refused and stays. False, and GetLastError, on failure; never raises.
bool DeleteFile(const String& fileName);
bool RemoveDir(const String& dir);  // an empty folder
bool CreateDir(const String& dir);  // one level
bool ForceDirectories(const String& dir);
bool RenameFile(const String& oldName, const String& newName);  // refuses to replace an existing file
// Files modified time as a DOS date and time (the search record's Time); -1 when missing.
int32_t FileAge(const String& fileName);

// ---- FindFirst / FindNext / FindClose ----------------------------------------------------------

struct TFindState;

// One file found by FindFirst and FindNext.
struct TSearchRec {
    int32_t Time = 0;  // DOS date and time of the last change
    int64_t Size = 0;
    int Attr = 0;
    String Name;
    int ExcludeAttr = 0;
    std::shared_ptr<TFindState> FindHandle;
};

// Entries of the folder matching the last component of path ('*' and '?', without regard to case; "*.*"
// matches every name). Files are always found; folders, hidden and system entries only when attr holds
// faDirectory, faHidden or faSysFile. Non-root folders list "." and ".." first; the rest come in name
// order. 0 when an entry was found, else ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND or ERROR_NO_MORE_FILES.
int FindFirst(const String& path, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);
// Whether name matches a search pattern as FindFirst matches them.
bool MatchesMask(const String& name, const String& mask);

// ---- folders held open -------------------------------------------------------------------------
// A walk that holds each folder open names what it changes relative to that folder: a link put in
// place of a folder on the way meanwhile cannot send it elsewhere. Names here are host names.

// The folder name (a host path, or a name inside parent) opened for reading, never through a link in
// its place; parent is an open folder or AT_FDCWD. -1 when it cannot be opened.
int OpenFolderAt(int parent, const String& name);
// The names in an open folder, "." and ".." left out, in FindFirst's order.
std::vector<String> FolderNames(int folder);
// FileGetAttr and DeleteFileA for the entry name of an open folder.
int FileGetAttrAt(int folder, const String& name);
BOOL DeleteFileAt(int folder, const String& name);
// DeleteFileAt for an entry whose attributes FileGetAttrAt has just given, which saves asking again
// for each file of a walk. A folder put in its place since stays, as unlinking refuses it.
BOOL DeleteFileAt(int folder, const String& name, int attr);
// An empty folder inside an open folder.
BOOL RemoveDirAt(int folder, const String& name);
// The host path where an open folder is now, links on the way resolved; "" when unknown.
String FolderPlace(int folder);

// ---- the Win32 calls ---------------------------------------------------------------------------

BOOL DeleteFileA(LPCSTR fileName);
BOOL CreateDirectoryA(LPCSTR pathName, void* securityAttributes);  // one level: fails when the parent is missing
BOOL RemoveDirectoryA(LPCSTR pathName);
BOOL CopyFileA(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists);
BOOL MoveFileA(LPCSTR existingFile, LPCSTR newFile);
DWORD GetFileAttributesA(LPCSTR fileName);
BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes);
inline BOOL CopyFile(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists) {
    return CopyFileA(existingFile, newFile, failIfExists);
}

// Folder queries. When the path and its NUL fit, they are copied and the length comes back; otherwise
// the buffer is left alone and the size needed (NUL included) comes back.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR pathName);
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);  // C:\WINDOWS
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);   // C:\WINDOWS\SYSTEM
DWORD GetTempPathA(DWORD size, LPSTR buffer);         // C:\WINDOWS\TEMP\, with its final '\'
String GetCurrentDir();
bool SetCurrentDir(const String& dir);

// True for folders no recursive delete may touch: drive roots, the prefix and its Windows and special
// folders (the Programs folder among them), the user's home, and every folder holding one of those.
bool IsProtectedFolder(const String& path);
