// Unit1: the window of the demonstration program, one page per group of the pack's components.
#pragma once
#include "KAAdditional.h"
#include "KAInstall.h"
#include "KALabels.h"
#include "KAStandard.h"
#include "ui/ComCtrls.h"
#include "ui/Forms.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner) : TForm(AOwner) {}

    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TLabel* Label1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TKALabel* KALabel1 = nullptr;
    TKAEdit* KAEdit1 = nullptr;
    TKAButton* KAButton1 = nullptr;
    TKACheckBox* KACheckBox1 = nullptr;
    TKARadioButton* KARadioButton1 = nullptr;
    TKAListbox* KAListbox1 = nullptr;
    TKAScrollBar* KAScrollBar1 = nullptr;
    TKACombobox* KACombobox1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TLabel* Label2 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TKASplitter* KASplitter1 = nullptr;
    TKASpeedButton* KASpeedButton1 = nullptr;
    TKABitBtn* KABitBtn1 = nullptr;
    TKAStaticText* KAStaticText1 = nullptr;
    TTabSheet* TabSheet4 = nullptr;
    TKAGradient* KAGradient1 = nullptr;
    TTabSheet* TabSheet5 = nullptr;
    TKAWinampLabel* KAWinampLabel1 = nullptr;
};

extern TForm1* Form1;
