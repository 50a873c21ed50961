#include "platform/arcade/ArcadeCredit.h"

#include <algorithm>
#include <mutex>

#include "platform/arcade/ArcadeCallLog.h"
#include "platform/arcade/ArcadeCoinThread.h"
#include "platform/arcade/ArcadeControlState.h"
#include "platform/arcade/ArcadeLibrary.h"

namespace qx::arcadelib {

namespace {

struct Hook {
    // Held while the hook runs, so that a reset waits for a call under way.
    std::mutex lock;
    CoinInHook hook = nullptr;
};

Hook& hook()
{
    static Hook h;
    return h;
}

void deliverCoin(int32_t kind)
{
    ensureSettingsLoaded();
    {
        std::lock_guard guard(controlLock());
        ControlState& s = controlState();
        if (kind == kCoinKindService) {
            s.credits = std::min(s.credits, INT32_MAX - 1) + 1;
        } else if (kind == kCoinKindCoin && ++s.coins == kCoinsPerCredit) {
            s.coins = 0;
            s.credits = std::min(s.credits, INT32_MAX - 1) + 1;
        }
    }
    Hook& h = hook();
    std::lock_guard guard(h.lock);
    if (h.hook)
        h.hook(kind);
}

std::string text(bool flag)
{
    return flag ? "1" : "0";
}

std::string text(const SequenceRecord& record)
{
    return "{" + text(record.flag) + ", " + std::to_string(record.playCode) + ", " + std::to_string(record.stage) + "}";
}

// Takes the credits of a play unless free play; false when too few.
bool takeCredits(int32_t credits, SequenceResult& result)
{
    ensureSettingsLoaded();
    std::lock_guard guard(controlLock());
    ControlState& s = controlState();
    const int32_t taken = s.freePlay ? 0 : std::max(credits, 0);
    if (s.credits < taken) {
        result.code = 1;
        return false;
    }
    s.credits -= taken;
    s.sequencePlaying = true;
    result.code = 0;
    return true;
}

}

bool insertCoin(int32_t kind, std::chrono::milliseconds timeout)
{
    // Made before the thread, so that at exit they go after it.
    hook();
    controlState();
    static ArcadeCoinThread thread(deliverCoin);
    return thread.insert(kind, timeout);
}

void Credit_setCoinInHook(CoinInHook coinInHook)
{
    calllog::record("Credit_setCoinInHook");
    Hook& h = hook();
    std::lock_guard guard(h.lock);
    h.hook = coinInHook;
}

void Credit_resetCoinInHook()
{
    calllog::record("Credit_resetCoinInHook");
    Hook& h = hook();
    std::lock_guard guard(h.lock);
    h.hook = nullptr;
}

bool Credit_isFreePlay()
{
    calllog::record("Credit_isFreePlay");
    ensureSettingsLoaded();
    std::lock_guard guard(controlLock());
    return controlState().freePlay;
}

int32_t Credit_getCredit()
{
    calllog::record("Credit_getCredit");
    ensureSettingsLoaded();
    std::lock_guard guard(controlLock());
    return controlState().credits;
}

int32_t Credit_getRemain()
{
    calllog::record("Credit_getRemain");
    ensureSettingsLoaded();
    std::lock_guard guard(controlLock());
    return controlState().coins;
}

void Control_addCredit(int32_t count)
{
    ensureSettingsLoaded();
    std::lock_guard guard(controlLock());
    ControlState& s = controlState();
    const int64_t total = static_cast<int64_t>(s.credits) + count;
    s.credits = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

bool Sequence_beginPlay(SequenceRecord record, SequenceResult& result, int32_t credits)
{
    calllog::record("Sequence_beginPlay", {text(record), std::to_string(credits)});
    return takeCredits(credits, result);
}

bool Sequence_continuePlay(SequencePlay play, SequenceRecord record, SequenceResult& result, int32_t credits)
{
    const std::string playText = "{" + text(play.flag) + ", " + std::to_string(play.playCode) + "}";
    calllog::record("Sequence_continuePlay", {playText, text(record), std::to_string(credits)});
    return takeCredits(credits, result);
}

bool Sequence_endPlay(SequenceRecord record, SequenceResult& result)
{
    calllog::record("Sequence_endPlay", {text(record)});
    std::lock_guard guard(controlLock());
    controlState().sequencePlaying = false;
    result.code = 0;
    return true;
}

bool Sequence_isPlaying()
{
    calllog::record("Sequence_isPlaying");
    std::lock_guard guard(controlLock());
    return controlState().sequencePlaying;
}

}
