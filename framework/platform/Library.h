// Libraries loaded at run time: LoadLibraryA, GetProcAddress, FreeLibrary, GetModuleFileNameA.
#pragma once
#include "platform/WinBase.h"

// No arguments and no result: GCC lets it be cast to any function type without a warning.
using FARPROC = void (*)();

// A name with a folder is a path (Windows or host). A bare name is looked for, without regard to case,
// in the program's folder, then the system folder and the Windows folder, then on the host's library path.
HMODULE LoadLibraryA(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
// The Windows path of the program (module nullptr) or of a loaded library. The name is cut to fit; a cut
// name returns size and sets ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
// The host folder of the running program.
String ProgramFolder();
