// Unit1: the splash window. It checks that the IDE the pack serves is installed with both update packs,
// scrolls the welcome text, and hands over to the wizard host when Ok is pressed.
#pragma once
#include "KAControls.h"
#include "KAStandard.h"
#include "ui/Forms.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner) : TForm(AOwner) {}

    TKAButton* KAButton1 = nullptr;  // Ok
    TKAButton* KAButton2 = nullptr;  // Cancel
    TKAScrollText* KAScrollText1 = nullptr;

    void FormCreate(TObject* Sender);
    void KAButton1Click(TObject* Sender);
    void KAButton2Click(TObject* Sender);
};

extern TForm1* Form1;

// The prerequisite check: "" when the IDE and both update packs are there, else the one message to show.
// Creates HKEY_CURRENT_USER "Software\Borland\Delphi" and, once the IDE's user key is found,
// HKEY_LOCAL_MACHINE "Software\Borland\Delphi\4.0" when they are missing; reads nothing else.
String PrerequisiteError();
