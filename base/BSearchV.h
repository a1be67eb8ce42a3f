// BSearchV<K, V>: key/value pairs kept sorted by key in one array, found by binary search; for
// small tables that are read far more often than changed. Keys need operator<.
#pragma once

template <class K, class V> class BSearchV
{
public:
    struct Pair {
        K key;
        V value;
    };

    explicit BSearchV(int capacity = 8) : m_items(nullptr), m_count(0), m_capacity(capacity > 0 ? capacity : 1)
    {
        m_items = new Pair[m_capacity];
    }
    ~BSearchV() { delete[] m_items; }
    BSearchV(const BSearchV&) = delete;
    BSearchV& operator=(const BSearchV&) = delete;

    int GetCount() const { return m_count; }
    // Pair at position i in key order; i must be in range.
    const Pair& GetAt(int i) const { return m_items[i]; }

    // Position of key, or -1.
    int IndexOf(const K& key) const
    {
        int at = LowerBound(key);
        return at < m_count && !(key < m_items[at].key) ? at : -1;
    }

    V* Find(const K& key) const
    {
        int at = IndexOf(key);
        return at < 0 ? nullptr : &m_items[at].value;
    }

    // Sets the value of key, inserting it in order when new; returns the stored value.
    V* Set(const K& key, const V& value)
    {
        int at = LowerBound(key);
        if (at < m_count && !(key < m_items[at].key)) {
            m_items[at].value = value;
            return &m_items[at].value;
        }
        if (m_count == m_capacity) Grow();
        for (int i = m_count; i > at; --i) m_items[i] = m_items[i - 1];
        m_items[at].key = key;
        m_items[at].value = value;
        ++m_count;
        return &m_items[at].value;
    }

    // 1 when key was there and is gone, 0 otherwise.
    int Remove(const K& key)
    {
        int at = IndexOf(key);
        if (at < 0) return 0;
        for (int i = at; i + 1 < m_count; ++i) m_items[i] = m_items[i + 1];
        --m_count;
        return 1;
    }

    void Clear() { m_count = 0; }

private:
    int LowerBound(const K& key) const
    {
        int lo = 0, hi = m_count;
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (m_items[mid].key < key)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    void Grow()
    {
        int capacity = m_capacity * 2;
        Pair* items = new Pair[capacity];
        for (int i = 0; i < m_count; ++i) items[i] = m_items[i];
        delete[] m_items;
        m_items = items;
        m_capacity = capacity;
    }

    Pair* m_items;
    int m_count;
    int m_capacity;
};
