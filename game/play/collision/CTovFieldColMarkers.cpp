// Door markers and ladder lines: where the heroine's feet cross them.
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/collision/TovColInner.h"

using namespace TovColInner;

namespace {

// Finds where a moving body's feet meet the two kinds of marker: door objects and vertical ladder
// lines. In the which argument, bit 1 asks for doors and bit 2 for lines. crossMarkers tests one
// section in its own coordinates, raycastMarkers runs it over the sections and finishes the hit,
// and findMarkerSide tells on which side of a marker a resting point lies. Crossings are taken in
// stored order, not by distance.
constexpr uint16_t kDoorKind = 0;
constexpr uint16_t kNoMarker = 0x10;
constexpr float kDoorReach = 0.5f;

bool isDoorMarker(const TovColObject& object) { return object.kind == kDoorKind && !(object.param & kNoMarker); }

// Where along the motion it crosses or touches x = at; false when it does
// not.
bool crossesX(const TovColRay& ray, float at, float& fraction)
{
    // Equal signs mean both ends lie on the same side. From x = 1 to 5 with a marker at 2, a = -1
    // and b = 3, so the fraction is 0.25.
    const float a = ray.startX - at;
    const float b = ray.endX - at;
    if (a * b > 0.0f)
        return false;
    // a == b gets this far only when the motion stays exactly on the marker; it then counts as met
    // at the start.
    fraction = a == b ? 0.0f : a / (a - b);
    return true;
}

} // namespace

int32_t CTovFieldCol::crossMarkers(TovColHit& hit, const SectionQuery& query, int32_t which)
{
    const TovColRay& ray = query.ray;
    // Offset of the feet from the ray's position; without a box the ray itself is the feet.
    const float feet = ray.box ? ray.box->minY : 0.0f;
    const auto feetAt = [&](float fraction) { return ray.startY + feet + (ray.endY - ray.startY) * fraction; };
    float c = 0.0f;
    // Doors come first, so one that is crossed hides any ladder line of the section. The return
    // value is the bit of the kind found.
    if (which & 1) {
        for (uint32_t i = 0; i < query.desc->objectCount; ++i) {
            const TovColObject& object = query.desc->objects[i];
            if (!isDoorMarker(object) || !crossesX(ray, object.x, c))
                continue;
            const float h = feetAt(c);
            if (h < object.y || h > object.y + kDoorReach)
                continue;
            // The recorded position puts the feet at the marker's own height, not at the height
            // where they crossed. The object's index goes where a shape index would stand.
            record(hit, {object.x, object.y - feet}, {object.x, object.y}, {}, c, object.param, query.section, i, 0);
            return 1;
        }
    }
    if (which & 2) {
        for (uint32_t i = 0; i < query.desc->lineCount; ++i) {
            const TovColLine& line = query.desc->lines[i];
            if (!crossesX(ray, line.x, c))
                continue;
            const float h = feetAt(c);
            if (h < line.topY - line.length || h > line.topY)
                continue;
            // Here the feet keep their crossing height. The point is the line's top, and the
            // normal's place carries (0, length) instead of a direction.
            record(hit, {line.x, h - feet}, {line.x, line.topY}, {0.0f, line.length}, c, line.code, query.section, i,
                   0);
            return 2;
        }
    }
    return 0;
}

int32_t CTovFieldCol::raycastMarkers(TovColHit& hit, const TovColRay& ray, int32_t which) const
{
    beginHit(hit);
    SectionQuery query;
    for (uint32_t section = 0; section < m_sectionCount; ++section) {
        if (!sectionQuery(section, ray, query))
            continue;
        const int32_t found = crossMarkers(hit, query, which);
        // The first section with a crossing ends the search, even if a later one is met earlier on
        // the way.
        if (!found)
            continue;
        if (query.moving)
            hitToWorld(hit, query, ray.startTime);
        finishHit(hit, ray.startTime);
        return found;
    }
    return 0;
}

// Gives 1 at or right of a marker, -1 left of it and 0 with none in range: with a marker at 2 and
// a range of 0.5, x = 2.3 gives 1 and x = 1.8 gives -1. If several are in range, the last one
// tested decides.
int32_t CTovFieldCol::findMarkerSide(float x, float y, float range, int32_t which) const
{
    int32_t side = 0;
    for (uint32_t section = 0; section < m_sectionCount; ++section) {
        const TovColSectionDesc* desc = visibleDesc(section);
        if (!desc)
            continue;
        const TovColSectionState& state = m_states[section];
        float px = x, py = y;
        // The point is taken into the section's space, so the markers can be compared as stored.
        if (state.flags & TovColSectionState::kMoving)
            state.currentInverse.apply(x, y, px, py);
        const auto consider = [&](float at) {
            if (RMathUtil::absf(px - at) <= range)
                side = px >= at ? 1 : -1;
        };
        for (uint32_t i = 0; (which & 1) && i < desc->objectCount; ++i) {
            const TovColObject& object = desc->objects[i];
            if (isDoorMarker(object) && py >= object.y && py <= object.y + kDoorReach)
                consider(object.x);
        }
        for (uint32_t i = 0; (which & 2) && i < desc->lineCount; ++i) {
            const TovColLine& line = desc->lines[i];
            if (py >= line.topY - line.length && py <= line.topY)
                consider(line.x);
        }
    }
    return side;
}
