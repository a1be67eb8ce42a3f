// The association engine's user messages in Japanese and English.
#pragma once
#include "base/CString.h"

enum class AssocText {
    AskOverwrite,  // %s = extension
    RegistryAccess,
    TemplateCopyFailed,
    BackupFailed,
    Restored,          // %s = extension
    RestoreFailed,     // %s = extension
    BadExtension,      // %s = extension
    ProgramExtension,  // %s = extension
    AskRemoveForeign,  // %s = extension
};

// The text in the chosen language, with "%s" replaced by `arg` where the text has one.
CString AssocMessage(AssocText id, bool japanese, const char* arg = "");
