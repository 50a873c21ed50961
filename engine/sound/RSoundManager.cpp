/*
 * Owns the output device and the channels and services them each frame. Construction only creates
 * the channels; initialize() puts them into the slots and then registers the manager as the
 * application's sound service, through which update() and workerPass() are reached. Walks over the
 * slots run under one lock. Teardown goes in the order service, voices, behaviours, device.
 */
#include "engine/sound/RSoundManager.h"

#include "engine/core/RScopedLock.h"
#include "engine/core/RSystem.h"
#include "engine/sound/RAudioBehavior.h"
#include "engine/sound/RSoundChannel.h"
#include "platform/audio/AudioDevice.h"

RSoundManager* RSoundManager::s_instance = nullptr;

RSoundManager::RSoundManager()
{
    s_instance = this;
    for (auto& channel : m_channels)
        channel = std::make_unique<RSoundChannel>();
}

RSoundManager::~RSoundManager()
{
    // Unregistered first, so that the service no longer leads to a manager being torn down; a
    // different service installed since then stays.
    if (RAppSoundService::get() == this)
        RAppSoundService::install(nullptr);
    releaseVoices();
    shutdown();
    s_instance = nullptr;
}

void RSoundManager::initialize() { initialize(qx::audio::AudioDevice::openDefault()); }

void RSoundManager::initialize(std::unique_ptr<qx::audio::AudioDevice> device)
{
    {
        RScopedLock guard(m_lock);
        m_device = std::move(device);
        m_initialized = true;
    }
    // Runs after the block above has released the lock; the service is registered last, once
    // device and slots are in place.
    installChannels();
    RAppSoundService::install(this);
}

void RSoundManager::installChannels()
{
    for (int i = 0; i < kChannelCount; ++i) {
        RSoundChannel* channel = m_channels[i].get();
        if (channel->exists())
            channel->releaseVoice();
        RScopedLock guard(m_lock);
        channel->reset();
        // Clears what an earlier initialisation left in the service slots, so that a channel is
        // serviced once per pass.
        for (RSoundChannel*& slot : m_serviceSlots)
            if (slot == channel)
                slot = nullptr;
        m_slots[i] = channel;
        m_serviceSlots[i] = channel;
    }
}

void RSoundManager::releaseVoices()
{
    RScopedLock guard(m_lock);
    for (RSoundChannel* channel : m_serviceSlots)
        if (channel)
            channel->releaseVoice();
}

void RSoundManager::shutdown()
{
    RScopedLock guard(m_lock);
    if (!m_initialized)
        return;
    // The behaviours go while the device still exists. Clearing the flag afterwards makes later
    // update() and workerPass() calls return at once.
    RAudioBehavior::deleteAll();
    m_device.reset();
    m_initialized = false;
}

RSoundChannel* RSoundManager::channel(int index) const
{
    return index >= 0 && index < kSlotCount ? m_slots[index] : nullptr;
}

int RSoundManager::findFreeChannel(int first, int count)
{
    RScopedLock guard(m_lock);
    // Indices outside the table give null from channel() and are skipped.
    for (int i = first; i < first + count; ++i) {
        RSoundChannel* c = channel(i);
        if (c && !c->isPlaying())
            return i;
    }
    return -1;
}

bool RSoundManager::playOnChannel(int index, const rs_ptr<RSoundData>& sound, bool loop, float volume)
{
    RScopedLock guard(m_lock);
    RSoundChannel* c = channel(index);
    return c && c->play(sound, 0, loop, 1.0f, volume);
}

void RSoundManager::stopChannel(int index, uint32_t fadeMs)
{
    RScopedLock guard(m_lock);
    if (RSoundChannel* c = channel(index))
        c->fadeOutAndStop(fadeMs);
}

int RSoundManager::findStealCandidate(const RSoundData* sound)
{
    RScopedLock guard(m_lock);
    int candidate = -1;
    for (int i = 0; i < kSlotCount; ++i) {
        RSoundChannel* c = m_slots[i];
        // Truncation makes the first frame count as 0: 0.01 s gives 0.6 and so 0, while 0.02 s
        // gives 1.2 and so 1. A later match overwrites an earlier one, which leaves the highest
        // slot.
        if (c && c->sound().get() == sound && static_cast<uint32_t>(c->getPlayedSeconds() * 60.0f) != 0)
            candidate = i;
    }
    return candidate;
}

void RSoundManager::update()
{
    RScopedLock guard(m_lock);
    if (!m_initialized)
        return;
    // Behaviours step first, so the channels are serviced with the state the fades left in this
    // frame.
    RAudioBehavior::stepAll(RSystem::getMilliseconds());
    for (RSoundChannel* channel : m_serviceSlots)
        if (channel)
            channel->update();
}

void RSoundManager::workerPass()
{
    RScopedLock guard(m_lock);
    if (!m_initialized)
        return;
    for (RSoundChannel* channel : m_serviceSlots)
        if (channel && RSystem::isMainThread())
            channel->update();
}
