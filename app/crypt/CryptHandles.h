// Owners of the handles the container toolkit opens: cipher contexts and C runtime files, built
// on the one owner template of base/UniqueHandle.h.
#pragma once
#include <cstdio>
#include <openssl/evp.h>

#include "base/UniqueHandle.h"

struct CloseCipherContext {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
typedef CUniqueAny<NullHandleTraits<EVP_CIPHER_CTX*, OwnedKind::Other, CloseCipherContext>> UniqueCipherContext;

// One OpenSSL cipher context, freed with the owner.
class CipherContext : public UniqueCipherContext
{
public:
    // Frees any previous context and makes a fresh one; null when OpenSSL has no memory.
    EVP_CIPHER_CTX* Renew()
    {
        Reset(EVP_CIPHER_CTX_new());
        return Get();
    }
};

// A C runtime stream, closed with the owner.
class StdioFile : public UniqueStdioFile
{
public:
    StdioFile() = default;
    StdioFile(const char* path, const char* mode) { Open(path, mode); }

    bool Open(const char* path, const char* mode)
    {
        Reset((path && *path) ? std::fopen(path, mode) : nullptr);
        return IsValid();
    }
    // Closes explicitly so a write error that shows only at close can be seen.
    bool Close()
    {
        FILE* fp = Release();
        return !fp || std::fclose(fp) == 0;
    }
};
