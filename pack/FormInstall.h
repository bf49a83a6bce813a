// FormInstall: the progress page window, with its gauges for the current file and the whole job.
#pragma once
#include "KAInstall.h"
#include "ui/Gauges.h"

// The progress page window, with gauges for the current file and the whole job.
class TFormInst : public TKAPageForm {
public:
    explicit TFormInst(TComponent* AOwner) : TKAPageForm(AOwner) {}

    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* filename = nullptr;
    TLabel* currentleft = nullptr;
    TLabel* totalleft = nullptr;
    TGauge* Gauge1 = nullptr;
    TGauge* Gauge2 = nullptr;
};
