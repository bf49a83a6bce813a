// System utilities: the special folders, shortcut files, and the taskbar and its start button.
#include "KAUtils.h"
#include "core/TypInfo.h"
#include "platform/FileSys.h"
#include "platform/ShellLink.h"
#include "platform/WinApi.h"

namespace {

constexpr const char* ExplorerKey = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";
constexpr const char* TrayWindowClass = "Shell_TrayWnd";

// The named mutex the unit holds while the program runs, from start-up to shut-down.
class TUnitMutex {
public:
    TUnitMutex() : handle_(CreateMutexA(nullptr, FALSE, "VCLKAThreadMutex")) {}
    ~TUnitMutex() { CloseHandle(handle_); }
    TUnitMutex(const TUnitMutex&) = delete;
    TUnitMutex& operator=(const TUnitMutex&) = delete;

private:
    HANDLE handle_;
};

const TUnitMutex unitMutex;

struct TRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class I>
using TComPtr = std::unique_ptr<I, TRelease>;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether a name given by the caller stays inside the folder it is joined to: not rooted, no drive,
// no ".." part. Group and shortcut names come from what a user typed in the installer.
bool StaysInside(const String& name) {
    if (name.find(':') != String::npos || (!name.empty() && IsSeparator(name[0]))) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The shortcut file in folder ("" is the current directory); "" when the name would lead out of it.
String LinkFileIn(const String& folder, const String& shortcutName) {
    if (!StaysInside(shortcutName)) return "";
    bool needsSeparator = !folder.empty() && !IsSeparator(folder.back());
    return folder + (needsSeparator ? "\\" : "") + shortcutName + ".lnk";
}

}  // namespace

// ---- TKADirectories ------------------------------------------------------------------------------

TKADirectories::TKADirectories(TComponent* AOwner) : TComponent(AOwner), FRegistry(std::make_unique<TRegistry>()) {
    FRegistry->SetRootKey(HKEY_CURRENT_USER);
    // Only read, so a key the user may not change still gives its folders.
    FRegistry->OpenKeyReadOnly(ShellFoldersKey);
}

TKADirectories::~TKADirectories() = default;

String TKADirectories::CurrentDirectory() const {
    return SystemPath([](LPSTR buffer, DWORD size) { return GetCurrentDirectoryA(size, buffer); });
}

String TKADirectories::WindowsDirectory() const {
    return SystemPath([](LPSTR buffer, DWORD size) { return GetWindowsDirectoryA(buffer, size); });
}

String TKADirectories::SystemDirectory() const {
    return SystemPath([](LPSTR buffer, DWORD size) { return GetSystemDirectoryA(buffer, size); });
}

String TKADirectories::TempPath() const {
    return SystemPath([](LPSTR buffer, DWORD size) { return GetTempPathA(size, buffer); });
}

String TKADirectories::SystemPath(const TPathQuery& query) const {
    constexpr DWORD size = sizeof FBuffer - 1;
    DWORD length = query(FBuffer, size);
    if (length < size) return length ? String(FBuffer) : String();
    // The path did not fit and the call wrote nothing: ask again with room for all of it, rather
    // than answer with whatever an earlier call left in the buffer.
    String path(length, '\0');
    while ((length = query(path.data(), DWORD(path.size()))) >= path.size()) path.resize(length);
    path.resize(length);
    return path;
}

String TKADirectories::ShellFolder(const String& valueName) const {
    try {
        return FRegistry->ReadString(valueName);
    } catch (const Exception&) {
        return "";  // a value of another type
    }
}

// ---- TKACreateShortcut ---------------------------------------------------------------------------

void TKACreateShortcut::CreateStartMenuShortcut(const String& group, const String& fileName, const String& arguments,
                                                const String& shortcutName) {
    WriteShortcut(fileName, arguments, [&]() -> String {
        String programs = ExplorerShellFolder("Programs");
        // Without a programs folder the names below would land at the root of the current drive.
        if (programs.empty() || !StaysInside(group)) return "";
        String folder = group.empty() ? programs : programs + "\\" + group;
        CreateDirectoryA(folder.c_str(), nullptr);
        return LinkFileIn(folder, shortcutName);
    });
}

void TKACreateShortcut::CreateDesktopShortcut(const String& fileName, const String& arguments,
                                              const String& shortcutName) {
    WriteShortcut(fileName, arguments, [&]() -> String {
        String desktop = ExplorerShellFolder("Desktop");
        return desktop.empty() ? "" : LinkFileIn(desktop, shortcutName);
    });
}

void TKACreateShortcut::CreateShortcut(const String& fileName, const String& arguments, const String& shortcutName,
                                       const String& folder) {
    WriteShortcut(fileName, arguments, [&] { return LinkFileIn(folder, shortcutName); });
}

void TKACreateShortcut::WriteShortcut(const String& fileName, const String& arguments,
                                      const std::function<String()>& linkFile) {
    void* object = nullptr;
    OleCheck(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, &object));
    TComPtr<IShellLinkA> link(static_cast<IShellLinkA*>(object));
    OleCheck(link->QueryInterface(IID_IPersistFile, &object));
    TComPtr<IPersistFile> file(static_cast<IPersistFile*>(object));

    link->SetArguments(arguments.c_str());
    link->SetPath(fileName.c_str());
    link->SetWorkingDirectory(ExtractFilePath(fileName).c_str());
    // A shortcut that cannot be saved (missing folder, no permission) is left out without an error.
    if (String name = linkFile(); !name.empty()) file->Save(StringToWide(name).c_str(), FALSE);
}

String TKACreateShortcut::ExplorerShellFolder(const String& valueName) {
    TRegIniFile explorer(ExplorerKey);
    try {
        return explorer.ReadString("Shell Folders", valueName, "");
    } catch (const Exception&) {
        return "";  // a value of another type names no folder
    }
}

// ---- TKATraybar ----------------------------------------------------------------------------------

TKATraybar::TKATraybar(TComponent* AOwner) : TComponent(AOwner), FTrayWnd(FindWindowA(TrayWindowClass, nullptr)) {}

TKATraybar::~TKATraybar() {
    ShowTraybar();
    ShowStartButton();
}

void TKATraybar::HideTraybar() { ShowWindow(FTrayWnd, SW_HIDE); }
void TKATraybar::ShowTraybar() { ShowWindow(FTrayWnd, SW_SHOW); }
void TKATraybar::HideStartButton() { SetStartButtonVisible(false); }
void TKATraybar::ShowStartButton() { SetStartButtonVisible(true); }

void TKATraybar::SetStartButtonVisible(bool visible) {
    // Looked up afresh: the shell may have made a new taskbar since the constructor ran.
    HWND tray = FindWindowA(TrayWindowClass, nullptr);
    for (HWND child = GetWindow(tray, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[128];
        if (GetClassNameA(child, className, sizeof className) <= 0) continue;
        if (UpperCase(className) == "BUTTON") ShowWindow(child, visible ? SW_SHOWNORMAL : SW_HIDE);
    }
}

// ---- registration --------------------------------------------------------------------------------

namespace {

using D = TKADirectories;
using CS = TKACreateShortcut;
using T = TKATraybar;

const bool registeredKAUtils =
    RegisterClass<D, TComponent>("KA Utils")
        .Property("CurrentDirectory", &D::CurrentDirectory, &D::SetCurrentDirectory)
        .Property("WindowsDirectory", &D::WindowsDirectory, &D::SetWindowsDirectory)
        .Property("SystemDirectory", &D::SystemDirectory, &D::SetSystemDirectory)
        .Property("TempPath", &D::TempPath, &D::SetTempPath)
        .Property("ApplicationData", &D::ApplicationData, &D::SetApplicationData)
        .Property("Cache", &D::Cache, &D::SetCache)
        .Property("Cookies", &D::Cookies, &D::SetCookies)
        .Property("Desktop", &D::Desktop, &D::SetDesktop)
        .Property("Favorites", &D::Favorites, &D::SetFavorites)
        .Property("Fonts", &D::Fonts, &D::SetFonts)
        .Property("History", &D::History, &D::SetHistory)
        .Property("NetHood", &D::NetHood, &D::SetNetHood)
        .Property("Personal", &D::Personal, &D::SetPersonal)
        .Property("Programs", &D::Programs, &D::SetPrograms)
        .Property("Recent", &D::Recent, &D::SetRecent)
        .Property("SendTo", &D::SendTo, &D::SetSendTo)
        .Property("StartMenu", &D::StartMenu, &D::SetStartMenu)
        .Property("Startup", &D::Startup, &D::SetStartup)
        .Property("Templates", &D::Templates, &D::SetTemplates)
        .Done() &&
    RegisterClass<CS, TComponent>("KA Utils")
        .Method("CreateStartMenuShortcut", &CS::CreateStartMenuShortcut)
        .Method("CreateDesktopShortcut", &CS::CreateDesktopShortcut)
        .Method("CreateShortcut", &CS::CreateShortcut)
        .Done() &&
    RegisterClass<T, TComponent>("KA Utils")
        .Method("HideTraybar", &T::HideTraybar)
        .Method("ShowTraybar", &T::ShowTraybar)
        .Method("HideStartButton", &T::HideStartButton)
        .Method("ShowStartButton", &T::ShowStartButton)
        .Done();

}  // namespace
