#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

// Every call of the library's operations, as "name(arg, arg)", for tests
// that check what the game asked of the cabinet. Only the latest calls are
// kept, so a game that runs for hours does not grow it without end.
namespace qx::arcadelib::calllog {

inline constexpr size_t kKeptCalls = 4096;

void record(const char* name, std::initializer_list<std::string> arguments = {});
std::vector<std::string> entries();
void clear();

}
