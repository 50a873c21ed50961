/*
 * Holds the life of one enemy body, from init through the per-frame update to release. The kind's
 * resource supplies the starting values and the routines that update picks by state, while the
 * manager gives access to the heroine, the field and the capture data. Movement ends up in
 * modelMatrix, which prepareDraw later copies to the model's top node. A body counts as live while
 * kInUse is set; init sets it and release clears it, so callers of a routine must test it
 * afterwards.
 */
#include "game/enemy/CTovEnemy.h"

#include <cmath>

#include "engine/scene/RRenderKey.h"
#include "game/app/LGameData.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/play/CTovEffect.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/TovMathUtil.h"
#include "game/play/heroine/CTovLure.h"

namespace {

constexpr int32_t kPoolFruit = 1;
// Below the field's bottom by this much a body has fallen out.
constexpr float kFallMargin = 20.0f;

// Kinds whose models keep the blend mode of their files.
bool keepsBlendMode(int32_t id)
{
    switch (id) {
    case 16: case 17: case 18: case 20: case 203: case 204: case 205: case 257:
        return true;
    default:
        return false;
    }
}

bool isHidden(const RNode& node)
{
    return (node.renderKey & RRenderKeyLayout::kHidden) != 0;
}

} // namespace

CTovEnemy::CTovEnemy() = default;

CTovEnemy::~CTovEnemy()
{
    effectLink.reset();
    releaseModel();
}

void CTovEnemy::resetAnimName()
{
    // No clip bears it, so the first playAnimation always starts its clip.
    animName = u"\x01";
}

CTovPlayer* CTovEnemy::getPlayer() const
{
    return manager ? manager->player : nullptr;
}

CTovFieldWorld* CTovEnemy::getFieldWorld() const
{
    return manager ? manager->fieldWorld : nullptr;
}

int32_t CTovEnemy::init(CTovEnemyResource* kind, float x, float y, uint16_t spawnFlags, int16_t spawnLifetime,
                        int32_t setupArg, float vx, float vy, uint8_t spawnArg)
{
    if (!kind)
        return 0;
    timer = 0.0f;
    alwaysUpdate = alwaysDraw = 0;
    animNoBlend = 0;
    deathSe = 0;
    attachedEffect = nullptr;
    workWeak = RWeakPtr<RObject>();
    extraNode = nullptr;

    workU16 = 0;
    restoreHpAfterDown = 1;
    wasHit = 0;
    workBlock.fill(0);
    effects.fill(nullptr);

    resource = kind;
    fieldPolygon = kind->getFieldPolygon();
    next = nullptr;
    poolClass = 0;

    // A 0 in the kind means unset and gives scale 0.2, 100 hp or bullet damage 40. A negative
    // scale also falls back, but a negative hp is taken as it is.
    scale = kind->setScale > 0.0f ? kind->setScale : 0.2f;
    baseScale = scale;
    hp = kind->setHp != 0.0f ? kind->setHp : 100.0f;
    armourHp = hpInit = hp;
    bulletDamage = kind->bulletDamage != 0.0f ? kind->bulletDamage : 40.0f;

    flags = spawnFlags | kInUse;
    act = prevAct = 0;
    actTimer = 0;
    touchReaction = kDefaultTouchReaction;
    touchReactionOther = 0;
    modelIndex = 0;
    animIndex = 0;
    resetAnimName();
    animLoop = 1;
    spawnByte = spawnArg;

    flashTimer = flashPhase = 0;
    flashLevel = 0.0f;
    flashOn = 0;
    workByte3 = 0;
    flashPos = {};
    contactShape = 0;
    lureHolder = nullptr;
    frameCount = 0;

    position = {x, y, 0.0f};
    homePosition = {x, y};
    velocity = {vx, vy};
    lifetime = spawnLifetime;
    deathEffect = kDeathEffect;
    workS16 = 0;
    onMovingSection = workByte2 = 0;
    workFloat = 0.0f;
    groundNormal = {0.0f, 1.0f};
    contactSection = -1;
    downTime = kDefaultDownTime;
    state = 0;
    workWords.fill(0);
    workFloats8.fill(0.0f);
    flagMask = 0;
    contactPoint = {};
    workFloats2.fill(0.0f);

    up = {0.0f, 1.0f, 0.0f};
    rotation = rotationY = 0.0f;
    rotationYOn = rotationOn = rotationYDirty = transformDirty = 0;

    CTovFieldWorld* world = getFieldWorld();
    effectLink.emplace(world ? &world->effects() : nullptr, true);
    waterContact = {world, manager ? manager->gimmicks : nullptr};
    // A reused body may still have its old model, which must leave the scene before procSetup runs
    // and perhaps creates a new one.
    releaseModel();

    // Runs after the defaults, so the values it sets are not overwritten by them.
    if (kind->procSetup)
        kind->procSetup(this, setupArg);
    if (!(kind->stat & CTovEnemyResource::kStatNoMatrix))
        updateTransform(modelMatrix, flags & kFacingLeft, x, y, 0.0f);
    updateBasis();
    localToWorld(lureBox, kind->lureCollPar, 0);
    localToWorld(bodyBox, kind->stdCollPar, 0);
    return 1;
}

void CTovEnemy::update()
{
    ++actTimer;
    // The routines see actTimer 0 in the first update after act changed, then 1, 2 and so on.
    // Straight after init act equals prevAct, so the count there starts at 1 unless the setup
    // changed act.
    if (act != prevAct) {
        prevAct = act;
        actTimer = 0;
    }
    CTovFieldWorld* world = getFieldWorld();
    const TovColFieldBounds* bounds = world ? world->hitMap().getFieldBounds() : nullptr;
    // Bodies with a negative state are exempt. With the bottom at 0, a body at -20 stays and one
    // at -20.5 is released; the defeat is reported only while a quest runs.
    if (state >= 0 && bounds && position.y < bounds->bottom - kFallMargin) {
        LGameData* data = LGameData::instance();
        if (data && data->questRunning)
            data->reportEnemyDefeated(data->fieldNumber, getEnemyId());
        release(0);
        return;
    }
    if (model) {
        if (const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = model->getCurrentAnimation())
            adapter->loop = true;
    }

    // A routine may release the enemy: then the rest of the frame would act
    // on a cleared body (a factory loss counted twice, effects spawned again).
    bool leash = false;
    // State 0 runs procMove, a positive state procMoveDown, -1 procMoveHook, and anything lower
    // procMoveCaptured or, without that routine, updateHeld.
    if (state == 0) {
        if (resource->procMove)
            resource->procMove(this);
        if (!inUse())
            return;
        // A lifetime of 1 drops to 0 and kills the body in this same update. A negative one never
        // runs out, and the count stands still in other states.
        if (lifetime > 0)
            --lifetime;
        if (lifetime == 0) {
            die(deathEffect, 1);
            return;
        }
        leash = true;
    } else if (state > 0) {
        if (resource->procMoveDown) {
            resource->procMoveDown(this);
            leash = true;
        }
    } else if (state == -1) {
        if (resource->procMoveHook)
            resource->procMoveHook(this);
    } else if (resource->procMoveCaptured) {
        resource->procMoveCaptured(this);
    } else {
        updateHeld();
    }
    if (!inUse())
        return;
    // Hooked and captured bodies never set leash, so they can be carried away from their factory
    // without being released.
    if (leash && !isNearFactory()) {
        spawnEffect(position.x, position.y, kDeathEffect, 1.0f);
        release(1);
        return;
    }
    if (resource->splashType >= 0)
        waterContact.update(velocity.y, modelMatrix, resource->splashType);
    if (effectLink) {
        const auto& p = resource->piyoPos;
        // Points are row vectors here, with the translation in elements 12 to 14. With no
        // rotation, scale 1 and translation (10, 5, 0), a piyoPos of (0, 2, 0) lands at (10, 7,
        // 0).
        const float* m = modelMatrix;
        effectLink->facingLeft = facingLeft();
        effectLink->position = {p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12],
                                p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13],
                                p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]};
    }
    ++frameCount;
}

void CTovEnemy::updateHeld()
{
    const CTovPlayer* heroine = getPlayer();
    if (!heroine || !manager)
        return;
    float ax = manager->captureArc[0];
    const float ay = manager->captureArc[1];
    if (heroine->state & CTovPlayer::kFacingLeft)
        ax = -ax;
    const float length = std::hypot(ax, ay);
    const float f = model && model->boneNode ? 0.8f : 0.1f;
    // Stretches the arc by part of the body's half height, so taller bodies are held further out.
    // An arc of (3, 4) has length 5; with half height 2 and f 0.8, k is 6.6 / 5 = 1.32 and the
    // offset (3.96, 5.28). A zero arc puts the body on the heroine's position and avoids the
    // division.
    const float k = length > 0.0f ? (bodyBox.halfHeight * f + length) / length : 0.0f;
    updateTransform(modelMatrix, flags & kFacingLeft, heroine->x + ax * k, heroine->y + ay * k, position.z);
    // Just past 0.6 the model is drawn at about 0.8 of scale, at 1.0 at 0.4. The scale field
    // itself is not changed, so the shrinking does not add up over frames.
    const float t = manager->captureProgress;
    if (model && model->scene && sceneRoot && t > 0.6f)
        sceneRoot->setUniformScale((1.4f - t) * scale);
    if (attachedEffect) {
        attachedEffect->setPosition(modelMatrix[12], modelMatrix[13], modelMatrix[14]);
        attachedEffect->step();
    }
}

void CTovEnemy::release(int32_t)
{
    // A fastened line that holds this body loses it and is told so.
    if (lureHolder && lureHolder->state == CTovLure::kFastened && lureHolder->hooked == this) {
        lureHolder->hooked = nullptr;
        lureHolder->flags |= CTovLure::kForced;
    }
    if (attachedEffect) {
        attachedEffect->release(0);
        attachedEffect = nullptr;
    }
    for (CTovEffect*& effect : effects) {
        if (effect && effect->node())
            effect->stop();
        effect = nullptr;
    }
    if (effectLink)
        effectLink->release();
    // This is what update tests after running a routine, to stop work on a body that was released
    // meanwhile.
    flags &= ~kInUse;
    releaseModel();
    resetAnimName();
    animIndex = 0;
    workWeak = RWeakPtr<RObject>();
    if (extraNode && extraNode->getParent())
        extraNode->detachFromParent();
    extraNode = nullptr;
}

void CTovEnemy::createModel(int32_t index)
{
    releaseModel();
    model = rs_ptr<CTovModel>(new CTovModel());
    if (const rs_ptr<CTovModel> shared = resource ? resource->getModel(index) : nullptr)
        model->instantiate(shared);
    if (model->scene && model->root) {
        sceneRoot = model->root;
        // The extra node keeps two transforms apart: prepareDraw overwrites the top node from
        // modelMatrix, while sceneRoot below it holds the enemy's own scale, which updateHeld
        // shrinks.
        const rs_ptr<RNode> top(new RNode());
        top->addChild(sceneRoot.get());
        model->setRootNode(top);
        sceneRoot->setScale({scale, scale, scale});
        // init resets poolClass to 0, so a fruit must have its class set again before its model is
        // created to keep its blend mode.
        if (poolClass != kPoolFruit && !keepsBlendMode(getEnemyId()))
            sceneRoot->setBlendModeRecursive(8, 255);
    }
    CTovFieldWorld* world = getFieldWorld();
    if (world && world->rootNode() && model->root)
        world->rootNode()->addChild(model->root.get());
}

void CTovEnemy::releaseModel()
{
    // Dropping the pointers alone would leave the node a child of the field's root.
    if (model && model->root && model->root->getParent())
        model->root->detachFromParent();
    model = nullptr;
    sceneRoot = nullptr;
}

void CTovEnemy::prepareDraw()
{
    RNode* root = model ? model->root.get() : nullptr;
    if (!root)
        return;
    // A negative modelIndex hides the model and also skips its animation update, so the clip is
    // not advanced here meanwhile. The isHidden tests save a walk through the whole tree when
    // nothing changes.
    if (modelIndex < 0) {
        if (!isHidden(*root))
            root->setVisibleRecursive(false);
        return;
    }
    if (isHidden(*root))
        root->setVisibleRecursive(true);
    float angles[3];
    float scales[3];
    float translation[3];
    TovMathUtil::decomposeMatrix(angles, scales, translation, modelMatrix);
    root->setRotationXYZ(-angles[1], -angles[0], angles[2]);
    root->setScale({scales[0], scales[1], scales[2]});
    root->setPosition({translation[0], translation[1], translation[2]});
    if (const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = model->getCurrentAnimation())
        adapter->update();
}
