#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The arcade platform as the main routine sees it: made before the heaps,
// initialised (false ends the program), handed the cabinet-input mapping for
// its daemon manager and finalised first in the teardown. This base is the
// platform of a machine without a cabinet: it initialises, has neither a
// daemon nor a card manager, and finalises. The arcade platform library
// installs a maker for its own manager.
class GamePlatformManager {
public:
    // Nine cabinet switches (byte i is 1 while switch i + 6 is on) ORed into
    // an input mask; answers the mask.
    using CabinetInputCallback = uint32_t* (*)(uint32_t* mask, const uint8_t* switches);
    using Maker = std::unique_ptr<GamePlatformManager> (*)();

    // Publishes the manager.
    GamePlatformManager();
    virtual ~GamePlatformManager();
    GamePlatformManager(const GamePlatformManager&) = delete;
    GamePlatformManager& operator=(const GamePlatformManager&) = delete;

    virtual bool initialize() { return true; }
    virtual bool finalize() { return true; }
    // The platform's work of each fixed step, first in the game's update.
    virtual void update() {}
    // Stores the mapping in the daemon manager's input-callback field; false,
    // and nothing stored, when there is no daemon manager.
    virtual bool setCabinetInputCallback(CabinetInputCallback) { return false; }
    // The seconds left to the shop's closing time; false when none is set,
    // as on a machine without a cabinet.
    virtual bool timeToClosingTime(int32_t& /*seconds*/) const { return false; }
    // The notice line that announces the closing time.
    virtual std::u16string closingTimeText() const { return {}; }

    // The living manager, or null.
    static GamePlatformManager* instance();
    // What make() builds from now on; null restores this base.
    static void setMaker(Maker maker);
    static std::unique_ptr<GamePlatformManager> make();
};
