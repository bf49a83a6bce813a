// Unit1: the window of the demonstration program, one page per group of the pack's components.
#pragma once
#include "KAAdditional.h"
#include "KAControls.h"
#include "KAEdits.h"
#include "KAForms.h"
#include "KAInstall.h"
#include "KALabels.h"
#include "KAMultimedia.h"
#include "KAStandard.h"
#include "ui/ComCtrls.h"
#include "ui/Forms.h"

// Every control is reached through a public pointer member. Each pointer is nullptr until
// something fills it, so code that follows one must run after that point, not in the constructor.
class TForm1 : public TForm {
public:
    // Only the owner is handed on to TForm; no member is set here, so every pointer below is still
    // nullptr when the constructor returns.
    explicit TForm1(TComponent* AOwner) : TForm(AOwner) {}

    // Each visit of the labels page slides the appearing label in again.
    void TabSheet5Enter(TObject* Sender);

    // Members are declared page by page: each TTabSheet pointer is followed by the controls
    // declared up to the next sheet.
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
    // TabSheet3 and its controls have members here, but the registration in Unit1.cpp names none
    // of them.
    TTabSheet* TabSheet3 = nullptr;
    TKAStartMenuBtn* KAStartMenuBtn1 = nullptr;
    TKARecentMenuBtn* KARecentMenuBtn1 = nullptr;
    TKAControlPanel* KAControlPanel1 = nullptr;
    TKAClock* KAClock1 = nullptr;
    TKAGammaPanel* KAGammaPanel1 = nullptr;
    TKASlider* KASlider1 = nullptr;
    TKAGradientCaption* KAGradientCaption1 = nullptr;
    TKAZoom* KAZoom1 = nullptr;
    TTabSheet* TabSheet4 = nullptr;
    TKAGradient* KAGradient1 = nullptr;
    TTabSheet* TabSheet5 = nullptr;
    TKAScrollingLabel* KAScrollingLabel1 = nullptr;
    TKABlinkingLabel* KABlinkingLabel1 = nullptr;
    TKAHotLink* KAHotLink1 = nullptr;
    TKAMailTo* KAMailTo1 = nullptr;
    TKAReversedLabel* KAReversedLabel1 = nullptr;
    TKAWinampLabel* KAWinampLabel1 = nullptr;
    TKABouncingLabel* KABouncingLabel1 = nullptr;
    TKAAppearingLabel* KAAppearingLabel1 = nullptr;
    // TabSheet6 and TabSheet7, with their controls and the two flash members, are also left out of
    // the registered fields.
    TTabSheet* TabSheet6 = nullptr;
    TKAStarfield* KAStarfield1 = nullptr;
    TKACreatedWith* KACreatedWith1 = nullptr;
    TKAImageRotate* KAImageRotate1 = nullptr;
    TTabSheet* TabSheet7 = nullptr;
    TKAFilenameBox* KAFilenameBox1 = nullptr;
    TKADirectoryBox* KADirectoryBox1 = nullptr;
    TKAImageBox* KAImageBox1 = nullptr;
    TKAButtonBox* KAButtonBox1 = nullptr;
    TKAIpBox* KAIpBox1 = nullptr;
    TKAFloatEdit* KAFloatEdit1 = nullptr;
    TKACalculatorBox* KACalculatorBox1 = nullptr;
    TKAAnimtitle* KAAnimtitle1 = nullptr;
    TKAFlashForm* KAFlashForm1 = nullptr;
    TKAFlashApplication* KAFlashApplication1 = nullptr;
};

// Defined in Unit1.cpp, where it starts as nullptr.
extern TForm1* Form1;
