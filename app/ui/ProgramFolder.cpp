#include "app/ui/ProgramFolder.h"

CString FxProgramFolder()
{
    CString folder;
    folder.SetModuleDir();
    if (folder.GetLength() && folder[folder.GetLength() - 1] != '\\') folder += "\\";
    return folder;
}
