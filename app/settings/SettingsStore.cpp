// Reading and writing the sections of "Fxlink.ini" through one parse and one write per call.
#include "app/settings/SettingsStore.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings/IniFile.h"

namespace {

const int kCsidlAppData = 26;

// "Stem%02d": index 7 gives Stem07, index 123 gives Stem123.
struct IndexedKey {
    char text[48];
    IndexedKey(const char* stem, int index) { snprintf(text, sizeof text, "%s%02d", stem, index); }
    operator const char*() const { return text; }
};

// The list length a section declares in "Max", made safe against damaged files.
int ListLength(CIniFile& ini, const char* section, const char* stem)
{
    long n = ini.GetInt(section, "Max", "0");
    if (n <= 0) return 0;
    if (n <= kSettingsListCap) return static_cast<int>(n);
    // Damaged: keep the entries that really have keys, no more.
    const size_t stemLen = std::strlen(stem);
    long highest = -1;
    ini.ForEachKey(section, [&](const std::string& name) {
        if (name.size() <= stemLen || _strnicmp(name.c_str(), stem, stemLen) != 0) return;
        const char* digits = name.c_str() + stemLen;
        if (std::strspn(digits, "0123456789") != std::strlen(digits)) return;
        long i = std::strtol(digits, nullptr, 10);
        if (i >= 0 && i < kSettingsListCap && i > highest) highest = i;
    });
    return static_cast<int>(highest + 1);
}

std::string Quoted(const char* text)
{
    std::string q;
    q.reserve(std::strlen(text) + 2);
    q += '"';
    q += text;
    q += '"';
    return q;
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
    dir.SetSpecialDir(kCsidlAppData);
    dir += "Fextor";
    // Already existing is the normal case; any real failure shows up when the file is written.
    CreateDirectoryA(dir, nullptr);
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
    for (int i = 0; i < n; i++) {
        SetDlgModel::Node* node = model.AppendNode();
        node->ext = ini.GetString("Exts", IndexedKey("Ext", i), "").c_str();
        node->com = ini.GetString("Exts", IndexedKey("ExtCom", i), "").c_str();
        node->icon = ini.GetString("Exts", IndexedKey("ExtIcon", i), "").c_str();
        node->exp = ini.GetString("Exts", IndexedKey("ExtExp", i), "").c_str();
        node->newFlg = static_cast<int>(ini.GetInt("Exts", IndexedKey("ExtNewFlg", i), ""));
        node->newTemp = ini.GetString("Exts", IndexedKey("ExtNewTemp", i), "").c_str();
        node->newCom = ini.GetString("Exts", IndexedKey("ExtNewCom", i), "").c_str();
    }
}

bool SaveExtsTo(const char* iniPath, SetDlgModel& model)
{
    CIniFile ini;
    ini.Load(iniPath);
    const int n = model.GetNodeCount();
    WriteInt(ini, "Exts", "Max", n);
    char flg[16];
    for (int i = 0; i < n; i++) {
        SetDlgModel::Node* node = model.GetNode(i);
        snprintf(flg, sizeof flg, "%d", node->newFlg);
        ini.WriteString("Exts", IndexedKey("Ext", i), Quoted(node->ext).c_str());
        ini.WriteString("Exts", IndexedKey("ExtCom", i), Quoted(node->com).c_str());
        ini.WriteString("Exts", IndexedKey("ExtIcon", i), Quoted(node->icon).c_str());
        ini.WriteString("Exts", IndexedKey("ExtExp", i), Quoted(node->exp).c_str());
        ini.WriteString("Exts", IndexedKey("ExtNewFlg", i), Quoted(flg).c_str());
        ini.WriteString("Exts", IndexedKey("ExtNewTemp", i), Quoted(node->newTemp).c_str());
        ini.WriteString("Exts", IndexedKey("ExtNewCom", i), Quoted(node->newCom).c_str());
    }
    return ini.Save(iniPath);
}

void LoadFiles(const char* iniPath, Vector<CString>& files)
{
    CIniFile ini;
    ini.Load(iniPath);
    files.Clear();
    const int n = ListLength(ini, "Files", "File");
    for (int i = 0; i < n; i++)
        files.Add(CString(ini.GetString("Files", IndexedKey("File", i), "/*error*/").c_str()));
}

bool SaveFiles(const char* iniPath, Vector<CString>& files)
{
    CIniFile ini;
    ini.Load(iniPath);
    const int n = files.GetCount();
    WriteInt(ini, "Files", "Max", n);
    for (int i = 0; i < n; i++)
        ini.WriteString("Files", IndexedKey("File", i), files[i]);
    return ini.Save(iniPath);
}

CString LoadFileDlgDir(const char* iniPath)
{
    CIniFile ini;
    ini.Load(iniPath);
    return CString(ini.GetString("FileDlg", "Dir", "").c_str());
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
