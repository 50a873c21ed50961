#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/arcade/ArcadeCardReader.h"

// The card reader's operations (the reader itself is ArcadeCardReader);
// its timings advance once each Core_execute.
namespace qx::arcadelib {

// The record Pyne_getAccessCode fills: the code's UTF-16 units from byte
// 10, NUL-terminated.
struct PyneAccessCode {
    uint8_t header[10];
    char16_t code[ArcadeCardReader::kAccessCodeUnits + 1];
};
static_assert(offsetof(PyneAccessCode, code) == 10);

// The card database is reachable: by default when a game-server host is set.
bool Pyne_isDBAlive();
bool Pyne_start();
bool Pyne_isBusy();
bool Pyne_hasConfirm();
// 1 or 2, the kind of the pending confirmation; 0 without one.
int32_t Pyne_getConfirm();
bool Pyne_acceptConfirm();
// Of the card of the last read that ended without an error: false, with
// nothing filled, otherwise.
bool Pyne_isMobile();
bool Pyne_getAccessCode(PyneAccessCode& record);
bool Pyne_getPyneId(int32_t& id);
bool Pyne_hasError();
// 2 or 3; 0 without an error.
int32_t Pyne_getErrorCategory();
bool Pyne_isReaderDetected();
void Pyne_setLedSuccess();
void Pyne_setLedError();
bool Pyne_cancel();
void Pyne_sendLog(int32_t cardId, int32_t kind, int32_t flag);

}
