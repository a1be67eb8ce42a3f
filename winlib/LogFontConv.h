// Internal to the window library: SWFont to and from the system's LOGFONTA.
#pragma once
#include <windows.h>
#include "winlib/SWFont.h"

// The height is made positive.
void GroveSWFontFromLogFont(LOGFONTA const& lf, SWFont* font);
void GroveLogFontFromSWFont(SWFont const& font, LOGFONTA* lf);
