#pragma once

#include "engine/app/RAppSoundService.h"
#include "engine/core/RCriticalSection.h"
#include "engine/core/rs_ptr.h"

#include <cstdint>
#include <memory>

class RSoundChannel;
class RSoundData;

namespace qx::audio {
class AudioDevice;
}

// The one sound system: the output device (the mastering voice) and the
// channels in their slots. Sixteen channels sit in slots 0 to 15 of both
// tables; every walk skips the empty slots. Without a device every play
// fails and nothing else changes. It is the frame driver's and the worker
// thread's sound service while it exists.
class RSoundManager : public RAppSoundService {
public:
    static constexpr int kSlotCount = 32;
    static constexpr int kChannelCount = 16;

    static RSoundManager* s_instance;

    // Publishes the manager and constructs the channels.
    RSoundManager();
    ~RSoundManager() override;
    RSoundManager(const RSoundManager&) = delete;
    RSoundManager& operator=(const RSoundManager&) = delete;

    // Opens the system's output device and installs the channels. Without a
    // device the game runs silent; the manager is initialised either way.
    void initialize();
    // The same on a device the caller opened (a loopback device in tests);
    // null runs silent.
    void initialize(std::unique_ptr<qx::audio::AudioDevice> device);
    // Releases every channel's voice: the first step of the teardown.
    void releaseVoices();
    // Drops the behaviours and closes the device; repeated calls do nothing.
    void shutdown();

    bool isInitialized() const { return m_initialized; }
    bool isEngineOn() const { return m_device != nullptr; }
    qx::audio::AudioDevice* device() const { return m_device.get(); }
    RCriticalSection& lock() { return m_lock; }
    // The channel in a slot, or null; callers hold the lock around the read
    // and its use.
    RSoundChannel* channel(int index) const;

    // The first index in [first, first + count) whose channel is free; -1.
    int findFreeChannel(int first, int count);
    bool playOnChannel(int index, const rs_ptr<RSoundData>& sound, bool loop, float volume);
    void stopChannel(int index, uint32_t fadeMs);
    // The highest slot whose channel plays the sound and has played for at
    // least one 60-Hz frame; -1.
    int findStealCandidate(const RSoundData* sound);

    // The frame's service: behaviours, then every channel of the service slots.
    void update();
    // The worker thread's pass: it services channels only on the main thread.
    void workerPass();

    void serviceFrame() override { update(); }
    void serviceWorkerPass() override { workerPass(); }

private:
    void installChannels();

    bool m_initialized = false;
    RSoundChannel* m_slots[kSlotCount] = {};
    RSoundChannel* m_serviceSlots[kSlotCount] = {};
    std::unique_ptr<RSoundChannel> m_channels[kChannelCount];
    std::unique_ptr<qx::audio::AudioDevice> m_device;
    RCriticalSection m_lock;
};
