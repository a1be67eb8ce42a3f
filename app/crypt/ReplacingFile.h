// Writes a file by way of a temporary sibling that replaces the target only once it is complete:
// the container toolkit's name for the foundation's safe writer.
#pragma once
#include "base/SafeFileWriter.h"

// Open() creates the temporary file (false also for an existing target that is a folder, read-only
// or not writable); Commit() flushes it to disk and moves it over the target. An object destroyed
// without a successful Commit() removes its temporary file and leaves the target as it was.
typedef CSafeFileWriter ReplacingFile;
