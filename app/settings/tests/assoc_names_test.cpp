// Extension and class-name checks that guard every registry path and backup file name.
#include <gtest/gtest.h>

#include "app/settings/AssocNames.h"

namespace {

TEST(AssocNames, ExtensionTextsThatCouldLeaveTheirKeyOrFileAreUnsafe)
{
    struct Case {
        const char* ext;
        bool safe;
    } cases[] = {
        {"txt", true},       {"tar.gz", true},  {"ＴＸＴ", true}, {"表", true},  // 表 ends in byte 0x5C
        {"ソ", true},        {"", false},       {"..\\x", false}, {"a/b", false}, {"c:", false},
        {"*", false},        {"?", false},      {"\"", false},    {"<", false},   {">", false},
        {"|", false},        {"a\nb", false},   {"\x7f", false},  {"a b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.safe, AssocExtIsSafe(c.ext)) << c.ext;
    EXPECT_FALSE(AssocExtIsSafe(nullptr));
}

TEST(AssocNames, ProgramExtensionsAreRecognisedInAnyCase)
{
    for (const char* e : {"exe", "EXE", "Com", "bat", "CMD", "pif", "scr", "LnK"})
        EXPECT_TRUE(AssocExtRunsPrograms(e)) << e;
    for (const char* e : {"txt", "exe2", "ex", "lnkx", ""})
        EXPECT_FALSE(AssocExtRunsPrograms(e)) << e;
}

TEST(AssocNames, StructuralAndPathClassNamesAreNeverDeleted)
{
    for (const char* c : {"", "CLSID", "clsid", "*", "Folder", "SystemFileAssociations", ".txt", "txtfile\\shell",
                          "Applications"})
        EXPECT_FALSE(AssocClassIsDeletable(c)) << c;
    for (const char* c : {"txtfile", "Fextor.txt.File", "Word.Document.8"})
        EXPECT_TRUE(AssocClassIsDeletable(c)) << c;
    EXPECT_STREQ("Fextor.txt.File", AssocClassName("txt"));
}

} // namespace
