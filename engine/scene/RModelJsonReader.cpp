/*
 * Builds mesh nodes directly from a JSON document, without going through RModelData. For each
 * element it settles two shaders, the one the file names, which fixes the layout of the stored
 * vertices, and the one to draw with, which fixes the layout of the mesh. When they agree the
 * vertex bytes are copied whole, otherwise they are converted attribute by attribute. Indices are
 * filled before vertices, and a node is hung under the parent only once its mesh is complete.
 */
#include "engine/scene/RModelJsonReader.h"

#include <algorithm>
#include <cstring>

#include "engine/data/RCompressUtil.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/render/RVertexFormat.h"
#include "engine/render/RIndexBuffer.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RNode.h"

namespace {

using namespace RVertexFormat;

// The first shader-table entry of that name, else 0.
int32_t shaderByName(std::u16string_view name)
{
    for (int32_t id = 0; id < RShaderTable::kIdCount; ++id) {
        // An id may have no row or a row no name. The lengths are compared first, so that the
        // character comparison below stays inside the row's name.
        const RShaderRow* row = RShaderTable::row(id);
        if (!row || !row->name || std::strlen(row->name) != name.size())
            continue;
        if (std::equal(name.begin(), name.end(), row->name,
                       [](char16_t a, char b) { return a == char16_t(uint8_t(b)); }))
            return id;
    }
    return 0;
}

// The other platforms' variants of the simple, lighting and distortion
// shaders draw with the PC ones.
int32_t foldShader(int32_t id)
{
    // For example 61 draws as 2 and 143 as 30, while an id not listed, such as 5, stays as it is.
    switch (id) {
    case 39: case 61: case 71: case 92: case 117:
        return 2;
    case 68:
        return 9;
    case 52: case 84: case 108: case 143:
        return 30;
    default:
        return id;
    }
}

// Gives the raw bytes whether or not they were packed. A null block is passed on as null, and the
// fill functions accept that.
rs_ptr<RMemBlock> payload(const RJsonValue& value)
{
    rs_ptr<RMemBlock> block = value.binary();
    if (block && RCompressUtil::isRZBlock(block))
        block = RCompressUtil::uncompressRZBlock(block, true, 0, 0, 4, RMemBlock_heap::create);
    return block;
}

void copyAttribute(const RVertexArray& from, RVertexArray& to, int32_t semantic, uint32_t count)
{
    // The smaller of the two sizes is copied, so an attribute of 16 bytes going into one of 12
    // loses its last 4, and in the opposite case the target's last 4 bytes are left as they were.
    const uint32_t bytes = std::min(from.sizes[size_t(semantic)], to.sizes[size_t(semantic)]);
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(to.at(semantic, i), from.at(semantic, i), bytes);
}

// From the file's layout into the mesh's: what both have is copied, a
// missing colour is white, missing normals and tangents are computed.
void convertVertices(const RVertexArray& from, RMesh& mesh, uint32_t count)
{
    RVertexBuffer& target = *mesh.getCurrentVertexBuffer();
    RVertexArray& to = target.array();
    // A mesh array that is too small is left unfilled, since the copies below would run past it.
    if (to.vertexCount < count)
        return;
    // The order matters: positions are in place before normals are computed, and normals before
    // tangents.
    for (const int32_t semantic : {int32_t(kSemanticPosition), int32_t(kSemanticColor), int32_t(kSemanticTexCoord0),
                                   int32_t(kSemanticNormal), int32_t(kSemanticTangent)}) {
        if (!to.has(semantic))
            continue;
        if (from.has(semantic))
            copyAttribute(from, to, semantic, count);
        else if (semantic == kSemanticColor)
            mesh.setVertexColor(1.0f, 1.0f, 1.0f, 1.0f, 0, 0);
        else if (semantic == kSemanticNormal)
            mesh.computeNormals();
        else if (semantic == kSemanticTangent)
            mesh.computeTangents();
        target.markDirty();
    }
}

// Indices past the payload's end are not counted; an index at or past the
// vertex count refuses the mesh.
bool fillIndices(RIndexBuffer& buffer, const rs_ptr<RMemBlock>& block, int32_t indexCount, int32_t vertexCount)
{
    // Two bytes make one index, so a block of 7 bytes offers 3. If the file states 6, only those 3
    // are used.
    const uint32_t available = block ? uint32_t(block->size()) / 2 : 0;
    const uint32_t count = std::min({uint32_t(indexCount), available, buffer.indexCapacity()});
    if (count)
        std::memcpy(buffer.indices(), block->data(), size_t(count) * 2);
    for (uint32_t i = 0; i < count; ++i) {
        // Checked in the buffer after the copy, and before the count is set. With 4 vertices,
        // index 3 passes and 4 refuses the mesh.
        if (buffer.indices()[i] >= uint32_t(vertexCount))
            return false;
    }
    buffer.setIndexCount(count);
    buffer.markDirty();
    return true;
}

bool fillVertices(RMesh& mesh, const rs_ptr<RMemBlock>& block, int32_t shader, int32_t fileShader,
                  int32_t vertexCount)
{
    if (!block)
        return true;
    // Equal shaders mean equal layouts, so no conversion is needed. The copy is bounded by both
    // sizes; a short payload leaves the rest of the array untouched.
    if (shader == fileShader) {
        RVertexBuffer& target = *mesh.getCurrentVertexBuffer();
        RVertexArray& to = target.array();
        std::memcpy(to.data, block->data(), std::min(size_t(block->size()), size_t(to.dataSize)));
        target.markDirty();
        return true;
    }
    // A temporary array in the file's layout, from which the attributes can be addressed. For a
    // file shader of 61 drawn as 2, it is laid out for 61 and the mesh for 2.
    RVertexArray from;
    if (!from.create(uint32_t(vertexCount), uint32_t(fileShader), RVertexArray::kHeapMain))
        return vertexCount == 0;
    std::memcpy(from.data, block->data(), std::min(size_t(block->size()), size_t(from.dataSize)));
    convertVertices(from, mesh, uint32_t(vertexCount));
    return true;
}

// The shader of the graphic context's default material; the simple one
// before there is a context.
int32_t defaultShader()
{
    const RGraphicContext* context = RGraphicContext::instance();
    const rs_ptr<RMaterial> material = context ? context->getDefaultMaterial() : nullptr;
    return material ? material->type : 2;
}

void applyTextures(RMeshNode& node, const RJsonValue& list, const std::vector<rs_ptr<RTexture>>& textures)
{
    for (int32_t i = 0; i < list.count(); ++i) {
        const int32_t id = list.at(i).get(u"id").toInt();
        // An id is a position in the list of loaded textures. One out of range, or whose texture
        // did not load, is skipped without failing the model.
        if (id < 0 || size_t(id) >= textures.size() || !textures[size_t(id)])
            continue;
        const rs_ptr<RTexture>& texture = textures[size_t(id)];
        node.setTexture(texture);
        // The rectangle is given in the image's own width and height, not in the range 0 to 1.
        node.setUvRect(0.0f, 0.0f, float(texture->imageWidth()), float(texture->imageHeight()));
    }
}

}

bool RModelJsonReader::read(int32_t shaderId, const rs_ptr<RNode>& parent, const RJsonValue& document,
                            const std::vector<rs_ptr<RTexture>>& textures)
{
    const RJsonValue nodes = document.get(u"node");
    if (nodes.type() != RJsonValue::Array)
        return false;
    for (int32_t n = 0; n < nodes.count(); ++n) {
        const RJsonValue element = nodes.at(n);
        const RJsonValue info = element.get(u"info");
        const int32_t indexCount = info.get(u"indexCount").toInt();
        const int32_t vertexCount = info.get(u"vertexCount").toInt();
        if (indexCount < 0 || vertexCount < 0 || vertexCount > kMaxVertices)
            return false;
        const int32_t fileShader = shaderByName(element.get(u"shader").get(u"shaderName").toString());
        // A nonzero shaderId overrides the file's shader for drawing, but fileShader is kept
        // because the stored bytes still have its layout. The override is folded too.
        const int32_t shader = foldShader(shaderId != 0 ? shaderId : fileShader);

        const rs_ptr<RMesh> mesh(new RMesh());
        if (!mesh || !mesh->allocBuffers(uint32_t(vertexCount), uint32_t(indexCount), uint32_t(shader),
                                         RVertexArray::kHeapDevice))
            return false;
        // Done before the vertices, so the triangles are known if fillVertices has to compute
        // normals or tangents.
        if (!fillIndices(*mesh->getCurrentIndexBuffer(), payload(element.get(u"index")), indexCount, vertexCount))
            return false;
        if (!fillVertices(*mesh, payload(element.get(u"vertex")), shader, fileShader, vertexCount))
            return false;

        const rs_ptr<RMeshNode> node(new RMeshNode());
        if (!node)
            return false;
        node->setMesh(mesh, false);
        parent->addChild(node.get());
        // A node that draws with the default shader gets no material of its own; another shader
        // needs one made for it.
        if (shader != defaultShader()) {
            const rs_ptr<RMaterial> material(new RMaterial(shader));
            material->setDefaults();
            node->setMaterial(material);
        }
        applyTextures(*node, element.get(u"texture"), textures);
    }
    return true;
}
