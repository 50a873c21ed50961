#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/scene/RModelData.h"
#include "engine/scene/RModelFileReader.h"

// Wavefront OBJ models and their MTL libraries: positions, texture
// coordinates, normals, polygon faces, groups and material selection; in
// the library, three colours, a shininess and a diffuse texture per
// material. The reader never fails: what a line does not say is skipped.
// Shift_JIS names keep both bytes of each pair.
class RObjReader : public RModelFileReader {
public:
    enum TokenType : int32_t {
        kEndOfData = 0,
        kSlash = 1,
        kEndOfLine = 2,
        kWord = 3,
        kInteger = 4,
        kReal = 5,
    };
    // Corners kept of one face.
    static constexpr int32_t kMaxCorners = 32;

    RObjReader();
    ~RObjReader() override;
    RObjReader(const RObjReader&) = delete;
    RObjReader& operator=(const RObjReader&) = delete;

    // Fills the target from the OBJ text; the material library's path
    // joined to the file's folder, empty when the file names none. Flag
    // bits: 0 keeps v as written (else 1 - v), 1 negates x, 2 negates z,
    // 3 reverses the winding.
    std::u16string readObj(const void* data, size_t size, const std::u16string& path, uint32_t modelFlags);
    // Reads the library named by the last readObj, gives the meshes their
    // materials and merges the meshes of each material.
    void readMtl(const void* data, size_t size);

    // The model data filled; the reader's own unless pointed elsewhere.
    RModelData* target;

private:
    struct Token {
        int32_t type = kEndOfData;
        std::string text;
    };

    void beginText(const void* data, size_t size);
    // A character: a byte, or lead x 256 + trail for a Shift_JIS pair; -1
    // at the end.
    int32_t nextChar();
    int32_t appendDigits(std::string& text);
    void pushBackChar(int32_t c) { m_chars.push_back(c); }
    Token nextToken();
    void pushBackToken(Token token) { m_tokens.push_back(std::move(token)); }
    void clearTokens() { m_tokens.clear(); }
    // count values; those a line does not give are 0.
    void readNumbers(float* out, int32_t count);
    // The rest of the line after its blanks, as bytes (a pair as its two).
    std::string readName();
    void readFace(RModelData::Mesh*& mesh, const std::vector<RModelData::Float3>& positions,
                  const std::vector<RModelData::Float3>& texCoords, const std::vector<RModelData::Float3>& normals);
    void skipLine();
    // The last mesh added when it has room for a face of `corners` corners,
    // else a new mesh of its name and material.
    RModelData::Mesh* meshWithRoom(RModelData::Mesh* mesh, int32_t corners);

    RModelData m_model;
    std::u16string m_mtlPath;
    bool m_flipV = true;
    bool m_negateX = false;
    bool m_negateZ = false;
    bool m_reverseWinding = false;
    std::deque<Token> m_tokens;

    const uint8_t* m_cursor = nullptr;
    const uint8_t* m_end = nullptr;
    std::deque<int32_t> m_chars;
};
