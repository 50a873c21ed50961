#pragma once

#include "engine/core/RCriticalSection.h"
#include "engine/core/rs_ptr.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/input/VirtualDevice.h"

#include <array>
#include <cstdint>
#include <semaphore>

class RDefaultInput;

// One player's logical input: the held word of the current snapshot, the
// buttons that went down or up this step, two kinds of key repeat, six axes
// and a pointer. The manager polls it into a ring of five snapshots; each
// fixed step samples the oldest.
class RInput {
public:
    using SnapshotCallback = void (*)(RInputSnapshot& snapshot);

    static constexpr int32_t kRingSize = 5;
    static constexpr int32_t kRepeatEntries = 32;

    RInput();
    // Leaves the manager's slots, so no step polls an input that is gone.
    virtual ~RInput();
    RInput(const RInput&) = delete;
    RInput& operator=(const RInput&) = delete;

    virtual bool isDefaultInput() const { return false; }
    virtual RDefaultInput* asDefaultInput() { return nullptr; }
    virtual bool auxQuery3() const { return false; }
    virtual int32_t auxValue4() const { return 0; }
    virtual bool auxQuery5() const { return true; }
    virtual bool auxQuery6() const { return true; }
    virtual int32_t auxValue7() const { return 0; }
    virtual int32_t auxValue8() const { return 0; }
    virtual int32_t auxValue9() const { return 0; }
    virtual void setupDevices() {}
    virtual void auxHook11() {}
    virtual void poll(RInputSnapshot& snapshot, const RInputSnapshot& previous) = 0;
    virtual rs_ptr<qx::input::VirtualDevice> getVirtualDevice() const { return {}; }
    virtual void onSnapshot(const RInputSnapshot&, const RInputSnapshot&) {}

    // One fixed step: take the oldest queued snapshot and derive the edge,
    // repeat and pointer-count words from it.
    void sample();
    bool popSnapshot();

    // The manager's side of the ring: the newest queued snapshot (else the
    // current one), and a new one queued when the ring has room.
    RInputSnapshot newestSnapshot();
    bool pushSnapshot(const RInputSnapshot& snapshot);
    // Drops the oldest queued snapshot without using it.
    bool dropOldest();
    int32_t queuedCount();

    uint32_t held() const { return m_current.buttons; }
    uint32_t pressed() const { return m_pressed; }
    uint32_t released() const { return m_released; }
    uint32_t repeat() const { return m_repeat; }
    uint32_t fastRepeat() const { return m_fastRepeat; }
    uint32_t countIncrease() const { return m_countIncrease; }
    uint32_t countDecrease() const { return m_countDecrease; }
    const RInputSnapshot& current() const { return m_current; }

    void setPollCallback(SnapshotCallback callback) { m_pollCallback = callback; }
    void setRandomInput(bool enabled, SnapshotCallback callback)
    {
        m_randomInputEnabled = enabled;
        m_randomInputCallback = callback;
    }
    void setRepeat(int32_t delay, int32_t interval)
    {
        m_repeatDelay = delay;
        m_repeatInterval = interval;
    }
    int32_t repeatDelay() const { return m_repeatDelay; }
    int32_t repeatInterval() const { return m_repeatInterval; }
    bool stickNotDpad() const { return m_stickNotDpad; }
    void setStickNotDpad(bool on) { m_stickNotDpad = on; }
    bool isInitialized() const { return m_initialized; }

protected:
    // Steps 4 to 6 of a poll, shared by every input: the poll callback, the
    // random test input and the merge of hat and stick into the directions.
    void finishPoll(RInputSnapshot& snapshot);
    void resetState();

    bool m_initialized = false;

private:
    void updateRepeats();
    // Advances the ring past its oldest snapshot, copied out when into is
    // given.
    bool takeOldest(RInputSnapshot* into);

    SnapshotCallback m_pollCallback = nullptr;
    bool m_randomInputEnabled = false;
    SnapshotCallback m_randomInputCallback = nullptr;
    uint32_t m_pressed = 0;
    uint32_t m_released = 0;
    uint32_t m_repeat = 0;
    uint32_t m_fastRepeat = 0;
    uint32_t m_countIncrease = 0;
    uint32_t m_countDecrease = 0;
    std::array<int32_t, kRepeatEntries> m_repeatCounter{};
    std::array<int32_t, kRepeatEntries> m_fastRepeatCounter{};
    std::array<int32_t, kRepeatEntries> m_fastRepeatCount{};
    int32_t m_repeatDelay = 30;
    int32_t m_repeatInterval = 6;
    RInputSnapshot m_current;

    RCriticalSection m_ringLock;
    std::counting_semaphore<kRingSize> m_ringSlots{kRingSize};
    int32_t m_readIndex = 0;
    int32_t m_writeIndex = 0;
    int32_t m_count = 0;
    std::array<RInputSnapshot, kRingSize> m_ring{};

    bool m_stickNotDpad = false;
};
