// Associates and removes 200 extensions through the engine, beside the same registry writes as
// bare Win32 calls; then times one backup plus one restore with the real registry tool.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/settings/AssocBackup.h"
#include "app/settings/AssocEngine.h"
#include "app/settings/AssocPrompter.h"
#include "app/settings/RegToolRunner.h"

namespace {

const int kCount = 200;
// An odd count of rounds makes Median take the middle value, here index 5.
const int kRounds = 11;

// Answers yes to every question and prints only errors, so the engine runs without dialogs and any
// printed line marks a failure.
class SilentPrompter : public AssocPrompter
{
public:
    bool AskYesNo(const CString&) override { return true; }
    void ShowError(const CString& text) override
    {
        std::printf("unexpected error: %s\n", static_cast<const char*>(text));
    }
    void ShowInfo(const CString&) override {}
};

double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

// The process id in hex keeps names of runs apart. For example, process 0x1a4 and i 7 give
// "fxb1a4_7".
std::string Ext(int i)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "fxb%lx_%d", GetCurrentProcessId(), i);
    return buf;
}

void SetSz(HKEY k, const char* name, const std::string& v)
{
    RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()), DWORD(v.size() + 1));
}

HKEY CreateKey(const std::string& path)
{
    HKEY k = nullptr;
    // Creates each missing key on the path under HKEY_CLASSES_ROOT, or opens it if it exists.
    RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    return k;
}

// Writes the keys the engine is set up to write in runEngine: extension to class, description,
// icon, open command and the ShellNew entry.
void BareAssociate(const std::string& ext)
{
    const std::string cls = "Fextor." + ext + ".File";
    HKEY k = CreateKey("." + ext);
    SetSz(k, "", cls);
    RegCloseKey(k);
    k = CreateKey(cls);
    SetSz(k, "", "Bench document");
    RegCloseKey(k);
    k = CreateKey(cls + "\\DefaultIcon");
    SetSz(k, "", "C:\\Tools\\view.exe,0");
    RegCloseKey(k);
    k = CreateKey(cls + "\\shell\\open\\command");
    SetSz(k, "", "\"C:\\Tools\\view.exe\" \"%1\"");
    RegCloseKey(k);
    k = CreateKey("." + ext + "\\ShellNew");
    SetSz(k, "NullFile", "nullfile");
    RegCloseKey(k);
}

void BareRemove(const std::string& ext)
{
    const std::string cls = "Fextor." + ext + ".File";
    // RegDeleteKeyA removes only keys without subkeys, so the list runs from the deepest key up; a
    // parent listed first would stay.
    for (const std::string& k : {cls + "\\shell\\open\\command", cls + "\\shell\\open", cls + "\\shell",
                                 cls + "\\DefaultIcon", cls, "." + ext + "\\ShellNew", "." + ext})
        RegDeleteKeyA(HKEY_CLASSES_ROOT, k.c_str());
}

// The open command key stands for a finished association; only the last extension is checked.
bool Associated(const std::string& ext)
{
    HKEY k;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ("Fextor." + ext + ".File\\shell\\open\\command").c_str(), 0, KEY_READ, &k) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(k);
    return true;
}

// Median of the rounds: Wine saves its registry every few seconds, and that save lands on
// whichever side happens to run; the median of interleaved rounds is not moved by it.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // With n 11 this returns v[5]; an even count averages the two middle values.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Measures the time spent telling Explorer, which Wine makes expensive.
class TimedEngine : public AssocEngine
{
public:
    using AssocEngine::AssocEngine;
    // Sums over every NotifyShell call; main resets it before the one-at-a-time pass.
    double notifySeconds = 0;

protected:
    void NotifyShell() override
    {
        const double t = Now();
        AssocEngine::NotifyShell();
        notifySeconds += Now() - t;
    }
};

}  // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char folder[MAX_PATH];
    // A per-process folder with a trailing backslash, given to AssocBackup as its base.
    std::snprintf(folder, sizeof folder, "%sFextor bench %lx\\", temp, GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);

    SilentPrompter prompter;
    ShellRegToolRunner runner(nullptr);
    AssocBackup backup(folder, runner, prompter, false);
    TimedEngine engine(backup, prompter, false);
    SetDlgModel model;
    std::vector<std::string> exts;
    for (int i = 0; i < kCount; ++i) {
        exts.push_back(Ext(i));
        model.AppendNode()->ext = exts.back().c_str();
    }

    std::vector<double> batchTimes, bareTimes, batchAssoc, bareAssoc, ratios;
    bool ok = true;
    // Every node gets the same command, icon, description and ShellNew flag as BareAssociate, so
    // both sides write comparable keys.
    auto runEngine = [&] {
        // Batch entry points, as the associate-all and remove-all commands use them.
        for (int i = 0; i < kCount; ++i) {
            SetDlgModel::Node* n = model.GetNode(i);
            n->com = "\"C:\\Tools\\view.exe\" \"%1\"";
            n->icon = "C:\\Tools\\view.exe,0";
            n->exp = "Bench document";
            n->newFlg = 1;
        }
        double t0 = Now();
        // The call stands before "&& ok", so it runs even after an earlier failure; the checks
        // below use "ok &&" and are skipped once ok is false.
        ok = engine.AssociateAll(model) == 0 && ok;
        double t1 = Now();
        ok = ok && Associated(exts.back());
        ok = engine.RemoveAll(model) == 0 && ok;
        ok = ok && !Associated(exts.back());
        batchTimes.push_back(Now() - t0);
        // batchTimes covers associating and removing, while batchAssoc keeps only the associating
        // part, t1 - t0.
        batchAssoc.push_back(t1 - t0);
    };
    auto runBare = [&] {
        double t0 = Now();
        for (const std::string& e : exts) BareAssociate(e);
        double t1 = Now();
        ok = ok && Associated(exts.back());
        for (const std::string& e : exts) BareRemove(e);
        ok = ok && !Associated(exts.back());
        bareTimes.push_back(Now() - t0);
        bareAssoc.push_back(t1 - t0);
    };
    // Interleaved, and the order swapped every round, so that neither side always runs first.
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2) {
            runBare();
            runEngine();
        } else {
            runEngine();
            runBare();
        }
        // The per-round ratio is kept too, since its median compares rounds that ran side by side.
        ratios.push_back(batchTimes.back() / bareTimes.back());
    }
    // One operation at a time: each one tells Explorer on its own.
    engine.notifySeconds = 0;
    double t0 = Now();
    for (int i = 0; i < kCount; ++i)
        ok = engine.Associate(*model.GetNode(i), model) == AssocEngine::Outcome::Done && ok;
    for (const std::string& e : exts) ok = engine.RemoveAssociation(e.c_str()) == AssocEngine::Outcome::Done && ok;
    const double single = Now() - t0;
    const double notify = engine.notifySeconds;

    const double batchMs = Median(batchTimes) * 1000.0;
    const double bareMs = Median(bareTimes) * 1000.0;
    std::printf("associate + remove %d extensions (median of %d interleaved rounds)\n", kCount, kRounds);
    std::printf("  engine, batch commands   %9.1f ms\n", batchMs);
    std::printf("  bare Win32 calls         %9.1f ms   (reference)\n", bareMs);
    std::printf("  engine / bare            %9.2fx   (goal < 1.50x; median of the per-round ratios %.2fx)\n",
                batchMs / bareMs, Median(ratios));
    std::printf("  of which associating: engine %.1f ms, bare %.1f ms\n", Median(batchAssoc) * 1000.0,
                Median(bareAssoc) * 1000.0);
    std::printf("one operation at a time (%d notifications)\n", 2 * kCount);
    std::printf("  engine                   %9.1f ms, of which shell notification %.1f ms\n", single * 1000.0,
                notify * 1000.0);
    // Taking the notification time away leaves the engine's own work, set against the bare median.
    std::printf("  engine without notifying %9.1f ms = %.2fx bare\n", (single - notify) * 1000.0,
                (single - notify) * 1000.0 / bareMs);

    // One backup plus one restore of a small foreign association with the real tool.
    const std::string ext = Ext(9999);
    // A class outside the "Fextor." names stands for another program's association, which
    // BackupExt exports and RestoreExt imports.
    const std::string cls = "FxBenchForeign." + ext;
    HKEY k = CreateKey("." + ext);
    SetSz(k, "", cls);
    RegCloseKey(k);
    k = CreateKey(cls + "\\shell\\open\\command");
    SetSz(k, "", "\"C:\\Other\\other.exe\" \"%1\"");
    RegCloseKey(k);
    t0 = Now();
    ok = backup.BackupExt(ext.c_str(), cls.c_str(), false) && ok;
    const double t1 = Now();
    ok = backup.RestoreExt(ext.c_str()) == AssocBackup::Restore::Restored && ok;
    const double t2 = Now();
    std::printf("backup (2 exports) %9.1f ms, restore (2 imports) %9.1f ms, together %9.1f ms\n", (t1 - t0) * 1000.0,
                (t2 - t1) * 1000.0, (t2 - t0) * 1000.0);
    // RegDeleteTreeA clears the subkeys and values but keeps the key, so RegDeleteKeyA follows.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, cls.c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, cls.c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ("." + ext).c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, ("." + ext).c_str());
    // RemoveDirectoryA removes only empty folders, so the inner Backup folder goes before its
    // parent.
    RemoveDirectoryA((std::string(folder) + "Backup").c_str());
    RemoveDirectoryA(folder);

    if (!ok) std::printf("FAILED: an operation did not do what it should\n");
    return ok ? 0 : 1;
}
