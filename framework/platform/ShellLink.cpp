// Shell links: the COM-shaped shell-link object (IShellLinkA, IPersistFile) and the .lnk file format.
#include "platform/ShellLink.h"
#include "core/CodePage.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <utility>
#include "platform/Prefix.h"
#include "platform/StringBuffer.h"

// Each byte becomes one wide character; the cast to uint8_t keeps bytes above 127 from turning
// negative before AnsiToUnicode maps them.
std::wstring StringToWide(const String& s) {
    std::wstring w;
    for (char c : s) w += wchar_t(AnsiToUnicode(uint8_t(c)));
    return w;
}

// A null pointer gives an empty string, since the loop tests s before reading it; each wide
// character adds one UnicodeToAnsi result.
String WideToString(const wchar_t* s) {
    String out;
    for (; s && *s; ++s) out += UnicodeToAnsi(uint32_t(*s));
    return out;
}

// ---- the .lnk file format ----------------------------------------------------------------------

namespace {

// HeaderSize is both the first field of every .lnk file and the offset where the optional parts
// begin; LinkInfoHeaderSize is the LinkInfo header without the two Unicode offsets.
constexpr uint32_t HeaderSize = 0x4C, LinkInfoHeaderSize = 0x1C, VolumeIdSize = 0x10;
// Bits of the header's flags field; IsUnicode is only ever read, as the encoder writes single-byte
// strings.
constexpr uint32_t HasLinkTargetIDList = 0x1, HasLinkInfo = 0x2, HasName = 0x4, HasRelativePath = 0x8,
                   HasWorkingDir = 0x10, HasArguments = 0x20, HasIconLocation = 0x40, IsUnicode = 0x80;
constexpr uint32_t VolumeIDAndLocalBasePath = 0x1, DriveFixed = 3;
constexpr uint32_t AttributeDirectory = 0x10, AttributeArchive = 0x20, AttributeReadOnly = 0x1;
constexpr int SwShowNormal = 1, SwShowMaximized = 3, SwShowMinNoActive = 7;

// Little-endian writers: Put32(out, 0x4C) appends the bytes 4C 00 00 00.
void Put16(String& out, uint32_t v) {
    out += char(v);
    out += char(v >> 8);
}
void Put32(String& out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}
void Put64(String& out, uint64_t v) {
    Put32(out, uint32_t(v));
    Put32(out, uint32_t(v >> 32));
}

// Data1 to Data3 go out little-endian and Data4 byte by byte, the same layout DecodeShellLink
// reads back.
void PutClsid(String& out, const CLSID& id) {
    Put32(out, id.Data1);
    Put16(out, id.Data2);
    Put16(out, id.Data3);
    for (uint8_t b : id.Data4) out += char(b);
}

// Counts 100-nanosecond steps since 1601: the Unix epoch, tv_sec 0 and tv_nsec 0, gives
// 11644473600 * 10000000 = 116444736000000000.
uint64_t FileTime(const timespec& t) {
    constexpr uint64_t SecondsFrom1601To1970 = 11644473600ULL;
    return (uint64_t(t.tv_sec) + SecondsFrom1601To1970) * 10000000ULL + uint64_t(t.tv_nsec) / 100;
}

// The LinkInfo structure: a fixed volume and the target's Windows path as the local base path.
String LinkInfo(const String& path) {
    // The VolumeID is its 16-byte header plus the one NUL of the empty label, 17 bytes in all; its
    // label offset, VolumeIdSize, points at that NUL.
    String volume;
    Put32(volume, VolumeIdSize + 1);  // the empty volume label follows
    Put32(volume, DriveFixed);
    Put32(volume, 0);  // serial number
    Put32(volume, VolumeIdSize);
    volume += '\0';
    // All offsets count from the start of LinkInfo. For the path C:\a.exe (8 characters): basePath
    // = 28 + 17 = 45, suffix = 45 + 8 + 1 = 54, and the size written is 55, ending with the
    // suffix's lone NUL.
    uint32_t basePath = LinkInfoHeaderSize + uint32_t(volume.size());
    uint32_t suffix = basePath + uint32_t(path.size()) + 1;
    String info;
    Put32(info, suffix + 1);
    Put32(info, LinkInfoHeaderSize);
    Put32(info, VolumeIDAndLocalBasePath);
    Put32(info, LinkInfoHeaderSize);
    Put32(info, basePath);
    Put32(info, 0);  // no network location
    Put32(info, suffix);
    info += volume + path + '\0' + '\0';  // the common path suffix is empty
    return info;
}

// Zero in every field stands for a target that could not be examined.
struct TTargetInfo {
    uint32_t Attributes = 0, Size = 0;
    uint64_t Created = 0, Accessed = 0, Written = 0;
};

TTargetInfo TargetInfo(const String& path) {
    TTargetInfo info;
    struct stat st {};
    // An empty or unreadable target leaves every field zero, and the link is still written.
    if (path.empty() || stat(HostPath(path).c_str(), &st) != 0) return info;
    info.Attributes = S_ISDIR(st.st_mode) ? AttributeDirectory : AttributeArchive;
    // Read-only follows only the owner's write bit.
    if (!(st.st_mode & S_IWUSR)) info.Attributes |= AttributeReadOnly;
    // Directories report size 0; a larger file keeps only the low 32 bits of its size.
    info.Size = S_ISDIR(st.st_mode) ? 0 : uint32_t(st.st_size);
    info.Created = FileTime(st.st_ctim);
    info.Accessed = FileTime(st.st_atim);
    info.Written = FileTime(st.st_mtim);
    return info;
}

// A byte reader that turns every read past the end into a failure.
class TReader {
public:
    // Keeps a reference, so bytes must outlive the reader.
    explicit TReader(const String& bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    size_t Position() const { return pos_; }
    // A seek past the end fails and leaves the position where it was; a seek to exactly size() is
    // allowed.
    void Seek(size_t pos) {
        ok_ = ok_ && pos <= bytes_.size();
        pos_ = ok_ ? pos : pos_;
    }
    // Reads size bytes, at most 4. Once any read fails, ok_ stays false and every later Get
    // returns 0 without moving, so a caller can read a whole structure and check Ok() once.
    uint32_t Get(int size) {
        if (!ok_ || bytes_.size() - pos_ < size_t(size)) {
            ok_ = false;
            return 0;
        }
        uint32_t v = 0;
        // Walks from the last byte down so the first byte ends up in the low bits: bytes 4C 00 00
        // 00 give 0x4C.
        for (int i = size - 1; i >= 0; --i) v = v << 8 | uint8_t(bytes_[pos_ + size_t(i)]);
        pos_ += size_t(size);
        return v;
    }
    // count is in characters, and a Unicode character takes two bytes; the loop stops at the first
    // failed read and returns what it has.
    String GetChars(size_t count, bool unicode) {
        String s;
        for (size_t i = 0; i < count && ok_; ++i) {
            uint32_t c = Get(unicode ? 2 : 1);
            s += unicode ? UnicodeToAnsi(c) : char(c);
        }
        return s;
    }
    // A NUL-terminated string at pos.
    String ZeroTerminated(size_t pos, bool unicode) {
        // The cursor is put back after the jump, so sequential reading resumes where it was; a
        // failure on the way still sticks.
        size_t saved = pos_;
        Seek(pos);
        String s;
        for (uint32_t c; ok_ && (c = Get(unicode ? 2 : 1)) != 0;) s += unicode ? UnicodeToAnsi(c) : char(c);
        pos_ = saved;
        return s;
    }

private:
    const String& bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Offsets inside LinkInfo are relative to its start, so start is taken before any header field is
// read.
String ReadLinkInfoPath(TReader& in) {
    size_t start = in.Position();
    uint32_t size = in.Get(4), headerSize = in.Get(4), flags = in.Get(4);
    in.Get(4);  // volume id
    uint32_t basePath = in.Get(4);
    in.Get(4);  // network location
    uint32_t suffix = in.Get(4);
    // Only a header of 0x24 bytes or more carries the two Unicode offsets; the 0x1C-byte header
    // LinkInfo writes has none, so its paths are read as single bytes.
    uint32_t unicodeBase = headerSize >= 0x24 ? in.Get(4) : 0;
    uint32_t unicodeSuffix = headerSize >= 0x24 ? in.Get(4) : 0;
    String path;
    // A nonzero Unicode offset wins over the ANSI one; without the local-base-path flag only the
    // suffix makes up the path.
    if (flags & VolumeIDAndLocalBasePath)
        path = unicodeBase ? in.ZeroTerminated(start + unicodeBase, true) : in.ZeroTerminated(start + basePath, false);
    path += unicodeSuffix ? in.ZeroTerminated(start + unicodeSuffix, true) : in.ZeroTerminated(start + suffix, false);
    // Skips the whole structure by its declared size, whatever fields it had, so the strings after
    // it are read from the right place.
    in.Seek(start + size);
    return path;
}

}  // namespace

String EncodeShellLink(const TShellLinkData& link) {
    // Each string is counted in 16 bits. A longer one can be neither written whole nor cut without
    // changing what the link runs, so there is no file for it.
    for (const String* text : {&link.Description, &link.RelativePath, &link.WorkingDirectory, &link.Arguments,
                               &link.IconLocation})
        if (text->size() > 0xFFFF) return String();
    // Holds references into link. The order Name, RelativePath, WorkingDir, Arguments,
    // IconLocation is the order of the strings in the file, and DecodeShellLink repeats it.
    struct TStringField {
        uint32_t Flag;
        const String& Text;
    };
    const TStringField strings[] = {{HasName, link.Description},
                                    {HasRelativePath, link.RelativePath},
                                    {HasWorkingDir, link.WorkingDirectory},
                                    {HasArguments, link.Arguments},
                                    {HasIconLocation, link.IconLocation}};
    // A string is present only when nonempty, and LinkInfo only when there is a path; an all-empty
    // link is the header plus the terminator.
    uint32_t flags = link.Path.empty() ? 0 : HasLinkInfo;
    for (const TStringField& s : strings)
        if (!s.Text.empty()) flags |= s.Flag;
    TTargetInfo target = TargetInfo(link.Path);
    // Only maximized and minimized-without-activation are kept; any other value, 2 for example, is
    // stored as 1.
    int show = link.ShowCmd == SwShowMaximized || link.ShowCmd == SwShowMinNoActive ? link.ShowCmd : SwShowNormal;

    String out;
    // The header is 4 + 16 + 4 + 4 + 3 * 8 + 4 + 4 + 4 + 2 + 2 + 8 = 76 = HeaderSize bytes;
    // IconIndex lands at 56 = 0x38, where DecodeShellLink seeks.
    Put32(out, HeaderSize);
    PutClsid(out, CLSID_ShellLink);
    Put32(out, flags);
    Put32(out, target.Attributes);
    Put64(out, target.Created);
    Put64(out, target.Accessed);
    Put64(out, target.Written);
    Put32(out, target.Size);
    Put32(out, uint32_t(link.IconIndex));
    Put32(out, uint32_t(show));
    Put16(out, link.Hotkey);
    Put16(out, 0);
    Put64(out, 0);  // reserved
    // No IDList is written and HasLinkTargetIDList stays clear, so LinkInfo follows the header
    // directly.
    if (flags & HasLinkInfo) out += LinkInfo(link.Path);
    for (const TStringField& s : strings)
        if (flags & s.Flag) {
            // IsUnicode is never set, so the count is in bytes, one per character; the check at
            // the top keeps it within 16 bits.
            Put16(out, uint32_t(s.Text.size()));
            out += s.Text;
        }
    Put32(out, 0);  // no extra data blocks
    return out;
}

bool DecodeShellLink(const String& bytes, TShellLinkData& link) {
    TReader in(bytes);
    // The header size and the CLSID must both match before link is touched; otherwise false comes
    // back with link as it was.
    if (in.Get(4) != HeaderSize) return false;
    // Braced initializers are evaluated left to right, so Data1, Data2 and Data3 are read in file
    // order.
    CLSID id{in.Get(4), uint16_t(in.Get(2)), uint16_t(in.Get(2)), {}};
    for (uint8_t& b : id.Data4) b = uint8_t(in.Get(1));
    if (!in.Ok() || !(id == CLSID_ShellLink)) return false;
    uint32_t flags = in.Get(4);
    // 0x38 skips the attributes, times and size, which the decoder does not keep.
    in.Seek(0x38);
    // From here on link is reset, so a later failure returns false with only the fields read so
    // far.
    link = TShellLinkData();
    link.IconIndex = int32_t(in.Get(4));
    link.ShowCmd = int(in.Get(4));
    link.Hotkey = WORD(in.Get(2));
    in.Seek(HeaderSize);
    if (flags & HasLinkTargetIDList) {
        // The IDList is skipped by its 2-byte size, which counts the bytes after it.
        uint32_t idListSize = in.Get(2);
        in.Seek(in.Position() + idListSize);
    }
    if (flags & HasLinkInfo) link.Path = ReadLinkInfoPath(in);
    bool unicode = flags & IsUnicode;
    // Each string's count comes first; in Unicode files it counts two-byte characters.
    for (auto [flag, field] : {std::pair{HasName, &link.Description}, {HasRelativePath, &link.RelativePath},
                               {HasWorkingDir, &link.WorkingDirectory}, {HasArguments, &link.Arguments},
                               {HasIconLocation, &link.IconLocation}})
        if (flags & flag) *field = in.GetChars(in.Get(2), unicode);
    // Any read past the end anywhere above makes the whole decode fail.
    return in.Ok();
}

bool ReadShellLink(const String& fileName, TShellLinkData& link) {
    int fd = open(HostPath(fileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    String bytes;
    // The file is read whole; a read error ends the loop like end of file, and DecodeShellLink
    // then judges the bytes received.
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(n));
    close(fd);
    return DecodeShellLink(bytes, link);
}

bool WriteShellLink(const String& fileName, const TShellLinkData& link) {
    String bytes = EncodeShellLink(link);
    // A successful encoding always holds at least the 76-byte header, so empty can only mean an
    // over-long string.
    if (bytes.empty()) return errno = EOVERFLOW, false;  // before opening: an existing file stays as it was
    int fd = open(HostPath(fileName).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    // errno is saved before close, which may change it, so Save still sees why the write failed.
    int error = errno;
    ok = close(fd) == 0 && ok;
    errno = error;
    return ok;
}

// ---- the shell-link object ---------------------------------------------------------------------

namespace {

// Counts the nested CoInitialize calls of each thread; CoCreateInstance refuses while it is zero.
thread_local int comInitialized = 0;

class TShellLink final : public IShellLinkA, public IPersistFile {
public:
    // IUnknown and IShellLinkA hand out the same pointer, so two requests for IUnknown give one
    // identity; each success adds a reference the caller must release.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IShellLinkA)
            *object = static_cast<IShellLinkA*>(this);
        else if (iid == IID_IPersist || iid == IID_IPersistFile)
            *object = static_cast<IPersistFile*>(this);
        else
            return *object = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    // The object deletes itself when the count reaches zero; the private destructor leaves Release
    // as the only way to destroy it.
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // The find data and flags are ignored; only the stored path is copied.
    HRESULT GetPath(LPSTR file, int size, WIN32_FIND_DATAA*, DWORD) override { return Get(data_.Path, file, size); }
    HRESULT GetDescription(LPSTR name, int size) override { return Get(data_.Description, name, size); }
    HRESULT SetDescription(LPCSTR name) override { return Set(data_.Description, name); }
    HRESULT GetWorkingDirectory(LPSTR dir, int size) override { return Get(data_.WorkingDirectory, dir, size); }
    HRESULT SetWorkingDirectory(LPCSTR dir) override { return Set(data_.WorkingDirectory, dir); }
    HRESULT GetArguments(LPSTR args, int size) override { return Get(data_.Arguments, args, size); }
    HRESULT SetArguments(LPCSTR args) override { return Set(data_.Arguments, args); }
    HRESULT GetHotkey(WORD* hotkey) override { return hotkey ? (*hotkey = data_.Hotkey, S_OK) : E_POINTER; }
    HRESULT SetHotkey(WORD hotkey) override {
        data_.Hotkey = hotkey;
        return Changed();
    }
    HRESULT GetShowCmd(int* showCmd) override { return showCmd ? (*showCmd = data_.ShowCmd, S_OK) : E_POINTER; }
    HRESULT SetShowCmd(int showCmd) override {
        data_.ShowCmd = showCmd;
        return Changed();
    }
    // The index is reported even when iconPath is null and E_POINTER comes back.
    HRESULT GetIconLocation(LPSTR iconPath, int size, int* icon) override {
        if (icon) *icon = data_.IconIndex;
        return Get(data_.IconLocation, iconPath, size);
    }
    // The index is stored first, so it changes even when the path is null and is stored as empty.
    HRESULT SetIconLocation(LPCSTR iconPath, int icon) override {
        data_.IconIndex = icon;
        return Set(data_.IconLocation, iconPath);
    }
    HRESULT SetRelativePath(LPCSTR pathRel, DWORD) override { return Set(data_.RelativePath, pathRel); }
    // Does nothing; the path is not looked up.
    HRESULT Resolve(HWND, DWORD) override { return S_OK; }
    // The target is kept as a full Windows path, as the shell resolves it when it is set.
    HRESULT SetPath(LPCSTR file) override {
        // Unlike the other setters, a null path is an error rather than an empty value; an empty
        // string clears the target.
        if (!file) return E_INVALIDARG;
        data_.Path = *file ? ExpandWindowsPath(file) : String();
        return Changed();
    }

    HRESULT GetClassID(CLSID* classId) override { return classId ? (*classId = CLSID_ShellLink, S_OK) : E_POINTER; }
    HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
    // Any failure to open or decode is reported as STG_E_FILENOTFOUND; file_ and dirty_ change
    // only on success.
    HRESULT Load(LPCOLESTR fileName, DWORD) override {
        String name = WideToString(fileName);
        if (!ReadShellLink(name, data_)) return STG_E_FILENOTFOUND;
        file_ = name;
        dirty_ = false;
        return S_OK;
    }
    HRESULT Save(LPCOLESTR fileName, BOOL remember) override {
        // A null name saves to the file last loaded or remembered; when there is none yet, the
        // empty name gives E_INVALIDARG.
        String name = fileName ? WideToString(fileName) : file_;
        if (name.empty()) return E_INVALIDARG;
        // The errno WriteShellLink leaves picks the code: EOVERFLOW from an over-long string gives
        // E_INVALIDARG, a missing folder gives PATHNOTFOUND, a permission error gives
        // ACCESSDENIED, and anything else gives WRITEFAULT.
        if (!WriteShellLink(name, data_))
            return errno == EOVERFLOW                    ? E_INVALIDARG
                   : errno == ENOENT || errno == ENOTDIR ? STG_E_PATHNOTFOUND
                   : errno == EACCES || errno == EPERM ? STG_E_ACCESSDENIED
                                                       : STG_E_WRITEFAULT;
        // Saving under another name without remember writes a copy but keeps the current file;
        // dirty_ is cleared either way.
        if (remember || !fileName) file_ = name;
        dirty_ = false;
        return S_OK;
    }
    HRESULT SaveCompleted(LPCOLESTR) override { return S_OK; }
    HRESULT GetCurFile(LPOLESTR* fileName) override {
        if (!fileName) return E_POINTER;
        // The copy is allocated with malloc so that CoTaskMemFree, which calls free, releases it;
        // the caller owns it even when S_FALSE reports an empty name.
        std::wstring name = StringToWide(file_);
        *fileName = static_cast<LPOLESTR>(std::malloc((name.size() + 1) * sizeof(OLECHAR)));
        if (!*fileName) return E_FAIL;
        std::wmemcpy(*fileName, name.c_str(), name.size() + 1);
        return file_.empty() ? S_FALSE : S_OK;
    }

private:
    ~TShellLink() = default;

    // A null buffer gives E_POINTER; otherwise the value is cut to size - 1 characters plus a NUL,
    // and S_FALSE says it was empty.
    static HRESULT Get(const String& value, LPSTR buffer, int size) {
        if (!buffer) return E_POINTER;
        CopyTruncated(value, buffer, size);
        return value.empty() ? S_FALSE : S_OK;
    }
    HRESULT Set(String& field, LPCSTR value) {
        field = value ? value : "";
        return Changed();
    }
    HRESULT Changed() {
        dirty_ = true;
        return S_OK;
    }

    // Starts at 1 for the reference CoCreateInstance holds while it queries the interface.
    ULONG references_ = 1;
    TShellLinkData data_;
    String file_;
    bool dirty_ = false;
};

}  // namespace

// The first call on a thread returns S_OK and later ones S_FALSE; each needs its own
// CoUninitialize.
HRESULT CoInitialize(void*) { return comInitialized++ ? S_FALSE : S_OK; }

void CoUninitialize() {
    // Extra calls cannot drive the count below zero.
    if (comInitialized > 0) --comInitialized;
}

// The context argument is not used.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!comInitialized) return CO_E_NOTINITIALIZED;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!(clsid == CLSID_ShellLink)) return REGDB_E_CLASSNOTREG;
    // New gives a count of 1, a successful QueryInterface makes it 2, and Release leaves 1 for the
    // caller; when QueryInterface fails, Release reaches 0 and deletes the object, and *object
    // stays null.
    IShellLinkA* link = new TShellLink;
    HRESULT result = link->QueryInterface(iid, object);
    link->Release();
    return result;
}

void CoTaskMemFree(void* memory) { std::free(memory); }

HRESULT OleCheck(HRESULT result) {
    // Success codes, S_FALSE included, pass through unchanged.
    if (SUCCEEDED(result)) return result;
    static const std::pair<HRESULT, const char*> texts[] = {
        {E_NOTIMPL, "Not implemented"},
        {E_NOINTERFACE, "No such interface supported"},
        {E_POINTER, "Invalid pointer"},
        {E_FAIL, "Unspecified error"},
        {E_INVALIDARG, "The parameter is incorrect"},
        {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
        {REGDB_E_CLASSNOTREG, "Class not registered"},
        {CO_E_NOTINITIALIZED, "CoInitialize has not been called"},
    };
    for (const auto& [code, text] : texts)
        if (code == result) throw EOleSysError(text, result);
    // Codes missing from the table get their value, as 8 hex digits, for the message.
    throw EOleSysError("OLE error " + IntToHex(uint32_t(result), 8), result);
}
