/*
 * Builds the model document bottom up as a tree of RJsonValue tables and arrays: binary payloads
 * go into a mesh's table, and the mesh tables go beside the texture list. vertices() stands apart
 * from that path; a caller uses it beforehand to make the floats for a Node. Counts, ids and
 * shader names are written as given and are not compared with the payloads, so the caller keeps
 * them consistent.
 */
#include "tools/model/RmdlWriter.h"

#include <cstring>

#include "engine/data/RCompressUtil.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RVertexFormat.h"

RJsonValue RmdlWriter::bytes(const void* data, size_t size, bool packRZ)
{
    rs_ptr<RMemBlock> block;
    if (packRZ) {
        block = RCompressUtil::compressRZ(size, data);
    } else {
        block = RMemBlock_heap::create(0, int32_t(size), 4);
        // An empty payload skips the copy, as its data pointer may be null.
        if (size)
            std::memcpy(block->data(), data, size);
    }
    RJsonValue value;
    value.setBinary(block);
    return value;
}

RJsonValue RmdlWriter::node(const Node& n)
{
    RJsonValue info;
    info.setTable();
    info.set(u"indexCount", RJsonValue(n.indexCount));
    info.set(u"vertexCount", RJsonValue(n.vertexCount));
    RJsonValue shader;
    shader.setTable();
    shader.set(u"shaderName", RJsonValue(std::u16string_view(n.shaderName)));
    RJsonValue textures;
    textures.setArray();
    // Each id gets a table of its own: {3, 5} becomes [{"id": 3}, {"id": 5}].
    for (const int32_t id : n.textureIds) {
        RJsonValue entry;
        entry.setTable();
        entry.set(u"id", RJsonValue(id));
        textures.push(entry);
    }
    RJsonValue out;
    out.setTable();
    out.set(u"info", info);
    out.set(u"shader", shader);
    out.set(u"texture", textures);
    // Sizes are in bytes, before packing: 2 for an index, 4 for a float. One flag packs both
    // payloads.
    out.set(u"index", bytes(n.indices.data(), n.indices.size() * 2, n.packRZ));
    out.set(u"vertex", bytes(n.vertices.data(), n.vertices.size() * 4, n.packRZ));
    return out;
}

RJsonValue RmdlWriter::document(const std::vector<std::u16string>& texturePaths, const std::vector<Node>& nodes)
{
    RJsonValue textures;
    textures.setArray();
    for (const std::u16string& path : texturePaths) {
        RJsonValue entry;
        entry.setTable();
        entry.set(u"filePath", RJsonValue(std::u16string_view(path)));
        textures.push(entry);
    }
    RJsonValue material;
    material.setTable();
    RJsonValue list;
    list.setArray();
    for (const Node& n : nodes)
        list.push(node(n));
    RJsonValue out;
    out.setTable();
    out.set(u"texture", textures);
    out.set(u"material", material);
    out.set(u"node", list);
    return out;
}

std::vector<float> RmdlWriter::vertices(int32_t shaderId, const std::vector<float>& positions,
                                        const std::vector<float>& colours, const std::vector<float>& uvs)
{
    using namespace RVertexFormat;
    const RShaderRow* row = RShaderTable::row(shaderId);
    std::vector<float> out;
    // An unknown shader id gives an empty list, the same result as no positions.
    if (!row)
        return out;
    // The positions alone set the vertex count, and an incomplete last triple is dropped: 7 floats
    // give 2 vertices.
    const size_t count = positions.size() / 3;
    for (size_t i = 0; i < count; ++i) {
        for (const RVertexAttribute& a : row->format) {
            const std::vector<float>* source = a.semantic == kSemanticPosition   ? &positions
                                               : a.semantic == kSemanticColor    ? &colours
                                               : a.semantic == kSemanticTexCoord0 ? &uvs
                                                                                  : nullptr;
            for (uint32_t c = 0; c < a.componentCount; ++c) {
                // The step through a source list is the layout's component count, so the list must
                // be packed with that width. For a 4-component colour, component 1 of vertex 2 is
                // read from 2 * 4 + 1 = 9; past the end of the list it is 0.
                const size_t at = i * a.componentCount + c;
                out.push_back(source && at < source->size() ? (*source)[at] : 0.0f);
            }
        }
    }
    return out;
}
