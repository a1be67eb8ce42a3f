// Foreign clipboard blocks: well-formed ones are read whole, damaged or hostile ones (each ending
// right before an unreadable page) yield nothing and never read past their end.
#include "dnd_test_util.h"
#include "app/dnd/CFileDropTrg2.h"
#include "app/dnd/DropBlocks.h"

using namespace dndtest;

namespace {

// One simple relative item list: one item of `n` payload bytes, then the terminator.
std::vector<BYTE> OneItemList(int n, BYTE fill)
{
    std::vector<BYTE> b;
    // The item's length field counts its own two bytes: n = 4 writes 6, and the whole list is 2 +
    // 4 + 2 = 8 bytes.
    PutU16(b, static_cast<unsigned>(n + 2));
    for (int i = 0; i < n; ++i) b.push_back(fill);
    PutU16(b, 0);
    return b;
}

// An ID-list array: count, offsets as given, then the lists at their natural places.
std::vector<BYTE> IdaBlock(unsigned count, const std::vector<unsigned>& offsets, const std::vector<BYTE>& lists)
{
    // The offsets are written as given, not computed from the lists, so a case can point them
    // anywhere.
    std::vector<BYTE> b;
    PutU32(b, count);
    for (unsigned o : offsets) PutU32(b, o);
    b.insert(b.end(), lists.begin(), lists.end());
    return b;
}

std::vector<BYTE> ValidIda()
{
    // parent: empty list at 12; item: one 4-byte item at 14
    std::vector<BYTE> lists = {0, 0};
    std::vector<BYTE> item = OneItemList(4, 0x41);
    lists.insert(lists.end(), item.begin(), item.end());
    return IdaBlock(1, {12, 14}, lists);
}

std::vector<BYTE> Cut(std::vector<BYTE> b, size_t drop)
{
    // Dropping more bytes than the block holds leaves it empty instead of underflowing the size.
    b.resize(b.size() > drop ? b.size() - drop : 0);
    return b;
}

std::vector<BYTE> DescriptorBlock(unsigned count, const std::wstring& name, bool terminate)
{
    std::vector<BYTE> b;
    PutU32(b, count);
    std::vector<BYTE> d(sizeof(FILEDESCRIPTORW), 0);
    FILEDESCRIPTORW fd = {};
    size_t n = name.size() < MAX_PATH ? name.size() : MAX_PATH;
    for (size_t i = 0; i < n; ++i) fd.cFileName[i] = name[i];
    // Filling the rest of the field with 'z' leaves no zero inside cFileName, so a name reader
    // must stop at the field's end.
    if (!terminate)
        for (size_t i = n; i < MAX_PATH; ++i) fd.cFileName[i] = L'z';
    std::memcpy(d.data(), &fd, sizeof(fd));
    b.insert(b.end(), d.begin(), d.end());
    return b;
}

enum class Reader { ShellItems, FileDrop, NameMap, Descriptor, UserRecords };

struct HostileCase {
    const char* name;
    Reader reader;
    std::vector<BYTE> block;
};

// How many entries the reader collected from the block; -1 when it refused the block.
int Collected(Reader reader, const void* data, size_t size)
{
    switch (reader) {
    case Reader::ShellItems: {
        Vector<CItemIDList> items;
        return dropblock::ReadShellItems(data, size, items) ? items.GetCount() : -1;
    }
    case Reader::FileDrop: {
        Vector<CWString> paths;
        return dropblock::ReadFileDrop(data, size, paths) ? paths.GetCount() : -1;
    }
    case Reader::NameMap: {
        Vector<CString> names;
        return dropblock::ReadNameList(data, size, true, names) ? names.GetCount() : -1;
    }
    case Reader::Descriptor: {
        CWString name;
        return dropblock::ReadDescriptorName(data, size, true, name) ? 1 : -1;
    }
    case Reader::UserRecords: {
        Vector<int> offsets;
        dropblock::WalkUserRecords(data, size, offsets);
        return offsets.GetCount() ? offsets.GetCount() : -1;
    }
    }
    return -1;
}

std::vector<HostileCase> HostileCases()
{
    std::vector<BYTE> bigCount = ValidIda();
    bigCount[0] = 0xFF;
    bigCount[1] = 0xFF;
    bigCount[2] = 0xFF;
    // Little-endian, this count is 0x3FFFFFFF; four offset bytes per item already put the offsets
    // far beyond a 22-byte block.
    bigCount[3] = 0x3F;  // count far past the block
    std::vector<BYTE> wrapCount = ValidIda();
    wrapCount[0] = wrapCount[1] = wrapCount[2] = wrapCount[3] = 0xFF;  // count + 1 wraps to 0
    std::vector<BYTE> parentOutside = ValidIda();
    parentOutside[4] = 0x00;
    parentOutside[5] = 0x10;  // parent at 4096
    std::vector<BYTE> itemOutside = ValidIda();
    // The item offset equals the block size (22), so not even the item's length field is left to
    // read.
    itemOutside[8] = static_cast<BYTE>(itemOutside.size());  // item at the very end
    std::vector<BYTE> itemTooLong = ValidIda();
    // Byte 14 is the low byte of the item's length field: 64 bytes are claimed where only 8
    // remain.
    itemTooLong[14] = 0x40;  // item claims 64 bytes
    std::vector<BYTE> itemLengthOne = ValidIda();
    // A length of 1 is shorter than the 2-byte length field itself, so a walker that trusted it
    // would advance by one byte at a time.
    itemLengthOne[14] = 0x01;  // item length 1 never advances far
    std::vector<BYTE> dropWide = FileDropBlock({L"C:\\a.exe", L"C:\\b.dll"});
    std::vector<BYTE> dropOffset = dropWide;
    dropOffset[0] = 0x00;
    // Bytes 0..1 are the low bytes of the header's pFiles offset.
    dropOffset[1] = 0x20;  // list at 8192
    std::vector<BYTE> dropInHeader = dropWide;
    // pFiles = 4 points into the 20-byte DROPFILES header instead of after it.
    dropInHeader[0] = 4;  // list inside the header
    // No empty name follows the two names, so the list has no final terminator.
    std::vector<BYTE> names;
    PutWide(names, L"a.txt");
    PutWide(names, L"b.txt");
    // Cutting 2 bytes removes the last wide terminator; cutting 4 also removes the last path's
    // own. "ida shorter than its offsets" keeps 10 of 22 bytes, which ends halfway through the
    // item offset. 0x80000000 times any even record size is 0 in 32-bit arithmetic, which the
    // wrapping descriptor count relies on. User records start with a 2-byte little-endian length
    // that includes itself.
    return {
        {"ida count past the block", Reader::ShellItems, bigCount},
        {"ida count that wraps", Reader::ShellItems, wrapCount},
        {"ida parent offset outside", Reader::ShellItems, parentOutside},
        {"ida item offset at the end", Reader::ShellItems, itemOutside},
        {"ida item length past the block", Reader::ShellItems, itemTooLong},
        {"ida item length 1", Reader::ShellItems, itemLengthOne},
        {"ida list without terminator", Reader::ShellItems, Cut(ValidIda(), 2)},
        {"ida shorter than its offsets", Reader::ShellItems, Cut(ValidIda(), 12)},
        {"file drop list offset outside", Reader::FileDrop, dropOffset},
        {"file drop list inside the header", Reader::FileDrop, dropInHeader},
        {"file drop without final terminator", Reader::FileDrop, Cut(dropWide, 2)},
        {"file drop path without terminator", Reader::FileDrop, Cut(dropWide, 4)},
        {"file drop header only, cut", Reader::FileDrop, Cut(dropWide, dropWide.size() - 10)},
        {"name map without final terminator", Reader::NameMap, names},
        {"name map name cut in half", Reader::NameMap, Cut(names, 3)},
        {"descriptor count past the block", Reader::Descriptor, DescriptorBlock(2, L"a.txt", true)},
        {"descriptor count that wraps", Reader::Descriptor, DescriptorBlock(0x80000000u, L"a.txt", true)},
        {"descriptor name without terminator", Reader::Descriptor, DescriptorBlock(1, L"abc", false)},
        {"descriptor cut inside", Reader::Descriptor, Cut(DescriptorBlock(1, L"a.txt", true), 8)},
        {"descriptor count zero", Reader::Descriptor, DescriptorBlock(0, L"a.txt", true)},
        {"user record length 0", Reader::UserRecords, {0, 0, 7, 7}},
        {"user record length 1", Reader::UserRecords, {1, 0, 7, 7}},
        {"user record past the block", Reader::UserRecords, {9, 0, 7, 7}},
        {"user record odd byte only", Reader::UserRecords, {6}},
    };
}

}  // namespace

TEST(DndHostileBlocks, NothingCollectedAndNothingReadPastTheBlock)
{
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        // GuardedBlock places the bytes against an unreadable page, so reading one byte past the
        // end faults instead of passing silently.
        GuardedBlock block(c.block);
        ASSERT_TRUE(block.Ok());
        EXPECT_EQ(-1, Collected(c.reader, block.Data(), block.Size()));
    }
}

TEST(DndHostileBlocks, WellFormedBlocksBeforeTheGuardAreReadWhole)
{
    struct Case {
        const char* name;
        Reader reader;
        std::vector<BYTE> block;
        int expected;
    };
    std::vector<BYTE> names;
    PutWide(names, L"a.txt");
    PutWide(names, L"b.txt");
    PutU16(names, 0);
    // Records: length 6 (2 + 4 payload bytes), then length 2 (an empty record), then a zero length
    // that ends the walk, giving 2 records.
    std::vector<BYTE> records = {6, 0, 1, 2, 3, 4, 2, 0, 0, 0};
    const Case cases[] = {
        {"ida", Reader::ShellItems, ValidIda(), 1},
        {"file drop", Reader::FileDrop, FileDropBlock({L"C:\\a.exe", L"C:\\b.dll"}), 2},
        {"name map", Reader::NameMap, names, 2},
        {"descriptor", Reader::Descriptor, DescriptorBlock(1, L"a.txt", true), 1},
        {"user records", Reader::UserRecords, records, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedBlock block(c.block);
        ASSERT_TRUE(block.Ok());
        EXPECT_EQ(c.expected, Collected(c.reader, block.Data(), block.Size()));
    }
}

TEST(DndHostileBlocks, RecordsBeforeABrokenOneStay)
{
    // The first record (length 6) is kept; the second claims length 1, so the walk stops there
    // with one offset.
    std::vector<BYTE> b = {6, 0, 1, 2, 3, 4, 1, 0, 9, 9};
    GuardedBlock block(b);
    Vector<int> offsets;
    dropblock::WalkUserRecords(block.Data(), block.Size(), offsets);
    ASSERT_EQ(1, offsets.GetCount());
    EXPECT_EQ(0, offsets[0]);
}

TEST(DndHostileBlocks, UrlTextEndsWithTheBlock)
{
    // There is no terminating zero, so the text must end where the block ends.
    std::vector<BYTE> b = {'h', 't', 't', 'p', ':', '/', '/', 'x'};
    GuardedBlock block(b);
    CString text;
    ASSERT_TRUE(dropblock::ReadText(block.Data(), block.Size(), text));
    EXPECT_STREQ("http://x", text);
}

TEST(DndHostileBlocks, LongFileDropPathsAreReadWhole)
{
    std::wstring longPath = L"C:\\";
    for (int i = 0; i < 30; ++i) longPath += L"folder" + std::to_wstring(i) + L"\\";
    longPath += L"app.exe";
    // The path is longer than MAX_PATH, so a reader limited to a MAX_PATH buffer would fail or
    // truncate it.
    ASSERT_GT(longPath.size(), 260u);
    std::wstring shortPath = L"C:\\b.dll";
    GuardedBlock block(FileDropBlock({longPath, shortPath}));
    Vector<CWString> paths;
    ASSERT_TRUE(dropblock::ReadFileDrop(block.Data(), block.Size(), paths));
    ASSERT_EQ(2, paths.GetCount());
    EXPECT_EQ(static_cast<int>(longPath.size()), paths[0].GetLength());
    EXPECT_EQ(0, std::wcscmp(longPath.c_str(), paths[0].GetW()));
    EXPECT_EQ(0, std::wcscmp(shortPath.c_str(), paths[1].GetW()));
}

TEST(DndHostileBlocks, EightBitFileDropIsWidened)
{
    std::vector<BYTE> b;
    // DROPFILES header: pFiles = 20 (the header's size), point 0,0, fNC 0 and fWide 0, so the list
    // is 8-bit text.
    PutU32(b, 20);
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 0);
    const char path[] = "C:\\x\\tool.exe";
    b.insert(b.end(), path, path + sizeof(path));
    // sizeof(path) already includes the path's zero; this second zero ends the list.
    b.push_back(0);
    GuardedBlock block(b);
    Vector<CWString> paths;
    ASSERT_TRUE(dropblock::ReadFileDrop(block.Data(), block.Size(), paths));
    ASSERT_EQ(1, paths.GetCount());
    EXPECT_EQ(0, std::wcscmp(L"C:\\x\\tool.exe", paths[0].GetW()));
}

// Hostile blocks offered through a data object: the target skips the format, so a drag that
// brings only such blocks is refused.
TEST(DndHostileBlocks, DropTargetSkipsBlocksThatDoNotFit)
{
    CFileDropTrg2 target;
    target.SetUserFormat("Fxlink UserData");
    Ref<CDataObject2> data(new CDataObject2());
    std::vector<BYTE> ida = ValidIda();
    // Byte 0 is the low byte of the count, so the block now claims 80 items.
    ida[0] = 0x50;  // 80 items in a block of 20 bytes
    ASSERT_EQ(S_OK, Offer(data.Get(), Format("Shell IDList Array"), ida));
    // Cutting 4 bytes removes both terminators of the only path.
    ASSERT_EQ(S_OK, Offer(data.Get(), CF_HDROP, Cut(FileDropBlock({L"C:\\a.exe"}), 4)));
    ASSERT_EQ(S_OK, Offer(data.Get(), Format("FileGroupDescriptorW"), DescriptorBlock(5, L"a.txt", true)));
    // A user record whose length is 1, which is shorter than the length field.
    ASSERT_EQ(S_OK, Offer(data.Get(), Format("Fxlink UserData"), {1, 0, 0, 0}));
    DWORD effect = DROPEFFECT_COPY;
    POINTL pt = {5, 5};
    ASSERT_EQ(S_OK, target.DragEnter(data.Get(), 0, pt, &effect));
    EXPECT_EQ(0, target.GetItemCount());
    EXPECT_EQ(0, target.GetFileCount());
    EXPECT_EQ(0, target.HasDescriptorName());
    EXPECT_EQ(0, target.GetUserDataCount());
    EXPECT_EQ(nullptr, target.GetUserData(0));
    // With every format skipped nothing is collected, and the target answers no effect.
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
}
