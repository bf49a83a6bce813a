// A window read from its form file: the components are made from MainForm.dfm, land in the fields of
// the same names, and their events call the methods the file names.
#include "KAStandard.h"

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {}

    TKALabel* CountLabel = nullptr;
    TKAButton* CountButton = nullptr;
    TKAButton* ResetButton = nullptr;

    void FormCreate(TObject*) { Show(0); }
    void CountButtonClick(TObject*) { Show(count_ + 1); }
    void ResetButtonClick(TObject*) { Show(0); }

private:
    void Show(int count) {
        count_ = count;
        CountLabel->SetCaption("Counted " + IntToStr(count) + " times");
    }

    int count_ = 0;
};

// What the form file may name: the fields it fills and the handlers it wires.
const bool registered = RegisterClass<TMainForm, TForm>()
                            .Field("CountLabel", &TMainForm::CountLabel)
                            .Field("CountButton", &TMainForm::CountButton)
                            .Field("ResetButton", &TMainForm::ResetButton)
                            .Method("FormCreate", &TMainForm::FormCreate)
                            .Method("CountButtonClick", &TMainForm::CountButtonClick)
                            .Method("ResetButtonClick", &TMainForm::ResetButtonClick)
                            .Done();

int main(int argc, char** argv) {
    if (!Application->ParseCommandLine(argc, argv)) return 0;
    Application->Initialize();
    TMainForm* form;
    Application->CreateForm(form);  // reads the form file embedded as "TMAINFORM"
    Application->Run();
}
