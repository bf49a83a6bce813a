// The unzip library: the C interface of UnzDll.h over libzip.
#include "zip/UnzDll.h"
#include <sys/stat.h>
#include <zip.h>
#include <cstdio>
#include <cstring>
#include <string>

#define UNZ_EXPORT extern "C" __attribute__((visibility("default")))

struct UnzArchive {
    zip_t* Zip = nullptr;
    std::string Error;
};

struct UnzMember {
    UnzArchive* Archive;
    zip_file_t* File;
};

namespace {

void Remember(UnzArchive* archive, zip_error_t* error) { archive->Error = zip_error_strerror(error); }

}  // namespace

UNZ_EXPORT int UnzApiVersion(void) { return UNZ_API_VERSION; }

UNZ_EXPORT UnzArchive* UnzOpenArchive(const char* hostPath, char* error, int errorSize) {
    int code = 0;
    zip_t* zip = zip_open(hostPath, ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        if (error && errorSize > 0) std::snprintf(error, size_t(errorSize), "%s", zip_error_strerror(&e));
        zip_error_fini(&e);
        return nullptr;
    }
    return new UnzArchive{zip, {}};
}

UNZ_EXPORT void UnzCloseArchive(UnzArchive* archive) {
    if (!archive) return;
    zip_discard(archive->Zip);
    delete archive;
}

UNZ_EXPORT int64_t UnzEntryCount(UnzArchive* archive) { return archive ? zip_get_num_entries(archive->Zip, 0) : -1; }

UNZ_EXPORT int UnzGetEntry(UnzArchive* archive, int64_t index, UnzEntry* entry) {
    if (!archive || !entry) return -1;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive->Zip, zip_uint64_t(index), 0, &st) != 0) {
        Remember(archive, zip_get_error(archive->Zip));
        return -1;
    }
    std::memset(entry, 0, sizeof *entry);
    entry->Name = (st.valid & ZIP_STAT_NAME) ? st.name : "";
    entry->Size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    entry->Crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
    entry->MTime = (st.valid & ZIP_STAT_MTIME) ? int64_t(st.mtime) : -1;
    entry->Encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    size_t length = std::strlen(entry->Name);
    entry->IsDirectory = length > 0 && entry->Name[length - 1] == '/';
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive->Zip, zip_uint64_t(index), 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX)
        entry->UnixMode = attributes >> 16;
    return 0;
}

UNZ_EXPORT UnzMember* UnzOpenMember(UnzArchive* archive, int64_t index) {
    if (!archive) return nullptr;
    zip_file_t* file = zip_fopen_index(archive->Zip, zip_uint64_t(index), 0);
    if (!file) {
        Remember(archive, zip_get_error(archive->Zip));
        return nullptr;
    }
    return new UnzMember{archive, file};
}

UNZ_EXPORT int64_t UnzReadMember(UnzMember* member, void* buffer, uint64_t size) {
    if (!member) return -1;
    zip_int64_t n = zip_fread(member->File, buffer, size);
    if (n < 0) Remember(member->Archive, zip_file_get_error(member->File));
    return n;
}

UNZ_EXPORT void UnzCloseMember(UnzMember* member) {
    if (!member) return;
    zip_fclose(member->File);
    delete member;
}

UNZ_EXPORT const char* UnzLastError(UnzArchive* archive) { return archive ? archive->Error.c_str() : "no archive"; }
