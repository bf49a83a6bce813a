// System utilities: the special folders, shortcut files, and the taskbar and its start button.
#pragma once
#include <functional>
#include <memory>
#include "core/Classes.h"
#include "platform/Registry.h"

// The paths of the system's special folders, read afresh at every read. The properties are
// published so form files can hold them, but what is written only lands in FIgnored.
class TKADirectories : public TComponent {
public:
    explicit TKADirectories(TComponent* AOwner);
    ~TKADirectories() override;

    String CurrentDirectory() const;
    void SetCurrentDirectory(const String& value) { FIgnored = value; }
    String WindowsDirectory() const;
    void SetWindowsDirectory(const String& value) { FIgnored = value; }
    String SystemDirectory() const;
    void SetSystemDirectory(const String& value) { FIgnored = value; }
    String TempPath() const;
    void SetTempPath(const String& value) { FIgnored = value; }
    String ApplicationData() const { return ShellFolder("AppData"); }
    void SetApplicationData(const String& value) { FIgnored = value; }
    String Cache() const { return ShellFolder("Cache"); }
    void SetCache(const String& value) { FIgnored = value; }
    String Cookies() const { return ShellFolder("Cookies"); }
    void SetCookies(const String& value) { FIgnored = value; }
    String Desktop() const { return ShellFolder("Desktop"); }
    void SetDesktop(const String& value) { FIgnored = value; }
    String Favorites() const { return ShellFolder("Favorites"); }
    void SetFavorites(const String& value) { FIgnored = value; }
    String Fonts() const { return ShellFolder("Fonts"); }
    void SetFonts(const String& value) { FIgnored = value; }
    String History() const { return ShellFolder("History"); }
    void SetHistory(const String& value) { FIgnored = value; }
    String NetHood() const { return ShellFolder("NetHood"); }
    void SetNetHood(const String& value) { FIgnored = value; }
    String Personal() const { return ShellFolder("Personal"); }
    void SetPersonal(const String& value) { FIgnored = value; }
    String Programs() const { return ShellFolder("Programs"); }
    void SetPrograms(const String& value) { FIgnored = value; }
    String Recent() const { return ShellFolder("Recent"); }
    void SetRecent(const String& value) { FIgnored = value; }
    String SendTo() const { return ShellFolder("SendTo"); }
    void SetSendTo(const String& value) { FIgnored = value; }
    String StartMenu() const { return ShellFolder("Start Menu"); }
    void SetStartMenu(const String& value) { FIgnored = value; }
    String Startup() const { return ShellFolder("Startup"); }
    void SetStartup(const String& value) { FIgnored = value; }
    String Templates() const { return ShellFolder("Templates"); }
    void SetTemplates(const String& value) { FIgnored = value; }

protected:
    // A system folder query with its (buffer, size) arguments in that order.
    using TPathQuery = std::function<DWORD(LPSTR buffer, DWORD size)>;
    String SystemPath(const TPathQuery& query) const;
    // A string value of the "Shell Folders" key as stored; "" when missing or of another type.
    String ShellFolder(const String& valueName) const;

    String FIgnored;
    std::unique_ptr<TRegistry> FRegistry;
    mutable char FBuffer[251] = {};
};

// Writes shell shortcut files (.lnk) to the start menu, the desktop or a given folder. A shortcut
// that cannot be saved is skipped without an error; a shell-link object that cannot be created
// raises EOleSysError.
class TKACreateShortcut : public TComponent {
public:
    explicit TKACreateShortcut(TComponent* AOwner) : TComponent(AOwner) {}

    // <Programs>\<group>\<name>.lnk, making the group folder (one level) first.
    void CreateStartMenuShortcut(const String& group, const String& fileName, const String& arguments,
                                 const String& shortcutName);
    // <Desktop>\<name>.lnk.
    void CreateDesktopShortcut(const String& fileName, const String& arguments, const String& shortcutName);
    // <folder>\<name>.lnk; an empty folder is the current directory.
    void CreateShortcut(const String& fileName, const String& arguments, const String& shortcutName,
                        const String& folder);

protected:
    // Describes the link to fileName, then asks linkFile where to save it ("" saves nothing).
    static void WriteShortcut(const String& fileName, const String& arguments,
                              const std::function<String()>& linkFile);
    // A folder of the "Shell Folders" section of the explorer's key, as the shell keeps it for the user.
    static String ExplorerShellFolder(const String& valueName);
};

// Hides and shows the taskbar and, separately, the start button in it. Destroying the component
// shows both again.
class TKATraybar : public TComponent {
public:
    explicit TKATraybar(TComponent* AOwner);
    ~TKATraybar() override;

    void HideTraybar();
    void ShowTraybar();
    void HideStartButton();
    void ShowStartButton();

protected:
    // Shows or hides every child of the taskbar whose class is "BUTTON" in any letter case.
    void SetStartButtonVisible(bool visible);

    HWND FTrayWnd = nullptr;
};
