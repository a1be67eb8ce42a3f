// Radio button groups of a dialog: a consecutive identifier range (CRadio) or any identifiers
// in the order added (CRadio2). Indexes count from 0; -1 is no button.
#pragma once
#include <windows.h>
#include "base/List.h"
#include "winlib/GroveWin.h"

class GROVEWIN_API CRadio
{
public:
    CRadio();
    virtual ~CRadio();
    virtual void Init(HWND dialog, int firstId, int lastId);
    // Checks the button at index and unchecks the others; -1 unchecks all.
    virtual void SetSelect(int index);
    // The first checked button, or -1.
    virtual int GetSelect() const;
    virtual void Enable(int enabled);
    virtual int GetClick(int id) const;

protected:
    HWND m_dialog;
    int m_first;
    int m_last;
    int m_count;
};

class GROVEWIN_API CRadio2
{
public:
    CRadio2();
    virtual ~CRadio2();
    virtual void Init(HWND dialog);
    virtual void AddID(int id);
    virtual void SetSelect(int index);
    virtual int GetSelect() const;
    virtual void Enable(int enabled);
    virtual int GetClick(int id) const;
    virtual int GetIDCount() const;
    // The identifier at index, or -1.
    virtual int GetID(int index) const;

    CRadio2(const CRadio2&) = delete;
    CRadio2& operator=(const CRadio2&) = delete;

protected:
    HWND m_dialog;
    List<int> m_ids;
};
