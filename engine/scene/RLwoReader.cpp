/*
 * Reads an LWO2 model, a big-endian FORM file of chunks, into an RModelData. read() checks the
 * header and hands each chunk to a handler, which fills the tables of layers, tags, clips and
 * surfaces; buildModel() then joins them into materials, textures and meshes. Point, map and
 * polygon chunks add to the layer opened by the last LAYR, and indices are checked against what
 * has been read so far, so chunk order matters within a layer. A failed handler ends the read, and
 * messages gather in the log.
 */
#include "engine/scene/RLwoReader.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/core/RPathUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/core/RTextConverter.h"
#include "engine/render/RTexture.h"

namespace {

constexpr size_t kMaxStringUnits = 1024;

bool isId(const uint8_t* id, const char* name)
{
    return std::memcmp(id, name, 4) == 0;
}

bool readId(RByteReader& r, uint8_t (&id)[4])
{
    return r.bytes(id, 4);
}

bool readF4(RByteReader& r, float& v)
{
    // Reads the bits as a big-endian integer and copies them: 0x3F800000 gives 1.0.
    uint32_t bits;
    if (!r.u32be(bits))
        return false;
    std::memcpy(&v, &bits, sizeof v);
    return true;
}

bool readVec12(RByteReader& r, RModelData::Float3& v)
{
    return readF4(r, v[0]) && readF4(r, v[1]) && readF4(r, v[2]);
}

// Two bytes, or four with 0xFF first and the index in the low 24 bits.
bool readVx(RByteReader& r, uint32_t& index)
{
    if (!r.has(1))
        return r.skip(1);
    // A first byte of 0xFF marks the long form: 00 12 gives 18, while FF 01 00 00 gives 65536. The
    // short form therefore ends at 0xFEFF.
    if (*r.current() != 0xFF) {
        uint16_t v;
        if (!r.u16be(v))
            return false;
        index = v;
        return true;
    }
    uint32_t v;
    if (!r.u32be(v))
        return false;
    index = v & 0xFFFFFF;
    return true;
}

// A zero-terminated string padded to an even length, as its bytes.
bool readS0Bytes(RByteReader& r, std::string& out)
{
    const uint8_t* start = r.current();
    const void* nul = std::memchr(start, 0, r.remaining());
    if (!nul)
        return r.skip(r.remaining() + 1);
    const size_t length = size_t(static_cast<const uint8_t*>(nul) - start);
    out.assign(reinterpret_cast<const char*>(start), length);
    // The length leaves out the terminator; stored counts it. The text ab takes 3 bytes and skips
    // 4, abc takes 4 and skips 4, and an empty string skips 2.
    const size_t stored = length + 1;
    return r.skip(stored + (stored & 1));
}

// The text of a string, read as Shift_JIS.
bool readS0(RByteReader& r, std::u16string& out)
{
    std::string bytes;
    if (!readS0Bytes(r, bytes))
        return false;
    out.clear();
    RTextConverter::toWString(out, bytes.data(), bytes.size(), RTextEncoding::SHIFT_JIS);
    // Cuts long text only after the cursor has passed the whole string, so the fields behind it
    // are still read in place.
    if (out.size() > kMaxStringUnits)
        out.resize(kMaxStringUnits);
    return true;
}

// The next chunk or sub-chunk of r: its id and a reader over its data; the
// cursor moves past its padding. sizeBytes is 4 for chunks, 2 for sub-chunks.
bool nextChunk(RByteReader& r, int sizeBytes, uint8_t (&id)[4], RByteReader& data)
{
    uint32_t size = 0;
    if (!readId(r, id))
        return false;
    if (sizeBytes == 4) {
        if (!r.u32be(size))
            return false;
    } else {
        uint16_t small;
        if (!r.u16be(small))
            return false;
        size = small;
    }
    if (!r.has(size))
        return r.skip(size);
    // The sub-reader covers just this chunk's data, and the cursor moves on at once, so a handler
    // may leave bytes unread without disturbing the next chunk. A size of 5 moves it by 6.
    data = r.sub(r.offset(), size);
    r.skip(size);
    // The pad byte may be missing only where the data ends.
    if ((size & 1) && r.has(1))
        r.skip(1);
    return true;
}

// Maps a texture block's opacity type to the mesh's blend mode; types without a counterpart, such
// as 2, give 0.
int32_t blendModeOf(uint16_t opacityType)
{
    switch (opacityType) {
    case 1:
        return 3;
    case 3:
        return 4;
    case 5:
        return 1;
    case 7:
        return 2;
    default:
        return 0;
    }
}

int32_t wrapOf(uint16_t lwoWrap)
{
    switch (lwoWrap) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 2;
    default:
        return 0;
    }
}

}

RLwoReader::RLwoReader(RModelData* model) : m_model(model) {}

RLwoReader::~RLwoReader() = default;

void RLwoReader::addLog(std::u16string_view message)
{
    m_log += message;
    m_log += u'\n';
}

bool RLwoReader::read(const void* data, size_t size, uint32_t flags)
{
    m_log.clear();
    addLog(u"LWO読み取り開始：");
    // Bits 0, 2 and 3 switch a default off, while bit 1 switches negation of x on. Flags 0 thus
    // flips v, negates z and reverses the winding; negating one axis mirrors the model, which
    // would otherwise turn its faces around.
    m_flipV = (flags & 1) == 0;
    m_negateX = (flags & 2) != 0;
    m_negateZ = (flags & 4) == 0;
    m_reverseWinding = (flags & 8) == 0;

    RByteReader file(data, size);
    uint8_t form[4];
    uint32_t formSize = 0;
    uint8_t type[4];
    // The FORM size counts all bytes after the first eight: a 1000-byte file must state 992. A
    // file shorter than eight bytes fails in the reads before size - 8 is evaluated, so the
    // subtraction cannot wrap.
    if (!readId(file, form) || !isId(form, "FORM") || !file.u32be(formSize) || size_t(formSize) != size - 8 ||
        !readId(file, type) || !isId(type, "LWO2")) {
        addLog(u"有効なLWO2ファイルではありません");
        return false;
    }
    while (!file.atEnd()) {
        // Zeroed so that the message below has defined bytes when not even the id could be read.
        uint8_t id[4] = {};
        RByteReader chunk;
        if (!nextChunk(file, 4, id, chunk) || !readChunk(id, chunk)) {
            const std::u16string name = RStringUtil::toWideStr(std::string_view(reinterpret_cast<char*>(id), 4));
            addLog(RStringUtil::format(u"タグ'%ls'の読み取り中にエラーが発生しました", name));
            return false;
        }
    }
    // Waits for the whole file, because polygons name tags, tags name surfaces and surfaces name
    // clips, whichever chunk comes first.
    if (!buildModel())
        return false;
    // Each mesh starts with all points of its layer, so this can run only when its triangles are
    // complete.
    for (const std::unique_ptr<RModelData::Mesh>& mesh : m_model->meshes)
        mesh->removeUnusedVertices();
    addLog(u"読み取り終了");
    return true;
}

bool RLwoReader::readChunk(const uint8_t id[4], RByteReader& data)
{
    using Reader = bool (RLwoReader::*)(RByteReader&);
    static constexpr struct {
        const char* id;
        Reader read;
    } kChunks[] = {
        {"TAGS", &RLwoReader::readTags},      {"LAYR", &RLwoReader::readLayer},
        {"PNTS", &RLwoReader::readPoints},    {"VMAP", &RLwoReader::readVertexMap},
        {"VMAD", &RLwoReader::readDiscontinuousVertexMap},
        {"POLS", &RLwoReader::readPolygons},  {"PTAG", &RLwoReader::readPolygonTags},
        {"CLIP", &RLwoReader::readClip},      {"SURF", &RLwoReader::readSurface},
    };
    for (const auto& chunk : kChunks)
        if (isId(id, chunk.id))
            return (this->*chunk.read)(data);
    if (isId(id, "DESC") || isId(id, "TEXT")) {
        // The layer's notes: read, not used.
        std::u16string text;
        return m_layer && readS0(data, text);
    }
    // An unknown chunk is not an error; nextChunk has already moved the file past it.
    return true;
}

bool RLwoReader::readLayer(RByteReader& data)
{
    uint16_t number = 0;
    uint16_t flags = 0;
    RModelData::Float3 pivot;
    std::u16string name;
    // The number keys the layer; flags, pivot and name are read only to check the chunk.
    if (!data.u16be(number) || !data.u16be(flags) || !readVec12(data, pivot) || !readS0(data, name))
        return false;
    auto layer = std::make_unique<Layer>();
    // Taken before the move, which leaves layer null but keeps the object where it is. A repeated
    // number replaces the earlier layer.
    m_layer = layer.get();
    m_layers[number] = std::move(layer);
    return true;
}

bool RLwoReader::readPoints(RByteReader& data)
{
    if (!m_layer)
        return false;
    // A tail shorter than 12 bytes is ignored. The count guarantees the bytes of each point, so
    // the result of readVec12 below is not tested.
    const size_t count = data.remaining() / 12;
    // Past this, 16-bit indices could not address the layer's points.
    if (m_layer->points.size() + count > RModelData::kMaxVertices)
        return false;
    m_layer->points.reserve(m_layer->points.size() + count);
    for (size_t i = 0; i < count; ++i) {
        RModelData::Float3 p;
        readVec12(data, p);
        if (m_negateX)
            p[0] = -p[0];
        if (m_negateZ)
            p[2] = -p[2];
        m_layer->points.push_back(p);
    }
    return true;
}

bool RLwoReader::readMapHeader(RByteReader& data, uint8_t (&type)[4], uint16_t& dimension) const
{
    // The map's name: read, not used.
    std::string name;
    return m_layer && readId(data, type) && data.u16be(dimension) && readS0Bytes(data, name);
}

bool RLwoReader::readVertexMap(RByteReader& data)
{
    uint8_t type[4];
    uint16_t dimension = 0;
    if (!readMapHeader(data, type, dimension))
        return false;
    Layer& layer = *m_layer;
    const bool rgb = isId(type, "RGB ");
    if (rgb || isId(type, "RGBA")) {
        const std::u16string_view tag = rgb ? u"RGB " : u"RGBA";
        if (dimension != (rgb ? 3 : 4)) {
            addLog(RStringUtil::format(u"エラー：VMAP-%ls:不正な次数", std::u16string(tag)));
            return false;
        }
        // RGB and RGBA maps share one table, so a second colour map of either type ends the read.
        if (!layer.colors.empty()) {
            addLog(RStringUtil::format(u"エラー：VMAP-%ls:重複チャンク", std::u16string(tag)));
            return false;
        }
        // Sized by the points read so far, so PNTS must come first; points that the map does not
        // name stay opaque white.
        layer.colors.assign(layer.points.size(), {1.0f, 1.0f, 1.0f, 1.0f});
        while (!data.atEnd()) {
            uint32_t point = 0;
            RModelData::Float4 c{1.0f, 1.0f, 1.0f, 1.0f};
            if (!readVx(data, point) || !readF4(data, c[0]) || !readF4(data, c[1]) || !readF4(data, c[2]) ||
                (!rgb && !readF4(data, c[3])))
                return false;
            if (point >= layer.points.size()) {
                addLog(RStringUtil::format(u"エラー：VMAP-%ls:不正なインデックス番号", std::u16string(tag)));
                return false;
            }
            layer.colors[point] = c;
        }
        return true;
    }
    if (!isId(type, "TXUV"))
        return true;
    if (dimension != 2) {
        addLog(u"エラー：VMAP-TXUV:不正な次数");
        return false;
    }
    if (!layer.texCoords.empty()) {
        addLog(u"エラー：VMAP-TXUV:重複チャンク");
        addLog(u"マルチテクスチャには非対応です");
        return false;
    }
    layer.texCoords.assign(layer.points.size(), {0.0f, 0.0f});
    while (!data.atEnd()) {
        uint32_t point = 0;
        RModelData::Float2 uv;
        if (!readVx(data, point) || !readF4(data, uv[0]) || !readF4(data, uv[1]))
            return false;
        if (point >= layer.points.size()) {
            addLog(u"エラー：VMAP-TXUV:不正なインデックス番号");
            return false;
        }
        layer.texCoords[point] = uv;
    }
    // Flipped once after the loop, so a point listed twice is not flipped twice. Points without an
    // entry are flipped too: their v of 0 becomes 1.
    if (m_flipV)
        for (RModelData::Float2& uv : layer.texCoords)
            uv[1] = 1.0f - uv[1];
    return true;
}

// Gives one polygon its own UV at a shared point by splitting the point: a copy goes to the end of
// the layer and the polygon is pointed at the copy. Other polygons keep the old point and UV.
bool RLwoReader::readDiscontinuousVertexMap(RByteReader& data)
{
    uint8_t type[4];
    uint16_t dimension = 0;
    if (!readMapHeader(data, type, dimension))
        return false;
    if (isId(type, "RGB ") || isId(type, "RGBA")) {
        addLog(isId(type, "RGB ") ? u"VMAD-RGB :頂点カラーの頂点共有は非対応です" : u"VMAD-RGBA:頂点カラーの頂点共有は非対応です");
        return true;
    }
    if (!isId(type, "TXUV"))
        return true;
    if (dimension != 2) {
        addLog(u"VMAD-TXUV:不正な次数");
        return false;
    }
    Layer& layer = *m_layer;
    if (layer.points.empty() || layer.texCoords.empty()) {
        addLog(u"VMAD-TXUV:POLSまたはVMAPチャンクが先行していない");
        addLog(u"※１頂点に対して複数のUVを共有させるなどした場合にこのエラーが発生します");
        return false;
    }
    while (!data.atEnd()) {
        uint32_t point = 0;
        uint32_t polygon = 0;
        RModelData::Float2 uv;
        if (!readVx(data, point) || !readVx(data, polygon) || !readF4(data, uv[0]) || !readF4(data, uv[1]))
            return false;
        if (point >= layer.points.size() || polygon >= layer.polygons.size()) {
            addLog(u"VMAD-TXUV:不正なインデックスまたはポリゴン番号");
            return false;
        }
        // The split point would pass what 16-bit indices address.
        if (layer.points.size() >= RModelData::kMaxVertices)
            return false;
        // readVertexMap flipped only the UVs it read, so a new one is flipped here.
        if (m_flipV)
            uv[1] = 1.0f - uv[1];
        // The copy's index is the old point count: with 100 points, an entry for point 7 in
        // polygon 3 adds point 100 and changes 7 to 100 in polygon 3 only.
        const uint32_t split = uint32_t(layer.points.size());
        layer.points.push_back(layer.points[point]);
        if (!layer.colors.empty())
            layer.colors.push_back(point < layer.colors.size() ? layer.colors[point] : RModelData::Float4{1, 1, 1, 1});
        // Brings the table to the old point count first, so that the new UV lands at index split
        // even when points were added after the TXUV map.
        layer.texCoords.resize(split);
        layer.texCoords.push_back(uv);
        const Polygon& target = layer.polygons[polygon];
        const auto vertices = layer.polygonVertices.begin() + target.first;
        // A repeated entry for the same point and polygon finds nothing to replace, so the first
        // UV stays in use.
        std::replace(vertices, vertices + target.count, point, split);
    }
    return true;
}

bool RLwoReader::readPolygons(RByteReader& data)
{
    if (!m_layer)
        return false;
    uint8_t type[4];
    if (!readId(data, type))
        return false;
    if (isId(type, "MBAL")) {
        addLog(u"POLS-MBAL:メタボールのポリゴンは非対応です");
        return true;
    }
    if (isId(type, "CURV")) {
        addLog(u"POLS-CURV:スプライン曲線のポリゴンは非対応です");
        return true;
    }
    if (!isId(type, "FACE") && !isId(type, "PTCH"))
        return true;
    Layer& layer = *m_layer;
    // Each vertex takes two bytes at least.
    layer.polygonVertices.reserve(layer.polygonVertices.size() + data.remaining() / 2);
    while (!data.atEnd()) {
        uint16_t header = 0;
        if (!data.u16be(header))
            return false;
        Polygon polygon;
        polygon.first = static_cast<uint32_t>(layer.polygonVertices.size());
        // Only the low ten bits hold the count: 0x0404 means 4 vertices, and 1023 is the highest.
        polygon.count = header & 0x3FF;
        for (uint32_t k = 0; k < polygon.count; ++k) {
            uint32_t v = 0;
            // Refuses an index of a point not yet read, since buildModel hands these indices on
            // without a check.
            if (!readVx(data, v) || v >= layer.points.size())
                return false;
            layer.polygonVertices.push_back(v);
        }
        // Polygons with fewer than three vertices are kept too, because PTAG and VMAD address
        // polygons by position.
        layer.polygons.push_back(polygon);
    }
    return true;
}

bool RLwoReader::readTags(RByteReader& data)
{
    while (!data.atEnd()) {
        std::u16string tag;
        if (!readS0(data, tag))
            return false;
        // The position in this list is the tag number that PTAG stores.
        m_tags.push_back(std::move(tag));
    }
    return true;
}

bool RLwoReader::readPolygonTags(RByteReader& data)
{
    if (!m_layer)
        return true;
    uint8_t type[4];
    if (!readId(data, type))
        return false;
    // SURF and COLR both set the surface tag, so the later one wins; SMGP sets the smoothing
    // group.
    const bool surface = isId(type, "SURF") || isId(type, "COLR");
    if (!surface && !isId(type, "SMGP"))
        return true;
    std::vector<Polygon>& polygons = m_layer->polygons;
    while (!data.atEnd()) {
        uint32_t polygon = 0;
        uint16_t tag = 0;
        if (!readVx(data, polygon) || !data.u16be(tag))
            return false;
        if (polygon >= polygons.size()) {
            addLog(u"エラー：サーフェイスのポリゴン番号が範囲外");
            return false;
        }
        (surface ? polygons[polygon].surfaceTag : polygons[polygon].smoothingGroup) = tag;
    }
    return true;
}

bool RLwoReader::readClip(RByteReader& data)
{
    uint32_t index = 0;
    if (!data.u32be(index))
        return false;
    std::u16string fileName;
    while (!data.atEnd()) {
        uint8_t id[4];
        RByteReader sub;
        if (!nextChunk(data, 2, id, sub))
            return false;
        // Only a STIL sub-chunk supplies a name; a clip without one is stored with an empty name.
        if (isId(id, "STIL") && !readS0(sub, fileName))
            return false;
    }
    m_clips[int32_t(index)] = fileName;
    return true;
}

bool RLwoReader::readSurface(RByteReader& data)
{
    std::u16string name;
    std::string source;
    // The source surface's name is read to move past it, then dropped; no values are inherited
    // from it.
    if (!readS0(data, name) || !readS0Bytes(data, source))
        return false;
    Surface surface;
    while (!data.atEnd()) {
        uint8_t id[4];
        RByteReader sub;
        if (!nextChunk(data, 2, id, sub))
            return false;
        uint32_t envelope = 0;
        float value = 0.0f;
        float* field = isId(id, "DIFF")   ? &surface.diffuse
                       : isId(id, "LUMI") ? &surface.luminosity
                       : isId(id, "SPEC") ? &surface.specular
                       : isId(id, "TRAN") ? &surface.transparency
                       : isId(id, "GLOS") ? &surface.glossiness
                                          : nullptr;
        const bool unused = isId(id, "REFL") || isId(id, "TRNL") || isId(id, "BUMP");
        if (isId(id, "COLR")) {
            if (!readVec12(sub, surface.color) || !readVx(sub, envelope))
                return false;
        } else if (field || unused) {
            if (!readF4(sub, value) || !readVx(sub, envelope))
                return false;
            if (field)
                *field = value;
        } else if (isId(id, "SIDE")) {
            uint16_t sidedness;
            if (!sub.u16be(sidedness))
                return false;
        } else if (isId(id, "SMAN")) {
            if (!readF4(sub, value))
                return false;
        } else if (isId(id, "BLOK")) {
            if (!readBlock(sub, surface))
                return false;
        }
    }
    // Surfaces are keyed by name, the same text that a tag holds; a repeated name replaces the
    // earlier surface.
    m_surfaces[name] = std::move(surface);
    return true;
}

bool RLwoReader::readBlock(RByteReader& data, Surface& surface)
{
    uint8_t type[4];
    RByteReader header;
    // The first sub-chunk is the block's header, named after the block type; the attributes of an
    // image map follow it in data.
    if (!nextChunk(data, 2, type, header))
        return false;
    const bool image = isId(type, "IMAP");
    if (!image && !isId(type, "PROC") && !isId(type, "GRAD"))
        return true;
    Block block;
    if (!readS0Bytes(header, block.ordinal))
        return false;
    while (!header.atEnd()) {
        uint8_t id[4];
        RByteReader sub;
        if (!nextChunk(header, 2, id, sub))
            return false;
        uint16_t u16 = 0;
        uint8_t channel[4];
        float opacity = 0.0f;
        uint32_t envelope = 0;
        if (isId(id, "CHAN") && !readId(sub, channel))
            return false;
        if ((isId(id, "ENAB") || isId(id, "NEGA") || isId(id, "AXIS")) && !sub.u16be(u16))
            return false;
        if (isId(id, "OPAC") && (!sub.u16be(block.opacityType) || !readF4(sub, opacity) || !readVx(sub, envelope)))
            return false;
    }
    // Procedural and gradient blocks have their header checked but add no texture.
    if (!image)
        return true;
    while (!data.atEnd()) {
        uint8_t id[4];
        RByteReader sub;
        if (!nextChunk(data, 2, id, sub))
            return false;
        uint32_t clip = 0;
        uint16_t projection = 0;
        std::string uvMap;
        if (isId(id, "IMAG")) {
            if (!readVx(sub, clip))
                return false;
            block.clip = int32_t(clip);
        } else if (isId(id, "PROJ") && !sub.u16be(projection)) {
            return false;
        } else if (isId(id, "VMAP") && !readS0Bytes(sub, uvMap)) {
            return false;
        } else if (isId(id, "WRAP") && (!sub.u16be(block.widthWrap) || !sub.u16be(block.heightWrap))) {
            return false;
        }
    }
    // The material record holds eight textures.
    if (surface.blocks.size() < size_t(RModelData::kMaxTextureIds))
        surface.blocks.push_back(std::move(block));
    return true;
}

bool RLwoReader::buildModel()
{
    for (auto& [number, layer] : m_layers) {
        // Sorting waits until here because PTAG and VMAD number the polygons in file order. Only
        // the Polygon records move; first still points into polygonVertices.
        const auto byTag = [](const Polygon& a, const Polygon& b) { return a.surfaceTag < b.surfaceTag; };
        // Files mostly list each surface's polygons together already.
        if (!std::is_sorted(layer->polygons.begin(), layer->polygons.end(), byTag))
            std::stable_sort(layer->polygons.begin(), layer->polygons.end(), byTag);
        std::map<std::u16string, int32_t> materialOf;
        for (auto& [name, surface] : m_surfaces) {
            const int32_t index = m_model->addMaterial(name);
            materialOf[name] = index;
            RModelData::Material& m = *m_model->materials[size_t(index)];
            const RModelData::Float3& c = surface.color;
            m.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
            m.diffuse = {surface.diffuse * c[0], surface.diffuse * c[1], surface.diffuse * c[2], 1.0f};
            m.specular = {surface.specular * c[0], surface.specular * c[0], surface.specular * c[0], 1.0f};
            m.emissive = {surface.luminosity * c[0], surface.luminosity * c[0], surface.luminosity * c[0], 1.0f};
            m.shininess = surface.glossiness;
            // Ordinals are compared byte by byte as unsigned values, so 0x7F comes before 0x80;
            // blocks with equal ordinals keep their file order.
            std::stable_sort(surface.blocks.begin(), surface.blocks.end(),
                             [](const Block& a, const Block& b) { return a.ordinal < b.ordinal; });
            for (size_t k = 0; k < surface.blocks.size(); ++k) {
                const Block& block = surface.blocks[k];
                const auto clip = m_clips.find(block.clip);
                // Only the file name is kept from the clip's path. An unknown clip gives an empty
                // name but still takes a texture slot.
                const std::u16string file = clip != m_clips.end() ? RPathUtil::fileName(clip->second) : u"";
                const int32_t texture = m_model->addTexture(file, nullptr);
                m_model->textures[size_t(texture)]->filter = 1;
                m_model->textures[size_t(texture)]->wrap = wrapOf(block.widthWrap);
                if (block.widthWrap != block.heightWrap)
                    addLog(u"画像マップの回り込み設定は縦横で同一にしてください（横設定が使われます）");
                m.textureIds[k] = texture;
                m.textureCount = int32_t(k + 1);
            }
        }
        RModelData::Mesh* mesh = nullptr;
        for (size_t i = 0; i < layer->polygons.size(); ++i) {
            const Polygon& polygon = layer->polygons[i];
            // A mesh begins where the tag changes. After the sort, tags 2, 0, 2 read as 0, 2, 2
            // and give two meshes; unsorted they would give three.
            if (i == 0 || polygon.surfaceTag != layer->polygons[i - 1].surfaceTag) {
                if (polygon.surfaceTag < 0 || size_t(polygon.surfaceTag) >= m_tags.size()) {
                    addLog(u"タグIDエラー");
                    return false;
                }
                const std::u16string& name = m_tags[size_t(polygon.surfaceTag)];
                const auto surface = m_surfaces.find(name);
                if (surface == m_surfaces.end()) {
                    addLog(u"サーフェイスIDエラー");
                    return false;
                }
                mesh = m_model->getMesh(m_model->addMesh(name));
                mesh->alpha = 1.0f - surface->second.transparency;
                mesh->materialIndex = materialOf[name];
                for (const Block& block : surface->second.blocks)
                    mesh->blendMode = blendModeOf(block.opacityType);
                const size_t n = layer->points.size();
                // Copies the whole layer so that the polygons' layer indices fit the mesh
                // unchanged.
                mesh->positions = layer->points;
                if (!layer->colors.empty()) {
                    mesh->colors[0] = layer->colors;
                    // Points added after the colour map get white, which keeps the table as long
                    // as the positions.
                    mesh->colors[0].resize(n, {1.0f, 1.0f, 1.0f, 1.0f});
                    mesh->colorSetCount = 1;
                }
                if (!layer->texCoords.empty()) {
                    mesh->texCoords[0] = layer->texCoords;
                    mesh->texCoords[0].resize(n);
                    mesh->texCoordSetCount = 1;
                }
            }
            // Points and lines make no triangle and are left out; a polygon of five vertices gives
            // a fan of three.
            if (polygon.count > 2)
                mesh->addFanFromList(
                    std::span<const uint32_t>(layer->polygonVertices).subspan(polygon.first, polygon.count),
                    m_reverseWinding);
        }
    }
    return true;
}
