// CDropSource2: decides when a drag the program started ends, and how.
#pragma once
#include <windows.h>
#include <ole2.h>

// Asked when the drag button is released: non-zero cancels the drop.
typedef int (*CDragCancelProc)(void* user);

class CDropSource2 : public IDropSource
{
public:
    // Starts with one reference. dragButton: 1 left, 2 right, 0 none (then the drag goes on
    // while the keys stay as they were at the start).
    CDropSource2(DWORD startKeys, int dragButton, CDragCancelProc cancel, void* user);
    CDropSource2(const CDropSource2&) = delete;
    CDropSource2& operator=(const CDropSource2&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;

    int GetDragButton() const { return m_button; }
    DWORD GetStartKeys() const { return m_startKeys; }

private:
    virtual ~CDropSource2() = default;
    HRESULT Released() const;

    LONG m_refs;
    DWORD m_startKeys;
    int m_button;
    CDragCancelProc m_cancel;
    void* m_user;
};
