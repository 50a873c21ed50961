/*
 * Carries a scenario source from text to comparable results for the encoder tests. compile()
 * stores the source and passes its path to compilePath(), which returns verdict, image and
 * diagnostics together; TatImageParts::read() then splits the image, and listing() turns its code
 * into text. Callers check the verdict before reading, because read() takes its offsets and counts
 * from the image's own header.
 */
#pragma once
// Scenario sources written into a fresh data tree, compiled with stderr
// captured, and the module image read back into its tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RByteReader.h"
#include "platform/sys/SysUtf.h"
#include "script/TatEncodeContext.h"
#include "tests/engine/fs/FsTestRoot.h"

struct TatCompiled {
    bool ok = false;
    std::vector<uint8_t> image;
    std::string diagnostics;
};

// The parts of a module image, read by the offsets its header gives.
struct TatImageParts {
    // Twenty words. Words 4, 8 and 9 count the strings, labels and includes, whose tables start at
    // the offsets in words 10, 14 and 15. Word 16 is the start of the string data, and words 18
    // and 19 give the offset and size of the code.
    std::vector<uint32_t> header;
    std::vector<std::u16string> strings;
    // Each label's name with its byte offset from the start of the code, enter instruction
    // included.
    std::vector<std::pair<std::u16string, uint32_t>> labels;
    std::vector<std::u16string> includes;
    std::vector<uint8_t> code;

    // Strings are read first, because labels and includes name theirs by pool index. Problems are
    // recorded as test failures and do not stop the reading.
    static TatImageParts read(const std::vector<uint8_t>& image)
    {
        TatImageParts parts;
        RByteReader reader(image.data(), image.size());
        for (int i = 0; i < 20; ++i) {
            uint32_t word = 0;
            reader.u32(word);
            parts.header.push_back(word);
        }
        EXPECT_TRUE(reader.ok());
        const uint32_t stringData = parts.header[16];
        std::vector<std::pair<uint32_t, uint32_t>> entries(parts.header[4]);
        reader.seek(parts.header[10]);
        for (auto& [offset, bytes] : entries) {
            reader.u32(offset);
            reader.u32(bytes);
        }
        for (const auto& [offset, bytes] : entries) {
            std::u16string text;
            // A reader limited to this string's bytes ends the loop by running out, so a length of
            // 12 gives six units and the terminator is not needed. Entry offsets count from the
            // start of the string data.
            RByteReader units(image.data() + stringData + offset, bytes);
            uint16_t unit = 0;
            while (units.u16(unit))
                text.push_back(unit);
            parts.strings.push_back(text);
        }
        reader.seek(parts.header[14]);
        for (uint32_t i = 0; i < parts.header[8]; ++i) {
            uint32_t name = 0;
            uint32_t offset = 0;
            reader.u32(name);
            reader.u32(offset);
            parts.labels.emplace_back(parts.string(name), offset);
        }
        reader.seek(parts.header[15]);
        for (uint32_t i = 0; i < parts.header[9]; ++i) {
            uint32_t name = 0;
            reader.u32(name);
            parts.includes.push_back(parts.string(name));
        }
        EXPECT_TRUE(reader.ok());
        // The code must be the last part and reach exactly to the end of the image.
        EXPECT_EQ(parts.header[18] + parts.header[19], image.size());
        parts.code.assign(image.begin() + parts.header[18], image.end());
        return parts;
    }

    // A bad index shows up as a marker in the compared text instead of reading outside the pool.
    std::u16string string(uint32_t index) const { return index < strings.size() ? strings[index] : u"<bad index>"; }

    // The code after the entry instruction, one instruction per item, with
    // string operands shown as their texts: 14 "KW"; 43; 44 0 0.
    std::string listing() const
    {
        std::string text;
        RByteReader reader(code.data(), code.size());
        // Enter is one opcode byte and eight operand bytes.
        reader.skip(9);
        uint8_t opcode = 0;
        while (reader.u8(opcode)) {
            if (!text.empty())
                text += "; ";
            text += std::to_string(opcode);
            // Opcodes 14 and 44 are the ones whose operands are decoded; others count as a single
            // byte. An instruction with operands needs its own branch here, or its operands would
            // be listed as opcodes.
            if (opcode == 14) {
                uint32_t index = 0;
                reader.u32be(index);
                text += " \"" + qx::sys::utf16ToUtf8(string(index)) + "\"";
            } else if (opcode == 44) {
                uint8_t arguments = 0;
                uint8_t results = 0;
                reader.u8(arguments);
                reader.u8(results);
                text += " " + std::to_string(arguments) + " " + std::to_string(results);
            }
        }
        return text;
    }
};

class TatEncodeTestRoot : public FsTestRoot {
protected:
    TatCompiled compile(const std::string& source, const std::string& enginePath = "/story.txt")
    {
        put(enginePath, source);
        return compilePath(enginePath);
    }

    // Writes no file itself, so it also serves for a path that does not exist or a source stored
    // earlier.
    static TatCompiled compilePath(const std::string& enginePath)
    {
        TatCompiled compiled;
        testing::internal::CaptureStderr();
        compiled.ok = TatEncodeContext::compileFile(qx::sys::utf8ToUtf16(enginePath), compiled.image);
        compiled.diagnostics = testing::internal::GetCapturedStderr();
        return compiled;
    }

    // The listing of a source that must compile, without the closing return.
    std::string listingOf(const std::string& source)
    {
        const TatCompiled compiled = compile(source);
        EXPECT_TRUE(compiled.ok) << source;
        std::string listing = TatImageParts::read(compiled.image).listing();
        // The return is cut only when it ends the text, along with the "; " before it: "43; 44 0
        // 0; 45" becomes "43; 44 0 0". A lone "45" becomes empty.
        const size_t end = listing.rfind("45");
        if (end != std::string::npos && end + 2 == listing.size())
            listing.resize(end >= 2 ? end - 2 : 0);
        return listing;
    }
};
