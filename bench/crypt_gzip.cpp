// Gzip helpers on a large mixed file: writes the file, times GZipDeflateToFile (file read into
// memory, then compressed to a file) and GZipInflateFromFile (then written out); crypt_gzip.sh
// sets the figures beside the system's gzip -6 and gzip -d.
//   bench_crypt_gzip make <path> <MiB> | deflate <in> <out.gz> | inflate <in.gz> <out>
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "app/crypt/GZip.h"

namespace {

double NowMs()
{
    // The frequency is read once, when the static is first initialized, and reused by later calls.
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

bool ReadAll(const char* path, std::vector<unsigned char>& out)
{
    FILE* fp = std::fopen(path, "rb");
    if (!fp) return false;
    std::fseek(fp, 0, SEEK_END);
    // A failed ftell returns a negative value, which leaves out empty. An empty vector skips fread
    // and counts as read.
    const long n = std::ftell(fp);
    std::fseek(fp, 0, SEEK_SET);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    const bool ok = out.empty() || std::fread(out.data(), 1, out.size(), fp) == out.size();
    std::fclose(fp);
    return ok;
}

bool WriteAll(const char* path, const void* data, size_t n)
{
    FILE* fp = std::fopen(path, "wb");
    if (!fp) return false;
    const bool ok = n == 0 || std::fwrite(data, 1, n, fp) == n;
    // The fclose result counts as well, since buffered data may fail to write only when the file
    // is closed.
    return std::fclose(fp) == 0 && ok;
}

// 64 KiB pieces in turn: word text, random bytes, counters, sparse records.
bool Make(const char* path, int mib)
{
    static const char* words[] = {
        "file ", "type ", "association ",          "extension ", "command ", "icon ",  "registry ", "class ",
        "open ", "%1 ",   "\"C:\\Program Files\\", "Fextor ",    "shell ",   "new\r\n"};
    // mib << 20 bytes; for example, 64 gives 67,108,864.
    std::vector<unsigned char> data(static_cast<size_t>(mib) << 20);
    unsigned x = 12345;
    const size_t piece = 65536;
    for (size_t at = 0; at < data.size(); at += piece) {
        // The kind cycles by piece index; for example, piece 5 is kind 1, random bytes.
        const int kind = static_cast<int>((at / piece) % 4);
        for (size_t i = at; i < at + piece && i < data.size();) {
            x = x * 1103515245u + 12345u;
            if (kind == 0) {
                const char* w = words[(x >> 16) % (sizeof words / sizeof *words)];
                // A word is cut at the piece end, so the next piece starts on its own boundary.
                for (; *w && i < at + piece; ++w) data[i++] = static_cast<unsigned char>(*w);
            } else if (kind == 1) {
                data[i++] = static_cast<unsigned char>(x >> 24);
            } else if (kind == 2) {
                const unsigned v = static_cast<unsigned>(i / 4);
                // Writes the 32-bit value i / 4 in little-endian order, lowest byte first.
                data[i] = static_cast<unsigned char>(v >> (8 * (i % 4)));
                ++i;
            } else {
                // The top four bits of x are zero about once in sixteen steps, so most bytes are
                // zero.
                data[i++] = (x >> 28) == 0 ? static_cast<unsigned char>(x >> 20) : 0;
            }
        }
    }
    return WriteAll(path, data.data(), data.size());
}

}  // namespace

int main(int argc, char** argv)
{
    // Each command takes two operands, so argc is 4; the extra test also lets make through with
    // argc 5.
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[1], "make") == 0)) return 2;
    const std::string cmd = argv[1];
    if (cmd == "make") return Make(argv[2], std::atoi(argv[3])) ? 0 : 1;
    // Set up before any deflate or inflate and closed by GZipUninit before returning.
    GZipInit(32768);
    int rc = 2;
    if (cmd == "deflate") {
        // The deflate time includes reading the input file, and the inflate time includes writing
        // the output.
        const double t0 = NowMs();
        std::vector<unsigned char> in;
        if (ReadAll(argv[2], in)) {
            const int written = GZipDeflateToFile(argv[3], in.data(), static_cast<int>(in.size()));
            const double t1 = NowMs();
            rc = written > 0 ? 0 : 1;
            std::printf("deflate_ms %.1f\n", t1 - t0);
        }
    } else if (cmd == "inflate") {
        const double t0 = NowMs();
        int n = 0;
        unsigned char* p = GZipInflateFromFile(argv[2], n);
        // The buffer is used and freed with GZipFree only after IsBufferPointer accepts it.
        if (IsBufferPointer(p)) {
            const bool ok = WriteAll(argv[3], p, static_cast<size_t>(n));
            const double t1 = NowMs();
            GZipFree(p);
            rc = ok ? 0 : 1;
            std::printf("inflate_ms %.1f\n", t1 - t0);
        } else {
            rc = 1;
        }
    }
    GZipUninit();
    return rc;
}
