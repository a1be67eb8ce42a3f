// Internal to the window library: the load and unload steps of its process-wide state.
#pragma once

void GroveDestroyFingerCursor();
