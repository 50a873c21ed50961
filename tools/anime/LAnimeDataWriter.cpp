/*
 * Turns animation documents, pattern tables and per-texel colour functions into file contents held
 * in memory. Text and binary documents both start from the one value tree built by value(), so a
 * field added there reaches both forms. The two atlas writers likewise share one pixel buffer
 * layout and differ in the container they wrap around it. Nothing here touches the disk; callers
 * save the returned bytes.
 */
#include "tools/anime/LAnimeDataWriter.h"

#include "engine/data/RJsonWriter.h"
#include "tools/image/PngWriter.h"
#include "tools/image/RtexWriter.h"
#include "tools/rson/RRsonWriter.h"

namespace qx::tools {

namespace {

// Calls the colour function row by row from y 0, left to right, and returns tightly packed rows of
// width * 4 bytes.
std::vector<uint8_t> rgbaPixels(int32_t width, int32_t height, const LAnimeDataWriter::Colour& colour)
{
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            // Lowest byte first, whatever the host's byte order: 0xAABBGGRR is stored as RR, GG,
            // BB, AA.
            for (int32_t shift = 0; shift < 32; shift += 8)
                pixels.push_back(static_cast<uint8_t>(c >> shift));
        }
    }
    return pixels;
}

} // namespace

// Builds nested tables and arrays from the inside out: a frame's numbers are filled before the
// frame is pushed, and an entry is finished before it joins the list.
RJsonValue LAnimeDataWriter::value(const Document& document)
{
    RJsonValue root;
    root.setTable();
    root.set(u"@fileType", RJsonValue(document.fileType));
    root.set(u"@version", RJsonValue(document.version));
    RJsonValue animes;
    animes.setArray();
    for (const auto& anime : document.animes) {
        RJsonValue frames;
        frames.setArray();
        for (const auto& frame : anime) {
            RJsonValue numbers;
            numbers.setArray();
            for (const int32_t n : frame)
                numbers.push(RJsonValue(n));
            frames.push(numbers);
        }
        RJsonValue entry;
        entry.setTable();
        entry.set(u"frameList", frames);
        animes.push(entry);
    }
    root.set(u"animeList", animes);
    // An absent list leaves the key out, whereas a present but empty list still writes the key
    // with an empty array.
    if (document.texturePaths) {
        RJsonValue paths;
        paths.setArray();
        for (const std::u16string& path : *document.texturePaths)
            paths.push(RJsonValue(path));
        root.set(u"texurePathList", paths);
    }
    return root;
}

std::string LAnimeDataWriter::text(const Document& document)
{
    // The writer returns UTF-16, which is then narrowed unit by unit; a character above 0xFF would
    // lose its high byte, so file types and texture paths must stay ASCII.
    const std::u16string wide = RJsonWriter::writeDocument(value(document), false, u"\n", std::nullopt, false);
    std::string narrow;
    // Every text the documents hold is ASCII.
    for (const char16_t c : wide)
        narrow.push_back(static_cast<char>(c));
    return narrow;
}

std::vector<uint8_t> LAnimeDataWriter::binary(const Document& document)
{
    return RRsonWriter::write(value(document));
}

std::string LAnimeDataWriter::table(const std::vector<TablePattern>& patterns)
{
    std::string out;
    // Runs on across patterns instead of restarting: after a pattern of three frames the next
    // pattern begins at FRAME_NUMBER=3.
    int32_t number = 0;
    for (const TablePattern& pattern : patterns) {
        out += "PATTERN_NAME=" + pattern.name + "\n";
        for (const TableFrame& frame : pattern.frames) {
            out += "FRAME_NUMBER=" + std::to_string(number++) + "\n";
            out += "\tFILENAME=" + frame.fileName + "\n";
            out += "\tSRC_X=" + std::to_string(frame.x) + "\n";
            out += "\tSRC_Y=" + std::to_string(frame.y) + "\n";
            out += "\tWIDTH=" + std::to_string(frame.width) + "\n";
            out += "\tHEIGHT=" + std::to_string(frame.height) + "\n";
            out += "\tDELAY=" + std::to_string(frame.delay) + "\n";
        }
    }
    return out;
}

std::vector<uint8_t> LAnimeDataWriter::pngAtlas(int32_t width, int32_t height, const Colour& colour)
{
    PngWriter::Options options;
    options.width = static_cast<uint32_t>(width);
    options.height = static_cast<uint32_t>(height);
    // PNG colour type 6 is truecolour with alpha, which matches the four bytes per texel of
    // rgbaPixels.
    options.colourType = 6;
    const std::vector<uint8_t> pixels = rgbaPixels(width, height, colour);
    return PngWriter::write(options, pixels.data(), static_cast<size_t>(width) * 4);
}

std::vector<uint8_t> LAnimeDataWriter::rtexAtlas(int32_t width, int32_t height, const Colour& colour)
{
    RtexWriter::Options options;
    options.width = static_cast<uint16_t>(width);
    options.height = static_cast<uint16_t>(height);
    options.format = 2;
    // The row length in bytes must fit a signed 16-bit field, so the width may be at most 8191
    // (32764 bytes).
    options.pitch = static_cast<int16_t>(width * 4);
    const std::vector<uint8_t> pixels = rgbaPixels(width, height, colour);
    return RtexWriter::write(options, pixels.data(), pixels.size());
}

} // namespace qx::tools
