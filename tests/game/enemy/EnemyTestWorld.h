/*
 * Builds the world in order of dependence, from the shared game data through the effect loader to
 * the field with its effects and hit map, and takes it down again in TearDown. The manager gets
 * plain pointers to the field and the heroine. Creatures made by spawn are owned by m_enemies and
 * not linked into the manager's active list, so a test steps them itself. A derived fixture calls
 * this SetUp first and may then parse another map over this one.
 */
#pragma once
// A field world for the enemy tests: a 3-D root, the death effect's pool
// loaded, a hit map with its floor at y -50, the heroine and the manager.

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/scene/RWorldNode.h"
#include "game/app/EffectLoader.h"
#include "game/app/LGameData.h"
#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/heroine/CTovPlayer.h"
#include "layout/LNodeBehavior.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tools/col/ColBuilder.h"
#include "tools/model/EffectRscnWriter.h"

class EnemyTestWorld : public FsTestRoot {
protected:
    static constexpr float kBottom = -50.0f;

    void SetUp() override
    {
        FsTestRoot::SetUp();
        // The instance points at a member of the fixture, so TearDown has to reset it before the
        // member dies.
        LGameData::setInstance(&m_data);
        const int32_t kind = CTovEnemy::kDeathEffect;
        ASSERT_TRUE(EffectRscnWriter::writeAll(root(), {EffectLoader::effectTable()[size_t(kind)].path}));
        m_loader->startLoad(kind);
        // The limit turns a load that hangs into a failed assertion below.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_loader->isPreloadDone() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(m_loader->isPreloadDone());
        m_field = std::make_unique<CTovFieldWorld>(m_root.get(), m_loader.get());
        ASSERT_EQ(m_field->effects().setup(m_root.get(), m_loader.get()), 1);
        qx::tools::ColBuilder col;
        col.bounds = {-100.0f, kBottom, 100.0f, 100.0f};
        qx::tools::ColBuilder::Section section;
        // The block's top at -40 lies far beneath y 0, where spawn puts creatures by default.
        section.shapes.push_back({{{-5.0f, -40.0f}, {5.0f, -40.0f}, {5.0f, -45.0f}, {-5.0f, -45.0f}}, 0, 0xFFFFFFFFu});
        col.sections.push_back(section);
        m_col = col.write();
        ASSERT_TRUE(m_field->hitMap().parse(m_col.data(), m_col.size()));
        m_manager.fieldWorld = m_field.get();
        m_manager.player = &m_player;
    }

    void TearDown() override
    {
        // The enemies go before the world whose effects their links hold.
        for (CTovEnemy* enemy : m_manager.pool)
            delete enemy;
        // The pointers were just deleted, so the pool must not keep them.
        m_manager.pool.clear();
        m_enemies.clear();
        m_field->effects().clear();
        m_field.reset();
        LNodeBehavior::deleteAll();
        // Dropped here because members are destroyed only after the whole TearDown, the base's
        // included, has run.
        m_loader = nullptr;
        LGameData::setInstance(nullptr);
        FsTestRoot::TearDown();
    }

    int32_t deathEffects() const { return m_field->effects().activeCount(CTovEnemy::kDeathEffect); }

    // An enemy of the manager over the kind, set up at (x, y).
    template <typename Enemy = CTovEnemy>
    Enemy& spawn(CTovEnemyResource& kind, float x = 0.0f, float y = 0.0f, int16_t lifetime = -1,
                 uint16_t flags = 0, int32_t setupArg = 0)
    {
        auto enemy = std::make_unique<Enemy>();
        enemy->manager = &m_manager;
        EXPECT_EQ(enemy->init(&kind, x, y, flags, lifetime, setupArg, 0.0f, 0.0f, 0), 1);
        Enemy& e = *enemy;
        // Ownership passes to a CTovEnemy pointer, so a derived Enemy relies on a virtual
        // destructor in that class.
        m_enemies.push_back(std::move(enemy));
        return e;
    }

    LGameData m_data;
    rs_ptr<EffectLoader> m_loader = new EffectLoader();
    rs_ptr<RWorldNode> m_root = new RWorldNode();
    std::unique_ptr<CTovFieldWorld> m_field;
    std::vector<uint8_t> m_col;
    CTovPlayer m_player;
    CTovEnemyManager m_manager;
    std::vector<std::unique_ptr<CTovEnemy>> m_enemies;
};
