// Bone-model sets on arbitrary bytes: a uint32 model size and a uint16
// skeleton size, then the ".bmdl", ".skl" and ".mot" blocks. Opens the
// model (buffers on this, the main thread), keeps the skeleton and motion,
// builds a bone-model node over them and plays 60 steps with the pose and
// attachment updates, then once backwards, and skins every batch.
#include <cstddef>
#include <cstdint>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RGraphicContext.h"
#include "engine/scene/RBoneMdlNode.h"
#include "tests/fuzz/FuzzBlock.h"
#include "tests/fuzz/FuzzGlContext.h"

namespace {

rs_ptr<RTexture> emptyTexture(const std::string&, void*)
{
    return new RTexture();
}

// The draw's processor skinning of every batch, without the GL draw.
void skinAll(RBoneMdlNode& node)
{
    const RDaxMdlFile* model = node.source().model.get();
    if (!model)
        return;
    for (const RDaxObject& object : model->objects()) {
        for (const RDaxBatch& batch : object.batches) {
            for (const RDaxDrawEntry& entry : batch.entries)
                model->applyDrawStateEntry(node.drawState, entry);
            const size_t i = size_t(object.firstVertexBuffer) + batch.vertexBuffer;
            RVertexBuffer* source = model->subMeshBuffer(object, batch.vertexBuffer);
            if (batch.valid && source && i < node.skinnedBuffers().size() && node.skinnedBuffers()[i])
                model->skinBatch(*node.skinnedBuffers()[i], *source, node.drawState, object.subMeshes[batch.vertexBuffer]);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    size_t modelSize = data[0] | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
    size_t skeletonSize = data[4] | size_t(data[5]) << 8;
    const size_t rest = size - 6;
    modelSize = std::min(modelSize, rest);
    skeletonSize = std::min(skeletonSize, rest - modelSize);
    const uint8_t* p = data + 6;
    // Render options of the draw-state entries write the context's state.
    static RGraphicContext context;
    RDaxMdlFile::setTextureLoader(emptyTexture);
    {
        RDaxModelSource source;
        source.model = new RDaxMdlFile();
        source.anime = new RDaxAnimeFile();
        source.model->open(qx::fuzz::blockOf(p, modelSize, 1), nullptr, nullptr, false);
        const rs_ptr<RMemBlock> motion = qx::fuzz::blockOf(p + modelSize + skeletonSize, rest - modelSize - skeletonSize, 1);
        source.anime->setData(qx::fuzz::blockOf(p + modelSize, skeletonSize, 1), &motion, 1);
        rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
        node->build(source, false);
        node->setMotion(0, true);
        node->updateInGeometry = 1;
        for (int32_t step = 0; step < 60; ++step) {
            node->updateAnimation();
            node->updateGeometry(0.0f);
        }
        node->speed = -1.0f;
        node->updateAnimation();
        node->updateGeometry(0.0f);
        node->computeBounds();
        skinAll(*node);
    }
    RKeepAliveList::releaseIdleAll();
    return 0;
}
