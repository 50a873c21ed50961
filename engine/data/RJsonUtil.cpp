#include "engine/data/RJsonUtil.h"

#include "engine/data/RJsonParser.h"
#include "engine/data/RRson.h"

RJsonValue RJsonUtil::parse(const rs_ptr<RMemBlock>& block, std::u16string* error)
{
    RJsonValue value = RRson::parseDocument(block);
    if (value)
        return value;
    return RJsonParser::parseMemBlock(block, RTextEncoding::DETECT, error);
}
