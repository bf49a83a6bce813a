// Unit KAEdits: edit fields with a browse button beside them (file name, picture, directory, free
// button, calculator), the IP address box and the floating-point edit.
#pragma once
#include "KADialogs.h"
#include "KAStandard.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/Mask.h"

// The forms unit has a TPosition of its own, so this one lives under the unit's name.
namespace KAEdits {
enum TPosition { onLeft, onRight };
}
using KAEdits::onLeft;
using KAEdits::onRight;

using TOnOpened = std::function<void(TObject* Sender, const String& Value)>;
using TOnOpenCanceled = std::function<void(TObject* Sender)>;

class TKAFloatEdit;

// ---- the edit with a button ------------------------------------------------------------------

// A one-line edit beside a narrow button showing the combo box's arrow. The box holds no text of its
// own: what its properties name lives in the edit, the button or the dialog behind the button.
class TKACustomBox : public TWinControl {
public:
    ~TKACustomBox() override;

    KAEdits::TPosition ButtonPosition() const { return FButtonPosition; }
    void SetButtonPosition(KAEdits::TPosition position);
    TBitmap* Picture() const { return FButton->Glyph(); }
    void SetPicture(TBitmap* bitmap) { FButton->SetGlyph(bitmap); }
    TFont* EditFont() const { return FEdit->Font(); }
    void SetEditFont(TFont* font) { FEdit->SetFont(font); }
    // The button still works, and still writes the edit, when the edit is read-only.
    bool Readonly() const { return FEdit->ReadOnly(); }
    void SetReadonly(bool v) { FEdit->SetReadOnly(v); }
    // Reading a hint also switches it on for its control, whatever the box's own ShowHint says.
    String HintEdit();
    void SetHintEdit(const String& hint) { FEdit->SetHint(hint); }
    String HintButton();
    void SetHintButton(const String& hint) { FButton->SetHint(hint); }

    // The button's side read from a form file takes effect once the whole box is read.
    void Loaded() override;

protected:
    // The edit comes from makeEdit, owned by the box; the button's click goes to ButtonClick.
    TKACustomBox(TComponent* AOwner, TEdit* (*makeEdit)(TComponent* owner));
    virtual void ButtonClick(TObject* /*Sender*/) {}

    TEdit* FEdit;
    TBitBtn* FButton;
    KAEdits::TPosition FButtonPosition = onRight;
};

// A box whose button opens a file dialog; with multiple selection the edit gets every chosen name.
class TKACustomOpenBox : public TKACustomBox {
public:
    ~TKACustomOpenBox() override;

    String Filename() const { return FEdit->Text(); }
    void SetFilename(const String& name) { FEdit->SetText(name); }
    // The names of the last confirmed multiple selection.
    TStringList* Files() const { return FFiles; }
    void SetFiles(TStringList* files) { FFiles->Assign(files); }
    const String& DialogTitle() const { return FDialog->Title(); }
    void SetDialogTitle(const String& title) { FDialog->SetTitle(title); }
    const String& DialogInitialDir() const { return FDialog->InitialDir(); }
    void SetDialogInitialDir(const String& dir) { FDialog->SetInitialDir(dir); }
    const String& DialogFilter() const { return FDialog->Filter(); }
    void SetDialogFilter(const String& filter) { FDialog->SetFilter(filter); }
    TOpenOptions DialogOptions() const { return FDialog->Options(); }
    void SetDialogOptions(TOpenOptions options) { FDialog->SetOptions(options); }
    const TOnOpened& OnOpened() const { return FOnOpened; }
    void SetOnOpened(TOnOpened e) { FOnOpened = std::move(e); }
    const TOnOpenCanceled& OnOpenCanceled() const { return FOnOpenCanceled; }
    void SetOnOpenCanceled(TOnOpenCanceled e) { FOnOpenCanceled = std::move(e); }

protected:
    TKACustomOpenBox(TComponent* AOwner, TOpenDialog* (*makeDialog)(TComponent* owner));
    void ButtonClick(TObject* Sender) override;

    TStringList* FFiles;
    TOpenDialog* FDialog;
    TOnOpened FOnOpened;
    TOnOpenCanceled FOnOpenCanceled;
};

// An edit box for a file name, with a button that opens the file dialog.
class TKAFilenameBox : public TKACustomOpenBox {
public:
    explicit TKAFilenameBox(TComponent* AOwner);

    const String& DefaultExtension() const { return FDialog->DefaultExt(); }
    void SetDefaultExtension(const String& ext) { FDialog->SetDefaultExt(ext); }
};

// An edit box for a picture file, with a button that opens the picture dialog.
class TKAImageBox : public TKACustomOpenBox {
public:
    explicit TKAImageBox(TComponent* AOwner);
};

// An edit box for a folder, with a button that opens the directory dialog.
class TKADirectoryBox : public TKACustomBox {
public:
    explicit TKADirectoryBox(TComponent* AOwner);
    ~TKADirectoryBox() override;

    String Directory() const { return FEdit->Text(); }
    void SetDirectory(const String& dir) { FEdit->SetText(dir); }
    const String& DialogTitle() const { return FDialog->Title(); }
    void SetDialogTitle(const String& title) { FDialog->SetTitle(title); }
    const String& DialogInitialDir() const { return FDialog->StartDir(); }
    void SetDialogInitialDir(const String& dir) { FDialog->SetStartDir(dir); }
    TSelectDirOpts DialogOptions() const { return FDialog->Options(); }
    void SetDialogOptions(TSelectDirOpts options) { FDialog->SetOptions(options); }
    // Handed to the dialog at each click.
    bool ClassicDialog() const { return FClassicDialog; }
    void SetClassicDialog(bool v) { FClassicDialog = v; }
    const TOnOpened& OnOpened() const { return FOnOpened; }
    void SetOnOpened(TOnOpened e) { FOnOpened = std::move(e); }
    const TOnOpenCanceled& OnOpenCanceled() const { return FOnOpenCanceled; }
    void SetOnOpenCanceled(TOnOpenCanceled e) { FOnOpenCanceled = std::move(e); }

protected:
    // The dialog starts from DialogInitialDir, not from the directory in the edit.
    void ButtonClick(TObject* Sender) override;

    TKASelectDirectory* FDialog;
    bool FClassicDialog = true;
    TOnOpened FOnOpened;
    TOnOpenCanceled FOnOpenCanceled;
};

// The button does nothing of the box's own: OnButtonClick becomes its handler, and so receives the
// button as its sender.
class TKAButtonBox : public TKACustomBox {
public:
    explicit TKAButtonBox(TComponent* AOwner);

    String Text() const { return FEdit->Text(); }
    void SetText(const String& text) { FEdit->SetText(text); }
    const TNotifyEvent& OnButtonClick() const { return FOnButtonClick; }
    void SetOnButtonClick(TNotifyEvent e);

protected:
    TNotifyEvent FOnButtonClick;
};

// ---- the calculator box ----------------------------------------------------------------------

class TKACalculator;

// A box holding a number; its button opens the calculator on that number and takes its result.
class TKACalculatorBox : public TKACustomBox {
public:
    explicit TKACalculatorBox(TComponent* AOwner);

    // 0 when the edit does not hold a number.
    Extended Value() const;
    void SetValue(Extended value);

protected:
    void ButtonClick(TObject* Sender) override;
    TKAFloatEdit* FloatEdit() const;

    // Made at the first click and used for every later one.
    TKACalculator* FCalculator = nullptr;
};

// ---- the IP address box and the float edit ---------------------------------------------------

// A masked edit for a dotted IPv4 address, four fields of up to three digits, with the hover model.
class TKAIpBox : public TKAAutoCtl3D<TCustomMaskEdit> {
public:
    explicit TKAIpBox(TComponent* AOwner);
};

// An edit holding a floating-point number. Leaving it with text that is no number puts back the
// number it held when the focus arrived; any text may be typed meanwhile.
class TKAFloatEdit : public TKAEdit {
public:
    explicit TKAFloatEdit(TComponent* AOwner);

    // The text as a number, 0 when it is none; writing shows the number in the general format.
    Extended Value() const;
    void SetValue(Extended value);
    // What form files see as Text: always empty, so the number travels as Value alone. Code reading
    // Text() still gets the shown text.
    const String& PublishedText() const { return FText; }

protected:
    void CMEnter(TMessage& m) override;
    void CMExit(TMessage& m) override;

    Extended FSavedValue = 0;
    String FText;
};
