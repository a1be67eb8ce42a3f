// CIniFile: an INI reader and writer that gives the results of the Windows profile-string calls
// while parsing the file once per load and writing it once per save.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/settings/IniEncoding.h"
#include "app/settings/NameIndex.h"

// Reads and writes follow GetPrivateProfileStringA / WritePrivateProfileStringA: names match
// case-insensitively, the first of duplicate sections or keys wins, an unquoted value loses its
// surrounding blanks and one enclosing pair of quotes, a read returns at most bufSize - 1 bytes,
// a write replaces a value in place or appends the key at the end of its section (the section at
// the end of the file) and a rewritten file is normalised ("name=value\r\n", blank lines gone).
// Texts passed in and returned are in the code page given to the constructor; a file that starts
// with a UTF-8 or UTF-16 byte-order mark is converted on load and written back in its encoding.
class CIniFile
{
public:
    enum Encoding { kAnsi = kIniAnsi, kUtf8 = kIniUtf8, kUtf16LE = kIniUtf16LE, kUtf16BE = kIniUtf16BE };

    // codePage 0 means the process ANSI code page.
    explicit CIniFile(unsigned codePage = 0);
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Replaces the content by the file's. A missing or unreadable file gives an empty content
    // and false.
    bool Load(const char* path);
    // Replaces the content by the given file bytes (byte-order mark included, if any).
    void Parse(const char* data, size_t size);

    // Writes the content to path when a write changed it since the load; a file nothing changed
    // is left untouched. The bytes go to a temporary file beside the target that is then renamed
    // over it, so a failed save leaves the old file whole. False when the file could not be
    // written.
    bool Save(const char* path);
    // The file bytes a save would write.
    std::string Serialize() const;
    bool IsChanged() const { return m_changed; }
    Encoding GetEncoding() const { return m_encoding; }

    // The value of section/key as GetPrivateProfileStringA gives it into a buffer of bufSize
    // bytes; def (null means "") when the section or key is missing or the key has no "=".
    std::string GetString(const char* section, const char* key, const char* def, int bufSize = 256);
    // The same into buf (always terminated when bufSize > 0); returns the length.
    int GetString(const char* section, const char* key, const char* def, char* buf, int bufSize);
    // The value read as above (default def) converted by a base-10 strtol.
    long GetInt(const char* section, const char* key, const char* def = "0");
    // True when section/key exists and has a value.
    bool HasValue(const char* section, const char* key);

    // As WritePrivateProfileStringA: a null value deletes the key, a null key the section.
    // Line breaks inside a value become blanks so that a value can never add keys to the file.
    void WriteString(const char* section, const char* key, const char* value);

    // Calls fn(name, length) for every key with a value ("name=...") of the first section named
    // `section`, in file order: the keys a read can find. Lines without "=" are left out.
    // The name points into the content: fn must not write to this object.
    template <class Fn> void ForEachKey(const char* section, Fn fn)
    {
        Settle();
        std::string name = ToInternal(section);
        int s = FindSection(name.data(), name.size());
        if (s < 0) return;
        for (const Entry& e : m_sections[s].entries) {
            if (!e.alive || !e.hasValue) continue;
            if (m_encoding == kAnsi) {
                fn(&m_pool[e.name], static_cast<size_t>(e.nameLen));
            } else {
                std::string n = FromInternal(&m_pool[e.name], e.nameLen);
                fn(n.data(), n.size());
            }
        }
    }

private:
    // Names and values are ranges of m_pool: the file text as loaded, then every written text.
    struct Entry {
        uint32_t name, nameLen;
        uint32_t value, valueLen;
        bool hasValue;
        bool alive;
    };
    // One line of the file as the profile functions read it.
    struct Line {
        enum Kind { kSkip, kHeader, kKey } kind;
        const char* name;
        size_t nameLen;
        bool hasValue;
        const char* value;
        size_t valueLen;
    };
    struct Section {
        uint32_t name, nameLen;
        std::vector<Entry> entries;
        NameIndex index;
        bool alive;
    };

    void Reset();
    // Re-reads the content from its own serialised form, as the profile functions re-read the
    // file they have just written before the next call.
    void Normalize();
    // Runs a pending re-read before the next call looks at the content.
    void Settle()
    {
        if (m_rereadPending) Normalize();
    }
    void ParsePool();
    // The line s..e (without its line break).
    Line ParseLine(const char* s, const char* e) const;
    // True when the key line name=value, written into section s, reads back as the same name,
    // value and section.
    bool ReadsBack(int s, const char* name, size_t nameLen, const char* value, size_t valueLen) const;
    uint32_t AddText(const char* p, size_t n);
    void AddSection(uint32_t name, uint32_t len);
    int FindSection(const char* name, size_t len) const;
    // FindSection for a caller's text, remembering the last answer: callers ask for the same
    // section many times in a row.
    int FindSectionCached(const char* name, size_t len);
    // The live entry section/key (texts in the caller's code page), or null.
    const Entry* Lookup(const char* section, const char* key);
    int FindEntry(const Section& sec, const char* name, size_t len) const;
    void IndexSection(int s);
    void IndexEntry(Section& sec, int e);
    void RebuildIndexes();

    uint32_t Hash(const char* p, size_t n) const;
    bool SameName(const char* a, size_t an, const char* b, size_t bn) const;
    std::string ToInternal(const char* text) const;
    std::string FromInternal(const char* text, size_t len) const;
    int CopyEntry(const char* value, size_t len, char* buf, int bufSize) const;
    void DeleteKey(const std::string& section, const std::string& key);
    void DeleteSection(const std::string& section);

    unsigned m_codePage;
    bool m_lead[256];  // lead bytes of the code page's double-byte characters
    Encoding m_encoding;
    bool m_changed;
    bool m_loadFailed;     // the file exists but could not be read: never overwrite it
    bool m_normalized;     // the content is what a re-read of its own serialisation gives
    bool m_rereadPending;  // the next call must see the content as the written file reads
    std::string m_pool;
    std::vector<Section> m_sections;  // [0] is the nameless part before the first header
    NameIndex m_sectionIndex;
    std::string m_lastSectionName;  // query text of m_lastSection; valid when m_lastSection >= 0
    int m_lastSection;
    mutable int m_lastReadBackSection = -1;  // section whose header ReadsBack last found sound
    std::string m_written;                   // the file as the last write left it, when a re-read followed
    bool m_haveWritten = false;              // ... and no write since
};
