#include "game/enemy/kinds/SmallKinds.h"

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/play/CTovEffect.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/collision/CTovFieldCol.h"

namespace {

constexpr int32_t kFruitPool = 1;
constexpr uint16_t kBulletFlags = 0x3800;
constexpr int32_t kGlowEffect = 33;
constexpr float kGlowScale = 0.5f;
constexpr int32_t kStarEffect = 45;
constexpr int32_t kBulletEndSe = 216;
constexpr int32_t kHitEffect = 49;
constexpr float kHitEffectScale = 0.75f;
constexpr int32_t kHitSe = 215;
constexpr int32_t kKillEffect = 48;

// The creatures a killing shot ends at once (with their death effect on the
// next frame); the second list only when they were thrown in.
bool diesAtOnce(int32_t id)
{
    switch (id) {
    case 10: case 51: case 52: case 53: case 54: case 85: case 87: case 89: case 90: case 91: case 211: case 212:
        return true;
    default:
        return false;
    }
}

bool diesAtOnceWhenThrown(int32_t id) { return id == 69 || id == 256 || id == 259 || id == 262; }

bool losesGuardWhenKilled(int32_t id) { return id == 50 || id == 80 || id == 81 || id == 251; }

bool skippedByBullet(const CTovEnemy& bullet, const CTovEnemy& target)
{
    return target.hpInit < 0.0f || target.lureHolder || (target.state != 0 && !(target.flags & CTovEnemy::kAlwaysTouchable)) ||
           target.poolClass == kFruitPool || target.modelIndex < 0 || target.getEnemyId() == bullet.getEnemyId() ||
           (target.isArmouredKind() && (target.flags & CTovEnemy::kCaught));
}

bool overlaps(const TovEnemyBox& a, const TovEnemyBox& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return (dx < 0.0f ? -dx : dx) <= a.halfWidth + b.halfWidth && (dy < 0.0f ? -dy : dy) <= a.halfHeight + b.halfHeight;
}

void startDizzy(CTovEnemy& target)
{
    if (target.effectLink)
        target.effectLink->start();
}

// A killing shot: the target's outcome by its id.
void applyKill(CTovEnemy& target)
{
    const int32_t id = target.getEnemyId();
    if (diesAtOnce(id) || (diesAtOnceWhenThrown(id) && target.spawnByte != 0)) {
        target.lifetime = 1;
    } else if (losesGuardWhenKilled(id)) {
        target.flags &= ~(CTovEnemy::kAlwaysTouchable | CTovEnemy::kUncatchable | CTovEnemy::kHarmless);
        startDizzy(target);
        target.state = int16_t(2 * target.downTime);
    } else if (!target.isArmouredKind()) {
        target.state = int16_t(2 * target.downTime);
        if (!(target.flags & CTovEnemy::kHarmless))
            startDizzy(target);
    }
}

// The hit scan; false once a killing hit has ended the bullet.
bool scanHits(CTovEnemy* bullet)
{
    CTovEnemyManager* manager = bullet->manager;
    if (!manager)
        return true;
    for (CTovEnemy* target = manager->activeList; target; target = target->next) {
        if (target == bullet || skippedByBullet(*bullet, *target))
            continue;
        const bool armoured = target->isArmouredKind();
        if (!overlaps(armoured ? target->bodyBox : target->lureBox, bullet->bodyBox))
            continue;
        bullet->spawnEffect(bullet->position.x, bullet->position.y, kHitEffect, kHitEffectScale);
        bullet->playSe(kHitSe, 0);
        (armoured ? target->armourHp : target->hp) -= target->bulletDamage;
        target->wasHit = 1;
        if (target->hp > 0.0f) {
            if (target->getEnemyId() == 251)
                target->state = bullet->downTime;
            bullet->release(0);
            continue;
        }
        applyKill(*target);
        bullet->spawnEffect(bullet->position.x, bullet->position.y, kKillEffect, 1.0f);
        bullet->release(0);
        return false;
    }
    return true;
}

} // namespace

namespace enemykinds {

void SetupDonguri(CTovEnemy*, int32_t) {}
void SetupHint(CTovEnemy*, int32_t) {}

void SetupBullet(CTovEnemy* enemy, int32_t)
{
    enemy->vanishAfterDown = 1;
    enemy->alwaysUpdate = enemy->alwaysDraw = 1;
    enemy->createModel(0);
    enemy->position.z = -0.5f;
    enemy->flags |= kBulletFlags;
    if (enemy->effectLink)
        enemy->effectLink->release();
    enemy->animMap.clear();
    enemy->animMap[0] = enemy->model && enemy->model->scene ? u"play_std" : u"None";
    enemy->act = 0;
    enemy->touchReaction = 0;
    enemy->deathEffect = kStarEffect;
    enemy->deathSe = kBulletEndSe;
    CTovFieldWorld* world = enemy->getFieldWorld();
    enemy->attachedEffect =
        world ? world->effects().spawn(kGlowEffect, {enemy->position.x, enemy->position.y, 0.0f}, false, kGlowScale)
              : nullptr;
}

void MoveDonguri(CTovEnemy*) {}
void MoveDonguriDownHook(CTovEnemy*) {}
void MoveHint(CTovEnemy*) {}

void MoveBullet(CTovEnemy* enemy)
{
    if (!scanHits(enemy) || !enemy->inUse())
        return;
    CTovFieldCol* col = enemy->manager ? enemy->manager->getFieldCol() : nullptr;
    if (col) {
        TovColRay ray;
        ray.box = &enemy->fieldPolygon;
        ray.startX = enemy->position.x;
        ray.startY = enemy->position.y;
        ray.endX = enemy->position.x + enemy->velocity.x;
        ray.endY = enemy->position.y + enemy->velocity.y;
        ray.startTime = 1.0f;
        TovColHit hit;
        if (col->sweepBox(hit, ray)) {
            enemy->vanish(kStarEffect, 0);
            return;
        }
    }
    enemy->position.x += enemy->velocity.x;
    enemy->position.y += enemy->velocity.y;
    enemy->updateBasis();
    enemy->buildMatrix(enemy->modelMatrix, enemy->facingLeft());
    if (enemy->attachedEffect)
        enemy->attachedEffect->setPosition(enemy->modelMatrix[12], enemy->modelMatrix[13], enemy->modelMatrix[14]);
    enemy->updateBoxes(0, 0);
}

void MoveBulletDownHook(CTovEnemy* enemy) { enemy->release(0); }

void TouchDonguri(CTovEnemy*, CTovPlayer*, int32_t) {}

} // namespace enemykinds
