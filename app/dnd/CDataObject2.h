// CDataObject2: the data object of the program's drags. It stores (format, medium) pairs like any
// IDataObject and has a staging area where a drag's shell items and user records are gathered
// before they are rendered into the formats a receiver reads.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <vector>
#include "base/Vector.h"
#include "app/dnd/ComObject.h"
#include "app/dnd/CItemIDList.h"

class CDataObject2 : public ComObject<IDataObject>
{
public:
    enum { FormatCount = 6 };
    enum { ShellIdList = 0, FileDrop, Url, FileContents, FileDescriptor, UserData };

    // Starts with one reference, which the creator gives back with Release.
    CDataObject2();

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** out) override;

    void SetUserFormat(const char* name);
    CLIPFORMAT GetFormat(int index) const;

    // Staging: an empty item is ignored; an item outside the file system clears the
    // all-file-system flag (no file-drop list is rendered then).
    void StageShellItem(const CItemIDList& item);
    // One record of `length` bytes; -1 when it does not fit a 16-bit record length.
    int StageUserRecord(const void* data, int length);
    int GetStagedItemCount() const { return m_staged.GetCount(); }
    int IsAllFileSystem() const { return m_allFileSystem ? 1 : 0; }
    // Renders the staging area into stored pairs and empties it; 0, or -1 when memory ran out.
    int RenderStaged();
    // Stores a copy of `bytes` as global memory under `format`; 0, or -1 when memory ran out.
    int StoreBlock(CLIPFORMAT format, const std::vector<BYTE>& bytes);

    int GetPairCount() const { return static_cast<int>(m_pairs.size()); }
    // Copies of the stored format descriptions, for the enumerator.
    std::vector<FORMATETC> CopyFormats() const;

private:
    struct Pair {
        FORMATETC format;
        STGMEDIUM medium;
    };

    ~CDataObject2() override;

    std::vector<Pair> m_pairs;
    Vector<CItemIDList> m_staged;
    bool m_allFileSystem;
    std::vector<BYTE> m_records;
    CLIPFORMAT m_formats[FormatCount];
};
