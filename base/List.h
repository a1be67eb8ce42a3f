// List<T>: doubly linked list with count, head and tail, used where items are added and dropped at both ends.
#pragma once

// Each node holds a copy of its value. Copying a List copies every value.
template <class T> class List
{
public:
    struct Node {
        T data;
        Node* prev;
        Node* next;
        explicit Node(const T& v) : data(v), prev(nullptr), next(nullptr) {}
    };

    List() : m_head(nullptr), m_tail(nullptr), m_count(0) {}
    List(const List& other) : m_head(nullptr), m_tail(nullptr), m_count(0) { CopyFrom(other); }
    List& operator=(const List& other)
    {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    ~List() { Clear(); }

    int GetCount() const { return m_count; }
    Node* GetHead() const { return m_head; }
    Node* GetTail() const { return m_tail; }

    // Appends a copy of v at the tail; returns the stored value.
    T* AddTail(const T& v)
    {
        Node* n = new Node(v);
        n->prev = m_tail;
        if (m_tail)
            m_tail->next = n;
        else
            m_head = n;
        m_tail = n;
        ++m_count;
        return &n->data;
    }
    T* Add(const T& v) { return AddTail(v); }

    // Inserts a copy of v at the head; returns the stored value.
    T* AddHead(const T& v)
    {
        Node* n = new Node(v);
        n->next = m_head;
        if (m_head)
            m_head->prev = n;
        else
            m_tail = n;
        m_head = n;
        ++m_count;
        return &n->data;
    }

    // Node at position i (from 0), or null when out of range.
    Node* GetNode(int i) const
    {
        if (i < 0 || i >= m_count) return nullptr;
        Node* n = m_head;
        while (i-- > 0) n = n->next;
        return n;
    }

    // Value at position i; i must be in range.
    T& operator[](int i) { return GetNode(i)->data; }
    T& Get(int i) { return GetNode(i)->data; }

    // Unlinks and destroys one node of this list.
    void Remove(Node* n)
    {
        if (!n) return;
        if (n->prev)
            n->prev->next = n->next;
        else
            m_head = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            m_tail = n->prev;
        delete n;
        --m_count;
    }
    void RemoveAt(int i) { Remove(GetNode(i)); }
    void RemoveHead() { Remove(m_head); }
    void RemoveTail() { Remove(m_tail); }

    void Clear()
    {
        Node* n = m_head;
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

private:
    void CopyFrom(const List& other)
    {
        for (Node* n = other.m_head; n; n = n->next) AddTail(n->data);
    }

    Node* m_head;
    Node* m_tail;
    int m_count;
};
