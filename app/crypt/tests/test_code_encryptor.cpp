// Password container: round trips, tamper detection, short and hostile containers, key and
// password encodings, file forms.
#include <gtest/gtest.h>
#include <openssl/rand.h>
#include <cstring>
#include <string>
#include <vector>
#include "app/crypt/CAES256GCM.h"
#include "app/crypt/CCodeEncryptor.h"
#include "app/crypt/GZip.h"
#include "app/crypt/KeyDerivation.h"
#include "app/crypt/TraceKey.h"
#include "app/crypt/tests/CryptTestSupport.h"
#include "base/SWalloc.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the encrypted buffer out. As the layout tests below use it, a container is a 16-byte
// salt, a 16-byte IV field, the ciphertext and a 16-byte tag, which is 48 bytes more than the
// plaintext.
Bytes Container(const CCodeEncryptor& box)
{
    return Bytes(box.GetEncryptData(), box.GetEncryptData() + box.GetEncryptSize());
}

Bytes Plain(const CCodeEncryptor& box)
{
    return Bytes(box.GetData(), box.GetData() + box.GetSize());
}

// Seals the data under a password in a fresh encryptor. It also checks that Encrypt drops the
// plaintext, so only the container remains in the object.
Bytes Seal(const char* password, const Bytes& data)
{
    CCodeEncryptor box;
    box.SetKey(password);
    box.SetData(data.data(), static_cast<int>(data.size()));
    EXPECT_EQ(box.Encrypt(), 0);
    EXPECT_EQ(box.GetSize(), 0) << "plain data kept after encryption";
    return Container(box);
}

// 0 and the plaintext, or Decrypt's error code.
int Open(const char* password, const Bytes& container, Bytes& out)
{
    CCodeEncryptor box;
    box.SetKey(password);
    box.SetEncryptData(container.data(), static_cast<int>(container.size()));
    // Decrypt consumes the container whatever its result, so the encrypted size and pointer are
    // checked after every call, failed ones included.
    const int r = box.Decrypt();
    EXPECT_EQ(box.GetEncryptSize(), 0) << "container kept after decryption";
    EXPECT_EQ(box.GetEncryptData(), nullptr);
    out = Plain(box);
    // A failed decryption must leave no partial plaintext behind, so out is empty whenever r is
    // not 0.
    if (r != 0) {
        EXPECT_EQ(box.GetSize(), 0) << "plain data kept after a failure";
    }
    return r;
}

TEST(CodeEncryptor, RoundTripsAndLayout)
{
    // The cases are one byte, 1000 mixed bytes and 70000 zero bytes. 'x' seals to 1 + 48 = 49
    // bytes and the zeros to 70048, so the ciphertext has exactly the plaintext's length even for
    // highly compressible data.
    const Bytes cases[] = {Bytes{'x'}, MixedBytes(1000, 4), Bytes(70000, 0)};
    for (const Bytes& in : cases) {
        SCOPED_TRACE(in.size());
        const Bytes box = Seal("pass word", in);
        ASSERT_EQ(box.size(), in.size() + 48);
        Bytes out;
        ASSERT_EQ(Open("pass word", box, out), 0);
        EXPECT_EQ(out, in);
    }
}

// Two seals of the same data under the same password must differ in the salt (bytes 0 to 15) and
// in the IV field (bytes 16 to 31). Each still opens on its own.
TEST(CodeEncryptor, SameDataGivesFreshContainers)
{
    const Bytes in(64, 'a');
    const Bytes a = Seal("k", in), b = Seal("k", in);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(Bytes(a.begin(), a.begin() + 16), Bytes(b.begin(), b.begin() + 16)) << "salt reused";
    EXPECT_NE(Bytes(a.begin() + 16, a.begin() + 32), Bytes(b.begin() + 16, b.begin() + 32)) << "IV reused";
    EXPECT_NE(a, b);
    Bytes out;
    EXPECT_EQ(Open("k", a, out), 0);
    EXPECT_EQ(out, in);
    EXPECT_EQ(Open("k", b, out), 0);
    EXPECT_EQ(out, in);
}

TEST(CodeEncryptor, ChangedByteFailsAuthentication)
{
    const Bytes in = {'T', 'r', 'a', 'c', 'e', 'F', 'X'};
    const Bytes box = Seal("secret", in);
    const int n = static_cast<int>(in.size());
    struct Case {
        const char* what;
        int offset;
    } cases[] = {{"salt first", 0},        {"salt last", 15},           {"nonce first", 16},   {"nonce last", 27},
                 {"ciphertext first", 32}, {"ciphertext last", 31 + n}, {"tag first", 32 + n}, {"tag last", 47 + n}};
    // With the 7-byte plaintext the container is 55 bytes, with the ciphertext at 32 to 38 and the
    // tag at 39 to 54. Each pair of offsets hits the first and last byte of one region, and
    // flipping the lowest bit there must give -1 and no output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = box;
        bad[c.offset] ^= 0x01;
        Bytes out;
        EXPECT_EQ(Open("secret", bad, out), -1);
        EXPECT_TRUE(out.empty());
    }
    Bytes out;
    // Only the case of one letter differs, so the password bytes are not folded to one case before
    // use.
    EXPECT_EQ(Open("Secret", box, out), -1) << "wrong password";
}

TEST(CodeEncryptor, UnusedIvBytesAreCarriedNotAuthenticated)
{
    // The last four bytes of the IV field are outside the 12-byte GCM nonce; containers made
    // elsewhere rely on them being ignored.
    const Bytes in = {'o', 'k'};
    Bytes box = Seal("p", in);
    // Bytes 28 to 31 are flipped. The nonce ends at byte 27, so authentication still succeeds and
    // the plaintext comes back unchanged.
    for (int i = 28; i < 32; ++i) box[i] ^= 0xFF;
    Bytes out;
    EXPECT_EQ(Open("p", box, out), 0);
    EXPECT_EQ(out, in);
}

TEST(CodeEncryptor, EmptyPlaintextContainerOf48Bytes)
{
    // built from the layout alone: salt, IV field, no ciphertext, tag
    unsigned char head[32];
    // Random 32 bytes serve as the salt (0 to 15) and the IV field (16 to 31), in the positions
    // Seal would write them.
    ASSERT_EQ(RAND_bytes(head, 32), 1);
    unsigned char key[32];
    // The key is derived from the 5-byte password and the head the way the encryptor must derive
    // it when opening; otherwise the hand-made tag would not verify.
    ASSERT_TRUE(DeriveContainerKey("empty", 5, head, key));
    CAES256GCM gcm;
    ASSERT_TRUE(gcm.Init(true, key, head + 16));
    Bytes box(head, head + 32);
    box.resize(48);
    // With no data passed through GCM, finishing writes only the 16-byte tag into bytes 32 to 47,
    // giving the smallest valid container.
    ASSERT_TRUE(gcm.EncryptFinal(box.data() + 32));

    // Starting from one byte shows that Open replaces the output rather than leaving the caller's
    // data in it.
    Bytes out = {1};
    EXPECT_EQ(Open("empty", box, out), 0);
    EXPECT_TRUE(out.empty());
    // Flipping the tag's last byte shows the empty container is still authenticated.
    box[47] ^= 1;
    EXPECT_EQ(Open("empty", box, out), -1);
}

TEST(CodeEncryptor, ShortOrMissingContainersAreRefused)
{
    // Every size here is below the 48-byte minimum; 47 is one byte short of salt, IV field and
    // tag. Each must be refused with -1.
    const size_t sizes[] = {1, 16, 32, 47};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        Bytes out;
        EXPECT_EQ(Open("p", MixedBytes(size), out), -1);
    }
    CCodeEncryptor box;
    box.SetKey("p");
    // With nothing set, Decrypt and Encrypt report -4, distinct from the -1 of a bad container,
    // and create no buffer.
    EXPECT_EQ(box.Decrypt(), -4);
    EXPECT_EQ(box.GetData(), nullptr);
    EXPECT_EQ(box.Encrypt(), -4);
    EXPECT_EQ(box.GetEncryptData(), nullptr);
}

// The using-declarations lift the protected core members to public so the test can call them
// directly.
class CoreAccess : public CCodeEncryptor
{
public:
    using CCodeEncryptor::DecryptCore;
    using CCodeEncryptor::EncryptCore;
    using CCodeEncryptor::GetErrorFromPointer;
};

TEST(CodeEncryptor, CoreReportsThroughPointerCodes)
{
    CoreAccess box;
    box.SetKey("core");
    int n = 5;
    // DecryptCore reports errors inside its returned pointer. GetErrorFromPointer turns that
    // pointer back into a code, here -4 for a missing container.
    EXPECT_EQ(CoreAccess::GetErrorFromPointer(box.DecryptCore(n)), -4);
    EXPECT_EQ(box.EncryptCore(nullptr, 3), -4);
    // Zero-length input is refused like a null pointer, so an empty plaintext cannot be sealed
    // through EncryptCore.
    EXPECT_EQ(box.EncryptCore("abc", 0), -4);
    ASSERT_EQ(box.EncryptCore("abc", 3), 0);
    // This is 3 bytes of plaintext plus 48 bytes of salt, IV field and tag.
    EXPECT_EQ(box.GetEncryptSize(), 51);
    // On success the pointer is a buffer of n plaintext bytes that the caller frees with SWfree,
    // and the container is consumed.
    unsigned char* p = box.DecryptCore(n);
    ASSERT_TRUE(IsBufferPointer(p));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::memcmp(p, "abc", 3), 0);
    SWfree(p);
    EXPECT_EQ(box.GetEncryptSize(), 0);
}

TEST(CodeEncryptor, PasswordKeepsFirst255Bytes)
{
    std::string longPw(300, 'q');
    // Builds a 300-byte password. The cases below show that bytes from index 255 on are ignored,
    // while each of the first 255 counts.
    for (size_t i = 0; i < longPw.size(); ++i) longPw[i] = static_cast<char>('a' + i % 26);
    const Bytes in = {'d', 'a', 't', 'a'};
    const Bytes box = Seal(longPw.c_str(), in);

    std::string sameHead = longPw.substr(0, 255) + "different tail beyond the limit";
    std::string otherHead = longPw;
    otherHead[254] = '#';
    struct Case {
        const char* what;
        std::string password;
        int result;
    } cases[] = {{"first 255 bytes", longPw.substr(0, 255), 0},
                 {"other tail", sameHead, 0},
                 {"byte 255 differs", otherHead, -1},
                 {"254 bytes", longPw.substr(0, 254), -1}};
    // The "byte 255 differs" case changes index 254, the last byte that counts, and the 254-byte
    // password lacks that byte, so both fail; anything after index 254 may vary freely.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        EXPECT_EQ(Open(c.password.c_str(), box, out), c.result);
    }
}

TEST(CodeEncryptor, KeyEncodingRoundTripsAndShape)
{
    // bytes near 0 and 0xFF: one of the seven random offsets would turn them into a terminator
    std::string edges;
    // Nine bytes repeated eight times give 72 bytes, so these extreme values meet every one of the
    // 16 position windows checked below.
    for (int i = 0; i < 8; ++i) edges += "\xfa\xfb\xfc\xfd\xfe\xff\x01\x02\x03";
    const char* cases[] = {"",           "a", "0123456789abcdefXYZ", "YpdpBwTVQHgxHKJ3RgL1O", "\x82\xa0\x82\xa2 kana",
                           edges.c_str()};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const size_t len = std::strlen(text);
        const CString enc = CCodeEncryptor::EncodeKey(text);
        // The encoded form is one character per input byte, a 'Z' marker, then len more
        // characters, for 2 * len + 1 in total. A 21-character key therefore encodes to 43
        // characters.
        ASSERT_EQ(static_cast<size_t>(enc.GetLength()), 2 * len + 1);
        EXPECT_EQ(enc[static_cast<int>(len)], 'Z');
        for (size_t i = 0; i < len; ++i) {
            const int p = static_cast<unsigned char>(enc[static_cast<int>(i)]);
            // Each leading character lies in a window of seven values that moves up by one per
            // position and repeats every 16 positions. Position 0 gives 94 to 100, and position 17
            // gives 95 to 101.
            EXPECT_GE(p, 94 + static_cast<int>(i % 16));
            EXPECT_LE(p, 100 + static_cast<int>(i % 16));
        }
        EXPECT_STREQ(CCodeEncryptor::DecodeKey(enc), text);
    }
    // An empty key encodes to the marker alone, and an empty string decodes to an empty string
    // rather than failing.
    EXPECT_STREQ(CCodeEncryptor::EncodeKey(""), "Z");
    EXPECT_STREQ(CCodeEncryptor::DecodeKey("Z"), "");
    EXPECT_STREQ(CCodeEncryptor::DecodeKey(""), "");
}

TEST(CodeEncryptor, TraceKeyIs21CharactersFrom43)
{
    // 43 = 2 * 21 + 1, which is the EncodeKey length for the 21 characters GetTraceKey returns.
    EXPECT_EQ(std::strlen(kTraceKeyEncoded), 43u);
    EXPECT_EQ(GetTraceKey().GetLength(), 21);
}

TEST(CodeEncryptor, PasswordPairRoundTrips)
{
    const char* password = "tr\xe9"
                           "ce-key";  // a high byte counts negative in the sum
    const char* text = "Trace,FXLK,ExceptionAddress : 0040100A, ExceptionCode : ACCESS_VIOLATION(C0000005)";
    // The pair holds the EncodeKey form of the password and a Base64 text that DecodePassword
    // turns back into the message. It is released with FreeEncodePassword, which also accepts
    // null.
    char** pair = CCodeEncryptor::EncodePassword(password, text);
    ASSERT_NE(pair, nullptr);
    EXPECT_STREQ(CCodeEncryptor::DecodeKey(pair[0]), password);
    const std::string b64 = pair[1];
    // The text must be standard Base64: whole four-character groups from the usual alphabet, with
    // '=' as the only padding.
    EXPECT_EQ(b64.size() % 4, 0u);
    EXPECT_EQ(b64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_STREQ(CCodeEncryptor::DecodePassword(password, pair[1]), text);
    // A wrong password decodes to an empty string, not a null pointer.
    EXPECT_STREQ(CCodeEncryptor::DecodePassword("trace-key", pair[1]), "");
    CCodeEncryptor::FreeEncodePassword(pair);
    CCodeEncryptor::FreeEncodePassword(nullptr);
}

TEST(CodeEncryptor, HostileBase64ParametersDecodeToNothing)
{
    char** pair = CCodeEncryptor::EncodePassword("k", "Install,FXLK");
    ASSERT_NE(pair, nullptr);
    const std::string good = pair[1];
    CCodeEncryptor::FreeEncodePassword(pair);
    // the first character replaced by a different one (the salt changes)
    const std::string changedFirst = (good[0] == 'x' ? "y" : "x") + good.substr(1);
    const std::string cases[] = {"",
                                 "=",
                                 "==",
                                 "A",
                                 "AB=",
                                 "!!!!",
                                 "QUJD",
                                 "QUJDRA==",
                                 good.substr(0, good.size() - 4),
                                 good + "QUJD",
                                 changedFirst,
                                 good.substr(0, 20) + " " + good.substr(21)};
    // The inputs are empty text, padding only, lengths that are not a multiple of four, characters
    // outside the alphabet, well-formed Base64 of 3 and 4 bytes, a container cut or lengthened by
    // four characters, a changed salt and an embedded space. Each must decode to an empty string.
    for (const std::string& s : cases) {
        SCOPED_TRACE(s);
        EXPECT_STREQ(CCodeEncryptor::DecodePassword("k", s.c_str()), "");
    }
    EXPECT_STREQ(CCodeEncryptor::DecodePassword("k", nullptr), "");
}

TEST(CodeEncryptor, Base64FormMatchesContainer)
{
    // The Base64 text of a container must decode to the identical bytes, after which the second
    // encryptor decrypts it like the original.
    CCodeEncryptor a;
    a.SetKey("b64");
    a.SetData(CString("payload"));
    ASSERT_EQ(a.Encrypt(), 0);
    const Bytes box = Container(a);
    CCodeEncryptor b;
    b.SetKey("b64");
    b.SetEncryptDataBase64(a.GetEncryptDataBase64());
    EXPECT_EQ(Container(b), box);
    ASSERT_EQ(b.Decrypt(), 0);
    EXPECT_STREQ(b.GetDataString(), "payload");
    // GetCopiedData returns a separate buffer freed with SWfree. The encrypted copy is null
    // because Decrypt consumed the container.
    unsigned char* copy = b.GetCopiedData();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, "payload", 7), 0);
    SWfree(copy);
    EXPECT_EQ(b.GetCopiedEncryptData(), nullptr);
}

TEST(CodeEncryptor, FileForms)
{
    ScratchDir dir;
    const Bytes in = MixedBytes(200000, 9);
    const std::string src = dir.File("src.bin"), sealed = dir.File("sealed.bin"), back = dir.File("back.bin");
    ASSERT_TRUE(WriteBytes(src, in));

    CCodeEncryptor box;
    box.SetKey("files");
    // DecryptToFile refuses plaintext that is not gzip (see the end of this test), so the round
    // trip shows that EncryptFromFile seals a gzip stream of the file. The saved file is exactly
    // the container.
    ASSERT_EQ(box.EncryptFromFile(src.c_str()), 0);
    ASSERT_TRUE(box.SaveEncryptFile(sealed.c_str()));
    Bytes onDisk;
    ASSERT_TRUE(ReadBytes(sealed, onDisk));
    EXPECT_EQ(onDisk, Container(box));

    CCodeEncryptor other;
    other.SetKey("files");
    ASSERT_TRUE(other.LoadEncryptFile(sealed.c_str()));
    ASSERT_EQ(other.DecryptToFile(back.c_str()), 0);
    Bytes out;
    ASSERT_TRUE(ReadBytes(back, out));
    EXPECT_EQ(out, in);

    // raw files hold exactly the plaintext
    ASSERT_TRUE(other.LoadRawFile(src.c_str()));
    EXPECT_EQ(Plain(other), in);
    const std::string raw = dir.File("raw.bin");
    ASSERT_TRUE(other.SaveRawFile(raw.c_str()));
    ASSERT_TRUE(ReadBytes(raw, out));
    EXPECT_EQ(out, in);

    // failures
    const std::string missing = dir.File("missing.bin");
    // A missing source gives -4 from EncryptFromFile and false from the loaders. An encryptor with
    // nothing to write refuses both saves.
    EXPECT_EQ(box.EncryptFromFile(missing.c_str()), -4);
    EXPECT_FALSE(box.LoadEncryptFile(missing.c_str()));
    EXPECT_FALSE(box.LoadRawFile(missing.c_str()));
    CCodeEncryptor empty;
    EXPECT_FALSE(empty.SaveEncryptFile(dir.File("none.bin").c_str()));
    EXPECT_FALSE(empty.SaveRawFile(dir.File("none.bin").c_str()));
    const std::string readOnly = dir.File("read-only.bin");
    ASSERT_TRUE(WriteBytes(readOnly, Bytes{5}));
    // A read-only target must make SaveRawFile fail without touching the file. The attribute is
    // cleared afterwards so the file can be removed.
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(other.SaveRawFile(readOnly.c_str()));
    ASSERT_TRUE(ReadBytes(readOnly, out));
    EXPECT_EQ(out, Bytes{5}) << "a read-only file was replaced";
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(empty.DecryptToFile(dir.File("none.bin").c_str()), -4);
    ASSERT_TRUE(other.LoadEncryptFile(sealed.c_str()));
    // SetKey after loading replaces the password used by the next decryption, so the same
    // container now fails authentication with -1.
    other.SetKey("wrong");
    EXPECT_EQ(other.DecryptToFile(dir.File("none.bin").c_str()), -1);
    // a container of plain (not gzip) data authenticates but does not decompress
    CCodeEncryptor notGzip;
    notGzip.SetKey("files");
    notGzip.SetData(CString("not a gzip stream"));
    ASSERT_EQ(notGzip.Encrypt(), 0);
    // This container authenticates, so the -1 comes from the gzip step. The check below shows that
    // no output file is created on that failure.
    EXPECT_EQ(notGzip.DecryptToFile(dir.File("none.bin").c_str()), -1);
    EXPECT_EQ(GetFileAttributesA(dir.File("none.bin").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
