// FormUninst: the uninstaller's page window, with the program, the folder and the file being deleted.
#pragma once
#include "KAInstall.h"

// The uninstaller's page window.
class TFormUnin : public TKAPageForm {
public:
    explicit TFormUnin(TComponent* AOwner) : TKAPageForm(AOwner) {}

    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* programname = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Path = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TLabel* Label3 = nullptr;
    TStaticText* currfile = nullptr;
};
