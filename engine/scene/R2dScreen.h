#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/RMatrix44.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/R2dBatch.h"
#include "engine/render/R2dDrawState.h"
#include "engine/scene/R2dChain.h"
#include "engine/scene/R2dChainGuardian.h"
#include "engine/scene/RRenderObject.h"
#include "engine/scene/RShaderUniformServer.h"

class RCameraNode;

// A 2D drawing surface: the objects registered with it, linked in its
// draw-order chain, drawn with a camera of its own out of one batch. The
// screens stand in one process-wide list, newest first. Main thread.
class R2dScreen : public RRenderObject, public RShaderUniformServer {
public:
    static constexpr int32_t kNameBytes = 16;
    static constexpr uint16_t kHeadId = 0xFFFF;
    static constexpr uint16_t kTailId = 0xFFFE;

    // Cuts the name to 15 characters (empty when null).
    R2dScreen(uint16_t id, uint32_t capacity, const char* name);
    ~R2dScreen() override;
    R2dScreen(const R2dScreen&) = delete;
    R2dScreen& operator=(const R2dScreen&) = delete;

    // The newest screen with that id, or null.
    static R2dScreen* findById(uint16_t id);
    static R2dScreen* first() { return s_head; }

    // False, leaving the screen empty, for a capacity the batch cannot hold.
    bool setup(uint32_t capacity);
    // Detaches every object and frees the screen's stores.
    void releaseAll();
    void releaseObjectId(uint16_t id);
    // Updates the objects, re-sorting the draw array only when one asks.
    void collectObjects(float time);
    void draw();
    // The calling order of one object's request: the open draw ends when the
    // request cannot join it, the changed groups are applied, and the request
    // becomes the pending state.
    void submitRequest();

    // Answers the current camera's projection (0), view (1) and their
    // product (3).
    const float* findUniformData(int32_t id) const override;

    const char* name() const { return m_name; }
    bool isReady() const { return batch.isCreated(); }

    uint16_t screenId;
    uint16_t screenNumber = 0;
    float originX = 0.0f;
    float originY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    R2dChain chain;
    rs_ptr<R2dChainGuardian> headGuardian;
    rs_ptr<R2dChainGuardian> tailGuardian;
    std::vector<R2dRenderObject*> drawArray;
    uint32_t drawCount = 0;
    uint32_t overflowCount = 0;
    uint32_t idsInUse = 0;
    std::vector<uint32_t> idBitmap;
    R2dBatch batch;
    rs_ptr<RCameraNode> camera;
    bool chainChanged = false;
    uint32_t drawnCount = 0;
    uint32_t batchCount = 0;
    R2dDrawState drawState;
    R2dDrawState lastDrawState;
    uint32_t capacity = 0;
    R2dScreen* prevScreen = nullptr;
    R2dScreen* nextScreen = nullptr;

private:
    void makeCamera();
    void drawPending();
    void sortDrawArray();

    static inline R2dScreen* s_head = nullptr;
    char m_name[kNameBytes] = {};
    mutable RMatrix44 m_uniformScratch;
};
