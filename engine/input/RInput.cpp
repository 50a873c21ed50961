/*
 * Turns polled snapshots into the button words of a fixed step. A poll pushes its snapshot into a
 * ring of five; sample() moves the oldest into m_current, compares it with the one before to get
 * the edge words, then advances the repeat counters. Ring indices and count change only under
 * m_ringLock, while a semaphore counts the free places so that a push fails instead of waiting.
 * finishPoll() belongs to the other end of the ring and completes a snapshot before it is queued.
 */
#include "engine/input/RInput.h"

#include "engine/core/RRandomXor32.h"
#include "engine/core/RScopedLock.h"
#include "engine/input/RInputManager.h"

#include <algorithm>

namespace {

// The masks of the repeat counters; accept, cancel, L3, R3 and 0x40000000
// never repeat.
constexpr uint32_t kRepeatMasks[RInput::kRepeatEntries] = {
    0x2,      0x4,      0x8,       0x10,      0x20,      0x40,      0x80,       0x100,      0x800,
    0x1000,   0x20000000, 0x20000, 0x40000,   0x80000,   0x100000,  0x200000,   0x400000,   0x800000,
    0x1000000, 0x2000000, 0x4000000, 0x8000000, 0x10000000, 0x2000, 0x4000,     0x8000,     0x10000,
};

struct RandomBit {
    uint32_t bit;
    float limit;
};

constexpr RandomBit kRandomBits[] = {
    {0x1, 0.05f},      {0x80000000u, 0.04f}, {0x2, 0.05f},      {0x4, 0.04f},
    {0x8, 0.01f},      {0x10, 0.01f},        {0x20, 0.05f},     {0x40, 0.05f},
    {0x20000, 0.08f},  {0x40000, 0.09f},     {0x80000, 0.1f},   {0x100000, 0.1f},
    {0x200000, 0.08f}, {0x400000, 0.09f},    {0x800000, 0.1f},  {0x1000000, 0.1f},
};

// The shortened interval of the fast repeat after n repeats.
int32_t fastInterval(int32_t interval, int32_t n)
{
    // With an interval of 6 the gap is 6 for the first six repeats, 3 up to the twelfth and 1 (6 /
    // 4) up to the 24th. After that 6 / 8 gives 0, which the max lifts to 1, since a counter of 0
    // means not running.
    if (n < 6)
        return interval;
    if (n < 12)
        return std::max(1, interval / 2);
    if (n < 24)
        return std::max(1, interval / 4);
    return std::max(1, interval / 8);
}

}

RInput::RInput() = default;

RInput::~RInput()
{
    // The manager clears its instance pointer when destroyed, so an input that outlives it skips
    // the removal.
    if (RInputManager* manager = RInputManager::instance())
        manager->removeInput(this);
}

// Queued snapshots, the repeat timing and m_stickNotDpad keep their values; the callbacks are
// dropped and have to be set again.
void RInput::resetState()
{
    m_pressed = 0;
    m_released = 0;
    m_repeat = 0;
    m_fastRepeat = 0;
    m_countIncrease = 0;
    m_countDecrease = 0;
    m_repeatCounter.fill(0);
    m_fastRepeatCounter.fill(0);
    m_fastRepeatCount.fill(0);
    m_current = RInputSnapshot();
    m_pollCallback = nullptr;
    m_randomInputEnabled = false;
    m_randomInputCallback = nullptr;
}

bool RInput::popSnapshot()
{
    return takeOldest(&m_current);
}

bool RInput::takeOldest(RInputSnapshot* into)
{
    RScopedLock guard(m_ringLock);
    if (m_count == 0)
        return false;
    if (into)
        *into = m_ring[m_readIndex];
    m_readIndex = (m_readIndex + 1) % kRingSize;
    --m_count;
    m_ringSlots.release();
    return true;
}

RInputSnapshot RInput::newestSnapshot()
{
    RScopedLock guard(m_ringLock);
    if (m_count == 0)
        return m_current;
    // m_writeIndex is the next place to fill. Adding kRingSize keeps the sum from going negative:
    // a write index of 0 gives place 4.
    return m_ring[(m_writeIndex + kRingSize - 1) % kRingSize];
}

bool RInput::pushSnapshot(const RInputSnapshot& snapshot)
{
    // Claims a free place without waiting. With five snapshots queued the new one is refused and
    // the older ones stay; takeOldest() gives places back.
    if (!m_ringSlots.try_acquire())
        return false;
    RScopedLock guard(m_ringLock);
    m_ring[m_writeIndex] = snapshot;
    ++m_count;
    m_writeIndex = (m_writeIndex + 1) % kRingSize;
    return true;
}

bool RInput::dropOldest()
{
    return takeOldest(nullptr);
}

int32_t RInput::queuedCount()
{
    RScopedLock guard(m_ringLock);
    return m_count;
}

void RInput::sample()
{
    const RInputSnapshot old = m_current;
    // On an empty ring m_current stays as it was, so no button counts as pressed or released, yet
    // held buttons go on repeating.
    popSnapshot();
    onSnapshot(m_current, old);
    const uint32_t held = m_current.buttons;
    m_pressed = held & ~old.buttons;
    m_released = old.buttons & ~held;
    m_repeat = 0;
    m_fastRepeat = 0;
    updateRepeats();
    const uint32_t c0 = old.pointerCount;
    const uint32_t c1 = m_current.pointerCount;
    // Compared before subtracting because the counts are unsigned: going from 3 pointers to 1
    // gives a decrease of 2 and an increase of 0.
    m_countIncrease = c1 > c0 ? c1 - c0 : 0;
    m_countDecrease = c1 < c0 ? c0 - c1 : 0;
}

// With the default delay of 30 and interval of 6, a button held from step 0 repeats at steps 0,
// 30, 36, 42 and so on. Letting go sets its counter to 0, so the next press reports at once.
void RInput::updateRepeats()
{
    const uint32_t held = m_current.buttons;
    for (int32_t k = 0; k < kRepeatEntries; ++k) {
        // The table names 27 masks; the remaining five are 0, never count as held and leave their
        // counters at 0.
        const uint32_t m = kRepeatMasks[k];
        const bool isHeld = (held & m) != 0;

        int32_t& counter = m_repeatCounter[k];
        if (counter != 0 && !isHeld) {
            counter = 0;
        } else if (counter != 0) {
            if (--counter == 0) {
                m_repeat |= m;
                counter = m_repeatInterval;
            }
        } else if (isHeld) {
            m_repeat |= m;
            counter = m_repeatDelay;
        }

        int32_t& fast = m_fastRepeatCounter[k];
        if (fast != 0 && !isHeld) {
            fast = 0;
            m_fastRepeatCount[k] = 0;
        } else if (fast != 0) {
            if (--fast == 0) {
                m_fastRepeat |= m;
                // The count goes up after use, so the first six gaps after the delay have full
                // length.
                fast = fastInterval(m_repeatInterval, m_fastRepeatCount[k]++);
            }
        } else if (isHeld) {
            m_fastRepeat |= m;
            fast = m_repeatDelay;
        }
    }
}

void RInput::finishPoll(RInputSnapshot& s)
{
    // Runs before the merge below, so hat or stick bits that the callback sets still reach the
    // directions.
    if (m_pollCallback)
        m_pollCallback(s);

    const RInputManager* manager = RInputManager::instance();
    if (m_randomInputEnabled && !(manager && manager->randomInputBlocked())) {
        if (m_randomInputCallback) {
            m_randomInputCallback(s);
        } else {
            static RRandomXor32 random;
            for (const RandomBit& r : kRandomBits) {
                if (random.nextFloat() < r.limit)
                    s.buttons |= r.bit;
            }
        }
    }

    using namespace RInputButton;
    constexpr uint32_t kDirections[] = {kUp, kDown, kLeft, kRight};
    constexpr uint32_t kHats[] = {kHatUp, kHatDown, kHatLeft, kHatRight};
    constexpr uint32_t kSticks[] = {kLeftStickUp, kLeftStickDown, kLeftStickLeft, kLeftStickRight};
    for (int32_t d = 0; d < 4; ++d) {
        // Hat bits always count as directions, stick bits only while m_stickNotDpad is off. The
        // hat and stick bits themselves stay set.
        if (s.buttons & kHats[d])
            s.buttons |= kDirections[d];
        if (!m_stickNotDpad && (s.buttons & kSticks[d]))
            s.buttons |= kDirections[d];
    }
}
