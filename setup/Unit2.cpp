// Unit2.
#include "Unit2.h"
#include <unistd.h>
#include <chrono>
#include "SetupLog.h"
#include "core/Resources.h"
#include "core/SysUtils.h"
#include "platform/Containment.h"
#include "platform/FaultInjection.h"
#include "platform/Library.h"
#include "platform/FileSys.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "platform/TextFile.h"
#include "ui/ComCtrls.h"
#include "ui/Dialogs.h"

// Created with the application; the splash window's Ok handler reaches the wizard through it.
TForm2* Form2 = nullptr;
// Always ends with a backslash once InstallArchives sets it, so later code can simply append file
// names.
String InstallDir;
// Empty unless the help component is installed; FinishInstall writes it into the pack's registry
// key either way.
String HelpDir;

namespace {

const char* const PackKey = "Software\\TarNix\\KAPack";
const char* const IdeKnownPackagesKey = "Software\\Borland\\Delphi\\4.0\\Known Packages";
const char* const IdeLibraryKey = "Software\\Borland\\Delphi\\4.0\\Library";
const char* const UninstallName = "TarNix Component Package 1.0";
const char* const PackParentKey = "Software\\TarNix";
const char* const ManualCompile =
    "You'll have to compile the package manually.\n\rJust open the TarNix.dpk with delphi and push the install button.";

// Raised inside the installing handler once the user confirmed cancelling; never shown.
class ESetupCancelled : public Exception {
public:
    ESetupCancelled() : Exception("The installation was cancelled") {}
};
// Raised when the failure was already reported (by the ZIP component itself).
class ESetupReported : public Exception {
public:
    using Exception::Exception;
};

// The hourglass over every window of the program while a long step runs.
class TBusyCursor {
public:
    // The cursor is restored in the destructor, so every return path restores it. Copying is
    // deleted so the restore happens only once.
    TBusyCursor() : saved_(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~TBusyCursor() { Screen->SetCursor(saved_); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TCursor saved_;
};

// Writes the embedded RCDATA resource called name to file.
void SaveResource(const String& name, const String& file) {
    TResourceStream stream(HInstance, name, RT_RCDATA);
    stream.SaveToFile(file);
}

}  // namespace

// For example, "C:\IDE\Bin\ide.exe" gives "C:\IDE\Bin\"; because the last folder is Bin, the
// result is "C:\IDE\Help\". Any other program folder is returned as it is, with its trailing
// backslash. An empty program path gives installDir.
String HelpDirFor(const String& ideProgram, const String& installDir) {
    String dir = ExtractFilePath(ideProgram);
    if (dir.empty()) return installDir;
    String trimmed = ExcludeTrailingBackslash(dir);
    size_t slash = trimmed.rfind('\\');
    String last = slash == String::npos ? trimmed : trimmed.substr(slash + 1);
    if (SameText(last, "Bin")) dir = trimmed.substr(0, trimmed.size() - 3) + "Help\\";
    return dir;
}

// A switched-off define is commented out with "//". For type 1, DCS and DP come out as "//{$DEFINE
// …}" and DS as "{$DEFINE DS}". Every line ends with CR LF.
String DeclarationsText(int installType, bool ras, bool pack, bool thirdPart) {
    auto define = [](bool on, const char* name) { return String(on ? "" : "//") + "{$DEFINE " + name + "}"; };
    const String lines[] = {
        "{",
        " This unit defines if you are using delphi client/server and if you",
        " are using ras, etc ... All conditions are declared here.",
        " If you doesn't know what it is, doesn't modify it ! or it won't work",
        " correctly !",
        "}",
        "",
        "//Comment the following line if you aren't using Delphi Client Server",
        define(installType == 0, "DCS"),
        "//Comment the following line if you aren't using Delphi Professional",
        define(installType == 2, "DP"),
        "//Comment the following line if you aren't using Delphi Standard",
        define(installType == 1, "DS"),
        "",
        "//Comment this line if you aren't using RAS (rasapi32.dll)",
        define(ras, "RAS"),
        "",
        "//Comment this line if the shareware part (experts/components) isn't installed",
        define(pack, "KAPACK"),
        "",
        "//Comment this line if the 3rdPart isn't installed (free users components)",
        define(thirdPart, "3RDPART"),
    };
    String text;
    for (const String& line : lines) text += line + "\r\n";
    return text;
}

// Returns true as soon as any of the three folders holds the library.
bool RasLibraryPresent() {
    // The places a bare library name is loaded from; finding the file there is all the define needs.
    for (const String& dir : {ProgramFolder(), HostPath(SystemDir), HostPath(WindowsDir)})
        if (!FindInFolder(dir, "RASAPI32.DLL").empty()) return true;
    return false;
}

String QuotedCommand(const String& program) {
    return program.find(' ') == String::npos ? program : "\"" + program + "\"";
}

// Takes back a setup run that was interrupted, then refuses to continue while an uninstall is
// unfinished. Loaded calls it before any page can write anything.
void RecoverInterruptedRuns() {
    if (RecoverInstallJournal(SetupJournalFile()))
        SetupProgress("An installation that did not finish was found and taken back");
    if (access(UninstallJournalFile().c_str(), F_OK) == 0)
        throw Exception("An uninstall did not finish in this prefix: run the uninstaller again to finish it first");
}

// ---- TForm2 ----------------------------------------------------------------------------------

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {}

TForm2::~TForm2() {
    // Archives installed and the program left before the finish step: they stay, as they are listed.
    if (journal_.IsOpen()) journal_.Commit();
}

// Recovery runs first, so a refused prefix throws before the component list is built.
void TForm2::Loaded() {
    TForm::Loaded();
    RecoverInterruptedRuns();
    // The components to choose from, in the order the installing handler tests them.
    TListItems* items = KACompoInstall1->Items();
    items->Clear();
    // The caption order fixes the indices that ItemChecked, TUnattendedOptions::Components and the
    // installing handler use: 0 is the pack, 1 help, 2 demo, 3 third-party units, 4 tips, 5
    // sliders.
    for (const char* caption : {" Experts and shareware components", "Help file", "Example application",
                                "Third Part unit", "Programming tips Tips", "Slider Images"})
        items->Add()->SetCaption(caption);
    for (int i = 0; i < items->Count(); ++i) items->Item(i)->SetChecked(true);
    // The ZIP component reports its own failures through SetupError, which counts them; that is
    // why ESetupReported is not reported a second time.
    ZipMaster1->SetOnMessage([](TObject*, int, String message) { SetupError(message); });
}

// An index beyond the list counts as unchecked.
bool TForm2::ItemChecked(int index) const {
    TListItems* items = KACompoInstall1->Items();
    return index < items->Count() && items->Item(index)->Checked();
}

void TForm2::KAWelcome1Next(TObject*) { KAAgreement1->Execute(); }

void TForm2::KAAgreement1Previous(TObject*) { KAWelcome1->Execute(); }

void TForm2::KAAgreement1Next(TObject*) {
    // The components page is told to accept Next only with at least one item checked.
    KACompoInstall1->SetAtLeastOne(true);
    KACompoInstall1->Execute();
}

void TForm2::KACompoInstall1Next(TObject*) { KAInstallType1->Execute(); }

void TForm2::KAInstallType1Next(TObject*) {
    // Also the group page's Previous: while that page installs, it leads nowhere.
    if (installing_) return;
    KASelectDir1->Execute();
}

void TForm2::KASelectDir1Next(TObject*) { KASelectGroup1->Execute(); }

void TForm2::KASelectGroup1Next(TObject*) {
    // A second Next while the first installs (the progress events let the buttons answer) starts nothing.
    if (installing_ || installed_) return;
    InstallArchives();
}

void TForm2::KAInstallProgress1Next(TObject*) {
    // After a failure there is nothing to finish: the user can only leave.
    if (failed_) Application->Terminate();
    else KAFinishInstall1->Execute();
}

void TForm2::KAFinishInstall1Next(TObject*) {
    if (failed_ || FinishInstall()) Application->Terminate();
}

void TForm2::KAInstaller1Cancel(TObject*) { KAConfirmCancel1->Execute(); }

void TForm2::KAConfirmCancel1Exit(TObject*) {
    // Tag 1 marks a confirmed cancel. FormClose, the progress handler, InstallArchive and
    // InstallArchives all test it.
    SetTag(1);
    Application->Terminate();
}

void TForm2::FormClose(TObject*, TCloseAction& Action) {
    // After a confirmed cancel, closing simply ends the program.
    if (Tag() == 1) {
        Application->Terminate();
        return;
    }
    // Any other close is refused, and the confirmation page is shown instead.
    Action = caNone;
    KAConfirmCancel1->Execute();
}

// Each member's bar is reset on NewFile. Each ProgressUpdate then adds 32 to its current value.
// ProcessMessages is what lets the Cancel button respond while a member is being read.
void TForm2::ZipMaster1Progress(TObject*, TProgressType ProgrType, String Filename, int64_t FileSize) {
    if (ProgrType == NewFile) {
        FaultStep(Filename.c_str());
        KAInstallProgress1->SetCurrentMaximum(int(FileSize));
        KAInstallProgress1->SetCurrentProgress(0);
        KAInstallProgress1->SetCurrentFilename(Filename);
        SetupProgress("  " + Filename);
        Application->ProcessMessages();
    } else if (ProgrType == ProgressUpdate) {
        KAInstallProgress1->SetCurrentProgress(KAInstallProgress1->CurrentProgress() + 32);
    }
    // The user confirmed cancelling while this member was read: it and the whole run are taken back.
    if (Tag() == 1) throw ESetupCancelled();
}

// The folder is noted before it is created, so Rollback removes whatever this call creates.
void TForm2::EnsureFolder(const String& dir) {
    journal_.WillCreateFolder(dir);
    if (!DirectoryExists(dir) && !ForceDirectories(dir))
        throw Exception("The folder \"" + dir + "\" cannot be created; nothing was installed.");
}

// The archive is saved as a temporary .zip in the system folder and deleted on both the normal
// path and the exception path. Only members that match the masks in only, or every member when
// only is empty, are noted in the journal before extraction.
void TForm2::InstallArchive(const String& resource, const String& dir, const std::vector<String>& only) {
    String temp = KADirectories1->SystemDirectory() + "\\" + resource + ".zip";
    SetupProgress("Installing " + (only.empty() ? resource : "the uninstaller") + " into " + dir);
    try {
        journal_.WillReplace(temp);
        SaveResource(resource, temp);
        ZipMaster1->SetZipFilename(temp);
        ZipMaster1->FSpecArgs()->Clear();
        for (const String& mask : only) ZipMaster1->FSpecArgs()->Add(mask);
        for (int i = 0; i < ZipMaster1->Count(); ++i) {
            // Member names use "/", so they are converted to "\" before mask matching and before
            // being joined to dir.
            String name = StringReplaceAll(ZipMaster1->MemberName(i), "/", "\\");
            bool wanted = only.empty();
            for (const String& mask : only) wanted = wanted || MatchesMask(name, mask);
            if (!wanted) continue;
            // A name ending in a backslash is a folder entry; anything else is a file.
            if (!name.empty() && name.back() == '\\') journal_.WillCreateFolder(dir + name);
            else journal_.WillWrite(dir + name);
        }
        ZipMaster1->SetExtrBaseDir(dir);
        ZipMaster1->Extract();
    } catch (...) {
        DeleteFileA(temp.c_str());
        throw;
    }
    DeleteFileA(temp.c_str());
    // A cancel confirmed after the last progress event still stops the run here, rather than after
    // the next archive.
    if (Tag() == 1) throw ESetupCancelled();
    // Only whole archives move the total bar; the uninstaller-only extraction does not.
    if (only.empty()) KAInstallProgress1->SetTotalProgress(KAInstallProgress1->TotalProgress() + 1);
}

String TForm2::FindHelpDir() const {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // Opened with create set to true; the IDE's program path is read only when the "4.0" subkey
    // exists and holds the value.
    reg.OpenKey("Software\\Borland\\Delphi\\", true);
    String program;
    if (reg.KeyExists("4.0") && reg.OpenKey("4.0", false) && reg.ValueExists("Delphi 4")) program = reg.ReadString("Delphi 4");
    return HelpDirFor(program, InstallDir);
}

// Installs every chosen archive as one journaled unit. On success it writes the manifest and sets
// installed_, which FinishInstall requires. On any failure or cancel the whole run is rolled back.
bool TForm2::InstallArchives() {
    // installing_ makes the page handlers ignore Next and Previous while the archives install.
    installing_ = true;
    failed_ = false;
    installed_ = false;
    TKAPageForm* groupPage = KASelectGroup1->PageForm();
    // The group page is disabled during installation and re-enabled at the end on every path.
    if (groupPage) groupPage->SetEnabled(false);
    if (!Unattended()) KAInstallProgress1->Execute();
    bool wroteLibrary = false;
    bool ok = true;
    // When the unzip library is absent it is written from the resource, noted in the journal, and
    // deleted again once unloaded.
    String library = KADirectories1->SystemDirectory() + "\\unzdll.dll";
    try {
        InstallDir = IncludeTrailingBackslash(TKASelectDir::FoldedDestination(KASelectDir1->Directory()));
        RequireInsidePrefix(InstallDir, "written");
        // The journal is opened only once; a second run in the same form keeps using it.
        if (!journal_.IsOpen()) journal_.Open(SetupJournalFile());
        if (!FileExists(library)) {
            wroteLibrary = true;
            library = KADirectories1->SystemDirectory() + "\\Unzdll.dll";
            journal_.WillReplace(library);
            SaveResource("DLL", library);
        }
        if (!ZipMaster1->LoadUnzipLibrary()) throw ESetupReported("UNZDLL.DLL not found");
        // A run over an earlier installation: the new manifest names what both created.
        journal_.KeepManifestEntries(InstallDir + ManifestName);
        EnsureFolder(InstallDir);
        int checked = 0;
        for (int i = 0; i < 6; ++i) checked += ItemChecked(i) ? 1 : 0;
        // The total bar's maximum is the number of checked items.
        KAInstallProgress1->SetTotalMaximum(checked);
        KAInstallProgress1->SetTotalProgress(0);
        HelpDir = "";
        if (ItemChecked(0) || ItemChecked(3)) {
            InstallArchive("PART1_4", InstallDir);
            // The registry key is noted before the pack's path value is written, so Rollback can
            // take the key back.
            journal_.WillWriteKey(HKEY_CURRENT_USER, PackParentKey);
            TRegistry reg;
            if (!reg.OpenKey(PackKey, true)) throw Exception(String("Cannot write the key ") + PackKey);
            reg.WriteString("path", InstallDir);
            KAFinishInstall1->SetCheckVisible2(true);
        } else {
            // Every installation gets its uninstaller, so that the uninstall entry can always be used.
            InstallArchive("PART1_4", InstallDir, {"Uninstall.exe", "lib\\*"});
            KAFinishInstall1->SetCheckVisible2(false);
        }
        if (ItemChecked(0)) InstallArchive("PART1", InstallDir);
        if (ItemChecked(1)) {
            HelpDir = FindHelpDir();
            EnsureFolder(HelpDir);
            InstallArchive("PART2", HelpDir);
            KAFinishInstall1->SetCheckVisible3(true);
        } else {
            KAFinishInstall1->SetCheckVisible3(false);
        }
        const char* const parts[] = {"PART3", "PART4", "PART5", "PART6"};
        // Items 2 to 5 map to PART3 through PART6.
        for (int i = 2; i <= 5; ++i)
            if (ItemChecked(i)) InstallArchive(parts[i - 2], InstallDir);
    } catch (const ESetupCancelled&) {
        ok = false;
        SetupProgress("Cancelled: everything this run wrote is taken back");
    } catch (const ESetupReported&) {
        ok = false;
    } catch (const std::exception& e) {
        ok = false;
        SetupError(e.what());
    }
    // The library is unloaded, and removed if this run wrote it, whatever the outcome.
    ZipMaster1->UnloadUnzipLibrary();
    if (wroteLibrary) DeleteFile(library);
    if (ok) {
        // A manifest that cannot be written here is reported but does not fail the run;
        // FinishInstall writes the manifest again.
        if (!journal_.WriteManifest(InstallDir)) SetupError("Cannot write " + InstallDir + ManifestName);
        KAInstallProgress1->SetCurrentMaximum(100);
        KAInstallProgress1->SetCurrentProgress(0);
        KAInstallProgress1->SetCurrentFilename("");
        installed_ = true;
    } else {
        journal_.Rollback();
        // A cancelled run is rolled back but is not marked failed, so the failure text is shown
        // only for real failures.
        failed_ = Tag() != 1;
        if (failed_) {
            KAInstallProgress1->SetCurrentFilename("The installation failed; nothing was installed. Press Next to quit.");
            SetupProgress("The installation failed; nothing was installed");
        }
    }
    KAInstallProgress1->Terminate();
    if (groupPage) groupPage->SetEnabled(true);
    installing_ = false;
    return ok;
}

bool TForm2::CompilePackage() {
    // Without the compiler the caller falls back to the manual-compile message.
    String compiler = FindProgram("dcc32");
    if (compiler.empty()) {
        SetupProgress("The package compiler dcc32 was not found");
        return false;
    }
    ShowFinishStatus(CompilingLine);
    TBusyCursor busy;
    // The output file is noted before the compiler runs, so a partial output is covered too.
    Record(InstallDir + "tarnix.bpl");
    // The compiler runs hidden, with the install folder as its working directory.
    TLaunch launch{compiler, {"dcc32", "TarNix.dpk"}, HostPath(InstallDir), 0 /* SW_HIDE */};
    launch.EndsWithCaller = true;
    TProcessId process = StartProgram(launch);
    if (!process) return false;
    auto start = std::chrono::steady_clock::now();
    int exitCode = -1;
    for (;;) {
        // Short waits, so the windows keep answering while the compiler runs.
        TWaitResult result = WaitForProgram(process, 50, exitCode);
        if (result == TWaitResult::Exited) break;
        if (result == TWaitResult::Failed) return false;
        // A compiler still running after CompileTimeoutMs is killed, and the call returns false.
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(CompileTimeoutMs)) {
            TerminateProgram(process);
            SetupProgress("The package compiler took too long and was stopped");
            return false;
        }
        if (!Unattended()) Application->ProcessMessages();
    }
    // Success requires both a zero exit status and the output file actually being present; its
    // name as found is what gets recorded.
    String package = FindInFolder(HostPath(InstallDir), "tarnix.bpl");
    if (exitCode != 0 || package.empty()) {
        SetupProgress("The package compiler failed (status " + IntToStr(exitCode) + ")");
        return false;
    }
    Record(InstallDir + package);
    return true;
}

// Only help files that already exist are changed. Each one is noted with WillReplace before it is
// rewritten, so Rollback restores it.
void TForm2::AppendHelpLines() {
    const std::pair<const char*, std::vector<String>> files[] = {
        {"delphi4.cfg", {":LINK TarNix.hlp", ":Index TarNix Pack=tarnix.hlp"}},
        {"delphi4.cnt", {":LINK TarNix.cnt"}},
        {"delphi4.ohi", {":INDEX TarNix Pack=TarNix.cnt"}},
    };
    for (const auto& [name, added] : files) {
        String file = HelpDir + name;
        if (!FileExists(file)) continue;
        journal_.WillReplace(file);
        RewriteTextFile(file, [&added](std::vector<TFileLine>& lines) {
            // New lines end as the file's own first line does; a last line without an ending gets one.
            String ending = "\r\n";
            // New lines take the file's own line ending; for example, a file using LF gets LF
            // lines, not CR LF.
            if (!lines.empty() && !lines.front().Ending.empty()) ending = lines.front().Ending;
            if (!lines.empty() && lines.back().Ending.empty()) {
                // An empty last line with no ending is dropped. A last line with text gets an
                // ending so the first added line does not join it.
                if (lines.back().Text.empty()) lines.pop_back();
                else lines.back().Ending = ending;
            }
            for (const String& line : added) lines.push_back({line, ending});
            return true;
        });
        SetupProgress("Help registered in " + file);
    }
}

void TForm2::CreateShortcuts() {
    const String group = KASelectGroup1->Group();
    String folder = KADirectories1->Programs() + "\\" + group;
    journal_.WillCreateFolder(folder);
    // A group below another ("Tools\KA") needs its parents too; the shortcut maker creates one level.
    ForceDirectories(folder);
    // The shell-link objects need the component library for this thread.
    CoInitialize(nullptr);
    struct TUninit {
        ~TUninit() { CoUninitialize(); }
    } uninit;
    // Each shortcut is recorded before it is made, so the manifest lists it even when creation
    // stops partway.
    auto shortcut = [&](const String& target, const String& name) {
        Record(folder + "\\" + name + ".lnk");
        KACreateShortcut1->CreateStartMenuShortcut(group, target, "", name);
    };
    // The help shortcut is made only when help was chosen; the other four are always made.
    if (ItemChecked(1)) shortcut(HelpDir + "tarnix.hlp", "Help File");
    shortcut(InstallDir + "readme.txt", "Readme file");
    shortcut(InstallDir + "license.txt", "License");
    shortcut(InstallDir + "uninstall.exe", "Uninstall");
    shortcut(InstallDir + "tarnix.url", "TarNix site");
    SetupProgress("Shortcuts created in " + folder);
}

void TForm2::ShowFinishStatus(const String& text) {
    SetupProgress(text);
    // The page text is set only in the wizard; unattended runs get the progress line alone.
    if (TKAPageForm* page = KAFinishInstall1->PageForm(); page && !Unattended()) page->StaticText1->SetCaption(text);
}

// Runs only after InstallArchives succeeded. It writes the include file and the registry values,
// compiles and registers the package, adds the help lines, creates the shortcuts and the uninstall
// entry, then writes the manifest and commits. Any exception rolls back this step and the archives
// alike.
bool TForm2::FinishInstall() {
    if (failed_ || !installed_) return false;
    bool compiled = true;
    try {
        String include = InstallDir + "KADeclarations.inc";
        Record(include);
        WriteFileAtomically(include, DeclarationsText(KAInstallType1->ItemIndex(), RasLibraryPresent(),
                                                      ItemChecked(0), ItemChecked(3)));
        // Every key is noted before TRegistry writes it, so Rollback can take each one back.
        for (const char* key : {PackParentKey, IdeKnownPackagesKey, IdeLibraryKey}) journal_.WillWriteKey(HKEY_CURRENT_USER, key);
        journal_.WillWriteKey(HKEY_LOCAL_MACHINE, String(UninstallKey) + "\\" + UninstallName);
        TRegistry reg;
        if (!reg.OpenKey(PackKey, true)) throw Exception(String("Cannot write the key ") + PackKey);
        reg.WriteString("dirhelp", HelpDir);
        reg.WriteString("dir", InstallDir);
        // The help flag is 1 only when help was both installed and chosen for the IDE.
        reg.WriteInteger("help", KAFinishInstall1->Checked3() && ItemChecked(1) ? 1 : 0);
        reg.WriteInteger("pack", ItemChecked(0) || ItemChecked(3) ? 1 : 0);
        reg.WriteInteger("icons", KAFinishInstall1->Checked1() ? 1 : 0);
        reg.WriteString("group", KASelectGroup1->Group());
        reg.CloseKey();
        if (ItemChecked(0) || ItemChecked(3)) {
            if (!KAFinishInstall1->Checked2()) {
                SetupNote(ManualCompile);
            } else if (CompilePackage()) {
                if (!reg.OpenKey(IdeKnownPackagesKey, true)) throw Exception("Cannot write the IDE's keys");
                reg.WriteString(InstallDir + "tarnix.bpl", "TarNix Components Collection 1.0");
                reg.CloseKey();
                ShowFinishStatus("Package compiled and registered");
            } else {
                // Only a package that exists is registered; the user learns how to make it.
                ShowFinishStatus("The package could not be compiled");
                SetupError(String("The package could not be compiled.\n\r") + ManualCompile);
                compiled = false;
            }
            if (!reg.OpenKey(IdeLibraryKey, true)) throw Exception("Cannot write the IDE's keys");
            // The install folder is added after any existing search path with ";". For example,
            // "C:\Lib" becomes "C:\Lib;C:\Pack\".
            String path = reg.ValueExists("Search Path") ? reg.ReadString("Search Path") + ";" + InstallDir : InstallDir;
            reg.WriteString("Search Path", path);
            reg.CloseKey();
        }
        if (ItemChecked(1) && KAFinishInstall1->Checked3()) AppendHelpLines();
        if (KAFinishInstall1->Checked1()) CreateShortcuts();
        KAInstaller1->AddUninstall(UninstallName, QuotedCommand(InstallDir + "uninstall.exe"));
        // A manifest failure throws before Commit, so the run is rolled back rather than left
        // without a manifest.
        if (!journal_.WriteManifest(InstallDir)) throw Exception("Cannot write " + InstallDir + ManifestName);
        // Copies of replaced files are discarded only once everything, manifest included, has
        // succeeded.
        journal_.Commit();
        if (compiled)
            SetupNote("Installation complete: " + KAInstaller1->ProgramName() + " is installed in " + InstallDir + ".");
        else
            SetupNote("Installed in " + InstallDir + ", but the package could not be compiled.");
        return true;
    } catch (const std::exception& e) {
        SetupError(String("The installation could not be finished: ") + e.what());
        journal_.Rollback();
        // failed_ makes the finish page's Next simply quit.
        failed_ = true;
        SetupProgress("The installation failed; nothing was installed");
        return false;
    }
}

namespace {
// Binds the form's fields and event handlers by name for the form loader, the same way as for the
// splash form.
const bool registeredUnit2 = RegisterClass<TForm2, TForm>()
                            .Field("KAGradient1", &TForm2::KAGradient1)
                            .Field("KAAppearingLabel1", &TForm2::KAAppearingLabel1)
                            .Field("KAInstaller1", &TForm2::KAInstaller1)
                            .Field("KAWelcome1", &TForm2::KAWelcome1)
                            .Field("KAAgreement1", &TForm2::KAAgreement1)
                            .Field("KACompoInstall1", &TForm2::KACompoInstall1)
                            .Field("KAInstallType1", &TForm2::KAInstallType1)
                            .Field("KASelectDir1", &TForm2::KASelectDir1)
                            .Field("KASelectGroup1", &TForm2::KASelectGroup1)
                            .Field("KAInstallProgress1", &TForm2::KAInstallProgress1)
                            .Field("KAFinishInstall1", &TForm2::KAFinishInstall1)
                            .Field("KAConfirmCancel1", &TForm2::KAConfirmCancel1)
                            .Field("ZipMaster1", &TForm2::ZipMaster1)
                            .Field("KADirectories1", &TForm2::KADirectories1)
                            .Field("KACreateShortcut1", &TForm2::KACreateShortcut1)
                            .Method("KAWelcome1Next", &TForm2::KAWelcome1Next)
                            .Method("KAAgreement1Previous", &TForm2::KAAgreement1Previous)
                            .Method("KAAgreement1Next", &TForm2::KAAgreement1Next)
                            .Method("KACompoInstall1Next", &TForm2::KACompoInstall1Next)
                            .Method("KAInstallType1Next", &TForm2::KAInstallType1Next)
                            .Method("KASelectDir1Next", &TForm2::KASelectDir1Next)
                            .Method("KASelectGroup1Next", &TForm2::KASelectGroup1Next)
                            .Method("KAInstallProgress1Next", &TForm2::KAInstallProgress1Next)
                            .Method("KAFinishInstall1Next", &TForm2::KAFinishInstall1Next)
                            .Method("KAInstaller1Cancel", &TForm2::KAInstaller1Cancel)
                            .Method("KAConfirmCancel1Exit", &TForm2::KAConfirmCancel1Exit)
                            .Method("FormClose", &TForm2::FormClose)
                            .Method("ZipMaster1Progress", &TForm2::ZipMaster1Progress)
                            .Done();
}
