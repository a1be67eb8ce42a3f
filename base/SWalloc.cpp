/*
 * Both calls use this module's C runtime heap, malloc and free.
 */
#include "base/SWalloc.h"
#include <cstdlib>

void* SWalloc(size_t size)
{
    return std::malloc(size);
}

void SWfree(void* p)
{
    std::free(p);
}
