/*
 * Maps API indexes to URL paths. apiPath() uses the enumerator's value as the position in
 * kApiPaths, so both lists must keep the same order: UserHeartbeat is 2 and gives
 * "/api/user/heartbeat".
 */
#pragma once

#include <array>
#include <cstddef>

namespace zn::tarvo {

// The server's API, by index; the client uses 0, 1, 2, 3 and 8.
enum class ApiPath : size_t {
    UserLoad = 0,
    UserSave = 1,
    UserHeartbeat = 2,
    RankingList = 3,
    RankingArchive = 4,
    RankingAggregate = 5,
    DataLoad = 6,
    DataSave = 7,
    ServerAlive = 8,
    LogUpload = 9,
    CodeConvert = 10,
    CodeCreate = 11,
};

// With fewer than 12 strings this would still compile, leaving null pointers at the end.
inline constexpr std::array<const char*, 12> kApiPaths = {
    "/api/user/load",       "/api/user/save",        "/api/user/heartbeat", "/api/ranking/list",
    "/api/ranking/archive", "/api/ranking/aggregate", "/api/data/load",      "/api/data/save",
    "/api/server/alive",    "/api/log/upload",        "/api/code/convert",   "/api/code/create",
};

inline const char* apiPath(ApiPath path) { return kApiPaths[static_cast<size_t>(path)]; }

}
