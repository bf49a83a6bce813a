// Unit2: the wizard host, a full-screen backdrop with a gradient and an appearing title over which the
// installer's pages are shown. Its handlers chain the pages, install the archives the program carries,
// and tie the installed pack into the IDE and the desktop at the end.
#pragma once
#include <memory>
#include "platform/InstallJournal.h"
#include "KAInstall.h"
#include "KALabels.h"
#include "KAUtils.h"
#include "ui/Forms.h"
#include "zip/ZipMaster.h"

class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* AOwner);
    ~TForm2() override;

    TKAGradient* KAGradient1 = nullptr;
    TKAAppearingLabel* KAAppearingLabel1 = nullptr;
    TKAInstaller* KAInstaller1 = nullptr;
    TKAWelcome* KAWelcome1 = nullptr;
    TKAAgreement* KAAgreement1 = nullptr;
    TKACompoInstall* KACompoInstall1 = nullptr;
    TKAInstallType* KAInstallType1 = nullptr;
    TKASelectDir* KASelectDir1 = nullptr;
    TKASelectGroup* KASelectGroup1 = nullptr;
    TKAInstallProgress* KAInstallProgress1 = nullptr;
    TKAFinishInstall* KAFinishInstall1 = nullptr;
    TKAConfirmCancel* KAConfirmCancel1 = nullptr;
    TZipMaster* ZipMaster1 = nullptr;
    TKADirectories* KADirectories1 = nullptr;
    TKACreateShortcut* KACreateShortcut1 = nullptr;

    void KAWelcome1Next(TObject* Sender);
    void KAAgreement1Previous(TObject* Sender);
    void KAAgreement1Next(TObject* Sender);
    void KACompoInstall1Next(TObject* Sender);
    void KAInstallType1Next(TObject* Sender);
    void KASelectDir1Next(TObject* Sender);
    void KASelectGroup1Next(TObject* Sender);
    void KAInstallProgress1Next(TObject* Sender);
    void KAFinishInstall1Next(TObject* Sender);
    void KAInstaller1Cancel(TObject* Sender);
    void KAConfirmCancel1Exit(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ZipMaster1Progress(TObject* Sender, TProgressType ProgrType, String Filename, int64_t FileSize);

    void Loaded() override;

    // The work behind the two handlers that do more than show a page; unattended runs call them directly.
    // InstallArchives answers whether every chosen archive was installed; a failure or a cancel leaves
    // nothing of this run behind. FinishInstall answers whether every step succeeded.
    bool InstallArchives();
    bool FinishInstall();

    bool ItemChecked(int index) const;
    bool InstallFailed() const { return failed_; }
    bool Installing() const { return installing_; }
    const TInstallJournal& Journal() const { return journal_; }

    // How long the package compiler may run before it is stopped.
    int CompileTimeoutMs = 10 * 60 * 1000;

private:
    // Installs the members of archive resource (those matching one of only, when given) into dir.
    void InstallArchive(const String& resource, const String& dir, const std::vector<String>& only = {});
    String FindHelpDir() const;
    void EnsureFolder(const String& dir);
    bool CompilePackage();
    // What the finish step is doing, on its page and as a line of an unattended run.
    void ShowFinishStatus(const String& text);
    void AppendHelpLines();
    void CreateShortcuts();
    void Record(const String& file) { journal_.WillWrite(file); }

    TInstallJournal journal_;
    bool installing_ = false;
    bool failed_ = false;
    bool installed_ = false;
};

extern TForm2* Form2;

// Takes back an installation that ended without finishing (a crash, kill -9) and says so. Raises
// Exception when an uninstall ended without finishing: the uninstaller finishes it first.
void RecoverInterruptedRuns();

// Unit state, read by the finish step: the install folder (ending in "\") and the help folder ("" until
// the help archive is installed).
extern String InstallDir;
extern String HelpDir;

// The finish page's line while the package compiler runs.
inline constexpr const char* CompilingLine = "Compiling the package...";

// The folder the help archive goes to: the folder of the IDE's program file, its last folder "Bin" (in
// any case) turned into "Help"; installDir when the IDE names no program file.
String HelpDirFor(const String& ideProgram, const String& installDir);
// The text of the include file of defines for the installation type (0 client/server, 1 standard,
// 2 professional) and the choices, lines ended CR LF.
String DeclarationsText(int installType, bool ras, bool pack, bool thirdPart);
// Whether the RAS library is on the machine: looked for where the system would load it from, never loaded.
bool RasLibraryPresent();
// A command line that names program as one program: quoted when it holds a blank.
String QuotedCommand(const String& program);
