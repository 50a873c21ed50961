#include "tests/support/playsim/PlaySim.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "engine/fs/RPackageCache.h"
#include "engine/fs/RPathResolver.h"
#include "game/app/SystemSaveData.h"
#include "game/enemy/CTovEnemy.h"
#include "game/play/CTovEffectManager.h"
#include "game/play/TovFieldLoader.h"
#include "game/play/collision/TovColQuery.h"
#include "engine/core/RMemBlock.h"
#include "layout/LSsLayer.h"
#include "tests/support/HeroineModelFixture.h"
#include "tests/support/PlayDataTree.h"
#include "tools/ss/LSsDataWriter.h"

namespace qx::test {

namespace {

// Every clip of her model set lasts this long.
constexpr int32_t kClipFrames = 30;

struct ButtonName {
    const char* name;
    uint32_t bits;
};
constexpr ButtonName kButtons[] = {
    {"a", PlaySim::kPadA},
    {"b", 0x80000000u},
    {"start", PlaySim::kPadStart},
    {"select", PlaySim::kPadSelect},
    {"up", PlaySim::kPadUp},
    {"down", PlaySim::kPadDown},
    {"left", PlaySim::kPadLeft},
    {"right", PlaySim::kPadRight},
    {"jump", PlaySim::kPadJump},
    {"lure", PlaySim::kPadLure},
    {"second", PlaySim::kPadSecond},
};

std::string fieldFolder(int32_t id)
{
    char name[16];
    std::snprintf(name, sizeof name, "f%02d/", id);
    return name;
}

uint32_t bitsOf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool finite(std::initializer_list<float> values)
{
    for (float v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

}

PlaySim::Timeline PlaySim::parseTimeline(const std::string& text, std::string* error)
{
    Timeline timeline;
    std::stringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        std::stringstream words(entry);
        std::string range, verb, button;
        if (!(words >> range))
            continue;
        std::string rest;
        Input input;
        const size_t dash = range.find('-');
        bool ok = words >> verb >> button && !(words >> rest) && (verb == "hold" || verb == "press");
        if (ok) {
            try {
                size_t used = 0;
                input.from = std::stoi(range, &used);
                input.to = dash == std::string::npos ? input.from : std::stoi(range.substr(dash + 1));
                ok = used == (dash == std::string::npos ? range.size() : dash) && input.from >= 0 &&
                     input.to >= input.from && (verb == "hold" || input.to == input.from);
            } catch (const std::exception&) {
                ok = false;
            }
        }
        for (const ButtonName& b : kButtons) {
            if (ok && button == b.name)
                input.bits = b.bits;
        }
        if (!ok || !input.bits) {
            if (error)
                *error = "bad timeline entry: \"" + entry + "\"";
            return {};
        }
        timeline.push_back(input);
    }
    return timeline;
}

PlaySim::PlaySim()
{
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path());
    m_root = m_dir.path() / "fsroot";
    std::filesystem::create_directories(m_root);
    HeroineModelFixture::write(m_root, kClipFrames);
    RPathResolver::clearCache();
    RPackageCache::clear();
    m_fs.initialize();
    SystemSaveData::reset();
    LGameData::setInstance(&data);
    data.gauges[0] = LGameData::kGaugeMax;
    input.registerPlayer(0, &pad);
    TovPlayScreensSlot::install(&screens);
    LGameMode_GamePlay::install();
    app.modes().start();
}

PlaySim::~PlaySim()
{
    app.modes().shutdown();
    m_sound.reset();
    TovPlayScreensSlot::install(nullptr);
    TovFieldLoader::setInstance(nullptr);
    LGameData::setInstance(nullptr);
    SystemSaveData::reset();
    m_fs.shutdown();
    std::filesystem::current_path(m_previous);
}

void PlaySim::addField(int32_t id, const tools::ColBuilder& col)
{
    const std::string folder = fieldFolder(id);
    RJsonValue field;
    field.setTable();
    field.set(u"id", RJsonValue(id));
    field.set(u"fieldFolder", RJsonValue(std::u16string(folder.begin(), folder.end())));
    field.set(u"col", RJsonValue(u"hit.col"));
    m_fields.push_back(field);
    const std::vector<uint8_t> bytes = col.write();
    PlayDataTree(m_root).write("/spec_win/Fld/" + folder + "hit.col", std::string(bytes.begin(), bytes.end()));
}

void PlaySim::start(int32_t field, int32_t entry)
{
    PlayDataTree(m_root).writeFieldSetup(m_fields);
    rs_ptr<TovFieldLoader> list = new TovFieldLoader();
    list->load();
    TovFieldLoader::setInstance(list);
    data.fieldNumber = field;
    data.entryNumber = entry;
    app.requestChangeMode(LGameMode_GamePlay::kModeId);
    for (int32_t i = 0; i < kWatchdogSteps && !mode(); ++i)
        step();
}

void PlaySim::setTransitionSteps(int32_t steps)
{
    constexpr int32_t kAnimes = 5;
    tools::LSsDataWriter::Block block;
    for (int32_t i = 0; i < kAnimes; ++i)
        block.animes.push_back({{}, std::vector<std::vector<uint16_t>>(size_t(steps + 1)), 60});
    const std::vector<uint8_t> bytes = tools::LSsDataWriter::write(block);
    rs_ptr<RMemBlock> ss = RMemBlock_heap::create(0, int32_t(bytes.size()), 4);
    std::copy(bytes.begin(), bytes.end(), ss->data());
    rs_ptr<LSsLayer> layer = new LSsLayer(0, 0, nullptr, ss);
    layer->setVisible(false);
    app.transition().layer = layer;
}

int32_t PlaySim::transitionAnime() const
{
    const rs_ptr<LSsLayer>& layer = const_cast<GameApp&>(app).transition().layer;
    return layer ? layer->anime() : -1;
}

LGameMode_GamePlay* PlaySim::mode() const
{
    GameModeStack& modes = const_cast<GameApp&>(app).modes();
    if (modes.currentId() != LGameMode_GamePlay::kModeId)
        return nullptr;
    return static_cast<LGameMode_GamePlay*>(modes.currentMode());
}

void PlaySim::step(uint32_t bits)
{
    pad.buttons = bits;
    input.sampleStep(true);
    app.modes().beginFrame();
    app.modes().step();
    if (const rs_ptr<LSsLayer>& layer = app.transition().layer)
        layer->update();
    ++m_steps;
    record();
}

void PlaySim::run(const Timeline& timeline, int32_t steps)
{
    int32_t last = steps;
    for (const Input& in : timeline)
        last = std::max(last, in.to + 1);
    for (int32_t i = 0; i < last; ++i) {
        uint32_t bits = 0;
        for (const Input& in : timeline) {
            if (i >= in.from && i <= in.to)
                bits |= in.bits;
        }
        step(bits);
    }
}

bool PlaySim::runToPlay()
{
    for (int32_t i = 0; i < kWatchdogSteps; ++i) {
        const LGameMode_GamePlay* m = mode();
        if (!m)
            return false;
        if (m->state() == LGameMode_GamePlay::kStatePlay)
            return true;
        step();
    }
    failures.push_back("watchdog: no play after " + std::to_string(kWatchdogSteps) + " steps");
    return false;
}

std::string PlaySim::checkpoints(int32_t every) const
{
    std::string text;
    for (size_t i = 0; i < trace.size(); ++i) {
        if ((i + 1) % size_t(every) == 0 || i + 1 == trace.size())
            text += trace[i] + "\n";
    }
    char line[32];
    std::snprintf(line, sizeof line, "hash %016llx\n", static_cast<unsigned long long>(m_hash));
    return text + line;
}

bool PlaySim::runToCountdown(uint16_t left)
{
    if (!runToPlay())
        return false;
    while (mode() && mode()->startCountdown() > left)
        step();
    return mode() != nullptr;
}

void PlaySim::record()
{
    LGameMode_GamePlay* m = mode();
    char line[320];
    if (!m) {
        std::snprintf(line, sizeof line, "%d mode %d sub %d", m_steps, int32_t(currentMode()), subModes());
    } else {
        const CTovPlayer& p = m->player();
        std::snprintf(line, sizeof line,
                      "%d st %d ld %d cd %u end %u pos %08x %08x v %08x %08x fl %04x re %04x hp %.1f "
                      "ln %u %04x pts %u len %08x %08x at %u/%d/%u sub %d %s",
                      m_steps, m->state(), m->loadStage(), m->startCountdown(), m->endingCountdown(), bitsOf(p.x),
                      bitsOf(p.y), bitsOf(p.speedX), bitsOf(p.speedY), p.state, p.reactionCode,
                      double(data.gauges[0]), p.line.state, p.line.flags, p.line.rope.count,
                      bitsOf(p.line.rope.stretched), bitsOf(p.line.rope.natural), p.line.anchor.section,
                      p.line.anchor.shape, p.line.anchor.point, subModes(),
                      std::string(p.currentClip.begin(), p.currentClip.end()).c_str());
        checkInvariants(*m);
    }
    std::string text = line;
    if (m) {
        // Every enemy in play; the walk stops at the pool size so that a
        // broken list (an invariant failure) cannot hang the trace.
        size_t left = m->enemies().pool.size();
        for (const CTovEnemy* e = m->enemies().activeList; e && left > 0; e = e->next, --left) {
            char enemy[96];
            std::snprintf(enemy, sizeof enemy, " e %d %d %d %08x %08x %.1f %04x", e->getEnemyId(), e->act, e->state,
                          bitsOf(e->position.x), bitsOf(e->position.y), double(e->hp), e->flags);
            text += enemy;
        }
    }
    if (m_sound) {
        for (int32_t id : m_sound->take())
            text += " se " + std::to_string(id);
    }
    trace.push_back(text);
    for (char c : text) {
        m_hash ^= uint8_t(c);
        m_hash *= 1099511628211ull;
    }
}

void PlaySim::checkInvariants(const LGameMode_GamePlay& constMode)
{
    LGameMode_GamePlay& m = const_cast<LGameMode_GamePlay&>(constMode);
    const CTovPlayer& p = m.player();
    const std::string at = "step " + std::to_string(m_steps) + ": ";
    if (!finite({p.x, p.y, p.speedX, p.speedY, p.drawX, p.drawY}))
        failures.push_back(at + "heroine position or speed not finite");
    if (p.line.rope.count > CTovRope::kMaxPoints)
        failures.push_back(at + "more rope points than the rope holds");
    if (m.world().hitMap().sparesUsed() > CTovFieldCol::kSpareCount)
        failures.push_back(at + "more spare sections used than there are");
    CTovEffectManager& effects = m.world().effects();
    for (int32_t kind = 0; kind < CTovEffectManager::kKindCount; ++kind) {
        if (effects.freeCount(kind) + effects.activeCount(kind) != effects.poolSize(kind))
            failures.push_back(at + "effect pool " + std::to_string(kind) + " lost an effect");
    }
    std::set<const CTovEnemy*> listed;
    for (const CTovEnemy* e = m.enemies().activeList; e; e = e->next) {
        if (!listed.insert(e).second) {
            failures.push_back(at + "an enemy twice in the active list, or a cycle");
            break;
        }
        if (!(e->flags & CTovEnemy::kInUse))
            failures.push_back(at + "a released enemy in the active list");
    }
    if (m.state() >= LGameMode_GamePlay::kStateOpen && p.hitMap && p.polygon.vertexCount > 0) {
        TovColRay ray;
        ray.box = &p.polygon;
        ray.startX = ray.endX = p.x;
        ray.startY = ray.endY = p.y;
        if (p.hitMap->overlapBox(ray))
            failures.push_back(at + "heroine inside solid ground");
    }
}

}
