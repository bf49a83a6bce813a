// Writes small ZIP archives byte by byte, so tests can make the hostile ones no archiver would.
#pragma once
#include <zlib.h>
#include <cstdint>
#include <string>
#include <vector>

// One archive entry; Data is always the uncompressed content, from which the CRC and the
// uncompressed size are computed.
struct TZipFixtureMember {
    std::string Name;
    std::string Data;
    // A nonzero mode goes into the high 16 bits of the central entry's external attributes, and
    // the entry is marked as made on Unix.
    uint32_t UnixMode = 0100644;  // 0: made on a system without Unix modes
    // Only sets general-purpose flag bit 0; the data is still written exactly as given.
    bool Encrypted = false;
    // Flips bits of the correct CRC, so the stored value no longer matches the data.
    bool BadCrc = false;
    bool Deflated = false;
};

// Raw deflate, as members carry it.
inline std::string Deflate(const std::string& data) {
    z_stream s{};
    // Negative window bits give raw deflate with no zlib header or checksum, which is what ZIP
    // method 8 stores.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is an upper bound on the output, so the single Z_FINISH call below has room for
    // all of it.
    std::string out(deflateBound(&s, uLong(data.size())), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Local headers and data are written in order while central entries collect separately; afterwards
// the central directory and the end record that points at it are appended.
inline std::string MakeZip(const std::vector<TZipFixtureMember>& members) {
    std::string out, central;
    // Little-endian, as every ZIP field is.
    auto u16 = [](std::string& s, uint32_t v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); };
    auto u32 = [&](std::string& s, uint32_t v) { u16(s, v & 0xFFFF), u16(s, v >> 16); };
    for (const TZipFixtureMember& m : members) {
        uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(m.Data.data()), uInt(m.Data.size())));
        if (m.BadCrc) crc ^= 0x5A5A5A5A;
        uint32_t offset = uint32_t(out.size());
        uint32_t flags = m.Encrypted ? 1 : 0;
        std::string stored = m.Deflated ? Deflate(m.Data) : m.Data;
        auto common = [&](std::string& s) {
            // The fields shared by local and central headers: flags, method, a zero time and the
            // date.
            u16(s, flags), u16(s, m.Deflated ? 8 : 0), u16(s, 0), u16(s, 0x21);  // 1980-01-01 00:00
            u32(s, crc), u32(s, uint32_t(stored.size())), u32(s, uint32_t(m.Data.size()));
            u16(s, uint32_t(m.Name.size())), u16(s, 0);
        };
        u32(out, 0x04034b50), u16(out, 20), common(out);
        out += m.Name + stored;
        u32(central, 0x02014b50), u16(central, m.UnixMode ? (3u << 8) | 20 : 20), u16(central, 20), common(central);
        // Comment length, disk number and internal attributes are zero; then the external
        // attributes and the local header's offset, taken before that header was written.
        u16(central, 0), u16(central, 0), u16(central, 0), u32(central, m.UnixMode << 16), u32(central, offset);
        central += m.Name;
    }
    uint32_t at = uint32_t(out.size());
    out += central;
    u32(out, 0x06054b50), u16(out, 0), u16(out, 0), u16(out, uint32_t(members.size())), u16(out, uint32_t(members.size()));
    // Central directory size, its start offset and an empty archive comment.
    u32(out, uint32_t(central.size())), u32(out, at), u16(out, 0);
    return out;
}
