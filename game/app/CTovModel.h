#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RAnimationAdapter.h"
#include "engine/scene/RAnimationAdditive.h"
#include "engine/scene/RBoneMdlNode.h"
#include "engine/scene/RDaxModelSource.h"
#include "engine/scene/RModelData.h"
#include "engine/scene/RNode.h"

class RTexture;
class RTextureServer;

// The game's model: one set loaded by file names (an exchange scene with
// its model and animation sets, a textured model, or a Dax bone model),
// owning its node tree and animations, and instantiated many times over the
// loaded set's data. Relative paths lie under "/spec_win/".
class CTovModel : public RObject {
public:
    using AnimationSet = std::map<int32_t, rs_ptr<RNodeUtil::RAnimationAdapter>>;

    CTovModel();
    ~CTovModel() override;

    // 0 the base directory, 1 the ".rxmodel", 2 the ".rxscene", 3 to 5 the
    // ".rxanima" sets. False with fewer than four paths (the scene is still
    // built from three), for a scene that does not build, a missing first
    // animation file or an unreadable model.
    bool load(const std::vector<std::u16string>& paths, int32_t shaderId, int32_t modelFlags);
    // 0 the ".rxmodel", 1 its texture directory.
    bool loadWithTextures(const std::vector<std::u16string>& paths);
    // {".bmdl", texture directory, ".skl"} and the motions; released on any
    // missing file.
    void loadDax(const std::vector<std::u16string>& paths, const std::vector<std::u16string>& motionPaths,
                 int32_t count, RTextureServer* server);
    // This model's own nodes over the data of shared, or of shared's prototype.
    void instantiate(const rs_ptr<CTovModel>& shared);
    void release();

    void setRootNode(const rs_ptr<RNode>& node);
    bool isLoaded() const { return bool(scene); }
    rs_ptr<RNodeUtil::RAnimationAdapter> getCurrentAnimation();
    rs_ptr<RNodeUtil::RAnimationAdapter> getSecondAnimation() const;
    rs_ptr<RNodeUtil::RAnimationAdapter> findAnimation(const std::u16string& name) const;
    void playAnimation(int32_t index);
    void playAnimationByName(const std::u16string& name);
    // t counts 60-Hz game frames from the current motion's first frame.
    void setMotionTime(float t);
    // The Dax texture directory's "<name>.rtx"; null when missing.
    static rs_ptr<RTexture> loadDaxTexture(const std::string& name);

    rs_ptr<RNode> root;
    rs_ptr<CTovModel> prototype;
    RModelData modelData;
    rs_ptr<RNode> scene;
    rs_ptr<RNodeUtil::RAnimationAdditive> additive;
    AnimationSet animations;
    AnimationSet secondAnimations;
    AnimationSet namedAnimations;
    int32_t currentAnimation = 0;
    int32_t shaderId = 0;
    int32_t motionCount = 0;
    rs_ptr<RBoneMdlNode> boneNode;
    rs_ptr<RMemBlock> modelBlock;
    rs_ptr<RMemBlock> skeletonBlock;
    std::vector<rs_ptr<RMemBlock>> motionBlocks;
    std::vector<rs_ptr<RMemBlock>> trackBlocks;
    RDaxModelSource daxSource;
    int32_t fadeLength = 0;
    RWeakPtr<RNode> snapNode;
    std::string name;

private:
    void restart(RNodeUtil::RAnimationAdapter& adapter) const;
    // The instance's adapter of the same set and key as one of shared's.
    rs_ptr<RNodeUtil::RAnimationAdapter> matching(const CTovModel& shared,
                                                  const rs_ptr<RNodeUtil::RAnimationAdapter>& adapter) const;
};
