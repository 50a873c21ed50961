/*
 * Computes the matrices a skinning shader uses and hands them over. update derives one per bone
 * from the bone nodes' world matrices; updateUniformBuffer copies them into one of two buffers,
 * and bindUniforms sets them as shader uniforms. Both pass on what skinMatrices holds at that
 * moment, so update has to come first in a frame.
 */
#include "engine/scene/RBone.h"

#include "engine/render/RShader.h"
#include "engine/render/RUniformTable.h"
#include "engine/scene/RNode.h"

#include <cstring>

namespace {

// Three rows of four 4-byte floats; the fourth row is not copied.
constexpr int32_t kMatrixBytes = 48;

} // namespace

RBone::RBoneData::RBoneData(int32_t boneCount)
    : bindMatrices(static_cast<size_t>(boneCount)), inverseBindMatrices(static_cast<size_t>(boneCount)),
      names(static_cast<size_t>(boneCount))
{
}

// boneCount is declared first and so initialised first: the other members are sized by the clamped
// count, never by a negative one.
RBone::RBone(int32_t count)
    : boneCount(count < 0 ? 0 : count), boneData(new RBoneData(boneCount)),
      skinMatrices(static_cast<size_t>(boneCount)), boneNodes(static_cast<size_t>(boneCount))
{
    makeBuffers();
}

RBone::RBone(const RBone& other)
    : RObject(other), boneCount(other.boneCount), boneData(other.boneData),
      skinMatrices(static_cast<size_t>(other.boneCount)), boneNodes(other.boneNodes)
{
    makeBuffers();
}

void RBone::makeBuffers()
{
    for (rs_ptr<RUniformBuffer>& buffer : uniformBuffers)
        buffer = new RUniformBuffer(boneCount * kMatrixBytes);
}

void RBone::update()
{
    if (boneCount == 0 || !boneData)
        return;
    const rs_ptr<RNode> rootNode = root.lock();
    RMatrix34 toRoot;
    if (rootNode)
        toRoot.inverse(rootNode->getWorldMatrix());
    for (size_t i = 0; i < static_cast<size_t>(boneCount); ++i) {
        RNode* node = boneNodes[i].get();
        if (!node) {
            skinMatrices[i].setIdentity();
            continue;
        }
        RMatrix34 relative;
        relative.multiply(toRoot, node->getWorldMatrix());
        RMatrix44 wide;
        wide.fromMatrix34(relative);
        // The inverse bind matrix takes a vertex into the bone's space, and relative takes it on
        // to the bone's current pose in root space. A bone still in its bind pose gives identity:
        // with the root at x 10, the node at 13 and the bind pose at 3, the offsets 3 and -3
        // cancel.
        skinMatrices[i].multiply(wide, boneData->inverseBindMatrices[i]);
    }
    if (rootNode) {
        // Nudging the position there and back marks the root dirty without moving it.
        const RVector3 at = rootNode->position;
        rootNode->setPosition(RVector3(at.x + 1.0f, at.y + 1.0f, at.z + 1.0f));
        rootNode->setPosition(at);
    }
}

bool RBone::updateUniformBuffer()
{
    if (skinMatrices.empty())
        return false;
    // The index alternates between 0 and 1, so the buffer filled last time is left untouched; the
    // first call writes buffer 1.
    bufferIndex = bufferIndex + 1 > 1 ? 0 : bufferIndex + 1;
    const rs_ptr<RUniformBuffer>& buffer = uniformBuffers[static_cast<size_t>(bufferIndex)];
    if (!buffer || !buffer->data())
        return false;
    for (size_t i = 0; i < skinMatrices.size(); ++i)
        std::memcpy(buffer->data() + i * kMatrixBytes, skinMatrices[i].m, kMatrixBytes);
    return true;
}

void RBone::bindUniforms(const RShader& shader) const
{
    if (shader.uniformLocation(RUNIFORM_boneCnt) >= 0) {
        const float count = static_cast<float>(boneCount);
        shader.setUniformVector(RUNIFORM_boneCnt, &count, 1, 1);
    }
    // Without bind data there are no matrices to hand GL.
    if (boneCount != 0 && boneData && shader.uniformLocation(RUNIFORM_boneMtxPalette) >= 0)
        shader.setUniformMatrix(RUNIFORM_boneMtxPalette, skinMatrices.front().m, boneCount, 4);
}
