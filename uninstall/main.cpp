// uninstall: the pack's uninstaller. With --unattended it goes through its window and page without
// waiting for a person: Next, then Finish, and ends with status 0 once the work is done.
#include <cstdio>
#include <cstring>
#include <vector>
#include "FormUninst.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    std::vector<char*> args;
    bool unattended = false;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--unattended") == 0) unattended = true;
        else args.push_back(argv[i]);
    }
    try {
        if (auto status = Application->ParseCommandLine(int(args.size()), args.data(),
                                                        "  --unattended        uninstall without asking, then end\n"))
            return *status;
        Application->Initialize();
        Application->SetTitle("Uninstall");
        Application->CreateForm(Form1);
        if (unattended) {
            Form1->KAButton1Click(Form1->KAButton1);
            Form1->KAUnInstaller1->FinishClick(Form1->KAUnInstaller1->PageForm()->KAButton2);
            if (!Application->ScreenshotFile().empty()) Application->SaveScreenshot(Application->ScreenshotFile());
            std::printf("uninstall: removed %d files and folders\n", Form1->Removed());
            return Form1->Problems().empty() ? 0 : 1;
        }
        Application->Run();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uninstall: %s\n", e.what());
        return 1;
    }
}
