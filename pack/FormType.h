// FormType: the installation type page window.
#pragma once
#include "KAInstall.h"

// The installation type page window.
class TFormTyp : public TKAPageForm {
public:
    explicit TFormTyp(TComponent* AOwner) : TKAPageForm(AOwner) {}

    TRadioGroup* RadioGroup1 = nullptr;
};
