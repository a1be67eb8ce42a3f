// Password container: scrypt-derived key, AES-256-GCM, masked ciphertext, optional gzip and
// Base64 forms, and the password/text encodings of the trace tool parameter.
//
// Container layout (n = plaintext length, n + 48 bytes in all):
//   [0,16) salt  [16,32) IV field (first 12 bytes = GCM nonce)  [32,32+n) masked ciphertext
//   [32+n, 48+n) GCM tag over the unmasked ciphertext
#pragma once
#include "app/crypt/ErrorPointer.h"
#include "base/CString.h"

class CCodeEncryptor
{
public:
    static constexpr int kHeaderSize = 32;
    static constexpr int kOverhead = 48;
    static constexpr int kMaxPassword = 255;

    // bufferSize sizes the shared gzip file buffer (GZipInit).
    explicit CCodeEncryptor(int bufferSize = 32768);
    virtual ~CCodeEncryptor();
    CCodeEncryptor(const CCodeEncryptor&) = delete;
    CCodeEncryptor& operator=(const CCodeEncryptor&) = delete;

    void Clear();
    // Keeps at most the first 255 bytes of password.
    void SetKey(const char* password);

    void SetData(const CString& text);
    void SetData(const void* data, int size);
    void SetEncryptData(const void* data, int size);
    // Invalid Base64 text leaves no encrypted data.
    void SetEncryptDataBase64(const CString& text);

    const unsigned char* GetData() const { return m_data; }
    int GetSize() const { return m_size; }
    const unsigned char* GetEncryptData() const { return m_enc; }
    int GetEncryptSize() const { return m_encSize; }
    // New copies released with SWfree; null when there is nothing.
    unsigned char* GetCopiedData() const;
    unsigned char* GetCopiedEncryptData() const;
    CString GetDataString() const;
    CString GetEncryptDataBase64() const;

    // 0, or -4 when there is no plain data. The plain data is released.
    int Encrypt();
    // 0, -1 (does not authenticate) or -4 (no container). The container is released.
    int Decrypt();
    // 0, or -4 when the file could not be read or compressed.
    int EncryptFromFile(const char* path);
    // 0, or -1 (does not authenticate or does not decompress), -3 (file) or -4 (no container).
    int DecryptToFile(const char* path);

    bool LoadEncryptFile(const char* path);
    bool LoadRawFile(const char* path);
    bool SaveEncryptFile(const char* path) const;
    bool SaveRawFile(const char* path) const;

    static CString EncodeKey(const char* text);
    static CString DecodeKey(const char* text);
    // [0] the EncodeKey form of password, [1] the Base64 container of text; null when encryption
    // fails. Release with FreeEncodePassword.
    static char** EncodePassword(const char* password, const char* text);
    // The text inside the Base64 container, or an empty string when it does not authenticate.
    static CString DecodePassword(const char* password, const char* base64);
    static void FreeEncodePassword(char** pair);

protected:
    // 0 or -4 (no data); replaces any previous container.
    int EncryptCore(const void* data, int size);
    // The plaintext (SWfree) and its length; null when the container does not authenticate,
    // the error pointer -4 when there is none. The container is released in every case.
    unsigned char* DecryptCore(int& outSize);
    static int GetErrorFromPointer(const void* p) { return ::GetErrorFromPointer(p); }

private:
    void ReleaseData();
    void ReleaseEncrypt();
    static bool ReadWholeFile(const char* path, unsigned char*& data, int& size);
    static bool WriteWholeFile(const char* path, const unsigned char* data, int size);
    static CString ContainerPassword(const char* password);

    char m_password[kMaxPassword + 1];
    unsigned char* m_data = nullptr;
    int m_size = 0;
    unsigned char* m_enc = nullptr;
    int m_encSize = 0;
};
