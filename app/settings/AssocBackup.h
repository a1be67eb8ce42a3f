// AssocBackup: saves a foreign association to .reg files before it is overwritten and puts it
// back when the program's association is removed, through the registry console tool.
#pragma once
#include "app/settings/AssocPrompter.h"
#include "app/settings/RegToolRunner.h"
#include "base/CString.h"

// Files per extension in <data folder>\Backup\: <ext>.0.reg (the extension key, the marker of a
// backup), <ext>.1.reg (the previous class key) and <ext>.2.reg (the user's Explorer choice).
class AssocBackup
{
public:
    enum class Restore { NoBackup, Restored, Failed };

    // `dataFolder` ends with a backslash (the program's per-user data folder).
    AssocBackup(const CString& dataFolder, RegToolRunner& runner, AssocPrompter& prompter, bool japanese);

    // Exports the current state; on failure reports it, removes the partial .0/.1 files and
    // returns false, and the caller must not change the registry.
    bool BackupExt(const CString& ext, const CString& previousClass, bool hasExplorerChoice);
    // Imports a backup if there is one and reports the result; the files stay after a failure.
    Restore RestoreExt(const CString& ext);
    // True when <ext>.0.reg, the marker of a backup, is there to be restored.
    bool HasBackup(const CString& ext) const;
    // True only when the tool started and ended with exit code 0.
    bool RunRegTool(const CString& parameters);

    CString BackupFolder() const;
    CString BackupFile(const CString& ext, int part) const;

private:
    bool Export(const char* keyName, const CString& path);

    CString m_dataFolder;
    RegToolRunner& m_runner;
    AssocPrompter& m_prompter;
    bool m_japanese;
};
