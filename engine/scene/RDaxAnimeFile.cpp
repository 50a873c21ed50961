/*
 * Holds the skeleton and motion blocks by shared reference, replacing earlier ones; a null motion
 * list counts as empty.
 */
#include "engine/scene/RDaxAnimeFile.h"

bool RDaxAnimeFile::setData(const rs_ptr<RMemBlock>& skeleton, const rs_ptr<RMemBlock>* motions, uint16_t count)
{
    m_skeleton = skeleton;
    m_motions.assign(motions, motions + (motions ? count : 0));
    m_motionCount = static_cast<uint16_t>(m_motions.size());
    return true;
}
