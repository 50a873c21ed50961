#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RMatrix44.h"
#include "engine/core/RObject.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RUniformBuffer.h"

class RNode;
class RSceneNode;
class RShader;

// The skeleton of a skinned model: per bone a bind pose, the node that
// carries its current pose and the skin matrix a skinning shader receives.
// Main thread only.
class RBone : public RObject {
public:
    // Bind data, shared by a skeleton and its copies and never changed after
    // the model reader fills it.
    class RBoneData : public RObject {
    public:
        explicit RBoneData(int32_t boneCount);
        std::vector<RMatrix44> bindMatrices;
        std::vector<RMatrix44> inverseBindMatrices;
        std::vector<std::u16string> names;
    };

    explicit RBone(int32_t boneCount);
    // Shares the bind data and drives the same bone nodes, with its own
    // skin matrices and buffers and no root.
    RBone(const RBone& other);
    RBone& operator=(const RBone&) = delete;

    // Each bone to the scene's node of its name (null when absent), skin
    // matrices reset, the scene (held through an rs_ptr) as root; nothing
    // without bones or data.
    void attachToScene(RSceneNode& scene);
    // Skin matrices from the bone nodes, relative to the root; once a frame.
    void update();
    // The next of the two buffers gets the first three rows of every skin
    // matrix; false without matrices or a buffer.
    bool updateUniformBuffer();
    // The bone count, and the skin matrices when there are bones and bind data.
    void bindUniforms(const RShader& shader) const;

    int32_t boneCount = 0;
    rs_ptr<RBoneData> boneData;
    std::vector<RMatrix44> skinMatrices;
    std::vector<rs_ptr<RNode>> boneNodes;
    RWeakPtr<RNode> root;
    int32_t bufferIndex = 0;
    std::array<rs_ptr<RUniformBuffer>, 2> uniformBuffers;

private:
    void makeBuffers();
};
