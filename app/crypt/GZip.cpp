// Gzip helpers over zlib: in-memory streams, file streaming through the shared I/O buffer.
#include "app/crypt/GZip.h"
#include <zlib.h>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include "app/crypt/CryptHandles.h"
#include "app/crypt/ReplacingFile.h"
#include "base/SWalloc.h"

namespace {

constexpr int kDefaultIoSize = 32768;
constexpr int kWindowBitsGzip = 15 + 16;
constexpr int kMemLevel = 8;
// Deflate cannot shrink data by more than about this factor; a larger size claim is a lie.
constexpr uint64_t kMaxInflateRatio = 1032;
// A trailer's size claim is trusted for one up-front allocation only up to this much; beyond it
// the output grows with what the stream really produces.
constexpr uint64_t kMaxTrustedClaim = 64u << 20;
// Starting size of an output whose length is unknown; it doubles as needed.
constexpr size_t kMaxBlindStart = 16u << 20;

// The file I/O buffer shared by every user of the helpers. Streaming holds the lock, so a
// re-initialisation waits for a running stream instead of pulling its buffer away.
struct SharedIo {
    std::mutex lock;
    unsigned char* buffer = nullptr;
    int size = 0;
    int users = 0;
};

SharedIo& Io()
{
    static SharedIo io;
    return io;
}

// The shared buffer for the duration of one file operation; a private one when nobody called
// GZipInit, so the helpers also work on their own.
class IoLease
{
public:
    IoLease() : m_guard(Io().lock)
    {
        if (Io().buffer) {
            m_buffer = Io().buffer;
            m_size = Io().size;
        } else {
            m_own = static_cast<unsigned char*>(SWalloc(kDefaultIoSize));
            m_buffer = m_own;
            m_size = m_own ? kDefaultIoSize : 0;
        }
    }
    ~IoLease() { SWfree(m_own); }
    IoLease(const IoLease&) = delete;
    IoLease& operator=(const IoLease&) = delete;

    unsigned char* Buffer() const { return m_buffer; }
    unsigned Size() const { return static_cast<unsigned>(m_size); }

private:
    std::lock_guard<std::mutex> m_guard;
    unsigned char* m_own = nullptr;
    unsigned char* m_buffer = nullptr;
    int m_size = 0;
};

// Growing output in one block; Finish() hands it over at its exact length.
class GrowBuffer
{
public:
    explicit GrowBuffer(size_t initial, size_t limit = INT_MAX) : m_limit(limit)
    {
        Reserve(initial < 64 ? 64 : (initial > limit ? limit : initial));
    }
    ~GrowBuffer() { SWfree(m_data); }
    GrowBuffer(const GrowBuffer&) = delete;
    GrowBuffer& operator=(const GrowBuffer&) = delete;

    // Free space at the end, grown when there is none; avail 0 means the limit is reached.
    unsigned char* Space(unsigned& avail)
    {
        if (m_size == m_cap && m_cap < m_limit) {
            size_t grown = m_cap * 2;
            if (grown > m_limit || grown < m_cap) grown = m_limit;
            Reserve(grown);
        }
        size_t free = m_cap - m_size;
        avail = free > UINT_MAX ? UINT_MAX : static_cast<unsigned>(free);
        return m_data ? m_data + m_size : nullptr;
    }
    void Commit(unsigned n) { m_size += n; }
    bool Valid() const { return m_data != nullptr; }

    unsigned char* Finish(int& outSize)
    {
        outSize = static_cast<int>(m_size);
        if (m_size == m_cap && m_size > 0) {
            unsigned char* p = m_data;
            m_data = nullptr;
            m_size = m_cap = 0;
            return p;
        }
        unsigned char* exact = static_cast<unsigned char*>(SWalloc(m_size ? m_size : 1));
        if (!exact) return nullptr;
        if (m_size) std::memcpy(exact, m_data, m_size);
        return exact;
    }

private:
    void Reserve(size_t cap)
    {
        unsigned char* p = static_cast<unsigned char*>(SWalloc(cap));
        if (!p) {
            // keep what we have; Space() then reports no room and the stream fails cleanly
            m_limit = m_cap;
            return;
        }
        if (m_size) std::memcpy(p, m_data, m_size);
        SWfree(m_data);
        m_data = p;
        m_cap = cap;
    }

    unsigned char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_cap = 0;
    size_t m_limit;
};

class Deflater
{
public:
    Deflater()
    {
        std::memset(&m_zs, 0, sizeof m_zs);
        m_ok = deflateInit2(&m_zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBitsGzip, kMemLevel, Z_DEFAULT_STRATEGY) ==
               Z_OK;
    }
    ~Deflater()
    {
        if (m_ok) deflateEnd(&m_zs);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    bool Ok() const { return m_ok; }
    z_stream* operator->() { return &m_zs; }
    z_stream* Get() { return &m_zs; }

private:
    z_stream m_zs;
    bool m_ok = false;
};

class Inflater
{
public:
    Inflater()
    {
        std::memset(&m_zs, 0, sizeof m_zs);
        m_ok = inflateInit2(&m_zs, kWindowBitsGzip) == Z_OK;
    }
    ~Inflater()
    {
        if (m_ok) inflateEnd(&m_zs);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool Ok() const { return m_ok; }
    z_stream* Get() { return &m_zs; }

private:
    z_stream m_zs;
    bool m_ok = false;
};

// Where compressed or decompressed bytes go: a growing block, a fixed caller buffer or a file.
class Sink
{
public:
    virtual ~Sink() = default;
    // Room for output; avail 0 means no more room will ever come.
    virtual unsigned char* Space(unsigned& avail) = 0;
    virtual bool Commit(unsigned n) = 0;
    virtual bool Flush() { return true; }
};

class MemorySink : public Sink
{
public:
    explicit MemorySink(size_t initial, size_t limit = INT_MAX) : m_buf(initial, limit) {}
    unsigned char* Space(unsigned& avail) override { return m_buf.Space(avail); }
    bool Commit(unsigned n) override
    {
        m_buf.Commit(n);
        return true;
    }
    unsigned char* Finish(int& outSize) { return m_buf.Finish(outSize); }

private:
    GrowBuffer m_buf;
};

class FixedSink : public Sink
{
public:
    FixedSink(unsigned char* dst, unsigned size) : m_dst(dst), m_size(size) {}
    unsigned char* Space(unsigned& avail) override
    {
        avail = m_size - m_used;
        return m_dst + m_used;
    }
    bool Commit(unsigned n) override
    {
        m_used += n;
        return true;
    }
    unsigned Used() const { return m_used; }

private:
    unsigned char* m_dst;
    unsigned m_size;
    unsigned m_used = 0;
};

// Output gathered in the shared I/O buffer and written one buffer-full at a time.
class FileSink : public Sink
{
public:
    FileSink(ReplacingFile& file, const IoLease& io) : m_file(file), m_io(io) {}
    unsigned char* Space(unsigned& avail) override
    {
        if (m_used == m_io.Size() && !Flush()) {
            avail = 0;
            return m_io.Buffer();
        }
        if (m_total >= INT_MAX) {
            avail = 0;
            return m_io.Buffer();
        }
        uint64_t room = m_io.Size() - m_used;
        if (room > INT_MAX - m_total) room = INT_MAX - m_total;
        avail = static_cast<unsigned>(room);
        return m_io.Buffer() + m_used;
    }
    bool Commit(unsigned n) override
    {
        m_used += n;
        m_total += n;
        return true;
    }
    bool Flush() override
    {
        if (m_used && !m_file.Write(m_io.Buffer(), m_used)) return false;
        m_used = 0;
        return true;
    }
    int Total() const { return static_cast<int>(m_total); }

private:
    ReplacingFile& m_file;
    const IoLease& m_io;
    unsigned m_used = 0;
    uint64_t m_total = 0;
};

// Feeds one input chunk with the given flush mode and drains everything deflate produces.
bool DeflateChunk(Deflater& d, const unsigned char* in, unsigned n, int flush, Sink& sink)
{
    z_stream* zs = d.Get();
    zs->next_in = const_cast<Bytef*>(in);
    zs->avail_in = n;
    for (;;) {
        unsigned avail = 0;
        unsigned char* out = sink.Space(avail);
        if (!out || avail == 0) return false;
        zs->next_out = out;
        zs->avail_out = avail;
        int ret = deflate(zs, flush);
        sink.Commit(avail - zs->avail_out);
        if (ret == Z_STREAM_END) return flush == Z_FINISH;
        if (ret != Z_OK && ret != Z_BUF_ERROR) return false;
        // deflate is done with this chunk once it left output room unused and took all input
        if (zs->avail_out != 0 && zs->avail_in == 0 && flush != Z_FINISH) return true;
    }
}

bool DeflateMemory(const unsigned char* data, unsigned n, Sink& sink)
{
    Deflater d;
    if (!d.Ok()) return false;
    if (n && !DeflateChunk(d, data, n, Z_FULL_FLUSH, sink)) return false;
    return DeflateChunk(d, nullptr, 0, Z_FINISH, sink) && sink.Flush();
}

// Source of compressed input: either one memory block or a file read through the I/O buffer.
class Source
{
public:
    virtual ~Source() = default;
    // Next piece of input; false at the end (or on a read error, which ends the input as well).
    virtual bool Next(const unsigned char*& data, unsigned& n) = 0;
};

class MemorySource : public Source
{
public:
    MemorySource(const unsigned char* data, unsigned n) : m_data(data), m_n(n) {}
    bool Next(const unsigned char*& data, unsigned& n) override
    {
        if (m_done || m_n == 0) return false;
        m_done = true;
        data = m_data;
        n = m_n;
        return true;
    }

private:
    const unsigned char* m_data;
    unsigned m_n;
    bool m_done = false;
};

class FileSource : public Source
{
public:
    FileSource(FILE* fp, const IoLease& io) : m_fp(fp), m_io(io) {}
    bool Next(const unsigned char*& data, unsigned& n) override
    {
        size_t got = std::fread(m_io.Buffer(), 1, m_io.Size(), m_fp);
        if (got == 0) return false;
        data = m_io.Buffer();
        n = static_cast<unsigned>(got);
        return true;
    }

private:
    FILE* m_fp;
    const IoLease& m_io;
};

// Runs one gzip member through inflate; false when the stream is damaged, truncated or its
// plaintext does not fit the sink.
bool InflateAll(Source& src, Sink& sink)
{
    Inflater inf;
    if (!inf.Ok()) return false;
    z_stream* zs = inf.Get();
    bool srcEnd = false;
    unsigned char dummy = 0;
    for (;;) {
        if (zs->avail_in == 0 && !srcEnd) {
            const unsigned char* in = nullptr;
            unsigned n = 0;
            if (src.Next(in, n)) {
                zs->next_in = const_cast<Bytef*>(in);
                zs->avail_in = n;
            } else {
                srcEnd = true;
            }
        }
        unsigned avail = 0;
        unsigned char* out = sink.Space(avail);
        // with no room left inflate may still reach the end (the trailer needs no output room)
        zs->next_out = out ? out : &dummy;
        zs->avail_out = out ? avail : 0;
        int ret = inflate(zs, Z_NO_FLUSH);
        if (out) sink.Commit(avail - zs->avail_out);
        if (ret == Z_STREAM_END) return sink.Flush();
        if (ret == Z_OK) continue;
        if (ret != Z_BUF_ERROR) return false;           // data error, bad header, no memory
        if (avail == 0 || !out) return false;           // plaintext larger than the room given
        if (zs->avail_in == 0 && srcEnd) return false;  // truncated
    }
}

// The plaintext length a single-member gzip stream claims in its trailer, bounded by what its
// compressed length can honestly produce; 0 when there is no usable claim.
size_t BlindStart(uint64_t compressed)
{
    uint64_t guess = compressed * 2;
    return guess > kMaxBlindStart ? kMaxBlindStart : static_cast<size_t>(guess);
}

size_t ClaimedPlainSize(uint32_t isize, uint64_t compressed)
{
    uint64_t most = compressed * kMaxInflateRatio + 1024;
    if (isize == 0 || isize > most || isize > kMaxTrustedClaim) return 0;
    return isize;
}

uint32_t ReadLe32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

long FileLength(FILE* fp)
{
    if (std::fseek(fp, 0, SEEK_END) != 0) return -1;
    long len = std::ftell(fp);
    if (std::fseek(fp, 0, SEEK_SET) != 0) return -1;
    return len;
}

}  // namespace

void GZipInit(int size)
{
    if (size <= 0) size = kDefaultIoSize;
    SharedIo& io = Io();
    std::lock_guard<std::mutex> guard(io.lock);
    unsigned char* fresh = static_cast<unsigned char*>(SWalloc(static_cast<size_t>(size)));
    SWfree(io.buffer);
    io.buffer = fresh;
    io.size = fresh ? size : 0;
    ++io.users;
}

void GZipUninit()
{
    SharedIo& io = Io();
    std::lock_guard<std::mutex> guard(io.lock);
    if (io.users > 0) --io.users;
    if (io.users == 0) {
        SWfree(io.buffer);
        io.buffer = nullptr;
        io.size = 0;
    }
}

unsigned char* GZipAlloc(int n)
{
    return static_cast<unsigned char*>(SWalloc(n > 0 ? static_cast<size_t>(n) : 1));
}

void GZipFree(void* p)
{
    if (IsBufferPointer(p)) SWfree(p);
}

unsigned char* GZipDeflate(const void* data, int n, int& outSize)
{
    outSize = 0;
    if (n < 0 || (n > 0 && !data)) return MakeErrorPointer<unsigned char>(kCryptFailed);
    MemorySink sink(deflateBound(nullptr, static_cast<uLong>(n)) + 64);
    if (!DeflateMemory(static_cast<const unsigned char*>(data), static_cast<unsigned>(n), sink))
        return MakeErrorPointer<unsigned char>(kCryptFailed);
    unsigned char* out = sink.Finish(outSize);
    return out ? out : MakeErrorPointer<unsigned char>(kCryptFailed);
}

unsigned char* GZipDeflateFromFile(const char* path, int& outSize)
{
    outSize = 0;
    StdioFile file(path, "rb");
    if (!file) return MakeErrorPointer<unsigned char>(kCryptNoFile);
    long len = FileLength(file.Get());
    if (len < 0) return MakeErrorPointer<unsigned char>(kCryptFailed);
    IoLease io;
    if (!io.Buffer()) return MakeErrorPointer<unsigned char>(kCryptFailed);
    // each buffer-full ends with a full flush, which costs a few bytes per chunk
    uint64_t chunks = static_cast<uint64_t>(len) / io.Size() + 1;
    MemorySink sink(deflateBound(nullptr, static_cast<uLong>(len)) + chunks * 8 + 64);
    Deflater d;
    if (!d.Ok()) return MakeErrorPointer<unsigned char>(kCryptFailed);
    for (;;) {
        size_t got = std::fread(io.Buffer(), 1, io.Size(), file.Get());
        if (got == 0) break;
        if (!DeflateChunk(d, io.Buffer(), static_cast<unsigned>(got), Z_FULL_FLUSH, sink))
            return MakeErrorPointer<unsigned char>(kCryptFailed);
    }
    if (std::ferror(file.Get()) || !DeflateChunk(d, nullptr, 0, Z_FINISH, sink))
        return MakeErrorPointer<unsigned char>(kCryptFailed);
    unsigned char* out = sink.Finish(outSize);
    return out ? out : MakeErrorPointer<unsigned char>(kCryptFailed);
}

int GZipDeflateToFile(const char* path, const void* data, int n)
{
    if (n < 0 || (n > 0 && !data)) return kCryptFailed;
    ReplacingFile file;
    if (!file.Open(path)) return kCryptNoFile;
    IoLease io;
    if (!io.Buffer()) return kCryptFailed;
    FileSink sink(file, io);
    if (!DeflateMemory(static_cast<const unsigned char*>(data), static_cast<unsigned>(n), sink)) return kCryptFailed;
    if (!file.Commit()) return kCryptFailed;
    return sink.Total();
}

unsigned char* GZipInflate(const void* data, int n, int& outSize)
{
    outSize = 0;
    if (n <= 0 || !data) return MakeErrorPointer<unsigned char>(kCryptFailed);
    const unsigned char* in = static_cast<const unsigned char*>(data);
    size_t hint = n >= 18 ? ClaimedPlainSize(ReadLe32(in + n - 4), static_cast<uint64_t>(n)) : 0;
    MemorySink sink(hint ? hint : BlindStart(static_cast<uint64_t>(n)));
    MemorySource src(in, static_cast<unsigned>(n));
    if (!InflateAll(src, sink)) return MakeErrorPointer<unsigned char>(kCryptFailed);
    unsigned char* out = sink.Finish(outSize);
    return out ? out : MakeErrorPointer<unsigned char>(kCryptFailed);
}

int GZipInflate(void* dst, int dstSize, const void* data, int n, int& outSize)
{
    outSize = 0;
    if (n <= 0 || !data || dstSize < 0 || (dstSize > 0 && !dst)) return kCryptFailed;
    unsigned char spare = 0;
    FixedSink sink(dst ? static_cast<unsigned char*>(dst) : &spare, static_cast<unsigned>(dstSize));
    MemorySource src(static_cast<const unsigned char*>(data), static_cast<unsigned>(n));
    if (!InflateAll(src, sink)) return kCryptFailed;
    outSize = static_cast<int>(sink.Used());
    return 0;
}

int GZipInflateToFile(const void* data, int n, const char* path)
{
    if (n <= 0 || !data) return kCryptFailed;
    ReplacingFile file;
    if (!file.Open(path)) return kCryptNoFile;
    IoLease io;
    if (!io.Buffer()) return kCryptFailed;
    FileSink sink(file, io);
    MemorySource src(static_cast<const unsigned char*>(data), static_cast<unsigned>(n));
    if (!InflateAll(src, sink)) return kCryptFailed;
    if (!file.Commit()) return kCryptFailed;
    return sink.Total();
}

unsigned char* GZipInflateFromFile(const char* path, int& outSize)
{
    outSize = 0;
    StdioFile file(path, "rb");
    if (!file) return MakeErrorPointer<unsigned char>(kCryptNoFile);
    long len = FileLength(file.Get());
    if (len <= 0) return MakeErrorPointer<unsigned char>(kCryptFailed);
    size_t hint = 0;
    unsigned char tail[4];
    if (len >= 18 && std::fseek(file.Get(), len - 4, SEEK_SET) == 0 && std::fread(tail, 1, 4, file.Get()) == 4)
        hint = ClaimedPlainSize(ReadLe32(tail), static_cast<uint64_t>(len));
    if (std::fseek(file.Get(), 0, SEEK_SET) != 0) return MakeErrorPointer<unsigned char>(kCryptFailed);
    IoLease io;
    if (!io.Buffer()) return MakeErrorPointer<unsigned char>(kCryptFailed);
    MemorySink sink(hint ? hint : BlindStart(static_cast<uint64_t>(len)));
    FileSource src(file.Get(), io);
    if (!InflateAll(src, sink) || std::ferror(file.Get())) return MakeErrorPointer<unsigned char>(kCryptFailed);
    unsigned char* out = sink.Finish(outSize);
    return out ? out : MakeErrorPointer<unsigned char>(kCryptFailed);
}
