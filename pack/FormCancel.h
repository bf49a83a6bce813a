// FormCancel: the modal dialog that asks whether to leave the setup.
#pragma once
#include "KAStandard.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

// The dialog that asks whether to leave the setup.
class TFormCanc : public TForm {
public:
    explicit TFormCanc(TComponent* AOwner) : TForm(AOwner) {}

    TStaticText* StaticText1 = nullptr;
    TStaticText* StaticText2 = nullptr;
    TStaticText* StaticText3 = nullptr;
    TKAButton* KAButton1 = nullptr;  // Exit
    TKAButton* KAButton2 = nullptr;  // Resume

    // Exit: closes and leaves Tag as it is (0), which the caller reads as "leave".
    void KAButton1Click(TObject* Sender);
    // Resume: Tag 1, then closes.
    void KAButton2Click(TObject* Sender);
};
