// Load and save of the extension section: the INI store beside the Windows profile functions.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings/SetDlgModel.h"
#include "app/settings/SettingsStore.h"

namespace {

double Now()
{
    // The lambda runs once, on the first call, so the frequency is read only once.
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

// Each node gets seven fields numbered by i, so every value differs and a round trip can be
// checked field by field. newFlg cycles through 0 to 3.
void FillModel(SetDlgModel& m, int n)
{
    m.ClearNodes();
    char buf[300];
    for (int i = 0; i < n; i++) {
        SetDlgModel::Node* node = m.AppendNode();
        snprintf(buf, sizeof buf, "x%04d", i);
        node->ext = buf;
        // %%1 writes a literal %1 into the command.
        snprintf(buf, sizeof buf, "\"C:\\Program Files\\Vendor %04d\\Application\\app%04d.exe\" \"%%1\"", i, i);
        node->com = buf;
        snprintf(buf, sizeof buf, "C:\\Program Files\\Vendor %04d\\Application\\app%04d.exe,%d", i, i, i % 7);
        node->icon = buf;
        snprintf(buf, sizeof buf, "Document type %04d of Vendor %04d", i, i);
        node->exp = buf;
        node->newFlg = i % 4;
        snprintf(buf, sizeof buf, "C:\\Users\\user\\AppData\\Roaming\\Templates\\template%04d.x%04d", i, i);
        node->newTemp = buf;
        snprintf(buf, sizeof buf, "\"C:\\Program Files\\Vendor %04d\\Application\\app%04d.exe\" /new \"%%1\"", i, i);
        node->newCom = buf;
    }
}

// The key stems follow the order of the node fields. A key is the stem plus the index in at least
// two digits, e.g. ExtIcon07 or Ext1234.
const char* const kStems[] = {"Ext", "ExtCom", "ExtIcon", "ExtExp", "ExtNewFlg", "ExtNewTemp", "ExtNewCom"};

void ProfileSave(const char* path, SetDlgModel& m)
{
    char key[48], num[16];
    const int n = m.GetNodeCount();
    snprintf(num, sizeof num, "%d", n);
    // Max holds the count that ProfileLoad reads first to know how many extensions follow.
    WritePrivateProfileStringA("Exts", "Max", num, path);
    for (int i = 0; i < n; i++) {
        SetDlgModel::Node* node = m.GetNode(i);
        // num is reused for newFlg once Max is written, and becomes the fifth value.
        snprintf(num, sizeof num, "%d", node->newFlg);
        const char* values[] = {node->ext, node->com, node->icon, node->exp, num, node->newTemp, node->newCom};
        for (int k = 0; k < 7; k++) {
            snprintf(key, sizeof key, "%s%02d", kStems[k], i);
            // Every value is written in double quotes. GetPrivateProfileStringA removes a
            // surrounding pair on reading, so the loaded text matches what was saved.
            std::string q = std::string("\"") + values[k] + "\"";
            // There is one write call per key, 7n + 1 in all: 7,001 for 1,000 extensions.
            WritePrivateProfileStringA("Exts", key, q.c_str(), path);
        }
    }
}

void ProfileLoad(const char* path, SetDlgModel& m)
{
    // buf holds 256 bytes, which is enough for the longest value FillModel makes (about 60
    // characters).
    char key[48], buf[256];
    m.ClearNodes();
    // A missing Max reads as "0", so a missing file loads as no extensions.
    GetPrivateProfileStringA("Exts", "Max", "0", buf, sizeof buf, path);
    const int n = static_cast<int>(strtol(buf, nullptr, 10));
    for (int i = 0; i < n; i++) {
        SetDlgModel::Node* node = m.AppendNode();
        // The null slot is ExtNewFlg. Its text is parsed into newFlg rather than stored as a
        // string.
        CString* fields[] = {&node->ext, &node->com, &node->icon, &node->exp, nullptr, &node->newTemp, &node->newCom};
        for (int k = 0; k < 7; k++) {
            snprintf(key, sizeof key, "%s%02d", kStems[k], i);
            GetPrivateProfileStringA("Exts", key, "", buf, sizeof buf, path);
            if (fields[k])
                *fields[k] = buf;
            else
                node->newFlg = static_cast<int>(strtol(buf, nullptr, 10));
        }
    }
}

bool SameModels(SetDlgModel& a, SetDlgModel& b)
{
    // Compares the counts, then all seven fields of each node in order. The first difference
    // returns false.
    if (a.GetNodeCount() != b.GetNodeCount()) return false;
    for (int i = 0; i < a.GetNodeCount(); i++) {
        SetDlgModel::Node* x = a.GetNode(i);
        SetDlgModel::Node* y = b.GetNode(i);
        if (!(x->ext == y->ext) || !(x->com == y->com) || !(x->icon == y->icon) || !(x->exp == y->exp) ||
            x->newFlg != y->newFlg || !(x->newTemp == y->newTemp) || !(x->newCom == y->newCom))
            return false;
    }
    return true;
}

// Reads the whole file in 64 KB pieces. A file that cannot be opened gives an empty string.
std::string FileBytes(const char* path)
{
    std::string s;
    FILE* f = fopen(path, "rb");
    if (!f) return s;
    char b[65536];
    size_t k;
    while ((k = fread(b, 1, sizeof b, f)) > 0) s.append(b, k);
    fclose(f);
    return s;
}

// Seconds of CPU the process has used (user + kernel).
double ProcessCpu()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return static_cast<double>(k.QuadPart + u.QuadPart) / 1e7;
}

struct Timing {
    double save, load;
    double cpuPerRound;  // save + load, averaged: steadier than wall time on a busy machine
};

// Best of `rounds` saves into a fresh file and loads of it.
Timing TimeStore(const char* path, SetDlgModel& m, SetDlgModel& loaded, int rounds)
{
    // Both best times start at 1e9 seconds, so the first round always replaces them.
    Timing best = {1e9, 1e9, 0};
    double cpu0 = ProcessCpu();
    for (int r = 0; r < rounds; r++) {
        DeleteFileA(path);
        double t0 = Now();
        SaveExtsTo(path, m);
        double t1 = Now();
        LoadExtsFrom(path, loaded);
        double t2 = Now();
        if (t1 - t0 < best.save) best.save = t1 - t0;
        if (t2 - t1 < best.load) best.load = t2 - t1;
    }
    // CPU time is summed over all rounds, saves and loads together, then divided by the round
    // count.
    best.cpuPerRound = (ProcessCpu() - cpu0) / rounds;
    return best;
}

Timing TimeProfile(const char* path, SetDlgModel& m, SetDlgModel& loaded)
{
    // The file is deleted first so the profile functions build it from nothing, as SaveExtsTo does
    // in TimeStore.
    DeleteFileA(path);
    double t0 = Now();
    ProfileSave(path, m);
    double t1 = Now();
    ProfileLoad(path, loaded);
    double t2 = Now();
    return {t1 - t0, t2 - t1, 0};
}

}  // namespace

int main(int argc, char** argv)
{
    // --store-only skips the slow profile-function runs (for quick checks of the store)
    const bool storeOnly = argc > 1 && std::strcmp(argv[1], "--store-only") == 0;
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    char own[MAX_PATH + 64], ref[MAX_PATH + 64];
    // The process id in both names keeps two runs at once from sharing files.
    snprintf(own, sizeof own, "%sfx_bench_own_%lu.ini", tmp, GetCurrentProcessId());
    snprintf(ref, sizeof ref, "%sfx_bench_ref_%lu.ini", tmp, GetCurrentProcessId());

    printf("Extension section load/save (7 keys per extension), milliseconds\n");
    printf("%8s  %10s %10s %10s | %12s %12s %12s | %9s  %s\n", "exts", "store save", "store load", "store sum",
           "profile save", "profile load", "profile sum", "speed-up", "same result");

    // All store runs come first, so the profile functions' heap churn cannot slow them down.
    const int sizes[] = {1000, 10000};
    Timing store[2];
    bool roundTrip[2];
    SetDlgModel model, fromStore, fromProfile;
    for (int k = 0; k < 2; k++) {
        FillModel(model, sizes[k]);
        // Each size gets 30 rounds. The last round leaves its load in fromStore for the round-trip
        // check.
        store[k] = TimeStore(own, model, fromStore, 30);
        roundTrip[k] = SameModels(model, fromStore);
    }
    double profileSum1000 = 0;
    for (int k = 0; k < 2; k++) {
        const int n = sizes[k];
        const Timing& s = store[k];
        double storeSum = (s.save + s.load) * 1000;
        // The 10,000 case is measured only if the 1,000 figure times 100 stays under 60,000 ms. At
        // 400 ms that is 40,000, so it runs; at 700 ms it is 70,000, so the row is extrapolated.
        bool measured = !storeOnly && (n == 1000 || profileSum1000 * 100 < 60000);
        if (measured) {
            FillModel(model, n);
            // The own file still holds the last size filled in the first loop (10,000), so it is
            // saved again from this model before the byte comparison.
            TimeStore(own, model, fromStore, 1);
            Timing p = TimeProfile(ref, model, fromProfile);
            // same requires both loaded models to match and the two files to be equal byte for
            // byte.
            bool same = SameModels(fromStore, fromProfile) && FileBytes(own) == FileBytes(ref);
            double profileSum = (p.save + p.load) * 1000;
            if (n == 1000) profileSum1000 = profileSum;
            // The speed-up is profile time over store time: 500 ms against 2.5 ms prints 200x.
            printf("%8d  %10.2f %10.2f %10.2f | %12.1f %12.1f %12.1f | %8.0fx  %s\n", n, s.save * 1000, s.load * 1000,
                   storeSum, p.save * 1000, p.load * 1000, profileSum, profileSum / storeSum,
                   same ? "yes (models and file bytes)" : "NO");
        } else if (storeOnly) {
            printf("%8d  %10.2f %10.2f %10.2f | (profile functions not run)\n", n, s.save * 1000, s.load * 1000,
                   storeSum);
        } else {
            // the profile functions rewrite and rescan the whole file per key: quadratic growth
            double est = profileSum1000 * 100;
            printf("%8d  %10.2f %10.2f %10.2f | %12s %12s %12.0f | %8.0fx  %s\n", n, s.save * 1000, s.load * 1000,
                   storeSum, "-", "-", est, est / storeSum,
                   "(profile figure EXTRAPOLATED from 1000 x 100, not measured)");
        }
        printf("          store CPU time per save + load, average of 30 runs: %.1f ms\n", s.cpuPerRound * 1000);
        if (!roundTrip[k]) printf("  store round trip differs at %d!\n", n);
    }
    printf("Store figures: wall clock, best of 30 runs; profile figures: one run.\n");
    printf("Goals: store >= 100x faster than the profile functions at 1000; 10000 loaded and saved in < 100 ms.\n");
    DeleteFileA(own);
    DeleteFileA(ref);
    return 0;
}
