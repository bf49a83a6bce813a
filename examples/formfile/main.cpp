// A window read from its form file: the components are made from MainForm.dfm, land in the fields of
// the same names, and their events call the methods the file names.
#include "KAStandard.h"

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {}

    TKALabel* CountLabel = nullptr;
    TKAButton* CountButton = nullptr;
    TKAButton* ResetButton = nullptr;

    void CountButtonClick(TObject*) {
        ++count_;
        CountLabel->SetCaption("Counted " + IntToStr(count_) + (count_ == 1 ? " time" : " times"));
    }
    void ResetButtonClick(TObject*) {
        count_ = 0;
        CountLabel->SetCaption("Not counted yet");
    }

private:
    int count_ = 0;
};

// What the form file may name: the fields it fills and the handlers it wires.
const bool registeredmain = RegisterClass<TMainForm, TForm>()
                            .Field("CountLabel", &TMainForm::CountLabel)
                            .Field("CountButton", &TMainForm::CountButton)
                            .Field("ResetButton", &TMainForm::ResetButton)
                            .Method("CountButtonClick", &TMainForm::CountButtonClick)
                            .Method("ResetButtonClick", &TMainForm::ResetButtonClick)
                            .Done();

int main(int argc, char** argv) {
    if (auto status = Application->ParseCommandLine(argc, argv)) return *status;  // --help, a wrong option
    Application->Initialize();
    TMainForm* form;
    Application->CreateForm(form);  // reads the form file embedded as "TMAINFORM"
    Application->Run();
}
