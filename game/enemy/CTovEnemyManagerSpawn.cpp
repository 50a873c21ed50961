/*
 * Decides whether a spawner has room to release its first related kind and where that child would
 * start. The child's half sizes and outline come from its kind record, the start point from the
 * definition's offsets or a bone, and rays and outline sweeps then test the field's collision. The
 * first hit ends the check with false, and the outputs are written only after the last test.
 */
#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/play/collision/CTovFieldCol.h"

namespace {

// Kinds that release their children from their back: their launch path is
// tested from there too.
constexpr int32_t kTallSpawner = 78;
constexpr int32_t kBackSpawner = 43;
// Every test here runs at the end of the frame's motion.
constexpr float kAtFrameEnd = 1.0f;

bool rayHits(CTovFieldCol& col, float x0, float y0, float x1, float y1)
{
    TovColRay ray;
    ray.startX = x0;
    ray.startY = y0;
    ray.endX = x1;
    ray.endY = y1;
    ray.startTime = kAtFrameEnd;
    TovColHit hit;
    return col.raycast(hit, ray);
}

bool sweepHits(CTovFieldCol& col, const TovColPolygon& outline, float x0, float y0, float x1, float y1)
{
    TovColRay ray;
    ray.box = &outline;
    ray.startX = x0;
    ray.startY = y0;
    ray.endX = x1;
    ray.endY = y1;
    ray.startTime = kAtFrameEnd;
    TovColHit hit;
    return col.sweepBox(hit, ray);
}

} // namespace

bool CTovEnemyManager::canSpawnAt(CTovEnemy& spawner, const TovEnemySpawnDef& definition, float& outX, float& outY)
{
    CTovFieldCol* col = getFieldCol();
    const CTovEnemyResource* own = spawner.resource;
    if (!col || !own)
        return false;
    // A child kind outside the table, or one without a record, has no
    // outline to test.
    const int32_t childId = own->relatedIds.empty() ? 0 : own->relatedIds.front();
    // This check must come before the lookup below, because operator[] on the map would insert an
    // empty record for an id that has none.
    if (childId < 0 || childId >= kindCount || !loader || !loader->findResource(childId))
        return false;
    const CTovEnemyResource& child = kindRecords[uint16_t(childId)];
    const float hw = child.stdCollPar.halfWidth;
    const float hh = child.stdCollPar.halfHeight;
    const TovColPolygon& outline = child.getFieldPolygon();

    const float s = spawner.facingLeft() ? -1.0f : 1.0f;
    const float sx = spawner.position.x, sy = spawner.position.y;
    // The x offset is mirrored with the facing: a spawner at x 10 with offset 2 starts the child
    // at 8 when it faces left.
    float x = sx + s * definition.xOffset;
    float y = sy + definition.yOffset + 1.0f;
    // A bone that is found replaces both coordinates, so the definition's offsets no longer count.
    if (const rs_ptr<RNode> bone = definition.bone.empty() ? nullptr : spawner.getBoneNode(definition.bone)) {
        const RVector3 at = bone->getWorldMatrix().getTranslation();
        x = at.x;
        y = at.y;
    }
    // Twice the half width plus a margin, signed by the facing: a half width of 0.5 looks 1.3
    // units ahead.
    const float reach = s * (2.0f * hw + 0.3f);
    if (rayHits(*col, sx, sy, x, y + hh) || rayHits(*col, sx, sy, x + reach, y + hh))
        return false;
    const int32_t id = spawner.getEnemyId();
    if (id == kTallSpawner || id == kBackSpawner) {
        const float backY = sy + 3.097992f + hh;
        if (rayHits(*col, sx, sy, sx + s * 0.0239315f, backY) || rayHits(*col, sx, sy, x + reach, backY))
            return false;
    }
    // The rays are thin lines from the spawner; this sweep tests the child's real outline over
    // half its width.
    if (sweepHits(*col, outline, x, y, x + s * hw, y))
        return false;
    if (id == kTallSpawner) {
        const float fromX = sx + s * 1.3106232f, fromY = sy + 2.982536f;
        if (sweepHits(*col, outline, fromX, fromY, fromX + s * hw, fromY))
            return false;
    }
    outX = x;
    outY = y;
    return true;
}
