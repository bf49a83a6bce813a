// The pack's components on one window built in code: a gradient banner with a skin-font label, a label
// with the hover look, a folder box, a number box with its calculator, and the calculator dialog.
#include "KADialogs.h"
#include "KAEdits.h"
#include "KAInstall.h"
#include "KALabels.h"
#include "KAStandard.h"

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {
        SetCaption("Components");
        SetClientWidth(320);
        SetClientHeight(200);

        auto* banner = Place(new TKAGradient(this), 0, 0, 320, 48);
        banner->SetStartColor(clNavy);
        banner->SetEndColor(clAqua);
        auto* title = Place(new TKAWinampLabel(this), 12, 15, 160, 18);
        title->SetText("KA PACK");

        auto* hint = Place(new TKALabel(this), 12, 60, 296, 16);
        hint->SetCaption("Move the mouse over this label.");
        Folder = Place(new TKADirectoryBox(this), 12, 86, 296, 21);
        Folder->SetDirectory("C:\\Program Files");
        Number = Place(new TKACalculatorBox(this), 12, 118, 140, 21);
        Number->SetValue(42);

        Calculator = new TKACalculator(this);
        auto* calc = Place(new TKAButton(this), 12, 158, 140, 25);
        calc->SetCaption("&Calculator...");
        calc->SetOnClick([this](TObject*) {
            Calculator->SetValue(Number->Value());
            Calculator->Execute();
            Number->SetValue(Calculator->Value());
        });
    }

private:
    // Puts a new control on the form at (left, top) with that size.
    template <class T>
    T* Place(T* control, int left, int top, int width, int height) {
        control->SetParent(this);
        control->SetBounds(left, top, width, height);
        return control;
    }

    TKADirectoryBox* Folder;
    TKACalculatorBox* Number;
    TKACalculator* Calculator;
};

int main(int argc, char** argv) {
    if (auto status = Application->ParseCommandLine(argc, argv)) return *status;  // --help, a wrong option
    Application->Initialize();
    TMainForm* form;
    Application->CreateForm(form);
    Application->Run();
}
