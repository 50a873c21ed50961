/*
 * Replays a model's batch draw-state entries into a draw state and makes a node's own vertex
 * buffers for skinning. collectPalette resets the selection and feeds the entries to
 * applyDrawStateEntry one by one, so a later entry overrides an earlier one. The model itself is
 * only read.
 */
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RDaxDrawState.h"
#include "engine/scene/RDaxMdlFile.h"

namespace {

constexpr uint32_t kSkinnedFormat = 6;
constexpr uint32_t kPlainFormat = 2;

} // namespace

bool RDaxMdlFile::hasSkinnedPart() const
{
    // Above 15 means that one of bits 4-7 is set: 0x1010 counts, 0x100F does not.
    for (const Part& part : m_parts)
        if ((part.record.flags & 0xFFu) > 15)
            return true;
    return false;
}

std::vector<rs_ptr<RVertexBuffer>> RDaxMdlFile::makeSkinnedBuffers() const
{
    const uint32_t format = hasSkinnedPart() ? kSkinnedFormat : kPlainFormat;
    std::vector<rs_ptr<RVertexBuffer>> copies(m_vertexBuffers.size());
    for (const RDaxObject& object : m_objects) {
        for (size_t k = 0; k < object.subMeshes.size(); ++k) {
            const rs_ptr<RVertexBuffer>& source = m_vertexBuffers[object.firstVertexBuffer + k];
            rs_ptr<RVertexBuffer> copy =
                new RVertexBuffer(object.subMeshes[k].vertexCount, format, RVertexArray::kHeapDevice);
            // A copy that fails leaves its slot null, so an index into copies still matches
            // m_vertexBuffers.
            if (source && copy->array().data && copy->array().copyFrom(&source->array())) {
                copy->markDirty();
                copies[object.firstVertexBuffer + k] = copy;
            }
        }
    }
    return copies;
}

void RDaxMdlFile::applyDrawStateEntry(RDaxDrawState& state, const RDaxDrawEntry& entry) const
{
    if (entry.kind == 0) {
        state.render.setOption(entry.key, static_cast<int32_t>(entry.value));
        return;
    }
    if (entry.kind != 1)
        return;
    if (entry.key == 0) {
        if (entry.value >= m_parts.size())
            return;
        const RDaxPartRecord& record = m_parts[entry.value].record;
        state.selectedPart = static_cast<int32_t>(entry.value);
        state.render.setCurrentPart(record.bytes);
        // For alphaBlend 0x1A the low bits are 2, so alpha testing is on, and 0x1A >> 3 gives
        // blend mode 3; a mode above 4 keeps the one set before.
        state.alphaTest = (record.alphaBlend & 7u) != 0;
        state.alphaReference = record.alphaReference;
        if ((record.alphaBlend >> 3) <= 4)
            state.blendMode = record.alphaBlend >> 3;
        state.partSelected = true;
    } else if (entry.key <= RDaxDrawState::kPaletteSlots) {
        // Key 1 fills slot 0; a value of 0xFFFF becomes -1.
        state.render.setPaletteSlot(entry.key - 1, static_cast<int16_t>(entry.value & 0xFFFFu));
        state.paletteSet = true;
    }
}

void RDaxMdlFile::collectPalette(RDaxDrawState& state) const
{
    state.resetSelection();
    for (const RDaxObject& object : m_objects)
        for (const RDaxBatch& batch : object.batches)
            for (const RDaxDrawEntry& entry : batch.entries)
                applyDrawStateEntry(state, entry);
}
