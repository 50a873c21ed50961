#pragma once

#include <functional>

#include "engine/core/RObject.h"
#include "engine/core/RVector3.h"
#include "engine/scene/RRenderKey.h"

class RCameraNode;

// The drawable base of nodes and 2D objects: a sort key, the result of the
// last draw, and two optional hooks that game code uses to change GPU state
// around one object.
class RRenderObject : public RObject {
public:
    using Hook = std::function<void()>;

    RRenderObject() = default;
    ~RRenderObject() override = default;

    // Before the sort: brings the object up to date for the camera and writes
    // its depth key. The camera may be null.
    virtual void prepareRender(RCameraNode* camera, const RVector3& cameraPosition, float range, float invRange,
                               int32_t depthMode);
    // True when the object drew.
    virtual bool render();
    virtual void afterRender();

    Hook preRenderHook;
    Hook postRenderHook;
    RRenderKey renderKey = 0;
    bool rendered = false;

protected:
    // A copy keeps the key; hooks are never copied.
    RRenderObject(const RRenderObject& other) : RObject(other), renderKey(other.renderKey) {}
    RRenderObject& operator=(const RRenderObject&) = delete;
};
