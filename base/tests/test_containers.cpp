// Vector, List and Stack: growth, indexing, removal and copying.
#include <gtest/gtest.h>
#include <string>
#include "base/CString.h"
#include "base/List.h"
#include "base/Stack.h"
#include "base/Vector.h"

namespace {

// Counts live instances so the tests see every element destroyed exactly once.
struct Tracked {
    // Constructions (copies included) minus destructions over all instances; each test asserts it
    // is 0 before starting.
    static int live;
    int value;
    Tracked() : value(-1) { ++live; }
    Tracked(const Tracked& o) : value(o.value) { ++live; }
    explicit Tracked(int v) : value(v) { ++live; }
    ~Tracked() { --live; }
};
int Tracked::live = 0;

}  // namespace

// Default capacity is 64. The 65th Add doubles it to 128 and the 129th to 256.
TEST(VectorTest, GrowsFrom64ByDoubling)
{
    Vector<int> v;
    EXPECT_EQ(64, v.GetCapacity());
    for (int i = 0; i < 64; ++i) v.Add(i);
    EXPECT_EQ(64, v.GetCapacity());
    v.Add(64);
    EXPECT_EQ(128, v.GetCapacity());
    for (int i = 65; i < 129; ++i) v.Add(i);
    EXPECT_EQ(256, v.GetCapacity());
    EXPECT_EQ(129, v.GetCount());
    for (int i = 0; i < 129; ++i) ASSERT_EQ(i, v[i]);
}

TEST(VectorTest, ElementsKeepTheirAddressWhileGrowing)
{
    // A capacity of 2 with 21 elements forces several growths; Add returns a pointer to the stored
    // element, and that pointer must stay valid.
    Vector<CString> v(2);
    CString* first = v.Add("first");
    for (int i = 0; i < 20; ++i) v.Add(CNum(i));
    EXPECT_EQ(first, &v[0]);
    EXPECT_EQ("first", std::string(*first));
}

TEST(VectorTest, NegativeIndexAndEmptySlots)
{
    Vector<CString> v;
    v.Add("a");
    v.Add("b");
    // Negative indices count from the end. Get(-5) on two elements still returns the last one
    // rather than failing.
    EXPECT_EQ("b", std::string(v[-1]));
    EXPECT_EQ("b", std::string(v.Get(-5)));
    Vector<CString> empty;
    // On an empty vector, [-1] creates one default element, which is why the count becomes 1.
    EXPECT_EQ(0, empty[-1].GetLength());  // created on first access
    EXPECT_EQ(1, empty.GetCount());
    // a slot beyond the count is filled with a default element and extends the vector
    Vector<int> n(4);
    // Writing slot 9 of an empty vector with capacity 4 fills slots 0 to 8 with defaults (0 for
    // int), stores 7 and grows the capacity to at least 10.
    n[9] = 7;
    EXPECT_EQ(10, n.GetCount());
    EXPECT_EQ(0, n[5]);
    EXPECT_EQ(7, n[-1]);
    EXPECT_GE(n.GetCapacity(), 10);
}

TEST(VectorTest, RemoveShiftsAndClearResets)
{
    ASSERT_EQ(0, Tracked::live);
    {
        Vector<Tracked> v(2);
        for (int i = 0; i < 5; ++i) v.Add(Tracked(i));
        EXPECT_EQ(5, Tracked::live);
        // Remove destroys element 1 and shifts the rest down, leaving values 0, 2, 3, 4.
        v.Remove(1);
        EXPECT_EQ(4, v.GetCount());
        EXPECT_EQ(4, Tracked::live);
        EXPECT_EQ(0, v[0].value);
        EXPECT_EQ(2, v[1].value);
        EXPECT_EQ(4, v[3].value);
        // -1 removes the last element (4), leaving 0, 2, 3.
        v.Remove(-1);
        EXPECT_EQ(3, v.GetCount());
        EXPECT_EQ(3, v[-1].value);
        v.Remove(10);  // out of range: nothing
        EXPECT_EQ(3, v.GetCount());
        v.Clear();
        EXPECT_EQ(0, v.GetCount());
        // Clear destroys every element but keeps the capacity it had.
        EXPECT_EQ(2, v.GetCapacity());
        EXPECT_EQ(0, Tracked::live);
        // AddNew appends a default-constructed element and returns a pointer to it for filling in.
        v.AddNew()->value = 9;
        EXPECT_EQ(9, v[0].value);
    }
    EXPECT_EQ(0, Tracked::live);
}

TEST(VectorTest, CopiesAreDeep)
{
    Vector<CString> a;
    a.Add("x");
    // The copy owns its own elements: changing or extending b leaves a as it was.
    Vector<CString> b(a);
    b[0] = "changed";
    b.Add("y");
    EXPECT_EQ("x", std::string(a[0]));
    EXPECT_EQ(1, a.GetCount());
    // Assignment replaces a's contents with copies, so the two vectors share no element storage.
    a = b;
    EXPECT_EQ(2, a.GetCount());
    EXPECT_EQ("changed", std::string(a[0]));
    EXPECT_NE(&a[0], &b[0]);
}

TEST(ListTest, BothEndsCountAndRemoval)
{
    List<int> l;
    l.AddTail(2);
    l.AddTail(3);
    l.AddHead(1);
    ASSERT_EQ(3, l.GetCount());
    EXPECT_EQ(1, l.GetHead()->data);
    EXPECT_EQ(3, l.GetTail()->data);
    EXPECT_EQ(2, l[1]);
    // Unlike Vector, an index past the end of a List returns null and creates nothing.
    EXPECT_EQ(nullptr, l.GetNode(3));
    l.RemoveAt(1);
    EXPECT_EQ(2, l.GetCount());
    // After removing the middle node, the two remaining nodes link directly to each other in both
    // directions.
    EXPECT_EQ(l.GetTail(), l.GetHead()->next);
    EXPECT_EQ(l.GetHead(), l.GetTail()->prev);
    l.RemoveHead();
    EXPECT_EQ(3, l.GetHead()->data);
    EXPECT_EQ(l.GetHead(), l.GetTail());
    l.RemoveTail();
    EXPECT_EQ(0, l.GetCount());
    EXPECT_EQ(nullptr, l.GetHead());
    EXPECT_EQ(nullptr, l.GetTail());
}

TEST(ListTest, CopyAndClear)
{
    ASSERT_EQ(0, Tracked::live);
    {
        List<Tracked> a;
        a.AddTail(Tracked(1));
        a.AddTail(Tracked(2));
        // Copying a list copies each element, so four instances are live.
        List<Tracked> b(a);
        b.GetHead()->data.value = 10;
        EXPECT_EQ(1, a.GetHead()->data.value);
        EXPECT_EQ(4, Tracked::live);
        // Clear destroys only a's two elements; b's copies survive.
        a.Clear();
        EXPECT_EQ(2, Tracked::live);
        a = b;
        EXPECT_EQ(10, a[0].value);
    }
    EXPECT_EQ(0, Tracked::live);
}

TEST(StackTest, StartsWith8AndDoubles)
{
    Stack<int> s;
    // A stack starts with capacity 8, and the ninth Push doubles it to 16.
    EXPECT_EQ(8, s.GetCapacity());
    EXPECT_TRUE(s.IsEmpty());
    for (int i = 0; i < 9; ++i) s.Push(i);
    EXPECT_EQ(16, s.GetCapacity());
    EXPECT_EQ(8, s.Top());
    EXPECT_EQ(8, s.Pop());
    EXPECT_EQ(7, s.Top());
    EXPECT_EQ(8, s.GetCount());
    EXPECT_EQ(0, s[0]);
    // The copy holds its own elements, so clearing s leaves it with 8.
    Stack<int> copy(s);
    s.Clear();
    // Pop on an empty stack returns a default-constructed value (0 for int).
    EXPECT_EQ(0, s.Pop());  // empty stack: a default value, no underflow
    EXPECT_EQ(8, copy.GetCount());
    EXPECT_EQ(7, copy.Top());
}

TEST(StackTest, PushingItsOwnTopWhileFull)
{
    // the value pushed lives in the array that growing replaces
    Stack<CString> s;
    for (int i = 0; i < 8; ++i) s.Push(CString("a value long enough to live in its own heap block"));
    // Top() refers into the full array that this Push must replace. The ninth entry must still
    // hold the same text, which is long enough to have its own heap block.
    s.Push(s.Top());
    EXPECT_EQ(9, s.GetCount());
    EXPECT_STREQ("a value long enough to live in its own heap block", s.Top());
}
