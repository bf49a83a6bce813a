// FormType: the installation type page window.
#pragma once
#include "KAInstall.h"

class TFormTyp : public TKAPageForm {
public:
    explicit TFormTyp(TComponent* AOwner) : TKAPageForm(AOwner) {}

    TRadioGroup* RadioGroup1 = nullptr;
};
