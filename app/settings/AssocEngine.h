// AssocEngine: writes one extension's association into HKEY_CLASSES_ROOT, removes it again, and
// reads back what an extension is associated with.
#pragma once
#include <vector>

#include "app/settings/AssocBackup.h"
#include "app/settings/AssocPrompter.h"
#include "app/settings/SetDlgModel.h"
#include "base/CString.h"

class CRegistory;

// Inputs arrive as a Node by value: the page's field texts (ext = the selected extension), written
// exactly as given. A successful association copies them into the model's node of that extension.
class AssocEngine
{
public:
    enum class Outcome {
        Done,       // registry written (association) or cleaned (removal)
        Cancelled,  // the user declined to overwrite a foreign association
        Refused,    // the extension text is unusable or names a program type; nothing touched
        Failed,     // backup failed or a registry write failed; the user was told
    };

    AssocEngine(AssocBackup& backup, AssocPrompter& prompter, bool japanese);
    virtual ~AssocEngine() = default;
    AssocEngine(const AssocEngine&) = delete;
    AssocEngine& operator=(const AssocEngine&) = delete;

    // Folder with a trailing backslash whose "templates\" holds bare-named template files;
    // the running program's folder unless set.
    void SetProgramFolder(const CString& folder) { m_programFolder = folder; }

    Outcome Associate(SetDlgModel::Node fields, SetDlgModel& model);
    Outcome RemoveAssociation(const CString& ext);
    // True when the extension is associated with a class that is not the program's own and no
    // backup of it exists: removing it would destroy another application's association for good.
    bool IsForeignWithoutBackup(const CString& ext) const;

    // Batches notify the shell once at the end. The first form takes one set of field texts per
    // extension; the second uses each model node's own values. They return how many failed.
    int AssociateAll(const std::vector<SetDlgModel::Node>& fields, SetDlgModel& model);
    int AssociateAll(SetDlgModel& model);
    // Leaves out the extensions IsForeignWithoutBackup names.
    int RemoveAll(SetDlgModel& model);

    // 0 with `key` open on the extension's class key, -1 when the extension or its class is missing.
    static int OpenExtClass(const CString& ext, CRegistory& key);
    static CString GetIconPath(const CString& iconSource);
    static int GetIconIndex(const CString& iconSource);

protected:
    // Tells Explorer that associations changed; a seam for tests.
    virtual void NotifyShell();
    // Copies a New-menu template over target; a seam for tests.
    virtual bool CopyTemplateFile(const CString& source, const CString& target);

private:
    Outcome AssociateOne(const SetDlgModel::Node& fields, SetDlgModel& model);
    Outcome RemoveOne(const CString& ext);
    bool CheckExtension(const CString& ext);
    void CopyTemplate(const CString& templateField);

    AssocBackup& m_backup;
    AssocPrompter& m_prompter;
    bool m_japanese;
    CString m_programFolder;
};
