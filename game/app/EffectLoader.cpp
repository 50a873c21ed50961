/*
 * Each effect kind is an index into a table of scene files and into a matching slot that carries
 * the load. startLoad opens the file and queues one asynchronous read into a heap block. Polling
 * then notices that the read has ended, and builds the scene on the polling thread. spawnEffect
 * clones that built scene, so the slot's own scene serves as a template. A slot moves on only when
 * polled, so a finished read stays unbuilt until pollLoad or isPreloadDone reaches it.
 */
#include "game/app/EffectLoader.h"

#include <limits>

#include "engine/core/RMatrix34.h"
#include "engine/core/RPathUtil.h"
#include "engine/scene/RMeshBuildUtil.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RSceneLoader.h"
#include "engine/scene/RSceneNode.h"
#include "layout/LNodeBehavior.h"

constinit RObjectPool EffectLoader::s_pool;

namespace {

constexpr char16_t kPackageIndex[] = u"/index.rxscene";

// Adjacent literals join at compile time: u"piyo01" gives u"/spec_win/effect/piyo01.rscn".
#define EFFECT(name, life, copies) {u"/spec_win/effect/" name u".rscn", life, copies}

// The row number is the kind, so moving a row changes what callers spawn. Rows may share a file:
// kinds 3 and 11 both name kemuri01, yet each slot reads and builds its own scene. The lives are
// not applied here, since spawnEffect takes its life from the caller.
const std::array<EffectLoader::Effect, EffectLoader::kSlotCount> kEffects = {{
    {u"/spec_winNULL", 0, 0},
    EFFECT(u"shibuki01", 60, 4), EFFECT(u"fish_in01", 80, 4), EFFECT(u"kemuri01", 80, 14),
    EFFECT(u"run_kemuri01", 0, 4), EFFECT(u"run_kemuri01", 80, 4), EFFECT(u"awa_kemuri", 120, 4),
    EFFECT(u"death01", 80, 4), EFFECT(u"born_kero", 80, 10), EFFECT(u"renika_hit", 80, 1),
    EFFECT(u"piyo01", 0, 4), EFFECT(u"kemuri01", 60, 4), EFFECT(u"kemuri01", 60, 4),
    EFFECT(u"kemuri01", 60, 12), EFFECT(u"kemuri01", 60, 12), EFFECT(u"death01", 60, 12),
    EFFECT(u"ganburi", 80, 4), EFFECT(u"same_yokoku", 150, 4), EFFECT(u"same_deru", 80, 4),
    EFFECT(u"packun01", 0, 16), EFFECT(u"kemuri01", 60, 2), EFFECT(u"teppou_fire", 60, 10),
    EFFECT(u"lazer_tame", 150, 2), EFFECT(u"lazer_shot", 66, 2), EFFECT(u"fireball", 0, 6),
    EFFECT(u"koma_fire", 0, 10), EFFECT(u"item_enough01", 150, 8), EFFECT(u"item_complete01", 150, 8),
    EFFECT(u"item_get01", 150, 12), EFFECT(u"hungry01", 420, 1), EFFECT(u"houshi02", 420, 15),
    EFFECT(u"baf01", 0, 1), EFFECT(u"bufflost01", 120, 2), EFFECT(u"anko_tama", 0, 64),
    EFFECT(u"item_kinds", 160, 4), EFFECT(u"sasaranai", 36, 2), EFFECT(u"block_bom01", 156, 4),
    EFFECT(u"block_yokoku01", 156, 4), EFFECT(u"last_boss_eff", 90, 2), EFFECT(u"last_boss_out", 120, 2),
    EFFECT(u"last_boss_in", 96, 2), EFFECT(u"boss_damege01", 54, 2), EFFECT(u"lock_on01", 180, 8),
    EFFECT(u"ken01", 108, 4), EFFECT(u"waiwai01", 96, 1), EFFECT(u"z_star", 15, 4),
    EFFECT(u"z_smoke_ring", 96, 1), EFFECT(u"lazer_shot_boss", 96, 2), EFFECT(u"zako_damege", 96, 2),
    EFFECT(u"cave_damege", 20, 10), EFFECT(u"fenrie", 108, 10),
}};

#undef EFFECT

// The length of one axis column of the 3x4 matrix, which is that axis's scale. Column 1 reads
// elements 1, 5 and 9; the translation column is not touched.
float axisLength(const RMatrix34& m, int column)
{
    return RVector3(m.m[column], m.m[4 + column], m.m[8 + column]).length();
}

}

const std::array<EffectLoader::Effect, EffectLoader::kSlotCount>& EffectLoader::effectTable()
{
    return kEffects;
}

bool EffectLoader::initPool()
{
    return s_pool.init("EffectLoader", 0, int32_t(sizeof(EffectLoader)), 1);
}

void EffectLoader::startLoad(int32_t kind)
{
    if (!isKind(kind))
        return;
    Slot& slot = m_slots[size_t(kind)];
    // A second start while the read runs would take another buffer and
    // lose the first.
    if (slot.file)
        return;
    const std::u16string path = kEffects[size_t(kind)].path;
    slot.scenePackage = RPathUtil::lowerExtension(path) == u".rscn";
    slot.file = std::make_unique<RFile>();
    const bool opened = slot.file->reopen(path, RFileMode::kReadRoot);
    const uint64_t size = opened ? slot.file->size() : 0;
    // The block size is an int32_t, so a larger file would overflow the cast below. An empty file
    // that did open has no error of its own and is recorded as Failed. With the file dropped, the
    // next poll reports the slot as settled.
    if (size == 0 || size > uint64_t(std::numeric_limits<int32_t>::max())) {
        slot.state = int32_t(opened ? RFileError::Failed : slot.file->error());
        slot.file.reset();
        return;
    }
    slot.buffer = RMemBlock_heap::create(0, int32_t(size), 16);
    if (!slot.buffer) {
        slot.state = int32_t(RFileError::Failed);
        slot.file.reset();
        return;
    }
    slot.state = 0;
    // The read writes into the slot's block after this call returns, so the block must stay in
    // place until the request has ended.
    slot.file->requestIo(slot.buffer->data(), size, 0, 0);
}

// A slot with no file counts as settled, even one that was never started, so startLoad has to come
// before a poll that is meant to wait.
bool EffectLoader::pollLoad(int32_t kind, int32_t* state)
{
    if (!isKind(kind))
        return true;
    Slot& slot = m_slots[size_t(kind)];
    if (slot.file) {
        const RFile::State request = slot.file->state();
        if (request != RFile::kDone && request != RFile::kFailed) {
            if (state)
                *state = slot.state;
            return false;
        }
        // The error lives in the file object and is copied out before the reset.
        slot.state = int32_t(slot.file->error());
        slot.file.reset();
        // A failed read builds nothing and leaves slot.scene as it was: null on a first load, the
        // earlier scene on a reload.
        if (request == RFile::kDone)
            slot.scene = buildScene(slot.buffer, slot.scenePackage);
        slot.buffer = nullptr;
    }
    if (state)
        *state = slot.state;
    return true;
}

// Stops at the first slot still reading, so later slots that have finished are built on a later
// call. If kind 5 is pending, kinds 6 to 50 are not polled this time.
bool EffectLoader::isPreloadDone()
{
    for (int32_t kind = 1; kind < kSlotCount; ++kind)
        if (!pollLoad(kind, nullptr))
            return false;
    return true;
}

rs_ptr<RSceneNode> EffectLoader::buildScene(const rs_ptr<RMemBlock>& bytes, bool scenePackage)
{
    // Made up front as the fallback: data that does not open or load still yields a scene, only an
    // empty one, and spawnEffect will clone it like any other.
    rs_ptr<RSceneNode> scene = new RSceneNode();
    if (!scenePackage) {
        RMeshBuildUtil::BuildContext context;
        if (context.open(bytes->data(), size_t(bytes->size())))
            RMeshBuildUtil::buildGroups(context, scene.get(), true);
        return scene;
    }
    RSceneOptions options;
    // The loader keeps slices of the package: it gets the owning block.
    options.archive = bytes;
    const rs_ptr<RNode> loaded = RNodeUtil::asSceneNode(RSceneLoader::load(kPackageIndex, options));
    if (!loaded)
        return scene;
    loaded->viewMask = kViewMask;
    return static_cast<RSceneNode*>(loaded.get());
}

rs_ptr<RNode> EffectLoader::spawnEffect(int32_t kind, RNode* parent, int32_t life, const RMatrix34& matrix)
{
    if (!isKind(kind) || !parent)
        return nullptr;
    const Slot& slot = m_slots[size_t(kind)];
    if (!slot.scene)
        return nullptr;
    // Placement, animation and removal touch the clone only, so one loaded scene can be spawned
    // many times over.
    const rs_ptr<RNode> copy = RNodeUtil::asSceneNode(slot.scene->cloneTree(nullptr));
    if (!copy)
        return nullptr;
    parent->addChild(copy.get());
    // The node takes position, rotation and scale separately, so the matrix is split into the
    // three.
    copy->setPosition(matrix.getTranslation());
    copy->setRotation(matrix.getEulerAngles());
    copy->setScale({axisLength(matrix, 0), axisLength(matrix, 1), axisLength(matrix, 2)});
    static_cast<RSceneNode&>(*copy).startAnimation();
    if (life != 0)
        LNodeBehavior::link(new LNodeBehavior_autoRemoveFromParent(copy, life));
    return copy;
}

void EffectLoader::unload(int32_t kind)
{
    if (!isKind(kind))
        return;
    Slot& slot = m_slots[size_t(kind)];
    // The file goes before the block its read writes into.
    slot.file.reset();
    slot.buffer = nullptr;
    if (slot.scene) {
        if (slot.scene->getParent())
            slot.scene->detachFromParent();
        // Emptied explicitly, so the children leave the scene even if something else still holds a
        // reference to it.
        slot.scene->removeAllChildren();
        slot.scene = nullptr;
    }
    slot.state = 0;
}

// Unlike unload, this only drops the slot's reference to a scene and neither detaches nor empties
// it.
void EffectLoader::resetSlots()
{
    for (Slot& slot : m_slots)
        slot = Slot();
}
