#pragma once

#include "engine/app/RAppInputService.h"
#include "engine/core/RCriticalSection.h"
#include "engine/core/rs_ptr.h"
#include "engine/input/DeviceImpl.h"

#include <array>
#include <vector>

class RInput;

// Owns the physical device lists and the player slots; polls every device
// and player input once per fixed step. Program start-up builds the one
// manager, which publishes itself and serves the application base.
class RInputManager : public RAppInputService {
public:
    static constexpr int32_t kPlayers = 8;

    RInputManager();
    ~RInputManager() override;
    RInputManager(const RInputManager&) = delete;
    RInputManager& operator=(const RInputManager&) = delete;

    static RInputManager* instance();

    void detectFirstDevice() override;
    void sampleStep(bool lastStep) override;
    void popSnapshots() override;

    void pollListeners();
    // Clears both player arrays and every device list.
    void reset();
    void addDevice(rs_ptr<qx::input::PhysicalDevice> device);
    rs_ptr<qx::input::PhysicalDevice> getFirstMouse() const;
    std::vector<rs_ptr<qx::input::PhysicalDevice>> devices(int32_t type) const;

    // Puts the input in both arrays at that index and takes it out of the
    // other polled slots. An index outside 0 to 7 is ignored.
    void registerPlayer(int32_t index, RInput* input);
    RInput* player(int32_t index) const;
    // Takes the input out of every slot.
    void removeInput(const RInput* input);

    bool directMode() const { return m_directMode; }
    void setDirectMode(bool on) { m_directMode = on; }
    // While on, the game holds the adapter's picture size in full screen
    // and makes it leave full screen once the window is no longer there.
    bool fullScreenSetting() const { return m_fullScreenSetting; }
    void setFullScreenSetting(bool on) { m_fullScreenSetting = on; }
    bool altEnterPressed() const { return m_altEnterPressed; }
    bool randomInputBlocked() const { return m_randomInputBlocked; }
    void setRandomInputBlocked(bool on) { m_randomInputBlocked = on; }
    // Where the default inputs' search for a connected joystick goes on;
    // a reset starts it again.
    int32_t nextJoystick() const { return m_nextJoystick; }
    void setNextJoystick(int32_t index) { m_nextJoystick = index; }

private:
    std::array<RInput*, kPlayers> m_players{};
    std::array<RInput*, kPlayers> m_pollInputs{};
    mutable RCriticalSection m_lock;
    bool m_randomInputBlocked = false;
    bool m_directMode = true;
    bool m_altEnterPressed = false;
    bool m_fullScreenSetting = false;
    int32_t m_nextJoystick = 0;
    std::array<std::vector<rs_ptr<qx::input::PhysicalDevice>>, qx::input::kDeviceTypes> m_devices;
};
