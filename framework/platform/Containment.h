// The one rule for what installs and removes: it writes and deletes only inside the prefix's own drive
// folders. Z: and every other host folder stay readable, for dialogs and the shell, but never change.
#pragma once
#include "core/Types.h"

// Whether path (a Windows path, or a host path starting with '/'), once ".." is folded, names matched
// without regard to case and every link on the way followed, lies inside one of the prefix's drive_<x>
// folders. followLast false leaves the last name unfollowed, for deleting a link as a link. A Z: path
// never does, even when it leads back into the prefix.
bool InsidePrefixDrives(const String& path, bool followLast = true);
// Raises Exception naming path and what was to be done (e.g. "written", "deleted") when it is not.
void RequireInsidePrefix(const String& path, const char* what, bool followLast = true);
// Whether name can stand as one Windows file or folder name: not empty, no '\' '/' ':' '*' '?' '"' '<'
// '>' '|' or control character, not "." or "..".
bool ValidFileName(const String& name);
