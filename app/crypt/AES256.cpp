// AES-256-CBC wrapper over the OpenSSL cipher context and its length-prefixed block format.
#include "app/crypt/AES256.h"
#include <openssl/crypto.h>
#include <climits>
#include <cstring>
#include "base/SWalloc.h"

namespace {
constexpr int kBlock = 16;

// Length of the PKCS#7-padded ciphertext. There is always at least one padding byte, so a length
// that is already a multiple of 16 gains a whole block: 0 gives 16, 15 gives 16, 16 gives 32 and
// 33 gives 48.
int PaddedLength(int n)
{
    return (n / kBlock) * kBlock + kBlock;
}

// Goes through unsigned so a negative int keeps its bit pattern; 0x01020304 is stored as 04 03 02
// 01.
void PutLe32(unsigned char* p, int v)
{
    const unsigned u = static_cast<unsigned>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

// Inverse of PutLe32. The top byte is widened to unsigned before its shift, and header values at
// or above 2^31 come back negative, which AES256Decrypt refuses.
int GetLe32(const unsigned char* p)
{
    const unsigned u = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
    return static_cast<int>(u);
}
}  // namespace

// No cipher context exists until SetKey succeeds, so every streaming call returns -1 before that.
AES256::AES256()
{
    std::memset(m_key, 0, sizeof m_key);
    std::memset(m_iv, 0, sizeof m_iv);
}

AES256::~AES256()
{
    OPENSSL_cleanse(m_key, sizeof m_key);
    // the IV is made of key bytes and would give them away
    OPENSSL_cleanse(m_iv, sizeof m_iv);
}

// A null key is refused before anything changes. The IV is computed from the key alone (bytes 16,
// then 8 through 22, each IV byte chained on the previous one), so the same key always gives the
// same IV.
bool AES256::SetKey(bool encrypt, const unsigned char* key32)
{
    if (!key32) return false;
    std::memcpy(m_key, key32, sizeof m_key);
    m_iv[0] = static_cast<unsigned char>(0x49 - m_key[16]);
    for (int i = 1; i < 16; ++i) m_iv[i] = m_iv[i - 1] ^ m_key[7 + i];
    // Renew frees any earlier context, so a second SetKey restarts the stream in the direction now
    // asked for.
    EVP_CIPHER_CTX* ctx = m_ctx.Renew();
    if (!ctx) return false;
    const int ok = encrypt ? EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, m_key, m_iv)
                           : EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, m_key, m_iv);
    // Dropping the context makes the later Encrypto, Decrypto and final calls return -1 rather
    // than use a half-initialised one.
    if (ok != 1) {
        m_ctx.Reset();
        return false;
    }
    return true;
}

// OpenSSL emits whole blocks only and keeps any partial block for the next call or EFinal, so
// written can differ from n. A zero n returns 0 without calling OpenSSL.
int AES256::Encrypto(const void* in, int n, void* out)
{
    int written = 0;
    if (!m_ctx.Get() || n < 0) return -1;
    if (n == 0) return 0;
    if (EVP_EncryptUpdate(m_ctx.Get(), static_cast<unsigned char*>(out), &written,
                          static_cast<const unsigned char*>(in), n) != 1)
        return -1;
    return written;
}

// Decryption keeps the last whole block back until DFinal so the padding can be checked, so
// written can trail n by up to a block.
int AES256::Decrypto(const void* in, int n, void* out)
{
    int written = 0;
    if (!m_ctx.Get() || n < 0) return -1;
    if (n == 0) return 0;
    if (EVP_DecryptUpdate(m_ctx.Get(), static_cast<unsigned char*>(out), &written,
                          static_cast<const unsigned char*>(in), n) != 1)
        return -1;
    return written;
}

// With padding on, this always emits exactly one block: the held-back bytes plus padding.
int AES256::EFinal(void* out)
{
    int written = 0;
    if (!m_ctx.Get()) return -1;
    if (EVP_EncryptFinal_ex(m_ctx.Get(), static_cast<unsigned char*>(out), &written) != 1) return -1;
    return written;
}

// Checks and strips the padding of the held-back block, writing 0 to 15 bytes. A wrong key or
// damaged data usually surfaces here as -1.
int AES256::DFinal(void* out)
{
    int written = 0;
    if (!m_ctx.Get()) return -1;
    if (EVP_DecryptFinal_ex(m_ctx.Get(), static_cast<unsigned char*>(out), &written) != 1) return -1;
    return written;
}

// For n = 20: padded is 32, the buffer is 4 + 32 + 16 = 52 bytes and outSize is 36.
unsigned char* AES256Encrypt(const unsigned char* key32, const void* data, int n, int& outSize)
{
    outSize = 0;
    // The upper bound keeps 4 + padded + 16 within int, since padded is at most n + 16.
    if (!key32 || n < 0 || (n > 0 && !data) || n > INT_MAX - 2 * kBlock - 4) return nullptr;
    AES256 aes;
    if (!aes.SetKey(true, key32)) return nullptr;
    const int padded = PaddedLength(n);
    // the update may run up to one block ahead of the final length before finishing
    unsigned char* block = static_cast<unsigned char*>(SWalloc(4 + padded + kBlock));
    if (!block) return nullptr;
    PutLe32(block, n);
    const int body = aes.Encrypto(data, n, block + 4);
    const int tail = body < 0 ? -1 : aes.EFinal(block + 4 + body);
    // Any total other than the padded length is treated as failure, and the block is freed.
    if (body < 0 || tail < 0 || body + tail != padded) {
        SWfree(block);
        return nullptr;
    }
    outSize = padded + 4;
    return block;
}

// For blockSize 36, cipherLen is 32, and only stored lengths 16 through 31 pass the header check.
unsigned char* AES256Decrypt(const unsigned char* key32, const void* block, int blockSize, int& outSize)
{
    outSize = 0;
    if (!key32 || !block || blockSize < 4 + kBlock) return nullptr;
    const unsigned char* in = static_cast<const unsigned char*>(block);
    const int stored = GetLe32(in);
    const int cipherLen = blockSize - 4;
    // a hostile header must not size the buffer: the ciphertext length follows from the stored
    // length exactly, and decryption writes up to one block beyond the ciphertext
    if (stored < 0 || stored > INT_MAX - 2 * kBlock || PaddedLength(stored) != cipherLen) return nullptr;
    AES256 aes;
    if (!aes.SetKey(false, key32)) return nullptr;
    unsigned char* plain = static_cast<unsigned char*>(SWalloc(cipherLen + kBlock));
    if (!plain) return nullptr;
    const int body = aes.Decrypto(in + 4, cipherLen, plain);
    const int tail = body < 0 ? -1 : aes.DFinal(plain + body);
    // The plaintext must come out at exactly the stored length. On any failure the buffer is wiped
    // before freeing, because it may already hold decrypted bytes.
    if (body < 0 || tail < 0 || body + tail != stored) {
        OPENSSL_cleanse(plain, cipherLen + kBlock);
        SWfree(plain);
        return nullptr;
    }
    // The buffer is cipherLen + 16 bytes; only the first stored bytes are plaintext.
    outSize = stored;
    return plain;
}
