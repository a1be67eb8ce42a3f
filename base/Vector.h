// Vector<T>: growable array of pointers to heap elements, the foundation's list of strings and records.
#pragma once
#include <new>

// Elements live on the heap, one object each, so an element's address stays valid while the
// array grows. Copying a Vector copies every element (deep copy); no two vectors share one.
// Reading a slot at or beyond the count extends the vector to that slot; a slot that was never
// filled gets a default-constructed element on first access.
template <class T> class Vector
{
public:
    explicit Vector(int capacity = 64)
        : m_items(nullptr), m_count(0), m_capacity(capacity > 0 ? capacity : 1), m_initial(m_capacity)
    {
        m_items = NewSlots(m_capacity);
    }

    Vector(const Vector& other) : m_items(nullptr), m_count(0), m_capacity(other.m_capacity), m_initial(other.m_initial)
    {
        m_items = NewSlots(m_capacity);
        CopyFrom(other);
    }

    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            Vector tmp(other);
            Swap(tmp);
        }
        return *this;
    }

    ~Vector()
    {
        DestroyAll();
        delete[] m_items;
    }

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }

    // Negative index: the last element (the first one when the vector is empty).
    T& Get(int i)
    {
        if (i < 0) i = m_count > 0 ? m_count - 1 : 0;
        if (i >= m_capacity) Grow(i + 1);
        if (i >= m_count) m_count = i + 1;
        if (!m_items[i]) m_items[i] = new T();
        return *m_items[i];
    }
    T& operator[](int i) { return Get(i); }

    // Appends a heap copy of v; returns the stored element.
    T* Add(const T& v)
    {
        T* p = new T(v);
        Append(p);
        return p;
    }

    // Appends a default-constructed element; returns it.
    T* AddNew()
    {
        T* p = new T();
        Append(p);
        return p;
    }

    // Destroys element i and shifts the later ones down.
    void Remove(int i)
    {
        if (i < 0) i = m_count - 1;
        if (i < 0 || i >= m_count) return;
        delete m_items[i];
        for (int k = i; k + 1 < m_count; ++k) m_items[k] = m_items[k + 1];
        m_items[m_count - 1] = nullptr;
        --m_count;
    }

    // Destroys every element and returns to the initial capacity.
    void Clear()
    {
        DestroyAll();
        if (m_capacity != m_initial) {
            T** fresh = NewSlots(m_initial);
            delete[] m_items;
            m_items = fresh;
            m_capacity = m_initial;
        }
    }

private:
    static T** NewSlots(int n)
    {
        T** p = new T*[n];
        for (int k = 0; k < n; ++k) p[k] = nullptr;
        return p;
    }

    void Append(T* p)
    {
        if (m_count >= m_capacity) Grow(m_count + 1);
        m_items[m_count++] = p;
    }

    // Doubles the capacity until `need` slots fit.
    void Grow(int need)
    {
        int cap = m_capacity;
        while (cap < need) cap *= 2;
        T** fresh = NewSlots(cap);
        for (int k = 0; k < m_capacity; ++k) fresh[k] = m_items[k];
        delete[] m_items;
        m_items = fresh;
        m_capacity = cap;
    }

    void DestroyAll()
    {
        for (int k = 0; k < m_capacity; ++k) {
            delete m_items[k];
            m_items[k] = nullptr;
        }
        m_count = 0;
    }

    void CopyFrom(const Vector& other)
    {
        for (int k = 0; k < other.m_count; ++k)
            if (other.m_items[k]) m_items[k] = new T(*other.m_items[k]);
        m_count = other.m_count;
    }

    void Swap(Vector& o)
    {
        T** items = m_items;
        m_items = o.m_items;
        o.m_items = items;
        int c = m_count;
        m_count = o.m_count;
        o.m_count = c;
        c = m_capacity;
        m_capacity = o.m_capacity;
        o.m_capacity = c;
        c = m_initial;
        m_initial = o.m_initial;
        o.m_initial = c;
    }

    T** m_items;
    int m_count;
    int m_capacity;
    int m_initial;
};
