// Registry wrapper tests against the real (Wine) registry, each case in its own scratch keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <type_traits>

#include "winlib/CRegistory.h"

namespace {

// A scratch key under HKEY_CURRENT_USER\Software, unique per process and case, removed before and after.
class RegistoryTest : public ::testing::Test
{
protected:
    // The key name joins the process id with the test name, so concurrent runs and separate cases
    // never share keys. For example, pid 4242 and test ReadOnlyKeyRefusesWrites give
    // FextorRegTest4242_ReadOnlyKeyRefusesWrites. snprintf cuts the name at 95 characters.
    void SetUp() override
    {
        char name[96];
        std::snprintf(name, sizeof name, "FextorRegTest%lu_%s", GetCurrentProcessId(),
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The bare name without Software\. The *Apply functions and the walkers take it and
        // address HKEY_CURRENT_USER\Software\<first>\<second>, as the Exists checks below show.
        first = name;
        path = std::string("Software\\") + name;
        // Clears leftovers from an aborted earlier run before the key is created afresh.
        Wipe();
        // raw stays open for the whole case, for tests that write values directly, bypassing the
        // wrapper.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &raw, nullptr));
    }
    void TearDown() override
    {
        // raw is closed before the tree is deleted. A missing key makes Wipe's delete fail
        // silently.
        if (raw) RegCloseKey(raw);
        Wipe();
    }
    void Wipe() { RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str()); }

    // sub is appended to the scratch path, so it starts with a backslash, as in "\\tree".
    bool Exists(const std::string& sub) const
    {
        HKEY k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, (path + sub).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
        RegCloseKey(k);
        return true;
    }
    // RegCreateKeyExA creates every missing level of the path. The optional value becomes the
    // default value, with its length counting the terminator. A failing ASSERT here leaves only
    // this helper, not the test.
    void MakeKey(const std::string& sub, const char* value = nullptr)
    {
        HKEY k;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, (path + sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &k, nullptr));
        if (value) RegSetValueExA(k, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1));
        RegCloseKey(k);
    }
    // Opens the scratch key through the wrapper.
    void OpenScratch(CRegistory& key, int readOnly = 0)
    {
        // Wraps the predefined root. Open returns 0 on success, and readOnly 1 requests read
        // access only.
        CRegistory user(HKEY_CURRENT_USER);
        ASSERT_EQ(0, key.Open(user, CString(path.c_str()), readOnly));
    }

    std::string first;
    std::string path;
    HKEY raw = nullptr;
};

// A raw key passed where a CRegistory const& is wanted must not compile: it would become a
// temporary that takes the key over and closes it under the caller.
TEST(Registory, ARawKeyIsNeverTurnedIntoAnOwnerUnasked)
{
    // Checked at compile time: HKEY must never convert implicitly to CRegistory.
    static_assert(!std::is_convertible<HKEY, CRegistory>::value, "CRegistory(HKEY) must be explicit");
    HKEY raw = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &raw));
    {
        CRegistory root(HKEY_CURRENT_USER);
        CRegistory sub;
        // the caller's key is only borrowed through an explicit, non-owning root-level open
        EXPECT_EQ(0, sub.Open(root, "Software", 1));
    }
    // raw must still answer a query after root and sub are destroyed, showing that neither wrapper
    // closed a key it did not open.
    DWORD subKeys = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyA(raw, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr));
    RegCloseKey(raw);
}

TEST_F(RegistoryTest, DelKeyRemovesANestedTreeAndRefusesAMissingKey)
{
    // Four levels deep plus side branches, so DelKey must remove a whole tree while the sibling
    // "keep" survives. Deleting an absent key, a second time or never made, answers -1.
    MakeKey("\\tree\\a\\b\\c\\d", "deep");
    MakeKey("\\tree\\a\\b2");
    MakeKey("\\tree\\x");
    MakeKey("\\keep", "stays");

    CRegistory scratch;
    OpenScratch(scratch);
    EXPECT_EQ(0, scratch.DelKey("tree"));
    EXPECT_FALSE(Exists("\\tree"));
    EXPECT_TRUE(Exists("\\keep"));

    EXPECT_EQ(-1, scratch.DelKey("tree"));
    EXPECT_EQ(-1, scratch.DelKey("missing"));
    EXPECT_TRUE(Exists("\\keep"));
}

TEST_F(RegistoryTest, RootHandlesSurviveTheirWrapperAndOpenedKeysAreClosed)
{
    {
        // Destroying a wrapper of HKEY_CURRENT_USER must leave the root usable; the open below
        // proves it still works.
        CRegistory root(HKEY_CURRENT_USER);
    }
    HKEY probe;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &probe));
    RegCloseKey(probe);

    HKEY held;
    {
        CRegistory key;
        OpenScratch(key);
        // Copies the handle out through the conversion to HKEY. Once the wrapper's scope ends, the
        // same handle must fail, so the wrapper closed what it opened.
        held = key;
        DWORD count = 0;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyA(held, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr));
    }
    DWORD count = 0;
    EXPECT_NE(ERROR_SUCCESS, RegQueryInfoKeyA(held, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr));
}

TEST_F(RegistoryTest, FailedOpenLeavesTheObjectEmptyAndOpeningBelowItselfWorks)
{
    MakeKey("\\child", "inner");
    CRegistory key;
    OpenScratch(key);
    // key is both the parent and the target: after this call it refers to "child", whose default
    // value is "inner".
    ASSERT_EQ(0, key.Open(key, "child", 1));
    CString text;
    EXPECT_EQ(0, key.GetStr("", text));
    EXPECT_STREQ("inner", text);

    // "nothing-here" is looked up under child. The failure leaves the handle null, so later reads
    // answer -1.
    EXPECT_EQ(-1, key.Open(key, "nothing-here", 1));
    EXPECT_EQ(nullptr, static_cast<HKEY>(key));
    EXPECT_EQ(-1, key.GetStr("", text));
}

TEST_F(RegistoryTest, ReadOnlyKeyRefusesWrites)
{
    CRegistory key;
    OpenScratch(key, 1);
    // A key opened with readOnly 1 answers -1 to both string and DWORD writes.
    EXPECT_EQ(-1, key.AddStr("v", "x"));
    EXPECT_EQ(-1, key.AddDWord("d", 1));
}

TEST_F(RegistoryTest, ValuesRoundTripAndTypeMismatchesFail)
{
    CRegistory key;
    OpenScratch(key);
    ASSERT_EQ(0, key.AddStr("", "default text"));
    // A multibyte string must come back byte for byte.
    ASSERT_EQ(0, key.AddStr("s", "漢字テキスト"));
    ASSERT_EQ(0, key.AddDWord("d", 0xDEADBEEF));
    const char bin[5] = {1, 0, 2, 0, 3};
    // The binary value holds zero bytes, so it cannot be treated as a string.
    ASSERT_EQ(0, key.AddBin("b", bin, 5));

    CString s;
    EXPECT_EQ(0, key.GetStr("", s));
    EXPECT_STREQ("default text", s);
    EXPECT_EQ(0, key.GetStr("s", s));
    EXPECT_STREQ("漢字テキスト", s);

    unsigned long d = 0;
    EXPECT_EQ(0, key.GetDWord("d", &d));
    EXPECT_EQ(0xDEADBEEFUL, d);
    // Reading a REG_SZ as a DWORD fails with -1, the same as a missing name.
    EXPECT_EQ(-1, key.GetDWord("s", &d));
    EXPECT_EQ(-1, key.GetDWord("missing", &d));

    EXPECT_EQ(5, key.GetBinSize("b"));
    EXPECT_EQ(-1, key.GetBinSize("d"));
    EXPECT_EQ(-1, key.GetBinSize("missing"));
    char out[8] = {};
    // A 4-byte buffer cannot hold the 5-byte value, so the read answers -1. An 8-byte buffer
    // succeeds and gets the five bytes.
    EXPECT_EQ(-1, key.GetBin("b", out, 4));
    EXPECT_EQ(0, key.GetBin("b", out, 8));
    EXPECT_EQ(0, memcmp(out, bin, 5));
    EXPECT_EQ(-1, key.GetBin("d", out, 8));

    EXPECT_EQ(0, key.Del("s"));
    EXPECT_EQ(-1, key.GetStr("s", s));
    // Deleting the already deleted value answers -1.
    EXPECT_EQ(-1, key.Del("s"));
}

TEST_F(RegistoryTest, StringStoredWithoutTerminatorIsReadWhole)
{
    const char data[] = {'a', 'b', 'c'};
    // Three bytes of REG_SZ with no terminating zero, written through raw. GetStr must still
    // return all of "abc".
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(raw, "raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(data), 3));
    CRegistory key;
    OpenScratch(key);
    CString s;
    EXPECT_EQ(0, key.GetStr("raw", s));
    EXPECT_STREQ("abc", s);
}

TEST_F(RegistoryTest, EveryValueOperationFailsWithoutAKey)
{
    // A default-constructed wrapper: every value or key operation answers -1, while Close on
    // nothing answers 0.
    CRegistory key;
    CString s;
    unsigned long d;
    char buf[4];
    EXPECT_EQ(-1, key.AddStr("", "x"));
    EXPECT_EQ(-1, key.AddDWord("", 1));
    EXPECT_EQ(-1, key.AddBin("", buf, 4));
    EXPECT_EQ(-1, key.GetStr("", s));
    EXPECT_EQ(-1, key.GetDWord("", &d));
    EXPECT_EQ(-1, key.GetBin("", buf, 4));
    EXPECT_EQ(-1, key.GetBinSize(""));
    EXPECT_EQ(-1, key.Del(""));
    EXPECT_EQ(-1, key.DelKey("x"));
    EXPECT_EQ(-1, key.Create(key, "x"));
    EXPECT_EQ(0, key.Close());
}

TEST_F(RegistoryTest, ApplyKeysAreCreatedOpenedAndDeleted)
{
    CRegistory made;
    // Creates Software\<first>\Second with default value "applied". OpenApply finds it, and a
    // missing "Other" gives -1.
    ASSERT_EQ(0, made.CreateApply(first.c_str(), "Second", "applied"));
    made.Close();
    CRegistory opened;
    ASSERT_EQ(0, opened.OpenApply(first.c_str(), "Second"));
    CString s;
    EXPECT_EQ(0, opened.GetStr("", s));
    EXPECT_STREQ("applied", s);
    opened.Close();
    EXPECT_EQ(-1, opened.OpenApply(first.c_str(), "Other"));

    MakeKey("\\Second\\deeper");
    // Removes Second together with its subkey "deeper". A second call answers -1.
    EXPECT_EQ(0, CRegistoryDelApply(first.c_str(), "Second"));
    EXPECT_FALSE(Exists("\\Second"));
    EXPECT_EQ(-1, CRegistoryDelApply(first.c_str(), "Second"));
}

TEST_F(RegistoryTest, WalkersFollowTheirKeyStack)
{
    MakeKey("\\Second", "second");
    MakeKey("\\Second\\a", "in a");
    MakeKey("\\Second\\a\\b", "in b");

    CRegRead reader;
    ASSERT_EQ(0, reader.Open(first.c_str(), "Second"));
    // Each OpenSub goes one level deeper: Second, a, b. A failed OpenSub keeps b current, so the
    // next read gives "in b".
    ASSERT_EQ(0, reader.OpenSub("a"));
    ASSERT_EQ(0, reader.OpenSub("b"));
    EXPECT_EQ(-1, reader.OpenSub("missing"));
    CString s;
    ASSERT_EQ(0, reader.GetStr("", s));
    EXPECT_STREQ("in b", s);
    // Back returns to the previous level, a.
    reader.Back();
    ASSERT_EQ(0, reader.GetStr("", s));
    EXPECT_STREQ("in a", s);

    // Open resets the stack to exactly one key.
    ASSERT_EQ(0, reader.Open(first.c_str(), "Second"));
    ASSERT_EQ(0, reader.GetStr("", s));
    EXPECT_STREQ("second", s);
    // Back from the only key leaves nothing open, so reads answer -1. A further Back and a
    // repeated AllClose on the empty stack must do no harm.
    reader.Back();
    EXPECT_EQ(-1, reader.GetStr("", s));
    reader.Back();
    reader.AllClose();
    reader.AllClose();
    // A failed Open leaves no key open.
    EXPECT_EQ(-1, reader.Open(first.c_str(), "NoSuchKey"));
    EXPECT_EQ(-1, reader.GetStr("", s));

    CRegWrite writer;
    // Creates Written with default value "top". CreateSub moves into child, so the two values land
    // there, and Back returns to Written before child is deleted.
    ASSERT_EQ(0, writer.Create(first.c_str(), "Written", "top"));
    ASSERT_EQ(0, writer.CreateSub("child"));
    ASSERT_EQ(0, writer.AddStr("name", "value"));
    ASSERT_EQ(0, writer.AddDWord("n", 7));
    writer.Back();
    EXPECT_EQ(0, writer.DelKey("child"));
    EXPECT_FALSE(Exists("\\Written\\child"));
    EXPECT_TRUE(Exists("\\Written"));
    writer.AllClose();
    // After AllClose, writes answer -1.
    EXPECT_EQ(-1, writer.AddStr("name", "value"));
}

// The file-type helpers work in HKEY_CLASSES_ROOT, so their extension names are kept rare.
class FileTypeTest : public ::testing::Test
{
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean()
    {
        // Both calls run for each name through the comma operator. Missing keys are ignored, so
        // Clean works before and after a case alike.
        for (const char* k : {".zqx", "zqxfile", ".zqxw", "zqxwfile", ".zqy", "zqyfile"})
            RegDeleteTreeA(HKEY_CLASSES_ROOT, k), RegDeleteKeyA(HKEY_CLASSES_ROOT, k);
    }
    static std::string Value(const char* key)
    {
        HKEY k;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
        char buf[512] = {};
        // One byte is kept back, so data stored without a terminator still ends in the zeroed
        // buffer's final byte. "<no key>" and "<no value>" tell the two failures apart.
        DWORD size = sizeof buf - 1, type = 0;
        LONG r = RegQueryValueExA(k, "", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(k);
        return r == ERROR_SUCCESS ? std::string(buf) : "<no value>";
    }
    static void Put(const char* key, const char* value)
    {
        HKEY k;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
        RegSetValueExA(k, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1));
        RegCloseKey(k);
    }
};

TEST_F(FileTypeTest, CreateWritesTheMinimalTypeAndDeleteRemovesIt)
{
    // Creates .zqx pointing to "zqxfile", whose default value is the description. The icon is the
    // exe with index 0, and the open command is the quoted exe followed by a quoted %1.
    ASSERT_EQ(0, CRegistoryCreateFileType("zqx", "C:\\x\\a.exe", "ABC file"));
    EXPECT_EQ("zqxfile", Value(".zqx"));
    EXPECT_EQ("ABC file", Value("zqxfile"));
    EXPECT_EQ("C:\\x\\a.exe,0", Value("zqxfile\\DefaultIcon"));
    EXPECT_EQ("\"C:\\x\\a.exe\" \"%1\"", Value("zqxfile\\Shell\\open\\command"));
    HKEY k;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CLASSES_ROOT, "zqxfile", 0, KEY_READ, &k));
    // Preset to "junk" so the test can see that an empty REG_SZ "AlwaysShowExt" was actually
    // written.
    char buf[8] = "junk";
    DWORD size = sizeof buf, type = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(k, "AlwaysShowExt", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_STREQ("", buf);
    RegCloseKey(k);

    // The optional fourth argument becomes the icon index: ",3".
    ASSERT_EQ(0, CRegistoryCreateFileType("zqy", "C:\\x\\a.exe", "ABC file", 3));
    EXPECT_EQ("C:\\x\\a.exe,3", Value("zqyfile\\DefaultIcon"));

    EXPECT_EQ(0, CRegistoryDelFileType("zqx"));
    EXPECT_EQ("<no key>", Value(".zqx"));
    EXPECT_EQ("<no key>", Value("zqxfile"));
    // Once the type is gone, deleting it again answers -1.
    EXPECT_EQ(-1, CRegistoryDelFileType("zqx"));
}

TEST_F(FileTypeTest, DeleteRefusesExtensionsLongerThanThreeCharacters)
{
    Put(".zqxw", "zqxwfile");
    Put("zqxwfile", "four");
    // Four characters are refused with -1, and both keys keep their values.
    EXPECT_EQ(-1, CRegistoryDelFileType("zqxw"));
    EXPECT_EQ("zqxwfile", Value(".zqxw"));
    EXPECT_EQ("four", Value("zqxwfile"));
}

TEST_F(FileTypeTest, ExtInfoSplitsCommandsAndIcons)
{
    // Lets the second case show that %FXREGTESTDIR% is expanded inside the command.
    SetEnvironmentVariableA("FXREGTESTDIR", "C:\\Expanded");
    struct Case {
        const char* command;
        const char* icon;
        const char* exePath;
        const char* iconPath;
    } cases[] = {
        {"C:\\Program Files\\App\\app.exe %1", "\"C:\\Icons\\a b.dll\",3", "C:\\Program Files\\App\\app.exe",
         "C:\\Icons\\a b.dll"},
        {"\"%FXREGTESTDIR%\\sys\\v.exe\" \"%1\"", "  C:\\i.ico", "C:\\Expanded\\sys\\v.exe", "C:\\i.ico"},
        {"  \"C:\\Odd Place\\x.exe\" -n", nullptr, "C:\\Odd Place\\x.exe", "C:\\Odd Place\\x.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Clean();
        Put(".zqx", "zqxfile");
        Put("zqxfile", "Described");
        Put("zqxfile\\shell\\open\\command", c.command);
        if (c.icon) Put("zqxfile\\DefaultIcon", c.icon);
        // Preset so a written output is visible. In the first case the unquoted exe path with a
        // space is cut after ".exe" and the icon loses its quotes and ",3". In the second, leading
        // spaces are dropped. In the third, with no DefaultIcon, the icon path falls back to the
        // exe.
        CString exe = "untouched", iconPath = "$ERROR$", desc;
        CGetExtInfo("zqx", &exe, &iconPath, nullptr, &desc);
        EXPECT_STREQ(c.exePath, exe);
        EXPECT_STREQ(c.iconPath, iconPath);
        EXPECT_STREQ("Described", desc);
    }
}

TEST_F(FileTypeTest, ExtInfoHandsOutOnlyRealIcons)
{
    char system[MAX_PATH];
    ASSERT_NE(0u, GetSystemDirectoryA(system, sizeof system));
    const std::string shell32 = std::string(system) + "\\shell32.dll";
    char windows[MAX_PATH];
    ASSERT_NE(0u, GetWindowsDirectoryA(windows, sizeof windows));
    struct Case {
        std::string iconSource;
        bool icon;  // an icon must come back; otherwise none or a real one
    } cases[] = {
        {shell32 + ",0", true},
        // -1 asks the plain icon call for a count of icons, not for an icon.
        {shell32 + ",-1", false},
        // A file without icons makes the plain icon call answer 1.
        {std::string(windows) + "\\win.ini,0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconSource);
        Clean();
        Put(".zqx", "zqxfile");
        Put("zqxfile\\DefaultIcon", c.iconSource.c_str());
        HICON h = nullptr;
        CGetExtInfo("zqx", nullptr, nullptr, &h, nullptr);
        if (c.icon) {
            EXPECT_NE(nullptr, h);
        }
        // Any icon handed back must be real. GetIconInfo gives the caller two bitmaps to delete
        // before the icon is destroyed.
        if (h) {
            ICONINFO info = {};
            EXPECT_TRUE(GetIconInfo(h, &info));
            if (info.hbmMask) DeleteObject(info.hbmMask);
            if (info.hbmColor) DeleteObject(info.hbmColor);
            DestroyIcon(h);
        }
    }
}

TEST_F(FileTypeTest, ExtInfoLeavesOutputsAloneForMissingKeysAndMarksUnreadableValues)
{
    CString exe = "keep", icon = "keep", desc = "keep";
    HICON h = reinterpret_cast<HICON>(1);
    // With no keys at all, every string output keeps "keep".
    CGetExtInfo("zqx", &exe, &icon, &h, &desc);
    EXPECT_STREQ("keep", exe);
    EXPECT_STREQ("keep", icon);
    EXPECT_STREQ("keep", desc);

    Put(".zqx", "zqxfile");
    HKEY k;
    // Keys with no default value at all: the strings come back as "$ERROR$" and the icon handle as
    // null. zqxfile also has no default value, since it exists only as a parent.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, "zqxfile\\DefaultIcon", 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &k, nullptr));
    RegCloseKey(k);
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, "zqxfile\\shell\\open\\command", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &k, nullptr));
    RegCloseKey(k);
    CGetExtInfo("zqx", &exe, &icon, &h, &desc);
    EXPECT_STREQ("$ERROR$", exe);
    EXPECT_STREQ("$ERROR$", icon);
    EXPECT_EQ(nullptr, h);
    EXPECT_STREQ("$ERROR$", desc);
}

}  // namespace
