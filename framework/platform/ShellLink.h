// Shell links: the COM-shaped shell-link object (IShellLinkA, IPersistFile) and the .lnk file format.
#pragma once
#include <string>
#include "core/SysUtils.h"
#include "platform/WinBase.h"

using HRESULT = int32_t;
using ULONG = uint32_t;
using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// A 128-bit identifier of an interface or a class.
struct GUID {
    uint32_t Data1;
    uint16_t Data2, Data3;
    uint8_t Data4[8];
    bool operator==(const GUID&) const = default;
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr HRESULT S_OK = 0, S_FALSE = 1, E_NOTIMPL = HRESULT(0x80004001u), E_NOINTERFACE = HRESULT(0x80004002u),
                         E_POINTER = HRESULT(0x80004003u), E_FAIL = HRESULT(0x80004005u),
                         E_INVALIDARG = HRESULT(0x80070057u), CLASS_E_NOAGGREGATION = HRESULT(0x80040110u),
                         REGDB_E_CLASSNOTREG = HRESULT(0x80040154u), CO_E_NOTINITIALIZED = HRESULT(0x800401F0u),
                         STG_E_FILENOTFOUND = HRESULT(0x80030002u), STG_E_PATHNOTFOUND = HRESULT(0x80030003u),
                         STG_E_ACCESSDENIED = HRESULT(0x80030005u), STG_E_WRITEFAULT = HRESULT(0x8003001Du);
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1, CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD STGM_READ = 0x0;

inline constexpr CLSID CLSID_ShellLink{0x00021401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellLinkA{0x000214EE, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersist{0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersistFile{0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// The base of interfaces: reference counting and asking for other interfaces.
class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;  // objects go away through Release
};

struct WIN32_FIND_DATAA;

// A shortcut: its target, arguments, folder, icon and description.
class IShellLinkA : public IUnknown {
public:
    virtual HRESULT GetPath(LPSTR file, int size, WIN32_FIND_DATAA* findData, DWORD flags) = 0;
    virtual HRESULT GetDescription(LPSTR name, int size) = 0;
    virtual HRESULT SetDescription(LPCSTR name) = 0;
    virtual HRESULT GetWorkingDirectory(LPSTR dir, int size) = 0;
    virtual HRESULT SetWorkingDirectory(LPCSTR dir) = 0;
    virtual HRESULT GetArguments(LPSTR args, int size) = 0;
    virtual HRESULT SetArguments(LPCSTR args) = 0;
    virtual HRESULT GetHotkey(WORD* hotkey) = 0;
    virtual HRESULT SetHotkey(WORD hotkey) = 0;
    virtual HRESULT GetShowCmd(int* showCmd) = 0;
    virtual HRESULT SetShowCmd(int showCmd) = 0;
    virtual HRESULT GetIconLocation(LPSTR iconPath, int size, int* icon) = 0;
    virtual HRESULT SetIconLocation(LPCSTR iconPath, int icon) = 0;
    virtual HRESULT SetRelativePath(LPCSTR pathRel, DWORD reserved) = 0;
    virtual HRESULT Resolve(HWND window, DWORD flags) = 0;
    virtual HRESULT SetPath(LPCSTR file) = 0;

protected:
    ~IShellLinkA() = default;
};

// An object that names its class.
class IPersist : public IUnknown {
public:
    virtual HRESULT GetClassID(CLSID* classId) = 0;

protected:
    ~IPersist() = default;
};

// An object that loads itself from and saves itself to a file.
class IPersistFile : public IPersist {
public:
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(LPCOLESTR fileName, DWORD mode) = 0;
    virtual HRESULT Save(LPCOLESTR fileName, BOOL remember) = 0;
    virtual HRESULT SaveCompleted(LPCOLESTR fileName) = 0;
    virtual HRESULT GetCurFile(LPOLESTR* fileName) = 0;

protected:
    ~IPersistFile() = default;
};

// The error of a failed COM call, carrying its HRESULT; the message is the system's text for the code.
class EOleSysError : public Exception {
public:
    EOleSysError(const String& message, HRESULT errorCode) : Exception(message), errorCode_(errorCode) {}
    HRESULT ErrorCode() const { return errorCode_; }

private:
    HRESULT errorCode_;
};
// Raises EOleSysError when result is a failure code; returns result otherwise.
HRESULT OleCheck(HRESULT result);

// The COM library of the calling thread: objects can be created between CoInitialize and CoUninitialize.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();
// Creates the shell-link object (the one class there is) and returns the interface iid asks for.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
// Frees a string GetCurFile handed out.
void CoTaskMemFree(void* memory);

// Single-byte strings to and from the wide strings of COM (characters 0-255 map to themselves).
std::wstring StringToWide(const String& s);
String WideToString(const wchar_t* s);

// ---- the .lnk file format ----------------------------------------------------------------------

// What a shell link holds. Paths are Windows paths.
struct TShellLinkData {
    String Path, Arguments, WorkingDirectory, Description, IconLocation, RelativePath;
    int IconIndex = 0;
    int ShowCmd = 1;  // SW_SHOWNORMAL
    WORD Hotkey = 0;
};

// The bytes of a .lnk file: header, LinkInfo with the target as a local path, then the strings. The
// target's attributes, size and times are taken from the file when it exists. Empty when a string is
// longer than the 65,535 characters its count can say; WriteShellLink then fails with EOVERFLOW.
String EncodeShellLink(const TShellLinkData& link);
// Reads a .lnk file of ours or of another writer (ANSI or Unicode strings); false when it is not one.
bool DecodeShellLink(const String& bytes, TShellLinkData& link);
bool ReadShellLink(const String& fileName, TShellLinkData& link);
bool WriteShellLink(const String& fileName, const TShellLinkData& link);
