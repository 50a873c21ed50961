#pragma once
#include <cstdint>
#include <string>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

// The one way from a loaded block to a JSON value.
class RJsonUtil {
public:
    // Binary rson first; a block that is no binary document is read as rson
    // text with the encoding taken from its byte-order mark. A syntax error
    // gives Null and, when error is given, its line-numbered text.
    static RJsonValue parse(const rs_ptr<RMemBlock>& block, std::u16string* error = nullptr);
    // An integer, or a text that starts with a number (its value truncated
    // toward zero), into out; anything else is no number and leaves out.
    static bool readInt(const RJsonValue& value, int32_t& out);
};
