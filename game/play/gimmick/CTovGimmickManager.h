#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CTovEnemyManager;
class CTovFieldWorld;
class CTovGimmickBase;
class CTovPlayer;
class CTovWater;
class LGameMode_GamePlay;
struct TovColObject;
struct TovPlayContext;

// Makes the field's gimmicks from the object records of its hit map, keeps
// them in one list (newest first) and answers what the heroine and the
// creatures ask of them.
class CTovGimmickManager {
public:
    static constexpr uint32_t kNeedWater = 0x10000;

    CTovGimmickManager() = default;
    ~CTovGimmickManager() { releaseAll(); }
    CTovGimmickManager(const CTovGimmickManager&) = delete;
    CTovGimmickManager& operator=(const CTovGimmickManager&) = delete;

    // Staged: 0 while a shared resource is not ready (call again, it
    // resumes there), 1 once every gimmick exists.
    int32_t load(const TovPlayContext& context);
    void createAll();
    // Every gimmick released and deleted in list order; nothing without a
    // field world.
    void releaseAll();
    // The play step's gimmick update, unlinking those that answer 0.
    void updateAll();

    // The first gimmick after `after` (from the head when null) of the kind
    // code; any kind for a code below 0.
    CTovGimmickBase* nextOfKind(CTovGimmickBase* after, int32_t kindCode) const;
    // The first water whose box holds the point, borders included.
    CTovWater* findWaterAt(float x, float y) const;
    // The waters in list order: every body asks for them each frame.
    const std::vector<CTovWater*>& waters() const { return m_waters; }
    // The heroine entered this door record: its door opens.
    void openDoor(const TovColObject* record);
    // Every door record unlocked; each pending door shows its unlock smoke
    // and sound. The count of those; the arguments are unused.
    int32_t updateDoorEffects(int32_t, int32_t);

    // The needed-set bits of an object record kind.
    static uint32_t neededBits(uint16_t recordKind);

    CTovPlayer* heroine() const { return m_heroine; }
    CTovFieldWorld* world() const { return m_world; }
    uint16_t loadStep() const { return m_loadStep; }
    uint32_t neededSet() const { return m_needed; }
    const std::array<uint16_t, 4>& doorParameters() const { return m_doorParameters; }

private:
    void push(CTovGimmickBase* gimmick);
    void destroy(CTovGimmickBase* gimmick);

    LGameMode_GamePlay* m_mode = nullptr;
    CTovPlayer* m_heroine = nullptr;
    CTovEnemyManager* m_enemies = nullptr;
    CTovFieldWorld* m_world = nullptr;
    CTovGimmickBase* m_head = nullptr;
    std::vector<CTovWater*> m_waters;
    uint16_t m_loadStep = 0;
    uint32_t m_needed = 0;
    std::array<uint16_t, 4> m_doorParameters{};
};
