/*
 * Owns the creature objects and kind records and fills a field with them. load reads the setup,
 * marks the kinds that the hit map's placements call for, loads the marked records and then places
 * the creatures, each step needing the result of the one before. Bodies stay in the pool for
 * reuse, while those in play are chained through next from activeList. spawnEnemy adds one later
 * by the same route: look up the kind, take a free body, init it, link it.
 */
#include "game/enemy/CTovEnemyManager.h"

#include <algorithm>
#include <bit>

#include "engine/fs/RResourceUtil.h"
#include "game/enemy/CTovEnemy.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr int32_t kFileHeap = 1;
// Hit-map object kinds that place a creature (facing left, facing right);
// the record's param is the enemy id.
constexpr uint16_t kPlaceLeft = 3;
constexpr uint16_t kPlaceRight = 4;
// The kind whose placements alternate their model and are counted in the
// capture mask.
constexpr int32_t kMaskedKind = 8;

} // namespace

CTovEnemyManager::~CTovEnemyManager()
{
    // The active list only points at these bodies, so deleting the pool is enough.
    for (CTovEnemy* enemy : pool)
        delete enemy;
}

CTovFieldCol* CTovEnemyManager::getFieldCol() const
{
    return fieldWorld ? &fieldWorld->hitMap() : nullptr;
}

int32_t CTovEnemyManager::load(const TovPlayContext& context)
{
    fieldWorld = context.world;
    player = context.player;
    gimmicks = context.gimmicks;
    loader = rs_ptr<TovEnemyLoader>(new TovEnemyLoader());
    drawStep = 0;
    // loadStep rests at 3 after a full load, so unless it is reset a further call renews the
    // context pointers and skips the steps.
    if (loadStep == 0) {
        loader->readSetup(RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, kSetupFile, kFileHeap));
        kindCount = loader->kindCount();
        for (int32_t id = 0; id < kindCount; ++id)
            neededKinds[uint16_t(id)] = 0;
        activeList = nullptr;
        // Goes with emptying the list: a body still marked as linked would be passed over by
        // acquireEnemy although no list holds it.
        for (CTovEnemy* enemy : pool)
            enemy->linked = false;
        if (CTovFieldCol* col = getFieldCol()) {
            TovColObjectCursor cursor;
            while (const TovColObject* object = col->nextObject(cursor)) {
                if ((object->kind == kPlaceLeft || object->kind == kPlaceRight) && object->param < kindCount) {
                    neededKinds[object->param] = 1;
                    // The kinds that a placed one lists are loaded along with it, even if the map
                    // places none of them.
                    markRelatedKinds(object->param);
                }
            }
        }
        loadStep = 1;
    }
    if (loadStep == 1) {
        for (const auto& [id, record] : loader->records()) {
            const auto needed = neededKinds.find(id);
            if (id < kindCount && needed != neededKinds.end() && needed->second)
                kindRecords[id].load(*record);
        }
        loadStep = 2;
    }
    if (loadStep == 2) {
        placeFieldEnemies();
        loadStep = 3;
    }
    dizzySeChannel = -1;
    // Back to the start of the arc, the same point that calcCaptureArc gives for t = 0.
    captureArc[0] = kArcStartX;
    captureArc[1] = kArcStartY;
    return 1;
}

void CTovEnemyManager::placeFieldEnemies()
{
    captureMask = 0;
    CTovFieldCol* col = getFieldCol();
    if (!col)
        return;
    size_t index = 0;
    int16_t placement = 0;
    TovColObjectCursor cursor;
    while (const TovColObject* object = col->nextObject(cursor)) {
        if ((object->kind != kPlaceLeft && object->kind != kPlaceRight) || object->param >= kindCount)
            continue;
        // index grows by one per placement, so it is at most equal to the pool's size and a single
        // new body always fills the gap.
        if (index == pool.size())
            createEnemyObject(kPoolEnemy);
        CTovEnemy* enemy = pool[index];
        CTovEnemyResource& kind = kindRecords[object->param];
        // The body outline's bottom stands on the record's point.
        const float y = object->y - kind.getFieldPolygon().minY;
        const uint16_t facing = object->kind == kPlaceLeft ? CTovEnemy::kFacingLeft : 0;
        // The record's first float slot is passed on bit for bit as an integer, without
        // conversion. Only a body that init accepts enters the active list.
        if (enemy->init(&kind, object->x, y, facing, -1, std::bit_cast<int32_t>(object->floats[0]), 0.0f, 0.0f, 0)) {
            linkEnemy(enemy);
            if (object->param == kMaskedKind) {
                enemy->workWords[0] = placement;
                // Placements 0, 1, 2 get models 1, 0, 1. The model is rebuilt only when init chose
                // the other one.
                const int16_t modelIndex = placement % 2 == 0 ? 1 : 0;
                if (modelIndex != enemy->modelIndex) {
                    enemy->modelIndex = modelIndex;
                    enemy->releaseModel();
                    enemy->createModel(modelIndex);
                }
            }
        }
        // Both counters advance even when init fails, so a creature's number follows the order of
        // the map's records and not the successes.
        ++index;
        if (object->param == kMaskedKind)
            ++placement;
    }
}

void CTovEnemyManager::markRelatedKinds(int32_t id)
{
    const rs_ptr<TovEnemyLoader::ResourcePar> record = loader ? loader->findResource(id) : nullptr;
    if (!record)
        return;
    // A negative entry ends the list, while one beyond the kind count is merely skipped.
    for (const int32_t entry : record->relatedIds) {
        if (entry < 0)
            return;
        if (entry >= kindCount)
            continue;
        // A kind marked already has had its own related kinds marked: this
        // also ends a cycle in the table.
        uint8_t& needed = neededKinds[uint16_t(entry)];
        if (needed)
            continue;
        // Has to be set before the recursion, or a kind that lists itself would recurse without
        // end.
        needed = 1;
        markRelatedKinds(entry);
    }
}

void CTovEnemyManager::markKindNeeded(int32_t id)
{
    // Marks this kind alone; its related kinds are not followed.
    if (id >= 0 && id < kindCount)
        neededKinds[uint16_t(id)] = 1;
}

CTovEnemyResource* CTovEnemyManager::getKindRecord(int32_t id)
{
    if (id < 0 || id >= kindCount)
        return nullptr;
    return &kindRecords[uint16_t(id)];
}

CTovEnemy* CTovEnemyManager::createEnemyObject(int32_t poolClass)
{
    // There is one pool class; another value yields null, which acquireEnemy hands on to its
    // caller.
    if (poolClass != kPoolEnemy)
        return nullptr;
    CTovEnemy* enemy = new CTovEnemy();
    enemy->flags = 0;
    enemy->manager = this;
    pool.push_back(enemy);
    return enemy;
}

CTovEnemy* CTovEnemyManager::acquireEnemy(int32_t poolClass)
{
    for (CTovEnemy* enemy : pool) {
        // A body released during the update walk stays linked until the walk
        // passes it: handing it out then would cut or loop the list.
        if (enemy->poolClass == poolClass && !enemy->inUse() && !enemy->linked)
            return enemy;
    }
    return createEnemyObject(poolClass);
}

CTovEnemy* CTovEnemyManager::spawnEnemy(int32_t id, float x, float y, uint16_t flags, int16_t lifetime,
                                        int32_t poolClass)
{
    CTovEnemyResource* kind = getKindRecord(id);
    // An id in range is not enough, as a record without models cannot be shown.
    if (!kind || kind->models.empty())
        return nullptr;
    CTovEnemy* enemy = acquireEnemy(poolClass);
    // A body whose init fails is not lost: it stays in the pool, unlinked.
    if (!enemy || !enemy->init(kind, x, y, flags, lifetime, 0, 0.0f, 0.0f, 0))
        return nullptr;
    linkEnemy(enemy);
    return enemy;
}

void CTovEnemyManager::linkEnemy(CTovEnemy* enemy)
{
    // Must not be called for a body that is already linked: overwriting its next would cut the
    // list or close it into a loop.
    enemy->next = activeList;
    enemy->linked = true;
    activeList = enemy;
}

void CTovEnemyManager::calcCaptureArc(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    captureProgress = t;
    const float u = 1.0f - t;
    const float p[4][2] = {{kArcStartX, kArcStartY}, {-0.134214f, 0.668514f}, {-0.089849f, 0.608645f},
                           {-0.546714f, 0.17925f}};
    // The weights of a cubic Bezier curve, which add up to 1: at t = 0.5 they are 0.125, 0.375,
    // 0.375 and 0.125. The curve starts at the first point and ends at the last, and the middle
    // two only bend it.
    const float w[4] = {u * u * u, 3.0f * u * u * t, 3.0f * u * t * t, t * t * t};
    for (int32_t axis = 0; axis < 2; ++axis)
        captureArc[axis] = w[0] * p[0][axis] + w[1] * p[1][axis] + w[2] * p[2][axis] + w[3] * p[3][axis];
}
