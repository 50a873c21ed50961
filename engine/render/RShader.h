#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RUniformTable.h"
#include "engine/render/RVertexFormat.h"

// One shader id made drawable: a linked GLSL program with its vertex
// attributes bound by the id's format and the locations of every uniform the
// engine knows, or the fixed-function pipeline (program 0). The table of
// 256 slots is built by buildAll and read by id. Main thread, with the GL
// context current.
class RShader : public RObject {
public:
    static constexpr int32_t kSlotCount = 256;
    // Includes nested this deep are left as they are.
    static constexpr int32_t kMaxIncludeDepth = 17;

    // What the shader knows of one uniform id; -1 everywhere until linked,
    // and location -1 when the program lacks the uniform.
    struct UniformSlot {
        int32_t location = -1;
        int32_t valueType = -1;
        int32_t count = -1;
    };

    RShader() = default;
    ~RShader() override;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // Rebuilds the vertex-format descriptors and one shader per named id:
    // fixed-function with GLSL off or for "FIXED_PIPELINE" rows, else
    // compiled from the application's built-in package. A failed build leaves
    // its slot empty.
    static void buildAll();
    // Empties every slot and frees the descriptors.
    static void releaseAll();
    // The shader of a slot, null when it is empty or out of range.
    static rs_ptr<RShader> get(int32_t id);
    // GL 2.0 or later with the graphic context's GLSL switch on.
    static bool isAvailable();
    // The laid-out vertex format of a shader id, made by buildAll; null for an
    // id without attributes or before buildAll.
    static const RVertexFormatDesc* vertexFormat(int32_t id);

    // The source with its "#include" lines expanded from files beside it
    // (directory is the source's own folder), as 7-bit text ending in LF
    // with a terminating zero. At depth kMaxIncludeDepth or for an empty or
    // null block, the block itself.
    static rs_ptr<RMemBlock> loadSource(const rs_ptr<RMemBlock>& source, int32_t depth,
                                        const std::u16string& directory);
    // The text re-encoded as 7-bit ASCII with a terminating zero: the
    // byte-order mark chooses UTF-8 or UTF-16, every character above 127
    // becomes '?'. Null when it cannot be converted.
    static rs_ptr<RMemBlock> normaliseSource(const rs_ptr<RMemBlock>& block);

    // Builds this shader for id from two source blocks: the GLSL program when
    // shaders are available, else the fixed-function form (true). False,
    // with the shader reset, when a compile or the link fails.
    bool create(int32_t id, const rs_ptr<RMemBlock>& vertexSource, const rs_ptr<RMemBlock>& fragmentSource,
                const std::u16string& vertexPath, const std::u16string& fragmentPath);
    // Makes the shader current with one glUseProgram, none when its program
    // is current already; a change marks the alpha test, the texture stages
    // and the combiner dirty. Returns the bound flag.
    bool bind();

    // Uniform uploads at the cached location (GL ignores -1). Each refuses an
    // id of RUNIFORM_COUNT or more, without a GL call, with false.
    // components picks glUniform1fv to glUniform4fv.
    bool setUniformVector(int32_t id, const float* data, int32_t count, int32_t components) const;
    // glUniform1iv with count 1.
    bool setUniformInt(int32_t id, const int32_t* data) const;
    // Row-major matrices, sent transposed; rows picks glUniformMatrix3fv or
    // glUniformMatrix4fv.
    bool setUniformMatrix(int32_t id, const float* data, int32_t count, int32_t rows) const;

    int32_t id() const { return m_id; }
    const RShaderRow* row() const { return m_row; }
    bool isCreated() const { return m_created; }
    bool isBound() const { return m_bound; }
    // A draw has used the binding: the next bind of this shader is no news.
    void clearBound() { m_bound = false; }
    // 0 for the fixed-function pipeline.
    uint32_t program() const { return m_program; }
    // The slot of a uniform id; an empty slot outside 0-108.
    UniformSlot uniform(int32_t id) const;
    int32_t uniformLocation(int32_t id) const { return uniform(id).location; }

private:
    void reset();
    void deleteProgram();
    // The fixed-function form of id.
    void makeFixed(int32_t id);
    // The location, value type and count of every uniform id.
    void cacheUniforms();
    bool build(const rs_ptr<RMemBlock>& vertexSource, const rs_ptr<RMemBlock>& fragmentSource,
               const std::u16string& vertexPath, const std::u16string& fragmentPath);

    bool m_created = false;
    int32_t m_id = 0;
    const RShaderRow* m_row = nullptr;
    bool m_bound = false;
    std::array<UniformSlot, RUNIFORM_COUNT> m_uniforms{};
    uint32_t m_program = 0;
};
