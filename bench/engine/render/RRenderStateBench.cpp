// A 1000-draw frame of typical state changes (runs of opaque, cut-out,
// additive and blended draws over eight textures) through the render-state
// cache and texture stages, against bare GL calls setting every state for
// every draw. Both sides draw the same triangle into an 8 x 8 viewport per
// draw, so that the state calls and not the pixels weigh, and end the
// frame with glFinish. Run under xvfb-run.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/render/RRenderState.h"
#include "engine/render/RTexture.h"
#include "engine/render/ShTextureStage.h"
#include "tests/support/GlTestContext.h"

namespace {

constexpr int kDraws = 1000;
constexpr int kTextures = 8;

// blendMode carries two things, as the reference loop splits it: the low three bits choose the
// blend row and bit 8 turns on the alpha test. Mode 9 is thus row 1 with the test.
struct Draw {
    int32_t blendMode;
    int32_t texture;
};

// Runs of 1 to 16 draws of one state; most of them opaque.
std::vector<Draw> frame()
{
    // Eight entries, so that three bits can index the table. Mode 0 fills half of it and mode 9 a
    // quarter.
    static constexpr int32_t kModes[] = {0, 0, 0, 9, 9, 2, 1, 0};
    std::vector<Draw> draws;
    uint32_t v = 7;
    while (draws.size() < kDraws) {
        v = v * 1103515245u + 12345u;
        // Mode, texture and run length come from separate bits of one random value. The first
        // value is 3429651764: its mode bits give 4, so mode 9, its texture bits give 6, and its
        // run bits give 12, so 13 draws.
        const int32_t mode = kModes[(v >> 16) & 7];
        const int32_t texture = static_cast<int32_t>((v >> 20) % kTextures);
        const size_t run = 1 + ((v >> 24) & 15);
        // The second condition cuts the last run short, so that the frame has exactly 1000 draws.
        for (size_t i = 0; i < run && draws.size() < kDraws; ++i)
            draws.push_back({mode, texture});
    }
    return draws;
}

// The draw list is built with the object, but the textures stay null until open() succeeds, so a
// caller must not draw after false.
struct Scene {
    std::array<rs_ptr<RTexture>, kTextures> textures;
    std::vector<Draw> draws = frame();

    bool open()
    {
        if (!qx::test::GlTestContext::open())
            return false;
        for (int i = 0; i < kTextures; ++i) {
            // Eight greys from 0x1F to 0xF8 per channel; even the last multiple does not carry
            // into the next channel. Uploading here keeps that cost out of the first timed frame.
            textures[static_cast<size_t>(i)] = RTexture::createSolid16(0xFF000000u | (0x1F1F1Fu * (i + 1)));
            textures[static_cast<size_t>(i)]->upload();
        }
        // Static because glVertexPointer stores the address and not the values: with no buffer
        // bound, each later glDrawArrays reads this array after open() has returned.
        static const GLfloat triangle[6] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, 8, 8);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, triangle);
        return true;
    }
};

void BM_StateFrame_engine(benchmark::State& state)
{
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    // Both objects outlive the frame loop, so the state left by one frame's last draw is still
    // known at the next frame's first.
    RRenderState cache;
    ShTextureStage stages;
    // Asks the GL for its limits, so it has to follow scene.open().
    stages.queryUnitLimits();
    for (auto _ : state) {
        for (const Draw& d : scene.draws) {
            // Setting the mode and applying it are two steps, and apply has to come before the
            // draw. The texture stage below follows the same pattern.
            cache.setBlendMode(d.blendMode);
            cache.apply();
            stages.setTexture(scene.textures[static_cast<size_t>(d.texture)], 0, 0);
            stages.apply();
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glFinish();
    }
}

// Draws the same list as the engine side but sends every state each time, even inside a run where
// nothing has changed.
void BM_StateFrame_reference(benchmark::State& state)
{
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    // Has no field for the alpha equation, because all three rows use GL_FUNC_ADD, passed directly
    // in the call below.
    struct Blend {
        GLenum rgbEquation, rgbSource, rgbDestination, alphaSource, alphaDestination;
    };
    // The rows of modes 0, 1 and 2.
    static constexpr Blend kRows[3] = {{GL_FUNC_ADD, GL_ONE, GL_ZERO, GL_ONE, GL_ZERO},
                                       {GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA},
                                       {GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE}};
    // The same filtering as the stages ask for.
    GLfloat anisotropy = 1.0f;
    // If the driver does not know this value, the call raises a GL error and leaves the variable
    // at 1, which means no anisotropy.
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    for (auto _ : state) {
        for (const Draw& d : scene.draws) {
            // The masked mode must be 0 to 2 to stay inside kRows, and the modes in frame() are 0,
            // 1, 2 and 9. For 9, 9 & 7 = 1 picks the second row, bit 8 enables the alpha test, and
            // depth writes are off.
            const Blend& b = kRows[d.blendMode & 7];
            const bool alphaTest = (d.blendMode & 8) != 0;
            const bool depthWrites = (d.blendMode & 7) == 0;
            glFrontFace(GL_CCW);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // Enabled for opaque draws as well: factors ONE and ZERO write the source colour
            // unchanged.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(b.rgbSource, b.rgbDestination, b.alphaSource, b.alphaDestination);
            glBlendEquationSeparate(b.rgbEquation, GL_FUNC_ADD);
            if (alphaTest) {
                glEnable(GL_ALPHA_TEST);
                glAlphaFunc(GL_GEQUAL, 0.4f);
            } else {
                glDisable(GL_ALPHA_TEST);
            }
            glEnable(GL_DEPTH_TEST);
            glDepthMask(depthWrites ? GL_TRUE : GL_FALSE);
            // The test lets everything pass but stays enabled, because GL writes no depth at all
            // while the depth test is disabled.
            glDepthFunc(GL_ALWAYS);
            glDisable(GL_STENCIL_TEST);
            const RTexture& t = *scene.textures[static_cast<size_t>(d.texture)];
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, t.glName());
            // Filter and wrap settings belong to the bound texture object, so they have to follow
            // the bind.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            glEnable(GL_TEXTURE_2D);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // Waits for the GL once per frame, as the engine side does, so both times include the
        // finished drawing.
        glFinish();
    }
}

} // namespace

// Both rows report the time of a whole frame; divided by 1000 it is the cost of one draw with its
// state changes.
BENCHMARK(BM_StateFrame_engine)->Name("StateFrame1000/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateFrame_reference)->Name("StateFrame1000/reference")->Unit(benchmark::kMicrosecond);
