// 100 submitDraws of one static 10,000-vertex mesh through shader 1 (dirty
// checks, cached state, attribute look-ups and the draw) against bare
// glBindBuffer / glVertexAttribPointer / glDrawElements calls on the same
// GL buffers. Both draw into an 8 x 8 viewport, so that the calls and not
// the pixels weigh, and end with glFinish. Run under xvfb-run.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMesh.h"
#include "engine/render/RRender.h"
#include "engine/render/RShader.h"
#include "engine/render/RShaderTable.h"
#include "tests/engine/render/ShaderTestApp.h"
#include "tests/support/GlTestContext.h"

namespace {

// Times 100 identical indexed draws an iteration, once through submitDraw and once through raw GL
// calls. openScene() gets a GL context and then a Scene, whose open() builds the shader and mesh
// and makes one draw before timing starts. Both benchmarks loop over that ready scene and share
// its program, viewport and GL buffers, so only the way the draw is issued differs. The scene is
// torn down when its unique_ptr goes out of scope.
constexpr int32_t kDraws = 100;
constexpr uint32_t kSide = 100;  // 100 x 100 vertices

// The GL context, GLSL shaders and a 99 x 99-cell mesh in shader 1's format,
// uploaded by one draw.
struct Scene {
    // Members are destroyed in reverse order after the destructor body, so the app and the
    // context, declared first, outlive the shader and mesh references.
    qx::test::ShaderTestApp app{RBuiltinPackage::data(), RBuiltinPackage::size()};
    RGraphicContext context;
    rs_ptr<RShader> shader;
    rs_ptr<RMesh> mesh;

    // Has to return true before submit() may run, as submit() dereferences shader and mesh. It
    // gives up early when the app did not start or the shader's program is 0.
    bool open()
    {
        if (!app.started())
            return false;
        context.setGlslEnabled(true);
        RShader::buildAll();
        shader = RShader::get(SPRITE_PC);
        if (!shader || shader->program() == 0)
            return false;
        // 99 x 99 = 9,801 cells of two triangles make 58,806 indices.
        const uint32_t cells = (kSide - 1) * (kSide - 1);
        mesh = new RMesh(SPRITE_PC, kSide * kSide, cells * 6);
        std::vector<float> points;
        for (uint32_t i = 0; i < kSide; ++i)
            for (uint32_t j = 0; j < kSide; ++j)
                points.insert(points.end(),
                              {static_cast<float>(j) / kSide - 0.5f, static_cast<float>(i) / kSide - 0.5f, 0.0f});
        mesh->setPositions(points.data(), kSide * kSide, 0);
        mesh->setVertexColor(1.0f, 1.0f, 1.0f, 1.0f, 0, 0);
        std::vector<uint16_t> indices;
        for (uint32_t i = 0; i + 1 < kSide; ++i) {
            for (uint32_t j = 0; j + 1 < kSide; ++j) {
                // The highest vertex number is 9,999, so 16 bits hold it. The cell at i = 0, j = 0
                // has a = 0 and b = 100 and gives the triangles 0, 101, 1 and 0, 100, 101.
                const auto a = static_cast<uint16_t>(i * kSide + j);
                const auto b = static_cast<uint16_t>(a + kSide);
                indices.insert(indices.end(), {a, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1), a, b,
                                               static_cast<uint16_t>(b + 1)});
            }
        }
        mesh->setIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, 8, 8);
        context.resetRenderState();
        shader->bind();
        // This draw takes the mesh upload and glFinish waits for it, so the timed loops start with
        // filled buffers.
        submit();
        glFinish();
        return true;
    }
    void submit()
    {
        RRender::submitDraw(nullptr, RRender::kTriangles, *shader, *mesh->indexBuffer, *mesh->vertexBuffer, 0,
                            mesh->indexBuffer->indexCount(), RRender::kPolygonKeep, RRender::kShadeKeep);
    }
    ~Scene()
    {
        // The program is unbound and both references are dropped before the two release calls, so
        // that this scene no longer holds what they are to free.
        glUseProgram(0);
        mesh = nullptr;
        shader = nullptr;
        RShader::releaseAll();
        RKeepAliveList::releaseIdleAll();
    }
};

// The scene, or null with the benchmark skipped.
std::unique_ptr<Scene> openScene(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>();
    if (!scene->open()) {
        state.SkipWithError("shader 1 did not build");
        return nullptr;
    }
    return scene;
}

void BM_SubmitDraw_engine(benchmark::State& state)
{
    const std::unique_ptr<Scene> opened = openScene(state);
    if (!opened)
        return;
    Scene& scene = *opened;
    for (auto _ : state) {
        for (int32_t i = 0; i < kDraws; ++i)
            scene.submit();
        glFinish();
    }
}

void BM_SubmitDraw_reference(benchmark::State& state)
{
    const std::unique_ptr<Scene> opened = openScene(state);
    if (!opened)
        return;
    Scene& scene = *opened;
    const RVertexFormatDesc& format = *RShader::vertexFormat(SPRITE_PC);
    const GLuint vbo = scene.mesh->vertexBuffer->vbo();
    const GLuint ibo = scene.mesh->indexBuffer->ibo();
    const auto count = static_cast<GLsizei>(scene.mesh->indexBuffer->indexCount());
    for (auto _ : state) {
        for (int32_t i = 0; i < kDraws; ++i) {
            // glVertexAttribPointer records the buffer bound at the time of the call, so the
            // vertex buffer has to be bound before the attribute loop. No program is set here: the
            // loop relies on the one bound by Scene::open().
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            for (int32_t a = 0; a < format.attributeCount; ++a) {
                const RVertexFormatDesc::Attribute& attribute = format.attributes[static_cast<size_t>(a)];
                // The position in the format table doubles as the GL attribute location, so the
                // program's attributes must be bound in table order.
                glEnableVertexAttribArray(static_cast<GLuint>(a));
                const auto offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(attribute.offset));
                glVertexAttribPointer(static_cast<GLuint>(a), attribute.componentCount, GL_FLOAT, GL_FALSE,
                                      format.stride, offset);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
            for (int32_t a = 0; a < format.attributeCount; ++a)
                glDisableVertexAttribArray(static_cast<GLuint>(a));
        }
        glFinish();
    }
}

} // namespace

BENCHMARK(BM_SubmitDraw_engine)->Name("SubmitDraw100/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitDraw_reference)->Name("SubmitDraw100/reference")->Unit(benchmark::kMicrosecond);
