#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/RVector3.h"
#include "engine/core/rs_ptr.h"
#include "game/app/CTovModel.h"
#include "game/play/TovEffectLink.h"
#include "game/play/TovPlayContext.h"
#include "game/play/collision/TovColQuery.h"
#include "game/play/collision/TovColRecords.h"
#include "game/play/gimmick/TovWaterContact.h"
#include "game/play/heroine/CTovLure.h"

class CTovEffect;
class CTovEnemy;
class CTovEnemyManager;
class CTovFieldCol;
class CTovFieldWorld;
class RSprite;

// Animation id to clip name.
using TovAnimMap = std::map<int32_t, std::u16string>;

// A pose request: speed with start -1 keeps playing; a start >= 0 holds the
// pose at that time.
struct TovAnimRequest {
    int32_t id = 0;
    float speed = 1.0f;
    float startTime = -1.0f;
    std::u16string clip;
};

// What one collision move met on the ground.
struct TovGroundContact {
    static constexpr uint8_t kUnresolved = 0x03;

    int16_t side = 0;
    uint8_t result = 0;
    uint8_t spare = 0;
    uint16_t code = 0;
    int16_t section = -1;
    float impact = 0.0f;
    float carriedX = 0.0f;
    float carriedY = 0.0f;
    float pushX = 0.0f;
    float pushY = 0.0f;
};

// Centre and half sizes.
struct TovPlayerBox {
    float x = 0.0f;
    float y = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
};

// The line as the area gimmicks read it.
struct TovPlayerContactInfo {
    uint16_t lineFlags = 0;
    uint8_t lineState = 0;
    uint8_t throwCode = 0;
    CTovEnemy* hooked = nullptr;
    TovColContact anchor;
    float anchorFraction = 0.0f;
};

// The heroine of one field's play: model, physics, reactions and buffs.
class CTovPlayer {
public:
    // State flags.
    static constexpr uint16_t kFacingLeft = 0x0001;
    static constexpr uint16_t kGround = 0x0002;
    static constexpr uint16_t kLadder = 0x0004;
    static constexpr uint16_t kLedge = 0x0008;
    static constexpr uint16_t kReeling = 0x0010;
    static constexpr uint16_t kCastRequest = 0x0020;
    static constexpr uint16_t kHit = 0x0040;
    static constexpr uint16_t kDying = 0x0080;
    static constexpr uint16_t kDoor = 0x0100;
    static constexpr uint16_t kCrushed = 0x0200;
    static constexpr uint16_t kPushedDown = 0x0400;
    static constexpr uint16_t kBusy = 0x0800;
    static constexpr uint16_t kLineFree = 0x1000;
    static constexpr uint16_t kPosing = 0x2000;
    // Action bits.
    static constexpr uint16_t kLeft = 0x0001;
    static constexpr uint16_t kRight = 0x0002;
    static constexpr uint16_t kUp = 0x0004;
    static constexpr uint16_t kDown = 0x0008;
    static constexpr uint16_t kJump = 0x0100;
    static constexpr uint16_t kSecond = 0x0400;

    static constexpr int32_t kTimerCount = 17;
    // Her body around its centre: half width, feet below, head above.
    static constexpr float kHalfWidth = 0.3325f;
    static constexpr float kFeet = 0.665f;
    static constexpr float kTop = 0.6175f;
    static constexpr float kJumpSpeed = 0.14202f;

    CTovPlayer();
    ~CTovPlayer();
    CTovPlayer(const CTovPlayer&) = delete;
    CTovPlayer& operator=(const CTovPlayer&) = delete;

    int32_t setup(const TovPlayContext& context, int32_t startIndex);
    void releaseModels();
    void destroyAnimMap();
    int32_t setAnimation(const TovAnimRequest& request);
    void draw();
    void update(uint16_t actionBits);

    // Movement.
    float speedStep(TovGroundContact& contact, float x);
    float hitSpeedStep(TovGroundContact& contact, float x);
    void pressToGround();
    void moveWithCollision(TovGroundContact& contact, int32_t h, float (CTovPlayer::*step)(TovGroundContact&, float));
    void applyTrampolinePush(TovGroundContact& contact, float previousX, float previousY);
    void updateWalk(int32_t h, int32_t v);
    // The ground clip of a walk step h (-1, 0, 1).
    void groundAnimation(int32_t h);
    // The held frame of the swing clip from the rope's segment at her hand.
    float swingPose() const;
    // The fastened line's pull on her speed along its segment at her end.
    void applyLinePull();
    void playFootstep(float volume, uint16_t code);
    void updateOnLadder(int32_t h, int32_t v);
    int32_t climbLadder(float step, TovAnimRequest& request);
    bool findLedge(float x, float y, TovColContact& contact, int32_t side);
    void updateLedgeClimb(int32_t k);
    void resetAirState();

    // Damage and reactions.
    int32_t requestDamage(int32_t type, int32_t direction, float damage, int32_t flags);
    int32_t setReaction(uint16_t code, int16_t value = 0, int32_t flags = 0);
    bool reduceHp(float amount);
    void getBodyBox(TovPlayerBox& box) const;
    bool hitTestSegment(float x0, float y0, float x1, float y1) const;
    uint16_t hitTestSegmentFlag(float x0, float y0, float x1, float y1) const;
    bool setTimer(int32_t i, int32_t value);
    bool clearTimers();
    bool hasTimer(int32_t i) const;
    void getContactInfo(TovPlayerContactInfo& info) const;
    void updateHit();
    void updateDeath();
    void updateWarp();

    // The cast: its request, its start and the throw timer.
    static constexpr uint16_t kCastStarted = 0x8000;
    void updateCast();

    // Set by the play; 0 unless set.
    int32_t character = 1;
    float globalDriftX = 0.0f;
    float globalDriftY = 0.0f;

    TovAnimMap animMap;
    rs_ptr<CTovModel> model;
    int32_t oxygen = 1200;
    CTovEnemy* groundCarrier = nullptr;
    CTovFieldWorld* world = nullptr;
    CTovGimmickManager* gimmicks = nullptr;
    CTovFieldCol* hitMap = nullptr;
    float drawX = 0.0f;
    float drawY = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float speedX = 0.0f;
    float speedY = 0.0f;
    float normalX = 0.0f;
    float normalY = 1.0f;
    int32_t ladderSection = 0;
    int32_t ladderLine = 0;
    TovColContact ledge;
    int32_t doorSection = 0;
    int32_t doorRecord = 0;
    int16_t walkInput = 0;
    uint16_t actions = 0;
    uint16_t previousActions = 0;
    int16_t jumpCounter = 0;
    TovAnimRequest request;
    std::u16string currentClip = u"play_none";
    std::u16string armClip = u"play_none";
    int32_t jumpDelay = 0;
    int16_t groundAir = 0;
    int16_t crouch = 0;
    uint16_t climbProgress = 0;
    uint16_t throwCode = 0;
    int16_t throwTimer = 0;
    int16_t jumpLock = 0;
    int16_t ladderCooldown = 0;
    int16_t airJumps = 0;
    uint16_t reactionCode = 0;
    int16_t reactionValue = 0;
    int32_t reactionFlags = 0;
    int32_t hitStun = 0;
    int32_t invincibility = 0;
    int32_t hitFlash = 0;
    uint16_t doorTimer = 0;
    int16_t controlLevel = 0;
    uint16_t state = 0;
    uint8_t underWater = 0;
    uint8_t underWaterBefore = 0;
    float driftX = 0.0f;
    float driftY = 0.0f;
    int32_t driftMode = 0;
    uint16_t setupStep = 0;
    float bodyScaleY = 1.0f;
    float bodyScaleX = 1.0f;
    TovColPolygon polygon;
    // The stars over her head while she is dazed; bound to the world at
    // every reset.
    std::optional<TovEffectLink> dizzy;
    TovWaterContact waterContact;
    float stepAccumulator = 0.0f;
    CTovLure line;
    uint16_t groundCode = 0;
    int16_t groundSection = -1;
    uint32_t walkFrames = 0;
    uint16_t idleFrames = 0;
    std::array<int32_t, kTimerCount> timers{};

    // The frame's own steps: controls, oxygen, blink and warning, the guest
    // abilities, the arm layer, the fall-out and the looping effects.
    static constexpr uint16_t kLureBits = 0x00f0;
    uint16_t updateControls() const;
    void updateOxygen();
    void updateBlink();
    // Where a bullet starts and how fast it flies.
    struct Shot {
        float x = 0.0f;
        float y = 0.0f;
        float speedX = 0.0f;
        float speedY = 0.0f;
    };
    Shot aimShot() const;
    void updateGun();
    void updateHover();
    void updateArm();
    void checkFallOut();
    void placeDizzy();
    // Her splash as she crosses a water surface, at her model's position.
    void updateWaterContact();
    // Where her model stands: x and this.
    float modelY() const;
    void updateRunDust();
    void updateBuffEffects();
    bool isStretchClip() const;
    // A bone of her model's scene, or null.
    rs_ptr<RNode> findBone(const char16_t* name) const;
    void resetFrameSteps();
    rs_ptr<RSprite> oxygenFill;
    rs_ptr<RSprite> oxygenFrame;
    // A looping effect she keeps alive, held with the serial of its play so
    // that a reuse of the pooled effect by another spawn is left alone.
    struct LoopEffect {
        CTovEffect* effect = nullptr;
        uint32_t serial = 0;
        bool playing() const;
        // Spawns the kind at the anchor unless it plays; false when none
        // is free.
        bool start(CTovFieldWorld* world, int32_t kind, const RVector3& anchor, float scale);
        // Its release callback with how, or a stop for how < 0.
        void end(int32_t how);
    };
    LoopEffect runDust;
    LoopEffect buffEffect;
    LoopEffect hoverEffect;
    uint32_t runDustState = 0;
    // What her looping effects follow: her drawn centre.
    RVector3 effectAnchor;
    float gunAngle = 0.0f;
    int32_t shotCooldown = 0;
    Shot lastShot;
    int32_t hoverFrames = 0;
    float hoverLift = 0.0f;
    int32_t hoverEndShown = 0;
    int32_t stretchShown = 0;
    uint16_t wigglePhase = 0;
    uint8_t armPointed = 0;
    float captureProgress = 0.0f;
    // The creatures she touches and catches; set by the play.
    CTovEnemyManager* enemies = nullptr;
    // The creature being reeled in, and whether its item has been shown.
    CTovEnemy* captured = nullptr;
    uint8_t itemShown = 0;
    void updateCaptureReel();
    // Catches the hooked creature that reaches her, then takes the touches.
    void scanEnemies();
    void finishCapture();
    // Her pointed polygon overlapped the map after her own ladder step.
    bool ladderInside = false;
    bool ladderOverlaps();
    bool warningOn = false;
    uint32_t warningPhase = 0;
    float warningColour = 0.0f;
    uint32_t warningFrames = 0;

private:
    void loadModels();
    void reset(int32_t startIndex);
    void placeAtStart(int32_t startIndex);
    bool facingLeft() const { return state & kFacingLeft; }
    float topSpeed() const;
    float jumpSpeed() const;
    bool inWaterSlow() const { return underWater && !timers[5]; }
    void requestAnim(int32_t id, float speed = 1.0f, float startTime = -1.0f);
    void dragAndGravity();
    void jumpFromGround();
    void land(const TovGroundContact& contact);
    void enterMarkers(float fromX, int32_t v);
    void startReaction();
    void spawnEffect(int32_t kind, float atX, float atY, float scale);
    void playSe(int32_t id, float volume = 1.0f);
    bool sweepTo(TovColHit& hit, const TovColPolygon& box, float x0, float y0, float x1, float y1);
    bool boxFree(const TovColPolygon& box, float atX, float atY);
    bool ladderTop(float& topY, float& lineX) const;
    void squash();
};
