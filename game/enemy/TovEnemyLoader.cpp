/*
 * Turns the enemy table into records whose routine names are already resolved to function
 * pointers. The constructor copies the static name tables below into the lookup maps, so it has to
 * run before readSetup. readSetup parses the bytes and passes each array element to readRecord,
 * which reads the fields with small tolerant helpers and looks the routine names up in those maps.
 * The finished records are stored by id, and findResource serves them from there. Bad input is not
 * fatal: a value of the wrong type falls back to a default, and an unknown routine name becomes a
 * null pointer.
 */
#include "game/enemy/TovEnemyLoader.h"

#include <algorithm>
#include <functional>
#include <cstdio>

#include "engine/data/RJsonUtil.h"
#include "game/enemy/kinds/Bat.h"
#include "game/enemy/kinds/BigPig.h"
#include "game/enemy/kinds/BubblesCrabs.h"
#include "game/enemy/kinds/Crab.h"
#include "game/enemy/kinds/Fugu.h"
#include "game/enemy/kinds/Fuyu.h"
#include "game/enemy/kinds/Gaikotsu.h"
#include "game/enemy/kinds/GreenMonster.h"
#include "game/enemy/kinds/Grumbo.h"
#include "game/enemy/kinds/HotateIka.h"
#include "game/enemy/kinds/KaeruNoraOtama.h"
#include "game/enemy/kinds/Kingyo.h"
#include "game/enemy/kinds/KomaInuQueenSword.h"
#include "game/enemy/kinds/Npc.h"
#include "game/enemy/kinds/Otama.h"
#include "game/enemy/kinds/Packncho.h"
#include "game/enemy/kinds/Queen.h"
#include "game/enemy/kinds/Ruck.h"
#include "game/enemy/kinds/SmallKinds.h"
#include "game/enemy/kinds/SmallPigs.h"
#include "game/enemy/kinds/SuzumeKoi.h"
#include "game/enemy/kinds/Tanishi.h"
#include "game/enemy/kinds/Trap.h"
#include "game/enemy/kinds/Watage.h"

namespace {

// Pairs a table name with a routine. Proc is one of the three pointer types of TovEnemyProc.h, so
// a routine with the wrong parameters does not compile into a table.
template <typename Proc>
struct Registration {
    // Has to equal the string in the enemy table exactly, case included, because the lookup is a
    // plain string comparison.
    const char16_t* name;
    Proc proc;
};

// The answer of the touch names whose kinds do nothing on a touch or a catch.
void ignoreTouch(CTovEnemy*, CTovPlayer*, int32_t) {}

// The order of the entries does not matter, since they end up in a map. If a name stood here
// twice, the later entry would win.
const Registration<TovEnemySetupProc> kSetupRoutines[] = {
    {u"SetupKingyo", enemykinds::SetupKingyo},
    {u"SetupFuyu", enemykinds::SetupFuyu},
    {u"SetupFuguBullet", enemykinds::SetupFuguBullet},
    {u"SetupRuck", enemykinds::SetupRuck},
    {u"SetupTanishi", enemykinds::SetupTanishi},
    {u"SetupDonguri", enemykinds::SetupDonguri},
    {u"SetupSuzume", enemykinds::SetupSuzume},
    {u"SetupKoi", enemykinds::SetupKoi},
    {u"SetupHotate", enemykinds::SetupHotate},
    {u"SetupIka", enemykinds::SetupIka},
    {u"SetupBat", enemykinds::SetupBat},
    {u"SetupWatage", enemykinds::SetupWatage},
    {u"SetupTrap", enemykinds::SetupTrap},
    {u"SetupNPC", enemykinds::SetupNPC},
    {u"SetupHint", enemykinds::SetupHint},
    {u"SetupGaikotsu", enemykinds::SetupGaikotsu},
    {u"SetupOtama", enemykinds::SetupOtama},
    {u"SetupNoraOtama", enemykinds::SetupNoraOtama},
    {u"SetupKaeru", enemykinds::SetupKaeru},
    {u"SetupCrab", enemykinds::SetupCrab},
    {u"SetupZakoCrab", enemykinds::SetupZakoCrab},
    {u"SetupNoraCrab", enemykinds::SetupNoraCrab},
    {u"SetupBubble", enemykinds::SetupBubble},
    {u"SetupBigPig", enemykinds::SetupBigPig},
    {u"SetupZakoPig", enemykinds::SetupZakoPig},
    {u"SetupPigDonguri", enemykinds::SetupPigDonguri},
    {u"SetupPigEye", enemykinds::SetupPigEye},
    {u"SetupSpringTrap", enemykinds::SetupSpringTrap},
    {u"SetupQueen", enemykinds::SetupQueen},
    {u"SetupQueenSword", enemykinds::SetupQueenSword},
    {u"SetupKomaInu", enemykinds::SetupKomaInu},
    {u"SetupFugu", enemykinds::SetupFugu},
    {u"SetupPackncho", enemykinds::SetupPackncho},
    {u"SetupBullet", enemykinds::SetupBullet},
    {u"SetupGreenMonster", enemykinds::SetupGreenMonster},
    {u"SetupGrumbo", enemykinds::SetupGrumbo},
    {u"SetupGrumboBubble", enemykinds::SetupGrumboBubble},
    {u"SetupDevilController", enemykinds::SetupDevilController},
};

// Serves more than the procMove field: readRecord also resolves the down, hook, captured and lure
// routines here, as they share the signature that takes the enemy alone.
const Registration<TovEnemyProc> kMoveRoutines[] = {
    {u"MoveKingyo", enemykinds::MoveKingyo},
    {u"MoveKingyoDownHook", enemykinds::MoveKingyoDownHook},
    {u"MoveFuyu", enemykinds::MoveFuyu},
    {u"MoveFuyuDownHook", enemykinds::MoveFuyuDownHook},
    {u"MoveFuguBullet", enemykinds::MoveFuguBullet},
    {u"MoveFuguBulletDownHook", enemykinds::MoveFuguBulletDownHook},
    {u"MoveRuck", enemykinds::MoveRuck},
    {u"MoveRuckDownHook", enemykinds::MoveRuckDownHook},
    {u"MoveTanishi", enemykinds::MoveTanishi},
    {u"MoveTanishiDownHook", enemykinds::MoveTanishiDownHook},
    {u"MoveDonguri", enemykinds::MoveDonguri},
    {u"MoveDonguriDownHook", enemykinds::MoveDonguriDownHook},
    {u"MoveSuzume", enemykinds::MoveSuzume},
    {u"MoveKoi", enemykinds::MoveKoi},
    {u"MoveHotate", enemykinds::MoveHotate},
    {u"MoveHotateDownHook", enemykinds::MoveHotateDownHook},
    {u"MoveIka", enemykinds::MoveIka},
    {u"MoveIkaDownHook", enemykinds::MoveIkaDownHook},
    {u"MoveBat", enemykinds::MoveBat},
    {u"MoveBatDownHook", enemykinds::MoveBatDownHook},
    {u"MoveWatage", enemykinds::MoveWatage},
    {u"MoveWatageDownHook", enemykinds::MoveWatageDownHook},
    {u"MoveTrap", enemykinds::MoveTrap},
    {u"MoveTrapDownHook", enemykinds::MoveTrapDownHook},
    {u"MoveNPC", enemykinds::MoveNPC},
    {u"MoveHint", enemykinds::MoveHint},
    {u"MoveGaikotsu", enemykinds::MoveGaikotsu},
    {u"MoveGaikotsuDownHook", enemykinds::MoveGaikotsuDownHook},
    {u"MoveOtama", enemykinds::MoveOtama},
    {u"MoveOtamaDownHook", enemykinds::MoveOtamaDownHook},
    {u"MoveOtamaCaptured", enemykinds::MoveOtamaCaptured},
    {u"MoveNoraOtama", enemykinds::MoveNoraOtama},
    {u"MoveNoraOtamaDownHook", enemykinds::MoveNoraOtamaDownHook},
    {u"MoveKaeru", enemykinds::MoveKaeru},
    {u"MoveKaeruDownHook", enemykinds::MoveKaeruDownHook},
    {u"MoveCrab", enemykinds::MoveCrab},
    {u"MoveCrabDownHook", enemykinds::MoveCrabDownHook},
    {u"MoveZakoCrab", enemykinds::MoveZakoCrab},
    {u"MoveZakoCrabDownHook", enemykinds::MoveZakoCrabDownHook},
    {u"MoveNoraCrab", enemykinds::MoveNoraCrab},
    {u"MoveNoraCrabDownHook", enemykinds::MoveNoraCrabDownHook},
    {u"MoveBubble", enemykinds::MoveBubble},
    {u"MoveBubbleDownHook", enemykinds::MoveBubbleDownHook},
    {u"MoveBigPig", enemykinds::MoveBigPig},
    {u"MoveBigPigDownHook", enemykinds::MoveBigPigDownHook},
    {u"MoveZakoPig", enemykinds::MoveZakoPig},
    {u"MoveZakoPigDownHook", enemykinds::MoveZakoPigDownHook},
    {u"MovePigDonguri", enemykinds::MovePigDonguri},
    {u"MovePigEye", enemykinds::MovePigEye},
    {u"MovePigEyeHook", enemykinds::MovePigEyeHook},
    {u"MoveSpringTrap", enemykinds::MoveSpringTrap},
    {u"MoveQueen", enemykinds::MoveQueen},
    {u"MoveQueenSword", enemykinds::MoveQueenSword},
    {u"MoveQueenDownHook", enemykinds::MoveQueenDownHook},
    {u"MoveKomaInu", enemykinds::MoveKomaInu},
    {u"MoveKomaInuDownHook", enemykinds::MoveKomaInuDownHook},
    {u"MoveFugu", enemykinds::MoveFugu},
    {u"MoveFuguDownHook", enemykinds::MoveFuguDownHook},
    {u"MovePackncho", enemykinds::MovePackncho},
    {u"MovePacknchoDownHook", enemykinds::MovePacknchoDownHook},
    {u"MoveBullet", enemykinds::MoveBullet},
    {u"MoveBulletDownHook", enemykinds::MoveBulletDownHook},
    {u"MoveGreenMonster", enemykinds::MoveGreenMonster},
    {u"MoveGreenMonsterDownHook", enemykinds::MoveGreenMonsterDownHook},
    {u"MoveGrumbo", enemykinds::MoveGrumbo},
    {u"MoveGrumboDownHook", enemykinds::MoveGrumboDownHook},
    {u"MoveGrumboBubble", enemykinds::MoveGrumboBubble},
    {u"MoveGrumboBubbleDownHook", enemykinds::MoveGrumboBubbleDownHook},
    {u"MoveDevilController", enemykinds::MoveDevilController},
};

// Several names may share one routine, as TouchBubble and TouchGrumboBubble do with TouchZakoCrab.
// A name mapped to ignoreTouch resolves to a real pointer, whereas a name absent from this table
// resolves to null.
const Registration<TovEnemyCallback> kTouchRoutines[] = {
    {u"TouchDonguri", enemykinds::TouchDonguri},
    {u"TouchTrap", enemykinds::TouchTrap},
    {u"TouchFuguBullet", enemykinds::TouchFuguBullet},
    {u"TouchKaeru", enemykinds::TouchKaeru},
    {u"TouchZakoCrab", enemykinds::TouchZakoCrab},
    {u"TouchBubble", enemykinds::TouchZakoCrab},
    {u"TouchZakoPig", enemykinds::TouchZakoPig},
    {u"CapturedPig", enemykinds::CapturedPig},
    {u"TouchKomaInu", ignoreTouch},
    {u"CapturedKomaInu", ignoreTouch},
    {u"TouchPackncho", enemykinds::TouchPackncho},
    {u"TouchGrumboBubble", enemykinds::TouchZakoCrab},
    {u"CapturedWhitePig", ignoreTouch},
};

// Proc is deduced from the map. The routines parameter is a reference to the array itself, so its
// length is kept and the range loop can walk it.
template <typename Proc>
void registerAll(std::map<std::u16string, Proc, std::less<>>& map, const auto& routines)
{
    // Spelling out Registration<Proc> ties the table to the map: a table of another routine type
    // fails to compile here.
    for (const Registration<Proc>& r : routines)
        map[r.name] = r.proc;
}

// Shared lookup of the find functions. It gives null both for a value that is no string and for a
// name that was not registered, so a caller cannot tell the two apart.
template <typename Proc>
Proc findIn(const std::map<std::u16string, Proc, std::less<>>& map, const RJsonValue& value)
{
    if (value.type() != RJsonValue::String)
        return nullptr;
    // The maps compare with std::less<>, which lets find take the string view directly without
    // building a temporary string for each lookup.
    const auto found = map.find(value.stringView());
    return found == map.end() ? nullptr : found->second;
}

// Accepts the Int type and nothing else: a Real such as 3.0 is not truncated to 3 but read as 0.
int32_t integer(const RJsonValue& value)
{
    return value.type() == RJsonValue::Int ? value.toInt() : 0;
}

// Takes both numeric types, so a table may write 2 or 2.0 for a float field. Other types give 0.
float number(const RJsonValue& value)
{
    const RJsonValue::Type type = value.type();
    return type == RJsonValue::Int || type == RJsonValue::Real ? value.toReal() : 0.0f;
}

// Fills out element by element from the first; longer arrays are cut.
void readNumbers(const RJsonValue& value, float* out, int32_t size)
{
    // Leaves out untouched, so the values the caller put there beforehand remain the defaults.
    if (value.type() != RJsonValue::Array)
        return;
    // With size 4 and an array of two numbers, out[0] and out[1] are written while out[2] and
    // out[3] keep their earlier values.
    const int32_t n = std::min(value.count(), size);
    for (int32_t i = 0; i < n; ++i)
        out[i] = number(value.at(i));
}

// From zeros; false when the key is missing.
bool readBox(const RJsonValue& record, const char16_t* key, TovEnemyBox& box)
{
    // The result tells whether the key exists, not whether its value was usable. A key that is
    // present but holds no array returns true with a box of zeros, and readRecord then does not
    // fall back to the standard box.
    bool found = false;
    const RJsonValue value = record.find(key, found);
    float parts[4] = {};
    readNumbers(value, parts, 4);
    box = {parts[0], parts[1], parts[2], parts[3]};
    return found;
}

// Converts the path array to the grouped form of ResourcePar::pathTable. For example "/a", "null",
// "/b" becomes "/spec_win/a", an empty entry, "/spec_win/b" and two closing empty entries.
std::vector<std::optional<std::u16string>> readPathTable(const RJsonValue& value)
{
    std::vector<std::optional<std::u16string>> table;
    // Room for every element plus the two closing entries, so the vector does not reallocate while
    // it is filled.
    table.reserve(size_t(value.count()) + 2);
    for (int32_t i = 0; i < value.count(); ++i) {
        const RJsonValue entry = value.at(i);
        // Elements that are not strings vanish without leaving a separator. The group separator is
        // the string "null", so a JSON null literal does not split a group.
        if (entry.type() != RJsonValue::String)
            continue;
        const std::u16string_view path = entry.stringView();
        if (path == u"null") {
            table.emplace_back();
            continue;
        }
        // Made in place, in one allocation.
        constexpr std::u16string_view root = u"/spec_win";
        // emplace_back returns the new optional and value() the string inside it. The reference is
        // valid until the next insertion could move the elements, and it is used up before that.
        std::u16string& full = table.emplace_back(std::in_place).value();
        full.reserve(root.size() + path.size());
        full.append(root).append(path);
    }
    // Added even when the array had no usable entry, so a present table has at least two elements,
    // while a record without the key keeps an empty vector.
    table.emplace_back();
    table.emplace_back();
    return table;
}

} // namespace

// Fills the maps once per loader. They are public, so further routines can be added or replaced
// before readSetup; records that were already read keep the pointers they resolved earlier.
TovEnemyLoader::TovEnemyLoader()
{
    registerAll(setupMap, kSetupRoutines);
    registerAll(moveMap, kMoveRoutines);
    registerAll(touchMap, kTouchRoutines);
}

TovEnemySetupProc TovEnemyLoader::findSetupFunction(const RJsonValue& value) const
{
    return findIn(setupMap, value);
}

// Used by readRecord for six different fields, from pProcMove to pCBReleaseLure.
TovEnemyProc TovEnemyLoader::findMoveFunction(const RJsonValue& value) const
{
    return findIn(moveMap, value);
}

// Resolves both the capture and the touch callback of a record, which have the same signature.
TovEnemyCallback TovEnemyLoader::findTouchFunction(const RJsonValue& value) const
{
    return findIn(touchMap, value);
}

// The constructor puts nothing into preRenderMap, so a name resolves to null here unless an entry
// has been added to that public map.
TovEnemyProc TovEnemyLoader::findPreRenderFunction(const RJsonValue& value) const
{
    return findIn(preRenderMap, value);
}

// Returns null for an id without a record, including ids outside the accepted range.
rs_ptr<TovEnemyLoader::ResourcePar> TovEnemyLoader::findResource(int32_t id) const
{
    // The range test comes before the narrowing cast. Without it, 65536 would become 0 and return
    // the record of id 0, and -1 would become 65535.
    const auto found = id >= 0 && id < kIdLimit ? m_records.find(uint16_t(id)) : m_records.end();
    return found == m_records.end() ? nullptr : found->second;
}

void TovEnemyLoader::readSetup(const rs_ptr<RMemBlock>& bytes)
{
    // Cleared before parsing, so a failed read leaves no records of an earlier table behind.
    m_records.clear();
    std::u16string error;
    // A null block skips the parser and prints no message, because error stays empty. It then
    // counts as a root that is no array.
    const RJsonValue root = bytes ? RJsonUtil::parse(bytes, &error) : RJsonValue();
    if (!error.empty())
        std::fprintf(stderr, "TovEnemyLoader: the enemy table does not parse\n");
    int32_t largest = 0;
    bool skipped = false;
    // Zero for a root that is no array, which skips the loop and still reaches the update of the
    // kind count.
    const int32_t count = root.type() == RJsonValue::Array ? root.count() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const RJsonValue element = root.at(i);
        // An id that is not of type Int reads as 0, so such an element is stored as record 0.
        const int32_t id = integer(element.get(u"id"));
        // The count is largest id + 1 in 16 bits: a larger id would wrap it.
        if (id < 0 || id >= kIdLimit) {
            // Only remembered here, so that a table with many bad ids prints a single message
            // after the loop.
            skipped = true;
            continue;
        }
        rs_ptr<ResourcePar> record = readRecord(element, uint16_t(id));
        // When an id occurs twice the later element replaces the earlier one in the map.
        m_records[record->id] = record;
        largest = std::max(largest, id);
    }
    if (skipped)
        std::fprintf(stderr, "TovEnemyLoader: records with ids outside 0..%d skipped\n", kIdLimit - 1);
    // With ids 3 and 7 the count is 8, so it bounds the ids and does not tell how many records
    // exist. The largest accepted id, 65534, gives 65535, which still fits in 16 bits. With no
    // records at all it is 1, because largest starts at 0.
    m_kindCount = uint16_t(largest + 1);
}

// Builds one record from a table element. It reads the members of the loader but changes none;
// readSetup does the storing. The id is passed in because the caller has already checked its
// range.
rs_ptr<TovEnemyLoader::ResourcePar> TovEnemyLoader::readRecord(const RJsonValue& element, uint16_t id) const
{
    rs_ptr<ResourcePar> record(new ResourcePar());
    ResourcePar& r = *record;
    r.id = id;
    bool hasPaths = false;
    const RJsonValue paths = element.find(u"pPathTbl", hasPaths);
    // A key that is missing or holds no array leaves pathTable empty, without the two closing
    // entries.
    if (hasPaths && paths.type() == RJsonValue::Array)
        r.pathTable = readPathTable(paths);
    // The cast keeps the low 16 bits, so a value of 65537 would be stored as 1.
    r.stat = uint16_t(integer(element.get(u"iStat")));
    const RJsonValue name = element.get(u"name");
    if (name.type() == RJsonValue::String)
        r.name = name.stringView();
    r.splashType = int16_t(integer(element.get(u"iSplashType")));
    r.viewSphereRadius = number(element.get(u"fViewSphereR"));
    r.ropeAccBias = number(element.get(u"fRopeAccBias"));
    r.reqPullPower = number(element.get(u"fReqPullPower"));
    r.setRunSpeed = number(element.get(u"fSetRunSpeed"));
    r.npcWalkDistance = number(element.get(u"fNPCWalkDistance"));
    r.setScale = number(element.get(u"fSetScale"));
    r.setHp = number(element.get(u"fSetHP"));
    r.bulletDamage = number(element.get(u"BulletDamage"));
    const RJsonValue damage = element.get(u"iAttackDamage");
    if (damage)
        r.attackDamage = uint16_t(integer(damage));
    // Has to be read before the next two boxes, which copy it when their own key is missing. Its
    // own result is ignored: without the key it is a box of zeros.
    readBox(element, u"StdCollPar", r.stdCollPar);
    if (!readBox(element, u"LureCollPar", r.lureCollPar))
        r.lureCollPar = r.stdCollPar;
    if (!readBox(element, u"RotCollPar", r.rotCollPar))
        r.rotCollPar = r.stdCollPar;
    // Both targets start as zeros, so a short or missing array leaves zeros in the remaining
    // places.
    readNumbers(element.get(u"FldCollPar"), r.fldCollPar.data(), 4);
    readNumbers(element.get(u"PiyoPos"), r.piyoPos.data(), 3);
    const RJsonValue related = element.get(u"pRelatedID");
    // A value that is no array gives an empty list. An entry that is not an Int is stored as 0 and
    // not dropped, so the later entries keep their positions.
    for (int32_t i = 0; related.type() == RJsonValue::Array && i < related.count(); ++i)
        r.relatedIds.push_back(integer(related.at(i)));
    const RJsonValue shader = element.get(u"shaderID");
    // Only the exact string bone_shader selects kBoneShader. Any other value, also a number,
    // selects kDefaultShader.
    r.shaderId = shader.type() == RJsonValue::String && shader.stringView() == u"bone_shader" ? kBoneShader
                                                                                                  : kDefaultShader;
    // From here on the names are replaced by pointers. A name that is missing, misspelt or not
    // registered leaves null in its field without a message.
    r.procSetup = findSetupFunction(element.get(u"pProcSetup"));
    r.procMove = findMoveFunction(element.get(u"pProcMove"));
    r.procMoveDown = findMoveFunction(element.get(u"pProcMoveDown"));
    r.procMoveHook = findMoveFunction(element.get(u"pProcMoveHook"));
    r.procMoveCaptured = findMoveFunction(element.get(u"pProcMoveCaptured"));
    r.cbHookLure = findMoveFunction(element.get(u"pCBHookLure"));
    r.cbReleaseLure = findMoveFunction(element.get(u"pCBReleaseLure"));
    r.cbCaptured = findTouchFunction(element.get(u"pCBCaptured"));
    r.cbTouched = findTouchFunction(element.get(u"pCBTouched"));
    r.cbPreRendGeo = findPreRenderFunction(element.get(u"pCBPreRendGeo"));
    return record;
}
