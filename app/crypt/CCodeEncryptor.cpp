// The password container: key derivation, GCM encryption with the masking stream, file and
// Base64 forms, and the encodings used for the trace tool parameter.
#include "app/crypt/CCodeEncryptor.h"
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include "app/crypt/CAES256GCM.h"
#include "app/crypt/CryptHandles.h"
#include "app/crypt/GZip.h"
#include "app/crypt/KeyDerivation.h"
#include "app/crypt/ReplacingFile.h"
#include "base/Base64.h"
#include "base/SWalloc.h"

namespace {

// Byte stream XORed over the ciphertext; the state follows the masked bytes, so a change to
// one byte garbles everything after it.
class Mask
{
public:
    // Both state bytes come from the key: one from byte 0, the other from byte 16.
    explicit Mask(const unsigned char* key32) : m_d(key32[0]), m_e(static_cast<unsigned char>(0x51 - key32[16])) {}
    // The state absorbs each byte after masking, so the output depends on every earlier byte.
    void Apply(unsigned char* c, int n)
    {
        for (int i = 0; i < n; ++i) {
            m_d = static_cast<unsigned char>(m_d * m_e);
            c[i] ^= m_d;
            m_e ^= c[i];
        }
    }
    // The masked byte is saved before unmasking so the state absorbs the same byte as in Apply.
    // Started from the same key, Remove therefore walks the same state sequence and undoes Apply
    // exactly.
    void Remove(unsigned char* c, int n)
    {
        for (int i = 0; i < n; ++i) {
            const unsigned char s = c[i];
            m_d = static_cast<unsigned char>(m_d * m_e);
            c[i] = s ^ m_d;
            m_e ^= s;
        }
    }

private:
    unsigned char m_d;
    unsigned char m_e;
};

// Key bytes wiped when they go out of scope.
struct KeyBytes {
    unsigned char k[kContainerKeySize];
    ~KeyBytes() { OPENSSL_cleanse(k, sizeof k); }
};

// At least one byte is allocated, so a zero size still yields a non-null buffer for SWfree.
unsigned char* CopyBlock(const void* data, int size)
{
    unsigned char* p = static_cast<unsigned char*>(SWalloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (p && size > 0) std::memcpy(p, data, static_cast<size_t>(size));
    return p;
}

// text must not be null; the terminator is copied too.
char* CopyText(const char* text)
{
    const size_t n = std::strlen(text);
    char* p = static_cast<char*>(SWalloc(n + 1));
    if (p) std::memcpy(p, text, n + 1);
    return p;
}

// Value in the standard Base64 alphabet; '=' and every other character give -1.
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Whole groups of four alphabet characters, padding only at the very end.
bool IsStrictBase64(const char* text, size_t len)
{
    // At most the last two characters may be '=' padding, and an '=' anywhere else fails the
    // alphabet check. For "QQ==" only "QQ" is checked; "AA=A" counts one pad and then fails on
    // '='.
    if (len == 0 || len % 4 != 0) return false;
    size_t pad = 0;
    if (text[len - 1] == '=') ++pad;
    if (text[len - 2] == '=') ++pad;
    for (size_t i = 0; i < len - pad; ++i)
        if (Base64Value(text[i]) < 0) return false;
    return true;
}

}  // namespace

// Each constructor recreates the shared gzip buffer at bufferSize and adds a user, and the
// destructor removes one. The zeroed password makes an unset key the empty string.
CCodeEncryptor::CCodeEncryptor(int bufferSize)
{
    std::memset(m_password, 0, sizeof m_password);
    GZipInit(bufferSize);
}

CCodeEncryptor::~CCodeEncryptor()
{
    Clear();
    OPENSSL_cleanse(m_password, sizeof m_password);
    GZipUninit();
}

// Plain data is wiped before freeing; the container bytes in ReleaseEncrypt are freed without
// wiping.
void CCodeEncryptor::ReleaseData()
{
    if (m_data) {
        OPENSSL_cleanse(m_data, static_cast<size_t>(m_size));
        SWfree(m_data);
    }
    m_data = nullptr;
    m_size = 0;
}

void CCodeEncryptor::ReleaseEncrypt()
{
    SWfree(m_enc);
    m_enc = nullptr;
    m_encSize = 0;
}

void CCodeEncryptor::Clear()
{
    ReleaseData();
    ReleaseEncrypt();
}

// The password is kept as zero-terminated text. Bytes past 255 are dropped, and a null password
// leaves it empty.
void CCodeEncryptor::SetKey(const char* password)
{
    std::memset(m_password, 0, sizeof m_password);
    if (!password) return;
    size_t n = std::strlen(password);
    if (n > kMaxPassword) n = kMaxPassword;
    std::memcpy(m_password, password, n);
}

void CCodeEncryptor::SetData(const CString& text)
{
    SetData(static_cast<const char*>(text), text.GetLength());
}

// Both plain data and container are dropped first. A null or empty input, or a failed copy, leaves
// the object holding nothing.
void CCodeEncryptor::SetData(const void* data, int size)
{
    Clear();
    if (!data || size <= 0) return;
    m_data = CopyBlock(data, size);
    m_size = m_data ? size : 0;
}

void CCodeEncryptor::SetEncryptData(const void* data, int size)
{
    Clear();
    if (!data || size <= 0) return;
    m_enc = CopyBlock(data, size);
    m_encSize = m_enc ? size : 0;
}

// Clearing first means every rejection below leaves no container. The length cap keeps len / 4 * 3
// within int.
void CCodeEncryptor::SetEncryptDataBase64(const CString& text)
{
    Clear();
    const char* s = text;
    const size_t len = std::strlen(s);
    // the decoder trusts its input; anything but clean Base64 is refused here
    if (!IsStrictBase64(s, len) || len > static_cast<size_t>(INT_MAX) / 3) return;
    // The decoded length is taken first and checked against what the groups can give; for 8
    // characters that is at most 6 bytes.
    const int count = GetDataFromBase64(text, nullptr);
    if (count <= 0 || static_cast<size_t>(count) > len / 4 * 3) return;
    // the decoder may fill up to a whole last group; room for it costs nothing
    unsigned char* buf = static_cast<unsigned char*>(SWalloc(len / 4 * 3));
    if (!buf) return;
    // The actual decode must agree with the count, or the buffer is discarded.
    const int got = GetDataFromBase64(text, buf);
    if (got != count) {
        SWfree(buf);
        return;
    }
    m_enc = buf;
    m_encSize = count;
}

unsigned char* CCodeEncryptor::GetCopiedData() const
{
    return m_data ? CopyBlock(m_data, m_size) : nullptr;
}

unsigned char* CCodeEncryptor::GetCopiedEncryptData() const
{
    return m_enc ? CopyBlock(m_enc, m_encSize) : nullptr;
}

// The copy goes through c_str, so the string ends at the first zero byte in the data.
CString CCodeEncryptor::GetDataString() const
{
    if (!m_data || m_size <= 0) return CString();
    std::string text(reinterpret_cast<const char*>(m_data), static_cast<size_t>(m_size));
    return CString(text.c_str());
}

CString CCodeEncryptor::GetEncryptDataBase64() const
{
    if (!m_enc || m_encSize <= 0) return CString();
    return GetBase64String(m_enc, m_encSize);
}

// Each call draws a fresh random header: salt first, and the nonce from offset kContainerSaltSize.
// Failure in the random bytes or key derivation leaves the old container in place; later failures
// leave none.
int CCodeEncryptor::EncryptCore(const void* data, int size)
{
    // The upper bound keeps size + kOverhead within int.
    if (!data || size <= 0 || size > INT_MAX - kOverhead) return kCryptNoData;
    unsigned char head[kHeaderSize];
    if (RAND_bytes(head, kHeaderSize) != 1) return kCryptNoData;
    KeyBytes key;
    if (!DeriveContainerKey(m_password, std::strlen(m_password), head, key.k)) return kCryptNoData;
    ReleaseEncrypt();
    unsigned char* box = static_cast<unsigned char*>(SWalloc(static_cast<size_t>(size) + kOverhead));
    if (!box) return kCryptNoData;
    std::memcpy(box, head, kHeaderSize);
    CAES256GCM gcm;
    unsigned char* cipher = box + kHeaderSize;
    // The tag goes straight after the ciphertext. For size 5, the box is 53 bytes, the ciphertext
    // is at 32..37 and the tag at 37..53.
    if (!gcm.Init(true, key.k, head + kContainerSaltSize) || gcm.Update(data, size, cipher) != size ||
        !gcm.EncryptFinal(cipher + size)) {
        SWfree(box);
        return kCryptNoData;
    }
    // Masking happens after the tag is taken, so the tag covers the unmasked bytes and decryption
    // must remove the mask before GCM.
    Mask(key.k).Apply(cipher, size);
    m_enc = box;
    m_encSize = size + kOverhead;
    return 0;
}

unsigned char* CCodeEncryptor::DecryptCore(int& outSize)
{
    outSize = 0;
    if (!m_enc || m_encSize <= 0) return MakeErrorPointer<unsigned char>(kCryptNoData);
    unsigned char* plain = nullptr;
    // too short to hold salt, nonce and tag: it cannot authenticate
    if (m_encSize >= kOverhead) {
        // n is 0 for an empty plaintext. The key is derived from the stored header, whose first
        // bytes are the salt.
        const int n = m_encSize - kOverhead;
        KeyBytes key;
        CAES256GCM gcm;
        if (DeriveContainerKey(m_password, std::strlen(m_password), m_enc, key.k) &&
            gcm.Init(false, key.k, m_enc + kContainerSaltSize)) {
            unsigned char* cipher = m_enc + kHeaderSize;
            // The mask is removed in place in m_enc, which is released at the end either way.
            Mask(key.k).Remove(cipher, n);
            plain = static_cast<unsigned char*>(SWalloc(n > 0 ? static_cast<size_t>(n) : 1));
            // Update output exists before the tag is checked, so it is wiped when verification
            // fails.
            if (plain && (gcm.Update(cipher, n, plain) != n || !gcm.DecryptFinal(cipher + n))) {
                OPENSSL_cleanse(plain, static_cast<size_t>(n));
                SWfree(plain);
                plain = nullptr;
            }
            // A failed allocation also leaves plain null, which Decrypt reports as -1.
            if (plain) outSize = n;
        }
    }
    // Releasing here means a second Decrypt finds no container and returns -4.
    ReleaseEncrypt();
    return plain;
}

// The plain data is released even when encryption fails.
int CCodeEncryptor::Encrypt()
{
    const int r = EncryptCore(m_data, m_size);
    ReleaseData();
    return r;
}

// Old plain data goes first. A null result maps to -1 and an error pointer passes its code
// through.
int CCodeEncryptor::Decrypt()
{
    ReleaseData();
    int n = 0;
    unsigned char* plain = DecryptCore(n);
    if (!plain) return kCryptFailed;
    if (GetErrorFromPointer(plain)) return GetErrorFromPointer(plain);
    m_data = plain;
    m_size = n;
    return 0;
}

// The gzip-compressed file contents are encrypted, not the raw bytes.
int CCodeEncryptor::EncryptFromFile(const char* path)
{
    int n = 0;
    unsigned char* packed = GZipDeflateFromFile(path, n);
    if (!IsBufferPointer(packed)) return kCryptNoData;
    const int r = EncryptCore(packed, n);
    GZipFree(packed);
    return r;
}

// GZipInflateToFile returns a byte count or a negative code; a count becomes 0.
int CCodeEncryptor::DecryptToFile(const char* path)
{
    int n = 0;
    unsigned char* packed = DecryptCore(n);
    if (!packed) return kCryptFailed;
    if (GetErrorFromPointer(packed)) return GetErrorFromPointer(packed);
    const int written = GZipInflateToFile(packed, n, path);
    SWfree(packed);
    return written < 0 ? written : 0;
}

// The outputs are reset first. An empty file succeeds with null data and size 0.
bool CCodeEncryptor::ReadWholeFile(const char* path, unsigned char*& data, int& size)
{
    data = nullptr;
    size = 0;
    StdioFile file(path, "rb");
    if (!file) return false;
    if (std::fseek(file.Get(), 0, SEEK_END) != 0) return false;
    const long len = std::ftell(file.Get());
    if (len < 0 || std::fseek(file.Get(), 0, SEEK_SET) != 0) return false;
    if (len == 0) return true;
    unsigned char* buf = static_cast<unsigned char*>(SWalloc(static_cast<size_t>(len)));
    if (!buf) return false;
    if (std::fread(buf, 1, static_cast<size_t>(len), file.Get()) != static_cast<size_t>(len)) {
        SWfree(buf);
        return false;
    }
    data = buf;
    size = static_cast<int>(len);
    return true;
}

// Empty data is refused, so nothing is written for an empty buffer. Success needs Open, Write and
// Commit all to succeed.
bool CCodeEncryptor::WriteWholeFile(const char* path, const unsigned char* data, int size)
{
    if (!data || size <= 0) return false;
    ReplacingFile file;
    return file.Open(path) && file.Write(data, static_cast<size_t>(size)) && file.Commit();
}

// Clear drops both buffers, so loading one form discards the other.
bool CCodeEncryptor::LoadEncryptFile(const char* path)
{
    Clear();
    return ReadWholeFile(path, m_enc, m_encSize);
}

bool CCodeEncryptor::LoadRawFile(const char* path)
{
    Clear();
    return ReadWholeFile(path, m_data, m_size);
}

bool CCodeEncryptor::SaveEncryptFile(const char* path) const
{
    return WriteWholeFile(path, m_enc, m_encSize);
}

bool CCodeEncryptor::SaveRawFile(const char* path) const
{
    return WriteWholeFile(path, m_data, m_size);
}

// The output is 2 * len + 1 characters: len random offset characters, a 'Z' separator, then len
// data characters. Each data byte is the text byte plus r - 3, mod 256. For 'A' at i = 0 with r =
// 4, the offset is 'b' and the data is 'B'.
CString CCodeEncryptor::EncodeKey(const char* text)
{
    if (!text) text = "";
    const size_t len = std::strlen(text);
    std::string out(2 * len + 1, '\0');
    for (size_t i = 0; i < len; ++i) {
        // text bytes near 0 or 0xFF meet one offset that encodes them as 0, which would end the text
        // there and lose the rest of the key: that offset is drawn again
        int r;
        do {
            r = std::rand() % 7;
        } while (((r - 3 + static_cast<unsigned char>(text[i])) & 0xFF) == 0);
        out[i] = static_cast<char>(r + static_cast<int>(i % 16) + 94);
    }
    out[len] = 'Z';
    for (size_t i = 0; i < len; ++i) {
        const int v =
            static_cast<unsigned char>(out[i]) + static_cast<unsigned char>(text[i]) - static_cast<int>(i % 16) - 97;
        out[len + 1 + i] = static_cast<char>(v & 0xFF);
    }
    return CString(out.c_str());
}

// len is (total - 1) / 2, and the separator is skipped unchecked. The formula of EncodeKey is
// reversed: "bZB" gives 66 + 0 - 98 + 97 = 65, 'A'. A zero result byte cuts the text at c_str.
CString CCodeEncryptor::DecodeKey(const char* text)
{
    if (!text) return CString();
    const size_t total = std::strlen(text);
    if (total == 0) return CString();
    const size_t len = (total - 1) / 2;
    std::string out(len, '\0');
    for (size_t i = 0; i < len; ++i) {
        const int v = static_cast<unsigned char>(text[len + 1 + i]) + static_cast<int>(i % 16) -
                      static_cast<unsigned char>(text[i]) + 97;
        out[i] = static_cast<char>(v & 0xFF);
    }
    return CString(out.c_str());
}

// The password is followed by the decimal sum of its bytes as signed char: "ab" gives "ab195".
// SetKey later cuts the combined text to 255 bytes.
CString CCodeEncryptor::ContainerPassword(const char* password)
{
    if (!password) password = "";
    int sum = 0;
    for (const char* p = password; *p; ++p) sum += static_cast<signed char>(*p);
    const size_t len = std::strlen(password);
    std::string out(password, len);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", sum);
    out += digits;
    return CString(out.c_str());
}

// The seed set here, from the current second, drives the offsets EncodeKey draws.
char** CCodeEncryptor::EncodePassword(const char* password, const char* text)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (!password) password = "";
    if (!text) text = "";
    CCodeEncryptor box;
    box.SetKey(ContainerPassword(password));
    // An empty text returns null, since EncryptCore refuses size 0.
    if (box.EncryptCore(text, static_cast<int>(std::strlen(text))) != 0) return nullptr;
    const CString encodedKey = EncodeKey(password);
    const CString container = box.GetEncryptDataBase64();
    char** pair = static_cast<char**>(SWalloc(2 * sizeof(char*)));
    if (!pair) return nullptr;
    pair[0] = CopyText(encodedKey);
    pair[1] = CopyText(container);
    if (!pair[0] || !pair[1]) {
        FreeEncodePassword(pair);
        return nullptr;
    }
    return pair;
}

// A null password becomes empty through ContainerPassword. Invalid Base64 leaves no container, so
// Decrypt fails and an empty string comes back.
CString CCodeEncryptor::DecodePassword(const char* password, const char* base64)
{
    CCodeEncryptor box;
    box.SetKey(ContainerPassword(password));
    box.SetEncryptDataBase64(CString(base64 ? base64 : ""));
    if (box.Decrypt() != 0) return CString();
    return box.GetDataString();
}

// Accepts null. It releases both strings and then the array, matching what EncodePassword
// allocates.
void CCodeEncryptor::FreeEncodePassword(char** pair)
{
    if (!pair) return;
    SWfree(pair[0]);
    SWfree(pair[1]);
    SWfree(pair);
}
