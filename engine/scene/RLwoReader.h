#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RByteReader.h"
#include "engine/scene/RModelData.h"
#include "engine/scene/RModelFileReader.h"

// LightWave LWO2 objects: points, faces, one texture-coordinate and one
// colour map per layer, polygon surface tags, surfaces with their colours
// and image-map blocks with their clips. The chunks are parsed first; a
// second pass makes one mesh per layer and surface and one material per
// surface. Every chunk, sub-chunk and entry is checked against its
// enclosing data. The read writes a log of its steps and errors.
class RLwoReader : public RModelFileReader {
public:
    // Flag bits: 0 keeps v as written (else 1 - v), 1 negates x, 2 keeps z
    // (else negated), 3 keeps the winding (else reversed).
    explicit RLwoReader(RModelData* model);
    ~RLwoReader() override;

    // A whole file in memory into the model data, which is not cleared.
    bool read(const void* data, size_t size, uint32_t flags);
    const std::u16string& log() const { return m_log; }

private:
    // Its vertices are [first, first + count) of its layer's polygonVertices.
    struct Polygon {
        uint32_t first = 0;
        uint32_t count = 0;
        int32_t smoothingGroup = -1;
        int32_t surfaceTag = -1;
    };
    struct Layer {
        std::vector<RModelData::Float3> points;
        std::vector<RModelData::Float4> colors;
        std::vector<RModelData::Float2> texCoords;
        std::vector<Polygon> polygons;
        // The vertex lists of all its polygons, one after another.
        std::vector<uint32_t> polygonVertices;
    };
    struct Block {
        std::string ordinal;
        uint16_t opacityType = 0;
        int32_t clip = 0;
        uint16_t widthWrap = 1;
        uint16_t heightWrap = 1;
    };
    struct Surface {
        RModelData::Float3 color{0.78431f, 0.78431f, 0.78431f};
        float diffuse = 1.0f;
        float luminosity = 0.0f;
        float specular = 0.0f;
        float transparency = 0.0f;
        float glossiness = 0.4f;
        std::vector<Block> blocks;
    };

    void addLog(std::u16string_view message);
    bool readChunk(const uint8_t id[4], RByteReader& data);
    bool readLayer(RByteReader& data);
    bool readPoints(RByteReader& data);
    // A VMAP or VMAD's type, dimension and name, in a layer.
    bool readMapHeader(RByteReader& data, uint8_t (&type)[4], uint16_t& dimension) const;
    bool readVertexMap(RByteReader& data);
    bool readDiscontinuousVertexMap(RByteReader& data);
    bool readPolygons(RByteReader& data);
    bool readTags(RByteReader& data);
    bool readPolygonTags(RByteReader& data);
    bool readClip(RByteReader& data);
    bool readSurface(RByteReader& data);
    bool readBlock(RByteReader& data, Surface& surface);
    bool buildModel();

    RModelData* m_model;
    std::u16string m_log;
    bool m_flipV = true;
    bool m_negateX = false;
    bool m_negateZ = true;
    bool m_reverseWinding = true;
    Layer* m_layer = nullptr;
    std::map<int32_t, std::unique_ptr<Layer>> m_layers;
    std::vector<std::u16string> m_tags;
    std::map<int32_t, std::u16string> m_clips;
    std::map<std::u16string, Surface> m_surfaces;
};
