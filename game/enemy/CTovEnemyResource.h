#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/rs_ptr.h"
#include "game/app/CTovModel.h"
#include "game/enemy/TovEnemyBox.h"
#include "game/enemy/TovEnemyLoader.h"
#include "game/enemy/TovEnemyProc.h"
#include "game/play/collision/TovColQuery.h"

// One creature kind of the current field: its loaded models and its table
// record's values as the enemy code reads them.
class CTovEnemyResource : public TovEnemyRoutines {
public:
    static constexpr uint16_t kStatModelSet = 0x0001;
    static constexpr uint16_t kStatNoMatrix = 0x0002;

    CTovEnemyResource() = default;
    ~CTovEnemyResource() { releaseModels(); }
    CTovEnemyResource(const CTovEnemyResource&) = delete;
    CTovEnemyResource& operator=(const CTovEnemyResource&) = delete;

    // Appends one model per path group (an empty one when its group does not
    // load) and copies the record's values; 1.
    int32_t load(const TovEnemyLoader::ResourcePar& par);
    rs_ptr<CTovModel> getModel(int32_t index) const;
    const TovColPolygon& getFieldPolygon() const { return fieldPolygon; }
    void releaseModels();

    std::vector<rs_ptr<CTovModel>> models;
    uint16_t stat = 0;
    float viewSphereRadius = 0.0f;
    float ropeAccBias = 0.0f;
    float reqPullPower = 0.0f;
    float setRunSpeed = 0.0f;
    float npcWalkDistance = 0.0f;
    float setScale = 0.0f;
    float setHp = 0.0f;
    float bulletDamage = 0.0f;
    TovEnemyBox stdCollPar;
    TovEnemyBox lureCollPar;
    TovEnemyBox rotCollPar;
    std::array<float, 3> piyoPos{};
    std::vector<int32_t> relatedIds;
    uint16_t id = 0;
    int16_t splashType = 0;
    uint16_t attackDamage = 0;
    TovColPolygon fieldPolygon;

private:
    rs_ptr<CTovModel> loadGroup(const std::vector<std::u16string>& group, int32_t shaderId) const;
};
