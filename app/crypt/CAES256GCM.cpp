// AES-256-GCM wrapper: the cipher the password container is built on.
#include "app/crypt/CAES256GCM.h"
#include <openssl/crypto.h>
#include <cstring>

// Key and nonce start zeroed, m_encrypt defaults to true, and there is no context until Init
// succeeds.
CAES256GCM::CAES256GCM()
{
    std::memset(m_key, 0, sizeof m_key);
    std::memset(m_nonce, 0, sizeof m_nonce);
}

CAES256GCM::~CAES256GCM()
{
    OPENSSL_cleanse(m_key, sizeof m_key);
}

// Setup takes three steps: choose the GCM cipher without a key, set the nonce length to 12, then
// give the key and nonce. The length is set before the nonce is supplied.
bool CAES256GCM::Init(bool encrypt, const unsigned char* key32, const unsigned char* nonce12)
{
    if (!key32 || !nonce12) return false;
    std::memcpy(m_key, key32, sizeof m_key);
    std::memcpy(m_nonce, nonce12, sizeof m_nonce);
    m_encrypt = encrypt;
    EVP_CIPHER_CTX* ctx = m_ctx.Renew();
    if (!ctx) return false;
    const EVP_CIPHER* cipher = EVP_aes_256_gcm();
    bool ok = (encrypt ? EVP_EncryptInit_ex(ctx, cipher, nullptr, nullptr, nullptr)
                       : EVP_DecryptInit_ex(ctx, cipher, nullptr, nullptr, nullptr)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              (encrypt ? EVP_EncryptInit_ex(ctx, nullptr, nullptr, m_key, m_nonce)
                       : EVP_DecryptInit_ex(ctx, nullptr, nullptr, m_key, m_nonce)) == 1;
    // Dropping the context makes Update return -1 and both finals return false afterwards.
    if (!ok) m_ctx.Reset();
    return ok;
}

// GCM is a stream mode, so a successful call writes exactly n bytes; callers rely on this by
// comparing the result with n.
int CAES256GCM::Update(const void* in, int n, void* out)
{
    if (!m_ctx.Get() || n < 0) return -1;
    if (n == 0) return 0;
    int written = 0;
    const int ok = m_encrypt ? EVP_EncryptUpdate(m_ctx.Get(), static_cast<unsigned char*>(out), &written,
                                                 static_cast<const unsigned char*>(in), n)
                             : EVP_DecryptUpdate(m_ctx.Get(), static_cast<unsigned char*>(out), &written,
                                                 static_cast<const unsigned char*>(in), n);
    return ok == 1 ? written : -1;
}

// The final call writes no data here, and rest is only scratch. The tag can be read only after the
// final call.
bool CAES256GCM::EncryptFinal(unsigned char* tag16)
{
    if (!m_ctx.Get() || !m_encrypt || !tag16) return false;
    unsigned char rest[16];
    int written = 0;
    return EVP_EncryptFinal_ex(m_ctx.Get(), rest, &written) == 1 &&
           EVP_CIPHER_CTX_ctrl(m_ctx.Get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag16) == 1;
}

// The tag is copied because the control call takes a non-const pointer. It must be set before the
// final call, which is where verification happens; on false, nothing Update produced may be used.
bool CAES256GCM::DecryptFinal(const unsigned char* tag16)
{
    if (!m_ctx.Get() || m_encrypt || !tag16) return false;
    unsigned char tag[kTagSize];
    std::memcpy(tag, tag16, kTagSize);
    unsigned char rest[16];
    int written = 0;
    return EVP_CIPHER_CTX_ctrl(m_ctx.Get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
           EVP_DecryptFinal_ex(m_ctx.Get(), rest, &written) == 1;
}
