/*
 * Every playing effect sits in one active list and every idle one in a free list for its kind,
 * both threaded through the effect's own next field, so an effect can be in only one of them. The
 * pools are built by setup, spawn moves a free effect to the active list, and update steps that
 * list and hands finished effects back. The same pass runs the hit test, which may itself spawn an
 * effect through the heroine's world.
 */
#include "game/play/CTovEffectManager.h"

#include <cmath>
#include <new>

#include "game/app/LGameData.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

// "bufflost01".
constexpr int32_t kBuffLost = 32;

} // namespace

int32_t CTovEffectManager::setup(RNode* root, EffectLoader* loader)
{
    clear();
    m_root = root;
    m_loader = loader;
    const auto& table = EffectLoader::effectTable();
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        const int32_t size = table[size_t(kind)].copies;
        if (size <= 0)
            continue;
        Buffer& buffer = m_buffers[size_t(kind)];
        buffer.pool.reset(new (std::nothrow) CTovEffect[size_t(size)]);
        if (!buffer.pool) {
            clear();
            return 0;
        }
        buffer.count = uint16_t(size);
        // Pushing from the last element down leaves element 0 at the head: three copies are pushed
        // as 2, 1, 0 and handed out as 0, 1, 2.
        for (int32_t k = size - 1; k >= 0; --k) {
            buffer.pool[size_t(k)].next = buffer.free;
            buffer.free = &buffer.pool[size_t(k)];
        }
    }
    return 1;
}

CTovEffect* CTovEffectManager::spawn(int32_t kind, const RVector3& position, bool facingLeft, float scale,
                                     const TovEffectHit& hit)
{
    if (kind < 0 || kind >= kKindCount)
        return nullptr;
    Buffer& buffer = m_buffers[size_t(kind)];
    CTovEffect* effect = buffer.free;
    // The effect leaves the free list only after play accepts it, so a refused start needs no
    // undoing.
    if (!effect || !effect->play(m_root, m_loader, position, facingLeft, kind, scale, hit))
        return nullptr;
    buffer.free = effect->next;
    effect->next = m_active;
    m_active = effect;
    return effect;
}

void CTovEffectManager::update()
{
    // link is the address of the pointer that leads to the current effect, so removing the head
    // needs no special case. An effect spawned by the hit test goes in at the head, behind the
    // walk, and takes its first step in the next update.
    CTovEffect** link = &m_active;
    while (CTovEffect* effect = *link) {
        if (effect->step() != 0) {
            testEffectHit(*effect);
            link = &effect->next;
            continue;
        }
        *link = effect->next;
        effect->stop();
        Buffer& buffer = m_buffers[size_t(effect->kind())];
        effect->next = buffer.free;
        buffer.free = effect;
    }
}

void CTovEffectManager::testEffectHit(CTovEffect& effect)
{
    TovEffectHit& hit = effect.hit();
    if (!hit.enabled || !effect.node())
        return;
    if (hit.delay > 0) {
        --hit.delay;
        return;
    }
    // The count drops before the test: with steps at 3, two calls test and the third switches the
    // hit off.
    if (--hit.steps <= 0) {
        hit.enabled = 0;
        return;
    }
    CTovPlayer* heroine = hit.heroine;
    if (!heroine)
        return;
    TovPlayerBox box;
    heroine->getBodyBox(box);
    bool touches = false;
    if (!hit.nodeName.empty()) {
        touches = effect.hitParticles(hit.nodeName, box.x, box.y, hit.width + CTovPlayer::kHalfWidth,
                                      hit.height + box.halfHeight);
    } else {
        const RVector3& at = effect.node()->position;
        touches = std::fabs(box.x - at.x) <= hit.width + box.halfWidth &&
                  std::fabs(box.y - at.y) <= hit.height + box.halfHeight;
    }
    // The chain stops at the first refusal, so her timers are cleared only for an accepted,
    // buff-stealing hit. A hit leaves the test enabled, and later steps can ask for damage again.
    if (!touches || !heroine->requestDamage(hit.damageType, 0, float(hit.damage), 0) || !hit.stealsBuff ||
        !heroine->clearTimers())
        return;
    if (heroine->world)
        heroine->world->effects().spawn(kBuffLost, heroine->effectAnchor, false, 1.0f);
    if (LGameData* data = LGameData::instance())
        data->applyItemBuff(0);
}

void CTovEffectManager::clear()
{
    // Active effects live inside the pools, so they are stopped before that memory is released.
    for (CTovEffect* effect = m_active; effect; effect = effect->next)
        effect->stop();
    m_active = nullptr;
    for (Buffer& buffer : m_buffers)
        buffer = Buffer();
}

int32_t CTovEffectManager::poolSize(int32_t kind) const
{
    return kind >= 0 && kind < kKindCount ? m_buffers[size_t(kind)].count : 0;
}

int32_t CTovEffectManager::freeCount(int32_t kind) const
{
    int32_t n = 0;
    if (kind >= 0 && kind < kKindCount) {
        for (const CTovEffect* effect = m_buffers[size_t(kind)].free; effect; effect = effect->next)
            ++n;
    }
    return n;
}

int32_t CTovEffectManager::activeCount(int32_t kind) const
{
    int32_t n = 0;
    for (const CTovEffect* effect = m_active; effect; effect = effect->next)
        n += effect->kind() == kind ? 1 : 0;
    return n;
}
