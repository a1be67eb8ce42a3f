// scrypt key derivation through OpenSSL for the password container.
#include "app/crypt/KeyDerivation.h"
#include <openssl/evp.h>

namespace {
constexpr uint64_t kScryptN = 65536;
constexpr uint64_t kScryptR = 8;
constexpr uint64_t kScryptP = 1;
// EVP_PBE_scrypt fails when scrypt needs more memory than this cap. That need is about 128·N·r =
// 67108864 bytes here, so the cap must stay above it whenever N or r grows.
constexpr uint64_t kScryptMaxMem = 134217728;
}  // namespace

bool DeriveContainerKey(const char* password, size_t length, const unsigned char* salt16, unsigned char* key32)
{
    // A null password is derived as the empty password: kNone gives scrypt a valid pointer and the
    // length becomes 0.
    static const char kNone[1] = {0};
    if (!salt16 || !key32) return false;
    return EVP_PBE_scrypt(password ? password : kNone, password ? length : 0, salt16, kContainerSaltSize, kScryptN,
                          kScryptR, kScryptP, kScryptMaxMem, key32, kContainerKeySize) == 1;
}
