// A window built in code: a name is typed, the button greets it.
#include "KAStandard.h"

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {
        SetCaption("Hello");
        SetClientWidth(260);
        SetClientHeight(100);
        // Each control is owned by the form, which frees it, and shown on its parent, here the form too.
        NameEdit = new TKAEdit(this);
        NameEdit->SetParent(this);
        NameEdit->SetBounds(12, 12, 150, 21);
        NameEdit->SetText("world");
        auto* greet = new TKAButton(this);
        greet->SetParent(this);
        greet->SetBounds(172, 10, 75, 25);
        greet->SetCaption("&Greet");
        greet->SetOnClick([this](TObject*) { Greeting->SetCaption("Hello, " + NameEdit->Text() + "!"); });
        Greeting = new TKALabel(this);
        Greeting->SetParent(this);
        Greeting->SetBounds(12, 56, 236, 20);
        Greeting->SetCaption("Type a name and press Greet.");
    }

private:
    TKAEdit* NameEdit;
    TKALabel* Greeting;
};

int main(int argc, char** argv) {
    if (auto status = Application->ParseCommandLine(argc, argv)) return *status;  // --help, a wrong option
    Application->Initialize();
    TMainForm* form;
    Application->CreateForm(form);
    Application->Run();
}
