/*
 * Plays SS animations by drawing the keys of the current frame through a set of reusable sprites.
 * Binding data checks the block and resets playback; a play call then picks the animation and
 * frame range and creates the sprites. Each update() redraws if something changed, moves the frame
 * position and handles the end of the range. Setters mostly store values and raise
 * m_transformChanged, so their effect reaches the sprites at the next redraw. An empty layer, one
 * without a valid block, ignores play calls and updates.
 */
#include "layout/LSsLayer.h"

#include <cmath>

#include "engine/scene/R2dScreen.h"
#include "layout/LSsDataService.h"
#include "layout/LSpriteLook.h"

// constinit guarantees static initialisation, so the pool does not depend on the order of dynamic
// initialisers.
constinit RObjectPool LSsLayer::s_pool;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// State 0, the idle state set by binding and after finishing, has no case in update(), so nothing
// is drawn in it.
constexpr int16_t kPlaying = 1;
constexpr int16_t kAtStopFrame = 2;
constexpr int16_t kHolding = 3;
constexpr int16_t kFinishing = 5;

} // namespace

LSsLayer::LSsLayer(uint16_t viewId, int32_t priority, const rs_ptr<LAnimeData>& cells,
                   const rs_ptr<RMemBlock>& data)
    : LLayer(viewId, priority)
{
    setData(cells, data);
}

LSsLayer::LSsLayer(uint16_t viewId, int32_t priority, const rs_ptr<LAnimeData>& cells, int32_t dataIndex)
    : LLayer(viewId, priority)
{
    LSsDataService* service = LSsDataService::get();
    setData(cells, service ? service->ssData(dataIndex) : nullptr);
    // Must follow setData(), which resets the index to -1.
    m_dataIndex = dataIndex;
}

LSsLayer::~LSsLayer()
{
    releaseSprites();
}

void LSsLayer::setData(const rs_ptr<LAnimeData>& cells, const rs_ptr<RMemBlock>& data)
{
    m_dataIndex = -1;
    m_data = data;
    bindData(cells);
}

void LSsLayer::bindData(const rs_ptr<LAnimeData>& cells)
{
    m_cells = cells;
    m_block = m_data ? LSsBlock(m_data->data(), static_cast<size_t>(m_data->size())) : LSsBlock();
    // A block whose offsets or counts leave it binds as no block.
    m_empty = !m_data || !m_block.check();
    if (m_empty) {
        m_block = LSsBlock();
        return;
    }
    m_animeCount = m_block.animeCount();
    // One list of part states serves the block's animations, indexed by part number, so it is
    // sized from the largest part count.
    int16_t largestPartCount = 0;
    for (int16_t a = 0; a < m_animeCount; ++a)
        largestPartCount = std::max<int16_t>(largestPartCount, static_cast<int16_t>(m_block.partCount(a)));
    partStates.assign(static_cast<size_t>(largestPartCount), PartState{});
    stopFrame = -1;
    m_anime = 0;
    releaseSprites();
    m_playState = 0;
    // The offset is cleared without setOffset(), so the need for a redraw has to be recorded here.
    if (m_ssOffsetX != 0 || m_ssOffsetY != 0)
        m_transformChanged = true;
    m_ssOffsetX = m_ssOffsetY = 0;
    // Frames advanced per update, taken from animation 0 and not changed by playRange(). A rate of
    // 30 gives 0.5, so each frame lasts two updates.
    speed = static_cast<float>(m_block.frameRate(0)) / 60.0f;
    // The setters pass a change on only when the value differs.
    setScale(1.0f, 1.0f);
    setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    setSubColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    overrideAllAnimations = false;
    // Runs after the part states are sized, because it gives each one the layer's priority.
    resetParts();
    setPosition(0.0f, 0.0f);
    resolutionMode = 0;
    flipX = flipY = false;
}

int16_t LSsLayer::playableAnime(int16_t anime) const
{
    if (m_empty)
        return -1;
    // -1 as input means the current animation, while -1 as result means there is nothing to play.
    const int16_t target = anime == -1 ? m_anime : anime;
    return target >= 0 && target < m_animeCount ? target : -1;
}

void LSsLayer::playRange(int16_t requested, int16_t endMode)
{
    const int16_t anime = playableAnime(requested);
    if (anime < 0)
        return;
    // Asking again for an animation that is playing and still shows its start frame keeps the
    // sprites and avoids a needless redraw.
    const bool restart = !(m_playState == kPlaying && m_anime == anime && m_lastShownFrame == startFrame);
    m_framePosition = startFrame;
    m_endMode = endMode;
    // Delay and direction are reset here, so a caller that wants either must set it after starting
    // playback.
    startDelay = 0;
    m_anime = anime;
    m_playState = kPlaying;
    direction = 0;
    setVisible(true);
    if (restart) {
        // -1 differs from any start frame of 0 or above, which forces the next redraw;
        // makeSprites() needs m_anime to be set already.
        m_lastShownFrame = -1.0f;
        makeSprites();
    }
}

void LSsLayer::play(int16_t anime, int16_t endMode)
{
    const int16_t target = playableAnime(anime);
    if (target < 0)
        return;
    startFrame = 0.0f;
    loopFrame = 0.0f;
    // The end frame is inclusive: 10 frames give 9.
    endFrame = static_cast<float>(m_block.frameCount(target)) - 1.0f;
    playRange(target, endMode);
}

void LSsLayer::setStillFrame(int16_t anime, float frame)
{
    const int16_t target = playableAnime(anime);
    if (target < 0)
        return;
    // With end mode 3 the position springs back after every step. Frame 5 at speed 0.5 is drawn,
    // moves to 5.5, passes the end and returns to 5.
    startFrame = loopFrame = endFrame = frame;
    playRange(target, 3);
}

uint16_t LSsLayer::getLastFrame(int16_t anime) const
{
    if (m_empty)
        return 0;
    const int16_t target = anime == -1 ? m_anime : anime;
    // An animation out of range has a frame count of 0 and so gives 0, the same as a single-frame
    // animation.
    const uint16_t count = m_block.frameCount(target);
    return count ? static_cast<uint16_t>(count - 1) : 0;
}

void LSsLayer::setOffset(float x, float y)
{
    // Offsets are cut to whole units, so moving from 3.2 to 3.9 changes nothing and causes no
    // redraw.
    const auto nx = static_cast<int16_t>(x);
    const auto ny = static_cast<int16_t>(y);
    if (nx != m_ssOffsetX || ny != m_ssOffsetY)
        m_transformChanged = true;
    m_ssOffsetX = nx;
    m_ssOffsetY = ny;
}

int32_t LSsLayer::findPart(int32_t anime, std::string_view name) const
{
    const uint16_t count = m_block.partCount(anime);
    // With duplicate names the lowest part number wins.
    for (uint16_t p = 0; p < count; ++p) {
        if (m_block.part(anime, p).name == name)
            return p;
    }
    return -1;
}

bool LSsLayer::setPartVisible(std::string_view name, bool visible)
{
    const int32_t part = m_empty ? -1 : findPart(m_anime, name);
    if (part < 0)
        return false;
    // The state belongs to the part number, so after a switch of animation it applies to whichever
    // part has that number there.
    partStates[static_cast<size_t>(part)].visible = visible ? 1 : 0;
    m_transformChanged = true;
    return true;
}

bool LSsLayer::setPartPriority(std::string_view name, int16_t priority)
{
    const int32_t part = m_empty ? -1 : findPart(m_anime, name);
    if (part < 0)
        return false;
    partStates[static_cast<size_t>(part)].priority = priority;
    m_transformChanged = true;
    return true;
}

bool LSsLayer::showOnlyResultWindow()
{
    if (m_empty)
        return false;
    const uint16_t count = m_block.partCount(m_anime);
    // The parts are hidden before the lookup, so they stay hidden even when the name is not found
    // and the result is false.
    for (uint16_t p = 0; p < count; ++p)
        partStates[p].visible = 0;
    return setPartVisible("tov_ui_result_window", true);
}

void LSsLayer::setPartOverride(uint16_t cell, const rs_ptr<RTexture>& texture)
{
    // Replacing an existing entry keeps at most one override per cell. A null texture is kept as
    // an entry too, and drawKey() then skips the key instead of using the cell's own texture.
    for (PartOverride& o : m_overrides) {
        if (o.kind == 1 && o.cell == cell) {
            o.texture = texture;
            return;
        }
    }
    m_overrides.push_back({1, cell, 0, 0, texture});
}

void LSsLayer::setPartOverrideByName(int16_t anime, std::string_view name, const rs_ptr<RTexture>& texture)
{
    // Here -1 does not mean the current animation: findPart() sees no parts for it and the call
    // does nothing.
    const int32_t part = m_empty ? -1 : findPart(anime, name);
    if (part < 0)
        return;
    const auto a = static_cast<uint16_t>(anime);
    const auto p = static_cast<uint16_t>(part);
    for (PartOverride& o : m_overrides) {
        if (o.kind == 2 && o.anime == a && o.part == p) {
            o.texture = texture;
            return;
        }
    }
    m_overrides.push_back({2, 0, a, p, texture});
}

void LSsLayer::clearPartOverrides()
{
    m_overrides.clear();
    overrideAllAnimations = false;
}

void LSsLayer::resetParts()
{
    m_overrides.clear();
    for (PartState& state : partStates) {
        state = PartState{};
        // A default PartState does not know the layer's priority, so it is copied in after the
        // reset.
        state.priority = static_cast<int16_t>(priority());
    }
}

void LSsLayer::onVisibleChanged(bool visible)
{
    // Sprites are not touched here; redraw() shows or hides them after seeing the mark.
    if (visible != m_shownVisible)
        m_transformChanged = true;
    m_shownVisible = visible;
}

void LSsLayer::onPriorityChanged(int32_t priority)
{
    m_transformChanged = true;
    // A new layer priority replaces the values set through setPartPriority().
    for (PartState& state : partStates)
        state.priority = static_cast<int16_t>(priority);
    for (const rs_ptr<RSprite>& sprite : m_sprites)
        sprite->setDrawOrder(priority);
}

void LSsLayer::onScaleChanged(float sx, float sy)
{
    // The scale is stored because drawKey() needs it for both the distance of a part from the
    // layer and the part's size.
    m_layerScaleX = sx;
    m_layerScaleY = sy;
    m_transformChanged = true;
}

void LSsLayer::makeSprites()
{
    uint16_t needed = 0;
    const uint16_t frames = m_block.frameCount(m_anime);
    // The busiest frame decides the number of sprites: frames with 3, 7 and 5 keys need 7. An
    // equal count keeps the existing ones.
    for (uint16_t f = 0; f < frames; ++f)
        needed = std::max(needed, m_block.keyCount(m_anime, f));
    if (needed == m_sprites.size())
        return;
    releaseSprites();
    R2dScreen* screen = R2dScreen::findById(m_viewId);
    for (uint16_t i = 0; i < needed; ++i) {
        rs_ptr<RSprite> sprite = new RSprite(0);
        sprite->setScreen(screen);
        sprite->setRenderingId(renderingId());
        sprite->setRenderGroup(renderGroup());
        sprite->setDrawOrder(priority());
        // New sprites stay hidden until drawFrame() has filled them.
        sprite->setVisible(false);
        m_sprites.push_back(std::move(sprite));
    }
}

void LSsLayer::releaseSprites()
{
    // Clearing the list drops this layer's references but is not what unlinks a sprite from its
    // screen, so that is done first.
    for (const rs_ptr<RSprite>& sprite : m_sprites)
        sprite->setScreen(nullptr);
    m_sprites.clear();
}

void LSsLayer::hideSprites()
{
    for (const rs_ptr<RSprite>& sprite : m_sprites)
        sprite->setVisible(false);
}

void LSsLayer::applyEndMode()
{
    // Mode 0 hides the layer on the next update, 1 holds the position, 2 returns to the start and
    // 3 to the loop frame. Other values let playback run past endFrame, where redraw() clamps it
    // to the animation's last frame.
    switch (m_endMode) {
    case 0:
        m_playState = kFinishing;
        break;
    case 1:
        m_playState = kHolding;
        break;
    case 2:
        m_framePosition = startFrame;
        break;
    case 3:
        m_framePosition = loopFrame;
        break;
    default:
        break;
    }
}

void LSsLayer::update()
{
    if (m_empty)
        return;
    // The delay counts whole updates, during which nothing is redrawn in any state.
    if (startDelay != 0) {
        --startDelay;
        return;
    }
    switch (m_playState) {
    case kPlaying:
        if (direction == 0) {
            redraw();
            m_framePosition += speed;
            // The end is tested after drawing and stepping. With endFrame 9 and speed 1, the
            // update that draws frame 8 already applies the end mode: holding shows frame 9 next,
            // while looping jumps back before it.
            if (m_framePosition >= endFrame)
                applyEndMode();
        } else if (direction == 1) {
            // Playing backwards treats endFrame as the lower limit, so the range has to be set
            // with its end below its start.
            redraw();
            m_framePosition -= speed;
            if (m_framePosition <= endFrame)
                applyEndMode();
        }
        // The stop works once and compares the truncated position, after any end mode has changed
        // it. A speed of 2 from frame 0 gives 2, 4, 6 and passes over a stop at 5.
        if (stopFrame >= 0 && stopFrame == static_cast<int32_t>(m_framePosition)) {
            stopFrame = -1;
            m_playState = kAtStopFrame;
        }
        break;
    case kAtStopFrame:
    case kHolding:
        redraw();
        break;
    case 4:
    case kFinishing:
        m_playState = 0;
        endFrame = 0.0f;
        m_framePosition = 0.0f;
        setVisible(false);
        // The state is now 0, so no later redraw would act on the visibility change; the sprites
        // are hidden directly.
        hideSprites();
        break;
    default:
        break;
    }
}

void LSsLayer::redraw()
{
    const float x = offsetX() + LLayer::x();
    const float y = offsetY() + LLayer::y();
    const float alpha = subColor().a;
    if (!m_transformChanged && m_framePosition == m_lastShownFrame && alpha == m_lastAlpha && x == m_lastX &&
        y == m_lastY)
        return;
    // The position is remembered before clamping, so one that was clamped differs on the next call
    // and is drawn once more before settling.
    m_lastShownFrame = m_framePosition;
    m_lastAlpha = alpha;
    m_lastX = x;
    m_lastY = y;
    const float last = static_cast<float>(m_block.frameCount(m_anime)) - 1.0f;
    // An animation without frames makes last -1, and the outer max turns that into frame 0, for
    // which keyCount() returns 0 and all sprites are hidden.
    m_framePosition = std::max(0.0f, std::min(m_framePosition, last));
    // The fraction is dropped, so position 3.5 draws frame 3.
    if (isVisible())
        drawFrame(static_cast<uint16_t>(m_framePosition));
    else
        hideSprites();
    m_transformChanged = false;
}

void LSsLayer::drawFrame(uint16_t frame)
{
    size_t used = 0;
    const uint16_t keys = m_block.keyCount(m_anime, frame);
    LSsBlock::Key key;
    R2dScreen* screen = R2dScreen::findById(m_viewId);
    for (uint16_t slot = 0; slot < keys && used < m_sprites.size(); ++slot) {
        const uint16_t index = m_block.keyIndex(m_anime, frame, slot);
        if (m_block.isEmptyKey(index))
            continue;
        // A key running past the block is not drawn.
        if (m_block.readKey(index, key) && drawKey(*m_sprites[used], screen, key))
            ++used;
    }
    // Sprites are filled from the front, so the rest still hold an older frame and must be hidden.
    // With 7 sprites and 4 keys drawn, the last 3 go dark.
    for (size_t i = 0; i < m_sprites.size(); ++i)
        m_sprites[i]->setVisible(i < used);
}

RTexture* LSsLayer::keyTexture(uint16_t part, uint16_t cell, bool& fromOverride) const
{
    // Part overrides win over cell overrides, and those over the cell data. The flag is true for a
    // part override alone, telling drawKey() to take the source from the texture's origin; a cell
    // override keeps the key's source position.
    fromOverride = true;
    for (const PartOverride& o : m_overrides) {
        if (o.kind == 2 && o.part == part && (overrideAllAnimations || o.anime == static_cast<uint16_t>(m_anime)))
            return o.texture.get();
    }
    fromOverride = false;
    for (const PartOverride& o : m_overrides) {
        if (o.kind == 1 && o.cell == cell)
            return o.texture.get();
    }
    LAnimeFrame frame;
    if (!m_cells || !m_cells->getFrame(frame, static_cast<uint16_t>(m_anime), cell))
        return nullptr;
    return m_cells->getTexture(frame.texture).get();
}

bool LSsLayer::drawKey(RSprite& sprite, R2dScreen* screen, const LSsBlock::Key& key)
{
    // A part number past the animation's parts has no state and no record.
    if (key.part >= m_block.partCount(m_anime))
        return false;
    // The part count test above also keeps this index inside the list.
    const PartState& state = partStates[key.part];
    const LSsBlock::Part part = m_block.part(m_anime, key.part);
    if (key.alpha == 0 || state.visible == 0 || part.type == 1)
        return false;
    // Negative scale is split into a flip and a positive size: -1.5 becomes a mirror at 1.5.
    const bool mirrorX = key.scaleX < 0.0f;
    const bool mirrorY = key.scaleY < 0.0f;
    const float keyScaleX = std::fabs(key.scaleX);
    const float keyScaleY = std::fabs(key.scaleY);
    // Modes 1 and 2 halve the source rectangle, 3 and 4 halve the sprite scale instead; all four
    // halve positions, and 2 and 4 add a shift. A 64-wide key covers 32 either way: 32 source
    // units at scale 1, or 64 at 0.5.
    const bool halfSource = resolutionMode == 1 || resolutionMode == 2;
    int32_t sx = key.sourceX, sy = key.sourceY, sw = key.width, sh = key.height;
    if (halfSource) {
        sx /= 2;
        sy /= 2;
        // A source one unit wide would halve to 0, so 1 is the minimum.
        sw = std::max(1, sw / 2);
        sh = std::max(1, sh / 2);
    }
    bool fromOverride = false;
    RTexture* const texture = keyTexture(key.part, part.cell, fromOverride);
    if (!texture)
        return false;
    if (fromOverride)
        sx = sy = 0;

    if (sprite.screen != screen)
        sprite.setScreen(screen);
    if (sprite.texture.get() != texture)
        sprite.setTexture(rs_ptr<RTexture>(texture));
    sprite.setDrawOrder(state.priority);
    sprite.setRenderingId(renderingId());
    sprite.setRenderGroup(renderGroup());
    sprite.setSourceRect16(static_cast<int16_t>(sx), static_cast<int16_t>(sy), static_cast<int16_t>(sw),
                           static_cast<int16_t>(sh));

    // Flipping mirrors the key about the layer's offset: offset 10 with key x 4 gives 14, or 6
    // when flipped.
    float px = static_cast<float>(flipX ? m_ssOffsetX - key.x : m_ssOffsetX + key.x);
    float py = static_cast<float>(flipY ? m_ssOffsetY - key.y : m_ssOffsetY + key.y);
    if (resolutionMode >= 1 && resolutionMode <= 4) {
        px *= 0.5f;
        py *= 0.5f;
    }
    px *= m_layerScaleX;
    py *= m_layerScaleY;
    if (resolutionMode == 2 || resolutionMode == 4) {
        // The shift comes after scaling and so is not scaled. In mode 2 an x of 100 at layer scale
        // 2 becomes 100 * 0.5 * 2 - 40 = 60.
        px -= 40.0f;
        py -= 16.0f;
    }
    sprite.setPositionXY(offsetX() + px + LLayer::x(), offsetY() + py + LLayer::y());
    sprite.setZ(LLayer::z());

    const float scaleHalf = resolutionMode == 3 || resolutionMode == 4 ? 0.5f : 1.0f;
    sprite.setScaleXY(keyScaleX * scaleHalf * m_layerScaleX, keyScaleY * scaleHalf * m_layerScaleY);

    // Key rotation is in degrees and a horizontal flip reverses its sense, so 30 becomes 330
    // before conversion.
    LSpriteLook::applyRotation(sprite, (flipX ? 360.0f - key.rotation : key.rotation) * kDegreesToRadians);

    // These bits mark a stored x or y pivot; without either, the sprite's pivot is ignored.
    if ((key.flags & 0x30u) == 0) {
        sprite.setIgnorePivot(true);
    } else {
        sprite.setIgnorePivot(false);
        // The x pivot is mirrored when exactly one of the two flips applies: 10 in a width of 32
        // becomes 22. The y test is the reverse, so an unflipped key with height 20 and pivot 5
        // uses 15.
        float pivotX = flipX == mirrorX ? key.pivotX : static_cast<float>(key.width) - key.pivotX;
        float pivotY = flipY == mirrorY ? static_cast<float>(key.height) - key.pivotY : key.pivotY;
        // Pivots are measured in the key's full size, so they are halved after mirroring, to match
        // the halved source.
        if (halfSource) {
            pivotX *= 0.5f;
            pivotY *= 0.5f;
        }
        if (sprite.pivot[0] != pivotX || sprite.pivot[1] != pivotY) {
            sprite.pivot[0] = pivotX;
            sprite.pivot[1] = pivotY;
            sprite.objectFlags |= R2dRenderObject::kGeometryChanged;
        }
    }

    // Three flips combine by exclusive or: the key's own bit together with a layer flip cancels
    // out.
    sprite.setFlipX((((key.flags & 1u) != 0) != flipX) != mirrorX);
    sprite.setFlipY((((key.flags & 2u) != 0) != flipY) != mirrorY);

    if (key.hasColour) {
        const float a = static_cast<float>(key.colour >> 24) / 255.0f;
        const float r = static_cast<float>((key.colour >> 16) & 0xFFu) / 255.0f;
        const float g = static_cast<float>((key.colour >> 8) & 0xFFu) / 255.0f;
        const float b = static_cast<float>(key.colour & 0xFFu) / 255.0f;
        static constexpr uint32_t kModes[4] = {1, 4, 2, 3};
        // The colour is stored as ARGB and its channels are multiplied by alpha: 0x80FF0000 gives
        // red and alpha of about 0.502.
        sprite.vertexColor = {r * a, g * a, b * a, a};
        sprite.vertexColorMode = key.blendType < 4 ? kModes[key.blendType] : 0;
    } else {
        // The sprite may have drawn a coloured key before, so the mode is cleared.
        sprite.vertexColorMode = 0;
    }

    // The values lie in the sprite's blend field, bits 6 and up: part blend 0, 1, 2, 3 gives 1, 4,
    // 2, 3, the same order as kModes. Masking keeps the sprite's other flags.
    uint16_t blend = 0x40;
    if (part.blend == 1)
        blend = 0x100;
    else if (part.blend == 2)
        blend = 0x80;
    else if (part.blend == 3)
        blend = 0xC0;
    sprite.objectFlags = static_cast<uint16_t>((sprite.objectFlags & ~RSprite::kBlendMask) | blend);

    const LColor& sub = subColor();
    // A marker of 255 means the part has no tint.
    const bool tinted = state.tintMarker != 255;
    const float tr = tinted ? state.tint[0] : 1.0f;
    const float tg = tinted ? state.tint[1] : 1.0f;
    const float tb = tinted ? state.tint[2] : 1.0f;
    // Tint affects colour but not opacity: key alpha 128 with sub-colour alpha 0.5 gives about
    // 0.251.
    sprite.setColor(tr * sub.r, tg * sub.g, tb * sub.b, static_cast<float>(key.alpha) / 255.0f * sub.a);
    return true;
}
