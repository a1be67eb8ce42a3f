// Pack: list the tree first (exclusions applied, every file opened and kept open so that it is
// known readable and cannot change), so the header's count is exactly the number of file records
// that follow; then stream header, records and contents through zlib's gzip file writer.
#include "packer/CPacker.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include "base/FindFile.h"
#include "base/SafeFileWriter.h"
#include "base/UniqueHandle.h"
#include "packer/CUnpacker.h"
#include "packer/GzFile.h"
#include "packer/PackFiles.h"
#include "packer/PackFormat.h"
#include "packer/PackResult.h"
#include "packer/WorkFolder.h"

namespace {

// Pieces in which contents and the gzip stream move; the bytes written do not depend on it.
constexpr size_t kIoPiece = 256 * 1024;
// zlib's own buffer for the gzip file.
constexpr unsigned kGzBuffer = 256 * 1024;

struct Entry {
    Entry(int8_t t, std::wstring n, std::wstring p, uint32_t s = 0, UniqueHfile f = UniqueHfile())
        : type(t), name(std::move(n)), path(std::move(p)), size(s), file(std::move(f))
    {}
    int8_t type;
    std::wstring name;
    std::wstring path;
    uint32_t size;
    UniqueHfile file;
};

struct Listing {
    Listing(size_t length, const std::vector<std::wstring>* excluded) : rootLength(length), exclusions(excluded) {}
    size_t rootLength;
    const std::vector<std::wstring>* exclusions;
    std::vector<Entry> entries;
    uint32_t files = 0;
    int failures = 0;
};

// An open, unchanging file of packable size, or an invalid handle.
UniqueHfile OpenForPacking(const std::wstring& path, uint32_t& size)
{
    // Others may read but not write while the file is packed, so its length holds.
    UniqueHfile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER length;
    if (!file.IsValid() || !::GetFileSizeEx(file.Get(), &length) || length.QuadPart >= packfmt::kFileSizeLimit) {
        return UniqueHfile();
    }
    size = static_cast<uint32_t>(length.QuadPart);
    return file;
}

int ListVisit(const CWString& fullPath, const CWString& name, int kind, void* user)
{
    auto* list = static_cast<Listing*>(user);
    std::wstring path = std::wstring(fullPath.GetW()).substr(list->rootLength);
    std::wstring leaf(name.GetW());
    if (kind == -1) {
        if (!path.empty() && path.back() == L'\\') path.pop_back();
        list->entries.emplace_back(packfmt::kDirEnd, leaf, path);
        return 0;
    }
    if (kind == 1) {
        const auto& ex = *list->exclusions;
        if (std::find(ex.begin(), ex.end(), leaf) != ex.end()) return -1;
        if (!packfmt::Fits(leaf, path)) {
            // A cut path would unpack somewhere else; the folder and all below it stay out.
            ++list->failures;
            return -1;
        }
        list->entries.emplace_back(packfmt::kDirBegin, leaf, path);
        return 0;
    }
    uint32_t size = 0;
    UniqueHfile file;
    if (packfmt::Fits(leaf, path)) file = OpenForPacking(std::wstring(fullPath.GetW()), size);
    if (!file.IsValid()) {
        ++list->failures;
        return 0;
    }
    list->entries.emplace_back(packfmt::kFile, leaf, path, size, std::move(file));
    ++list->files;
    return 0;
}

class PayloadWriter
{
public:
    explicit PayloadWriter(gzFile gz) : m_gz(gz), m_buffer(kIoPiece) {}

    bool Put(const void* data, unsigned n)
    {
        m_ok = m_ok && (n == 0 || gzwrite(m_gz, data, n) == static_cast<int>(n));
        return m_ok;
    }
    bool Header(uint32_t header)
    {
        unsigned char bytes[4] = {static_cast<unsigned char>(header), static_cast<unsigned char>(header >> 8),
                                  static_cast<unsigned char>(header >> 16), static_cast<unsigned char>(header >> 24)};
        return Put(bytes, 4);
    }
    bool Record(const packfmt::Record& record)
    {
        unsigned char bytes[packfmt::kRecordSize];
        packfmt::Encode(record, bytes);
        return Put(bytes, sizeof bytes);
    }
    // Exactly size bytes of the file. A read failure after the record was written is filled with
    // zeros so the stream stays readable, and reported through readFailed.
    bool Content(HANDLE file, uint32_t size, bool& readFailed)
    {
        readFailed = false;
        uint32_t left = size;
        while (left > 0 && m_ok) {
            DWORD piece = static_cast<DWORD>(std::min<size_t>(left, m_buffer.size()));
            DWORD got = 0;
            if (readFailed || !::ReadFile(file, m_buffer.data(), piece, &got, nullptr) || got == 0) {
                readFailed = true;
                std::memset(m_buffer.data(), 0, piece);
                got = piece;
            }
            Put(m_buffer.data(), got);
            left -= got;
        }
        return m_ok;
    }
    bool Ok() const { return m_ok; }

private:
    gzFile m_gz;
    std::vector<unsigned char> m_buffer;
    bool m_ok = true;
};

// The tag, then the bytes of the gzip stream, written beside the destination and renamed over it
// only when complete.
bool WriteSettingsFile(const std::wstring& destination, const std::string& tag, const std::wstring& stream)
{
    UniqueHfile in(::CreateFileW(stream.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in) return false;
    CSafeFileWriter out;
    if (!out.Open(destination.c_str())) return false;
    bool ok = out.Write(tag.data(), packfmt::kTagSize);
    std::vector<unsigned char> buffer(kIoPiece);
    while (ok) {
        DWORD got = 0;
        if (!::ReadFile(in.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) ok = false;
        if (!ok || got == 0) break;
        ok = out.Write(buffer.data(), got);
    }
    // Without Commit the writer removes its temporary file and the destination stays as it was.
    return ok && out.Commit();
}

}  // namespace

CPacker::CPacker(CPackProgress& progress, std::wstring workRoot) : m_progress(progress), m_workRoot(std::move(workRoot))
{}

int CPacker::Pack(const std::wstring& sourceArg, const std::wstring& destinationArg, const std::string& tagText,
                  const std::vector<std::wstring>& exclusions)
{
    const std::wstring source = packfs::Normalise(sourceArg);
    const std::wstring destination = packfs::Normalise(destinationArg);
    const std::string tag = PackTagBytes(tagText);
    const packfs::Kind kind = packfs::KindOf(source);
    if (kind == packfs::Kind::Missing) return kPackFailed;
    const bool single = kind == packfs::Kind::File;

    // A drive root keeps its separator.
    const std::wstring root = source.back() == L'\\' ? source : source + L"\\";
    Listing list(root.size(), &exclusions);
    if (single) {
        std::wstring name = packfs::LastComponent(source);
        uint32_t size = 0;
        UniqueHfile file;
        if (packfmt::Fits(name, name)) file = OpenForPacking(source, size);
        // With nothing to pack there is no settings file to write.
        if (!file.IsValid()) return kPackFailed;
        list.entries.emplace_back(packfmt::kFile, name, name, size, std::move(file));
        list.files = 1;
    } else {
        CFindFileW2(reinterpret_cast<const unsigned short*>(root.c_str()), 1, 1, &list, ListVisit);
    }

    m_progress.SetMessage(L"Packing...");
    WorkFolder work(m_workRoot);
    if (!work.Valid()) return kPackFailed;
    const std::wstring encoded = work.File(L"encode.bin");
    {
        GzFile gz(gzopen_w(encoded.c_str(), "wb"));
        if (!gz) return kPackFailed;
        gzbuffer(gz.Get(), kGzBuffer);
        PayloadWriter writer(gz.Get());
        writer.Header(packfmt::MakeHeader(list.files, single));
        uint32_t done = 0;
        for (Entry& entry : list.entries) {
            packfmt::Record record;
            record.type = entry.type;
            record.size = entry.size;
            record.name = entry.name;
            record.path = entry.path;
            if (!writer.Record(record)) break;
            if (entry.type != packfmt::kFile) continue;
            bool readFailed = false;
            if (!writer.Content(entry.file.Get(), entry.size, readFailed)) break;
            if (readFailed) ++list.failures;
            entry.file.Reset();
            ++done;
            m_progress.SetPercent(static_cast<int>(static_cast<uint64_t>(done) * 100 / list.files));
            m_progress.SetMessage(entry.path);
        }
        if (!writer.Ok() || gz.Close() != Z_OK) return kPackFailed;
    }
    if (!WriteSettingsFile(destination, tag, encoded)) return kPackFailed;
    return list.failures ? kPackIncomplete : kPackOk;
}
