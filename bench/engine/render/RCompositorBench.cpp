// A 1280 x 720 frame through the screen compositor (scene target, neutral
// distortion map, display through the distortion shader and the overlay)
// against the same scene drawn straight to the window; and a 200-glyph text
// shown as one sprite of its atlas region against its 200 glyph sprites
// drawn every frame. Milliseconds per frame, under xvfb-run.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/BenchFrameTimes.h"
#include "engine/app/RAppBase.h"
#include "engine/render/RFont.h"
#include "engine/render/RRenderdTexBuffer.h"
#include "engine/render/RRenderdTexReserveMember.h"
#include "engine/render/RScreenCompositor.h"
#include "engine/render/RTextWriter.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RRenderTargetNode.h"
#include "engine/scene/RSprite.h"
#include "tests/support/Gl2dScreens.h"
#include "tools/font/TinyFont.h"

namespace {

using qx::test::Gl2dScreens;
using qx::tools::Rfnt2Writer;
using qx::tools::TinyFont;

// Times a frame of sprites drawn through the screen compositor against the same sprites drawn
// directly, and a text drawn as one atlas sprite against its separate glyph sprites. Each
// benchmark opens its own screens, prepares its scene untimed and hands one frame to runFrames()
// as a lambda. That lambda ends in glFinish(), so the time covers the finished drawing and not
// just the queuing of commands. Both sides of a pair take their content from the same helper,
// sceneSprites() or GlyphText.
constexpr int32_t kSceneSprites = 256;
constexpr int32_t kGlyphs = 200;

// Returns null after marking the run as skipped, so a caller must return without drawing. The
// context has to be open before Gl2dScreens is built.
std::unique_ptr<Gl2dScreens> openScreens(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return nullptr;
    }
    auto screens = std::make_unique<Gl2dScreens>();
    RAppBase::onResize(Gl2dScreens::kWidth, Gl2dScreens::kHeight);
    screens->context().planarShadow().passMask = 0xF;
    return screens;
}

// The returned vector holds references to the sprites; callers keep it until their last frame is
// drawn.
std::vector<rs_ptr<RSprite>> sceneSprites(R2dScreen& screen)
{
    std::vector<rs_ptr<RSprite>> sprites;
    const rs_ptr<RTexture> texture = Gl2dScreens::makeSolid(64, 64, 0xFF3080C0);
    for (int32_t i = 0; i < kSceneSprites; ++i) {
        rs_ptr<RSprite> s = new RSprite(1);
        s->setScreen(&screen);
        s->setTexture(texture);
        // The limits are 1280 - 64 and 720 - 64, so each 64-pixel sprite lies wholly inside the
        // frame. Sprite 33 lands at 1221 % 1216 = 5 and 759 % 656 = 103.
        s->setPositionXY(float((i * 37) % 1216), float((i * 23) % 656));
        s->setRenderingId(0);
        s->setRenderGroup(1);
        s->setVisible(true);
        sprites.push_back(s);
    }
    return sprites;
}

void BM_CompositorFrame_engine(benchmark::State& state)
{
    const std::unique_ptr<Gl2dScreens> screens = openScreens(state);
    if (!screens)
        return;
    const rs_ptr<RNode> root = new RNode();
    // Receives plain pointers to the root node and the screens. Both are declared earlier and so
    // outlive the teardown() at the end of this function.
    RScreenCompositor::setup(root.get(), nullptr, screens->main.get(), screens->foreground.get());
    const std::vector<rs_ptr<RSprite>> sprites = sceneSprites(*screens->main);
    const RScreenCompositor::NodePass distort = RScreenCompositor::distortNodePass();
    qx::bench::runFrames(state, [&] {
        Gl2dScreens::clear();
        // The scene target is bound before anything is drawn and taken off again after the frame,
        // so that each clear() starts from the same state as the first.
        RScreenCompositor::bindTarget(1, RScreenCompositor::sceneTarget());
        distort.first->render();
        distort.second->render();
        Gl2dScreens::frame(*screens->main);
        RScreenCompositor::bindTarget(1, nullptr);
        glFinish();
    });
    RScreenCompositor::teardown();
}

void BM_CompositorFrame_reference(benchmark::State& state)
{
    const std::unique_ptr<Gl2dScreens> screens = openScreens(state);
    if (!screens)
        return;
    // Same sprites on the same screen, but without setup() or a bound scene target.
    const std::vector<rs_ptr<RSprite>> sprites = sceneSprites(*screens->main);
    qx::bench::runFrames(state, [&] {
        Gl2dScreens::clear();
        Gl2dScreens::frame(*screens->main);
        glFinish();
    });
}

// Presents the glyph sprites to RRenderdTexBuffer as the nodes of one 1000 x 80 area. A successful
// reserve() leaves the place it found in buffer and region, which the benchmark reads afterwards.
// The width must match the wrapWidth set in GlyphText::write().
class TextMember : public RRenderdTexReserveMember {
public:
    float width() const override { return 1000.0f; }
    float height() const override { return 80.0f; }
    // The index is not checked and must lie from 0 to nodeCount() - 1.
    rs_ptr<R2dRenderObject> node(int32_t i) const override { return glyphs[size_t(i)]; }
    int32_t nodeCount() const override { return static_cast<int32_t>(glyphs.size()); }
    uint16_t groupId() const override { return 0; }

    std::vector<rs_ptr<RSprite>> glyphs;
};

struct GlyphText {
    rs_ptr<RFont> font;
    // Starts as 200 null references for the writer to fill. The writer is given a pointer to this
    // storage, so the vector must not be resized after init().
    std::vector<rs_ptr<RSprite>> sprites = std::vector<rs_ptr<RSprite>>(kGlyphs);
    RTextWriter writer;

    // Builds the font in memory, so no font file is needed, then writes the text. Returns false
    // before the writer is touched if the font does not load.
    bool write()
    {
        const std::vector<uint8_t> bytes = Rfnt2Writer::write(TinyFont::rfnt2());
        rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
        std::memcpy(block->data(), bytes.data(), bytes.size());
        font = new RFont();
        // The font data is looked at only once load() has succeeded.
        if (!font->load(1, block) || !font->fontData()->isValid())
            return false;
        writer.init(sprites.data(), kGlyphs, font);
        writer.wrapWidth = 1000;
        const std::u16string chars = TinyFont::characters();
        // Skips character 0 and cycles through the rest: with five characters the indices run 1,
        // 2, 3, 4, 1. The font must have at least two characters, or the remainder would divide by
        // zero.
        for (int32_t i = 0; i < kGlyphs; ++i)
            writer.putChar(chars[size_t(1 + i % int32_t(chars.size() - 1))]);
        return true;
    }
};

// False after a skip.
bool writeText(benchmark::State& state, const std::unique_ptr<Gl2dScreens>& screens, GlyphText& text)
{
    // openScreens() has already reported the skip, so nothing is added here.
    if (!screens)
        return false;
    if (text.write())
        return true;
    state.SkipWithError("font did not load");
    return false;
}

void BM_AtlasText_engine(benchmark::State& state)
{
    const std::unique_ptr<Gl2dScreens> screens = openScreens(state);
    // Declared after the screens and therefore destroyed before them.
    GlyphText text;
    if (!writeText(state, screens, text))
        return;
    TextMember member;
    // Slots that the writer left null are passed over, so that every node the member hands out is
    // a real sprite.
    for (const rs_ptr<RSprite>& s : text.sprites)
        if (s)
            member.glyphs.push_back(s);
    // The member needs a place in the atlas before its buffer can be rendered; the second test is
    // not reached if the first fails.
    if (!RRenderdTexBuffer::reserve(member, nullptr) || !member.buffer->render()) {
        state.SkipWithError("no atlas place");
        return;
    }
    member.buffer->pendingRelease = 1;
    // Drawn outside runFrames(), so preparing the atlas is not part of the measured time.
    Gl2dScreens::frame(*screens->main);
    RRenderdTexBuffer::releasePending();
    const RRenderdTexRegion& r = member.region;
    const rs_ptr<RSprite> shown = new RSprite(1);
    shown->setScreen(screens->main.get());
    // The subtraction measures the top of the area from the other edge of the texture: with a
    // height of 1024 and a pixelBottom of 80 it would give 944. It goes together with setFlipY()
    // below, which turns the picture over.
    shown->setTextureAndRect(member.buffer->getTexture(), r.pixelLeft, RRenderdTexBuffer::kTextureHeight - r.pixelBottom,
                             member.width(), member.height());
    shown->setFlipY(true);
    shown->setVisible(true);
    qx::bench::runFrames(state, [&] {
        Gl2dScreens::clear();
        Gl2dScreens::frame(*screens->main);
        glFinish();
    });
    // Waits until the last frame, because the sprite draws from this region throughout the run.
    member.release();
}

void BM_AtlasText_reference(benchmark::State& state)
{
    const std::unique_ptr<Gl2dScreens> screens = openScreens(state);
    GlyphText text;
    if (!writeText(state, screens, text))
        return;
    // The glyph sprites stay in text and are drawn one by one in every frame, with no atlas step.
    qx::bench::runFrames(state, [&] {
        Gl2dScreens::clear();
        Gl2dScreens::frame(*screens->main);
        glFinish();
    });
}

} // namespace

// The names of a pair differ only after the slash, and all four cases share the same minimum time.
BENCHMARK(BM_CompositorFrame_engine)->Name("CompositorFrame1280x720/engine")->Unit(benchmark::kMillisecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
BENCHMARK(BM_CompositorFrame_reference)->Name("CompositorFrame1280x720/reference")->Unit(benchmark::kMillisecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
BENCHMARK(BM_AtlasText_engine)->Name("AtlasText200/engine")->Unit(benchmark::kMillisecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
BENCHMARK(BM_AtlasText_reference)->Name("AtlasText200/reference")->Unit(benchmark::kMillisecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
