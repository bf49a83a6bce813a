// Where the setup's messages go: message boxes in the wizard; standard output (and a log file) when it
// runs unattended, so a script can read what happened.
#pragma once
#include "core/Types.h"

// Starts writing messages as lines instead of showing them; logFile "" writes to standard output only.
// False when the log file cannot be opened.
bool StartUnattendedLog(const String& logFile);
void StopUnattendedLog();
bool Unattended();
// A message the user must see: a message box, or an "ERROR: " line in unattended mode. Counted, so an
// unattended run knows that something failed.
void SetupError(const String& text);
// A message that is no failure (the manual-compile note): a message box, or a plain line.
void SetupNote(const String& text);
// Progress: a line in unattended mode, nothing in the wizard (its pages show it).
void SetupProgress(const String& text);
int SetupErrorCount();
