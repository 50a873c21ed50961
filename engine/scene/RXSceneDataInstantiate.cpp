// Turning the scene descriptions into nodes.
#include <algorithm>

#include "engine/core/RPathUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RScreenCompositor.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelLoader.h"
#include "engine/scene/RModelNode.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RSceneNode.h"
#include "engine/scene/RXSceneData.h"

namespace {

constexpr uint16_t kTextureServerCapacity = 128;
constexpr int32_t kRenderOrderLimit = 255;

std::u16string resolvePath(const std::u16string& baseDirectory, const std::u16string& path)
{
    return RPathUtil::isAbsolute(path) ? path : RPathUtil::join(baseDirectory, path, u"/");
}

void setFlag(RNode& node, uint32_t flag, bool on)
{
    // The dirty flag is raised only when the bit really changes, so applying a setting the node
    // already has causes no update.
    const uint32_t next = on ? node.flags | flag : node.flags & ~flag;
    if (next != node.flags)
        node.flags = next | RNode::kFlagDirty;
}

void setVector(RNode& node, RVector3& field, const RVector3& value)
{
    if (field == value)
        return;
    field = value;
    node.flags |= RNode::kFlagDirty;
}

// Copies the settings shared by every kind except the scene, which instantiateNode leaves out.
void applyCommon(RNode& node, const RXSceneData::NodeDesc& d)
{
    node.setVisible(d.visible);
    node.setBlendMode(d.blendMode, 255);
    node.setRenderingId(d.renderingId);
    node.setRenderPriority(d.renderPriority);
    // An order of 300 is held to 255, and -300 to -255.
    node.setRenderOrder(std::clamp(d.renderOrder, -kRenderOrderLimit, kRenderOrderLimit));
    setFlag(node, RNode::kFlagNoScaleInherit, d.scaleIndependent);
    setFlag(node, RNode::kFlagBillboardX, d.cameraBillboardX);
    setFlag(node, RNode::kFlagBillboardY, d.cameraBillboardY);
    setFlag(node, RNode::kFlagBillboardZ, d.cameraBillboardZ);
    node.setPosition(d.position);
    node.setRotation(d.rotate);
    node.setScale(d.scale);
    setVector(node, node.offsetPosition, d.offsetPosition);
    setVector(node, node.pivot, d.pivot);
    setVector(node, node.preRotation, d.preRotate);
}

void applyBlendColor(RNode& node, const RXSceneData::NodeDesc& d)
{
    node.setBlendColorMode(d.blendColorMode);
    // The stored bytes are mapped to 0..1, so 51 becomes 0.2 and 255 becomes 1.
    node.setBlendColor(float(d.blendColor[0]) / 255.0f, float(d.blendColor[1]) / 255.0f,
                       float(d.blendColor[2]) / 255.0f, float(d.blendColor[3]) / 255.0f);
}

// Accepts only model and emitter nodes: whatever is not a model is cast to an emitter without a
// check. An extension other than the two names below changes nothing.
void applyShaderExtension(RNode& node, const std::u16string& extension)
{
    if (extension == u"distortDraw") {
        if (node.getNodeKind() == RNodeKind::kModel)
            RScreenCompositor::attachModelToDistortPass(static_cast<RModelNode&>(node), true);
        else
            RScreenCompositor::attachParticleToDistortPass(static_cast<RParticleEmitterNode&>(node), true);
    } else if (extension == u"distortOver") {
        node.lockRenderGroup(false);
        // This replaces the renderingId from the description, so the extension has to be applied
        // after applyCommon.
        node.setRenderingId(3);
        node.setRenderGroup(9);
    }
}

// The container's first child is the node the model loader added last.
void nameModelMesh(const rs_ptr<RNode>& child, const std::u16string& aliasName)
{
    const rs_ptr<RNode> model = RNodeUtil::asModelNode(child);
    if (!model)
        return;
    RNode* container = model->getFirstChild();
    if (!container)
        return;
    // The kind test guards the cast below; an empty container or a first child of another kind is
    // left unnamed.
    RNode* first = container->getFirstChild();
    if (first && first->getNodeKind() == RNodeKind::kMesh)
        static_cast<RMeshNode*>(first)->setName(RStringUtil::toAscii(aliasName));
}

}

// Builds the whole tree with one new texture server shared by all its nodes. A scene may be
// returned although some children failed, so callers needing every node must also test incomplete.
rs_ptr<RNode> RXSceneData::instantiate(const std::u16string& baseDirectory, const RSceneOptions& options)
{
    incomplete = false;
    textureServer = rs_ptr<RTextureServer>(new RTextureServer(kTextureServerCapacity));
    // The options are copied so that the caller's own keep their texture server.
    RSceneOptions sceneOptions = options;
    sceneOptions.textureServer = textureServer;
    int32_t counter = 0;
    if (!root)
        return nullptr;
    const rs_ptr<RNode> built = instantiateNode(*root, baseDirectory, sceneOptions, counter);
    const rs_ptr<RNode> scene = RNodeUtil::asSceneNode(built);
    if (!scene)
        return nullptr;
    RSceneNode& sceneNode = static_cast<RSceneNode&>(*scene);
    // These two calls come after the whole tree is built, when each description whose node
    // succeeded has its builtNode link.
    sceneNode.buildNodeTable(root);
    sceneNode.applyEmitterFollowFlags(root);
    return scene;
}

// Creates the node for its kind, applies the settings, then builds the children. All failures
// return before the child loop, so a failed node takes its whole subtree with it, unvisited.
rs_ptr<RNode> RXSceneData::instantiateNode(NodeDesc& d, const std::u16string& baseDirectory,
                                           const RSceneOptions& options, int32_t& counter)
{
    // The counter is shared by the whole recursion, so only the root sees 0. The scene case uses
    // this to refuse a scene nested deeper.
    const int32_t visited = counter++;
    rs_ptr<RNode> node;
    switch (RNodeKind(d.type)) {
    case RNodeKind::kModel: {
        const rs_ptr<RNode> container(new RNode());
        if (!container)
            return nullptr;
        // With loading off, the model node wraps an empty container and modelId is not checked at
        // all.
        if (options.loadModels) {
            // With three paths, 0 to 2 are accepted; 3, or the default -1, fails the node.
            if (d.modelId < 0 || size_t(d.modelId) >= modelPaths.size())
                return nullptr;
            const std::u16string path = resolvePath(baseDirectory, modelPaths[size_t(d.modelId)]);
            if (!RModelLoader::load(path, container, options))
                return nullptr;
        }
        node = rs_ptr<RNode>(new RModelNode(container));
        break;
    }
    case RNodeKind::kParticleEmitter:
        node = rs_ptr<RNode>(new RParticleEmitterNode());
        break;
    case RNodeKind::kScene:
        if (visited != 0)
            return nullptr;
        node = rs_ptr<RNode>(new RSceneNode());
        break;
    case RNodeKind::kNull:
        node = rs_ptr<RNode>(new RNode());
        break;
    default:
        return nullptr;
    }
    if (!node)
        return nullptr;

    // The scene keeps its constructed state: visibility, position and the like in the root
    // description have no effect.
    if (RNodeKind(d.type) != RNodeKind::kScene)
        applyCommon(*node, d);
    if (RNodeKind(d.type) == RNodeKind::kModel) {
        applyBlendColor(*node, d);
        applyShaderExtension(*node, d.shaderExtension);
    }
    if (RNodeKind(d.type) == RNodeKind::kParticleEmitter) {
        if (!setupEmitter(static_cast<RParticleEmitterNode&>(*node), d, baseDirectory, options))
            return nullptr;
        applyShaderExtension(*node, d.shaderExtension);
    }

    for (const rs_ptr<NodeDesc>& childDesc : d.children) {
        // Each child gets its own copy, so an override for one name does not reach its siblings.
        // It does pass down to that child's descendants, until one of them has an override itself.
        RSceneOptions childOptions = options;
        if (!nodeOverrides.empty()) {
            const auto found = nodeOverrides.find(childDesc->aliasName);
            if (found != nodeOverrides.end())
                childOptions.shaderId = int32_t(found->second.value);
        }
        const rs_ptr<RNode> child = instantiateNode(*childDesc, baseDirectory, childOptions, counter);
        if (!child) {
            // The flag is never cleared during the build, so a failure at any depth still shows in
            // the end.
            incomplete = true;
            continue;
        }
        nameModelMesh(child, childDesc->aliasName);
        node->addChild(child.get());
    }
    // This link is weak and does not keep the node alive; the returned pointer does.
    d.builtNode = node;
    return node;
}
