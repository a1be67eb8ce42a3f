// CRadio and CRadio2: check, read and enable radio groups by index.
#include "winlib/CRadio.h"

// Before Init, m_count is 0, so every loop does nothing and GetClick answers 0.
CRadio::CRadio() : m_dialog(nullptr), m_first(0), m_last(-1), m_count(0) {}
CRadio::~CRadio() {}

void CRadio::Init(HWND dialog, int firstId, int lastId)
{
    m_dialog = dialog;
    m_first = firstId;
    m_last = lastId;
    // The range is inclusive: identifiers 100 to 103 give 4 buttons, and a reversed range gives
    // none.
    m_count = lastId >= firstId ? lastId - firstId + 1 : 0;
}

void CRadio::SetSelect(int index)
{
    // Any index outside 0..m_count-1, not only -1, leaves every button unchecked.
    for (int i = 0; i < m_count; ++i) {
        ::CheckDlgButton(m_dialog, m_first + i, i == index ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Scans in identifier order, so with several buttons checked the lowest identifier wins.
int CRadio::GetSelect() const
{
    for (int i = 0; i < m_count; ++i) {
        if (::IsDlgButtonChecked(m_dialog, m_first + i) == BST_CHECKED) return i;
    }
    return -1;
}

void CRadio::Enable(int enabled)
{
    for (int i = 0; i < m_count; ++i) ::EnableWindow(::GetDlgItem(m_dialog, m_first + i), enabled ? TRUE : FALSE);
}

int CRadio::GetClick(int id) const
{
    // For the range 100 to 103, identifier 102 gives 1 and 104 gives 0.
    return m_count > 0 && id >= m_first && id <= m_last ? 1 : 0;
}

CRadio2::CRadio2() : m_dialog(nullptr) {}
CRadio2::~CRadio2() {}

void CRadio2::Init(HWND dialog)
{
    m_dialog = dialog;
    // Re-initializing drops the identifiers added earlier.
    m_ids.Clear();
}

// Duplicates are kept; GetSelect then reports the first index that has the identifier.
void CRadio2::AddID(int id)
{
    m_ids.AddTail(id);
}

void CRadio2::SetSelect(int index)
{
    // The index counts buttons in the order AddID added them.
    int i = 0;
    for (List<int>::Node* n = m_ids.GetHead(); n; n = n->next, ++i) {
        ::CheckDlgButton(m_dialog, n->data, i == index ? BST_CHECKED : BST_UNCHECKED);
    }
}

int CRadio2::GetSelect() const
{
    int i = 0;
    for (List<int>::Node* n = m_ids.GetHead(); n; n = n->next, ++i) {
        if (::IsDlgButtonChecked(m_dialog, n->data) == BST_CHECKED) return i;
    }
    return -1;
}

void CRadio2::Enable(int enabled)
{
    for (List<int>::Node* n = m_ids.GetHead(); n; n = n->next) {
        ::EnableWindow(::GetDlgItem(m_dialog, n->data), enabled ? TRUE : FALSE);
    }
}

int CRadio2::GetClick(int id) const
{
    for (List<int>::Node* n = m_ids.GetHead(); n; n = n->next) {
        if (n->data == id) return 1;
    }
    return 0;
}

int CRadio2::GetIDCount() const
{
    return m_ids.GetCount();
}

int CRadio2::GetID(int index) const
{
    // -1 when GetNode gives no node for index.
    List<int>::Node* n = m_ids.GetNode(index);
    return n ? n->data : -1;
}
