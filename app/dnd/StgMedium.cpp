// Duplicates of storage mediums and format descriptions.
#include "app/dnd/StgMedium.h"
#include <cstring>
#include <cwchar>

namespace stgmedium {

bool CopyFormat(FORMATETC& to, const FORMATETC& from)
{
    to = from;
    // `to = from` also copied the ptd pointer. Clearing it first means that on every false return
    // `to` shares no device description with `from`, so freeing both never frees one block twice.
    to.ptd = nullptr;
    if (!from.ptd) return true;
    DWORD size = from.ptd->tdSize;
    // tdSize counts the whole description, so a size smaller than the structure itself is refused
    // instead of being copied short.
    if (size < sizeof(DVTARGETDEVICE)) return false;
    to.ptd = static_cast<DVTARGETDEVICE*>(::CoTaskMemAlloc(size));
    if (!to.ptd) return false;
    std::memcpy(to.ptd, from.ptd, size);
    return true;
}

void FreeFormat(FORMATETC& format)
{
    if (format.ptd) ::CoTaskMemFree(format.ptd);
    format.ptd = nullptr;
}

bool CopyMedium(STGMEDIUM& to, const STGMEDIUM& from, CLIPFORMAT format)
{
    to = from;
    switch (from.tymed) {
    case TYMED_FILE: {
        // a file name is task-allocator text, not a handle
        size_t bytes = from.lpszFileName ? (wcslen(from.lpszFileName) + 1) * sizeof(wchar_t) : 0;
        to.lpszFileName = bytes ? static_cast<LPOLESTR>(::CoTaskMemAlloc(bytes)) : nullptr;
        if (!to.lpszFileName) {
            to.tymed = TYMED_NULL;
            to.pUnkForRelease = nullptr;
            return false;
        }
        std::memcpy(to.lpszFileName, from.lpszFileName, bytes);
        break;
    }
    case TYMED_HGLOBAL:
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
        // For the GDI, metafile-picture and enhanced-metafile mediums, hGlobal overlays the
        // matching handle in the union, and OleDuplicateData copies that handle the way the
        // clipboard format requires.
        to.hGlobal = static_cast<HGLOBAL>(::OleDuplicateData(from.hGlobal, format, 0));
        if (!to.hGlobal) {
            to.tymed = TYMED_NULL;
            to.pUnkForRelease = nullptr;
            return false;
        }
        break;
    case TYMED_ISTREAM:
        if (from.pstm) from.pstm->AddRef();
        break;
    case TYMED_ISTORAGE:
        if (from.pstg) from.pstg->AddRef();
        break;
    case TYMED_NULL:
        break;
    default:
        to.tymed = TYMED_NULL;
        to.pUnkForRelease = nullptr;
        return false;
    }
    // The release object is referenced only on success. Each failure above cleared it, so
    // releasing a failed `to` leaves the source's reference untouched.
    if (to.pUnkForRelease) to.pUnkForRelease->AddRef();
    return true;
}

}  // namespace stgmedium
