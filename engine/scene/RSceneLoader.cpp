/*
 * Turns a scene file into a node tree and copies finished trees. load picks the route by
 * extension: a document goes straight to build, while a package is read into memory and load runs
 * again on the index inside it. build parses the JSON, fills an RXSceneData and lets that create
 * the nodes. Failures along the way come back as null.
 */
#include "engine/scene/RSceneLoader.h"

#include "engine/core/RPathUtil.h"
#include "engine/data/RJsonUtil.h"
#include "engine/fs/RFile.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RSceneNode.h"

namespace {

constexpr char16_t kPackageIndex[] = u"/index.rxscene";

}

rs_ptr<RNode> RSceneLoader::build(const rs_ptr<RMemBlock>& file, const std::u16string& directory,
                                  const RSceneOptions& options, bool* incomplete,
                                  const std::map<std::u16string, RXSceneData::NodeOverride>* overrides)
{
    if (!file)
        return nullptr;
    const RJsonValue document = RJsonUtil::parse(file);
    if (!document)
        return nullptr;
    RXSceneData scene;
    if (!scene.read(document))
        return nullptr;
    // Replaces the whole override map of the scene, so it has to happen before instantiate creates
    // the nodes.
    if (overrides)
        scene.nodeOverrides = *overrides;
    RSceneOptions sceneOptions = options;
    sceneOptions.modelFlags = 0;
    sceneOptions.loadModels = true;
    const rs_ptr<RNode> root = scene.instantiate(directory, sceneOptions);
    // Written only once a document has been read; after an earlier failure the caller's variable
    // keeps its old value.
    if (incomplete)
        *incomplete = scene.incomplete;
    return root;
}

rs_ptr<RNode> RSceneLoader::load(const std::u16string& path, const RSceneOptions& options, bool* incomplete,
                                 const std::map<std::u16string, RXSceneData::NodeOverride>* overrides)
{
    const std::u16string extension = RPathUtil::lowerExtension(path);
    if (extension == u".rxscene")
        return build(RFile::loadWhole(options.fileOptions(), path), RPathUtil::directory(path), options, incomplete,
                     overrides);
    if (extension != u".rscn")
        return nullptr;
    const rs_ptr<RMemBlock> package = RFile::loadWhole(options.fileOptions(), path);
    if (!package)
        return nullptr;
    RSceneOptions packageOptions = options;
    // From here on files come out of the package, so a body stream belonging to the caller's
    // archive must not go along with it. The index path ends in ".rxscene", so the nested call
    // takes the first branch and goes no deeper.
    packageOptions.archive = package;
    packageOptions.bodyStream = nullptr;
    return load(kPackageIndex, packageOptions, incomplete, overrides);
}

rs_ptr<RNode> RSceneLoader::cloneWithBones(const rs_ptr<RNode>& scene)
{
    if (!scene)
        return nullptr;
    const rs_ptr<RNode> copy = scene->cloneTree(nullptr);
    if (!copy)
        return nullptr;
    const rs_ptr<RNode> source = RNodeUtil::asSceneNode(scene);
    const rs_ptr<RNode> target = RNodeUtil::asSceneNode(copy);
    // A tree whose root is no scene node has no animation or skeleton to carry over, and the plain
    // copy is the result.
    if (!source || !target)
        return copy;
    const RSceneNode& from = static_cast<const RSceneNode&>(*source);
    RSceneNode& to = static_cast<RSceneNode&>(*target);
    // The prototype is shared, but attaching it makes a new instance bound to the copy's nodes,
    // with the clock at rest at 0.
    if (from.animaPrototype)
        to.attachAnimation(from.animaPrototype);
    // attachBone ties a skeleton to one scene's nodes, so the copy needs an RBone of its own
    // rather than the source's.
    if (from.bone)
        to.attachBone(rs_ptr<RBone>(new RBone(*from.bone)));
    return copy;
}
