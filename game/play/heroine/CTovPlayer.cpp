/*
 * Sets the heroine up on a field, places her, plays her clips, and draws and releases her model.
 * The first setup after construction or releaseModels loads the models; a later one only resets
 * her and keeps them. A pose travels as a request: requestAnim fills it from animMap, which
 * loadModels builds, and setAnimation applies it to the model's current adapter. Each draw then
 * moves the model to the physics position and advances its animation.
 */
#include "game/play/heroine/CTovPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/RSprite.h"
#include "game/app/GameApp.h"
#include "game/app/LGameData.h"
#include "game/play/CTovFieldWorld.h"

namespace {

// The index is the animation id that loadModels puts into animMap, so the order is fixed: a clip
// inserted early would shift the id of each one after it. Id 0 is play_std and id 4 is play_sit.
constexpr const char16_t* kClips[] = {
    u"play_std", u"play_arm", u"play_run", u"play_jump", u"play_sit", u"play_ladder", u"play_ladtop",
    u"play_climb", u"play_air", u"play_throw-fr", u"play_throw-up", u"play_throw-dw", u"play_dance-piyo",
    u"play_down-piyo", u"play_dead2", u"play_fry_Right_dead1", u"play_fry_Left_dead1", u"play_fry_Right_dead2",
    u"play_fry_Left_dead2", u"play_fry_Right_dead3", u"play_fry_Left_dead3", u"play_press2", u"play_press",
    u"play_door", u"play_catch", u"play_walk", u"play_down", u"play_down2", u"play_stretch01",
    u"play_stretch02_L", u"play_stretch02_R", u"play_stretch03_L", u"play_stretch03_R", u"play_fry",
    u"play_fry_std", u"play_fry_re"};

// Clips that play once and hold their last frame.
constexpr const char16_t* kOneShots[] = {u"play_jump", u"play_door", u"play_fry_Left_dead3",
                                         u"play_fry_Right_dead3", u"play_down", u"play_down2",
                                         u"play_dead2", u"play_fry", u"play_fry_re"};

} // namespace

CTovPlayer::CTovPlayer()
{
    // The same box is kept twice, as limits and as corners clockwise from the top left with y up,
    // and both must agree. The origin is not its middle: 0.665 lies below and 0.6175 above, 1.2825
    // in all.
    polygon.minX = -kHalfWidth;
    polygon.minY = -kFeet;
    polygon.maxX = kHalfWidth;
    polygon.maxY = kTop;
    polygon.vertexCount = 4;
    polygon.vertices[0] = {-kHalfWidth, kTop};
    polygon.vertices[1] = {kHalfWidth, kTop};
    polygon.vertices[2] = {kHalfWidth, -kFeet};
    polygon.vertices[3] = {-kHalfWidth, -kFeet};
}

CTovPlayer::~CTovPlayer()
{
    releaseModels();
    destroyAnimMap();
}

int32_t CTovPlayer::setup(const TovPlayContext& context, int32_t startIndex)
{
    // The context is taken only at step 0, so another world reaches her only after releaseModels
    // has put the step back.
    if (setupStep == 0) {
        world = context.world;
        enemies = context.enemies;
        gimmicks = context.gimmicks;
        waterContact = {context.world, context.gimmicks};
        loadModels();
    } else if (setupStep == 1) {
        loadModels();
    } else if (setupStep < 4) {
        ++setupStep;
    }
    reset(startIndex);
    return 1;
}

void CTovPlayer::loadModels()
{
    const LGameData* data = LGameData::instance();
    // The character counts only while a quest runs; otherwise, or without game data, she loads as
    // 1. Character 4 shares the model files of 1 and differs here only in what the line loads.
    const int32_t who = data && data->questRunning ? character : 1;
    std::u16string folder = u"/spec_win/Play/Play00/";
    std::u16string name = u"unit_model_01";
    if (who == 2) {
        name = u"unit_model_1_002";
    } else if (who == 3) {
        folder = u"/spec_win/Play/Play02/";
        name = u"unit_model_01_alt";
    }
    model = new CTovModel();
    model->load({folder, folder + name + u".rxmodel", folder + name + u".rxscene", folder + name + u".rxanima",
                 u"/spec_win/Play/Play00/unit_model_01_play_arm.rxanima"},
                0, 0);
    if (model->additive) {
        // The second animation starts at time 0 as the arm layer; updateArm later picks its pose
        // by setting the time.
        model->additive->setAdapter1(model->getSecondAnimation());
        model->additive->setAdapter1Time(0.0f);
    }
    if (model->root)
        model->root->setScale({0.19f, 0.19f, 0.19f});
    animMap.clear();
    if (model->scene) {
        for (int32_t id = 0; id < int32_t(std::size(kClips)); ++id)
            animMap[id] = kClips[id];
    }
    // No entry of kClips has this name, so the first request with a known id counts as a change
    // and starts its clip.
    currentClip = u"play_none";
    if (world && world->rootNode() && model->root)
        world->rootNode()->addChild(model->root.get());
    line.loadModels(this, who == 2 ? 3 : who == 4 ? 6 : 0);
    setupStep = 4;
}

// hitMap and state are set before placeAtStart, which searches the map and writes her facing into
// state. drawX and drawY are copied after it, or they would keep the place from before the reset.
void CTovPlayer::reset(int32_t startIndex)
{
    hitMap = world ? &world->hitMap() : nullptr;
    state = 0;
    underWater = underWaterBefore = 0;
    groundCode = 0;
    groundSection = -1;
    speedX = speedY = 0.0f;
    oxygen = 1200;
    driftX = globalDriftX;
    driftY = globalDriftY;
    driftMode = 0;
    placeAtStart(startIndex);
    controlLevel = 0;
    drawX = x;
    drawY = y;
    actions = 0;
    // These bits count as already held, so a button kept down through the reset is not taken for a
    // new press by updateCast.
    previousActions = 0x7ff;
    jumpCounter = -1;
    jumpDelay = groundAir = crouch = 0;
    climbProgress = throwCode = 0;
    throwTimer = jumpLock = ladderCooldown = airJumps = 0;
    reactionCode = 0;
    reactionValue = 0;
    reactionFlags = hitStun = invincibility = hitFlash = 0;
    doorTimer = 0;
    walkFrames = 0;
    idleFrames = 0;
    bodyScaleX = bodyScaleY = 1.0f;
    dizzy.emplace(world ? &world->effects() : nullptr, true);
    normalX = 0.0f;
    normalY = 1.0f;
    stepAccumulator = 0.0f;
    request = TovAnimRequest();
    armClip = u"play_arm";
    resetFrameSteps();
    line.reset();
}

// A valid restart record wins over the start objects, and kind 1 is tried before kind 2. With
// neither a record nor a start object she stays at 0, 0.
void CTovPlayer::placeAtStart(int32_t startIndex)
{
    x = y = 0.0f;
    const LGameData* data = LGameData::instance();
    if (data && data->restartRecord.valid) {
        const LGameRecord& saved = data->restartRecord;
        state = uint16_t(saved.facing);
        float cx = 0.0f, cy = 0.0f, w = 0.0f, h = 0.0f;
        if (const TovColObject* box = hitMap ? hitMap->findObject(11, startIndex, 0) : nullptr) {
            cx = box->x;
            cy = box->y;
            w = box->floats[0];
            h = box->floats[1];
        }
        // The record holds fractions of the box, whose size is given in halves. With centre 10,
        // half width 4 and saved.x 0.25, x = 0.25 * 8 + 6 = 8. The height is that of her feet, so
        // kFeet raises it to her centre.
        x = saved.x * 2.0f * w + (cx - w);
        y = saved.y * 2.0f * h + (cy - h) + kFeet;
        return;
    }
    for (int32_t kind : {1, 2}) {
        if (const TovColObject* start = hitMap ? hitMap->findObject(kind, startIndex, 0) : nullptr) {
            x = start->x;
            y = start->y + kFeet;
            if (kind == 1)
                state |= kFacingLeft;
            return;
        }
    }
}

void CTovPlayer::requestAnim(int32_t id, float speed, float startTime)
{
    request.id = id;
    request.speed = speed;
    request.startTime = startTime;
    const auto found = animMap.find(id);
    // An id without a clip gives an empty name, not the clip of the last request.
    request.clip = found != animMap.end() ? found->second : std::u16string();
}

// Returns 8 once the clip is at its end, 2 while it runs, and 0 for a pose held before the end or
// when there is no model or adapter. Asking for the same clip again only renews loop, speed and
// held time, so it can be called every frame without restarting it.
int32_t CTovPlayer::setAnimation(const TovAnimRequest& wanted)
{
    if (!model)
        return 0;
    if (wanted.clip != currentClip) {
        currentClip = wanted.clip;
        model->playAnimationByName(currentClip);
    }
    rs_ptr<RNodeUtil::RAnimationAdapter> adapter = model->getCurrentAnimation();
    if (!adapter)
        return 0;
    adapter->loop = std::find(std::begin(kOneShots), std::end(kOneShots), currentClip) == std::end(kOneShots);
    if (wanted.startTime >= 0.0f) {
        adapter->setTime(wanted.startTime);
        adapter->speed = 0.0f;
    } else {
        adapter->speed = std::fabs(wanted.speed);
    }
    return (adapter->atEnd ? 8 : 0) | (adapter->speed != 0.0f && !adapter->atEnd ? 2 : 0);
}

// With the scale at half, 0.095, the result on a ledge is y - 0.665 + 0.3325 = y - 0.3325. The
// 0.19 must match the scale set in loadModels.
float CTovPlayer::modelY() const
{
    // Her model stands at the physics position; while she climbs a ledge
    // its feet stay on the ground even when the model is squashed.
    if ((state & kLedge) && model && model->root)
        return y - kFeet + (1.0f - model->root->scale.y / 0.19f) * kFeet;
    return y;
}

void CTovPlayer::draw()
{
    // The flash counts drawn frames: the white fade starts at 5 and is taken back at 1. It stands
    // before the model check, so the screen recovers even when she has no model.
    if (hitFlash > 0) {
        GameApp* app = GameApp::instance();
        if (hitFlash == 5 && app)
            app->fadeOut(0, 1.0f, 1.0f, 1.0f, 0.35f, 2);
        if (hitFlash == 1 && app)
            app->fadeIn(0, 2);
        --hitFlash;
    }
    line.draw();
    if (!model || !model->root)
        return;
    model->root->setRotation({0.0f, facingLeft() ? -1.5707964f : 1.5707964f, 0.0f});
    model->root->setPosition({x, modelY(), 0.0f});
    // Only one of the two is advanced. updateArm has made the current clip the base of the
    // additive one when armPointed is set.
    if (armPointed && model->additive)
        model->additive->update();
    else if (rs_ptr<RNodeUtil::RAnimationAdapter> adapter = model->getCurrentAnimation())
        adapter->update();
    // The layer lasts for one draw; updateGun has to set it again for the next.
    if (character == 4 && model->additive)
        model->additive->setAdapter2(nullptr);
}

void CTovPlayer::releaseModels()
{
    if (dizzy)
        dizzy->stop();
    line.releaseModels();
    // Ended at once: nothing may follow her position once she is gone.
    runDust.end(0);
    buffEffect.end(0);
    hoverEffect.end(-1);
    // The model leaves the world's node tree before it is released, since loadModels hung its root
    // there.
    if (model) {
        if (model->root)
            model->root->detachFromParent();
        model->release();
        model = nullptr;
    }
    setupStep = 0;
}

void CTovPlayer::destroyAnimMap()
{
    animMap.clear();
}

// Returns true only when the timer goes from stopped to running or back: 0 to 300 does, 300 to 200
// does not. Index kTimerCount clears them all, and other indices outside 0 to 16 change nothing.
bool CTovPlayer::setTimer(int32_t i, int32_t value)
{
    if (i == kTimerCount)
        return clearTimers();
    if (i < 0 || i > 16)
        return false;
    const bool changed = (timers[i] != 0) != (value != 0);
    timers[i] = value;
    return changed;
}

bool CTovPlayer::clearTimers()
{
    bool any = false;
    for (int32_t& timer : timers) {
        any = any || timer != 0;
        timer = 0;
    }
    return any;
}

bool CTovPlayer::hasTimer(int32_t i) const
{
    return i >= 0 && i < kTimerCount && timers[i] != 0;
}
