/*
 * Answers a drawing shader's uniform queries from bone-model state and passes on to the fallback
 * what it cannot answer itself. setup comes first: it stores the skeleton and fallback, which are
 * not owned, and may allocate two palette buffers. Bones are then assigned to slots, and
 * findUniformData turns a slot's id into a skin matrix. Stencil options stay in the object, while
 * the depth-write option goes straight into the shared render state.
 */
#include "engine/render/CDaxGrRenderState.h"

#include "engine/render/RBoneAnimeState.h"
#include "engine/render/RDaxBoneUtil.h"
#include "engine/render/RGraphicContext.h"

#include <cstring>

namespace {

constexpr int32_t kMatrixBytes = 48;

} // namespace

CDaxGrRenderState::CDaxGrRenderState()
{
    // Slots start at -1 because 0 is a valid bone.
    m_paletteSlots.fill(-1);
}

CDaxGrRenderState::~CDaxGrRenderState()
{
    releasePalette();
}

void CDaxGrRenderState::clearPalette()
{
    m_palette[0] = nullptr;
    m_palette[1] = nullptr;
    // These point into the buffers just dropped, so they must go with them.
    m_paletteData.fill(nullptr);
    m_currentPalette = nullptr;
}

void CDaxGrRenderState::releasePalette()
{
    clearPalette();
    m_partAttributes = nullptr;
    m_skeleton = nullptr;
    m_fallback = nullptr;
}

void CDaxGrRenderState::setup(RShaderUniformServer* fallback, const RBoneAnimeState* skeleton, bool makePalette)
{
    m_stencilMode = 0;
    m_stencilOn = false;
    m_stencilReference = kStencilReference;
    m_paletteSlots.fill(-1);
    m_fallback = fallback;
    m_skeleton = skeleton;
    m_partAttributes = nullptr;
    clearPalette();
    m_boneCount = 0;
    if (skeleton) {
        m_boneCount = static_cast<uint8_t>(skeleton->boneCount & 0xFF);
        if (makePalette && m_boneCount) {
            // Three bones take 3 * 48 = 144 bytes in each buffer.
            const int32_t bytes = m_boneCount * kMatrixBytes;
            for (size_t i = 0; i < 2; ++i) {
                m_palette[i] = new RUniformBuffer(bytes);
                m_paletteData[i] = m_palette[i]->data();
                if (m_paletteData[i])
                    std::memset(m_paletteData[i], 0, static_cast<size_t>(bytes));
            }
            // Both buffers or neither: if one has no data the pair is dropped and the current
            // palette stays null.
            if (!m_paletteData[0] || !m_paletteData[1])
                clearPalette();
        }
    }
    m_currentPalette = m_paletteData[0];
}

void CDaxGrRenderState::setOption(int32_t type, int32_t value)
{
    switch (type) {
    case 3: {
        RRenderState& state = RGraphicContext::instance()->renderState();
        const uint8_t off = value != 0 ? 1 : 0;
        if (state.depthWriteOff != off) {
            state.depthWriteOff = off;
            // With the depth test off GL writes no depth either, so nothing needs sending.
            if (state.depthTest)
                state.dirty |= RRenderState::kDepth;
        }
        break;
    }
    case 4:
        // The low 16 bits switch, bits 16-23 hold the reference: 0x00400001 means on with 0x40.
        // Switching off keeps the old reference.
        if (value & 0xFFFF) {
            m_stencilOn = true;
            m_stencilReference = static_cast<uint8_t>((static_cast<uint32_t>(value) >> 16) & 0xFF);
        } else {
            m_stencilOn = false;
        }
        break;
    case 5:
        if (value >= 0 && value <= 4)
            m_stencilMode = value;
        break;
    default:
        break;
    }
}

const float* CDaxGrRenderState::findUniformData(int32_t id) const
{
    if (id >= kFirstPaletteId && id <= kLastPaletteId && m_skeleton) {
        // Id 25 reads slot 3; a slot still at -1 goes to the fallback.
        const int16_t bone = m_paletteSlots[static_cast<size_t>(id - kFirstPaletteId)];
        if (bone >= 0)
            return RDaxBoneUtil::getSkinMatrix(*m_skeleton, bone);
    }
    return m_fallback ? m_fallback->findUniformData(id) : nullptr;
}

int32_t CDaxGrRenderState::getUniformInt(int32_t id) const
{
    if (id == kBoneCountId) {
        if (!m_partAttributes)
            return 0;
        // Little-endian word: bytes 0x30, 0x00 give 3 bones.
        const uint16_t flags = static_cast<uint16_t>(m_partAttributes[2] | (m_partAttributes[3] << 8));
        return (flags >> 4) & 0xF;
    }
    return m_fallback ? m_fallback->getUniformInt(id) : 0;
}

bool CDaxGrRenderState::hasUniformFlag(int32_t id) const
{
    return m_fallback ? m_fallback->hasUniformFlag(id) : false;
}
