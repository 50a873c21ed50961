/*
 * Runs the input side of a fixed step: it polls the devices, has the player inputs build and queue
 * snapshots, then lets them sample. m_players answers lookups by index, while m_pollInputs decides
 * what is polled and sampled. Both hold plain pointers that the manager does not delete; an
 * input's destructor takes it out through removeInput(). m_lock is held while polling, sampling
 * and changing the slots.
 */
#include "engine/input/RInputManager.h"

#include "engine/core/RScopedLock.h"
#include "engine/input/DirectKeyboard.h"
#include "engine/input/JoystickTable.h"
#include "engine/input/KeyTable.h"
#include "engine/input/RInput.h"

#include <atomic>

using qx::input::PhysicalDevice;

namespace {
std::atomic<RInputManager*> g_manager{nullptr};
}

RInputManager::RInputManager()
{
    g_manager.store(this);
    RAppInputService::install(this);
}

RInputManager::~RInputManager()
{
    // Another service may have been installed since, so only the own entry is withdrawn.
    if (RAppInputService::get() == this)
        RAppInputService::install(nullptr);
    g_manager.store(nullptr);
    RScopedLock guard(m_lock);
    for (auto& list : m_devices)
        list.clear();
}

RInputManager* RInputManager::instance()
{
    return g_manager.load();
}

void RInputManager::detectFirstDevice()
{
    if (rs_ptr<PhysicalDevice> mouse = getFirstMouse())
        mouse->impl()->detect();
}

void RInputManager::sampleStep(bool lastStep)
{
    // Polling comes first so that sample() finds a snapshot of this step in the ring.
    pollListeners();
    {
        RScopedLock guard(m_lock);
        for (RInput* input : m_pollInputs) {
            if (input)
                input->sample();
        }
    }
    // Drops what is still queued, so the next step does not sample stale input.
    if (lastStep)
        popSnapshots();
}

void RInputManager::reset()
{
    RScopedLock guard(m_lock);
    m_players.fill(nullptr);
    m_pollInputs.fill(nullptr);
    for (auto& list : m_devices)
        list.clear();
    m_nextJoystick = 0;
}

void RInputManager::addDevice(rs_ptr<PhysicalDevice> device)
{
    if (!device || !device->impl())
        return;
    // The type is the index into m_devices, hence the range test. A device added twice is listed,
    // and polled, twice.
    const int32_t type = device->impl()->type;
    if (type < 0 || type >= qx::input::kDeviceTypes)
        return;
    RScopedLock guard(m_lock);
    m_devices[type].push_back(std::move(device));
}

rs_ptr<PhysicalDevice> RInputManager::getFirstMouse() const
{
    RScopedLock guard(m_lock);
    const auto& mice = m_devices[qx::input::kDeviceMouse];
    return mice.empty() ? rs_ptr<PhysicalDevice>() : mice.front();
}

std::vector<rs_ptr<PhysicalDevice>> RInputManager::devices(int32_t type) const
{
    if (type < 0 || type >= qx::input::kDeviceTypes)
        return {};
    RScopedLock guard(m_lock);
    return m_devices[type];
}

void RInputManager::registerPlayer(int32_t index, RInput* input)
{
    if (index < 0 || index >= kPlayers)
        return;
    RScopedLock guard(m_lock);
    // Without this, an input moved from slot 2 to slot 0 would be polled and sampled twice a step.
    // m_players[2] goes on pointing to it until that slot is registered anew, reset() runs or the
    // input is removed.
    for (RInput*& slot : m_pollInputs) {
        if (slot == input)
            slot = nullptr;
    }
    m_players[index] = input;
    m_pollInputs[index] = input;
}

void RInputManager::removeInput(const RInput* input)
{
    RScopedLock guard(m_lock);
    for (auto* slots : {&m_players, &m_pollInputs}) {
        for (RInput*& slot : *slots) {
            if (slot == input)
                slot = nullptr;
        }
    }
}

RInput* RInputManager::player(int32_t index) const
{
    if (index < 0 || index >= kPlayers)
        return nullptr;
    return m_players[index];
}

void RInputManager::pollListeners()
{
    RScopedLock guard(m_lock);
    if (m_directMode)
        qx::input::clearDirectKeyboardStep();
    qx::input::lockedJoystickRefresh();
    for (const auto& list : m_devices) {
        for (const rs_ptr<PhysicalDevice>& device : list) {
            // The extra reference keeps the device alive until its poll returns.
            const rs_ptr<PhysicalDevice> hold = device;
            hold->impl()->poll();
        }
    }
    m_altEnterPressed = false;
    // Only the first keyboard is asked; with none listed the flag stays false.
    const auto& keyboards = m_devices[qx::input::kDeviceKeyboard];
    if (!keyboards.empty())
        m_altEnterPressed = keyboards.front()->impl()->buttonPressed[qx::input::kKeyAltEnter];
    for (RInput* input : m_pollInputs) {
        if (!input)
            continue;
        const RInputSnapshot previous = input->newestSnapshot();
        RInputSnapshot snapshot;
        input->poll(snapshot, previous);
        // A full ring refuses the snapshot, and the input goes on with the older ones.
        input->pushSnapshot(snapshot);
    }
}

void RInputManager::popSnapshots()
{
    RScopedLock guard(m_lock);
    for (RInput* input : m_pollInputs) {
        // Loops until dropOldest() finds the ring empty; the input's current snapshot is left
        // alone.
        while (input && input->dropOldest()) {
        }
    }
}
