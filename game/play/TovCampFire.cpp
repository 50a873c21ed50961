/*
 * Loads the camp fire's scene, hangs it hidden under the given root and later moves it beside the
 * camp point nearest a position. campPoints is public and is not filled here; while it is empty,
 * update shows the fire but leaves it where it is.
 */
#include "game/play/TovCampFire.h"

#include "engine/fs/RResourceUtil.h"
#include "engine/scene/RSceneNode.h"
#include "engine/scene/RSceneOptions.h"

namespace GamePlay {

namespace {

// Where the fire stands beside its camp point.
constexpr float kFireOffsetX = -0.45f;
constexpr float kFireOffsetZ = -0.8f;

}

TovCampFire::TovCampFire(RNode* root)
{
    m_node = RResourceUtil::loadScene(RResourceUtil::kSpecPrefix, kScenePath, 0, RSceneOptions());
    if (!m_node)
        return;
    if (m_node->getNodeKind() == RNodeKind::kScene)
        static_cast<RSceneNode&>(*m_node).startAnimation();
    if (root)
        root->addChild(m_node.get());
    m_node->setVisible(false);
}

TovCampFire::~TovCampFire()
{
    if (m_node)
        m_node->detachFromParent();
}

void TovCampFire::update(float x, float y, float z)
{
    if (!m_node)
        return;
    m_node->setVisible(true);
    const RVector3 at(x, y, z);
    const RVector3* nearest = nullptr;
    float best = 0.0f;
    for (const RVector3& point : campPoints) {
        const RVector3 d = point - at;
        // Squared distances order the points just as well, without a root. From the origin, (3, 4,
        // 0) gives 25 and beats (6, 0, 0) with 36.
        const float distance = d.dot(d);
        if (!nearest || distance < best) {
            nearest = &point;
            best = distance;
        }
    }
    if (nearest)
        m_node->setPosition({nearest->x + kFireOffsetX, nearest->y, nearest->z + kFireOffsetZ});
}

}
