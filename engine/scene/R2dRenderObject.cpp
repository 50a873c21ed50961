/*
 * Packs a 2D object's draw order into one 64-bit key and moves the object between screens. Keys
 * sort ascending, so the higher fields decide first and a smaller value draws earlier. setScreen
 * joins the new screen's chain and takes an id slot there for a sprite; the destructor gives both
 * back.
 */
#include "engine/scene/R2dRenderObject.h"

#include <algorithm>
#include <bit>

#include "engine/scene/R2dScreen.h"

namespace {

constexpr int kDepthShift = 3;
constexpr uint64_t kDepthMask = uint64_t(0xFFFFFF) << kDepthShift;
constexpr int kSubOrderShift = 29;
constexpr int kDrawOrderShift = 37;
constexpr int kPriorityShift = 46;
constexpr int kGroupShift = 57;
constexpr int kRenderingIdShift = 61;
constexpr uint64_t kHidden = uint64_t(1) << 63;

// Values outside 0 to width are clamped so they can't spill into the next field. setSubOrder(100)
// stores 255 - 100 = 155, while setSubOrder(300) gives -45 and stores 0.
void putField(RRenderKey& key, int shift, uint64_t width, int64_t value)
{
    const uint64_t mask = width << shift;
    const uint64_t v = uint64_t(std::clamp<int64_t>(value, 0, int64_t(width))) << shift;
    key = (key & ~mask) | v;
}

} // namespace

R2dRenderObject::R2dRenderObject(uint16_t id) : objectId(id)
{
    renderKey = kDefaultKey;
    setZ(0.0f);
}

R2dRenderObject::~R2dRenderObject()
{
    releaseScreenSlot();
    unlink();
}

bool R2dRenderObject::update(float, int32_t)
{
    return false;
}

void R2dRenderObject::setSubOrder(int32_t value)
{
    putField(renderKey, kSubOrderShift, 0xFF, 255 - int64_t(value));
}

void R2dRenderObject::setDrawOrder(int32_t value)
{
    putField(renderKey, kDrawOrderShift, 0x1FF, 511 - int64_t(value));
}

void R2dRenderObject::setRenderPriority(int32_t value)
{
    putField(renderKey, kPriorityShift, 0x1FF, value);
}

void R2dRenderObject::setRenderingId(int32_t value)
{
    putField(renderKey, kRenderingIdShift, 0x3, value);
}

void R2dRenderObject::setRenderGroup(int32_t value)
{
    putField(renderKey, kGroupShift, 0xF, value);
}

// As the top bit, it sorts hidden objects behind the visible ones, and the screen's loops stop at
// the first hidden entry.
void R2dRenderObject::setVisible(bool visible)
{
    renderKey = visible ? renderKey & ~kHidden : renderKey | kHidden;
}

void R2dRenderObject::setZ(float value)
{
    if (value == z)
        return;
    z = std::clamp(value, kMinZ, kMaxZ);
    objectFlags |= kGeometryChanged;
    // z reaches the key only while kDepthKey is set. z = 0 gives 208 * 1024 = 212992 and z = 207
    // gives 1024, so a larger z sorts earlier.
    if (objectFlags & kDepthKey) {
        const int64_t depth = static_cast<int64_t>((256.0f - (z + 48.0f)) * 1024.0f);
        renderKey = (renderKey & ~kDepthMask) | (uint64_t(std::min<int64_t>(depth, 0xFFFFFF)) << kDepthShift);
    }
}

void R2dRenderObject::releaseScreenSlot()
{
    if (screen && screenSlot != kNoSlot)
        screen->releaseObjectId(screenSlot);
    screenSlot = kNoSlot;
}

void R2dRenderObject::setScreen(R2dScreen* target)
{
    if (target == screen)
        return;
    // Both steps need the old screen: unlink flags its chain and the slot returns to its bitmap.
    unlink();
    releaseScreenSlot();
    onScreenChanged();
    screen = target;
    if (screen) {
        screen->chain.pushFront(this);
        acquireScreenId();
    }
    invalidate();
}

void R2dRenderObject::setScreenById(R2dRenderObject& object, int16_t id)
{
    if (R2dScreen* target = R2dScreen::findById(static_cast<uint16_t>(id)))
        object.setScreen(target);
}

void R2dRenderObject::acquireScreenId()
{
    if (!screen || getObjectType() != kTypeSprite || screenSlot != kNoSlot)
        return;
    std::vector<uint32_t>& bitmap = screen->idBitmap;
    const size_t words = bitmap.size();
    for (size_t k = 0; k < words; ++k) {
        // With 40 ids in two words and none taken, kFromTop finds bit 7 of word 1, slot 39;
        // otherwise the search finds slot 0. With no free bit the slot stays kNoSlot.
        const size_t w = objectFlags & kFromTop ? words - 1 - k : k;
        const uint32_t free = ~bitmap[w];
        if (free == 0)
            continue;
        const int bit = objectFlags & kFromTop ? 31 - std::countl_zero(free) : std::countr_zero(free);
        bitmap[w] |= uint32_t(1) << bit;
        ++screen->idsInUse;
        screenSlot = static_cast<uint16_t>(w * 32 + size_t(bit));
        break;
    }
    onScreenChanged();
}
