// Owners of the handles the container toolkit opens: cipher contexts and C runtime files.
#pragma once
#include <cstdio>
#include <openssl/evp.h>

// One OpenSSL cipher context, freed with the owner.
class CipherContext {
public:
  CipherContext() = default;
  ~CipherContext() { Reset(); }
  CipherContext(const CipherContext&) = delete;
  CipherContext& operator=(const CipherContext&) = delete;

  // Frees any previous context and makes a fresh one; null when OpenSSL has no memory.
  EVP_CIPHER_CTX* Renew() {
    Reset();
    m_ctx = EVP_CIPHER_CTX_new();
    return m_ctx;
  }
  void Reset() {
    if (m_ctx) EVP_CIPHER_CTX_free(m_ctx);
    m_ctx = nullptr;
  }
  EVP_CIPHER_CTX* Get() const { return m_ctx; }

private:
  EVP_CIPHER_CTX* m_ctx = nullptr;
};

// A C runtime stream, closed with the owner.
class StdioFile {
public:
  StdioFile() = default;
  StdioFile(const char* path, const char* mode) { Open(path, mode); }
  ~StdioFile() { Close(); }
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;

  bool Open(const char* path, const char* mode) {
    Close();
    m_fp = (path && *path) ? std::fopen(path, mode) : nullptr;
    return m_fp != nullptr;
  }
  // Closes explicitly so a write error that shows only at close can be seen.
  bool Close() {
    bool ok = true;
    if (m_fp) ok = std::fclose(m_fp) == 0;
    m_fp = nullptr;
    return ok;
  }
  FILE* Get() const { return m_fp; }
  explicit operator bool() const { return m_fp != nullptr; }

private:
  FILE* m_fp = nullptr;
};
