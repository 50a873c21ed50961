#include "engine/scene/RNodeNames.h"
#include "engine/scene/RNodeUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RNodeNames, Table)
{
    struct Case {
        int32_t (*lookUp)(std::u16string_view);
        std::u16string name;
        int32_t expected;
    };
    const Case cases[] = {
        {RNodeUtil::blendModeFromName, u"ATEST", 8},
        {RNodeUtil::blendModeFromName, u"ALPHA_MASK", 8},
        {RNodeUtil::blendModeFromName, u"alpha", 0},
        {RNodeUtil::blendModeFromName, u"", 0},
        {RNodeUtil::blendModeFromName, u"ALPHA", 1},
        {RNodeUtil::blendModeFromName, u"DEPTH", 16},
        {RNodeUtil::blendModeFromName, u"ATEST_DEPTH", 24},
        {RNodeUtil::blendModeFromName, u"DEPTH_ATEST", 0},
        {RNodeUtil::blendModeFromName, u"ATEST_DEPTH_XOR", 31},
        {RNodeUtil::blendModeFromName, u"ADD ", 0},
        {RNodeUtil::nodeKindFromName, u"NULL", 1},
        {RNodeUtil::nodeKindFromName, u"SCENE", 8},
        {RNodeUtil::nodeKindFromName, u"PARTICLE_EMITTER", 5},
        {RNodeUtil::nodeKindFromName, u"", 0},
        {RNodeUtil::nodeKindFromName, u"mesh", 0},
        {RNodeUtil::timeModeFromName, u"FRAMES_120", 0},
        {RNodeUtil::timeModeFromName, u"FRAMES_24", 7},
        {RNodeUtil::timeModeFromName, u"FRAMES_12", 9},
        {RNodeUtil::timeModeFromName, u"FRAMES_1200", 9},
        {RNodeUtil::timeModeFromName, u"", 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lookUp(c.name), c.expected) << std::string(c.name.begin(), c.name.end());
    // The comparison goes by code unit: a wider unit never matches a narrow name.
    EXPECT_EQ(RNodeUtil::blendModeFromName(std::u16string{u'A', u'D', char16_t(0x144)}), 0);
}

struct KindNode : RNode {
    explicit KindNode(RNodeKind kind) { nodeKind = kind; }
};

TEST(RNodeUtil, DownCastsGoByTheKindByte)
{
    struct Case {
        rs_ptr<RNode> (*cast)(const rs_ptr<RNode>&);
        RNodeKind kind;
    };
    const Case cases[] = {
        {RNodeUtil::asMeshNode, RNodeKind::kMesh},
        {RNodeUtil::asModelNode, RNodeKind::kModel},
        {RNodeUtil::asBoneModelNode, RNodeKind::kBoneModel},
        {RNodeUtil::asParticleEmitterNode, RNodeKind::kParticleEmitter},
        {RNodeUtil::asSceneNode, RNodeKind::kScene},
    };
    for (const Case& c : cases) {
        const rs_ptr<RNode> match(new KindNode(c.kind));
        const rs_ptr<RNode> other(new KindNode(c.kind == RNodeKind::kMesh ? RNodeKind::kModel : RNodeKind::kMesh));
        EXPECT_EQ(c.cast(match), match) << int(c.kind);
        EXPECT_FALSE(c.cast(other)) << int(c.kind);
        EXPECT_FALSE(c.cast(nullptr)) << int(c.kind);
    }
}

}
