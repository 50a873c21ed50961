/*
 * Turns the hit map's object records into gimmicks and runs them until they are released. load()
 * passes through its stages, collects the needed set and calls createAll(), which makes the doors,
 * waters and field exits. push() links each one at the head of a single list that updateAll()
 * walks and releaseAll() empties. Waters stand in m_waters as well, in the same order; destroy()
 * takes them out of there, but its caller must have unlinked the gimmick from the list.
 */
#include "game/play/gimmick/CTovGimmickManager.h"

#include "game/play/CTovFieldWorld.h"
#include "game/play/TovPlayContext.h"
#include "game/play/gimmick/CTovDoor.h"
#include "game/play/gimmick/CTovFldOut.h"
#include "game/play/gimmick/CTovWater.h"

namespace {

enum LoadStep : uint16_t {
    kStart = 0,
    kSharedModels = 1,
    kScanRecords = 2,
    kPrepare = 3,
    kCreate = 4,
    kDone = 5,
};

constexpr uint16_t kRecordDoor = 0;
constexpr uint16_t kRecordFieldExit = 10;
constexpr uint16_t kRecordWater = 34;
constexpr int32_t kUnlockEffect = 15;
constexpr int32_t kUnlockSe = 29;

TovGimmickBox boxOf(const TovColObject& record)
{
    // The record's position is the box's centre; its first two floats are the half width and half
    // height.
    return {record.x, record.y, record.floats[0], record.floats[1]};
}

} // namespace

uint32_t CTovGimmickManager::neededBits(uint16_t recordKind)
{
    // Several kinds can share a bit, so the set tells which group is needed, not which kind asked
    // for it.
    switch (recordKind) {
    case 5: return 0x1;
    case 6: return 0x2;
    case 7: return 0x4;
    case 8: return 0x8;
    case 10: return 0x80000;
    case 16: case 17: case 18: return 0x10;
    case 19: case 20: case 21: case 22: case 23: return 0x20;
    case 24: case 25: case 26: return 0x40;
    case 27: return 0x80;
    case 28: case 29: case 30: case 31: return 0x100;
    case 34: return kNeedWater;
    case 35: return 0x40000;
    case 36: return 0x20000;
    // The bits of kinds 34, 36, 35 and 10 together: 0x10000, 0x20000, 0x40000 and 0x80000.
    case 37: return 0xf0000;
    case 38: return 0x100000;
    default: return 0;
    }
}

int32_t CTovGimmickManager::load(const TovPlayContext& context)
{
    // The stages are separate tests and not an else chain, so one call runs from kStart through to
    // kDone. A further call at kDone matches no stage and creates nothing twice.
    if (m_loadStep == kStart) {
        m_needed = 0;
        m_mode = context.mode;
        m_heroine = context.player;
        m_world = context.world;
        m_enemies = context.enemies;
        m_loadStep = kSharedModels;
    }
    if (m_loadStep == kSharedModels)
        m_loadStep = kScanRecords;
    if (m_loadStep == kScanRecords) {
        if (m_world) {
            const CTovFieldCol& map = m_world->hitMap();
            TovColObjectCursor cursor;
            while (TovColObject* record = map.nextObject(cursor))
                m_needed |= neededBits(record->kind);
        }
        m_loadStep = kPrepare;
    }
    if (m_loadStep == kPrepare)
        m_loadStep = kCreate;
    if (m_loadStep == kCreate) {
        createAll();
        m_loadStep = kDone;
    }
    return 1;
}

void CTovGimmickManager::createAll()
{
    if (!m_world)
        return;
    CTovFieldCol& map = m_world->hitMap();
    uint32_t doors = 0;
    TovColObjectCursor cursor;
    while (cursor.section < map.sectionCount()) {
        TovColObject* record = map.nextObject(cursor);
        if (!record)
            break;
        // Read after nextObject(), which may have moved the cursor on to a later section to find
        // this record.
        const int16_t section = int16_t(cursor.section);
        if (record->kind == kRecordDoor) {
            // The array keeps the first four doors' parameters in record order; a fifth door is
            // still made, only without an entry here.
            if (doors < m_doorParameters.size())
                m_doorParameters[doors] = record->param;
            ++doors;
            auto* door = new CTovDoor;
            door->kindCode = CTovGimmickBase::kDoor;
            // Pushed before setup(), because the door's setup() builds its matrix and needs the
            // hitMap that push() fills in. The setups of waters and field exits only store values,
            // so there the order is free.
            push(door);
            door->setup(record->x, record->y, section, record->param, record);
        } else if (record->kind == kRecordWater) {
            auto* water = new CTovWater;
            water->kindCode = CTovGimmickBase::kWater;
            water->setup(boxOf(*record), section, record->param, record);
            push(water);
            // Inserted at the front to match the list, where the newest comes first.
            m_waters.insert(m_waters.begin(), water);
        } else if (record->kind == kRecordFieldExit) {
            auto* exit = new CTovFldOut;
            exit->kindCode = CTovGimmickBase::kArea;
            exit->setup(boxOf(*record), section, record->param, record);
            push(exit);
        }
    }
}

void CTovGimmickManager::openDoor(const TovColObject* record)
{
    for (CTovGimmickBase* g = nextOfKind(nullptr, CTovGimmickBase::kDoor); g; g = nextOfKind(g, CTovGimmickBase::kDoor)) {
        auto* door = static_cast<CTovDoor*>(g);
        // Doors are matched by the address of the record they were set up from, not by doorId.
        if (door->record == record)
            door->open();
    }
}

int32_t CTovGimmickManager::updateDoorEffects(int32_t, int32_t)
{
    int32_t fired = 0;
    for (CTovGimmickBase* g = nextOfKind(nullptr, CTovGimmickBase::kDoor); g; g = nextOfKind(g, CTovGimmickBase::kDoor)) {
        auto* door = static_cast<CTovDoor*>(g);
        // Clears the lock in the hit map's own record, pending door or not, so a door set up from
        // it again starts unlocked. The door's own copy in parameter keeps the bit.
        if (door->record)
            door->record->param &= uint16_t(~CTovDoor::kLocked);
        if (!(door->flags & CTovDoor::kPending))
            continue;
        // With the bit cleared a door fires once; a second call passes it over and does not count
        // it.
        door->flags &= uint16_t(~CTovDoor::kPending);
        float at[16];
        // Worked out anew into a local matrix, so the smoke and sound start from the section's
        // current pose and the door's own matrix is left alone.
        door->makeSectionMatrix(door->x, door->y, at, 0.0f, door->section);
        if (m_world) {
            m_world->effects().spawn(kUnlockEffect, RVector3{at[12], at[13] + 1.0f, 0.0f}, false, 1.0f);
            m_world->playSeAt(at[12], at[13], kUnlockSe);
        }
        ++fired;
    }
    return fired;
}

void CTovGimmickManager::push(CTovGimmickBase* gimmick)
{
    // The gimmick gets its links to the manager, world and hit map here; its update reaches the
    // heroine and the section poses through them.
    gimmick->manager = this;
    gimmick->world = m_world;
    gimmick->hitMap = m_world ? &m_world->hitMap() : nullptr;
    gimmick->next = m_head;
    m_head = gimmick;
}

void CTovGimmickManager::releaseAll()
{
    // m_world is cleared at the end, so a repeated call, such as the destructor's after an
    // explicit one, returns here.
    if (!m_world)
        return;
    while (CTovGimmickBase* gimmick = m_head) {
        // The head moves on first, since next is gone once the gimmick is deleted.
        m_head = gimmick->next;
        destroy(gimmick);
    }
    m_loadStep = kStart;
    m_heroine = nullptr;
    m_world = nullptr;
}

void CTovGimmickManager::updateAll()
{
    // link points at whatever pointer leads to the current gimmick, m_head or the next of the one
    // before, so removing the first needs no case of its own. After a removal link stays where it
    // is, as it already leads to the follower.
    CTovGimmickBase** link = &m_head;
    while (CTovGimmickBase* gimmick = *link) {
        if (gimmick->update()) {
            link = &gimmick->next;
        } else {
            *link = gimmick->next;
            destroy(gimmick);
        }
    }
}

CTovGimmickBase* CTovGimmickManager::nextOfKind(CTovGimmickBase* after, int32_t kindCode) const
{
    // The search resumes behind after, so a caller can loop by passing back each result, as
    // openDoor() does; that gimmick must still exist.
    for (CTovGimmickBase* gimmick = after ? after->next : m_head; gimmick; gimmick = gimmick->next) {
        if (kindCode < 0 || gimmick->kindCode == kindCode)
            return gimmick;
    }
    return nullptr;
}

CTovWater* CTovGimmickManager::findWaterAt(float x, float y) const
{
    // Where boxes overlap, the water created last wins, because m_waters has the newest first.
    for (CTovWater* water : m_waters) {
        if (water->box.contains(x, y))
            return water;
    }
    return nullptr;
}

void CTovGimmickManager::destroy(CTovGimmickBase* gimmick)
{
    // For a gimmick that is not a water this finds nothing; for a water it must come before the
    // delete, or findWaterAt() would read a dead pointer.
    std::erase(m_waters, gimmick);
    gimmick->release();
    delete gimmick;
}
