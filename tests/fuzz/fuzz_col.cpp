// The hit-map reader and its queries. Whatever the bytes, a map either is
// refused and empty or every shape has two points or more and every link
// names a point of its own section; the accessors walk all of it, and
// queries, chain walks included, end without NaN on a map of sane
// coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/play/collision/CTovFieldCol.h"
#include "tests/fuzz/FuzzBlock.h"

namespace {

void checkLink(const CTovFieldCol& col, uint32_t section, int16_t shape, uint16_t point)
{
    if (shape != -1 && !col.getPoint(section, shape, point))
        std::abort();
}

bool sane(float v) { return std::isfinite(v) && std::fabs(v) < 1e6f; }

void checkHit(bool found, const TovColHit& hit, bool saneMap)
{
    if (found && saneMap &&
        (std::isnan(hit.fraction) || std::isnan(hit.posX) || std::isnan(hit.posY) || std::isnan(hit.normalX) ||
         std::isnan(hit.normalY) || std::isnan(hit.time)))
        std::abort();
}

// Queries between points of the map and around them, from a small
// generator seeded by the bytes.
void runQueries(CTovFieldCol& col, const uint8_t* data, size_t size, bool saneMap)
{
    uint32_t state = 2463534242u ^ static_cast<uint32_t>(size);
    for (size_t i = 0; i < size && i < 64; ++i)
        state = state * 31u + data[i];
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 4001u) / 100.0f - 20.0f;
    };
    TovColPolygon box;
    box.minX = -0.3325f;
    box.minY = -0.665f;
    box.maxX = 0.3325f;
    box.maxY = 0.6175f;
    box.vertexCount = 4;
    box.vertices = {{{-0.3325f, 0.6175f}, {0.3325f, 0.6175f}, {0.3325f, -0.665f}, {-0.3325f, -0.665f}}};
    for (int32_t q = 0; q < 8; ++q) {
        TovColRay ray;
        ray.box = &box;
        ray.startX = next();
        ray.startY = next();
        ray.endX = ray.startX + next() / 4.0f;
        ray.endY = ray.startY + next() / 4.0f;
        ray.startTime = static_cast<float>(q % 3) * 0.25f;
        ray.flags = static_cast<uint8_t>(state & 0x0F);
        TovColHit hit;
        checkHit(col.raycast(hit, ray), hit, saneMap);
        checkHit(col.sweepBox(hit, ray), hit, saneMap);
        checkHit(col.sweepBoxEx(hit, ray), hit, saneMap);
        checkHit(col.raycastMarkers(hit, ray, 3) != 0, hit, saneMap);
        col.testBox(ray);
        col.findMarkerSide(ray.startX, ray.startY, 1.0f, 3);
        TovColNearest nearest;
        if (col.findNearestEdge(0.3f, &nearest, ray.startX, ray.startY) && saneMap && std::isnan(nearest.t))
            std::abort();
        col.findClosestEdge(&nearest, ray.endX, ray.endY);
        TovColPolygon fitted;
        col.fitBodyPolygon(ray.startX, ray.startY, fitted);
    }
    for (uint32_t s = 0; s < col.sectionCount(); ++s) {
        for (int32_t j = 0; const TovColShape* shape = col.getShape(s, j); ++j) {
            for (uint16_t i = 0; i < shape->pointCount; ++i) {
                const TovColContact contact{static_cast<uint16_t>(s), 0, static_cast<int16_t>(j), i};
                TovColContact walk = contact;
                col.walkContact(walk, 3);
                walk = contact;
                col.walkContact(walk, -3);
                walk = contact;
                col.followLinks(walk, 1);
                col.isSameChain(contact, {static_cast<uint16_t>(s), 0, 0, 0});
                float before[2], after[2];
                col.getEdgeInfo(before, after, contact);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rs_ptr<RMemBlock> block = qx::fuzz::blockOf(data, size);
    if (!block)
        return 0;
    CTovFieldCol col;
    if (!col.parse(static_cast<const uint8_t*>(block->data()), size)) {
        if (col.sectionCount() != 0 || col.getFieldBounds())
            std::abort();
        return 0;
    }
    bool saneMap = true;
    for (uint32_t s = 0; s < col.sectionCount(); ++s) {
        for (int32_t j = 0; const TovColShape* shape = col.getShape(s, j); ++j) {
            for (uint16_t i = 0; i < shape->pointCount; ++i)
                saneMap = saneMap && sane(shape->points[i].x) && sane(shape->points[i].y);
            if (shape->pointCount < 2 || !TovColShape::getPointWrapped(shape, -1 - j))
                std::abort();
            for (int32_t i = 0; i < shape->pointCount; ++i) {
                const TovColPoint& point = shape->points[i];
                checkLink(col, s, point.nextShape, point.nextPoint);
                checkLink(col, s, point.prevShape, point.prevPoint);
                float x, y;
                if (!col.getShapePointWorld(x, y, {static_cast<uint16_t>(s), 0, static_cast<int16_t>(j),
                                                   static_cast<uint16_t>(i)}))
                    std::abort();
            }
        }
        TovColLine scratch;
        for (int32_t i = 0; const TovColLine* line = col.getLine(scratch, s, i); ++i)
            saneMap = saneMap && sane(line->x) && sane(line->topY) && sane(line->length);
        for (int32_t i = 0; const TovColObject* object = col.getObject(s, i); ++i)
            saneMap = saneMap && sane(object->x) && sane(object->y);
        float x0, y0, x1, y1;
        col.getSectionBounds(x0, y0, x1, y1, s);
    }
    TovColObjectCursor cursor;
    int32_t objects = 0;
    while (col.nextObject(cursor))
        ++objects;
    if (objects && !col.findObject(-1, -1, objects - 1))
        std::abort();
    if (const TovColFieldBounds* bounds = col.getFieldBounds())
        saneMap = saneMap && sane(bounds->left) && sane(bounds->right);
    runQueries(col, data, size, saneMap);
    if (col.takeSpareSections(2) >= 0) {
        TovColSectionState* spare = col.getSectionState(col.sectionCount() - 1);
        spare->pending = {0.6f, 0.8f, 1.0f, 2.0f};
        spare->flags = TovColSectionState::kEnabled | TovColSectionState::kMoving;
        col.commitSectionMotion();
    }
    return 0;
}
