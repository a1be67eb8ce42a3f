// Shared fixture of the association tests: unique extensions, a scratch data folder, a scripted
// prompter, recording tool runners and registry probes, all cleaned up after each case.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/AssocBackup.h"
#include "app/settings/AssocEngine.h"
#include "app/settings/AssocNames.h"
#include "app/settings/AssocPrompter.h"
#include "app/settings/RegToolRunner.h"

namespace assoc_test {

struct Shown {
    char kind;  // 'Q' question, 'E' error, 'I' information
    std::string text;
};

class ScriptedPrompter : public AssocPrompter
{
public:
    bool AskYesNo(const CString& text) override
    {
        shown.push_back({'Q', std::string(text)});
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowError(const CString& text) override { shown.push_back({'E', std::string(text)}); }
    void ShowInfo(const CString& text) override { shown.push_back({'I', std::string(text)}); }

    std::deque<bool> answers;
    std::vector<Shown> shown;
};

// Passes every run to the real tool unless told to fail; records the parameters.
class RecordingRunner : public RegToolRunner
{
public:
    enum class Mode { Real, NotStarted, ExitOne };
    Result Run(const CString& parameters) override
    {
        calls.push_back(std::string(parameters));
        if (mode == Mode::NotStarted) return {false, 0};
        if (mode == Mode::ExitOne) return {true, 1};
        return real.Run(parameters);
    }
    Mode mode = Mode::Real;
    std::vector<std::string> calls;
    ShellRegToolRunner real{nullptr};
};

class CountingEngine : public AssocEngine
{
public:
    using AssocEngine::AssocEngine;
    int notified = 0;
    // When set, template copies are recorded (source, target) and reported done instead of made.
    bool recordCopies = false;
    std::vector<std::pair<std::string, std::string>> copies;

protected:
    void NotifyShell() override { ++notified; }
    bool CopyTemplateFile(const CString& source, const CString& target) override
    {
        if (!recordCopies) return AssocEngine::CopyTemplateFile(source, target);
        copies.emplace_back(std::string(source), std::string(target));
        return true;
    }
};

class AssocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int serial = 0;
        char base[64];
        std::snprintf(base, sizeof base, "fx%lx%d", GetCurrentProcessId(), ++serial);
        tag = base;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // A blank in the folder name: the tool must receive the file path as one argument.
        dataFolder = std::string(temp) + "Fextor assoc " + tag + "\\";
        // Wine hands out the same process ids run after run: clear what a crashed run left.
        RemoveFolder(dataFolder);
        CreateDirectoryA(dataFolder.c_str(), nullptr);
    }

    void TearDown() override
    {
        for (const std::string& e : exts) {
            DeleteTree(HKEY_CLASSES_ROOT, "." + e);
            DeleteTree(HKEY_CLASSES_ROOT, "Fextor." + e + ".File");
            DeleteTree(HKEY_CURRENT_USER, std::string(kAssocFileExtsKey) + "\\." + e);
        }
        for (const std::string& k : classKeys) DeleteTree(HKEY_CLASSES_ROOT, k);
        for (const std::string& f : extraFiles) DeleteFileA(f.c_str());
        for (const std::string& f : extraFolders) RemoveDirectoryA(f.c_str());
        RemoveFolder(dataFolder);
    }

    // A fresh extension name, removed from the registry after the case.
    std::string NewExt(const char* stem = "e")
    {
        std::string e = tag + stem;
        exts.push_back(e);
        DeleteTree(HKEY_CLASSES_ROOT, "." + e);
        DeleteTree(HKEY_CLASSES_ROOT, "Fextor." + e + ".File");
        DeleteTree(HKEY_CURRENT_USER, std::string(kAssocFileExtsKey) + "\\." + e);
        return e;
    }
    // A foreign class name, removed after the case.
    std::string NewClass(const std::string& ext)
    {
        std::string c = "FxForeign." + ext;
        classKeys.push_back(c);
        DeleteTree(HKEY_CLASSES_ROOT, c);
        return c;
    }

    static void DeleteTree(HKEY root, const std::string& path)
    {
        HKEY k;
        if (RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC, &k) == ERROR_SUCCESS) {
            // Undo a deny-write ACL a case may have put there.
            SECURITY_DESCRIPTOR sd;
            InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
            SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE);
            RegSetKeySecurity(k, DACL_SECURITY_INFORMATION, &sd);
            RegCloseKey(k);
        }
        RegDeleteTreeA(root, path.c_str());
        RegDeleteKeyA(root, path.c_str());
    }

    static void RemoveFolder(const std::string& folder)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = fd.cFileName;
                if (name == "." || name == "..") continue;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveFolder(folder + name + "\\");
                else  // literal path: a left-over "aux.0.reg" is a file, not the AUX device
                    DeleteFileA(((folder[1] == ':' ? "\\\\?\\" : "") + folder + name).c_str());
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(folder.c_str());
    }

    static void PutKey(HKEY root, const std::string& path, const char* defaultValue = nullptr,
                       const char* valueName = nullptr, const char* value = nullptr)
    {
        HKEY k;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
        if (defaultValue)
            RegSetValueExA(k, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(defaultValue),
                           DWORD(strlen(defaultValue) + 1));
        if (valueName)
            RegSetValueExA(k, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1));
        RegCloseKey(k);
    }

    static bool KeyExists(HKEY root, const std::string& path)
    {
        HKEY k;
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
        RegCloseKey(k);
        return true;
    }

    // The value's text, "<no key>" or "<no value>".
    static std::string Value(HKEY root, const std::string& path, const char* name = "")
    {
        HKEY k;
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
        char buf[1024] = {};
        DWORD size = sizeof buf - 1;
        const LONG r = RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(k);
        return r == ERROR_SUCCESS ? std::string(buf) : "<no value>";
    }

    static bool FileExists(const std::string& path)
    {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string BackupPath(const std::string& ext, int part) const
    {
        return dataFolder + "Backup\\" + ext + "." + std::to_string(part) + ".reg";
    }

    // Runs the real tool's export of `key` into a scratch file and returns the bytes ("" if it failed).
    std::string Export(const std::string& key)
    {
        const std::string file = dataFolder + "snapshot.reg";
        ShellRegToolRunner tool(nullptr);
        const RegToolRunner::Result r = tool.Run(CString(("EXPORT \"" + key + "\" \"" + file + "\" /y").c_str()));
        std::string bytes = (r.started && r.exitCode == 0) ? ReadAll(file) : std::string();
        DeleteFileA(file.c_str());
        return bytes;
    }

    std::string tag;
    std::string dataFolder;
    std::vector<std::string> exts;
    std::vector<std::string> classKeys;
    std::vector<std::string> extraFiles;
    std::vector<std::string> extraFolders;  // emptied of extraFiles first
};

inline SetDlgModel::Node Fields(const std::string& ext, int newFlg = 0, const char* newTemp = "",
                                const char* newCom = "")
{
    SetDlgModel::Node n;
    n.ext = ext.c_str();
    n.com = "\"C:\\Tools\\view.exe\" \"%1\"";
    n.icon = "C:\\Tools\\view.exe,2";
    n.exp = "View document";
    n.newFlg = newFlg;
    n.newTemp = newTemp;
    n.newCom = newCom;
    return n;
}

}  // namespace assoc_test
