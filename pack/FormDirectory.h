// FormDirectory: the destination folder page window.
#pragma once
#include "KAEdits.h"
#include "KAInstall.h"

// The destination folder page window.
class TFormDir : public TKAPageForm {
public:
    explicit TFormDir(TComponent* AOwner) : TKAPageForm(AOwner) {}

    TStaticText* StaticText2 = nullptr;
    TStaticText* StaticText3 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TKADirectoryBox* KADirectoryBox1 = nullptr;
};
