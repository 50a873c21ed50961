#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"
#include "engine/fs/RFile.h"
#include "engine/scene/RSceneNode.h"

struct RMatrix34;
class RNode;

// Preloads the game's one-shot effect scenes, one slot per row of the
// effect table, reading each file on the file thread, and hands out copies
// that remove themselves after their life. Main thread only.
class EffectLoader : public RObject {
public:
    static constexpr int32_t kSlotCount = 51;
    // The view bit of a loaded effect scene.
    static constexpr uint32_t kViewMask = 256;

    struct Effect {
        const char16_t* path;
        int32_t life;
        int32_t copies;
    };
    static const std::array<Effect, kSlotCount>& effectTable();

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "EffectLoader": one block a chunk once the game's set-up initialises it.
    static constinit RObjectPool s_pool;
    static bool initPool();

    EffectLoader() = default;
    ~EffectLoader() override = default;

    // Kinds outside 0..50 and a slot still reading are ignored.
    void startLoad(int32_t kind);
    // True once the slot is settled (built or failed), false while its read
    // runs; state, when given, receives the slot's state. A kind outside
    // 0..50 has nothing to wait for: true, state untouched.
    bool pollLoad(int32_t kind, int32_t* state);
    // Polls slots 1 to 50: true once every one has settled.
    bool isPreloadDone();
    // A copy of the loaded scene under parent, placed by the matrix and
    // removed after life frames (0: stays); null when nothing was spawned.
    rs_ptr<RNode> spawnEffect(int32_t kind, RNode* parent, int32_t life, const RMatrix34& matrix);
    void unload(int32_t kind);
    // Drops every scene and clears the slots without closing their files.
    virtual void resetSlots();

    // The scene of a read file: a ".rscn" package's scene with the effect
    // view mask, else a new scene holding the mesh nodes of a packed
    // block's groups. An empty scene when neither builds.
    static rs_ptr<RSceneNode> buildScene(const rs_ptr<RMemBlock>& bytes, bool scenePackage);

private:
    struct Slot {
        rs_ptr<RSceneNode> scene;
        bool scenePackage = false;
        std::unique_ptr<RFile> file;
        // Owned by the slot until the build, then by what was built.
        rs_ptr<RMemBlock> buffer;
        int32_t state = 0;
    };

    static bool isKind(int32_t kind) { return kind >= 0 && kind < kSlotCount; }

    std::array<Slot, kSlotCount> m_slots;
};
