// Names of the exception codes the crash report knows, and the report line itself.
#pragma once
#include <windows.h>

// The name of a known exception code, or null.
const char* FxExceptionName(DWORD code);
// How many codes the table knows.
int FxExceptionNameCount();

enum { kCrashTextSize = 128 };
// "ExceptionAddress : %08X, ExceptionCode : %s(%08X)" into a kCrashTextSize buffer.
void FxFormatCrashText(char* out, const void* address, DWORD code, const char* name);
