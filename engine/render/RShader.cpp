/*
 * Builds the table's shaders and keeps them by id, together with the vertex formats. buildAll
 * loads each source pair and create compiles it, expanding includes and reducing the text to ASCII
 * on the way; the linked program's uniform locations are then cached by table id. Where GLSL is
 * off, or a row is fixed-pipeline, the shader has program 0 and is known by its id alone. bind
 * compares that id with the context's current one, so whatever deletes or switches programs must
 * keep the context's value in step.
 */
#include <GL/glew.h>

#include "engine/render/RShader.h"

#include "engine/app/RAppBase.h"
#include "engine/core/RPathUtil.h"
#include "engine/core/RTextConverter.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"

#include <algorithm>
#include <memory>
#include <string_view>

// Constant initialisation makes the pool ready before any start-up code that runs at load time.
constinit RObjectPool RShader::s_pool;

namespace {

// Defined after the pool, so they go before it at exit.
constinit std::array<rs_ptr<RShader>, RShader::kSlotCount> g_slots{};
// Indexed by shader id; an id whose format entry is empty keeps a null pointer.
std::array<std::unique_ptr<RVertexFormatDesc>, RShaderTable::kIdCount> g_formats;

// Null without an application or without its loader. buildAll then has no sources, and loadSource
// leaves include lines as they are.
RFileLoader* appLoader()
{
    RAppBase* app = RAppBase::instance();
    return app ? app->builtinLoader().get() : nullptr;
}

bool glslSwitchedOn()
{
    const RGraphicContext* context = RGraphicContext::instance();
    return context && context->isGlslEnabled();
}

// The bytes of a block as text, without the terminating zeros of a
// normalised or expanded block.
std::string_view textOf(const RMemBlock& block)
{
    // The view points into the block, so the block must outlive it. The bytes "ab" followed by two
    // zeros give a text of length 2.
    std::string_view text(reinterpret_cast<const char*>(block.data()), static_cast<size_t>(block.size()));
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    return text;
}

rs_ptr<RMemBlock> terminatedBlock(std::string_view text)
{
    // One byte more than the text, for the closing zero that textOf takes off again.
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(text.size() + 1));
    if (!block)
        return nullptr;
    std::copy(text.begin(), text.end(), block->data());
    block->data()[text.size()] = 0;
    return block;
}

// The file name between the double quotes after an "#include" that no "//"
// comments out; empty when the line includes nothing.
std::string_view includedName(std::string_view line)
{
    const size_t include = line.find("#include");
    if (include == std::string_view::npos)
        return {};
    // Only a "//" ahead of the directive disables it; one after the file name is an ordinary
    // trailing comment.
    const size_t comment = line.find("//");
    if (comment != std::string_view::npos && comment < include)
        return {};
    const size_t open = line.find('"', include);
    if (open == std::string_view::npos)
        return {};
    const size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    // In #include "fog.h" the quotes stand at 9 and 15, so 15 - 9 - 1 gives the 5 letters of the
    // name.
    return line.substr(open + 1, close - open - 1);
}

// Turns one byte into one UTF-16 unit, which is right for the ASCII that normaliseSource produces.
std::u16string widen(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

// Expands the includes relative to the source's own directory, then compiles. Returns 0 on failure
// with nothing left to delete; otherwise the caller owns the shader object.
GLuint compile(GLenum kind, const rs_ptr<RMemBlock>& source, const std::u16string& path)
{
    const rs_ptr<RMemBlock> expanded = RShader::loadSource(source, 0, RPathUtil::directory(path));
    if (!expanded)
        return 0;
    const std::string_view text = textOf(*expanded);
    const GLchar* chars = text.data();
    // The length is passed because textOf leaves the closing zero out of the view.
    const auto length = static_cast<GLint>(text.size());
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &chars, &length);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

RShader::~RShader()
{
    deleteProgram();
}

void RShader::deleteProgram()
{
    // A later shader may be built under the same id: it must not pass for current.
    if (RGraphicContext* context = RGraphicContext::instance();
        context && context->currentProgram() == static_cast<uint32_t>(m_id))
        context->setCurrentProgram(RGraphicContext::kNoProgram);
    // A fixed-function shader has nothing to delete in GL, but the check above still had to run
    // for it.
    if (m_program == 0)
        return;
    glDeleteProgram(m_program);
    m_program = 0;
}

void RShader::reset()
{
    deleteProgram();
    m_id = 0;
    m_row = nullptr;
    m_created = false;
    m_uniforms.fill(UniformSlot{});
}

// Leaves a usable shader with program 0. deleteProgram must run before the id changes, as it
// compares the old id with the context's current one. create also starts here, so the id and row
// are in place before build needs them.
void RShader::makeFixed(int32_t id)
{
    deleteProgram();
    m_id = id;
    const RShaderRow* row = RShaderTable::row(id);
    m_row = row && row->name ? row : nullptr;
    m_created = true;
    m_uniforms.fill(UniformSlot{});
}

// Needs both the driver's GL 2.0 support and the context's own GLSL switch.
bool RShader::isAvailable()
{
    return RGlCaps::hasGl20 && glslSwitchedOn();
}

// Drops this table's references only; a shader held elsewhere lives on, and its GL program goes
// with the last reference.
void RShader::releaseAll()
{
    for (rs_ptr<RShader>& slot : g_slots)
        slot.reset();
    for (std::unique_ptr<RVertexFormatDesc>& format : g_formats)
        format.reset();
}

// Rebuilds both tables from nothing. Formats are made for ids with an entry, whether or not their
// shader succeeds. Shaders start at id 1, so slot 0 stays null.
void RShader::buildAll()
{
    releaseAll();
    for (int32_t id = 0; id < RShaderTable::kIdCount; ++id) {
        const std::span<const RVertexAttribute> entry = RVertexFormat::entry(id);
        if (!entry.empty())
            g_formats[static_cast<size_t>(id)] = std::make_unique<RVertexFormatDesc>(RVertexFormatDesc::fromEntry(entry));
    }

    const bool glsl = glslSwitchedOn();
    RFileLoader* loader = appLoader();
    for (int32_t id = 1; id < RShaderTable::kIdCount; ++id) {
        const RShaderRow* row = RShaderTable::row(id);
        if (!row->name)
            continue;
        rs_ptr<RShader> shader(new RShader());
        if (!shader)
            continue;
        // With GLSL off, every named row takes this branch and no source file is read.
        if (!glsl || RShaderTable::isFixedPipeline(*row)) {
            shader->makeFixed(id);
        } else {
            const std::u16string vertexPath = row->vertexPath;
            const std::u16string fragmentPath = row->fragmentPath;
            const rs_ptr<RMemBlock> vertexSource = loader ? loader->loadFile(vertexPath, 0, 4) : nullptr;
            const rs_ptr<RMemBlock> fragmentSource = loader ? loader->loadFile(fragmentPath, 0, 4) : nullptr;
            // A shader that fails to build leaves its slot null, so get returns null for it while
            // the other ids go on.
            if (!shader->create(id, vertexSource, fragmentSource, vertexPath, fragmentPath))
                shader.reset();
        }
        g_slots[static_cast<size_t>(id)] = shader;
    }
}

rs_ptr<RShader> RShader::get(int32_t id)
{
    if (id < 0 || id >= kSlotCount)
        return nullptr;
    return g_slots[static_cast<size_t>(id)];
}

// The table owns the result. releaseAll and buildAll destroy it, so callers must not keep the
// pointer across them.
const RVertexFormatDesc* RShader::vertexFormat(int32_t id)
{
    if (id < 0 || id >= RShaderTable::kIdCount)
        return nullptr;
    return g_formats[static_cast<size_t>(id)].get();
}

// Succeeds without compiling when GLSL is unavailable, leaving the fixed-function shader that
// makeFixed set up. After a failed build, reset clears the id and deletes any program already
// made.
bool RShader::create(int32_t id, const rs_ptr<RMemBlock>& vertexSource, const rs_ptr<RMemBlock>& fragmentSource,
                     const std::u16string& vertexPath, const std::u16string& fragmentPath)
{
    makeFixed(id);
    if (!isAvailable())
        return true;
    if (build(vertexSource, fragmentSource, vertexPath, fragmentPath))
        return true;
    reset();
    return false;
}

bool RShader::build(const rs_ptr<RMemBlock>& vertexSource, const rs_ptr<RMemBlock>& fragmentSource,
                    const std::u16string& vertexPath, const std::u16string& fragmentPath)
{
    if (!vertexSource || !fragmentSource)
        return false;
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, vertexPath);
    if (vertex == 0)
        return false;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, fragmentPath);
    if (fragment == 0) {
        // The vertex shader has no program to own it yet, so it is deleted by hand.
        glDeleteShader(vertex);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    // The program keeps them alive.
    glDeleteShader(vertex);
    glDeleteShader(fragment);

    // Attribute bindings take effect at link time, so they come before glLinkProgram. The position
    // in the format is the location: the third attribute gets 2.
    const std::span<const RVertexAttribute> format = RVertexFormat::entry(m_id);
    for (size_t i = 0; i < format.size(); ++i)
        glBindAttribLocation(m_program, static_cast<GLuint>(i), format[i].name);
    glLinkProgram(m_program);
    GLint status = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    // The failed program stays in m_program for create to delete through reset.
    if (status != GL_TRUE)
        return false;

    cacheUniforms();
    return true;
}

// Needs a linked program. Every slot starts at location -1, which GL ignores in glUniform calls,
// so the setters need no test for names the program does not use.
void RShader::cacheUniforms()
{
    for (int32_t id = 0; id < RUNIFORM_COUNT; ++id) {
        const RUniformEntry& entry = *RUniformTable::entry(id);
        m_uniforms[static_cast<size_t>(id)] = {-1, entry.valueType, entry.count};
    }
    // Asking GL for each of the table's names costs two hundred calls a
    // program; the program's own few active uniforms give the same
    // locations (every other name has none).
    GLint active = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &active);
    GLint longest = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The reported length includes the closing zero. At least one byte is kept, so a program
    // without uniforms still has a valid buffer.
    std::string name(static_cast<size_t>(std::max(longest, 1)), '\0');
    for (GLint i = 0; i < active; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size, &type,
                           name.data());
        std::string_view base(name.data(), static_cast<size_t>(length));
        // Arrays are listed by their first element.
        if (base.ends_with("[0]"))
            base.remove_suffix(3);
        // Copied into a string because the view has no closing zero once "[0]" is cut off.
        // Built-in uniforms, which GL also lists, get -1 here.
        const GLint location = glGetUniformLocation(m_program, std::string(base).c_str());
        // Does not stop at a match, so table ids that share a name all get the location.
        for (int32_t id = 0; id < RUNIFORM_COUNT; ++id)
            if (base == RUniformTable::entry(id)->name)
                m_uniforms[static_cast<size_t>(id)].location = location;
    }
}

bool RShader::bind()
{
    RGraphicContext* context = RGraphicContext::instance();
    // Every fixed-function shader has program 0: the id tells them apart.
    if (context && context->currentProgram() == static_cast<uint32_t>(m_id))
        return m_bound;
    // Without GL 2.0 there is no glUseProgram to call, and recording the id below is the whole
    // switch.
    if (RGlCaps::hasGl20)
        glUseProgram(m_program);
    // The alpha test, texture stages and combiner were last sent under another shader, so they are
    // marked to be sent again under this one.
    if (context) {
        context->setCurrentProgram(static_cast<uint32_t>(m_id));
        context->renderState().dirty |= RRenderState::kAlphaTest;
        context->textureStages().markAllDirty();
        context->textureCombiner().markAllDirty();
    }
    m_bound = true;
    return true;
}

RShader::UniformSlot RShader::uniform(int32_t id) const
{
    if (id < 0 || id >= RUNIFORM_COUNT)
        return {};
    return m_uniforms[static_cast<size_t>(id)];
}

// Acts on the program GL has in use, so bind must come first. count is in elements: 2 elements of
// 3 components read 6 floats. The result tells only whether the id is in range; a uniform the
// program lacks also gives true.
bool RShader::setUniformVector(int32_t id, const float* data, int32_t count, int32_t components) const
{
    if (id < 0 || id >= RUNIFORM_COUNT)
        return false;
    const GLint location = m_uniforms[static_cast<size_t>(id)].location;
    switch (components) {
    case 1:
        glUniform1fv(location, count, data);
        break;
    case 2:
        glUniform2fv(location, count, data);
        break;
    case 3:
        glUniform3fv(location, count, data);
        break;
    default:
        glUniform4fv(location, count, data);
        break;
    }
    return true;
}

bool RShader::setUniformInt(int32_t id, const int32_t* data) const
{
    if (id < 0 || id >= RUNIFORM_COUNT)
        return false;
    glUniform1iv(m_uniforms[static_cast<size_t>(id)].location, 1, data);
    return true;
}

// GL_TRUE has GL transpose the data, so matrices are given row by row. Each takes 9 floats when
// rows is 3, and 16 for any other value.
bool RShader::setUniformMatrix(int32_t id, const float* data, int32_t count, int32_t rows) const
{
    if (id < 0 || id >= RUNIFORM_COUNT)
        return false;
    const GLint location = m_uniforms[static_cast<size_t>(id)].location;
    if (rows == 3)
        glUniformMatrix3fv(location, count, GL_TRUE, data);
    else
        glUniformMatrix4fv(location, count, GL_TRUE, data);
    return true;
}

// Gives the compiler plain ASCII with a closing zero. Other encodings go through UTF-16, and a
// character above 127 becomes one '?'. Null means there was no block, the text could not be
// decoded, or no memory was had for the result.
rs_ptr<RMemBlock> RShader::normaliseSource(const rs_ptr<RMemBlock>& block)
{
    if (!block)
        return nullptr;
    const auto size = static_cast<size_t>(block->size());
    RTextEncoding encoding = RTextEncoding::DETECT;
    // Returns the length of the byte order mark, which is skipped when decoding, and sets the
    // encoding.
    const size_t mark = RTextConverter::detectBom(encoding, block->data(), size);
    // Plain ASCII, the usual source, is already what the compiler gets.
    const uint8_t* bytes = block->data();
    if (mark == 0 && encoding == RTextEncoding::UTF8 && std::all_of(bytes, bytes + size, [](uint8_t b) { return b < 0x80; }))
        return terminatedBlock(textOf(*block));
    std::u16string wide;
    if (!RTextConverter::toWString(wide, block->data() + mark, size - mark, encoding))
        return nullptr;
    // A terminating zero of the file is not part of the text.
    while (!wide.empty() && wide.back() == u'\0')
        wide.pop_back();
    std::string ascii;
    ascii.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t c = wide[i];
        // A surrogate pair is one character.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000)
            ++i;
        // For a surrogate pair c still holds the first half, so the pair gives one '?' and not
        // two.
        ascii.push_back(c > 127 ? '?' : static_cast<char>(c));
    }
    return terminatedBlock(ascii);
}

// Replaces each include line by the named file's text, calling itself for that file's own
// includes. At the depth limit the source comes back unexpanded, which ends the recursion when a
// file includes itself.
rs_ptr<RMemBlock> RShader::loadSource(const rs_ptr<RMemBlock>& source, int32_t depth, const std::u16string& directory)
{
    if (depth >= kMaxIncludeDepth || !source || source->size() == 0)
        return source;
    const rs_ptr<RMemBlock> normalised = normaliseSource(source);
    // If normalising fails the raw bytes are used. The view points into one of the two blocks, and
    // both live until the function returns.
    const std::string_view text = textOf(normalised ? *normalised : *source);

    RFileLoader* loader = appLoader();
    std::string out;
    out.reserve(text.size() + 1);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // A CR LF pair is one line break. In "a\r\nb" the line ends at 1, pos becomes 2, and
        // skipping the LF makes it 3.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;

        const std::string_view name = includedName(line);
        rs_ptr<RMemBlock> included;
        std::u16string path;
        if (!name.empty() && loader) {
            // Names are relative to the directory of the including file, so the recursive call
            // below passes the included file's directory.
            path = RPathUtil::join(directory, widen(name));
            if (!path.empty())
                included = loader->loadFile(path, 0, 4);
        }
        const rs_ptr<RMemBlock> expanded =
            included ? loadSource(included, depth + 1, RPathUtil::directory(path)) : nullptr;
        // The text takes the place of the entire include line, with a line break added if it lacks
        // one, so the next line cannot run into it. A file that did not load leaves its line in
        // the output for the compiler to see.
        if (expanded) {
            const std::string_view body = textOf(*expanded);
            out.append(body);
            if (body.empty() || body.back() != '\n')
                out.push_back('\n');
        } else {
            out.append(line);
            out.push_back('\n');
        }
    }
    return terminatedBlock(out);
}
