// Unit1.
#include "Unit1.h"
#include "SetupLog.h"
#include "Unit2.h"
#include "platform/Registry.h"

// Set to the splash form object.
TForm1* Form1 = nullptr;

namespace {

const char* const UpdateSite = "https://updates.example.com/ide";

}  // namespace

// Returns the first failure found, in this order: a damaged hive, then a missing IDE user key
// under HKEY_CURRENT_USER, then each update flag under HKEY_LOCAL_MACHINE.
String PrerequisiteError() {
    // A hive that does not read whole may well hold the IDE: saying it is missing would be wrong, and
    // nothing could be registered in it anyway.
    if (String damage = RegHiveDamage(); !damage.empty())
        return "ERROR : The registry cannot be read whole (" + damage + "), so nothing was installed; kaprefix "
               "repair rebuilds a damaged hive from what reads of it";
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // Opened with create set to true; only whether its "4.0" subkey exists is tested.
    reg.OpenKey("Software\\Borland\\Delphi", true);
    if (!reg.KeyExists("4.0"))
        return "ERROR : Delphi 4.0 is not installed on your system\n\rThis package has been compiled for delphi 4.0 "
               "only,\n\r so you won't be able to use it.";
    reg.CloseKey();
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.OpenKey("Software\\Borland\\Delphi\\4.0", true);
    // An update counts as installed only when its value exists and reads exactly "TRUE"; "true",
    // or no value at all, fails.
    auto installed = [&](const char* name) { return reg.ValueExists(name) && reg.ReadString(name) == "TRUE"; };
    // Update #1 is tested first, so a system missing both updates gets the message that asks for
    // both.
    if (!installed("Update #1 Installed"))
        return String("ERROR : This package need the update pack #1 and #2 for delphi before to install (you can "
                      "download it freely from ") + UpdateSite + ").";
    if (!installed("Update #2 Installed"))
        return String("ERROR : This package need the update pack #2 for delphi before to install (you can download "
                      "it freely from ") + UpdateSite + ").";
    return "";
}

// In the wizard, a failed check shows its message and ends the program before the splash window is
// used.
void TForm1::FormCreate(TObject*) {
    String error = PrerequisiteError();
    if (error.empty()) return;
    SetupError(error);
    Application->Terminate();
}

// Stops the scrolling text and hides the splash window. It then shows the maximized wizard host at
// its welcome page.
void TForm1::KAButton1Click(TObject*) {
    KAScrollText1->SetActive(false);
    Form2->KAInstaller1->SetMaximized(true);
    Hide();
    Form2->Show();
    Form2->KAWelcome1->Execute();
    Form2->KAAppearingLabel1->Appear();
}

void TForm1::KAButton2Click(TObject*) { Application->Terminate(); }

namespace {
// Registers the fields and handlers by name so the form loader can connect them. Being a const
// initializer, the chain runs during static initialization.
const bool registeredUnit1 = RegisterClass<TForm1, TForm>()
                            .Field("KAButton1", &TForm1::KAButton1)
                            .Field("KAButton2", &TForm1::KAButton2)
                            .Field("KAScrollText1", &TForm1::KAScrollText1)
                            .Method("FormCreate", &TForm1::FormCreate)
                            .Method("KAButton1Click", &TForm1::KAButton1Click)
                            .Method("KAButton2Click", &TForm1::KAButton2Click)
                            .Done();
}
