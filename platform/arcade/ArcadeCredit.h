#pragma once

#include <chrono>
#include <cstdint>

// The cabinet's coin slot, behind the credit operations of ArcadeLibrary.h.
namespace qx::arcadelib {

inline constexpr int32_t kCoinKindCoin = 1;
inline constexpr int32_t kCoinKindService = 2;

// A coin of `kind` into the cabinet, delivered on the simulator's thread:
// counted, then handed to the coin-in hook. True once delivered, false when
// that takes longer than `timeout`.
bool insertCoin(int32_t kind, std::chrono::milliseconds timeout);

}
