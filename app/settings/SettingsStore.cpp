// Reading and writing the sections of "Fxlink.ini" through one parse and one write per call.
#include "app/settings/SettingsStore.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings/IniFile.h"

namespace {

// "Stem%02d": index 7 gives Stem07, index 123 gives Stem123. Built by hand: the lists format
// tens of thousands of these per load and save.
struct IndexedKey {
    // Sized for a stem of up to 32 characters, up to ten digits of an unsigned int and the
    // terminator (43 bytes at most), so neither path below can run past it.
    char text[48];
    IndexedKey(const char* stem, int index)
    {
        size_t n = std::strlen(stem);
        // Longer stems and negative indexes take the slower snprintf path, which cuts the stem at
        // 32 characters; index -5 gives Stem-5.
        if (n > 32 || index < 0) {
            snprintf(text, sizeof text, "%.32s%02d", stem, index);
            return;
        }
        std::memcpy(text, stem, n);
        char digits[12];
        int d = 0;
        unsigned v = static_cast<unsigned>(index);
        do {
            // Digits are collected lowest first, so they are copied out backwards below.
            digits[d++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        // Pads to two digits: for index 7 the digits are '7' then '0', copied out reversed as 07;
        // index 123 yields three digits and gets no pad.
        if (d < 2) digits[d++] = '0';
        while (d) text[n++] = digits[--d];
        text[n] = '\0';
    }
    operator const char*() const { return text; }
};

// The list length a section declares in "Max", made safe against damaged files.
int ListLength(CIniFile& ini, const char* section, const char* stem)
{
    // A missing Max reads as the default "0", and zero or a negative value also gives an empty
    // list.
    long n = ini.GetInt(section, "Max", "0");
    if (n <= 0) return 0;
    if (n <= kSettingsListCap) return static_cast<int>(n);
    // Damaged: keep the entries that really have keys, no more.
    const size_t stemLen = std::strlen(stem);
    long highest = -1;
    ini.ForEachKey(section, [&](const char* name, size_t len) {
        // Only keys made of the stem (compared case-insensitively) followed by one to nine digits
        // count: with stem Ext, Ext05 counts while ExtCom05 and Ext itself are skipped; nine
        // digits keep the value within a long.
        if (len <= stemLen || len > stemLen + 9 || _strnicmp(name, stem, stemLen) != 0) return;
        long i = 0;
        for (size_t k = stemLen; k < len; k++) {
            if (name[k] < '0' || name[k] > '9') return;
            i = i * 10 + (name[k] - '0');
        }
        // Indexes at or above the cap are ignored, so the result never exceeds kSettingsListCap.
        if (i < kSettingsListCap && i > highest) highest = i;
    });
    // With no matching key highest stays -1 and the length is 0; with keys Ext0 and Ext41 it is
    // 42, and the missing indexes between them read as defaults.
    return static_cast<int>(highest + 1);
}

// Writes "text" in double quotes; the buffer is kept between calls to spare the heap.
void WriteQuoted(CIniFile& ini, const char* section, const char* key, const char* text, std::string& buf)
{
    buf.assign(1, '"');
    buf += text;
    buf += '"';
    ini.WriteString(section, key, buf.c_str());
}

void WriteInt(CIniFile& ini, const char* section, const char* key, long value)
{
    char buf[16];
    snprintf(buf, sizeof buf, "%ld", value);
    ini.WriteString(section, key, buf);
}

}  // namespace

CString GetFextorDataDir()
{
    CString dir;
    dir.SetSpecialDir(CSIDL_APPDATA);
    dir += "Fextor";
    // Already existing is the normal case; any real failure shows up when the file is written.
    CreateDirectoryA(dir, nullptr);
    // The trailing backslash lets callers append a file name directly, as GetFextorIniPath does.
    dir += "\\";
    return dir;
}

CString GetFextorIniPath()
{
    CString path = GetFextorDataDir();
    path += "Fxlink.ini";
    return path;
}

void LoadExtsFrom(const char* iniPath, SetDlgModel& model)
{
    CIniFile ini;
    ini.Load(iniPath);
    model.ClearNodes();
    const int n = ListLength(ini, "Exts", "Ext");
    char buf[256];
    // Every read lands in the one buffer, so each result has to be assigned to the node before the
    // next read overwrites it.
    auto read = [&](const char* stem, int i) -> const char* {
        ini.GetString("Exts", IndexedKey(stem, i), "", buf, sizeof buf);
        return buf;
    };
    for (int i = 0; i < n; i++) {
        SetDlgModel::Node* node = model.AppendNode();
        node->ext = read("Ext", i);
        node->com = read("ExtCom", i);
        node->icon = read("ExtIcon", i);
        node->exp = read("ExtExp", i);
        // An empty or non-numeric flag parses as 0, no New-menu entry.
        node->newFlg = static_cast<int>(std::strtol(read("ExtNewFlg", i), nullptr, 10));
        node->newTemp = read("ExtNewTemp", i);
        node->newCom = read("ExtNewCom", i);
    }
}

bool SaveExtsTo(const char* iniPath, SetDlgModel& model)
{
    CIniFile ini;
    // The existing file is loaded first so that the other sections survive the save.
    ini.Load(iniPath);
    const int n = model.GetNodeCount();
    // Keys of an earlier, longer list stay in the file; Max is what limits a later load to the
    // first n entries.
    WriteInt(ini, "Exts", "Max", n);
    char flg[16];
    std::string q;
    for (int i = 0; i < n; i++) {
        SetDlgModel::Node* node = model.GetNode(i);
        // The flag is formatted once per node and then written quoted like the text fields.
        snprintf(flg, sizeof flg, "%d", node->newFlg);
        WriteQuoted(ini, "Exts", IndexedKey("Ext", i), node->ext, q);
        WriteQuoted(ini, "Exts", IndexedKey("ExtCom", i), node->com, q);
        WriteQuoted(ini, "Exts", IndexedKey("ExtIcon", i), node->icon, q);
        WriteQuoted(ini, "Exts", IndexedKey("ExtExp", i), node->exp, q);
        WriteQuoted(ini, "Exts", IndexedKey("ExtNewFlg", i), flg, q);
        WriteQuoted(ini, "Exts", IndexedKey("ExtNewTemp", i), node->newTemp, q);
        WriteQuoted(ini, "Exts", IndexedKey("ExtNewCom", i), node->newCom, q);
    }
    return ini.Save(iniPath);
}

void LoadFiles(const char* iniPath, Vector<CString>& files)
{
    CIniFile ini;
    ini.Load(iniPath);
    files.Clear();
    const int n = ListLength(ini, "Files", "File");
    char buf[256];
    for (int i = 0; i < n; i++) {
        ini.GetString("Files", IndexedKey("File", i), "/*error*/", buf, sizeof buf);
        files.Add(CString(buf));
    }
}

bool SaveFiles(const char* iniPath, Vector<CString>& files)
{
    CIniFile ini;
    ini.Load(iniPath);
    const int n = files.GetCount();
    WriteInt(ini, "Files", "Max", n);
    // Paths are written as they are, without the quotes the Exts section gets.
    for (int i = 0; i < n; i++) ini.WriteString("Files", IndexedKey("File", i), files[i]);
    return ini.Save(iniPath);
}

CString LoadFileDlgDir(const char* iniPath)
{
    CIniFile ini;
    ini.Load(iniPath);
    char buf[256];
    ini.GetString("FileDlg", "Dir", "", buf, sizeof buf);
    return CString(buf);
}

bool SaveFileDlgDir(const char* iniPath, const char* dir)
{
    CIniFile ini;
    ini.Load(iniPath);
    ini.WriteString("FileDlg", "Dir", dir ? dir : "");
    return ini.Save(iniPath);
}

void LoadWindowPos(const char* iniPath, int& x, int& y)
{
    CIniFile ini;
    ini.Load(iniPath);
    x = static_cast<int>(ini.GetInt("Window", "X", "0"));
    y = static_cast<int>(ini.GetInt("Window", "Y", "0"));
}

bool SaveWindowPos(const char* iniPath, int x, int y)
{
    CIniFile ini;
    ini.Load(iniPath);
    WriteInt(ini, "Window", "X", x);
    WriteInt(ini, "Window", "Y", y);
    return ini.Save(iniPath);
}
