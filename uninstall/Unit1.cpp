// Unit1: the uninstaller's window and the Finish handler that undoes what the setup did.
#include "Unit1.h"
#include <algorithm>
#include <cstdio>
#include <map>
#include "core/TypInfo.h"
#include "platform/Containment.h"
#include "platform/FaultInjection.h"
#include "platform/FileSys.h"
#include "platform/InstallJournal.h"
#include "platform/TextFile.h"
#include "UninstallJournal.h"

TForm1* Form1 = nullptr;

namespace {

const char* const HelpFiles[] = {"tarnix.hlp", "tarnix.cnt", "tarnix.fts", "tarnix.ftg"};
// The IDE's help configuration: the setup added lines to these, so they are edited, never deleted.
const char* const HelpConfigFiles[] = {"delphi4.cfg", "delphi4.cnt", "delphi4.ohi"};
const char* const HelpMarker = "TarNix";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// An absolute Windows path without "." or ".." parts: it names one place whatever the current folder.
bool IsPlainAbsolutePath(const String& path) {
    if (path.size() < 3 || !std::isalpha((unsigned char)path[0]) || path[1] != ':' || !IsSeparator(path[2])) return false;
    for (size_t i = 2; i < path.size();) {
        size_t j = i + 1;
        while (j < path.size() && !IsSeparator(path[j])) ++j;
        String part = path.substr(i + 1, j - i - 1);
        if (part == "." || part == "..") return false;
        i = j;
    }
    return true;
}

// A folder as one spelling: '/' as '\', no final separator, upper case (names compare without case).
String FolderKey(const String& path) {
    String key = UpperCase(path);
    std::replace(key.begin(), key.end(), '/', '\\');
    while (key.size() > 3 && key.back() == '\\') key.pop_back();
    return key;
}

// Whether path is folder or lies below it.
bool IsWithin(const String& path, const String& folder) {
    String p = FolderKey(path), f = FolderKey(folder);
    if (p == f) return true;
    if (f.back() != '\\') f += '\\';
    return p.compare(0, f.size(), f) == 0;
}

size_t Depth(const String& path) { return std::count(path.begin(), path.end(), '\\') + std::count(path.begin(), path.end(), '/'); }

bool IsHelpConfigFile(const String& path) {
    String name = ExtractFileName(path);
    return std::any_of(std::begin(HelpConfigFiles), std::end(HelpConfigFiles), [&](const char* c) { return SameText(name, c); });
}

// Takes the setup's lines out of one of the IDE's help configuration files.
void RemoveMarkedLines(const String& fileName) {
    std::vector<TFileLine> lines = ReadTextLines(fileName);
    std::vector<TFileLine> kept;
    for (TFileLine& line : lines)
        if (line.Text.find(HelpMarker) == String::npos) kept.push_back({line.Text, "\r\n"});
    WriteTextLines(fileName, kept);
}

}  // namespace

bool ReadSetupManifest(const String& fileName, TSetupManifest& manifest) {
    if (!FileExists(fileName)) return false;
    std::vector<TFileLine> lines;
    try {
        lines = ReadTextLines(fileName);
    } catch (const Exception&) {
        return false;
    }
    if (lines.empty() || lines[0].Text != ManifestVersionLine) return false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const String& text = lines[i].Text;
        if (text.empty()) continue;
        bool parsed = text.size() > 2 && text[1] == ' ' && (text[0] == 'F' || text[0] == 'D');
        if (!parsed) {
            manifest.Ignored.push_back("line " + IntToStr(int(i + 1)) + ": " + text);
            continue;
        }
        (text[0] == 'F' ? manifest.Files : manifest.Folders).push_back(text.substr(2));
    }
    return true;
}

void TForm1::FormCreate(TObject*) {
    KAUnInstaller1->SetOnDeleteFailed([this](TObject*, const String& path) { Refuse("not deleted: " + path); });
}

void TForm1::Refuse(const String& what) { FProblems.push_back(what); }

void TForm1::KAButton1Click(TObject*) {
    Hide();
    KAUnInstaller1->Execute();
}

void TForm1::KAButton2Click(TObject*) { Application->Terminate(); }

void TForm1::KAUnInstaller1Cancel(TObject*) { Application->Terminate(); }

void TForm1::KAUnInstaller1QuitClick(TObject*) { Application->Terminate(); }

bool TForm1::ReadFlag(TRegistry& pack, const String& name) {
    if (FRaised.count(name) && pack.GetDataType(name) != rdInteger) return false;
    try {
        return pack.ReadBool(name);
    } catch (const ERegistryException&) {
        FRaised.insert(name);
        throw;
    }
}

String TForm1::GroupFolder(TRegistry& pack) {
    String group = pack.ReadString("group");
    // An empty group would name the Programs folder itself, which holds every other program's group.
    return group.empty() ? String() : ExcludeTrailingBackslash(KADirectories1->Programs()) + "\\" + group;
}

void TForm1::RemoveHelp(TRegistry& pack) {
    String help = pack.ReadString("dirhelp");
    // Without a folder the names would be taken in whatever folder the program happens to run in, and
    // through a link they would be another folder's files.
    if (!IsPlainAbsolutePath(help) || !TKAUnInstaller::LinkFreePath(help)) return;
    if (!InsidePrefixDrives(help)) return Refuse("the help folder lies outside the prefix's drives, left alone: " + help);
    try {
        for (const char* name : HelpFiles)
            if (FileExists(help + name)) {
                FaultStep(name);
                if (DeleteFile(help + name)) ++FRemoved;
            }
    } catch (const std::exception&) {
    }
    if (!pack.ValueExists("help") || !ReadFlag(pack, "help")) return;
    for (const char* name : HelpConfigFiles)
        if (FileExists(help + name)) {
            // A run killed while it rewrote the file left its temporary copy beside it.
            RemoveLeftoverTemporaries(HostPath(help + name));
            FaultStep(name);
            RemoveMarkedLines(help + name);
        }
}

bool TForm1::RemoveManifestEntries(const String& dir, const String& helpDir, const String& groupDir) {
    // An installation folder that is a link goes as a link: nothing is read or deleted through it.
    if (!IsPlainAbsolutePath(dir) || !TKAUnInstaller::LinkFreePath(dir)) return false;
    String manifestFile = IncludeTrailingBackslash(dir) + ManifestName;
    TSetupManifest manifest;
    if (!ReadSetupManifest(manifestFile, manifest)) return false;
    for (const String& line : manifest.Ignored) FProblems.push_back(String(ManifestName) + " " + line);

    // The pack's own folders; an entry anywhere else is not the pack's, whatever the manifest says.
    std::vector<String> roots;
    for (const String& root : {dir, helpDir, groupDir})
        if (IsPlainAbsolutePath(root) && TKAUnInstaller::DeletableFolder(root) && TKAUnInstaller::LinkFreePath(root))
            roots.push_back(root);
    auto inRoots = [&](const String& path) {
        return std::any_of(roots.begin(), roots.end(), [&](const String& root) { return IsWithin(path, root); });
    };
    std::map<String, bool> deletableFolders;
    auto deletableFolder = [&](const String& folder) {
        auto it = deletableFolders.find(FolderKey(folder));
        if (it == deletableFolders.end())
            it = deletableFolders
                     .emplace(FolderKey(folder), TKAUnInstaller::DeletableFolder(folder) && TKAUnInstaller::LinkFreePath(folder))
                     .first;
        return it->second;
    };

    TStringList files;
    for (const String& file : manifest.Files) {
        if (IsPlainAbsolutePath(file) && inRoots(file) && !IsHelpConfigFile(file) && deletableFolder(ExtractFilePath(file)))
            files.Add(file);
        else
            FProblems.push_back(String(ManifestName) + ": not the pack's, left alone: " + file);
    }
    KAUnInstaller1->DeleteFiles(&files);
    for (int i = 0; i < files.Count(); ++i) FRemoved += FileExists(files[i]) ? 0 : 1;

    // Deepest first, and only those left empty: a folder the user put something into stays.
    std::vector<String> folders;
    for (const String& folder : manifest.Folders) {
        bool ancestorOfRoot = std::any_of(roots.begin(), roots.end(), [&](const String& root) { return IsWithin(root, folder); });
        if (IsPlainAbsolutePath(folder) && (inRoots(folder) || ancestorOfRoot) && deletableFolder(folder))
            folders.push_back(folder);
        else
            FProblems.push_back(String(ManifestName) + ": not the pack's, left alone: " + folder);
    }
    std::stable_sort(folders.begin(), folders.end(), [](const String& a, const String& b) { return Depth(a) > Depth(b); });
    for (const String& folder : folders) {
        FaultStep(folder.c_str());
        FRemoved += RemoveDir(folder) ? 1 : 0;
    }

    if (deletableFolder(dir)) {
        FaultStep(manifestFile.c_str());
        DeleteFile(manifestFile);
        RemoveDir(dir);
    }
    return true;
}

String TForm1::RemovedText(const std::vector<String>& folders) const {
    if (!FProblems.empty()) {
        String refused = KAUnInstaller1->ProgramLabel() + " was not removed whole. Refused:";
        for (const String& problem : FProblems) refused += "\r\n" + problem;
        return refused;
    }
    String text = KAUnInstaller1->ProgramLabel() + " has been removed.";
    String left;
    for (const String& folder : folders)
        if (!folder.empty() && DirectoryExists(folder)) left += "\r\n" + ExcludeTrailingBackslash(folder);
    if (left.empty()) return text + " Click Quit to close this window.";
    return text + " Left in place, as they hold what is not the pack's:" + left;
}

void TForm1::RemoveWithoutManifest(const String& dir) {
    Refuse("no manifest in the installation folder, so nothing in it is known to be the pack's: " + dir);
}

void TForm1::KAUnInstaller1FinishClick(TObject*) {
    FProblems.clear();
    FRemoved = 0;
    // Without the whole registry the pack's own values cannot be told apart: nothing is touched.
    if (String damage = RegHiveDamage(); !damage.empty()) {
        Refuse("the registry cannot be read whole (" + damage + "); kaprefix repair rebuilds a damaged hive");
        for (const String& problem : FProblems) std::fprintf(stderr, "uninstall: refused: %s\n", problem.c_str());
        KAUnInstaller1->Terminate();
        return;
    }
    TUninstallJournal journal;
    if (journal.Resume()) std::printf("uninstall: finishing an uninstall that did not finish\n");
    TRegistry pack;
    pack.OpenKey(PackKey, true);
    String dir = pack.ValueExists("dir") ? pack.ReadString("dir") : String();
    if (!journal.Resumed()) journal.Begin(dir);
    if (pack.ValueExists("dirhelp")) RemoveHelp(pack);

    String group = pack.GetDataType("group") == rdString ? GroupFolder(pack) : String();
    bool fromManifest = false;
    if (pack.ValueExists("dir")) {
        String help = pack.ValueExists("dirhelp") ? pack.ReadString("dirhelp") : String();
        if (!InsidePrefixDrives(dir)) Refuse("the installation folder lies outside the prefix's drives, left alone: " + dir);
        else if (!(fromManifest = RemoveManifestEntries(dir, help, group))) RemoveWithoutManifest(dir);
    }
    // The manifest lists the shortcuts the setup made; without one the group goes as the setup made
    // it: its files, then the folder.
    if (pack.ValueExists("icons") && ReadFlag(pack, "icons") && !fromManifest && !group.empty())
        KAUnInstaller1->DeleteDirectory(group, false);

    TStringList names;
    pack.GetValueNames(&names);
    FaultStep("registry");
    for (int i = 0; i < names.Count(); ++i) pack.DeleteValue(names[i]);
    pack.CloseKey();
    pack.OpenKey(PackParentKey, true);
    pack.DeleteKey("KAPack");
    // The maker's key held nothing but the pack's: it goes too, so that the registry is as before.
    names.Clear();
    pack.GetValueNames(&names);
    bool makerKeyEmpty = !pack.HasSubKeys() && names.Count() == 0;
    pack.CloseKey();
    if (makerKeyEmpty) pack.DeleteKey(PackParentKey);

    // Without the IDE's list there is nothing to take out of it, and nothing to create.
    if (pack.OpenKey(KnownPackagesKey, false)) {
        names.Clear();
        pack.GetValueNames(&names);
        for (int i = 0; i < names.Count(); ++i)
            if (pack.GetDataType(names[i]) == rdString && pack.ReadString(names[i]) == PackageDescription)
                pack.DeleteValue(names[i]);
        pack.CloseKey();
    }

    FaultStep("registry");
    KAUnInstaller1->RemoveUninstall(UninstallEntryName);
    journal.Finish();
    for (const String& problem : FProblems) std::fprintf(stderr, "uninstall: refused: %s\n", problem.c_str());
    KAUnInstaller1->SetText(RemovedText({dir, group}));
    KAUnInstaller1->Terminate();
}

namespace {
const bool registeredUnit1 = RegisterClass<TForm1, TForm>()
                            .Field("Label1", &TForm1::Label1)
                            .Field("KAButton1", &TForm1::KAButton1)
                            .Field("KAButton2", &TForm1::KAButton2)
                            .Field("KAUnInstaller1", &TForm1::KAUnInstaller1)
                            .Field("KADirectories1", &TForm1::KADirectories1)
                            .Method("FormCreate", &TForm1::FormCreate)
                            .Method("KAButton1Click", &TForm1::KAButton1Click)
                            .Method("KAButton2Click", &TForm1::KAButton2Click)
                            .Method("KAUnInstaller1Cancel", &TForm1::KAUnInstaller1Cancel)
                            .Method("KAUnInstaller1QuitClick", &TForm1::KAUnInstaller1QuitClick)
                            .Method("KAUnInstaller1FinishClick", &TForm1::KAUnInstaller1FinishClick)
                            .Done();
}
