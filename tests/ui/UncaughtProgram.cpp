// A program whose timer handler throws once. With --run-for the default handler reports the exception
// and the program runs on to its end; without, a headless loop with nothing left to wait for throws out
// of Run, through main, which catches nothing.
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"

int main(int argc, char** argv) {
    if (auto status = Application->ParseCommandLine(argc, argv)) return *status;  // --help, a wrong option
    Application->Initialize();
    TForm* form;
    Application->CreateForm(form);
    auto* timer = new TTimer(form);
    timer->SetInterval(10);
    timer->SetOnTimer([timer](TObject*) {
        timer->SetEnabled(false);
        throw EConvertError("'x1' is not a valid integer value");
    });
    Application->Run();
}
