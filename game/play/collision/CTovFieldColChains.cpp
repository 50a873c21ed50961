// Walking along linked outlines. Links can form rings (a 2-cycle, a loop of
// shapes), so every run of jumps ends after as many jumps as the section
// has points: no walk meets a point twice before that.
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/collision/TovColInner.h"

using namespace TovColInner;

namespace {

// Follows the links that join points of one shape to points of another in the same section. The
// contact is the walker's position: linkOf moves it over one link, followChain repeats that up to
// the chain's end, and walkContact mixes such jumps with steps along a shape's own points.
// isSameChain and getEdgeInfo first run followChain to get from any point of a chain to its end. A
// walk that fails may leave the contact somewhere along the way, so callers that need the old
// position work on a copy.
bool linkOf(const TovColPoint& point, int32_t direction, TovColContact& contact)
{
    const int16_t shape = direction >= 0 ? point.nextShape : point.prevShape;
    if (shape < 0)
        return false;
    contact.shape = shape;
    contact.point = direction >= 0 ? point.nextPoint : point.prevPoint;
    return true;
}

} // namespace

uint32_t CTovFieldCol::sectionPointCount(uint32_t section) const
{
    const TovColSectionDesc* desc = visibleDesc(section);
    return desc ? desc->pointCount : 0;
}

// Succeeds only at a point without a link in that direction; a ring or a contact without a point
// gives false.
bool CTovFieldCol::followChain(TovColContact& contact, int32_t direction) const
{
    const TovColPoint* point = getPoint(contact.section, contact.shape, contact.point);
    const uint32_t cap = sectionPointCount(contact.section);
    for (uint32_t jumps = 0; point; ++jumps) {
        TovColContact next = contact;
        if (!linkOf(*point, direction, next))
            return true;
        if (jumps == cap)
            return false;
        contact = next;
        point = getPoint(contact.section, contact.shape, contact.point);
    }
    return false;
}

bool CTovFieldCol::followLinks(TovColContact& contact, int32_t direction) const
{
    return followChain(contact, direction);
}

// Only steps between neighbouring points use up n; jumps over links are free. On an unlinked shape
// of 4 points, n = 2 takes point 3 to 0 and then 1, and n = -1 takes point 0 to 3.
bool CTovFieldCol::walkContact(TovColContact& contact, int32_t n) const
{
    const uint32_t cap = sectionPointCount(contact.section);
    uint32_t jumps = 0;
    while (true) {
        const TovColShape* shape = getShape(contact.section, contact.shape);
        // getShape does not look at the point index, so it is checked here, even for n = 0.
        if (!shape || contact.point >= shape->pointCount)
            return false;
        // Tested before the links, so the walk ends on the point it stepped to and does not jump
        // on from there.
        if (n == 0)
            return true;
        const int32_t direction = n > 0 ? 1 : -1;
        if (linkOf(shape->points[contact.point], direction, contact)) {
            if (++jumps > cap)
                return false;
            continue;
        }
        // The cap is for one run of jumps, so a step starts the count again.
        jumps = 0;
        const uint16_t count = shape->pointCount;
        contact.point = static_cast<uint16_t>(direction > 0 ? nextIndex(contact.point, count)
                                                            : (contact.point == 0 ? count - 1 : contact.point - 1));
        n -= direction;
    }
}

bool CTovFieldCol::isSameChain(const TovColContact& a, const TovColContact& b) const
{
    if (a.shape < 0 || b.shape < 0)
        return false;
    TovColContact startA = a;
    TovColContact startB = b;
    // A chain that forms a ring backwards has no start, so its points are reported as not the same
    // chain.
    if (!followChain(startA, -1) || !followChain(startB, -1))
        return false;
    const uint32_t cap = sectionPointCount(a.section);
    const TovColPoint* fromB = getPoint(startB.section, startB.shape, startB.point);
    // The forward walks are compared point by point, not just their starts: next and prev links
    // are stored separately, and nothing in decoding makes them mirror each other, so two chains
    // can meet further along.
    for (uint32_t stepB = 0; fromB && stepB <= cap; ++stepB) {
        TovColContact walkA = startA;
        const TovColPoint* fromA = getPoint(walkA.section, walkA.shape, walkA.point);
        for (uint32_t stepA = 0; fromA && stepA <= cap; ++stepA) {
            if (fromA == fromB)
                return true;
            if (!linkOf(*fromA, 1, walkA))
                break;
            fromA = getPoint(walkA.section, walkA.shape, walkA.point);
        }
        if (!linkOf(*fromB, 1, startB))
            break;
        fromB = getPoint(startB.section, startB.shape, startB.point);
    }
    return false;
}

// Gives the normals of the edge that leads into the chain's first point and of the edge that
// leaves its last one, in section coordinates. Either output may be null. prevNormal may already
// be written when the next side fails.
bool CTovFieldCol::getEdgeInfo(float* prevNormal, float* nextNormal, const TovColContact& contact) const
{
    if (!getPoint(contact.section, contact.shape, contact.point))
        return false;
    const auto normalOf = [](TovColVec from, TovColVec to, float* out) {
        const TovColVec n = (to - from).outward().unit();
        out[0] = n.x;
        out[1] = n.y;
    };
    if (prevNormal) {
        TovColContact at = contact;
        if (!followChain(at, -1))
            return false;
        const TovColShape* shape = getShape(at.section, at.shape);
        // The subtraction is done in int, so point 0 asks for -1 and relies on the wrapped lookup.
        normalOf(pointOf(*TovColShape::getPointWrapped(shape, at.point - 1)), pointOf(shape->points[at.point]),
                 prevNormal);
    }
    if (nextNormal) {
        TovColContact at = contact;
        if (!followChain(at, 1))
            return false;
        const TovColShape* shape = getShape(at.section, at.shape);
        normalOf(pointOf(shape->points[at.point]), pointOf(*TovColShape::getPointWrapped(shape, at.point + 1)),
                 nextNormal);
    }
    return true;
}
