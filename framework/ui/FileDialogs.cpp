// The standard dialogs of files, folders and colours.
#include "ui/FileDialogs.h"

#include "core/TypInfo.h"

#include <algorithm>
#include <memory>
#include "platform/FileSys.h"
#include "ui/Dialogs.h"
#include "ui/Look.h"

// Builds the common dialogs at run time as ordinary modal forms: TFileDialogForm serves the open,
// save and picture dialogs, TColorDialogForm with two TColorGrid serves the colour dialog, and
// TSelectDirForm and TBrowseFolderForm serve the two directory choosers. Every entry point first
// checks its test hook and, when one is set, returns the hook's result without building a form.
// Otherwise it runs the form modally and copies the result back into the dialog or the
// out-parameter only on OK. Folder contents come from FindFirst/FindNext, and the drives are the
// fixed list kDrives. Tree views keep an index into a paths_ vector in each node's Data. The enums
// and published properties are registered during static initialisation.
std::function<bool(String& Directory, TSelectDirOpts Options, int HelpCtx)> SelectDirectoryHook;
// When set, these replace the classic directory dialog and the folder browser; the browser's
// Directory is cleared before its hook runs.
std::function<bool(const String& Caption, const String& Root, String& Directory)> BrowseForFolderHook;

namespace {

// The drives of the Windows namespace.
const char* const kDrives[] = {"C:\\", "Z:\\"};

// A control owned by the form it is placed on.
template <class T>
T* Place(TWinControl* parent, int left, int top, int width, int height) {
    // The parent's form becomes the owner, so controls built here are destroyed with that form; a
    // parent with no form owns the control itself.
    TComponent* owner = parent->GetParentForm();
    auto* control = new T(owner ? owner : parent);
    control->SetBounds(left, top, width, height);
    control->SetParent(parent);
    return control;
}

TLabel* AddLabel(TWinControl* parent, int left, int top, const String& caption, TWinControl* focus = nullptr) {
    auto* label = Place<TLabel>(parent, left, top, 0, 0);
    label->SetCaption(caption);
    // Links the label to focus, the control named by the & accelerator in captions such as "File
    // &name:".
    if (focus) label->SetFocusControl(focus);
    return label;
}

TButton* AddButton(TWinControl* parent, int left, int top, const String& caption, TModalResult result) {
    // Every button starts at 75 by 23; callers widen some afterwards, e.g. Up to 44 and Add to
    // Custom to 112.
    auto* button = Place<TButton>(parent, left, top, 75, 23);
    button->SetCaption(caption);
    // With mrNone the click does not end the modal form; those buttons get an OnClick that decides
    // whether to close.
    button->SetModalResult(result);
    return button;
}

TPanel* AddPanel(TWinControl* parent, TAlign align, int size) {
    // The panel starts size by size; its alignment then stretches it along its side, so only the
    // size across the side counts (alTop with 36 keeps height 36), and for alClient neither does.
    auto* panel = Place<TPanel>(parent, 0, 0, size, size);
    panel->SetBevelOuter(bvNone);
    panel->SetAlign(align);
    return panel;
}

// The pieces of s between separators, without empty ones.
std::vector<String> Split(const String& s, char separator) {
    std::vector<String> parts;
    size_t start = 0;
    // Split("*.bmp; *.jpg;", ';') gives "*.bmp" and "*.jpg": each piece is trimmed and empty ones
    // are dropped. Running start up to s.size() takes a last piece with no separator after it, and
    // an empty s yields nothing.
    while (start <= s.size()) {
        size_t end = s.find(separator, start);
        if (end == String::npos) end = s.size();
        String part = Trim(s.substr(start, end - start));
        if (!part.empty()) parts.push_back(part);
        // Skips the separator; after the last piece start becomes s.size() + 1, which ends the
        // loop.
        start = end + 1;
    }
    return parts;
}

bool IsFolder(const String& path) { return DirectoryExists(path); }

// The sub-folders of a folder, by name without regard to case; links to folders count.
std::vector<String> SubFolders(const String& folder) {
    std::vector<String> names;
    TSearchRec rec;
    String dir = IncludeTrailingBackslash(folder);
    // The loop runs while FindFirst/FindNext return 0, and FindClose runs even when nothing
    // matched. Each entry's Attr is tested again below.
    for (int r = FindFirst(dir + "*.*", faDirectory, rec); r == 0; r = FindNext(rec)) {
        // The self and parent entries are not sub-folders.
        if (rec.Name == "." || rec.Name == "..") continue;
        // A link counts only when its target is a folder.
        if ((rec.Attr & faDirectory) || ((rec.Attr & faSymLink) && IsFolder(dir + rec.Name))) names.push_back(rec.Name);
    }
    FindClose(rec);
    // Case-insensitive order, so "b" and "B" sort together ahead of "c".
    std::sort(names.begin(), names.end(), [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
    return names;
}

// The same case-insensitive order, used for the file names that SubFolders does not cover.
void SortByName(std::vector<String>& names) {
    std::sort(names.begin(), names.end(), [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
}

// The folders from the drive root down to path: "C:\", "C:\A", "C:\A\B".
std::vector<String> FolderChain(const String& path) {
    std::vector<String> chain;
    String full = ExpandWindowsPath(path);
    // A path shorter than a drive root such as "C:\" gives an empty chain, which callers treat as
    // the computer level.
    if (full.size() < 3) return chain;
    // The first three characters are taken as the drive root.
    chain.push_back(full.substr(0, 3));
    // For "C:\A\B" the rest "A\B" splits into A and B, giving "C:\A" and then "C:\A\B". Doubled
    // backslashes add no element because Split drops empty pieces.
    for (const String& part : Split(full.substr(3), '\\')) chain.push_back(IncludeTrailingBackslash(chain.back()) + part);
    return chain;
}

String DisplayName(const String& path) {
    // "C:\A\B\" gives "B"; when no last component remains, the whole path is shown instead.
    String name = ExtractFileName(ExcludeTrailingBackslash(path));
    return name.empty() ? path : name;
}

}  // namespace

// ---- TCommonDialog ---------------------------------------------------------------------------

bool TCommonDialog::RunForm(TCustomForm* form) {
    form->SetPosition(poScreenCenter);
    // OnShow is forwarded with the dialog, not the form, as sender.
    form->SetOnShow([this](TObject*) {
        if (onShow_) onShow_(this);
    });
    bool confirmed = form->ShowModal() == mrOk;
    // OnClose runs however the form ended, before the result is returned.
    if (onClose_) onClose_(this);
    // Only mrOk counts as confirmed; closing by Cancel or the window frame gives false.
    return confirmed;
}

// ---- file dialogs ----------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), files_(new TStringList) {}

// The dialog owns files_ and the list of chosen names in it.
TOpenDialog::~TOpenDialog() { delete files_; }

bool TOpenDialog::Execute() {
    // With a test hook no form is built; the hook's return is the result, and it must fill
    // FileName or Files itself if the caller needs them.
    if (TestHook) return TestHook(this);
    // The form has no owner (TForm(nullptr)), so unique_ptr frees it after the modal run.
    std::unique_ptr<TFileDialogForm> form(CreateForm());
    return RunForm(form.get());
}

// false: no preview pane; TOpenPictureDialog passes true.
TFileDialogForm* TOpenDialog::CreateForm() { return new TFileDialogForm(this, false); }

// Starts with the graphic filter; the registration below stores Filter only when it differs from
// GraphicFilter().
TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner) { SetFilter(GraphicFilter()); }

TFileDialogForm* TOpenPictureDialog::CreateForm() { return new TFileDialogForm(this, true); }

// ---- TShellImages ----------------------------------------------------------------------------

TShellImages::TShellImages(TComponent* AOwner) : TImageList(AOwner) {
    // A folder serves for the folders, the drives and the computer alike.
    TIcon folder;
    folder.SetHandle(CreateFileKindIcon("folder\\"));
    // Three folder entries precede any file icon, so the indexes FileImage hands out come after
    // them.
    for (int i = 0; i < 3; ++i) AddIcon(&folder);
}

int TShellImages::FileImage(const String& fileName) {
    // Cached by lower-case extension, so "a.TXT" and "b.txt" share one icon; a name without
    // extension uses the "" entry.
    String ext = LowerCase(ExtractFileExt(fileName));
    for (const auto& [known, index] : byExtension_)
        if (known == ext) return index;
    TIcon icon;
    icon.SetHandle(CreateFileKindIcon("file" + ext));
    // A new extension creates its icon once and is remembered; later calls find it in the linear
    // search above.
    int index = AddIcon(&icon);
    byExtension_.emplace_back(ext, index);
    return index;
}

// ---- TFileDialogForm -------------------------------------------------------------------------

TFileDialogForm::TFileDialogForm(TOpenDialog* dialog, bool withPreview) : TForm(nullptr), dialog_(dialog) {
    Build(withPreview);
    // "Text|*.txt|All|*.*" yields captions Text and All with masks *.txt and *.*. An odd last
    // piece without a mask is ignored by i + 1 < size.
    std::vector<String> filter = Split(dialog->Filter(), '|');
    for (size_t i = 0; i + 1 < filter.size(); i += 2) {
        FilterCombo->Items()->Add(filter[i]);
        filterMasks_.push_back(filter[i + 1]);
    }
    // FilterIndex is 1-based: with two filters, 0 becomes row 0 and 5 becomes row 1. With no
    // filters the index is 0 and the masks fall back to *.*.
    int index = std::clamp(dialog->FilterIndex() - 1, 0, std::max(int(filterMasks_.size()) - 1, 0));
    if (!filterMasks_.empty()) FilterCombo->SetItemIndex(index);
    // One filter's mask may hold several patterns separated by ';'.
    masks_ = filterMasks_.empty() ? std::vector<String>{"*.*"} : Split(filterMasks_[size_t(index)], ';');
    String start = dialog->InitialDir();
    // Start folder: InitialDir if it exists, else the folder of FileName, else the current
    // directory.
    if (start.empty() || !IsFolder(start)) start = ExtractFileDir(dialog->FileName());
    if (start.empty() || !IsFolder(start)) start = GetCurrentDir();
    FileNameEdit->SetText(ExtractFileName(dialog->FileName()));
    // Listing comes last because it needs masks_ and the built controls.
    SetFolder(start);
}

void TFileDialogForm::Build(bool withPreview) {
    TOpenOptions options = dialog_->Options();
    // An empty Title falls back to the dialog's DefaultTitle, which also picks the OK caption
    // below.
    SetCaption(dialog_->Title().empty() ? String(dialog_->DefaultTitle()) : dialog_->Title());
    SetBorderStyle(options.Contains(ofEnableSizing) ? bsSizeable : bsDialog);
    // The wider form leaves room for the preview pane.
    SetClientWidth(withPreview ? 560 : 420);
    SetClientHeight(290);
    images_ = new TShellImages(this);

    TPanel* top = AddPanel(this, alTop, 36);
    LookInCombo = Place<TComboBox>(top, 76, 8, 250, 21);
    LookInCombo->SetStyle(csDropDownList);
    // lookInPaths_ parallels the combo's rows. listing_ is true while FillLookIn rebuilds the
    // rows, so changes it causes do not call SetFolder again.
    LookInCombo->SetOnChange([this](TObject*) {
        int i = LookInCombo->ItemIndex();
        if (!listing_ && i >= 0) SetFolder(lookInPaths_[size_t(i)]);
    });
    AddLabel(top, 8, 11, "Look &in:", LookInCombo);
    UpButton = AddButton(top, 334, 7, "&Up", mrNone);
    UpButton->SetWidth(44);
    UpButton->SetHint("Up One Level");
    UpButton->SetShowHint(true);
    UpButton->SetOnClick([this](TObject*) {
        if (folder_.empty()) return;
        // A root such as "C:\" (three characters) goes up to the computer level (empty folder);
        // "C:\A\B" goes to "C:\A". At the computer level Up does nothing.
        SetFolder(folder_.size() <= 3 ? String() : ExtractFileDir(folder_));
    });

    TPanel* bottom = AddPanel(this, alBottom, 92);
    TPanel* buttons = AddPanel(bottom, alRight, 96);
    // mrNone: Confirm decides whether the form closes, after validating the typed names.
    OkButton = AddButton(buttons, 10, 8, dialog_->DefaultTitle() == "Open" ? "&Open" : "&Save", mrNone);
    OkButton->SetDefault(true);
    OkButton->SetOnClick([this](TObject*) { Confirm(); });
    // mrCancel ends the modal form directly, and SetCancel lets Escape press it.
    CancelButton = AddButton(buttons, 10, 37, "Cancel", mrCancel);
    CancelButton->SetCancel(true);
    HelpButton = AddButton(buttons, 10, 66, "&Help", mrNone);
    HelpButton->SetVisible(options.Contains(ofShowHelp));
    HelpButton->SetOnClick([this](TObject*) { ShowMessage("No help is available for this dialog."); });
    FileNameEdit = Place<TEdit>(bottom, 96, 9, 226, 21);
    AddLabel(bottom, 8, 12, "File &name:", FileNameEdit);
    FilterCombo = Place<TComboBox>(bottom, 96, 38, 226, 21);
    FilterCombo->SetStyle(csDropDownList);
    FilterCombo->SetOnChange([this](TObject*) {
        int i = FilterCombo->ItemIndex();
        if (i < 0) return;
        masks_ = Split(filterMasks_[size_t(i)], ';');
        ListFolder();
    });
    AddLabel(bottom, 8, 41, "Files of &type:", FilterCombo);
    ReadOnlyCheck = Place<TCheckBox>(bottom, 96, 66, 200, 17);
    ReadOnlyCheck->SetCaption("Open as &read-only");
    // The check starts from ofReadOnly and is written back into Options by Accept; ofHideReadOnly
    // only hides it.
    ReadOnlyCheck->SetChecked(options.Contains(ofReadOnly));
    ReadOnlyCheck->SetVisible(!options.Contains(ofHideReadOnly));

    // Left null without a preview pane; SelectionChanged tests Preview before use.
    Preview = nullptr;
    PreviewInfo = nullptr;
    if (withPreview) {
        TPanel* side = AddPanel(this, alRight, 150);
        auto* frame = Place<TPanel>(side, 4, 4, 140, 140);
        frame->SetBevelOuter(bvLowered);
        frame->SetCaption("(None)");
        Preview = Place<TImage>(frame, 2, 2, 136, 136);
        // ShowPreview later sets stretch and bounds for each picture.
        Preview->SetCenter(true);
        PreviewInfo = AddLabel(side, 6, 150, "");
    }

    TPanel* middle = AddPanel(this, alClient, 100);
    // The 6-pixel border keeps the list off the panel's edges.
    middle->SetBorderWidth(6);
    FileList = Place<TListView>(middle, 0, 0, 100, 100);
    FileList->SetAlign(alClient);
    FileList->SetViewStyle(vsList);
    FileList->SetSmallImages(images_);
    // Multi-selection follows ofAllowMultiSelect, which TypedNames also checks before splitting
    // quoted names.
    FileList->SetMultiSelect(options.Contains(ofAllowMultiSelect));
    FileList->SetHideSelection(false);
    FileList->SetReadOnly(true);
    // Selecting files fills the name edit; double-click enters a folder or confirms a file.
    FileList->SetOnSelectItem([this](TObject*, TListItem*, bool) { SelectionChanged(); });
    FileList->SetOnDblClick([this](TObject*) { OpenSelected(); });
    SetActiveControl(FileNameEdit);
}

void TFileDialogForm::SetFolder(const String& folder) {
    // Empty means the computer level, where the list shows the drives.
    folder_ = folder.empty() ? String() : ExpandWindowsPath(folder);
    ListFolder();
    // FillLookIn comes after the list and reads the new folder_.
    FillLookIn();
}

void TFileDialogForm::ListFolder() {
    entries_.clear();
    if (folder_.empty()) {
        // At the computer level only kDrives are listed, each as a folder entry.
        for (const char* drive : kDrives) entries_.push_back({drive, true});
    } else {
        // Sub-folders are listed whatever the masks; only files are filtered.
        std::vector<String> folders = SubFolders(folder_), files;
        TSearchRec rec;
        String dir = IncludeTrailingBackslash(folder_);
        // Each match is also tested with IsFolder, so a folder whose name fits a mask such as *.*
        // is not listed again among the files.
        for (int r = FindFirst(dir + "*.*", 0, rec); r == 0; r = FindNext(rec)) {
            // A file is shown when any mask fits, e.g. masks {"*.bmp", "*.jpg"} show both kinds.
            bool matches = std::any_of(masks_.begin(), masks_.end(), [&](const String& m) { return MatchesMask(rec.Name, m); });
            if (matches && !IsFolder(dir + rec.Name)) files.push_back(rec.Name);
        }
        FindClose(rec);
        SortByName(files);
        // Folders first, then files; list item i always stands for entries_[i], which
        // SelectionChanged and OpenSelected rely on.
        for (const String& name : folders) entries_.push_back({name, true});
        for (const String& name : files) entries_.push_back({name, false});
    }
    TListItems* items = FileList->Items();
    // BeginUpdate/EndUpdate batch the clear and refill into one redraw.
    items->BeginUpdate();
    items->Clear();
    for (const Entry& e : entries_) {
        TListItem* item = items->Add();
        item->SetCaption(e.name);
        // Files get their extension's icon; folders get the drive icon at the computer level and
        // the folder icon elsewhere.
        item->SetImageIndex(!e.folder ? images_->FileImage(e.name) : folder_.empty() ? images_->Drive() : images_->Folder());
    }
    items->EndUpdate();
}

void TFileDialogForm::FillLookIn() {
    listing_ = true;
    lookInPaths_.clear();
    TStrings* items = LookInCombo->Items();
    items->Clear();
    auto add = [&](const String& text, const String& path) {
        items->Add(text);
        lookInPaths_.push_back(path);
    };
    // Row 0 has an empty path and stands for the computer level.
    add("My Computer", "");
    std::vector<String> chain = FolderChain(folder_);
    for (const char* drive : kDrives) {
        add("  " + String(drive), drive);
        if (chain.empty() || !SameText(chain.front(), drive)) continue;
        // Only the drive of the current chain opens up, each level two spaces deeper: for "C:\A\B"
        // the rows are "  C:\", "    A", "      B", then "  Z:\".
        for (size_t i = 1; i < chain.size(); ++i) add(String(2 * (i + 1), ' ') + DisplayName(chain[i]), chain[i]);
    }
    // Rows are matched to folder_ without regard to case; when no row matches, row 0 is selected.
    auto it = std::find_if(lookInPaths_.begin(), lookInPaths_.end(), [&](const String& p) { return SameText(p, folder_); });
    LookInCombo->SetItemIndex(it == lookInPaths_.end() ? 0 : int(it - lookInPaths_.begin()));
    listing_ = false;
}

void TFileDialogForm::SelectionChanged() {
    std::vector<String> names;
    for (int i = 0; i < FileList->Items()->Count(); ++i)
        if (FileList->Items()->Item(i)->Selected() && !entries_[size_t(i)].folder) names.push_back(entries_[size_t(i)].name);
    // Selecting only folders leaves the edit as it was.
    if (names.empty()) return;
    String text = names.front();
    if (names.size() > 1) {
        text.clear();
        // Several names become "a.txt" "b.txt", the quoted form TypedNames splits again.
        for (const String& n : names) text += (text.empty() ? "\"" : " \"") + n + "\"";
    }
    FileNameEdit->SetText(text);
    // Only the first selected file is previewed.
    if (Preview) ShowPreview(Resolve(names.front()));
}

void TFileDialogForm::ShowPreview(const String& file) {
    Preview->Picture()->SetGraphic(nullptr);
    // Cleared first, so an unreadable or empty file leaves a blank preview.
    PreviewInfo->SetCaption("");
    TPicture picture;
    try {
        picture.LoadFromFile(file);
    } catch (const Exception&) {
        // Files that fail to load as pictures are ignored without a message.
        return;
    }
    int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0) return;
    // Larger pictures shrink to the box, keeping their proportions.
    int box = 136, fw = w, fh = h;
    if (w > box || h > box) {
        // 400x200 gives 136x68 and 200x400 gives 68x136; pictures within 136 keep their size.
        // max(1, …) keeps 2000x1 at one pixel high instead of 0.
        fw = w >= h ? box : std::max(1, w * box / h);
        fh = w >= h ? std::max(1, h * box / w) : box;
    }
    Preview->SetStretch(true);
    // Centres within the 136-pixel box, offset by the frame's 2-pixel margin: 136x68 lands at top
    // 2 + 34 = 36.
    Preview->SetBounds(2 + (box - fw) / 2, 2 + (box - fh) / 2, fw, fh);
    Preview->Picture()->Assign(&picture);
    // Reports the picture's own size, not the shrunken one.
    PreviewInfo->SetCaption(Format("%d x %d", {w, h}));
}

void TFileDialogForm::OpenSelected() {
    // The focused item is preferred, so keyboard use acts on the item with the focus rectangle.
    TListItem* item = FileList->ItemFocused() ? FileList->ItemFocused() : FileList->Selected();
    if (!item) return;
    const Entry& e = entries_[size_t(item->Index())];
    // A file confirms with whatever the name edit holds, which selection has already filled.
    if (!e.folder) return Confirm();
    // At the computer level the entry's name is already the drive root.
    SetFolder(folder_.empty() ? e.name : IncludeTrailingBackslash(folder_) + e.name);
}

String TFileDialogForm::Resolve(const String& name) const {
    // Absolute means a drive letter ("D:…") or a leading slash or backslash; at the computer level
    // names are expanded on their own. With folder "C:\A", "b.txt" gives "C:\A\b.txt".
    bool absolute = (name.size() >= 2 && name[1] == ':') || name[0] == '\\' || name[0] == '/';
    if (absolute || folder_.empty()) return ExpandWindowsPath(name);
    return ExpandWindowsPath(IncludeTrailingBackslash(folder_) + name);
}

std::vector<String> TFileDialogForm::TypedNames() const {
    String text = Trim(FileNameEdit->Text());
    if (text.empty()) return {};
    // Without multi-select, or without a leading quote, the whole text is one name, spaces
    // included.
    if (!dialog_->Options().Contains(ofAllowMultiSelect) || text.front() != '"') return {text};
    std::vector<String> names;
    // Splitting `"a.txt" "b.txt"` on quotes keeps a.txt and b.txt and drops the blank pieces
    // between them.
    for (const String& part : Split(text, '"'))
        if (!Trim(part).empty()) names.push_back(Trim(part));
    return names;
}

void TFileDialogForm::Confirm() {
    std::vector<String> names = TypedNames();
    // An empty edit acts like a double-click on the list.
    if (names.empty()) return OpenSelected();
    if (names.size() == 1) {
        const String& name = names.front();
        if (name.find_first_of("*?") != String::npos) {
            // Typed wildcards become the masks and the list is refilled: "*.log;*.txt" shows both
            // kinds while the form stays open.
            masks_ = Split(name, ';');
            return ListFolder();
        }
        // A typed folder is entered, and the edit is cleared for the next name.
        if (IsFolder(Resolve(name))) {
            SetFolder(Resolve(name));
            FileNameEdit->SetText("");
            return;
        }
    }
    // Only a full Accept closes the form with mrOk.
    if (Accept(names)) SetModalResult(mrOk);
}

bool TFileDialogForm::Accept(const std::vector<String>& names) {
    TOpenOptions options = dialog_->Options();
    std::vector<String> files;
    for (const String& name : names) {
        String full = Resolve(name);
        // With DefaultExt "txt", "readme" becomes "readme.txt" unless a file "readme" exists.
        if (ExtractFileExt(name).empty() && !dialog_->DefaultExt().empty() && !FileExists(full))
            full += "." + dialog_->DefaultExt();
        // Either option requires the containing folder to exist.
        if ((options.Contains(ofPathMustExist) || options.Contains(ofFileMustExist)) && !IsFolder(ExtractFileDir(full))) {
            ShowMessageBox(full + "\r\nThe path does not exist.\r\nPlease verify the correct path was given.", Caption(),
                           MB_OK | MB_ICONWARNING);
            return false;
        }
        if (options.Contains(ofFileMustExist) && !FileExists(full)) {
            ShowMessageBox(full + "\r\nFile not found.\r\nPlease verify the correct file name was given.", Caption(),
                           MB_OK | MB_ICONWARNING);
            return false;
        }
        // Any answer but Yes keeps the dialog open.
        if (options.Contains(ofOverwritePrompt) && FileExists(full) &&
            ShowMessageBox(full + " already exists.\r\nDo you want to replace it?", Caption(), MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
        // Names are checked in order; the first failure returns before anything is written back to
        // the dialog.
        files.push_back(full);
    }
    // FileName gets the first full path; Files gets all of them, replacing earlier contents.
    dialog_->SetFileName(files.front());
    dialog_->Files()->Clear();
    for (const String& f : files) dialog_->Files()->Add(f);
    // Back to 1-based: combo row 0 is FilterIndex 1.
    if (FilterCombo->ItemIndex() >= 0) dialog_->SetFilterIndex(FilterCombo->ItemIndex() + 1);
    dialog_->SetOptions(ReadOnlyCheck->Checked() ? options + ofReadOnly : options - ofReadOnly);
    // The current directory follows the chosen folder unless ofNoChangeDir; at the computer level
    // it is not changed.
    if (!options.Contains(ofNoChangeDir) && !folder_.empty()) SetCurrentDir(folder_);
    return true;
}

// ---- colour dialog ---------------------------------------------------------------------------

namespace {

// The 48 basic colours of the classic colour dialog, row by row, as red-green-blue.
const uint32_t kBasicColors[48] = {
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,
    0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF,
    0x804040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080,
    0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF,
    0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x400040, 0xFFFFFF};

// 0x123456 gives red 0x12, green 0x34, blue 0x56; ToRgb packs them back the same way.
TColor FromRgb(uint32_t rgb) { return RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }
uint32_t ToRgb(TColor c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); }

// A grid's bounds are columns and rows times these, so the 8 by 6 basic grid is 208 by 132.
constexpr int kSwatchWidth = 26, kSwatchHeight = 22;

}  // namespace

// The dialog owns customColors_ and frees it in its destructor.
TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner), customColors_(new TStringList) {}

TColorDialog::~TColorDialog() { delete customColors_; }

bool TColorDialog::Execute() {
    if (TestHook) return TestHook(this);
    TColorDialogForm form(this);
    // Cancel leaves Color and CustomColors unchanged.
    if (!RunForm(&form)) return false;
    color_ = form.Current();
    customColors_->Clear();
    for (int i = 0; i < 16; ++i)
        customColors_->Add(String("Color") + char('A' + i) + "=" + IntToHex(ToRgb(form.CustomGrid->Colors()[size_t(i)]), 6));
    return true;
}

void TColorGrid::SetGrid(int columns, int rows) {
    columns_ = columns, rows_ = rows;
    // Every cell resets to white and the selection clears; the grid resizes to fit the new cell
    // count.
    colors_.assign(size_t(columns * rows), clWhite);
    selected_ = -1;
    SetBounds(Left(), Top(), columns * kSwatchWidth, rows * kSwatchHeight);
}

TRect TColorGrid::CellRect(int index) const {
    // In an 8-column grid, index 9 is column 1, row 1, the cell at (26, 22).
    return Bounds((index % columns_) * kSwatchWidth, (index / columns_) * kSwatchHeight, kSwatchWidth, kSwatchHeight);
}

void TColorGrid::SetSelected(int index) {
    // Selecting the current cell again does nothing and fires no event.
    if (index == selected_) return;
    selected_ = index;
    Invalidate();
    // Clearing to -1 fires no OnSelect, so GridSelected can clear the other grid without calling
    // itself back.
    if (index >= 0 && onSelect_) onSelect_(this);
}

void TColorGrid::Paint() {
    TCanvas* c = Canvas();
    for (int i = 0; i < int(colors_.size()); ++i) {
        TRect cell = CellRect(i);
        // The swatch sits 3 pixels inside its cell, leaving room for the selection frame 1 pixel
        // in.
        TRect swatch = Rect(cell.Left + 3, cell.Top + 3, cell.Right - 3, cell.Bottom - 3);
        if (i == selected_) {
            c->Brush()->SetColor(clBlack);
            c->FrameRect(Rect(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1));
            if (Focused()) DrawFocusRect(c, cell);
        }
        DrawEdge3D(c, swatch, edSunken);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(colors_[size_t(i)]);
        // The colour fills 2 pixels inside the sunken edge.
        c->FillRect(Rect(swatch.Left + 2, swatch.Top + 2, swatch.Right - 2, swatch.Bottom - 2));
    }
}

void TColorGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    int col = x / kSwatchWidth, row = y / kSwatchHeight;
    // x and y are tested for negatives because division truncates toward zero: x = -5 would
    // otherwise give column 0.
    if (x >= 0 && y >= 0 && col < columns_ && row < rows_) SetSelected(row * columns_ + col);
}

void TColorGrid::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // Up and down move a whole row; other keys leave step 0 and pass through.
    int step = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : key == VK_UP ? -columns_ : key == VK_DOWN ? columns_ : 0;
    if (!step) return;
    int count = int(colors_.size());
    // Moves clamp rather than wrap: in 8 columns, Up from index 3 gives -5 and selects 0. With
    // nothing selected any arrow picks cell 0.
    SetSelected(selected_ < 0 ? 0 : std::clamp(selected_ + step, 0, count - 1));
    // Zeroing the key marks it handled.
    key = 0;
}

TColorDialogForm::TColorDialogForm(TColorDialog* dialog) : TForm(nullptr) {
    SetCaption("Color");
    SetBorderStyle(bsDialog);
    SetClientWidth(224);
    SetClientHeight(346);
    // Created at size 0; SetGrid sets the real size.
    BasicColors = Place<TColorGrid>(this, 6, 22, 0, 0);
    BasicColors->SetGrid(8, 6);
    for (int i = 0; i < 48; ++i) BasicColors->Colors()[size_t(i)] = FromRgb(kBasicColors[i]);
    AddLabel(this, 8, 6, "&Basic colors:", BasicColors);
    CustomGrid = Place<TColorGrid>(this, 6, 174, 0, 0);
    CustomGrid->SetGrid(8, 2);
    AddLabel(this, 8, 158, "&Custom colors:", CustomGrid);
    for (int i = 0; i < 16; ++i) {
        String value = dialog->CustomColors()->Values(String("Color") + char('A' + i));
        int32_t rgb = 0;
        // Missing or unparsable ColorX values give white; "$" makes TryStrToInt read the value as
        // hex.
        CustomGrid->Colors()[size_t(i)] = TryStrToInt("$" + value, rgb) && !value.empty() ? FromRgb(uint32_t(rgb)) : clWhite;
    }
    for (TColorGrid* grid : {BasicColors, CustomGrid}) {
        grid->SetOnSelect([this, grid](TObject*) { GridSelected(grid); });
        // Double-clicking either grid accepts the dialog with the current colour.
        grid->SetOnDblClick([this](TObject*) { SetModalResult(mrOk); });
    }
    auto field = [&](int top, const String& caption) {
        TEdit* edit = Place<TEdit>(this, 52, top, 40, 21);
        AddLabel(this, 8, top + 3, caption, edit);
        // Each edit's typing rebuilds the colour through ValuesTyped.
        edit->SetOnChange([this](TObject*) { ValuesTyped(); });
        return edit;
    };
    RedEdit = field(226, "&Red:");
    GreenEdit = field(252, "&Green:");
    BlueEdit = field(278, "Bl&ue:");
    Sample = Place<TPanel>(this, 104, 226, 112, 38);
    Sample->SetBevelOuter(bvLowered);
    AddCustomButton = AddButton(this, 104, 272, "&Add to Custom", mrNone);
    AddCustomButton->SetWidth(112);
    AddCustomButton->SetOnClick([this](TObject*) {
        // Stores into the selected custom slot, or slot 0 when none is selected.
        int slot = CustomGrid->Selected() >= 0 ? CustomGrid->Selected() : 0;
        CustomGrid->Colors()[size_t(slot)] = current_;
        // Moves on to the next slot, wrapping from 15 to 0. This fires GridSelected, which makes
        // the next slot's colour current, so SetCurrent below restores the colour just added.
        CustomGrid->SetSelected((slot + 1) % 16);
        CustomGrid->Invalidate();
        SetCurrent(CustomGrid->Colors()[size_t(slot)]);
    });
    OkButton = AddButton(this, 34, 314, "OK", mrOk);
    OkButton->SetDefault(true);
    CancelButton = AddButton(this, 116, 314, "Cancel", mrCancel);
    CancelButton->SetCancel(true);
    // ColorToRGB turns the dialog's colour into plain red-green-blue so it can be matched against
    // the swatches.
    TColor start = ColorToRGB(dialog->Color());
    auto basic = std::find(BasicColors->Colors().begin(), BasicColors->Colors().end(), start);
    // A match selects the swatch, which also sets the current colour through GridSelected.
    if (basic != BasicColors->Colors().end()) BasicColors->SetSelected(int(basic - BasicColors->Colors().begin()));
    SetCurrent(start);
    SetActiveControl(BasicColors);
}

void TColorDialogForm::SetCurrent(TColor color) {
    current_ = color;
    // updating_ keeps ValuesTyped from reacting while the three edits change. Otherwise, after Red
    // is set, it would rebuild current_ from the new red and the old green and blue.
    updating_ = true;
    RedEdit->SetText(IntToStr(GetRValue(color)));
    GreenEdit->SetText(IntToStr(GetGValue(color)));
    BlueEdit->SetText(IntToStr(GetBValue(color)));
    updating_ = false;
    Sample->SetColor(color);
}

void TColorDialogForm::GridSelected(TColorGrid* grid) {
    TColorGrid* other = grid == BasicColors ? CustomGrid : BasicColors;
    // Keeps at most one grid with a selection.
    other->SetSelected(-1);
    SetCurrent(grid->Colors()[size_t(grid->Selected())]);
}

void TColorDialogForm::ValuesTyped() {
    if (updating_) return;
    // Text that is not a number gives 0, and values clamp to 0..255: "300" gives 255, "-4" gives
    // 0.
    auto value = [](TEdit* e) { return uint8_t(std::clamp(StrToIntDef(Trim(e->Text()), 0), 0, 255)); };
    current_ = RGB(value(RedEdit), value(GreenEdit), value(BlueEdit));
    Sample->SetColor(current_);
}

// ---- the classic directory dialog ------------------------------------------------------------

bool SelectDirectory(String& Directory, TSelectDirOpts Options, int HelpCtx) {
    if (SelectDirectoryHook) return SelectDirectoryHook(Directory, Options, HelpCtx);
    TSelectDirForm form(Directory, Options, HelpCtx);
    form.SetPosition(poScreenCenter);
    // Cancel returns false and leaves Directory as passed.
    if (form.ShowModal() != mrOk) return false;
    Directory = form.Chosen();
    // With sdPerformCreate a missing folder is created, parents included, after OkClick has
    // accepted it.
    if (Options.Contains(sdPerformCreate) && !DirectoryExists(Directory)) ForceDirectories(Directory);
    return true;
}

TSelectDirForm::TSelectDirForm(const String& directory, TSelectDirOpts options, int helpContext)
    : TForm(nullptr), options_(options) {
    SetCaption("Select Directory");
    SetBorderStyle(bsDialog);
    SetClientWidth(428);
    SetClientHeight(262);
    images_ = new TShellImages(this);
    DirEdit = Place<TEdit>(this, 8, 22, 320, 21);
    AddLabel(this, 8, 6, "Directory &Name:", DirEdit);
    DirList = Place<TTreeView>(this, 8, 84, 170, 128);
    AddLabel(this, 8, 50, "&Directories:", DirList);
    DirLabel = AddLabel(this, 8, 66, "");
    DirList->SetImages(images_);
    DirList->SetShowButtons(false);
    DirList->SetShowLines(false);
    DirList->SetShowRoot(false);
    DirList->SetReadOnly(true);
    DirList->SetIndent(10);
    DirList->SetHideSelection(false);
    DirList->SetOnDblClick([this](TObject*) { OpenSelected(); });
    DirList->SetOnKeyDown([this](TObject*, uint16_t& key, TShiftState) {
        // Enter opens the selected folder; zeroing the key keeps it from also pressing the default
        // OK button.
        if (key == VK_RETURN) OpenSelected(), key = 0;
    });
    FileList = Place<TListBox>(this, 186, 84, 142, 128);
    AddLabel(this, 186, 66, "&Files: (*.*)", FileList);
    // The file list is only a display of the current folder's contents.
    FileList->SetEnabled(false);
    DriveCombo = Place<TComboBox>(this, 8, 234, 170, 21);
    AddLabel(this, 8, 218, "D&rives:", DriveCombo);
    DriveCombo->SetStyle(csDropDownList);
    // Rows follow kDrives, so row i stands for kDrives[i]; "C:\" shows as "c:".
    for (const char* drive : kDrives) DriveCombo->Items()->Add(LowerCase(String(drive).substr(0, 2)));
    DriveCombo->SetOnChange([this](TObject*) {
        int i = DriveCombo->ItemIndex();
        // filling_ is set while SetDirectory selects the drive row, so that change does not start
        // another SetDirectory.
        if (!filling_ && i >= 0) SetDirectory(kDrives[i]);
    });
    // mrNone: OkClick checks the folder before closing.
    OkButton = AddButton(this, 342, 22, "OK", mrNone);
    OkButton->SetDefault(true);
    OkButton->SetOnClick([this](TObject*) { OkClick(); });
    CancelButton = AddButton(this, 342, 52, "Cancel", mrCancel);
    CancelButton->SetCancel(true);
    HelpButton = AddButton(this, 342, 82, "&Help", mrNone);
    // Help is shown only for a non-zero help context.
    HelpButton->SetVisible(helpContext != 0);
    HelpButton->SetOnClick([helpContext](TObject*) { ShowMessage(Format("No help is available (context %d).", {helpContext})); });
    String start = directory.empty() || !DirectoryExists(directory) ? GetCurrentDir() : directory;
    SetDirectory(start);
    // The edit shows the given directory expanded, or the start folder when none was given.
    DirEdit->SetText(directory.empty() ? directory_ : ExpandWindowsPath(directory));
    SetActiveControl(DirEdit);
}

void TSelectDirForm::SetDirectory(const String& dir) {
    filling_ = true;
    // Node data and paths_ are rebuilt together, so each node's stored index stays valid.
    directory_ = ExpandWindowsPath(dir);
    paths_.clear();
    TTreeNodes* nodes = DirList->Items();
    nodes->BeginUpdate();
    nodes->Clear();
    TTreeNode* parent = nullptr;
    auto add = [&](TTreeNode* under, const String& text, const String& path) {
        // The node's Data holds an index into paths_, not a pointer.
        TTreeNode* node = nodes->AddChildObject(under, text, reinterpret_cast<void*>(intptr_t(paths_.size())));
        node->SetImageIndex(images_->Folder());
        paths_.push_back(path);
        return node;
    };
    std::vector<String> chain = FolderChain(directory_);
    // Each chain element nests under the one before; parent ends at the current folder. For
    // "C:\A", "c:\" holds A.
    for (size_t i = 0; i < chain.size(); ++i) parent = add(parent, i == 0 ? LowerCase(chain[i]) : DisplayName(chain[i]), chain[i]);
    // The current folder's sub-folders hang under its node.
    for (const String& name : SubFolders(directory_)) add(parent, name, IncludeTrailingBackslash(directory_) + name);
    nodes->EndUpdate();
    DirList->FullExpand();
    // Selects the current folder's node.
    DirList->SetSelected(parent);
    TStrings* files = FileList->Items();
    files->Clear();
    TSearchRec rec;
    std::vector<String> names;
    for (int r = FindFirst(IncludeTrailingBackslash(directory_) + "*.*", 0, rec); r == 0; r = FindNext(rec)) names.push_back(rec.Name);
    FindClose(rec);
    SortByName(names);
    for (const String& name : names) files->Add(name);
    DirLabel->SetCaption(directory_);
    for (size_t i = 0; i < std::size(kDrives); ++i)
        if (!chain.empty() && SameText(chain.front(), kDrives[i])) DriveCombo->SetItemIndex(int(i));
    filling_ = false;
}

void TSelectDirForm::OpenSelected() {
    TTreeNode* node = DirList->Selected();
    if (!node) return;
    // Turns the node's stored index back into its path.
    SetDirectory(paths_[size_t(reinterpret_cast<intptr_t>(node->Data()))]);
    DirEdit->SetText(directory_);
}

String TSelectDirForm::Chosen() const {
    String typed = Trim(DirEdit->Text());
    // An empty edit means the folder shown in the tree.
    if (typed.empty()) return directory_;
    bool absolute = (typed.size() >= 2 && typed[1] == ':') || typed[0] == '\\' || typed[0] == '/';
    // Relative text joins the shown folder: "new" under "C:\A" gives "C:\A\new".
    return ExpandWindowsPath(absolute ? typed : IncludeTrailingBackslash(directory_) + typed);
}

void TSelectDirForm::OkClick() {
    String dir = Chosen();
    if (!DirectoryExists(dir)) {
        // A missing folder is refused without sdAllowCreate; with it, sdPrompt asks first, and
        // otherwise it is accepted as it is.
        if (!options_.Contains(sdAllowCreate)) {
            ShowMessageBox("The directory " + dir + " does not exist.", Caption(), MB_OK | MB_ICONWARNING);
            return;
        }
        if (options_.Contains(sdPrompt) &&
            ShowMessageBox("The specified directory does not exist. Create it?", "Confirm", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    SetModalResult(mrOk);
}

// ---- the shell folder browser ----------------------------------------------------------------

bool SelectDirectory(const String& Caption, const String& Root, String& Directory) {
    // Cleared first, so a false result, from the hook or the form, leaves Directory empty.
    Directory.clear();
    if (BrowseForFolderHook) return BrowseForFolderHook(Caption, Root, Directory);
    TBrowseFolderForm form(Caption, Root);
    form.SetPosition(poScreenCenter);
    // The computer node has an empty path, so OK on it counts as no choice.
    if (form.ShowModal() != mrOk || form.Chosen().empty()) return false;
    Directory = form.Chosen();
    return true;
}

TBrowseFolderForm::TBrowseFolderForm(const String& caption, const String& root) : TForm(nullptr) {
    SetCaption("Browse for Folder");
    SetBorderStyle(bsDialog);
    SetClientWidth(300);
    SetClientHeight(326);
    images_ = new TShellImages(this);
    Instruction = AddLabel(this, 10, 8, caption);
    Instruction->SetAutoSize(false);
    Instruction->SetWordWrap(true);
    Instruction->SetBounds(10, 8, 280, 32);
    FolderTree = Place<TTreeView>(this, 10, 44, 280, 240);
    FolderTree->SetImages(images_);
    FolderTree->SetReadOnly(true);
    FolderTree->SetHideSelection(false);
    // Sub-folders are listed only when a node first opens.
    FolderTree->SetOnExpanding([this](TObject*, TTreeNode* node, bool&) { Expanding(node); });
    // OK is enabled only on nodes with a path; the computer node disables it.
    FolderTree->SetOnChange([this](TObject*, TTreeNode* node) { OkButton->SetEnabled(node && !PathOf(node).empty()); });
    OkButton = AddButton(this, 134, 294, "OK", mrOk);
    OkButton->SetDefault(true);
    CancelButton = AddButton(this, 216, 294, "Cancel", mrCancel);
    CancelButton->SetCancel(true);
    TTreeNode* top;
    // An existing root gives one top node for that folder; otherwise the top is the computer with
    // the drives under it.
    if (!root.empty() && DirectoryExists(root)) {
        top = AddFolder(nullptr, DisplayName(ExpandWindowsPath(root)), ExpandWindowsPath(root), images_->Folder());
    } else {
        top = AddFolder(nullptr, "My Computer", "", images_->Computer());
        for (const char* drive : kDrives) AddFolder(top, String(drive).substr(0, 2), drive, images_->Drive());
    }
    // For the computer node Expanding finds an empty path and returns; its drives are already in
    // place.
    top->Expand(false);
    FolderTree->SetSelected(top);
    SetActiveControl(FolderTree);
}

TTreeNode* TBrowseFolderForm::AddFolder(TTreeNode* parent, const String& text, const String& path, int image) {
    TTreeNode* node = FolderTree->Items()->AddChildObject(parent, text, reinterpret_cast<void*>(intptr_t(paths_.size())));
    node->SetImageIndex(image);
    paths_.push_back(path);
    // Whether a folder has folders in it is learnt when it is opened.
    node->SetHasChildren(true);
    return node;
}

String TBrowseFolderForm::PathOf(TTreeNode* node) const {
    // A null node gives an empty path, like the computer node.
    return node ? paths_[size_t(reinterpret_cast<intptr_t>(node->Data()))] : String();
}

String TBrowseFolderForm::Chosen() const { return PathOf(FolderTree->Selected()); }

void TBrowseFolderForm::Expanding(TTreeNode* node) {
    String path = PathOf(node);
    // Lists a folder only once; a node with children or without a path is left as it is.
    if (node->Count() > 0 || path.empty()) return;
    for (const String& name : SubFolders(path)) AddFolder(node, name, IncludeTrailingBackslash(path) + name, images_->Folder());
    // A folder without sub-folders loses its expand button.
    node->SetHasChildren(node->Count() > 0);
}

// ---- published properties --------------------------------------------------------------------

namespace {

// Runs the registrations during static initialisation; with && they run in order, each only after
// the one before returned true. Options defaults to ofHideReadOnly, which hides the read-only
// check in the file form.
const bool registeredFileDialogs =
    RegisterEnum<TOpenOption>({"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
                               "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",
                               "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn",
                               "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames", "ofOldStyleDialog",
                               "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing"}) &&
    RegisterEnum<TSelectDirOpt>({"sdAllowCreate", "sdPerformCreate", "sdPrompt"}) &&
    RegisterClass<TCommonDialog, TComponent>()
        .Property("HelpContext", &TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext, Default(0))
        .Property("OnClose", &TCommonDialog::OnClose, &TCommonDialog::SetOnClose)
        .Property("OnShow", &TCommonDialog::OnShow, &TCommonDialog::SetOnShow)
        .Done() &&
    RegisterClass<TOpenDialog, TCommonDialog>("Dialogs")
        .Property("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt, Default(String()))
        .Property("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName, Default(String()))
        .Property("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter, Default(String()))
        .Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, Default(1))
        .Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir, Default(String()))
        .Property("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions, Default(TOpenOptions{ofHideReadOnly}))
        .Property("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle, Default(String()))
        .Done() &&
    RegisterClass<TSaveDialog, TOpenDialog>("Dialogs").Done() &&
    RegisterClass<TOpenPictureDialog, TOpenDialog>("Dialogs")
        .Property("Filter", &TOpenPictureDialog::Filter, &TOpenPictureDialog::SetFilter,
                  Stored([](TOpenPictureDialog& d) { return d.Filter() != GraphicFilter(); }))
        .Done() &&
    RegisterClass<TColorDialog, TCommonDialog>("Dialogs")
        .Color("Color", &TColorDialog::Color, &TColorDialog::SetColor, Default(clBlack))
        .Property("CustomColors", &TColorDialog::CustomColors, &TColorDialog::SetCustomColors)
        .Done();

}  // namespace
