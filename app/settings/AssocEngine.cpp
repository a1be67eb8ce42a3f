// Association engine: the registry layout of one association and its removal.
#include "app/settings/AssocEngine.h"

#include <windows.h>
#include <shlobj.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings/AssocNames.h"
#include "app/settings/AssocTexts.h"
#include "base/ShiftJis.h"
#include "winlib/CRegistory.h"

namespace {

// Prefixes the dot that the HKEY_CLASSES_ROOT extension keys carry, so "txt" gives ".txt".
CString DotExt(const CString& ext)
{
    return CString(".") + ext;
}

// Relative to HKEY_CURRENT_USER: for "txt" this is kAssocFileExtsKey followed by "\.txt".
CString ExplorerChoiceKey(const CString& ext)
{
    return CString(kAssocFileExtsKey) + "\\." + ext;
}

// Deletes HKEY_CURRENT_USER\...\FileExts\.<ext>, the user's own Explorer choice.
void DeleteExplorerChoice(const CString& ext)
{
    CRegistory user(HKEY_CURRENT_USER);
    user.DelKey(ExplorerChoiceKey(ext));
}

// Deletes the tree `key` of HKEY_CLASSES_ROOT. The keys the program itself writes below an
// extension or its own class go leaf first, one call each; whatever else is there falls to the
// general tree walk of the final DelKey.
void DeleteClassesTree(const CString& key, const CString& ext)
{
    CRegistory classes(HKEY_CLASSES_ROOT);
    // Each key is compared with the two names the program writes. A class of another application
    // matches neither, so it goes straight to the final DelKey.
    if (key == AssocClassName(ext)) {
        for (const char* sub : {"\\shell\\open\\command", "\\shell\\open", "\\shell", "\\DefaultIcon"})
            classes.DelKey(key + sub);
    } else if (key == DotExt(ext)) {
        classes.DelKey(key + "\\ShellNew");
    }
    classes.DelKey(key);
}

// A path that names its file itself: a drive or a UNC share.
bool IsFullOrSharePath(const CString& path)
{
    // "\\server\share\a.txt" passes through the second test, while "sub\a.txt" passes neither and
    // counts as relative.
    return path.IsFullPath() || (path[0] == '\\' && path[1] == '\\');
}

// This is the default of m_programFolder. CopyTemplate appends "templates\" straight to it, so a
// folder given to SetProgramFolder instead must end in a backslash.
CString ProgramFolder()
{
    CString folder;
    folder.SetModuleDir();
    return folder;
}

}  // namespace

AssocEngine::AssocEngine(AssocBackup& backup, AssocPrompter& prompter, bool japanese)
    : m_backup(backup), m_prompter(prompter), m_japanese(japanese), m_programFolder(ProgramFolder())
{}

void AssocEngine::NotifyShell()
{
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

bool AssocEngine::CheckExtension(const CString& ext)
{
    // The safety test runs first, so the program-extension test and both messages only ever see
    // text that converts cleanly. A refusal shows its error and leaves the registry untouched.
    if (!AssocExtIsSafe(ext)) {
        m_prompter.ShowError(AssocMessage(AssocText::BadExtension, m_japanese, ext));
        return false;
    }
    if (AssocExtRunsPrograms(ext)) {
        m_prompter.ShowError(AssocMessage(AssocText::ProgramExtension, m_japanese, ext));
        return false;
    }
    return true;
}

int AssocEngine::OpenExtClass(const CString& ext, CRegistory& key)
{
    CRegistory classes(HKEY_CLASSES_ROOT);
    CString className;
    {
        CRegistory extKey;
        // Fails with -1 before touching `key` when ".<ext>" is missing. An unreadable default
        // value leaves className empty, and whatever opening that name returns is passed on.
        if (extKey.Open(classes, DotExt(ext), 0) != 0) return -1;
        if (extKey.GetStr("", className) != 0) className = "";
    }
    return key.Open(classes, className, 0);
}

CString AssocEngine::GetIconPath(const CString& iconSource)
{
    // Leading quotes are dropped, and the path ends at the first comma or later quote. For
    // example, "\"%SystemRoot%\x.dll\",2" gives C:\Windows\x.dll.
    std::string s(static_cast<const char*>(iconSource));
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '"' && i == 0) {
            s.erase(0, 1);
            continue;
        }
        if (s[i] == ',' || s[i] == '"') break;
        ++i;
    }
    s.resize(i);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    static const std::string kRoot = "%SystemRoot%";
    // The search resumes 10 characters on, the length of "C:\Windows", so a replacement is never
    // scanned again.
    for (size_t at = s.find(kRoot); at != std::string::npos; at = s.find(kRoot, at + 10))
        s.replace(at, kRoot.size(), "C:\\Windows");
    return CString(s.c_str());
}

int AssocEngine::GetIconIndex(const CString& iconSource)
{
    // "x.dll,-3" gives -3. With no comma, or no digits after it, the index is 0.
    const char* comma = std::strchr(iconSource, ',');
    return comma ? static_cast<int>(std::strtol(comma + 1, nullptr, 10)) : 0;
}

bool AssocEngine::CopyTemplateFile(const CString& source, const CString& target)
{
    // FALSE lets an existing template of the same name be overwritten.
    return CopyFileA(source, target, FALSE) != 0;
}

void AssocEngine::CopyTemplate(const CString& templateField)
{
    CRegistory user(HKEY_CURRENT_USER);
    CRegistory folders;
    CString templates;
    bool copied = false;
    // Explorer looks a relative name up below the Templates folder, so that is where it goes, as
    // typed; a full path names its file itself and only the name is copied. Neither may climb out.
    // The checks read the text as CopyFileA will (system code page).
    const bool full = IsFullOrSharePath(templateField);
    // For "D:\t\a.txt" the name is "a.txt". A relative "sub\a.txt" keeps its whole text as the
    // name.
    const char* name = full ? static_cast<const char*>(templateField) + AnsiPathNameStart(templateField)
                            : static_cast<const char*>(templateField);
    std::wstring wide;
    // Every check must hold before anything is copied: a non-empty name, strict conversion, no
    // parent step, no colon, and a non-empty Templates value in Shell Folders.
    if (*name && AnsiToUtf16Strict(name, wide) && !AnsiPathHasParentStep(name) && std::strchr(name, ':') == nullptr &&
        folders.Open(user, kAssocShellFoldersKey, 0) == 0 && folders.GetStr("Templates", templates) == 0 &&
        templates.GetLength() > 0) {
        // A full path is copied from where it is; a relative one from the program's templates folder.
        const CString source = full ? templateField : m_programFolder + "templates\\" + templateField;
        // The target is the Templates value after LastYMark(1), followed by the name, so
        // "sub\a.txt" lands in <Templates>\sub\a.txt.
        CString target = templates;
        target.LastYMark(1);
        target += name;
        copied = CopyTemplateFile(source, target);
    }
    // Any failed check or copy ends in this one error only. The registry writes of AssociateOne
    // are not marked failed by it.
    if (!copied) m_prompter.ShowError(AssocMessage(AssocText::TemplateCopyFailed, m_japanese));
}

AssocEngine::Outcome AssocEngine::AssociateOne(const SetDlgModel::Node& in, SetDlgModel& model)
{
    const CString& ext = in.ext;
    if (!CheckExtension(ext)) return Outcome::Refused;

    CRegistory classes(HKEY_CLASSES_ROOT);
    CRegistory user(HKEY_CURRENT_USER);

    // Who owns the extension now, and does the user have an Explorer choice for it?
    CString previousClass;
    // foreign stays false when ".<ext>" is missing. An existing key whose default value is empty,
    // or does not start with kAssocClassPrefix, counts as foreign: "txtfile" does,
    // "Fextor.txt.File" does not.
    bool extExists = false;
    bool foreign = false;
    bool explorerChoice = false;
    {
        CRegistory extKey;
        if (extKey.Open(classes, DotExt(ext), 1) == 0) {
            extExists = true;
            if (extKey.GetStr("", previousClass) != 0) previousClass = "";
            foreign = std::strncmp(previousClass, kAssocClassPrefix, std::strlen(kAssocClassPrefix)) != 0;
        }
        CRegistory choice;
        explorerChoice = choice.Open(user, ExplorerChoiceKey(ext), 1) == 0;
    }

    if (foreign) {
        if (!m_prompter.AskYesNo(AssocMessage(AssocText::AskOverwrite, m_japanese, ext))) return Outcome::Cancelled;
        // The backup runs before any deletion, so the .reg files hold the old state. If it fails,
        // Failed is returned with nothing deleted.
        if (!m_backup.BackupExt(ext, previousClass, explorerChoice)) return Outcome::Failed;
    }

    // What the check found missing needs no deleting; a batch of fresh extensions stays cheap.
    if (extExists) DeleteClassesTree(DotExt(ext), ext);
    // An empty previousClass, another extension's key or a structural key such as CLSID fails
    // AssocClassIsDeletable and is kept.
    if (AssocClassIsDeletable(previousClass)) DeleteClassesTree(previousClass, ext);
    if (explorerChoice) DeleteExplorerChoice(ext);

    const CString className = AssocClassName(ext);
    bool failed = false;
    // Stays open (full access) for the ShellNew entry below.
    CRegistory extKey;
    // If the extension key cannot be created, nothing else is written and the error is shown here.
    if (extKey.Create(classes, DotExt(ext)) != 0) {
        m_prompter.ShowError(AssocMessage(AssocText::RegistryAccess, m_japanese));
        return Outcome::Failed;
    }
    // From here on, write failures only accumulate, so every later key is still attempted and one
    // error is shown at the end.
    failed = extKey.AddStr("", className) != 0;

    {
        CRegistory classKey;
        if (classKey.Create(classes, className) != 0) {
            failed = true;
        } else {
            if (classKey.AddStr("", in.exp) != 0) failed = true;
            CRegistory iconKey;
            if (iconKey.Create(classKey, "DefaultIcon") != 0 || iconKey.AddStr("", in.icon) != 0) failed = true;
            // One create makes shell, open and command together, as three would.
            CRegistory command;
            if (command.Create(classKey, "shell\\open\\command") != 0 || command.AddStr("", in.com) != 0) failed = true;
        }
    }

    {
        CRegistory shellNew;
        if (shellNew.Create(extKey, "ShellNew") != 0) {
            failed = true;
        } else {
            // 1 writes an empty NullFile entry, 2 a template file name, and 3 a command. Any other
            // value leaves ShellNew empty.
            switch (in.newFlg) {
            case 1:
                // The write comes before `|| failed` so that it runs even after an earlier
                // failure.
                failed = shellNew.AddStr("NullFile", "nullfile") != 0 || failed;
                break;
            case 2:
                failed = shellNew.AddStr("FileName", in.newTemp) != 0 || failed;
                // This runs whether or not the FileName write succeeded, and it reports its own
                // errors.
                CopyTemplate(in.newTemp);
                break;
            case 3:
                failed = shellNew.AddStr("Command", in.newCom) != 0 || failed;
                break;
            default:
                break;
            }
        }
    }

    // Whatever was written stays in the registry, but the model is left unchanged.
    if (failed) {
        m_prompter.ShowError(AssocMessage(AssocText::RegistryAccess, m_japanese));
        return Outcome::Failed;
    }

    // Only the field values are copied, and only when the model already has a node for this
    // extension.
    const int index = model.FindNode(ext);
    if (index >= 0) {
        SetDlgModel::Node* node = model.GetNode(index);
        node->com = in.com;
        node->exp = in.exp;
        node->icon = in.icon;
        node->newFlg = in.newFlg;
        node->newTemp = in.newTemp;
        node->newCom = in.newCom;
    }
    return Outcome::Done;
}

AssocEngine::Outcome AssocEngine::RemoveOne(const CString& ext)
{
    if (!CheckExtension(ext)) return Outcome::Refused;

    CRegistory classes(HKEY_CLASSES_ROOT);
    {
        CRegistory extKey;
        if (extKey.Open(classes, DotExt(ext), 0) == 0) {
            CString className;
            if (extKey.GetStr("", className) != 0) className = "";
            // The handle is closed before the tree it points into is deleted.
            extKey.Close();
            DeleteClassesTree(DotExt(ext), ext);
            if (AssocClassIsDeletable(className)) DeleteClassesTree(className, ext);
        }
    }
    // The Explorer choice is deleted even when ".<ext>" was missing, then the backup is restored.
    // NoBackup and Restored both count as Done.
    DeleteExplorerChoice(ext);
    return m_backup.RestoreExt(ext) == AssocBackup::Restore::Failed ? Outcome::Failed : Outcome::Done;
}

AssocEngine::Outcome AssocEngine::Associate(SetDlgModel::Node fields, SetDlgModel& model)
{
    const Outcome r = AssociateOne(fields, model);
    if (r == Outcome::Done) NotifyShell();
    return r;
}

AssocEngine::Outcome AssocEngine::RemoveAssociation(const CString& ext)
{
    const Outcome r = RemoveOne(ext);
    // A failed restore still comes after the keys were deleted, so the shell is told in that case
    // too.
    if (r == Outcome::Done || r == Outcome::Failed) NotifyShell();
    return r;
}

int AssocEngine::AssociateAll(const std::vector<SetDlgModel::Node>& fields, SetDlgModel& model)
{
    int failures = 0;
    bool changed = false;
    for (const SetDlgModel::Node& f : fields) {
        const Outcome r = AssociateOne(f, model);
        changed = changed || r == Outcome::Done;
        // Cancelled counts as neither a change nor a failure. For example, Done, Cancelled and
        // Refused give 1 and one notification.
        failures += (r == Outcome::Failed || r == Outcome::Refused) ? 1 : 0;
    }
    if (changed) NotifyShell();
    return failures;
}

int AssocEngine::AssociateAll(SetDlgModel& model)
{
    // Copies first: every association writes its own node back into the model.
    std::vector<SetDlgModel::Node> fields;
    for (int i = 0; i < model.GetNodeCount(); ++i) fields.push_back(*model.GetNode(i));
    return AssociateAll(fields, model);
}

bool AssocEngine::IsForeignWithoutBackup(const CString& ext) const
{
    // An unsafe text is not reported here, so RemoveAll does not skip it. RemoveOne then refuses
    // it and counts a failure.
    if (!AssocExtIsSafe(ext)) return false;
    CRegistory classes(HKEY_CLASSES_ROOT);
    CRegistory extKey;
    if (extKey.Open(classes, DotExt(ext), 0) != 0) return false;
    CString className;
    if (extKey.GetStr("", className) != 0) className = "";
    // This is the same foreign test as in AssociateOne, so an empty default value counts as
    // foreign too.
    const bool foreign = std::strncmp(className, kAssocClassPrefix, std::strlen(kAssocClassPrefix)) != 0;
    return foreign && !m_backup.HasBackup(ext);
}

int AssocEngine::RemoveAll(SetDlgModel& model)
{
    int failures = 0;
    bool changed = false;
    for (int i = 0; i < model.GetNodeCount(); ++i) {
        // Skipped extensions count as neither a change nor a failure.
        if (IsForeignWithoutBackup(model.GetNode(i)->ext)) continue;
        const Outcome r = RemoveOne(model.GetNode(i)->ext);
        changed = changed || r == Outcome::Done || r == Outcome::Failed;
        failures += (r == Outcome::Failed || r == Outcome::Refused) ? 1 : 0;
    }
    if (changed) NotifyShell();
    return failures;
}
