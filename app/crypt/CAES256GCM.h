// AES-256-GCM with a 12-byte nonce and a 16-byte tag, over one OpenSSL cipher context.
#pragma once
#include "app/crypt/CryptHandles.h"

class CAES256GCM
{
public:
    static constexpr int kKeySize = 32;
    static constexpr int kNonceSize = 12;
    static constexpr int kTagSize = 16;

    CAES256GCM();
    virtual ~CAES256GCM();
    CAES256GCM(const CAES256GCM&) = delete;
    CAES256GCM& operator=(const CAES256GCM&) = delete;

    // Prepares encryption or decryption under key32 with nonce12; false on failure.
    bool Init(bool encrypt, const unsigned char* key32, const unsigned char* nonce12);
    // Bytes written to out (as many as fed), or -1 on failure.
    int Update(const void* in, int n, void* out);
    // Finishes encryption and writes the 16-byte tag.
    bool EncryptFinal(unsigned char* tag16);
    // Sets the expected tag and finishes decryption: true only when the tag verifies.
    bool DecryptFinal(const unsigned char* tag16);

private:
    unsigned char m_key[kKeySize];
    unsigned char m_nonce[kNonceSize];
    bool m_encrypt = true;
    CipherContext m_ctx;
};
