// CEnumeFORMATETC2: the format enumerator a CDataObject2 hands out.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <vector>

class CDataObject2;

class CEnumeFORMATETC2 : public IEnumFORMATETC
{
public:
    // Takes a copy of the object's formats and holds a reference on it; starts with one reference.
    explicit CEnumeFORMATETC2(CDataObject2* owner);
    CEnumeFORMATETC2(const CEnumeFORMATETC2&) = delete;
    CEnumeFORMATETC2& operator=(const CEnumeFORMATETC2&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP Next(ULONG count, FORMATETC* out, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumFORMATETC** out) override;

private:
    CEnumeFORMATETC2(CDataObject2* owner, const std::vector<FORMATETC>& formats, size_t cursor);
    virtual ~CEnumeFORMATETC2();

    LONG m_refs;
    CDataObject2* m_owner;
    std::vector<FORMATETC> m_formats;
    size_t m_cursor;
};
