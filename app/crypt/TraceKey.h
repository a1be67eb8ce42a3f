// The key shared by the program and the trace tool: kept only in its encoded form.
#pragma once
#include "base/CString.h"

// DecodeKey form of the trace key (43 ASCII characters for its 21).
extern const char kTraceKeyEncoded[];

// The trace key, decoded from kTraceKeyEncoded.
CString GetTraceKey();
