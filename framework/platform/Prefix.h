// The prefix folder that holds the Windows namespace, and the mapping between Windows and host paths.
#pragma once
#include <utility>
#include <vector>
#include "core/Types.h"

// The prefix folder: the one set by SetPrefixDir, else $KA_PREFIX, else ~/.local/share/kapack/prefix.
String PrefixDir();
// Switches to another prefix ("" returns to the default); it is created when first used.
void SetPrefixDir(const String& dir);
// Creates the prefix's folders and default registry values that are missing; returns the prefix folder.
String EnsurePrefix();

// The Windows folders of a prefix, as Windows paths.
inline constexpr const char* WindowsDir = "C:\\WINDOWS";
inline constexpr const char* SystemDir = "C:\\WINDOWS\\SYSTEM";
inline constexpr const char* TempDir = "C:\\WINDOWS\\TEMP\\";
inline constexpr const char* ShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// The values of the "Shell Folders" key of HKEY_CURRENT_USER in a fresh prefix: (value name, folder).
const std::vector<std::pair<String, String>>& DefaultShellFolders();

// Maps a Windows path to the host file it names. C: is <prefix>/drive_c, Z: the host root; other
// letters are <prefix>/drive_<letter>. '\' and '/' both separate; each existing component is found
// without regard to case; a relative name is taken against the current directory. A name that starts
// with '/' is a host path already and is returned as it stands.
String HostPath(const String& windowsPath);
// The Windows name of a host file: C:\... inside the prefix's drive_c, Z:\... anywhere else.
String WindowsPath(const String& hostPath);
// The full Windows form of a path: drive, current directory and "." / ".." resolved, no trailing '\'
// except at a drive root. Host paths (starting with '/') come back as their Windows name.
String ExpandWindowsPath(const String& path);
// The entry of hostDir whose name equals name without regard to case (an exact match first); "" if none.
String FindInFolder(const String& hostDir, const String& name);
