// AES-256-CBC with PKCS#7 padding and a key-derived IV, plus one-shot helpers that build and
// open a length-prefixed block.
#pragma once
#include "app/crypt/CryptHandles.h"

class AES256
{
public:
    AES256();
    virtual ~AES256();
    AES256(const AES256&) = delete;
    AES256& operator=(const AES256&) = delete;

    // Keeps the 32-byte key, derives the IV from it and prepares the context for encryption or
    // decryption; false when the cipher could not be set up.
    bool SetKey(bool encrypt, const unsigned char* key32);
    // Feed n bytes; the result is the number of bytes written to out (which needs n + 16 bytes
    // of room), or -1 on failure.
    int Encrypto(const void* in, int n, void* out);
    int Decrypto(const void* in, int n, void* out);
    // Finish; up to 16 more bytes are written. -1 on failure (for decryption: bad padding).
    int EFinal(void* out);
    int DFinal(void* out);

private:
    unsigned char m_key[32];
    unsigned char m_iv[16];
    CipherContext m_ctx;
};

// A new block [32-bit little-endian length][CBC ciphertext] and its size, or null.
// Released with SWfree.
unsigned char* AES256Encrypt(const unsigned char* key32, const void* data, int n, int& outSize);
// The plaintext of such a block and its length, or null when the block is malformed, its
// stored length does not match its size, or it does not decrypt. Released with SWfree.
unsigned char* AES256Decrypt(const unsigned char* key32, const void* block, int blockSize, int& outSize);
