#pragma once

#include <vector>

#include "engine/core/RObject.h"
#include "engine/core/RVector3.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RNode.h"

namespace GamePlay {

// The camp fire shown at the camp point nearest the restart point: a scene
// under the world root, hidden until the first update.
class TovCampFire : public RObject {
public:
    static constexpr const char16_t* kScenePath = u"/spec_win/Gimmick/gimmick_camp_fire/camp_fire.rscn";

    explicit TovCampFire(RNode* root);
    ~TovCampFire() override;

    // Shows the fire at the camp point nearest (x, y, z), the first of
    // equals; nothing without a scene.
    void update(float x, float y, float z);

    const rs_ptr<RNode>& node() const { return m_node; }
    std::vector<RVector3> campPoints;

private:
    rs_ptr<RNode> m_node;
};

}
