#pragma once
// Drives the heroine of a PlaySim to catch one creature, closed-loop: she
// turns to face it, casts, holds the line while it flies and is fastened,
// and walks the hooked creature in until she catches it and reels it home.

#include <cstdint>

#include "game/enemy/CTovEnemy.h"
#include "tests/support/playsim/PlaySim.h"

namespace qx::test {

class HookReelBot {
public:
    explicit HookReelBot(PlaySim& sim) : m_sim(sim) {}

    // The pad bits of this step toward catching the target.
    uint32_t bits(const CTovEnemy& target) const
    {
        const CTovPlayer& p = m_sim.mode()->player();
        const bool targetRight = target.position.x >= p.x;
        const uint32_t toward = targetRight ? PlaySim::kPadRight : PlaySim::kPadLeft;
        if (p.state & CTovPlayer::kReeling)
            return 0;
        if (p.line.state == CTovLure::kIdle) {
            // Face it first: a cast goes the way she faces.
            if (bool(p.state & CTovPlayer::kFacingLeft) == targetRight)
                return toward;
            return m_lastCast ? 0 : PlaySim::kPadLure;
        }
        return PlaySim::kPadLure | (p.line.hooked ? toward : 0);
    }

    // Steps until the target is caught and reeled in (true), or limit steps.
    bool catchTarget(const CTovEnemy& target, int32_t limit)
    {
        for (int32_t step = 0; step < limit; ++step) {
            const uint32_t pad = bits(target);
            // A new cast needs the button let go in between.
            m_lastCast = pad == PlaySim::kPadLure;
            m_sim.step(pad);
            if (!target.inUse() && !(m_sim.mode()->player().state & CTovPlayer::kReeling))
                return true;
        }
        return false;
    }

private:
    PlaySim& m_sim;
    bool m_lastCast = false;
};

} // namespace qx::test
