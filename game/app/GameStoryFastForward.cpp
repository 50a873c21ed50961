/*
 * Holds one process-wide flag in an atomic, so threads can share it without a lock.
 */
#include "game/app/GameStoryFastForward.h"

#include <atomic>

namespace {

std::atomic<bool> s_active{false};

}

bool GameStoryFastForward::isActive()
{
    return s_active.load();
}

void GameStoryFastForward::setActive(bool active)
{
    s_active.store(active);
}
