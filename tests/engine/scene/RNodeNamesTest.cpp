/*
 * Checks two ways of telling kinds apart: by the names found in data and by the kind of a live
 * node. The name table sends each string through one of three lookup functions of the same
 * signature and compares the number that comes back. The cast table runs each down-cast on its own
 * class, on a plain node, on null and on the classes of the other rows. A cast hands back the same
 * node or an empty pointer.
 */
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RBoneMdlNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelNode.h"
#include "engine/scene/RNodeNames.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RSceneNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Names match whole and with case: "alpha", "ADD " with its trailing blank and the reversed
// DEPTH_ATEST all give 0. Blend modes and node kinds answer 0 for an unknown name, time modes
// answer 9. FRAMES_12 and FRAMES_1200 guard against prefix matches with FRAMES_120, which is 0.
// The last check uses the unit 0x144, whose low byte 0x44 is 'D', so a lookup that narrowed the
// units would read ADD.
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

TEST(RNodeUtil, DownCastsGoByTheKindByte)
{
    // Each cast seen through its node base, beside a node of its own class.
    struct Case {
        // The lambdas capture nothing and name rs_ptr<RNode> as their return type, so casts with
        // different result types fit one plain function pointer.
        rs_ptr<RNode> (*cast)(const rs_ptr<RNode>&);
        rs_ptr<RNode> match;
    };
    const Case cases[] = {
        {[](const rs_ptr<RNode>& n) -> rs_ptr<RNode> { return RNodeUtil::asMeshNode(n); }, new RMeshNode},
        {[](const rs_ptr<RNode>& n) -> rs_ptr<RNode> { return RNodeUtil::asModelNode(n); }, new RModelNode(nullptr)},
        {[](const rs_ptr<RNode>& n) -> rs_ptr<RNode> { return RNodeUtil::asBoneModelNode(n); }, new RBoneMdlNode},
        {[](const rs_ptr<RNode>& n) -> rs_ptr<RNode> { return RNodeUtil::asParticleEmitterNode(n); },
         new RParticleEmitterNode},
        {[](const rs_ptr<RNode>& n) -> rs_ptr<RNode> { return RNodeUtil::asSceneNode(n); }, new RSceneNode},
    };
    const rs_ptr<RNode> plain(new RNode);
    for (const Case& c : cases) {
        // Taken as an int so that failure messages print the kind as a number.
        const int kind = int(c.match->getNodeKind());
        EXPECT_EQ(c.cast(c.match), c.match) << kind;
        EXPECT_FALSE(c.cast(plain)) << kind;
        EXPECT_FALSE(c.cast(nullptr)) << kind;
        // Runs each cast on the four nodes of the other rows, twenty pairs in all. Rows are told
        // apart by their address in the array.
        for (const Case& other : cases) {
            if (&other != &c) {
                EXPECT_FALSE(c.cast(other.match)) << kind << " on " << int(other.match->getNodeKind());
            }
        }
    }
}

}
