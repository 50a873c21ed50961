/*
 * Runs the frame of a 2D screen in two steps, collectObjects and then draw. The first refills the
 * draw array if the chain changed, updates the objects, sorts them by render key and has the
 * visible ones place their indices in that order. The second walks the same array and holds back
 * each run of sprites with compatible state as one pending range, drawn when the state changes or
 * another kind of object comes. Screens also link themselves into a global list, where findById
 * looks them up.
 */
#include "engine/scene/R2dScreen.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "engine/render/RShaderTable.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RMergeSort.h"

namespace {

struct SortEntry {
    RRenderKey key;
    uint16_t order;
    R2dRenderObject* object;
};

// Equal keys fall back to orderIndex, which counts from the chain's tail: an object pushed to the
// front later draws later, over the older ones.
bool sortsBefore(const SortEntry& a, const SortEntry& b)
{
    if (a.key != b.key)
        return a.key < b.key;
    return a.order < b.order;
}

bool isHidden(const R2dRenderObject* object)
{
    return (object->renderKey >> 63) != 0;
}

} // namespace

R2dScreen::R2dScreen(uint16_t id, uint32_t objects, const char* text) : screenId(id)
{
    if (text)
        std::strncpy(m_name, text, kNameBytes - 1);
    setup(objects);
    nextScreen = s_head;
    if (s_head)
        s_head->prevScreen = this;
    s_head = this;
}

R2dScreen::~R2dScreen()
{
    releaseAll();
    if (prevScreen)
        prevScreen->nextScreen = nextScreen;
    else if (s_head == this)
        s_head = nextScreen;
    if (nextScreen)
        nextScreen->prevScreen = prevScreen;
}

R2dScreen* R2dScreen::findById(uint16_t id)
{
    // New screens join at the head, so of several with the same id the latest one is found.
    for (R2dScreen* s = s_head; s; s = s->nextScreen)
        if (s->screenId == id)
            return s;
    return nullptr;
}

bool R2dScreen::setup(uint32_t objects)
{
    releaseAll();
    if (const RGraphicContext* context = RGraphicContext::instance(); context && context->screenCount() > 0) {
        originX = float(context->viewportOffset(0).x);
        originY = float(context->viewportOffset(0).y);
        width = float(context->viewportSize(0).x);
        height = float(context->viewportSize(0).y);
    }
    halfWidth = width / 2.0f;
    halfHeight = height / 2.0f;
    centerX = originX + halfWidth;
    centerY = originY + halfHeight;
    batch.create(objects);
    if (!batch.isCreated()) {
        releaseAll();
        return false;
    }
    capacity = objects;
    drawArray.assign(objects, nullptr);
    drawCount = 0;
    overflowCount = 0;
    idBitmap.assign((objects + 31) / 32, 0);
    // Marks the bits past the last id as taken so that no sprite gets them. With 40 objects there
    // are two words, and bits 8 to 31 of the second are set. These bits aren't counted in
    // idsInUse.
    if (objects % 32 != 0)
        idBitmap.back() = ~((uint32_t(1) << (objects % 32)) - 1);
    headGuardian = new R2dChainGuardian(kHeadId);
    tailGuardian = new R2dChainGuardian(kTailId);
    headGuardian->screen = this;
    tailGuardian->screen = this;
    chain.init(this, headGuardian.get(), tailGuardian.get());
    makeCamera();
    return true;
}

// Perspective with a right-angle vertical view from h / 2 in front, so the
// plane z = 0 fills the viewport and depths -48 to 207 lie between the planes.
void R2dScreen::makeCamera()
{
    camera = new RCameraNode(2);
    camera->viewportWidth = int32_t(width);
    camera->viewportHeight = int32_t(height);
    camera->aspect = height != 0.0f ? width / height : 1.0f;
    camera->invAspect = width != 0.0f ? height / width : 1.0f;
    // For a height of 720 the camera stands 360 away, with planes at 312 and 568. At 45 degrees
    // either side of the axis, z = 0 shows 360 units up and down, one unit a pixel.
    camera->nearDistance = halfHeight - 48.0f;
    camera->farDistance = halfHeight + 208.0f;
    camera->fieldOfView = 2.0f * std::atan2(halfHeight, halfHeight);
    camera->setPositionXYZ(0.0f, 0.0f, halfHeight);
    camera->setTargetPosition(0.0f, 0.0f, 0.0f);
    camera->cameraState |= RCameraNode::kStateDirty;
    camera->updateMatrices();
}

void R2dScreen::releaseAll()
{
    // first() is read again each round because unlink takes the object out. The screen pointer is
    // cleared only after unlink and releaseScreenSlot, which both use it. A screen never set up
    // has no head, so the loop ends at once.
    for (R2dRenderObject* o = chain.first(); !chain.isEnd(o); o = chain.first()) {
        o->unlink();
        o->releaseScreenSlot();
        o->onScreenChanged();
        o->screen = nullptr;
        o->invalidate();
    }
    chain.clear();
    idBitmap = {};
    idsInUse = 0;
    if (headGuardian)
        headGuardian->screen = nullptr;
    if (tailGuardian)
        tailGuardian->screen = nullptr;
    headGuardian = nullptr;
    tailGuardian = nullptr;
    batch.release();
    drawArray = {};
    drawCount = 0;
    capacity = 0;
}

void R2dScreen::releaseObjectId(uint16_t id)
{
    if (id == R2dRenderObject::kNoSlot || size_t(id / 32) >= idBitmap.size())
        return;
    uint32_t& word = idBitmap[id / 32];
    const uint32_t bit = uint32_t(1) << (id % 32);
    // Testing the bit first keeps idsInUse right when a slot is released twice.
    if (word & bit) {
        word &= ~bit;
        --idsInUse;
    }
}

void R2dScreen::collectObjects(float time)
{
    if (!isReady())
        return;
    if (chainChanged) {
        drawCount = 0;
        overflowCount = 0;
        // Fills from the front, so beyond capacity it is the oldest objects that are left out.
        // Sprites without a slot count as overflow too.
        for (R2dRenderObject* o = chain.first(); !chain.isEnd(o); o = o->next) {
            // A sprite that found no free id never draws: it must not take
            // the place of one that does.
            const bool drawable = !o->isSprite() || o->screenSlot != R2dRenderObject::kNoSlot;
            if (drawable && drawCount < capacity)
                drawArray[drawCount++] = o;
            else
                ++overflowCount;
        }
        chainChanged = false;
    }
    batch.resetRanges();
    bool anyUpdated = false;
    uint16_t order = 0;
    // Pass 1 covers the whole chain, including objects left out of the draw array, and numbers
    // them from the tail for the sort's tie-break.
    for (R2dRenderObject* o = chain.last(); !chain.isEnd(o); o = o->prev) {
        o->orderIndex = order++;
        if (o->update(time, 1))
            anyUpdated = true;
        else
            o->resetDrawState();
    }
    if (anyUpdated)
        sortDrawArray();
    // Pass 2 must follow the sort: indices placed in draw order let neighbouring sprites share one
    // range.
    for (uint32_t i = 0; i < drawCount && !isHidden(drawArray[i]); ++i)
        drawArray[i]->update(time, 2);
    camera->markMatricesDirty(time);
}

void R2dScreen::sortDrawArray()
{
    if (drawCount < 2)
        return;
    // The sort gets room for twice the entries, and its result is read through the returned
    // pointer while scratch is still alive.
    const std::unique_ptr<SortEntry[]> scratch(new SortEntry[2 * size_t(drawCount)]);
    for (uint32_t i = 0; i < drawCount; ++i)
        scratch[i] = {drawArray[i]->renderKey, drawArray[i]->orderIndex, drawArray[i]};
    const SortEntry* sorted = RMergeSort::sort(scratch.get(), drawCount, sortsBefore);
    for (uint32_t i = 0; i < drawCount; ++i)
        drawArray[i] = sorted[i].object;
}

void R2dScreen::drawPending()
{
    if (lastDrawState.indexCount == 0)
        return;
    batch.drawRange(lastDrawState.shader, lastDrawState.indexStart, lastDrawState.indexCount);
    // Zeroing the count keeps a second call from drawing the same range again.
    lastDrawState.indexCount = 0;
    ++batchCount;
}

void R2dScreen::submitRequest()
{
    R2dDrawState::diff(drawState, lastDrawState);
    // The pending range belongs to the old state, so it has to be drawn before the new transform
    // and material are applied.
    if (drawState.changeMask & R2dDrawState::kEndDraw)
        drawPending();
    if (drawState.changeMask != 0) {
        drawState.applyTransform();
        drawState.applyMaterial();
    }
}

void R2dScreen::draw()
{
    RGraphicContext* context = RGraphicContext::instance();
    const rs_ptr<RShader> sprite = RShader::get(SPRITE_PC);
    if (!context || !sprite || !sprite->isCreated() || !isReady())
        return;
    drawnCount = 0;
    batchCount = 0;
    context->setCurrentCamera(camera);
    drawState.reset();
    context->setCurrentProgram(RGraphicContext::kNoProgram);
    drawState.beginScreen(sprite, camera);
    // Gives the first sprite's diff the state just set up to compare with.
    lastDrawState = drawState;
    batch.flush(sprite.get());
    for (uint32_t i = 0; i < drawCount && !isHidden(drawArray[i]); ++i) {
        R2dRenderObject* o = drawArray[i];
        // An object that isn't a sprite draws by itself, so the sprites before it must go out
        // first to keep the order. Both states are then reset, and the next sprite doesn't rely on
        // state from before that object.
        if (!o->isSprite()) {
            o->resetDrawState();
            drawPending();
            drawState.reset();
            lastDrawState.reset();
        }
        if (o->preRenderHook)
            o->preRenderHook();
        o->rendered = o->render();
        if (o->postRenderHook)
            o->postRenderHook();
        // A sprite that didn't render leaves lastDrawState as it stands here, so its own state
        // never becomes the pending one.
        if (o->isSprite() && o->rendered) {
            ++drawnCount;
            lastDrawState = drawState;
        }
    }
    // The last range has no successor whose state change would draw it.
    if (drawCount > 0)
        drawPending();
    RRenderState& state = context->renderState();
    state.setDefaults();
    context->textureStages().reset();
    context->textureCombiner().reset();
    if (drawState.shader) {
        drawState.shader->bind();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glDisable(GL_ALPHA_TEST);
    }
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Depth writes stay off after the screen; a later glClear of the depth buffer needs them on
    // again.
    glDepthMask(GL_FALSE);
    context->setCurrentProgram(RGraphicContext::kNoProgram);
    drawState.reset();
    lastDrawState.reset();
    context->setCurrentCamera(nullptr);
}

const float* R2dScreen::findUniformData(int32_t id) const
{
    const RGraphicContext* context = RGraphicContext::instance();
    RCameraNode* current = context ? context->getCurrentCamera().get() : nullptr;
    if (current && id == 0)
        return current->getProjectionMatrix().m;
    if (current && id == 1)
        return current->getViewMatrix().m;
    // The view matrix is widened to 4 x 4 for the product. The result lives in m_uniformScratch,
    // so the next call with id 3 overwrites it.
    if (current && id == 3) {
        RMatrix44 view;
        view.fromMatrix34(current->getViewMatrix());
        m_uniformScratch.multiply(current->getProjectionMatrix(), view);
        return m_uniformScratch.m;
    }
    // Reached for other ids, and for every id when no camera is current, as after draw() has
    // cleared it.
    static constexpr float kConstant[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    return kConstant;
}
