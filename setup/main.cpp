// setup: the installer of the pack, a splash window and a wizard; or, with --unattended, the same
// installation without windows.
#include <cstdio>
#include "SetupLog.h"
#include "Unattended.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char** argv) {
    try {
        std::vector<String> args(argv, argv + argc);
        bool help = false;
        for (const String& a : args) help = help || a == "--help" || a == "-h";
        TUnattendedOptions options = TakeUnattendedOptions(args);
        if (options.Enabled) args.push_back("--headless");
        std::vector<char*> rest;
        for (String& a : args) rest.push_back(a.data());
        if (!Application->ParseCommandLine(int(rest.size()), rest.data())) {
            if (help) std::printf("%s", UnattendedUsage);
            return help ? 0 : 2;
        }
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
