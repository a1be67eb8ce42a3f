// CDataObject2 and CEnumeFORMATETC2: result codes, lifetimes and the rendering of a drag.
#include "dnd_test_util.h"
#include "app/dnd/CEnumeFORMATETC2.h"
#include "app/dnd/CFileDragSrc2.h"

using namespace dndtest;

namespace {

// Counts its own releases; stands for the object that owns a medium.
class ReleaseCounter : public IUnknown
{
public:
    // The interface pointer is cleared before refusing, as COM requires on failure.
    STDMETHODIMP QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    // Release never deletes: the counter lives on the test's stack. refs starts at 1 for the
    // test's own hold, so 0 means the data object gave back its reference.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
    int refs = 1;
};

FORMATETC Fe(CLIPFORMAT cf, DWORD aspect = DVASPECT_CONTENT, DWORD tymed = TYMED_HGLOBAL)
{
    // lindex -1 asks for all of the content; no target device.
    FORMATETC fe = {cf, nullptr, aspect, -1, tymed};
    return fe;
}

}  // namespace

TEST(DndDataObject, ResultCodes)
{
    Ref<CDataObject2> data(new CDataObject2());
    CLIPFORMAT a = Format("FextorDndTestA");
    CLIPFORMAT b = Format("FextorDndTestB");
    CLIPFORMAT c = Format("FextorDndTestC");
    ASSERT_EQ(S_OK, Offer(data.Get(), a, {1, 2, 3}));
    ASSERT_EQ(S_OK, Offer(data.Get(), b, {4}));

    struct Case {
        const char* name;
        FORMATETC fe;
        HRESULT query;
        HRESULT get;
    };
    // QueryGetData reports which field failed (format, aspect or medium), while GetData answers
    // DV_E_FORMATETC for any mismatch. tymed is a bit mask, so a request that includes
    // TYMED_HGLOBAL among others is served.
    const Case cases[] = {
        {"first pair", Fe(a), S_OK, S_OK},
        {"second pair", Fe(b), S_OK, S_OK},
        {"format not there", Fe(c), DV_E_CLIPFORMAT, DV_E_FORMATETC},
        {"icon aspect", Fe(a, DVASPECT_ICON), DV_E_DVASPECT, DV_E_FORMATETC},
        {"stream medium", Fe(a, DVASPECT_CONTENT, TYMED_ISTREAM), DV_E_TYMED, DV_E_FORMATETC},
        {"any medium incl. global", Fe(b, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_ISTREAM), S_OK, S_OK},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        FORMATETC fe = t.fe;
        EXPECT_EQ(t.query, data->QueryGetData(&fe));
        STGMEDIUM medium = {};
        HRESULT hr = data->GetData(&fe, &medium);
        EXPECT_EQ(t.get, hr);
        if (hr == S_OK) {
            EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), medium.tymed);
            // GlobalSize may round up, so only a non-empty block is checked, not its exact size.
            EXPECT_GE(::GlobalSize(medium.hGlobal), 1u);
            ::ReleaseStgMedium(&medium);
        }
    }

    FORMATETC fe = Fe(a);
    STGMEDIUM medium = {};
    EXPECT_EQ(E_INVALIDARG, data->GetData(nullptr, &medium));
    EXPECT_EQ(E_INVALIDARG, data->GetData(&fe, nullptr));
    EXPECT_EQ(E_INVALIDARG, data->QueryGetData(nullptr));
    EXPECT_EQ(E_NOTIMPL, data->GetDataHere(&fe, &medium));
    FORMATETC out = {};
    EXPECT_EQ(DATA_S_SAMEFORMATETC, data->GetCanonicalFormatEtc(&fe, &out));
    EXPECT_EQ(E_INVALIDARG, data->GetCanonicalFormatEtc(&fe, nullptr));
    EXPECT_EQ(E_INVALIDARG, data->SetData(nullptr, &medium, TRUE));
    IEnumFORMATETC* e = nullptr;
    EXPECT_EQ(E_NOTIMPL, data->EnumFormatEtc(DATADIR_SET, &e));
    EXPECT_EQ(E_POINTER, data->EnumFormatEtc(DATADIR_GET, nullptr));
    DWORD connection = 0;
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, data->DAdvise(&fe, 0, nullptr, &connection));
    EXPECT_EQ(OLE_E_NOCONNECTION, data->DUnadvise(1));
    IEnumSTATDATA* advises = nullptr;
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, data->EnumDAdvise(&advises));

    // A non-null start value proves that a refused QueryInterface writes null.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, data->QueryInterface(IID_IDropTarget, &p));
    EXPECT_EQ(nullptr, p);
    ASSERT_EQ(S_OK, data->QueryInterface(IID_IDataObject, &p));
    // The reference QueryInterface added is given back so the Ref holds the last one.
    static_cast<IUnknown*>(p)->Release();
}

TEST(DndDataObject, EmptyObjectAnswersNoMedium)
{
    Ref<CDataObject2> data(new CDataObject2());
    FORMATETC fe = Fe(CF_HDROP);
    // With no pair offered, the answer is DV_E_TYMED and not DV_E_CLIPFORMAT.
    EXPECT_EQ(DV_E_TYMED, data->QueryGetData(&fe));
}

TEST(DndDataObject, SetDataWithoutReleaseKeepsItsOwnCopy)
{
    Ref<CDataObject2> data(new CDataObject2());
    HGLOBAL mine = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(::GlobalLock(mine), "abc", 4);
    ::GlobalUnlock(mine);
    FORMATETC fe = Fe(Format("FextorDndTestCopy"));
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = mine;
    // With fRelease FALSE the object keeps its own copy, so the caller still owns `mine` and must
    // free it.
    ASSERT_EQ(S_OK, data->SetData(&fe, &medium, FALSE));
    ::GlobalFree(mine);  // still ours to free
    STGMEDIUM got = {};
    ASSERT_EQ(S_OK, data->GetData(&fe, &got));
    // The copy has exactly the 4 bytes of the caller's block.
    ASSERT_EQ(4u, ::GlobalSize(got.hGlobal));
    EXPECT_STREQ("abc", static_cast<const char*>(::GlobalLock(got.hGlobal)));
    ::GlobalUnlock(got.hGlobal);
    ::ReleaseStgMedium(&got);
}

TEST(DndEnumFormats, NextSkipResetClone)
{
    Ref<CDataObject2> data(new CDataObject2());
    CLIPFORMAT formats[] = {Format("FextorDndEnum1"), Format("FextorDndEnum2"), Format("FextorDndEnum3")};
    for (CLIPFORMAT f : formats) Offer(data.Get(), f, {0});
    Ref<IEnumFORMATETC> e;
    ASSERT_EQ(S_OK, data->EnumFormatEtc(DATADIR_GET, e.Out()));

    FORMATETC got[4] = {};
    // 99 is a start value that proves Next writes the count even when it fetches fewer.
    ULONG fetched = 99;
    EXPECT_EQ(S_OK, e->Next(2, got, &fetched));
    EXPECT_EQ(2u, fetched);
    EXPECT_EQ(formats[0], got[0].cfFormat);
    EXPECT_EQ(formats[1], got[1].cfFormat);
    // Asking for 4 with one left returns that one and S_FALSE.
    EXPECT_EQ(S_FALSE, e->Next(4, got, &fetched));  // one left
    EXPECT_EQ(1u, fetched);
    EXPECT_EQ(formats[2], got[0].cfFormat);
    EXPECT_EQ(S_FALSE, e->Next(1, got, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(E_POINTER, e->Next(1, nullptr, &fetched));
    // Asking for nothing succeeds even with a null array.
    EXPECT_EQ(S_OK, e->Next(0, nullptr, &fetched));

    EXPECT_EQ(S_OK, e->Reset());
    EXPECT_EQ(S_OK, e->Skip(1));
    Ref<IEnumFORMATETC> clone;
    // The clone starts at the position of `e` (after Reset and Skip(1)), so its first fetch is the
    // second format.
    ASSERT_EQ(S_OK, e->Clone(clone.Out()));
    EXPECT_EQ(S_OK, clone->Next(1, got, nullptr));
    EXPECT_EQ(formats[1], got[0].cfFormat);
    // Skipping past the end stops at the end and reports S_FALSE, so the following Next finds
    // nothing.
    EXPECT_EQ(S_FALSE, e->Skip(5));  // clamped at the end
    EXPECT_EQ(S_FALSE, e->Next(1, got, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(E_POINTER, e->Clone(nullptr));
}

TEST(DndEnumFormats, EnumeratorKeepsItsDataObjectAlive)
{
    ReleaseCounter owner;
    CDataObject2* data = new CDataObject2();
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    FORMATETC fe = Fe(Format("FextorDndLife"));
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    medium.pUnkForRelease = &owner;  // the medium goes back to its owner when the object dies
    // fRelease TRUE hands the medium to the object. Because pUnkForRelease is set, releasing the
    // medium calls owner.Release and does not free the block.
    ASSERT_EQ(S_OK, data->SetData(&fe, &medium, TRUE));
    IEnumFORMATETC* e = nullptr;
    ASSERT_EQ(S_OK, data->EnumFormatEtc(DATADIR_GET, &e));
    data->Release();
    EXPECT_EQ(1, owner.refs);  // the enumerator still holds the object
    FORMATETC got = {};
    EXPECT_EQ(S_OK, e->Next(1, &got, nullptr));
    e->Release();
    // Releasing the enumerator drops the last reference to the data object, which releases its
    // medium and so the owner.
    EXPECT_EQ(0, owner.refs);
    ::GlobalFree(block);
}

TEST(DndDataObject, RenderedIdListArrayAndFileDropLayout)
{
    ScratchDir dir;
    std::string a = dir.MakeFile("a.exe");
    std::string b = dir.MakeFile("b.dll");
    CItemIDList ia, ib, empty;
    ASSERT_EQ(0, ia.SetPath(a.c_str(), nullptr));
    ASSERT_EQ(0, ib.SetPath(b.c_str(), nullptr));
    Ref<CDataObject2> data(new CDataObject2());
    data->StageShellItem(ia);
    data->StageShellItem(empty);  // ignored
    data->StageShellItem(ib);
    EXPECT_EQ(2, data->GetStagedItemCount());
    EXPECT_EQ(1, data->IsAllFileSystem());
    ASSERT_EQ(0, data->RenderStaged());
    // RenderStaged empties the staged list; the two pairs are the ID-list array and the file drop.
    EXPECT_EQ(0, data->GetStagedItemCount());
    EXPECT_EQ(2, data->GetPairCount());  // no user records staged

    FORMATETC fe = Fe(data->GetFormat(CDataObject2::ShellIdList));
    STGMEDIUM m = {};
    ASSERT_EQ(S_OK, data->GetData(&fe, &m));
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(m.hGlobal));
    UINT words[4];
    std::memcpy(words, p, sizeof(words));
    EXPECT_EQ(2u, words[0]);
    // The header is a count plus n + 1 offsets: 4 + 4 * 3 = 16 for n = 2. The empty parent takes 2
    // bytes, so the first item starts at 18 and the second right after it.
    EXPECT_EQ(16u, words[1]);  // empty parent at 4 * n + 8
    EXPECT_EQ(18u, words[2]);
    EXPECT_EQ(18u + static_cast<UINT>(ia.GetSize()), words[3]);
    // The empty parent is only its zero terminator.
    EXPECT_EQ(0, p[16] | p[17]);
    EXPECT_EQ(0, std::memcmp(p + words[2], ia.GetIDList(), static_cast<size_t>(ia.GetSize())));
    ::GlobalUnlock(m.hGlobal);
    ::ReleaseStgMedium(&m);

    fe = Fe(CF_HDROP);
    ASSERT_EQ(S_OK, data->GetData(&fe, &m));
    p = static_cast<const BYTE*>(::GlobalLock(m.hGlobal));
    DROPFILES header;
    std::memcpy(&header, p, sizeof(header));
    // 20 is sizeof(DROPFILES): the paths follow the header directly.
    EXPECT_EQ(20u, header.pFiles);
    EXPECT_TRUE(header.fWide);
    const wchar_t* first = reinterpret_cast<const wchar_t*>(p + 20);
    EXPECT_STRCASEEQ(a.c_str(), CString(CWString(first)));
    ::GlobalUnlock(m.hGlobal);
    wchar_t buffer[MAX_PATH];
    // An index of 0xFFFFFFFF makes DragQueryFileW return the number of paths.
    EXPECT_EQ(2u, ::DragQueryFileW(static_cast<HDROP>(m.hGlobal), 0xFFFFFFFF, nullptr, 0));
    ::DragQueryFileW(static_cast<HDROP>(m.hGlobal), 1, buffer, MAX_PATH);
    EXPECT_STRCASEEQ(b.c_str(), CString(CWString(buffer)));
    ::ReleaseStgMedium(&m);
}

TEST(DndDataObject, ItemOutsideTheFileSystemGivesNoFileDrop)
{
    CItemIDList drives;
    ASSERT_EQ(0, drives.SetSpecialFolder(CSIDL_DRIVES));
    // The computer folder lacks SFGAO_FILESYSTEM, so it has no path for a file drop.
    ASSERT_EQ(0u, drives.GetAttributes() & SFGAO_FILESYSTEM);
    Ref<CDataObject2> data(new CDataObject2());
    data->StageShellItem(drives);
    EXPECT_EQ(0, data->IsAllFileSystem());
    ASSERT_EQ(0, data->RenderStaged());
    FORMATETC fe = Fe(CF_HDROP);
    // A staged item outside the file system means no file drop is offered, while the ID-list array
    // still is.
    EXPECT_NE(S_OK, data->QueryGetData(&fe));
    fe = Fe(data->GetFormat(CDataObject2::ShellIdList));
    EXPECT_EQ(S_OK, data->QueryGetData(&fe));
    EXPECT_EQ(1, data->IsAllFileSystem());  // reset for the next drag
}

TEST(DndDataObject, UserRecordsBlockAndLimits)
{
    Ref<CDataObject2> data(new CDataObject2());
    data->SetUserFormat("Fxlink UserData");
    EXPECT_EQ(Format("Fxlink UserData"), data->GetFormat(CDataObject2::UserData));
    int icon = 0x01020304;
    // Each record is written as a 2-byte length (payload + 2) and then the payload. A record with
    // no data is allowed.
    ASSERT_EQ(0, data->StageUserRecord(&icon, 4));
    ASSERT_EQ(0, data->StageUserRecord(nullptr, 0));
    std::vector<BYTE> tooLong(0xFFFE, 1);
    // 0xFFFE + 2 = 0x10000 does not fit the 16-bit length, so the record is refused.
    EXPECT_EQ(-1, data->StageUserRecord(tooLong.data(), static_cast<int>(tooLong.size())));
    // A null pointer is refused when bytes are claimed.
    EXPECT_EQ(-1, data->StageUserRecord(nullptr, 3));
    ASSERT_EQ(0, data->RenderStaged());
    FORMATETC fe = Fe(Format("Fxlink UserData"));
    STGMEDIUM m = {};
    ASSERT_EQ(S_OK, data->GetData(&fe, &m));
    ASSERT_EQ(10u, ::GlobalSize(m.hGlobal));
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(m.hGlobal));
    // Little-endian: length 6, then 0x01020304 as 4,3,2,1. Then the empty record's length 2 and a
    // zero length that ends the block, 10 bytes in all.
    const BYTE expected[] = {6, 0, 4, 3, 2, 1, 2, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, p, sizeof(expected)));
    ::GlobalUnlock(m.hGlobal);
    ::ReleaseStgMedium(&m);
}
