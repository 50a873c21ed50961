#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/rs_ptr.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/enemy/TovEnemyBox.h"
#include "game/enemy/TovEnemySpawnDef.h"
#include "game/enemy/TovEnemyLoader.h"

class CTovEnemy;
class CTovFieldCol;
class CTovFieldWorld;
class CTovGimmickManager;
class CTovPlayer;
struct TovPlayContext;

// The creatures of the current field: the kinds it needs, the pool of
// enemy objects and the list of those in play.
class CTovEnemyManager {
public:
    static constexpr const char16_t* kSetupFile = u"/spec_win/Enemy/EnemySetup.json";
    static constexpr int32_t kPoolEnemy = 0;
    // Where the capture arc starts.
    static constexpr float kArcStartX = 0.470532f;
    static constexpr float kArcStartY = -0.058256f;

    CTovEnemyManager() = default;
    ~CTovEnemyManager();
    CTovEnemyManager(const CTovEnemyManager&) = delete;
    CTovEnemyManager& operator=(const CTovEnemyManager&) = delete;

    // Staged load: reads the table and builds the records of the kinds the
    // field's hit map places; 1 when done.
    int32_t load(const TovPlayContext& context);
    void markKindNeeded(int32_t id);
    // Null at or above the kind count; an id never loaded gets an empty
    // record.
    CTovEnemyResource* getKindRecord(int32_t id);
    CTovEnemy* acquireEnemy(int32_t poolClass);
    CTovEnemy* createEnemyObject(int32_t poolClass);
    CTovEnemy* spawnEnemy(int32_t id, float x, float y, uint16_t flags, int16_t lifetime, int32_t poolClass);
    // Puts the enemy at the head of the active list.
    void linkEnemy(CTovEnemy* enemy);
    // Takes the enemy out of the active list when it is there and releases
    // it in every case.
    void unlinkEnemy(CTovEnemy* enemy);
    // One play step of every enemy in play.
    void update();
    void draw();
    // Removes every enemy and the kinds' models; the next load starts over.
    void clear();
    // The first enemy after `after` (from the head when null) that reacts to
    // a touch in its state and whose body overlaps the box.
    CTovEnemy* findTouchingEnemy(const TovEnemyBox& box, const CTovEnemy* after) const;
    // The end of a capture; the item result of the backpack.
    int32_t onEnemyCaptured(CTovEnemy* enemy);
    bool isInViewBox(const CTovEnemy& enemy) const;
    // Whether the spawner may release its first related kind as the
    // definition says, and where; false while the way there is blocked.
    bool canSpawnAt(CTovEnemy& spawner, const TovEnemySpawnDef& definition, float& outX, float& outY);
    // The capture arc's point at t (clamped to 0..1) into captureArc; t is
    // kept as the capture progress the caught enemy reads.
    void calcCaptureArc(float t);
    CTovFieldWorld* getFieldWorld() const { return fieldWorld; }
    CTovFieldCol* getFieldCol() const;

    // The camera's view and activation boxes around its look-at target,
    // stored into the camera; false without a camera.
    bool updateCameraBoxes() const;

    std::map<uint16_t, uint8_t> neededKinds;
    std::map<uint16_t, CTovEnemyResource> kindRecords;
    std::vector<CTovEnemy*> pool;
    CTovPlayer* player = nullptr;
    CTovGimmickManager* gimmicks = nullptr;
    CTovFieldWorld* fieldWorld = nullptr;
    CTovEnemy* activeList = nullptr;
    int32_t dizzySeChannel = -1;
    float captureArc[2] = {kArcStartX, kArcStartY};
    float captureProgress = 0.0f;
    // Bit n: the kind-8 enemy of placement n was captured.
    uint32_t captureMask = 0;
    uint16_t loadStep = 0;
    uint16_t kindCount = 0;
    int32_t drawStep = 0;
    rs_ptr<TovEnemyLoader> loader;

private:
    void markRelatedKinds(int32_t id);
    void placeFieldEnemies();
    void updateDizzySound(int32_t count, float nearest);
};
