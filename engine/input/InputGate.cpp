/*
 * Decides whether input may be read, from the daemon's platform windows if a daemon exists and
 * otherwise from the adapter's foreground state.
 */
#include "engine/input/InputGate.h"

#include "engine/app/RAppBase.h"
#include "engine/app/RGraphicApiAdapter.h"
#include "engine/input/RInputDaemonService.h"

namespace qx::input {

namespace {

bool platformWindowOpen(RInputDaemonService& daemon)
{
    const bool emoney = daemon.isEmoneyWindowOpen();
    const bool pewview = daemon.isPewviewWindowOpen();
    return emoney || pewview;
}

bool adapterInForeground(const RAppBase& app)
{
    const RGraphicApiAdapter* adapter = app.adapter();
    return adapter && adapter->isForeground();
}

}

bool deviceInputAllowed()
{
    // With a daemon the foreground state is not consulted at all.
    if (RInputDaemonService* daemon = RInputDaemonService::get())
        return !platformWindowOpen(*daemon);
    const RAppBase* app = RAppBase::instance();
    return !app || adapterInForeground(*app);
}

bool directInputAllowed()
{
    const RAppBase* app = RAppBase::instance();
    // Tested before the daemon, unlike in deviceInputAllowed: with no application but a platform
    // window open, this returns true and the other false.
    if (!app)
        return true;
    if (RInputDaemonService* daemon = RInputDaemonService::get())
        return !platformWindowOpen(*daemon);
    return adapterInForeground(*app);
}

} // namespace qx::input
