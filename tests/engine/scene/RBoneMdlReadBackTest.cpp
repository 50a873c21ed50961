/*
 * Draws a small skinned strip from files and compares the pixels with triangles worked out on the
 * CPU. The test writes model, skeleton, motion and texture files to a temporary folder, opens them
 * with a texture loader that reads the same folder, and renders the resulting node into a 64 by 64
 * target. The pixels read back are then checked against covered(), which repeats the bone's shift
 * by hand. The folder reaches the loader through g_folder, so that has to be set before the model
 * is opened.
 */
#include <GL/glew.h>

#include "engine/render/RFrameBuffer.h"
#include "engine/render/RPixelFormat.h"
#include "engine/scene/RBoneMdlNode.h"
#include "engine/scene/RBoneMdlRenderNode.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RWorldNode.h"
#include "tests/engine/render/PipelineTestContext.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"
#include "tools/dax/BmdlWriter.h"
#include "tools/dax/DaxMotionHeader.h"
#include "tools/image/RtexWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

using namespace qx::tools;

namespace {

constexpr int32_t kSize = 64;
constexpr float kScale = 16.0f;
const uint8_t kColour[4] = {0x20, 0xC0, 0x60, 0xFF};

// The loader is a plain function that cannot see the test's locals, so the folder travels through
// this global; the test sets it first and clears it at the end.
std::filesystem::path g_folder;

std::string bytesOf(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// A file that is absent or empty gives null, which loadFromFolder turns into a null texture.
rs_ptr<RMemBlock> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.empty() ? nullptr : qx::test::makeBlock(bytes);
}

// Textures are ".rtx" files beside the model.
rs_ptr<RTexture> loadFromFolder(const std::string& name, void*)
{
    const rs_ptr<RMemBlock> file = readFile(g_folder / (name + ".rtx"));
    rs_ptr<RTexture> texture = new RTexture();
    if (!file || !texture->loadImage(file, RTexture::kFormatAsStored, true))
        return nullptr;
    return texture;
}

// CPU reference: the point (x, y) lies inside one of the strip's skinned
// triangles (rows 0-2 of two vertices; row r >= 1 moved by shift in x).
bool covered(float x, float y, float shift)
{
    // Side is 0 or 1. With shift 1, row 1 side 1 lands at ((1 + 1) * 16, 16) = (32, 16), while row
    // 0 does not move.
    auto vertex = [shift](int32_t row, int32_t side) {
        return std::array<float, 2>{(float(side) + (row >= 1 ? shift : 0.0f)) * kScale, float(row) * kScale};
    };
    // A point is inside when its three edge products share a sign. Both signs pass, so the winding
    // of the corners does not matter, and a point on an edge counts as inside.
    auto inside = [&](std::array<float, 2> a, std::array<float, 2> b, std::array<float, 2> c) {
        auto edge = [&](std::array<float, 2> p, std::array<float, 2> q) {
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
        };
        const float e0 = edge(a, b), e1 = edge(b, c), e2 = edge(c, a);
        return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
    };
    for (int32_t r = 0; r < 2; ++r) {
        if (inside(vertex(r, 0), vertex(r, 1), vertex(r + 1, 0)) || inside(vertex(r, 1), vertex(r + 1, 1), vertex(r + 1, 0)))
            return true;
    }
    return false;
}

} // namespace

TEST(RBoneMdlReadBackTest, SkinnedModelFromFilesDrawsLikeTheCpuReference)
{
    QX_REQUIRE_GL_CONTEXT();
    auto pipeline = std::make_unique<qx::test::PipelineTestContext>();
    ASSERT_TRUE(pipeline->started());
    const qx::test::TempDir folder;
    g_folder = folder.path();

    // Bone 1 slides by one model unit in x; rows 1 and 2 follow it.
    std::vector<DaxBoneSource> bones(2);
    bones[1].number = 1;
    bones[1].parent = 0;
    bones[1].translation = {0.0f, 1.0f, 0.0f};
    DaxTrack slide;
    slide.channels[0] = {{1.0f, 0, 1}};
    RtexWriter::Options texture;
    texture.width = texture.height = 4;
    texture.format = RPixelFormat::RGBA8888;
    // Four pixels of four bytes make a row of 16 bytes; the sixteen pixels pushed below fill the
    // four rows.
    texture.pitch = 16;
    std::vector<uint8_t> pixels;
    for (int32_t i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), kColour, kColour + 4);
    folder.write("strip.bmdl", bytesOf(writeBmdl(skinnedStrip(2, false, "skin"))));
    folder.write("strip.skl", bytesOf(writeSkeleton(bones)));
    folder.write("slide.mot", bytesOf(writeMotion(DaxMotionHeader{0, 60}, {DaxTrack(), slide})));
    // The file name has to match the "skin" given to skinnedStrip, since the loader appends ".rtx"
    // to the name it is asked for.
    folder.write("skin.rtx", bytesOf(RtexWriter::write(texture, pixels.data(), pixels.size())));

    // Installed before open(), during which the textures are requested, and taken out again below
    // so that later tests do not inherit it.
    RDaxMdlFile::setTextureLoader(loadFromFolder);
    RDaxModelSource source;
    source.model = new RDaxMdlFile();
    ASSERT_TRUE(source.model->open(readFile(g_folder / "strip.bmdl"), nullptr, nullptr, false));
    ASSERT_TRUE(source.model->texturesReady());
    const rs_ptr<RMemBlock> motion = readFile(g_folder / "slide.mot");
    source.anime = new RDaxAnimeFile();
    source.anime->setData(readFile(g_folder / "strip.skl"), &motion, 1);
    RDaxMdlFile::setTextureLoader(nullptr);

    rs_ptr<RTexture> image = new RTexture();
    ASSERT_TRUE(image->setup(kSize, kSize, kSize, kSize, RPixelFormat::RGBA8888, true));
    rs_ptr<RFrameBuffer> target = new RFrameBuffer();
    ASSERT_TRUE(target->setTexture(image));
    rs_ptr<RWorldNode> world = new RWorldNode();
    // Mode 3 sizes the projection by the viewport, so with 64 by 64 set below one world unit is
    // one pixel and kScale serves as pixels per model unit.
    rs_ptr<RCameraNode> camera = new RCameraNode(3);
    camera->viewportWidth = kSize;
    camera->viewportHeight = kSize;
    camera->setPositionXYZ(0, 0, 10);
    camera->nearDistance = 0.1f;
    camera->farDistance = 100.0f;
    world->setCamera(camera);
    world->addChild(camera.get());
    rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
    ASSERT_TRUE(node->build(source, false));
    // The camera looks at the target's centre: the model's origin goes to its corner.
    node->setUniformScale(kScale);
    node->setPositionXYZ(-kSize / 2, -kSize / 2, 0);
    node->computeBounds();
    world->addChild(node.get());
    // The geometry step shows the passes with their owner.
    world->updateGeometryRecursive(0.0f);

    pipeline->context.beginScreen(0);
    ASSERT_TRUE(target->begin());
    target->clear();
    world->clearNodeList();
    world->collectVisible(*world);
    world->treeChanged = false;
    world->drawVisibleNodes();
    EXPECT_TRUE(node->renderNode(1)->rendered);
    std::vector<uint8_t> read(kSize * kSize * 4);
    // The read has to come before end(), while the target is still bound. Rows arrive bottom
    // first, which agrees with covered(), where y grows upwards.
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    RFrameBuffer::end();

    int32_t compared = 0;
    for (int32_t y = 1; y < kSize; y += 3) {
        for (int32_t x = 1; x < kSize; x += 3) {
            // Samples sit at pixel centres. Pixel (25, 25) gives (25.5, 25.5), which is covered
            // because the bone moved the upper quad from x 0-16 to x 16-32; an unskinned strip
            // would fail here.
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            // Pixels near an edge may go either way.
            if (covered(cx - 1, cy - 1, 1.0f) != covered(cx + 1, cy + 1, 1.0f) ||
                covered(cx - 1, cy + 1, 1.0f) != covered(cx + 1, cy - 1, 1.0f))
                continue;
            const uint8_t* p = &read[size_t(4 * (kSize * y + x))];
            // Red from 24 to 40 and green from 184 to 200 count as drawn, which leaves room for
            // rounding.
            const bool drawn = std::abs(int32_t(p[1]) - kColour[1]) <= 8 && std::abs(int32_t(p[0]) - kColour[0]) <= 8;
            EXPECT_EQ(drawn, covered(cx, cy, 1.0f)) << x << "," << y;
            ++compared;
        }
    }
    // The grid has 21 by 21 = 441 points; this bound keeps the test from passing when nearly all
    // of them were skipped as edge pixels.
    EXPECT_GT(compared, 100);
    g_folder.clear();
}
