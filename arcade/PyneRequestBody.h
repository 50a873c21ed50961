#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/data/RJsonValue.h"

// The JSON bodies of the card manager's requests, in the member order the
// server reads; every text from the server or the save data arrives
// escaped. Empty when a value cannot be written.
namespace arcade::pynebody {

// {"user":{"user_id":id,"savedata":{"keys":[...]}}}; keys is an array of texts.
std::string userLoad(int32_t userId, const RJsonValue& keys);
// {"user":{"user_id":id,"name":name,"savedata":...}} and, when rankings
// holds a record, a root "rankings". A save-data table with a "savedata"
// member sends that member.
std::string userSave(int32_t userId, const std::u16string& name, const RJsonValue& saveData,
                     const RJsonValue& rankings);
// {"user":{"user_id":id}}
std::string userOnly(int32_t userId);
// {"rankings":[{"ranking_id":id,"type":0,"count":10},...]}
std::string rankingList(std::span<const int32_t> rankingIds);

} // namespace arcade::pynebody
