// AES-256-CBC block helpers and the GCM wrapper: sizes, round trips and hostile blocks.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>
#include "app/crypt/AES256.h"
#include "app/crypt/CAES256GCM.h"
#include "app/crypt/tests/CryptTestSupport.h"
#include "base/SWalloc.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Fixed key used by every test unless a case derives a changed copy from it.
const unsigned char kKey[32] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x01, 0x23, 0x45,
                                0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5,
                                0x96, 0x87, 0x78, 0x69, 0x5A, 0x4B, 0x3C, 0x2D, 0x1E, 0x0F};

// On failure the EXPECT records the error and an empty vector is returned, so the caller's size
// checks fail too rather than crash.
Bytes EncryptBlock(const Bytes& in, const unsigned char* key = kKey)
{
    int n = 0;
    unsigned char* p = AES256Encrypt(key, in.data(), static_cast<int>(in.size()), n);
    EXPECT_NE(p, nullptr);
    if (!p) return Bytes();
    Bytes out(p, p + n);
    SWfree(p);
    return out;
}

// Decrypts; false when the helper refuses the block.
bool DecryptBlock(const Bytes& block, Bytes& out, const unsigned char* key = kKey)
{
    int n = -7;
    unsigned char* p = AES256Decrypt(key, block.data(), static_cast<int>(block.size()), n);
    // A refused block is signalled only by a null pointer; n is not read then.
    if (!p) return false;
    out.assign(p, p + n);
    SWfree(p);
    return true;
}

// Overwrites the first four bytes of the block, the little-endian plaintext length that the size
// test reads back.
void PutLe32(Bytes& b, int v)
{
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i));
}

TEST(AES256Block, SizesFollowPaddingAndRoundTrip)
{
    struct Case {
        int plain;
        int block;
    } cases[] = {{0, 20}, {1, 20}, {15, 20}, {16, 36}, {17, 36}, {31, 36}, {32, 52}, {1000003, 1000020}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        const Bytes in = MixedBytes(static_cast<size_t>(c.plain), static_cast<unsigned>(c.plain));
        const Bytes block = EncryptBlock(in);
        ASSERT_EQ(static_cast<int>(block.size()), c.block);
        EXPECT_EQ(block[0] | (block[1] << 8) | (block[2] << 16) | (block[3] << 24), c.plain);
        Bytes out;
        ASSERT_TRUE(DecryptBlock(block, out));
        EXPECT_EQ(out, in);
    }
}

TEST(AES256Block, HostileBlocksAreRefused)
{
    // 40 plaintext bytes pad to 48, plus the 4-byte header.
    const Bytes good = EncryptBlock(MixedBytes(40));  // 4 + 48
    ASSERT_EQ(good.size(), 52u);
    struct Case {
        const char* what;
        Bytes block;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", Bytes()});
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 4)});
    cases.push_back({"not whole blocks", Bytes(good.begin(), good.end() - 1)});
    cases.push_back({"one block missing", Bytes(good.begin(), good.end() - 16)});
    Bytes b = good;
    PutLe32(b, -1);
    cases.push_back({"negative length", b});
    b = good;
    PutLe32(b, 0x7FFFFFFF);
    cases.push_back({"huge length", b});
    b = good;
    PutLe32(b, 48);
    // A length of 48 would need 64 bytes of ciphertext, but only 48 are there.
    cases.push_back({"length one block past the data", b});
    b = good;
    PutLe32(b, 20);
    cases.push_back({"length shorter than the data", b});
    b = good;
    // In CBC a changed byte in the final block garbles that whole decrypted block, so the padding
    // check fails.
    b.back() ^= 1;
    cases.push_back({"padding damaged", b});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        EXPECT_FALSE(DecryptBlock(c.block, out));
    }
    Bytes out;
    unsigned char otherKey[32];
    std::memcpy(otherKey, kKey, 32);
    otherKey[31] ^= 0x80;
    // With a wrong key the helper may refuse or return garbage, since padding can pass by chance.
    // Only getting the plaintext back counts as failure.
    EXPECT_FALSE(DecryptBlock(good, out, otherKey) && out == MixedBytes(40));
}

TEST(AES256Block, KeyDecidesTheCiphertext)
{
    unsigned char otherKey[32];
    std::memcpy(otherKey, kKey, 32);
    otherKey[16] ^= 1;  // also moves the key-derived IV
    const Bytes in = MixedBytes(64);
    EXPECT_NE(EncryptBlock(in), EncryptBlock(in, otherKey));
    // Equal outputs for equal input and key show that the IV comes only from the key, with no
    // random part.
    EXPECT_EQ(EncryptBlock(in), EncryptBlock(in));
}

TEST(AES256Streaming, PiecewiseEqualsOneShot)
{
    const Bytes in = MixedBytes(1000);
    AES256 enc;
    ASSERT_TRUE(enc.SetKey(true, kKey));
    Bytes out(1000 + 32);
    int n = 0;
    // Pieces are 333, 333, 333 and 1 bytes, so the cipher must carry partial blocks across calls.
    for (size_t at = 0; at < in.size(); at += 333) {
        const int piece = static_cast<int>(std::min<size_t>(333, in.size() - at));
        const int w = enc.Encrypto(in.data() + at, piece, out.data() + n);
        ASSERT_GE(w, 0);
        n += w;
    }
    const int f = enc.EFinal(out.data() + n);
    ASSERT_GE(f, 0);
    n += f;
    const Bytes block = EncryptBlock(in);
    // 1000 bytes pad to 1008, and the one-shot block has the 4-byte header in front.
    ASSERT_EQ(static_cast<size_t>(n) + 4, block.size());
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + n, block.begin() + 4));
}

// True when the bytes of what occur anywhere in the storage an object lived in.
template <size_t N> bool Holds(const unsigned char (&storage)[N], const unsigned char* what, size_t n)
{
    return std::search(storage, storage + N, what, what + n) != storage + N;
}

TEST(AES256Streaming, KeyMaterialIsWipedWhenDestroyed)
{
    // the CBC IV is built from key bytes 8 ... 23, so it gives them away as much as the key does
    unsigned char iv[16];
    // Recomputes the expected IV from the key: the first byte from key byte 16, then each byte
    // chained by XOR with the next key byte.
    iv[0] = static_cast<unsigned char>(0x49 - kKey[16]);
    for (int i = 1; i < 16; ++i) iv[i] = iv[i - 1] ^ kKey[7 + i];
    // Placement new into a local array keeps the storage alive after the destructor, so its bytes
    // can be inspected without the memory being freed or reused.
    alignas(AES256) unsigned char cbc[sizeof(AES256)];
    AES256* aes = new (cbc) AES256;
    ASSERT_TRUE(aes->SetKey(true, kKey));
    // Without this guard, a class that stored the IV in another form would let the later absence
    // checks pass without proving anything.
    ASSERT_TRUE(Holds(cbc, iv, sizeof iv)) << "the IV is not where this test looks for it";
    aes->~AES256();
    EXPECT_FALSE(Holds(cbc, kKey, sizeof kKey));
    EXPECT_FALSE(Holds(cbc, iv, sizeof iv));

    const unsigned char nonce[12] = {};
    alignas(CAES256GCM) unsigned char gcm[sizeof(CAES256GCM)];
    CAES256GCM* g = new (gcm) CAES256GCM;
    ASSERT_TRUE(g->Init(true, kKey, nonce));
    // Same guard for GCM: the key must be visible while the object lives for its absence
    // afterwards to mean a wipe.
    ASSERT_TRUE(Holds(gcm, kKey, sizeof kKey)) << "the key is not where this test looks for it";
    g->~CAES256GCM();
    EXPECT_FALSE(Holds(gcm, kKey, sizeof kKey));
}

TEST(AES256GCM, TagAuthenticatesCiphertext)
{
    const unsigned char nonce[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Bytes in = MixedBytes(100);
    Bytes cipher(in.size());
    unsigned char tag[16];
    CAES256GCM enc;
    ASSERT_TRUE(enc.Init(true, kKey, nonce));
    // GCM encrypts as a stream, so Update emits exactly as many bytes as it is given, with no
    // padding.
    ASSERT_EQ(enc.Update(in.data(), static_cast<int>(in.size()), cipher.data()), 100);
    ASSERT_TRUE(enc.EncryptFinal(tag));

    struct Case {
        const char* what;
        int cipherByte;  // -1: none
        int tagByte;     // -1: none
        bool ok;
    } cases[] = {{"untouched", -1, -1, true}, {"ciphertext", 50, -1, false}, {"tag", -1, 15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes ct = cipher;
        unsigned char t[16];
        std::memcpy(t, tag, 16);
        if (c.cipherByte >= 0) ct[c.cipherByte] ^= 1;
        if (c.tagByte >= 0) t[c.tagByte] ^= 1;
        CAES256GCM dec;
        ASSERT_TRUE(dec.Init(false, kKey, nonce));
        Bytes out(ct.size());
        // Decryption still outputs all 100 bytes for tampered input. Only DecryptFinal checks the
        // tag, so the plaintext is compared only in the untouched case.
        ASSERT_EQ(dec.Update(ct.data(), static_cast<int>(ct.size()), out.data()), 100);
        EXPECT_EQ(dec.DecryptFinal(t), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, in);
        }
    }
}

}  // namespace
