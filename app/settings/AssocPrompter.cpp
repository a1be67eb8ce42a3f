// Message-box prompter of the association engine: the window library's message boxes.
#include <windows.h>
#include "app/settings/AssocPrompter.h"
#include "winlib/CMessageBox.h"

bool AssocMessageBoxPrompter::AskYesNo(const CString& text)
{
    return CMessageYNBox(m_owner, "%s", static_cast<const char*>(text)) == 1;
}

void AssocMessageBoxPrompter::ShowError(const CString& text)
{
    CMessageEBox(m_owner, "%s", static_cast<const char*>(text));
}

void AssocMessageBoxPrompter::ShowInfo(const CString& text)
{
    CMessageIBox(m_owner, "%s", static_cast<const char*>(text));
}
