// The language flag.
#include "app/ui/AppLanguage.h"

namespace {
bool g_english = true;
}

bool FxIsEnglish()
{
    return g_english;
}
void FxSetEnglish(bool english)
{
    g_english = english;
}
bool FxLanguageIsEnglish(LANGID uiLanguage)
{
    // The whole LANGID is compared, so only that exact value gives false.
    return uiLanguage != 0x0411;
}
