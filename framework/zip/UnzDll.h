// The C interface of the unzip library UNZDLL.DLL: reading a ZIP archive's directory and its members.
// The library only reads; what to write where, and whether a name is acceptable, is the caller's choice.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Raised whenever the interface below changes; a library of another version is refused.
#define UNZ_API_VERSION 1

typedef struct UnzArchive UnzArchive;
typedef struct UnzMember UnzMember;

// One member of an archive as the unzip library lists it.
typedef struct UnzEntry {
    const char* Name;   // as stored; valid until the archive is closed
    uint64_t Size;      // uncompressed
    uint32_t Crc;
    int64_t MTime;      // seconds since 1970, -1 when unknown
    uint32_t UnixMode;  // st_mode bits, 0 when the archive was not made on a Unix system
    int Encrypted;
    int IsDirectory;
} UnzEntry;

int UnzApiVersion(void);
// Opens an archive (a host path) and reads its directory; null on failure with the reason in error.
UnzArchive* UnzOpenArchive(const char* hostPath, char* error, int errorSize);
void UnzCloseArchive(UnzArchive* archive);
int64_t UnzEntryCount(UnzArchive* archive);
// 0 when index names a member.
int UnzGetEntry(UnzArchive* archive, int64_t index, UnzEntry* entry);
// Reading one member: bytes read, 0 at its end, -1 on an error (a bad CRC is found at the end).
UnzMember* UnzOpenMember(UnzArchive* archive, int64_t index);
int64_t UnzReadMember(UnzMember* member, void* buffer, uint64_t size);
void UnzCloseMember(UnzMember* member);
// The reason of the last failure of a call on archive or one of its members.
const char* UnzLastError(UnzArchive* archive);

#ifdef __cplusplus
}
#endif
