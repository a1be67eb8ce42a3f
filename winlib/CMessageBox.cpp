// Message boxes: every form formats into one 1024-unit buffer, cut at a whole character.
#include "winlib/CMessageBox.h"
#include "winlib/TextFormat.h"

namespace {

// Counts chars in the narrow buffer and UTF-16 units in the wide one; the terminator takes one of
// the 1024.
const int kBoxText = 1024;

// The caption and button style a box function passes to MessageBoxW; the four constants below are
// the only kinds.
struct BoxKind {
    const wchar_t* captionW;
    UINT style;
};

const BoxKind kError = {L"Error", MB_ICONWARNING | MB_OK};
const BoxKind kInfo = {L"Information", MB_ICONINFORMATION | MB_OK};
const BoxKind kWarning = {L"Warning", MB_ICONWARNING | MB_OK};
const BoxKind kConfirm = {L"Confirmation", MB_ICONQUESTION | MB_YESNO};

// The library's 8-bit text is Shift-JIS whatever the system's code page: shown through the
// UTF-16 box it reads right on every system, not only where the ANSI code page is 932.
int ShowV(HWND owner, const BoxKind& kind, const char* format, va_list args)
{
    // Starts empty so a null format shows an empty box instead of uninitialized bytes.
    char text[kBoxText] = "";
    if (format) GroveFormatWhole(text, kBoxText, format, args);
    // Starts empty so a failed conversion still leaves a terminated string.
    wchar_t wide[kBoxText] = L"";
    ::MultiByteToWideChar(932, 0, text, -1, wide, kBoxText);
    // Each Shift-JIS character takes one or two bytes and becomes at most one UTF-16 unit here, so
    // 1023 bytes plus the terminator fit in 1024 units. This write keeps the last unit a
    // terminator whatever the conversion left.
    wide[kBoxText - 1] = L'\0';
    // The pressed button's identifier (0 when the box could not be shown); only the yes/no boxes
    // use it.
    return ::MessageBoxW(owner, wide, kind.captionW, kind.style);
}

int ShowWV(HWND owner, const BoxKind& kind, const wchar_t* format, va_list args)
{
    wchar_t text[kBoxText];
    GroveFormatWV(text, kBoxText, format, args);
    return ::MessageBoxW(owner, text, kind.captionW, kind.style);
}

}  // namespace

// Each generated function gathers its arguments and drops the result, since these kinds have only
// an OK button.
#define GROVE_BOX(name, kind, show, type)                                                                              \
    void name(HWND owner, const type* format, ...)                                                                     \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        show(owner, kind, format, args);                                                                               \
        va_end(args);                                                                                                  \
    }

GROVE_BOX(CMessageEBox, kError, ShowV, char)
GROVE_BOX(CMessageIBox, kInfo, ShowV, char)
GROVE_BOX(CMessageWBox, kWarning, ShowV, char)
GROVE_BOX(CMessageEBoxW, kError, ShowWV, wchar_t)
GROVE_BOX(CMessageIBoxW, kInfo, ShowWV, wchar_t)
GROVE_BOX(CMessageWBoxW, kWarning, ShowWV, wchar_t)
#undef GROVE_BOX

int CMessageYNBox(HWND owner, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Any answer other than IDYES, including 0 from a box that never appeared, becomes 0.
    int answer = ShowV(owner, kConfirm, format, args);
    va_end(args);
    return answer == IDYES ? 1 : 0;
}

int CMessageYNBoxW(HWND owner, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int answer = ShowWV(owner, kConfirm, format, args);
    va_end(args);
    return answer == IDYES ? 1 : 0;
}

// Shows a fixed wide literal directly, with no buffer and no formatting.
void CMessageMemEBox(HWND owner)
{
    ::MessageBoxW(owner, L"メモリ不足です!\n正常に処理が行われていません", L"エラー", MB_ICONWARNING | MB_OK);
}
