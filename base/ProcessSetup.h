// Once-per-process set-up of the C runtime and common controls that the whole system relies on.
#pragma once
#include "base/GroveBase.h"

// Locale "japanese" (code page 932) for every category, malloc and new failures routed to the
// out-of-memory handler, common controls (bar, hot-key, extended combo box, rebar) and unbuffered
// standard output. Calls nest: only the first one sets up and only the matching last teardown
// puts the previous out-of-memory handler and allocation mode back.
GROVEBASE_API void GroveProcessSetup();
GROVEBASE_API void GroveProcessTeardown();
