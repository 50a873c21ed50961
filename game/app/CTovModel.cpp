/*
 * Loads a model by one of three routes, makes further instances of it and controls its animations.
 * load builds a scene with animation adapters bound to its nodes, loadWithTextures hangs meshes
 * under a plain node, and loadDax builds a bone node from model, skeleton and motion blocks. Each
 * route starts with release, so nodes of an earlier load do not remain. instantiate tells the
 * routes apart by the shared model's boneNode and scene, builds new nodes for this model and keeps
 * the shared one as prototype.
 */
#include "game/app/CTovModel.h"

#include "engine/core/RByteReader.h"
#include "engine/core/RPathUtil.h"
#include "engine/data/RJsonUtil.h"
#include "engine/fs/RDirFileLoader.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelTextures.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RRenderKey.h"
#include "engine/scene/RSceneLoader.h"
#include "engine/scene/RSceneNode.h"
#include "engine/scene/RXSceneData.h"

namespace {

using RNodeUtil::RAnimaPrototype;
using RNodeUtil::RAnimationAdapter;

constexpr int32_t kFileHeap = 1;
constexpr int32_t kRtxFlag = 0x10;
constexpr int32_t kPlainShader = 2;
constexpr size_t kMotionRateOffset = 11;

// The directory the Dax model's textures are read from.
rs_ptr<RFileLoader> g_daxTextureLoader;

std::u16string resolve(const std::u16string& path)
{
    return RPathUtil::isAbsolute(path) ? path : RPathUtil::join(RResourceUtil::kSpecPrefix, path, u"/");
}

rs_ptr<RMemBlock> loadFile(const std::u16string& path)
{
    return RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, resolve(path), kFileHeap);
}

rs_ptr<RTexture> loadSpecTexture(const std::u16string& path)
{
    return RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, path);
}

// A plain function in the form that RDaxMdlFile::setTextureLoader takes. It carries no model, so
// the lookup goes through the file-wide loader.
rs_ptr<RTexture> daxTextureHook(const std::string& name, void*)
{
    return CTovModel::loadDaxTexture(name);
}

rs_ptr<RAnimationAdapter> newAdapter()
{
    return rs_ptr<RAnimationAdapter>(new RAnimationAdapter());
}

// One adapter per animation of the file, bound to the scene; false when the
// file is missing.
bool loadSet(const std::u16string& path, const RSceneNode& scene, CTovModel::AnimationSet& set)
{
    const rs_ptr<RMemBlock> file = loadFile(path);
    if (!file)
        return false;
    RAnimaPrototype::NamedList list;
    // A file that is there but does not read as a list leaves the set empty and still counts as
    // loaded; only a missing one gives false.
    if (!RAnimaPrototype::read(list, RJsonUtil::parse(file)))
        return true;
    int32_t key = 0;
    for (const auto& [animationName, animation] : list) {
        rs_ptr<RAnimationAdapter> adapter = newAdapter();
        adapter->bind(animationName, animation, scene);
        // Keys run 0, 1, 2 in the file's order with no gaps, which playAnimation relies on when it
        // checks an index against the set's size. The set has to be empty on entry.
        set[key++] = adapter;
    }
    return true;
}

// The same entries bound to another scene.
CTovModel::AnimationSet rebind(const CTovModel::AnimationSet& from, const RSceneNode& scene)
{
    CTovModel::AnimationSet out;
    for (const auto& [key, adapter] : from) {
        rs_ptr<RAnimationAdapter> copy = newAdapter();
        // An empty entry still gets an unbound adapter under its key, so both sets have the same
        // keys and matching can go from one to the other.
        if (adapter)
            copy->bind(adapter->aliasName, adapter->prototype, scene);
        out[key] = copy;
    }
    return out;
}

void addMeshNodes(RModelData& model, RNode& parent, int32_t shaderId)
{
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        const rs_ptr<RMeshNode> node =
            model.createMeshNode(int32_t(i), nullptr, shaderId, RModelData::kNoAlphaBlendMode);
        if (node)
            parent.addChild(node.get());
    }
}

// The node's own settings once more, so that nodes added below take them.
void reapplySettings(RNode& node)
{
    using namespace RRenderKeyLayout;
    // Copied before the setters run, so that queue, priority and order all come from the key as it
    // was, even if a setter changes the node's key.
    const RRenderKey key = node.renderKey;
    node.setBlendMode(node.blendMode, RModelData::kNoAlphaBlendMode);
    node.setRenderingId(int32_t((key >> kQueueShift) & 3));
    // The key stores priority and order as unsigned nine-bit fields; adding kSignedNineMin gives
    // back the signed value that the setter takes.
    node.setRenderPriority(int32_t((key >> kPriorityShift) & kNineBits) + kSignedNineMin);
    node.setRenderOrder(int32_t((key >> kOrderShift) & kNineBits) + kSignedNineMin);
    node.setBlendColorMode(node.blendColorMode);
    node.setBlendColor(node.blendColor.x, node.blendColor.y, node.blendColor.z, node.blendColor.w);
}

}

CTovModel::CTovModel() = default;

CTovModel::~CTovModel() = default;

// The paths by position are the texture base, the model, the scene, the animations, then
// optionally the second and the named animations. root is set only at the very end, so after a
// false return it is null even if scene and some sets are filled, and instantiate treats such a
// model as empty.
bool CTovModel::load(const std::vector<std::u16string>& paths, int32_t shader, int32_t modelFlags)
{
    release();
    shaderId = shader;
    if (paths.size() < 3)
        return false;
    const rs_ptr<RMemBlock> sceneFile = loadFile(paths[2]);
    if (!sceneFile)
        return false;
    RXSceneData description;
    if (!description.read(RJsonUtil::parse(sceneFile)))
        return false;
    RSceneOptions options;
    options.modelFlags = modelFlags;
    options.textureFlag = 1;
    options.shaderId = shader;
    options.heapIndex = kFileHeap;
    // The scene gives only the nodes here; the meshes come from paths[1] and are added further
    // down.
    options.loadModels = false;
    const std::u16string base = resolve(paths[0]);
    scene = description.instantiate(base, options);
    if (!scene)
        return false;
    RSceneNode& sceneNode = static_cast<RSceneNode&>(*scene);

    if (paths.size() < 4)
        return false;
    currentAnimation = 0;
    if (!loadSet(paths[3], sceneNode, animations))
        return false;
    if (paths.size() > 4) {
        // The result is ignored on purpose of this set being optional: if its file is missing, the
        // set stays empty and the load goes on. The same holds for the named set.
        loadSet(paths[4], sceneNode, secondAnimations);
        additive = rs_ptr<RNodeUtil::RAnimationAdditive>(new RNodeUtil::RAnimationAdditive());
    }
    if (paths.size() > 5)
        loadSet(paths[5], sceneNode, namedAnimations);

    // Finds the first model node among the scene's direct children; it stays null when there is
    // none.
    RNode* modelNode = scene->getFirstChild();
    while (modelNode && modelNode->getNodeKind() != RNodeKind::kModel)
        modelNode = modelNode->getNextSibling();

    const rs_ptr<RMemBlock> modelFile = loadFile(paths[1]);
    // A missing model file is tolerated and leaves modelData without meshes, but one that is there
    // and cannot be read fails the load.
    if (modelFile && !RModelData::readRxmodel(modelFile, modelData))
        return false;
    RModelTextures::load(modelData, base, modelFlags & kRtxFlag, loadSpecTexture);
    for (size_t i = 0; i < modelData.meshes.size(); ++i) {
        // The scene decides which meshes appear: one whose name matches no node is left out.
        const rs_ptr<RNode> found = sceneNode.findNode(modelData.meshes[i]->name);
        if (!found)
            continue;
        const rs_ptr<RMeshNode> node =
            modelData.createMeshNode(int32_t(i), nullptr, shaderId, RModelData::kNoAlphaBlendMode);
        if (!node)
            continue;
        // With a model node, the meshes go under its first child, and the named node serves only
        // as the test above. Without one, each mesh goes under the node of its own name.
        RNode* parent = modelNode ? modelNode->getFirstChild() : found.get();
        if (parent)
            parent->addChild(node.get());
    }
    // Has to follow the loop, since the settings are meant to reach the mesh nodes just added.
    if (modelNode)
        reapplySettings(*modelNode);
    if (const rs_ptr<RBone> bone = modelData.createBone())
        sceneNode.attachBone(bone);
    root = scene;
    return true;
}

bool CTovModel::loadWithTextures(const std::vector<std::u16string>& paths)
{
    release();
    // Made before the path check, so even a failed call leaves an empty root rather than a null
    // one. A missing model file also ends with an empty root, but returns true.
    root = rs_ptr<RNode>(new RNode());
    if (paths.size() < 2)
        return false;
    const rs_ptr<RMemBlock> modelFile = loadFile(paths[0]);
    if (modelFile && !RModelData::readRxmodel(modelFile, modelData))
        return false;
    RModelTextures::load(modelData, resolve(paths[1]), true, loadSpecTexture);
    addMeshNodes(modelData, *root, kPlainShader);
    return true;
}

// The paths are the model, the texture directory and the skeleton. The load is all or nothing: if
// a block or one of the count motions is missing, everything is released and root stays null.
void CTovModel::loadDax(const std::vector<std::u16string>& paths, const std::vector<std::u16string>& motionPaths,
                        int32_t count, RTextureServer* server)
{
    release();
    if (paths.size() < 3)
        return;
    // One loader serves all models, so a texture asked for later is looked up in the directory of
    // the latest loadDax call.
    g_daxTextureLoader = RDirFileLoader::create(resolve(paths[1]));
    motionCount = count;
    RDaxMdlFile::setTextureLoader(daxTextureHook);
    modelBlock = loadFile(paths[0]);
    skeletonBlock = loadFile(paths[2]);
    int32_t loaded = 0;
    if (count > 0) {
        motionBlocks.assign(size_t(count), nullptr);
        trackBlocks.assign(size_t(count), nullptr);
        // Stops at the first motion that is missing or has no path. With count 3 and two paths,
        // loaded ends at 2 and the test below gives the model up.
        for (; loaded < count && size_t(loaded) < motionPaths.size(); ++loaded) {
            const rs_ptr<RMemBlock> motion = loadFile(motionPaths[size_t(loaded)]);
            if (!motion)
                break;
            motionBlocks[size_t(loaded)] = motion;
            trackBlocks[size_t(loaded)] = motion;
        }
    }
    if (!modelBlock || !skeletonBlock || loaded < count) {
        release();
        return;
    }
    daxSource.model = rs_ptr<RDaxMdlFile>(new RDaxMdlFile());
    daxSource.anime = rs_ptr<RDaxAnimeFile>(new RDaxAnimeFile());
    daxSource.model->open(modelBlock, server, nullptr, false);
    daxSource.anime->setData(skeletonBlock, trackBlocks.data(), uint16_t(count));
    root = rs_ptr<RNode>(new RNode());
    boneNode = rs_ptr<RBoneMdlNode>(new RBoneMdlNode());
    root->addChild(boneNode.get());
    boneNode->build(daxSource, true);
    boneNode->rimLight = 0;
}

// Translates an adapter of the shared model into this model's own: it finds the set and key that
// hold it there and returns the entry with that key in the same set here. An adapter in none of
// the sets gives null. The sets here must have been rebound first.
rs_ptr<RAnimationAdapter> CTovModel::matching(const CTovModel& shared, const rs_ptr<RAnimationAdapter>& adapter) const
{
    if (!adapter)
        return nullptr;
    const std::pair<const AnimationSet*, const AnimationSet*> sets[] = {
        {&shared.animations, &animations},
        {&shared.secondAnimations, &secondAnimations},
        {&shared.namedAnimations, &namedAnimations},
    };
    for (const auto& [from, to] : sets) {
        for (const auto& [key, entry] : *from) {
            if (entry != adapter)
                continue;
            const auto found = to->find(key);
            return found == to->end() ? nullptr : found->second;
        }
    }
    return nullptr;
}

void CTovModel::instantiate(const rs_ptr<CTovModel>& sharedModel)
{
    rs_ptr<CTovModel> shared = sharedModel;
    if (!shared)
        return;
    // An instance made from an instance goes back to the loaded model. This matters for plain
    // meshes, as instantiate does not fill modelData and an instance would have none to pass on.
    if (shared->prototype)
        shared = shared->prototype;
    motionCount = shared->motionCount;
    modelBlock = nullptr;
    skeletonBlock = nullptr;
    motionBlocks.clear();
    trackBlocks.clear();
    if (!shared->root) {
        root = nullptr;
        boneNode = nullptr;
    } else {
        root = rs_ptr<RNode>(new RNode());
        // Neither a bone node nor a scene means that the model came from loadWithTextures; a scene
        // without a bone node means load, and a bone node means loadDax.
        if (!shared->boneNode && !shared->scene) {
            addMeshNodes(shared->modelData, *root, kPlainShader);
        } else if (!shared->boneNode) {
            // If the clone fails, the model keeps the empty root made above and its animations are
            // not rebound.
            scene = RSceneLoader::cloneWithBones(shared->scene);
            if (scene) {
                const RSceneNode& sceneNode = static_cast<const RSceneNode&>(*scene);
                currentAnimation = 0;
                animations = rebind(shared->animations, sceneNode);
                secondAnimations = rebind(shared->secondAnimations, sceneNode);
                namedAnimations = rebind(shared->namedAnimations, sceneNode);
                if (shared->additive) {
                    // The layers take this model's own adapters: shared's
                    // would move the prototype's nodes.
                    additive = rs_ptr<RNodeUtil::RAnimationAdditive>(new RNodeUtil::RAnimationAdditive());
                    additive->setAdapter1(matching(*shared, shared->additive->adapter1.lock()));
                    additive->setAdapter2(matching(*shared, shared->additive->adapter2.lock()));
                }
                setRootNode(scene);
            }
        } else {
            // The copy shares the opened model and animation files with the prototype, while the
            // bone node built from them is this model's own, so each instance can stand at its own
            // motion time.
            daxSource = shared->daxSource;
            boneNode = rs_ptr<RBoneMdlNode>(new RBoneMdlNode());
            root->addChild(boneNode.get());
            boneNode->build(daxSource, true);
            boneNode->rimLight = 0;
        }
    }
    // Holds the shared model, and so the modelData and blocks behind these nodes, for as long as
    // this instance uses them.
    prototype = shared;
}

void CTovModel::release()
{
    // The bone node is taken off the root while both references are still held; after the next two
    // lines neither could be reached from here.
    if (root && boneNode)
        root->removeChild(boneNode.get());
    root = nullptr;
    boneNode = nullptr;
    modelData.clear();
    animations.clear();
    secondAnimations.clear();
    namedAnimations.clear();
    scene = nullptr;
    daxSource.reset();
    modelBlock = nullptr;
    skeletonBlock = nullptr;
    motionBlocks.clear();
    trackBlocks.clear();
    motionCount = 0;
    prototype = nullptr;
}

// Null is ignored, so a root once set cannot be cleared this way; release does that.
void CTovModel::setRootNode(const rs_ptr<RNode>& node)
{
    if (node)
        root = node;
}

rs_ptr<RAnimationAdapter> CTovModel::getCurrentAnimation()
{
    if (animations.empty())
        return nullptr;
    // Indexing would add an entry for an absent key. load and instantiate set the index to 0, and
    // the play methods choose only keys that the set holds.
    return animations[currentAnimation];
}

rs_ptr<RAnimationAdapter> CTovModel::getSecondAnimation() const
{
    const auto found = secondAnimations.find(0);
    return found == secondAnimations.end() ? nullptr : found->second;
}

// Looks only in the named set, whereas playAnimationByName looks in the main one. If a name occurs
// twice, the first in the set's order wins.
rs_ptr<RAnimationAdapter> CTovModel::findAnimation(const std::u16string& animationName) const
{
    for (const auto& [key, adapter] : namedAnimations) {
        if (adapter && adapter->aliasName == animationName)
            return adapter;
    }
    return nullptr;
}

// Puts an adapter back to its start at normal speed with the whole fade still to run. The end
// flags are cleared as well, so that the previous play's end does not count for the new one.
void CTovModel::restart(RAnimationAdapter& adapter) const
{
    adapter.fadeTotal = fadeLength;
    adapter.fadeRemaining = fadeLength;
    if (adapter.instance)
        adapter.instance->snapNode = snapNode;
    adapter.time = 0.0f;
    adapter.speed = 1.0f;
    adapter.atEnd = false;
    adapter.wrapped = false;
    adapter.passedEnd = false;
}

void CTovModel::playAnimation(int32_t index)
{
    // An index out of range is ignored and the current animation stays. The current index is
    // accepted too and starts that animation again.
    if (index < 0 || size_t(index) >= animations.size())
        return;
    currentAnimation = index;
    if (const rs_ptr<RAnimationAdapter>& adapter = animations[index])
        restart(*adapter);
}

void CTovModel::playAnimationByName(const std::u16string& animationName)
{
    for (const auto& [key, adapter] : animations) {
        if (adapter && adapter->aliasName == animationName) {
            currentAnimation = key;
            restart(*adapter);
            return;
        }
    }
}

void CTovModel::setMotionTime(float t)
{
    if (!boneNode || !boneNode->motionBlock())
        return;
    const RMemBlock& motion = *boneNode->motionBlock();
    RByteReader reader(motion.data(), size_t(motion.size()));
    uint16_t firstFrame = 0;
    uint8_t framesPerSecond = 0;
    reader.u16(firstFrame);
    // Two bytes are already read, so skipping 9 more lands on byte 11, the rate. A block too short
    // to hold it leaves the frame as it was.
    reader.skip(kMotionRateOffset - 2);
    if (!reader.u8(framesPerSecond))
        return;
    // t counts sixtieths of a second: with a first frame of 10 and a rate of 30, t = 60 gives 10 +
    // 60 * 30 / 60 = frame 40.
    boneNode->animeState.setFrame(float(firstFrame) + t * float(framesPerSecond) / 60.0f);
}

rs_ptr<RTexture> CTovModel::loadDaxTexture(const std::string& textureName)
{
    if (!g_daxTextureLoader)
        return nullptr;
    // Each char is widened by itself, which is right for ASCII names: "wood" becomes u"wood.rtx".
    const std::u16string path = std::u16string(textureName.begin(), textureName.end()) + u".rtx";
    return g_daxTextureLoader->loadTexture(RResourceUtil::kTextureFlags, path, 0);
}
