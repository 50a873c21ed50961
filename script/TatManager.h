#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "script/TatNamedValueTable.h"
#include "script/TatVM.h"
#include "script/TatVMHost.h"

class GameScriptData;

// The one owner of the script machine: it registers the game's commands,
// holds the named values that scripts read and write, keeps a copy of the
// script data block, starts event scripts and records which one a screen
// wants next. Main thread only.
class TatManager : public RObject, public TatVMHost {
public:
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // The script data block whose copy the manager keeps.
    explicit TatManager(GameScriptData& scriptData);
    ~TatManager() override;

    // The process-wide handle, or null.
    static TatManager* instance();
    static void setInstance(TatManager* manager);

    // A new prepared machine with the commands registered, the named values
    // at their initial values and a fresh copy of the script data block.
    bool boot();
    void shutdown();
    // Starts an event script by engine path; a running one is suspended.
    // Refused from inside a command, which leaves the running script as it was.
    bool startScript(std::u16string_view path);
    void resetVMStack();
    void clearVM();
    // The choice whose number + 1 is the chosen item: a jump to its target.
    // False when no choice entry matches.
    bool jumpToChoice(int32_t chosenItem);
    // "NowLocale": the game language, the start-up language 4 as 1.
    void setLanguage(int32_t language);

    // Records the next event script when "/" + path exists.
    static bool setEventScript(std::u16string_view path, int32_t modeId);
    static const std::u16string& nextEventPath();
    // The mode that follows the event.
    static int32_t nextEventMode();

    TatVM* vm() const { return m_vm.get(); }
    const uint8_t* dataCopy() const { return m_dataCopy ? m_dataCopy->data() : nullptr; }

    // Copies the script data block under its lock.
    void copyScriptData() override;
    // Handed to the story pictures.
    void setKeyIconWanted(int32_t value) override;

    int32_t startFlag = 0;
    std::array<int32_t, tatnamedvalues::kCount> namedValues{};

private:
    GameScriptData& m_scriptData;
    std::unique_ptr<TatVM> m_vm;
    std::unique_ptr<std::array<uint8_t, 5080>> m_dataCopy;
};
