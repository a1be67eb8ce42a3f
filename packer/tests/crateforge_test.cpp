// Crateforge.exe run as a process: command line, round trips, exclusions, the progress dialog,
// settings files made by the format script (normal and hostile), and what a failure leaves behind.
#include <windows.h>
#include <algorithm>
#include <sstream>
#include "crateforge_fixture.h"
#include "packer/WorkFolder.h"

using namespace cftest;

namespace {

// The tag for every run, four characters like kTagSize; only the tag-mismatch case unpacks with
// another one.
const wchar_t kTag[] = L"FXLK";

// A readable form of a tree difference for failure messages.
std::string Describe(const Tree& tree)
{
    // One line per entry: the UTF-8 name (cut to the 1024-byte buffer), then "/" for a folder or
    // the byte count in parentheses for a file, so messages stay short even for large files.
    std::string out;
    for (const auto& item : tree) {
        char name[1024];
        ::WideCharToMultiByte(CP_UTF8, 0, item.first.c_str(), -1, name, sizeof name, nullptr, nullptr);
        out +=
            std::string(name) + (item.second == "<dir>" ? "/" : " (" + std::to_string(item.second.size()) + ")") + "\n";
    }
    return out;
}

// Xorshift with shifts 13, 17 and 5, keeping the top byte of each state; a seed always gives the
// same bytes, and seed 0 would give only zeros.
std::string Pseudorandom(size_t n, uint32_t seed)
{
    std::string bytes(n, '\0');
    uint32_t x = seed;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
}

// 768 bytes: the values 0 through 255 in order, three times.
std::string AllByteValues()
{
    std::string bytes;
    for (int i = 0; i < 256 * 3; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

}  // namespace

class CommandLine : public CrateforgeTest
{};

TEST_F(CommandLine, WrongCountOrUnknownWordGivesMinus3WithoutDialog)
{
    WriteBytes(At(L"a.txt"), "a");
    // In order: no arguments, pack one argument short, pack one too many, unpack one short, the
    // word in other letter cases, with a trailing blank, and an unknown word.
    const std::vector<std::vector<std::wstring>> cases = {
        {},
        {L"pack", kTag, At(L"a.txt")},
        {L"pack", kTag, At(L"a.txt"), At(L"o.set"), L"x", L"y"},
        {L"unpack", kTag, At(L"o.set")},
        {L"PACK", kTag, At(L"a.txt"), At(L"o.set")},
        {L"Unpack", kTag, At(L"o.set"), At(L"d")},
        {L"pack ", kTag, At(L"a.txt"), At(L"o.set")},
        {L"extract", kTag, At(L"o.set"), At(L"d")},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        RunResult r = RunTool(cases[i], true);
        EXPECT_EQ(r.code, -3);
        EXPECT_FALSE(r.sawDialog);
    }
    // None of the refused runs may have created the paths they named.
    EXPECT_FALSE(Exists(At(L"o.set")));
    EXPECT_FALSE(Exists(At(L"d")));
}

TEST_F(CommandLine, SlashesInPathsAreSeparators)
{
    WriteBytes(At(L"a.txt"), "slash");
    std::wstring src = At(L"a.txt"), set = At(L"o.set"), out = At(L"b.txt");
    // Every backslash in the three paths becomes a forward slash.
    for (auto* p : {&src, &set, &out}) {
        for (auto& c : *p)
            if (c == L'\\') c = L'/';
    }
    ASSERT_EQ(RunTool({L"spack", kTag, src, set}).code, 0);
    // Unpack accepts a fifth argument, while pack with six is refused above.
    ASSERT_EQ(RunTool({L"unpack", kTag, set, out, L"ignored fifth"}).code, 0);
    EXPECT_EQ(ReadBytes(At(L"b.txt")), "slash");
    // A quoted folder that ends in a backslash is one argument, not an escaped quote.
    Build(At(L"tree"), {{L"t.txt", "t"}});
    ASSERT_EQ(RunTool({L"spack", kTag, At(L"tree\\"), At(L"t.set")}).code, 0);
    // The destination also ends in a backslash and still becomes the unpacked folder.
    ASSERT_EQ(RunTool({L"unpack", kTag, At(L"t.set"), At(L"out\\")}).code, 0);
    EXPECT_EQ(Snapshot(At(L"out")), (Tree{{L"t.txt", "t"}}));
}

class SingleFile : public CrateforgeTest
{};

TEST_F(SingleFile, RoundTripIsByteForByteAndOverwritesAFile)
{
    // Every byte value, so any text-mode or encoding change in the round trip shows.
    const std::string content = AllByteValues();
    WriteBytes(At(L"source.bin"), content);
    WriteBytes(At(L"target.bin"), "old content");
    RunResult pack = RunTool({L"pack", kTag, At(L"source.bin"), At(L"s.set")});
    ASSERT_EQ(pack.code, 0);
    RunResult unpack = RunTool({L"unpack", kTag, At(L"s.set"), At(L"target.bin")});
    ASSERT_EQ(unpack.code, 0);
    EXPECT_EQ(ReadBytes(At(L"target.bin")), content);
    // Unpacking onto a file that does not exist yet creates it.
    ASSERT_EQ(RunTool({L"unpack", kTag, At(L"s.set"), At(L"fresh.bin")}).code, 0);
    EXPECT_EQ(ReadBytes(At(L"fresh.bin")), content);
    EXPECT_FALSE(WorkLeftBy(pack.pid));
    EXPECT_FALSE(WorkLeftBy(unpack.pid));
    // nothing else beside: no temporary or set-aside names
    EXPECT_EQ(Names(m_root).size(), 4u);
}

TEST_F(SingleFile, MissingSourceOrUncreatableDestinationGivesMinus1)
{
    // Failures in turn: a missing source, a settings file in a nonexistent folder, a folder in the
    // settings file's place, and a missing settings file to unpack.
    WriteBytes(At(L"a.txt"), "a");
    EXPECT_EQ(RunTool({L"spack", kTag, At(L"missing.txt"), At(L"o.set")}).code, -1);
    EXPECT_EQ(RunTool({L"spack", kTag, At(L"a.txt"), At(L"no\\such\\folder\\o.set")}).code, -1);
    MakeFolder(At(L"isdir.set"));
    EXPECT_EQ(RunTool({L"spack", kTag, At(L"a.txt"), At(L"isdir.set")}).code, -1);
    // The folder that stood where the settings file was to go is not replaced.
    EXPECT_TRUE(IsFolder(At(L"isdir.set")));
    EXPECT_EQ(RunTool({L"unpack", kTag, At(L"missing.set"), At(L"d")}).code, -1);
    // No settings file, partial output or destination d appeared.
    EXPECT_EQ(Names(m_root), (std::vector<std::wstring>{L"a.txt", L"isdir.set"}));
}

class TreeRoundTrip : public CrateforgeTest
{};

TEST_F(TreeRoundTrip, EmptyFolderPacksToNoRecordsAndUnpacksToAnEmptyFolder)
{
    MakeFolder(At(L"empty"));
    // An empty folder yields a settings file with no records; unpacking it must still create the
    // destination folder.
    ASSERT_EQ(RunTool({L"spack", kTag, At(L"empty"), At(L"e.set")}).code, 0);
    ASSERT_EQ(RunTool({L"unpack", kTag, At(L"e.set"), At(L"out")}).code, 0);
    EXPECT_TRUE(IsFolder(At(L"out")));
    EXPECT_TRUE(Snapshot(At(L"out")).empty());
}

TEST_F(TreeRoundTrip, TagMismatchGivesMinus2AndLeavesTheDestination)
{
    Build(At(L"src"), {{L"a.txt", "a"}});
    Build(At(L"dst"), {{L"keep.txt", "keep"}});
    ASSERT_EQ(RunTool({L"spack", kTag, At(L"src"), At(L"t.set")}).code, 0);
    // A tag other than the one packed with; the destination must keep its file.
    RunResult r = RunTool({L"unpack", L"ABCD", At(L"t.set"), At(L"dst")});
    EXPECT_EQ(r.code, -2);
    EXPECT_EQ(Snapshot(At(L"dst")), (Tree{{L"keep.txt", "keep"}}));
    EXPECT_FALSE(WorkLeftBy(r.pid));
}

TEST_F(TreeRoundTrip, ExcludedFoldersAreLeftOutAtAnyDepthAndCaseSensitively)
{
    Build(At(L"src"), {{L"cache\\c.txt", "c"},
                       {L"a\\tmp\\t.txt", "t"},
                       {L"a\\b\\cache\\deep.txt", "d"},
                       {L"a\\Cache\\kept.txt", "k"},
                       {L"a\\cache.txt", "file named like an exclusion"},
                       {L"TMP\\kept.txt", "k2"}});
    // The exclusion list is one comma-separated fifth argument.
    ASSERT_EQ(RunTool({L"spack", kTag, At(L"src"), At(L"x.set"), L"cache,tmp"}).code, 0);
    ASSERT_EQ(RunTool({L"unpack", kTag, At(L"x.set"), At(L"out")}).code, 0);
    // cache, a\\tmp and a\\b\\cache vanish with their contents, leaving a\\b empty. a\\Cache and
    // TMP differ only in letter case and stay, as does the file a\\cache.txt.
    Tree expected = {{L"a", "<dir>"},
                     {L"a\\b", "<dir>"},
                     {L"a\\Cache", "<dir>"},
                     {L"a\\Cache\\kept.txt", "k"},
                     {L"a\\cache.txt", "file named like an exclusion"},
                     {L"TMP", "<dir>"},
                     {L"TMP\\kept.txt", "k2"}};
    Tree got = Snapshot(At(L"out"));
    EXPECT_EQ(got, expected) << Describe(got);
}

TEST_F(TreeRoundTrip, RoundTripOfJapaneseNamesEmptyFoldersAndLargeFileThroughTheDialog)
{
    // A non-ASCII folder and file name, a zero-length file, empty folders at several depths and at
    // both ends of the sort order, and a file of 64 MiB + 123 = 67,108,987 bytes.
    Tree tree = {{L"\u30bd", "<dir>"},
                 {L"\u30bd\\\u8868.txt", "\x95\x5c\x83\x5c"},
                 {L"\u30bd\\zero.bin", ""},
                 {L"\u30bd\\nested\\empty", "<dir>"},
                 {L"a_first\\empty", "<dir>"},
                 {L"zz_last\\empty\\deeper", "<dir>"},
                 {L"big.bin", Pseudorandom((64u << 20) + 123, 99)},
                 {L"text.txt", std::string(100000, 'x')}};
    Build(At(L"src"), tree);
    // A fresh snapshot also holds the parent folders Build made, which the literal tree leaves
    // implicit.
    Tree source = Snapshot(At(L"src"));
    Build(At(L"dst"), {{L"old.txt", "replaced"}});
    RunResult pack = RunTool({L"pack", kTag, At(L"src"), At(L"j.set")}, true);
    ASSERT_EQ(pack.code, 0);
    // Both pack and unpack are watched for the dialog, and each must show it.
    EXPECT_TRUE(pack.sawDialog);
    RunResult unpack = RunTool({L"unpack", kTag, At(L"j.set"), At(L"dst")}, true);
    ASSERT_EQ(unpack.code, 0);
    EXPECT_TRUE(unpack.sawDialog);
    Tree got = Snapshot(At(L"dst"));
    // EXPECT_TRUE rather than EXPECT_EQ, so a failure prints Describe's list and not the 64 MiB of
    // content.
    EXPECT_TRUE(got == source) << Describe(got);
    EXPECT_FALSE(WorkLeftBy(pack.pid));
    EXPECT_FALSE(WorkLeftBy(unpack.pid));
    // old.txt is gone, and nothing but the two trees and the settings file remains in the scratch
    // folder.
    EXPECT_EQ(Names(m_root), (std::vector<std::wstring>{L"dst", L"j.set", L"src"}));
}

TEST_F(TreeRoundTrip, UnreadableFileGetsNoRecordAndResult1)
{
    Build(At(L"src"), {{L"a.txt", "a"}, {L"locked.txt", "locked"}, {L"sub\\z.txt", "z"}});
    // Opened without sharing, the file cannot be read by anyone else.
    HANDLE lock = ::CreateFileW(At(L"src\\locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    // The lock is held for the whole pack and released right after it.
    int code = RunTool({L"spack", kTag, At(L"src"), At(L"u.set")}).code;
    ::CloseHandle(lock);
    // 1 is kPackIncomplete: the settings file was written but one file is missing from it.
    EXPECT_EQ(code, 1);
    // The header counts only the records written, so the strict reader takes the file whole.
    ASSERT_EQ(RunTool({L"unpack", kTag, At(L"u.set"), At(L"out")}).code, 0);
    // Only the locked file is absent; its siblings and sub round-trip.
    EXPECT_EQ(Snapshot(At(L"out")), (Tree{{L"a.txt", "a"}, {L"sub", "<dir>"}, {L"sub\\z.txt", "z"}}));
}

TEST_F(TreeRoundTrip, NamesTooLongForTheirFieldsAreNotPackedAndGiveResult1)
{
    // 130 units exceed the 127 a name holds before its terminator (kNameUnits 128), while 127 fits
    // exactly.
    const std::wstring longName(130, L'n');
    // The deep file's path is 90 + 1 + 90 + 1 + 80 = 262 units, over the 259 that kPathUnits 260
    // allows; level\\short.txt is 100 units and fits.
    const std::wstring level(90, L'd');
    Tree tree = {{L"ok.txt", "ok"},
                 {std::wstring(127, L'k'), "longest name that fits"},
                 {longName, "name too long"},
                 {level + L"\\" + level + L"\\" + std::wstring(80, L'f'), "path too long"},
                 {level + L"\\short.txt", "fits"}};
    Build(At(L"src"), tree);
    ASSERT_TRUE(Exists(At(L"src\\" + longName)));
    EXPECT_EQ(RunTool({L"spack", kTag, At(L"src"), At(L"l.set")}).code, 1);
    ASSERT_EQ(RunTool({L"unpack", kTag, At(L"l.set"), At(L"out")}).code, 0);
    Tree got = Snapshot(At(L"out"));
    // The folders above the over-long path are still packed; only the files whose fields overflow
    // are missing.
    EXPECT_EQ(got, (Tree{{L"ok.txt", "ok"},
                         {std::wstring(127, L'k'), "longest name that fits"},
                         {level, "<dir>"},
                         {level + L"\\" + level, "<dir>"},
                         {level + L"\\short.txt", "fits"}}))
        << Describe(got);
}

TEST_F(TreeRoundTrip, UnpackReplacesTheWholeDestinationTree)
{
    Build(At(L"src"), {{L"new.txt", "new"}});
    Build(At(L"dst"), {{L"old.txt", "old"}, {L"old\\deep.txt", "deep"}});
    ASSERT_EQ(RunTool({L"spack", kTag, At(L"src"), At(L"r.set")}).code, 0);
    ASSERT_EQ(RunTool({L"unpack", kTag, At(L"r.set"), At(L"dst")}).code, 0);
    // old.txt and the old folder with its file are gone, so the destination holds only what was
    // packed.
    EXPECT_EQ(Snapshot(At(L"dst")), (Tree{{L"new.txt", "new"}}));
    // No set-aside copy of the old destination remains beside it.
    EXPECT_EQ(Names(m_root), (std::vector<std::wstring>{L"dst", L"r.set", L"src"}));
}

TEST_F(TreeRoundTrip, TwoRunsAtOnceKeepTheirWorkingFilesApart)
{
    // 3 MiB each from seeds 1 and 2, so swapped working files would show in the comparison.
    Build(At(L"one"), {{L"1.txt", Pseudorandom(3u << 20, 1)}});
    Build(At(L"two"), {{L"2.txt", Pseudorandom(3u << 20, 2)}});
    DWORD pid1 = 0, pid2 = 0;
    // Both packs start before either is waited for, so they run at the same time; the unpacks do
    // the same.
    HANDLE p1 = StartTool({L"spack", kTag, At(L"one"), At(L"1.set")}, &pid1);
    HANDLE p2 = StartTool({L"spack", kTag, At(L"two"), At(L"2.set")}, &pid2);
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(WaitTool(p1), 0);
    EXPECT_EQ(WaitTool(p2), 0);
    p1 = StartTool({L"unpack", kTag, At(L"1.set"), At(L"o1")}, &pid1);
    p2 = StartTool({L"unpack", kTag, At(L"2.set"), At(L"o2")}, &pid2);
    EXPECT_EQ(WaitTool(p1), 0);
    EXPECT_EQ(WaitTool(p2), 0);
    EXPECT_EQ(Snapshot(At(L"o1")), Snapshot(At(L"one")));
    EXPECT_EQ(Snapshot(At(L"o2")), Snapshot(At(L"two")));
    EXPECT_FALSE(WorkLeftBy(pid1));
    EXPECT_FALSE(WorkLeftBy(pid2));
}

// Settings files written by the format script (normal ones from another writer, and one per kind
// of damage or attack): each must give its exit code, and a failure must leave the destination,
// a sentinel beside it and every other place exactly as they were.
// The cases are shared out over a few test processes so that each stays short.
constexpr int kShards = 4;
// Each parameter 0 to kShards - 1 takes the cases of cases.txt whose index leaves that remainder
// when divided by kShards.
class SettingsFiles : public CrateforgeTest, public ::testing::WithParamInterface<int>
{};

// One line of cases.txt (name, destination kind, expected code), plus the case folder, its
// snapshot before the run and the running process.
struct SettingsCase {
    std::string name;
    // "file" makes the destination a file; any other word makes it a folder holding two files.
    std::string onto;
    int expected;
    std::wstring place;
    cftest::Tree before;
    HANDLE process = nullptr;
    DWORD pid = 0;
};

// Unpacks run a few at a time: each spends most of its life waiting for its dialog to close.
constexpr size_t kParallelRuns = 6;

TEST_P(SettingsFiles, FromTheFormatScriptGiveTheirCodesAndFailuresChangeNothing)
{
    // Each case is read as whitespace-separated name, kind and code; reading stops at the first
    // entry that does not parse.
    std::string listing = ReadBytes(FixtureFolder() + L"\\cases.txt");
    ASSERT_NE(listing, "<unreadable>") << "the format script's settings files are missing";
    std::istringstream list(listing);
    std::vector<SettingsCase> cases;
    SettingsCase c;
    int index = 0;
    while (list >> c.name >> c.onto >> c.expected) {
        if (index++ % kShards == GetParam()) cases.push_back(c);
    }
    // index counts cases over all shards, so 40 or fewer parsed entries means a short or damaged
    // listing.
    ASSERT_GT(index, 40);

    for (auto& k : cases) {
        // Each char is widened on its own, so case names are read as single-byte characters.
        k.place = At(std::wstring(k.name.begin(), k.name.end()));
        MakeFolder(k.place);
        WriteBytes(k.place + L"\\beside.txt", "sentinel beside");
        if (k.onto == "file")
            WriteBytes(k.place + L"\\dst", "destination file");
        else
            Build(k.place + L"\\dst", {{L"keep.txt", "sentinel inside"}, {L"sub\\k.txt", "k"}});
        // Taken after the sentinel and destination exist; a failing case must leave exactly this.
        k.before = Snapshot(k.place);
    }
    // In batches of kParallelRuns, every run starts and all are waited for before the next batch,
    // so at most six run together.
    for (size_t first = 0; first < cases.size(); first += kParallelRuns) {
        size_t end = std::min(cases.size(), first + kParallelRuns);
        for (size_t i = first; i < end; ++i) {
            auto& k = cases[i];
            std::wstring wname(k.name.begin(), k.name.end());
            // Each case's settings file is <name>.set in the fixture folder, unpacked onto dst in
            // the case's own folder.
            k.process =
                StartTool({L"unpack", kTag, FixtureFolder() + L"\\" + wname + L".set", k.place + L"\\dst"}, &k.pid);
        }
        for (size_t i = first; i < end; ++i) {
            auto& k = cases[i];
            SCOPED_TRACE(k.name);
            ASSERT_TRUE(k.process);
            // A run past the time limit is terminated and reports 0x7FFFFFFF, which fails this
            // comparison.
            EXPECT_EQ(WaitTool(k.process), k.expected);
            EXPECT_FALSE(WorkLeftBy(k.pid));
        }
    }
    // What every succeeding folder case except empty_tree must unpack to.
    const Tree normalTree = {{L"top.txt", "top level\r\n"},
                             {L"\u30bd", "<dir>"},
                             {L"\u30bd\\\u8868.txt", "\xe8\xa1\xa8\xe3\x82\xbd"},
                             {L"\u30bd\\inner", "<dir>"},
                             {L"\u30bd\\inner\\zero.bin", ""},
                             {L"after", "<dir>"},
                             {L"after\\empty", "<dir>"}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        Tree after = Snapshot(k.place);
        if (k.expected != 0) {
            EXPECT_TRUE(after == k.before) << Describe(after);
            continue;
        }
        // A success may leave only the sentinel and the destination in the case folder.
        EXPECT_EQ(Names(k.place), (std::vector<std::wstring>{L"beside.txt", L"dst"}));
        EXPECT_EQ(ReadBytes(k.place + L"\\beside.txt"), "sentinel beside");
        Tree got = Snapshot(k.place + L"\\dst");
        // A settings file unpacked onto a file must give the content "alone".
        if (k.onto == "file")
            EXPECT_EQ(ReadBytes(k.place + L"\\dst"), "alone");
        else if (k.name == "empty_tree")
            EXPECT_TRUE(got.empty()) << Describe(got);
        else
            EXPECT_TRUE(got == normalTree) << Describe(got);
    }
    // Where hostile paths would have led: the drive root and the folder of all cases.
    EXPECT_FALSE(Exists(L"C:\\fxevil.txt"));
    EXPECT_FALSE(Exists(At(L"fxevil.txt")));
    EXPECT_FALSE(Exists(WorkFolder::DefaultRoot() + L"\\fxevil.txt"));
}

// Range(0, kShards) gives the parameters 0, 1, 2 and 3, one instance each.
INSTANTIATE_TEST_SUITE_P(Shares, SettingsFiles, ::testing::Range(0, kShards));
