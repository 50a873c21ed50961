/*
 * Runs the program's start-up work as a chain of steps, at most one per update, and then requests
 * the boot logo. The order matters: the save data sub-mode comes first because the key profiles
 * are read from that data, and the bindings are rebuilt last so that they keep the applied keys.
 * The effect files are started one slot per update and waited for before the field list is loaded.
 */
#include "game/screens/LGameMode_init.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/RByteReader.h"
#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"
#include "engine/core/RSystem.h"
#include "engine/input/AssignableKeyTable.h"
#include "engine/input/RInputConfig.h"
#include "game/app/GameApp.h"
#include "game/app/GameAppServices.h"
#include "game/app/GameSound.h"
#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataLayout.h"
#include "game/play/TovFieldLoader.h"
#include "game/screens/LSubMode_saveData_confData.h"

using namespace SystemSaveDataLayout;

namespace {

constexpr int32_t kMusicFadeMs = 30;

LGameMode* createInit()
{
    return new LGameMode_init();
}

// The stored name of a key: ASCII up to its terminator.
std::string storedName(const std::vector<uint8_t>& block, uint32_t offset)
{
    RByteReader field = RByteReader(block.data(), block.size()).sub(offset, kKeyNameSize);
    std::string name;
    uint8_t byte = 0;
    // Ends at a zero byte, at the end of the data or after kKeyNameSize characters, so a name that
    // fills its slot needs no terminator.
    while (name.size() < kKeyNameSize && field.u8(byte) && byte != 0)
        name.push_back(static_cast<char>(byte));
    return name;
}

// Exact comparison of an ASCII name with the table's UTF-16 name.
bool sameName(std::string_view stored, const char16_t* name)
{
    const std::u16string_view wide(name);
    // The length is compared first because std::equal takes its count from the stored name alone
    // and would read past a shorter table name. Going through uint8_t stops a byte from 0x80 up
    // from being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
    return wide.size() == stored.size()
        && std::equal(stored.begin(), stored.end(), wide.begin(),
                      [](char a, char16_t b) { return static_cast<char16_t>(static_cast<uint8_t>(a)) == b; });
}

RInputBinding::Assignment lookUp(std::string_view stored)
{
    if (stored.empty())
        return {};
    for (const qx::input::AssignableKey& key : qx::input::assignableKeys()) {
        if (sameName(stored, key.idName))
            return {key.index, key.idName, key.displayName};
    }
    // An unknown name gives the same default assignment as an empty one.
    return {};
}

}

void LGameMode_init::install()
{
    LGameMode::registerCreator(kGameModeInit, createInit);
}

std::array<uint32_t, 4> LGameMode_init::seedWords(uint32_t milliseconds)
{
    // Widened before multiplying, since a 32-bit product would wrap after about 71 minutes. For
    // 1,000,000 ms, t is 0x3B9ACA00 and the words are 0x3B9ACA00, 0x3B9ACA, 0x3B9A and 0x3B.
    const uint64_t t = static_cast<uint64_t>(milliseconds) * 1000u;
    return {static_cast<uint32_t>(t), static_cast<uint32_t>(t >> 8), static_cast<uint32_t>(t >> 16),
            static_cast<uint32_t>(t >> 24)};
}

void LGameMode_init::enter()
{
    m_step = 0;
    const std::array<uint32_t, 4> seed = seedWords(RSystem::getMilliseconds());
    RRandomUtil::global().seed4(seed[0], seed[1], seed[2], seed[3]);
    GameSound::stopBgm(kMusicFadeMs);
}

void LGameMode_init::applyKeyProfiles()
{
    // The list itself is changed: the rebuild at the end keeps the
    // assignments it finds there.
    std::vector<RInputBinding>& bindings = RInputConfig::bindings();
    const size_t count = std::min<size_t>(bindings.size(), kProfileCount);
    for (size_t i = 0; i < count; ++i) {
        const std::vector<uint8_t> block = SystemSaveData::copyBlock();
        RInputBinding& binding = bindings[i];
        // A profile not marked as used keeps the assignments its binding already has, but is still
        // applied below. `at` throws if the block is too short to hold the mark.
        if (block.at(kKeyNamesUsed + i) == 1) {
            // Every slot is written, so a slot with an empty name loses its earlier key. Names lie
            // profile by profile, then slot by slot.
            for (uint32_t j = 0; j < kKeyNameSlots; ++j)
                binding.assignments[j] = lookUp(storedName(block, kKeyNames + i * kKeyNamesPerPlayer + j * kKeyNameSize));
        }
        binding.apply();
    }
}

int32_t LGameMode_init::update()
{
    GameApp* app = GameApp::instance();
    switch (m_step) {
    case 0:
        // Only the top mode of the stack updates, so step 20 runs once this sub-mode has closed.
        if (app)
            app->pushSubMode(new LSubMode_saveData_confData(LSubMode_saveData_confData::kStartupFlow));
        m_step = 20;
        break;
    case 20:
        applyKeyProfiles();
        if (GameOverlayService* overlays = GameOverlayServiceSlot::get())
            overlays->applyContinueTimeSetting();
        m_step = 30;
        break;
    case 30:
        // Slots are counted from 1 to kPreloadSlots; slot 0 is not touched.
        m_counter = 1;
        m_step = 31;
        break;
    case 31:
        if (m_counter <= kPreloadSlots) {
            if (EffectLoader* loader = app ? app->effectLoader() : nullptr) {
                // Unloaded first, so the slot is emptied before its file is loaded again.
                loader->unload(m_counter);
                loader->startLoad(m_counter);
            }
            ++m_counter;
        }
        // Tested after the increment, so the update that starts slot 50 already moves on. Without
        // a loader the counter still runs through all the slots.
        if (m_counter > kPreloadSlots)
            m_step = 32;
        break;
    case 32:
        if (app && app->isEffectPreloadDone())
            m_step = 33;
        break;
    case 33:
        if (TovFieldLoader* fields = TovFieldLoader::instance())
            fields->load();
        m_step = 100;
        break;
    case 100:
        m_step = 10000;
        // Comes after `applyKeyProfiles`, whose assignments in the binding list this rebuild
        // keeps.
        RInputConfig::buildBindings();
        break;
    case 10000:
        if (app)
            app->requestChangeMode(kGameModeBootLogo);
        return 1;
    default:
        break;
    }
    return 0;
}
