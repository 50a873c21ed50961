// RShader::buildAll with GLSL on (the 37 PC programs read from the built-in
// package, their includes expanded, attributes bound and every uniform
// location cached) against compiling and linking the same expanded sources
// with bare GL calls. Run under xvfb-run.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/RPathUtil.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "tests/engine/render/ShaderTestApp.h"
#include "tests/support/GlTestContext.h"

namespace {

// Times making the whole set of PC programs, through RShader::buildAll and through plain GL
// compile and link calls. The reference side first fills one of these structs a program with
// include-expanded source text, outside its timed loop, then compiles, links and deletes the set
// in each iteration. The engine side calls buildAll again and again on one app and context, so its
// time includes whatever loading buildAll does.
struct ExpandedProgram {
    std::string vertex;
    std::string fragment;
};

// Gives an empty string when no source comes back. The text is read as a C string, so the block's
// data has to end in a zero byte.
std::string expanded(RFileLoader& loader, const char16_t* path)
{
    const rs_ptr<RMemBlock> source =
        RShader::loadSource(loader.loadFile(path, 0, 4), 0, RPathUtil::directory(path));
    return source ? std::string(reinterpret_cast<const char*>(source->data())) : std::string();
}

GLuint compile(GLenum kind, const std::string& text)
{
    const GLuint shader = glCreateShader(kind);
    const GLchar* chars = text.c_str();
    glShaderSource(shader, 1, &chars, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    // Asking for the status makes a driver that compiles in the background finish the work here,
    // inside the timed loop; the answer itself is not used.
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return shader;
}

void BM_ShaderBuildAll_engine(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    qx::test::ShaderTestApp app(RBuiltinPackage::data(), RBuiltinPackage::size());
    RGraphicContext context;
    context.setGlslEnabled(true);
    for (auto _ : state) {
        RShader::buildAll();
        glFinish();
    }
    // Called while the app and the context still exist, as both are locals destroyed after this
    // line.
    RShader::releaseAll();
}

void BM_ShaderBuildAll_reference(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    qx::test::ShaderTestApp app(RBuiltinPackage::data(), RBuiltinPackage::size());
    // The loader is reached through the application instance, so the app above has to be
    // constructed first.
    RFileLoader& loader = *RAppBase::instance()->builtinLoader();
    std::vector<ExpandedProgram> programs;
    // Both ends of the id range are included, and programs keeps the table's order.
    for (int32_t id = SPRITE_PC; id <= RSHADER_LAST_PC; ++id) {
        const RShaderRow& row = *RShaderTable::row(id);
        programs.push_back({expanded(loader, row.vertexPath), expanded(loader, row.fragmentPath)});
    }
    std::vector<GLuint> linked;
    for (auto _ : state) {
        for (const ExpandedProgram& p : programs) {
            const GLuint vertex = compile(GL_VERTEX_SHADER, p.vertex);
            const GLuint fragment = compile(GL_FRAGMENT_SHADER, p.fragment);
            const GLuint program = glCreateProgram();
            glAttachShader(program, vertex);
            glAttachShader(program, fragment);
            // An attached shader is only marked for deletion here; GL frees it once
            // glDeleteProgram below detaches it.
            glDeleteShader(vertex);
            glDeleteShader(fragment);
            glLinkProgram(program);
            GLint status = GL_FALSE;
            glGetProgramiv(program, GL_LINK_STATUS, &status);
            linked.push_back(program);
        }
        glFinish();
        // Like the engine's rebuild, the previous set goes before the next.
        for (const GLuint program : linked)
            glDeleteProgram(program);
        linked.clear();
    }
}

BENCHMARK(BM_ShaderBuildAll_engine)->Name("ShaderBuildAll/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShaderBuildAll_reference)->Name("ShaderBuildAll/reference")->Unit(benchmark::kMillisecond);

} // namespace
