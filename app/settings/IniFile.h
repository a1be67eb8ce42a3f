// CIniFile: an INI reader and writer that gives the results of the Windows profile-string calls
// while parsing the file once per load and writing it once per save.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// Reads and writes follow GetPrivateProfileStringA / WritePrivateProfileStringA: names match
// case-insensitively, the first of duplicate sections or keys wins, an unquoted value loses its
// surrounding blanks and one enclosing pair of quotes, a read returns at most bufSize - 1 bytes,
// a write replaces a value in place or appends the key at the end of its section (the section at
// the end of the file) and a rewritten file is normalised ("name=value\r\n", blank lines gone).
// Texts passed in and returned are in the code page given to the constructor; a file that starts
// with a UTF-8 or UTF-16 byte-order mark is converted on load and written back in its encoding.
class CIniFile {
public:
    enum Encoding { kAnsi, kUtf8, kUtf16LE, kUtf16BE };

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
    std::string GetString(const char* section, const char* key, const char* def,
                          int bufSize = 256);
    // The value read as above (default def) converted by a base-10 strtol.
    long GetInt(const char* section, const char* key, const char* def = "0");
    // True when section/key exists and has a value.
    bool HasValue(const char* section, const char* key);

    // As WritePrivateProfileStringA: a null value deletes the key, a null key the section.
    // Line breaks inside a value become blanks so that a value can never add keys to the file.
    void WriteString(const char* section, const char* key, const char* value);

    // Calls fn(name) for every key of the first section named `section`, in file order.
    template <class Fn>
    void ForEachKey(const char* section, Fn fn)
    {
        Settle();
        int s = FindSection(ToInternal(section));
        if (s < 0) return;
        for (const Entry& e : m_sections[s].entries)
            if (e.alive) fn(FromInternal(e.name));
    }

private:
    struct Entry {
        std::string name;   // as written to the file
        std::string value;  // as written to the file, meaningful when hasValue
        bool hasValue;
        bool alive;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, int> index;  // folded name -> first live entry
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
    void ParseText(const char* p, const char* end);
    void AddSection(std::string name, const std::string& fold);
    void AddEntry(Section& sec, std::string name, std::string value, bool hasValue);
    int FindSection(const std::string& name) const;
    const Entry* FindEntry(const std::string& section, const std::string& key) const;
    std::string Fold(const std::string& name) const;
    std::string ToInternal(const char* text) const;
    std::string FromInternal(const std::string& text) const;
    std::string CopyEntry(const std::string& value, int bufSize) const;
    void DeleteKey(const std::string& section, const std::string& key);
    void DeleteSection(const std::string& section);

    unsigned m_codePage;
    bool m_lead[256];  // lead bytes of the code page's double-byte characters
    Encoding m_encoding;
    bool m_changed;
    bool m_loadFailed;  // the file exists but could not be read: never overwrite it
    bool m_normalized;     // the content is what a re-read of its own serialisation gives
    bool m_rereadPending;  // the next call must see the content as the written file reads
    std::vector<Section> m_sections;  // [0] is the nameless part before the first header
    std::unordered_map<std::string, int> m_sectionIndex;  // folded name -> first live section
};
