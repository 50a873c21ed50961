/*
 * Reshapes mesh records in place: joins meshes, drops unused vertices and cuts polygons into
 * triangles. Joining and dropping treat a vertex as one row across positions, normals, colours,
 * texture coordinates, weights and bone indices, so these vectors are extended or compacted
 * together and the indices renumbered to match. mergeMeshesByMaterial sorts the meshes first, then
 * offers each neighbour of the same material to appendMesh, which may refuse it.
 */
#include "engine/scene/RModelData.h"

#include <algorithm>

namespace {

template <typename T>
void appendAll(std::vector<T>& destination, const std::vector<T>& source)
{
    destination.insert(destination.end(), source.begin(), source.end());
}

// The elements of the used vertices, in their order; a vertex the old
// vector had no element for stays zero.
template <typename T>
void keepUsed(std::vector<T>& values, const std::vector<uint16_t>& used)
{
    // The new vector starts zeroed and has one element per used vertex, so a vector that was too
    // short comes out at full length.
    std::vector<T> kept(used.size());
    for (size_t k = 0; k < used.size(); ++k)
        if (used[k] < values.size())
            kept[k] = values[used[k]];
    values.swap(kept);
}

bool sameLayout(const RModelData::Mesh& a, const RModelData::Mesh& b)
{
    // These fields decide which per-vertex vectors appendMesh extends. If they differed, some
    // vectors would end up shorter than the positions.
    return a.skinned == b.skinned && a.hasNormals == b.hasNormals && a.colorSetCount == b.colorSetCount &&
           a.texCoordSetCount == b.texCoordSetCount && a.influenceCount == b.influenceCount;
}

// A set count as an index bound into the fixed set arrays.
size_t setBound(int32_t count)
{
    return static_cast<size_t>(std::clamp(count, 0, RModelData::kMaxSets));
}

}

bool RModelData::appendMesh(Mesh& destination, const Mesh& source)
{
    if (!sameLayout(destination, source))
        return false;
    // Both refusals come before the first write, so a false result leaves the destination as it
    // was. A total of exactly 65536 vertices is still accepted, because the highest index is then
    // 65535.
    const size_t base = destination.positions.size();
    // Past this the 16-bit indices of the result would wrap.
    if (base + source.positions.size() > kMaxVertices)
        return false;
    destination.indices.reserve(destination.indices.size() + source.indices.size());
    // Source vertices land behind the existing ones, so their indices shift by the old vertex
    // count: with 100 vertices present, 0, 1, 2 become 100, 101, 102.
    for (const uint16_t index : source.indices)
        destination.indices.push_back(static_cast<uint16_t>(index + base));
    appendAll(destination.positions, source.positions);
    if (destination.hasNormals && source.hasNormals)
        appendAll(destination.normals, source.normals);
    for (size_t s = 0; s < setBound(source.colorSetCount); ++s)
        appendAll(destination.colors[s], source.colors[s]);
    for (size_t s = 0; s < setBound(source.texCoordSetCount); ++s)
        appendAll(destination.texCoords[s], source.texCoords[s]);
    for (size_t s = 0; s < setBound(source.influenceCount); ++s) {
        appendAll(destination.weights[s], source.weights[s]);
        appendAll(destination.boneIndices[s], source.boneIndices[s]);
    }
    return true;
}

void RModelData::mergeMeshesByMaterial()
{
    // The stable sort keeps the earlier order among meshes of one material. Meshes without a
    // material, at -1, come first. Mesh indices obtained before this call may no longer fit.
    std::stable_sort(meshes.begin(), meshes.end(),
                     [](const std::unique_ptr<Mesh>& a, const std::unique_ptr<Mesh>& b) {
                         return a->materialIndex < b->materialIndex;
                     });
    std::vector<std::unique_ptr<Mesh>> merged;
    int32_t previousMaterial = 0;
    for (size_t i = 0; i < meshes.size(); ++i) {
        const int32_t material = meshes[i]->materialIndex;
        // Only the last kept mesh is tried. Once a mesh is refused it becomes the new last one,
        // and the rest of its run is offered to it instead.
        const bool joined = i > 0 && material == previousMaterial && appendMesh(*merged.back(), *meshes[i]);
        previousMaterial = material;
        if (!joined)
            merged.push_back(std::move(meshes[i]));
    }
    meshes.swap(merged);
    // Positions have changed, so the map is rebuilt. Names of meshes that were joined into another
    // disappear from it.
    meshNames.clear();
    for (size_t i = 0; i < meshes.size(); ++i)
        meshNames[meshes[i]->name] = static_cast<int32_t>(i);
}

void RModelData::Mesh::removeUnusedVertices()
{
    // Sized for every index even where a reader broke the vertex-count
    // invariant, so that no index writes outside the table.
    size_t tableSize = positions.size();
    for (const uint16_t index : indices)
        tableSize = std::max(tableSize, size_t{index} + 1);
    std::vector<uint8_t> isUsed(tableSize, 0);
    for (const uint16_t index : indices)
        isUsed[index] = 1;
    // The used vertices in ascending order, and each one's new number.
    std::vector<uint16_t> used;
    // Maps old numbers to new ones. With indices 4, 1, 4, used becomes {1, 4}, table[1] is 0 and
    // table[4] is 1, and the indices turn into 1, 0, 1. The 0xFFFF filler stays only at vertices
    // no index names, so the renumbering never reads it.
    std::vector<uint16_t> table(tableSize, 0xFFFF);
    for (size_t v = 0; v < tableSize; ++v) {
        if (isUsed[v]) {
            table[v] = static_cast<uint16_t>(used.size());
            used.push_back(static_cast<uint16_t>(v));
        }
    }
    for (uint16_t& index : indices)
        index = table[index];
    keepUsed(positions, used);
    if (hasNormals)
        keepUsed(normals, used);
    for (size_t s = 0; s < setBound(colorSetCount); ++s)
        keepUsed(colors[s], used);
    for (size_t s = 0; s < setBound(texCoordSetCount); ++s)
        keepUsed(texCoords[s], used);
    for (size_t s = 0; s < setBound(influenceCount); ++s) {
        keepUsed(weights[s], used);
        keepUsed(boneIndices[s], used);
    }
}

void RModelData::Mesh::addFan(const uint16_t* polygon, int32_t count, bool flip)
{
    if (!polygon || count < 3)
        return;
    // A polygon of n corners gives n - 2 triangles: four corners give (0, 1, 2) and (0, 2, 3), or
    // flipped (0, 2, 1) and (0, 3, 2).
    for (int32_t k = 1; k + 1 < count; ++k) {
        indices.push_back(polygon[0]);
        indices.push_back(polygon[flip ? k + 1 : k]);
        indices.push_back(polygon[flip ? k : k + 1]);
    }
}

void RModelData::Mesh::addFanFromList(std::span<const uint32_t> polygon, bool flip)
{
    if (polygon.size() < 3)
        return;
    // The cast keeps the value modulo 65536, so an entry of 65537 becomes index 1.
    const auto low = [&polygon](size_t k) { return static_cast<uint16_t>(polygon[k]); };
    for (size_t k = 1; k + 1 < polygon.size(); ++k) {
        indices.push_back(low(0));
        indices.push_back(low(flip ? k + 1 : k));
        indices.push_back(low(flip ? k : k + 1));
    }
}
