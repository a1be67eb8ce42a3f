// Password-to-key derivation of the container: scrypt with fixed cost parameters.
#pragma once
#include <cstddef>

constexpr int kContainerSaltSize = 16;
constexpr int kContainerKeySize = 32;

// scrypt(password, salt, N 65536, r 8, p 1) into key32; false when the derivation failed.
bool DeriveContainerKey(const char* password, size_t length, const unsigned char* salt16, unsigned char* key32);
