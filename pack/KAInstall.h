// The installer unit: the gradient painter that forms the wizard's backdrop, the installer core with
// the protocol its page components follow, the information, choice and progress pages, the
// system's uninstall entry and the uninstaller.
#pragma once
#include <memory>
#include "KAStandard.h"
#include "ui/Controls.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

class TKATraybar;
class TListItems;
class TGauge;
class TFormUnin;

// ---- TKAGradient -----------------------------------------------------------------------------

enum TGradStyle { grFilled, grEllipse, grHorizontal, grVertical, grPyramid, grMount };

// Fills its area with a gradient from StartColor to EndColor in Steps steps. Bands and a plain fill are
// drawn straight onto the screen, which costs no more than copying them would; the concentric styles
// are rendered into Buffer once per size or property change, every other paint being one bitmap copy.
class TKAGradient : public TGraphicControl {
public:
    explicit TKAGradient(TComponent* AOwner);
    ~TKAGradient() override;

    TGradStyle Style() const { return style_; }
    void SetStyle(TGradStyle value);
    TColor StartColor() const { return startColor_; }
    void SetStartColor(TColor value);
    TColor EndColor() const { return endColor_; }
    void SetEndColor(TColor value);
    // Painting lowers it for good when it exceeds what the size can show.
    uint16_t Steps() const { return steps_; }
    void SetSteps(uint16_t value);

protected:
    void Paint() override;

    TBitmap* Buffer;
    // The size Buffer was rendered for; BufferWidth 0 forces the next Paint to render again.
    int BufferWidth = 0, BufferHeight = 0;

private:
    // Stores a property change and shows it at once.
    template <class T>
    void Change(T& field, T value);
    void Render(TCanvas* canvas, int width, int height);
    void RenderBands(TCanvas* canvas, int width, int height);
    // Writes the buffer's pixels itself.
    void RenderConcentric(int width, int height);

    TGradStyle style_ = grHorizontal;
    TColor startColor_ = clBlue;
    TColor endColor_ = clBlack;
    uint16_t steps_ = 100;
};

// ---- TKAInstaller ----------------------------------------------------------------------------

// What every page of one wizard shares: the product name, the picture at the left of the pages and
// the cancel event. It also turns its form (which must own it) into a captionless full-screen
// backdrop with the taskbar hidden, and registers the uninstaller with the system.
class TKAInstaller : public TComponent {
public:
    // Raises "Owner must be of type TForm" unless AOwner is a form.
    explicit TKAInstaller(TComponent* AOwner);
    ~TKAInstaller() override;

    const String& ProgramName() const { return FProgramName; }
    void SetProgramName(const String& value) { FProgramName = value; }
    bool Maximized() const { return FMaximized; }
    void SetMaximized(bool value);
    // Owned; writing copies the given image.
    TBitmap* Picture() const { return FPicture; }
    void SetPicture(TBitmap* value);
    // Sender: the installer.
    const TNotifyEvent& OnCancel() const { return FOnCancel; }
    void SetOnCancel(TNotifyEvent e) { FOnCancel = std::move(e); }
    const TNotifyEvent& OnLoaded() const { return FOnLoaded; }
    void SetOnLoaded(TNotifyEvent e) { FOnLoaded = std::move(e); }

    void Loaded() override;
    // Writes the system's uninstall entry for name (see WriteUninstallEntry).
    void AddUninstall(const String& name, const String& command);
    // The Cancel button of every page: raises OnCancel and nothing else; the page stays.
    void CancelClick(TObject* Sender);

protected:
    TCustomForm* FOwnerForm = nullptr;
    TKATraybar* FTraybar = nullptr;

private:
    String FProgramName;
    bool FMaximized = false;
    TBitmap* FPicture = nullptr;
    TNotifyEvent FOnCancel, FOnLoaded;
};

// ---- the system's uninstall entry ------------------------------------------------------------

// HKEY_LOCAL_MACHINE\<UninstallKey>\<name> holds "DisplayName" (the name) and "UninstallString"
// (the command, unchanged). The parent key is the system's: it is opened, never created.
inline constexpr const char* UninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Overwrites the two values and keeps any others. When the entry can be neither opened nor created,
// or the name is empty or holds a backslash (it must name one key below the parent), nothing is
// written and ERegistryException "Failed to set data for 'DisplayName'" is raised, as when the first
// value cannot be written.
void WriteUninstallEntry(const String& name, const String& command);
// Deletes the entry with everything in it (its name compared without regard to case); silent when it
// is missing, cannot be deleted, or the name is no entry name.
void DeleteUninstallEntry(const String& name);

// ---- the page protocol -----------------------------------------------------------------------

// The frame every page window shares (392 x 323 client area): the picture, the separator, the
// Previous, Next and Cancel buttons and the main text. A page window closes only when its page lets
// it go (Tag 1), so the close box and Alt+F4 are refused. A page window without one of these controls
// (the agreement has no picture, the progress page no Previous) leaves the field null.
class TKAPageForm : public TForm {
public:
    explicit TKAPageForm(TComponent* AOwner) : TForm(AOwner) {}

    TImage* Image1 = nullptr;
    TBevel* Bevel1 = nullptr;
    TKAButton* KAButton1 = nullptr;  // Previous
    TKAButton* KAButton2 = nullptr;  // Next
    TKAButton* KAButton3 = nullptr;  // Cancel
    TStaticText* StaticText1 = nullptr;

    void FormCloseQuery(TObject* Sender, bool& CanClose);
};

// One wizard step: a component on the host form that shows its page window (owned by Application,
// created once, hidden rather than freed) and reports the buttons through OnNext, OnPrevious and the
// installer's OnCancel. The events run before the window closes, so a handler that executes the next
// page shows it above this one.
//
// Adding a page:
//  - its window: a unit pair FormX.h/.cpp and FormX.dfm with a class deriving from TKAPageForm,
//    registered (RegisterClass<TFormX, TKAPageForm>) with its further controls as fields; the form
//    file names the common controls and binds OnCloseQuery to FormCloseQuery;
//  - its component: derive from TKAPage, pass the default of PreviousEnabled, implement
//    CreatePageForm (NewForm<TFormX>(Application)) and ApplyTexts (texts and data put into the window);
//    a page whose window exists from construction on calls CreateFormNow() in its own constructor, and
//    then has ApplyTexts, the buttons and the picture applied at every Execute;
//  - a check or capture before leaving: override NextClick/PreviousClick and call the base when it
//    passes; other button rules: override ApplyButtonStates;
//  - register it: RegisterClass<TKAX, TKAPage>("KA Install"), through PublishPageButtons when it has
//    the Previous and Next members.
class TKAPage : public TComponent {
public:
    ~TKAPage() override;

    // Not owned. The page forgets it when it is freed, so a later Cancel reaches nothing.
    TKAInstaller* Installer() const { return FInstaller; }
    void SetInstaller(TKAInstaller* value);
    bool PreviousEnabled() const { return FPreviousEnabled; }
    void SetPreviousEnabled(bool value) { FPreviousEnabled = value; }
    bool NextEnabled() const { return FNextEnabled; }
    void SetNextEnabled(bool value) { FNextEnabled = value; }
    bool CancelEnabled() const { return FCancelEnabled; }
    void SetCancelEnabled(bool value) { FCancelEnabled = value; }
    // Sender: the page.
    const TNotifyEvent& OnNext() const { return FOnNext; }
    void SetOnNext(TNotifyEvent e) { FOnNext = std::move(e); }
    const TNotifyEvent& OnPrevious() const { return FOnPrevious; }
    void SetOnPrevious(TNotifyEvent e) { FOnPrevious = std::move(e); }

    // Shows the page window on top and returns at once. Raises "Property \"Installer\" must be
    // filled" before anything is created or shown when Installer is not set.
    virtual void Execute();
    // The Next and Previous buttons: the event, then the window closes.
    virtual void NextClick(TObject* Sender);
    virtual void PreviousClick(TObject* Sender);

    // The page window, null before it is first made.
    TKAPageForm* PageForm() const { return FForm; }

    void Notification(TComponent* component, TOperation operation) override;

protected:
    TKAPage(TComponent* AOwner, bool previousEnabled);

    // A new page window owned by Application.
    virtual TKAPageForm* CreatePageForm() = 0;
    // Puts the page's texts and data into the window.
    virtual void ApplyTexts() {}
    virtual void ApplyButtonStates();
    // For pages whose window exists from construction on.
    void CreateFormNow();
    // Raises the Installer error when it is not set.
    void CheckInstaller() const;
    // Raises event, then lets the window close; the event may free the page.
    void Leave(const TNotifyEvent& event);
    // The Cancel button: the installer's CancelClick, while there is an installer.
    void CancelClick(TObject* Sender);

    TKAPageForm* FForm = nullptr;
    TKAInstaller* FInstaller = nullptr;
    bool FPreviousEnabled;
    bool FNextEnabled = true;
    bool FCancelEnabled = true;
    TNotifyEvent FOnNext, FOnPrevious;

private:
    void MakeForm();
    void AttachHandlers();
    void ApplyPicture();

    bool FEager = false;
    // Cleared when the page goes, so code after an event it raised knows not to touch it.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// Publishes the Previous and Next members of a page class (all pages but the progress page have
// them) on top of what TKAPage publishes; previousDefault is the page's default of PreviousEnabled.
template <class C>
TClassBuilder<C> PublishPageButtons(TClassBuilder<C> builder, bool previousDefault) {
    builder.Property("PreviousEnabled", &C::PreviousEnabled, &C::SetPreviousEnabled, Default(previousDefault))
        .Property("NextEnabled", &C::NextEnabled, &C::SetNextEnabled, Default(true))
        .Property("OnPrevious", &C::OnPrevious, &C::SetOnPrevious);
    return builder;
}

// ---- the information pages -------------------------------------------------------------------

// The first page: three texts, each replaced by its property when that is not empty. The window is
// made at the first Execute and keeps its texts from then on.
class TKAWelcome : public TKAPage {
public:
    explicit TKAWelcome(TComponent* AOwner) : TKAPage(AOwner, false) {}

    const String& Text1() const { return FText1; }
    void SetText1(const String& value) { FText1 = value; }
    const String& Text2() const { return FText2; }
    void SetText2(const String& value) { FText2 = value; }
    const String& Text3() const { return FText3; }
    void SetText3(const String& value) { FText3 = value; }

protected:
    TKAPageForm* CreatePageForm() override;
    void ApplyTexts() override;

    String FText1, FText2, FText3;
};

// The licence agreement: the lines of Item in a read-only memo under a heading.
class TKAAgreement : public TKAPage {
public:
    explicit TKAAgreement(TComponent* AOwner);
    ~TKAAgreement() override;

    // Owned; writing copies the lines.
    TStrings* Item() const { return FItem; }
    void SetItem(TStrings* value);
    const String& Text() const { return FText; }
    void SetText(const String& value) { FText = value; }

protected:
    TKAPageForm* CreatePageForm() override;
    void ApplyTexts() override;

    TStringList* FItem;
    String FText;
};

// Asks whether to leave the setup, in a modal dialog; the dialog is made at the first Execute and
// reused, its texts applied at every Execute.
class TKAConfirmCancel : public TComponent {
public:
    explicit TKAConfirmCancel(TComponent* AOwner) : TComponent(AOwner) {}
    ~TKAConfirmCancel() override;

    // Must be set, though nothing of it is used.
    TKAInstaller* Installer() const { return FInstaller; }
    void SetInstaller(TKAInstaller* value);
    // Sender: the confirmation.
    const TNotifyEvent& OnResume() const { return FOnResume; }
    void SetOnResume(TNotifyEvent e) { FOnResume = std::move(e); }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent e) { FOnExit = std::move(e); }
    const String& Text1() const { return FText1; }
    void SetText1(const String& value) { FText1 = value; }
    const String& Text2() const { return FText2; }
    void SetText2(const String& value) { FText2 = value; }
    const String& Text3() const { return FText3; }
    void SetText3(const String& value) { FText3 = value; }

    // Shows the dialog modally; returns once the user answered and OnResume (Resume) or OnExit (Exit,
    // close box) has run. While the dialog is already open it is only brought to the front.
    void Execute();

    void Notification(TComponent* component, TOperation operation) override;

protected:
    TForm* FForm = nullptr;
    TKAInstaller* FInstaller = nullptr;
    TNotifyEvent FOnResume, FOnExit;
    String FText1, FText2, FText3;

private:
    // Cleared when the confirmation goes while its question is open.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The last page: a text built from the program name and five check boxes that choose the final
// steps. Its window exists from construction on, so the boxes can be set before it is shown and read
// after it was hidden; the check-box properties are the controls' own.
class TKAFinishInstall : public TKAPage {
public:
    explicit TKAFinishInstall(TComponent* AOwner);

    const String& Text() const { return FText; }
    void SetText(const String& value) { FText = value; }
    // Box index 1 to 5.
    String CheckText(int index) const;
    void SetCheckText(int index, const String& value);
    bool Checked(int index) const;
    void SetChecked(int index, bool value);
    bool CheckVisible(int index) const;
    void SetCheckVisible(int index, bool value);
    TCheckBox* CheckBox(int index) const;

    String CheckText1() const { return CheckText(1); }
    void SetCheckText1(const String& v) { SetCheckText(1, v); }
    String CheckText2() const { return CheckText(2); }
    void SetCheckText2(const String& v) { SetCheckText(2, v); }
    String CheckText3() const { return CheckText(3); }
    void SetCheckText3(const String& v) { SetCheckText(3, v); }
    String CheckText4() const { return CheckText(4); }
    void SetCheckText4(const String& v) { SetCheckText(4, v); }
    String CheckText5() const { return CheckText(5); }
    void SetCheckText5(const String& v) { SetCheckText(5, v); }
    bool Checked1() const { return Checked(1); }
    void SetChecked1(bool v) { SetChecked(1, v); }
    bool Checked2() const { return Checked(2); }
    void SetChecked2(bool v) { SetChecked(2, v); }
    bool Checked3() const { return Checked(3); }
    void SetChecked3(bool v) { SetChecked(3, v); }
    bool Checked4() const { return Checked(4); }
    void SetChecked4(bool v) { SetChecked(4, v); }
    bool Checked5() const { return Checked(5); }
    void SetChecked5(bool v) { SetChecked(5, v); }
    bool CheckVisible1() const { return CheckVisible(1); }
    void SetCheckVisible1(bool v) { SetCheckVisible(1, v); }
    bool CheckVisible2() const { return CheckVisible(2); }
    void SetCheckVisible2(bool v) { SetCheckVisible(2, v); }
    bool CheckVisible3() const { return CheckVisible(3); }
    void SetCheckVisible3(bool v) { SetCheckVisible(3, v); }
    bool CheckVisible4() const { return CheckVisible(4); }
    void SetCheckVisible4(bool v) { SetCheckVisible(4, v); }
    bool CheckVisible5() const { return CheckVisible(5); }
    void SetCheckVisible5(bool v) { SetCheckVisible(5, v); }

protected:
    TKAPageForm* CreatePageForm() override;
    void ApplyTexts() override;

    String FText;
};

// ---- the choice pages ------------------------------------------------------------------------

// The destination folder, chosen through a read-only folder box. Next refuses, with a beep, a folder
// the installation must not go into: an empty or relative one, or a protected one (a drive root, the
// Windows folder, the Programs folder and the like).
class TKASelectDir : public TKAPage {
public:
    explicit TKASelectDir(TComponent* AOwner) : TKAPage(AOwner, true) {}

    const String& Directory() const { return FDirectory; }
    void SetDirectory(const String& value) { FDirectory = value; }
    const String& Text1() const { return FText1; }
    void SetText1(const String& value) { FText1 = value; }
    const String& Text2() const { return FText2; }
    void SetText2(const String& value) { FText2 = value; }
    const String& Text3() const { return FText3; }
    void SetText3(const String& value) { FText3 = value; }

    void NextClick(TObject* Sender) override;
    void PreviousClick(TObject* Sender) override;
    // Whether the installation may go into folder.
    static bool AcceptableDestination(const String& folder);
    // An acceptable folder with "." and ".." folded away and no final '\', as it is used and stored.
    static String FoldedDestination(const String& folder);

protected:
    TKAPageForm* CreatePageForm() override;
    void ApplyTexts() override;
    String BoxDirectory() const;

    String FDirectory, FText1, FText2, FText3;
};

// The program group, a path below the Start menu's Programs folder, typed or proposed from the tree
// of existing groups. Next refuses, with a beep, a group that would lead elsewhere: empty, absolute,
// with a drive, a "." or ".." part, an empty part, or characters a file name cannot hold.
class TKASelectGroup : public TKAPage {
public:
    explicit TKASelectGroup(TComponent* AOwner) : TKAPage(AOwner, true) {}

    const String& Group() const { return FGroup; }
    void SetGroup(const String& value) { FGroup = value; }
    // The group's full folder: the Programs folder, a backslash and the group; set by Next and Previous.
    const String& Directory() const { return FDirectory; }
    void SetDirectory(const String& value) { FDirectory = value; }
    const String& Text() const { return FText; }
    void SetText(const String& value) { FText = value; }

    void NextClick(TObject* Sender) override;
    void PreviousClick(TObject* Sender) override;
    // Whether group names a folder below the Programs folder.
    static bool AcceptableGroup(const String& group);

protected:
    TKAPageForm* CreatePageForm() override;
    void ApplyTexts() override;
    void Capture();

    String FGroup, FDirectory, FText;
};

// The installation type, one of Items, chosen with radio buttons.
class TKAInstallType : public TKAPage {
public:
    explicit TKAInstallType(TComponent* AOwner);
    ~TKAInstallType() override;

    // Owned; writing copies the lines.
    TStrings* Items() const { return FItems; }
    void SetItems(TStrings* value);
    // 0-based; -1 when none is chosen.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value) { FItemIndex = value; }
    const String& Text() const { return FText; }
    void SetText(const String& value) { FText = value; }

    void NextClick(TObject* Sender) override;
    void PreviousClick(TObject* Sender) override;

protected:
    TKAPageForm* CreatePageForm() override;
    void ApplyTexts() override;
    void Capture();

    TStringList* FItems;
    int FItemIndex = 0;
    String FText;
};

// The components to install: the items of a checkable list, all checked at the first showing. Its
// window exists from construction on, so the items are the list's own and keep their check marks.
class TKACompoInstall : public TKAPage {
public:
    explicit TKACompoInstall(TComponent* AOwner);

    // The list's own items; writing copies the given items and checks them all.
    TListItems* Items() const;
    void SetItems(TListItems* value);
    // Next goes on only while at least one item is checked.
    bool AtLeastOne() const { return FAtLeastOne; }
    void SetAtLeastOne(bool value) { FAtLeastOne = value; }
    const String& Text() const { return FText; }
    void SetText(const String& value) { FText = value; }

    void NextClick(TObject* Sender) override;

protected:
    TKAPageForm* CreatePageForm() override;
    void ApplyTexts() override;
    void CheckAll();

    bool FAtLeastOne = true;
    bool FFirstShow = true;
    String FText;
};

// ---- the progress page -----------------------------------------------------------------------

// Shown while the host copies files: the host reports the current file and how far it and the whole
// job are, and the page shows two gauges and an estimate of the time left for each. Every report lets
// the framework handle pending messages, so the windows answer while the host works. Terminate
// enables Next.
class TKAInstallProgress : public TKAPage {
public:
    explicit TKAInstallProgress(TComponent* AOwner);

    const String& Text() const { return FText; }
    void SetText(const String& value) { FText = value; }
    int CurrentMaximum() const { return FCurrentMaximum; }
    void SetCurrentMaximum(int value);
    int CurrentProgress() const { return FCurrentProgress; }
    void SetCurrentProgress(int value);
    const String& CurrentFilename() const { return FCurrentFilename; }
    void SetCurrentFilename(const String& value);
    int TotalMaximum() const { return FTotalMaximum; }
    void SetTotalMaximum(int value);
    int TotalProgress() const { return FTotalProgress; }
    void SetTotalProgress(int value);

    void Execute() override;
    void Terminate();
    // The estimate shown for done of maximum after elapsedMs: the time of the whole at the present
    // rate less the time gone; empty while nothing is done or when the estimate is negative.
    static String TimeLeft(int done, int maximum, int64_t elapsedMs);

protected:
    TKAPageForm* CreatePageForm() override;
    void ApplyTexts() override;
    void ApplyButtonStates() override;
    void ShowProgress(int value, TGauge* gauge, uint32_t start, TLabel* label);

    String FText, FCurrentFilename;
    int FCurrentMaximum = 100, FCurrentProgress = 0, FTotalMaximum = 100, FTotalProgress = 0;
    // Tick counts: they only move forward, whatever the time of day does.
    uint32_t FTotalStart = 0, FCurrentStart = 0;
};

// ---- TKAUnInstaller --------------------------------------------------------------------------

// Sender: the uninstaller; Path: the full path of the file.
using TOnDelete = std::function<void(TObject* Sender, const String& Path)>;

// A one-page uninstallation wizard: its page shows the product, the folder and file being deleted, a
// Finish and a Cancel button, and the component offers the deletions the host runs from OnFinishClick.
// Terminate turns Finish into Quit and lets the page be closed. The page window belongs to Application
// and outlives the component.
//
// The deletions never reach beyond what they are given: a folder is deleted only when it is absolute,
// has no "." or ".." part, no link on the way to it and is not protected (IsProtectedFolder), and a
// link met on the way down is deleted as a link, its target untouched.
class TKAUnInstaller : public TComponent {
public:
    explicit TKAUnInstaller(TComponent* AOwner);
    ~TKAUnInstaller() override;

    bool FinishEnabled() const { return FFinishEnabled; }
    void SetFinishEnabled(bool value) { FFinishEnabled = value; }
    bool CancelEnabled() const { return FCancelEnabled; }
    void SetCancelEnabled(bool value) { FCancelEnabled = value; }
    // Owned; writing copies the given image.
    TBitmap* Picture() const { return FPicture; }
    void SetPicture(TBitmap* value);
    // Sender: the uninstaller.
    const TNotifyEvent& OnCancel() const { return FOnCancel; }
    void SetOnCancel(TNotifyEvent e) { FOnCancel = std::move(e); }
    const TNotifyEvent& OnLoaded() const { return FOnLoaded; }
    void SetOnLoaded(TNotifyEvent e) { FOnLoaded = std::move(e); }
    const TNotifyEvent& OnFinishClick() const { return FOnFinishClick; }
    void SetOnFinishClick(TNotifyEvent e) { FOnFinishClick = std::move(e); }
    const TNotifyEvent& OnQuitClick() const { return FOnQuitClick; }
    void SetOnQuitClick(TNotifyEvent e) { FOnQuitClick = std::move(e); }
    // Raised before each file is deleted.
    const TOnDelete& OnDeleteFile() const { return FOnDeleteFile; }
    void SetOnDeleteFile(TOnDelete e) { FOnDeleteFile = std::move(e); }
    // Raised when deleting a file raised an error, and for a folder DeleteDirectory refuses.
    const TOnDelete& OnDeleteFailed() const { return FOnDeleteFailed; }
    void SetOnDeleteFailed(TOnDelete e) { FOnDeleteFailed = std::move(e); }

    // The page's texts, written through to the window at once.
    const String& Text() const { return FText; }
    void SetText(const String& value);
    const String& ProgramLabel() const { return FProgramLabel; }
    void SetProgramLabel(const String& value);
    const String& PathLabel() const { return FPathLabel; }
    void SetPathLabel(const String& value);
    const String& FileLabel() const { return FFileLabel; }
    void SetFileLabel(const String& value);

    void Loaded() override;
    // Shows the page on top and returns at once; the buttons, picture and text are applied every time.
    void Execute();
    // Deletes the files in list order; a file that cannot be deleted stays, silently.
    void DeleteFiles(TStrings* files);
    // Deletes the folder's files (and with Recursive its subfolders, each when the walk reaches it),
    // then the folder itself. Labels follow the walk on screen at most once a frame.
    void DeleteDirectory(const String& folder, bool Recursive);
    // Deletes the system's uninstall entry of that name (see DeleteUninstallEntry).
    void RemoveUninstall(const String& name);
    // The work is done: Finish reads "&Quit" and the page may be closed.
    void Terminate();
    // The Cancel button: raises OnCancel; the page stays.
    void CancelClick(TObject* Sender);
    // The Finish button: OnQuitClick once it reads "&Quit", else OnFinishClick. A press while the
    // handler of an earlier press still runs (the deletions let clicks through) is ignored.
    void FinishClick(TObject* Sender);

    // Whether DeleteDirectory would take folder on.
    static bool DeletableFolder(const String& folder);
    // Whether no part of path, the last one included, is a link: what lies below it is where it says.
    static bool LinkFreePath(const String& path);

    TFormUnin* PageForm() const { return FForm; }
    void Notification(TComponent* component, TOperation operation) override;

protected:
    TFormUnin* FForm = nullptr;

private:
    struct TWalkFolder;
    // Empties the folder dir, the host name name inside the open folder parent, and removes it.
    void DeleteTree(int parent, const String& name, const String& dir, bool recursive);
    // The guarded deletion of one file of the walk; false when the component went meanwhile. Given a
    // folder of the walk, the entry name in it, of attributes attr, goes, and path only names it.
    bool DeleteOne(const String& path, const String& folderLabel, bool labelsFirst, const TWalkFolder* folder = nullptr,
                   const String& name = String(), int attr = 0);
    // Lets pending messages through; false when that freed the component.
    bool Pump();
    // Puts the walk's labels on screen when a frame has passed since the last time, or when forced.
    void ShowProgress(bool force);

    bool FFinishEnabled = true;
    bool FCancelEnabled = true;
    TBitmap* FPicture = nullptr;
    TNotifyEvent FOnCancel, FOnLoaded, FOnFinishClick, FOnQuitClick;
    TOnDelete FOnDeleteFile, FOnDeleteFailed;
    String FText, FProgramLabel, FPathLabel, FFileLabel;
    bool FWorking = false;
    bool FShown = false;
    uint64_t FLastShown = 0;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
