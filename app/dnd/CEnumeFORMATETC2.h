// CEnumeFORMATETC2: the format enumerator a CDataObject2 hands out.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <vector>
#include "app/dnd/ComObject.h"

class CDataObject2;

class CEnumeFORMATETC2 : public ComObject<IEnumFORMATETC>
{
public:
    // Takes a copy of the object's formats and holds a reference on it; starts with one reference.
    explicit CEnumeFORMATETC2(CDataObject2* owner);
    STDMETHODIMP Next(ULONG count, FORMATETC* out, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumFORMATETC** out) override;

private:
    CEnumeFORMATETC2(CDataObject2* owner, const std::vector<FORMATETC>& formats, size_t cursor);
    ~CEnumeFORMATETC2() override;

    CDataObject2* m_owner;
    std::vector<FORMATETC> m_formats;
    size_t m_cursor;
};
