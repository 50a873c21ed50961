#pragma once

#include <cstdint>

class R2dRenderObject;
class R2dScreen;

// A 2D object's link in its screen's draw-order chain.
class R2dChainNode {
public:
    virtual ~R2dChainNode() = default;

    // Joins the neighbours and marks the screen's chain changed; nothing
    // when not linked.
    void unlink();
    void insertBefore(R2dRenderObject* other);
    void insertAfter(R2dRenderObject* other);
    bool isLinked() const { return prev != nullptr || next != nullptr; }

    R2dRenderObject* prev = nullptr;
    R2dRenderObject* next = nullptr;

private:
    R2dRenderObject* self();
};

// The draw-order chain of a screen: its objects between a head and a tail
// sentinel. New objects go to the front.
class R2dChain {
public:
    void clear();
    void init(R2dScreen* owner, R2dRenderObject* head, R2dRenderObject* tail);
    R2dRenderObject* first() const;
    R2dRenderObject* last() const;
    R2dRenderObject* findById(uint16_t id) const { return findFrom(m_head, id); }
    // The first object after `from` with that object id; never a sentinel.
    R2dRenderObject* findFrom(R2dRenderObject* from, uint16_t id) const;
    uint32_t count() const;
    void pushFront(R2dRenderObject* object);
    void pushBack(R2dRenderObject* object);
    // True for null, the head and every sentinel.
    bool isEnd(const R2dRenderObject* object) const;
    R2dRenderObject* end() const { return m_tail; }
    void invalidate() const;

private:
    R2dRenderObject* m_head = nullptr;
    R2dRenderObject* m_tail = nullptr;
    R2dScreen* m_owner = nullptr;
};
