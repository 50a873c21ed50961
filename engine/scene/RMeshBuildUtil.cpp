/*
 * Turns a packed mesh block into mesh nodes under a root node. BuildContext::open must succeed
 * first, because the record lookups start from the section offsets it stores. buildGroups walks
 * the group lists and hands each part number to buildMeshNodes, which takes the mesh and texture
 * from the context's tables and makes them on first use. Block reads go through a bounded
 * RByteReader, so a bad offset shows up as a failed reader.
 */
#include "engine/scene/RMeshBuildUtil.h"

#include <cstring>
#include <vector>

#include "engine/core/RByteReader.h"
#include "engine/core/RVector3.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RImageDesc.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RMeshNode.h"

namespace {

constexpr size_t kHeaderSize = 36;
constexpr size_t kPartSize = 28;
constexpr size_t kMeshSize = 32;
constexpr size_t kTextureSize = 20;
constexpr size_t kTransformSize = 36;
constexpr size_t kGroupEntrySize = 8;
// The vertex format of a mesh made by vertex and index count alone.
constexpr uint32_t kDefaultVertexFormat = 2;
// Indexed by a three-bit field of the part flags, so the eight entries cover every value. The
// modes skip 3: index 3 gives 4.
constexpr int32_t kBlendModes[8] = {0, 1, 2, 4, 5, 6, 7, 8};

struct PartRecord {
    uint16_t kind = 0;
    uint16_t flags = 0;
    int16_t priority = 0;
    uint16_t transform = 0;
    uint16_t mesh = 0;
    uint16_t texture = 0;
};

// A reader over just one record: part 3 starts 3 x 28 = 84 bytes into the parts. The number is not
// checked here, so callers must test ok().
RByteReader recordAt(const RMeshBuildUtil::BuildContext& c, uint32_t section, size_t recordSize, uint16_t number)
{
    return RByteReader(c.block, c.size).sub(size_t(section) + recordSize * number, recordSize);
}

bool readPart(const RMeshBuildUtil::BuildContext& c, uint16_t number, PartRecord& p)
{
    RByteReader r = recordAt(c, c.parts, kPartSize, number);
    r.u16(p.kind);
    r.u16(p.flags);
    r.i16(p.priority);
    r.u16(p.transform);
    r.skip(4);
    r.u16(p.mesh);
    r.skip(2);
    r.u16(p.texture);
    return r.ok();
}

// count x components floats at offset; an offset of 0 means none (out stays
// empty) unless required.
bool readFloats(const RMeshBuildUtil::BuildContext& c, uint32_t offset, uint32_t count, uint32_t components,
                bool required, std::vector<float>& out)
{
    if (offset == 0 && !required)
        return true;
    // The length is checked against the block before the vector grows, so a corrupt count fails
    // here instead of causing a huge allocation.
    const size_t n = size_t(count) * components;
    RByteReader r = RByteReader(c.block, c.size).sub(offset, n * sizeof(float));
    if (!r.ok())
        return false;
    out.resize(n);
    for (float& v : out)
        r.f32(v);
    return r.ok();
}

const float* dataOrNull(const std::vector<float>& v)
{
    return v.empty() ? nullptr : v.data();
}

// Null when a count is zero or when the indices or a present attribute cannot be read. All input
// is checked before the mesh is allocated.
rs_ptr<RMesh> makeMesh(const RMeshBuildUtil::BuildContext& c, uint16_t number)
{
    RByteReader r = recordAt(c, c.meshes, kMeshSize, number);
    uint32_t indexCount = 0, vertexCount = 0, indexOffset = 0;
    uint32_t offsets[5] = {};
    r.u32(indexCount);
    r.u32(vertexCount);
    r.u32(indexOffset);
    for (uint32_t& o : offsets)
        r.u32(o);
    if (!r.ok() || vertexCount == 0 || indexCount == 0)
        return nullptr;

    RByteReader indexReader = RByteReader(c.block, c.size).sub(indexOffset, size_t(indexCount) * 2);
    if (!indexReader.ok())
        return nullptr;
    std::vector<uint16_t> indices(indexCount);
    for (uint16_t& i : indices) {
        indexReader.u16(i);
        // An index past the vertices would have the draw read outside the
        // vertex buffer.
        if (i >= vertexCount)
            return nullptr;
    }
    std::vector<float> positions, colours, uvs, normals, extra;
    if (!readFloats(c, offsets[0], vertexCount, 3, true, positions) ||
        !readFloats(c, offsets[1], vertexCount, 4, false, colours) ||
        !readFloats(c, offsets[2], vertexCount, 2, false, uvs) ||
        !readFloats(c, offsets[3], vertexCount, 3, false, normals) ||
        !readFloats(c, offsets[4], vertexCount, 3, false, extra))
        return nullptr;

    rs_ptr<RMesh> mesh = new RMesh(kDefaultVertexFormat, vertexCount, indexCount);
    if (!mesh->hasVertexArray() || !mesh->indexBuffer || !mesh->indexBuffer->indices())
        return nullptr;
    RVertexArray& array = mesh->vertexBuffer->array();
    mesh->setIndices(indices.data(), indexCount, 0);
    array.setAttributes(vertexCount, positions.data(), dataOrNull(colours), dataOrNull(uvs), dataOrNull(normals),
                        dataOrNull(extra));
    if (colours.empty() && array.has(RVertexFormat::kSemanticColor))
        mesh->setVertexColor(1.0f, 1.0f, 1.0f, 1.0f, 0, 0);
    // Normals are derived from the mesh itself, so its positions and indices must already be in
    // place.
    if (normals.empty() && array.has(RVertexFormat::kSemanticNormal))
        mesh->computeNormals();
    mesh->vertexBuffer->markDirty();
    mesh->indexBuffer->markDirty();
    mesh->sortTrianglesByDepth();
    return mesh;
}

// Accepts a code whose bits 12 to 19 are clear and whose low 12 bits are in the list; higher bits
// are ignored. 0x1001 fails the first test, while 0x100001 passes as 1.
bool isUncompressedFormat(uint32_t code)
{
    if (code & 0xFF000)
        return false;
    switch (code & 0xFFF) {
    case 1: case 2: case 3: case 4:
    case 10: case 11: case 12: case 13:
    case 20: case 21: case 30: case 31:
    case 40: case 41: case 42: case 43:
    case 50: case 51: case 52: case 53:
    case 60: case 61: case 100:
        return true;
    default:
        return false;
    }
}

rs_ptr<RTexture> makeTexture(const RMeshBuildUtil::BuildContext& c, uint16_t number, bool option)
{
    RByteReader r = recordAt(c, c.textures, kTextureSize, number);
    uint32_t pixelOffset = 0, byteSize = 0, code = 0;
    uint16_t width = 0, height = 0;
    r.u32(pixelOffset);
    r.u32(byteSize);
    r.u32(code);
    r.u16(width);
    r.u16(height);
    if (!r.ok() || !isUncompressedFormat(code))
        return nullptr;
    // The record's bytes must hold its image: a larger image is corrupt, and
    // would have the texture allocate far past what the block holds.
    RImageDesc source;
    const int64_t needed = source.init(code, width, height);
    if (needed <= 0 || uint64_t(needed) > byteSize)
        return nullptr;
    const uint8_t* pixels = nullptr;
    // pixels points into the block itself, so the block must stay in memory until the copy below
    // is done.
    if (!RByteReader(c.block, c.size).sub(pixelOffset, byteSize).view(pixels, byteSize))
        return nullptr;

    rs_ptr<RTexture> texture = new RTexture();
    if (!texture->createWithFormat(width, height, code, option) || !texture->pixels() ||
        texture->imageWidth() != width || texture->imageHeight() != height)
        return nullptr;
    // If the texture kept the stored format, the bytes go in as they are; otherwise writeImage is
    // given the image together with its own format description.
    if (texture->format() == code) {
        // More bytes than the image holds would overrun it.
        if (byteSize > texture->dataSize())
            return nullptr;
        texture->beginPixelWrite();
        std::memcpy(texture->pixels(), pixels, byteSize);
        texture->endPixelWrite();
        return texture;
    }
    std::vector<uint8_t> copy(pixels, pixels + needed);
    source.data = copy.data();
    if (!texture->writeImage(0, 0, source, width, height))
        return nullptr;
    return texture;
}

// Nine floats, 3 x 12 = 36 bytes; buildMeshNodes uses the triples as position, rotation and scale.
bool readTransform(const RMeshBuildUtil::BuildContext& c, uint16_t number, RVector3 (&values)[3])
{
    RByteReader r = recordAt(c, c.transforms, kTransformSize, number);
    for (RVector3& v : values) {
        r.f32(v.x);
        r.f32(v.y);
        r.f32(v.z);
    }
    return r.ok();
}

}

// For 0x0102, lo is 2 and hi is 1: 2 x 31 + 1 = 63, and 2 XOR 63 = 61, so bucket 61.
uint32_t RMeshBuildUtil::bucketOf(uint16_t number)
{
    const uint32_t lo = number & 0xFFu;
    const uint32_t hi = number >> 8;
    return (lo ^ (lo * 31u + hi)) % kBucketCount;
}

bool RMeshBuildUtil::BuildContext::open(const uint8_t* data, size_t length)
{
    RByteReader r(data, length);
    uint32_t offsets[6] = {};
    r.skip(12);
    for (uint32_t& o : offsets)
        r.u32(o);
    if (!r.ok() || length < kHeaderSize)
        return false;
    // length is at least 36 here, so length - 4 cannot wrap. A start may equal the block's end;
    // reading a record there then fails.
    for (uint32_t& o : offsets) {
        if (o > length - 4)
            return false;
        o += 4;
    }
    // Set only once all checks pass, so a failed open leaves the context as it was. The data is
    // referenced, not copied, and must outlive the build.
    block = data;
    size = length;
    groupList = offsets[0];
    parts = offsets[1];
    meshes = offsets[2];
    textures = offsets[4];
    transforms = offsets[5];
    return true;
}

bool RMeshBuildUtil::buildMeshNodes(BuildContext& context, RNode* root, uint16_t part, bool textureOption)
{
    PartRecord p;
    if (!readPart(context, part, p))
        return false;
    if (p.kind != 1)
        return true;

    // A failed make leaves the entry in the table with a null object, so the next part naming the
    // same mesh tries again.
    Entry<RMesh>* meshEntry = findOrAddEntry(context.meshTable, p.mesh);
    if (!meshEntry->object)
        meshEntry->object = makeMesh(context, p.mesh);
    if (!meshEntry->object)
        return false;

    rs_ptr<RTexture> texture;
    // textureOption matters only to the part that first makes a texture; later parts share the
    // result whatever they pass.
    if (p.texture != kNoTexture) {
        Entry<RTexture>* textureEntry = findOrAddEntry(context.textureTable, p.texture);
        if (!textureEntry->object)
            textureEntry->object = makeTexture(context, p.texture, textureOption);
        if (!textureEntry->object)
            return false;
        texture = textureEntry->object;
    }
    RVector3 transform[3];
    if (!readTransform(context, p.transform, transform))
        return false;

    rs_ptr<RMeshNode> node = new RMeshNode();
    node->setMesh(meshEntry->object, false);
    // The mesh draw needs a material; the block names none.
    if (const RGraphicContext* graphics = RGraphicContext::instance())
        node->setMaterial(graphics->getDefaultMaterial());
    node->setTexture(texture);
    // Bit 0 is visibility and bits 1 to 3 pick the blend mode: flags of 7 give a visible node with
    // index 3, which is mode 4.
    node->setVisible(p.flags & 1);
    node->setBlendMode(kBlendModes[(p.flags >> 1) & 7], 255);
    node->setRenderPriority(p.priority);
    node->setPosition(transform[0]);
    node->setRotation(transform[1]);
    node->setScale(transform[2]);
    root->addChild(node.get());
    return true;
}

void RMeshBuildUtil::buildGroups(BuildContext& context, RNode* root, bool textureOption)
{
    const RByteReader whole(context.block, context.size);
    uint16_t groupCount = 0;
    // The count is in the four bytes that open() stepped over, so groupList - 4 cannot go below
    // zero.
    if (!whole.peekLE(context.groupList - 4, groupCount))
        return;
    for (uint16_t g = 0; g < groupCount; ++g) {
        RByteReader entry = whole.sub(context.groupList + size_t(g) * kGroupEntrySize, kGroupEntrySize);
        uint16_t length = 0;
        uint32_t listOffset = 0;
        entry.skip(2);
        entry.u16(length);
        entry.u32(listOffset);
        // Entries lie one after another, so once one does not fit, no later one can.
        if (!entry.ok())
            return;
        // listOffset counts from the start of the block, without the four-byte step applied to the
        // section offsets.
        RByteReader list = whole.sub(listOffset, size_t(length) * 2);
        if (!list.ok())
            continue;
        for (uint16_t i = 0; i < length; ++i) {
            uint16_t part = 0;
            list.u16(part);
            if (!buildMeshNodes(context, root, part, textureOption))
                break;
        }
    }
}
