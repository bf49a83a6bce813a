// setup: the installer of the pack, a splash window and a wizard; or, with --unattended, the same
// installation without windows.
#include <cstdio>
#include "SetupLog.h"
#include "platform/CommandLine.h"
#include "Unattended.h"
#include "Unit1.h"
#include "Unit2.h"

// Takes the unattended options out of the arguments, and when they enable an unattended run adds
// --headless before the application parses what is left. A usage error ends with the status
// ReportUsageError gives, and a status from ParseCommandLine ends the program before Initialize.
// The pointers in rest point into args' strings, so args must not change after they are taken. An
// unattended run needs its log (status 2 without it), creates only Form2 and returns
// RunUnattended's status. Any std::exception that escapes is printed and gives status 1.
int main(int argc, char** argv) {
    try {
        std::vector<String> args(argv, argv + argc);
        TUnattendedOptions options;
        try {
            options = TakeUnattendedOptions(args);
        } catch (const EUsageError& e) {
            return ReportUsageError("setup", e.Message());
        }
        if (options.Enabled) args.push_back("--headless");
        std::vector<char*> rest;
        for (String& a : args) rest.push_back(a.data());
        if (auto status = Application->ParseCommandLine(int(rest.size()), rest.data(), UnattendedUsage)) return *status;
        Application->Initialize();
        Application->SetTitle("VU Zidadovod");
        if (options.Enabled) {
            if (!StartUnattendedLog(options.LogFile)) {
                std::fprintf(stderr, "setup: cannot write the log %s\n", options.LogFile.c_str());
                return 2;
            }
            Application->CreateForm(Form2);
            int status = RunUnattended(Form2, options);
            StopUnattendedLog();
            return status;
        }
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->Run();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "setup: %s\n", e.what());
        return 1;
    }
}
