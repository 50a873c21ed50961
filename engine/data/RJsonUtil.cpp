/*
 * Turns a loaded block into a value by trying the binary reader before the text parser, and reads
 * integers out of values more strictly than their own conversions do.
 */
#include "engine/data/RJsonUtil.h"

#include "engine/core/RStringUtil.h"
#include "engine/data/RJsonParser.h"
#include "engine/data/RRson.h"

RJsonValue RJsonUtil::parse(const rs_ptr<RMemBlock>& block, std::u16string* error)
{
    RJsonValue value = RRson::parseDocument(block);
    if (value)
        return value;
    return RJsonParser::parseMemBlock(block, RTextEncoding::DETECT, error);
}

bool RJsonUtil::readInt(const RJsonValue& value, int32_t& out)
{
    if (value.type() == RJsonValue::Int) {
        out = value.toInt();
        return true;
    }
    // A Real is refused even when whole: 3.0 returns false here, though toInt would give 3.
    if (value.type() != RJsonValue::String)
        return false;
    const std::u16string_view text = value.stringView();
    const RStringUtil::NumberResult number = RStringUtil::parseNumber(text.data(), text.size());
    if (!number.isInteger && !number.isReal)
        return false;
    out = number.intValue;
    return true;
}
