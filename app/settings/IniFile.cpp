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

inline void Trim(const char*& p, size_t& n)
{
    const char* end = p + n;
    p = SkipBlanks(p, end);
    n = static_cast<size_t>(TrimEnd(p, end) - p);
}

// A name or value ends at an embedded zero byte, as a C string would.
inline size_t LenToNul(const char* p, const char* end)
{
    const void* z = std::memchr(p, 0, static_cast<size_t>(end - p));
    return static_cast<size_t>((z ? static_cast<const char*>(z) : end) - p);
}

inline bool EndsBlank(const char* p, size_t n)
{
    return n > 0 && IsBlank(static_cast<unsigned char>(p[n - 1]));
}

std::wstring Widen(const char* s, size_t len, UINT cp)
{
    if (len == 0) return std::wstring();
    int n = MultiByteToWideChar(cp, 0, s, static_cast<int>(len), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(cp, 0, s, static_cast<int>(len), &w[0], n);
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

// ---- name index ----

namespace {

template <class Index, class Eq>
int IndexFind(const Index& ix, uint32_t hash, Eq eq)
{
    if (ix.slots.empty()) return -1;
    const size_t mask = ix.slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const auto& slot = ix.slots[i];
        if (slot.item < 0) return -1;
        if (slot.hash == hash && eq(slot.item)) return slot.item;
    }
}

// Adds an item whose name is known to be new.
template <class Index>
void IndexInsertNew(Index& ix, uint32_t hash, int item)
{
    if ((ix.used + 1) * 2 > ix.slots.size()) {
        size_t cap = ix.slots.empty() ? 16 : ix.slots.size() * 2;
        decltype(ix.slots) fresh(cap);
        for (auto& s : fresh) s.item = -1;
        for (const auto& s : ix.slots) {
            if (s.item < 0) continue;
            size_t i = s.hash & (cap - 1);
            while (fresh[i].item >= 0) i = (i + 1) & (cap - 1);
            fresh[i] = s;
        }
        ix.slots.swap(fresh);
    }
    const size_t mask = ix.slots.size() - 1;
    size_t i = hash & mask;
    while (ix.slots[i].item >= 0) i = (i + 1) & mask;
    ix.slots[i].hash = hash;
    ix.slots[i].item = item;
    ix.used++;
}

// Adds item unless an earlier item has the same name: the first one wins.
template <class Index, class Eq>
void IndexInsert(Index& ix, uint32_t hash, int item, Eq eq)
{
    if (IndexFind(ix, hash, eq) >= 0) return;
    IndexInsertNew(ix, hash, item);
}

template <class Index>
void IndexClear(Index& ix)
{
    ix.slots.clear();
    ix.used = 0;
}

}  // namespace

uint32_t CIniFile::Hash(const char* p, size_t n) const
{
    const bool dbcs = m_encoding == kAnsi;
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<unsigned char>(c + ('a' - 'A'));
        } else if (dbcs && m_lead[c] && i + 1 < n) {
            // a trail byte may look like a letter but is not one
            h = (h ^ c) * 16777619u;
            c = static_cast<unsigned char>(p[++i]);
        }
        h = (h ^ c) * 16777619u;
    }
    return h;
}

bool CIniFile::SameName(const char* a, size_t an, const char* b, size_t bn) const
{
    if (an != bn) return false;
    const bool dbcs = m_encoding == kAnsi;
    for (size_t i = 0; i < an; i++) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) {
            if (dbcs && m_lead[x] && i + 1 < an) {
                i++;
                if (a[i] != b[i]) return false;
            }
            continue;
        }
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + ('a' - 'A'));
        if (x != y) return false;
    }
    return true;
}

void CIniFile::IndexSection(int s)
{
    const char* p = &m_pool[0] + m_sections[s].name;
    size_t n = m_sections[s].nameLen;
    Trim(p, n);
    IndexInsert(m_sectionIndex, Hash(p, n), s, [&](int other) {
        const Section& o = m_sections[other];
        const char* q = &m_pool[0] + o.name;
        size_t qn = o.nameLen;
        Trim(q, qn);
        return SameName(p, n, q, qn);
    });
}

void CIniFile::IndexEntry(Section& sec, int e)
{
    const char* p = &m_pool[0] + sec.entries[e].name;
    size_t n = sec.entries[e].nameLen;
    Trim(p, n);
    IndexInsert(sec.index, Hash(p, n), e, [&](int other) {
        const Entry& o = sec.entries[other];
        const char* q = &m_pool[0] + o.name;
        size_t qn = o.nameLen;
        Trim(q, qn);
        return SameName(p, n, q, qn);
    });
}

int CIniFile::FindSection(const char* name, size_t len) const
{
    Trim(name, len);
    return IndexFind(m_sectionIndex, Hash(name, len), [&](int other) {
        const Section& o = m_sections[other];
        const char* q = m_pool.data() + o.name;
        size_t qn = o.nameLen;
        Trim(q, qn);
        return SameName(name, len, q, qn);
    });
}

int CIniFile::FindSectionCached(const char* name, size_t len)
{
    if (m_lastSection >= 0 && m_lastSectionName.size() == len &&
        std::memcmp(m_lastSectionName.data(), name, len) == 0)
        return m_lastSection;
    int s = FindSection(name, len);
    if (s >= 0) {
        m_lastSectionName.assign(name, len);
        m_lastSection = s;
    }
    return s;
}

int CIniFile::FindEntry(const Section& sec, const char* name, size_t len) const
{
    Trim(name, len);
    return IndexFind(sec.index, Hash(name, len), [&](int other) {
        const Entry& o = sec.entries[other];
        const char* q = m_pool.data() + o.name;
        size_t qn = o.nameLen;
        Trim(q, qn);
        return SameName(name, len, q, qn);
    });
}

void CIniFile::RebuildIndexes()
{
    IndexClear(m_sectionIndex);
    for (int s = 0; s < static_cast<int>(m_sections.size()); s++) {
        Section& sec = m_sections[s];
        if (sec.alive) IndexSection(s);
        IndexClear(sec.index);
        for (int e = 0; e < static_cast<int>(sec.entries.size()); e++)
            if (sec.entries[e].alive) IndexEntry(sec, e);
    }
}

// ---- content ----

CIniFile::CIniFile(unsigned codePage)
    : m_codePage(codePage ? codePage : GetACP()), m_encoding(kAnsi), m_changed(false),
      m_loadFailed(false), m_normalized(false), m_rereadPending(false), m_lastSection(-1)
{
    for (int b = 0; b < 256; b++)
        m_lead[b] = IsDBCSLeadByteEx(m_codePage, static_cast<BYTE>(b)) != FALSE;
    Reset();
}

void CIniFile::Reset()
{
    m_pool.clear();
    m_sections.clear();
    IndexClear(m_sectionIndex);
    m_encoding = kAnsi;
    m_changed = false;
    m_loadFailed = false;
    m_normalized = false;
    m_rereadPending = false;
    m_lastSection = -1;
    AddSection(0, 0);
}

uint32_t CIniFile::AddText(const char* p, size_t n)
{
    uint32_t at = static_cast<uint32_t>(m_pool.size());
    m_pool.append(p, n);
    return at;
}

void CIniFile::AddSection(uint32_t name, uint32_t len)
{
    Section sec;
    sec.name = name;
    sec.nameLen = len;
    sec.alive = true;
    m_sections.push_back(std::move(sec));
    IndexSection(static_cast<int>(m_sections.size()) - 1);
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
        m_pool.assign(data + 3, size - 3);
    } else if (size >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
        m_encoding = u[0] == 0xFF ? kUtf16LE : kUtf16BE;
        std::wstring w = FromUtf16(data + 2, size - 2, m_encoding == kUtf16BE);
        // Unicode files are held as UTF-8 so that no character is lost on the way back.
        m_pool = Narrow(w.data(), w.size(), CP_UTF8);
    } else {
        m_pool.assign(data, size);
    }
    ParsePool();
}

void CIniFile::ParsePool()
{
    const char* base = m_pool.data();
    const char* p = base;
    const char* end = base + m_pool.size();
    int cur = 0;
    bool havePrev = false;   // a key line was kept since the current section began
    bool prevNamed = false;  // ... and it had a name
    auto offset = [base](const char* q) { return static_cast<uint32_t>(q - base); };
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
                const char* ne = TrimEnd(ns, close);
                AddSection(offset(ns), static_cast<uint32_t>(LenToNul(ns, ne)));
                cur = static_cast<int>(m_sections.size()) - 1;
                havePrev = prevNamed = false;
                continue;
            }
        }

        e = TrimEnd(s, e);
        const char* eq = static_cast<const char*>(std::memchr(s, '=', static_cast<size_t>(e - s)));
        const char* nameEnd = eq ? TrimEnd(s, eq) : e;
        // Runs of nameless lines ("=x") collapse to the first one, as the profile functions do.
        if (nameEnd == s && havePrev && !prevNamed) continue;
        Entry entry;
        entry.name = offset(s);
        entry.nameLen = static_cast<uint32_t>(LenToNul(s, nameEnd));
        entry.hasValue = eq != nullptr;
        entry.alive = true;
        if (eq) {
            const char* vs = SkipBlanks(eq + 1, e);
            entry.value = offset(vs);
            entry.valueLen = static_cast<uint32_t>(LenToNul(vs, e));
        } else {
            entry.value = entry.valueLen = 0;
        }
        havePrev = true;
        prevNamed = entry.nameLen > 0;
        Section& sec = m_sections[cur];
        sec.entries.push_back(entry);
        IndexEntry(sec, static_cast<int>(sec.entries.size()) - 1);
    }
}

std::string CIniFile::ToInternal(const char* text) const
{
    if (!text) return std::string();
    if (m_encoding == kAnsi) return std::string(text);
    std::wstring w = Widen(text, std::strlen(text), m_codePage);
    return Narrow(w.data(), w.size(), CP_UTF8);
}

std::string CIniFile::FromInternal(const char* text, size_t len) const
{
    if (m_encoding == kAnsi) return std::string(text, len);
    std::wstring w = Widen(text, len, CP_UTF8);
    return Narrow(w.data(), w.size(), m_codePage);
}

const CIniFile::Entry* CIniFile::Lookup(const char* section, const char* key)
{
    Settle();
    if (!section || !key) return nullptr;
    int s, e;
    if (m_encoding == kAnsi) {
        s = FindSectionCached(section, std::strlen(section));
        if (s < 0) return nullptr;
        e = FindEntry(m_sections[s], key, std::strlen(key));
    } else {
        std::string sn = ToInternal(section), kn = ToInternal(key);
        s = FindSection(sn.data(), sn.size());
        if (s < 0) return nullptr;
        e = FindEntry(m_sections[s], kn.data(), kn.size());
    }
    return e < 0 ? nullptr : &m_sections[s].entries[e];
}

int CIniFile::CopyEntry(const char* value, size_t len, char* buf, int bufSize) const
{
    if (bufSize <= 0) return 0;
    size_t begin = 0, end = len;
    if (end >= 2 && (value[0] == '"' || value[0] == '\'') && value[end - 1] == value[0]) {
        begin++;
        end--;
    }
    // The quotes go before the length limit, so a quoted value of exactly bufSize - 1 bytes
    // comes back whole.
    const size_t limit = static_cast<size_t>(bufSize - 1);
    size_t n = end - begin;
    if (n > limit) {
        // Cut at a character boundary: half a double-byte character would join the terminator.
        size_t i = 0;
        while (i < limit) {
            size_t step = m_lead[static_cast<unsigned char>(value[begin + i])] ? 2 : 1;
            if (i + step > limit) break;
            i += step;
        }
        n = i;
    }
    std::memcpy(buf, value + begin, n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

int CIniFile::GetString(const char* section, const char* key, const char* def, char* buf,
                        int bufSize)
{
    const Entry* e = Lookup(section, key);
    if (e && e->hasValue) {
        if (m_encoding == kAnsi) return CopyEntry(m_pool.data() + e->value, e->valueLen, buf, bufSize);
        std::string v = FromInternal(m_pool.data() + e->value, e->valueLen);
        return CopyEntry(v.data(), v.size(), buf, bufSize);
    }
    if (!def) def = "";
    size_t n = std::strlen(def);
    while (n > 0 && def[n - 1] == ' ') n--;
    return CopyEntry(def, n, buf, bufSize);
}

std::string CIniFile::GetString(const char* section, const char* key, const char* def, int bufSize)
{
    if (bufSize <= 0) return std::string();
    std::string out(static_cast<size_t>(bufSize), '\0');
    out.resize(static_cast<size_t>(GetString(section, key, def, &out[0], bufSize)));
    return out;
}

long CIniFile::GetInt(const char* section, const char* key, const char* def)
{
    char buf[256];
    GetString(section, key, def, buf, sizeof buf);
    return std::strtol(buf, nullptr, 10);
}

bool CIniFile::HasValue(const char* section, const char* key)
{
    const Entry* e = Lookup(section, key);
    return e && e->hasValue;
}

void CIniFile::WriteString(const char* section, const char* key, const char* value)
{
    if (!section) return;
    Settle();
    if (!key) {
        DeleteSection(ToInternal(section));
        return;
    }
    if (!value) {
        DeleteKey(ToInternal(section), ToInternal(key));
        return;
    }

    std::string secBuf, keyBuf, valBuf;
    const char* sp = section;
    const char* kp = key;
    const char* vp = value;
    if (m_encoding != kAnsi) {
        secBuf = ToInternal(section);
        keyBuf = ToInternal(key);
        valBuf = ToInternal(value);
        sp = secBuf.c_str();
        kp = keyBuf.c_str();
        vp = valBuf.c_str();
    }
    const size_t sn = std::strlen(sp), kn = std::strlen(kp);

    int s = FindSectionCached(sp, sn);
    if (s < 0) {
        // a created name is stored as given after its leading blanks
        const char* st = SkipBlanks(sp, sp + sn);
        size_t stn = static_cast<size_t>(sp + sn - st);
        AddSection(AddText(st, stn), static_cast<uint32_t>(stn));
        s = static_cast<int>(m_sections.size()) - 1;
    }
    int e = FindEntry(m_sections[s], kp, kn);
    if (e < 0) {
        const char* kt = SkipBlanks(kp, kp + kn);
        size_t ktn = static_cast<size_t>(kp + kn - kt);
        Entry entry;
        entry.name = AddText(kt, ktn);
        entry.nameLen = static_cast<uint32_t>(ktn);
        entry.value = entry.valueLen = 0;
        entry.hasValue = false;
        entry.alive = true;
        Section& sec = m_sections[s];
        sec.entries.push_back(entry);
        e = static_cast<int>(sec.entries.size()) - 1;
        const char* hp = kt;
        size_t hn = ktn;
        Trim(hp, hn);
        IndexInsertNew(sec.index, Hash(hp, hn), e);
    }

    const char* vt = SkipBlanks(vp, vp + std::strlen(vp));
    size_t vn = std::strlen(vt);
    if (std::memchr(vt, '\r', vn) || std::memchr(vt, '\n', vn)) {
        std::string clean(vt, vn);
        for (char& c : clean)
            if (c == '\r' || c == '\n') c = ' ';
        valBuf.swap(clean);
        vt = valBuf.data();
    }
    Entry& entry = m_sections[s].entries[e];
    if (entry.hasValue && entry.valueLen == vn && std::memcmp(m_pool.data() + entry.value, vt, vn) == 0)
        return;
    entry.value = AddText(vt, vn);
    entry.valueLen = static_cast<uint32_t>(vn);
    entry.hasValue = true;
    m_changed = true;
    // After the first change, and after any write that a re-read would read differently
    // (trailing blanks, nameless key), later calls see the content as the written file reads.
    const Section& sec = m_sections[s];
    if (!m_normalized || entry.nameLen == 0 || EndsBlank(m_pool.data() + entry.name, entry.nameLen) ||
        EndsBlank(vt, vn) || EndsBlank(m_pool.data() + sec.name, sec.nameLen))
        m_rereadPending = true;
}

void CIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    int s = FindSection(section.data(), section.size());
    if (s < 0) return;
    Section& sec = m_sections[s];
    int e = FindEntry(sec, key.data(), key.size());
    if (e < 0) return;
    sec.entries[e].alive = false;
    // a later duplicate becomes the one that lookups find
    IndexClear(sec.index);
    for (int k = 0; k < static_cast<int>(sec.entries.size()); k++)
        if (sec.entries[k].alive) IndexEntry(sec, k);
    m_changed = true;
    if (!m_normalized) m_rereadPending = true;
}

void CIniFile::DeleteSection(const std::string& section)
{
    int s = FindSection(section.data(), section.size());
    if (s < 0) return;
    m_sections[s].alive = false;
    m_lastSection = -1;
    IndexClear(m_sectionIndex);
    for (int k = 0; k < static_cast<int>(m_sections.size()); k++)
        if (m_sections[k].alive) IndexSection(k);
    m_changed = true;
    if (!m_normalized) m_rereadPending = true;
}

std::string CIniFile::Serialize() const
{
    size_t total = 0;
    for (const Section& sec : m_sections) {
        total += sec.nameLen + 4;
        for (const Entry& e : sec.entries) total += e.nameLen + e.valueLen + 3;
    }
    std::string out;
    out.reserve(total);
    const char* pool = m_pool.data();
    for (const Section& sec : m_sections) {
        if (!sec.alive) continue;
        if (sec.nameLen) {
            out += '[';
            out.append(pool + sec.name, sec.nameLen);
            out += "]\r\n";
        }
        for (const Entry& e : sec.entries) {
            if (!e.alive) continue;
            out.append(pool + e.name, e.nameLen);
            if (e.hasValue) {
                out += '=';
                out.append(pool + e.value, e.valueLen);
            }
            out += "\r\n";
        }
    }
    if (m_encoding == kAnsi) return out;
    if (m_encoding == kUtf8) return "\xEF\xBB\xBF" + out;
    std::wstring w = Widen(out.data(), out.size(), CP_UTF8);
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
    if (attrs != INVALID_FILE_ATTRIBUTES &&
        (attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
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
