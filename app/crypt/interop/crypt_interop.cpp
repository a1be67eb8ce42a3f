// Command-line face of the container toolkit, driven by an independent implementation to check
// that both read what the other writes. Passwords and keys are given in hexadecimal, data in files.
//
//   open <pwHex> <container> <out>        seal <pwHex> <plain> <container>
//   cbc-open <keyHex> <block> <out>       cbc-seal <keyHex> <plain> <block>
//   encode-password <pwHex> <text> <out>  (out: EncodeKey form, newline, Base64 container)
//   decode-password <pwHex> <b64> <out>
//   gzip <plain> <out>                    gunzip <gz> <out>
//
// Exit code: 0 done, 1 refused (does not authenticate or decode), 2 usage or file error.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "app/crypt/AES256.h"
#include "app/crypt/CCodeEncryptor.h"
#include "app/crypt/GZip.h"
#include "base/SWalloc.h"

namespace {

using Bytes = std::vector<unsigned char>;

bool FromHex(const char* hex, Bytes& out)
{
    out.clear();
    const size_t n = std::strlen(hex);
    if (n % 2) return false;
    for (size_t i = 0; i < n; i += 2) {
        unsigned v = 0;
        if (std::sscanf(hex + i, "%2x", &v) != 1) return false;
        out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

std::string Text(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

bool ReadAll(const char* path, Bytes& out)
{
    out.clear();
    FILE* fp = std::fopen(path, "rb");
    if (!fp) return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(fp);
    return true;
}

bool WriteAll(const char* path, const void* data, size_t n)
{
    FILE* fp = std::fopen(path, "wb");
    if (!fp) return false;
    const bool ok = n == 0 || std::fwrite(data, 1, n, fp) == n;
    return std::fclose(fp) == 0 && ok;
}

int Run(int argc, char** argv)
{
    if (argc < 2) return 2;
    const std::string cmd = argv[1];
    Bytes secret, in;
    if (cmd == "gzip" || cmd == "gunzip") {
        if (argc != 4 || !ReadAll(argv[2], in)) return 2;
        if (cmd == "gzip") return GZipDeflateToFile(argv[3], in.data(), static_cast<int>(in.size())) > 0 ? 0 : 1;
        int n = 0;
        unsigned char* p = GZipInflateFromFile(argv[2], n);
        if (!IsBufferPointer(p)) return 1;
        const bool ok = WriteAll(argv[3], p, static_cast<size_t>(n));
        GZipFree(p);
        return ok ? 0 : 2;
    }
    if (argc != 5 || !FromHex(argv[2], secret) || !ReadAll(argv[3], in)) return 2;
    const char* out = argv[4];

    if (cmd == "open" || cmd == "seal") {
        CCodeEncryptor box;
        box.SetKey(Text(secret).c_str());
        if (cmd == "open") {
            box.SetEncryptData(in.data(), static_cast<int>(in.size()));
            if (box.Decrypt() != 0) return 1;
            return WriteAll(out, box.GetData(), static_cast<size_t>(box.GetSize())) ? 0 : 2;
        }
        box.SetData(in.data(), static_cast<int>(in.size()));
        if (box.Encrypt() != 0) return 1;
        return box.SaveEncryptFile(out) ? 0 : 2;
    }
    if (cmd == "cbc-open" || cmd == "cbc-seal") {
        if (secret.size() != 32) return 2;
        int n = 0;
        unsigned char* p = cmd == "cbc-open" ? AES256Decrypt(secret.data(), in.data(), static_cast<int>(in.size()), n)
                                             : AES256Encrypt(secret.data(), in.data(), static_cast<int>(in.size()), n);
        if (!p) return 1;
        const bool ok = WriteAll(out, p, static_cast<size_t>(n));
        SWfree(p);
        return ok ? 0 : 2;
    }
    if (cmd == "encode-password") {
        char** pair = CCodeEncryptor::EncodePassword(Text(secret).c_str(), Text(in).c_str());
        if (!pair) return 1;
        const std::string text = std::string(pair[0]) + "\n" + pair[1];
        CCodeEncryptor::FreeEncodePassword(pair);
        return WriteAll(out, text.data(), text.size()) ? 0 : 2;
    }
    if (cmd == "decode-password") {
        const CString text = CCodeEncryptor::DecodePassword(Text(secret).c_str(), Text(in).c_str());
        if (text.GetLength() == 0) return 1;
        return WriteAll(out, static_cast<const char*>(text), static_cast<size_t>(text.GetLength())) ? 0 : 2;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    GZipInit(32768);
    const int r = Run(argc, argv);
    GZipUninit();
    return r;
}
