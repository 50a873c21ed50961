/*
 * Keeps the living platform manager and the maker for new ones in two atomics, so that make() can
 * build a replacement for the base class.
 */
#include "game/app/GamePlatformManager.h"

#include <atomic>

namespace {
std::atomic<GamePlatformManager*> g_platform{nullptr};
std::atomic<GamePlatformManager::Maker> g_maker{nullptr};
}

GamePlatformManager::GamePlatformManager()
{
    g_platform.store(this);
}

GamePlatformManager::~GamePlatformManager()
{
    // A failed exchange overwrites its first argument, so it gets a copy of `this`; a manager
    // published later stays registered.
    GamePlatformManager* self = this;
    g_platform.compare_exchange_strong(self, nullptr);
}

GamePlatformManager* GamePlatformManager::instance()
{
    return g_platform.load();
}

void GamePlatformManager::setMaker(Maker maker)
{
    g_maker.store(maker);
}

std::unique_ptr<GamePlatformManager> GamePlatformManager::make()
{
    if (Maker maker = g_maker.load())
        return maker();
    return std::make_unique<GamePlatformManager>();
}
