#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/RVector3.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RNode.h"
#include "game/app/CTovModel.h"
#include "game/enemy/TovAnimEntry.h"
#include "game/enemy/TovEnemyBox.h"
#include "game/enemy/TovEnemyMoveResult.h"
#include "game/play/TovEffectLink.h"
#include "game/play/collision/TovColQuery.h"
#include "game/play/gimmick/TovWaterContact.h"
#include "game/play/heroine/CTovPlayer.h"

class CTovEffect;
class CTovEnemyManager;
class CTovEnemyResource;
class CTovFieldWorld;
class CTovLure;

// One creature of the field. The class knows no creature: its kind record's
// routines drive it through the shared state below and the kind work fields,
// which each kind uses in its own way.
class CTovEnemy {
public:
    struct Vec2 {
        float x = 0.0f;
        float y = 0.0f;
    };
    struct ContactPoint {
        uint16_t point = 0;
        int16_t shape = -1;
        uint16_t spare = 0;
    };

    // flags bits.
    static constexpr uint16_t kFacingLeft = 0x0001;
    static constexpr uint16_t kOnGround = 0x0002;
    static constexpr uint16_t kNeverMirrored = 0x0010;
    static constexpr uint16_t kFirstContactGround = 0x0200;
    static constexpr uint16_t kAlwaysTouchable = 0x0400;
    static constexpr uint16_t kUncatchable = 0x0800;
    static constexpr uint16_t kCaught = 0x1000;
    static constexpr uint16_t kHarmless = 0x2000;
    static constexpr uint16_t kInUse = 0x8000;
    // "death01".
    static constexpr int16_t kDeathEffect = 15;
    static constexpr int16_t kDefaultDownTime = 120;
    static constexpr uint16_t kDefaultTouchReaction = 3;

    CTovEnemy();
    CTovEnemy(const CTovEnemy&) = delete;
    CTovEnemy& operator=(const CTovEnemy&) = delete;

    // The virtual operations, in their slot order.
    // Placement while caught without a kind routine for it: on the heroine's
    // capture arc.
    virtual void updateHeld();
    // Ends the enemy's life and frees the object; reason 0 removed or
    // captured, else it died or left play.
    virtual void release(int32_t reason);
    virtual ~CTovEnemy();
    // 1 when the enemy is set up.
    virtual int32_t init(CTovEnemyResource* kind, float x, float y, uint16_t spawnFlags, int16_t spawnLifetime,
                         int32_t setupArg, float vx, float vy, uint8_t spawnArg);
    virtual void update();
    // An index outside the kind's model list gives an empty model.
    virtual void createModel(int32_t index);

    void prepareDraw();

    // Transform and collision geometry.
    void updateTransform(float* out, uint16_t facing, float x, float y, float z);
    void buildMatrix(float* out, uint16_t facing) { updateTransform(out, facing, position.x, position.y, position.z); }
    void updateBasis();
    void setRotation(float angle);
    void setRotationY(float angle);
    void localToWorld(TovEnemyBox& out, const TovEnemyBox& local, int32_t mode);
    // Bounds {x0, y0, x1, y1} of the four corners turned by the basis.
    void rotatedBounds(float* out, const float* bounds) const;
    // The field outline from the kind's, turned (and mirrored when facing
    // left) to the enemy's basis.
    void updateCollision(int32_t mode);
    void updateBoxes(int32_t mirrorMode, int32_t bodyMode);
    void updateLureBox();
    bool hitTestBox(const TovEnemyBox& box) const
    {
        const float dx = bodyBox.x - box.x, dy = bodyBox.y - box.y;
        return (dx < 0.0f ? -dx : dx) <= bodyBox.halfWidth + box.halfWidth &&
               (dy < 0.0f ? -dy : dy) <= bodyBox.halfHeight + box.halfHeight;
    }
    // Stands the body solid for the heroine while her buff 16 runs.
    void updateDynamicBox();

    // Movement and ground.
    // Collide-and-slide of the position by the velocity; the result flags.
    uint16_t moveWithCollision(TovEnemyMoveResult* out, const TovColPolygon& polygon, uint8_t rayFlags, float bounce);
    bool findGround(float x, float y, const TovColPolygon& polygon, TovEnemyMoveResult* out);
    // True when a ledge comes before the point distance ahead of the move's
    // ground contact.
    bool probeGround(float distance, const TovEnemyMoveResult& result, uint16_t facing) const;
    void brakeX(float factor, float deceleration);
    void relaxHook();
    // Counts the down state; true on the frame it ends.
    bool tickDownState();

    // Animation. Status bits: kAnimEnded the clip reached its end this
    // frame, kAnimWrapped it looped.
    static constexpr int32_t kAnimEnded = 2;
    static constexpr int32_t kAnimWrapped = 8;
    int32_t playAnimation(const TovAnimEntry& entry);
    rs_ptr<RNode> getBoneNode(std::u16string_view name) const;
    // The named bone becomes the node the model's clips are applied to.
    void setModelBone(std::u16string_view name);

    // Effects, sound, life.
    bool spawnEffect(float x, float y, int32_t kind, float effectScale);
    CTovEffect* spawnEffectAtBone(int32_t kind, std::u16string_view bone, bool facing, float effectScale);
    bool playSe(int32_t id, int32_t delay);
    // The red flash of a hit while flashOn is set, and its end.
    void updateHitFlash();
    void vanish(int32_t effectKind, int32_t reason);
    void vanishIf(int32_t effectKind, int32_t reason);
    void die(int32_t effectKind, int32_t reason);
    void releaseModel();

    // Queries.
    bool isNearFactory() const;
    int32_t getEnemyId() const;
    int32_t getAttackDamage() const;
    CTovPlayer* getPlayer() const;
    CTovFieldWorld* getFieldWorld() const;
    bool inUse() const { return flags & kInUse; }
    bool facingLeft() const { return flags & kFacingLeft; }
    // Sight of the heroine within range; the angle atan2(dx, dy) goes to
    // out when she is within range, else -2 pi.
    bool lookForPlayer(float range, float* out) const;
    float distanceSqToPlayer() const;
    bool castRay(float range, float angle, TovColHit* out) const;
    bool isArmouredKind() const;
    // The share of the line's pull that goes to the creature's end.
    float ropeBias() const;
    void setMaskBit(uint32_t n);
    bool testMaskBit(uint32_t n) const;
    // The segment and the line p-q separate each other's ends.
    static bool segmentsCross(const float* segment, float px, float py, float qx, float qy);
    static bool segmentHitsBox(const float* rect, float px, float py, float qx, float qy);

    rs_ptr<CTovModel> model;
    CTovEffect* attachedEffect = nullptr;
    float modelMatrix[16] = {};
    RVector3 position;
    Vec2 velocity;
    TovWaterContact waterContact;
    Vec2 homePosition;
    Vec2 groundNormal{0.0f, 1.0f};
    Vec2 hookOffset;
    float hookSlack = 0.0f;
    float workFloat = 0.0f;
    float scale = 0.0f;
    float baseScale = 0.0f;
    float rotationY = 0.0f;
    float rotation = 0.0f;
    uint8_t rotationYOn = 0;
    uint8_t rotationOn = 0;
    uint8_t rotationYDirty = 0;
    uint8_t transformDirty = 0;
    uint8_t spawnByte = 0;
    uint8_t workByte = 0;
    uint8_t onMovingSection = 0;
    uint8_t workByte2 = 0;
    uint16_t workU16 = 0;
    uint8_t vanishAfterDown = 0;
    uint8_t wasHit = 0;
    std::array<float, 2> workFloats2{};
    std::array<float, 8> workFloats8{};
    uint16_t frameCount = 0;
    int16_t animIndex = 0;
    std::u16string animName;
    uint8_t animLoop = 0;
    float animSpeed = 0.0f;
    int16_t downTime = kDefaultDownTime;
    int16_t state = 0;
    int16_t workS16 = 0;
    std::array<int16_t, 16> workWords{};
    std::array<uint8_t, 32> workBlock{};
    uint64_t flagMask = 0;
    std::array<CTovEffect*, 4> effects{};
    uint8_t flashOn = 0;
    uint8_t restoreHpAfterDown = 0;
    float hp = 0.0f;
    float bulletDamage = 0.0f;
    float armourHp = 0.0f;
    float hpInit = 0.0f;
    std::array<uint8_t, 16> workBytes16{};
    uint8_t workByte3 = 0;
    int32_t flashTimer = 0;
    int32_t flashPhase = 0;
    float flashLevel = 0.0f;
    Vec2 flashPos;
    // The dizzy stars while hooked; bound to the field world by init.
    std::optional<TovEffectLink> effectLink;
    TovAnimMap animMap;
    int32_t poolClass = 0;
    uint16_t flags = 0;
    int16_t act = 0;
    int16_t prevAct = 0;
    uint16_t touchReaction = 0;
    uint16_t touchReactionOther = 0;
    int32_t touchParam = 0;
    int16_t modelIndex = 0;
    int16_t contactShape = 0;
    int16_t contactSection = -1;
    int16_t lifetime = 0;
    int16_t deathEffect = kDeathEffect;
    int32_t deathSe = 0;
    int32_t actTimer = 0;
    CTovEnemyManager* manager = nullptr;
    CTovEnemyResource* resource = nullptr;
    CTovLure* lureHolder = nullptr;
    CTovEnemy* next = nullptr;
    // In the manager's active list (also after a release, until the walk
    // unlinks it).
    bool linked = false;
    ContactPoint contactPoint;
    TovEnemyBox lureBox;
    TovEnemyBox bodyBox;
    RVector3 right;
    RVector3 up{0.0f, 1.0f, 0.0f};
    TovColPolygon fieldPolygon;
    uint8_t animNoBlend = 0;
    float timer = 0.0f;
    uint8_t alwaysUpdate = 0;
    uint8_t alwaysDraw = 0;
    std::vector<int32_t> workValues;
    RWeakPtr<RObject> workWeak;
    rs_ptr<RNode> extraNode;
    uint32_t workTail = 0;
    // The model's own root under the root createModel puts over it (the
    // node that carries the kind's scale and the capture shrink).
    rs_ptr<RNode> sceneRoot;

private:
    void resetAnimName();
};
