#include "engine/core/RRandomUtil.h"

#include "engine/core/RRandomXor32.h"

#include <atomic>
#include <limits>
#include <utility>

namespace {
constinit RRandomXor32 g_builtIn;
std::atomic<RRandom32*> g_global{nullptr};
}

namespace RRandomUtil {

RRandom32& global() {
    RRandom32* published = g_global.load(std::memory_order_acquire);
    return published != nullptr ? *published : g_builtIn;
}

RRandom32& builtIn() { return g_builtIn; }

void setGlobal(RRandom32* generator) { g_global.store(generator, std::memory_order_release); }

int32_t range(int32_t a, int32_t b) {
    if (a > b)
        std::swap(a, b);
    RRandom32& generator = global();
    if (a == std::numeric_limits<int32_t>::min() && b == std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(generator.next());
    const float f = generator.nextFloat();
    const float n = static_cast<float>(static_cast<int64_t>(b) - a) + 1.0f;
    const float offset = f * n;
    return static_cast<int32_t>(a + static_cast<int64_t>(offset));
}

}
