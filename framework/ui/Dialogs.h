// Message boxes and the standard dialogs.
#pragma once
#include <functional>
#include "ui/Forms.h"

// Which button of a message box Enter presses.
inline constexpr unsigned MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;

// Shows a modal message box with the text, the icon and the buttons flags ask for; answers the IDxxx of
// the button pressed. Enter presses the default button; Escape and the close box answer IDCANCEL when
// there is a Cancel button (IDOK for a lone OK) and do nothing otherwise.
int ShowMessageBox(const String& text, const String& caption, unsigned flags);
void ShowMessage(const String& text);
void MessageBeep(unsigned type);

// The file, colour and directory dialogs.
#include "ui/FileDialogs.h"
