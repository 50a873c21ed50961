#pragma once
// A booted script manager over a fresh data tree, with the play data and
// the system save data it acts on; scenarios are written under the script
// folder and compiled when the manager starts them.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "engine/core/RByteReader.h"
#include "engine/core/rs_ptr.h"
#include "game/app/GameScriptData.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "script/TatManager.h"
#include "tests/engine/fs/FsTestRoot.h"

// Counts the copies of the script data block, each made after the block's
// frame count has gone up by one, so that the copy shows every checkpoint.
class CountingTatManager : public TatManager {
public:
    explicit CountingTatManager(GameScriptData& data) : TatManager(data), m_data(data) {}
    void copyScriptData() override
    {
        {
            std::scoped_lock lock(m_data.lock());
            m_data.addPlayFrames(1);
        }
        ++copies;
        TatManager::copyScriptData();
    }
    // The frame count in the manager's copy.
    uint64_t copiedFrames() const
    {
        uint64_t frames = 0;
        RByteReader reader(dataCopy(), GameScriptData::kSize);
        reader.seek(GameScriptData::kPlayFramesOffset);
        reader.u64(frames);
        return frames;
    }
    int copies = 0;

private:
    GameScriptData& m_data;
};

class TatManagerTestRoot : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        SystemSaveData::reset();
        LGameData::setInstance(&playData);
        scriptData.reset();
        manager = new CountingTatManager(scriptData);
        ASSERT_TRUE(manager->boot());
        TatManager::setInstance(manager.get());
    }

    void TearDown() override
    {
        TatManager::setInstance(nullptr);
        manager->shutdown();
        manager = nullptr;
        LGameData::setInstance(nullptr);
        FsTestRoot::TearDown();
    }

    static std::u16string pathOf(const std::string& name)
    {
        return u"/common/script_tat/opx3/" + std::u16string(name.begin(), name.end()) + u".txt";
    }

    void scenario(const std::string& name, const std::string& source) const
    {
        put("/common/script_tat/opx3/" + name + ".txt", source);
    }

    // Writes and starts a scenario, then runs it while it stays runnable. A
    // loaded path is not read again, so each run writes a file of its own.
    bool run(const std::string& name, const std::string& source)
    {
        const std::string file = name + "_" + std::to_string(++m_runs);
        scenario(file, source);
        if (!manager->startScript(pathOf(file)))
            return false;
        for (int calls = 0; vm().runState == TatVM::kRunning && calls < 100; ++calls)
            vm().execute();
        return true;
    }

    TatVM& vm() const { return *manager->vm(); }

    int32_t value(std::u16string_view name) const
    {
        int32_t index = 0;
        EXPECT_TRUE(findNamedValue(name, index)) << "no named value";
        return manager->namedValues[size_t(index)];
    }

    GameScriptData scriptData;
    LGameData playData;
    rs_ptr<CountingTatManager> manager;

private:
    int m_runs = 0;
};
