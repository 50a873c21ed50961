/*
 * Builds game modes by id and answers their names. Subsystems store a creator function for an id,
 * and create() later calls it, so this code needs no knowledge of the concrete modes beyond the
 * built-in idle one. The creators and the record of failures already logged live in one shared
 * table. Ids are range-checked before they index anything, so kGameModeNone (29) finds no creator
 * and reads as "-".
 */
#include "layout/LGameMode.h"

#include <array>
#include <cstdio>

// A row's position is its id, so rows must stay in step with the constants in the header: row 8 is
// GAMEMODE_TITLE and kGameModeTitle is 8. A row left out still compiles and leaves null pointers
// in the last one.
const GameModeIdRow GameModeIdTable[kGameModeCount] = {
    {u"GAMEMODE_INIT", u"-"},
    {u"GAMEMODE_TITLE_DEBUG", u"-"},
    {u"GAMEMODE_DEBUG_LANGUAGE_SELECT", u"-"},
    {u"GAMEMODE_TOP_MENU", u"-"},
    {u"GAMEMODE_TAT_EVENT", u"-"},
    {u"GAMEMODE_SELECT_FIELD", u"-"},
    {u"GAMEMODE_GAME_PLAY", u"-"},
    {u"GAMEMODE_BOOT_LOGO", u"-"},
    {u"GAMEMODE_TITLE", u"-"},
    {u"GAMEMODE_RESULT", u"-"},
    {u"GAMEMODE_OPX3_CARD_ACCESS_CODE_CONFIRM", u"-"},
    {u"GAMEMODE_OPX3_CARD_READER", u"-"},
    {u"GAMEMODE_GAMEOVER", u"-"},
    {u"GAMEMODE_TEST_PREVIEW_SSDATA", u"-"},
    {u"GAMEMODE_TEST_SCENARIO", u"-"},
    {u"GAMEMODE_TEST_MORIN", u"-"},
    {u"GAMEMODE_TEST_RUVEL", u"-"},
    {u"GAMEMODE_TEST_GEV", u"-"},
    {u"GAMEMODE_TEST_TEL_MODELVIEWER", u"-"},
    {u"GAMEMODE_TEST_TEL_ANIMATION_ADD", u"-"},
    {u"GAMEMODE_TEST_TEL_DEFERRED_LIGHT", u"-"},
    {u"GAMEMODE_TEST_TEL_WATER_RIPPLE", u"-"},
    {u"GAMEMODE_TEST_TEL_DYNAMIC_TEXT", u"-"},
    {u"GAMEMODE_TEST_TEL_SWITCH_PARTICLE_TEXTURE", u"-"},
    {u"GAMEMODE_RELEASE", u"-"},
    {u"GAMEMODE_TEST_001", u"-"},
    {u"GAMEMODE_TEST_OPX3_CARD_ACCESS_CODE_DISP", u"-"},
    {u"GAMEMODE_TEST_OPX3_CARD_READER", u"-"},
    {u"GAMEMODE_TEST_OPX3_RANKING", u"-"},
};

int32_t LGameMode::testScenarioIndex = 0;

namespace {

LGameMode* createTitleDebug()
{
    return new LGameMode_title_debug();
}

struct CreatorTable {
    std::array<LGameMode::Creator, kGameModeCount> creators{};
    std::array<bool, kGameModeCount> missingLogged{};

    CreatorTable() { creators[kGameModeTitleDebug] = createTitleDebug; }
};

CreatorTable& creatorTable()
{
    // Built on first use, so a registration made during static initialisation finds a constructed
    // table whatever the order of the translation units.
    static CreatorTable table;
    return table;
}

bool isGameModeId(GameModeId id)
{
    return id >= 0 && id < kGameModeCount;
}

} // namespace

std::u16string LGameMode::getDescription() const
{
    return isGameModeId(modeId) ? GameModeIdTable[modeId].description : u"-";
}

std::u16string LGameMode::getName() const
{
    return isGameModeId(modeId) ? GameModeIdTable[modeId].name : u"-";
}

LGameMode* LGameMode::create(int32_t phase, GameModeId id)
{
    if (!isGameModeId(id))
        return nullptr;
    if (phase == 1 && id == kGameModeTestScenario)
        testScenarioIndex = -1;
    if (phase != 0)
        return nullptr;
    CreatorTable& table = creatorTable();
    if (Creator creator = table.creators[id])
        return creator();
    // A missing creator is reported once per id, so repeated attempts don't flood stderr.
    if (!table.missingLogged[id]) {
        table.missingLogged[id] = true;
        std::fprintf(stderr, "LGameMode: no mode registered for id %d\n", id);
    }
    return nullptr;
}

void LGameMode::registerCreator(GameModeId id, Creator creator)
{
    if (isGameModeId(id))
        creatorTable().creators[id] = creator;
}

bool LGameMode::hasCreator(GameModeId id)
{
    return isGameModeId(id) && creatorTable().creators[id] != nullptr;
}

int32_t LGameMode_title_debug::update()
{
    // Without an installed service nothing is requested, but the mode still answers 1.
    if (LModeRequests* requests = LModeRequestSlot::get())
        requests->requestChangeMode(kGameModeTitleDebug);
    return 1;
}
