#pragma once

#include "engine/core/RCriticalSection.h"
#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"

#include <cstdint>
#include <vector>

class RKeepAliveList;

// A GPU object that holds a reference to itself and stands in the live list
// of its kind, so that it outlives its last user by a number of frames: at
// each frame end the list lowers the count of every object that only its
// self-reference holds, and drops that reference once the count is 0.
class RKeepAliveObject : public RObject {
public:
    // keepAliveFrames is the graphic context's setting when the object is made.
    RKeepAliveObject(RKeepAliveList& list, int32_t keepAliveFrames);
    ~RKeepAliveObject() override;

    int32_t keepAliveCount() const { return m_keepAlive; }

private:
    friend class RKeepAliveList;
    RKeepAliveList* m_list;
    int32_t m_keepAlive;
    rs_ptr<RKeepAliveObject> m_self;
};

// The live list of one kind of GPU object.
class RKeepAliveList {
public:
    RKeepAliveList() = default;
    RKeepAliveList(const RKeepAliveList&) = delete;
    RKeepAliveList& operator=(const RKeepAliveList&) = delete;

    // The frame-end step for this list's objects.
    void releaseIdle();
    // Drops at once the self-reference of every object nothing else holds.
    void releaseUnused();
    size_t size() const;
    // Guards the list; the textures' list lock is the texture lock.
    RCriticalSection& lock() const { return m_lock; }

    static RKeepAliveList& textures();
    static RKeepAliveList& uniformBuffers();
    static RKeepAliveList& vertexBuffers();
    static RKeepAliveList& indexBuffers();
    // The draw callback's step: textures, uniform buffers, vertex buffers,
    // index buffers, in that order.
    static void releaseIdleAll();
    // The pipeline release's step: releaseUnused on every list.
    static void releaseUnusedAll();

private:
    friend class RKeepAliveObject;
    void add(RKeepAliveObject* object);
    void remove(RKeepAliveObject* object);
    // Counts down the unheld objects (or, with immediately, skips the count)
    // and drops the self-reference of those at 0.
    void release(bool immediately);

    mutable RCriticalSection m_lock;
    std::vector<RKeepAliveObject*> m_objects;
};
