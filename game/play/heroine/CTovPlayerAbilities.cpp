/*
 * Runs two abilities that share the kSecond button: a gun and a hover. updateGun turns the held
 * directions into gunAngle, and aimShot turns that angle into a start point and speed, kept in
 * lastShot. updateHover adds a lift to speedY that grows and fades in small steps, with a frame
 * budget that landing or a fastened line renews.
 */
#include <algorithm>

#include "game/app/GameSound.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

// "SEID_MossaGunFire".
constexpr int32_t kGunSe = 214;
constexpr float kMuzzle = 0.75f;
constexpr float kBulletSpeed = 0.3025f;
constexpr int32_t kShotCooldown = 10;
constexpr float kRecoil = 0.057f;
constexpr int32_t kHoverFrames = 60;
constexpr float kHoverStep = 0.0025f;
constexpr float kHoverLift = 0.008f;

// Her own speed joins the bullet's on an axis where both go the same way.
float withCarried(float bullet, float own)
{
    // With a bullet at 0.3025, her own 0.1 gives 0.4025, but -0.1 leaves it at 0.3025, so moving
    // away never slows a shot. An axis the bullet does not use stays 0.
    return (bullet > 0.0f && own > 0.0f) || (bullet < 0.0f && own < 0.0f) ? bullet + own : bullet;
}

} // namespace

CTovPlayer::Shot CTovPlayer::aimShot() const
{
    const float forward = facingLeft() ? -1.0f : 1.0f;
    Shot shot{x, y, 0.0f, 0.0f};
    // Comparing floats exactly works because updateGun assigns only the literals 0, 90, -90 and
    // 180.
    if (gunAngle == 90.0f || gunAngle == -90.0f) {
        const float up = gunAngle > 0.0f ? 1.0f : -1.0f;
        shot.y += up * kMuzzle;
        shot.speedY = up * kBulletSpeed;
    } else {
        const float side = gunAngle == 180.0f ? -forward : forward;
        shot.x += side * kMuzzle;
        shot.speedX = side * kBulletSpeed;
    }
    shot.speedX = withCarried(shot.speedX, speedX);
    shot.speedY = withCarried(shot.speedY, speedY);
    return shot;
}

void CTovPlayer::updateGun()
{
    const bool canShoot = !(state & (kDying | kBusy | kHit | kLedge));
    if (model && model->additive)
        model->additive->setAdapter2(canShoot ? model->findAnimation(u"Take 001") : nullptr);
    const int32_t forward = facingLeft() ? -1 : 1;
    gunAngle = 0.0f;
    // On the ground she can aim only forward or up. In the air later tests override earlier ones,
    // so down beats back, and up beats both.
    if (!(state & kGround)) {
        if (((actions & kLeft) && forward > 0) || ((actions & kRight) && forward < 0))
            gunAngle = 180.0f;
        if ((actions & kRight) && forward > 0)
            gunAngle = 0.0f;
        if (actions & kDown)
            gunAngle = -90.0f;
    }
    if (actions & kUp)
        gunAngle = 90.0f;
    // A shot sets 10 and the next ten calls count it down, so holding the button fires on every
    // eleventh call.
    if (shotCooldown > 0) {
        --shotCooldown;
    } else if (canShoot && (actions & kSecond)) {
        GameSound::playSe(kGunSe, false);
        lastShot = aimShot();
        // The recoil follows aimShot; added earlier, it would change the speed the bullet takes
        // from her.
        if (gunAngle == -90.0f)
            speedY += kRecoil;
        shotCooldown = kShotCooldown;
        // The enemy manager starts the shot as a pooled bullet of kind 27
        // (class 0, parameter 24, flag 1) at the head of its active list;
        // until it plays the shot flies nowhere.
    }
    if (isStretchClip() && !stretchShown && model && model->additive)
        model->additive->setAdapter2(nullptr);
}

void CTovPlayer::updateHover()
{
    const bool canHover = !(state & (kGround | kDying | kBusy | kHit | kLadder | kLedge));
    // Landing, or the line hooking, gives her a new hover.
    if (((state & kGround) && !(state & (kLadder | kLedge))) || line.state == CTovLure::kFastened) {
        hoverFrames = 0;
        hoverEndShown = 0;
    }
    if (canHover && hoverFrames < kHoverFrames && (actions & kSecond)) {
        if (hoverFrames == 0 && speedX != 0.0f)
            state = speedX < 0.0f ? (state | kFacingLeft) : (state & ~kFacingLeft);
        ++hoverFrames;
        // The lift grows 0.0025, 0.005, 0.0075, 0.008 and stops growing while she rises fast,
        // though what she has is still added below.
        if (speedY < 0.09468f)
            hoverLift = std::min(kHoverLift, hoverLift + kHoverStep);
        if (speedY < 0.0f)
            speedY = kHoverLift;
    } else if (hoverLift != 0.0f) {
        // Letting go once lift has built up spends the whole budget, so pressing again does not
        // resume the hover.
        hoverFrames = kHoverFrames;
        hoverLift = std::max(0.0f, hoverLift - kHoverStep);
    }
    speedY += hoverLift;
}
