#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"
#include "game/enemy/TovEnemyBox.h"
#include "game/enemy/TovEnemyProc.h"

// The registry of kind routines by name and the enemy table read with it:
// one record per enemy id, its routine names already resolved.
class TovEnemyLoader : public RObject {
public:
    // One record of the table.
    class ResourcePar : public RObject, public TovEnemyRoutines {
    public:
        uint16_t id = 0;
        // Model files in groups; an empty entry separates groups, and a
        // present table ends with two of them.
        std::vector<std::optional<std::u16string>> pathTable;
        uint16_t stat = 0;
        std::u16string name;
        int16_t splashType = 0;
        uint16_t attackDamage = 0;
        float viewSphereRadius = 0.0f;
        float ropeAccBias = 0.0f;
        TovEnemyBox stdCollPar;
        TovEnemyBox lureCollPar;
        TovEnemyBox rotCollPar;
        // Outline bounds x0, y0, x1, y1.
        std::array<float, 4> fldCollPar{};
        float reqPullPower = 0.0f;
        float setRunSpeed = 0.0f;
        float npcWalkDistance = 0.0f;
        float setScale = 0.0f;
        float setHp = 0.0f;
        float bulletDamage = 0.0f;
        std::array<float, 3> piyoPos{};
        std::vector<int32_t> relatedIds;
        int32_t shaderId = 0;
    };

    static constexpr int32_t kBoneShader = 7;
    static constexpr int32_t kDefaultShader = 13;
    // Ids at or above this would wrap the kind count.
    static constexpr int32_t kIdLimit = 65535;

    TovEnemyLoader();

    // Replaces the records by those of the table's bytes (binary or text
    // rson). A document that does not parse, or whose root is no array,
    // holds no records.
    void readSetup(const rs_ptr<RMemBlock>& bytes);

    TovEnemySetupProc findSetupFunction(const RJsonValue& value) const;
    TovEnemyProc findMoveFunction(const RJsonValue& value) const;
    TovEnemyCallback findTouchFunction(const RJsonValue& value) const;
    TovEnemyProc findPreRenderFunction(const RJsonValue& value) const;
    rs_ptr<ResourcePar> findResource(int32_t id) const;

    // Largest id read + 1; 0 before a read.
    uint16_t kindCount() const { return m_kindCount; }
    const std::map<uint16_t, rs_ptr<ResourcePar>>& records() const { return m_records; }

    std::map<std::u16string, TovEnemyProc, std::less<>> moveMap;
    std::map<std::u16string, TovEnemySetupProc, std::less<>> setupMap;
    std::map<std::u16string, TovEnemyCallback, std::less<>> touchMap;
    std::map<std::u16string, TovEnemyProc, std::less<>> preRenderMap;

private:
    rs_ptr<ResourcePar> readRecord(const RJsonValue& element, uint16_t id) const;

    std::map<uint16_t, rs_ptr<ResourcePar>> m_records;
    uint16_t m_kindCount = 0;
};
