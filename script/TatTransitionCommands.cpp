#include "script/TatTransitionCommands.h"

#include "game/app/GameApp.h"
#include "script/TatCommandArgs.h"
#include "script/TatTransitionCaptureEffectFunc.h"
#include "script/TatVM.h"

namespace {

// The script goes on just after the transition's last frame.
constexpr int32_t kWaitMarginMs = 4;

}

int32_t tattransition::update(TatVM& vm)
{
    if (GameApp* app = GameApp::instance())
        app->capture().endCapture(-1);
    const int32_t kind = TatTransitionCaptureEffectFunc::findKind(tatargs::text(vm, 1));
    if (kind <= 0)
        return 0;
    const int32_t duration = tatargs::getIntArg(vm, 2);
    TatTransitionCaptureEffectFunc::start(kind, duration);
    // A negative time would become an endless unsigned wait.
    if (duration > 0)
        vm.startWait(uint64_t(duration + kWaitMarginMs), false);
    return 0;
}
