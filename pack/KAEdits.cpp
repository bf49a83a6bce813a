// Unit KAEdits.
#include "KAEdits.h"

#include "graphics/Gdi.h"
#include "ui/Menus.h"
#include "ui/Publishing.h"

namespace {

// Width of the button in pixels; with the 150 by 20 default bounds this leaves the edit the other
// 130 or so.
inline constexpr int kButtonWidth = 20;

// Any position other than onRight docks the button on the left.
TAlign ButtonAlign(KAEdits::TPosition position) { return position == onRight ? alRight : alLeft; }

// The default edit factory; TKACalculatorBox passes its own captureless lambda, which converts to
// the same function pointer type.
TEdit* NewEdit(TComponent* owner) { return new TEdit(owner); }

}  // namespace

// ---- TKACustomBox ----------------------------------------------------------------------------

TKACustomBox::TKACustomBox(TComponent* AOwner, TEdit* (*makeEdit)(TComponent* owner)) : TWinControl(AOwner) {
    // The factory decides the edit's class, and the box is its owner; TKACalculatorBox relies on
    // this to get a TKAFloatEdit.
    FEdit = makeEdit(this);
    FButton = new TBitBtn(this);
    // The glyph is the system's combo box arrow bitmap, loaded with no instance handle as the OEM
    // bitmaps require.
    FButton->Glyph()->SetHandle(LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_COMBO)));
    FButton->SetParent(this);
    FEdit->SetParent(this);
    // Uses the onRight default at construction; a side read from a form file is applied again in
    // Loaded.
    FButton->SetAlign(ButtonAlign(FButtonPosition));
    FButton->SetWidth(kButtonWidth);
    // The lambda calls the virtual ButtonClick only when clicked, long after construction, so it
    // reaches the derived class's override rather than the empty base one.
    FButton->SetOnClick([this](TObject* sender) { ButtonClick(sender); });
    FEdit->SetAlign(alClient);
    // Keeps the current position and gives the box its default size.
    SetBounds(Left(), Top(), 150, 20);
}

TKACustomBox::~TKACustomBox() {
    delete FButton;
    delete FEdit;
}

// The position is stored and the button realigned at once, so a change at run time shows without
// waiting for Loaded.
void TKACustomBox::SetButtonPosition(KAEdits::TPosition position) {
    FButtonPosition = position;
    FButton->SetAlign(ButtonAlign(position));
}

void TKACustomBox::Loaded() {
    TWinControl::Loaded();
    Realign();
}

String TKACustomBox::HintEdit() {
    FEdit->SetShowHint(true);
    return FEdit->Hint();
}

String TKACustomBox::HintButton() {
    FButton->SetShowHint(true);
    return FButton->Hint();
}

// ---- file boxes ------------------------------------------------------------------------------

TKACustomOpenBox::TKACustomOpenBox(TComponent* AOwner, TOpenDialog* (*makeDialog)(TComponent* owner))
    : TKACustomBox(AOwner, NewEdit), FFiles(new TStringList) {
    // Made in the body, after the base has built the edit and the button; the box owns the dialog.
    FDialog = makeDialog(this);
}

TKACustomOpenBox::~TKACustomOpenBox() {
    delete FFiles;
    delete FDialog;
}

void TKACustomOpenBox::ButtonClick(TObject*) {
    // On cancel the edit and Files stay as they were; only OnOpenCanceled hears of it.
    if (!FDialog->Execute()) {
        if (FOnOpenCanceled) FOnOpenCanceled(this);
        return;
    }
    // Files is updated only in this branch, so a later single selection leaves the previous
    // multiple selection in it.
    if (FDialog->Options().Contains(ofAllowMultiSelect)) {
        TStrings* chosen = FDialog->Files();
        String joined;
        // Names are joined by a bare comma: choosing a.txt and b.txt gives "a.txt,b.txt"; i is 0
        // for the first name, so no comma leads.
        for (int i = 0; i < chosen->Count(); ++i) joined += (i ? "," : "") + chosen->Strings(i);
        FEdit->SetText(joined);
        FFiles->Assign(chosen);
    } else {
        FEdit->SetText(FDialog->FileName());
    }
    // The handler gets the edit's text, which for a multiple selection is the joined list.
    if (FOnOpened) FOnOpened(this, FEdit->Text());
}

TKAFilenameBox::TKAFilenameBox(TComponent* AOwner)
    : TKACustomOpenBox(AOwner, [](TComponent* owner) { return new TOpenDialog(owner); }) {}

TKAImageBox::TKAImageBox(TComponent* AOwner)
    : TKACustomOpenBox(AOwner, [](TComponent* owner) -> TOpenDialog* { return new TOpenPictureDialog(owner); }) {}

// ---- TKADirectoryBox -------------------------------------------------------------------------

TKADirectoryBox::TKADirectoryBox(TComponent* AOwner)
    : TKACustomBox(AOwner, NewEdit), FDialog(new TKASelectDirectory(this)) {}

TKADirectoryBox::~TKADirectoryBox() { delete FDialog; }

void TKADirectoryBox::ButtonClick(TObject*) {
    FDialog->SetClassicDialog(FClassicDialog);
    // The edit is written only when Execute returns true; a cancel leaves it untouched and fires
    // OnOpenCanceled instead.
    if (FDialog->Execute()) {
        FEdit->SetText(FDialog->Directory());
        if (FOnOpened) FOnOpened(this, FEdit->Text());
    } else if (FOnOpenCanceled) {
        FOnOpenCanceled(this);
    }
}

// ---- TKAButtonBox ----------------------------------------------------------------------------

TKAButtonBox::TKAButtonBox(TComponent* AOwner)
    : TKACustomBox(AOwner, NewEdit) {
    // Drops the handler the base installed, so ButtonClick never runs for this box and a click
    // does nothing until OnButtonClick is set.
    FButton->SetOnClick(nullptr);
}

void TKAButtonBox::SetOnButtonClick(TNotifyEvent e) {
    FOnButtonClick = e;
    // A copy is kept for reading the property back, then the handler goes to the button itself.
    FButton->SetOnClick(std::move(e));
}

// ---- TKACalculatorBox ------------------------------------------------------------------------

TKACalculatorBox::TKACalculatorBox(TComponent* AOwner)
    : TKACustomBox(AOwner, [](TComponent* owner) -> TEdit* {
          // The edit is a TKAFloatEdit, which is what FloatEdit's static_cast depends on.
          auto* edit = new TKAFloatEdit(owner);
          // AutoCtl3d is switched off before Ctl3D is set.
          edit->SetAutoCtl3d(false);
          edit->SetCtl3D(true);
          return edit;
      }) {}

// A static_cast with no check; valid only because this class's constructor always supplies a
// TKAFloatEdit.
TKAFloatEdit* TKACalculatorBox::FloatEdit() const { return static_cast<TKAFloatEdit*>(FEdit); }

Extended TKACalculatorBox::Value() const { return FloatEdit()->Value(); }

void TKACalculatorBox::SetValue(Extended value) { FloatEdit()->SetValue(value); }

void TKACalculatorBox::ButtonClick(TObject*) {
    // Created on the first click, owned by the box, and reused afterwards.
    if (!FCalculator) FCalculator = new TKACalculator(this);
    // A round trip: the edit's number goes to the calculator and its result comes back. If Execute
    // raises, SetValue is never reached and the edit keeps its text.
    FCalculator->SetValue(Value());
    FCalculator->Execute();
    SetValue(FCalculator->Value());
}

// ---- TKAIpBox --------------------------------------------------------------------------------

TKAIpBox::TKAIpBox(TComponent* AOwner) : TKAAutoCtl3D(AOwner) { SetEditMask("!990.990.990.990;1;0"); }

// ---- TKAFloatEdit ----------------------------------------------------------------------------

TKAFloatEdit::TKAFloatEdit(TComponent* AOwner) : TKAEdit(AOwner) { SetValue(0); }

Extended TKAFloatEdit::Value() const {
    Extended value = 0;
    // TryStrToFloat reads the text; on failure the result is 0, so "abc" and an empty edit both
    // read as 0.
    return TryStrToFloat(Text(), value) ? value : 0;
}

// FloatToStr writes the general format, so 2.5 shows as "2.5" with the locale's decimal separator.
void TKAFloatEdit::SetValue(Extended value) { SetText(FloatToStr(value)); }

void TKAFloatEdit::CMEnter(TMessage& m) {
    TKAEdit::CMEnter(m);
    // Taken after the base handler runs; text that is no number on entry saves 0.
    FSavedValue = Value();
}

void TKAFloatEdit::CMExit(TMessage& m) {
    TKAEdit::CMExit(m);
    Extended typed;
    // Only unparsable text is replaced; text that parses stays exactly as typed. Entering on "3",
    // typing "3x" and leaving shows "3" again, while "4.0" stays "4.0".
    if (!TryStrToFloat(Text(), typed)) SetValue(FSavedValue);
}

// ---- published properties --------------------------------------------------------------------

namespace {

const char* const kEditsPage = "KA Edits";

// What every box publishes: its own properties and those of the container it re-publishes.
template <class C>
TClassBuilder<C> RegisterBox(TClassBuilder<C> builder) {
    // C must offer every getter and setter named here. The ButtonPosition default matches the
    // field's initialiser, so an unchanged box does not store it; reading HintEdit or HintButton
    // to write a form file also turns on ShowHint for that control.
    return builder.Property("ButtonPosition", &C::ButtonPosition, &C::SetButtonPosition, Default(onRight))
        .Property("Picture", &C::Picture, &C::SetPicture)
        .Property("EditFont", &C::EditFont, &C::SetEditFont)
        .Property("Readonly", &C::Readonly, &C::SetReadonly, Default(false))
        .Property("HintEdit", &C::HintEdit, &C::SetHintEdit, Default(String()))
        .Property("HintButton", &C::HintButton, &C::SetHintButton, Default(String()))
        .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
        .Publish({"Align", "ShowHint", "BorderWidth", "Ctl3D", "Visible", "ParentCtl3D", "ParentShowHint", "Enabled"})
        .Publish(publishing::KeyEvents)
        .Publish(publishing::MouseEvents)
        .Publish(publishing::WheelEvents)
        .Publish(publishing::DockSite);
}

template <class C>
TClassBuilder<C> RegisterOpenBox(TClassBuilder<C> builder) {
    // Adds the file-dialog properties on top of those of every box; DialogOptions defaults to
    // ofHideReadOnly alone.
    return RegisterBox(builder)
        .Property("Filename", &C::Filename, &C::SetFilename, Default(String()))
        .Property("Files", &C::Files, &C::SetFiles)
        .Property("DialogTitle", &C::DialogTitle, &C::SetDialogTitle, Default(String()))
        .Property("DialogInitialDir", &C::DialogInitialDir, &C::SetDialogInitialDir, Default(String()))
        .Property("DialogOptions", &C::DialogOptions, &C::SetDialogOptions, Default(TOpenOptions{ofHideReadOnly}))
        .Property("OnOpened", &C::OnOpened, &C::SetOnOpened)
        .Property("OnOpenCanceled", &C::OnOpenCanceled, &C::SetOnOpenCanceled);
}

// The && chain registers in order and stops at the first false result, leaving every later class
// unregistered. The abstract bases get no palette page. The image box stores DialogFilter only
// when it differs from GraphicFilter(). The float edit's Text is never stored and any write
// raises, so a form file carries its number as Value alone.
const bool registeredKAEdits =
    RegisterEnum<KAEdits::TPosition>({"onLeft", "onRight"}) &&
    RegisterClass<TKACustomBox, TWinControl>().Done() &&
    RegisterClass<TKACustomOpenBox, TKACustomBox>().Done() &&
    RegisterOpenBox(RegisterClass<TKAFilenameBox, TKACustomOpenBox>(kEditsPage))
        .Property("DialogFilter", &TKAFilenameBox::DialogFilter, &TKAFilenameBox::SetDialogFilter, Default(String()))
        .Property("DefaultExtension", &TKAFilenameBox::DefaultExtension, &TKAFilenameBox::SetDefaultExtension,
                  Default(String()))
        .Done() &&
    RegisterOpenBox(RegisterClass<TKAImageBox, TKACustomOpenBox>(kEditsPage))
        .Property("DialogFilter", &TKAImageBox::DialogFilter, &TKAImageBox::SetDialogFilter,
                  Stored([](TKAImageBox& box) { return box.DialogFilter() != GraphicFilter(); }))
        .Done() &&
    RegisterBox(RegisterClass<TKADirectoryBox, TKACustomBox>(kEditsPage))
        .Property("Directory", &TKADirectoryBox::Directory, &TKADirectoryBox::SetDirectory, Default(String()))
        .Property("DialogTitle", &TKADirectoryBox::DialogTitle, &TKADirectoryBox::SetDialogTitle, Default(String()))
        .Property("DialogInitialDir", &TKADirectoryBox::DialogInitialDir, &TKADirectoryBox::SetDialogInitialDir,
                  Default(String()))
        .Property("DialogOptions", &TKADirectoryBox::DialogOptions, &TKADirectoryBox::SetDialogOptions,
                  Default(TSelectDirOpts{}))
        .Property("ClassicDialog", &TKADirectoryBox::ClassicDialog, &TKADirectoryBox::SetClassicDialog, Default(true))
        .Property("OnOpened", &TKADirectoryBox::OnOpened, &TKADirectoryBox::SetOnOpened)
        .Property("OnOpenCanceled", &TKADirectoryBox::OnOpenCanceled, &TKADirectoryBox::SetOnOpenCanceled)
        .Done() &&
    RegisterBox(RegisterClass<TKAButtonBox, TKACustomBox>(kEditsPage))
        .Property("Text", &TKAButtonBox::Text, &TKAButtonBox::SetText, Default(String()))
        .Property("OnButtonClick", &TKAButtonBox::OnButtonClick, &TKAButtonBox::SetOnButtonClick)
        .Done() &&
    RegisterBox(RegisterClass<TKACalculatorBox, TKACustomBox>(kEditsPage))
        .Property("Value", &TKACalculatorBox::Value, &TKACalculatorBox::SetValue, Default(Extended(0)))
        .Done() &&
    // Not its parent's colour, parent's hint switch or drag mode: the box publishes none of them.
    RegisterHover(RegisterClass<TKAIpBox, TCustomMaskEdit>(kEditsPage))
        .Publish({"Anchors", "BiDiMode", "Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "Enabled", "Font",
                  "ImeMode", "ImeName", "ParentBiDiMode", "ParentCtl3D", "ParentFont", "ShowHint", "TabStop", "Visible",
                  "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown",
                  "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag"})
        .Publish(publishing::KeyEvents)
        .Property("AutoCtl3d", &TKAIpBox::AutoCtl3d, &TKAIpBox::SetAutoCtl3d, Default(false))
        .Property("AutoSelect", &TKAIpBox::AutoSelect, &TKAIpBox::SetAutoSelect, Default(true))
        .Property("AutoSize", &TKAIpBox::AutoSize, &TKAIpBox::SetAutoSize, Default(true))
        .Property("BorderStyle", &TKAIpBox::BorderStyle, &TKAIpBox::SetBorderStyle, Default(bsSingle))
        .Property("CharCase", &TKAIpBox::CharCase, &TKAIpBox::SetCharCase, Default(ecNormal))
        // The mask fixes the length; files store it all the same.
        .Property("MaxLength", &TKAIpBox::MaxLength, &TKAIpBox::SetMaxLength)
        .Property("ReadOnly", &TKAIpBox::ReadOnly, &TKAIpBox::SetReadOnly, Default(false))
        // An empty box reads as blanks and dots, which files store too.
        .Property("Text", &TKAIpBox::Text, &TKAIpBox::SetText)
        .Property("PopupMenu", &TKAIpBox::PopupMenu, &TKAIpBox::SetPopupMenu)
        .Property("OnChange", &TKAIpBox::OnChange, &TKAIpBox::SetOnChange)
        .Done() &&
    RegisterClass<TKAFloatEdit, TKAEdit>(kEditsPage)
        .Property("Value", &TKAFloatEdit::Value, &TKAFloatEdit::SetValue, Default(Extended(0)))
        .Property("Text", &TKAFloatEdit::PublishedText, [](TKAFloatEdit&, const String&) { RaiseReadOnlyProperty(); },
                  Stored(false))
        .Done();

}  // namespace
