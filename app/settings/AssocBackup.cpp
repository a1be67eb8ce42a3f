// Backup and restore of foreign associations with the registry console tool.
#include "app/settings/AssocBackup.h"

#include <windows.h>
#include <shlobj.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings/AssocNames.h"
#include "app/settings/AssocTexts.h"
#include "base/UniqueHandle.h"
#include "winlib/CRegistory.h"

namespace {

// Directories do not count, so a folder carrying a backup file's name reads as no backup.
bool FileExists(const CString& path)
{
    const DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Existing is not enough: the file must also open for reading. The handle closes when UniqueHfile
// goes out of scope.
bool CanRead(const CString& path)
{
    if (!FileExists(path)) return false;
    const UniqueHfile h(
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return h.IsValid();
}

}  // namespace

AssocBackup::AssocBackup(const CString& dataFolder, RegToolRunner& runner, AssocPrompter& prompter, bool japanese)
    : m_dataFolder(dataFolder), m_runner(runner), m_prompter(prompter), m_japanese(japanese)
{}

// The data folder is expected to end with a backslash, since the name is appended directly.
CString AssocBackup::BackupFolder() const
{
    return m_dataFolder + "Backup\\";
}

// Part 0 holds the extension key, part 1 the previous class and part 2 the per-user choice. For
// example, ext "txt" and part 1 give the folder plus "txt.1.reg".
CString AssocBackup::BackupFile(const CString& ext, int part) const
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%d.reg", part);
    const CString folder = BackupFolder();
    const CString name = ext + suffix;
    // The literal-path prefix makes a device-like name an ordinary file for this program and the
    // registry tool alike; it needs a full path (drive or UNC).
    if (AssocNameIsDevice(name)) {
        // The short-circuit stops each check before reading past the terminator. "C:\d\Backup\"
        // becomes "\\?\C:\d\Backup\" plus the name, and "\\srv\share\..." becomes
        // "\\?\UNC\srv\share\...". Paths already starting with "\\?" or "\\." are left alone.
        if (folder[0] && folder[1] == ':' && folder[2] == '\\') return CString("\\\\?\\") + folder + name;
        if (folder[0] == '\\' && folder[1] == '\\' && folder[2] != '?' && folder[2] != '.')
            return CString("\\\\?\\UNC\\") + (static_cast<const char*>(folder) + 2) + name;
    }
    return folder + name;
}

bool AssocBackup::RunRegTool(const CString& parameters)
{
    // Success needs both a started process and exit code 0.
    const RegToolRunner::Result r = m_runner.Run(parameters);
    return r.started && r.exitCode == 0;
}

bool AssocBackup::Export(const char* keyName, const CString& path)
{
    // /y: overwrite without asking, so the hidden tool can never sit waiting for an answer.
    return RunRegTool(CString("EXPORT \"") + keyName + "\" \"" + path + "\" /y");
}

bool AssocBackup::BackupExt(const CString& ext, const CString& previousClass, bool hasExplorerChoice)
{
    // Both names end up inside quotes on the tool's command line, so they are checked before
    // anything is touched.
    if (!AssocExtIsSafe(ext) || !AssocKeyNameIsQuotable(previousClass)) {
        m_prompter.ShowError(AssocMessage(AssocText::BackupFailed, m_japanese));
        return false;
    }
    // CreateDirectoryA creates one level at a time, so the parent goes first. A folder that
    // already exists just fails harmlessly.
    CreateDirectoryA(m_dataFolder, nullptr);
    CreateDirectoryA(BackupFolder(), nullptr);

    const CString path0 = BackupFile(ext, 0);
    const CString path1 = BackupFile(ext, 1);
    const CString path2 = BackupFile(ext, 2);

    // Each old part is deleted before its export, so a stale part from an earlier backup is never
    // restored alongside new ones.
    DeleteFileA(path0);
    bool ok = Export(CString("HKEY_CLASSES_ROOT\\.") + ext, path0);

    DeleteFileA(path1);
    if (ok && AssocClassIsDeletable(previousClass)) {
        // Only a class the association will delete needs saving; one that the extension names
        // but nobody registered has nothing to save.
        CRegistory classes(HKEY_CLASSES_ROOT);
        CRegistory classKey;
        // A zero return is taken as the class key existing. It is closed at once, since only its
        // existence matters here.
        if (classKey.Open(classes, previousClass, 1) == 0) {
            classKey.Close();
            ok = Export(CString("HKEY_CLASSES_ROOT\\") + previousClass, path1);
        }
    }

    DeleteFileA(path2);
    if (ok && hasExplorerChoice) ok = Export(CString("HKEY_CURRENT_USER\\") + kAssocFileExtsKey + "\\." + ext, path2);

    if (ok) return true;
    m_prompter.ShowError(AssocMessage(AssocText::BackupFailed, m_japanese));
    // All three parts are removed, so a half backup never makes HasBackup report true.
    DeleteFileA(path0);
    DeleteFileA(path1);
    DeleteFileA(path2);
    return false;
}

bool AssocBackup::HasBackup(const CString& ext) const
{
    // Only part 0 decides; parts 1 and 2 are optional.
    return AssocExtIsSafe(ext) && FileExists(BackupFile(ext, 0));
}

AssocBackup::Restore AssocBackup::RestoreExt(const CString& ext)
{
    if (!AssocExtIsSafe(ext)) return Restore::NoBackup;
    const CString path0 = BackupFile(ext, 0);
    if (!CanRead(path0)) return Restore::NoBackup;

    bool ok = RunRegTool(CString("IMPORT \"") + path0 + "\"");
    for (int part = 1; part <= 2; ++part) {
        const CString path = BackupFile(ext, part);
        // The import runs before "&& ok" is evaluated, so later parts are still imported after an
        // earlier failure.
        if (FileExists(path)) ok = RunRegTool(CString("IMPORT \"") + path + "\"") && ok;
    }

    if (!ok) {
        m_prompter.ShowError(AssocMessage(AssocText::RestoreFailed, m_japanese, ext));
        // On failure the files are kept, so the restore can be tried again.
        return Restore::Failed;
    }
    m_prompter.ShowInfo(AssocMessage(AssocText::Restored, m_japanese, ext));
    // Parts that were never written simply fail to delete.
    for (int part = 0; part <= 2; ++part) DeleteFileA(BackupFile(ext, part));
    return Restore::Restored;
}
