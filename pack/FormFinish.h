// FormFinish: the finishing page window with its five check boxes.
#pragma once
#include "KAInstall.h"

// The finishing page window with its five check boxes.
class TFormEnd : public TKAPageForm {
public:
    explicit TFormEnd(TComponent* AOwner) : TKAPageForm(AOwner) {}

    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TCheckBox* CheckBox4 = nullptr;
    TCheckBox* CheckBox5 = nullptr;
};
