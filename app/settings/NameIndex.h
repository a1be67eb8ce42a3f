// NameIndex: an open-addressing table from the hash of a name to the first item carrying it.
// The caller owns the names; the table keeps only hashes and item numbers and asks the caller,
// through an equality callback, whether an item's name is the one looked for.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct NameIndex {
    struct Slot {
        uint32_t hash;
        int32_t item;  // -1: empty
    };
    std::vector<Slot> slots;
    size_t used = 0;

    // The item whose name eq(item) accepts among those with this hash, or -1.
    template <class Eq> int Find(uint32_t hash, Eq eq) const
    {
        if (slots.empty()) return -1;
        const size_t mask = slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (slot.item < 0) return -1;
            if (slot.hash == hash && eq(slot.item)) return slot.item;
        }
    }

    // Adds an item whose name is known to be new.
    void InsertNew(uint32_t hash, int item)
    {
        if ((used + 1) * 2 > slots.size()) {
            const size_t cap = slots.empty() ? 16 : slots.size() * 2;
            std::vector<Slot> fresh(cap);
            for (Slot& s : fresh) s.item = -1;
            for (const Slot& s : slots) {
                if (s.item < 0) continue;
                size_t i = s.hash & (cap - 1);
                while (fresh[i].item >= 0) i = (i + 1) & (cap - 1);
                fresh[i] = s;
            }
            slots.swap(fresh);
        }
        const size_t mask = slots.size() - 1;
        size_t i = hash & mask;
        while (slots[i].item >= 0) i = (i + 1) & mask;
        slots[i].hash = hash;
        slots[i].item = item;
        used++;
    }

    // Adds item unless an earlier item has the same name: the first one wins.
    template <class Eq> void Insert(uint32_t hash, int item, Eq eq)
    {
        if (Find(hash, eq) >= 0) return;
        InsertNew(hash, item);
    }

    void Clear()
    {
        slots.clear();
        used = 0;
    }
};
