// RefreshExtList over 1,000 associated extensions whose icons come from four (file, number)
// pairs: with the page's icon cache (each pair extracted once) beside the same list without it.
#include "bench/ui_bench.h"

using namespace fxbench;

int main()
{
    const int kCount = 1000;
    const std::string folder = ScratchFolder("fxbench-extlist-");
    FxSetDataFolder(folder.c_str());
    std::vector<std::string> exts;
    // Each extension gets a ".ext" key whose default value names the class "Fextor.<ext>.File",
    // and that class's DefaultIcon points at shell32.dll with index i % 4, so 1,000 extensions
    // share four (file, number) pairs; the process id in each name keeps the keys apart from other
    // runs.
    for (int i = 0; i < kCount; ++i) {
        char ext[32];
        std::snprintf(ext, sizeof ext, "fxl%lx_%d", GetCurrentProcessId(), i);
        exts.push_back(ext);
        const std::string cls = std::string("Fextor.") + ext + ".File";
        char icon[64];
        std::snprintf(icon, sizeof icon, "C:\\windows\\system32\\shell32.dll,%d", i % 4);
        HKEY k;
        RegCreateKeyExA(HKEY_CLASSES_ROOT, (std::string(".") + ext).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                        nullptr);
        RegSetValueExA(k, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(cls.c_str()), DWORD(cls.size() + 1));
        RegCloseKey(k);
        RegCreateKeyExA(HKEY_CLASSES_ROOT, (cls + "\\DefaultIcon").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                        nullptr);
        RegSetValueExA(k, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(icon), DWORD(std::strlen(icon) + 1));
        RegCloseKey(k);
    }

    auto main = OpenMain();
    CSetDlg& page = main->ExtPage();
    // One model node per extension is what RefreshExtList turns into rows.
    for (const std::string& e : exts) page.Model().AppendNode()->ext = e.c_str();

    std::vector<double> cached, uncached, rows;
    // Three runs with the cache switched on before each; their median is reported.
    for (int round = 0; round < 3; ++round) {
        page.SetIconCache(true);
        double t = Now();
        page.RefreshExtList();
        cached.push_back(Now() - t);
    }
    // One run with the cache off serves as the reference.
    page.SetIconCache(false);
    double t = Now();
    page.RefreshExtList();
    uncached.push_back(Now() - t);
    // What the list itself costs: the same rows without any registry or icon work.
    RowList& list = page.ExtList();
    t = Now();
    // Updates are locked around Clear and AddItem so the rows are added without per-row redrawing.
    list.LockUpdate(true);
    list.Clear();
    for (const std::string& e : exts) list.AddItem(0, e.c_str());
    list.LockUpdate(false);
    rows.push_back(Now() - t);
    std::printf("RefreshExtList, %d extensions sharing 4 icons (cached: median of 3; uncached: 1 run)\n", kCount);
    std::printf("  with the icon cache:    %8.1f ms   (goal < 1000 ms)\n", Median(cached) * 1000);
    std::printf("  without (reference):    %8.1f ms\n", Median(uncached) * 1000);
    std::printf("  the rows alone:         %8.1f ms\n", Median(rows) * 1000);

    // Cleanup undoes setup in reverse: nodes dropped and the window closed and destroyed before
    // the registry keys and the data folder are removed.
    page.Model().ClearNodes();
    main->Close();
    main.reset();
    for (const std::string& e : exts) {
        DeleteTree("." + e);
        DeleteTree("Fextor." + e + ".File");
    }
    // An empty path replaces the scratch folder as the data folder before that folder is deleted.
    FxSetDataFolder(CString());
    RemoveFolder(folder);
    return 0;
}
