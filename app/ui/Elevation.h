// Whether the process runs with an elevated token, and the restart that asks for one.
#pragma once
#include <windows.h>

class Elevation
{
public:
    virtual ~Elevation() = default;
    // True when the token reports elevation (also when it cannot be asked: then nothing is gained
    // by a restart that would loop).
    virtual bool IsElevated();
    // Starts the program's own executable with the "runas" verb; the result does not matter.
    virtual void RestartElevated();
};
