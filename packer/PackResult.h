// Exit codes of the packer: the process exit code and the quit code of its message loop.
#pragma once

enum PackResult : int {
    kPackOk = 0,
    // pack: the settings file was written, but at least one file could not be packed.
    kPackIncomplete = 1,
    // A file or folder could not be created, opened or read, or the settings file is damaged.
    kPackFailed = -1,
    kPackTagMismatch = -2,
    kPackUsage = -3,
};
