/*
 * Sets up the play objects that the gimmick tests share. A test fills the builder's sections with
 * records, load() turns them into a parsed hit map and has the manager create gimmicks from it,
 * and stepAt() then places the heroine and runs a gimmick step. Records must be in place before
 * load(), as later changes to the builder do not reach the parsed map.
 */
#pragma once
// A hit map of object records in two sections, the gimmicks made from it
// and a heroine to meet them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/app/LGameData.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/TovPlayContext.h"
#include "game/play/gimmick/CTovGimmickManager.h"
#include "game/play/gimmick/CTovWater.h"
#include "game/play/heroine/CTovPlayer.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/RecordingSound.h"
#include "tools/col/ColBuilder.h"

namespace qx::test {

using qx::tools::ColBuilder;

inline ColBuilder::Object record(uint16_t kind, float x, float y, float halfWidth, float halfHeight, uint16_t param = 0)
{
    ColBuilder::Object object;
    object.kind = kind;
    object.x = x;
    object.y = y;
    object.floats[0] = halfWidth;
    object.floats[1] = halfHeight;
    object.param = param;
    return object;
}

constexpr uint16_t kWaterRecord = 34;
constexpr uint16_t kDoorRecord = 0;

class GimmickTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        LGameData::setInstance(&play);
        sound = std::make_unique<RecordingSound>(root());
        world = std::make_unique<CTovFieldWorld>(nullptr, nullptr);
        col.bounds = {-50.0f, -50.0f, 50.0f, 50.0f};
        // Both sections exist from the start, so tests can index 0 and 1 directly.
        col.sections.resize(2);
    }
    void TearDown() override
    {
        // The gimmicks and the heroine go before the world they were given pointers to. The game
        // data instance is cleared while the member it points to still exists.
        gimmicks.reset();
        player.reset();
        world.reset();
        sound.reset();
        LGameData::setInstance(nullptr);
        FsTestRoot::TearDown();
    }

    void load()
    {
        // The bytes are kept in a member, so the file data outlives this call along with the map
        // parsed from it.
        bytes = col.write();
        ASSERT_TRUE(world->hitMap().parse(bytes.data(), bytes.size()));
        TovPlayContext context{world.get(), nullptr, player.get(), nullptr, gimmicks.get()};
        ASSERT_EQ(gimmicks->load(context), 1);
    }

    std::vector<CTovWater*> waters() const
    {
        std::vector<CTovWater*> out;
        // A null start asks for the head of the list, and passing the last hit goes on after it,
        // so the result keeps the manager's order.
        for (CTovGimmickBase* g = gimmicks->nextOfKind(nullptr, CTovGimmickBase::kWater); g;
             g = gimmicks->nextOfKind(g, CTovGimmickBase::kWater))
            out.push_back(static_cast<CTovWater*>(g));
        return out;
    }

    // The heroine at (x, y) for one gimmick step.
    uint8_t stepAt(float x, float y)
    {
        // The position is set directly and the heroine's own update is not run, so no gravity or
        // collision shifts her before the gimmicks look.
        player->x = x;
        player->y = y;
        gimmicks->updateAll();
        return player->underWater;
    }

    std::unique_ptr<RecordingSound> sound;
    std::unique_ptr<CTovFieldWorld> world;
    std::unique_ptr<CTovPlayer> player = std::make_unique<CTovPlayer>();
    std::unique_ptr<CTovGimmickManager> gimmicks = std::make_unique<CTovGimmickManager>();
    LGameData play;
    ColBuilder col;
    std::vector<uint8_t> bytes;
};

} // namespace qx::test
