/*
 * Checks bone animation from packed bytes to the matrices a shader asks for. The writer builds
 * small skeleton and motion blocks in memory, and the code under test parses them, samples their
 * curves, clamps the frame and chains the bones into skin matrices. A state needs its skeleton
 * built and a motion bound before computeBoneMatrices() gives skins. The last tests put a render
 * state on top, which answers uniform requests from the skeleton or passes them to a fallback
 * server. Damaged copies of valid blocks check that sizes, counts and offsets are verified.
 */
#include "engine/render/CDaxGrRenderState.h"

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RBoneAnimeState.h"
#include "engine/render/RDaxBoneUtil.h"
#include "engine/render/RGraphicContext.h"
#include "tools/dax/DaxWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using qx::tools::DaxBoneSource;
using qx::tools::DaxKey;
using qx::tools::DaxTrack;

namespace {

// A motion whose track 0, channel 0 holds the keys, kept with its view.
struct Curve {
    // The motion reads from bytes, so the vector is filled before parse() and must stay unchanged
    // as long as keys() is in use.
    explicit Curve(const std::vector<DaxKey>& keys)
    {
        DaxTrack track;
        track.channels[0] = keys;
        bytes = qx::tools::writeMotion(0, 10, {track});
        // ASSERT_TRUE would not compile here, because it returns from its function and a
        // constructor cannot return a value.
        EXPECT_TRUE(motion.parse(bytes.data(), bytes.size()));
    }
    std::span<const uint8_t> keys() const { return motion.channelKeys(0, 0); }
    std::vector<uint8_t> bytes;
    RDaxMotion motion;
};

// The offset is relative to the parent: a chain with ty 0, 1 and 1 has its joints at heights 0, 1
// and 2.
DaxBoneSource bone(int16_t number, int16_t parent, float ty)
{
    DaxBoneSource b;
    b.number = number;
    b.parent = parent;
    b.translation = {0.0f, ty, 0.0f};
    b.length = 1.0f;
    return b;
}

// Channel 5 is the turn about z in radians; the skin tests compare it with plain sines and
// cosines.
DaxTrack rotateZ(std::vector<DaxKey> keys)
{
    DaxTrack t;
    t.channels[5] = std::move(keys);
    return t;
}

} // namespace

TEST(RDaxBoneUtilTest, CurvesSampleByTheModeOfTheLaterKey)
{
    // cacheIn and cacheOut are the key index remembered between calls. It ends on the key at or
    // before the time, is left alone for a curve with one key, and an index past the end, such as
    // 40, is searched afresh.
    struct Case {
        const char* name;
        std::vector<DaxKey> keys;
        float time;
        int16_t cacheIn;
        bool forceStep;
        float expected;
        int16_t cacheOut;
    };
    // The mode is the third field of a key, and the later key of the pair decides: 0 is hermite, 1
    // linear, 2 step, and 3 gives zero. Linear from 1 at frame 2 to 3 at frame 4 gives 2 at frame
    // 3. In the hermite row the two values alone give 1.0 halfway, and the slopes add 0.03125. Two
    // keys on the same frame return the first value, with no division by their zero distance.
    const std::vector<Case> cases = {
        {"one key before", {{3.0f, 5}}, 0.0f, -1, false, 3.0f, -1},
        {"one key after", {{3.0f, 5}}, 100.0f, -1, false, 3.0f, -1},
        {"before the first key", {{1.0f, 2}, {3.0f, 4}}, 0.0f, -1, false, 1.0f, 0},
        {"after the last key", {{1.0f, 2}, {3.0f, 4}}, 9.0f, -1, false, 3.0f, 1},
        {"linear between", {{1.0f, 2}, {3.0f, 4}}, 3.0f, -1, false, 2.0f, 0},
        {"at the later key", {{1.0f, 2}, {3.0f, 4}}, 4.0f, -1, false, 3.0f, 1},
        {"cache past the end", {{1.0f, 2}, {3.0f, 4}}, 3.0f, 40, false, 2.0f, 0},
        {"equal frames", {{1.0f, 2}, {5.0f, 2}}, 2.0f, -1, false, 1.0f, 0},
        {"step holds", {{1.0f, 0}, {5.0f, 10, 2}}, 5.0f, -1, false, 1.0f, 0},
        {"step reaches", {{1.0f, 0}, {5.0f, 10, 2}}, 10.0f, -1, false, 5.0f, 1},
        {"forced step", {{1.0f, 0}, {5.0f, 10, 1}}, 5.0f, -1, true, 1.0f, 0},
        {"hermite", {{0.0f, 0, 1, 0.5f, 0.25f}, {2.0f, 10, 0}}, 5.0f, -1, false, 1.03125f, 0},
        {"zero mode", {{1.0f, 0}, {5.0f, 10, 3}}, 5.0f, -1, false, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Curve curve(c.keys);
        // A copy, since sampleCurve() writes the found index back and the case is const.
        int16_t cache = c.cacheIn;
        EXPECT_FLOAT_EQ(RDaxBoneUtil::sampleCurve(curve.keys(), c.time, &cache, c.forceStep), c.expected);
        EXPECT_EQ(cache, c.cacheOut);
    }
    // An empty curve gives zero, and a null cache is accepted with it.
    EXPECT_FLOAT_EQ(RDaxBoneUtil::sampleCurve({}, 1.0f, nullptr, false), 0.0f);
}

TEST(RDaxBoneUtilTest, HalvesWidenWithSignedZero)
{
    // Negative zero compares equal to zero, so only signbit can tell that the sign survived.
    EXPECT_TRUE(std::signbit(RDaxBoneUtil::halfToFloat(0x8000)));
    EXPECT_EQ(RDaxBoneUtil::halfToFloat(0x8000), 0.0f);
    // With an exponent bias of 15, 0x3C00 has exponent 15 and is 1.0, and 0xC000 has the sign bit
    // and exponent 16 and is -2.0.
    EXPECT_EQ(RDaxBoneUtil::halfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(RDaxBoneUtil::halfToFloat(0x3800), 0.5f);
    EXPECT_EQ(RDaxBoneUtil::halfToFloat(0xC000), -2.0f);
}

TEST(RDaxBoneUtilTest, ValueTracksSampleChannelOne)
{
    DaxTrack track;
    track.channels[1] = {{1.0f, 0}, {3.0f, 10}};
    const std::vector<uint8_t> bytes = qx::tools::writeMotion(0, 10, {track});
    RDaxMotion motion;
    ASSERT_TRUE(motion.parse(bytes.data(), bytes.size()));
    // One cache entry per channel: only entry 1 may move, as the value is read from channel 1.
    int16_t cache[2] = {-1, -1};
    EXPECT_FLOAT_EQ(RDaxBoneUtil::sampleTrack(5.0f, motion, 0, cache, false), 2.0f);
    EXPECT_EQ(cache[0], -1);
    EXPECT_EQ(cache[1], 0);
    // The motion has a single track, so 1 is past the end and -1 names none; both give zero
    // instead of reading outside the block.
    EXPECT_EQ(RDaxBoneUtil::sampleTrack(5.0f, motion, 1, cache, false), 0.0f);
    EXPECT_EQ(RDaxBoneUtil::sampleTrack(5.0f, motion, -1, cache, false), 0.0f);
}

TEST(RBoneAnimeStateTest, SetFrameClampsToTheMotion)
{
    RBoneAnimeState state;
    // With no motion bound there is nothing to clamp to, and the result is 0, the same as for a
    // frame inside the range.
    EXPECT_EQ(state.setFrame(3.0f), 0);
    const std::vector<uint8_t> motion = qx::tools::writeMotion(2, 8, {});
    EXPECT_EQ(state.setAnime(motion.data(), motion.size()), 1);
    EXPECT_EQ(state.currentFrame, 2.0f);
    // A mark planted by hand, to show that the next setFrame() throws the remembered keys away.
    state.keyCache[0] = 4;
    EXPECT_EQ(state.setFrame(0.5f), 1);
    EXPECT_EQ(state.currentFrame, 2.0f);
    EXPECT_EQ(state.flags, RBoneAnimeState::kClamped);
    EXPECT_EQ(state.keyCache[0], -1);
    EXPECT_EQ(state.setFrame(5.5f), 0);
    EXPECT_EQ(state.currentFrame, 5.5f);
    EXPECT_EQ(state.flags, 0);
    // The last frame itself already counts as the end: the result is 2 and kClamped is set
    // although 8.0 is stored unchanged.
    EXPECT_EQ(state.setFrame(8.0f), 2);
    EXPECT_EQ(state.currentFrame, 8.0f);
    EXPECT_EQ(state.flags, RBoneAnimeState::kLastFrameReached | RBoneAnimeState::kClamped);
    EXPECT_EQ(state.setFrame(5.0f), 0);
    // kClamped describes the latest call only, while kLastFrameReached stays after the frame moves
    // back, until setAnime() clears it.
    EXPECT_EQ(state.flags, RBoneAnimeState::kLastFrameReached);
    // Binding null is a valid way to unbind, so it returns 1 and resets the frame to zero.
    EXPECT_EQ(state.setAnime(nullptr, 0), 1);
    EXPECT_EQ(state.flags, 0);
    EXPECT_EQ(state.currentFrame, 0.0f);
}

TEST(RDaxBoneUtilTest, ChainWithRotationTrackGivesHandComputedSkins)
{
    const std::vector<uint8_t> skeleton = qx::tools::writeSkeleton({bone(0, -1, 0), bone(1, 0, 1), bone(2, 1, 1)});
    // At frame 5 the first track is halfway from 0 to 1.5, which gives 0.75. The single key of the
    // second track holds 0.5 on any frame, and bone 2 has no track.
    const std::vector<uint8_t> motion =
        qx::tools::writeMotion(0, 10, {rotateZ({{0.0f, 0}, {1.5f, 10}}), rotateZ({{0.5f, 0}})});
    RBoneAnimeState state;
    ASSERT_TRUE(RDaxBoneUtil::buildSkeleton(state, skeleton.data(), skeleton.size()));
    // Building the skeleton alone gives no skins; a motion has to be bound and the matrices
    // computed first.
    EXPECT_EQ(RDaxBoneUtil::getSkinMatrix(state, 0), nullptr);
    ASSERT_EQ(state.setAnime(motion.data(), motion.size()), 1);
    state.setFrame(5.0f);
    RDaxBoneUtil::computeBoneMatrices(state);
    // Bone 0 turns by 0.75, bone 1 by 0.5 more about its joint at (0, 1, 0).
    const float a = 0.75f;
    const float b = 1.25f;
    // Rows of three by four, with the translation in elements 3, 7 and 11. The skin first moves
    // the rest joint (0, 1, 0) to the origin, then applies the posed bone, so the shift is R(a) *
    // (0, 1) - R(b) * (0, 1), about (0.267, 0.416). Bone 2 only follows its parent and shares the
    // matrix of bone 1.
    const float expected[3][12] = {
        {std::cos(a), -std::sin(a), 0, 0, std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0},
        {std::cos(b), -std::sin(b), 0, std::sin(b) - std::sin(a), std::sin(b), std::cos(b), 0,
         std::cos(a) - std::cos(b), 0, 0, 1, 0},
        {std::cos(b), -std::sin(b), 0, std::sin(b) - std::sin(a), std::sin(b), std::cos(b), 0,
         std::cos(a) - std::cos(b), 0, 0, 1, 0},
    };
    for (int32_t i = 0; i < 3; ++i) {
        const float* skin = RDaxBoneUtil::getSkinMatrix(state, i);
        ASSERT_NE(skin, nullptr);
        for (int k = 0; k < 12; ++k)
            EXPECT_NEAR(skin[k], expected[i][k], 2e-3f) << "bone " << i << " element " << k;
    }
    EXPECT_EQ(state.rootBone, 0);
    EXPECT_EQ(RDaxBoneUtil::getSkinMatrix(state, 3), nullptr);
    EXPECT_EQ(RDaxBoneUtil::getSkinMatrix(state, -1), nullptr);
}

TEST(RDaxBoneUtilTest, ParentsOutsideTheBuiltBonesCountAsNone)
{
    // Bone 0 names bone 1 (built after it), bone 1 a parent past the count.
    const std::vector<uint8_t> skeleton = qx::tools::writeSkeleton({bone(0, 1, 2), bone(1, 7, 3)});
    const std::vector<uint8_t> motion = qx::tools::writeMotion(0, 10, {rotateZ({{1.0f, 0}})});
    RBoneAnimeState state;
    ASSERT_TRUE(RDaxBoneUtil::buildSkeleton(state, skeleton.data(), skeleton.size()));
    // Element 7 is the y translation. Had the bones been chained, one of them would stand at 5
    // instead of its own 2 or 3.
    EXPECT_FLOAT_EQ(state.bones[0].restWorld.m[7], 2.0f);
    EXPECT_FLOAT_EQ(state.bones[1].restWorld.m[7], 3.0f);
    state.setAnime(motion.data(), motion.size());
    RDaxBoneUtil::computeBoneMatrices(state);
    // Bone 1 has no track and is its own world: its skin stays identity
    // whatever bone 0 does.
    const float* skin = RDaxBoneUtil::getSkinMatrix(state, 1);
    const RMatrix34 identity;
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(skin[k], identity.m[k], 1e-5f);
    EXPECT_NEAR(RDaxBoneUtil::getSkinMatrix(state, 0)[0], std::cos(1.0f), 2e-3f);
}

TEST(RDaxBoneUtilTest, BlocksThatDoNotFitAreRefused)
{
    const std::vector<uint8_t> skeleton = qx::tools::writeSkeleton({bone(0, -1, 0), bone(1, 0, 1)});
    RBoneAnimeState state;
    // One missing byte is enough to refuse the block, so the size is checked against what the
    // bones need and not just against the header.
    EXPECT_FALSE(RDaxBoneUtil::buildSkeleton(state, skeleton.data(), skeleton.size() - 1));
    EXPECT_FALSE(RDaxBoneUtil::buildSkeleton(state, skeleton.data(), 3));
    EXPECT_FALSE(RDaxBoneUtil::buildSkeleton(state, nullptr, 0));
    std::vector<uint8_t> farOffset = skeleton;
    farOffset[0] = 0x40;
    EXPECT_FALSE(RDaxBoneUtil::buildSkeleton(state, farOffset.data(), farOffset.size()));
    std::vector<uint8_t> noBones = skeleton;
    // Byte 2 belongs to the bone count, and a skeleton without bones is refused as well.
    noBones[2] = 0;
    EXPECT_FALSE(RDaxBoneUtil::buildSkeleton(state, noBones.data(), noBones.size()));
    // No refused block leaves a partly built skeleton behind.
    EXPECT_EQ(state.boneCount, 0);
    EXPECT_EQ(state.bones, nullptr);

    const std::vector<uint8_t> motion = qx::tools::writeMotion(0, 10, {rotateZ({{0.0f, 0}, {1.0f, 10}})});
    // Takes the bytes by value so that each case damages its own copy, and the size apart from
    // them so that a block can be cut short. A refusal must also leave the motion invalid, as the
    // copy is gone after the return.
    auto refused = [&state](std::vector<uint8_t> bytes, size_t size) {
        const bool bound = state.setAnime(bytes.data(), size) == 1;
        return !bound && !state.motion.isValid();
    };
    EXPECT_TRUE(refused(motion, motion.size() - 1)) << "last key cut";
    // The header takes 12 bytes and the track starts with 4 more, so 40 bytes end after three of
    // its 8-byte channel entries.
    EXPECT_TRUE(refused(motion, 40)) << "track cut";
    EXPECT_TRUE(refused(motion, 11)) << "header cut";
    std::vector<uint8_t> tracks = motion;
    tracks[8] = 2;
    EXPECT_TRUE(refused(tracks, tracks.size())) << "track count past the data";
    // Channel 5 of track 0: its offset at 12 + 4 + 5 * 8.
    std::vector<uint8_t> offset = motion;
    offset[56] = 0xF0;
    EXPECT_TRUE(refused(offset, offset.size())) << "keys past the data";
    std::vector<uint8_t> negative = motion;
    // Byte 59 is the top byte of the four-byte offset at 56; 0x80 there sets its sign.
    negative[59] = 0x80;
    EXPECT_TRUE(refused(negative, negative.size())) << "negative offset";
    std::vector<uint8_t> count = motion;
    // The key count follows the offset at byte 60, and 0x80 in byte 61 makes it negative.
    count[61] = 0x80;
    EXPECT_TRUE(refused(count, count.size())) << "negative count";
    // The undamaged block still binds after the refusals, so they came from the edits and not from
    // a state left unusable.
    EXPECT_EQ(state.setAnime(motion.data(), motion.size()), 1);
}

namespace {

// A fallback that answers every id with its own data.
class FixedServer : public RShaderUniformServer {
public:
    // Returning its own array lets a test tell by address that the fallback answered.
    const float* findUniformData(int32_t) const override { return data; }
    int32_t getUniformInt(int32_t id) const override { return id + 100; }
    bool hasUniformFlag(int32_t) const override { return true; }
    float data[12] = {};
};

} // namespace

TEST(CDaxGrRenderStateTest, PaletteSlotsAskTheSkeletonThenTheFallback)
{
    const std::vector<uint8_t> skeleton = qx::tools::writeSkeleton({bone(0, -1, 0), bone(1, 0, 1)});
    const std::vector<uint8_t> motion = qx::tools::writeMotion(0, 10, {});
    RBoneAnimeState state;
    ASSERT_TRUE(RDaxBoneUtil::buildSkeleton(state, skeleton.data(), skeleton.size()));
    state.setAnime(motion.data(), motion.size());
    FixedServer fallback;
    CDaxGrRenderState render;
    EXPECT_EQ(render.findUniformData(22), nullptr);
    EXPECT_EQ(render.getUniformInt(5), 0);
    render.setup(&fallback, &state, true);
    EXPECT_EQ(render.boneCount(), 2);
    ASSERT_TRUE(render.paletteBuffer(0) && render.paletteBuffer(1));
    // Two bones of 12 floats at 4 bytes each make 96 bytes.
    EXPECT_EQ(render.paletteBuffer(0)->size(), 96);
    EXPECT_EQ(render.currentPalette(), render.paletteBuffer(0)->data());
    EXPECT_EQ(render.paletteBuffer(1)->data()[95], 0);

    EXPECT_EQ(render.findUniformData(22), fallback.data) << "slot 0 empty";
    render.setPaletteSlot(0, 3);
    // A filled slot does not fall through: a bone outside the skeleton gives null, and the
    // fallback is asked only for an empty slot.
    EXPECT_EQ(render.findUniformData(22), nullptr) << "bone 3 of 2";
    render.setPaletteSlot(8, 1);
    // Slot n is read through id 22 + n, so slot 8 answers to id 30.
    EXPECT_EQ(render.findUniformData(30), RDaxBoneUtil::getSkinMatrix(state, 1));
    EXPECT_EQ(render.findUniformData(31), fallback.data);

    const uint8_t attributes[4] = {0, 0, 0x30, 0x01};
    // The state answers this id itself, with 0 until a part is set; the fallback would have added
    // 100 to the id.
    EXPECT_EQ(render.getUniformInt(CDaxGrRenderState::kBoneCountId), 0);
    render.setCurrentPart(attributes);
    // The 3 is the upper half of byte 2, 0x30 >> 4. The 0x01 in byte 3 must stay out of it, or the
    // count would read 0x13, which is 19.
    EXPECT_EQ(render.getUniformInt(CDaxGrRenderState::kBoneCountId), 3);
    EXPECT_EQ(render.getUniformInt(7), 107);
    EXPECT_TRUE(render.hasUniformFlag(7));

    render.releasePalette();
    EXPECT_FALSE(render.paletteBuffer(0));
    EXPECT_EQ(render.skeleton(), nullptr);
    EXPECT_EQ(render.fallback(), nullptr);
    // With the last argument false the skeleton is bound without palette buffers, so there is no
    // current palette either.
    render.setup(nullptr, &state, false);
    EXPECT_FALSE(render.paletteBuffer(0));
    EXPECT_EQ(render.currentPalette(), nullptr);
    // The released palettes leave their list now, not at some later test's frame end.
    RKeepAliveList::uniformBuffers().releaseUnused();
}

TEST(CDaxGrRenderStateTest, OptionsSetStencilAndDepthWrites)
{
    // The context is never handed to the render state, yet option 3 changes its depth state, so it
    // must exist before the options are set.
    RGraphicContext context;
    CDaxGrRenderState render;
    // Option 4 packs two values: the low half switches the stencil on, the high half is the
    // reference. When it switches off, the 9 is ignored and 5 stays.
    render.setOption(4, (5 << 16) | 1);
    EXPECT_TRUE(render.stencilOn());
    EXPECT_EQ(render.stencilReference(), 5);
    render.setOption(4, 9 << 16);
    EXPECT_FALSE(render.stencilOn());
    EXPECT_EQ(render.stencilReference(), 5);
    render.setOption(5, 3);
    EXPECT_EQ(render.stencilMode(), 3);
    // A mode out of range leaves the last valid one in place.
    render.setOption(5, 9);
    EXPECT_EQ(render.stencilMode(), 3);

    RRenderState& state = context.renderState();
    state.depthTest = 1;
    state.depthWriteOff = 0;
    state.dirty = 0;
    render.setOption(3, 7);
    EXPECT_EQ(state.depthWriteOff, 1);
    EXPECT_EQ(state.dirty, RRenderState::kDepth);
    state.dirty = 0;
    // Any value but zero turns the writes off, so 1 after 7 changes nothing and must not mark the
    // depth state dirty again.
    render.setOption(3, 1);
    EXPECT_EQ(state.dirty, 0);
    render.setOption(9, 1);
    EXPECT_EQ(state.depthWriteOff, 1);
}
