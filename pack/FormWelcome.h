// FormWelcome: the welcome page window.
#pragma once
#include "KAInstall.h"

// The welcome page window.
class TFormW : public TKAPageForm {
public:
    explicit TFormW(TComponent* AOwner) : TKAPageForm(AOwner) {}

    TStaticText* StaticText2 = nullptr;
    TStaticText* StaticText3 = nullptr;
};
