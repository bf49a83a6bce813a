#include "SetupLog.h"
#include <cstdio>
#include "platform/CommandLine.h"
#include "ui/Dialogs.h"

namespace {

bool unattended = false;
FILE* logFile = nullptr;
int errors = 0;

void Line(const String& text) {
    // A message box text may hold LF CR pairs; a log keeps one line per message.
    String flat;
    for (char c : text) flat += (c == '\n' || c == '\r') ? ' ' : c;
    std::printf("%s\n", flat.c_str());
    std::fflush(stdout);
    if (logFile) {
        std::fprintf(logFile, "%s\n", flat.c_str());
        std::fflush(logFile);
    }
}

}  // namespace

bool StartUnattendedLog(const String& file) {
    unattended = true;
    errors = 0;
    if (!file.empty()) {
        logFile = std::fopen(file.c_str(), "w");
        if (!logFile) return false;
    }
    return true;
}

void StopUnattendedLog() {
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    unattended = false;
}

bool Unattended() { return unattended; }

void SetupError(const String& text) {
    ++errors;
    // The message box texts carry their own "ERROR :" and line breaks; the log gives one clean line.
    if (unattended) {
        String line = OneLine(text);
        if (line.rfind("ERROR :", 0) == 0) line = TrimLeft(line.substr(7));
        Line("ERROR: " + line);
    }
    else ShowMessage(text);
}

void SetupNote(const String& text) {
    if (unattended) Line(text);
    else ShowMessage(text);
}

void SetupProgress(const String& text) {
    if (unattended) Line(text);
}

int SetupErrorCount() { return errors; }
