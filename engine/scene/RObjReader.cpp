/*
 * Parses OBJ text and then its material library into the target model, through one small scanner
 * that both share. Characters come from nextChar and tokens from nextToken, each with its own
 * push-back stack, so a method that reads too far hands the excess to the next one. readObj
 * gathers the v, vt and vn lists, and readFace copies their entries into the current mesh, one new
 * vertex per face corner. readMtl has to follow readObj, since it uses the library path and the
 * mesh material names left by it.
 */
#include "engine/scene/RObjReader.h"

#include <charconv>

#include "engine/core/RPathUtil.h"
#include "engine/core/RTextConverter.h"
#include "engine/render/RTexture.h"

namespace {

// Explicit ASCII classes: the C runtime's are undefined for pair codes.
bool isDigit(int32_t c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(int32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A zero byte counts as a blank, so it separates tokens and does not end the text; the end is -1.
bool isBlank(int32_t c)
{
    return c == ' ' || c == '\t' || c == 0;
}

// The single-byte half-width katakana, 0xA1 to 0xDF, lie between the two ranges and so never start
// a pair.
bool isLeadByte(uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A character's bytes: one, or both of a Shift_JIS pair.
void appendChar(std::string& text, int32_t c)
{
    // 0x82A0 is stored as 0x82 and then 0xA0, which undoes the combination made by nextChar.
    if (c > 0xFF) {
        text.push_back(char(c >> 8));
        // The low byte is 0, for instance, when a lead byte was the last byte of the text; the
        // lead byte is then stored alone.
        if (c & 0xFF)
            text.push_back(char(c & 0xFF));
    } else {
        text.push_back(char(c));
    }
}

// Names are gathered as bytes and converted whole, so a pair is never split between two
// conversions.
std::u16string wideOf(const std::string& bytes)
{
    std::u16string out;
    RTextConverter::toWString(out, bytes.data(), bytes.size(), RTextEncoding::SHIFT_JIS);
    return out;
}

// std::from_chars ignores the locale, so the decimal point is '.' everywhere. Text that does not
// parse, or a value outside the range of float, gives 0.
float realOf(const std::string& text)
{
    float value = 0.0f;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return 0.0f;
    return value;
}

// A number too large for 64 bits also gives 0, which readFace rejects because OBJ indices start at
// 1.
int64_t integerOf(const std::string& text)
{
    int64_t value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return 0;
    return value;
}

// A library or texture path: joined to nothing when absolute, else to the
// folder of the file that names it.
std::u16string joinedPath(const std::u16string& folder, const std::u16string& path)
{
    return RPathUtil::join(RPathUtil::isAbsolute(path) ? std::u16string() : folder, path);
}

}

// The default target is a member of this object, so it is valid only as long as the reader lives.
RObjReader::RObjReader() : target(&m_model) {}

RObjReader::~RObjReader() = default;

// The text is not copied, so data has to stay valid until the read is over. A null pointer gives
// an empty text whatever the size. Characters pushed back from an earlier text are dropped here,
// while pushed-back tokens are dropped by clearTokens at the end of each read.
void RObjReader::beginText(const void* data, size_t size)
{
    m_cursor = static_cast<const uint8_t*>(data);
    m_end = m_cursor ? m_cursor + size : nullptr;
    m_chars.clear();
}

// Called for every character of the text: defined inline for the callers
// here, which are its only ones.
inline int32_t RObjReader::nextChar()
{
    if (!m_chars.empty()) {
        const int32_t c = m_chars.back();
        m_chars.pop_back();
        return c;
    }
    if (m_cursor == m_end)
        return -1;
    const uint8_t b = *m_cursor++;
    // Both bytes of a pair are taken together, because the second can equal an ASCII letter and
    // would otherwise start a word.
    if (!isLeadByte(b))
        return b;
    if (m_cursor == m_end)
        return b * 256;
    return b * 256 + *m_cursor++;
}

// Appends the digits that follow to text and returns the character after
// them. Digits are single bytes, so a run of them with nothing pushed back
// is read from the text directly.
int32_t RObjReader::appendDigits(std::string& text)
{
    int32_t c = nextChar();
    while (isDigit(c)) {
        text.push_back(char(c));
        // A pushed-back character comes before the text at m_cursor, so the direct run is taken
        // only when none is waiting.
        if (m_chars.empty())
            for (; m_cursor != m_end && isDigit(*m_cursor); ++m_cursor)
                text.push_back(char(*m_cursor));
        c = nextChar();
    }
    return c;
}

// Blanks and characters that start no token are passed over, a carriage return among them, so
// "\r\n" gives one kEndOfLine. Numbers and words read one character too many and push it back,
// which lets a slash or newline right behind them become the next token.
RObjReader::Token RObjReader::nextToken()
{
    if (!m_tokens.empty()) {
        Token token = std::move(m_tokens.back());
        m_tokens.pop_back();
        return token;
    }
    for (;;) {
        int32_t c = nextChar();
        if (isBlank(c))
            continue;
        if (c == '#') {
            // The line end is taken together with the comment and returned as the token, so a
            // comment behind data still ends that line.
            do
                c = nextChar();
            while (c != '\n' && c != '\r' && c != -1);
            if (c == '\r') {
                const int32_t next = nextChar();
                if (next != '\n')
                    pushBackChar(next);
            }
            return {c == -1 ? kEndOfData : kEndOfLine, {}};
        }
        if (c == '\n')
            return {kEndOfLine, {}};
        if (c == '/')
            return {kSlash, "/"};
        if (c == -1)
            return {kEndOfData, {}};
        if (c == '-' || isDigit(c)) {
            Token token{kInteger, {}};
            appendChar(token.text, c);
            // The character after the minus is taken as it is. "-.5" thus keeps the type kInteger,
            // but readNumbers accepts both number types and converts the text with realOf, giving
            // -0.5.
            if (c == '-') {
                const int32_t next = nextChar();
                if (next != -1)
                    appendChar(token.text, next);
            }
            c = appendDigits(token.text);
            if (c == '.') {
                token.type = kReal;
                token.text.push_back('.');
                c = appendDigits(token.text);
            }
            if (c == 'E' || c == 'e') {
                token.type = kReal;
                token.text.push_back('E');
                c = nextChar();
                if (c == '+' || c == '-') {
                    token.text.push_back(char(c));
                    c = nextChar();
                }
                for (; isDigit(c); c = nextChar())
                    token.text.push_back(char(c));
            }
            pushBackChar(c);
            return token;
        }
        // Accepting the underscore keeps map_Kd a single word.
        if (isLetter(c) || c == '_') {
            Token token{kWord, {}};
            for (; isLetter(c) || isDigit(c) || c == '_'; c = nextChar())
                token.text.push_back(char(c));
            pushBackChar(c);
            return token;
        }
    }
}

// Each token uses up one slot, and one that is no number leaves its slot at 0; "v 1 2" gives 1, 2,
// 0. Numbers beyond count stay in the text, where the callers' loops pass over them because they
// act only on words.
void RObjReader::readNumbers(float* out, int32_t count)
{
    std::fill(out, out + count, 0.0f);
    for (int32_t i = 0; i < count; ++i) {
        Token token = nextToken();
        // Stopping here keeps values from being taken from the next line.
        if (token.type == kEndOfLine)
            return;
        if (token.type == kEndOfData) {
            pushBackToken(std::move(token));
            return;
        }
        if (token.type == kInteger || token.type == kReal)
            out[i] = realOf(token.text);
    }
}

// Works on characters, not tokens, so a name can hold spaces, dots, slashes and pairs. It ignores
// m_tokens and therefore has to be called right after the keyword, with no token pushed back. The
// line end is consumed; of "\r\n" the '\n' remains and becomes a kEndOfLine token.
std::string RObjReader::readName()
{
    int32_t c = nextChar();
    while (isBlank(c))
        c = nextChar();
    std::string name;
    for (; c != '\r' && c != '\n' && c != -1; c = nextChar())
        appendChar(name, c);
    return name;
}

void RObjReader::skipLine()
{
    for (Token token = nextToken(); token.type != kEndOfLine; token = nextToken()) {
        if (token.type == kEndOfData) {
            pushBackToken(std::move(token));
            return;
        }
    }
}

RModelData::Mesh* RObjReader::meshWithRoom(RModelData::Mesh* mesh, int32_t corners)
{
    // 16-bit indices address no more vertices; the rest goes on in a mesh
    // of the same name and material.
    if (mesh->positions.size() + size_t(corners) <= RModelData::kMaxVertices)
        return mesh;
    const std::u16string name = mesh->name;
    const std::string material = mesh->materialName;
    RModelData::Mesh* next = target->getMesh(target->addMesh(name));
    next->materialName = material;
    return next;
}

// Reads corners of the forms v, v/vt, v//vn and v/vt/vn until the line ends, kMaxCorners are read
// or an index is out of range, then appends them as new vertices and a fan. The mesh is passed by
// reference because a split moves the caller on to the new mesh.
void RObjReader::readFace(RModelData::Mesh*& mesh, const std::vector<RModelData::Float3>& positions,
                          const std::vector<RModelData::Float3>& texCoords,
                          const std::vector<RModelData::Float3>& normals)
{
    // The corners are read first, so that the mesh is split only when this
    // face would not fit.
    RModelData::Float3 cornerPositions[kMaxCorners];
    RModelData::Float3 cornerNormals[kMaxCorners];
    RModelData::Float2 cornerTexCoords[kMaxCorners];
    uint16_t corners[kMaxCorners];
    int32_t count = 0;
    bool anyTexCoord = false;
    bool anyNormal = false;
    // After a corner's "/": the entry of the list that the next integer
    // names, or the end of the face for one out of range.
    const auto optionalIndex = [this](size_t listSize, size_t& entry, bool& ends) {
        Token token = nextToken();
        if (token.type != kSlash) {
            pushBackToken(std::move(token));
            return false;
        }
        const int32_t c = nextChar();
        // A space after the slash means an empty field: in "1/ 2" the 2 is the position of the
        // next corner.
        if (c == ' ')
            return false;
        pushBackChar(c);
        token = nextToken();
        // In "1//3" the call for the texture coordinate meets the second slash here and pushes it
        // back; the call for the normal then takes that slash and reads the 3.
        if (token.type != kInteger) {
            pushBackToken(std::move(token));
            return false;
        }
        const int64_t index = integerOf(token.text);
        if (index < 1 || uint64_t(index) > listSize) {
            ends = true;
            return false;
        }
        entry = size_t(index - 1);
        return true;
    };
    while (count < kMaxCorners) {
        Token token = nextToken();
        // The line end goes back so that skipLine below stops at it and does not swallow the next
        // line.
        if (token.type == kEndOfLine || token.type == kEndOfData) {
            pushBackToken(std::move(token));
            break;
        }
        const int64_t p = token.type == kInteger ? integerOf(token.text) : 0;
        // A token that is no integer counts as 0 and ends the face like any index out of range;
        // the corners read so far are kept.
        if (p < 1 || uint64_t(p) > positions.size())
            break;
        bool ends = false;
        size_t t = 0;
        size_t n = 0;
        const bool hasTexCoord = optionalIndex(texCoords.size(), t, ends);
        if (ends)
            break;
        const bool hasNormal = optionalIndex(normals.size(), n, ends);
        if (ends)
            break;
        cornerPositions[count] = positions[size_t(p - 1)];
        cornerNormals[count] = hasNormal ? normals[n] : RModelData::Float3{};
        RModelData::Float2 uv{};
        if (hasTexCoord)
            uv = {texCoords[t][0], m_flipV ? 1.0f - texCoords[t][1] : texCoords[t][1]};
        cornerTexCoords[count++] = uv;
        anyTexCoord |= hasTexCoord;
        anyNormal |= hasNormal;
    }
    // Room is sought for the whole face at once, so the indices collected in corners all belong to
    // one mesh.
    mesh = meshWithRoom(mesh, count);
    // A corner without a normal or texture coordinate still adds zeros, which keeps the three
    // arrays equally long.
    for (int32_t i = 0; i < count; ++i) {
        corners[i] = uint16_t(mesh->positions.size());
        mesh->positions.push_back(cornerPositions[i]);
        mesh->normals.push_back(cornerNormals[i]);
        mesh->texCoords[0].push_back(cornerTexCoords[i]);
    }
    mesh->addFan(corners, count, m_reverseWinding);
    mesh->hasNormals = anyNormal;
    mesh->texCoordSetCount = anyTexCoord ? 1 : 0;
    mesh->colorSetCount = 0;
    mesh->influenceCount = 0;
    skipLine();
}

std::u16string RObjReader::readObj(const void* data, size_t size, const std::u16string& path, uint32_t modelFlags)
{
    const std::u16string folder = RPathUtil::directory(path);
    m_flipV = (modelFlags & 1) == 0;
    m_negateX = (modelFlags & 2) != 0;
    m_negateZ = (modelFlags & 4) != 0;
    m_reverseWinding = (modelFlags & 8) != 0;
    std::vector<RModelData::Float3> positions, texCoords, normals;
    positions.reserve(1024);
    texCoords.reserve(1024);
    normals.reserve(1024);
    beginText(data, size);
    RModelData::Mesh* mesh = target->getMesh(target->addMesh(u""));
    for (Token token = nextToken(); token.type != kEndOfData; token = nextToken()) {
        if (token.type != kWord)
            continue;
        const std::string& word = token.text;
        if (word == "v" || word == "vt" || word == "vn") {
            RModelData::Float3 v;
            readNumbers(v.data(), 3);
            if (word == "v") {
                // Negating an axis does not turn the faces round by itself; that is left to the
                // winding flag.
                if (m_negateX)
                    v[0] = -v[0];
                if (m_negateZ)
                    v[2] = -v[2];
                positions.push_back(v);
            } else {
                (word == "vt" ? texCoords : normals).push_back(v);
            }
        } else if (word == "f") {
            readFace(mesh, positions, texCoords, normals);
        } else if (word == "g") {
            const std::string name = readName();
            const std::u16string wide = name.empty() ? u"group" : wideOf(name);
            // A mesh without faces is renamed in place, so a g before the first face takes over
            // the mesh added at the start and leaves no empty one behind.
            if (mesh->indices.empty()) {
                // The current mesh is always the last one added.
                const int32_t index = int32_t(target->meshes.size() - 1);
                // The old name is removed only if it leads to this mesh; an entry for another mesh
                // of the same name stays.
                const auto named = target->meshNames.find(mesh->name);
                if (named != target->meshNames.end() && named->second == index)
                    target->meshNames.erase(named);
                mesh->name = wide;
                target->meshNames[wide] = index;
            } else {
                mesh = target->getMesh(target->addMesh(wide));
            }
        } else if (word == "usemtl") {
            const std::string name = readName();
            // A mesh without faces or without a material takes the name in place. After "usemtl A"
            // and some faces, "usemtl B" starts a second mesh named B, while another "usemtl A"
            // changes nothing.
            if (mesh->indices.empty() || mesh->materialName.empty()) {
                mesh->materialName = name;
            } else if (mesh->materialName != name) {
                mesh = target->getMesh(target->addMesh(wideOf(name)));
                mesh->materialName = name;
            }
        } else if (word == "mtllib") {
            m_mtlPath = joinedPath(folder, wideOf(readName()));
        }
    }
    clearTokens();
    return m_mtlPath;
}

void RObjReader::readMtl(const void* data, size_t size)
{
    // Texture paths are relative to the library's own folder, which need not be that of the OBJ
    // file.
    const std::u16string folder = RPathUtil::directory(m_mtlPath);
    RModelData::Material* material = nullptr;
    beginText(data, size);
    for (Token token = nextToken(); token.type != kEndOfData; token = nextToken()) {
        if (token.type != kWord)
            continue;
        const std::string& word = token.text;
        if (word == "newmtl") {
            material = target->materials[size_t(target->addMaterial(wideOf(readName())))].get();
        } else if (!material) {
            // Settings ahead of the first newmtl have no material to go to.
            continue;
        } else if (word == "Ka" || word == "Kd" || word == "Ks") {
            float c[4];
            readNumbers(c, 4);
            RVector4& colour = word == "Ka" ? material->ambient : word == "Kd" ? material->diffuse : material->specular;
            colour = {c[0], c[1], c[2], c[3]};
        } else if (word == "Ns") {
            float shininess;
            readNumbers(&shininess, 1);
            // An Ns of 1000 becomes 128, and 250 becomes 32.
            material->shininess = shininess / 1000.0f * 128.0f;
        } else if (word == "map_Kd") {
            const int32_t index = target->addTexture(joinedPath(folder, wideOf(readName())), nullptr);
            material->textureCount = 1;
            material->textureIds[0] = index;
        }
    }
    clearTokens();
    // Materials are matched by name only after the whole library is read. A mesh whose name is
    // empty or not found keeps its materialIndex.
    for (const std::unique_ptr<RModelData::Mesh>& mesh : target->meshes) {
        if (mesh->materialName.empty())
            continue;
        const auto found = target->materialNames.find(wideOf(mesh->materialName));
        if (found != target->materialNames.end())
            mesh->materialIndex = found->second;
    }
    // Merging comes last because it groups meshes by the material indices just set.
    target->mergeMeshesByMaterial();
}
