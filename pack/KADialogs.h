// Unit KADialogs: the directory dialog component and the calculator dialog component.
#pragma once
#include "core/TypInfo.h"
#include "ui/Dialogs.h"

// Shows the classic directory dialog or the shell's folder browser and keeps the chosen directory.
class TKASelectDirectory : public TComponent {
public:
    explicit TKASelectDirectory(TComponent* AOwner) : TComponent(AOwner) {}

    // True when the user chose a directory. A cancelled classic dialog leaves Directory at StartDir,
    // a cancelled browser leaves it empty.
    bool Execute();

    bool ClassicDialog() const { return FClassicDialog; }
    void SetClassicDialog(bool v) { FClassicDialog = v; }
    const String& StartDir() const { return FStartDir; }
    void SetStartDir(const String& dir) { FStartDir = dir; }
    TSelectDirOpts Options() const { return FOptions; }
    void SetOptions(TSelectDirOpts options) { FOptions = options; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int context) { FHelpContext = context; }
    const String& Title() const { return FTitle; }
    void SetTitle(const String& title) { FTitle = title; }
    const String& Directory() const { return FDirectory; }

protected:
    bool FClassicDialog = true;
    String FStartDir;
    TSelectDirOpts FOptions;
    int FHelpContext = 0;
    String FTitle;
    String FDirectory;
};

// Opens the calculator window modally on Value and takes the number it shows when closed.
class TKACalculator : public TComponent {
public:
    explicit TKACalculator(TComponent* AOwner) : TComponent(AOwner) {}

    // The window is freed however it closes; a display that holds no number raises EConvertError and
    // leaves Value as it was.
    void Execute();

    Extended Value() const { return FValue; }
    void SetValue(Extended value) { FValue = value; }
    // Stored with the form; the window keeps its own caption.
    const String& Title() const { return FTitle; }
    void SetTitle(const String& title) { FTitle = title; }

protected:
    Extended FValue = 0;
    String FTitle = "Calculator";
};

// Form files cannot write what a class only lets be read.
[[noreturn]] void RaiseReadOnlyProperty();
