/*
 * Keeps the language number in one atomic, so threads can share it without a lock.
 */
#include "game/app/GameTextLanguage.h"

#include <atomic>

namespace {

std::atomic<int32_t> s_language{4};

}

int32_t GameTextLanguage::get()
{
    return s_language.load();
}

void GameTextLanguage::set(int32_t language)
{
    s_language.store(language);
}
