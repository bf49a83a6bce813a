// showcase: the demonstration program of the pack.
#include <cstdio>
#include "Unit1.h"

int main(int argc, char** argv) {
    try {
        // A returned status means the command line settled the run, so the program exits with it
        // before any window exists.
        if (auto status = Application->ParseCommandLine(argc, argv)) return *status;
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "showcase: %s\n", e.what());
        return 1;
    }
}
