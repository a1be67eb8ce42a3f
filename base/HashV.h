// HashV<K, V>: open hash table from keys to values, with chains per bucket; keys are hashed by
// their bytes, so any plain key type (handles, integers, pointers) works.
#pragma once
#include <cstring>

template <class K, class V> class HashV
{
public:
    struct Entry {
        K key;
        V value;
        Entry* next;
    };

    // buckets: the table size, at least 1; the table does not grow, chains take the overflow.
    explicit HashV(int buckets = 64) : m_buckets(nullptr), m_size(buckets > 0 ? buckets : 1), m_count(0)
    {
        m_buckets = new Entry*[m_size]();
    }
    ~HashV()
    {
        Clear();
        delete[] m_buckets;
    }
    HashV(const HashV&) = delete;
    HashV& operator=(const HashV&) = delete;

    int GetCount() const { return m_count; }

    // Sets the value of key, adding the key when it is new; returns the stored value.
    V* Set(const K& key, const V& value)
    {
        if (V* found = Find(key)) {
            *found = value;
            return found;
        }
        Entry*& head = m_buckets[Bucket(key)];
        head = new Entry{key, value, head};
        ++m_count;
        return &head->value;
    }

    // The stored value of key, or null.
    V* Find(const K& key) const
    {
        for (Entry* e = m_buckets[Bucket(key)]; e; e = e->next) {
            if (Same(e->key, key)) return &e->value;
        }
        return nullptr;
    }

    // 1 when key was there and is gone, 0 when it was not there.
    int Remove(const K& key)
    {
        for (Entry** link = &m_buckets[Bucket(key)]; *link; link = &(*link)->next) {
            if (Same((*link)->key, key)) {
                Entry* gone = *link;
                *link = gone->next;
                delete gone;
                --m_count;
                return 1;
            }
        }
        return 0;
    }

    void Clear()
    {
        for (int i = 0; i < m_size; ++i) {
            Entry* e = m_buckets[i];
            while (e) {
                Entry* next = e->next;
                delete e;
                e = next;
            }
            m_buckets[i] = nullptr;
        }
        m_count = 0;
    }

private:
    static bool Same(const K& a, const K& b) { return std::memcmp(&a, &b, sizeof(K)) == 0; }
    int Bucket(const K& key) const
    {
        // FNV-1a over the key's bytes.
        unsigned h = 2166136261u;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&key);
        for (unsigned i = 0; i < sizeof(K); ++i) h = (h ^ p[i]) * 16777619u;
        return static_cast<int>(h % static_cast<unsigned>(m_size));
    }

    Entry** m_buckets;
    int m_size;
    int m_count;
};
