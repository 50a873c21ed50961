/*
 * Keeps a screen's 2D objects in an intrusive doubly linked list between two sentinels, so linking
 * needs no allocation and no special case at either end. The links live in the objects themselves;
 * the chain holds just the sentinels and the owner. Linking or unlinking an object that has a
 * screen raises that screen's chainChanged, and collectObjects then refills its draw array.
 */
#include "engine/scene/R2dChain.h"

#include "engine/scene/R2dRenderObject.h"
#include "engine/scene/R2dScreen.h"

namespace {

void markChanged(const R2dRenderObject* object)
{
    if (object->screen)
        object->screen->chainChanged = true;
}

} // namespace

R2dRenderObject* R2dChainNode::self()
{
    return static_cast<R2dRenderObject*>(this);
}

void R2dChainNode::unlink()
{
    if (!isLinked())
        return;
    if (prev)
        prev->next = next;
    if (next)
        next->prev = prev;
    prev = nullptr;
    next = nullptr;
    markChanged(self());
}

// The object must be unlinked first: its old prev and next are overwritten, and former neighbours
// would still point at it.
void R2dChainNode::insertBefore(R2dRenderObject* other)
{
    next = other;
    prev = other->prev;
    if (prev)
        prev->next = self();
    other->prev = self();
    markChanged(self());
}

void R2dChainNode::insertAfter(R2dRenderObject* other)
{
    prev = other;
    next = other->next;
    if (next)
        next->prev = self();
    other->next = self();
    markChanged(self());
}

void R2dChain::clear()
{
    // Objects in between keep their own links, so the chain must be emptied first. With these two
    // cut, the unlink in a sentinel's destructor finds nothing to do.
    if (m_head)
        m_head->next = nullptr;
    if (m_tail)
        m_tail->prev = nullptr;
    // The sentinels go with the screen's stores.
    m_head = nullptr;
    m_tail = nullptr;
    m_owner = nullptr;
}

void R2dChain::init(R2dScreen* owner, R2dRenderObject* head, R2dRenderObject* tail)
{
    m_owner = owner;
    m_head = head;
    m_tail = tail;
    head->prev = nullptr;
    head->next = tail;
    tail->prev = head;
    tail->next = nullptr;
}

R2dRenderObject* R2dChain::first() const
{
    return m_head ? m_head->next : nullptr;
}

R2dRenderObject* R2dChain::last() const
{
    return m_tail ? m_tail->prev : nullptr;
}

R2dRenderObject* R2dChain::findFrom(R2dRenderObject* from, uint16_t id) const
{
    // Starts past `from`, so passing the last hit finds the next object with the same id.
    for (R2dRenderObject* o = from ? from->next : nullptr; !isEnd(o); o = o->next)
        if (o->objectId == id)
            return o;
    return nullptr;
}

uint32_t R2dChain::count() const
{
    uint32_t n = 0;
    for (R2dRenderObject* o = first(); !isEnd(o); o = o->next)
        ++n;
    return n;
}

void R2dChain::pushFront(R2dRenderObject* object)
{
    if (m_head)
        object->insertAfter(m_head);
}

void R2dChain::pushBack(R2dRenderObject* object)
{
    if (m_tail)
        object->insertBefore(m_tail);
}

bool R2dChain::isEnd(const R2dRenderObject* object) const
{
    return object == nullptr || object == m_head || object->getObjectType() == R2dRenderObject::kTypeGuardian;
}

void R2dChain::invalidate() const
{
    if (m_owner)
        m_owner->chainChanged = true;
}
