/*
 * Drives a family of walking enemies that share one state machine and differ by enemy id.
 * SetupKingyo prepares model, flags and clips; MoveKingyo then advances one step: timers, speed by
 * act, collision, reaction to walls and ledges, animation, and boxes last. MoveKingyoDownHook
 * takes the step while the enemy is down or hooked and calls MoveKingyo for one that still walks
 * on the line. The state lives in the enemy: act selects the behaviour, workFloat is the current
 * walk speed, and workWords and flagMask hold timers and alert bits. A turn starts when the ground
 * step flips the facing flag and ends in endTurn.
 */
#include "game/enemy/kinds/Kingyo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/TovMathUtil.h"
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/heroine/CTovLure.h"
#include "game/play/heroine/CTovPlayer.h"

namespace enemykinds {

namespace {

// Kind words of the family.
constexpr size_t kWorkCounter = 0;
// Counted down in MoveKingyo for ids 55, 251 and 252, and set back to 0 when 55 or 251 gets up.
constexpr size_t kSporeTimer = 1;
// Set-up stores 3 for ids 43 and 78, 2 for id 251 and 1 for the others.
constexpr size_t kShotCount = 2;
// Consecutive steps that ids 51 and 52 have been held by the lure; letting go resets it.
constexpr size_t kHoldCounter = 4;
// Set to 2 at the end of some turns. While it is not 0 the ground step stops at a wall or ledge
// and does not turn again.
constexpr size_t kFrameCounter = 5;
// Used by id 57 alone, for which a value other than 0 means alerted. Ids 51 and 52 use the
// kAlerted bit instead.
constexpr size_t kFrightTimer = 6;
// Extra wait of acts 6 and 7, counted down only after their clip has finished.
constexpr size_t kSporeCounter = 7;

// Family bits of flagMask.
constexpr uint64_t kAlerted = 0x01;
// Set when the fright of id 57 runs out; MoveKingyo clears it once the speed has reached the walk
// speed.
constexpr uint64_t kSpeedEase = 0x02;
constexpr uint64_t kSporesGiven55 = 0x20;

// Three flag bits, 0x2000, 0x0800 and 0x0400, that are set and cleared together. They go with a
// required pull power above 0.
constexpr uint16_t kStuck = 0x2c00;
constexpr uint16_t kUnhookable = 0x1000;
// Read by set-up: such an enemy starts in act 4, without its model and unhookable.
constexpr uint16_t kBornOfParent = 0x4000;

// Speed added per step, downwards in the air and against the ground normal on the ground.
constexpr float kGravity = 0.009f;
constexpr float kDefaultWalkSpeed = 0.025f;
// The z of a resting enemy depends on its facing. A turn moves between the two depths at 0.025 a
// step, so the 0.5 between them takes about 20 steps.
constexpr float kFacingRightDepth = -0.5f;
constexpr float kFacingLeftDepth = -1.0f;
// Equals pi / 60, or 3 degrees a step, so a half turn takes 60 steps.
constexpr float kTurnStep = 0.05235988f;
constexpr int16_t kChildEmergeFrames = 40;
// Compared with a squared distance, so the limit is 2.5 units.
constexpr float kChildVanishDistanceSq = 6.25f;
constexpr float kLedgeReach = 0.4f;
constexpr float kChargeLedgeReach = 1.4f;
constexpr int32_t kFrightFrames = 600;
// Negative on purpose: MoveKingyo raises a negative work counter by 1 per step, so it is back at 0
// after 60 steps.
constexpr int16_t kDownCooldown = -60;
constexpr int16_t kActJump = 5;

constexpr int32_t kSeEnemyOut = 29;
constexpr int32_t kSePullOff = 190;
constexpr int32_t kSeEnemyExists = 101;
constexpr int32_t kEffectGanburi = 16;

// Animation slots.
constexpr int32_t kSlotDown = 0;
// Slots are the family's own numbering of its clips. motionIndexOf and animMap translate them into
// what the two model types need.
constexpr int32_t kSlotWalk = 1;
constexpr int32_t kSlotTurn = 2;
constexpr int32_t kSlotStand = 13;
constexpr int32_t kSlotRun = 14;
constexpr int32_t kSlotTurnRun = 15;
constexpr int32_t kSlotDownDry = 19;

// One row of the scene model table: the slot, the motion index and the clip name requested for it.
struct Slot {
    int32_t slot;
    int32_t motionIndex;
    const char16_t* name;
};
// Default clips of scene models. Slots 16 to 18 have no row, so motionIndexOf returns the slot
// number itself for them. Names that differ by id are patched in fillAnimMap, not here.
constexpr Slot kNamedSlots[] = {
    {0, 2, u"play_defeat"},      {1, 0, u"play_walk"},         {2, 1, u"play_rotation_walk"},
    {3, 1, u"play_rotation_walk"}, {4, 1, u"play_attack"},     {5, 1, u"play_attack_01"},
    {6, 1, u"play_attack_02"},   {7, 1, u"play_attack_03"},    {8, 1, u"play_dive_01"},
    {9, 1, u"play_dive_02"},     {10, 1, u"play_dive_03"},     {11, 1, u"play_riseup"},
    {12, 1, u"play_walk"},       {13, 1, u"play_std"},         {14, 1, u"play_run"},
    {15, 1, u"play_rotation_run"}, {19, 3, u"play_defeat2"},
};

bool isId(int32_t id, std::initializer_list<int32_t> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// True for scene models, whose clips are chosen by name; the other models use the motion index.
bool hasNamedClips(const CTovEnemy* e) { return e->model && e->model->scene; }

// False when no clip could ever report its end. Acts that wait for a clip test this, as they would
// otherwise last forever.
bool hasClip(const CTovEnemy* e)
{
    return e->model && (e->model->boneNode || e->model->getCurrentAnimation());
}

// The motion index of a slot, with the overrides of the ids.
int32_t motionIndexOf(const CTovEnemy* e, int32_t slot)
{
    // These models take the slot as the motion index directly, except slot 12, which plays motion
    // 1.
    if (!hasNamedClips(e))
        return slot == 12 ? 1 : slot;
    const int32_t id = e->getEnemyId();
    if (slot == kSlotWalk && isId(id, {43, 78, 52, 49}))
        return 0;
    // Tested before the table, which would give 2 for this slot.
    if (slot == kSlotDown && id == 13)
        return 1;
    for (const Slot& s : kNamedSlots)
        if (s.slot == slot)
            return s.motionIndex;
    return slot;
}

// Fills entry without playing it, so that a later request in the same step can still replace it.
// MoveKingyo plays the last one.
void request(CTovEnemy* e, TovAnimEntry& entry, int32_t slot, float speed, uint8_t loop, int32_t blend)
{
    // find is used because operator[] would add an empty name to the map for a slot that has none.
    // Such a slot is requested with an empty clip name.
    const auto it = e->animMap.find(slot);
    entry.assignNamed(motionIndexOf(e, slot), speed, it == e->animMap.end() ? u"" : it->second.c_str(), loop,
                      blend);
}

// Requests and plays at once, for set-up, where no step follows that would play the entry.
void play(CTovEnemy* e, int32_t slot, float speed, uint8_t loop, int32_t blend)
{
    TovAnimEntry entry;
    request(e, entry, slot, speed, loop, blend);
    e->playAnimation(entry);
}

// Depends on the model type, so the model has to exist before the call.
void fillAnimMap(CTovEnemy* e)
{
    e->animMap.clear();
    if (!hasNamedClips(e)) {
        for (const int32_t slot : {0, 1, 2, 3, 4, 6, 7, 12})
            e->animMap[slot] = u"None";
        return;
    }
    // The general names go in first; the id cases below then overwrite single slots.
    for (const Slot& s : kNamedSlots)
        e->animMap[s.slot] = s.name;
    const int32_t id = e->getEnemyId();
    if (id == 43 || id == 78) {
        // The walk slot shows the standing clip, which matches the walk speed of 0 that
        // restingWalkSpeed gives these two ids.
        e->animMap[1] = u"play_std";
        e->animMap[6] = u"play_attack_2";
    } else if (id == 52) {
        e->animMap[1] = u"play_std";
        for (const int32_t slot : {2, 3, 14, 15})
            e->animMap[slot] = u"play_walk";
    } else if (id == 58 || id == 59) {
        e->animMap[4] = e->animMap[6] = u"play_laser_Upper_attack";
    } else if (id == 13) {
        e->animMap[0] = u"play_defeat1";
    }
}

// The speed that workFloat returns to. A record speed of 0.04 is used as it is; 0, a negative
// value or a missing record gives 0.025. The result is never negative, which the clamp in
// stepOnGround relies on.
float restingWalkSpeed(const CTovEnemy* e)
{
    const int32_t id = e->getEnemyId();
    if (id == 43 || id == 78)
        return 0.0f;
    return e->resource && e->resource->setRunSpeed > 0.0f ? e->resource->setRunSpeed : kDefaultWalkSpeed;
}

// Above 0 means the enemy is stuck and has to be pulled free. Without a record it is 0.
float reqPullPower(const CTovEnemy* e) { return e->resource ? e->resource->reqPullPower : 0.0f; }

float facingSign(const CTovEnemy* e) { return e->facingLeft() ? -1.0f : 1.0f; }

// Moves v toward 0 by step, stopping there.
float towardZero(float v, float step)
{
    // With step 0.01, 0.03 becomes 0.02 and 0.005 becomes 0; the max and min keep the value from
    // crossing to the other sign.
    return v > 0.0f ? std::max(v - step, 0.0f) : std::min(v + step, 0.0f);
}

// Eases velocity x to 0 by a quarter of the walk speed; a standing kind
// damps both velocities first.
void easeToStop(CTovEnemy* e, float walkSpeed, float keep)
{
    // At walk speed 0 the fixed step below is 0 as well, so with keep at 1 the enemy would not
    // slow down at all without this damping.
    if (walkSpeed == 0.0f) {
        e->velocity.x *= 0.75f;
        e->velocity.y *= 0.75f;
    }
    e->velocity.x = towardZero(e->velocity.x * keep, walkSpeed * 0.25f);
}

// Changes the flag alone. The turn itself starts in MoveKingyo, which compares the flag with its
// value at the start of the step.
void faceTo(CTovEnemy* e, bool left)
{
    if (left)
        e->flags |= CTovEnemy::kFacingLeft;
    else
        e->flags &= ~CTovEnemy::kFacingLeft;
}

bool attacking(const CTovEnemy* e) { return e->act == 1 || e->act == 2; }

// Undoes the 0 that KingyoGroundStep writes to workFloat to hold an enemy at a ledge.
void restoreWalkSpeed(CTovEnemy* e) { e->workFloat = restingWalkSpeed(e); }

// Ids 51 and 52 keep facing the heroine while alerted and she stays seen.
void chaseStep(CTovEnemy* e)
{
    const int32_t id = e->getEnemyId();
    const CTovPlayer* heroine = e->getPlayer();
    if ((e->flagMask & kAlerted) && heroine) {
        float angle = 0.0f;
        const bool seen = e->lookForPlayer(100.0f, &angle);
        if (seen && e->act == 0) {
            // When she is on the other side, only the facing changes and the speed is left alone;
            // MoveKingyo then sees the flipped flag and starts the turn.
            const bool left = heroine->x < e->position.x;
            if (left != e->facingLeft()) {
                faceTo(e, left);
                return;
            }
        } else if (id == 51 || (!seen && e->distanceSqToPlayer() >= 100.0f)) {
            // Id 51 gives up whenever the branch above is not taken. Id 52 gives up only when she
            // is unseen and at least 10 units away, since the squared distance is compared with
            // 100.
            e->flagMask &= ~kAlerted;
            restoreWalkSpeed(e);
        }
    }
    // Sets the speed outright, without the gradual start of stepOnGround, and gives the running
    // clip the matching rate.
    float animSpeed = 1.0f;
    e->velocity.x = KingyoSpeedFactor(e, &animSpeed) * e->workFloat * facingSign(e);
    if (const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = e->model ? e->model->getCurrentAnimation() : nullptr)
        adapter->speed = animSpeed;
}

// True when the segment hits nothing. Without a field it answers false, so a jump that needs free
// space is not started.
bool rayClear(const CTovEnemy* e, float x0, float y0, float x1, float y1)
{
    const CTovFieldCol* col = e->manager ? e->manager->getFieldCol() : nullptr;
    if (!col)
        return false;
    TovColRay ray;
    ray.startX = x0;
    ray.startY = y0;
    ray.endX = x1;
    ray.endY = y1;
    TovColHit hit;
    return !col->raycast(hit, ray);
}

// Sets the take-off speeds; gravity in MoveKingyo bends the path afterwards. The sideways speed
// scales with workFloat, so an enemy held at a ledge with workFloat 0 jumps straight up.
void jump(CTovEnemy* e, float vy, float speedFactor)
{
    e->act = kActJump;
    e->velocity.y = vy;
    e->velocity.x = speedFactor * e->workFloat * facingSign(e);
}

// Id 57 leaps walls, steps down and climbs slopes; true when the jump drives
// the frame.
bool tryJump(CTovEnemy* e, const TovEnemyMoveResult& contact)
{
    if (e->act == kActJump) {
        // Drag during the flight. The act lasts until the move reports ground, and returning true
        // keeps the wall and ledge reactions out of the jump.
        e->velocity.x *= 0.99f;
        if (contact.flags & TovEnemyMoveResult::kGround) {
            e->act = 0;
            e->velocity.x = 0.0f;
        }
        return true;
    }
    // A new jump starts only from the walking act with ground underfoot, so a turn is not
    // interrupted.
    if (e->act != 0 || !(e->flags & CTovEnemy::kOnGround))
        return false;
    const float ahead = facingSign(e);
    const float x = e->position.x, y = e->position.y;
    constexpr float kQuarter = std::numbers::pi_v<float> / 4.0f;
    if (e->castRay(1.3f, ahead * 2.0f * kQuarter, nullptr)) {
        // The diagonal ray is 1.3 / sin 45 degrees, about 1.84 long, which reaches as far sideways
        // as the first ray. A jump needs it to stay free, and also a short upward segment at that
        // distance. Otherwise false leaves the obstacle to the normal wall reaction.
        if (!e->castRay(1.3f / std::sin(kQuarter), ahead * kQuarter, nullptr) &&
            rayClear(e, x + 1.3f * ahead, y, x + 1.3f * ahead, y + 0.3f)) {
            jump(e, 0.15f, 1.9f);
            return true;
        }
        return false;
    }
    // Looks 0.4 ahead for ground that lies more than 0.3 but at most 1.3 below the position. A
    // deeper drop gets no jump and is left to the ledge test.
    if (rayClear(e, x + 0.4f * ahead, y, x + 0.4f * ahead, y - 0.3f) &&
        !rayClear(e, x + 0.4f * ahead, y, x + 0.4f * ahead, y - 1.3f)) {
        jump(e, 0.1f, 2.1f);
        return true;
    }
    const CTovFieldCol* col = e->manager ? e->manager->getFieldCol() : nullptr;
    if (!col)
        return false;
    // Along the ground ahead, tilted 2 degrees up.
    const float a = std::atan2(e->groundNormal.y * ahead, -e->groundNormal.x * ahead) - ahead * 0.034906585f;
    // The angle is measured from the upward axis. On flat ground with normal (0, 1), facing right
    // gives 90 - 2 = 88 degrees and a direction of about (1, 0.03); facing left gives -88 degrees
    // and the mirrored direction.
    const float dx = std::sin(a), dy = std::cos(a);
    const float h = e->bodyBox.halfHeight;
    // Parallel rays from low to high: with h = 1 they start 0.125 to 1.525 above the position. The
    // first one that hits decides, and the higher ones are not tried after it.
    for (int32_t i = 0; i < 8; ++i) {
        TovColRay ray;
        ray.startX = x;
        ray.startY = y + h / 8.0f + float(i) * h / 5.0f;
        ray.endX = ray.startX + 1.2f * dx;
        ray.endY = ray.startY + 1.2f * dy;
        TovColHit hit;
        if (!col->raycast(hit, ray))
            continue;
        // Rounding can push the dot product slightly past 1 or -1, for which acos returns NaN; the
        // clamp prevents that.
        const float between = std::acos(std::clamp(hit.normalX * dx + hit.normalY * dy, -1.0f, 1.0f));
        // Accepts surfaces whose normal is 45 to 135 degrees from the ray. Facing right on flat
        // ground, a 30 degree slope gives about 118 and is jumped, while an upright wall gives
        // nearly 180 and is refused. The same path 1.0 higher must also be free.
        if (std::fabs(between - 2.0f * kQuarter) < kQuarter &&
            rayClear(e, x, y + 1.0f, x + 1.2f * dx, y + 1.0f + 1.2f * dy)) {
            jump(e, 0.15f, 1.91f);
            return true;
        }
        return false;
    }
    return false;
}

// Act 0, work counter cooling down, stuck again when the kind is stuck.
void endDown(CTovEnemy* e)
{
    e->act = 0;
    e->workWords[kWorkCounter] = kDownCooldown;
    // An enemy that was pulled free becomes stuck again here, so it has to be pulled free anew
    // after each recovery.
    if (reqPullPower(e) > 0.0f)
        e->flags |= kStuck;
    if (e->getEnemyId() == 57)
        KingyoAlert(e, kFrightFrames);
}

// Called after the position and act of the step are settled, because the boxes follow both. During
// a turn, act 1, the body box comes from rotCollPar, which the loader fills from stdCollPar when
// the record has no box of its own.
void placeBoxes(CTovEnemy* e)
{
    e->updateBasis();
    if (e->resource) {
        e->localToWorld(e->bodyBox, e->act == 1 ? e->resource->rotCollPar : e->resource->stdCollPar, 2);
        e->localToWorld(e->lureBox, e->resource->lureCollPar, 2);
    }
    e->updateCollision(2);
    e->updateDynamicBox();
}

void transform(CTovEnemy* e)
{
    uint16_t facing = e->flags & CTovEnemy::kFacingLeft;
    // The facing flag already holds the new side when a turn begins. Scene models are therefore
    // drawn with the old side until the turn ends.
    if (e->act == 1 && hasNamedClips(e))
        facing ^= CTovEnemy::kFacingLeft;
    e->updateTransform(e->modelMatrix, facing, e->position.x, e->position.y, e->position.z);
}

// Steps 1 to 7 and the act work of the normal move; false when the enemy
// left play.
bool stepOnGround(CTovEnemy* e, TovAnimEntry& entry)
{
    const int32_t id = e->getEnemyId();
    float animSpeed = 1.0f;
    const float factor = KingyoSpeedFactor(e, &animSpeed);
    switch (e->act) {
    case 0: {
        // Zero for a standing kind and for a calm id 52, whose speed factor is 0; the damping
        // below then brings it to rest.
        const float target = e->workFloat * factor;
        if (target == 0.0f) {
            e->velocity.x *= 0.75f;
            e->velocity.y *= 0.75f;
        }
        // These ids take their speed at once. The others gain a quarter of it per step: with a
        // target of 0.025 they add 0.00625 and need four steps from rest, or eight to reverse. The
        // clamp needs a target that is not negative.
        if (isId(id, {51, 52, 57})) {
            e->velocity.x = target * facingSign(e);
        } else {
            const float v = e->velocity.x + target * 0.25f * facingSign(e);
            e->velocity.x = std::clamp(v, -target, target);
        }
        // Requested each step, so the clip follows a change between calm and alerted without
        // further code.
        request(e, entry, KingyoIsAlerted(e) ? kSlotRun : kSlotWalk, animSpeed, 1, 20);
        break;
    }
    case 1:
        // Continues a swing that is already under way; a rotation of 0 means the clip shows the
        // turn. Ids 64 and 253 are left out because they stand permanently at pi / 2 from set-up.
        if (!isId(id, {64, 253}) && e->rotationY != 0.0f)
            e->setRotationY(std::min(e->rotationY + kTurnStep, std::numbers::pi_v<float>));
        e->velocity.x = towardZero(e->velocity.x * 0.9487f, e->workFloat * 0.25f);
        {
            // Slides to the depth of the new facing. The min and max stop exactly on it, whichever
            // side the enemy comes from.
            const float depth = e->facingLeft() ? kFacingLeftDepth : kFacingRightDepth;
            e->position.z = e->position.z < depth ? std::min(e->position.z + 0.025f, depth)
                                                  : std::max(e->position.z - 0.025f, depth);
        }
        break;
    case 4:
        easeToStop(e, e->workFloat * factor, 0.9487f);
        // When the emergence time is over, the enemy leaves play if the heroine is closer than 2.5
        // units; a negative distance does not count as close. Otherwise the settings made by
        // set-up are undone: touch reaction, hook flag and model index.
        if (TovMathUtil::countDown(e->workWords[kWorkCounter])) {
            if (e->distanceSqToPlayer() >= 0.0f && e->distanceSqToPlayer() < kChildVanishDistanceSq) {
                e->release(0);
                return false;
            }
            e->touchReaction = CTovEnemy::kDefaultTouchReaction;
            e->flags &= ~kUnhookable;
            e->modelIndex = 0;
            e->act = 0;
        }
        break;
    // Differs from act 6 only in requesting the standing clip first; both then wait in the same
    // way.
    case 7:
        request(e, entry, kSlotStand, 1.0f, 1, 20);
        [[fallthrough]];
    case 6: {
        e->velocity.x = 0.0f;
        // A model without any clip counts as finished, as it could not report an end.
        const bool finished = !hasClip(e) || (e->model->getCurrentAnimation() &&
                                               e->model->getCurrentAnimation()->atEnd);
        // The short-circuit matters: the counter starts to run only when the clip has finished.
        if (finished && TovMathUtil::countDown(e->workWords[kSporeCounter])) {
            request(e, entry, kSlotStand, 1.0f, 1, 20);
            e->act = 0;
        }
        break;
    }
    default:
        break;
    }
    // Pulls against the ground normal. On flat ground that is straight down; with normal (0.6,
    // 0.8) it takes 0.0054 from x and 0.0072 from y, so the enemy is pressed onto the slope
    // instead of sliding along it.
    e->velocity.x -= e->groundNormal.x * kGravity;
    e->velocity.y -= e->groundNormal.y * kGravity;
    return true;
}

// The turn's end: by the clip, or when the swing reached pi.
void endTurn(CTovEnemy* e, int32_t status)
{
    const int32_t id = e->getEnemyId();
    bool ended = false;
    // Without a swing the end of the clip ends the turn. Otherwise the angle decides, and the
    // status of the clip is ignored.
    if (isId(id, {64, 253}) || e->rotationY == 0.0f) {
        // A model without a clip never reports one finished.
        ended = (status & CTovEnemy::kAnimEnded) || !hasClip(e);
    } else if (e->rotationY >= std::numbers::pi_v<float>) {
        ended = true;
        // The matrix was already built with the swing angle in this step, so it is built again
        // after the reset; otherwise the enemy would be shown rotated and with the new facing at
        // once.
        e->setRotationY(0.0f);
        e->updateTransform(e->modelMatrix, e->flags & CTovEnemy::kFacingLeft, e->position.x, e->position.y,
                           e->position.z);
    }
    if (!ended)
        return;
    e->act = 0;
    // Asks for the next clip change without a blend and blocks another turn for a moment.
    if (!e->model || !e->model->snapNode.lock()) {
        e->animNoBlend = 1;
        e->workWords[kFrameCounter] = 2;
    }
    // The enemy may have been held at a ledge with workFloat 0 and would stay there after the turn
    // without this.
    restoreWalkSpeed(e);
}

} // namespace

// Order matters: the model comes first because bones and clip names depend on it, and the clip map
// comes before the first play, which reads it. Act and work counter are set after the general
// defaults, so that a child of a parent can override them.
void SetupKingyo(CTovEnemy* e, int32_t)
{
    const int32_t id = e->getEnemyId();
    if (id == 64 || id == 253) {
        // A fixed quarter turn, which is why the swing code leaves these ids out.
        e->setRotationY(std::numbers::pi_v<float> / 2.0f);
        e->flags |= CTovEnemy::kNeverMirrored;
    }
    e->createModel(0);
    e->position.z = e->facingLeft() ? kFacingLeftDepth : kFacingRightDepth;
    e->workWords[kShotCount] = 1;
    if (isId(id, {41, 65, 43, 78, 51, 52, 55, 57, 58, 59, 251}))
        e->setModelBone(u"N:locator1");
    else if (id == 72 || id == 74)
        e->setModelBone(u"B:root");
    else if (id == 70)
        e->setModelBone(u"B:core");
    if (id == 43 || id == 78)
        e->workWords[kShotCount] = 3;
    // Marks id 13: it uses the dry down clip and vanishes when its down time ends instead of
    // getting up.
    if (id == 13)
        e->workByte = 1;
    if (id == 51) {
        e->downTime = 30;
        e->deathEffect = kEffectGanburi;
        e->deathSe = 178;
    } else if (id == 52) {
        e->deathEffect = kEffectGanburi;
        e->deathSe = 179;
    } else if (id == 55 || id == 251) {
        e->workWords[kShotCount] = id == 251 ? 2 : 1;
        e->downTime = 420;
    } else if (id == 56) {
        e->vanishAfterDown = 1;
    }
    restoreWalkSpeed(e);
    e->act = 0;
    if (e->flags & kBornOfParent) {
        // Waits out the 40 steps in act 4, where stepOnGround restores what is switched off here.
        e->act = 4;
        e->touchReaction = 0;
        e->flags |= kUnhookable;
        e->workWords[kWorkCounter] = kChildEmergeFrames;
        e->modelIndex = -1;
        e->spawnEffect(e->position.x, e->position.y, CTovEnemy::kDeathEffect, 1.0f);
    }
    if (reqPullPower(e) > 0.0f)
        e->flags |= kStuck;
    if (id == 51 || id == 52)
        e->flags |= CTovEnemy::kUncatchable;
    // Reads the id and the model type, both fixed by now.
    fillAnimMap(e);
    if (isId(id, {16, 41, 49, 50, 52, 55, 56, 64, 65, 251, 252, 253}))
        play(e, kSlotStand, 1.0f, 1, 0);
    else
        play(e, kSlotWalk, 1.0f, 1, 0);
}

// One step of a walking enemy. It can end early with the enemy released, so a caller has to check
// inUse before touching it further, as MoveKingyoDownHook does.
void MoveKingyo(CTovEnemy* e)
{
    const int32_t id = e->getEnemyId();
    TovMathUtil::countDown(e->workWords[kFrameCounter]);
    if (id == 57 && e->wasHit)
        KingyoAlert(e, kFrightFrames);
    // The test for 0 keeps an idle timer from triggering the calming code. At the end the alert
    // bit goes and the speed is eased back.
    if (e->workWords[kFrightTimer] != 0 && TovMathUtil::countDown(e->workWords[kFrightTimer])) {
        e->flagMask &= ~kAlerted;
        e->flagMask |= kSpeedEase;
        restoreWalkSpeed(e);
    }
    // Approaches the walk speed in the current direction by a tenth of it per step. Within one
    // step of the target it is set exactly, which avoids swinging around it.
    if (e->flagMask & kSpeedEase) {
        const float target = e->velocity.x < 0.0f ? -e->workFloat : e->workFloat;
        const float step = e->workFloat * 0.1f;
        if (std::fabs(e->velocity.x - target) <= step) {
            e->velocity.x = target;
            e->flagMask &= ~kSpeedEase;
        } else {
            e->velocity.x += e->velocity.x < target ? step : -step;
        }
    }
    if (isId(id, {55, 251, 252}) && e->workWords[kSporeTimer] > 0)
        --e->workWords[kSporeTimer];

    TovAnimEntry entry;
    // Starts from the clip that is playing now, so an act that requests nothing keeps it running.
    entry.assignNamed(e->animIndex, e->animSpeed, e->animName.c_str(), e->animLoop, 0);
    // Kept before the movement so that a flip by a wall, a ledge or the chase is recognised below.
    const uint16_t facingBefore = e->flags & CTovEnemy::kFacingLeft;
    // The acts advance only on the ground. In the air the current act waits and plain gravity
    // applies.
    if (e->flags & CTovEnemy::kOnGround) {
        if (!stepOnGround(e, entry))
            return;
    } else {
        e->velocity.y -= kGravity;
    }

    TovEnemyMoveResult result;
    // This result takes the enemy out of play with effect and sound; returning skips the ground
    // step, animation and boxes.
    if (e->moveWithCollision(&result, e->fieldPolygon, 2, 0.0f) & 0x20) {
        e->spawnEffect(e->position.x, e->position.y, CTovEnemy::kDeathEffect, 1.0f);
        e->release(1);
        if (CTovFieldWorld* world = e->getFieldWorld())
            world->playSeAt(e->position.x, e->position.y, kSeEnemyOut);
        return;
    }
    // These two ids can charge, so their ground step first handles acts 2 and 3 and passes the
    // rest to KingyoGroundStep.
    if (id == 60 || id == 72)
        KingyoChargeGroundStep(e, result);
    else
        KingyoGroundStep(e, result);

    // The ground step only flips the flag; here the flip becomes act 1 with a turn clip. In other
    // acts the new facing applies without a turn.
    if ((e->flags & CTovEnemy::kFacingLeft) != facingBefore && e->act == 0) {
        e->act = 1;
        float animSpeed = 1.0f;
        KingyoSpeedFactor(e, &animSpeed);
        // Gives slot 2 or 3 by adding the flag bit, which needs kFacingLeft to have the value 1.
        const int32_t turnSlot = kSlotTurn + (e->flags & CTovEnemy::kFacingLeft);
        if ((id == 51 || id == 52) && (e->flagMask & kAlerted)) {
            request(e, entry, kSlotTurnRun, 1.0f, 0, 20);
            if (id == 52) {
                // 2 pi is already beyond the limit of pi in endTurn, so the turn is over at the
                // end of this same step.
                e->setRotationY(2.0f * std::numbers::pi_v<float>);
                request(e, entry, kSlotTurnRun, 1.0f, 1, 0);
            }
        } else {
            request(e, entry, turnSlot, animSpeed, 0, 20);
        }
    }
    // Runs the cooldown that endDown starts. Positive counters belong to the acts and are counted
    // there.
    if (e->workWords[kWorkCounter] < 0)
        ++e->workWords[kWorkCounter];
    if (id == 251)
        entry.blend = 30;
    const int32_t status = e->playAnimation(entry);
    // Comes before endTurn, which rebuilds the matrix itself when it resets a swing.
    transform(e);
    if (e->act == 1)
        endTurn(e, status);
    // Last, because endTurn may have left act 1 and with it the turning body box.
    placeBoxes(e);
}

// One step while down or hooked, with two paths: an enemy flagged kAlwaysTouchable still walks
// through MoveKingyo, the others lie in their down clip and are moved by gravity and the rope.
void MoveKingyoDownHook(CTovEnemy* e)
{
    const int32_t id = e->getEnemyId();
    const bool held = e->lureHolder != nullptr;
    if (id == 51 || id == 52) {
        if (held) {
            // Released on the 121st consecutive held step for id 51 and on the 141st for id 52.
            // The enemy is also registered as seen at that point.
            if (++e->workWords[kHoldCounter] > (id == 51 ? 120 : 140)) {
                if (LGameData* data = LGameData::instance())
                    data->registerEnemySeen(id);
                e->playSe(e->deathSe, 0);
                e->spawnEffect(e->position.x, e->position.y, kEffectGanburi, 1.0f);
                e->release(1);
                if (CTovFieldWorld* world = e->getFieldWorld())
                    world->playSeAt(e->position.x, e->position.y, kSeEnemyOut);
                return;
            }
        } else {
            e->workWords[kHoldCounter] = 0;
        }
    }
    if (e->flags & CTovEnemy::kAlwaysTouchable) {
        float dx = 0.0f, dy = 0.0f, strength = 0.0f;
        // Without a lure the tension stays 0.
        if (e->lureHolder)
            e->lureHolder->getRopeTension(&dx, &dy, &strength, 1);
        const CTovPlayer* heroine = e->getPlayer();
        const bool standing = heroine && (heroine->state & CTovPlayer::kGround);
        // With strength 1 and dy -2, a standing heroine pulls with 0.35, while one in the air
        // pulls with 0.65 + 0.1 = 0.75; only a downward dy adds to it.
        const float pull = standing ? strength * 0.35f : strength * 0.65f + 0.05f * std::max(-dy, 0.0f);
        if (pull >= reqPullPower(e) && id != 51 && id != 52) {
            // Enough pull clears the stuck bits. Ids 51 and 52 cannot be pulled free; for them the
            // hold counter above decides.
            e->flags &= ~kStuck;
            if (e->effectLink)
                e->effectLink->start();
            GameSound::playSe(kSePullOff, false);
        }
        MoveKingyo(e);
        // MoveKingyo may have released the enemy, and the code below must not work on it then.
        if (!e->inUse())
            return;
        placeBoxes(e);
        e->relaxHook();
        if (e->tickDownState())
            endDown(e);
        return;
    }

    TovAnimEntry entry;
    // No water in this field: a swimmer lies in its dry down clip.
    request(e, entry, e->workByte ? kSlotDownDry : kSlotDown, 1.0f, 1, 20);
    e->flagMask |= kSporesGiven55;
    if (e->flags & CTovEnemy::kOnGround) {
        // Slides to rest by the fixed step alone, as keep is 1.
        easeToStop(e, e->workFloat, 1.0f);
        e->velocity.x -= e->groundNormal.x * kGravity;
        e->velocity.y -= e->groundNormal.y * kGravity;
    } else {
        e->velocity.y -= kGravity;
    }
    // The rope adds to the speed before the move, so it takes effect in this step. Id 56 vanishes
    // at once when it is down without being held in this way.
    if (e->state == -1 && e->lureHolder) {
        TovRopePull pull;
        e->lureHolder->applyRopePull(pull, &e->velocity.x, &e->velocity.y, 1, 1.0f, 0.0f);
    } else if (id == 56) {
        e->playSe(kSeEnemyExists, 0);
        e->vanish(CTovEnemy::kDeathEffect, 0);
        return;
    }
    TovEnemyMoveResult result;
    if (e->moveWithCollision(&result, e->fieldPolygon, 2, 0.0f) & 0x20) {
        e->vanish(id == 51 || id == 52 ? kEffectGanburi : CTovEnemy::kDeathEffect, 1);
        return;
    }
    transform(e);
    e->playAnimation(entry);
    placeBoxes(e);
    e->relaxHook();
    if (!e->tickDownState())
        return;
    // Clears the timer and the bit set above, so both start afresh after getting up.
    if (id == 55 || id == 251) {
        e->workWords[kSporeTimer] = 0;
        e->flagMask &= ~kSporesGiven55;
    }
    // Id 13 ends here; the others return to walking through endDown.
    if (e->workByte)
        e->vanish(CTovEnemy::kDeathEffect, 0);
    else
        endDown(e);
}

// Reacts to what the move touched, mostly by changing the facing flag or the speed; MoveKingyo
// turns a flip into a turn. A jump of id 57 skips the rest.
void KingyoGroundStep(CTovEnemy* e, const TovEnemyMoveResult& contact)
{
    if (!e->model)
        return;
    const int32_t id = e->getEnemyId();
    if (id == 57 && tryJump(e, contact))
        return;
    if (id == 57 && KingyoIsAlerted(e)) {
        // Renews the speed of an alerted id 57 only when its clip has ended or there is none.
        const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = e->model->getCurrentAnimation();
        if (!adapter || adapter->atEnd) {
            float animSpeed = 1.0f;
            e->velocity.x = KingyoSpeedFactor(e, &animSpeed) * e->workFloat * facingSign(e);
            if (adapter)
                adapter->speed = animSpeed;
        }
    }
    if (id == 51 || id == 52)
        chaseStep(e);
    const uint16_t wall = contact.flags & (TovEnemyMoveResult::kWallRight | TovEnemyMoveResult::kWallLeft);
    // A busy enemy stops at an obstacle instead of turning: just after a turn, or while id 51 or
    // 52 chases, because chaseStep chooses the facing then.
    const bool busy = e->workWords[kFrameCounter] != 0 || ((id == 51 || id == 52) && (e->flagMask & kAlerted));
    // A calm id 52 stands still and does not react to walls.
    if (wall && !(id == 52 && !(e->flagMask & kAlerted))) {
        // Mind the sense of the bits: a kWallRight contact makes the enemy face right, just as it
        // gives a rightward rebound in KingyoChargeGroundStep.
        if (busy || attacking(e))
            e->velocity.x = 0.0f;
        else
            faceTo(e, !(wall & TovEnemyMoveResult::kWallRight));
    }
    // Left out during a turn, which would otherwise be reversed at the same ledge.
    if (e->act != 1 && e->probeGround(kLedgeReach, contact, e->flags & CTovEnemy::kFacingLeft)) {
        if (busy || KingyoIsAlerted(e) || e->act == 2) {
            e->velocity.x = 0.0f;
            // Holds the enemy at the edge, since later steps compute their speed from workFloat.
            // It stays 0 until restoreWalkSpeed runs, at the end of a turn or an alert.
            e->workFloat = 0.0f;
        } else {
            e->flags ^= CTovEnemy::kFacingLeft;
        }
    }
}

// Returns 0 on every path. Act 3 is left alone, act 2 is the charge handled here, and other acts
// use the normal ground step.
int32_t KingyoChargeGroundStep(CTovEnemy* e, const TovEnemyMoveResult& contact)
{
    if (e->act == 3)
        return 0;
    if (e->act != 2) {
        KingyoGroundStep(e, contact);
        return 0;
    }
    if (contact.flags & (TovEnemyMoveResult::kWallRight | TovEnemyMoveResult::kWallLeft)) {
        // Rebounds away from the wall with a small hop and leaves the charge.
        e->velocity.x = contact.flags & TovEnemyMoveResult::kWallRight ? 0.09f : -0.09f;
        e->velocity.y = 0.036f;
        e->act = 3;
        e->workWords[kWorkCounter] = 0;
    } else if (e->probeGround(kChargeLedgeReach, contact, e->flags & CTovEnemy::kFacingLeft)) {
        // The longer reach of 1.4 finds the ledge earlier than a walk does, and the enemy keeps 70
        // percent of its speed on the way there.
        e->act = 3;
        e->velocity.x *= 0.7f;
        e->workWords[kWorkCounter] = 0;
    }
    return 0;
}

void KingyoAlert(CTovEnemy* e, int32_t frames)
{
    const int32_t id = e->getEnemyId();
    // Extends the fright but never shortens it: with 200 left, 600 sets 600; with 600 left, 100
    // changes nothing. The value is stored in 16 bits, so frames must not exceed 32767.
    if (id == 57 && e->workWords[kFrightTimer] < frames)
        e->workWords[kFrightTimer] = int16_t(frames);
    else if (id == 51 || id == 52)
        e->flagMask |= kAlerted;
}

// Hides that the ids store their alert differently: a flag bit for 51 and 52, a running timer for
// 57. Other ids are never alerted.
bool KingyoIsAlerted(const CTovEnemy* e)
{
    const int32_t id = e->getEnemyId();
    if (id == 51 || id == 52)
        return e->flagMask & kAlerted;
    return id == 57 && e->workWords[kFrightTimer] != 0;
}

// Gives the factor for workFloat and, when the pointer is not null, the clip rate. At a walk speed
// of 0.025 an alerted id 51 runs at 0.075.
float KingyoSpeedFactor(const CTovEnemy* e, float* animSpeedOut)
{
    float animSpeed = 1.0f, factor = 1.0f;
    const int32_t id = e->getEnemyId();
    const bool alerted = e->flagMask & kAlerted;
    if (id == 51) {
        factor = alerted ? 3.0f : 1.0f;
        animSpeed = factor;
    } else if (id == 52) {
        // A calm id 52 gets 0 and stands, although its workFloat keeps the walk speed.
        factor = alerted ? 1.0f : 0.0f;
    } else if (id == 57 && e->workWords[kFrightTimer] != 0) {
        // A frightened id 57 moves at double speed with the clip at 1.5, or at triple speed for
        // both when the alert bit is set too.
        factor = alerted ? 3.0f : 2.0f;
        animSpeed = alerted ? 3.0f : 1.5f;
    }
    if (animSpeedOut)
        *animSpeedOut = animSpeed;
    return factor;
}

} // namespace enemykinds
