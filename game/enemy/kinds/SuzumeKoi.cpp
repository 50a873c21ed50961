/*
 * Moves two scenery creatures, a bird that perches, flies, turns and lands, and a fish that waits
 * under water and leaps. A set-up routine picks the first act, and the move routine then advances
 * one step a call. The bird's act handlers set velocity, act and animation entry; MoveSuzume then
 * adds the velocity, builds the matrix and plays the entry. State sits in the enemy's shared work
 * fields, whose meaning depends on the act, so a change of act has to rewrite them.
 */
#include "game/enemy/kinds/SuzumeKoi.h"

#include <algorithm>
#include <cmath>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/play/TovMathUtil.h"
#include "game/play/collision/CTovFieldCol.h"

namespace {

constexpr uint16_t kSceneryFlags = 0x3000;
constexpr int32_t kPerchKind = 32;
constexpr int32_t kLeapKind = 33;
constexpr int32_t kFlyerId = 31;
constexpr float kPi = 3.14159265f;

// The bird's work fields.
enum SuzumeAct : int16_t { kPerched = 0, kFlying = 1, kTurning = 2, kLanding = 3 };
constexpr size_t kPerchWord = 0;
constexpr size_t kTurnLengthWord = 1;
// In a landing this slot holds the horizontal change of speed per step instead. The next slot is a
// target height in flight, a target vertical speed in a turn and the vertical change of speed in a
// landing.
constexpr size_t kCruiseFloat = 0;
constexpr size_t kHeightFloat = 1;
constexpr size_t kTurnStepFloat = 2;
constexpr float kPerchDepth = 0.5f;
constexpr float kFlightDepth = 2.0f;
constexpr float kEase = 0.04f;
// One 256th of a full circle, so the wave in flyStep stays continuous when the 16-bit step count
// wraps.
constexpr float kFlapStep = 0.024543693f;

// The fish's work fields.
enum KoiAct : int16_t { kUnderWater = 0, kLeaping = 1 };
constexpr size_t kTiltFloat = 0;
constexpr size_t kHeadingFloat = 1;
constexpr uint16_t kNoWaitScale = 256;
constexpr float kKoiGravity = 0.008f;

// Gives 0 to 255, so r8() < 64 passes one time in four and 60 + (r8() * 120 >> 8) lies in 60 to
// 179.
int32_t r8() { return int32_t(TovMathUtil::randU32() & 0xff); }
float u12() { return float(TovMathUtil::randU32() & 0xfff) / 4095.0f; }

CTovFieldCol* fieldCol(const CTovEnemy& enemy) { return enemy.manager ? enemy.manager->getFieldCol() : nullptr; }

void startScenery(CTovEnemy& enemy)
{
    enemy.createModel(0);
    enemy.velocity = {};
    enemy.touchReaction = 0;
    if (enemy.effectLink)
        enemy.effectLink->stop();
    enemy.flags |= kSceneryFlags;
}

void playClip(TovAnimEntry& entry, int32_t clip, float speed)
{
    entry.assignNamed(clip, speed, u"None", 1, 0);
}

void takeOff(CTovEnemy& bird, float vy)
{
    bird.act = kFlying;
    bird.workU16 = 0;
    bird.workS16 = int16_t(60 + (r8() * 120 >> 8));
    bird.workFloats8[kCruiseFloat] = (0.4f * TovMathUtil::randSigned() + 1.0f) * 0.1f;
    bird.velocity.y = vy;
}

float ease(float from, float to) { return from + (to - from) * kEase; }

// Whether another bird of the id sits on the perch or lands on it.
bool perchTaken(const CTovEnemy& bird, int16_t perch)
{
    for (const CTovEnemy* other = bird.manager ? bird.manager->activeList : nullptr; other; other = other->next) {
        // A landing bird counts because it reserves its perch from the moment choosePerch picks
        // it. A bird that takes off keeps the index, but its act frees the perch.
        if (other != &bird && other->inUse() && other->getEnemyId() == bird.getEnemyId() &&
            (other->act == kPerched || other->act == kLanding) && other->workWords[kPerchWord] == perch)
            return true;
    }
    return false;
}

// The nearest free perch ahead that a flight can reach; false without one.
bool choosePerch(CTovEnemy& bird, const CTovFieldCol& col)
{
    const float side = bird.facingLeft() ? -1.0f : 1.0f;
    int32_t best = -1;
    float bestDistance = 0.0f, bestK = 0.0f, bestN = 0.0f;
    for (int32_t i = 0; const TovColObject* perch = col.findObject(kPerchKind, -1, i); ++i) {
        const float d = (perch->x - bird.position.x) * side;
        const float e = perch->y - bird.position.y;
        if (d < 4.0f || d > 12.0f || e < -3.0f || e > 0.5f || perchTaken(bird, int16_t(i)))
            continue;
        // Slowing evenly to zero covers d in 2d / speed steps; k is the final vertical speed of an
        // even change that covers e in the same time. With d = 5, speed 0.125, e = -0.8 and level
        // flight, n is 80 and k is -0.8 / 40 = -0.02, inside the accepted range.
        const float n = std::max(4.0f, std::trunc(std::fabs(2.0f * d / bird.velocity.x)));
        const float k = e / (n / 2.0f) - bird.velocity.y;
        if (k < -0.03f || k > 0.012f)
            continue;
        const float distance = d * d + e * e;
        if (best < 0 || distance <= bestDistance) {
            best = i;
            bestDistance = distance;
            bestK = k;
            bestN = n;
        }
    }
    if (best < 0)
        return false;
    bird.act = kLanding;
    bird.workWords[kPerchWord] = int16_t(best);
    bird.workS16 = int16_t(bestN - 1.0f);
    bird.workFloats8[kCruiseFloat] = -(bird.velocity.x / bestN);
    bird.workFloats8[kHeightFloat] = (bestK - bird.velocity.y) / bestN;
    return true;
}

void perchStep(CTovEnemy& bird, const CTovFieldCol* col, TovAnimEntry& entry)
{
    // Set-up leaves the index at -1, so the bird looks for the perch it was placed on. The match
    // is exact; without one the search repeats on the next step.
    if (bird.workWords[kPerchWord] < 0 && col) {
        for (int32_t i = 0; const TovColObject* perch = col->findObject(kPerchKind, -1, i); ++i) {
            if (perch->x == bird.position.x && perch->y == bird.position.y) {
                bird.workWords[kPerchWord] = int16_t(i);
                break;
            }
        }
    }
    bird.position.z = kPerchDepth;
    const int32_t current = bird.animIndex == 1 ? 1 : 0;
    playClip(entry, current == 0 && r8() < 8 ? 1 : current, 1.0f);
    bird.velocity = {};
    if (--bird.workS16 > 0)
        return;
    if (r8() < 64)
        takeOff(bird, 0.06f);
    else
        bird.workS16 = int16_t(30 + (r8() * 240 >> 8));
}

void flyStep(CTovEnemy& bird, const CTovFieldCol* col, const TovColFieldBounds& bounds, TovAnimEntry& entry)
{
    playClip(entry, 2, 2.0f);
    bird.position.z += (kFlightDepth - bird.position.z) * kEase;
    if (--bird.workS16 <= 0) {
        // Keeps 95% of the present height, takes 5% from the middle of the field and adds up to
        // 2.5: at height 4 with the middle at 10, the result is 4.3 to 6.8.
        bird.workFloats8[kHeightFloat] =
            2.5f * u12() + ((bounds.bottom + bounds.top) / 2.0f * 0.05f + bird.position.y * 0.95f);
        if (bird.getEnemyId() == kFlyerId) {
            bird.workS16 = int16_t(30 + (r8() * 120 >> 8));
        } else if (!col || !choosePerch(bird, *col)) {
            if (const int32_t r = r8(); r > 63) {
                bird.workS16 = int16_t(30 + (r * 120 >> 8));
            } else {
                const float speed = std::fabs(bird.velocity.x);
                bird.act = kTurning;
                bird.workS16 = 0;
                bird.workFloats8[kHeightFloat] = -bird.velocity.y;
                // Reversing the speed is a change of 2 * speed, spread here over 120 to 179 steps.
                // Dividing by the stored step recovers that count, which bank uses as the turn's
                // length.
                bird.workFloats8[kTurnStepFloat] = 2.0f * speed / float(120 + (r8() * 60 >> 8));
                bird.workWords[kTurnLengthWord] = int16_t(2.0f * speed / bird.workFloats8[kTurnStepFloat]);
            }
        }
    }
    // The landing's changes of speed were worked out from the present velocity, so easing it below
    // would spoil the approach.
    if (bird.act == kLanding)
        return;
    const float side = bird.facingLeft() ? -1.0f : 1.0f;
    bird.velocity.x = ease(bird.velocity.x, bird.workFloats8[kCruiseFloat] * side);
    if (bird.act == kFlying) {
        // The wave starts at -2, reaches +2 after 128 steps and is back after 256. The remaining
        // gap in height becomes a vertical speed of at most 0.04 either way.
        const float wave = 2.0f * std::cos(float(bird.workU16) * kFlapStep - kPi);
        const float target = std::clamp((wave + bird.workFloats8[kHeightFloat] - bird.position.y) * kEase, -0.04f, 0.04f);
        bird.velocity.y = ease(bird.velocity.y, target);
    }
    ++bird.workU16;
}

void turnStep(CTovEnemy& bird, TovAnimEntry& entry)
{
    playClip(entry, 3, 1.0f);
    ++bird.workS16;
    // The facing flag flips once the speed the other way reaches cruise speed, so this sign holds
    // for the whole turn.
    const float other = bird.facingLeft() ? 1.0f : -1.0f;
    bird.velocity.x += bird.workFloats8[kTurnStepFloat] * other;
    if (bird.velocity.x * other >= bird.workFloats8[kCruiseFloat]) {
        bird.flags ^= CTovEnemy::kFacingLeft;
        bird.act = kFlying;
        bird.workS16 = int16_t(60 + (r8() * 120 >> 8));
        bird.workU16 = 0;
    }
    bird.velocity.y = ease(bird.velocity.y, bird.workFloats8[kHeightFloat]);
}

void sitOn(CTovEnemy& bird, const TovColObject* perch)
{
    if (perch) {
        bird.position.x = perch->x;
        bird.position.y = perch->y;
    }
    // MoveSuzume still adds the velocity in this same call, so it must be zero to stay on the
    // perch.
    bird.velocity = {};
    bird.act = kPerched;
    bird.workS16 = int16_t(30 + (r8() * 240 >> 8));
}

void landStep(CTovEnemy& bird, const CTovFieldCol* col, TovAnimEntry& entry)
{
    // Depth falls by 4% of the distance already gone from flight depth, and by at least 0.008 so
    // that it gets started: 0.008 at depth 2, 0.04 at depth 1, stopping at 0.5.
    bird.position.z = std::max(kPerchDepth, bird.position.z - std::max(0.008f, (kFlightDepth - bird.position.z) * kEase));
    playClip(entry, 2, 2.0f);
    const TovColObject* perch = col ? col->findObject(kPerchKind, -1, bird.workWords[kPerchWord]) : nullptr;
    if (bird.workS16 > 0) {
        --bird.workS16;
        float w = 1.0f;
        if (bird.workS16 <= 8) {
            // The planned change of speed fades out while a pull towards the perch grows: with 8
            // steps left w is 0.875 and the pull 1.25% of the gap, with 1 left they are 0 and 10%.
            w = float(bird.workS16 - 1) * 0.125f;
            if (perch) {
                bird.position.x += (perch->x - bird.position.x) * 0.1f * (1.0f - w);
                bird.position.y += (perch->y - bird.position.y) * 0.1f * (1.0f - w);
            }
        }
        bird.velocity.x += bird.workFloats8[kCruiseFloat] * w;
        bird.velocity.y += bird.workFloats8[kHeightFloat] * w;
    }
    if (bird.workS16 <= 0)
        sitOn(bird, perch);
}

// The bank of a turn: a roll about the axis the facing points along.
void bank(CTovEnemy& bird)
{
    // The roll is half a sine: level at the start, 36 degrees halfway, level at the end. The
    // limits prevent a division by zero and keep an overlong turn level.
    const float length = std::max(1.0f, float(bird.workWords[kTurnLengthWord]));
    const float angle = -0.2f * kPi * std::sin(kPi * std::min(float(bird.workS16) / length, 1.0f)) *
                        (bird.facingLeft() ? -1.0f : 1.0f);
    const float c = std::cos(angle), s = std::sin(angle);
    const float roll[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    TovMathUtil::multiplyMatrix(bird.modelMatrix, roll, bird.modelMatrix);
}

} // namespace

namespace enemykinds {

void SetupSuzume(CTovEnemy* enemy, int32_t)
{
    startScenery(*enemy);
    if (enemy->getEnemyId() == kFlyerId) {
        takeOff(*enemy, 0.006f * TovMathUtil::randSigned());
    } else {
        enemy->act = kPerched;
        enemy->workS16 = int16_t(30 + (r8() * 240 >> 8));
    }
    enemy->position.z = kPerchDepth;
    enemy->workWords[kPerchWord] = -1;
}

void MoveSuzume(CTovEnemy* enemy)
{
    CTovEnemy& bird = *enemy;
    const CTovFieldCol* col = fieldCol(bird);
    const TovColFieldBounds* fieldBounds = col ? col->getFieldBounds() : nullptr;
    const TovColFieldBounds bounds = fieldBounds ? *fieldBounds : TovColFieldBounds();
    TovAnimEntry entry;
    switch (bird.act) {
    case kPerched: perchStep(bird, col, entry); break;
    case kFlying: flyStep(bird, col, bounds, entry); break;
    case kTurning: turnStep(bird, entry); break;
    case kLanding: landStep(bird, col, entry); break;
    default: break;
    }
    bird.position.x += bird.velocity.x;
    bird.position.y += bird.velocity.y;
    if (bird.getEnemyId() != kFlyerId && fieldBounds) {
        // The wrap lies a tenth of the field's width beyond each edge: a field from 0 to 100 wraps
        // at -10 and 110.
        const float left = 1.1f * bounds.left - 0.1f * bounds.right;
        const float right = 1.1f * bounds.right - 0.1f * bounds.left;
        if (bird.position.x < left)
            bird.position.x = right;
        else if (bird.position.x > right)
            bird.position.x = left;
    }
    // This has to come before bank, which multiplies its roll into the finished matrix.
    bird.buildMatrix(bird.modelMatrix, bird.facingLeft());
    if (bird.act == kTurning)
        bank(bird);
    if (bird.playAnimation(entry) & CTovEnemy::kAnimWrapped) {
        entry.assignNamedFrame(0, 0.0f, u"None", 0);
        bird.playAnimation(entry);
    }
}

void SetupKoi(CTovEnemy* enemy, int32_t setupArg)
{
    startScenery(*enemy);
    enemy->modelIndex = -1;
    enemy->act = kUnderWater;
    enemy->workS16 = 0;
    // A negative argument is no set-up value.
    enemy->workU16 = setupArg < 0 ? kNoWaitScale : uint16_t(256 / (256 * setupArg + 256));
}

void MoveKoi(CTovEnemy* enemy)
{
    CTovEnemy& koi = *enemy;
    TovAnimEntry entry;
    entry.assignNamedFrame(0, 0.0f, u"None", 0);
    if (koi.act == kLeaping) {
        koi.modelIndex = 0;
        entry.assignNamed(koi.animIndex, koi.workFloat, u"None", 1, 0);
        koi.velocity.y -= kKoiGravity;
        koi.position.y += koi.velocity.y;
        // A leap starts at height -0.5, so without the test for falling it would end on its first
        // step. With a starting speed of 0.22 it peaks near 2.4 after 27 steps and ends on the
        // 52nd.
        if (koi.velocity.y < 0.0f && koi.position.y < 0.0f) {
            koi.act = kUnderWater;
            koi.workS16 = 0;
        }
    } else {
        koi.velocity = {};
        koi.modelIndex = -1;
        const CTovFieldCol* col = fieldCol(koi);
        if (koi.workS16 > 0 && --koi.workS16 == 0 && r8() < 64 && col && col->findObject(kLeapKind, -1, 0)) {
            int32_t count = 0;
            while (col->findObject(kLeapKind, -1, count))
                ++count;
            // Scales a 12-bit draw to an index below count, so the lookup finds a point: with 3
            // points the largest draw gives 3 * 4095 >> 12 = 2.
            const int32_t index = count >= 2 ? int32_t((uint32_t(count) * (TovMathUtil::randU32() & 0xfff)) >> 12) : 0;
            const TovColObject* point = col->findObject(kLeapKind, -1, index);
            koi.velocity = {0.0f, (0.1f * TovMathUtil::randSigned() + 1.0f) * 0.22f};
            koi.act = kLeaping;
            koi.position.x = point->x;
            koi.position.y = -0.5f;
            entry.assignNamedFrame(int32_t(TovMathUtil::randU32() & 1), 0.0f, u"None", 0);
            koi.workFloats2[kTiltFloat] = 0.2f * kPi * TovMathUtil::randSigned();
            koi.workFloats2[kHeadingFloat] = kPi * TovMathUtil::randSigned();
            koi.workFloat = 0.4f * TovMathUtil::randSigned() + 1.0f;
            koi.position.z = -3.0f - 7.0f * u12();
        }
        // The wait is 60 steps plus a random part scaled by workU16: up to 597 more at 256, up to
        // 2 more at 1 and none at 0. It is also drawn on the first call, as set-up leaves the
        // counter at 0.
        if (koi.workS16 == 0)
            koi.workS16 = int16_t((koi.workU16 * r8() * 600 >> 16) + 60);
    }
    // Rows: the side axis (heading crossed with the tilted up), the tilted
    // up and the axis both leave.
    const float tilt = koi.workFloats2[kTiltFloat], heading = koi.workFloats2[kHeadingFloat];
    const float ux = -std::sin(tilt), uy = std::cos(tilt);
    const float fx = std::cos(heading), fz = -std::sin(heading);
    float sx = -fz * uy, sy = fz * ux, sz = fx * uy;
    // A tilted up need not be at right angles to the heading, so the cross product can be shorter
    // than 1 and is normalised.
    const float length = std::hypot(sx, sy, sz);
    if (length > 0.0f) {
        sx /= length;
        sy /= length;
        sz /= length;
    }
    // Side and up are perpendicular unit vectors, so this product already has length 1. With tilt
    // and heading 0 the rows are (0, 0, 1), (0, 1, 0) and (-1, 0, 0).
    const float bx = sy * 0.0f - sz * uy, by = sz * ux - sx * 0.0f, bz = sx * uy - sy * ux;
    const float m[16] = {sx, sy, sz, 0.0f, ux, uy, 0.0f, 0.0f, bx, by, bz, 0.0f,
                         koi.position.x, koi.position.y, koi.position.z, 1.0f};
    std::copy(m, m + 16, koi.modelMatrix);
    koi.playAnimation(entry);
}

} // namespace enemykinds
