// An installer of one's own: welcome, destination folder, progress and finish pages over the ZIP archive
// embedded in the program as "PAYLOAD", extracted by the ZIP component into the folder chosen.
#include "KAInstall.h"
#include "KAUtils.h"
#include "core/Resources.h"
#include "platform/FileSys.h"
#include "zip/ZipMaster.h"

// Chains its pages through their handlers: creation shows the welcome page, Next there shows the
// folder page, Next on that runs Install, and Next on the progress page shows the finish page;
// Cancel and the finish page's Next end the application.
class TInstallerForm : public TForm {
public:
    explicit TInstallerForm(TComponent* AOwner) : TForm(AOwner) {
        SetCaption("Hello Setup");
        Installer = new TKAInstaller(this);
        Installer->SetProgramName("Hello 1.0");
        Installer->SetOnCancel([](TObject*) { Application->Terminate(); });

        Welcome = Page<TKAWelcome>();
        Welcome->SetText1("Welcome to the installation of Hello 1.0.");
        Welcome->SetText2("This program puts Hello on your computer.");
        Welcome->SetText3("Press Next to go on, or Cancel to leave.");
        // Folder is assigned only below; the lambda reads the field when it runs, after
        // construction, so it sees the page made further down.
        Welcome->SetOnNext([this](TObject*) { Folder->Execute(); });

        Folder = Page<TKASelectDir>();
        Folder->SetDirectory("C:\\Program Files\\Hello");
        Folder->SetOnPrevious([this](TObject*) { Welcome->Execute(); });
        Folder->SetOnNext([this](TObject*) { Install(); });

        Progress = Page<TKAInstallProgress>();
        Progress->SetOnNext([this](TObject*) { Finish->Execute(); });

        Finish = Page<TKAFinishInstall>();
        Finish->SetText("Hello 1.0 is installed.");
        Finish->SetOnNext([](TObject*) { Application->Terminate(); });

        Folders = new TKADirectories(this);
        Zip = new TZipMaster(this);
        // Only NewFile events count: each adds one to the total, whose maximum Install sets to the
        // archive's member count, so an archive of 3 members ends at 3 of 3.
        Zip->SetOnProgress([this](TObject*, TProgressType type, String file, int64_t size) {
            if (type != NewFile) return;
            Progress->SetCurrentFilename(file);
            Progress->SetCurrentMaximum(int(size));
            Progress->SetTotalProgress(Progress->TotalProgress() + 1);
        });
        SetOnCreate([this](TObject*) { Welcome->Execute(); });
    }

private:
    template <class P>
    P* Page() {
        auto* page = new P(this);
        page->SetInstaller(Installer);
        return page;
    }

    // Writes the archive out of the program's resources, extracts it into the chosen folder, and lets
    // the progress page go on.
    void Install() {
        // Shown first, so the progress events during extraction fill a page already executed.
        Progress->Execute();
        String archive = IncludeTrailingBackslash(Folders->TempPath()) + "Hello.zip";
        TResourceStream(HInstance, "PAYLOAD", RT_RCDATA).SaveToFile(archive);
        // A missing unzip library throws before the target folder is made, leaving the written
        // archive in the temporary folder.
        if (!Zip->LoadUnzipLibrary()) throw Exception("UNZDLL.DLL not found");
        Zip->SetZipFilename(archive);
        Progress->SetTotalMaximum(Zip->Count());
        // The chosen folder may not exist yet, so it is created before it becomes the extraction
        // base.
        ForceDirectories(Folder->Directory());
        Zip->SetExtrBaseDir(IncludeTrailingBackslash(Folder->Directory()));
        Zip->Extract();
        DeleteFile(archive);
        Progress->Terminate();
    }

    TKAInstaller* Installer;
    TKAWelcome* Welcome;
    TKASelectDir* Folder;
    TKAInstallProgress* Progress;
    TKAFinishInstall* Finish;
    TKADirectories* Folders;
    TZipMaster* Zip;
};

int main(int argc, char** argv) {
    if (auto status = Application->ParseCommandLine(argc, argv)) return *status;  // --help, a wrong option
    Application->Initialize();
    TInstallerForm* form;
    Application->CreateForm(form);
    Application->Run();
}
