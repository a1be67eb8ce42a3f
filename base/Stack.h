// Stack<T>: growable array used as a stack; starts with room for 8 entries and doubles when full.
#pragma once

// Holds values (often pointers the owner deletes itself). Copying a Stack copies its values.
template <class T> class Stack
{
public:
    Stack() : m_items(new T[8]), m_count(0), m_capacity(8) {}
    Stack(const Stack& other) : m_items(new T[other.m_capacity]), m_count(other.m_count), m_capacity(other.m_capacity)
    {
        for (int k = 0; k < m_count; ++k) m_items[k] = other.m_items[k];
    }
    Stack& operator=(const Stack& other)
    {
        if (this != &other) {
            T* fresh = new T[other.m_capacity];
            for (int k = 0; k < other.m_count; ++k) fresh[k] = other.m_items[k];
            delete[] m_items;
            m_items = fresh;
            m_count = other.m_count;
            m_capacity = other.m_capacity;
        }
        return *this;
    }
    ~Stack() { delete[] m_items; }

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }

    void Push(const T& v)
    {
        if (m_count == m_capacity) {
            // v may be one of the values whose array is about to be released
            T* fresh = new T[m_capacity * 2];
            for (int k = 0; k < m_count; ++k) fresh[k] = m_items[k];
            fresh[m_count] = v;
            delete[] m_items;
            m_items = fresh;
            m_capacity *= 2;
            ++m_count;
            return;
        }
        m_items[m_count++] = v;
    }

    // Removes and returns the top value; on an empty stack returns a default value.
    T Pop()
    {
        if (m_count == 0) return T();
        --m_count;
        T v = m_items[m_count];
        m_items[m_count] = T();
        return v;
    }

    // Top value; the stack must not be empty.
    T& Top() { return m_items[m_count - 1]; }
    const T& Top() const { return m_items[m_count - 1]; }

    // Value at depth i from the bottom (0 = bottom).
    T& operator[](int i) { return m_items[i]; }

    // Forgets all values (keeps the capacity).
    void Clear()
    {
        for (int k = 0; k < m_count; ++k) m_items[k] = T();
        m_count = 0;
    }

private:
    T* m_items;
    int m_count;
    int m_capacity;
};
