// CIniFile: parsing, lookup, in-place update and atomic save of an INI file.
#include "app/settings/IniFile.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "app/settings/IniEncoding.h"
#include "base/SafeFileWriter.h"

namespace {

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
    if (end <= p) return 0;
    const void* z = std::memchr(p, 0, static_cast<size_t>(end - p));
    return static_cast<size_t>((z ? static_cast<const char*>(z) : end) - p);
}

inline bool EndsBlank(const char* p, size_t n)
{
    return n > 0 && IsBlank(static_cast<unsigned char>(p[n - 1]));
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
    m_sectionIndex.Insert(Hash(p, n), s, [&](int other) {
        const Section& o = m_sections[other];
        const char* q = &m_pool[0] + o.name;
        size_t qn = o.nameLen;
        return SameName(p, n, q, qn);
    });
}

void CIniFile::IndexEntry(Section& sec, int e)
{
    const char* p = &m_pool[0] + sec.entries[e].name;
    size_t n = sec.entries[e].nameLen;
    sec.index.Insert(Hash(p, n), e, [&](int other) {
        const Entry& o = sec.entries[other];
        const char* q = &m_pool[0] + o.name;
        size_t qn = o.nameLen;
        return SameName(p, n, q, qn);
    });
}

int CIniFile::FindSection(const char* name, size_t len) const
{
    Trim(name, len);
    return m_sectionIndex.Find(Hash(name, len), [&](int other) {
        const Section& o = m_sections[other];
        const char* q = m_pool.data() + o.name;
        size_t qn = o.nameLen;
        return SameName(name, len, q, qn);
    });
}

int CIniFile::FindSectionCached(const char* name, size_t len)
{
    if (m_lastSection >= 0 && m_lastSectionName.size() == len && std::memcmp(m_lastSectionName.data(), name, len) == 0)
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
    return sec.index.Find(Hash(name, len), [&](int other) {
        const Entry& o = sec.entries[other];
        const char* q = m_pool.data() + o.name;
        size_t qn = o.nameLen;
        return SameName(name, len, q, qn);
    });
}

void CIniFile::RebuildIndexes()
{
    m_sectionIndex.Clear();
    for (int s = 0; s < static_cast<int>(m_sections.size()); s++) {
        Section& sec = m_sections[s];
        if (sec.alive) IndexSection(s);
        sec.index.Clear();
        for (int e = 0; e < static_cast<int>(sec.entries.size()); e++)
            if (sec.entries[e].alive) IndexEntry(sec, e);
    }
}

// ---- content ----

CIniFile::CIniFile(unsigned codePage)
    : m_codePage(codePage ? codePage : GetACP()), m_encoding(kAnsi), m_changed(false), m_loadFailed(false),
      m_normalized(false), m_rereadPending(false), m_lastSection(-1)
{
    for (int b = 0; b < 256; b++) m_lead[b] = IsDBCSLeadByteEx(m_codePage, static_cast<BYTE>(b)) != FALSE;
    Reset();
}

void CIniFile::Reset()
{
    m_pool.clear();
    m_sections.clear();
    m_sectionIndex.Clear();
    m_encoding = kAnsi;
    m_changed = false;
    m_loadFailed = false;
    m_normalized = false;
    m_rereadPending = false;
    m_lastSection = -1;
    m_haveWritten = false;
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
    m_lastReadBackSection = -1;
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
    // What the profile functions have on disk now is the raw text of the last write, not this
    // re-read of it: a save before the next write writes that.
    m_written.swap(bytes);
    m_haveWritten = true;
}

bool CIniFile::Load(const char* path)
{
    Reset();
    // Far beyond any settings file; refusing it keeps a hostile file from exhausting memory.
    const size_t kMaxFileSize = 256u * 1024 * 1024;
    std::string data;
    const unsigned long err = ReadWholeFile(path, kMaxFileSize, data);
    if (err != 0) {
        // A file that is there but cannot be read must not be replaced by a partial rewrite.
        m_loadFailed = err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND;
        return false;
    }
    Parse(data.data(), data.size());
    return true;
}

void CIniFile::Parse(const char* data, size_t size)
{
    Reset();
    m_encoding = static_cast<Encoding>(DecodeIniBytes(data, size, m_pool));
    ParsePool();
}

CIniFile::Line CIniFile::ParseLine(const char* s, const char* e) const
{
    Line line = {Line::kSkip, nullptr, 0, false, nullptr, 0};
    s = SkipBlanks(s, e);
    if (s >= e) return line;
    if (*s == '[') {
        // The last "]" that is a character of its own: in a double-byte code page a trail byte
        // may have the same value.
        const char* close = nullptr;
        const bool dbcs = m_encoding == kAnsi;
        for (const char* q = s + 1; q < e;) {
            if (dbcs && m_lead[static_cast<unsigned char>(*q)] && q + 1 < e) {
                q += 2;
                continue;
            }
            if (*q == ']') close = q;
            q++;
        }
        if (close) {
            const char* ns = SkipBlanks(s + 1, close);
            const char* ne = TrimEnd(ns, close);
            line.kind = Line::kHeader;
            line.name = ns;
            line.nameLen = LenToNul(ns, ne);
            return line;
        }
    }
    e = TrimEnd(s, e);
    const char* eq = static_cast<const char*>(std::memchr(s, '=', static_cast<size_t>(e - s)));
    const char* nameEnd = eq ? TrimEnd(s, eq) : e;
    line.kind = Line::kKey;
    line.name = s;
    // Blanks are dropped before a zero byte cuts the name, not after: "k \0" is the key "k ".
    line.nameLen = LenToNul(s, nameEnd);
    line.hasValue = eq != nullptr;
    if (eq) {
        const char* vs = SkipBlanks(eq + 1, e);
        line.value = vs;
        line.valueLen = LenToNul(vs, e);
    }
    return line;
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
        const Line line = ParseLine(p, lineEnd);
        p = lineEnd + 1;
        if (line.kind == Line::kSkip) continue;
        if (line.kind == Line::kHeader) {
            AddSection(offset(line.name), static_cast<uint32_t>(line.nameLen));
            cur = static_cast<int>(m_sections.size()) - 1;
            havePrev = prevNamed = false;
            continue;
        }
        // Runs of nameless lines ("=x") collapse to the first one, as the profile functions do.
        if (line.nameLen == 0 && line.name < end && *line.name == '=' && havePrev && !prevNamed) continue;
        Entry entry;
        entry.name = offset(line.name);
        entry.nameLen = static_cast<uint32_t>(line.nameLen);
        entry.hasValue = line.hasValue;
        entry.alive = true;
        if (line.hasValue) {
            entry.value = offset(line.value);
            entry.valueLen = static_cast<uint32_t>(line.valueLen);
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

bool CIniFile::ReadsBack(int s, const char* name, size_t nameLen, const char* value, size_t valueLen) const
{
    const Section& sec = m_sections[s];
    const char* sn = m_pool.data() + sec.name;
    auto oneLine = [](const char* t, size_t n) { return !std::memchr(t, '\r', n) && !std::memchr(t, '\n', n); };
    if (nameLen == 0 || !oneLine(sn, sec.nameLen) || !oneLine(name, nameLen) || !oneLine(value, valueLen)) return false;
    if (sec.nameLen == 0) {
        // a nameless section is written without a header: only the head of the file reads so
        if (s != 0) return false;
    } else if (s != m_lastReadBackSection) {
        const std::string header = "[" + std::string(sn, sec.nameLen) + "]";
        const Line h = ParseLine(header.data(), header.data() + header.size());
        if (h.kind != Line::kHeader || h.nameLen != sec.nameLen || std::memcmp(h.name, sn, h.nameLen) != 0)
            return false;
        // writes come in runs to one section: its header needs checking once per run
        m_lastReadBackSection = s;
    }
    // The usual key line reads back as written: no blanks around name or value, no "=" in the
    // name, and no "[" that could make the line a header.
    const bool plainName = !IsBlank(static_cast<unsigned char>(name[0])) && name[0] != '[' &&
                           !IsBlank(static_cast<unsigned char>(name[nameLen - 1])) && !std::memchr(name, '=', nameLen);
    const bool plainValue = valueLen == 0 || (!IsBlank(static_cast<unsigned char>(value[0])) &&
                                              !IsBlank(static_cast<unsigned char>(value[valueLen - 1])));
    if (plainName && plainValue) return true;
    std::string text(name, nameLen);
    text += '=';
    text.append(value, valueLen);
    const Line k = ParseLine(text.data(), text.data() + text.size());
    return k.kind == Line::kKey && k.hasValue && k.nameLen == nameLen && k.valueLen == valueLen &&
           std::memcmp(k.name, name, nameLen) == 0 && std::memcmp(k.value, value, valueLen) == 0;
}

std::string CIniFile::ToInternal(const char* text) const
{
    if (!text) return std::string();
    if (m_encoding == kAnsi) return std::string(text);
    return CodePageToUtf8(text, std::strlen(text), m_codePage);
}

std::string CIniFile::FromInternal(const char* text, size_t len) const
{
    if (m_encoding == kAnsi) return std::string(text, len);
    return Utf8ToCodePage(text, len, m_codePage);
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

int CIniFile::GetString(const char* section, const char* key, const char* def, char* buf, int bufSize)
{
    const Entry* e = Lookup(section, key);
    if (e && e->hasValue) {
        if (m_encoding == kAnsi) return CopyEntry(m_pool.data() + e->value, e->valueLen, buf, bufSize);
        std::string v = FromInternal(m_pool.data() + e->value, e->valueLen);
        return CopyEntry(v.data(), v.size(), buf, bufSize);
    }
    if (!def) def = "";
    size_t n = std::strlen(def);
    // The first character stays, blank or not: a default of blanks only reads as one blank.
    while (n > 1 && def[n - 1] == ' ') n--;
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
        sec.index.InsertNew(Hash(kt, ktn), e);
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
    if (entry.hasValue && entry.valueLen == vn && std::memcmp(m_pool.data() + entry.value, vt, vn) == 0) return;
    entry.value = AddText(vt, vn);
    entry.valueLen = static_cast<uint32_t>(vn);
    entry.hasValue = true;
    m_changed = true;
    m_haveWritten = false;
    // After the first change, and after any write that a re-read would read differently
    // (blanks, a nameless key, an "=" or a line break in a name, a name that reads as a header),
    // later calls see the content as the written file reads.
    if (!m_normalized || !ReadsBack(s, m_pool.data() + entry.name, entry.nameLen, vt, vn)) m_rereadPending = true;
}

// The profile functions delete by the names exactly as given (no blanks dropped), and look for
// the key in every section of that name, not only the first.
void CIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    for (Section& sec : m_sections) {
        if (!sec.alive || !SameName(m_pool.data() + sec.name, sec.nameLen, section.data(), section.size())) continue;
        for (Entry& e : sec.entries) {
            if (!e.alive || !SameName(m_pool.data() + e.name, e.nameLen, key.data(), key.size())) continue;
            e.alive = false;
            // a later duplicate becomes the one that lookups find
            sec.index.Clear();
            for (int k = 0; k < static_cast<int>(sec.entries.size()); k++)
                if (sec.entries[k].alive) IndexEntry(sec, k);
            m_changed = true;
            m_haveWritten = false;
            // the re-read of the written file brings back a nameless head section, for one
            m_rereadPending = true;
            return;
        }
    }
}

void CIniFile::DeleteSection(const std::string& section)
{
    for (int s = 0; s < static_cast<int>(m_sections.size()); s++) {
        Section& sec = m_sections[s];
        if (!sec.alive || !SameName(m_pool.data() + sec.name, sec.nameLen, section.data(), section.size())) continue;
        sec.alive = false;
        m_lastSection = -1;
        m_sectionIndex.Clear();
        for (int k = 0; k < static_cast<int>(m_sections.size()); k++)
            if (m_sections[k].alive) IndexSection(k);
        m_changed = true;
        m_haveWritten = false;
        m_rereadPending = true;
        return;
    }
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
    return EncodeIniText(static_cast<IniEncoding>(m_encoding), out);
}

bool CIniFile::Save(const char* path)
{
    if (!m_changed) return true;
    if (m_loadFailed) return false;
    const std::string data = m_haveWritten ? m_written : Serialize();
    if (!CSafeFileWriter::WriteAll(path, data.data(), data.size())) return false;
    m_changed = false;
    return true;
}
