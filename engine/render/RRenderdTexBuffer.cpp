/*
 * Packs members into shared atlas textures and queues the objects that draw them there. reserve
 * tries the registered buffers of the member's group and makes a new one only when none takes it;
 * place marks the grid cells and derives the pixel and texel rectangles. render then keys a start
 * marker, a clearing quad and the nodes of each undrawn member, and an end marker, all on the
 * group's screen and with rising values from the shared order reserver. releasePending resets that
 * reserver and takes these objects down for flagged buffers, so it has to come before a frame's
 * renders.
 */
#include "engine/render/RRenderdTexBuffer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RGraphicContext.h"
#include "engine/render/RRenderOrderReserver.h"
#include "engine/render/RRenderdTexReserveMember.h"
#include "engine/scene/R2dScreen.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/scene/RSprite.h"

namespace {

constexpr int32_t kColumns = 16;
constexpr int32_t kRows = 16;
constexpr int32_t kCellWidth = 80;
constexpr int32_t kCellHeight = 45;
constexpr uint16_t kClearSpriteTag = 3;
// 2 to the power of -23, the gap between 1.0f and the next larger float.
constexpr float kScaleEpsilon = 1.0f / 8388608.0f;

// Plain pointers that keep no buffer alive; the destructor empties its own entry.
std::array<RRenderdTexBuffer*, RRenderdTexBuffer::kMaxBuffers> s_buffers{};
uint32_t s_nextId = 0;

// Skips 0 when the number wraps, because 0 marks a free cell and a region without a placement.
uint32_t nextReservationId()
{
    if (++s_nextId == 0)
        s_nextId = 1;
    return s_nextId;
}

// The next counter value inside an open pass, then the object's key.
void keyObject(R2dRenderObject& object)
{
    RRenderOrderReserver& order = RRenderOrderReserver::instance();
    if (order.open)
        order.advance();
    order.applyKey(object);
}

void dropSprite(rs_ptr<RRenderTargetSprite>& sprite)
{
    if (sprite)
        sprite->setScreen(nullptr);
    sprite = nullptr;
}

}

constinit RObjectPool RRenderdTexBuffer::s_pool;

RRenderdTexBuffer::~RRenderdTexBuffer()
{
    clearAll();
    for (RRenderdTexBuffer*& entry : s_buffers)
        if (entry == this)
            entry = nullptr;
    frameBuffer = nullptr;
}

RRenderdTexBuffer* RRenderdTexBuffer::bufferAt(int32_t i)
{
    return i >= 0 && i < kMaxBuffers ? s_buffers[size_t(i)] : nullptr;
}

void RRenderdTexBuffer::clearAll()
{
    for (RRenderdTexReserveMember*& member : members) {
        // A member that now points at another buffer keeps its placement there; only the slot here
        // is emptied.
        if (member && member->buffer.get() == this)
            leave(*member);
        member = nullptr;
    }
    texture = nullptr;
    dropSprite(beginSprite);
    dropSprite(endSprite);
    clearOnRender = 0;
    cells.fill(0);
    columns = rows = cellWidth = cellHeight = textureWidth = textureHeight = 0;
}

RRenderdTexRegion RRenderdTexBuffer::place(float width, float height)
{
    RRenderdTexRegion region;
    if (columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0)
        return region;
    const double w = std::ceil(double(width));
    const double h = std::ceil(double(height));
    // Rounds up to whole cells: width 100 gives 179 / 80, cut to 2 columns, and height 45 gives 89
    // / 45, cut to 1 row. Clamping before the conversion keeps a huge size within the int range
    // and limits it to the full grid.
    const int32_t cx = int32_t(std::clamp((w + cellWidth - 1) / cellWidth, 1.0, double(columns)));
    const int32_t cy = int32_t(std::clamp((h + cellHeight - 1) / cellHeight, 1.0, double(rows)));
    for (int32_t r = 0; r <= rows - cy; ++r) {
        for (int32_t c = 0; c <= columns - cx; ++c) {
            bool free = true;
            // Cell rows are kGridSize (32) apart in the array, whatever the number of columns in
            // use; leave must use the same stride.
            for (int32_t y = r; y < r + cy && free; ++y)
                for (int32_t x = c; x < c + cx && free; ++x)
                    free = cells[size_t(y * kGridSize + x)] == 0;
            if (!free)
                continue;
            region.id = nextReservationId();
            for (int32_t y = r; y < r + cy; ++y)
                for (int32_t x = c; x < c + cx; ++x)
                    cells[size_t(y * kGridSize + x)] = region.id;
            region.x0 = c;
            region.y0 = r;
            region.x1 = c + cx;
            region.y1 = r + cy;
            // Column 2, row 1 and width 100 give left 161, top 46 and right 261.
            region.pixelLeft = float(c * cellWidth + 1);
            region.pixelTop = float(r * cellHeight + 1);
            region.pixelRight = region.pixelLeft + width;
            region.pixelBottom = region.pixelTop + height;
            const float textureH = texture ? float(texture->textureHeight()) : float(textureHeight);
            region.texelLeft = region.pixelLeft + 0.5f;
            region.texelRight = region.pixelRight + 0.5f;
            // The texture counts rows from the bottom, so the vertical texels are flipped: top 46
            // in a 720 high texture becomes 673.5.
            region.texelTop = textureH - (region.pixelTop + 0.5f);
            region.texelBottom = textureH - (region.pixelBottom + 0.5f);
            return region;
        }
    }
    return region;
}

bool RRenderdTexBuffer::tryPlace(RRenderdTexReserveMember& member)
{
    if (!texture)
        return false;
    for (RRenderdTexReserveMember*& slot : members) {
        if (slot)
            continue;
        const RRenderdTexRegion region = place(member.width(), member.height());
        // A different slot would not help when the grid has no room, so the search ends here.
        if (region.id == 0)
            return false;
        member.region = region;
        member.buffer = this;
        slot = &member;
        dirty = 1;
        return true;
    }
    return false;
}

void RRenderdTexBuffer::leave(RRenderdTexReserveMember& member)
{
    for (RRenderdTexReserveMember*& slot : members) {
        if (slot != &member)
            continue;
        const RRenderdTexRegion& r = member.region;
        if (r.id != 0)
            for (int32_t y = std::max(r.y0, 0); y < std::min(r.y1, rows); ++y)
                for (int32_t x = std::max(r.x0, 0); x < std::min(r.x1, columns); ++x)
                    cells[size_t(y * kGridSize + x)] = 0;
        slot = nullptr;
        break;
    }
    member.clearSprite = nullptr;
    member.drawn = 0;
    member.region = RRenderdTexRegion{};
    // Comes last because the member's reference may be the one keeping this buffer alive; nothing
    // after it may touch the buffer.
    member.buffer = nullptr;
}

bool RRenderdTexBuffer::reserve(RRenderdTexReserveMember& member, const rs_ptr<RTexture>& atlas)
{
    member.release();
    const uint16_t group = member.groupId();
    // render looks up the screen by the same id, so a group without a screen gets no placement.
    if (!R2dScreen::findById(group))
        return false;
    for (RRenderdTexBuffer* b : s_buffers)
        if (b && b->groupId == group && b->tryPlace(member))
            return true;
    const auto freeEntry = std::find(s_buffers.begin(), s_buffers.end(), nullptr);
    if (freeEntry == s_buffers.end())
        return false;
    rs_ptr<RRenderdTexBuffer> made = new RRenderdTexBuffer();
    if (!made)
        return false;
    made->texture = atlas;
    if (!made->texture) {
        made->texture = new RTexture(kTextureWidth, kTextureHeight, 0, true);
        // Only a texture created here is cleared as a whole on its first render; an atlas passed
        // in keeps its contents.
        made->clearOnRender = 1;
    }
    if (!made->texture) {
        made->clearAll();
        return false;
    }
    made->textureWidth = kTextureWidth;
    made->textureHeight = kTextureHeight;
    made->columns = kColumns;
    made->rows = kRows;
    made->cellWidth = kCellWidth;
    made->cellHeight = kCellHeight;
    made->groupId = group;
    *freeEntry = made.get();
    // The new buffer outlives this call through the reference tryPlace stores in the member. If
    // placing fails, made drops the last one and the destructor takes the buffer out of the table
    // again.
    return made->tryPlace(member);
}

void RRenderdTexBuffer::holdBy(RRenderTargetSprite& sprite)
{
    // The callback's copy of self closes a circle of buffer, sprite and callback, which lasts
    // until the sprite or its callback is let go.
    const rs_ptr<RRenderdTexBuffer> self = this;
    sprite.onDraw = [self](const rs_ptr<RFrameBuffer>&) {};
}

bool RRenderdTexBuffer::render()
{
    if (!texture)
        return false;
    R2dScreen* screen = R2dScreen::findById(groupId);
    if (!frameBuffer) {
        frameBuffer = new RFrameBuffer();
        if (!frameBuffer || !frameBuffer->setTexture(texture)) {
            frameBuffer = nullptr;
            return false;
        }
    }
    if (!beginSprite)
        beginSprite = new RRenderTargetSprite(RRenderTargetSprite::kStartMarker);
    if (!endSprite)
        endSprite = new RRenderTargetSprite(RRenderTargetSprite::kEndMarker);
    if (!beginSprite || !endSprite) {
        frameBuffer = nullptr;
        dropSprite(beginSprite);
        dropSprite(endSprite);
        return false;
    }
    RRenderOrderReserver& order = RRenderOrderReserver::instance();
    // From counter 0, the start marker takes 1, a member's clearing quad 2, its single node 3 and
    // the end marker 4.
    if (!order.open) {
        order.open = 1;
        order.advance();
    }
    order.applyKey(*beginSprite);
    beginSprite->setTarget(frameBuffer, clearOnRender != 0, 0, 0);
    beginSprite->setScreen(screen);
    beginSprite->setVisible(true);
    // Used up by the first render: clearing the whole texture again would wipe members drawn
    // earlier, which are not drawn a second time.
    clearOnRender = 0;
    holdBy(*beginSprite);
    for (RRenderdTexReserveMember* member : members)
        if (member && !member->drawn)
            renderMember(*member, screen);
    // Closing the pass stops keyObject from advancing, so the end marker's step is made directly.
    order.open = 0;
    order.advance();
    order.applyKey(*endSprite);
    endSprite->setTarget(nullptr, false, 0, 0);
    endSprite->setScreen(screen);
    endSprite->setVisible(true);
    holdBy(*endSprite);
    return true;
}

bool RRenderdTexBuffer::renderMember(RRenderdTexReserveMember& member, R2dScreen* screen)
{
    rs_ptr<RSprite> clear = new RSprite(kClearSpriteTag);
    member.clearSprite = clear;
    // drawn stays 0 on this path, so the next render tries the member again.
    if (!clear)
        return false;
    const RRenderdTexRegion& r = member.region;
    const float width = member.width();
    const float height = member.height();
    // Keyed before the nodes so that the quad gets the lower counter value.
    keyObject(*clear);
    clear->setVisible(true);
    const RGraphicContext* context = RGraphicContext::instance();
    clear->setTextureAndRect(context ? context->getWhiteTexture() : nullptr, 0.0f, 0.0f, width + 1.5f,
                             height + 1.5f);
    // The shift of 0.75 is half of the extra 1.5 in size, which spreads the margin evenly: left
    // 161 and width 100 cover 160.25 to 261.75.
    clear->setPositionXY(r.pixelLeft - 0.75f, r.pixelTop - 0.75f);
    clear->setScaleXY(1.0f, 1.0f);
    clear->setColor(0.0f, 0.0f, 0.0f, 0.0f);
    clear->setScreen(screen);
    clear->setZ(R2dRenderObject::kMaxZ);
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    member.offset(offsetX, offsetY);
    // Moves the member's own offset to its place in the atlas.
    offsetX += r.pixelLeft;
    offsetY += r.pixelTop;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    member.scale(scaleX, scaleY);
    const bool scaled = std::fabs(scaleX - 1.0f) >= kScaleEpsilon || std::fabs(scaleY - 1.0f) >= kScaleEpsilon;
    for (int32_t i = 0; i < member.nodeCount(); ++i) {
        const rs_ptr<R2dRenderObject> node = member.node(i);
        if (!node)
            continue;
        keyObject(*node);
        if (node->isSprite()) {
            RSprite& sprite = static_cast<RSprite&>(*node);
            // Written back into the sprite itself, so handling the same node twice would shift and
            // scale it twice; the drawn flag makes render pass over a finished member. Nodes that
            // are not sprites keep their position and only get a key, visibility and the screen.
            sprite.setPositionXY(sprite.position[0] + offsetX, sprite.position[1] + offsetY);
            if (scaled)
                sprite.setScaleXY(sprite.scale[0] * scaleX, sprite.scale[1] * scaleY);
        }
        node->setVisible(true);
        node->setScreen(screen);
    }
    member.drawn = 1;
    return true;
}

void RRenderdTexBuffer::releasePending()
{
    // Happens even when no buffer is flagged, so keys start again from counter 0 with no pass
    // open.
    RRenderOrderReserver::instance().reset();
    for (RRenderdTexBuffer* b : s_buffers) {
        if (!b || !b->pendingRelease)
            continue;
        for (RRenderdTexReserveMember* member : b->members) {
            if (!member)
                continue;
            // Nodes are only hidden here, while the clearing quad, which renderMember made, is
            // also taken off the screen and let go.
            for (int32_t i = 0; i < member->nodeCount(); ++i)
                if (const rs_ptr<R2dRenderObject> node = member->node(i))
                    node->setVisible(false);
            if (member->clearSprite) {
                member->clearSprite->setVisible(false);
                member->clearSprite->setScreen(nullptr);
            }
            member->clearSprite = nullptr;
            member->released();
        }
        dropSprite(b->beginSprite);
        dropSprite(b->endSprite);
        b->pendingRelease = 0;
    }
}
