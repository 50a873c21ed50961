// Laying out a 200-glyph text: the text layer's rebuild against the
// engine's text writer placing the same text in the same font.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/RAppBase.h"
#include "engine/render/RTextWriter.h"
#include "layout/LTextLayer.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TextTestFonts.h"

namespace {

// The screens and fonts, opened once for the program.
struct TextBench {
    // Without a GL context this returns with screens null, and fonts and text stay empty. Both
    // benchmarks test screens before using the rest.
    TextBench()
    {
        if (!qx::test::GlTestContext::open())
            return;
        screens = std::make_unique<qx::test::Gl2dScreens>();
        RAppBase::onResize(qx::test::Gl2dScreens::kWidth, qx::test::Gl2dScreens::kHeight);
        fonts.emplace();
        // 50 times four letters make the 200 glyphs.
        for (int32_t i = 0; i < 50; ++i)
            text += u"ABxy";
    }

    std::unique_ptr<qx::test::Gl2dScreens> screens;
    std::optional<qx::test::TextTestFonts> fonts;
    std::u16string text;
};

TextBench& bench()
{
    static TextBench instance;
    return instance;
}

void BM_Layout_engine(benchmark::State& state)
{
    if (!bench().screens) {
        state.SkipWithError("no GL context");
        return;
    }
    rs_ptr<LTextLayer> layer = new LTextLayer(0, 300, 3, 0, -4);
    layer->setText(bench().text);
    for (auto _ : state) {
        // Marked again each pass, since the rebuild before has already dealt with the last change.
        layer->dirty = true;
        layer->rebuild();
        benchmark::DoNotOptimize(layer->textWidth);
    }
}

void BM_Layout_reference(benchmark::State& state)
{
    if (!bench().screens) {
        state.SkipWithError("no GL context");
        return;
    }
    // Room for the 200 glyphs with 56 slots to spare. Declared before the writer, which gets a raw
    // pointer to the array, so it outlives it.
    std::array<rs_ptr<RSprite>, 256> sprites;
    RTextWriter writer;
    writer.init(sprites.data(), static_cast<int32_t>(sprites.size()), bench().fonts->font3);
    writer.wrapWidth = 1280;
    writer.boxHeight = 720;
    for (auto _ : state) {
        // Starts each pass from an empty writer; a second text on top of the first would need 400
        // slots.
        writer.clear();
        for (const char16_t c : bench().text)
            benchmark::DoNotOptimize(writer.putChar(c));
    }
    // Done while the sprite array still exists.
    writer.releaseSprites();
}

} // namespace

BENCHMARK(BM_Layout_engine)->Name("text_layout_200/engine");
BENCHMARK(BM_Layout_reference)->Name("text_layout_200/reference");
