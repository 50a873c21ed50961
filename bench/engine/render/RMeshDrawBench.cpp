// A 1000-mesh-node frame through the world pass (one shared material, mesh
// and texture, so the state and program caches have something to keep),
// against a naive loop of bare GL calls that binds the program, the
// textures, every state, every uniform and the arrays for each draw; with
// GL calls per draw as a counter. And the bone-matrix pass of a 64-bone
// skeleton playing forward with its key cache, against the same pass
// searching every curve from its first key. Run under xvfb-run.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/render/RBoneAnimeState.h"
#include "engine/render/RDaxBoneUtil.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RShader.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RWorldNode.h"
#include "tests/engine/render/PipelineTestContext.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"
#include "tools/dax/DaxWriter.h"

namespace {

// Also the divisor of the per-draw counters, so both mesh benchmarks must draw exactly this many
// times per frame.
constexpr int kNodes = 1000;

// Members are built in the order declared, and material is taken from pipeline.context, so
// pipeline has to stay first. It is then also destroyed last, after everything made on top of it.
struct World {
    qx::test::PipelineTestContext pipeline;
    rs_ptr<RWorldNode> world{new RWorldNode};
    rs_ptr<RCameraNode> camera = qx::test::makeTopCamera(64);
    rs_ptr<RMesh> mesh = RMesh::createRect(0, 4, 4, 0, 0, 2);
    rs_ptr<RTexture> texture = RTexture::createSolid16(0xFF4080C0u);
    rs_ptr<RMaterial> material = pipeline.context.getDefaultMaterial();

    World()
    {
        world->setCamera(camera);
        world->addChild(camera.get());
        for (int i = 0; i < kNodes; ++i) {
            rs_ptr<RMeshNode> node = new RMeshNode();
            node->setMesh(mesh, false);
            node->setTexture(texture);
            // Lays the nodes on a grid 32 wide, centred near the origin. Node 70 is at column 6,
            // row 2, so at (-10, -14); node 999 is at column 7, row 31, so at (-9, 15).
            node->setPositionXYZ(static_cast<float>(i % 32) - 16.0f, static_cast<float>(i / 32) - 16.0f, 0.0f);
            world->addChild(node.get());
        }
        glDisable(GL_SCISSOR_TEST);
        // The small viewport keeps pixel work low, so that the cost of the calls dominates.
        glViewport(0, 0, 8, 8);
        // Visibility is collected once here, so frame() measures drawing and not the walk through
        // the tree.
        world->clearNodeList();
        world->collectVisible(*world);
        world->treeChanged = false;
    }
    // glFinish waits until GL has done the work, so a frame's cost cannot slip into the next one
    // or past the end of the timing.
    void frame()
    {
        world->drawVisibleNodes();
        glFinish();
    }
};

// The draw the world pass makes for each node, spelled out in bare GL.
struct NaiveDraw {
    GLuint program = 0;
    GLuint texture = 0;
    GLuint white = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    GLsizei stride = 0;
    // Both arrays follow the order of the name tables in the constructor, and draw addresses them
    // by position.
    std::array<GLint, 3> attributes{};
    std::array<GLint, 24> uniforms{};

    // Keeps bare GL names without owning them, so the World must outlive this object. A frame has
    // to be drawn first, so that the program, textures and buffers exist when their names are
    // read.
    explicit NaiveDraw(World& w)
    {
        program = w.material->getShader()->program();
        texture = w.texture->glName();
        white = w.pipeline.context.getWhiteTexture()->glName();
        vbo = w.mesh->vertexBuffer->vbo();
        ibo = w.mesh->indexBuffer->ibo();
        indexCount = static_cast<GLsizei>(w.mesh->indexBuffer->indexCount());
        stride = static_cast<GLsizei>(w.mesh->vertexBuffer->array().strides[1]);
        static const char* const kAttributes[] = {"aPosition", "aColor", "aTexCoord0"};
        for (size_t i = 0; i < attributes.size(); ++i)
            attributes[i] = glGetAttribLocation(program, kAttributes[i]);
        // The order is fixed by draw, which picks the call by index: 0 and 1 are matrices, 2 and 3
        // four-part vectors, 4 a three-part vector, 8 and 9 samplers. A name inserted in the
        // middle would shift every later call onto the wrong uniform.
        static const char* const kUniforms[] = {
            "worldViewProjection", "world", "ambientColor", "diffuseColor", "camPos", "planeFogParam",
            "depthFogParam", "lengthFogParam", "tex0", "tex1", "mulColor", "addColor", "alphaMask",
            "planeFogColor", "depthFogColor", "modelViewMatrix", "projection", "uvProj", "normalMatrix",
            "worldInverseTranspose", "lamp0Vec", "rimPower", "rimColor", "uMtxTex0"};
        // A name the program does not use yields -1, and glUniform calls silently ignore that
        // location, so draw needs no test for it.
        for (size_t i = 0; i < uniforms.size(); ++i)
            uniforms[i] = glGetUniformLocation(program, kUniforms[i]);
    }

    void draw(const RMatrix44& m) const
    {
        // Sixteen zeros cover the longest read made from this array, the nine floats of the 3 x 3
        // matrix.
        static const float kZero[16] = {};
        static const float kOne[4] = {1, 1, 1, 1};
        glUseProgram(program);
        // Unit 1 is bound before unit 0, which leaves unit 0 active. The units match the sampler
        // values set below, 0 for tex0 and 1 for tex1.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, white);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glDisable(GL_STENCIL_TEST);
        // GL_TRUE has GL transpose the matrix as it is loaded, because m.m is stored by rows.
        for (size_t i = 0; i < 2; ++i)
            glUniformMatrix4fv(uniforms[i], 1, GL_TRUE, m.m);
        for (size_t i = 2; i < 4; ++i)
            glUniform4fv(uniforms[i], 1, kOne);
        glUniform3fv(uniforms[4], 1, kZero);
        for (size_t i = 5; i < 8; ++i)
            glUniform2fv(uniforms[i], 1, kZero);
        glUniform1i(uniforms[8], 0);
        glUniform1i(uniforms[9], 1);
        glUniform4fv(uniforms[10], 1, kOne);
        glUniform3fv(uniforms[11], 1, kZero);
        for (size_t i = 12; i < 15; ++i)
            glUniform4fv(uniforms[i], 1, kZero);
        for (size_t i = 15; i < 18; ++i)
            glUniformMatrix4fv(uniforms[i], 1, GL_TRUE, m.m);
        glUniformMatrix3fv(uniforms[18], 1, GL_TRUE, kZero);
        glUniformMatrix4fv(uniforms[19], 1, GL_TRUE, m.m);
        glUniform3fv(uniforms[20], 1, kZero);
        glUniform1f(uniforms[21], 0.0f);
        glUniform3fv(uniforms[22], 1, kZero);
        glUniformMatrix4fv(uniforms[23], 1, GL_TRUE, m.m);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        // Position, colour and texture coordinates are interleaved floats: 3 * 4 = 12 bytes of
        // position, then 4 * 4 = 16 of colour, so the coordinates start at 28.
        static const uintptr_t kOffsets[] = {0, 12, 28};
        static const GLint kSizes[] = {3, 4, 2};
        for (size_t i = 0; i < attributes.size(); ++i) {
            // The location is -1 when the program has no such attribute; cast to GLuint it would
            // be an invalid index, so it is skipped.
            if (attributes[i] < 0)
                continue;
            glEnableVertexAttribArray(static_cast<GLuint>(attributes[i]));
            glVertexAttribPointer(static_cast<GLuint>(attributes[i]), kSizes[i], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(kOffsets[i]));
        }
        // With an element buffer bound, the null pointer means offset 0 in that buffer.
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
};

// Runs one extra frame with a recorder that lives just for this call, so the timed loop is not
// slowed by recording. The frame's glFinish is spread over the draws too: one call adds 0.001 to
// the figure.
template <class Frame>
void countCalls(benchmark::State& state, Frame frame)
{
    qx::test::GlCallRecorder recorder;
    frame();
    state.counters["gl_calls_per_draw"] = static_cast<double>(recorder.calls().size()) / kNodes;
}

void BM_MeshFrame_engine(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    World w;
    // A first frame outside the timing lets work done just once, and the filling of caches, happen
    // before calls are counted or timed.
    w.frame();
    countCalls(state, [&w] { w.frame(); });
    for (auto _ : state)
        w.frame();
    // The rate is 1000 * 1e-6 * iterations / time, and inverting it gives microseconds per draw. A
    // 2 ms frame gives 0.001 / 0.002 = 0.5, inverted to 2.
    state.counters["draw_us"] =
        benchmark::Counter(kNodes * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MeshFrame_reference(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    World w;
    // Has to come before NaiveDraw, which reads the names of GL objects that drawing brings into
    // being.
    w.frame();
    const NaiveDraw naive(w);
    RMatrix44 m;
    const auto frame = [&] {
        for (int i = 0; i < kNodes; ++i) {
            // Element 3 is the x translation in a matrix stored by rows. It runs from 0 to 0.31
            // and repeats every 32 draws, so neighbouring draws load different matrices.
            m.m[3] = static_cast<float>(i % 32) * 0.01f;
            naive.draw(m);
        }
        glFinish();
    };
    countCalls(state, frame);
    for (auto _ : state)
        frame();
    state.counters["draw_us"] =
        benchmark::Counter(kNodes * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The loop called glUseProgram without telling the context. Clearing its record keeps it from
    // relying on a program that may no longer be the bound one.
    w.pipeline.context.setCurrentProgram(RGraphicContext::kNoProgram);
}

BENCHMARK(BM_MeshFrame_engine)->Name("mesh_frame_1000/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshFrame_reference)->Name("mesh_frame_1000/reference")->Unit(benchmark::kMicrosecond);

constexpr int kBones = 64;
// Keys run from frame 0 to 240 inclusive, while playback covers 0 to 239.
constexpr int kFrames = 240;

// A 64-bone chain, every channel of every bone keyed every other frame.
struct Skeleton {
    std::vector<uint8_t> bones;
    std::vector<uint8_t> motion;
    Skeleton()
    {
        std::vector<qx::tools::DaxBoneSource> sources(kBones);
        std::vector<qx::tools::DaxTrack> tracks(kBones);
        for (int i = 0; i < kBones; ++i) {
            sources[size_t(i)].number = static_cast<int16_t>(i);
            // Bone 0 gets parent -1, which makes it the root; each other bone hangs on the one
            // before it.
            sources[size_t(i)].parent = static_cast<int16_t>(i - 1);
            sources[size_t(i)].translation = {0.0f, 0.5f, 0.0f};
            // Each channel gets 121 keys, at frames 0, 2 and so on to 240. Channels 6 to 8 vary
            // just above 1, the others just above 0: at frame 20, 20 % 17 = 3 gives 1.03 or 0.03.
            for (size_t c = 0; c < 9; ++c)
                for (int f = 0; f <= kFrames; f += 2)
                    tracks[size_t(i)].channels[c].push_back(
                        {(c >= 6 ? 1.0f : 0.0f) + 0.01f * static_cast<float>(f % 17), static_cast<uint16_t>(f), 0});
        }
        bones = qx::tools::writeSkeleton(sources);
        motion = qx::tools::writeMotion(0, kFrames, tracks);
    }
};

// Both bone benchmarks run this same loop, so the cache reset is the one difference between them.
// The skeleton is declared before anime, so its buffers outlive the state that was given their
// addresses.
void boneFrames(benchmark::State& state, bool cached)
{
    const Skeleton s;
    RBoneAnimeState anime;
    RDaxBoneUtil::buildSkeleton(anime, s.bones.data(), s.bones.size());
    anime.setAnime(s.motion.data(), s.motion.size());
    int32_t frame = 0;
    for (auto _ : state) {
        anime.setFrame(static_cast<float>(frame));
        // Dropping the cache before each pass makes every curve search start again at its first
        // key.
        if (!cached)
            anime.resetKeyCache();
        RDaxBoneUtil::computeBoneMatrices(anime);
        // The last bone is read because it lies at the end of the parent chain.
        benchmark::DoNotOptimize(RDaxBoneUtil::getSkinMatrix(anime, kBones - 1));
        // Steps forward one frame and returns from 239 to 0, so the cached run meets one backward
        // jump in every 240 passes.
        frame = frame + 1 < kFrames ? frame + 1 : 0;
    }
}

void BM_BoneMatrices_engine(benchmark::State& state)
{
    boneFrames(state, true);
}

void BM_BoneMatrices_reference(benchmark::State& state)
{
    boneFrames(state, false);
}

BENCHMARK(BM_BoneMatrices_engine)->Name("bone_matrices_64/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoneMatrices_reference)->Name("bone_matrices_64/reference")->Unit(benchmark::kMicrosecond);

} // namespace
