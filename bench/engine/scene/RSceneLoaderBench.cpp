// Loading a model set (an rxscene naming a 5,000-vertex rxmodel, and a
// 300-frame rxanima) from a package in memory, in rson text, in binary rson
// and as a ".rscn" package inside it, against RapidJSON's DOM parse of the
// same three texts; the rson parse alone shows what the readers add.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/app/RKeepAliveList.h"
#include "engine/data/RJsonUtil.h"
#include "engine/data/RJsonWriter.h"
#include "engine/render/RGraphicContext.h"
#include "engine/scene/RAnimaPrototype.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RSceneLoader.h"
#include "tests/support/GlTestContext.h"
#include "tools/model/RxSceneBuilder.h"
#include "tools/model/RxanimaWriter.h"
#include "tools/model/RxmodelWriter.h"
#include "tools/model/RscnWriter.h"

namespace {

// Copies the bytes into a block of its own, so the vector may be a temporary. The size must fit in
// int32_t.
rs_ptr<RMemBlock> blockOf(const std::vector<uint8_t>& bytes)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, int32_t(bytes.size()), 4);
    std::copy(bytes.begin(), bytes.end(), block->data());
    return block;
}

rs_ptr<RMemBlock> plainText(const RJsonValue& document)
{
    return RJsonWriter::writeFile(document, RTextEncoding::UTF8, false, u"\n", std::nullopt, false, false);
}

// One encoding of the model set. files has a fixed order that other code indexes by: 0 the scene,
// 1 the model, 2 the animation.
struct Form {
    // The three files, and the package that holds them (or the ".rscn").
    std::vector<rs_ptr<RMemBlock>> files;
    // What the loader opens. bytes, by contrast, adds up the three files alone, without the
    // package's own overhead.
    rs_ptr<RMemBlock> package;
    int64_t bytes = 0;
};

// texts holds the three plain texts in a row, each followed by a zero byte, for the RapidJSON
// reference.
struct Sample {
    std::string texts;
    Form text;
    Form binary;
    Form rscn;
};

// Encodes the three documents, adds up their sizes and packs them. documents must hold scene,
// model and animation in that order.
Form makeForm(const std::vector<RJsonValue>& documents, bool binary, bool nested)
{
    Form f;
    for (const RJsonValue& d : documents)
        f.files.push_back(binary ? RxmodelWriter::binary(d) : plainText(d));
    for (const rs_ptr<RMemBlock>& b : f.files)
        f.bytes += b->size();
    // The scene is passed on its own as the main file; the other two are stored under the paths by
    // which they can be found.
    const RMemfsWriter set =
        RscnWriter::package(f.files[0], {{u"/body.rxmodel", f.files[1]}, {u"/a.rxanima", f.files[2]}});
    f.package = blockOf(set.write({}).document);
    // The finished set becomes a single entry of an outer package, so the loader has to open a
    // package within a package. files and bytes stay those of the inner set.
    if (nested) {
        RMemfsWriter outer;
        outer.add(u"/set.rscn", set.write({}).document);
        f.package = blockOf(outer.write({}).document);
    }
    return f;
}

const Sample& sample()
{
    // Built once and shared. Each benchmark asks for it before its timed loop, so building is not
    // measured.
    static const Sample s = [] {
        RJsonValue root = RxSceneBuilder::node(u"SCENE", u"r");
        // The 0 refers to the first entry of the document's file list below, body.rxmodel.
        RxSceneBuilder::addChild(root, RxSceneBuilder::model(u"body", 0));
        RxanimaWriter::Animation walk;
        walk.name = u"walk";
        // One track of 300 equal keys, with the same name as the scene's model node. The values do
        // not matter here, only the number of keys to be read.
        walk.tracks.push_back({u"body", std::vector<RxanimaWriter::Key>(300, {1, 2, 3, 0, 0.5f, 0, 1, 1, 1})});
        const std::vector<RJsonValue> documents{
            RxSceneBuilder::document(root, {u"body.rxmodel"}),
            RxmodelWriter::document(RxmodelWriter::grid(5000, false)),
            RxanimaWriter::document({walk}, RxanimaWriter::Form::FlatArrays)};
        Sample out;
        out.text = makeForm(documents, false, false);
        out.binary = makeForm(documents, true, false);
        out.rscn = makeForm(documents, true, true);
        // The zero byte is needed because RapidJSON's Parse on a plain char pointer reads until it
        // meets one.
        for (const rs_ptr<RMemBlock>& b : out.text.files)
            out.texts.append(reinterpret_cast<const char*>(b->data()), size_t(b->size())).push_back('\0');
        return out;
    }();
    return s;
}

bool openGl(benchmark::State& state)
{
    if (qx::test::GlTestContext::open())
        return true;
    state.SkipWithError("no GL context (run under xvfb-run -a)");
    return false;
}

void reference(benchmark::State& state)
{
    const std::string& texts = sample().texts;
    for (auto _ : state) {
        // Steps from one text to the next. With texts of 10 and 5 characters, at takes the values
        // 0 and 11, then 17, which is the total size and ends the loop. This relies on the last
        // text having its zero byte too.
        for (size_t at = 0; at < texts.size(); at = texts.find('\0', at) + 1) {
            rapidjson::Document document;
            document.Parse(texts.data() + at);
            benchmark::DoNotOptimize(document.IsObject());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
}

// Times a full load: the scene through the archive, then the animation. Needs GL, unlike
// parseOnly.
void loadSet(benchmark::State& state, const Form& form, const char16_t* scenePath)
{
    if (!openGl(state))
        return;
    // Created after GL is open and before anything is loaded, and kept until the loop and the
    // clean-up are done.
    RGraphicContext context;
    RSceneOptions options;
    options.archive = form.package;
    options.openMode = 0;
    for (auto _ : state) {
        const rs_ptr<RNode> scene = RSceneLoader::load(scenePath, options);
        RNodeUtil::RAnimaPrototype::NamedList animations;
        // The animation is read straight from its own block, not looked up in the package, and its
        // parse is part of the measured time.
        RNodeUtil::RAnimaPrototype::read(animations, RJsonUtil::parse(form.files[2]));
        // A load that fails early would look very fast, so it is reported as an error and not as a
        // time.
        if (!scene || animations.empty())
            state.SkipWithError("the set does not load");
        benchmark::DoNotOptimize(scene.get());
    }
    // Drops what the keep-alive list still holds while the context exists, so the next benchmark
    // does not start with resources from this one.
    RKeepAliveList::releaseIdleAll();
    state.SetBytesProcessed(int64_t(state.iterations()) * form.bytes);
}

// Parses the same three files without building anything. The difference from loadSet is the cost
// of the package, the readers and the scene objects.
void parseOnly(benchmark::State& state, const Form& form)
{
    for (auto _ : state)
        for (const rs_ptr<RMemBlock>& b : form.files)
            benchmark::DoNotOptimize(RJsonUtil::parse(b).type());
    state.SetBytesProcessed(int64_t(state.iterations()) * form.bytes);
}

void BM_SetText(benchmark::State& state)
{
    loadSet(state, sample().text, u"/index.rxscene");
}
void BM_SetBinary(benchmark::State& state)
{
    loadSet(state, sample().binary, u"/index.rxscene");
}
void BM_SetRscn(benchmark::State& state)
{
    // Names the nested package itself, not a scene file inside it.
    loadSet(state, sample().rscn, u"/set.rscn");
}
void BM_ParseText(benchmark::State& state)
{
    parseOnly(state, sample().text);
}
void BM_ParseBinary(benchmark::State& state)
{
    parseOnly(state, sample().binary);
}

}

BENCHMARK(BM_SetText)->Name("modelSetText/engine")->Unit(benchmark::kMillisecond);
// The reference parses the text form in every pairing, including the binary ones, because
// RapidJSON cannot read binary rson. Its byte rate counts the text bytes, so compare times rather
// than rates there.
BENCHMARK(reference)->Name("modelSetText/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetBinary)->Name("modelSetBinary/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(reference)->Name("modelSetBinary/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetRscn)->Name("modelSetRscn/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(reference)->Name("modelSetRscn/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseText)->Name("modelSetParseText/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(reference)->Name("modelSetParseText/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBinary)->Name("modelSetParseBinary/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(reference)->Name("modelSetParseBinary/reference")->Unit(benchmark::kMillisecond);
