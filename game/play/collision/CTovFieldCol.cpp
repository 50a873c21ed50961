/*
 * Manages the run-time states of a hit map's sections and the boxes of solid creatures. The states
 * lie in one heap block, the file's sections first and the spares behind them, and m_sectionCount
 * marks how many are in use. allocateStates needs the descriptors and m_descCount in place;
 * takeSpareSections then extends the range that the section accessors accept.
 */
#include "game/play/collision/CTovFieldCol.h"

#include <algorithm>
#include <new>

#include "engine/core/RHeapTable.h"

CTovFieldCol::~CTovFieldCol() { release(); }

bool CTovFieldCol::allocateStates()
{
    // A map without sections gets no block at all, so it has no spares to take either.
    if (m_descCount == 0)
        return true;
    const size_t count = size_t(m_descCount) + kSpareCount;
    void* block = RHeapTable::allocDefault(count * sizeof(TovColSectionState));
    if (!block)
        return false;
    m_states = static_cast<TovColSectionState*>(block);
    // The block is raw memory, so each state, spares included, is constructed in place before use.
    for (size_t i = 0; i < count; ++i)
        new (&m_states[i]) TovColSectionState();
    for (uint32_t i = 0; i < m_descCount; ++i) {
        TovColSectionState& state = m_states[i];
        state.init(static_cast<uint16_t>(i));
        state.flags = TovColSectionState::kEnabled;
        // Both copies get half the stored speed, so a commit before anything drives the section
        // leaves its speeds unchanged.
        for (size_t k = 0; k < state.speeds.size(); ++k)
            state.speeds[k] = state.pendingSpeeds[k] = m_descs[i].storedSpeeds[k] * 0.5f;
    }
    m_sectionCount = m_descCount;
    m_sparesUsed = 0;
    return true;
}

void CTovFieldCol::freeStates()
{
    // The states are plain data: returning the block ends them.
    RHeapTable::freeDefault(m_states);
    m_states = nullptr;
    m_descs.reset();
    m_shapes.reset();
    m_points.reset();
    m_lines.reset();
    m_objects.reset();
    m_gridStarts.reset();
    m_gridShapes.reset();
    // With the counts at 0 the index checks refuse every section, so nothing reaches the freed
    // block.
    m_sectionCount = 0;
    m_descCount = 0;
    m_sparesUsed = 0;
}

void CTovFieldCol::release()
{
    freeStates();
    // Swapping with an empty vector gives up the storage too, which clear() would keep.
    std::vector<TovColDynamicBox>().swap(m_boxes);
}

const TovColFieldBounds* CTovFieldCol::getFieldBounds() const { return m_descCount ? &m_descs[0].bounds : nullptr; }

int32_t CTovFieldCol::takeSpareSections(uint32_t n)
{
    if (!m_states || m_sparesUsed + n > kSpareCount)
        return -1;
    const uint32_t first = m_descCount + m_sparesUsed;
    // A spare is numbered among the spares, not the sections: with 10 file sections and 3 spares
    // used, taking 2 returns 13, numbers them 3 and 4 with the kSpare bit, and raises the section
    // count to 15.
    for (uint32_t k = 0; k < n; ++k)
        m_states[first + k].init(static_cast<uint16_t>((m_sparesUsed + k) | TovColSectionState::kSpare));
    m_sparesUsed += n;
    m_sectionCount = m_descCount + m_sparesUsed;
    return static_cast<int32_t>(first);
}

TovColSectionState* CTovFieldCol::getSectionState(uint32_t section)
{
    return section < m_sectionCount ? &m_states[section] : nullptr;
}

void CTovFieldCol::commitSectionMotion()
{
    for (uint32_t i = 0; i < m_sectionCount; ++i)
        m_states[i].commit();
}

bool CTovFieldCol::setSectionEnabled(uint32_t section, bool enabled)
{
    if (section >= m_sectionCount)
        return false;
    uint16_t& flags = m_states[section].flags;
    flags = enabled ? flags | TovColSectionState::kEnabled : flags & ~TovColSectionState::kEnabled;
    return true;
}

TovColSectionState* CTovFieldCol::getMovingSection(uint32_t section)
{
    TovColSectionState* state = getSectionState(section);
    return state && (state->flags & TovColSectionState::kMoving) ? state : nullptr;
}

float CTovFieldCol::getSurfaceValue(uint32_t section, uint16_t code) const
{
    // Bits 8 to 10 choose the speed, counted from 1: code 0x0300 reads speeds[2], and 0 there
    // means no speed.
    const uint32_t k = (code >> 8) & 7u;
    return section < m_sectionCount && k != 0 ? m_states[section].speeds[k - 1] : 0.0f;
}

bool CTovFieldCol::setDynamicBox(float x, float y, float halfHeight, float halfWidth, CTovEnemy* owner)
{
    // Keeps one box per owner by overwriting the one found. Ownerless boxes met on the way are
    // erased; erase returns the next element, hence no increment in that branch.
    for (auto it = m_boxes.begin(); it != m_boxes.end();) {
        if (!it->owner) {
            it = m_boxes.erase(it);
            continue;
        }
        if (it->owner == owner) {
            *it = {x, y, halfHeight, halfWidth, owner};
            return true;
        }
        ++it;
    }
    m_boxes.push_back({x, y, halfHeight, halfWidth, owner});
    return true;
}

bool CTovFieldCol::removeDynamicBox(CTovEnemy* owner)
{
    // The search stops at the owner's box, so ownerless boxes behind it stay until a later call.
    for (auto it = m_boxes.begin(); it != m_boxes.end();) {
        if (!it->owner) {
            it = m_boxes.erase(it);
            continue;
        }
        if (it->owner == owner) {
            m_boxes.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}
