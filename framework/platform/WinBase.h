// Kernel services: error codes and the last error, kernel handles and named mutexes.
#pragma once
#include "core/Types.h"
#include "core/WinDefs.h"

using LPCSTR = const char*;
using LPSTR = char*;
using BYTE = uint8_t;
using WORD = uint16_t;

inline constexpr DWORD ERROR_SUCCESS = 0, ERROR_FILE_NOT_FOUND = 2, ERROR_PATH_NOT_FOUND = 3,
                       ERROR_ACCESS_DENIED = 5, ERROR_INVALID_HANDLE = 6, ERROR_NOT_ENOUGH_MEMORY = 8,
                       ERROR_NO_MORE_FILES = 18, ERROR_WRITE_FAULT = 29, ERROR_FILE_EXISTS = 80,
                       ERROR_INVALID_PARAMETER = 87, ERROR_INSUFFICIENT_BUFFER = 122, ERROR_INVALID_NAME = 123,
                       ERROR_MOD_NOT_FOUND = 126, ERROR_PROC_NOT_FOUND = 127, ERROR_DIR_NOT_EMPTY = 145,
                       ERROR_ALREADY_EXISTS = 183, ERROR_MORE_DATA = 234, ERROR_NO_MORE_ITEMS = 259,
                       ERROR_DIRECTORY = 267, ERROR_NOT_OWNER = 288, ERROR_BADKEY = 1010, ERROR_CANTWRITE = 1013,
                       ERROR_KEY_DELETED = 1018;

// The error code of the calling thread's last failed call.
DWORD GetLastError();
void SetLastError(DWORD error);
// The Win32 error code nearest to a host errno value.
DWORD ErrorFromErrno(int error);
// Set the last error (given, or from errno) and return FALSE: the common ending of a failed call.
BOOL FailWith(DWORD error);
BOOL FailWithErrno();

// A named mutex is visible to every process using the same prefix; when the name exists already the
// handle opens it and GetLastError gives ERROR_ALREADY_EXISTS. A null name makes a private mutex.
HANDLE CreateMutexA(void* securityAttributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);
BOOL CloseHandle(HANDLE object);
