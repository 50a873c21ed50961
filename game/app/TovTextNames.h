#pragma once

#include <cstdint>
#include <string>

// The UI texts of the play tables' rows: item, library enemy and quest names
// and descriptions, by the row's id. A row outside its table, or one without
// data, shows the text table's no-definition marker, as any gap does.
namespace TovTextNames {

std::u16string getItemName(int32_t item);
std::u16string getItemDesc(int32_t item);
std::u16string getEnemyName(int32_t row);
std::u16string getQuestName(int32_t row);
std::u16string getQuestDesc(int32_t row);

}
