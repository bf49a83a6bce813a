// FormAgreement: the licence agreement page window; it has no picture.
#pragma once
#include "KAInstall.h"

// The licence agreement page window.
class TFormAgreem : public TKAPageForm {
public:
    explicit TFormAgreem(TComponent* AOwner) : TKAPageForm(AOwner) {}

    TMemo* Memo1 = nullptr;
};
