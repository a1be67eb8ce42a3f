// The STML text of the About box, apart from the dialog so it can be drawn and measured alone.
#pragma once
#include <vector>
#include "base/CString.h"

// Where the About box's site link leads.
extern const char* const kAboutSiteUrl;

// The pieces appended to the view in order (each is plain text: formatting already done).
// `version` is the program's file version as "%d.%d.%d".
std::vector<CString> AboutTextPieces(int japanese, const CString& version);
