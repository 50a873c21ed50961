/*
 * Reads a bone-model file from a memory block and checks it before anything is built from it. open
 * clears the old model, lets readStructure fill the parts, texture names, objects, batches and
 * sub-meshes, then loads textures, assigns them to the parts and makes the buffers. A structural
 * error ends in an empty model, while a single bad batch is only marked invalid by checkBatches
 * and left undrawn. Later steps index tables and buffers on the strength of these checks, so a new
 * field used as an offset or count needs its own check here. The model keeps a reference to the
 * block, because m_data and the part records point into it.
 */
#include "engine/scene/RDaxMdlFile.h"

#include <algorithm>
#include <cstring>

#include "engine/core/RByteReader.h"
#include "engine/scene/RDaxAttribute.h"
#include "engine/render/RTextureServer.h"

namespace {

// One loader serves all model files; it is null until set, and a later call replaces it.
RDaxTextureLoader g_textureLoader = nullptr;

constexpr char kMagic[6] = {'S', 'M', 'D', 'C', 'T', 'R'};
constexpr uint16_t kTemporaryServerSize = 16;

// Two yes-or-no choices give four layouts: plain 2, rim light 4, skinned 5, both 6. Any bit of
// kSkinnedMask counts as skinned. Layout 6 is the one for which makeBuffers requires normals and
// drawObject allows lighting.
uint16_t layoutOf(uint16_t flags, bool forceRim)
{
    const bool rim = (flags & RDaxPartRecord::kRimLight) || forceRim;
    if ((flags & RDaxPartRecord::kSkinnedMask) == 0)
        return rim ? 4 : 2;
    return rim ? 6 : 5;
}

} // namespace

void RDaxMdlFile::setTextureLoader(RDaxTextureLoader loader)
{
    g_textureLoader = loader;
}

RDaxTextureLoader RDaxMdlFile::textureLoader()
{
    return g_textureLoader;
}

// Also the way out of a failed open, so every member that readStructure may have half filled has
// to be reset here.
void RDaxMdlFile::clear()
{
    m_textures.clear();
    m_textureNames.clear();
    m_parts.clear();
    m_objects.clear();
    m_vertexBuffers.clear();
    m_indexBuffer = nullptr;
    m_block = nullptr;
    m_data = nullptr;
    m_vertexBufferCount = 0;
    m_indexCount = 0;
    m_hasBoneIndices = false;
    m_bounds = RAabb::empty();
}

// Returns false for an empty block or a structural error, with the model cleared in both cases.
// Once the structure is accepted the result is true, whatever becomes of the textures or buffers.
bool RDaxMdlFile::open(const rs_ptr<RMemBlock>& block, RTextureServer* server, void* loaderArgument, bool forceRim)
{
    clear();
    if (!block || !block->data() || block->size() <= 0)
        return false;
    m_block = block;
    m_data = block->data();
    if (!readStructure(forceRim)) {
        clear();
        return false;
    }
    // Declared outside the branch so that the server it owns lives until open returns, past the
    // calls that use the plain pointer.
    rs_ptr<RTextureServer> temporary;
    if (!server) {
        temporary = new RTextureServer(kTemporaryServerSize);
        server = temporary.get();
    }
    loadTextures(*server, loaderArgument);
    for (Part& part : m_parts)
        chooseTextures(part);
    makeBuffers();
    return true;
}

// Null for a sub-mesh number the object lacks, and also while no buffers have been made, so
// callers have to test the result.
RVertexBuffer* RDaxMdlFile::subMeshBuffer(const RDaxObject& object, uint32_t subMesh) const
{
    const size_t i = size_t(object.firstVertexBuffer) + subMesh;
    if (subMesh >= object.subMeshes.size() || i >= m_vertexBuffers.size())
        return nullptr;
    return m_vertexBuffers[i].get();
}

// Every table, record and name is checked against the block here, before
// any buffer is made.
bool RDaxMdlFile::readStructure(bool forceRim)
{
    RByteReader file(m_data, static_cast<size_t>(m_block->size()));
    uint8_t magic[6] = {};
    // zero starts at 1 so that only a value really read from the file can pass the test below.
    uint16_t zero = 1, objectTable = 0, objectCount = 0, partCount = 0, textureCount = 0;
    uint32_t partTable = 0, nameTable = 0;
    file.bytes(magic, sizeof magic);
    file.u16(zero);
    file.u16(objectTable);
    file.skip(2);
    file.u16(objectCount);
    file.skip(2);
    file.u16(partCount);
    file.u16(textureCount);
    file.u32(partTable);
    file.u32(nameTable);
    // The header reads are checked together here, before any count or offset from them is used.
    if (!file.ok() || std::memcmp(magic, kMagic, sizeof magic) != 0 || zero != 0)
        return false;

    // An empty table is not looked up, so its offset may hold anything. The object table below is
    // treated the same way.
    RByteReader parts = partCount ? file.sub(partTable, size_t(partCount) * kPartSize) : RByteReader();
    if (!parts.ok() || !readParts(parts, partTable, forceRim))
        return false;
    if (!readTextureNames(file, nameTable, textureCount))
        return false;

    RByteReader objects = objectCount ? file.sub(objectTable, size_t(objectCount) * kObjectSize) : RByteReader();
    if (!objects.ok())
        return false;
    m_objects.resize(objectCount);
    uint32_t vertexBuffers = 0;
    uint32_t indices = 0;
    for (RDaxObject& object : m_objects)
        if (!readObject(objects, object, vertexBuffers, indices))
            return false;
    // Needs the finished total, hence a second loop. It guarantees that each object's indices fit
    // the shared index buffer when makeBuffers writes them.
    for (const RDaxObject& object : m_objects)
        if (uint64_t(object.firstIndex) + object.indexCount > indices)
            return false;
    m_vertexBufferCount = vertexBuffers;
    m_indexCount = indices;
    // Comes last because a batch is checked against the parts and the sub-meshes, and both must
    // have been read.
    for (RDaxObject& object : m_objects)
        checkBatches(object);
    return true;
}

// Reads one object record and the batches and sub-meshes it points to. vertexBuffers and indices
// are running totals over the objects so far, and they grow only when the whole object is
// accepted.
bool RDaxMdlFile::readObject(RByteReader& objects, RDaxObject& object, uint32_t& vertexBuffers, uint32_t& indices)
{
    uint32_t firstBatches = 0, batchOffset = 0, secondBatches = 0, subMeshCount = 0, subMeshOffset = 0;
    objects.u32(firstBatches);
    objects.u32(batchOffset);
    objects.u32(secondBatches);
    objects.skip(4);
    objects.u32(subMeshCount);
    objects.u32(subMeshOffset);
    objects.u32(object.indexCount);
    objects.u32(object.indexOffset);
    objects.u32(object.firstVertexBuffer);
    objects.u32(object.firstIndex);
    objects.u16(object.variantGroup);
    objects.u16(object.variantNumber);
    // Whole triangles are required because makeBuffers copies the indices three at a time.
    if (!objects.ok() || object.indexCount % 3 != 0)
        return false;
    // The object's buffers follow those of the objects before it.
    if (object.firstVertexBuffer != vertexBuffers)
        return false;
    const RByteReader file(m_data, static_cast<size_t>(m_block->size()));
    if (object.indexCount && !file.sub(object.indexOffset, size_t(object.indexCount) * 2).ok())
        return false;
    // The two batch counts describe one unbroken run, read as a single list.
    const uint64_t batchCount = uint64_t(firstBatches) + secondBatches;
    // No more records can exist than fit in the file, so a wild count is refused before it sizes a
    // vector.
    if (batchCount > file.size() / kBatchHeaderSize || subMeshCount > file.size() / kSubMeshSize)
        return false;
    if (!readBatches(file, batchOffset, static_cast<uint32_t>(batchCount), object) ||
        !readSubMeshes(file, subMeshOffset, subMeshCount, object))
        return false;
    // Added in 64 bits, since a 32-bit sum could wrap and pass the test.
    if (uint64_t(vertexBuffers) + subMeshCount > UINT32_MAX || uint64_t(indices) + object.indexCount > UINT32_MAX)
        return false;
    vertexBuffers += subMeshCount;
    indices += object.indexCount;
    return true;
}

bool RDaxMdlFile::readBatches(const RByteReader& file, uint32_t offset, uint32_t count, RDaxObject& object)
{
    if (count == 0)
        return true;
    // The batches differ in size, so the reader gets everything up to the end of the file. The
    // minimum keeps the subtraction from wrapping when the offset lies past the end.
    RByteReader batches = file.sub(offset, file.size() - std::min<size_t>(offset, file.size()));
    if (!batches.ok())
        return false;
    object.batches.resize(count);
    for (RDaxBatch& batch : object.batches) {
        const size_t start = batches.offset();
        uint16_t size = 0;
        uint8_t entryCount = 0;
        batches.u16(size);
        batches.u8(batch.primitive);
        batches.u8(entryCount);
        batches.u16(batch.vertexBuffer);
        batches.u16(batch.indexCount);
        batches.u32(batch.firstIndex);
        // The stated size must cover the header and all entries; otherwise the seek below could
        // land inside this batch or, with size 0, on its start again.
        if (!batches.ok() || size < kBatchHeaderSize + size_t(entryCount) * kDrawEntrySize)
            return false;
        batch.entries.resize(entryCount);
        for (RDaxDrawEntry& entry : batch.entries) {
            batches.u8(entry.kind);
            batches.skip(1);
            batches.u16(entry.key);
            batches.u32(entry.value);
        }
        // Goes by the stated size, not by the bytes read, so extra bytes after the entries are
        // passed over.
        if (!batches.seek(start + size))
            return false;
    }
    return batches.ok();
}

namespace {

// Bytes the descriptors read from one vertex.
size_t vertexBytes(const uint8_t* descriptors, uint16_t count)
{
    RByteReader reader(descriptors, size_t(count) * 4);
    size_t cursor = 0;
    for (uint16_t d = 0; d < count; ++d) {
        uint16_t code = 0, encoding = 0;
        reader.u16(code);
        reader.u16(encoding);
        // Three floats (encoding 11) end at 12, and four unsigned bytes (encoding 13) after them
        // end at 16. The result has to equal the final cursor in decodeSubMesh, or the range check
        // would not cover what is read there.
        cursor = RDaxAttribute::align(cursor, encoding) +
                 size_t(RDaxAttribute::consumedComponents(code, encoding)) * RDaxAttribute::componentBytes(encoding);
    }
    return cursor;
}

} // namespace

bool RDaxMdlFile::readSubMeshes(const RByteReader& file, uint32_t offset, uint32_t count, RDaxObject& object)
{
    if (count == 0)
        return true;
    RByteReader records = file.sub(offset, size_t(count) * kSubMeshSize);
    if (!records.ok())
        return false;
    object.subMeshes.resize(count);
    for (RDaxSubMesh& subMesh : object.subMeshes) {
        records.u32(subMesh.descriptorOffset);
        records.u16(subMesh.vertexCount);
        records.u16(subMesh.stride);
        records.u16(subMesh.descriptorCount);
        records.u16(subMesh.part);
        if (!records.ok())
            return false;
        const size_t descriptorBytes = size_t(subMesh.descriptorCount) * 4;
        if (!file.sub(subMesh.descriptorOffset, descriptorBytes).ok())
            return false;
        // With no vertices, vertexCount - 1 would be -1 and become a huge size_t below.
        if (subMesh.vertexCount == 0)
            continue;
        // The last vertex needs only the bytes its descriptors read, not a full stride: 10
        // vertices at stride 32 with 28 bytes read need 9 * 32 + 28 = 316.
        const size_t extent = size_t(subMesh.vertexCount - 1) * subMesh.stride +
                              vertexBytes(m_data + subMesh.descriptorOffset, subMesh.descriptorCount);
        if (!file.sub(size_t(subMesh.descriptorOffset) + descriptorBytes, extent).ok())
            return false;
    }
    return true;
}

bool RDaxMdlFile::readParts(const RByteReader& parts, uint32_t offset, bool forceRim)
{
    RByteReader records = parts;
    m_parts.resize(records.size() / kPartSize);
    for (size_t i = 0; i < m_parts.size(); ++i) {
        Part& part = m_parts[i];
        part.number = static_cast<uint16_t>(i);
        // Points into the block rather than copying, so it is good only while m_block holds that
        // block.
        part.record.bytes = m_data + offset + i * kPartSize;
        records.skip(2);
        records.u16(part.record.flags);
        records.skip(4);
        records.u8(part.record.alphaBlend);
        records.u8(part.record.alphaReference);
        records.skip(6);
        for (RDaxTextureSlot& slot : part.record.slots) {
            records.u16(slot.flags);
            records.u16(slot.texture);
            records.skip(2);
        }
        part.layout = layoutOf(part.record.flags, forceRim);
    }
    return records.ok();
}

bool RDaxMdlFile::readTextureNames(const RByteReader& file, uint32_t offset, uint16_t count)
{
    if (count == 0)
        return true;
    RByteReader offsets = file.sub(offset, size_t(count) * 4);
    if (!offsets.ok())
        return false;
    // Name offsets count from the end of the offset table: with the table at 1000 and 3 names the
    // base is 1012, and a name offset of 5 leads to 1017.
    const size_t base = size_t(offset) + size_t(count) * 4;
    m_textureNames.resize(count);
    for (std::string& name : m_textureNames) {
        uint32_t nameOffset = 0;
        offsets.u32(nameOffset);
        const size_t start = base + nameOffset;
        if (!offsets.ok() || start >= file.size())
            return false;
        // The terminator has to be found inside the file before a string is made, as a name
        // running to the end would otherwise be read beyond the block.
        const void* end = std::memchr(m_data + start, 0, file.size() - start);
        if (!end)
            return false;
        name.assign(reinterpret_cast<const char*>(m_data + start), static_cast<const uint8_t*>(end) - (m_data + start));
    }
    return true;
}

// A batch is drawn only when its sub-mesh, part, index range and every index
// value lie inside the model.
void RDaxMdlFile::checkBatches(RDaxObject& object) const
{
    const RByteReader file(m_data, static_cast<size_t>(m_block->size()));
    for (RDaxBatch& batch : object.batches) {
        batch.valid = false;
        if (batch.vertexBuffer >= object.subMeshes.size())
            continue;
        const RDaxSubMesh& subMesh = object.subMeshes[batch.vertexBuffer];
        // firstIndex counts from the start of the object's own indices, so the limit is the
        // object's count, not the model's total.
        if (subMesh.part >= m_parts.size() || uint64_t(batch.firstIndex) + batch.indexCount > object.indexCount)
            continue;
        RByteReader indices = file.sub(object.indexOffset + size_t(batch.firstIndex) * 2, size_t(batch.indexCount) * 2);
        bool inside = indices.ok();
        for (uint16_t i = 0; inside && i < batch.indexCount; ++i) {
            uint16_t index = 0;
            // A failed read or an index at or past the vertex count ends the loop and leaves the
            // batch invalid. With 100 vertices, 99 is the last index accepted.
            inside = indices.u16(index) && index < subMesh.vertexCount;
        }
        batch.valid = inside;
    }
}
