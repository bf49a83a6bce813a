// The installer unit's uninstaller: its page and the deletions it offers the host.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <filesystem>
#include "FormUninst.h"
#include "KAInstall.h"
#include "core/Resources.h"
#include "core/TypInfo.h"
#include "platform/Containment.h"
#include "platform/FaultInjection.h"
#include "platform/FileSys.h"

namespace fs = std::filesystem;

namespace {

// A frame of the screen: labels that change faster than this are shown at this pace.
constexpr uint64_t FrameMs = 16;

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// "X:\..." or "X:/...": a path that does not depend on the current drive or folder.
bool IsAbsoluteWindowsPath(const String& path) {
    return path.size() >= 3 && std::isalpha((unsigned char)path[0]) && path[1] == ':' && IsPathSeparator(path[2]);
}

bool HasDotPart(const String& path) {
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = i;
        while (j < path.size() && !IsPathSeparator(path[j])) ++j;
        String part = path.substr(i, j - i);
        if (part == "." || part == "..") return true;
        i = j + 1;
    }
    return false;
}

// Whether a folder on the way from the drive root to path (path itself left out unless withLast) is a
// link: deleting below it would reach whatever the link points at.
bool LinkOnTheWay(const String& path, bool withLast = false) {
    fs::path root = HostPath(path.substr(0, 3));
    fs::path host = HostPath(ExcludeTrailingBackslash(path));
    fs::path at = root;
    fs::path relative = host.lexically_relative(root);
    std::vector<fs::path> parts(relative.begin(), relative.end());
    for (size_t i = 0; i + (withLast ? 0 : 1) < parts.size(); ++i) {
        at /= parts[i];
        struct stat st {};
        if (lstat(at.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return true;
    }
    return false;
}

bool IsLink(const String& path) {
    int attr = FileGetAttr(ExcludeTrailingBackslash(path));
    return attr >= 0 && (attr & faSymLink);
}

}  // namespace

TKAUnInstaller::TKAUnInstaller(TComponent* AOwner) : TComponent(AOwner) {
    auto picture = std::make_unique<TBitmap>();
    picture->LoadFromResourceName(HInstance, "INSTALL");
    FPicture = picture.release();
    FForm = NewForm<TFormUnin>(Application);
    FForm->FreeNotification(this);
}

TKAUnInstaller::~TKAUnInstaller() {
    *FAlive = false;
    if (FForm) FForm->RemoveFreeNotification(this);
    delete FPicture;
}

void TKAUnInstaller::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FForm) FForm = nullptr;
}

void TKAUnInstaller::SetPicture(TBitmap* value) { FPicture->Assign(value); }

void TKAUnInstaller::SetText(const String& value) {
    FText = value;
    if (FForm) FForm->StaticText1->SetCaption(value);
}

void TKAUnInstaller::SetProgramLabel(const String& value) {
    FProgramLabel = value;
    if (FForm) FForm->programname->SetCaption(value);
}

void TKAUnInstaller::SetPathLabel(const String& value) {
    FPathLabel = value;
    if (FForm) FForm->Path->SetCaption(value);
}

void TKAUnInstaller::SetFileLabel(const String& value) {
    FFileLabel = value;
    if (FForm) FForm->currfile->SetCaption(value);
}

void TKAUnInstaller::Loaded() {
    TComponent::Loaded();
    if (FOnLoaded) FOnLoaded(this);
}

void TKAUnInstaller::Execute() {
    if (!FForm) return;
    // The window outlives the component: each handler first asks whether the component is still there.
    auto button = [this, alive = FAlive](void (TKAUnInstaller::*click)(TObject*)) {
        return [this, alive, click](TObject* sender) {
            if (*alive) (this->*click)(sender);
        };
    };
    FForm->KAButton3->SetOnClick(button(&TKAUnInstaller::CancelClick));
    FForm->KAButton3->SetCancel(true);  // Escape cancels too
    FForm->KAButton3->SetEnabled(FCancelEnabled);
    FForm->KAButton2->SetOnClick(button(&TKAUnInstaller::FinishClick));
    FForm->KAButton2->SetEnabled(FFinishEnabled);
    if (FPicture && !FPicture->Empty() && FPicture->Width() != 0 && FPicture->Height() != 0)
        FForm->Image1->Picture()->Bitmap()->Assign(FPicture);
    FForm->StaticText1->SetCaption(FText);
    FForm->SetTag(0);
    FForm->SetFormStyle(fsStayOnTop);
    FForm->SetVisible(true);
}

void TKAUnInstaller::CancelClick(TObject*) {
    if (FOnCancel) FOnCancel(this);
}

void TKAUnInstaller::FinishClick(TObject*) {
    if (FWorking || !FForm) return;
    const TNotifyEvent& event = FForm->KAButton2->Caption() == "&Quit" ? FOnQuitClick : FOnFinishClick;
    if (!event) return;
    std::shared_ptr<bool> alive = FAlive;
    FWorking = true;
    try {
        event(this);
    } catch (...) {
        if (*alive) FWorking = false;
        throw;
    }
    if (*alive) FWorking = false;
}

void TKAUnInstaller::Terminate() {
    if (!FForm) return;
    FForm->SetTag(1);
    FForm->KAButton2->SetCaption("&Quit");
}

void TKAUnInstaller::RemoveUninstall(const String& name) { DeleteUninstallEntry(name); }

// ---- the deletions ---------------------------------------------------------------------------

bool TKAUnInstaller::DeletableFolder(const String& folder) {
    return IsAbsoluteWindowsPath(folder) && !HasDotPart(folder) && !LinkOnTheWay(folder) && !IsProtectedFolder(folder) &&
           InsidePrefixDrives(folder, false);
}

bool TKAUnInstaller::LinkFreePath(const String& path) {
    return IsAbsoluteWindowsPath(path) && !LinkOnTheWay(path, true);
}

bool TKAUnInstaller::Pump() {
    std::shared_ptr<bool> alive = FAlive;
    Application->ProcessMessages();
    return *alive;
}

void TKAUnInstaller::ShowProgress(bool force) {
    if (!FForm) return;
    uint64_t now = Clock().Milliseconds();
    if (!force && FShown && now - FLastShown < FrameMs) return;
    FShown = true;
    FLastShown = now;
    FForm->Path->SetCaption(FPathLabel);
    FForm->currfile->SetCaption(FFileLabel);
}

// A folder of the walk, held open, and the place it had when it was found inside the prefix's drives.
struct TKAUnInstaller::TWalkFolder {
    int Fd;
    String Place;
    ~TWalkFolder() {
        if (Fd >= 0) close(Fd);
    }
    // Not moved out meanwhile: what it holds still lies where it was checked.
    bool Unmoved() const { return FolderPlace(Fd) == Place; }
};

bool TKAUnInstaller::DeleteOne(const String& path, const String& folderLabel, bool labelsFirst, const TWalkFolder* folder,
                               const String& name, int attr) {
    std::shared_ptr<bool> alive = FAlive;
    if (FOnDeleteFile) FOnDeleteFile(this, path);
    if (!*alive) return false;
    // Only what lies in the prefix's drives is ever deleted; a Z: name or a link's way out is refused.
    // An entry of a folder of the walk lies where the folder does, checked once when it was opened.
    if (folder ? !folder->Unmoved() : !InsidePrefixDrives(path, false)) {
        if (FOnDeleteFailed) FOnDeleteFailed(this, path);
        return *alive;
    }
    try {
        FaultStep(path.c_str());
        if (labelsFirst) {
            FPathLabel = folderLabel;
            FFileLabel = path;
            ShowProgress(false);
        }
        if (folder) DeleteFileAt(folder->Fd, name, attr);
        else DeleteFile(path);
        if (!labelsFirst) {
            FPathLabel = folderLabel;
            FFileLabel = path;
            ShowProgress(false);
        }
    } catch (const std::exception&) {
        if (FOnDeleteFailed) FOnDeleteFailed(this, path);
    }
    return *alive;
}

void TKAUnInstaller::DeleteFiles(TStrings* files) {
    std::shared_ptr<bool> alive = FAlive;
    for (int i = 0; i < files->Count(); ++i) {
        String path = files->Strings(i);
        if (!Pump() || !DeleteOne(path, ExtractFilePath(path), false)) return;
    }
    if (*alive) ShowProgress(true);
}

void TKAUnInstaller::DeleteDirectory(const String& folder, bool Recursive) {
    if (!DeletableFolder(folder)) {
        if (FOnDeleteFailed) FOnDeleteFailed(this, folder);
        return;
    }
    std::shared_ptr<bool> alive = FAlive;
    // A link in the folder's place goes as a link; what it points at is not the pack's.
    if (IsLink(folder)) {
        String link = ExcludeTrailingBackslash(folder);
        if (Pump() && DeleteOne(link, ExtractFilePath(link), true)) ShowProgress(true);
        return;
    }
    String dir = folder.back() == '\\' ? folder : folder + "\\";
    DeleteTree(AT_FDCWD, HostPath(ExcludeTrailingBackslash(folder)), dir, Recursive);
    if (*alive) ShowProgress(true);
}

// Each folder is held open while it is emptied, its place checked once: its entries are deleted by
// their names in it, so no link swapped in on the way can send a deletion outside the prefix.
void TKAUnInstaller::DeleteTree(int parent, const String& name, const String& dir, bool recursive) {
    if (!Pump()) return;
    std::shared_ptr<bool> alive = FAlive;
    TWalkFolder folder{OpenFolderAt(parent, name), {}};
    if (folder.Fd < 0) return;
    folder.Place = FolderPlace(folder.Fd);
    if (folder.Place.empty() || !InsidePrefixDrives(folder.Place)) {
        if (FOnDeleteFailed) FOnDeleteFailed(this, dir);
        return;
    }
    for (const String& entry : FolderNames(folder.Fd)) {
        int attr = FileGetAttrAt(folder.Fd, entry);
        if (attr < 0) continue;  // gone since the folder was read
        String path = dir + entry;
        // A link is never a folder, so the walk stays put.
        if (recursive && (attr & faDirectory)) {
            DeleteTree(folder.Fd, entry, path + "\\", true);
            if (!*alive) return;
            continue;
        }
        if (!Pump() || !DeleteOne(path, dir, true, &folder, entry, attr)) return;
    }
    RemoveDirAt(parent, name);
}

// ---- published properties --------------------------------------------------------------------

namespace {

const bool registeredKAInstallUninstaller = RegisterClass<TKAUnInstaller, TComponent>("KA Install")
                            .Property("FinishEnabled", &TKAUnInstaller::FinishEnabled, &TKAUnInstaller::SetFinishEnabled, Default(true))
                            .Property("CancelEnabled", &TKAUnInstaller::CancelEnabled, &TKAUnInstaller::SetCancelEnabled, Default(true))
                            .Property("OnCancel", &TKAUnInstaller::OnCancel, &TKAUnInstaller::SetOnCancel)
                            .Property("Picture", &TKAUnInstaller::Picture, &TKAUnInstaller::SetPicture)
                            .Property("OnLoaded", &TKAUnInstaller::OnLoaded, &TKAUnInstaller::SetOnLoaded)
                            .Property("OnFinishClick", &TKAUnInstaller::OnFinishClick, &TKAUnInstaller::SetOnFinishClick)
                            .Property("OnQuitClick", &TKAUnInstaller::OnQuitClick, &TKAUnInstaller::SetOnQuitClick)
                            .Property("OnDeleteFile", &TKAUnInstaller::OnDeleteFile, &TKAUnInstaller::SetOnDeleteFile)
                            .Property("OnDeleteFailed", &TKAUnInstaller::OnDeleteFailed, &TKAUnInstaller::SetOnDeleteFailed)
                            .Property("Text", &TKAUnInstaller::Text, &TKAUnInstaller::SetText, Default(String()))
                            .Property("ProgramLabel", &TKAUnInstaller::ProgramLabel, &TKAUnInstaller::SetProgramLabel, Default(String()))
                            .Property("PathLabel", &TKAUnInstaller::PathLabel, &TKAUnInstaller::SetPathLabel, Default(String()))
                            .Property("FileLabel", &TKAUnInstaller::FileLabel, &TKAUnInstaller::SetFileLabel, Default(String()))
                            .Method("Execute", &TKAUnInstaller::Execute)
                            .Method("DeleteFiles", &TKAUnInstaller::DeleteFiles)
                            .Method("DeleteDirectory", &TKAUnInstaller::DeleteDirectory)
                            .Method("RemoveUninstall", &TKAUnInstaller::RemoveUninstall)
                            .Method("Terminate", &TKAUnInstaller::Terminate)
                            .Method("CancelClick", &TKAUnInstaller::CancelClick)
                            .Method("FinishClick", &TKAUnInstaller::FinishClick)
                            .Done();

}  // namespace
