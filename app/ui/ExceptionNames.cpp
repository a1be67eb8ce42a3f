// The exception name table; built with the program's static objects, before WinMain.
#include "app/ui/ExceptionNames.h"

#include <cstdio>
#include <map>

namespace {

// Holds 23 codes, the count FxExceptionNameCount reports. A code outside the table gets no name,
// which makes the vectored handler ignore it.
const std::map<DWORD, const char*> kNames = {
    {0xC0000005, "ACCESS_VIOLATION"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLOAT_DENORMAL_OPERAND"},
    {0xC000008E, "FLOAT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLOAT_INEXACT_RESULT"},
    {0xC0000090, "FLOAT_INVALID_OPERATION"},
    {0xC0000091, "FLOAT_OVERFLOW"},
    {0xC0000092, "FLOAT_STACK_CHECK"},
    {0xC0000093, "FLOAT_UNDERFLOW"},
    {0xC0000094, "INTEGER_DIVIDE_BY_ZERO"},
    {0xC0000095, "INTEGER_OVERFLOW"},
    {0xC0000096, "PRIVILEGED_INSTRUCTION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC0000420, "ASSERTION_FAILURE"},
    {0xC0000409, "STACK_BUFFER_OVERRUN"},
    {0xC0000374, "HEAP_CORRUPTION"},
};

}  // namespace

const char* FxExceptionName(DWORD code)
{
    const auto it = kNames.find(code);
    // For an unknown code this returns null, and the formatter writes <unknown> in place of the
    // name.
    return it == kNames.end() ? nullptr : it->second;
}

int FxExceptionNameCount()
{
    return static_cast<int>(kNames.size());
}

void FxFormatCrashText(char* out, const void* address, DWORD code, const char* name)
{
    // The cast keeps the low 32 bits of the address. Code 0xC0000005 at 0x401000 gives
    // "ExceptionAddress : 00401000, ExceptionCode : ACCESS_VIOLATION(C0000005)"; snprintf cuts
    // anything longer to 127 characters.
    std::snprintf(out, kCrashTextSize, "ExceptionAddress : %08X, ExceptionCode : %s(%08X)",
                  static_cast<unsigned>(reinterpret_cast<UINT_PTR>(address)), name ? name : "<unknown>",
                  static_cast<unsigned>(code));
}
