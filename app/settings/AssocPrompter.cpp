// Message-box prompter of the association engine.
#include <windows.h>
#include "app/settings/AssocPrompter.h"

bool AssocMessageBoxPrompter::AskYesNo(const CString& text)
{
    return MessageBoxA(m_owner, text, "Confirmation", MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void AssocMessageBoxPrompter::ShowError(const CString& text)
{
    MessageBoxA(m_owner, text, "Error", MB_ICONWARNING | MB_OK);
}

void AssocMessageBoxPrompter::ShowInfo(const CString& text)
{
    MessageBoxA(m_owner, text, "Information", MB_ICONINFORMATION | MB_OK);
}
