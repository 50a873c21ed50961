/*
 * Carries the lure from the cast to its return. cast() places it and sets kFlying; update() then
 * runs the step of the current state and turns to kRetracting when the hold ends or a release is
 * forced. release() cuts the lure loose into a short spin, which update() moves independently of
 * the state. The position, direction and tail feed the rope and the two matrices, and draw() shows
 * the models from those matrices.
 */
#include "game/play/heroine/CTovLure.h"

#include <cmath>
#include <numbers>

#include "game/enemy/CTovEnemyManager.h"
#include "game/play/CTovEffect.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/heroine/CTovPlayer.h"
#include "game/play/TovMathUtil.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// An aim step is 6 degrees, 60 steps to a full turn.
constexpr float kStepAngle = kPi / 30.0f;
constexpr const char16_t* kFolder = u"/spec_win/Play/Play00/";
// The set with its own scene and clips.
constexpr int32_t kAnimatedSet = 3;
constexpr int32_t kBounceEffect = 35;
constexpr int32_t kLineCutSe = 18;

struct LineModels {
    const char16_t* lure;
    const char16_t* hook;
    const char16_t* rope;
};

LineModels modelsOf(int32_t lureSet)
{
    switch (lureSet) {
    // This lure name has no extension because loadModels() appends those of the model, scene and
    // clip files to it.
    case 3: return {u"lure_02", u"hook_02.rxmodel", u"rope_02.rtx"};
    case 6: return {u"lure_03.rxmodel", u"hook_03.rxmodel", u"rope_03.rtx"};
    default: return {u"lure.rxmodel", u"hook.rxmodel", u"rope.rtx"};
    }
}

rs_ptr<CTovModel> texturedModel(const std::u16string& name)
{
    rs_ptr<CTovModel> model = new CTovModel();
    model->loadWithTextures({kFolder + name, kFolder});
    return model;
}

// Row 0 the x axis along (ax, ay), row 3 the translation.
void setPlaneMatrix(std::array<float, 16>& m, float ax, float ay, float px, float py, float pz)
{
    TovMathUtil::setIdentity(m.data());
    m[0] = ax;
    m[1] = ay;
    // The y axis is the x axis turned a quarter to the left, so (ax, ay) must have unit length for
    // the matrix to be a pure rotation.
    m[4] = -ay;
    m[5] = ax;
    m[12] = px;
    m[13] = py;
    m[14] = pz;
}

void placeModel(CTovModel* model, const std::array<float, 16>& m, bool visible)
{
    if (!model || !model->root)
        return;
    model->root->setVisible(visible);
    model->root->setRotation({0.0f, 0.0f, std::atan2(m[1], m[0])});
    model->root->setPosition({m[12], m[13], m[14]});
}

} // namespace

int32_t CTovLure::loadModels(CTovPlayer* player, int32_t set)
{
    owner = player;
    world = owner ? owner->world : nullptr;
    lureSet = set;
    // Drops the previous set first, so that loading again leaves no old nodes in the scene.
    releaseModels();
    const LineModels names = modelsOf(set);
    if (set == kAnimatedSet) {
        lureModel = new CTovModel();
        const std::u16string base = std::u16string(kFolder) + names.lure;
        lureModel->load({kFolder, base + u".rxmodel", base + u".rxscene", base + u".rxanima"}, 0, 0);
    } else {
        lureModel = texturedModel(names.lure);
    }
    hookModel = texturedModel(names.hook);
    RNode* root = world ? world->rootNode() : nullptr;
    for (CTovModel* model : {lureModel.get(), hookModel.get()}) {
        if (root && model->root)
            root->addChild(model->root.get());
        if (model->root)
            model->root->setVisible(true);
    }
    // hitMap() goes through world, which therefore has to be set by now.
    rope.bind(hitMap());
    rope.clear();
    const int32_t made = mesh.create(root, names.rope);
    reset();
    return made;
}

void CTovLure::releaseModels()
{
    mesh.detach();
    for (rs_ptr<CTovModel>* model : {&lureModel, &hookModel}) {
        if (*model) {
            // The node leaves the scene while the model still holds it; after release() the root
            // may no longer be reachable.
            if ((*model)->root)
                (*model)->root->detachFromParent();
            (*model)->release();
            *model = nullptr;
        }
    }
}

void CTovLure::reset()
{
    flags = 0;
    state = kIdle;
    spinFrames = 0;
    groundReelLatch = 0;
    hooked = nullptr;
    rope.clear();
}

void CTovLure::cast(const TovLineCast::Start& start)
{
    x = start.x;
    y = start.y;
    z = 0.0f;
    aimStep = start.aimStep;
    directionX = start.directionX;
    directionY = start.directionY;
    tailX = start.tailX;
    tailY = start.tailY;
    speedX = start.speedX;
    speedY = start.speedY;
    updateMatrices();
    // Assigned and not or-ed in, so a spin left over from an earlier release() ends with the new
    // cast.
    flags = kHeld;
    state = kFlying;
    spinFrames = 0;
    reelCounter = 0;
    reelDirection = 0;
    hooked = nullptr;
    rope.clear();
    playClip(u"play_attack");
    // A creature hooked by this cast is reeled in along the arc from its
    // start.
    if (owner && owner->enemies)
        owner->enemies->calcCaptureArc(0.0f);
}

void CTovLure::update(uint16_t actionBits)
{
    reelDirection = 0;
    // The spin comes before the idle test because release() with resetRope leaves the state at
    // kIdle while the lure still has to fly off.
    if (flags & kSpinning) {
        if (spinFrames > 0) {
            --spinFrames;
            speedX *= 0.97f;
            // Damped first, then pulled down: a speedY of 0.2 becomes 0.194 - 0.02 = 0.174.
            speedY = speedY * 0.97f - 0.02f;
            x += speedX;
            y += speedY;
            // Adding 50 modulo 60 is ten steps back without going negative: from step 5 the aim
            // goes to 55, or to 15 when spinning the other way.
            setAim(int16_t((aimStep + ((flags & kSpinLeft) ? 50 : 70)) % 60));
            setPlaneMatrix(hookMatrix, directionX, directionY, x, y, z);
            updateMatrices();
        }
        if (spinFrames == 0)
            flags &= ~kSpinning;
    }
    if (state == kIdle || !owner)
        return;
    // Any one of these four action bits counts as holding the lure.
    const bool lureHeld = actionBits & 0x00f0;
    const bool cannotHold = owner->state & CTovPlayer::kLineFree;
    if (state == kFlying || state == kFastened) {
        if (cannotHold || !lureHeld || (flags & kForced)) {
            putDownHooked();
            state = kRetracting;
            playClip(u"play_attack");
            // A forced release takes precedence over letting go. When only kLineFree ended the
            // hold, neither flag is set.
            if (flags & kForced)
                flags |= kForcedRelease;
            else if (!lureHeld)
                flags |= kLetGo;
            flags &= ~kHeld;
        }
    } else if (cannotHold || !lureHeld) {
        flags &= ~kHeld;
    }
    // A forced release is a request for one update; one that arrives while the lure is already
    // retracting is dropped here.
    flags &= ~kForced;
    // Refreshed before the state's step, since stepRope() hands these to the rope as its far end.
    endX = owner->x;
    endY = owner->y;
    // A hold that ended above already runs updateReturn() in this same update.
    switch (state) {
    case kFlying: updateShot(); break;
    case kFastened: updateFixed(actionBits); break;
    case kRetracting: updateReturn(); break;
    default: break;
    }
    if (!(flags & kSpinning))
        updateMatrices();
}

void CTovLure::release(bool withTrace, bool resetRope)
{
    const TovColVec second = rope.count >= 2 ? TovColVec{rope.points[1].x, rope.points[1].y} : TovColVec{endX, endY};
    // Direction from the rope's second point to its first. With fewer than two points it is zero,
    // and the lure hops straight up at 0.2.
    const TovColVec u = rope.count >= 2 ? (TovColVec{rope.points[0].x, rope.points[0].y} - second).unit() : TovColVec{};
    speedX = u.x * 0.1f;
    // The upward 0.2 is added whatever the direction: a rope pointing left gives speeds (-0.1,
    // 0.2) and sets kSpinLeft, one pointing up gives (0, 0.4).
    speedY = u.y * 0.2f + 0.2f;
    flags = speedX < 0.0f ? uint16_t(flags | kSpinLeft) : uint16_t(flags & ~kSpinLeft);
    putDownHooked();
    flags |= kSpinning;
    spinFrames = kSpinFrames;
    // With the rope cleared only the spin is left to run; otherwise the lure spins while the state
    // goes on retracting.
    if (resetRope) {
        rope.clear();
        state = kIdle;
    } else {
        state = kRetracting;
        playClip(u"play_attack");
    }
    CTovFieldCol* col = hitMap();
    if (withTrace && col) {
        TovColRay ray;
        ray.startX = second.x;
        ray.startY = second.y;
        ray.endX = tailX;
        ray.endY = tailY;
        TovColHit hit;
        // A hit means that the hit map lies between the second rope point and the tail. The tail
        // is then set kOffset short of the hit, on the rope's side of it.
        if (col->raycast(hit, ray)) {
            const TovColVec back = (TovColVec{tailX, tailY} - second).unit() * kOffset;
            tailX = hit.pointX - back.x;
            tailY = hit.pointY - back.y;
        }
    }
    playSe(kLineCutSe);
}

void CTovLure::draw()
{
    // A spinning lure is shown even when idle, as after a release() that reset the rope.
    const bool shown = (state != kIdle && owner) || (flags & kSpinning);
    placeModel(hookModel.get(), hookMatrix, shown);
    if (lureSet != kAnimatedSet) {
        placeModel(lureModel.get(), lureMatrix, shown);
        return;
    }
    if (!lureModel || !lureModel->root)
        return;
    lureModel->root->setVisible(shown);
    lureModel->root->setPosition({lureMatrix[12], lureMatrix[13], lureMatrix[14]});
    // Pointing left the animated lure is mirrored so it stays upright.
    const float angle = std::atan2(lureMatrix[1], lureMatrix[0]);
    if (std::fabs(angle) <= kPi / 2.0f)
        lureModel->root->setRotation({0.0f, 0.0f, angle});
    else
        lureModel->root->setRotation({kPi, 0.0f, -angle});
    // The clip advances with each draw(), not with update().
    if (rs_ptr<RNodeUtil::RAnimationAdapter> adapter = lureModel->getCurrentAnimation())
        adapter->update();
}

void CTovLure::applyRopePull(TovRopePull& pull, float* px, float* py, int32_t end, float factor, float cap) const
{
    // Starts as no pull at the given point, so unless the lure is fastened the caller's position
    // stays as it was.
    pull = {*px, *py, *px, *py, 0.0f, 0.0f, 0.0f};
    if (state != kFastened)
        return;
    const float bias = ropeBias();
    // The two ends share the factor between them: with a bias of 0.3 and factor 1, end 1 takes 0.7
    // and the other end 0.3.
    rope.calcTension((end == 1 ? 1.0f - bias : bias) * factor, pull, end, cap);
    *px = pull.x;
    *py = pull.y;
}

void CTovLure::getRopeTension(float* dx, float* dy, float* strength, int32_t end) const
{
    // Measured into a local pull, so no body is moved; only the direction and strength go out.
    TovRopePull pull;
    if (state == kFastened)
        rope.calcTension(1.0f, pull, end, 0.0f);
    *dx = pull.directionX;
    *dy = pull.directionY;
    *strength = pull.strength;
}

void CTovLure::setAnchorMatrix(float ax, float ay)
{
    setPlaneMatrix(hookMatrix, ax, ay, x, y, z);
}

void CTovLure::updateMatrices()
{
    setPlaneMatrix(lureMatrix, directionX, directionY, x, y, z);
    // The hook takes just the translation here. Its axes stay as setAnchorMatrix() or the spin
    // last set them, so it need not turn with the lure.
    hookMatrix[12] = x;
    hookMatrix[13] = y;
    hookMatrix[14] = z;
}

void CTovLure::spawnBounceEffect()
{
    if (!world)
        return;
    CTovEffect* effect = world->effects().spawn(kBounceEffect, RVector3(lureMatrix[12], lureMatrix[13], lureMatrix[14]),
                                                false, 1.0f);
    // Negative because aim steps run clockwise from straight up while the node turns the other
    // way: step 0 gives -90 degrees, step 15 gives -180.
    if (effect && effect->node())
        effect->node()->setRotation({0.0f, 0.0f, -(float(aimStep) * kStepAngle + kPi / 2.0f)});
}

CTovFieldCol* CTovLure::hitMap() const
{
    return world ? &world->hitMap() : nullptr;
}

bool CTovLure::insideField(float px, float py) const
{
    const CTovFieldCol* col = hitMap();
    const TovColFieldBounds* bounds = col ? col->getFieldBounds() : nullptr;
    // Without a hit map or bounds every point counts as inside; the borders do too.
    return !bounds || (px >= bounds->left && px <= bounds->right && py >= bounds->bottom && py <= bounds->top);
}

void CTovLure::setAim(int16_t step)
{
    aimStep = step;
    // Step 0 points up (0, 1), step 15 right (1, 0) and step 30 down (0, -1), hence sine for x and
    // cosine for y.
    const float a = float(step) * kStepAngle;
    directionX = std::sin(a);
    directionY = std::cos(a);
}

void CTovLure::playClip(const char16_t* clip)
{
    // Other sets are loaded without clips, so callers may ask for one whatever the set.
    if (lureSet == kAnimatedSet && lureModel)
        lureModel->playAnimationByName(clip);
}

void CTovLure::playSe(int32_t id)
{
    if (world)
        world->playSeAt(x, y, id);
}

int32_t CTovLure::stepRope(int32_t mode, bool resetPrevious)
{
    // The rope is given the lure's tail as one end and, as the other, the owner's position last
    // stored by update().
    return rope.update(mode, resetPrevious, {tailX, tailY, z, endX, endY});
}
