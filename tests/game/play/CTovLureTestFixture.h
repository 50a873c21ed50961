#pragma once
// The heroine on a small hit map with her line, and the sounds it plays.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <chrono>
#include <thread>

#include "engine/scene/RNode.h"
#include "game/app/EffectLoader.h"
#include "game/app/LGameData.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/heroine/CTovPlayer.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "layout/LNodeBehavior.h"
#include "tests/support/RecordingSound.h"
#include "tools/model/EffectRscnWriter.h"
#include "tools/col/ColBuilder.h"

namespace qx::test {

using qx::tools::ColBuilder;

// Lure action bits.
constexpr uint16_t kLureLeft = 0x10;
constexpr uint16_t kLureRight = 0x20;
constexpr uint16_t kLureUp = 0x40;
constexpr uint16_t kLureDown = 0x80;
constexpr uint16_t kLureKey = 0xf0;

inline ColBuilder::Shape block(float x0, float y0, float x1, float y1, uint16_t code = 0)
{
    return {{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}, code, 0xFFFFFFFFu};
}

// A floor from x -20 to 20 with its top at y 0, in bounds of +-50.
inline ColBuilder floorMap()
{
    ColBuilder col;
    col.bounds = {-50.0f, -50.0f, 50.0f, 50.0f};
    col.sections.push_back({});
    col.sections[0].shapes.push_back(block(-20.0f, -1.0f, 20.0f, 0.0f));
    return col;
}

class CTovLureTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        m_play.gauges[0] = LGameData::kGaugeMax;
        LGameData::setInstance(&m_play);
        sound = std::make_unique<RecordingSound>(root());
    }
    void TearDown() override
    {
        player.reset();
        world->effects().clear();
        LNodeBehavior::deleteAll();
        world.reset();
        effectLoader = nullptr;
        sound.reset();
        LGameData::setInstance(nullptr);
        FsTestRoot::TearDown();
    }

    void load(const ColBuilder& col)
    {
        m_bytes = col.write();
        ASSERT_TRUE(world->hitMap().parse(m_bytes.data(), m_bytes.size()));
        ASSERT_EQ(player->setup({world.get()}, 0), 1);
    }

    // The world's effects, with effect kind `kind` loaded.
    void loadEffect(int32_t kind)
    {
        ASSERT_TRUE(EffectRscnWriter::writeAll(root(), {EffectLoader::effectTable()[size_t(kind)].path}));
        effectLoader->startLoad(kind);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!effectLoader->isPreloadDone() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(world->effects().setup(effectRoot.get(), effectLoader.get()), 1);
    }

    // Her standing on the floor at x, settled.
    void standAt(float x, bool facingLeft = false)
    {
        player->x = x;
        player->y = CTovPlayer::kFeet;
        player->state = facingLeft ? CTovPlayer::kFacingLeft : 0;
        run(0, 5);
        ASSERT_TRUE(player->state & CTovPlayer::kGround);
    }

    void run(uint16_t bits, int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
            player->update(bits);
    }

    // Frames while the line is in `state` and held with bits, at most limit.
    int32_t runWhile(uint8_t state, uint16_t bits, int32_t limit = 600)
    {
        int32_t frames = 0;
        while (line().state == state && frames < limit) {
            player->update(bits);
            ++frames;
        }
        return frames;
    }

    // Casts with bits (the lure bits, with or without a direction) and flies
    // until the lure is no longer in the air.
    void castAndFly(uint16_t bits)
    {
        run(bits, 1);
        runWhile(CTovLure::kFlying, bits);
    }

    bool played(int32_t id)
    {
        const std::vector<int32_t> ids = sound->take();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    CTovLure& line() { return player->line; }

    LGameData m_play;
    std::vector<uint8_t> m_bytes;
    std::unique_ptr<RecordingSound> sound;
    rs_ptr<EffectLoader> effectLoader = new EffectLoader();
    rs_ptr<RNode> effectRoot = new RNode();
    std::unique_ptr<CTovFieldWorld> world = std::make_unique<CTovFieldWorld>(nullptr, nullptr);
    std::unique_ptr<CTovPlayer> player = std::make_unique<CTovPlayer>();
};

} // namespace qx::test
