#pragma once

#include <cstdint>
#include <string_view>

// The words that scene, model and animation documents use for blend modes,
// node kinds and time modes. Each look-up is exact and case-sensitive.
namespace RNodeUtil {

// A time-mode name outside the table.
constexpr int32_t kTimeModeUnknown = 9;

// 0..31; 0 ("NONE") for any other name.
int32_t blendModeFromName(std::u16string_view name);
// 1..8 (RNodeKind); 0 for any other name.
int32_t nodeKindFromName(std::u16string_view name);
// 0..7; kTimeModeUnknown for any other name.
int32_t timeModeFromName(std::u16string_view name);

}
