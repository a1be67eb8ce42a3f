// Keyed containers: hash table, sorted binary-search table, and the keyed collection built on both.
#include <gtest/gtest.h>
#include "base/BSearchV.h"
#include "base/HashV.h"
#include "base/SHCollectV.h"

namespace {

TEST(HashVTest, SetFindReplaceRemoveWithCollidingChains)
{
    // The constructor argument of 3 is small next to the 50 keys inserted below, so lookups,
    // replacement and removal are exercised with several keys sharing one chain.
    HashV<int, int> table(3);  // few buckets, so chains are long
    // Keys 0, 7, ..., 343 are all distinct, so the count is 50. Storing i as the value lets each
    // Find below show it returned its own entry and not a neighbour in the same chain.
    for (int i = 0; i < 50; ++i) table.Set(i * 7, i);
    EXPECT_EQ(50, table.GetCount());
    for (int i = 0; i < 50; ++i) {
        ASSERT_NE(nullptr, table.Find(i * 7));
        EXPECT_EQ(i, *table.Find(i * 7));
    }
    // Key 1 is not a multiple of 7, so it must miss even when the chain it would sit in holds
    // other keys.
    EXPECT_EQ(nullptr, table.Find(1));
    // 14 = 2 * 7 is already present, so Set replaces its value in place and the count stays at 50.
    table.Set(14, 99);
    EXPECT_EQ(50, table.GetCount());
    EXPECT_EQ(99, *table.Find(14));
    // Remove returns how many entries it took out: 1 the first time, then 0 once the key is gone.
    EXPECT_EQ(1, table.Remove(14));
    EXPECT_EQ(0, table.Remove(14));
    EXPECT_EQ(nullptr, table.Find(14));
    EXPECT_EQ(49, table.GetCount());
    // After Clear, key 0, which was stored by the loop above, no longer finds anything.
    table.Clear();
    EXPECT_EQ(0, table.GetCount());
    EXPECT_EQ(nullptr, table.Find(0));
}

TEST(BSearchVTest, KeepsKeyOrderAndGrows)
{
    // The constructor argument of 2 is less than the five keys set below, so the table must grow
    // while it keeps its order.
    BSearchV<int, const char*> table(2);
    const int keys[] = {30, 10, 20, 50, 40};
    const char* names[] = {"c", "a", "b", "e", "d"};
    // The keys arrive as 30, 10, 20, 50, 40, yet GetAt(i) must return them sorted as 10, 20, 30,
    // 40, 50.
    for (int i = 0; i < 5; ++i) table.Set(keys[i], names[i]);
    ASSERT_EQ(5, table.GetCount());
    for (int i = 0; i < 5; ++i) EXPECT_EQ((i + 1) * 10, table.GetAt(i).key);
    EXPECT_STREQ("d", *table.Find(40));
    // 35 lies between the stored keys 30 and 40, yet IndexOf still reports -1. The next two
    // lookups probe just below the smallest key and just above the largest.
    EXPECT_EQ(-1, table.IndexOf(35));
    EXPECT_EQ(nullptr, table.Find(5));
    EXPECT_EQ(nullptr, table.Find(60));
    table.Set(20, "B");
    EXPECT_EQ(5, table.GetCount());
    EXPECT_STREQ("B", *table.Find(20));
    // Removing the smallest key shifts the rest down, so index 0 then holds 20 and the count drops
    // to 4.
    EXPECT_EQ(1, table.Remove(10));
    EXPECT_EQ(0, table.Remove(10));
    EXPECT_EQ(20, table.GetAt(0).key);
    EXPECT_EQ(4, table.GetCount());
}

TEST(SHCollectVTest, KeyedAndOrderedAccessStayInStepAfterRemoval)
{
    int objects[20] = {};
    // Each key is the address of one array element and is stored together with that same address,
    // so a lookup proves which entry it reached.
    SHCollectV<void*, int> table(8);
    for (int i = 0; i < 20; ++i) table.Add(&objects[i], &objects[i]);
    EXPECT_EQ(20, table.GetCount());
    EXPECT_EQ(&objects[0], table.GetAt(0));
    // Index 20 equals the count, one past the last entry, and returns nullptr.
    EXPECT_EQ(nullptr, table.GetAt(20));
    // Removing from the middle moves the last entry; every key must still find its own object.
    EXPECT_EQ(1, table.Remove(&objects[3]));
    EXPECT_EQ(0, table.Remove(&objects[3]));
    EXPECT_EQ(19, table.GetCount());
    EXPECT_EQ(nullptr, table.Find(&objects[3]));
    for (int i = 0; i < 20; ++i) {
        if (i != 3) EXPECT_EQ(&objects[i], table.Find(&objects[i])) << i;
    }
    // For every slot still in use, the object at position i must be the one its own key finds, so
    // keyed and positional access agree after the removal reordered the entries.
    for (int i = 0; i < table.GetCount(); ++i) EXPECT_EQ(table.GetAt(i), table.Find(table.GetKeyAt(i)));
    // Key objects[5] already exists, so Add replaces its object with objects[6] and the count
    // stays at 19.
    table.Add(&objects[5], &objects[6]);
    EXPECT_EQ(&objects[6], table.Find(&objects[5]));
    EXPECT_EQ(19, table.GetCount());
    table.Clear();
    EXPECT_EQ(0, table.GetCount());
    EXPECT_EQ(nullptr, table.Find(&objects[0]));
}

}  // namespace
