#include "platform/arcade/ArcadePyne.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/arcade/ArcadeCallLog.h"
#include "platform/arcade/ArcadeControlState.h"
#include "platform/arcade/ArcadeLibrary.h"

namespace qx::arcadelib {

namespace {

ArcadeCardReader& reader()
{
    return controlState().reader;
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
    calllog::record("Pyne_start");
    std::lock_guard guard(controlLock());
    return reader().start();
}

bool Pyne_isBusy()
{
    calllog::record("Pyne_isBusy");
    std::lock_guard guard(controlLock());
    return reader().isBusy();
}

bool Pyne_hasConfirm()
{
    calllog::record("Pyne_hasConfirm");
    std::lock_guard guard(controlLock());
    return reader().hasConfirm();
}

int32_t Pyne_getConfirm()
{
    calllog::record("Pyne_getConfirm");
    std::lock_guard guard(controlLock());
    return reader().confirmKind();
}

bool Pyne_acceptConfirm()
{
    calllog::record("Pyne_acceptConfirm");
    std::lock_guard guard(controlLock());
    return reader().acceptConfirm();
}

bool Pyne_isMobile()
{
    calllog::record("Pyne_isMobile");
    std::lock_guard guard(controlLock());
    const ArcadeCard* card = reader().result();
    return card && card->mobile;
}

bool Pyne_getAccessCode(PyneAccessCode& record)
{
    calllog::record("Pyne_getAccessCode");
    record = PyneAccessCode{};
    std::lock_guard guard(controlLock());
    const ArcadeCard* card = reader().result();
    if (!card)
        return false;
    const size_t units = std::min(card->accessCode.size(), ArcadeCardReader::kAccessCodeUnits);
    std::copy_n(card->accessCode.begin(), units, record.code);
    return true;
}

bool Pyne_getPyneId(int32_t& id)
{
    calllog::record("Pyne_getPyneId");
    std::lock_guard guard(controlLock());
    const ArcadeCard* card = reader().result();
    if (!card)
        return false;
    id = card->pyneId;
    return true;
}

bool Pyne_hasError()
{
    calllog::record("Pyne_hasError");
    std::lock_guard guard(controlLock());
    return reader().hasError();
}

int32_t Pyne_getErrorCategory()
{
    calllog::record("Pyne_getErrorCategory");
    std::lock_guard guard(controlLock());
    return reader().errorCategory();
}

bool Pyne_isReaderDetected()
{
    calllog::record("Pyne_isReaderDetected");
    std::lock_guard guard(controlLock());
    return reader().isDetected();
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
    calllog::record("Pyne_cancel");
    std::lock_guard guard(controlLock());
    return reader().cancel();
}

void Pyne_sendLog(int32_t cardId, int32_t kind, int32_t flag)
{
    calllog::record("Pyne_sendLog", {std::to_string(cardId), std::to_string(kind), std::to_string(flag)});
}

}
