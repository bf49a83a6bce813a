// A window built in code: a name is typed, the button greets it.
#include "KAStandard.h"

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {
        SetCaption("Hello");
        SetClientWidth(260);
        SetClientHeight(100);
        NameEdit = Place(new TKAEdit(this), 12, 12, 150, 21);
        NameEdit->SetText("world");
        auto* greet = Place(new TKAButton(this), 172, 10, 75, 25);
        greet->SetCaption("&Greet");
        greet->SetOnClick([this](TObject*) { Greeting->SetCaption("Hello, " + NameEdit->Text() + "!"); });
        Greeting = Place(new TKALabel(this), 12, 56, 236, 20);
        Greeting->SetCaption("Type a name and press Greet.");
    }

private:
    // Puts a new control on the form at (left, top) with that size.
    template <class T>
    T* Place(T* control, int left, int top, int width, int height) {
        control->SetParent(this);
        control->SetBounds(left, top, width, height);
        return control;
    }

    TKAEdit* NameEdit;
    TKALabel* Greeting;
};

int main(int argc, char** argv) {
    if (!Application->ParseCommandLine(argc, argv)) return 0;
    Application->Initialize();
    TMainForm* form;
    Application->CreateForm(form);
    Application->Run();
}
