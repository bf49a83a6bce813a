// The setup without windows: the choices the wizard's pages would ask for come from the command line.
#pragma once
#include <vector>
#include "core/Types.h"

struct TUnattendedOptions {
    bool Enabled = false;
    String Directory = "c:\\Program Files\\KA Pack";
    String Group = "KAPack";
    int InstallType = 0;  // 0 client/server, 1 standard, 2 professional
    bool Components[6] = {true, true, true, true, true, true};
    bool Icons = true, RegisterPackage = true, RegisterHelp = true;
    String LogFile;
};

// Takes the setup's own options out of args (argv[0] first), leaving the common program options.
// Raises EConvertError with a message for a bad value.
TUnattendedOptions TakeUnattendedOptions(std::vector<String>& args);
extern const char* const UnattendedUsage;

class TForm2;
// Runs the installation on form with the given choices; answers the program's exit status: 0 when
// everything succeeded, 1 when anything failed, 2 when a choice was refused before anything was written.
int RunUnattended(TForm2* form, const TUnattendedOptions& options);
