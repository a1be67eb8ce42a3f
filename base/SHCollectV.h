// SHCollectV<K, T>: a collection of objects reachable both by key (through a HashV) and in the
// order they were added (through an array). It holds pointers and owns nothing.
#pragma once
#include "base/HashV.h"

template <class K, class T> class SHCollectV
{
public:
    // room: the expected number of entries; the table never refuses more.
    explicit SHCollectV(int room = 8)
        : m_index(room > 0 ? room * 2 : 2), m_items(nullptr), m_count(0), m_capacity(room > 0 ? room : 1)
    {
        m_items = new Slot[m_capacity];
    }
    ~SHCollectV() { delete[] m_items; }
    SHCollectV(const SHCollectV&) = delete;
    SHCollectV& operator=(const SHCollectV&) = delete;

    int GetCount() const { return m_count; }
    T* GetAt(int i) const { return i >= 0 && i < m_count ? m_items[i].object : nullptr; }
    const K& GetKeyAt(int i) const { return m_items[i].key; }

    // Adds or replaces the object of key.
    void Add(const K& key, T* object)
    {
        if (int* at = m_index.Find(key)) {
            m_items[*at].object = object;
            return;
        }
        if (m_count == m_capacity) Grow();
        m_items[m_count].key = key;
        m_items[m_count].object = object;
        m_index.Set(key, m_count);
        ++m_count;
    }

    T* Find(const K& key) const
    {
        int* at = m_index.Find(key);
        return at ? m_items[*at].object : nullptr;
    }

    // 1 when key was there and is gone; the last entry moves into its place.
    int Remove(const K& key)
    {
        int* found = m_index.Find(key);
        if (!found) return 0;
        int at = *found;
        m_index.Remove(key);
        int last = m_count - 1;
        if (at != last) {
            m_items[at] = m_items[last];
            m_index.Set(m_items[at].key, at);
        }
        --m_count;
        return 1;
    }

    void Clear()
    {
        m_index.Clear();
        m_count = 0;
    }

private:
    struct Slot {
        K key;
        T* object;
    };
    void Grow()
    {
        int capacity = m_capacity * 2;
        Slot* items = new Slot[capacity];
        for (int i = 0; i < m_count; ++i) items[i] = m_items[i];
        delete[] m_items;
        m_items = items;
        m_capacity = capacity;
    }

    HashV<K, int> m_index;
    Slot* m_items;
    int m_count;
    int m_capacity;
};
