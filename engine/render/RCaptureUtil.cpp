/*
 * Copies the picture into a ring of three textures and runs up to four effects that show one of
 * those copies again. setup creates the sprites and has buildTargets make the textures, their
 * frame buffers and the two markers that bracket the captured part of the draw. Each frame, update
 * points the start marker at the texture of writeIndex and runs the effects, then advanceFrame
 * moves writeIndex on. startCapture and endCapture fill and clear the slots in between, and the
 * slots' modes decide whether a capture is requested and which texture a slot shows.
 */
#include "engine/render/RCaptureUtil.h"

#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RScreenCompositor.h"
#include "engine/render/RTexture.h"
#include "engine/scene/R2dScreen.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/scene/RSprite.h"

namespace {

constexpr uint16_t kSpriteTag = 3;

// Rendering id and groups of the start marker, the end marker and the
// sprites; a front screen that is the main one takes the later queue.
struct PassParameters {
    int32_t renderingId;
    int32_t startGroup;
    int32_t endGroup;
    int32_t spriteGroup;
};

// In both cases the sprite group is one past the end marker's group, so the sprites stay outside
// the stretch between the markers.
PassParameters passParameters()
{
    if (RScreenCompositor::screen(3) == RScreenCompositor::screen(2))
        return {1, 9, 11, 12};
    return {0, 5, 5, 6};
}

R2dScreen* findScreen(int32_t id, int32_t number)
{
    R2dScreen* byId = R2dScreen::findById(static_cast<uint16_t>(id));
    if (!byId)
        return nullptr;
    // A negative number stands for the number of the screen with the id, so that screen is
    // returned at once. Both arguments are cut to 16 bits before they are compared.
    const uint16_t wanted = number < 0 ? byId->screenNumber : static_cast<uint16_t>(number);
    // Several screens may share a number; the one with the id comes first.
    if (byId->screenNumber == wanted)
        return byId;
    for (R2dScreen* s = R2dScreen::first(); s; s = s->nextScreen)
        if (s->screenNumber == wanted)
            return s;
    return nullptr;
}

}

RCaptureUtil::~RCaptureUtil()
{
    // screenId is -1 before setup and after releaseAll, so an object without resources skips the
    // release.
    if (screenId != -1)
        releaseAll();
}

void RCaptureUtil::setup(int32_t id, int32_t number, float captureScale)
{
    screenId = id;
    screenNumber = number;
    R2dScreen* carrier = findScreen(id, number);
    // Effects left in the slots are dropped here without onEnd; endCapture is what calls it.
    for (int32_t k = 0; k < kSlotCount; ++k) {
        effects[k] = nullptr;
        modes[k] = 0;
        holds[k] = 0;
    }
    alwaysCapture = captureRequested = hasCapture = 0;
    // Must be set before buildTargets, which sizes the textures by it and has prepareSprite divide
    // by it, so it must not be zero.
    scale = captureScale;
    writeIndex = previousIndex = heldIndex = 0;
    captureTextures = {};
    captureTargets = {};
    liveTexture = previousTexture = heldTexture = nullptr;
    capturedSprite = new RSprite(kSpriteTag);
    for (rs_ptr<RSprite>& sprite : displaySprites)
        sprite = new RSprite(kSpriteTag);
    if (capturedSprite)
        capturedSprite->setScreen(carrier);
    for (const rs_ptr<RSprite>& sprite : displaySprites)
        if (sprite)
            sprite->setScreen(carrier);
    // Comes last because it gives textures and draw settings to the sprites made above.
    buildTargets();
}

RPointT<int32_t> RCaptureUtil::effectScreenSize() const
{
    const RGraphicContext* context = RGraphicContext::instance();
    if (!context)
        return {};
    // A negative index means that no screen is current; the capture's own screen then stands in.
    // If that is out of range too, the size is 0 by 0 and callers must not divide by it.
    int32_t index = context->currentScreen();
    if (index < 0)
        index = screenId;
    if (index < 0 || index >= context->screenCount())
        return {};
    return context->screenAt(index).size;
}

void RCaptureUtil::buildTargets()
{
    const RGraphicContext* context = RGraphicContext::instance();
    if (!context || screenId < 0 || screenId >= context->screenCount())
        return;
    const RPointT<int32_t> size = context->screenAt(screenId).size;
    // The size is cut to whole pixels and to 16 bits: 1280 by 720 at scale 0.5 gives 640 by 360.
    const int32_t width = static_cast<uint16_t>(static_cast<int32_t>(float(size.x) * scale));
    const int32_t height = static_cast<uint16_t>(static_cast<int32_t>(float(size.y) * scale));
    for (int32_t k = 0; k < kTextureCount; ++k) {
        rs_ptr<RTexture> texture = new RTexture();
        captureTextures[k] = texture;
        captureTargets[k] = nullptr;
        // A texture that cannot be created keeps its place in the ring with a null target, so one
        // index still serves both arrays.
        if (!texture || !texture->createWithFormat(width, height, RPixelFormat::BGR888, false))
            continue;
        texture->setFilter(RTEXTURE_FILTER_LINEAR);
        texture->clear();
        texture->upload();
        captureTargets[k] = new RFrameBuffer();
        if (captureTargets[k])
            captureTargets[k]->setTexture(texture);
    }
    // All three roles start on texture 0 and part only once advanceFrame or startCapture moves an
    // index.
    writeIndex = previousIndex = heldIndex = 0;
    liveTexture = previousTexture = heldTexture = captureTextures[heldIndex];
    if (capturedSprite) {
        capturedSprite->setTexture(captureTextures[writeIndex]);
        prepareSprite(capturedSprite, 511);
    }
    for (int32_t k = 0; k < kSlotCount; ++k) {
        if (!displaySprites[k])
            continue;
        displaySprites[k]->setTexture(liveTexture);
        // Each sprite gets a draw order of its own: 511 for the captured picture, then 510, 502,
        // 494 and 486 for slots 0 to 3.
        prepareSprite(displaySprites[k], 510 - 8 * k);
    }
    const PassParameters pass = passParameters();
    RScreenCompositor::SpritePass markers = RScreenCompositor::makeSpritePass(
        RScreenCompositor::screen(2), captureTargets[writeIndex], true, pass.renderingId, pass.startGroup);
    startMarker = markers.first;
    endMarker = markers.second;
    if (endMarker) {
        // The pass is made on screen 2, but its end belongs on screen 3, so the end marker is
        // moved there with its own group.
        endMarker->setScreen(RScreenCompositor::screen(3));
        endMarker->setRenderingId(pass.renderingId);
        endMarker->setRenderGroup(pass.endGroup);
        endMarker->setVisible(false);
    }
    if (startMarker)
        startMarker->setVisible(false);
}

// Puts a sprite back into a neutral, hidden state. startCapture calls it again for its slot, which
// removes the pivot, zoom and fade that an earlier effect left behind.
void RCaptureUtil::prepareSprite(const rs_ptr<RSprite>& sprite, int32_t drawOrder)
{
    const PassParameters pass = passParameters();
    sprite->setScreen(RScreenCompositor::screen(3));
    sprite->setRenderingId(pass.renderingId);
    sprite->setRenderGroup(pass.spriteGroup);
    sprite->setRenderPriority(1);
    sprite->setDrawOrder(drawOrder);
    sprite->setIgnorePivot(true);
    sprite->setAbsolutePosition(true);
    sprite->setVisible(false);
    // Undoes the capture scale: a texture taken at 0.5 is drawn at 2 and covers the full screen
    // again.
    sprite->setScaleXY(1.0f / scale, 1.0f / scale);
    sprite->setPositionXY(0.0f, 0.0f);
    sprite->setFlipY(true);
    sprite->setColor(1.0f, 1.0f, 1.0f, 1.0f);
    sprite->setBlendMode(1);
    sprite->mode = 0;
    sprite->texture2 = nullptr;
    sprite->texture3 = nullptr;
}

// Modes 3 and 4 show the same texture; they differ only in the index that startCapture holds for
// them.
const rs_ptr<RTexture>& RCaptureUtil::textureOfMode(int32_t mode) const
{
    switch (mode) {
    case 2:
        return previousTexture;
    case 3:
    case 4:
        return heldTexture;
    default:
        return liveTexture;
    }
}

void RCaptureUtil::update()
{
    if (!captureTextures[writeIndex])
        return;
    // advanceFrame clears the request, so a slot in one of these modes renews it each frame and
    // the capture goes on while it runs.
    for (int32_t mode : modes)
        if (mode >= 1 && mode <= 4)
            captureRequested = 1;
    if (startMarker)
        startMarker->setVisible(false);
    if (endMarker)
        endMarker->setVisible(false);
    if ((captureRequested || alwaysCapture) && startMarker && endMarker) {
        // The target is set again for each captured frame because advanceFrame has moved
        // writeIndex since the last one.
        startMarker->setTarget(captureTargets[writeIndex], true, 0, 0);
        endMarker->setVisible(true);
    }
    if (capturedSprite) {
        capturedSprite->setVisible(alwaysCapture || captureRequested || hasCapture);
        capturedSprite->setTexture(captureTextures[writeIndex]);
    }
    // startCapture and advanceFrame change only the indices, so the three textures are looked up
    // again before the effects run.
    liveTexture = captureTextures[writeIndex];
    previousTexture = captureTextures[previousIndex];
    heldTexture = captureTextures[heldIndex];
    for (int32_t k = 0; k < kSlotCount; ++k) {
        // This copy keeps the effect alive during apply, even if the slot is cleared meanwhile.
        const rs_ptr<RCaptureEffectFunc> effect = effects[k];
        if (!effect || modes[k] == 0)
            continue;
        if (displaySprites[k])
            displaySprites[k]->setTexture(textureOfMode(modes[k]));
        // One finished effect ends all four slots. The slots after it in this loop are then empty
        // and are skipped.
        if (!effect->apply(displaySprites[k], holds[k], *this))
            endCapture(-1);
    }
}

void RCaptureUtil::advanceFrame()
{
    if (!captureRequested && !alwaysCapture)
        return;
    // The texture just written becomes the previous one before the index moves.
    previousIndex = writeIndex;
    int32_t next = writeIndex + 1 == kTextureCount ? 0 : writeIndex + 1;
    // The held texture is skipped only while a slot shows it; otherwise all
    // three take turns.
    if (next == heldIndex && isHolding())
        next = next + 1 == kTextureCount ? 0 : next + 1;
    writeIndex = next;
    if (captureRequested) {
        captureRequested = 0;
        hasCapture = 1;
    }
}

bool RCaptureUtil::isHolding() const
{
    for (int32_t k = 0; k < kSlotCount; ++k)
        if (effects[k] && (modes[k] == 3 || modes[k] == 4))
            return true;
    return false;
}

void RCaptureUtil::startCapture(rs_ptr<RCaptureEffectFunc> effect, int32_t mode, int32_t slot)
{
    // The cast turns a negative slot into a large number, so one comparison rejects both ends of
    // the range.
    if (static_cast<uint32_t>(slot) >= kSlotCount)
        return;
    if (!effect) {
        const RPointT<int32_t> size = effectScreenSize();
        RRandom32& random = RRandomUtil::global();
        const float r1 = random.nextFloatClosed();
        const float r2 = random.nextFloatClosed();
        effect = new DefaultCaptureEffectFunc(r2 * float(size.x), r1 * float(size.y));
    }
    // An effect already in the slot is replaced without a call to its onEnd.
    effects[slot] = effect;
    if (effect) {
        modes[slot] = mode;
        if (mode == 3 || mode == 4) {
            // Under continuous capture mode 4 holds the picture that is already complete.
            // Otherwise the held texture is the one about to be written, and the request makes
            // sure that it gets filled.
            heldIndex = mode == 4 && alwaysCapture ? previousIndex : writeIndex;
            captureRequested = 1;
        }
        if (displaySprites[slot])
            prepareSprite(displaySprites[slot], 510 - 8 * slot);
        // Reset before onStart, so an effect may choose another starting value there.
        effect->progress = 0.0f;
        effect->onStart();
    } else {
        modes[slot] = 0;
    }
    holds[slot] = 0;
}

void RCaptureUtil::endCapture(int32_t slot)
{
    if (slot == -1) {
        for (int32_t k = 0; k < kSlotCount; ++k)
            endCapture(k);
        return;
    }
    if (static_cast<uint32_t>(slot) >= kSlotCount)
        return;
    // The local pointer keeps the effect alive through onEnd. The slot is cleared only afterwards,
    // so a capture that onEnd starts in the same slot is removed again.
    if (const rs_ptr<RCaptureEffectFunc> effect = effects[slot]) {
        effect->onEnd();
        if (displaySprites[slot])
            displaySprites[slot]->setVisible(false);
    }
    effects[slot] = nullptr;
    holds[slot] = 0;
    modes[slot] = 0;
}

// The mode decides, not the effect: a slot started with mode 0 counts as idle here, and update
// skips it too.
bool RCaptureUtil::isCapturing(int32_t slot) const
{
    if (slot == -1) {
        for (int32_t mode : modes)
            if (mode != 0)
                return true;
        return false;
    }
    return static_cast<uint32_t>(slot) < kSlotCount && modes[slot] != 0;
}

// Returns the object to its state before setup, so setup may be called again. Markers and sprites
// are taken off their screens before their pointers are dropped, and effects go without onEnd.
void RCaptureUtil::releaseAll()
{
    screenId = -1;
    screenNumber = 0;
    liveTexture = previousTexture = heldTexture = nullptr;
    captureTextures = {};
    captureTargets = {};
    writeIndex = previousIndex = heldIndex = 0;
    for (rs_ptr<RRenderTargetSprite>* marker : {&startMarker, &endMarker}) {
        if (*marker)
            (*marker)->setScreen(nullptr);
        *marker = nullptr;
    }
    if (capturedSprite)
        capturedSprite->setScreen(nullptr);
    capturedSprite = nullptr;
    alwaysCapture = captureRequested = hasCapture = 0;
    scale = 1.0f;
    for (int32_t k = 0; k < kSlotCount; ++k) {
        effects[k] = nullptr;
        if (displaySprites[k])
            displaySprites[k]->setScreen(nullptr);
        displaySprites[k] = nullptr;
        modes[k] = 0;
        holds[k] = 0;
    }
}

bool RCaptureUtil::DefaultCaptureEffectFunc::apply(const rs_ptr<RSprite>& sprite, uint8_t hold,
                                                   RCaptureUtil& capture)
{
    if (!sprite)
        return false;
    const RPointT<int32_t> size = capture.effectScreenSize();
    const float width = float(size.x);
    const float height = float(size.y);
    const float t = sprite->texture ? float(sprite->texture->imageWidth()) : 0.0f;
    // Ratio of texture to screen width, 640 / 1280 = 0.5 for a half-size capture. It falls back to
    // 1 when either width is zero, which keeps the divisions below valid.
    const float r = width > 0.0f && t > 0.0f ? t / width : 1.0f;
    sprite->setVisible(true);
    // A non-zero hold stops progress, while the sprite is still drawn at its present zoom and
    // fade.
    if (hold == 0)
        progress += 0.03125f;
    // Done once, after prepareSprite has switched the pivot off. The pivot is in texture pixels,
    // the position relative to the screen's middle: centreX 960 on a 1280 wide screen gives pivot
    // 480 and position 320.
    if (first) {
        first = 0;
        sprite->pivot[0] = r * centreX;
        sprite->pivot[1] = r * centreY;
        sprite->setIgnorePivot(false);
        sprite->setPositionXY(centreX - width * 0.5f, centreY - height * 0.5f);
    }
    const float zoom = 1.0f + progress * 0.125f;
    sprite->setScaleXY(zoom / r, zoom / r);
    sprite->setColor(1.0f, 1.0f, 1.0f, 0.75f - 0.75f * progress);
    sprite->setUvScroll(width > 0.0f ? zoom / width : 0.0f, height > 0.0f ? zoom / height : 0.0f, 0.0f);
    sprite->setBlendMode(1);
    // Steps of 1/32 are exact in a float, so the 32nd call reaches exactly 1.0 with zoom 1.125 and
    // alpha 0 and still returns true. The next call hides the sprite and returns false, on which
    // update ends the capture.
    if (progress > 1.0f) {
        sprite->setVisible(false);
        sprite->setColor(1.0f, 1.0f, 1.0f, 1.0f);
        return false;
    }
    return true;
}
