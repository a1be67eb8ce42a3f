// CIniFile: parsing, lookup, in-place update and atomic save of an INI file.
#include "app/settings/IniFile.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

// Owns one kernel file handle.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : m_h(h) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsValid() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }
    bool Close()
    {
        bool ok = true;
        if (m_h != INVALID_HANDLE_VALUE) ok = CloseHandle(m_h) != FALSE;
        m_h = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE m_h;
};

// The blanks the profile functions drop around names and values (Ctrl-Z included, the old
// end-of-file mark).
inline bool IsBlank(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x1a;
}

inline const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && IsBlank(static_cast<unsigned char>(*p))) p++;
    return p;
}

inline const char* TrimEnd(const char* begin, const char* end)
{
    while (end > begin && IsBlank(static_cast<unsigned char>(end[-1]))) end--;
    return end;
}

// A name or value ends at an embedded zero byte, as a C string would.
inline std::string CutAtNul(const char* p, const char* end)
{
    const void* z = std::memchr(p, 0, static_cast<size_t>(end - p));
    return std::string(p, z ? static_cast<const char*>(z) : end);
}

std::string TrimBoth(const char* text)
{
    if (!text) return std::string();
    const char* end = text + std::strlen(text);
    const char* p = SkipBlanks(text, end);
    return std::string(p, TrimEnd(p, end));
}

const char* TrimStart(const char* text)
{
    return SkipBlanks(text, text + std::strlen(text));
}

std::wstring Widen(const std::string& s, UINT cp)
{
    if (s.empty()) return std::wstring();
    int n = MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
    return w;
}

std::string Narrow(const wchar_t* w, size_t len, UINT cp)
{
    if (len == 0) return std::string();
    int n = WideCharToMultiByte(cp, 0, w, static_cast<int>(len), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(cp, 0, w, static_cast<int>(len), &s[0], n, nullptr, nullptr);
    return s;
}

std::wstring FromUtf16(const char* p, size_t bytes, bool bigEndian)
{
    std::wstring w(bytes / 2, L'\0');
    for (size_t i = 0; i < w.size(); i++) {
        unsigned char a = static_cast<unsigned char>(p[2 * i]);
        unsigned char b = static_cast<unsigned char>(p[2 * i + 1]);
        w[i] = static_cast<wchar_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return w;
}

std::string ParentDir(const char* path)
{
    std::string s(path);
    size_t cut = s.find_last_of("\\/");
    if (cut == std::string::npos) {
        // "C:name" lives in the drive's current folder
        if (s.size() >= 2 && s[1] == ':') return s.substr(0, 2);
        return ".";
    }
    return s.substr(0, cut + 1);
}

}  // namespace

CIniFile::CIniFile(unsigned codePage)
    : m_codePage(codePage ? codePage : GetACP()), m_encoding(kAnsi), m_changed(false),
      m_loadFailed(false), m_normalized(false), m_rereadPending(false)
{
    for (int b = 0; b < 256; b++)
        m_lead[b] = IsDBCSLeadByteEx(m_codePage, static_cast<BYTE>(b)) != FALSE;
    Reset();
}

void CIniFile::Reset()
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_encoding = kAnsi;
    m_changed = false;
    m_loadFailed = false;
    m_normalized = false;
    m_rereadPending = false;
    AddSection(std::string(), std::string());
}

void CIniFile::Normalize()
{
    const bool changed = m_changed, loadFailed = m_loadFailed;
    std::string bytes = Serialize();
    Parse(bytes.data(), bytes.size());
    m_changed = changed;
    m_loadFailed = loadFailed;
    m_normalized = true;
}

void CIniFile::AddSection(std::string name, const std::string& fold)
{
    Section sec;
    sec.name = std::move(name);
    sec.alive = true;
    m_sectionIndex.emplace(fold, static_cast<int>(m_sections.size()));
    m_sections.push_back(std::move(sec));
}

void CIniFile::AddEntry(Section& sec, std::string name, std::string value, bool hasValue)
{
    sec.index.emplace(Fold(name), static_cast<int>(sec.entries.size()));
    sec.entries.push_back(Entry{std::move(name), std::move(value), hasValue, true});
}

bool CIniFile::Load(const char* path)
{
    Reset();
    FileHandle f(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.IsValid()) {
        DWORD err = GetLastError();
        // A file that is there but cannot be read must not be replaced by a partial rewrite.
        m_loadFailed = err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND;
        return false;
    }
    LARGE_INTEGER size;
    // Far beyond any settings file; refusing it keeps a hostile file from exhausting memory.
    const LONGLONG kMaxFileSize = 256LL * 1024 * 1024;
    if (!GetFileSizeEx(f.Get(), &size) || size.QuadPart > kMaxFileSize) {
        m_loadFailed = true;
        return false;
    }
    std::string data(static_cast<size_t>(size.QuadPart), '\0');
    size_t got = 0;
    while (got < data.size()) {
        DWORD n = 0;
        DWORD want = static_cast<DWORD>(data.size() - got);
        if (!ReadFile(f.Get(), &data[got], want, &n, nullptr)) {
            m_loadFailed = true;
            return false;
        }
        if (n == 0) break;
        got += n;
    }
    data.resize(got);
    Parse(data.data(), data.size());
    return true;
}

void CIniFile::Parse(const char* data, size_t size)
{
    Reset();
    const unsigned char* u = reinterpret_cast<const unsigned char*>(data);
    if (size >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
        m_encoding = kUtf8;
        ParseText(data + 3, data + size);
    } else if (size >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
        m_encoding = u[0] == 0xFF ? kUtf16LE : kUtf16BE;
        std::wstring w = FromUtf16(data + 2, size - 2, m_encoding == kUtf16BE);
        // Unicode files are held as UTF-8 so that no character is lost on the way back.
        std::string text = Narrow(w.data(), w.size(), CP_UTF8);
        ParseText(text.data(), text.data() + text.size());
    } else {
        ParseText(data, data + size);
    }
}

void CIniFile::ParseText(const char* p, const char* end)
{
    Section* sec = &m_sections[0];
    bool havePrev = false;      // a key line was kept since the current section began
    bool prevNamed = false;     // ... and it had a name
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') lineEnd++;
        const char* s = SkipBlanks(p, lineEnd);
        const char* e = lineEnd;
        p = lineEnd + 1;
        if (s >= e) continue;

        if (*s == '[') {
            const char* close = e - 1;
            while (close > s && *close != ']') close--;
            if (close > s) {
                const char* ns = SkipBlanks(s + 1, close);
                std::string name = CutAtNul(ns, TrimEnd(ns, close));
                std::string fold = Fold(name);
                AddSection(std::move(name), fold);
                sec = &m_sections.back();
                havePrev = prevNamed = false;
                continue;
            }
        }

        e = TrimEnd(s, e);
        const char* eq = static_cast<const char*>(std::memchr(s, '=', static_cast<size_t>(e - s)));
        const char* nameEnd = eq ? TrimEnd(s, eq) : e;
        // Runs of nameless lines ("=x") collapse to the first one, as the profile functions do.
        if (nameEnd == s && havePrev && !prevNamed) continue;
        std::string name = CutAtNul(s, nameEnd);
        std::string value = eq ? CutAtNul(SkipBlanks(eq + 1, e), e) : std::string();
        havePrev = true;
        prevNamed = !name.empty();
        AddEntry(*sec, std::move(name), std::move(value), eq != nullptr);
    }
}

std::string CIniFile::Fold(const std::string& name) const
{
    std::string f(name);
    const bool dbcs = m_encoding == kAnsi;
    for (size_t i = 0; i < f.size(); i++) {
        unsigned char c = static_cast<unsigned char>(f[i]);
        if (c >= 'A' && c <= 'Z') {
            f[i] = static_cast<char>(c + ('a' - 'A'));
        } else if (dbcs && m_lead[c]) {
            i++;  // a trail byte may look like a letter but is not one
        }
    }
    return f;
}

std::string CIniFile::ToInternal(const char* text) const
{
    if (!text) return std::string();
    if (m_encoding == kAnsi) return std::string(text);
    std::wstring w = Widen(text, m_codePage);
    return Narrow(w.data(), w.size(), CP_UTF8);
}

std::string CIniFile::FromInternal(const std::string& text) const
{
    if (m_encoding == kAnsi) return text;
    std::wstring w = Widen(text, CP_UTF8);
    return Narrow(w.data(), w.size(), m_codePage);
}

int CIniFile::FindSection(const std::string& name) const
{
    auto it = m_sectionIndex.find(Fold(TrimBoth(name.c_str())));
    return it == m_sectionIndex.end() ? -1 : it->second;
}

const CIniFile::Entry* CIniFile::FindEntry(const std::string& section, const std::string& key) const
{
    int s = FindSection(section);
    if (s < 0) return nullptr;
    const Section& sec = m_sections[s];
    auto it = sec.index.find(Fold(TrimBoth(key.c_str())));
    return it == sec.index.end() ? nullptr : &sec.entries[it->second];
}

std::string CIniFile::CopyEntry(const std::string& value, int bufSize) const
{
    if (bufSize <= 0) return std::string();
    size_t begin = 0, end = value.size();
    if (end >= 2 && (value[0] == '"' || value[0] == '\'') && value[end - 1] == value[0]) {
        begin++;
        end--;
    }
    // The quotes go before the length limit, so a quoted value of exactly bufSize - 1 bytes
    // comes back whole.
    const size_t limit = static_cast<size_t>(bufSize - 1);
    if (end - begin <= limit) return value.substr(begin, end - begin);
    // Cut at a character boundary: half a double-byte character would join the terminator.
    size_t i = begin, stop = begin + limit;
    while (i < stop) {
        size_t step = m_lead[static_cast<unsigned char>(value[i])] ? 2 : 1;
        if (i + step > stop) break;
        i += step;
    }
    return value.substr(begin, i - begin);
}

std::string CIniFile::GetString(const char* section, const char* key, const char* def,
                                int bufSize)
{
    Settle();
    const Entry* e = (section && key) ? FindEntry(ToInternal(section), ToInternal(key)) : nullptr;
    if (e && e->hasValue) return CopyEntry(FromInternal(e->value), bufSize);
    std::string d(def ? def : "");
    while (!d.empty() && d.back() == ' ') d.pop_back();
    return CopyEntry(d, bufSize);
}

long CIniFile::GetInt(const char* section, const char* key, const char* def)
{
    return std::strtol(GetString(section, key, def).c_str(), nullptr, 10);
}

bool CIniFile::HasValue(const char* section, const char* key)
{
    Settle();
    const Entry* e = (section && key) ? FindEntry(ToInternal(section), ToInternal(key)) : nullptr;
    return e && e->hasValue;
}

void CIniFile::WriteString(const char* section, const char* key, const char* value)
{
    if (!section) return;
    Settle();
    std::string secName = ToInternal(section);
    if (!key) {
        DeleteSection(secName);
        return;
    }
    std::string keyName = ToInternal(key);
    if (!value) {
        DeleteKey(secName, keyName);
        return;
    }

    int s = FindSection(secName);
    if (s < 0) {
        // stored as given, found as a reload of the written file would name it
        AddSection(TrimStart(secName.c_str()), Fold(TrimBoth(secName.c_str())));
        s = static_cast<int>(m_sections.size()) - 1;
    }
    Section& sec = m_sections[s];
    std::string keyFold = Fold(TrimBoth(keyName.c_str()));
    auto it = sec.index.find(keyFold);
    Entry* e;
    if (it == sec.index.end()) {
        sec.index.emplace(keyFold, static_cast<int>(sec.entries.size()));
        sec.entries.push_back(Entry{TrimStart(keyName.c_str()), std::string(), false, true});
        e = &sec.entries.back();
    } else {
        e = &sec.entries[it->second];
    }

    std::string v = ToInternal(TrimStart(value));
    for (char& c : v)
        if (c == '\r' || c == '\n') c = ' ';
    if (e->hasValue && e->value == v) return;
    e->value = std::move(v);
    e->hasValue = true;
    m_changed = true;
    // After the first change, and after any write that a re-read would read differently
    // (trailing blanks, nameless key), later calls see the content as the written file reads.
    const std::string& name = e->name;
    const std::string& secShown = sec.name;
    auto endsBlank = [](const std::string& t) {
        return !t.empty() && IsBlank(static_cast<unsigned char>(t.back()));
    };
    if (!m_normalized || name.empty() || endsBlank(name) || endsBlank(e->value) || endsBlank(secShown))
        m_rereadPending = true;
}

void CIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    int s = FindSection(section);
    if (s < 0) return;
    Section& sec = m_sections[s];
    std::string fold = Fold(TrimBoth(key.c_str()));
    auto it = sec.index.find(fold);
    if (it == sec.index.end()) return;
    int i = it->second;
    sec.entries[i].alive = false;
    sec.index.erase(it);
    // a later duplicate becomes the one that lookups find
    for (int k = i + 1; k < static_cast<int>(sec.entries.size()); k++) {
        if (sec.entries[k].alive && Fold(sec.entries[k].name) == fold) {
            sec.index.emplace(fold, k);
            break;
        }
    }
    m_changed = true;
    if (!m_normalized) m_rereadPending = true;
}

void CIniFile::DeleteSection(const std::string& section)
{
    std::string fold = Fold(TrimBoth(section.c_str()));
    auto it = m_sectionIndex.find(fold);
    if (it == m_sectionIndex.end()) return;
    int i = it->second;
    m_sections[i].alive = false;
    m_sectionIndex.erase(it);
    for (int k = i + 1; k < static_cast<int>(m_sections.size()); k++) {
        if (m_sections[k].alive && Fold(m_sections[k].name) == fold) {
            m_sectionIndex.emplace(fold, k);
            break;
        }
    }
    m_changed = true;
    if (!m_normalized) m_rereadPending = true;
}

std::string CIniFile::Serialize() const
{
    size_t total = 0;
    for (const Section& sec : m_sections) {
        total += sec.name.size() + 4;
        for (const Entry& e : sec.entries) total += e.name.size() + e.value.size() + 3;
    }
    std::string out;
    out.reserve(total);
    for (const Section& sec : m_sections) {
        if (!sec.alive) continue;
        if (!sec.name.empty()) {
            out += '[';
            out += sec.name;
            out += "]\r\n";
        }
        for (const Entry& e : sec.entries) {
            if (!e.alive) continue;
            out += e.name;
            if (e.hasValue) {
                out += '=';
                out += e.value;
            }
            out += "\r\n";
        }
    }
    if (m_encoding == kAnsi) return out;
    if (m_encoding == kUtf8) return "\xEF\xBB\xBF" + out;
    std::wstring w = Widen(out, CP_UTF8);
    std::string bytes;
    bytes.reserve(2 * w.size() + 2);
    const bool be = m_encoding == kUtf16BE;
    bytes += be ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : w) {
        char hi = static_cast<char>((c >> 8) & 0xFF), lo = static_cast<char>(c & 0xFF);
        bytes += be ? hi : lo;
        bytes += be ? lo : hi;
    }
    return bytes;
}

bool CIniFile::Save(const char* path)
{
    if (!m_changed) return true;
    if (m_loadFailed) return false;
    DWORD attrs = GetFileAttributesA(path);
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;

    std::string data = Serialize();
    char temp[MAX_PATH];
    if (!GetTempFileNameA(ParentDir(path).c_str(), "fxi", 0, temp)) return false;

    bool ok;
    {
        FileHandle f(CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        ok = f.IsValid();
        size_t done = 0;
        while (ok && done < data.size()) {
            DWORD n = 0;
            DWORD want = static_cast<DWORD>(data.size() - done);
            ok = WriteFile(f.Get(), data.data() + done, want, &n, nullptr) && n > 0;
            done += n;
        }
        ok = ok && FlushFileBuffers(f.Get());
        ok = f.Close() && ok;
    }
    ok = ok && MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileA(temp);
        return false;
    }
    m_changed = false;
    return true;
}
