// AssocPrompter: the only way the association engine and the backup talk to the user.
#pragma once
#include <windows.h>
#include "base/CString.h"

// The texts arrive already in the user's language; an implementation only shows them.
class AssocPrompter
{
public:
    virtual ~AssocPrompter() = default;
    // True when the user chose Yes.
    virtual bool AskYesNo(const CString& text) = 0;
    virtual void ShowError(const CString& text) = 0;
    virtual void ShowInfo(const CString& text) = 0;
};

// Modal message boxes owned by a window, captions "Confirmation", "Error" and "Information".
class AssocMessageBoxPrompter : public AssocPrompter
{
public:
    explicit AssocMessageBoxPrompter(HWND owner) : m_owner(owner) {}
    bool AskYesNo(const CString& text) override;
    void ShowError(const CString& text) override;
    void ShowInfo(const CString& text) override;

private:
    HWND m_owner;
};
