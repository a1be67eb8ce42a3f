#include <gtest/gtest.h>
#include <cstring>
#include "base/SWalloc.h"

TEST(SWalloc, BlockIsUsableAndReleasable)
{
    char* p = static_cast<char*>(SWalloc(64));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5A, 64);
    EXPECT_EQ(p[63], 0x5A);
    SWfree(p);
    SWfree(nullptr);  // like free, releasing nothing is allowed
}
