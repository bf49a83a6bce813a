// Message boxes and the standard dialogs.
#pragma once
#include <functional>
#include "ui/Forms.h"

// Shows a modal message box with the buttons flags ask for; answers the IDxxx of the button pressed.
int ShowMessageBox(const String& text, const String& caption, unsigned flags);
void ShowMessage(const String& text);
void MessageBeep(unsigned type);
