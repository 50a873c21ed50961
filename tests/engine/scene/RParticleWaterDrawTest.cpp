/*
 * Draws a particle emitter and then a rippling water surface into the back buffer of a real GL
 * context, and judges each by how many pixels changed since the previous read-back. The fixture
 * writes a small wave atlas into a temporary directory and makes that the working directory, so
 * the file system finds it under fsroot. The frames build on each other without a clear in
 * between: empty, with particles, with water. The last part counts recorded GL calls to show that
 * a settled surface uploads no more vertices.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"
#include "engine/fs/RFileSystem.h"
#include "engine/fs/RPackageCache.h"
#include "engine/fs/RPathResolver.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RWaterRipple.h"
#include "tests/engine/render/PipelineTestContext.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempDir.h"
#include "tools/image/PngWriter.h"

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

// A 4 x 1 atlas of 8 x 8 wave images: a raised, tilted block.
std::string waveAtlas()
{
    qx::tools::PngWriter::Options options;
    options.width = 32;
    options.height = 8;
    options.colourType = 6;
    std::vector<uint8_t> rows(32 * 8 * 4);
    for (size_t i = 0; i < rows.size(); i += 4) {
        rows[i] = 90;
        rows[i + 1] = 200;
        rows[i + 2] = 90;
        rows[i + 3] = 255;
    }
    const std::vector<uint8_t> png = qx::tools::PngWriter::write(options, rows.data(), 32 * 4);
    return std::string(png.begin(), png.end());
}

// Pixels of the back buffer that differ between two read-backs.
size_t changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Both read-backs must have the same size, since only the length of a bounds the loop. Alpha
    // is ignored, and a pixel counts once however many of its channels differ.
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

class ParticleWaterDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This comes first because it can leave SetUp early; m_previous is then still empty, which
        // TearDown takes as the sign that nothing was set up.
        QX_REQUIRE_GL_CONTEXT();
        m_previous = std::filesystem::current_path();
        m_dir.write("fsroot/wave.png", waveAtlas());
        std::filesystem::current_path(m_dir.path());
        // Both caches are static, so entries from an earlier test could refer to another working
        // directory. They are emptied before the file system starts.
        RPathResolver::clearCache();
        RPackageCache::clear();
        ASSERT_TRUE(m_fs.initialize());
        // A fixed seed keeps the particles' random values, and so the pixel counts, the same from
        // run to run.
        RRandomUtil::global().seed(7);
    }
    void TearDown() override
    {
        if (m_previous.empty())
            return;
        RWaterRipple::eraseRenderStateMap();
        m_fs.shutdown();
        // The working directory belongs to the whole process. It is restored before m_dir is
        // destroyed along with the fixture, so the temporary directory is no longer in use by
        // then.
        std::filesystem::current_path(m_previous);
        RKeepAliveList::releaseIdleAll();
    }

    static std::vector<uint8_t> frame() { return qx::test::GlTestContext::readBackBuffer(0, 0, kWidth, kHeight); }

    qx::test::TempDir m_dir;
    std::filesystem::path m_previous;
    RFileSystem m_fs;
};

TEST_F(ParticleWaterDrawTest, AnEmitterAndAWaterSurfaceChangeTheirPixels)
{
    qx::test::PipelineTestContext pipeline;
    ASSERT_TRUE(pipeline.started());
    rs_ptr<RCameraNode> camera = new RCameraNode;
    camera->viewportWidth = kWidth;
    camera->viewportHeight = kHeight;
    camera->aspect = float(kWidth) / float(kHeight);
    camera->invAspect = 1.0f / camera->aspect;
    // The size and aspect fields above are written directly, so the camera is marked dirty by
    // hand.
    camera->cameraState |= RCameraNode::kStateDirty;
    camera->setPosition({4.0f, 6.0f, 14.0f});
    camera->setTargetPosition(4.0f, 0.0f, 2.0f);
    pipeline.context.setCurrentCamera(camera);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::vector<uint8_t> empty = frame();

    rs_ptr<RParticleEmitterNode> emitter = new RParticleEmitterNode;
    ASSERT_TRUE(emitter->setup(20, RParticleEmitterNode::kPartQuad, 1.0f, 1.0f, nullptr, nullptr, nullptr));
    emitter->setPosition({4.0f, 3.0f, 2.0f});
    emitter->velocity = RParticleParam(0.0f);
    emitter->colorG = RParticleParam(0.0f);
    emitter->billboardEnable = true;
    emitter->restart();
    emitter->step();
    emitter->prepareRender(camera.get(), camera->position, 100.0f, 0.01f, 0);
    EXPECT_TRUE(emitter->render());
    emitter->afterRender();
    const std::vector<uint8_t> withParticles = frame();
    // The frame has 1280 x 720 = 921600 pixels, so the threshold asks for only about 0.1 percent
    // of them and does not depend on exact rasterisation.
    EXPECT_GT(changed(empty, withParticles), 1000u);

    const rs_ptr<RWaterRipple::ClipAnimeWave> clip =
        RWaterRipple::ClipAnimeWave::load(u"/wave.png", 8, 8, 4.0f, 1.0f, u"block", 60, 4, 0.0f);
    // The atlas is 32 pixels wide and each image 8, which gives 32 / 8 = 4 images.
    ASSERT_EQ(clip->images.size(), 4u);
    rs_ptr<RWaterRipple> water = new RWaterRipple(camera);
    water->createTopMeshFromFile(u"/wave.png", 8, 4, 1.0f, 1.0f);
    water->createSideMeshFromFile(u"/wave.png", 2, 1.0f, 1.0f);
    ASSERT_TRUE(water->topNode && water->topNode->getTexture());
    water->addWave(4.0f, 0.0f, clip, 8.0f, 8.0f, 1.0f);
    {
        // The inner scope ends this recorder before the second one below starts, so each sees only
        // its own calls.
        qx::test::GlCallRecorder recorder;
        water->updateGeometry(0.0f);
        EXPECT_TRUE(water->topNode->render());
        EXPECT_GT(recorder.count("glBufferSubData"), 0u);
    }
    const std::vector<uint8_t> withWater = frame();
    EXPECT_GT(changed(withParticles, withWater), 1000u);

    // With the update above this makes five, enough to carry the four-image wave past its end and
    // make it inactive.
    for (int i = 0; i < 4; ++i)
        water->updateGeometry(0.0f);
    ASSERT_FALSE(water->waves()[0]->active);
    // This draw is not recorded: it takes any upload still pending from the updates above, so the
    // count that follows covers only a surface at rest.
    water->topNode->render();
    qx::test::GlCallRecorder recorder;
    water->updateGeometry(0.0f);
    water->topNode->render();
    EXPECT_EQ(recorder.count("glBufferSubData"), 0u);
}

}
