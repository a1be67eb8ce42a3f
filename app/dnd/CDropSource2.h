// CDropSource2: decides when a drag the program started ends, and how.
#pragma once
#include <windows.h>
#include <ole2.h>
#include "app/dnd/ComObject.h"

// Asked when the drag button is released: non-zero cancels the drop.
typedef int (*CDragCancelProc)(void* user);

class CDropSource2 : public ComObject<IDropSource>
{
public:
    // Starts with one reference. dragButton: 1 left, 2 right, 0 none (then the drag goes on
    // while the keys stay as they were at the start).
    CDropSource2(DWORD startKeys, int dragButton, CDragCancelProc cancel, void* user);
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;

    int GetDragButton() const { return m_button; }
    DWORD GetStartKeys() const { return m_startKeys; }

private:
    HRESULT Released() const;

    DWORD m_startKeys;
    int m_button;
    CDragCancelProc m_cancel;
    void* m_user;
};
