// CDataObject2: stored formats, the result codes of the data object, and the rendering of a
// drag's staging area.
#include "app/dnd/CDataObject2.h"
#include <shlobj.h>
#include <cstring>
#include <new>
#include "app/dnd/CEnumeFORMATETC2.h"
#include "app/dnd/DndFormats.h"
#include "app/dnd/StgMedium.h"

namespace {

void AppendBytes(std::vector<BYTE>& to, const void* data, size_t n)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    to.insert(to.end(), p, p + n);
}

// Appends a UINT in native byte order, which is four little-endian bytes on Windows.
void AppendUInt(std::vector<BYTE>& to, UINT v)
{
    AppendBytes(to, &v, sizeof(v));
}

// Overwrites four bytes at offset at. The caller must already have grown the vector to at least at
// + 4 bytes.
void PutUInt(std::vector<BYTE>& to, size_t at, UINT v)
{
    std::memcpy(to.data() + at, &v, sizeof(v));
}

}  // namespace

// Resolves each format slot to a clipboard format id. File drop uses the predefined CF_HDROP and
// the others are registered by name. Staged items count as file-system items until one is not.
CDataObject2::CDataObject2() : m_staged(8), m_allFileSystem(true)
{
    m_formats[ShellIdList] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kShellIdListFormat));
    m_formats[FileDrop] = CF_HDROP;
    m_formats[Url] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kUrlFormat));
    m_formats[FileContents] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kFileContentsFormat));
    m_formats[FileDescriptor] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kFileDescriptorFormat));
    m_formats[UserData] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kDefaultUserFormat));
}

// Each stored pair owns its FORMATETC copy and its medium, so both are freed here.
CDataObject2::~CDataObject2()
{
    for (Pair& p : m_pairs) {
        stgmedium::FreeFormat(p.format);
        ::ReleaseStgMedium(&p.medium);
    }
}

// Returns a copy of the first pair with the same format and aspect that shares at least one
// storage-medium bit with the request. A failed copy gives E_OUTOFMEMORY.
STDMETHODIMP CDataObject2::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium) return E_INVALIDARG;
    for (const Pair& p : m_pairs) {
        if (p.format.cfFormat != format->cfFormat || p.format.dwAspect != format->dwAspect ||
            !(p.format.tymed & format->tymed))
            continue;
        return stgmedium::CopyMedium(*medium, p.medium, p.format.cfFormat) ? S_OK : E_OUTOFMEMORY;
    }
    return DV_E_FORMATETC;
}

STDMETHODIMP CDataObject2::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CDataObject2::QueryGetData(FORMATETC* format)
{
    if (!format) return E_INVALIDARG;
    // Only the content aspect is served. Unlike GetData, the stored aspect is not compared per
    // pair.
    if (!(format->dwAspect & DVASPECT_CONTENT)) return DV_E_DVASPECT;
    // A match anywhere in the list answers; otherwise the closest miss is reported.
    HRESULT result = DV_E_TYMED;
    // With only HGLOBAL pairs stored, a stream request gives DV_E_TYMED, while an HGLOBAL request
    // for an absent format gives DV_E_CLIPFORMAT.
    for (const Pair& p : m_pairs) {
        if (!(p.format.tymed & format->tymed)) continue;
        if (p.format.cfFormat == format->cfFormat) return S_OK;
        result = DV_E_CLIPFORMAT;
    }
    return result;
}

STDMETHODIMP CDataObject2::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out)
{
    if (!out) return E_INVALIDARG;
    // Clears the target device and reports the format as already canonical.
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP CDataObject2::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium) return E_INVALIDARG;
    Pair pair;
    if (!stgmedium::CopyFormat(pair.format, *format)) return E_OUTOFMEMORY;
    // With release set, the object takes over the caller's medium as it is and releases it in the
    // destructor. Otherwise it stores its own copy and, if that copy fails, frees the format copy
    // it just made.
    if (release) {
        pair.medium = *medium;
    } else if (!stgmedium::CopyMedium(pair.medium, *medium, format->cfFormat)) {
        stgmedium::FreeFormat(pair.format);
        return E_OUTOFMEMORY;
    }
    // Pairs are appended even when the format is already stored, and GetData answers with the
    // first one.
    m_pairs.push_back(pair);
    return S_OK;
}

STDMETHODIMP CDataObject2::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only the get direction is enumerated. The enumerator is built over this object, and a failed
    // allocation leaves *out null.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    *out = new (std::nothrow) CEnumeFORMATETC2(this);
    return *out ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CDataObject2::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}
STDMETHODIMP CDataObject2::DUnadvise(DWORD)
{
    return OLE_E_NOCONNECTION;
}
STDMETHODIMP CDataObject2::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

void CDataObject2::SetUserFormat(const char* name)
{
    // A null or empty name keeps the current user format.
    if (name && *name) m_formats[UserData] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(name));
}

CLIPFORMAT CDataObject2::GetFormat(int index) const
{
    // An index outside the slots gives 0.
    return index >= 0 && index < FormatCount ? m_formats[index] : 0;
}

std::vector<FORMATETC> CDataObject2::CopyFormats() const
{
    // Copies each stored FORMATETC, in storage order, with the same helper SetData uses.
    std::vector<FORMATETC> formats;
    formats.reserve(m_pairs.size());
    for (const Pair& p : m_pairs) {
        FORMATETC copy;
        stgmedium::CopyFormat(copy, p.format);
        formats.push_back(copy);
    }
    return formats;
}

void CDataObject2::StageShellItem(const CItemIDList& item)
{
    // Empty items are skipped. One item without the file-system attribute turns off the file-drop
    // rendering for the whole batch.
    if (item.IsEmpty()) return;
    m_staged.Add(item);
    if (!(item.GetAttributes() & SFGAO_FILESYSTEM)) m_allFileSystem = false;
}

int CDataObject2::StageUserRecord(const void* data, int length)
{
    // Each record is a 2-byte total length (data plus 2) followed by the data, so length is capped
    // at 65533 to keep the total within a USHORT. Length 5 stores 07 00 and then five bytes;
    // length 0 stores just 02 00.
    if (length < 0 || length > 0xFFFF - 2 || (length > 0 && !data)) return -1;
    USHORT total = static_cast<USHORT>(length + 2);
    AppendBytes(m_records, &total, sizeof(total));
    if (length) AppendBytes(m_records, data, static_cast<size_t>(length));
    return 0;
}

int CDataObject2::StoreBlock(CLIPFORMAT format, const std::vector<BYTE>& bytes)
{
    // Copies the bytes into a zeroed movable global block and hands it to SetData with release, so
    // the object owns the block once it is stored. On any failure the block is freed here instead.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!block) return -1;
    void* p = ::GlobalLock(block);
    if (!p) {
        ::GlobalFree(block);
        return -1;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    FORMATETC fe = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    if (SetData(&fe, &medium, TRUE) != S_OK) {
        ::GlobalFree(block);
        return -1;
    }
    return 0;
}

int CDataObject2::RenderStaged()
{
    int result = 0;
    int n = m_staged.GetCount();
    if (n > 0) {
        // count, n + 1 offsets, the empty parent list, then each item's whole list
        std::vector<BYTE> ida;
        AppendUInt(ida, static_cast<UINT>(n));
        for (int i = 0; i <= n; ++i) AppendUInt(ida, 0);
        // For n = 2 the count is at 0, the offsets are at 4, 8 and 12, and the parent is at 16,
        // which is 4 * 2 + 8.
        size_t parentAt = ida.size();  // 4 * n + 8
        PutUInt(ida, 4, static_cast<UINT>(parentAt));
        // Two zero bytes form the empty parent ID list, so item 0 starts at parentAt + 2, which is
        // 18 when n = 2.
        ida.push_back(0);
        ida.push_back(0);
        for (int i = 0; i < n; ++i) {
            // Offset slot i + 1 receives the position where item i's list is about to be appended.
            PutUInt(ida, 4 + 4 * static_cast<size_t>(i + 1), static_cast<UINT>(ida.size()));
            AppendBytes(ida, m_staged[i].GetIDList(), static_cast<size_t>(m_staged[i].GetSize()));
        }
        if (StoreBlock(m_formats[ShellIdList], ida) != 0) result = -1;

        if (m_allFileSystem) {
            std::vector<BYTE> drop(sizeof(DROPFILES), 0);
            DROPFILES header = {};
            // The file list starts right after the DROPFILES header, as wide strings that each end
            // in a zero character.
            header.pFiles = sizeof(DROPFILES);
            header.fWide = TRUE;
            std::memcpy(drop.data(), &header, sizeof(header));
            for (int i = 0; i < n; ++i) {
                CWString path;
                // an item without a parsing name would put "$ERROR$" in the list as a path
                if (m_staged[i].GetNameW(path, 0) != 0) continue;
                // Length plus one keeps each path's terminator, at two bytes per UTF-16 unit.
                AppendBytes(drop, static_cast<const unsigned short*>(path),
                            (static_cast<size_t>(path.GetLength()) + 1) * 2);
            }
            // An extra zero character ends the list; if every item was skipped, the list is just
            // this terminator.
            drop.push_back(0);
            drop.push_back(0);
            if (StoreBlock(m_formats[FileDrop], drop) != 0) result = -1;
        }
    }
    if (!m_records.empty()) {
        std::vector<BYTE> block(m_records);
        // Two zero bytes after the last record read as a zero total length, which ends the record
        // list.
        block.push_back(0);
        block.push_back(0);
        if (StoreBlock(m_formats[UserData], block) != 0) result = -1;
    }
    // Staging is cleared whether or not every block was stored, so the next call does not repeat a
    // failed render. The result is -1 if any block failed, while the other blocks stay stored.
    m_staged.Clear();
    m_records.clear();
    m_allFileSystem = true;
    return result;
}
