#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/rs_ptr.h"
#include "game/app/CTovModel.h"
#include "game/play/collision/TovColQuery.h"
#include "game/play/collision/TovColRecords.h"
#include "game/play/line/CTovRope.h"
#include "game/play/line/CTovRopeMesh.h"
#include "game/play/line/TovLineCast.h"

class CTovEnemy;
class CTovFieldCol;
class CTovFieldWorld;
class CTovPlayer;

// The heroine's fishing line: the lure she casts, its flight, how it
// fastens into the hit map, follows its anchor, is reeled in or let out,
// released with a spin or retracted, and the pull creatures feel.
class CTovLure {
public:
    // Line states.
    static constexpr uint8_t kIdle = 0;
    static constexpr uint8_t kFlying = 1;
    static constexpr uint8_t kFastened = 2;
    static constexpr uint8_t kRetracting = 3;
    // Line flags.
    static constexpr uint16_t kHeld = 0x01;
    static constexpr uint16_t kForced = 0x02;
    static constexpr uint16_t kLetGo = 0x04;
    static constexpr uint16_t kComingBack = 0x08;
    static constexpr uint16_t kForcedRelease = 0x10;
    static constexpr uint16_t kSpinning = 0x20;
    static constexpr uint16_t kSpinLeft = 0x40;

    static constexpr float kDefaultLimit = 5.26f;
    static constexpr float kTail = 0.48f;
    static constexpr float kOffset = 0.01f;
    static constexpr int16_t kSpinFrames = 45;

    CTovLure() = default;
    CTovLure(const CTovLure&) = delete;
    CTovLure& operator=(const CTovLure&) = delete;

    // The set's two models under the world's root, the rope bound to her and
    // her hit map, its strip made; 0 when the strip cannot be made.
    int32_t loadModels(CTovPlayer* owner, int32_t lureSet);
    void releaseModels();
    void reset();
    // Sends the lure flying from the cast's start.
    void cast(const TovLineCast::Start& start);
    // Once per frame with her action bits.
    void update(uint16_t actionBits);
    void release(bool withTrace, bool resetRope);
    void draw();

    // What creatures feel: pull's x, y moved by the line's pull at an end
    // (1 the lure), x and y written back.
    void applyRopePull(TovRopePull& pull, float* px, float* py, int32_t end, float factor, float cap) const;
    void getRopeTension(float* dx, float* dy, float* strength, int32_t end) const;

    void updateShot();
    void updateFixed(uint16_t actionBits);
    void updateReturn();
    // Puts the lure on its anchor; false when the anchor is lost.
    bool followAnchor(bool carried);
    // Carries the lure with a moving section it lies on; the hit copied out.
    bool followMovingSection(TovColHit* out);
    // Turns the lure along the line; true when every turn is blocked.
    bool alignToLine(bool fastened);
    void attachToEdge(const TovColHit& hit);
    void setAnchorMatrix(float x, float y);
    void updateMatrices();
    void spawnBounceEffect();

    std::array<float, 16> lureMatrix{};
    std::array<float, 16> hookMatrix{};
    rs_ptr<CTovModel> lureModel;
    rs_ptr<CTovModel> hookModel;
    CTovPlayer* owner = nullptr;
    CTovFieldWorld* world = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float speedX = 0.0f;
    float speedY = 0.0f;
    float directionX = 0.0f;
    float directionY = 1.0f;
    float tailX = 0.0f;
    float tailY = 0.0f;
    float endX = 0.0f;
    float endY = 0.0f;
    int16_t aimStep = 0;
    int16_t spinFrames = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float anchorFraction = 0.0f;
    TovColContact anchor;
    CTovEnemy* hooked = nullptr;
    uint16_t flags = 0;
    uint8_t state = kIdle;
    int16_t reelDirection = 0;
    int16_t groundReelLatch = 0;
    int32_t lureSet = 0;
    CTovRope rope;
    int16_t reelCounter = 0;
    CTovRopeMesh mesh;
    // Set by every cast.
    float flightLimit = kDefaultLimit;
    float fastenedLimit = kDefaultLimit;
    float speedFactor = 1.0f;

private:
    CTovFieldCol* hitMap() const;
    bool insideField(float px, float py) const;
    void setAim(int16_t step);
    void playClip(const char16_t* clip);
    void playSe(int32_t id);
    // The creature hooks: the nearest whose lure box holds the flying lure;
    // true when one was hooked.
    bool hookNearestEnemy();
    // The lure rides on the hooked creature's lure box.
    void followHooked();
    // A creature let go lies down for its down time.
    void putDownHooked();
    // How much of the pull goes to the hooked end: all of it without a
    // creature.
    float ropeBias() const;
    int32_t stepRope(int32_t mode, bool resetPrevious);
    // The fastened line lets go of its anchor and comes back.
    void retractFromAnchor(bool bounced);
    // The anchor edge's two ends, in the world.
    bool anchorEdge(TovColVec& from, TovColVec& to) const;
    bool walkAnchor(int32_t direction);
    bool slideAnchor(float distance, std::array<TovColVec, 8>& corners, uint32_t& cornerCount);
    void reel(uint16_t actionBits);
    bool tailFree(int32_t turn, bool fastened, bool& blocksSide) const;
};
