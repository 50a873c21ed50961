/*
 * Turns the bytes of one script image into a loaded module. loadImage checks the header in steps,
 * then gives the image and the header to a TableReader, which decodes the data block between
 * header and code. The reader checks where each table lies and each name index it meets, and one
 * bad entry fails the whole load. The code buffer is filled last, so a failed load never reaches
 * it, though the header and the tables may have changed by then.
 */
#include "script/TatModule.h"

#include "engine/core/RByteReader.h"
#include "script/TatMessageOutput.h"

namespace {

// Indexes of strings, arrays, functions and labels must fit the 20 bits
// that a value word gives them.
constexpr uint32_t kIndexLimit = 0xFFFFF;

// Reads the tables of the data block [start, end) of an image. Every entry
// is checked against the area it points into.
class TableReader {
public:
    // Keeps references to the image and the header, so both must outlive the reader; loadImage
    // uses it within one expression.
    TableReader(const RByteReader& image, const TatModuleHeader& header)
        : m_image(image), m_header(header), m_start(header.headerSize), m_end(header.code)
    {
    }

    bool read(TatModuleTables& tables)
    {
        const TatModuleHeader& h = m_header;
        if (h.stringCount > kIndexLimit || h.arrayCount > kIndexLimit || h.functionCount > kIndexLimit
            || h.labelCount > kIndexLimit)
            return false;
        // The header gives no size for these two areas, so only their starts are checked here;
        // each string and array is checked when it is read.
        if (!inArea(h.stringData, 0) || !inArea(h.arrayData, 0))
            return false;
        return readStrings(tables) && readArrays(tables) && readFunctions(tables) && readGlobals(tables)
            && readLabels(tables) && readIncludes(tables);
    }

private:
    // True when count bytes from offset stay inside the block. The offset is tested first so that
    // m_end - offset cannot wrap. In a block from 160 to 400, 8 bytes at 392 fit and 9 do not; an
    // empty table may start at 400 itself.
    bool inArea(uint64_t offset, uint64_t count) const
    {
        return offset >= m_start && offset <= m_end && count <= m_end - offset;
    }

    // A reader over a table of count entries of entrySize bytes.
    bool table(uint32_t offset, uint32_t count, uint32_t entrySize, RByteReader& out) const
    {
        // The product is taken in 64 bits, since a large count times the entry size could wrap in
        // 32 and pass as small. Callers resize and read without further tests because this has
        // passed.
        if (!inArea(offset, uint64_t(count) * entrySize))
            return false;
        out = m_image.sub(offset, size_t(count) * entrySize);
        return true;
    }

    bool stringIndex(uint32_t index) const { return index < m_header.stringCount; }

    bool readStrings(TatModuleTables& tables)
    {
        RByteReader entries;
        if (!table(m_header.stringTable, m_header.stringCount, 8, entries))
            return false;
        tables.strings.resize(m_header.stringCount);
        for (std::u16string& text : tables.strings) {
            uint32_t offset = 0, length = 0;
            entries.u32(offset);
            entries.u32(length);
            // The text and its 0 unit.
            const uint64_t at = uint64_t(m_header.stringData) + offset;
            // The length is in bytes, so it has to be even: 6 means three units, and 8 bytes with
            // the closing 0.
            if (length % 2 || !inArea(at, uint64_t(length) + 2))
                return false;
            RByteReader units = m_image.sub(at, length + 2);
            text.resize(length / 2);
            for (char16_t& unit : text) {
                uint16_t u = 0;
                units.u16(u);
                unit = static_cast<char16_t>(u);
            }
            uint16_t terminator = 1;
            if (!units.u16(terminator) || terminator != 0)
                return false;
        }
        return true;
    }

    // Flattens the arrays into one list. Arrays of 3 and 2 elements get first 0 and 3, and an
    // empty array gets the position where the next one starts.
    bool readArrays(TatModuleTables& tables)
    {
        RByteReader entries;
        if (!table(m_header.arrayTable, m_header.arrayCount, 8, entries))
            return false;
        tables.arrays.resize(m_header.arrayCount);
        for (TatModuleTables::ArrayEntry& array : tables.arrays) {
            uint32_t offset = 0, count = 0;
            entries.u32(offset);
            entries.u32(count);
            const uint64_t at = uint64_t(m_header.arrayData) + offset;
            if (!inArea(at, uint64_t(count) * 4))
                return false;
            array.first = static_cast<uint32_t>(tables.elements.size());
            array.count = count;
            RByteReader words = m_image.sub(at, size_t(count) * 4);
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t word = 0;
                words.u32(word);
                tables.elements.push_back(word);
            }
        }
        return true;
    }

    bool readFunctions(TatModuleTables& tables)
    {
        RByteReader entries;
        if (!table(m_header.functionTable, m_header.functionCount, 12, entries))
            return false;
        tables.functions.resize(m_header.functionCount);
        for (TatModuleTables::FunctionEntry& function : tables.functions) {
            entries.u32(function.name);
            entries.u32(function.codeOffset);
            entries.u32(function.length);
            // An offset equal to the code size passes, so an entry may point just past the last
            // byte.
            if (!stringIndex(function.name) || function.codeOffset > m_header.codeSize)
                return false;
        }
        return true;
    }

    bool readGlobals(TatModuleTables& tables)
    {
        return readNames(m_header.globalTable, m_header.globalCount, tables.globals);
    }
    bool readIncludes(TatModuleTables& tables)
    {
        return readNames(m_header.includeTable, m_header.includeCount, tables.includes);
    }

    bool readNames(uint32_t offset, uint32_t count, std::vector<uint32_t>& names)
    {
        RByteReader entries;
        if (!table(offset, count, 4, entries))
            return false;
        names.resize(count);
        for (uint32_t& name : names) {
            entries.u32(name);
            if (!stringIndex(name))
                return false;
        }
        return true;
    }

    bool readLabels(TatModuleTables& tables)
    {
        RByteReader entries;
        if (!table(m_header.labelTable, m_header.labelCount, 8, entries))
            return false;
        tables.labels.resize(m_header.labelCount);
        for (TatModuleTables::LabelEntry& label : tables.labels) {
            entries.u32(label.name);
            entries.u32(label.codeOffset);
            if (!stringIndex(label.name) || label.codeOffset > m_header.codeSize)
                return false;
        }
        return true;
    }

    const RByteReader& m_image;
    const TatModuleHeader& m_header;
    const uint64_t m_start;
    const uint64_t m_end;
};

} // namespace

bool TatModule::loadImage(const uint8_t* image, size_t size, TatMessageOutput& messages)
{
    const RByteReader file(image, size);
    if (size < 16) {
        messages.report(u"バイトコードファイルの読み込み中にエラーがありました\n");
        return false;
    }
    header = TatModuleHeader();
    // This first read covers four words, enough to learn the magic, the version and the header's
    // own size before that size is used.
    RByteReader first = file.sub(0, 16);
    header.read(first);
    if (header.magic != TatModuleHeader::kMagic) {
        messages.report(u"バイトコードファイルではありません\n");
        return false;
    }
    if (header.version != TatModuleHeader::kVersion) {
        messages.report(u"バイトコードの形式バージョンが異なります\n");
        messages.report(u"読み込み可能なバージョン：%d.%02d\n", 1, 0);
        // A version of 205 would print as 2.05; only 100, printed as 1.00, is accepted.
        messages.report(u"バイトコードのバージョン：%d.%02d\n", header.version / 100, header.version % 100);
        return false;
    }
    const uint32_t headerSize = header.headerSize;
    if (headerSize > TatModuleHeader::kSize || headerSize > size) {
        messages.report(u"バイトコードのファイルサイズが異常です\n");
        return false;
    }
    // The first 16 bytes stay when the header claims fewer.
    RByteReader whole = file.sub(0, headerSize);
    header.read(whole);
    // The code offset lies in bytes 72 to 75. A header of 60 bytes does not reach it, so it stays
    // 0 and fails here. This check also keeps the unsigned subtractions that follow from wrapping.
    if (header.code < headerSize) {
        messages.report(u"バイトコードのファイルサイズが異常です\n");
        return false;
    }
    // A data block or code cut short fails without a message.
    if (size - headerSize < header.code - headerSize || size - header.code < header.codeSize)
        return false;
    tables = std::make_unique<TatModuleTables>();
    tables->dataSize = header.code - headerSize;
    if (!TableReader(file, header).read(*tables)) {
        messages.report(u"バイトコードのファイルサイズが異常です\n");
        return false;
    }
    code->empty();
    code->reserve(header.codeSize);
    code->write(image + header.code, header.codeSize);
    return true;
}
