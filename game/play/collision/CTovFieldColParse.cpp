// Decoding the "col" file into the map's own arrays. Every offset and count
// is checked against the file before anything is read, and links are
// checked against their section, so nothing later indexes past a section.
#include <algorithm>
#include <bit>
#include <new>

#include "engine/core/RByteReader.h"
#include "game/play/collision/CTovFieldCol.h"

namespace {

// Turns the little-endian collision file into arrays owned by the map. decode first reads the
// descriptors and measures each section against the file, then allocates arrays for the totals and
// gives each section its slice. Within a section the shape headers are read before the points,
// because links are checked against the other shapes' point counts. parse runs decode, buildGrids
// and allocateStates in that order, and each step needs the one before it to have succeeded.
constexpr size_t kHeaderSize = 4;
constexpr size_t kDescSize = 60;
constexpr size_t kShapeHeaderSize = 24;
constexpr size_t kPointSize = 16;
constexpr size_t kLineSize = 16;
constexpr size_t kObjectSize = 32;

// Used twice by decode: first for the array sizes, then as the running position of the next free
// element.
struct Totals {
    size_t shapes = 0;
    size_t points = 0;
    size_t lines = 0;
    size_t objects = 0;
};

float floatAt(const uint8_t* p) { return std::bit_cast<float>(RByteReader::decodeLE<uint32_t>(p)); }

// Descriptors are read one after another from a single reader, so the fields taken here must add
// up to exactly kDescSize, skipped bytes included.
bool readDesc(RByteReader& in, TovColSectionDesc& desc)
{
    in.u32(desc.shapeTableOffset);
    in.u32(desc.areaOffset);
    in.u16(desc.shapeCount);
    in.u16(desc.lineCount);
    in.u16(desc.objectCount);
    in.skip(2);
    in.f32(desc.bounds.left);
    in.f32(desc.bounds.bottom);
    in.f32(desc.bounds.right);
    in.f32(desc.bounds.top);
    for (float& speed : desc.storedSpeeds)
        in.f32(speed);
    return in.ok();
}

// The area offset counts from the shape table, not from the start of the file. Widening before the
// addition keeps a 64-bit size_t sum from wrapping at 32 bits.
size_t areaStart(const TovColSectionDesc& desc) { return size_t(desc.shapeTableOffset) + desc.areaOffset; }

// Lines come first and objects follow directly: 3 lines and 2 objects take 48 + 64 = 112 bytes.
size_t areaSize(const TovColSectionDesc& desc)
{
    return size_t(desc.lineCount) * kLineSize + size_t(desc.objectCount) * kObjectSize;
}

// Whether the section's shape table, shapes and area lie inside the file
// (each shape of at least two points); counts what it holds.
bool measureSection(const RByteReader& file, const TovColSectionDesc& desc, Totals& totals)
{
    // Without shapes the table offset is not checked, so it may hold anything.
    if (desc.shapeCount) {
        RByteReader table = file.sub(desc.shapeTableOffset, size_t(desc.shapeCount) * 4);
        for (uint16_t j = 0; j < desc.shapeCount; ++j) {
            uint32_t entry = 0;
            uint16_t count = 0;
            if (!table.u32(entry))
                return false;
            // Table entries are offsets from the table's own start.
            const size_t at = size_t(desc.shapeTableOffset) + entry;
            // The point count follows the 16-bit code, hence at + 2. It is read first because the
            // size of the block to check depends on it.
            if (!file.peekLE(at + 2, count) || count < 2 || !file.sub(at, kShapeHeaderSize + count * kPointSize).ok())
                return false;
            totals.points += count;
        }
    }
    if (areaSize(desc) && !file.sub(areaStart(desc), areaSize(desc)).ok())
        return false;
    totals.shapes += desc.shapeCount;
    totals.lines += desc.lineCount;
    totals.objects += desc.objectCount;
    return true;
}

// Points the shape at its slice of the point array, which decodePoints fills later.
void decodeShapeHeader(const RByteReader& file, size_t at, TovColShape& shape, TovColPoint* points)
{
    RByteReader in = file.sub(at, kShapeHeaderSize);
    in.u16(shape.code);
    in.u16(shape.pointCount);
    in.u32(shape.edgeMask);
    in.f32(shape.minX);
    in.f32(shape.minY);
    in.f32(shape.maxX);
    in.f32(shape.maxY);
    shape.points = points;
}

// A link to a shape or point that the section does not have becomes none.
void checkLink(const TovColShape* shapes, int32_t shapeCount, int16_t& shape, uint16_t& point)
{
    // The shape range is tested first, since only then can shapes[shape] be read. Any negative
    // shape is turned into -1 as well.
    if (shape < 0 || shape >= shapeCount || point >= shapes[shape].pointCount) {
        shape = -1;
        point = 0;
    }
}

// The point records of one shape, read in one bounds-checked view, once the
// section's shape headers are known (the links are checked against them).
void decodePoints(const RByteReader& file, size_t at, const TovColSectionDesc& desc, TovColShape& shape)
{
    const size_t count = shape.pointCount;
    // measureSection has already checked this same range.
    RByteReader body = file.sub(at + kShapeHeaderSize, count * kPointSize);
    const uint8_t* p = nullptr;
    body.view(p, count * kPointSize);
    // Locals, so that the compiler need not reload them after each store.
    const TovColShape* shapes = desc.shapes;
    const int32_t shapeCount = desc.shapeCount;
    TovColPoint* out = shape.points;
    float minX = shape.minX, minY = shape.minY, maxX = shape.maxX, maxY = shape.maxY;
    bool nan = false;
    for (size_t i = 0; i < count; ++i, p += kPointSize) {
        // The four link words in one read, split by shifts.
        const uint64_t links = RByteReader::decodeLE<uint64_t>(p + 8);
        TovColPoint point;
        point.x = floatAt(p);
        point.y = floatAt(p + 4);
        // The lowest word comes first in the file: next shape, next point, previous shape,
        // previous point. A shape word of 0xFFFF becomes -1, which is no link.
        point.nextShape = static_cast<int16_t>(links & 0xFFFF);
        point.nextPoint = static_cast<uint16_t>(links >> 16);
        point.prevShape = static_cast<int16_t>((links >> 32) & 0xFFFF);
        point.prevPoint = static_cast<uint16_t>(links >> 48);
        checkLink(shapes, shapeCount, point.nextShape, point.nextPoint);
        checkLink(shapes, shapeCount, point.prevShape, point.prevPoint);
        // Needs a flag of its own: std::min and std::max keep their first argument when the second
        // is NaN, so the box would seem unchanged.
        nan |= (point.x != point.x) | (point.y != point.y);
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
        out[i] = point;
    }
    // Unchanged by the points, none of them NaN: the box holds them.
    shape.boxHoldsPoints = !nan && minX == shape.minX && minY == shape.minY && maxX == shape.maxX && maxY == shape.maxY;
}

// Relies on measureSection having checked the area. The reads run straight through, so the
// reserved word must be taken too, or the next line would start two bytes early.
void decodeArea(const RByteReader& file, const TovColSectionDesc& desc)
{
    RByteReader in = file.sub(areaStart(desc), areaSize(desc));
    for (uint16_t i = 0; i < desc.lineCount; ++i) {
        TovColLine& line = desc.lines[i];
        in.f32(line.x);
        in.f32(line.topY);
        in.f32(line.length);
        in.u16(line.code);
        in.u16(line.reserved);
    }
    for (uint16_t i = 0; i < desc.objectCount; ++i) {
        TovColObject& object = desc.objects[i];
        in.f32(object.x);
        in.f32(object.y);
        for (float& f : object.floats)
            in.f32(f);
        in.u16(object.kind);
        in.u16(object.param);
    }
}

// Asks for at least one element, so an empty section list or total still gives a pointer and null
// means only a failed allocation. The elements are default-initialised, not zeroed.
template <typename T>
std::unique_ptr<T[]> allocArray(size_t count)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[count ? count : 1]);
}

} // namespace

bool CTovFieldCol::decode(const uint8_t* data, size_t size)
{
    const RByteReader file(data, size);
    uint16_t count = 0;
    if (!file.peekLE(0, count))
        return false;
    // The reader covers the whole descriptor table, so a count too large for the file fails here
    // before anything is allocated.
    RByteReader descs = file.sub(kHeaderSize, count * kDescSize);
    if (!descs.ok())
        return false;
    m_descs = allocArray<TovColSectionDesc>(count);
    if (!m_descs)
        return false;
    Totals totals;
    for (uint16_t s = 0; s < count; ++s) {
        // Each section is measured before the arrays below are sized, so a broken later section
        // stops the decoding before any shape is read.
        if (!readDesc(descs, m_descs[s]) || !measureSection(file, m_descs[s], totals))
            return false;
    }
    m_shapes = allocArray<TovColShape>(totals.shapes);
    m_points = allocArray<TovColPoint>(totals.points);
    m_lines = allocArray<TovColLine>(totals.lines);
    m_objects = allocArray<TovColObject>(totals.objects);
    if (!m_shapes || !m_points || !m_lines || !m_objects)
        return false;

    Totals used;
    for (uint16_t s = 0; s < count; ++s) {
        TovColSectionDesc& desc = m_descs[s];
        // A section owns nothing itself; these pointers last only as long as the map's arrays.
        // Sections without shapes, lines or objects get a slice of length 0.
        desc.shapes = m_shapes.get() + used.shapes;
        desc.lines = m_lines.get() + used.lines;
        desc.objects = m_objects.get() + used.objects;
        const RByteReader table = file.sub(desc.shapeTableOffset, size_t(desc.shapeCount) * 4);
        for (uint16_t j = 0; j < desc.shapeCount; ++j) {
            uint32_t entry = 0;
            // The result is not tested, as measureSection has read the same entry.
            table.peekLE(size_t(j) * 4, entry);
            decodeShapeHeader(file, size_t(desc.shapeTableOffset) + entry, desc.shapes[j],
                              m_points.get() + used.points);
            used.points += desc.shapes[j].pointCount;
            // Counts up from the descriptor's initial value, which must be 0. The chain walks use
            // this sum as their limit on jumps.
            desc.pointCount += desc.shapes[j].pointCount;
        }
        // A second pass, because a point may link to a later shape, whose point count is known
        // only when the first pass is done.
        for (uint16_t j = 0; j < desc.shapeCount; ++j) {
            uint32_t entry = 0;
            table.peekLE(size_t(j) * 4, entry);
            decodePoints(file, size_t(desc.shapeTableOffset) + entry, desc, desc.shapes[j]);
        }
        decodeArea(file, desc);
        used.shapes += desc.shapeCount;
        used.lines += desc.lineCount;
        used.objects += desc.objectCount;
    }
    // Set last, once the descriptors are complete; buildGrids and visibleDesc use it as their
    // limit.
    m_descCount = count;
    return true;
}

// Replaces whatever was loaded before, so the old map is gone even if the new file is refused. A
// failure at any step goes through freeStates again and gives false; null data is turned away
// before decode.
bool CTovFieldCol::parse(const uint8_t* data, size_t size)
{
    freeStates();
    if (!data || !decode(data, size) || !buildGrids() || !allocateStates()) {
        freeStates();
        return false;
    }
    return true;
}
