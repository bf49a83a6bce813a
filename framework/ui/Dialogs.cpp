// Message boxes and the standard dialogs.
#include "ui/Dialogs.h"

#include <cstdio>
#include "ui/Backend.h"

int ShowMessageBox(const String& text, const String& caption, unsigned flags) {
    // Until the message form exists, report on the standard error stream and take the first button.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    unsigned buttons = flags & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : buttons == MB_ABORTRETRYIGNORE ? IDABORT : buttons == MB_RETRYCANCEL ? IDRETRY : IDOK;
}

void ShowMessage(const String& text) { ShowMessageBox(text, Application->Title(), MB_OK); }

void MessageBeep(unsigned) { Backend()->Beep(); }
