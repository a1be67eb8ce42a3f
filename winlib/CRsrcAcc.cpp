// CRsrcAcc: finding, loading and reading a raw resource.
#include "winlib/CRsrcAcc.h"
#include "winlib/WinHelpers.h"

CRsrcAcc::CRsrcAcc(HINSTANCE instance) : m_instance(instance), m_found(nullptr), m_loaded(nullptr) {}

// Looks up the resource in m_instance or, when that is null, in CGetInstance(); if the find or the
// load fails, both handles are cleared, so GetPtr returns null and GetSize returns -1.
int CRsrcAcc::FindLoad(int id, const char* type)
{
    HINSTANCE instance = m_instance ? m_instance : CGetInstance();
    m_found = ::FindResourceA(instance, MAKEINTRESOURCEA(id), type);
    m_loaded = m_found ? ::LoadResource(instance, m_found) : nullptr;
    if (!m_loaded) {
        m_found = nullptr;
        return -1;
    }
    return 0;
}

const void* CRsrcAcc::GetPtr() const
{
    // Null until a FindLoad has succeeded; otherwise the locked resource data.
    return m_loaded ? ::LockResource(m_loaded) : nullptr;
}

int CRsrcAcc::GetSize() const
{
    // Sized against the same instance FindLoad searched, which is why the null-instance fallback
    // is repeated here.
    if (!m_found) return -1;
    HINSTANCE instance = m_instance ? m_instance : CGetInstance();
    return static_cast<int>(::SizeofResource(instance, m_found));
}
