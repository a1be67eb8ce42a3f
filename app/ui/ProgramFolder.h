// The folder of the running program's executable, with a trailing backslash: where the packer
// and the trace tool are looked for.
#pragma once
#include "base/CString.h"

CString FxProgramFolder();
