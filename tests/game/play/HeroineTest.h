#pragma once

// The heroine over a small hit map, with the play data installed: shared by
// the heroine's tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/LGameData.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/heroine/CTovPlayer.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tools/col/ColBuilder.h"

namespace qx::test {

using qx::tools::ColBuilder;

inline constexpr float kFeet = CTovPlayer::kFeet;

inline ColBuilder::Shape box(float x0, float y0, float x1, float y1, uint16_t code = 0)
{
    return {{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}, code, 0xFFFFFFFFu};
}

// A floor from x -20 to 20 with its top at y 0, plus what the case adds.
inline ColBuilder floorMap(uint16_t code = 0)
{
    ColBuilder col;
    col.bounds = {-50.0f, -50.0f, 50.0f, 50.0f};
    ColBuilder::Section ground;
    ground.shapes.push_back(box(-20.0f, -1.0f, 20.0f, 0.0f, code));
    col.sections.push_back(ground);
    return col;
}

// Loads a map into the world and sets her up on it; run() steps her.
class HeroineTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        m_play.gauges[0] = LGameData::kGaugeMax;
        LGameData::setInstance(&m_play);
    }
    void TearDown() override
    {
        m_player.reset();
        m_world.reset();
        LGameData::setInstance(nullptr);
        FsTestRoot::TearDown();
    }

    void load(const ColBuilder& col, int32_t startIndex = 0)
    {
        m_bytes = col.write();
        ASSERT_TRUE(m_world->hitMap().parse(m_bytes.data(), m_bytes.size()));
        EXPECT_EQ(m_player->setup({m_world.get()}, startIndex), 1);
    }

    // Her standing on the floor at x, settled for a few frames.
    void standAt(float x)
    {
        CTovPlayer& p = *m_player;
        p.x = x;
        p.y = kFeet;
        run(0, 5);
        ASSERT_TRUE(p.state & CTovPlayer::kGround);
    }

    void run(uint16_t bits, int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
            m_player->update(bits);
    }

    LGameData m_play;
    std::vector<uint8_t> m_bytes;
    std::unique_ptr<CTovFieldWorld> m_world = std::make_unique<CTovFieldWorld>(nullptr, nullptr);
    std::unique_ptr<CTovPlayer> m_player = std::make_unique<CTovPlayer>();
};

} // namespace qx::test
