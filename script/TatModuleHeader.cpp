/*
 * Fills the header from consecutive words and the name, stopping quietly at the first field that
 * the reader cannot cover.
 */
#include "script/TatModuleHeader.h"

#include "engine/core/RByteReader.h"

void TatModuleHeader::read(RByteReader& reader)
{
    // The order of this list is the byte layout: code, the nineteenth word, comes from bytes 72 to
    // 75.
    uint32_t* const words[] = {&magic, &compilerTag, &version, &headerSize, &stringCount, &arrayCount,
                               &functionCount, &globalCount, &labelCount, &includeCount, &stringTable,
                               &arrayTable, &functionTable, &globalTable, &labelTable, &includeTable,
                               &stringData, &arrayData, &code, &codeSize};
    for (uint32_t* word : words) {
        if (!reader.u32(*word))
            return;
    }
    // The 20 words end at byte 80, so the 16 bytes before the name are passed over.
    if (!reader.seek(kNameOffset))
        return;
    for (char16_t& unit : sourceName) {
        uint16_t u = 0;
        if (!reader.u16(u))
            return;
        unit = static_cast<char16_t>(u);
    }
}

std::u16string TatModuleHeader::name() const
{
    std::u16string text;
    for (const char16_t unit : sourceName) {
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}
