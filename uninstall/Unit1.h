// Unit1: the uninstaller's window, which asks for confirmation and then runs the uninstall page.
#pragma once
#include <set>
#include "KAInstall.h"
#include "KAStandard.h"
#include "KAUtils.h"
#include "platform/InstallJournal.h"
#include "platform/Registry.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

// Where the setup keeps what it did, and the names the uninstaller removes.
inline constexpr const char* PackKey = "Software\\TarNix\\KAPack";
inline constexpr const char* PackParentKey = "Software\\TarNix";
inline constexpr const char* KnownPackagesKey = "Software\\Borland\\Delphi\\4.0\\Known Packages";
inline constexpr const char* PackageDescription = "TarNix Components Collection 1.0";
inline constexpr const char* UninstallEntryName = "TarNix Component Package 1.0";

// What the setup's manifest lists: the files it wrote and the folders it created.
struct TSetupManifest {
    std::vector<String> Files, Folders;
    // Lines that did not parse, as "line N: text".
    std::vector<String> Ignored;
};

// Reads a manifest; false when the file is missing or its first line is not the version line.
bool ReadSetupManifest(const String& fileName, TSetupManifest& manifest);

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner) : TForm(AOwner) {}

    TLabel* Label1 = nullptr;
    TKAButton* KAButton1 = nullptr;
    TKAButton* KAButton2 = nullptr;
    TKAUnInstaller* KAUnInstaller1 = nullptr;
    TKADirectories* KADirectories1 = nullptr;

    void FormCreate(TObject* Sender);
    void KAButton1Click(TObject* Sender);
    void KAButton2Click(TObject* Sender);
    void KAUnInstaller1Cancel(TObject* Sender);
    void KAUnInstaller1QuitClick(TObject* Sender);
    void KAUnInstaller1FinishClick(TObject* Sender);

    // What the last run could not take at its word: manifest lines that did not parse and entries
    // that lie outside the pack's folders.
    const std::vector<String>& Problems() const { return FProblems; }
    // How many files and folders the last run removed.
    int Removed() const { return FRemoved; }

private:
    void RemoveHelp(TRegistry& pack);
    // Removes what the manifest in the installation folder lists; false when there is none to go by.
    bool RemoveManifestEntries(const String& dir, const String& helpDir, const String& groupDir);
    // A Boolean value; one of another type raises the registry's error the first time, and reads
    // False on a later run, so that a second Finish gets through.
    bool ReadFlag(TRegistry& pack, const String& name);
    String GroupFolder(TRegistry& pack);
    // The page's text once the work is done: the pack is gone, and which of folders stay.
    String RemovedText(const std::vector<String>& folders) const;
    // Without a manifest nothing in the folder is known to be the pack's: it is refused, not guessed at.
    void RemoveWithoutManifest(const String& dir);
    void Refuse(const String& what);

    std::set<String> FRaised;
    std::vector<String> FProblems;
    int FRemoved = 0;
};

extern TForm1* Form1;
