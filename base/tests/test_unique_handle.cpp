// The one handle owner: closes once, hands over on move and Release, and counts what it holds.
#include <gtest/gtest.h>

#include <utility>

#include "base/UniqueHandle.h"

namespace {

// Tests compare against a count taken at their start, because other owners may already hold keys.
long LiveKeys()
{
    return OwnerLiveCount(OwnedKind::Key);
}

HKEY OpenSoftware()
{
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key);
    return key;
}

// RegQueryInfoKeyA succeeds only on an open key, which shows whether the owner really closed it.
bool IsOpenKey(HKEY key)
{
    return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS;
}

TEST(UniqueHandle, ClosesOnceAndCountsWhatItHolds)
{
    const long before = LiveKeys();
    HKEY raw = OpenSoftware();
    ASSERT_NE(nullptr, raw);
    {
        UniqueHkey a(raw);
        EXPECT_EQ(before + 1, LiveKeys());
        UniqueHkey b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(raw, b.Get());
        EXPECT_EQ(before + 1, LiveKeys());
        // Resetting to the handle already held must not close it.
        b.Reset(b.Get());  // the same handle again is no change
        EXPECT_TRUE(IsOpenKey(raw));
    }
    // Only b closes the key; a, emptied by the move, closes nothing, so the count returns to its
    // start value.
    EXPECT_EQ(before, LiveKeys());
    EXPECT_FALSE(IsOpenKey(raw));

    UniqueHkey kept(OpenSoftware());
    // Release hands the key out unclosed and stops counting it, so the caller closes it.
    HKEY released = kept.Release();
    EXPECT_FALSE(kept);
    EXPECT_EQ(before, LiveKeys());
    EXPECT_TRUE(IsOpenKey(released));
    RegCloseKey(released);
}

TEST(UniqueHandle, FileHandlesUseTheirOwnInvalidValue)
{
    // A failed CreateFileA gives INVALID_HANDLE_VALUE, which UniqueHfile treats as empty rather
    // than null.
    UniqueHfile none(CreateFileA("Z:\\no\\such\\folder\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(none);
    EXPECT_EQ(INVALID_HANDLE_VALUE, none.Get());
    UniqueFindHandle find;
    EXPECT_FALSE(find.IsValid());
}

}  // namespace
