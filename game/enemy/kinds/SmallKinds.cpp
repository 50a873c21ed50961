/*
 * Runs three small kinds: a Donguri that bounces and tumbles until it is hooked or touched, a Hint
 * that rises when the heroine is near and later sinks, and a Bullet that damages creatures it
 * overlaps. Setup creates the model and seeds flags and clips; the move routines then keep their
 * state in the enemy itself (velocity, act, workWords, flagMask), so setup has to come first. A
 * Bullet also walks the manager's active list and writes the hit points, state and flags of other
 * enemies. Donguri and Bullet refresh matrix and boxes after moving, so later overlap tests see
 * the new place.
 */
#include "game/enemy/kinds/SmallKinds.h"

#include <algorithm>
#include <cmath>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/play/CTovEffect.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/collision/TovColSectionState.h"
#include "game/play/heroine/CTovLure.h"
#include "game/play/heroine/CTovPlayer.h"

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

constexpr float kDonguriBase = 0.025f;
constexpr float kDonguriStartSpeed = 0.1f;
constexpr float kDonguriDrag = 0.9975f;
constexpr float kGravity = 0.009f;
// The two falling speeds gained per frame in flight: 0.00315 for the big one, 0.0063 for the
// others. On the hook the full 0.009 applies to both.
constexpr float kBigDonguriGravity = 0.35f * kGravity;
constexpr float kDonguriGravity = 0.7f * kGravity;
// A bounce keeps 70 % of the speed along the normal.
constexpr float kBounce = 1.7f;
constexpr int32_t kBounceSweeps = 4;
constexpr int32_t kBounceSe = 203;
constexpr int16_t kBounceSeCooldown = 15;
constexpr int32_t kDonguriSmoke = 13;
constexpr int32_t kDonguriVanish = 15;
constexpr int32_t kDonguriSe = 101;
constexpr int32_t kBigDonguriId = 22;
// This and kCooldownWord are indices into the enemy's workWords, so the two counters must keep
// different slots.
constexpr int32_t kLineFramesWord = 0;
constexpr int32_t kCooldownWord = 12;
constexpr uint32_t kNoGravityBit = 4;
// An eighth of pi, or 22.5 degrees: 16 steps make one full turn, which is why MoveDonguri takes
// the frame count modulo 16.
constexpr float kTumbleStep = 0.3926991f;
constexpr int16_t kBigDonguriRelaxFrames = 10;
// The move's result bit of a body wedged in the field.
constexpr uint16_t kStuck = 0x20;

constexpr float kHintDepth = 2.6f;
constexpr uint16_t kHintFlags = 0x3c00;
// A bit number, not a mask: HintSetAct shifts 1 by it to clear the bit in flagMask.
constexpr uint32_t kScrubBit = 0;
constexpr float kHintReachSq = 4.5f * 4.5f;
constexpr float kCrouchDrop = 0.095f;
constexpr int32_t kHintShownFrames = 600;
enum HintAct : int16_t { kHidden = 0, kRising = 1, kShown = 2, kSinking = 3 };
enum HintClip : int32_t { kClipShown = 0, kClipIdle = 1, kClipSinking = 2, kClipRising = 3 };
// Both clip tables are indexed by HintClip, so their rows must stay in the order of that enum.
constexpr TovAnimClip kHintSceneClips[] = {
    {1, u"play_td"}, {2, u"play_none_std"}, {3, u"play_Disappearance"}, {4, u"play_Emergence"}};
constexpr TovAnimClip kHintDaxClips[] = {{0, u"None"}, {1, u"None"}, {2, u"None"}, {3, u"None"}};
// Indexed by HintAct: kHidden plays the idle clip, kShown the shown one. The two enums number
// their values differently, so an act must go through this table before it reaches hintClip.
constexpr int32_t kHintActClip[] = {kClipIdle, kClipRising, kClipShown, kClipSinking};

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

// Leaves out targets that a shot must pass through: those on a lure, those already down unless
// always touchable, fruit, and armoured ones that are caught. The id comparison also keeps bullets
// of one kind from hitting each other.
bool skippedByBullet(const CTovEnemy& bullet, const CTovEnemy& target)
{
    return target.hpInit < 0.0f || target.lureHolder || (target.state != 0 && !(target.flags & CTovEnemy::kAlwaysTouchable)) ||
           target.poolClass == kFruitPool || target.modelIndex < 0 || target.getEnemyId() == bullet.getEnemyId() ||
           (target.isArmouredKind() && (target.flags & CTovEnemy::kCaught));
}

bool overlaps(const TovEnemyBox& a, const TovEnemyBox& b)
{
    // Centre distance against the sum of the half sizes on both axes. Edges that just touch count:
    // centres 1.0 apart with half widths of 0.5 and 0.5 overlap in x.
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
        // With kAlwaysTouchable gone, the nonzero state set below makes skippedByBullet pass over
        // this target while it is down.
        target.flags &= ~(CTovEnemy::kAlwaysTouchable | CTovEnemy::kUncatchable | CTovEnemy::kHarmless);
        startDizzy(target);
        // A shot keeps the target down for twice its own downTime: 120 gives a state of 240. The
        // cast narrows to 16 bits, so the doubled value has to stay within 32767.
        target.state = int16_t(2 * target.downTime);
    } else if (!target.isArmouredKind()) {
        target.state = int16_t(2 * target.downTime);
        // A harmless target goes down as well, but without the dizzy effect. An armoured one
        // outside both id lists gets neither.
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
        // Armoured kinds are tested with the body box and lose armourHp; the others are tested
        // with the lure box and lose hp.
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

bool hasScene(const CTovEnemy& enemy) { return enemy.model && enemy.model->scene; }

rs_ptr<RNodeUtil::RAnimationAdapter> currentAdapter(const CTovEnemy& enemy)
{
    return enemy.model ? enemy.model->getCurrentAnimation() : nullptr;
}

const TovAnimClip& hintClip(const CTovEnemy& enemy, int32_t index)
{
    return (hasScene(enemy) ? kHintSceneClips : kHintDaxClips)[index];
}

// Compares squared distances, which saves the root. The radius is 4.5, so offsets of 3 and 3 give
// 18 against 20.25 and count as near. Without a heroine the answer is false, so the Hint stays
// down.
bool HintIsPlayerNear(const CTovEnemy& enemy)
{
    const CTovPlayer* heroine = enemy.getPlayer();
    if (!heroine)
        return false;
    const float dx = heroine->x - enemy.bodyBox.x;
    const float dy = heroine->y - (heroine->crouch ? kCrouchDrop : 0.0f) - enemy.bodyBox.y;
    return dx * dx + dy * dy <= kHintReachSq;
}

// Ends any scrub: normal clip speed returns and the scrub bit is cleared. It only fills the entry,
// so the caller must pass that to playAnimation afterwards for the new clip to show.
void HintSetAct(CTovEnemy& enemy, TovAnimEntry& entry, int16_t act)
{
    entry.assign(hintClip(enemy, kHintActClip[act]), 1.0f, 1, 0);
    enemy.act = act;
    if (const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = currentAdapter(enemy))
        adapter->speed = 1.0f;
    enemy.flagMask &= ~(uint64_t(1) << kScrubBit);
}

// One frame of the paused clip toward the end of the target act's clip (its
// start when the clip is the other act's); there the target act takes over.
void HintScrub(CTovEnemy& enemy, TovAnimEntry& entry, bool keep)
{
    // With keep set, the act stays as it is, so a Hint that has turned back to rising finishes
    // even if the heroine walks off. Otherwise her distance picks the direction again.
    const int16_t target = keep ? enemy.act : (HintIsPlayerNear(enemy) ? kRising : kSinking);
    enemy.act = target;
    const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = currentAdapter(enemy);
    const float frames = adapter ? adapter->getFrameCount() : 0.0f;
    // Position in the clip as a fraction from 0 to 1. Without an adapter frames is 0, so the
    // pointer is not used and the target act is entered at once below.
    float p = frames > 0.0f ? adapter->getCurrentFrame() / frames : 0.0f;
    // Example: the heroine returns at frame 30 of a 40-frame sinking clip. The target is rising
    // but the clip is not, so the goal is 0 and p goes from 0.75 to 0.725, playing the sinking
    // backwards.
    const float goal = (target == kRising) == (enemy.animName == hintClip(enemy, kClipRising).name) ? 1.0f : 0.0f;
    if (p != goal && frames > 0.0f) {
        const float step = 1.0f / frames;
        // The clamp lands exactly on the goal, so the equality test below is reliable despite
        // rounding in the steps.
        p = p < goal ? std::min(goal, p + step) : std::max(goal, p - step);
        entry.assignNamedFrame(enemy.animIndex, p, enemy.animName.c_str(), 0);
    }
    if (p == goal || frames <= 0.0f)
        HintSetAct(enemy, entry, target == kRising ? kShown : kHidden);
}

} // namespace

namespace enemykinds {

void SetupDonguri(CTovEnemy* enemy, int32_t)
{
    enemy->createModel(0);
    enemy->workFloat = kDonguriBase;
    enemy->vanishAfterDown = 1;
    const int32_t id = enemy->getEnemyId();
    if (id == kBigDonguriId || id == kBigDonguriId + 1)
        enemy->deathSe = kDonguriSe;
    // A nonzero spawnByte keeps the velocity the enemy already has; only the others start at 0.1
    // in the direction they face.
    if (enemy->spawnByte == 0)
        enemy->velocity = {enemy->facingLeft() ? -kDonguriStartSpeed : kDonguriStartSpeed, 0.0f};
    enemy->deathEffect = id == kBigDonguriId ? kDonguriVanish : kDonguriSmoke;
    enemy->touchReaction = 1;
    if (enemy->effectLink)
        enemy->effectLink->stop();
    enemy->flags |= CTovEnemy::kHarmless;
}

void SetupHint(CTovEnemy* enemy, int32_t)
{
    // The model comes first because hintClip chooses its table by whether the model has a scene.
    enemy->createModel(0);
    enemy->homePosition = {enemy->position.x, enemy->position.y};
    enemy->position.z = kHintDepth;
    enemy->animName = u"None";
    if (RNode* root = enemy->model ? enemy->model->root.get() : nullptr) {
        const RVector3 turn{0.0f, -0.5f * float(M_PI), 0.0f};
        // A quarter turn about the vertical axis. The dirty flag is raised only on a real change,
        // and the new rotation needs it to be taken up by the node.
        if (root->preRotation != turn) {
            root->preRotation = turn;
            root->flags |= RNode::kFlagDirty;
        }
    }
    enemy->workFloat = 0.0f;
    enemy->flags |= kHintFlags;
    enemy->touchReaction = 0;
    enemy->act = kHidden;
    enemy->animMap.clear();
    for (int32_t i = 0; i < 4; ++i)
        enemy->animMap[i] = hintClip(*enemy, i).name;
    TovAnimEntry entry;
    entry.assign(hintClip(*enemy, kClipIdle), 1.0f, 1, 0);
    enemy->playAnimation(entry);
    enemy->updateTransform(enemy->modelMatrix, enemy->facingLeft(), enemy->position.x, enemy->position.y, kHintDepth);
}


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
    // Stays null without a field world, so MoveBullet checks it before moving the glow.
    enemy->attachedEffect =
        world ? world->effects().spawn(kGlowEffect, {enemy->position.x, enemy->position.y, 0.0f}, false, kGlowScale)
              : nullptr;
}

// Moves by swept bounces: drag, gravity and the speed cap give a velocity, each contact reflects
// it, and the rest of the frame follows the new direction. The rotation is drawn from the frame
// count and has no effect on the path.
void MoveDonguri(CTovEnemy* enemy)
{
    CTovEnemy::Vec2 v{enemy->velocity.x * kDonguriDrag, enemy->velocity.y * kDonguriDrag};
    if (!enemy->testMaskBit(kNoGravityBit))
        v.y -= enemy->getEnemyId() == kBigDonguriId ? kBigDonguriGravity : kDonguriGravity;
    // The same cap for every Donguri: the kind float is fixed.
    const float limit = kDonguriBase * 8.0f;
    // Scaling both parts keeps the direction. The limit is 0.2, so (0.3, 0.4) with speed 0.5
    // becomes (0.12, 0.16).
    const float speed = std::hypot(v.x, v.y);
    if (speed >= limit) {
        v.x *= limit / speed;
        v.y *= limit / speed;
    }
    // A reference, so the countdown and the reset below write straight into workWords. After a
    // sound the next can come 15 frames later, and further contacts in the same frame stay silent.
    int16_t& cooldown = enemy->workWords[kCooldownWord];
    if (cooldown != 0)
        --cooldown;

    CTovFieldCol* col = enemy->manager ? enemy->manager->getFieldCol() : nullptr;
    const float startX = enemy->position.x, startY = enemy->position.y;
    float endX = startX + v.x, endY = startY + v.y;
    float used = 0.0f;
    for (int32_t sweep = 0; col && sweep < kBounceSweeps; ++sweep) {
        TovColRay ray;
        ray.box = &enemy->fieldPolygon;
        ray.startX = startX;
        ray.startY = startY;
        ray.endX = endX;
        ray.endY = endY;
        TovColHit hit;
        if (!col->sweepBox(hit, ray))
            break;
        if (cooldown < 1) {
            if (CTovFieldWorld* world = enemy->getFieldWorld())
                world->playSeAt(enemy->position.x, enemy->position.y, kBounceSe);
            cooldown = kBounceSeCooldown;
        }
        float mx = 0.0f, my = 0.0f;
        // On a moving section the contact point is taken into the section's own space to get its
        // motion this frame. The bounce is then worked out relative to the surface, so a rising
        // platform adds its speed to the rebound.
        if (const TovColSectionState* moving = col->getMovingSection(hit.contact.section)) {
            float localX, localY;
            moving->currentInverse.apply(hit.pointX, hit.pointY, localX, localY);
            TovColSectionState::getFrameMotion(moving, localX, localY, mx, my);
        }
        // Share of the frame already spent. Two hits at fraction 0.5 give 0.5 and then 0.75,
        // leaving a quarter of the velocity for the last stretch.
        used += (1.0f - used) * hit.fraction;
        const float rx = v.x - mx, ry = v.y - my;
        const float vn = rx * hit.normalX + ry * hit.normalY;
        // Example: falling at 0.1 onto still, level ground gives vn = -0.1, and y becomes -0.1 +
        // 0.17 = 0.07. The part along the surface is unchanged.
        v = {rx - kBounce * vn * hit.normalX + mx, ry - kBounce * vn * hit.normalY + my};
        endX = startX + (1.0f - used) * v.x;
        endY = startY + (1.0f - used) * v.y;
    }
    enemy->position.x = endX;
    enemy->position.y = endY;
    enemy->velocity = v;

    float angle = float(enemy->frameCount % 16) * kTumbleStep;
    if (enemy->facingLeft())
        angle = -angle;
    const float c = std::cos(angle), s = std::sin(angle);
    // Translation sits in elements 12 to 14, the same place MoveBullet reads for its glow.
    const float m[16] = {c, -s, 0.0f, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                         enemy->position.x, enemy->position.y, 0.0f, 1.0f};
    std::copy(m, m + 16, enemy->modelMatrix);
    enemy->updateBoxes(0, 0);
}

// Runs a hooked Donguri: gravity and friction, then the rope's pull on the velocity, then the
// collision move. It vanishes when the line lets go, when it is wedged, or when its state counts
// down to zero.
void MoveDonguriDownHook(CTovEnemy* enemy)
{
    if (enemy->lureHolder)
        ++enemy->workWords[kLineFramesWord];
    const bool gravity = !enemy->testMaskBit(kNoGravityBit);
    if (enemy->flags & CTovEnemy::kOnGround) {
        // With the setup value this is 0.00625 per frame, so on level ground a speed of 0.1 is
        // gone in 16 frames if the rope does not pull. The clamps at 0 keep friction from
        // reversing the motion.
        const float friction = 0.25f * enemy->workFloat;
        enemy->velocity.x = enemy->velocity.x > 0.0f ? std::max(0.0f, enemy->velocity.x - friction)
                                                     : std::min(0.0f, enemy->velocity.x + friction);
        if (gravity) {
            // Gravity works against the ground normal, so it presses into a slope and does not
            // drag along it. A normal of (0, 1) gives the same 0.009 downwards as in the air.
            enemy->velocity.x -= enemy->groundNormal.x * kGravity;
            enemy->velocity.y -= enemy->groundNormal.y * kGravity;
        }
    } else if (gravity) {
        enemy->velocity.y -= kGravity;
    }
    const int32_t id = enemy->getEnemyId();
    // Must come before the rope pull, which goes through lureHolder.
    if (!enemy->lureHolder) {
        // The line let go.
        if (id == kBigDonguriId || id == kBigDonguriId + 1)
            enemy->playSe(kDonguriSe, 0);
        enemy->vanish(kDonguriVanish, 0);
        return;
    }
    TovRopePull pull;
    enemy->lureHolder->applyRopePull(pull, &enemy->velocity.x, &enemy->velocity.y, 1, 1.0f, 0.0f);
    TovEnemyMoveResult result;
    if (enemy->moveWithCollision(&result, enemy->fieldPolygon, TovColRay::kFieldWalls, 0.0f) & kStuck) {
        enemy->vanish(kDonguriVanish, 1);
        return;
    }
    enemy->buildMatrix(enemy->modelMatrix, enemy->facingLeft());
    enemy->updateBoxes(0, 0);
    enemy->relaxHook();
    // The big one relaxes its hook twice a frame while the line count is at most 10.
    if (id == kBigDonguriId && enemy->workWords[kLineFramesWord] <= kBigDonguriRelaxFrames)
        enemy->relaxHook();
    // A state that is already 0 is left alone; only the step from 1 to 0 ends the enemy.
    if (enemy->state > 0 && --enemy->state == 0) {
        if (enemy->restoreHpAfterDown)
            enemy->hp = enemy->hpInit;
        if (enemy->effectLink)
            enemy->effectLink->release();
        enemy->vanish(kDonguriVanish, 1);
    }
}

// Plays the current clip first and lets its status drive the acts, so changes wait for the clip to
// end or wrap. The exception is a sinking Hint with the heroine near: it is paused at once and
// scrubbed back up frame by frame.
void MoveHint(CTovEnemy* enemy)
{
    TovAnimEntry entry;
    entry.assignNamed(enemy->animIndex, 1.0f, enemy->animName.c_str(), enemy->animLoop, 0);
    const int32_t status = enemy->playAnimation(entry);
    if (enemy->testMaskBit(kScrubBit)) {
        switch (enemy->act) {
        case kRising: HintScrub(*enemy, entry, true); break;
        case kShown: HintSetAct(*enemy, entry, kShown); break;
        case kSinking: HintScrub(*enemy, entry, false); break;
        default: HintSetAct(*enemy, entry, kHidden); break;
        }
        enemy->playAnimation(entry);
    } else if (status & (CTovEnemy::kAnimEnded | CTovEnemy::kAnimWrapped)) {
        switch (enemy->act) {
        case kHidden:
            if (HintIsPlayerNear(*enemy)) {
                entry.assign(hintClip(*enemy, kClipRising), 1.0f, 1, 0);
                enemy->act = kRising;
            }
            break;
        case kRising: HintSetAct(*enemy, entry, kShown); break;
        case kShown:
            // Both conditions are needed: the Hint stays up at least until actTimer reads 600, and
            // longer while the heroine is within reach.
            if (enemy->actTimer >= kHintShownFrames && !HintIsPlayerNear(*enemy)) {
                entry.assign(hintClip(*enemy, kClipSinking), 1.0f, 1, 0);
                enemy->act = kSinking;
            }
            break;
        case kSinking: HintSetAct(*enemy, entry, kHidden); break;
        default: enemy->act = kHidden; break;
        }
        enemy->playAnimation(entry);
        enemy->buildMatrix(enemy->modelMatrix, enemy->facingLeft());
    } else if (enemy->act == kSinking && HintIsPlayerNear(*enemy)) {
        enemy->setMaskBit(kScrubBit);
        // Speed 0 stops the clip from advancing by itself, so that HintScrub alone sets the
        // position. HintSetAct puts the speed back to 1.
        if (const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = currentAdapter(*enemy))
            adapter->speed = 0.0f;
        HintScrub(*enemy, entry, false);
        enemy->playAnimation(entry);
    }
}


// Hits on creatures are settled first, with the boxes from the end of the last move, then the
// field, and only then does the shot move.
void MoveBullet(CTovEnemy* enemy)
{
    // After a hit the target survived, scanHits returns true although it has called release on the
    // bullet, so inUse() is asked as well.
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
        // The whole step is swept before it is taken, so a fast shot cannot skip a thin wall; on
        // contact it vanishes where it stands.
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

void TouchDonguri(CTovEnemy* enemy, CTovPlayer* heroine, int32_t)
{
    // A heroine with invincibility left passes through. A null heroine does not stop the routine,
    // and the Donguri still ends.
    if (heroine && heroine->invincibility >= 1)
        return;
    // Only id 22 goes through vanish; the others, id 23 included, just lose kInUse.
    if (enemy->getEnemyId() == kBigDonguriId)
        enemy->vanish(kDonguriVanish, 0);
    else
        enemy->flags &= ~CTovEnemy::kInUse;
}

} // namespace enemykinds
