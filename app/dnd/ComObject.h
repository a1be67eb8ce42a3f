// ComObject<I>: the IUnknown part of the program's reference-counted COM objects. It answers
// IUnknown and I, counts references and deletes the object when the count returns to 0.
#pragma once
#include <windows.h>
#include <unknwn.h>

template <class I> class ComObject : public I
{
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(I))) {
            *out = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG n = ::InterlockedDecrement(&m_refs);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

protected:
    // Only Release deletes; the creator holds the first reference.
    virtual ~ComObject() = default;

private:
    LONG m_refs = 1;
};
