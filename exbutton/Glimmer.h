// Export switch of the button library.
#pragma once

#if defined(GLIMMER_BUILD)
#define GLIMMER_API __declspec(dllexport)
#else
#define GLIMMER_API __declspec(dllimport)
#endif
