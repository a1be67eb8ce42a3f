// The process-wide language flag: every text, dialog and menu of the program is picked by it.
#pragma once
#include <windows.h>

// True for the English user interface, false for Japanese. English until set.
bool FxIsEnglish();
void FxSetEnglish(bool english);
// Japanese only for the Japanese UI language 0x0411; every other language gets English.
bool FxLanguageIsEnglish(LANGID uiLanguage);
// The text of the current language.
inline const char* FxText(const char* japanese, const char* english)
{
    return FxIsEnglish() ? english : japanese;
}
// The resource of the current language.
inline int FxRes(int japanese, int english)
{
    return FxIsEnglish() ? english : japanese;
}
