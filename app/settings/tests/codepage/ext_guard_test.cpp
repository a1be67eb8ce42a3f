// The extension guard under the system code page the program really runs with: the same bytes
// are a double-byte character on a Japanese system and a backslash or a quote on an English one.
// This program runs twice, with code page 932 and with 1252 (LANG says which).
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/settings/AssocBackup.h"
#include "app/settings/AssocNames.h"
#include "app/settings/AssocPrompter.h"
#include "app/settings/RegToolRunner.h"
#include "app/settings/tests/settings_test_files.h"

namespace {

// The program is declared once with a Japanese and once with an English locale (LANG).
unsigned ExpectedAcp()
{
    const char* lang = std::getenv("LANG");
    if (!lang) return 0;
    return std::string(lang).compare(0, 2, "ja") == 0 ? 932 : 1252;
}

bool Japanese()
{
    return GetACP() == 932;
}

std::wstring Wide(const std::string& s)
{
    if (s.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
    return w;
}

std::string Hex(const std::string& s)
{
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

// The arguments the registry tool receives: ShellExecuteExA converts the text with the ANSI code
// page and the tool splits its command line as CommandLineToArgvW does.
std::vector<std::wstring> ToolArguments(const std::string& parameters)
{
    std::vector<std::wstring> out;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(Wide("REG " + parameters).c_str(), &argc);
    if (!argv) return out;
    for (int i = 1; i < argc; ++i) out.push_back(argv[i]);
    LocalFree(argv);
    return out;
}

std::vector<std::wstring> SplitKey(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = path.find(L'\\', start);
        parts.push_back(path.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
        if (at == std::wstring::npos) return parts;
        start = at + 1;
    }
}

class SilentPrompter : public AssocPrompter
{
public:
    bool AskYesNo(const CString&) override { return false; }
    void ShowError(const CString&) override { ++errors; }
    void ShowInfo(const CString&) override {}
    int errors = 0;
};

// Records every command line and reports success without starting anything.
class CapturingRunner : public RegToolRunner
{
public:
    Result Run(const CString& parameters) override
    {
        calls.push_back(std::string(parameters));
        return {true, 0};
    }
    std::vector<std::string> calls;
};

TEST(ExtensionGuard, RunsInTheCodePageItWasDeclaredFor)
{
    ASSERT_NE(0u, ExpectedAcp()) << "LANG is not set";
    EXPECT_EQ(ExpectedAcp(), GetACP());
}

TEST(ExtensionGuard, AcceptsOnlyTextsTheSystemReadsAsOneHarmlessName)
{
    struct Case {
        const char* name;
        std::string ext;
        bool safe932, safe1252;
    } cases[] = {
        {"plain", "txt", true, true},
        {"two dots", "tar.gz", true, true},
        {"blank inside", "a b", true, true},
        {"fullwidth letters", "\x82\x73\x82\x77\x82\x73", true, true},
        {"kanji ending in 0x5C", "\x95\x5C", true, false},  // 1252: a bullet and a backslash
        {"katakana ending in 0x5C", "\x83\x5C", true, false},
        {"trail byte 0x5D", "\x83\x5D", true, true},
        {"trail byte that is a bar in 1252", "\x81\x7C", true, false},
        {"lead byte at the end", "txt\x81", false, false},      // 1252: a C1 control
        {"lead byte 0xFC at the end", "exe\xFC", false, true},  // 1252: u umlaut
        {"lead byte before a backslash",
         "a\x95\x5C"
         "b",
         true, false},
        {"lead byte before a quote", "..\x81\"", false, false},
        {"lead byte before a control", "a\x82\x01", false, false},
        {"empty", "", false, false},
        {"backslash", "..\\x", false, false},
        {"slash", "a/b", false, false},
        {"colon", "c:", false, false},
        {"wildcards", "*", false, false},
        {"question mark", "?", false, false},
        {"quote", "\"", false, false},
        {"angle brackets", "<>", false, false},
        {"bar", "|", false, false},
        {"line break", "a\nb", false, false},
        {"delete", "\x7F", false, false},
    };
    const bool ja = Japanese();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ja ? c.safe932 : c.safe1252, AssocExtIsSafe(c.ext.c_str())) << Hex(c.ext);
    }
    EXPECT_FALSE(AssocExtIsSafe(nullptr));
}

TEST(ExtensionGuard, ProgramExtensionsAndDevicesAreJudgedAfterConversion)
{
    for (const char* e : {"exe", "EXE", "Com", "bat", "CMD", "pif", "scr", "LnK"})
        EXPECT_TRUE(AssocExtRunsPrograms(e)) << e;
    for (const char* e : {"txt", "exe2", "ex", "lnkx", "", "exe\x81"}) EXPECT_FALSE(AssocExtRunsPrograms(e)) << e;

    for (const char* d : {"aux.0.reg", "PRN.1.reg", "nul.2.reg", "con", "Com1.0.reg", "lpt9.0.reg", "CONIN$.0.reg",
                          "conout$.1.reg", "aux .0.reg"})
        EXPECT_TRUE(AssocNameIsDevice(d)) << d;
    for (const char* d : {"auxx.0.reg", "com0.0.reg", "com10.0.reg", "conin.0.reg", "txt.0.reg"})
        EXPECT_FALSE(AssocNameIsDevice(d)) << d;
    // 0xB9 is a superscript one in code page 1252, and "COM¹" is a device there.
    EXPECT_EQ(!Japanese(), AssocNameIsDevice("com\xB9.0.reg"));
}

TEST(ExtensionGuard, ClassNamesAreCheckedAsTheSystemReadsThem)
{
    for (const char* c : {"", "CLSID", "clsid", "*", "Folder", "SystemFileAssociations", ".txt", "txtfile\\shell",
                          "Applications", "a\"b", "x\x81"})
        EXPECT_FALSE(AssocClassIsDeletable(c)) << c;
    for (const char* c : {"txtfile", "Fextor.txt.File", "Word.Document.8"}) EXPECT_TRUE(AssocClassIsDeletable(c)) << c;
    // A katakana whose trail byte is 0x5C is one key name in 932 and a path in 1252.
    EXPECT_EQ(Japanese(), AssocClassIsDeletable("\x83\x5C"
                                                "file"));
    EXPECT_TRUE(AssocKeyNameIsQuotable(""));
    EXPECT_FALSE(AssocKeyNameIsQuotable("a\"b"));
    EXPECT_EQ(Japanese(), AssocKeyNameIsQuotable("\x81\x68"));  // 1252: a C1 control, then h
}

// Random byte strings through the guard: whatever it accepts must reach the registry tool as
// exactly the intended arguments, name one key directly below its root and one file directly in
// the backup folder.
TEST(ExtensionGuard, EveryAcceptedTextSplitsIntoExactlyTheIntendedArguments)
{
    settings_test::ScratchDir scratch;
    // A blank in the folder: the path must still be one argument.
    const std::string data = scratch.Path() + "\\data folder\\";
    CreateDirectoryA(data.c_str(), nullptr);
    const std::wstring wideBackup = Wide(data) + L"Backup\\";

    static const unsigned char kInteresting[] = {0x81, 0x82, 0x83, 0x95, 0x9F, 0xE0, 0xFC, 0xFD, 0xA0, 0xB9,
                                                 0x5C, 0x5D, 0x22, 0x2E, 0x2F, 0x3A, 0x20, 0x09, 0x0A, 0x00,
                                                 0x40, 0x7E, 0x7F, 0x80, 'a',  'x',  't',  'A',  '$',  '%'};
    std::mt19937 rng(20261212u);
    SilentPrompter prompter;
    CapturingRunner runner;
    AssocBackup backup(data.c_str(), runner, prompter, false);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string ext;
        const int len = 1 + static_cast<int>(rng() % 6);
        for (int i = 0; i < len; ++i) {
            const unsigned r = rng();
            unsigned char c =
                (r & 1) ? kInteresting[(r >> 1) % sizeof kInteresting] : static_cast<unsigned char>(r >> 8);
            if (c == 0) c = 'z';
            ext += static_cast<char>(c);
        }
        if (!AssocExtIsSafe(ext.c_str())) continue;
        ++accepted;
        SCOPED_TRACE(Hex(ext));
        const std::wstring wext = Wide(ext);

        runner.calls.clear();
        ASSERT_TRUE(backup.BackupExt(ext.c_str(), "", true));
        ASSERT_EQ(2u, runner.calls.size());
        const std::wstring keys[2] = {L"HKEY_CLASSES_ROOT\\." + wext,
                                      L"HKEY_CURRENT_USER\\" + Wide(kAssocFileExtsKey) + L"\\." + wext};
        const size_t depth[2] = {2, 2 + SplitKey(Wide(kAssocFileExtsKey)).size()};
        for (int k = 0; k < 2; ++k) {
            const std::vector<std::wstring> args = ToolArguments(runner.calls[k]);
            ASSERT_EQ(4u, args.size()) << runner.calls[k];
            EXPECT_EQ(L"EXPORT", args[0]);
            EXPECT_EQ(keys[k], args[1]);
            const std::vector<std::wstring> parts = SplitKey(args[1]);
            EXPECT_EQ(depth[k], parts.size());
            EXPECT_EQ(L"." + wext, parts.back());
            EXPECT_EQ(L"/y", args[3]);
            // The file: the backup folder, then the extension and the part's suffix, no more.
            std::wstring file = args[2];
            if (file.compare(0, 4, L"\\\\?\\") == 0) file.erase(0, 4);
            const std::wstring name = wext + (k == 0 ? L".0.reg" : L".2.reg");
            EXPECT_EQ(wideBackup + name, file);
            wchar_t full[MAX_PATH * 2];
            wchar_t* namePart = nullptr;
            ASSERT_NE(0u, GetFullPathNameW(file.c_str(), MAX_PATH * 2, full, &namePart));
            ASSERT_NE(nullptr, namePart);
            EXPECT_EQ(wideBackup, std::wstring(full, namePart));
        }
    }
    // Enough texts got through for the property to mean something.
    EXPECT_GT(accepted, 300);
    EXPECT_EQ(0, prompter.errors);
}

}  // namespace
