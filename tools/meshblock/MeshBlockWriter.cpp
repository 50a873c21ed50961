#include "tools/meshblock/MeshBlockWriter.h"

#include <cstring>

namespace {

class Out {
public:
    uint32_t size() const { return uint32_t(bytes.size()); }
    void u16(uint16_t v) { put(v, 2); }
    void u32(uint32_t v) { put(v, 4); }
    void f32(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void patch32(uint32_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(v >> (8 * i));
    }
    uint32_t floats(const std::vector<float>& values)
    {
        if (values.empty())
            return 0;
        const uint32_t at = size();
        for (float v : values)
            f32(v);
        return at;
    }

    std::vector<uint8_t> bytes;

private:
    void put(uint32_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
};

}

std::vector<uint8_t> MeshBlockWriter::build() const
{
    Out out;
    out.bytes.resize(36);
    uint32_t sections[6] = {};

    sections[0] = out.size();
    out.u16(uint16_t(groups.size()));
    out.u16(0);
    std::vector<uint32_t> groupListAt;
    for (const std::vector<uint16_t>& g : groups) {
        out.u16(0);
        out.u16(uint16_t(g.size()));
        groupListAt.push_back(out.size());
        out.u32(0);
    }

    sections[1] = out.size();
    out.u32(uint32_t(parts.size()));
    for (const Part& p : parts) {
        out.u16(p.kind);
        out.u16(p.flags);
        out.u16(uint16_t(p.priority));
        out.u16(p.transform);
        out.u32(0);
        out.u16(p.mesh);
        out.u16(0);
        out.u16(p.texture);
        for (int i = 0; i < 5; ++i)
            out.u16(0);
    }

    sections[2] = out.size();
    out.u32(uint32_t(meshes.size()));
    std::vector<uint32_t> meshAt;
    for (size_t i = 0; i < meshes.size(); ++i) {
        meshAt.push_back(out.size());
        for (int w = 0; w < 8; ++w)
            out.u32(0);
    }

    sections[3] = out.size();
    out.u32(0);

    sections[4] = out.size();
    out.u32(uint32_t(textures.size()));
    std::vector<uint32_t> textureAt;
    for (const Texture& t : textures) {
        textureAt.push_back(out.size());
        out.u32(0);
        out.u32(uint32_t(t.pixels.size()));
        out.u32(t.format);
        out.u16(t.width);
        out.u16(t.height);
        out.u32(0);
    }

    sections[5] = out.size();
    out.u32(uint32_t(transforms.size()));
    for (const Transform& t : transforms) {
        for (const std::array<float, 3>* v : {&t.position, &t.rotation, &t.scale})
            for (float f : *v)
                out.f32(f);
    }

    for (size_t i = 0; i < groups.size(); ++i) {
        out.patch32(groupListAt[i], out.size());
        for (uint16_t n : groups[i])
            out.u16(n);
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        const Mesh& m = meshes[i];
        const uint32_t at = meshAt[i];
        out.patch32(at, m.indexCountOverride ? m.indexCountOverride : uint32_t(m.indices.size()));
        out.patch32(at + 4, m.vertexCountOverride ? m.vertexCountOverride : uint32_t(m.positions.size() / 3));
        out.patch32(at + 8, out.size());
        for (uint16_t n : m.indices)
            out.u16(n);
        while (out.size() % 4)
            out.bytes.push_back(0);
        out.patch32(at + 12, out.floats(m.positions));
        out.patch32(at + 16, out.floats(m.colours));
        out.patch32(at + 20, out.floats(m.uvs));
        out.patch32(at + 24, out.floats(m.normals));
        out.patch32(at + 28, out.floats(m.extra));
    }
    for (size_t i = 0; i < textures.size(); ++i) {
        out.patch32(textureAt[i], out.size());
        out.bytes.insert(out.bytes.end(), textures[i].pixels.begin(), textures[i].pixels.end());
    }
    for (int i = 0; i < 6; ++i)
        out.patch32(12 + 4 * uint32_t(i), sections[i]);
    return out.bytes;
}

MeshBlockWriter::Mesh MeshBlockWriter::quad()
{
    Mesh m;
    m.indices = {0, 1, 2, 0, 2, 3};
    m.positions = {-0.5f, -0.5f, 0.0f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, -0.5f, 0.0f};
    m.uvs = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f};
    return m;
}
