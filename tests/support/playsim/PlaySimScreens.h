/*
 * Hands out fake screens and gathers what happens to them in one ordered log. The factory calls
 * and the script call append to it, and the opened sub-modes append their closing lines to the
 * same vector, so a test sees the true sequence.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/play/TovPlayScreens.h"
#include "layout/LSubMode.h"

namespace qx::test {

// The play mode's screens as a recording fake: each opened sub-mode is
// logged by name and closes itself after `closeAfter` updates; event
// scripts are accepted as `scriptExists` says.
class PlaySimScreens final : public TovPlayScreens {
public:
    class SubMode final : public LSubMode {
    public:
        SubMode(std::vector<std::string>& log, std::string name, int32_t closeAfter)
            : m_log(log), m_name(std::move(name)), m_left(closeAfter)
        {
        }
        int32_t update() override
        {
            // The count drops before it is tested: with 3 the calls return 0, 0, 1, and with 1 or
            // less the first call closes. An exit request closes at once.
            if (exitRequested || --m_left <= 0) {
                m_log.push_back("close " + m_name);
                return 1;
            }
            return 0;
        }

    private:
        // Refers to the owner's log, so the PlaySimScreens object must outlive its sub-modes.
        std::vector<std::string>& m_log;
        std::string m_name;
        int32_t m_left;
    };

    LSubMode* makeRestartCamp() override { return open("restart_camp"); }
    LSubMode* makePauseTop() override { return open("pause_top"); }
    LSubMode* makeTatEvent() override { return open("tat_event"); }
    bool setEventScript(const std::u16string& path, int32_t kind) override
    {
        log.push_back("script " + std::string(path.begin(), path.end()) + " " + std::to_string(kind));
        return scriptExists;
    }

    std::vector<std::string> log;
    int32_t closeAfter = 1;
    bool scriptExists = true;

private:
    LSubMode* open(const std::string& name)
    {
        log.push_back("open " + name);
        // Reads closeAfter at this moment; changing it later affects only sub-modes opened
        // afterwards. No pointer to the new object is kept here.
        return new SubMode(log, name, closeAfter);
    }
};

}
