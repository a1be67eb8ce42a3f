// CEnumeFORMATETC2: a cursor over a copy of a data object's format list.
#include "app/dnd/CEnumeFORMATETC2.h"
#include <new>
#include "app/dnd/CDataObject2.h"
#include "app/dnd/StgMedium.h"

// The owner is null-checked both for the copy and for AddRef; the reference keeps the data object
// alive for as long as any enumerator on it exists.
CEnumeFORMATETC2::CEnumeFORMATETC2(CDataObject2* owner)
    : m_owner(owner), m_formats(owner ? owner->CopyFormats() : std::vector<FORMATETC>()), m_cursor(0)
{
    if (m_owner) m_owner->AddRef();
}

// Clone's constructor: each format is copied through CopyFormat, so every clone owns its own
// device descriptions and frees them in its destructor.
CEnumeFORMATETC2::CEnumeFORMATETC2(CDataObject2* owner, const std::vector<FORMATETC>& formats, size_t cursor)
    : m_owner(owner), m_cursor(cursor)
{
    m_formats.reserve(formats.size());
    for (const FORMATETC& f : formats) {
        FORMATETC copy;
        stgmedium::CopyFormat(copy, f);
        m_formats.push_back(copy);
    }
    if (m_owner) m_owner->AddRef();
}

CEnumeFORMATETC2::~CEnumeFORMATETC2()
{
    // Every stored format was copied on entry, so each is freed here before the owner reference is
    // given back.
    for (FORMATETC& f : m_formats) stgmedium::FreeFormat(f);
    if (m_owner) m_owner->Release();
}

STDMETHODIMP CEnumeFORMATETC2::Next(ULONG count, FORMATETC* out, ULONG* fetched)
{
    if (fetched) *fetched = 0;
    // A zero request succeeds even with a null out array, with *fetched already set to 0.
    if (count == 0) return S_OK;
    if (!out) return E_POINTER;
    ULONG n = 0;
    while (n < count && m_cursor < m_formats.size()) {
        // the caller frees the device description of what it receives
        stgmedium::CopyFormat(out[n], m_formats[m_cursor]);
        ++n;
        ++m_cursor;
    }
    if (fetched) *fetched = n;
    // Example: with 6 formats, cursor 4 and count 3, two are copied, *fetched becomes 2, S_FALSE
    // is returned and the cursor is left at the end.
    return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumeFORMATETC2::Skip(ULONG count)
{
    // m_cursor never exceeds the list size, so left cannot wrap; skipping past the end parks the
    // cursor at the end and reports S_FALSE.
    size_t left = m_formats.size() - m_cursor;
    if (count > left) {
        m_cursor = m_formats.size();
        return S_FALSE;
    }
    m_cursor += count;
    return S_OK;
}

STDMETHODIMP CEnumeFORMATETC2::Reset()
{
    m_cursor = 0;
    return S_OK;
}

STDMETHODIMP CEnumeFORMATETC2::Clone(IEnumFORMATETC** out)
{
    if (!out) return E_POINTER;
    *out = new (std::nothrow) CEnumeFORMATETC2(m_owner, m_formats, m_cursor);
    return *out ? S_OK : E_OUTOFMEMORY;
}
