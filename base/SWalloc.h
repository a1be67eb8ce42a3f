// The foundation heap: memory that crosses a library boundary is taken and given back here,
// so a block allocated in one module is never freed by another module's C runtime.
#pragma once
#include <cstddef>
#include "base/GroveBase.h"

GROVEBASE_API void* SWalloc(size_t size);
GROVEBASE_API void SWfree(void* p);
