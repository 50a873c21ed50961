/*
 * Builds a skeleton from a bone block and poses it from a motion's key curves. buildSkeleton fills
 * the rest matrices and their inverses; once a motion is bound, computeBoneMatrices samples nine
 * channels per bone, chains the results from parent to child and turns them into skin matrices.
 * Both rely on parents standing before their children in the array. The state owns the bone array,
 * which freeSkeleton deletes.
 */
#include "engine/render/RDaxBoneUtil.h"

#include "engine/core/RByteReader.h"
#include "engine/render/RBoneAnimeState.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

struct Key {
    float value;
    float tangentA;
    float tangentB;
    int32_t frame;
    int32_t mode;
};

// A key is three half floats and a word with the frame in its low 14 bits and the mode in the top
// two: 0x4010 is frame 16, mode 1. The index is not checked, so callers keep it below the key
// count.
Key keyAt(std::span<const uint8_t> keys, int32_t i)
{
    const uint8_t* k = keys.data() + static_cast<size_t>(i) * RDaxMotion::kKeySize;
    auto word = [k](int at) { return static_cast<uint16_t>(k[at] | (k[at + 1] << 8)); };
    const uint16_t frameWord = word(6);
    return {RDaxBoneUtil::halfToFloat(word(0)), RDaxBoneUtil::halfToFloat(word(2)),
            RDaxBoneUtil::halfToFloat(word(4)), frameWord & 0x3FFF, frameWord >> 14};
}

float frameOf(std::span<const uint8_t> keys, int32_t i)
{
    return static_cast<float>(keyAt(keys, i).frame);
}

float interpolate(const Key& a, const Key& b, float u, bool forceStep)
{
    // The later key's mode governs the stretch between the two keys; forceStep overrides it and
    // holds the earlier value.
    switch (forceStep ? 2 : b.mode) {
    case 0: {
        const float u2 = u * u;
        const float u3 = u2 * u;
        const float h01 = 3.0f * u2 - 2.0f * u3;
        // A cubic Hermite curve whose two tangents both come from the earlier key. They are not
        // multiplied by the frame distance, so they are slopes per stretch. From 0 to 10 with zero
        // tangents, u = 0.25 gives 1.5625.
        return a.value * (1.0f - h01) + b.value * h01 + a.tangentA * (u3 - 2.0f * u2 + u) + a.tangentB * (u3 - u2);
    }
    case 1:
        return a.value + (b.value - a.value) * u;
    case 2:
        return a.value;
    default:
        return 0.0f;
    }
}

// Writes the translation column only (setTranslation resets the rotation).
void putTranslation(RMatrix34& m, const RVector3& t)
{
    m.m[3] = t.x;
    m.m[7] = t.y;
    m.m[11] = t.z;
}

// The rotation triple's matrix: Euler x = -r1, y = -r0, z = r2.
void setBoneRotation(RMatrix34& m, float r0, float r1, float r2)
{
    m.setRotation(RVector3(-r1, -r0, r2));
}

// Reads 44 of a record's 48 bytes, through a copy so that the caller's reader does not move.
bool readSource(const RByteReader& record, RVector3& head, int16_t& number, int16_t& parent, RVector3& translation,
                float& length, RVector3& rotation)
{
    RByteReader r = record;
    return r.f32(head.x) && r.f32(head.y) && r.f32(head.z) && r.i16(number) && r.i16(parent) &&
           r.f32(translation.x) && r.f32(translation.y) && r.f32(translation.z) && r.f32(length) &&
           r.f32(rotation.x) && r.f32(rotation.y) && r.f32(rotation.z);
}

} // namespace

float RDaxBoneUtil::halfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    const uint32_t rest = half & 0x7FFFu;
    // Shifts the exponent from half to float bias: 0x3C00 becomes 0x3F800000, which is 1.0. Zero
    // is kept apart because the added bias would turn it into a small non-zero number.
    const uint32_t bits = rest ? sign | ((rest << 13) + 0x38000000u) : sign;
    float out = 0.0f;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

void RDaxBoneUtil::freeSkeleton(RBoneAnimeState& state)
{
    // Deleting null does nothing, so an empty state may be freed again. The motion is unbound as
    // well, so a rebuilt skeleton needs setAnime again.
    delete[] state.bones;
    state.bones = nullptr;
    state.flags &= static_cast<uint8_t>(~(RBoneAnimeState::kLastFrameReached | RBoneAnimeState::kClamped));
    state.boneCount = 0;
    state.modelData = nullptr;
    state.modelSize = 0;
    state.motion = RDaxMotion();
    state.currentFrame = 0.0f;
}

bool RDaxBoneUtil::buildSkeleton(RBoneAnimeState& state, const uint8_t* data, size_t size)
{
    freeSkeleton(state);
    if (!data)
        return false;
    RByteReader block(data, size);
    uint16_t offset = 0;
    uint16_t count = 0;
    if (!block.u16(offset) || !block.u16(count) || count == 0)
        return false;
    const RByteReader records = block.sub(offset, size_t(count) * kBoneSourceSize);
    if (!records.ok())
        return false;
    RDaxBone* bones = new (std::nothrow) RDaxBone[count];
    if (!bones)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        RVector3 translation;
        RVector3 rotation;
        float length = 0.0f;
        RDaxBone& b = bones[i];
        // The result can be ignored because the whole record range was checked above.
        readSource(records.sub(size_t(i) * kBoneSourceSize, kBoneSourceSize), b.restHead, b.boneNumber, b.parent,
                   translation, length, rotation);
        setBoneRotation(b.restLocal, rotation.x, rotation.y, rotation.z);
        putTranslation(b.restLocal, translation);
        // Bones are built in order: a parent after its child has no rest pose yet.
        if (b.parent < 0 || b.parent >= i) {
            b.restWorld = b.restLocal;
            b.restTail = b.restHead;
        } else {
            b.restWorld.multiply(bones[b.parent].restWorld, b.restLocal);
            // The tail lies a quarter of the length down the bone's negative z axis: length 8
            // gives z = -2 in bone space.
            b.restTail = b.restWorld.transformPoint(RVector3(0.0f, 0.0f, -0.25f * length));
        }
        b.inverseRestWorld.inverse(b.restWorld);
    }
    // The state is filled only once all bones are built, so an earlier failure leaves it empty.
    state.modelData = data;
    state.modelSize = size;
    state.boneCount = count;
    state.bones = bones;
    return true;
}

void RDaxBoneUtil::computeBoneMatrices(RBoneAnimeState& state)
{
    if (!state.motion.isValid() || !state.bones)
        return;
    // Used for channels without keys; scale defaults to 1 because 0 would collapse the bone.
    static constexpr float kDefaults[RDaxMotion::kChannels] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
    // Curves are sampled at whole frames: 12.7 is posed as 12.
    const float t = std::floor(state.currentFrame);
    for (int32_t i = 0; i < state.boneCount; ++i) {
        RDaxBone& b = state.bones[i];
        RMatrix34 local;
        if (i < state.motion.trackCount()) {
            float c[RDaxMotion::kChannels];
            for (int32_t j = 0; j < RDaxMotion::kChannels; ++j) {
                const std::span<const uint8_t> keys = state.motion.channelKeys(i, j);
                // The cache has one slot per channel, shared by all bones, so the position left by
                // one bone is just a starting point for the next.
                c[j] = keys.empty() ? kDefaults[j] : sampleCurve(keys, t, &state.keyCache[size_t(j)], false);
            }
            setBoneRotation(local, c[3], c[4], c[5]);
            local.scale(c[6], c[7], c[8]);
            putTranslation(local, RVector3(c[0], c[1], c[2]));
        }
        // The animated offset is taken out before the product and added afterwards. Left in, it
        // would be turned by the bone's rest rotation instead of following the parent's axes.
        const RVector3 moved = local.getTranslation();
        putTranslation(local, RVector3(0.0f, 0.0f, 0.0f));
        b.animatedLocal.multiply(b.restLocal, local);
        const RVector3 base = b.animatedLocal.getTranslation();
        putTranslation(b.animatedLocal, RVector3(base.x + moved.x, base.y + moved.y, base.z + moved.z));
        if (b.parent < 0) {
            // With several parentless bones the last one stays as the root.
            state.rootBone = static_cast<int16_t>(i);
            b.skin = b.animatedLocal;
        } else if (b.parent < i) {
            b.skin.multiply(state.bones[b.parent].skin, b.animatedLocal);
        } else {
            // A parent past the count, or not yet posed, leaves the bone its own world.
            b.skin = b.animatedLocal;
        }
    }
    // A second pass is needed because children use the parent's skin as its posed world matrix,
    // which this step overwrites. A bone still in its rest pose ends up with the identity.
    for (int32_t i = 0; i < state.boneCount; ++i) {
        RDaxBone& b = state.bones[i];
        b.skin.multiply(b.skin, b.inverseRestWorld);
        b.head = b.skin.transformPoint(b.restHead);
        b.tail = b.skin.transformPoint(b.restTail);
    }
}

// The pointer leads into the bone array and is valid until freeSkeleton.
const float* RDaxBoneUtil::getSkinMatrix(const RBoneAnimeState& state, int32_t bone)
{
    if (!state.motion.isValid() || !state.bones || bone < 0 || bone >= state.boneCount)
        return nullptr;
    return state.bones[bone].skin.m;
}

// Keys must be in ascending frame order. The search starts at the cached key, steps back while
// time lies before it, then walks forward.
float RDaxBoneUtil::sampleCurve(std::span<const uint8_t> keys, float time, int16_t* cache, bool forceStep)
{
    const int32_t n = static_cast<int32_t>(keys.size() / RDaxMotion::kKeySize);
    if (n == 0)
        return 0.0f;
    if (n == 1)
        return keyAt(keys, 0).value;
    // The hint may come from a longer curve, so it is limited to this one's last key.
    int32_t i = cache && *cache >= 0 ? *cache : 0;
    if (i > n - 1)
        i = n - 1;
    while (i > 0 && time < frameOf(keys, i))
        --i;
    float c = frameOf(keys, i);
    while (i < n - 1) {
        const float d = frameOf(keys, i + 1);
        if (time <= d) {
            if (cache)
                *cache = static_cast<int16_t>(i);
            // For keys at 0, 10 and 20 and time 15, the walk stops at the second key with u = 0.5.
            // A time before the first key gives a negative u and so the first value; equal frames
            // give 0 instead of a division by zero.
            const float u = d == c ? 0.0f : (time - c) / (d - c);
            if (u >= 1.0f && cache)
                *cache = static_cast<int16_t>(i + 1);
            const Key a = keyAt(keys, i);
            const Key b = keyAt(keys, i + 1);
            if (u <= 0.0f)
                return a.value;
            if (u >= 1.0f)
                return b.value;
            return interpolate(a, b, u, forceStep);
        }
        ++i;
        c = d;
    }
    // Past the last key its value is held.
    if (cache)
        *cache = static_cast<int16_t>(n - 1);
    return keyAt(keys, n - 1).value;
}

float RDaxBoneUtil::sampleTrack(float time, const RDaxMotion& motion, int32_t track, int16_t* cache, bool forceStep)
{
    if (track < 0 || track >= motion.trackCount())
        return 0.0f;
    const std::span<const uint8_t> keys = motion.channelKeys(track, 1);
    if (keys.empty())
        return 0.0f;
    // Channel 1 goes with the second slot, so a cache passed in needs at least two entries.
    return sampleCurve(keys, time, cache ? cache + 1 : nullptr, forceStep);
}
