/*
 * Lays out a hit map in one growing buffer: a header, one fixed-size descriptor per section, then
 * the sections' data. Descriptors are reserved as zeros and patched once a section's offsets are
 * known. Links between shapes are worked out from their end points while a section is written.
 * Requested damage is patched in last, on a complete file, by reading the offsets back. check() is
 * separate: write() does not call it, so callers who want the outlines judged must ask first.
 */
#include "tools/col/ColBuilder.h"

#include <bit>

#include "engine/core/RByteReader.h"
#include "engine/core/RByteWriter.h"

namespace qx::tools {

namespace {

// These sizes fix the offsets used both by write() and by damageFile(), so a layout change has to
// be made in both places.
constexpr size_t kHeaderSize = 4;
constexpr size_t kDescSize = 60;
constexpr size_t kShapeHeaderSize = 24;

// Names a point by its shape's index in the section and its own index in that shape; shape -1
// means no link.
struct Link {
    int16_t shape = -1;
    uint16_t point = 0;
};

// Exact comparison without tolerance: points that should link must have identical coordinates.
bool samePlace(const ColBuilder::Point& a, const ColBuilder::Point& b) { return a.x == b.x && a.y == b.y; }

// Twice the signed area: positive for a counter-clockwise outline (y up).
double windingArea(const std::vector<ColBuilder::Point>& points)
{
    double sum = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const ColBuilder::Point& a = points[i];
        // The modulo joins the last point back to the first, closing the outline. For (0,1),
        // (1,1), (1,0), (0,0) the terms are -1, -1, 0, 0, so the sum is -2: clockwise with area 1.
        const ColBuilder::Point& b = points[(i + 1) % points.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum;
}

std::string shapeName(size_t section, size_t shape)
{
    return "section " + std::to_string(section) + " shape " + std::to_string(shape);
}

void writeShape(RByteWriter& out, const ColBuilder::Shape& shape, const std::vector<Link>& next,
                const std::vector<Link>& prev)
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < shape.points.size(); ++i) {
        const ColBuilder::Point& p = shape.points[i];
        // The first point replaces the starting zeros; otherwise a shape lying wholly at positive
        // coordinates would get a box stretched to the origin.
        minX = i == 0 || p.x < minX ? p.x : minX;
        minY = i == 0 || p.y < minY ? p.y : minY;
        maxX = i == 0 || p.x > maxX ? p.x : maxX;
        maxY = i == 0 || p.y > maxY ? p.y : maxY;
    }
    out.u16(shape.code);
    out.u16(static_cast<uint16_t>(shape.points.size()));
    out.u32(shape.edgeMask);
    out.f32(minX);
    out.f32(minY);
    out.f32(maxX);
    out.f32(maxY);
    for (size_t i = 0; i < shape.points.size(); ++i) {
        // A point takes 16 bytes: its position at +0, the next link at +8 and the previous link at
        // +12. The link faults in damageFile rely on these offsets.
        out.f32(shape.points[i].x);
        out.f32(shape.points[i].y);
        out.i16(next[i].shape);
        out.u16(next[i].point);
        out.i16(prev[i].shape);
        out.u16(prev[i].point);
    }
}

// Writes a section's shape table, shapes, lines and objects; returns the
// table's offset and the area's offset from the table.
std::pair<uint32_t, uint32_t> writeSection(RByteWriter& out, const ColBuilder::Section& section)
{
    const size_t shapeCount = section.shapes.size();
    std::vector<std::vector<Link>> next(shapeCount), prev(shapeCount);
    for (size_t j = 0; j < shapeCount; ++j) {
        next[j].resize(section.shapes[j].points.size());
        prev[j].resize(section.shapes[j].points.size());
    }
    // Compares each shape's end with the other shapes' starts. A match sets both directions: if
    // shape 0 with four points ends where shape 1 starts, its last point gets next {1, 0} and
    // shape 1's first point gets prev {0, 3}. When several shapes match, the last one found stays.
    for (size_t a = 0; a < shapeCount; ++a) {
        const auto& from = section.shapes[a].points;
        for (size_t b = 0; b < shapeCount; ++b) {
            const auto& to = section.shapes[b].points;
            if (a == b || from.empty() || to.empty() || !samePlace(from.back(), to.front()))
                continue;
            next[a].back() = {static_cast<int16_t>(b), 0};
            prev[b].front() = {static_cast<int16_t>(a), static_cast<uint16_t>(from.size() - 1)};
        }
    }

    out.align(4);
    const size_t table = out.size();
    // Reserves one 32-bit offset per shape, filled in below as the position of each shape becomes
    // known. Offsets count from the table's start, not the file's.
    out.fill(0, shapeCount * 4);
    for (size_t j = 0; j < shapeCount; ++j) {
        out.patchLE<uint32_t>(table + j * 4, static_cast<uint32_t>(out.size() - table));
        writeShape(out, section.shapes[j], next[j], prev[j]);
    }
    // Lines come first and objects follow directly, with no offset of their own: a line record is
    // 16 bytes, so objects start at area + 16 * line count.
    const size_t area = out.size();
    for (const ColBuilder::Line& line : section.lines) {
        out.f32(line.x);
        out.f32(line.topY);
        out.f32(line.length);
        out.u16(line.code);
        out.u16(0);
    }
    for (const ColBuilder::Object& object : section.objects) {
        out.f32(object.x);
        out.f32(object.y);
        for (float f : object.floats)
            out.f32(f);
        out.u16(object.kind);
        out.u16(object.param);
    }
    return {static_cast<uint32_t>(table), static_cast<uint32_t>(area - table)};
}

// Looks up the positions of the first shapes and then overwrites the fields for one fault. Faults
// in shapes or points need a section 0 with a shape, and LinkCycle needs two.
void damageFile(RByteWriter& out, ColBuilder::Damage damage)
{
    using Damage = ColBuilder::Damage;
    const size_t desc = kHeaderSize;
    // Reads the finished buffer directly, so all the positions are fetched before the switch
    // changes anything.
    const RByteReader in(out.buffer().data(), out.size());
    uint32_t table = 0;
    uint32_t entry = 0;
    uint16_t shapeCount = 0;
    uint16_t pointCount = 0;
    in.peekLE(desc, table);
    in.peekLE(desc + 8, shapeCount);
    in.peekLE(table, entry);
    const size_t firstShape = size_t(table) + entry;
    in.peekLE(firstShape + 2, pointCount);
    const size_t point0 = firstShape + kShapeHeaderSize;
    uint32_t secondEntry = 0;
    in.peekLE(table + 4, secondEntry);
    const size_t secondPoint0 = size_t(table) + secondEntry + kShapeHeaderSize;
    const uint32_t size = static_cast<uint32_t>(out.size());
    switch (damage) {
    case Damage::None:
        break;
    case Damage::Truncated:
        out.buffer().pop_back();
        break;
    case Damage::SectionCountPastEnd:
        out.patchLE<uint16_t>(0, 0xFFFF);
        break;
    case Damage::ShapeTablePastEnd:
        // Leaves two bytes before the end, too few for even one four-byte table entry.
        out.patchLE<uint32_t>(desc, size - 2);
        break;
    case Damage::ShapePastEnd:
        out.patchLE<uint32_t>(table, size);
        break;
    case Damage::PointCountPastEnd:
        out.patchLE<uint16_t>(firstShape + 2, 0xFFFF);
        break;
    case Damage::AreaPastEnd:
        out.patchLE<uint32_t>(desc + 4, 0xFFFFFFF0u);
        break;
    case Damage::LineCountPastEnd:
        out.patchLE<uint16_t>(desc + 10, 0xFFFF);
        break;
    case Damage::ObjectCountPastEnd:
        out.patchLE<uint16_t>(desc + 12, 0xFFFF);
        break;
    case Damage::LinkToMissingShape:
        // Valid indexes end at shapeCount - 1, so the next link is the first invalid one and the
        // previous link lies further out.
        out.patchLE<int16_t>(point0 + 8, static_cast<int16_t>(shapeCount));
        out.patchLE<int16_t>(point0 + 12, static_cast<int16_t>(shapeCount + 3));
        break;
    case Damage::LinkToMissingPoint:
        out.patchLE<int16_t>(point0 + 8, 0);
        // Shape 0 exists, so here the point index is the bad part: one past the last for next, the
        // largest value for previous.
        out.patchLE<uint16_t>(point0 + 10, pointCount);
        out.patchLE<int16_t>(point0 + 12, 0);
        out.patchLE<uint16_t>(point0 + 14, 0xFFFF);
        break;
    case Damage::LinkRing:
        // One 64-bit zero covers both links, giving shape 0, point 0 in both directions.
        out.patchLE<uint64_t>(point0 + 8, 0);
        break;
    case Damage::LinkCycle:
        // Written little-endian, this sets both shape fields to 1 and both point fields to 0; the
        // next patch points shape 1's first point back at shape 0.
        out.patchLE<uint64_t>(point0 + 8, 0x0000000100000001ull);
        out.patchLE<uint64_t>(secondPoint0 + 8, 0);
        break;
    }
}

} // namespace

std::vector<uint8_t> ColBuilder::write(Damage damage) const
{
    RByteWriter out;
    // Space for the descriptors must exist before any section is appended, since offsets are taken
    // from the buffer's size. Two sections give 4 + 2 * 60 = 124 bytes.
    out.fill(0, kHeaderSize + sections.size() * kDescSize);
    out.patchLE<uint16_t>(0, static_cast<uint16_t>(sections.size()));
    for (size_t s = 0; s < sections.size(); ++s) {
        const Section& section = sections[s];
        const auto [table, area] = writeSection(out, section);
        const size_t desc = kHeaderSize + s * kDescSize;
        out.patchLE<uint32_t>(desc, table);
        out.patchLE<uint32_t>(desc + 4, area);
        out.patchLE<uint16_t>(desc + 8, static_cast<uint16_t>(section.shapes.size()));
        out.patchLE<uint16_t>(desc + 10, static_cast<uint16_t>(section.lines.size()));
        out.patchLE<uint16_t>(desc + 12, static_cast<uint16_t>(section.objects.size()));
        const std::array<float, 4> walls = {bounds.left, bounds.bottom, bounds.right, bounds.top};
        // The field bounds go into the first descriptor alone; in later ones these 16 bytes stay
        // zero.
        for (size_t k = 0; k < walls.size() && s == 0; ++k)
            out.patchLE<uint32_t>(desc + 16 + k * 4, std::bit_cast<uint32_t>(walls[k]));
        // Seven speeds from +32 end exactly at the descriptor's 60 bytes, so an eighth would run
        // into what follows.
        for (size_t k = 0; k < section.speeds.size(); ++k)
            out.patchLE<uint32_t>(desc + 32 + k * 4, std::bit_cast<uint32_t>(section.speeds[k] * 2.0f));
    }
    // Must come after the loop, because it follows the offsets patched there.
    damageFile(out, damage);
    return std::move(out.buffer());
}

std::vector<std::string> ColBuilder::check() const
{
    std::vector<std::string> problems;
    for (size_t s = 0; s < sections.size(); ++s) {
        for (size_t j = 0; j < sections[s].shapes.size(); ++j) {
            const std::vector<Point>& points = sections[s].shapes[j].points;
            // Too few points make the winding and end-point tests pointless, and an empty list has
            // no back(), so the shape is left after this message.
            if (points.size() < 2) {
                problems.push_back(shapeName(s, j) + " has fewer than two points");
                continue;
            }
            // Zero passes, which lets a two-point shape through: its two terms cancel out.
            if (windingArea(points) > 0.0)
                problems.push_back(shapeName(s, j) + " runs counter-clockwise");
            for (size_t t = 0; t < sections.size(); ++t) {
                // The test on t skips the shape's own section, where meeting ends are linked
                // rather than reported.
                for (size_t k = 0; k < sections[t].shapes.size() && t != s; ++k) {
                    const std::vector<Point>& other = sections[t].shapes[k].points;
                    if (!other.empty() && samePlace(points.back(), other.front()))
                        problems.push_back(shapeName(s, j) + " ends where " + shapeName(t, k) +
                                           " starts: links never cross sections");
                }
            }
        }
    }
    return problems;
}

} // namespace qx::tools
