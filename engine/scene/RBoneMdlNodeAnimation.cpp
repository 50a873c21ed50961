/*
 * Advances a bone model's motion and turns the current frame into a drawable pose. updateAnimation
 * moves currentFrame and marks the pose dirty when the frame changes; updateBones does the costly
 * work later, once per change, filling the bone matrices, variant numbers, alpha and skin-matrix
 * buffer. It runs from updateGeometry when updateInGeometry is 1 and from drawPass when it is 0.
 * Attached nodes are placed from the computed bones, so updateAttachments has to follow
 * updateBones.
 */
#include <cmath>
#include <cstring>

#include "engine/core/RByteReader.h"
#include "engine/render/RDaxBoneUtil.h"
#include "engine/scene/RBoneMdlNode.h"
#include "engine/scene/RBoneMdlRenderNode.h"

namespace {

constexpr uint8_t kLoopRange = 0x10;
constexpr uint8_t kLoopBits = 0xF0;
constexpr uint16_t kVariantTrack = 5;
constexpr uint16_t kAlphaTrack = 14;
constexpr int16_t kVariantTargets = 15;
constexpr size_t kMatrixBytes = 12 * sizeof(float);
// Attachment flags in a bone's number word: bit 3 attached, bits 4-7 the slot.
constexpr int16_t kAttached = 0x08;

} // namespace

// Reads the block in order: four 16-bit frame numbers, two bytes passed over, then the flags at
// byte 10 and the rate at byte 11. Without a motion the defaults stand, frames 0 and 60 per
// second.
RBoneMdlNode::MotionHeader RBoneMdlNode::motionHeader() const
{
    MotionHeader h;
    if (!m_motion)
        return h;
    RByteReader r(m_motion->data(), static_cast<size_t>(m_motion->size()));
    r.u16(h.firstFrame);
    r.u16(h.lastFrame);
    r.u16(h.loopStart);
    r.u16(h.loopEnd);
    r.skip(2);
    r.u8(h.flags);
    r.u8(h.framesPerSecond);
    return h;
}

void RBoneMdlNode::updateAnimation()
{
    if (!m_source.anime)
        return;
    if (!(control & kPaused)) {
        const MotionHeader h = motionHeader();
        const float fps = m_motion ? float(h.framesPerSecond) : 60.0f;
        const float previous = animeState.currentFrame;
        // The step assumes 60 calls a second: a motion of 30 frames per second at speed 1 moves
        // 0.5 frame per call.
        float next = previous + fps / 60.0f * speed;
        animeState.flags &= static_cast<uint8_t>(~kStatusWrapped);
        const int64_t pi = static_cast<int64_t>(std::floor(previous));
        int64_t ni = static_cast<int64_t>(std::floor(next));
        const bool range = h.flags & kLoopRange;
        const int64_t start = range ? h.loopStart : h.firstFrame;
        const int64_t end = range ? h.loopEnd : h.lastFrame;
        // kPlayOnce overrides the motion's loop bits and kPlayLoop needs none; kLoopRange is
        // itself one of those bits.
        const bool looping = playMode != kPlayOnce && (playMode == kPlayLoop || (h.flags & kLoopBits));
        if (looping) {
            if (pi >= start && ni < start) {
                next = float(end);
                ni = end;
            }
            // Reaching the end frame already wraps, and the overshoot is dropped: in a loop from
            // 10 to 20, 19.5 plus 1 gives 20.5 and lands on 10, not 10.5.
            if (pi < end && ni >= end) {
                next = float(start);
                ni = start;
                animeState.flags |= kStatusPoseChanged | kStatusWrapped;
            }
        }
        const uint8_t ended = kStatusPoseChanged | kStatusClamped | kStatusWrapped;
        // A motion whose first and last frames are equal ends here even when it is set to loop.
        if (ni < h.firstFrame) {
            animeState.resetKeyCache();
            next = float(h.firstFrame);
            animeState.flags |= ended;
        } else if (ni >= h.lastFrame) {
            next = float(h.lastFrame);
            animeState.flags |= ended;
        }
        // An unchanged frame keeps the old pose, so a motion held at its end costs no bone work.
        if (next != animeState.currentFrame)
            control |= kPoseDirty;
        animeState.currentFrame = next;
    }
    const bool finished = !m_motion || (animeState.flags & kStatusClamped);
    control = static_cast<uint8_t>(finished ? control | kFinished : control & ~kFinished);
}

// Needs a motion, as m_motion is read unchecked. The first alpha track wins, while among variant
// tracks for the same target the last one does; groups without a track keep their value.
void RBoneMdlNode::updateValueTracks()
{
    const RDaxMotion& motion = animeState.motion;
    // Sampling at whole frames makes variants and alpha change in steps even when the motion
    // advances by fractions.
    const float time = std::floor(animeState.currentFrame);
    bool alphaFound = false;
    RByteReader tracks(m_motion->data(), static_cast<size_t>(m_motion->size()));
    for (int32_t k = 0; k < motion.trackCount(); ++k) {
        uint16_t type = 0;
        int16_t target = 0;
        tracks.seek(RDaxMotion::kHeaderSize + size_t(k) * RDaxMotion::kTrackSize);
        if (!tracks.u16(type) || !tracks.i16(target))
            break;
        int16_t cache[2] = {-1, -1};
        if (type == kVariantTrack && target >= 0 && target < kVariantTargets) {
            const float value = RDaxBoneUtil::sampleTrack(time, motion, k, cache, false);
            // The remainder keeps the value within the integer's range: 260 becomes 4, and
            // infinity or NaN gives 0.
            variantDefault[size_t(target)] = static_cast<uint8_t>(std::isfinite(value) ? int32_t(std::fmod(value, 256.0f)) : 0);
        } else if (type == kAlphaTrack && !alphaFound) {
            alphaFactor = RDaxBoneUtil::sampleTrack(time, motion, k, cache, false);
            alphaFound = true;
        }
    }
    if (!alphaFound)
        alphaFactor = 1.0f;
}

// The two skin-matrix buffers take turns, so that the one a draw still
// reads is not rewritten under it.
void RBoneMdlNode::copySkinMatrices()
{
    const rs_ptr<RUniformBuffer>& buffer = drawState.render.paletteBuffer(m_paletteBuffer);
    if (!buffer || !buffer->data())
        return;
    // Copies no more matrices than fit at 48 bytes each: a buffer of 1000 bytes takes 20.
    const size_t count = std::min<size_t>(size_t(animeState.boneCount), size_t(buffer->size()) / kMatrixBytes);
    for (size_t b = 0; b < count; ++b)
        std::memcpy(buffer->data() + b * kMatrixBytes, animeState.bones[b].skin.m, kMatrixBytes);
    drawState.skinMatrices = buffer->data();
    drawState.skinMatrixCount = static_cast<int32_t>(count);
    m_paletteBuffer ^= 1;
}

void RBoneMdlNode::updateBones()
{
    if (!(control & kPoseDirty))
        return;
    // The matrices have to come first, because copySkinMatrices copies the skin matrices out of
    // the bones.
    RDaxBoneUtil::computeBoneMatrices(animeState);
    if (m_motion && animeState.motion.isValid())
        updateValueTracks();
    const RDaxMdlFile* model = m_source.model.get();
    if (model && model->hasBoneIndices() && animeState.bones)
        copySkinMatrices();
    control &= static_cast<uint8_t>(~kPoseDirty);
    if (model && !m_skinnedBuffers.empty())
        model->collectPalette(drawState);
}

void RBoneMdlNode::updateAttachments()
{
    std::array<bool, kAttachmentSlots> movedPosition{};
    std::array<bool, kAttachmentSlots> movedFull{};
    for (int32_t b = 0; b < animeState.boneCount; ++b) {
        const RDaxBone& bone = animeState.bones[b];
        if (!(bone.boneNumber & kAttached))
            continue;
        // A bone number of 0x38 is attached with slot 3. When bones share a slot, the last one
        // places the node.
        const size_t slot = size_t((bone.boneNumber >> 4) & 0xF);
        if (RNode* node = followPosition[slot].get()) {
            node->setPosition(bone.head);
            movedPosition[slot] = true;
        }
        if (RNode* node = followFull[slot].get()) {
            node->setPosition(bone.tail);
            node->setRotation(bone.skin.getEulerAngles());
            node->setBlendColorRecursive(1.0f, 1.0f, 1.0f, blendColor.w);
            node->setBlendColorModeRecursive(4);
            movedFull[slot] = true;
        }
    }
    for (size_t s = 0; s < size_t(kAttachmentSlots); ++s) {
        // Only a node still parented here is removed; one under another parent stays there.
        if (followPosition[s] && !movedPosition[s] && followPosition[s]->getParent() == this)
            removeChild(followPosition[s].get());
        if (followFull[s] && !movedFull[s] && followFull[s]->getParent() == this)
            removeChild(followFull[s].get());
    }
}

void RBoneMdlNode::updateGeometry(float)
{
    const bool visible = !(renderKey & RRenderKeyLayout::kHidden);
    for (rs_ptr<RBoneMdlRenderNode>& node : m_renderNodes)
        node->setVisible(visible);
    if (visible && updateInGeometry == 1) {
        updateBones();
        updateAttachments();
    }
}
