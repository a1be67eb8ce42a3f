// Associate all over 200 extensions through the extension page (selection, field display and
// one association per row, as the button does it) beside the engine's own batch on the same
// extensions.
#include "bench/ui_bench.h"

#include "app/settings/AssocBackup.h"
#include "app/settings/AssocEngine.h"
#include "app/settings/RegToolRunner.h"

using namespace fxbench;

namespace {

// Deletes the two trees named after each extension, the dot key and its .File class key, so each
// route starts with none.
void Clean(const std::vector<std::string>& exts)
{
    for (const std::string& e : exts) {
        DeleteTree("." + e);
        DeleteTree("Fextor." + e + ".File");
    }
}

}  // namespace

int main()
{
    const int kCount = 200;
    const std::string folder = ScratchFolder("fxbench-assocall-");
    FxSetDataFolder(folder.c_str());
    std::vector<std::string> exts;
    for (int i = 0; i < kCount; ++i) {
        char ext[32];
        // Names carry the process id in hex plus the index, so runs at the same time do not touch
        // each other's extensions.
        std::snprintf(ext, sizeof ext, "fxa%lx_%d", GetCurrentProcessId(), i);
        exts.push_back(ext);
    }
    Clean(exts);

    YesPrompter yes;
    auto main = OpenMain();
    CSetDlg& page = main->ExtPage();
    page.SetPrompter(&yes);
    for (const std::string& e : exts) {
        SetDlgModel::Node* n = page.Model().AppendNode();
        n->ext = e.c_str();
    }
    page.RefreshExtList();

    std::vector<double> viaPage, viaEngine;
    for (int round = 0; round < 3; ++round) {
        double t = Now();
        // A BN_CLICKED command for the Associate-all control runs the page's click handling in
        // full.
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_SET_ASSOCIATE_ALL, BN_CLICKED), 0);
        viaPage.push_back(Now() - t);
        // Cleaned between routes so the engine batch starts from the same empty state as the page.
        Clean(exts);

        ShellRegToolRunner runner(nullptr);
        AssocBackup backup(folder.c_str(), runner, yes, false);
        AssocEngine engine(backup, yes, false);
        t = Now();
        engine.AssociateAll(page.Model());
        viaEngine.push_back(Now() - t);
        Clean(exts);
    }
    std::printf("Associate all, %d extensions (median of 3)\n", kCount);
    // Each figure is a median over 3 rounds.
    std::printf("  through the page:           %8.1f ms   (goal: within 2x of the engine)\n", Median(viaPage) * 1000);
    // The engine median has a floor of 1e-9 s, so the ratio never divides by zero.
    std::printf("  engine batch (reference):   %8.1f ms   ratio %.2f\n", Median(viaEngine) * 1000,
                Median(viaPage) / std::max(Median(viaEngine), 1e-9));

    // The prompter is unhooked and the model emptied before the window closes. The data folder is
    // reset before the scratch folder is removed.
    page.SetPrompter(nullptr);
    page.Model().ClearNodes();
    main->Close();
    main.reset();
    FxSetDataFolder(CString());
    RemoveFolder(folder);
    return 0;
}
