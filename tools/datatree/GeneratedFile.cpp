/*
 * Turns a JSON description into the bytes of one file, choosing a builder by the text under
 * "kind". The builders pull values through a shared Reader, which notes the first fault and lets
 * reading go on, so they need no check after each value. They test the Reader before steps that
 * need sound input, and generate() makes the final decision from its message. Packages call
 * generate() again for their entries, which lets descriptions nest.
 */
#include "tools/datatree/GeneratedFile.h"

#include "platform/sys/SysUtf.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/col/ColBuilder.h"
#include "tools/font/FreeTypeFont.h"
#include "tools/font/Rfnt1Writer.h"
#include "tools/font/Rfnt2Writer.h"
#include "tools/font/TinyFont.h"
#include "tools/memfs/RMemfsWriter.h"
#include "tools/model/RscnWriter.h"
#include "tools/model/RxSceneBuilder.h"
#include "tools/model/RxanimaWriter.h"
#include "tools/model/RxmodelWriter.h"
#include "tools/sound/WaveWriter.h"
#include "tools/ss/LSsDataWriter.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace qx::tools {

namespace {

// The description's faults, gathered while its values are read.
class Reader {
public:
    // Integers are accepted too, so a coordinate may be written as 3 or 3.0.
    float real(const RJsonValue& value)
    {
        if (value.type() != RJsonValue::Int && value.type() != RJsonValue::Real)
            fail("a number expected");
        return value.toReal();
    }

    // Returns exactly count values even after a fault, padding with zeros or cutting, so callers
    // may index the result without checking its size.
    std::vector<float> reals(const RJsonValue& array, size_t count)
    {
        std::vector<float> out;
        if (array.type() != RJsonValue::Array || size_t(array.count()) != count)
            fail("a list of " + std::to_string(count) + " numbers expected");
        for (int32_t i = 0; i < array.count(); ++i)
            out.push_back(real(array.at(i)));
        out.resize(count);
        return out;
    }

    // Integers only: a real such as 2.0 is refused here, unlike in real().
    int32_t number(const RJsonValue& table, std::u16string_view key)
    {
        const RJsonValue value = require(table, key, RJsonValue::Int);
        return value.toInt();
    }

    RJsonValue list(const RJsonValue& table, std::u16string_view key)
    {
        return require(table, key, RJsonValue::Array);
    }

    std::u16string text(const RJsonValue& value)
    {
        if (value.type() != RJsonValue::String)
            fail("a text expected");
        return value.toString();
    }

    // Eight hex digits.
    uint32_t hex(const RJsonValue& value, const std::string& what)
    {
        // The digits are read as one number, highest first: "FF0000FF" becomes 0xFF0000FF.
        const std::string digits = qx::sys::utf16ToUtf8(text(value));
        uint32_t word = 0;
        const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), word, 16);
        // The three tests catch different faults: no digits at all, a stray character after some
        // digits, and a length other than eight, such as "FF".
        if (fault != std::errc() || end != digits.data() + digits.size() || digits.size() != 8)
            fail(what + " \"" + digits + "\" is not eight hex digits");
        return word;
    }

    uint32_t colour(const RJsonValue& value) { return hex(value, "colour"); }

    // An absent key means false without a fault; a value of another type is a fault.
    bool flag(const RJsonValue& table, std::u16string_view key)
    {
        bool found = false;
        const RJsonValue value = table.find(key, found);
        if (found && value.type() != RJsonValue::Bool)
            fail("\"" + qx::sys::utf16ToUtf8(key) + "\" is not true or false");
        return found && value.toBool();
    }

    std::vector<int32_t> numbers(const RJsonValue& array)
    {
        std::vector<int32_t> out;
        if (array.type() != RJsonValue::Array)
            fail("a list of numbers expected");
        for (int32_t i = 0; i < array.count(); ++i) {
            // A wrong element is reported but still converted, so the result keeps one entry per
            // element.
            if (array.at(i).type() != RJsonValue::Int)
                fail("a list of numbers expected");
            out.push_back(array.at(i).toInt());
        }
        return out;
    }

    void fail(const std::string& message)
    {
        // Keeps the first message, as later ones are often consequences of it.
        if (m_error.empty())
            m_error = message;
    }

    const std::string& error() const { return m_error; }

private:
    // Finds a key that must be present with exactly this type. On a fault it still hands back what
    // find gave, so the caller must not take the value as valid.
    RJsonValue require(const RJsonValue& table, std::u16string_view key, RJsonValue::Type type)
    {
        bool found = false;
        RJsonValue value = table.find(key, found);
        if (!found || value.type() != type)
            fail("\"" + qx::sys::utf16ToUtf8(key) + "\" missing or of the wrong kind");
        return value;
    }

    std::string m_error;
};

// The texture list is set even when it is empty, so the document contains the key. Faults do not
// stop the loops; the text is still produced, and generate() reports the failure.
std::vector<uint8_t> anime(Reader& reader, const RJsonValue& description)
{
    LAnimeDataWriter::Document document;
    const RJsonValue textures = reader.list(description, u"textures");
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < textures.count(); ++i)
        names.push_back(reader.text(textures.at(i)));
    document.texturePaths = names;
    const RJsonValue animes = reader.list(description, u"animes");
    for (int32_t i = 0; i < animes.count(); ++i) {
        const RJsonValue frames = animes.at(i);
        document.animes.emplace_back();
        for (int32_t j = 0; j < frames.count(); ++j)
            document.animes.back().push_back(reader.numbers(frames.at(j)));
    }
    const std::string text = LAnimeDataWriter::text(document);
    return {text.begin(), text.end()};
}

uint8_t channel(uint32_t colour, int32_t shift)
{
    return static_cast<uint8_t>(colour >> shift);
}

// Mixes the four channels separately so none carries into its neighbour. With at from 0 to span
// the result stays between both ends: from 0 to 255 at 1 of 3 gives 85.
uint32_t blend(uint32_t from, uint32_t to, int32_t at, int32_t span)
{
    uint32_t out = 0;
    for (int32_t shift = 0; shift < 32; shift += 8) {
        const int32_t a = channel(from, shift);
        // Signed values are needed because b - a is negative when a channel falls.
        const int32_t b = channel(to, shift);
        out |= static_cast<uint32_t>(a + (b - a) * at / span) << shift;
    }
    return out;
}

// Opaque black in the 0xAABBGGRR order.
constexpr uint32_t kInk = 0xFF000000u;
constexpr int32_t kLabelMargin = 2;

// The name upper-cased, in cells of the tiny font scaled to fit the width;
// characters the font lacks stay blank.
LAnimeDataWriter::Colour labelled(const LAnimeDataWriter::Colour& colour, const std::string& name, int32_t width)
{
    std::u16string text;
    const std::u16string known = TinyFont::characters();
    for (const char c : name) {
        const char16_t upper = static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        text.push_back(known.find(upper) == std::u16string::npos ? u' ' : upper);
    }
    const int32_t textWidth = static_cast<int32_t>(text.size()) * TinyFont::kCell;
    // Whole-number scaling with a margin on both sides: width 64 and a text 24 wide give (64 - 4)
    // / 24 = 2. A name too long for the image stays at scale 1 and is cut off at the edge. The
    // inner max avoids dividing by zero for an empty name.
    const int32_t scale = std::max(1, (width - 2 * kLabelMargin) / std::max(1, textWidth));
    // Captures copies, since the function is called after this one has returned and its locals are
    // gone.
    return [=](int32_t x, int32_t y) {
        const int32_t cellX = (x - kLabelMargin) / scale;
        const int32_t cellY = (y - kLabelMargin) / scale;
        const int32_t index = cellX / TinyFont::kCell;
        // The margin and range tests come before the lookup: they keep negative cells away from
        // the font and stop index from running past the text.
        if (x >= kLabelMargin && y >= kLabelMargin && cellY < TinyFont::kCell && index < int32_t(text.size()) &&
            TinyFont::covers(text[size_t(index)], cellX % TinyFont::kCell, cellY))
            return kInk;
        return colour(x, y);
    };
}

// Chooses a colour function from "fill" first and has the atlas writer call it for the texels at
// the end, so nothing is drawn while the description is being read.
std::vector<uint8_t> image(Reader& reader, const RJsonValue& description, const std::string& name)
{
    const int32_t width = reader.number(description, u"width");
    const int32_t height = reader.number(description, u"height");
    // The upper limit also bounds the pixel buffer and keeps the texture's pitch within 16 bits:
    // 4096 * 4 = 16384.
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        reader.fail("width and height must be 1 to 4096");
    const std::u16string fill = reader.text(description.get(u"fill"));
    LAnimeDataWriter::Colour colour;
    if (fill == u"flat") {
        const uint32_t flat = reader.colour(description.get(u"colour"));
        colour = [flat](int32_t, int32_t) { return flat; };
    } else if (fill == u"checker" || fill == u"gradient") {
        const RJsonValue colours = reader.list(description, u"colours");
        const uint32_t first = reader.colour(colours.at(0));
        const uint32_t second = reader.colour(colours.at(1));
        if (fill == u"checker") {
            // Zero or a negative size is raised to 1 without a fault, as the texel function
            // divides by it.
            const int32_t cell = std::max(1, reader.number(description, u"cell"));
            // The parity of column plus row picks the colour. With cell 8, (7, 0) gives 0 and the
            // first colour, (8, 0) gives 1 and the second, and (8, 8) gives 2 and the first again.
            colour = [=](int32_t x, int32_t y) { return (x / cell + y / cell) % 2 == 0 ? first : second; };
        } else {
            // Counting to width - 1 makes the last column exactly the second colour; a one-pixel
            // image uses 1 so that blend does not divide by zero.
            const int32_t span = std::max(1, width - 1);
            colour = [=](int32_t x, int32_t) { return blend(first, second, x, span); };
        }
    } else if (fill == u"cells") {
        const int32_t cell = std::max(1, reader.number(description, u"cell"));
        const int32_t columns = std::max(1, reader.number(description, u"columns"));
        const uint32_t base = reader.colour(description.get(u"colour"));
        const uint32_t step = static_cast<uint32_t>(reader.number(description, u"step"));
        colour = [=](int32_t x, int32_t y) {
            // Numbers the cells row by row: with cell 16 and 4 columns, texel (20, 35) lies in
            // cell 2 * 4 + 1 = 9 and gets base + 9 * step. The sum is plain 32-bit arithmetic, so
            // a channel can carry into the next and the total wraps around.
            return base + static_cast<uint32_t>((y / cell) * columns + x / cell) * step;
        };
    } else {
        reader.fail("unknown fill \"" + qx::sys::utf16ToUtf8(fill) + "\"");
    }
    // The format may be left out, which selects PNG.
    bool named = false;
    const RJsonValue format = description.find(u"format", named);
    const bool rtex = named && reader.text(format) == u"rtex";
    if (named && !rtex && format.stringView() != u"png")
        reader.fail("format must be \"png\" or \"rtex\"");
    // Must come before any drawing: after an unknown fill the colour function is empty, and
    // calling it would throw.
    if (!reader.error().empty())
        return {};
    // The label wraps the chosen fill, so texels outside the letters keep their colour.
    if (reader.flag(description, u"label"))
        colour = labelled(colour, name, width);
    return rtex ? LAnimeDataWriter::rtexAtlas(width, height, colour) : LAnimeDataWriter::pngAtlas(width, height, colour);
}

std::vector<uint8_t> ss(Reader& reader, const RJsonValue& description)
{
    LSsDataWriter::Block block;
    // The block has a single default key, so 0 is the one index a frame may name.
    block.keys = {LSsDataWriter::Key{}};
    const RJsonValue animes = reader.list(description, u"animes");
    for (int32_t i = 0; i < animes.count(); ++i) {
        const RJsonValue entry = animes.at(i);
        LSsDataWriter::Anime anime;
        const RJsonValue parts = reader.list(entry, u"parts");
        for (int32_t j = 0; j < parts.count(); ++j)
            anime.parts.push_back({qx::sys::utf16ToUtf8(reader.text(parts.at(j)))});
        const RJsonValue frames = reader.list(entry, u"frames");
        // A frame is a list of key indexes. They are checked before being narrowed to 16 bits, so
        // a negative one is reported rather than turned into a large index.
        for (int32_t j = 0; j < frames.count(); ++j) {
            anime.frames.emplace_back();
            for (int32_t key : reader.numbers(frames.at(j))) {
                if (key < 0 || key >= static_cast<int32_t>(block.keys.size()))
                    reader.fail("a frame names a key that does not exist");
                anime.frames.back().push_back(static_cast<uint16_t>(key));
            }
        }
        anime.rate = static_cast<int16_t>(reader.number(entry, u"rate"));
        block.animes.push_back(anime);
    }
    return LSsDataWriter::write(block);
}

std::vector<uint8_t> hitMap(Reader& reader, const RJsonValue& description)
{
    ColBuilder col;
    // The result has four elements even after a fault, which makes the indexing on the next line
    // valid. The order is left, bottom, right, top.
    const std::vector<float> bounds = reader.reals(description.get(u"bounds"), 4);
    col.bounds = {bounds[0], bounds[1], bounds[2], bounds[3]};
    const RJsonValue sections = reader.list(description, u"sections");
    for (int32_t i = 0; i < sections.count(); ++i) {
        const RJsonValue source = sections.at(i);
        ColBuilder::Section section;
        const RJsonValue shapes = reader.list(source, u"shapes");
        for (int32_t j = 0; j < shapes.count(); ++j) {
            ColBuilder::Shape shape;
            const RJsonValue points = reader.list(shapes.at(j), u"points");
            for (int32_t k = 0; k < points.count(); ++k) {
                const std::vector<float> point = reader.reals(points.at(k), 2);
                shape.points.push_back({point[0], point[1]});
            }
            shape.code = static_cast<uint16_t>(reader.number(shapes.at(j), u"code"));
            bool masked = false;
            // Without this key the shape keeps its default mask, in which every edge is solid.
            const RJsonValue mask = shapes.at(j).find(u"edgeMask", masked);
            if (masked)
                shape.edgeMask = reader.hex(mask, "edge mask");
            section.shapes.push_back(shape);
        }
        const RJsonValue lines = reader.list(source, u"lines");
        for (int32_t j = 0; j < lines.count(); ++j) {
            const RJsonValue line = lines.at(j);
            // The line's code is fixed at 0; a description has no key for it.
            section.lines.push_back({reader.real(line.get(u"x")), reader.real(line.get(u"topY")),
                                     reader.real(line.get(u"length")), 0});
        }
        const RJsonValue objects = reader.list(source, u"objects");
        for (int32_t j = 0; j < objects.count(); ++j) {
            const RJsonValue object = objects.at(j);
            // The record's five floats cannot be described either and stay zero.
            ColBuilder::Object record;
            record.x = reader.real(object.get(u"x"));
            record.y = reader.real(object.get(u"y"));
            record.kind = static_cast<uint16_t>(reader.number(object, u"kind"));
            record.param = static_cast<uint16_t>(reader.number(object, u"param"));
            section.objects.push_back(record);
        }
        col.sections.push_back(section);
    }
    // Turns the builder's complaints into faults, so a counter-clockwise outline or a link across
    // sections fails the build instead of yielding a file with missing links.
    for (const std::string& fault : col.check())
        reader.fail(fault);
    return reader.error().empty() ? col.write() : std::vector<uint8_t>();
}

// Copies the block's contents, so the result does not depend on the block's lifetime. The pointer
// must not be null.
std::vector<uint8_t> bytesOf(const rs_ptr<RMemBlock>& block)
{
    return {block->data(), block->data() + block->size()};
}

// Gives every clip the same tracks, taken from one shared list, with one key per frame.
std::vector<uint8_t> clips(Reader& reader, const RJsonValue& description)
{
    std::vector<std::u16string> tracks;
    const RJsonValue trackList = reader.list(description, u"tracks");
    for (int32_t i = 0; i < trackList.count(); ++i)
        tracks.push_back(reader.text(trackList.at(i)));
    std::vector<RxanimaWriter::Animation> animations;
    const RJsonValue clipList = reader.list(description, u"clips");
    for (int32_t i = 0; i < clipList.count(); ++i) {
        RxanimaWriter::Animation animation;
        animation.name = reader.text(clipList.at(i).get(u"name"));
        const int32_t frames = reader.number(clipList.at(i), u"frames");
        // The limit matters for the key loop below, which also stops on a fault, so an excessive
        // length adds no keys.
        if (frames < 1 || frames > 10000)
            reader.fail("a clip must be 1 to 10000 frames long");
        for (const std::u16string& track : tracks) {
            RxanimaWriter::Track keys{track, {}};
            // Frame f moves the node f along x.
            for (int32_t f = 0; f < frames && reader.error().empty(); ++f)
                keys.keys.push_back({float(f), 0, 0, 0, 0, 0, 1, 1, 1});
            animation.tracks.push_back(keys);
        }
        animations.push_back(animation);
    }
    if (!reader.error().empty())
        return {};
    return bytesOf(RxmodelWriter::text(RxanimaWriter::document(animations, RxanimaWriter::Form::FrameList)));
}

// Hangs the described nodes directly under one root, giving a flat scene.
std::vector<uint8_t> scene(Reader& reader, const RJsonValue& description, const std::string& name)
{
    RJsonValue root = RxSceneBuilder::node(u"SCENE", u"root");
    root.set(u"scale", RxSceneBuilder::numbers({1.0f, 1.0f, 1.0f}));
    const RJsonValue nodes = reader.list(description, u"nodes");
    for (int32_t i = 0; i < nodes.count(); ++i) {
        const RJsonValue source = nodes.at(i);
        RJsonValue node = RxSceneBuilder::node(u"NULL", reader.text(source.get(u"name")));
        node.set(u"position", RxSceneBuilder::numbers(reader.reals(source.get(u"position"), 3)));
        // The reader's default scale is 0.
        node.set(u"scale", RxSceneBuilder::numbers({1.0f, 1.0f, 1.0f}));
        RxSceneBuilder::addChild(root, node);
    }
    if (!reader.error().empty())
        return {};
    const rs_ptr<RMemBlock> document = RxSceneBuilder::text(RxSceneBuilder::document(root));
    // The output's name decides the form: ".rxscene" yields the plain document text, while other
    // names get it wrapped in a package.
    if (name.ends_with(".rxscene"))
        return bytesOf(document);
    return RscnWriter::package(document, {})
        .write(RMemfsWriter::Options())
        .document;
}

constexpr char16_t kFallbackCharacter = u'\u25A0';

// Collects the characters the font must cover, then rasterises them from the listed faces. The
// characters come from a fixed set and from the texts of the input files.
std::vector<uint8_t> rasterised(Reader& reader, const RJsonValue& description, const GeneratedFile::Context& context)
{
    std::vector<std::string> faces;
    const RJsonValue faceList = reader.list(description, u"faces");
    for (int32_t i = 0; i < faceList.count(); ++i)
        faces.push_back(qx::sys::utf16ToUtf8(reader.text(faceList.at(i))));
    // The fallback goes in first, ahead of printable ASCII, so both are requested even when there
    // are no input files.
    std::u16string characters(1, kFallbackCharacter);
    for (char16_t c = u' '; c <= u'~'; ++c)
        characters.push_back(c);
    const RJsonValue inputs = reader.list(description, u"inputs");
    for (int32_t i = 0; i < inputs.count(); ++i) {
        // Input paths are relative to the source root carried in the context.
        const std::filesystem::path input = context.sources / qx::sys::utf16ToUtf8(reader.text(inputs.at(i)));
        std::ifstream in(input, std::ios::binary);
        if (!in)
            reader.fail(input.generic_string() + ": cannot read");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const char16_t c : qx::sys::utf8ToUtf16(text)) {
            // Leaves out control characters such as line breaks and the byte order mark, which
            // need no glyph. Characters are not checked for repeats here, so the list may name one
            // several times.
            if (c >= u' ' && c != u'\uFEFF')
                characters.push_back(c);
        }
    }
    const int32_t size = reader.number(description, u"size");
    // Stops before the costly step, and before an unreadable input could lead to a font that lacks
    // its characters.
    if (!reader.error().empty())
        return {};
    Rfnt2Writer::Font font;
    std::string error;
    if (!FreeTypeFont::rasterise(faces, characters, size, font, error)) {
        reader.fail(error);
        return {};
    }
    return Rfnt2Writer::write(font);
}

std::vector<uint8_t> wave(Reader& reader, const RJsonValue& description)
{
    const int32_t rate = reader.number(description, u"rate");
    const int32_t ms = reader.number(description, u"ms");
    const int32_t hertz = reader.number(description, u"hertz");
    // A tone needs more than two samples per wave, so at rate 8000 the highest accepted frequency
    // is 3999.
    if (rate < 1000 || rate > 48000 || ms < 1 || ms > 10000 || hertz < 1 || hertz * 2 >= rate)
        reader.fail("rate must be 1000 to 48000, ms 1 to 10000, hertz below half the rate");
    if (!reader.error().empty())
        return {};
    // Rounds down: 22050 samples per second for 1 ms gives 22. The smallest accepted values, 1000
    // and 1 ms, still give one frame.
    const uint32_t frames = static_cast<uint32_t>(int64_t(rate) * ms / 1000);
    return WaveWriter::tone(static_cast<uint32_t>(rate), frames, hertz, reader.flag(description, u"looped"));
}

// Builds the entries in memory through generate(), so a package may contain any kind, including
// another package.
std::vector<uint8_t> memfs(Reader& reader, const RJsonValue& description, const GeneratedFile::Context& context)
{
    RMemfsWriter package;
    bool listed = false;
    // The list may be left out; a value of another type is a fault.
    const RJsonValue files = description.find(u"files", listed);
    if (listed && files.type() != RJsonValue::Array)
        reader.fail("\"files\" is not a list");
    // Ends after the first entry that fails, since the package will be refused anyway.
    for (int32_t i = 0; i < files.count() && reader.error().empty(); ++i) {
        const RJsonValue entry = files.at(i);
        const std::u16string path = reader.text(entry.get(u"path"));
        std::vector<uint8_t> bytes;
        std::string error;
        // The entry's own path is passed as its name, so image labels and the scene's form follow
        // the inner file, not the package. Its fault gets the path put in front, and nested
        // packages thus build up a trail of paths.
        if (!GeneratedFile::generate(entry.get(u"file"), {qx::sys::utf16ToUtf8(path), context.sources}, bytes, error))
            reader.fail(qx::sys::utf16ToUtf8(path) + ": " + error);
        package.add(path, bytes);
    }
    return package.write(RMemfsWriter::Options()).document;
}

}

// On false, bytes may already hold partial output, so a caller must go by the return value.
bool GeneratedFile::generate(const RJsonValue& description, const Context& context, std::vector<uint8_t>& bytes,
                             std::string& error)
{
    // A fresh Reader per call keeps the faults of a nested file apart from those of the package
    // around it.
    Reader reader;
    // Checked first, because the lookups that follow expect a table.
    if (description.type() != RJsonValue::Table) {
        error = "the description is not a table";
        return false;
    }
    // A kind that is not a text is already a fault here, and its message is kept over the later
    // one about an unknown kind.
    const std::u16string kind = reader.text(description.get(u"kind"));
    if (kind == u"anime")
        bytes = anime(reader, description);
    else if (kind == u"image")
        bytes = image(reader, description, context.name);
    else if (kind == u"ss")
        bytes = ss(reader, description);
    else if (kind == u"hitMap")
        bytes = hitMap(reader, description);
    else if (kind == u"scene")
        bytes = scene(reader, description, context.name);
    else if (kind == u"clips")
        bytes = clips(reader, description);
    else if (kind == u"wave")
        bytes = wave(reader, description);
    else if (kind == u"font")
        bytes = rasterised(reader, description, context);
    else if (kind == u"tinyFont")
        bytes = Rfnt2Writer::write(TinyFont::rfnt2());
    else if (kind == u"tinyFontFd")
        bytes = Rfnt1Writer::write(TinyFont::rfnt1());
    else if (kind == u"tinyFontTexture")
        bytes = TinyFont::rfnt1Texture();
    else if (kind == u"memfs")
        bytes = memfs(reader, description, context);
    else
        reader.fail("unknown kind \"" + qx::sys::utf16ToUtf8(kind) + "\"");
    // Collects faults from the builder that ran, including those noted after its last own check;
    // an empty message means success.
    error = reader.error();
    return error.empty();
}

}
