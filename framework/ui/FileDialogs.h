// The standard dialogs of files, folders and colours: forms a person uses, browsing the Windows
// namespace of the prefix (drives C: and Z:). Each can be answered by a test hook instead.
#pragma once
#include <functional>
#include <vector>
#include "ui/ComCtrls.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

// ---- common dialog ---------------------------------------------------------------------------

// The base of the standard dialogs: Execute shows the dialog and tells whether it was confirmed.
class TCommonDialog : public TComponent {
public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

    // Shows the dialog modally; true when the user confirmed it.
    virtual bool Execute() = 0;
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }
    const TNotifyEvent& OnShow() const { return onShow_; }
    void SetOnShow(TNotifyEvent e) { onShow_ = std::move(e); }
    const TNotifyEvent& OnClose() const { return onClose_; }
    void SetOnClose(TNotifyEvent e) { onClose_ = std::move(e); }

protected:
    // Runs the form modally between OnShow and OnClose; true when it closed with mrOk.
    bool RunForm(TCustomForm* form);

private:
    int helpContext_ = 0;
    TNotifyEvent onShow_, onClose_;
};

// ---- file dialogs ----------------------------------------------------------------------------

enum TOpenOption { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
                   ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
                   ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
                   ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing };
using TOpenOptions = Set<TOpenOption>;

class TFileDialogForm;

// Chooses one file, or several with ofAllowMultiSelect, in a folder list with a name field and a
// filter of the form "Text files|*.txt|All files|*.*". FileName is the full Windows path of the (first)
// file; Files holds every chosen one.
class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    bool Execute() override;
    const String& FileName() const { return fileName_; }
    void SetFileName(const String& name) { fileName_ = name; }
    TStrings* Files() const { return files_; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions options) { options_ = options; }
    const String& Title() const { return title_; }
    void SetTitle(const String& title) { title_ = title; }
    const String& InitialDir() const { return initialDir_; }
    void SetInitialDir(const String& dir) { initialDir_ = dir; }
    const String& Filter() const { return filter_; }
    void SetFilter(const String& filter) { filter_ = filter; }
    // 1-based, as the filter's descriptions are counted.
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    // The extension (without the dot) given to a typed name that has none.
    const String& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const String& ext) { defaultExt_ = ext; }

    // The caption when Title is empty.
    virtual String DefaultTitle() const { return "Open"; }

    // When set, Execute calls it instead of showing the form: it fills FileName and Files and answers.
    static inline std::function<bool(TOpenDialog* dialog)> TestHook;

protected:
    // The form Execute shows; a derived dialog adds to it.
    virtual TFileDialogForm* CreateForm();

private:
    String fileName_;
    TStringList* files_;
    TOpenOptions options_{ofHideReadOnly};
    String title_, initialDir_, filter_, defaultExt_;
    int filterIndex_ = 1;
};

// The same form for a name to save under; ofOverwritePrompt asks before an existing file is chosen.
class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    String DefaultTitle() const override { return "Save As"; }
};

// An open dialog for pictures, whose filter lists the picture formats and whose form shows the chosen
// file's picture beside the list.
class TOpenPictureDialog : public TOpenDialog {
public:
    explicit TOpenPictureDialog(TComponent* AOwner);

protected:
    TFileDialogForm* CreateForm() override;
};

// ---- colour dialog ---------------------------------------------------------------------------

// The dialog that lets a person pick a colour.
class TColorDialog : public TCommonDialog {
public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;

    bool Execute() override;
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    // Lines "ColorA=RRGGBB" to "ColorP=RRGGBB" naming the sixteen custom colours (hexadecimal RGB).
    TStrings* CustomColors() const { return customColors_; }
    void SetCustomColors(TStrings* colors) { customColors_->Assign(colors); }

    // When set, Execute calls it instead of showing the form: it sets Color and answers.
    static inline std::function<bool(TColorDialog* dialog)> TestHook;

private:
    TColor color_ = clBlack;
    TStringList* customColors_;
};

// ---- directory dialogs -----------------------------------------------------------------------

enum TSelectDirOpt { sdAllowCreate, sdPerformCreate, sdPrompt };
using TSelectDirOpts = Set<TSelectDirOpt>;

// The classic directory dialog: a name field, the folder list, the drives. Directory is where it starts
// and, when confirmed, the chosen folder. A folder that does not exist may be typed with sdAllowCreate
// (sdPrompt asks first) and is created with sdPerformCreate. A help context of 0 hides the Help button.
bool SelectDirectory(String& Directory, TSelectDirOpts Options, int HelpCtx);
// The shell folder browser: a tree of folders under Root (every drive when Root is empty) with Caption as
// the instruction. Directory is cleared, then set to the chosen folder; false when none was chosen.
bool SelectDirectory(const String& Caption, const String& Root, String& Directory);

// When set, the dialogs call these instead of showing their forms.
extern std::function<bool(String& Directory, TSelectDirOpts Options, int HelpCtx)> SelectDirectoryHook;
extern std::function<bool(const String& Caption, const String& Root, String& Directory)> BrowseForFolderHook;

// ---- the forms -------------------------------------------------------------------------------

// Small pictures of folders, drives and files, one per file extension, for the dialogs' lists.
class TShellImages : public TImageList {
public:
    explicit TShellImages(TComponent* AOwner);
    int Folder() const { return 0; }
    int Drive() const { return 1; }
    int Computer() const { return 2; }
    int FileImage(const String& fileName);

private:
    std::vector<std::pair<String, int>> byExtension_;
};

// The file dialog's form: the folder ("Look in") with the Up button, the list of folders and matching
// files, the name and the filter, Open and Cancel.
class TFileDialogForm : public TForm {
public:
    TFileDialogForm(TOpenDialog* dialog, bool withPreview);

    TComboBox* LookInCombo;
    TButton* UpButton;
    TListView* FileList;
    TEdit* FileNameEdit;
    TComboBox* FilterCombo;
    TCheckBox* ReadOnlyCheck;
    TButton* OkButton;
    TButton* CancelButton;
    TButton* HelpButton;
    TImage* Preview;       // picture dialogs only
    TLabel* PreviewInfo;  // picture dialogs only

    // The folder listed, a full Windows path; empty for the list of drives.
    const String& Folder() const { return folder_; }
    void SetFolder(const String& folder);
    // Confirms the typed name(s) as the Open button does.
    void Confirm();

private:
    struct Entry {
        String name;
        bool folder;
    };
    void Build(bool withPreview);
    void ListFolder();
    void FillLookIn();
    void SelectionChanged();
    void OpenSelected();
    void ShowPreview(const String& file);
    String Resolve(const String& name) const;
    std::vector<String> TypedNames() const;
    bool Accept(const std::vector<String>& names);

    TOpenDialog* dialog_;
    TShellImages* images_;
    String folder_;
    std::vector<String> masks_;
    std::vector<String> filterMasks_;
    std::vector<String> lookInPaths_;
    std::vector<Entry> entries_;
    bool listing_ = false;
};

// A grid of colour swatches; a click or the arrow keys select one, a double click confirms.
class TColorGrid : public TCustomControl {
public:
    explicit TColorGrid(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
    // Makes the grid columns × rows white swatches, sized to hold them.
    void SetGrid(int columns, int rows);
    std::vector<TColor>& Colors() { return colors_; }
    int Selected() const { return selected_; }
    void SetSelected(int index);
    const TNotifyEvent& OnSelect() const { return onSelect_; }
    void SetOnSelect(TNotifyEvent e) { onSelect_ = std::move(e); }
    TRect CellRect(int index) const;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void WMGetDlgCode(TMessage& m) override { m.Result = DLGC_WANTARROWS; }

private:
    int columns_ = 0, rows_ = 0;
    std::vector<TColor> colors_;
    int selected_ = -1;
    TNotifyEvent onSelect_;
};

// The colour dialog's form: the 48 basic colours, 16 custom colours, the red, green and blue values of
// the current colour with its swatch, and "Add to Custom Colors".
class TColorDialogForm : public TForm {
public:
    explicit TColorDialogForm(TColorDialog* dialog);

    TColorGrid* BasicColors;
    TColorGrid* CustomGrid;
    TEdit* RedEdit;
    TEdit* GreenEdit;
    TEdit* BlueEdit;
    TPanel* Sample;
    TButton* AddCustomButton;
    TButton* OkButton;
    TButton* CancelButton;

    TColor Current() const { return current_; }
    void SetCurrent(TColor color);

private:
    void GridSelected(TColorGrid* grid);
    void ValuesTyped();

    TColor current_ = clBlack;
    bool updating_ = false;
};

// The classic directory dialog's form.
class TSelectDirForm : public TForm {
public:
    TSelectDirForm(const String& directory, TSelectDirOpts options, int helpContext);

    TEdit* DirEdit;
    TLabel* DirLabel;
    TTreeView* DirList;
    TListBox* FileList;
    TComboBox* DriveCombo;
    TButton* OkButton;
    TButton* CancelButton;
    TButton* HelpButton;

    // The folder the list shows.
    const String& Directory() const { return directory_; }
    void SetDirectory(const String& dir);
    // The chosen folder: the typed name (taken against the listed folder), else the listed folder.
    String Chosen() const;

private:
    void OkClick();
    void OpenSelected();

    TSelectDirOpts options_;
    TShellImages* images_;
    String directory_;
    std::vector<String> paths_;  // of the list's nodes, by the index their Data holds
    bool filling_ = false;
};

// The shell folder browser's form.
class TBrowseFolderForm : public TForm {
public:
    TBrowseFolderForm(const String& caption, const String& root);

    TLabel* Instruction;
    TTreeView* FolderTree;
    TButton* OkButton;
    TButton* CancelButton;

    // The folder of a node; empty for the computer's node.
    String PathOf(TTreeNode* node) const;
    // The selected folder; empty when none.
    String Chosen() const;

private:
    TTreeNode* AddFolder(TTreeNode* parent, const String& text, const String& path, int image);
    void Expanding(TTreeNode* node);

    TShellImages* images_;
    std::vector<String> paths_;
};
