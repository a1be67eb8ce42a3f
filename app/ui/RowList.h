// The pages' one-column lists of rows (small icon and text) with one selection, as the pages use
// them: rows by index, a selection-change test on the page's notifications.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "base/CString.h"

class RowList
{
public:
    RowList() = default;
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

    // Takes over control `id` of `dialog`.
    void Init(HWND dialog, int id);
    HWND Handle() const { return m_hwnd; }
    int GetID() const { return m_id; }

    // The image list stays the caller's.
    void SetImage(HIMAGELIST images);
    int AddItem(int icon, const CString& text);
    void Clear();
    int GetCount() const;
    int GetSelectIdx() const;
    // Selects row `index` (the last for a negative index) and notifies the page like a click.
    void SetSelectIdx(int index);
    CString GetItemText(int index) const;
    int GetItemIcon(int index) const;
    void DelItem(int index);
    void EnsureVisible(int index);
    int HitTest(POINT client) const;
    void Update();
    // While locked the list does not redraw (row-by-row filling); unlocking redraws it once.
    void LockUpdate(bool lock);

    // True when `header` is this list's report of a changed selection.
    bool IsSelChange(const NMHDR* header) const;
    // For such a report: true when a row became selected, false when one lost the selection
    // (which a moving selection reports first, before the new row is selected).
    static bool IsSelect(const NMHDR* header);

private:
    HWND m_hwnd = nullptr;
    int m_id = 0;
};
