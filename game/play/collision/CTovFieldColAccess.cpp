// The accessors: every one answers null (or false) for a section past those
// in use, a disabled one, a spare without descriptor and a bad index.
#include <algorithm>

#include "game/play/collision/CTovFieldCol.h"

// Looks up shapes, points, lines and objects by section and index. The lookups go through
// visibleDesc, which reaches a descriptor by way of the section's state, and then check the index
// against that descriptor's counts. Coordinates come back as the section stores them, except that
// getLine and getShapePointWorld apply the state's current transform when the section has kMoving
// set. The object searches pass over hidden sections and go on with the next one.
const TovColSectionDesc* CTovFieldCol::visibleDesc(uint32_t section) const
{
    // Has to come before m_states is indexed below.
    if (section >= m_sectionCount)
        return nullptr;
    const TovColSectionState& state = m_states[section];
    if (!(state.flags & TovColSectionState::kEnabled) || state.descIndex >= m_descCount)
        return nullptr;
    return &m_descs[state.descIndex];
}

TovColShape* CTovFieldCol::getShape(uint32_t section, int32_t shape) const
{
    const TovColSectionDesc* desc = visibleDesc(section);
    return desc && shape >= 0 && shape < desc->shapeCount ? &desc->shapes[shape] : nullptr;
}

TovColPoint* CTovFieldCol::getPoint(uint32_t section, int32_t shape, int32_t point) const
{
    const TovColShape* found = getShape(section, shape);
    return found && point >= 0 && point < found->pointCount ? &found->points[point] : nullptr;
}

TovColObject* CTovFieldCol::getObject(uint32_t section, int32_t index) const
{
    const TovColSectionDesc* desc = visibleDesc(section);
    return desc && index >= 0 && index < desc->objectCount ? &desc->objects[index] : nullptr;
}

// The result points at scratch for a moving section and into the map otherwise, so using scratch
// again for another line can change an earlier result.
const TovColLine* CTovFieldCol::getLine(TovColLine& scratch, uint32_t section, int32_t index) const
{
    const TovColSectionDesc* desc = visibleDesc(section);
    if (!desc || index < 0 || index >= desc->lineCount)
        return nullptr;
    const TovColLine& line = desc->lines[index];
    const TovColSectionState& state = m_states[section];
    if (!(state.flags & TovColSectionState::kMoving))
        return &line;
    // Copied whole first, because the transform replaces only x and topY; length and code stay as
    // stored.
    scratch = line;
    state.current.apply(line.x, line.topY, scratch.x, scratch.topY);
    return &scratch;
}

TovColObject* CTovFieldCol::nextObject(TovColObjectCursor& cursor) const
{
    // A new section starts at index 0 again: a cursor past the last object of section 2 goes on
    // with object 0 of section 3.
    for (; cursor.section < m_sectionCount; ++cursor.section, cursor.index = 0) {
        const TovColSectionDesc* desc = visibleDesc(cursor.section);
        if (desc && cursor.index < desc->objectCount)
            return &desc->objects[cursor.index++];
    }
    return nullptr;
}

TovColObject* CTovFieldCol::findObject(int32_t kind, int32_t param, int32_t n) const
{
    int32_t seen = 0;
    for (uint32_t section = 0; section < m_sectionCount; ++section) {
        const TovColSectionDesc* desc = visibleDesc(section);
        for (uint16_t i = 0; desc && i < desc->objectCount; ++i) {
            TovColObject& object = desc->objects[i];
            // A negative kind matches any object and ignores param; a negative param matches any
            // param of that kind.
            const bool match = kind < 0 || (object.kind == kind && (param < 0 || object.param == param));
            // n counts matches from 0 across the sections: with n = 2, two matches are passed over
            // and the third is returned.
            if (match && seen++ == n)
                return &object;
        }
    }
    return nullptr;
}

// Leaves x and y as they were when the contact names no visible point.
bool CTovFieldCol::getShapePointWorld(float& x, float& y, const TovColContact& contact) const
{
    const TovColPoint* point = getPoint(contact.section, contact.shape, contact.point);
    if (!point)
        return false;
    const TovColSectionState& state = m_states[contact.section];
    if (state.flags & TovColSectionState::kMoving) {
        state.current.apply(point->x, point->y, x, y);
    } else {
        x = point->x;
        y = point->y;
    }
    return true;
}

// Objects do not widen the box, and a moving section's transform is not applied.
bool CTovFieldCol::getSectionBounds(float& x0, float& y0, float& x1, float& y1, uint32_t section) const
{
    x0 = y0 = x1 = y1 = 0.0f;
    const TovColSectionDesc* desc = visibleDesc(section);
    if (!desc || (desc->shapeCount == 0 && desc->lineCount == 0))
        return false;
    bool first = true;
    const auto widen = [&](float minX, float minY, float maxX, float maxY) {
        // The first box replaces the zeros; merged with them, shapes from x = 5 to 8 would give 0
        // to 8.
        x0 = first ? minX : std::min(x0, minX);
        y0 = first ? minY : std::min(y0, minY);
        x1 = first ? maxX : std::max(x1, maxX);
        y1 = first ? maxY : std::max(y1, maxY);
        first = false;
    };
    for (uint16_t j = 0; j < desc->shapeCount; ++j) {
        const TovColShape& shape = desc->shapes[j];
        widen(shape.minX, shape.minY, shape.maxX, shape.maxY);
    }
    for (uint16_t i = 0; i < desc->lineCount; ++i) {
        const TovColLine& line = desc->lines[i];
        widen(line.x, line.topY - line.length, line.x, line.topY);
    }
    return true;
}
