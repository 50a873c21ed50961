#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"

// The skeleton (".skl") and motion (".mot") blocks of a bone model, shared
// by every node built from it.
class RDaxAnimeFile : public RObject {
public:
    // Keeps the skeleton and the first count motions (null entries stay as
    // missing motions). Always true.
    bool setData(const rs_ptr<RMemBlock>& skeleton, const rs_ptr<RMemBlock>* motions, uint16_t count);

    const rs_ptr<RMemBlock>& skeleton() const { return m_skeleton; }
    uint16_t motionCount() const { return m_motionCount; }
    // Null for a missing motion or an index outside them.
    const RMemBlock* motion(uint32_t index) const { return index < m_motions.size() ? m_motions[index].get() : nullptr; }

private:
    rs_ptr<RMemBlock> m_skeleton;
    std::vector<rs_ptr<RMemBlock>> m_motions;
    uint16_t m_motionCount = 0;
};
