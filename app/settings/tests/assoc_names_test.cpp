// Extension and class-name checks that guard every registry path and backup file name.
#include <gtest/gtest.h>

#include "app/settings/AssocNames.h"

namespace {

// The checks depend on the system code page: see codepage/ext_guard_test.cpp, which runs under
// both code pages. Here only what holds in every code page.
TEST(AssocNames, TheClassNameWrapsTheExtension)
{
    EXPECT_STREQ("Fextor.txt.File", AssocClassName("txt"));
}

}  // namespace
