#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/rs_ptr.h"
#include "game/enemy/CTovEnemyResource.h"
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
    // The capture arc's point at t (clamped to 0..1) into captureArc; t is
    // kept as the capture progress the caught enemy reads.
    void calcCaptureArc(float t);
    CTovFieldWorld* getFieldWorld() const { return fieldWorld; }
    CTovFieldCol* getFieldCol() const;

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
    uint16_t loadStep = 0;
    uint16_t kindCount = 0;
    int32_t drawStep = 0;
    rs_ptr<TovEnemyLoader> loader;

private:
    void markRelatedKinds(int32_t id);
};
