// Unpack: the gzip stream is read straight from the settings file behind its tag; records are
// checked one by one and the tree (or file) is built in the run's working folder; only a complete,
// sound result replaces the destination.
#include "packer/CUnpacker.h"
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <algorithm>
#include <vector>
#include "base/UniqueHandle.h"
#include "packer/GzFile.h"
#include "packer/PackFiles.h"
#include "packer/PackFormat.h"
#include "packer/PackResult.h"
#include "packer/WorkFolder.h"

namespace {

constexpr size_t kIoPiece = 256 * 1024;
constexpr unsigned kGzBuffer = 256 * 1024;
// After the last record the rest of the stream is read to check its length and CRC; a stream
// that goes on for more than this is not read further.
constexpr size_t kMaxTrailingCheck = 64u << 20;

class PayloadReader
{
public:
    explicit PayloadReader(gzFile gz) : m_gz(gz) {}
    // False at a short read: the payload or the stream ended early, or the stream is damaged.
    bool Read(void* data, size_t n)
    {
        char* p = static_cast<char*>(data);
        while (n > 0) {
            unsigned piece = static_cast<unsigned>(std::min<size_t>(n, 1u << 30));
            int got = gzread(m_gz, p, piece);
            if (got <= 0) return false;
            p += got;
            n -= static_cast<size_t>(got);
        }
        return true;
    }
    bool Record(packfmt::Record& record)
    {
        unsigned char bytes[packfmt::kRecordSize];
        return Read(bytes, sizeof bytes) && packfmt::Decode(bytes, record);
    }
    // Reads what is left; false when the stream turns out damaged or cut short.
    bool CheckRest(std::vector<unsigned char>& buffer)
    {
        size_t seen = 0;
        while (seen < kMaxTrailingCheck) {
            int got = gzread(m_gz, buffer.data(), static_cast<unsigned>(buffer.size()));
            if (got < 0) return false;
            if (got == 0) {
                int error = Z_OK;
                gzerror(m_gz, &error);
                return error == Z_OK;
            }
            seen += static_cast<size_t>(got);
        }
        return true;
    }

private:
    gzFile m_gz;
};

// Owns a C runtime file descriptor until the gzip reader takes it over.
class FdOwner
{
public:
    explicit FdOwner(int fd) : m_fd(fd) {}
    ~FdOwner()
    {
        if (m_fd >= 0) _close(m_fd);
    }
    FdOwner(const FdOwner&) = delete;
    FdOwner& operator=(const FdOwner&) = delete;
    int Get() const { return m_fd; }
    int Release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Creates the folders of a checked relative path below root; the last step too when lastToo.
bool MakeFolders(const std::wstring& root, const std::wstring& path, bool lastToo)
{
    size_t at = 0;
    for (;;) {
        size_t end = path.find(L'\\', at);
        if (end == std::wstring::npos && !lastToo) return true;
        std::wstring folder = root + L"\\" + path.substr(0, end);
        if (!::CreateDirectoryW(folder.c_str(), nullptr) && packfs::KindOf(folder) != packfs::Kind::Folder)
            return false;
        if (end == std::wstring::npos) return true;
        at = end + 1;
    }
}

// Writes size content bytes from the payload into a new file.
bool ExtractFile(PayloadReader& reader, const std::wstring& target, uint32_t size, std::vector<unsigned char>& buffer)
{
    UniqueHfile out(::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!out) return false;
    uint32_t left = size;
    while (left > 0) {
        size_t piece = std::min<size_t>(left, buffer.size());
        if (!reader.Read(buffer.data(), piece) || !packfs::WriteAll(out.Get(), buffer.data(), piece)) return false;
        left -= static_cast<uint32_t>(piece);
    }
    // A failed close may have lost buffered data.
    return ::CloseHandle(out.Release()) != FALSE;
}

bool SoundEntry(const packfmt::Record& record)
{
    if (!packfmt::IsSafeStep(record.name) || !packfmt::IsSafeRelativePath(record.path)) return false;
    // The size field is signed in the format.
    return record.type != packfmt::kFile || record.size < 0x80000000u;
}

class TreeBuilder
{
public:
    TreeBuilder(PayloadReader& reader, CPackProgress& progress, std::wstring root)
        : m_reader(reader), m_progress(progress), m_root(std::move(root)), m_buffer(kIoPiece)
    {}

    bool Build(uint32_t count)
    {
        if (!::CreateDirectoryW(m_root.c_str(), nullptr)) return false;
        uint32_t done = 0;
        while (done < count) {
            packfmt::Record record;
            if (!m_reader.Record(record) || !SoundEntry(record)) return false;
            if (record.type != packfmt::kFile) {
                if (!Folder(record)) return false;
                continue;
            }
            m_progress.SetMessage(record.path);
            if (!MakeFolders(m_root, record.path, false) ||
                !ExtractFile(m_reader, m_root + L"\\" + record.path, record.size, m_buffer)) {
                return false;
            }
            ++done;
            m_progress.SetPercent(static_cast<int>(static_cast<uint64_t>(done) * 100 / count));
        }
        // Folders listed after the last file (empty ones) are recreated too; whatever does not read as
        // a sound folder record ends the entries, as trailing data is ignored.
        for (;;) {
            packfmt::Record record;
            if (!m_reader.Record(record) || record.type == packfmt::kFile || !SoundEntry(record)) break;
            if (record.type == packfmt::kDirEnd && m_depth == 0) break;
            if (!Folder(record)) return false;
        }
        return m_reader.CheckRest(m_buffer);
    }

private:
    bool Folder(const packfmt::Record& record)
    {
        if (record.type == packfmt::kDirBegin) {
            ++m_depth;
            return MakeFolders(m_root, record.path, true);
        }
        // More folder ends than beginnings: the entries are not a tree.
        return --m_depth >= 0;
    }

    PayloadReader& m_reader;
    CPackProgress& m_progress;
    std::wstring m_root;
    std::vector<unsigned char> m_buffer;
    int m_depth = 0;
};

}  // namespace

std::string PackTagBytes(const std::string& text)
{
    std::string tag = text.substr(0, packfmt::kTagSize);
    tag.resize(packfmt::kTagSize, '\0');
    return tag;
}

CUnpacker::CUnpacker(CPackProgress& progress, std::wstring workRoot)
    : m_progress(progress), m_workRoot(std::move(workRoot))
{}

int CUnpacker::Unpack(const std::wstring& sourceArg, const std::wstring& destinationArg, const std::string& tagText)
{
    const std::wstring source = packfs::Normalise(sourceArg);
    const std::wstring destination = packfs::Normalise(destinationArg);
    const std::string tag = PackTagBytes(tagText);

    FdOwner fd(_wopen(source.c_str(), _O_RDONLY | _O_BINARY));
    if (fd.Get() < 0) return kPackFailed;
    char head[packfmt::kTagSize];
    // A file too short to hold a tag does not carry this one.
    if (_read(fd.Get(), head, sizeof head) != static_cast<int>(sizeof head) || std::string(head, sizeof head) != tag) {
        return kPackTagMismatch;
    }

    m_progress.SetMessage(L"Unpacking...");
    WorkFolder work(m_workRoot);
    if (!work.Valid()) return kPackFailed;
    // The reader starts at the descriptor's position, just behind the tag.
    GzFile gz(gzdopen(fd.Get(), "rb"));
    if (!gz) return kPackFailed;
    fd.Release();
    gzbuffer(gz.Get(), kGzBuffer);
    PayloadReader reader(gz.Get());

    unsigned char bytes[packfmt::kHeaderSize];
    // Bytes that are not a gzip stream would be passed through as they are; they are no payload.
    if (!reader.Read(bytes, sizeof bytes) || gzdirect(gz.Get())) return kPackFailed;
    const uint32_t header = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    if (header & packfmt::kReservedBit) return kPackFailed;
    const uint32_t count = header & packfmt::kCountMask;
    const bool single = (header & packfmt::kSingleFileFlag) != 0;

    const packfs::Kind existing = packfs::KindOf(destination);
    if (existing == (single ? packfs::Kind::Folder : packfs::Kind::File)) return kPackFailed;

    std::wstring ready;
    if (single) {
        packfmt::Record record;
        if (count != 1 || !reader.Record(record) || record.type != packfmt::kFile || !SoundEntry(record)) {
            return kPackFailed;
        }
        m_progress.SetMessage(record.path);
        std::vector<unsigned char> buffer(kIoPiece);
        ready = work.File(L"single.bin");
        if (!ExtractFile(reader, ready, record.size, buffer) || !reader.CheckRest(buffer)) return kPackFailed;
        m_progress.SetPercent(100);
    } else {
        ready = work.File(L"img");
        TreeBuilder builder(reader, m_progress, ready);
        if (!builder.Build(count)) return kPackFailed;
    }
    gz.Close();
    return packfs::ReplaceWith(ready, destination) ? kPackOk : kPackFailed;
}
