// Export switch of the foundation library: one DLL for the program and the class libraries,
// a static copy (GROVEBASE_STATIC) for the packer.
#pragma once

#if defined(GROVEBASE_STATIC)
#define GROVEBASE_API
#elif defined(GROVEBASE_BUILD)
#define GROVEBASE_API __declspec(dllexport)
#else
#define GROVEBASE_API __declspec(dllimport)
#endif
