// Gzip helpers: round trips in memory and through files, damaged streams, caller buffers.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "app/crypt/GZip.h"
#include "app/crypt/tests/CryptTestSupport.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Deflates through the helper, copies the result out and frees the helper's buffer with GZipFree.
// On an error pointer it records a failure and returns an empty vector.
Bytes Deflate(const Bytes& in)
{
    int n = 0;
    unsigned char* p = GZipDeflate(in.data(), static_cast<int>(in.size()), n);
    EXPECT_TRUE(IsBufferPointer(p));
    if (!IsBufferPointer(p)) return Bytes();
    Bytes out(p, p + n);
    GZipFree(p);
    return out;
}

// Inflates; false (and no buffer to free) when the helper refuses the stream.
bool Inflate(const Bytes& in, Bytes& out)
{
    int n = -7;
    unsigned char* p = GZipInflate(in.data(), static_cast<int>(in.size()), n);
    if (!IsBufferPointer(p)) {
        // Every refused stream in these tests is reported as -1, distinct from the -3 used for
        // files that cannot be opened.
        EXPECT_EQ(GetErrorFromPointer(p), -1);
        return false;
    }
    out.assign(p, p + n);
    GZipFree(p);
    return true;
}

// The I/O buffer is shared process-wide: each test holds one user of it for its duration.
class GZipTest : public ::testing::Test
{
protected:
    // Each test initialises the shared buffer with 32768 bytes and releases it in TearDown, so
    // GZipInit and GZipUninit come in pairs.
    void SetUp() override { GZipInit(32768); }
    void TearDown() override { GZipUninit(); }
};

TEST(ErrorPointer, RecognisesOnlySmallNegativeValues)
{
    struct Case {
        intptr_t value;
        int code;
    } cases[] = {{0, 0}, {-1, -1}, {-3, -3}, {-4, -4}, {-16, -16}, {-17, 0}, {1, 0}, {0x10000, 0}};
    // Only 0 and small negative codes such as -1, -3, -4 and -16 map to themselves. -17, positive
    // values and real addresses give 0, so one pointer can carry either a buffer or an error code.
    for (const Case& c : cases) EXPECT_EQ(GetErrorFromPointer(reinterpret_cast<void*>(c.value)), c.code) << c.value;
    Bytes real(4);
    EXPECT_EQ(GetErrorFromPointer(real.data()), 0);
}

TEST_F(GZipTest, MemoryRoundTripsAndWritesGzipHeader)
{
    const size_t sizes[] = {0, 1, 49, 50, 4096, 300000};
    for (size_t size : sizes) {
        const Bytes in = MixedBytes(size, static_cast<unsigned>(size));
        const Bytes packed = Deflate(in);
        // The sizes run from empty to 300000 bytes. Even an empty input packs to at least 18
        // bytes: the 10-byte gzip header plus the 8-byte CRC and length trailer.
        ASSERT_GE(packed.size(), 18u) << size;
        // 1F 8B is the gzip magic and 8 is the deflate method, so the output is a gzip member, not
        // a raw or zlib stream.
        EXPECT_EQ(packed[0], 0x1F);
        EXPECT_EQ(packed[1], 0x8B);
        EXPECT_EQ(packed[2], 8);  // deflate
        Bytes out;
        ASSERT_TRUE(Inflate(packed, out)) << size;
        EXPECT_EQ(out, in) << size;
    }
}

TEST_F(GZipTest, FileRoundTripsWithDifferentBufferSizes)
{
    struct Case {
        size_t size;
        int bufferSize;
    } cases[] = {{0, 32768}, {1, 32768}, {3u << 20, 32768}, {100000, 7}, {65536, 65536}, {65537, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, buffer " << c.bufferSize);
        // Each case nests its own GZipInit, with a buffer from 7 bytes to 64 KiB, inside the
        // fixture's. 65536 against 65537 compares a file of exactly one buffer with one a byte
        // past it.
        GZipInit(c.bufferSize);
        ScratchDir dir;
        const Bytes in = MixedBytes(c.size, 7);
        const std::string plain = dir.File("plain.bin"), packed = dir.File("packed.gz"), back = dir.File("back.bin");

        // memory -> file -> memory
        const int written = GZipDeflateToFile(packed.c_str(), in.data(), static_cast<int>(in.size()));
        Bytes onDisk;
        ASSERT_TRUE(ReadBytes(packed, onDisk));
        // GZipDeflateToFile returns the number of compressed bytes written, which must match the
        // file's size.
        EXPECT_EQ(written, static_cast<int>(onDisk.size()));
        int n = 0;
        unsigned char* p = GZipInflateFromFile(packed.c_str(), n);
        ASSERT_TRUE(IsBufferPointer(p));
        EXPECT_EQ(Bytes(p, p + n), in);
        GZipFree(p);

        // file -> memory -> file
        ASSERT_TRUE(WriteBytes(plain, in));
        p = GZipDeflateFromFile(plain.c_str(), n);
        ASSERT_TRUE(IsBufferPointer(p));
        const int restored = GZipInflateToFile(p, n, back.c_str());
        GZipFree(p);
        // GZipInflateToFile returns the number of plaintext bytes written.
        EXPECT_EQ(restored, static_cast<int>(in.size()));
        Bytes out;
        ASSERT_TRUE(ReadBytes(back, out));
        EXPECT_EQ(out, in);
        // Only the three named files may exist, so no temporary file may remain after either
        // write.
        EXPECT_EQ(dir.List().size(), 3u) << "a temporary file was left behind";
        GZipUninit();
    }
}

TEST(GZipNoInit, FileHelpersWorkWithoutSharedBuffer)
{
    ScratchDir dir;
    const Bytes in = MixedBytes(100000, 3);
    const std::string path = dir.File("x.gz");
    // Without GZipInit the file helpers still round-trip 100000 bytes, so the shared buffer is
    // optional for them.
    ASSERT_GT(GZipDeflateToFile(path.c_str(), in.data(), static_cast<int>(in.size())), 0);
    int n = 0;
    unsigned char* p = GZipInflateFromFile(path.c_str(), n);
    ASSERT_TRUE(IsBufferPointer(p));
    EXPECT_EQ(Bytes(p, p + n), in);
    GZipFree(p);
}

TEST_F(GZipTest, DamagedStreamsAreRefused)
{
    const Bytes in = MixedBytes(5000, 11);
    const Bytes good = Deflate(in);
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* what;
        Bytes data;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", Bytes()});
    // "Header only" keeps the first 10 bytes. The trailer is the last 8 bytes: the CRC-32, then
    // the length, both little-endian.
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 10)});
    cases.push_back({"cut in the middle", Bytes(good.begin(), good.begin() + good.size() / 2)});
    cases.push_back({"trailer missing", Bytes(good.begin(), good.end() - 8)});
    cases.push_back({"one byte short", Bytes(good.begin(), good.end() - 1)});
    Bytes badCrc = good;
    // size - 6 lies inside the 4-byte CRC (size - 8 to size - 5), so the CRC check alone must
    // reject this stream.
    badCrc[badCrc.size() - 6] ^= 0x40;
    cases.push_back({"crc altered", badCrc});
    Bytes badSize = good;
    // The last byte is the top byte of the little-endian length, so flipping 0x10 adds 0x10000000,
    // which is 268435456, to the stated size.
    badSize[badSize.size() - 1] ^= 0x10;  // the trailer claims a far larger plaintext
    cases.push_back({"length altered", badSize});
    Bytes badMagic = good;
    badMagic[0] = 0x78;
    cases.push_back({"not a gzip header", badMagic});
    Bytes zlibWrapped = {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    cases.push_back({"zlib wrapper", zlibWrapped});
    cases.push_back({"plain text", Bytes(in.begin(), in.begin() + 100)});

    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        EXPECT_FALSE(Inflate(c.data, out));

        // The room is 64 bytes more than the original data, so a refusal here cannot come from
        // lack of space.
        Bytes room(in.size() + 64);
        int n = -7;
        EXPECT_EQ(
            GZipInflate(room.data(), static_cast<int>(room.size()), c.data.data(), static_cast<int>(c.data.size()), n),
            -1);

        // a failed write leaves the target as it was and no temporary file behind
        const std::string target = dir.File("target.bin");
        ASSERT_TRUE(WriteBytes(target, Bytes{1, 2, 3}));
        // A -1 from GZipInflateToFile must leave the existing target's three bytes untouched and
        // no other file in the folder.
        EXPECT_EQ(GZipInflateToFile(c.data.data(), static_cast<int>(c.data.size()), target.c_str()), -1);
        Bytes kept;
        ASSERT_TRUE(ReadBytes(target, kept));
        EXPECT_EQ(kept, (Bytes{1, 2, 3}));
        EXPECT_EQ(dir.List().size(), 1u);

        const std::string gz = dir.File("damaged.gz");
        ASSERT_TRUE(WriteBytes(gz, c.data));
        int fn = 0;
        EXPECT_EQ(GetErrorFromPointer(GZipInflateFromFile(gz.c_str(), fn)), -1);
        // The damaged file is removed so that the next case again finds only the target in the
        // folder.
        DeleteFileA(gz.c_str());
    }
}

TEST_F(GZipTest, CallerBufferIsNeverOverrun)
{
    const Bytes in = MixedBytes(1000, 5);
    const Bytes packed = Deflate(in);
    const unsigned char kGuard = 0xA5;
    // room given to the helper: too small by various amounts, exact, and generous
    const int rooms[] = {0, 1, 999, 1000, 4000};
    for (int room : rooms) {
        SCOPED_TRACE(room);
        // Every buffer has 64 guard bytes past the room given. Rooms 0, 1 and 999 are too small
        // for the 1000-byte result and must fail with -1, while 1000 and 4000 succeed with n =
        // 1000.
        Bytes buf(static_cast<size_t>(room) + 64, kGuard);
        int n = -7;
        const int r = GZipInflate(buf.data(), room, packed.data(), static_cast<int>(packed.size()), n);
        if (room >= 1000) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(n, 1000);
            EXPECT_TRUE(std::equal(in.begin(), in.end(), buf.begin()));
        } else {
            EXPECT_EQ(r, -1);
        }
        // Only bytes from index room onward are checked, so a failed call may still have written
        // inside the room it was given.
        for (size_t i = static_cast<size_t>(room); i < buf.size(); ++i)
            ASSERT_EQ(buf[i], kGuard) << "written past the caller's buffer at " << i;
    }
}

TEST_F(GZipTest, EmptyStreamFitsAnEmptyBuffer)
{
    const Bytes packed = Deflate(Bytes());
    int n = -7;
    // An empty stream needs no room, so a null buffer with size 0 succeeds and reports n = 0.
    EXPECT_EQ(GZipInflate(nullptr, 0, packed.data(), static_cast<int>(packed.size()), n), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(GZipTest, UnopenableFilesGiveMinusThree)
{
    ScratchDir dir;
    const std::string missing = dir.File("missing.gz");
    const std::string noFolder = dir.File("no\\such\\folder\\out.gz");
    const Bytes in = MixedBytes(100);
    const Bytes packed = Deflate(in);
    int n = 0;
    // -3 marks a file that cannot be opened: a missing source, an empty path, or a target in a
    // folder that does not exist.
    EXPECT_EQ(GetErrorFromPointer(GZipInflateFromFile(missing.c_str(), n)), -3);
    EXPECT_EQ(GetErrorFromPointer(GZipDeflateFromFile(missing.c_str(), n)), -3);
    EXPECT_EQ(GZipDeflateToFile(noFolder.c_str(), in.data(), static_cast<int>(in.size())), -3);
    EXPECT_EQ(GZipInflateToFile(packed.data(), static_cast<int>(packed.size()), noFolder.c_str()), -3);
    EXPECT_EQ(GetErrorFromPointer(GZipInflateFromFile("", n)), -3);

    // targets that exist but cannot be written are refused up front and left as they were
    const std::string readOnly = dir.File("read-only.bin"), folder = dir.File("folder");
    ASSERT_TRUE(WriteBytes(readOnly, Bytes{7, 7}));
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    for (const std::string& target : {readOnly, folder}) {
        SCOPED_TRACE(target);
        // The read-only file and the directory both exist but cannot be written, so each call must
        // return -3 and leave them as they were.
        EXPECT_EQ(GZipDeflateToFile(target.c_str(), in.data(), static_cast<int>(in.size())), -3);
        EXPECT_EQ(GZipInflateToFile(packed.data(), static_cast<int>(packed.size()), target.c_str()), -3);
    }
    Bytes kept;
    ASSERT_TRUE(ReadBytes(readOnly, kept));
    EXPECT_EQ(kept, (Bytes{7, 7}));
    EXPECT_EQ(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // The folder holds just the read-only file and the directory.
    EXPECT_EQ(dir.List().size(), 2u) << "a temporary file was left behind";
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    // once writable, the same file is replaced
    EXPECT_EQ(GZipInflateToFile(packed.data(), static_cast<int>(packed.size()), readOnly.c_str()),
              static_cast<int>(in.size()));
    ASSERT_TRUE(ReadBytes(readOnly, kept));
    EXPECT_EQ(kept, in);
}

}  // namespace
