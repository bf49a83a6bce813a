// Unit KADialogs.
#include "KADialogs.h"

#include <memory>
#include "FormCalculator.h"

// The write half of every published property that only lets be read, here Directory and
// TKAFloatEdit's Text, so a write through the property system raises EPropertyError.
void RaiseReadOnlyProperty() { throw EPropertyError("Property is read-only"); }

// ---- TKASelectDirectory ----------------------------------------------------------------------

bool TKASelectDirectory::Execute() {
    FDirectory = FStartDir;
    if (FClassicDialog) {
        // The classic dialog edits a copy, and FDirectory takes it only when the dialog returns
        // true.
        String chosen = FDirectory;
        if (!SelectDirectory(chosen, FOptions, FHelpContext)) return false;
        FDirectory = chosen;
        return true;
    }
    // The browser writes FDirectory itself; Options and HelpContext play no part in this branch,
    // and Title none in the other.
    return SelectDirectory(FTitle, FStartDir, FDirectory);
}

// ---- TKACalculator --------------------------------------------------------------------------

void TKACalculator::Execute() {
    // Owned by Application but held by unique_ptr, so the window is deleted however Execute
    // leaves, including by an exception from GetResult.
    std::unique_ptr<TFormCalc> window(NewForm<TFormCalc>(Application));
    window->SetResult(FValue);
    window->ShowModal();
    FValue = window->GetResult();
}

// ---- published properties --------------------------------------------------------------------

namespace {

const char* const kDialogsPage = "KA Dialogs";

// && runs in order and stops at the first false Done(), so a failed TKASelectDirectory
// registration leaves TKACalculator unregistered.
const bool registeredKADialogs =
    RegisterClass<TKASelectDirectory, TComponent>(kDialogsPage)
        .Property("ClassicDialog", &TKASelectDirectory::ClassicDialog, &TKASelectDirectory::SetClassicDialog, Default(true))
        .Property("StartDir", &TKASelectDirectory::StartDir, &TKASelectDirectory::SetStartDir, Default(String()))
        .Property("Options", &TKASelectDirectory::Options, &TKASelectDirectory::SetOptions, Default(TSelectDirOpts{}))
        .Property("HelpContext", &TKASelectDirectory::HelpContext, &TKASelectDirectory::SetHelpContext, Default(0))
        .Property("Title", &TKASelectDirectory::Title, &TKASelectDirectory::SetTitle, Default(String()))
        .Property("Directory", &TKASelectDirectory::Directory,
                  [](TKASelectDirectory&, const String&) { RaiseReadOnlyProperty(); }, Stored(false))
        .Done() &&
    RegisterClass<TKACalculator, TComponent>(kDialogsPage)
        .Property("Value", &TKACalculator::Value, &TKACalculator::SetValue, Default(Extended(0)))
        .Property("Title", &TKACalculator::Title, &TKACalculator::SetTitle)
        .Done();

}  // namespace
