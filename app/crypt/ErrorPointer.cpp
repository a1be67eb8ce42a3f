// Recovers the error code from a buffer pointer returned by the container toolkit.
#include "app/crypt/ErrorPointer.h"

int GetErrorFromPointer(const void* p)
{
    const intptr_t v = reinterpret_cast<intptr_t>(p);
    return (v >= -16 && v <= -1) ? static_cast<int>(v) : 0;
}
