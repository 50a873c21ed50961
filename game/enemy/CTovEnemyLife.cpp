/*
 * Gives a creature its effects and sounds through the field world, ends its life along paths that
 * all finish in release, and reads its id and damage from the kind record, with -1 and 0 when
 * there is none.
 */
#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/play/CTovFieldWorld.h"

bool CTovEnemy::spawnEffect(float x, float y, int32_t kind, float effectScale)
{
    CTovFieldWorld* world = getFieldWorld();
    if (!world)
        return false;
    world->effects().spawn(kind, {x, y, 1.0f}, false, effectScale);
    // True says that there was a world, not that an effect came out.
    return true;
}

bool CTovEnemy::playSe(int32_t id, int32_t delay)
{
    CTovFieldWorld* world = getFieldWorld();
    if (!world)
        return false;
    // Id 0 means no sound and counts as success, though only while there is a world.
    return id == 0 || world->requestSe(position.x, position.y, id, 1.0f, 1.0f, delay) > 0;
}

void CTovEnemy::vanish(int32_t effectKind, int32_t reason)
{
    spawnEffect(position.x, position.y, effectKind, 1.0f);
    // Must stay last: release ends the object's life, so its position has to be read before.
    release(reason);
}

void CTovEnemy::vanishIf(int32_t effectKind, int32_t reason)
{
    if (effectKind != 0)
        spawnEffect(position.x, position.y, effectKind, 1.0f);
    release(reason);
}

void CTovEnemy::die(int32_t effectKind, int32_t reason)
{
    CTovFieldWorld* world = getFieldWorld();
    if (deathSe && world) {
        world->requestSe(position.x, position.y, deathSe, 1.0f, 1.0f, 0);
        // Cleared so that another call cannot sound the death twice.
        deathSe = 0;
    }
    vanishIf(effectKind, reason);
}

bool CTovEnemy::isNearFactory() const
{
    // Only a live factory leashes its creature; none can spawn one yet.
    return true;
}

int32_t CTovEnemy::getEnemyId() const
{
    return resource ? resource->id : -1;
}

int32_t CTovEnemy::getAttackDamage() const
{
    return resource ? resource->attackDamage : 0;
}
