// Crateforge: packs a file or folder tree into one settings file and unpacks it again.
//   pack   tag source destination [exclusions]   with the progress dialog
//   spack  tag source destination [exclusions]   the same without any window
//   unpack tag source destination [ignored]      with the progress dialog
#include <windows.h>
#include <string>
#include <vector>
#include "base/ProcessSetup.h"
#include "packer/CPacker.h"
#include "packer/CProgDlg.h"
#include "packer/CUnpacker.h"
#include "packer/PackResult.h"
#include "winlib/CApp.h"

namespace {

constexpr int kAcceleratorTable = 107;

// The arguments after the program name, split as the window library splits them (double quotes
// group, backslashes are plain characters, so a quoted folder may end in "\\"), but as UTF-16 and
// whole: the 8-bit command line would lose names outside the code page and cut long paths.
std::vector<std::wstring> Arguments()
{
    std::vector<std::wstring> args;
    const wchar_t* p = ::GetCommandLineW();
    for (bool program = true;; program = false) {
        while (*p == L' ' || *p == L'\t') ++p;
        if (!*p) break;
        std::wstring arg;
        if (*p == L'"') {
            for (++p; *p && *p != L'"'; ++p) arg.push_back(*p);
            if (*p) ++p;
        } else {
            for (; *p && *p != L' ' && *p != L'\t'; ++p) arg.push_back(*p);
        }
        if (!program) args.push_back(arg);
    }
    return args;
}

std::string Narrow(const std::wstring& text)
{
    int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

std::vector<std::wstring> SplitAtCommas(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(L',', start);
        parts.push_back(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        if (comma == std::wstring::npos) return parts;
        start = comma + 1;
    }
}

class CCrateforgeApp : public CApp
{
public:
    int StartProc() override
    {
        SetAccelerators(kAcceleratorTable);
        ::PostQuitMessage(Run(Arguments()));
        return 0;
    }

private:
    static int Run(const std::vector<std::wstring>& args)
    {
        if (args.size() != 4 && args.size() != 5) return kPackUsage;
        const std::wstring& command = args[0];
        const std::string tag = Narrow(args[1]);
        const std::wstring& source = args[2];
        const std::wstring& destination = args[3];
        if (command == L"pack" || command == L"spack") {
            std::vector<std::wstring> exclusions;
            if (args.size() == 5) exclusions = SplitAtCommas(args[4]);
            auto work = [&](CPackProgress& progress) {
                return CPacker(progress).Pack(source, destination, tag, exclusions);
            };
            if (command == L"spack") {
                CSilentProgress silent;
                return work(silent);
            }
            return CProgDlg(work).Run();
        }
        if (command == L"unpack") {
            return CProgDlg(
                       [&](CPackProgress& progress) { return CUnpacker(progress).Unpack(source, destination, tag); })
                .Run();
        }
        return kPackUsage;
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    // Linked statically, the foundation's process set-up has no library load to run it.
    GroveProcessSetup();
    int code;
    {
        CCrateforgeApp app;
        code = app.WinMainProc(instance, previous, commandLine, show);
    }
    GroveProcessTeardown();
    return code;
}
