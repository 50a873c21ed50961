#include "platform/arcade/ArcadePyne.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/arcade/ArcadeCallLog.h"
#include "platform/arcade/ArcadeControlState.h"
#include "platform/arcade/ArcadeLibrary.h"

namespace qx::arcadelib {

namespace {

// Logs the call, then asks the reader under the control's lock.
template <typename Ask>
auto askReader(const char* name, Ask&& ask)
{
    calllog::record(name);
    std::lock_guard guard(controlLock());
    return ask(controlState().reader);
}

}

bool Pyne_isDBAlive()
{
    calllog::record("Pyne_isDBAlive");
    const bool configuredHost = !config().gameServerHost.empty();
    std::lock_guard guard(controlLock());
    const ControlState& s = controlState();
    const bool hasHost = s.serverHost ? !s.serverHost->empty() : configuredHost;
    return s.databaseAlive.value_or(hasHost);
}

bool Pyne_start()
{
    return askReader("Pyne_start", [](ArcadeCardReader& r) { return r.start(); });
}

bool Pyne_isBusy()
{
    return askReader("Pyne_isBusy", [](ArcadeCardReader& r) { return r.isBusy(); });
}

bool Pyne_hasConfirm()
{
    return askReader("Pyne_hasConfirm", [](ArcadeCardReader& r) { return r.hasConfirm(); });
}

int32_t Pyne_getConfirm()
{
    return askReader("Pyne_getConfirm", [](ArcadeCardReader& r) { return r.confirmKind(); });
}

bool Pyne_acceptConfirm()
{
    return askReader("Pyne_acceptConfirm", [](ArcadeCardReader& r) { return r.acceptConfirm(); });
}

bool Pyne_isMobile()
{
    return askReader("Pyne_isMobile", [](ArcadeCardReader& r) { return r.result() && r.result()->mobile; });
}

bool Pyne_getAccessCode(PyneAccessCode& record)
{
    record = PyneAccessCode{};
    return askReader("Pyne_getAccessCode", [&](ArcadeCardReader& r) {
        const ArcadeCard* card = r.result();
        if (!card)
            return false;
        const size_t units = std::min(card->accessCode.size(), ArcadeCardReader::kAccessCodeUnits);
        std::copy_n(card->accessCode.begin(), units, record.code);
        return true;
    });
}

bool Pyne_getPyneId(int32_t& id)
{
    return askReader("Pyne_getPyneId", [&](ArcadeCardReader& r) {
        if (!r.result())
            return false;
        id = r.result()->pyneId;
        return true;
    });
}

bool Pyne_hasError()
{
    return askReader("Pyne_hasError", [](ArcadeCardReader& r) { return r.hasError(); });
}

int32_t Pyne_getErrorCategory()
{
    return askReader("Pyne_getErrorCategory", [](ArcadeCardReader& r) { return r.errorCategory(); });
}

bool Pyne_isReaderDetected()
{
    return askReader("Pyne_isReaderDetected", [](ArcadeCardReader& r) { return r.isDetected(); });
}

void Pyne_setLedSuccess()
{
    calllog::record("Pyne_setLedSuccess");
}

void Pyne_setLedError()
{
    calllog::record("Pyne_setLedError");
}

bool Pyne_cancel()
{
    return askReader("Pyne_cancel", [](ArcadeCardReader& r) { return r.cancel(); });
}

void Pyne_sendLog(int32_t cardId, int32_t kind, int32_t flag)
{
    calllog::record("Pyne_sendLog", {std::to_string(cardId), std::to_string(kind), std::to_string(flag)});
}

}
