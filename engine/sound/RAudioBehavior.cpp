/*
 * Keeps the timed channel actions in one global doubly linked list and steps them against a
 * millisecond clock. An action is first marked done and deleted only after the walk, because a
 * step can mark other actions of its channel while the list is being walked.
 */
#include "engine/sound/RAudioBehavior.h"

#include "engine/core/RSystem.h"
#include "engine/sound/RSoundChannel.h"

namespace {

RAudioBehavior* g_head = nullptr;
RAudioBehavior* g_tail = nullptr;
uint32_t g_count = 0;

}

// The clock starts at construction, not at link, so the delay counts from here.
RAudioBehavior::RAudioBehavior(RSoundChannel* channel) : m_channel(channel), m_startTime(RSystem::getMilliseconds()) {}

RAudioBehavior::~RAudioBehavior()
{
    if (!m_linked)
        return;
    (m_prev ? m_prev->m_next : g_head) = m_next;
    (m_next ? m_next->m_prev : g_tail) = m_prev;
    --g_count;
}

void RAudioBehavior::link(RAudioBehavior* behavior, uint32_t delayMs)
{
    behavior->m_delay = delayMs;
    behavior->m_linked = true;
    behavior->m_prev = nullptr;
    behavior->m_next = g_head;
    (g_head ? g_head->m_prev : g_tail) = behavior;
    g_head = behavior;
    ++g_count;
}

void RAudioBehavior::stepAll(uint32_t nowMs)
{
    for (RAudioBehavior* b = g_head; b; b = b->m_next) {
        if (b->m_done)
            continue;
        if (!b->m_channel || !b->m_channel->sound()) {
            b->m_done = true;
            continue;
        }
        // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32
        // ms.
        const uint32_t elapsed = nowMs - b->m_startTime;
        if (elapsed >= b->m_delay && b->step(*b->m_channel, elapsed) == 1)
            b->m_done = true;
    }
    deleteDone();
}

void RAudioBehavior::markChannelDone(const RSoundChannel* channel)
{
    for (RAudioBehavior* b = g_head; b; b = b->m_next)
        if (b->m_channel == channel)
            b->m_done = true;
}

void RAudioBehavior::deleteDone()
{
    for (RAudioBehavior* b = g_head; b;) {
        // Read before the delete, which unlinks and frees b.
        RAudioBehavior* next = b->m_next;
        if (b->m_done)
            delete b;
        b = next;
    }
}

void RAudioBehavior::deleteAll()
{
    // The destructor moves g_head on, which is what ends this loop.
    while (g_head)
        delete g_head;
}

uint32_t RAudioBehavior::count() { return g_count; }
