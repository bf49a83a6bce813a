// Copying strings into caller buffers with the two size conventions of the Win32 calls.
#pragma once
#include <cstring>
#include "core/Types.h"
#include "core/WinDefs.h"

// Folder queries: the whole text and its NUL when they fit, returning the length; otherwise nothing is
// written and the size needed (NUL included) comes back.
inline DWORD CopyWhenFits(const String& s, char* buffer, DWORD size) {
    if (!buffer || s.size() + 1 > size) return DWORD(s.size() + 1);
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return DWORD(s.size());
}

// Name queries: as much as fits before the NUL; returns the number of characters copied.
inline int CopyTruncated(const String& s, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    size_t n = std::min(s.size(), size_t(size - 1));
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return int(n);
}
