// The unzip library: the C interface of UnzDll.h over libzip.
#include "zip/UnzDll.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#define UNZ_EXPORT extern "C" __attribute__((visibility("default")))

// The opaque archive handle. Error holds the message of the last failure on this archive or on any
// of its members; UnzLastError hands out a pointer into it, so the next failure or closing the
// archive replaces it.
struct UnzArchive {
    zip_t* Zip = nullptr;
    std::string Error;
};

namespace {

// ---- CRC-32 --------------------------------------------------------------------------------------

// CRC-32 of the archive format by folding 64 bytes at a time with carry-less multiplication, then a
// Barrett reduction; size a multiple of 16, at least 64. crc and the result are the inverted register.
// The table-driven CRC cost as much as inflating.
#if defined(__x86_64__)
#define KA_CLMUL __attribute__((target("pclmul,sse4.1")))

// One folding step: the high halves of x and k are multiplied together (selector 0x11) and the low
// halves together (0x00), and both products are XORed into the next 16 bytes, carrying the state
// 128 bits further.
KA_CLMUL inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), _mm_clmulepi64_si128(x, k, 0x00)), next);
}

// Reads exactly size bytes. Example with size 80: four lanes load bytes 0 to 63, the 64-byte loop
// does not run because 80 - 64 < 64, the lanes merge, and one 16-byte fold takes bytes 64 to 79.
KA_CLMUL uint32_t FoldCrc32(uint32_t crc, const unsigned char* data, size_t size) {
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596}, k3k4[] = {0x01751997d0, 0x00ccaa009e},
                                      k5k0[] = {0x0163cd6124, 0}, poly[] = {0x01db710641, 0x01f7011641};
    auto load = [data](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)); };
    // The incoming register is XORed into the first 32 bits of data, so the running CRC enters the
    // fold like data.
    __m128i x1 = _mm_xor_si128(load(0), _mm_cvtsi32_si128(int(crc))), x2 = load(16), x3 = load(32), x4 = load(48);
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    size_t at = 64;
    // size - at cannot wrap around: at starts at 64, which is no more than size, and only advances
    // while that many bytes remain.
    for (; size - at >= 64; at += 64) {
        x1 = Fold(x1, k, load(at));
        x2 = Fold(x2, k, load(at + 16));
        x3 = Fold(x3, k, load(at + 32));
        x4 = Fold(x4, k, load(at + 48));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    // The four lanes hold consecutive 16-byte slices, so they merge in data order: x2, then x3,
    // then x4.
    x1 = Fold(Fold(Fold(x1, k, x2), k, x3), k, x4);
    // Whatever whole 16-byte blocks remain after the 64-byte loop are folded one by one.
    for (; size - at >= 16; at += 16) x1 = Fold(x1, k, load(at));
    // 128 bits to 64, then to 32.
    __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k, 0x10));
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00), _mm_srli_si128(x1, 4));
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    __m128i x2r = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10), low32);
    x1 = _mm_xor_si128(x1, _mm_clmulepi64_si128(x2r, k, 0x00));
    // After the reduction the 32-bit result sits in the second 32-bit lane.
    return uint32_t(_mm_extract_epi32(x1, 1));
}

#endif

// Keeps zlib's crc32 convention: crc is the running value, not inverted. It is inverted around
// FoldCrc32, which works on the inverted register. Example with 100 bytes: 96 bytes are folded and
// the last 4 go to crc32_z. Below 64 bytes, or on a CPU without the instructions, zlib does it
// all.
uint32_t Crc32(uint32_t crc, const unsigned char* data, size_t size) {
#if defined(__x86_64__)
    // The CPU is asked once per process.
    static const bool folding = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    if (folding && size >= 64) {
        size_t whole = size & ~size_t(15);
        crc = ~FoldCrc32(~crc, data, whole);
        data += whole;
        size -= whole;
    }
#endif
    return uint32_t(crc32_z(crc, data, size));
}

}  // namespace

// A member being read. Stored and deflated members are read raw and inflated and checked here, for
// the faster CRC; others (encrypted, other methods) go through libzip's own layers.
struct UnzMember {
    // Member errors are recorded in this archive's Error.
    UnzArchive* Archive;
    zip_file_t* File;
    // Raw means the bytes come as stored and are decoded here. Deflated means Stream was
    // initialised and must be ended. Ended means the data's end was seen, and later reads return
    // 0.
    bool Raw = false, Deflated = false, Ended = false;
    // Crc and Size run over the output so far; StoredCrc and StoredSize come from the directory.
    uint32_t Crc = 0, StoredCrc = 0;
    uint64_t Size = 0, StoredSize = 0;
    z_stream Stream{};
    std::unique_ptr<unsigned char[]> Input;

    // inflateEnd runs only when inflateInit2 succeeded, since Deflated is set only after that.
    ~UnzMember() {
        if (Deflated) inflateEnd(&Stream);
        zip_fclose(File);
    }
    // Up to size bytes of the member's data, 0 at its end, -1 with the archive's error set.
    int64_t Read(unsigned char* out, uint64_t size) {
        // Members that are not raw are decoded and checked by libzip itself.
        if (!Raw) return Check(zip_fread(File, out, size), zip_file_get_error(File));
        if (Ended) return 0;
        uint64_t done = 0;
        // A stored member's bytes are its data; only a read that returns nothing marks the end.
        if (!Deflated) {
            zip_int64_t n = zip_fread(File, out, size);
            if (n < 0) return Check(n, zip_file_get_error(File));
            done = uint64_t(n);
            Ended = n == 0;
        }
        while (Deflated && done < size && !Ended) {
            if (Stream.avail_in == 0) {
                zip_int64_t n = zip_fread(File, Input.get(), InputSize);
                // The file running out before inflate reports Z_STREAM_END means the compressed
                // data is cut short.
                if (n <= 0) return n < 0 ? Check(n, zip_file_get_error(File)) : Fail(ZIP_ER_COMPRESSED_DATA);
                Stream.next_in = Input.get();
                Stream.avail_in = uInt(n);
            }
            Stream.next_out = out + done;
            // avail_out is a uInt, so at most 1 GiB is offered per inflate call; the loop
            // continues for the rest of size.
            Stream.avail_out = uInt(std::min<uint64_t>(size - done, 1u << 30));
            uInt before = Stream.avail_out;
            int result = inflate(&Stream, Z_NO_FLUSH);
            done += before - Stream.avail_out;
            if (result == Z_STREAM_END) Ended = true;
            else if (result != Z_OK) return Fail(result == Z_MEM_ERROR ? ZIP_ER_MEMORY : ZIP_ER_COMPRESSED_DATA);
        }
        Crc = Crc32(Crc, out, done);
        Size += done;
        // An overlong member is caught as soon as it passes the stored size, not only at its end.
        if (Size > StoredSize) return Fail(ZIP_ER_INCONS);
        // A size mismatch is reported in preference to a CRC mismatch. Example: a stored 10-byte
        // member read with size 100 returns 10; the next call reads nothing, sets Ended and
        // checks, so the failure comes with the call that would return 0.
        if (Ended && (Size != StoredSize || Crc != StoredCrc)) return Fail(Size != StoredSize ? ZIP_ER_INCONS : ZIP_ER_CRC);
        return int64_t(done);
    }

    // n, with the archive's error taken from error when n is negative.
    int64_t Check(zip_int64_t n, zip_error_t* error);
    // -1, with the archive's error set to code.
    int64_t Fail(int code);

    // The compressed input is read in pieces of this size.
    static constexpr size_t InputSize = 64 * 1024;
};

namespace {

// The message is copied into a string so it outlives the zip_error_t.
void Remember(UnzArchive* archive, zip_error_t* error) { archive->Error = zip_error_strerror(error); }

// The archive file as libzip reads it, served from a window read ahead with pread. libzip asks for a few
// kilobytes at a time and seeks before each piece; through stdio that is a seek and a read a piece.
// The window grows while the reads follow each other (a member's data, the next member) and starts
// small again after a jump (the local headers checked on opening).
class TArchiveFile {
public:
    // window_ is allocated once at LargeWindow, so span_ can grow without reallocating.
    static constexpr size_t SmallWindow = 16 * 1024, LargeWindow = 1024 * 1024;

    // The object takes ownership of fd and closes it in the destructor. The size and mtime are
    // those fstat gave at open, and reads stop at that size.
    TArchiveFile(int fd, const struct stat& st) : fd_(fd), size_(uint64_t(st.st_size)), mtime_(st.st_mtime) {
        zip_error_init(&error_);
    }
    ~TArchiveFile() {
        close(fd_);
        zip_error_fini(&error_);
    }

    // A static trampoline for zip_source_function_create, whose state pointer is this object.
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        return static_cast<TArchiveFile*>(state)->Command(data, length, command);
    }

private:
    zip_int64_t Command(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            // Opening resets the position but keeps the window, whose contents still match the
            // file.
            case ZIP_SOURCE_OPEN: position_ = 0; return 0;
            case ZIP_SOURCE_READ: return Read(static_cast<char*>(data), length);
            case ZIP_SOURCE_CLOSE: return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(data);
                zip_stat_init(st);
                st->size = size_;
                st->mtime = mtime_;
                st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
                return sizeof *st;
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
            // libzip ends the source with this command, so the object must live on the heap and is
            // not touched afterwards.
            case ZIP_SOURCE_FREE: delete this; return 0;
            case ZIP_SOURCE_SEEK: {
                // libzip computes the new offset from the whence and offset in data and rejects
                // one outside 0..size_, setting error_.
                zip_int64_t at = zip_source_seek_compute_offset(position_, size_, data, length, &error_);
                if (at < 0) return -1;
                position_ = uint64_t(at);
                return 0;
            }
            case ZIP_SOURCE_TELL: return zip_int64_t(position_);
            case ZIP_SOURCE_ACCEPT_EMPTY: return 0;  // an empty file is no archive, as for zip_open
            // Listing SEEK and TELL lets libzip seek in this source rather than read it front to
            // back.
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                      ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_ACCEPT_EMPTY, -1);
            default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }

    // Reads stop at size_, so a read near the end returns fewer bytes and one at the end returns
    // 0. Example: with a window of 0 to 16384 and position 16000, a 1000-byte read copies 384
    // bytes, refills at 16384 and copies 616 more.
    zip_int64_t Read(char* out, uint64_t length) {
        uint64_t done = 0;
        while (done < length && position_ < size_) {
            if (position_ < start_ || position_ >= start_ + filled_) {
                if (!Fill()) return -1;
                if (filled_ == 0) break;  // the file ended early: it shrank meanwhile
            }
            size_t n = size_t(std::min<uint64_t>(length - done, start_ + filled_ - position_));
            std::memcpy(out + done, window_.get() + (position_ - start_), n);
            done += n;
            position_ += n;
        }
        return zip_int64_t(done);
    }

    bool Fill() {
        // A read that continues exactly where the window ended doubles the span: 16K, 32K and so
        // on up to 1M. Any other position starts again at 16K, as does a fill after a failed read,
        // which leaves filled_ at 0.
        bool follows = filled_ > 0 && position_ == start_ + filled_;
        span_ = follows ? std::min(span_ * 2, LargeWindow) : SmallWindow;
        ssize_t n;
        // A read interrupted by a signal is retried.
        do n = pread(fd_, window_.get(), span_, off_t(position_));
        while (n < 0 && errno == EINTR);
        start_ = position_;
        filled_ = n < 0 ? 0 : size_t(n);
        if (n < 0) zip_error_set(&error_, ZIP_ER_READ, errno);
        return n >= 0;
    }

    int fd_;
    uint64_t size_;
    time_t mtime_;
    zip_error_t error_;
    uint64_t position_ = 0, start_ = 0;
    size_t span_ = SmallWindow, filled_ = 0;
    std::unique_ptr<char[]> window_{new char[LargeWindow]};
};

// The archive at hostPath opened through a TArchiveFile; errors as zip_open gives them.
zip_t* OpenZip(const char* hostPath, int& code, int& systemError) {
    // code and systemError are the pair a zip_error_t holds, so the caller can rebuild libzip's
    // message.
    code = ZIP_ER_OK;
    systemError = 0;
    int fd = open(hostPath, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Only a regular file is accepted; a directory or device is refused before libzip sees it.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        code = fd < 0 && errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN;
        // A file that opens but is not a regular file is reported with EISDIR.
        systemError = fd < 0 ? errno : S_ISREG(st.st_mode) ? errno : EISDIR;
        if (fd >= 0) close(fd);
        return nullptr;
    }
    // Until the source exists this function owns the file; afterwards the source owns it and
    // deletes it through ZIP_SOURCE_FREE.
    auto* file = new TArchiveFile(fd, st);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(TArchiveFile::Callback, file, &error);
    if (!source) {
        delete file;
    } else if (zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error)) {
        zip_error_fini(&error);
        return zip;
    } else {
        // When zip_open_from_source fails, libzip leaves the source to the caller.
        zip_source_free(source);  // frees the file too
    }
    code = zip_error_code_zip(&error);
    systemError = zip_error_code_system(&error);
    zip_error_fini(&error);
    return nullptr;
}

}  // namespace

UNZ_EXPORT int UnzApiVersion(void) { return UNZ_API_VERSION; }

// The code pair is turned back into a zip_error_t only to get libzip's text. snprintf cuts the
// message to errorSize and always terminates it.
UNZ_EXPORT UnzArchive* UnzOpenArchive(const char* hostPath, char* error, int errorSize) {
    int code = 0, systemError = 0;
    zip_t* zip = OpenZip(hostPath, code, systemError);
    if (!zip) {
        zip_error_t e;
        zip_error_init(&e);
        zip_error_set(&e, code, systemError);
        if (error && errorSize > 0) std::snprintf(error, size_t(errorSize), "%s", zip_error_strerror(&e));
        zip_error_fini(&e);
        return nullptr;
    }
    return new UnzArchive{zip, {}};
}

// zip_discard closes without writing anything, which suits an archive opened read-only. Null is
// ignored.
UNZ_EXPORT void UnzCloseArchive(UnzArchive* archive) {
    if (!archive) return;
    zip_discard(archive->Zip);
    delete archive;
}

// Null gives -1. Flags 0 counts the archive's entries as opened.
UNZ_EXPORT int64_t UnzEntryCount(UnzArchive* archive) { return archive ? zip_get_num_entries(archive->Zip, 0) : -1; }

UNZ_EXPORT int UnzGetEntry(UnzArchive* archive, int64_t index, UnzEntry* entry) {
    if (!archive || !entry) return -1;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive->Zip, zip_uint64_t(index), 0, &st) != 0) {
        Remember(archive, zip_get_error(archive->Zip));
        return -1;
    }
    // Zeroing first leaves UnixMode at 0 when the attributes are not Unix ones.
    std::memset(entry, 0, sizeof *entry);
    // Name points into libzip's storage for the archive.
    entry->Name = (st.valid & ZIP_STAT_NAME) ? st.name : "";
    entry->Size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    entry->Crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
    entry->MTime = (st.valid & ZIP_STAT_MTIME) ? int64_t(st.mtime) : -1;
    entry->Encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    size_t length = std::strlen(entry->Name);
    // A directory is recognised only by a trailing '/'.
    entry->IsDirectory = length > 0 && entry->Name[length - 1] == '/';
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Unix archivers keep st_mode in the high 16 bits of the external attributes.
    if (zip_file_get_external_attributes(archive->Zip, zip_uint64_t(index), 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX)
        entry->UnixMode = attributes >> 16;
    return 0;
}

int64_t UnzMember::Check(zip_int64_t n, zip_error_t* error) {
    if (n < 0) Remember(Archive, error);
    return n;
}

// The message is built from the code alone, with no system error.
int64_t UnzMember::Fail(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    Remember(Archive, &error);
    zip_error_fini(&error);
    return -1;
}

UNZ_EXPORT UnzMember* UnzOpenMember(UnzArchive* archive, int64_t index) {
    if (!archive) return nullptr;
    zip_stat_t st;
    zip_stat_init(&st);
    // The raw path is taken only when the directory gives size, CRC, method and encryption, the
    // member is unencrypted, and it is stored or deflated. If the stat fails, zip_fopen_index
    // still runs without the flag and reports the error.
    bool raw = zip_stat_index(archive->Zip, zip_uint64_t(index), 0, &st) == 0 &&
               (st.valid & (ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD)) ==
                   (ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD) &&
               st.encryption_method == ZIP_EM_NONE && (st.comp_method == ZIP_CM_STORE || st.comp_method == ZIP_CM_DEFLATE);
    // ZIP_FL_COMPRESSED returns the bytes as stored, with no inflating or CRC check by libzip.
    zip_file_t* file = zip_fopen_index(archive->Zip, zip_uint64_t(index), raw ? ZIP_FL_COMPRESSED : 0);
    if (!file) {
        Remember(archive, zip_get_error(archive->Zip));
        return nullptr;
    }
    // Holding the member in a unique_ptr means a failing inflateInit2 closes the file through the
    // destructor; Deflated is still false, so inflateEnd is skipped.
    auto member = std::make_unique<UnzMember>();
    member->Archive = archive;
    member->File = file;
    member->Raw = raw;
    if (raw) {
        member->StoredCrc = st.crc;
        member->StoredSize = st.size;
    }
    if (raw && st.comp_method == ZIP_CM_DEFLATE) {
        // Negative window bits select raw deflate without a zlib header, which is how ZIP members
        // are stored.
        if (inflateInit2(&member->Stream, -MAX_WBITS) != Z_OK) {
            member->Fail(ZIP_ER_MEMORY);
            return nullptr;
        }
        member->Deflated = true;
        member->Input.reset(new unsigned char[UnzMember::InputSize]);
    }
    // The caller owns the member and frees it with UnzCloseMember.
    return member.release();
}

UNZ_EXPORT int64_t UnzReadMember(UnzMember* member, void* buffer, uint64_t size) {
    // A null member gives -1 without recording any message, since there is no archive to hold one.
    return member ? member->Read(static_cast<unsigned char*>(buffer), size) : -1;
}

UNZ_EXPORT void UnzCloseMember(UnzMember* member) { delete member; }

// Null gives a fixed text.
UNZ_EXPORT const char* UnzLastError(UnzArchive* archive) { return archive ? archive->Error.c_str() : "no archive"; }
