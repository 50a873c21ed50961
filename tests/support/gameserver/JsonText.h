#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace qx::test::gameserver {

// JSON text in and out of RapidJSON documents. Parsing is iterative, so a
// deep text cannot exhaust the stack, and refuses nesting past kMaxDepth.
class JsonText {
public:
    static constexpr uint32_t kMaxDepth = 64;

    // False, with a reason in error, for invalid UTF-8 or JSON, trailing
    // bytes or nesting past kMaxDepth.
    static bool parse(std::string_view text, rapidjson::Document& document, std::string& error);
    static std::string write(const rapidjson::Value& value);
};

}
