/*
 * Lets GPU objects outlive their last user by holding a reference to themselves until a release
 * pass drops it. Construction takes that reference and enters the object in its list; a pass picks
 * the objects with a reference count of 1 and resets it, which runs the destructor and takes them
 * out again. The pass still holds the list lock then, so the same thread must be able to enter it
 * twice.
 */
#include "engine/app/RKeepAliveList.h"

#include "engine/core/RScopedLock.h"

#include <algorithm>

RKeepAliveObject::RKeepAliveObject(RKeepAliveList& list, int32_t keepAliveFrames)
    : m_list(&list), m_keepAlive(keepAliveFrames < 0 ? 0 : keepAliveFrames)
{
    m_self = this;
    m_list->add(this);
}

RKeepAliveObject::~RKeepAliveObject()
{
    m_list->remove(this);
    // The self-reference is what is being released; it must not release
    // this object a second time.
    m_self.detach();
}

void RKeepAliveList::add(RKeepAliveObject* object)
{
    RScopedLock guard(m_lock);
    m_objects.push_back(object);
}

void RKeepAliveList::remove(RKeepAliveObject* object)
{
    RScopedLock guard(m_lock);
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it != m_objects.end())
        m_objects.erase(it);
}

size_t RKeepAliveList::size() const
{
    RScopedLock guard(m_lock);
    return m_objects.size();
}

void RKeepAliveList::releaseIdle()
{
    release(false);
}

void RKeepAliveList::releaseUnused()
{
    release(true);
}

void RKeepAliveList::release(bool immediately)
{
    RScopedLock guard(m_lock);
    // Collected first, because each deletion erases from m_objects and would invalidate the loop
    // over it.
    std::vector<RKeepAliveObject*> idle;
    for (RKeepAliveObject* object : m_objects) {
        if (object->refCount() != 1)
            continue;
        // With a count of 2, two passes lower it to 0 and the third releases the object. A new
        // user pauses the countdown but does not raise the count again.
        if (!immediately && object->m_keepAlive != 0)
            --object->m_keepAlive;
        else
            idle.push_back(object);
    }
    // Dropping the self-reference deletes the object, which leaves the list.
    for (RKeepAliveObject* object : idle)
        object->m_self.reset();
}

RKeepAliveList& RKeepAliveList::textures()
{
    static RKeepAliveList list;
    return list;
}

RKeepAliveList& RKeepAliveList::uniformBuffers()
{
    static RKeepAliveList list;
    return list;
}

RKeepAliveList& RKeepAliveList::vertexBuffers()
{
    static RKeepAliveList list;
    return list;
}

RKeepAliveList& RKeepAliveList::indexBuffers()
{
    static RKeepAliveList list;
    return list;
}

void RKeepAliveList::releaseIdleAll()
{
    textures().releaseIdle();
    uniformBuffers().releaseIdle();
    vertexBuffers().releaseIdle();
    indexBuffers().releaseIdle();
}

void RKeepAliveList::releaseUnusedAll()
{
    textures().releaseUnused();
    uniformBuffers().releaseUnused();
    vertexBuffers().releaseUnused();
    indexBuffers().releaseUnused();
}
