#pragma once

#include <cstdint>

// A node of one global, doubly linked list of T per list number, newest at
// the head; 1 (not null) marks either end. Deleting a node unlinks it.
// Walks over the list retire nodes instead of deleting them: a step that
// ends another node (or a destructor that cascades) only marks it, and the
// marked nodes are deleted once no walk holds a pointer into the list.
template <class T, int List>
class RIntrusiveListNode {
public:
    static T* endMarker() { return reinterpret_cast<T*>(uintptr_t{1}); }
    static T* head() { return s_head; }
    static T* tail() { return s_tail; }
    static int32_t count() { return s_count; }
    T* next() const { return m_next; }
    T* previous() const { return m_previous; }
    bool isRetired() const { return m_retired; }

    // Puts node at the head and returns the previous head.
    static T* link(T* node)
    {
        T* const previousHead = s_head;
        RIntrusiveListNode& n = *node;
        n.m_next = previousHead;
        n.m_previous = endMarker();
        if (previousHead != endMarker())
            static_cast<RIntrusiveListNode&>(*previousHead).m_previous = node;
        else
            s_tail = node;
        s_head = node;
        n.m_linked = true;
        ++s_count;
        return previousHead;
    }

    // Deletes node now, or after the running walk.
    static void retire(T* node)
    {
        static_cast<RIntrusiveListNode&>(*node).m_retired = true;
        if (s_walks == 0)
            sweep();
    }

    // Calls visit on every node not retired, head to tail; visit returns
    // true to retire it.
    template <class Visit>
    static void walk(Visit&& visit)
    {
        ++s_walks;
        for (T* node = s_head; node != endMarker(); node = node->m_next) {
            if (!node->m_retired && visit(*node))
                node->m_retired = true;
        }
        if (--s_walks == 0)
            sweep();
    }

    // Deletes every node, as at teardown.
    static void deleteAll()
    {
        walk([](T&) { return true; });
    }

protected:
    RIntrusiveListNode() = default;
    ~RIntrusiveListNode()
    {
        if (!m_linked)
            return;
        if (m_previous != endMarker())
            static_cast<RIntrusiveListNode&>(*m_previous).m_next = m_next;
        if (m_next != endMarker())
            static_cast<RIntrusiveListNode&>(*m_next).m_previous = m_previous;
        if (s_head == static_cast<T*>(this))
            s_head = m_next;
        if (s_tail == static_cast<T*>(this))
            s_tail = m_previous;
        --s_count;
    }
    RIntrusiveListNode(const RIntrusiveListNode&) = delete;
    RIntrusiveListNode& operator=(const RIntrusiveListNode&) = delete;

private:
    // Destructors that retire further nodes only mark them; the loop picks them up.
    static void sweep()
    {
        ++s_walks;
        for (T* node = firstRetired(); node; node = firstRetired())
            delete node;
        --s_walks;
    }
    static T* firstRetired()
    {
        for (T* node = s_head; node != endMarker(); node = node->m_next) {
            if (node->m_retired)
                return node;
        }
        return nullptr;
    }

    static inline T* s_head = endMarker();
    static inline T* s_tail = endMarker();
    static inline int32_t s_count = 0;
    static inline int32_t s_walks = 0;

    T* m_next = endMarker();
    T* m_previous = endMarker();
    bool m_linked = false;
    bool m_retired = false;
};
