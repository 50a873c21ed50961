// The hit-map reader. Whatever the bytes, a map either is refused and empty
// or every shape has two points or more and every link names a point of its
// own section; the accessors walk all of it.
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
    for (uint32_t s = 0; s < col.sectionCount(); ++s) {
        for (int32_t j = 0; const TovColShape* shape = col.getShape(s, j); ++j) {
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
        for (int32_t i = 0; col.getLine(scratch, s, i); ++i) {
        }
        float x0, y0, x1, y1;
        col.getSectionBounds(x0, y0, x1, y1, s);
    }
    TovColObjectCursor cursor;
    int32_t objects = 0;
    while (col.nextObject(cursor))
        ++objects;
    if (objects && !col.findObject(-1, -1, objects - 1))
        std::abort();
    if (col.takeSpareSections(2) >= 0) {
        TovColSectionState* spare = col.getSectionState(col.sectionCount() - 1);
        spare->pending = {0.6f, 0.8f, 1.0f, 2.0f};
        spare->flags = TovColSectionState::kEnabled | TovColSectionState::kMoving;
        col.commitSectionMotion();
    }
    return 0;
}
