/*
 * Describes the rows of the anime and SS tables and the storage kept for them: weak slots indexed
 * by row share what is loaded, and vectors of strong handles keep preloaded rows alive.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "layout/LAnimeData.h"

struct AnimeDataTableEntry {
    const char16_t* path;
    uint8_t preload;
    // Read only when preload is 0: the raw file is then held, and parsing waits for the first
    // getAnimeData.
    uint8_t keepFile;
};

struct SsDataTableEntry {
    const char16_t* path;
    uint32_t preload;
};

// Sizes both the table and its weak slots, so a row that passes the range check fits either.
constexpr int32_t kAnimeDataRows = 48;
constexpr int32_t kSsDataRows = 40;

extern const std::array<AnimeDataTableEntry, kAnimeDataRows> g_animeDataTable;
extern const std::array<SsDataTableEntry, kSsDataRows> g_ssDataTable;

// The application's weak caches of the two tables' rows and the handles it
// holds for the preloaded rows.
struct GameAppCaches {
    std::array<RWeakPtr<LAnimeData>, kAnimeDataRows> animeData;
    std::array<RWeakPtr<RMemBlock>, kAnimeDataRows> animeFiles;
    std::array<RWeakPtr<RMemBlock>, kSsDataRows> ssData;
    std::vector<rs_ptr<LAnimeData>> heldAnimeData;
    std::vector<rs_ptr<RMemBlock>> heldAnimeFiles;
    std::vector<rs_ptr<RMemBlock>> heldSsData;
};
