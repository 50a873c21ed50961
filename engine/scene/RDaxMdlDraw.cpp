/*
 * Draws the batches of one object for one render pass. drawObject applies every batch's draw-state
 * entries in order, asks classifyBatch which pass the batch belongs to, and skips it unless that
 * is the current one. For a batch that stays, it picks the buffer and texture, sets up the shader
 * through drawMesh, sends the bone matrices with uploadPalette, and submits the draw inside a
 * StencilScope. RDaxDrawState links these steps: selections made by one batch's entries remain in
 * force for the batches after it.
 */
#include "engine/render/RGraphicContext.h"
#include "engine/render/RRender.h"
#include "engine/render/RRenderDraw.h"
#include "engine/render/RRenderState.h"
#include "engine/render/RShader.h"
#include "engine/render/RUniformTable.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RDaxDrawFrame.h"
#include "engine/scene/RDaxDrawState.h"
#include "engine/scene/RDaxMdlFile.h"
#include "engine/scene/RNode.h"

namespace {

constexpr int32_t kHighlightClass = 128;
constexpr int32_t kTranslucentClass = 17;
constexpr uint32_t kFlagDepthAlways = 0x80;
const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// The part's stencil options for one draw; the cached state gets its own
// stencil back afterwards, so that later draws do not inherit them.
class StencilScope {
public:
    // Without a graphic context nothing is saved, and the destructor then restores nothing.
    explicit StencilScope(const CDaxGrRenderState& options)
        : m_context(RGraphicContext::instance())
    {
        if (!m_context)
            return;
        RRenderState& cached = m_context->renderState();
        m_mode = cached.stencilMode;
        m_test = cached.stencilTest;
        set(static_cast<uint8_t>(options.stencilMode()), options.stencilOn() ? 1 : 0);
    }
    ~StencilScope()
    {
        if (m_context)
            set(m_mode, m_test);
    }
    // A copy would restore the saved stencil a second time, possibly in the middle of another
    // draw.
    StencilScope(const StencilScope&) = delete;
    StencilScope& operator=(const StencilScope&) = delete;

private:
    // Starts from a copy of the current state, so that the merge asks for a change in the two
    // stencil fields alone.
    void set(uint8_t mode, uint8_t test)
    {
        RRenderState request = m_context->renderState();
        request.stencilMode = mode;
        request.stencilTest = test;
        m_context->renderState().merge(request);
    }

    RGraphicContext* m_context;
    uint8_t m_mode = 0;
    uint8_t m_test = 0;
};

} // namespace

// Returns the pass a batch is drawn in and the blend word for that draw. The order of the tests is
// the priority: the highlight pass takes everything, then the node's blend, then a fading colour,
// and last the part's own mode. That last line sends mode 0 to pass 0, mode 8 to pass 8 and modes
// 1 to 4 to pass 1.
RDaxMdlFile::BatchClass RDaxMdlFile::classifyBatch(int32_t passClass, int32_t partMode, int32_t nodeBlend,
                                                   float blendAlpha)
{
    if (passClass == kHighlightClass)
        return {kHighlightClass, 2};
    // Only the low three bits of nodeBlend make a batch translucent; bit 3 of the part mode is
    // carried along to keep the alpha test. nodeBlend 1 with part mode 8 gives 1 | 8 | 16 = 25.
    if (nodeBlend & 7)
        return {kTranslucentClass, nodeBlend | (partMode & 8) | 0x10};
    // An alpha below 1 moves only parts without a blend mode of their own; mode 0 gives the word
    // 17 and mode 8 gives 25. A part with mode 3 stays in pass 1 with the word 3.
    if (blendAlpha < 1.0f && (partMode == 0 || partMode == 8))
        return {kTranslucentClass, (partMode & 8) | 0x11};
    return {partMode == 0 ? 0 : partMode == 8 ? 8 : 1, partMode};
}

bool RDaxMdlFile::texturesReady() const
{
    // A named texture not supplied yet keeps the model waiting; a missing
    // highlight only leaves its parts out of the highlight pass.
    for (size_t t = 0; t < m_textures.size(); ++t) {
        const TexturePair& pair = m_textures[t];
        if (pair.texture ? !pair.texture->pixels() : !m_textureNames[t].empty())
            return false;
        if (pair.highlight && !pair.highlight->pixels())
            return false;
    }
    return true;
}

void RDaxMdlFile::drawObject(const RDaxDrawFrame& frame, const RDaxObject& object, int32_t passClass) const
{
    if (!texturesReady() || !m_indexBuffer || !frame.state)
        return;
    RDaxDrawState& state = *frame.state;
    RVector4 colour = frame.blendColour;
    int32_t colourMode = frame.blendColourMode;
    // With colour mode 0 a fade keeps just its alpha: (0.2, 0.4, 0.6, 0.5) is drawn as (1, 1, 1,
    // 0.5) in mode 4.
    if (colour.w < 1.0f && colourMode == 0) {
        colour = RVector4(1.0f, 1.0f, 1.0f, colour.w);
        colourMode = 4;
    }
    for (const RDaxBatch& batch : object.batches) {
        // The entries have to run before any of the skips below. Leaving them out for an invalid
        // batch, or for one of another pass, would give later batches the wrong selection.
        for (const RDaxDrawEntry& entry : batch.entries)
            applyDrawStateEntry(state, entry);
        // The two lookups below have no range check of their own; valid vouches for both the
        // sub-mesh and the part number.
        if (!batch.valid)
            continue;
        const RDaxSubMesh& subMesh = object.subMeshes[batch.vertexBuffer];
        const Part& part = m_parts[subMesh.part];
        const bool highlight = passClass == kHighlightClass;
        if (highlight && !(part.record.flags & RDaxPartRecord::kHighlight))
            continue;
        const BatchClass batchClass = classifyBatch(passClass, state.partMode(), frame.nodeBlend, frame.blendColour.w);
        if (batchClass.passClass != passClass || (part.record.flags & RDaxPartRecord::kHidden))
            continue;
        RVertexBuffer* vertices = subMeshBuffer(object, batch.vertexBuffer);
        if (!vertices)
            continue;
        // The node's copies are numbered like m_vertexBuffers. A missing or null copy leaves the
        // shared buffer in use.
        if (frame.skinnedBuffers && !frame.skinnedBuffers->empty()) {
            const size_t i = size_t(object.firstVertexBuffer) + batch.vertexBuffer;
            if (i < frame.skinnedBuffers->size() && (*frame.skinnedBuffers)[i]) {
                skinBatch(*(*frame.skinnedBuffers)[i], *vertices, state, subMesh);
                vertices = (*frame.skinnedBuffers)[i].get();
            }
        }
        rs_ptr<RTexture> texture = highlight ? part.highlight : part.texture;
        // An ordinary part without a texture is drawn with the white one, while a part without a
        // highlight texture is skipped.
        if (!texture && !highlight)
            if (RGraphicContext* context = RGraphicContext::instance())
                texture = context->getWhiteTexture();
        if (!texture || !texture->pixels())
            continue;
        rs_ptr<RShader> shader = RShader::get(part.layout);
        if (!shader)
            continue;
        RRender::DrawMeshArgs args;
        args.material = frame.material;
        args.rimColor = frame.baseColour;
        args.blendMode = batchClass.blendWord;
        args.projection = frame.projection;
        args.modelView = frame.modelView;
        args.world = frame.world;
        args.textures = {texture, nullptr, nullptr};
        args.color = colour;
        args.colorMode = colourMode;
        args.vertexColor = vertices->array().has(RVertexFormat::kSemanticColor);
        args.depthAlways = frame.nodeFlags & kFlagDepthAlways;
        args.depthFog = true;
        args.planeFog = true;
        args.lighting = frame.rimLight && part.layout == 6;
        RRender::drawMesh(*shader, frame.parameter, args);
        uploadPalette(*shader, state);
        // Needs a name: an unnamed temporary would restore the stencil before submitDraw runs.
        const StencilScope stencil(state.render);
        RRender::submitDraw(&state.render, batch.primitive == 1 ? RRender::kTriangleStrip : RRender::kTriangles,
                            *shader, *m_indexBuffer, *vertices, batch.firstIndex + object.firstIndex,
                            batch.indexCount, RRender::kPolygonFill, RRender::kShadeSmooth);
    }
}

void RDaxMdlFile::uploadPalette(const RShader& shader, RDaxDrawState& state) const
{
    if (!shader.program())
        return;
    const int32_t count = state.render.getUniformInt(CDaxGrRenderState::kBoneCountId);
    if (state.partSelected && shader.uniformLocation(RUNIFORM_boneCnt) >= 0) {
        // The shader receives one less than the stored count, but not less than 0: a count of 4 is
        // sent as 3.
        const int32_t bones = std::max(count - 1, 0);
        shader.setUniformInt(RUNIFORM_boneCnt, &bones);
    }
    if (!m_hasBoneIndices && state.paletteSet) {
        // Only the low byte of the count is used, limited to the nine slots: 12 gives 9, and 257
        // gives 1.
        const int32_t n = std::min(count & 0xFF, RDaxDrawState::kPaletteSlots);
        for (int32_t i = 0; i < n; ++i) {
            // A negative slot is an unset one, as resetSelection leaves it. Its uniform is not
            // written; a set slot without matrix data gets the identity.
            if (state.render.paletteSlot(i) < 0)
                continue;
            const float* m = state.render.findUniformData(CDaxGrRenderState::kFirstPaletteId + i);
            shader.setUniformVector(RUNIFORM_boneMtxSlot0 + i, m ? m : kIdentity, 3, 4);
        }
    }
    // Lowered only after an upload, so what a skipped batch selected is still sent with the next
    // batch drawn.
    state.paletteSet = false;
    state.partSelected = false;
}
