/*
 * Builds scene and model files in memory with the writer tools, loads them through the engine and
 * inspects the resulting node trees. Scene documents are serialised, parsed into an RXSceneData
 * and instantiated, while models go through RModelLoader, which picks a reader by file extension
 * and hangs the meshes below a given parent. One test takes the same scene through each way in:
 * plain file, package, resource prefix and the file loaders. The cases also pin down what is
 * refused, what is skipped and what is clamped, and the last test covers cloning a scene with its
 * skeleton and animation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fs/RDirFileLoader.h"
#include "engine/fs/RExpandedMemfsFileLoader.h"
#include "engine/fs/RFileLoader.h"
#include "engine/fs/RMemfsFileLoader.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RIndexBuffer.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelLoader.h"
#include "engine/scene/RModelNode.h"
#include "engine/scene/RModelRequest.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RRenderKey.h"
#include "engine/scene/RSceneLoader.h"
#include "engine/scene/RSceneNode.h"
#include "engine/scene/RXSceneData.h"
#include "engine/data/RJsonUtil.h"
#include "tests/engine/scene/PipelineFsTest.h"
#include "tests/engine/scene/SceneTestUtil.h"
#include "tools/image/ImageSamples.h"
#include "tools/memfs/RMemfsWriter.h"
#include "tools/model/RmdlWriter.h"
#include "tools/model/RscnWriter.h"
#include "tools/model/RxanimaWriter.h"
#include "tools/model/RxSceneBuilder.h"
#include "tools/model/RxmodelWriter.h"

namespace {

using B = RxSceneBuilder;
using namespace RRenderKeyLayout;

// The length is passed explicitly, so zero bytes within the block are kept.
std::string bytesOf(const rs_ptr<RMemBlock>& block)
{
    return std::string(reinterpret_cast<const char*>(block->data()), size_t(block->size()));
}

// The pointers are borrowed from the tree and stay valid only while the node keeps its children.
// They come in sibling order, which the ordering test relies on.
std::vector<RNode*> childrenOf(const RNode& node)
{
    std::vector<RNode*> out;
    for (RNode* c = node.getFirstChild(); c; c = c->getNextSibling())
        out.push_back(c);
    return out;
}

// One triangle in the simple PC layout.
RmdlWriter::Node triangle(const std::u16string& shaderName, int32_t layoutShader)
{
    RmdlWriter::Node n;
    n.shaderName = shaderName;
    n.indexCount = 3;
    n.vertexCount = 3;
    n.indices = {0, 1, 2};
    // Each vertex can be told apart: vertex 1 has x = 1, pure green and u = 1, the values the
    // shader test reads back after conversion.
    n.vertices = RmdlWriter::vertices(layoutShader, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1},
                                      {0, 0, 1, 0, 0, 1});
    return n;
}

class RSceneLoaderTest : public scenetest::PipelineFsTest {
protected:
    void putRmdl(const std::string& path, const std::vector<RmdlWriter::Node>& nodes)
    {
        put(path, bytesOf(RxmodelWriter::text(RmdlWriter::document({}, nodes))));
    }

    // Goes through text and the parser rather than handing over the document directly, so the
    // written form is tested too. The scene belongs to the caller, who can read its incomplete
    // flag afterwards. A read failure is reported but does not stop the instantiation.
    rs_ptr<RNode> instantiate(const RJsonValue& document, RXSceneData& scene, const RSceneOptions& options = {})
    {
        EXPECT_TRUE(scene.read(RJsonUtil::parse(B::text(document))));
        return scene.instantiate(u"/s", options);
    }

};

TEST_F(RSceneLoaderTest, InstantiationBuildsOnlyUnderASceneRoot)
{
    // A root of another kind is still read without error; it is the instantiation that returns
    // null.
    RXSceneData scene;
    RJsonValue nullRoot = B::node(u"NULL", u"r");
    B::addChild(nullRoot, B::node(u"NULL", u"a"));
    EXPECT_FALSE(instantiate(B::document(nullRoot), scene));

    RJsonValue root = B::node(u"SCENE", u"r");
    B::addChild(root, B::node(u"NULL", u"a"));
    rs_ptr<RNode> built = instantiate(B::document(root), scene);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->getNodeKind(), RNodeKind::kScene);
    EXPECT_FALSE(scene.incomplete);
    ASSERT_EQ(built->getChildCount(), 1);
    EXPECT_EQ(built->getFirstChild()->getNodeKind(), RNodeKind::kNull);
    EXPECT_EQ(static_cast<RSceneNode&>(*built).findNode(u"a").get(), built->getFirstChild());
}

TEST_F(RSceneLoaderTest, ChildrenThatFailAreSkippedAndMarkTheSceneIncomplete)
{
    struct Case {
        const char* name;
        RJsonValue child;
    };
    // The document lists one model, so 0 is the only valid id: -1 lies below the range and 1 is
    // the first past it. A nested scene and a camera are refused as children because of their
    // type.
    const Case cases[] = {
        {"nested scene", B::node(u"SCENE", u"x")},
        {"model id -1", B::model(u"x", -1)},
        {"model id past the list", B::model(u"x", 1)},
        {"camera", B::node(u"CAMERA", u"x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RJsonValue root = B::node(u"SCENE", u"r");
        B::addChild(root, B::node(u"NULL", u"kept"));
        B::addChild(root, c.child);
        RXSceneData scene;
        EXPECT_TRUE(scene.read(RJsonUtil::parse(B::text(B::document(root, {u"a.rmdl"})))));
        rs_ptr<RNode> built = scene.instantiate(u"/s", {});
        ASSERT_TRUE(built);
        EXPECT_TRUE(scene.incomplete);
        // Only the sibling named kept remains: one bad child neither fails the scene nor leaves an
        // empty node behind.
        EXPECT_EQ(built->getChildCount(), 1);
    }
}

TEST_F(RSceneLoaderTest, CommonSettingsOrderAndModelsWithoutLoading)
{
    RJsonValue root = B::node(u"SCENE", u"r");
    for (const char16_t* name : {u"A", u"B", u"C"})
        B::addChild(root, B::node(u"NULL", name));
    RJsonValue high = B::node(u"NULL", u"high");
    // Far outside the range of the order field, as is the -400 below, to show that such values are
    // clamped rather than wrapped into neighbouring key bits.
    high.set(u"renderOrder", RJsonValue(400));
    B::addChild(root, high);
    RJsonValue low = B::node(u"NULL", u"low");
    low.set(u"renderOrder", RJsonValue(-400));
    B::addChild(root, low);
    RJsonValue over = B::model(u"over", 0);
    over.set(u"shaderExtension", RJsonValue(u"distortOver"));
    B::addChild(root, over);
    RJsonValue distort = B::model(u"distort", 0);
    distort.set(u"shaderExtension", RJsonValue(u"distortDraw"));
    distort.set(u"visible", RJsonValue(true));
    B::addChild(root, distort);

    RXSceneData scene;
    RSceneOptions options;
    // The document names a model file that does not exist. With loading switched off it is never
    // needed, so the scene must still come out complete.
    options.loadModels = false;
    EXPECT_TRUE(scene.read(RJsonUtil::parse(B::text(B::document(root, {u"/missing.rmdl"})))));
    rs_ptr<RNode> built = scene.instantiate(u"/s", options);
    ASSERT_TRUE(built);
    EXPECT_FALSE(scene.incomplete);
    const RSceneNode& s = static_cast<const RSceneNode&>(*built);

    const std::vector<RNode*> order = childrenOf(*built);
    // The children end up in reverse document order, so A, B and C, which were added first, take
    // the last three of the seven places as C, B, A.
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(order[4], s.findNode(u"C").get());
    EXPECT_EQ(order[5], s.findNode(u"B").get());
    EXPECT_EQ(order[6], s.findNode(u"A").get());
    // Without a compositor the distortion pass hides the node.
    EXPECT_TRUE(s.findNode(u"distort")->renderKey & kHidden);

    // The order is stored in nine bits with an offset of 256, so a stored 511 reads as 255 and a
    // stored 1 as -255. The lower clamp is therefore -255, not the -256 that the field could hold.
    const auto orderOf = [&](const char16_t* name) {
        return int32_t(scenetest::keyField(s.findNode(name)->renderKey, kOrderShift, 9)) - 256;
    };
    EXPECT_EQ(orderOf(u"high"), 255);
    EXPECT_EQ(orderOf(u"low"), -255);

    const rs_ptr<RNode> model = s.findNode(u"over");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->getNodeKind(), RNodeKind::kModel);
    // The model node keeps its container child even when nothing is loaded, so the container
    // exists but has no meshes.
    ASSERT_TRUE(model->getFirstChild());
    EXPECT_EQ(model->getFirstChild()->getChildCount(), 0);
    // The distortOver extension moves the node to queue 3 and group 9, whatever kind of node it
    // is; the emitter test expects the same pair.
    EXPECT_EQ(scenetest::keyField(model->renderKey, kQueueShift, 2), 3u);
    EXPECT_EQ(scenetest::keyField(model->renderKey, kGroupShift, 4), 9u);
}

TEST_F(RSceneLoaderTest, ParticleSettingsReachTheEmitter)
{
    // Two points more than an emitter parameter keeps, to show where a long curve is cut.
    std::vector<std::array<float, 2>> twelve;
    for (int32_t i = 0; i < 12; ++i)
        twelve.push_back({float(i), float(i) * 0.5f});
    // Paired by index with the stored values below: 0 becomes 1, 255 is kept, and both 256 and
    // 1000 become 0. This is not a wrap to eight bits, which would turn 1000 into 232.
    const int32_t tiles[] = {0, 255, 256, 1000};
    const uint8_t stored[] = {1, 255, 0, 0};

    RJsonValue root = B::node(u"SCENE", u"r");
    for (int32_t i = 0; i < 4; ++i) {
        // Only the first emitter carries the -c- prefix in its name, and the name alone must turn
        // on followEmitter for it.
        RJsonValue e = B::emitter(std::u16string(i == 0 ? u"-c-e" : u"e") + char16_t(u'0' + i), 60.0f);
        RJsonValue p = e.get(u"particle");
        p.set(u"uvTileAnimeTileCountX", RJsonValue(tiles[i]));
        p.set(u"emitRate", B::curve({{0, 1}, {0.5f, 2}, {1, 3}}));
        p.set(u"lifeTime", B::curve(twelve));
        p.set(u"partGeomType", RJsonValue(u"MODEL"));
        // With -1 the emitter names no model. Unlike a model node with that id, this does not mark
        // the scene incomplete, and the geometry type is still taken over.
        p.set(u"modelId", RJsonValue(-1));
        p.set(u"texFilePath", RJsonValue(u""));
        if (i == 1)
            e.set(u"shaderExtension", RJsonValue(u"distortOver"));
        B::addChild(root, e);
    }
    RXSceneData scene;
    const rs_ptr<RNode> built = instantiate(B::document(root), scene);
    ASSERT_TRUE(built);
    EXPECT_FALSE(scene.incomplete);
    const RSceneNode& s = static_cast<const RSceneNode&>(*built);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(tiles[i]);
        const rs_ptr<RNode> node = s.findNode(std::u16string(i == 0 ? u"-c-e" : u"e") + char16_t(u'0' + i));
        ASSERT_TRUE(node);
        ASSERT_EQ(node->getNodeKind(), RNodeKind::kParticleEmitter);
        const RParticleEmitterNode& e = static_cast<const RParticleEmitterNode&>(*node);
        EXPECT_EQ(e.uvTileAnimeTileCountX, stored[i]);
        EXPECT_EQ(e.partGeomType(), 1);
        EXPECT_EQ(e.followEmitter, i == 0);
        // Three keys become four points. The outer ones lie at -1 and 2, beyond the 0 to 1 range
        // of the keys.
        ASSERT_EQ(e.emitRate.pointCount, 4);
        EXPECT_FLOAT_EQ(e.emitRate.points[0].x, -1.0f);
        EXPECT_FLOAT_EQ(e.emitRate.points[3].x, 2.0f);
        EXPECT_FLOAT_EQ(e.emitRate.points[2].y, 0.0f);
        // The first ten keys are kept and the rest dropped, so the last point is key 9 with the
        // value 9 x 0.5 = 4.5.
        ASSERT_EQ(e.lifeTime.pointCount, 10);
        EXPECT_EQ(e.lifeTime.pointCapacity, 10);
        EXPECT_FLOAT_EQ(e.lifeTime.points[9].x, twelve[9][0]);
        EXPECT_FLOAT_EQ(e.lifeTime.points[9].y, twelve[9][1]);
        if (i == 1) {
            EXPECT_EQ(scenetest::keyField(node->renderKey, kQueueShift, 2), 3u);
            EXPECT_EQ(scenetest::keyField(node->renderKey, kGroupShift, 4), 9u);
        }
    }
}

TEST_F(RSceneLoaderTest, ExtensionsChooseTheReaderInAnyCase)
{
    put("/m/a.obj", "mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    put("/m/a.mtl", "newmtl m\nKd 1 1 1\n");
    put("/m/b.OBJ", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    put("/m/c.Obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    put("/m/d.objx", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // The geometry is valid, but the material library it names does not exist, and that alone
    // makes the load fail.
    put("/m/e.obj", "mtllib gone.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    struct Case {
        const char16_t* path;
        bool loaded;
        int32_t meshes;
    };
    // The extension is compared without regard to case but must match in full, so objx is not
    // taken for obj. A missing rxmodel file counts as loaded and simply adds no mesh, unlike the
    // obj with a missing library.
    const Case cases[] = {
        {u"/m/a.obj", true, 1}, {u"/m/b.OBJ", true, 1}, {u"/m/c.Obj", true, 1},
        {u"/m/d.objx", false, 0}, {u"/m/e.obj", false, 0}, {u"/m/none.rxmodel", true, 0},
    };
    for (const Case& c : cases) {
        // Narrows each UTF-16 unit to a char, which is enough for these ASCII paths.
        SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
        rs_ptr<RNode> parent(new RNode());
        EXPECT_EQ(RModelLoader::load(c.path, parent, {}), c.loaded);
        EXPECT_EQ(parent->getChildCount(), c.meshes);
    }
}

TEST_F(RSceneLoaderTest, RtxFlagLoadsTheRtxFileBesideTheNamedTexture)
{
    const auto samples = qx::tools::ImageSamples::all();
    // Any PNG sample will do, since the test only asks whether a texture was attached and not what
    // it shows.
    const auto png = std::find_if(samples.begin(), samples.end(),
                                  [](const auto& s) { return s.first.ends_with(".png"); });
    ASSERT_NE(png, samples.end());
    put("/m/t.obj", "mtllib t.mtl\nusemtl skin\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n");
    put("/m/t.mtl", "newmtl skin\nmap_Kd tex/a.png\n");
    // The material names tex/a.png, which is never written. Only the file with the rtx extension
    // exists, so a texture can come only from the changed extension.
    put("/m/tex/a.rtx", std::string(png->second.begin(), png->second.end()));
    for (const int32_t flags : {0x10, 0}) {
        SCOPED_TRACE(flags);
        rs_ptr<RNode> parent(new RNode());
        RSceneOptions options;
        options.modelFlags = flags;
        ASSERT_TRUE(RModelLoader::load(u"/m/t.obj", parent, options));
        ASSERT_EQ(parent->getChildCount(), 1);
        // Without the flag the texture is not found, yet the model still loads and has its mesh; a
        // missing texture is no error here.
        EXPECT_EQ(bool(static_cast<RMeshNode&>(*parent->getFirstChild()).getTexture()), flags == 0x10);
    }
}

TEST_F(RSceneLoaderTest, RmdlNodeListAndShaders)
{
    // An empty node list is a valid model with no meshes, whereas a missing list or an object in
    // its place is an error.
    put("/m/empty.rmdl", "{\"node\": []}");
    put("/m/none.rmdl", "{\"texture\": []}");
    put("/m/table.rmdl", "{\"node\": {}}");
    putRmdl("/m/vita.rmdl", {triangle(u"SIMPLE_VITA", 39)});
    putRmdl("/m/pc.rmdl", {triangle(u"SIMPLE_PC", 2)});
    RmdlWriter::Node lit = triangle(u"FS_LIGHTING_PC", 9);
    lit.packRZ = true;
    putRmdl("/m/lit.rmdl", {lit});

    for (const auto& [path, loaded] : {std::pair{u"/m/empty.rmdl", true}, std::pair{u"/m/none.rmdl", false},
                                       std::pair{u"/m/table.rmdl", false}}) {
        rs_ptr<RNode> parent(new RNode());
        EXPECT_EQ(RModelLoader::load(path, parent, {}), loaded);
        EXPECT_EQ(parent->getChildCount(), 0);
    }

    // Each model gives one mesh whose shader and colours are those expected.
    struct Case {
        const char16_t* path;
        int32_t shaderId;
        int32_t meshShader;
    };
    // A shader id of 0 leaves the choice to the model: the lit model keeps 9, and the Vita layout
    // becomes the PC layout 2. A nonzero id overrides it, so the same lit file comes out as 2 when
    // 2 is requested.
    for (const Case c : {Case{u"/m/vita.rmdl", 0, 2}, Case{u"/m/pc.rmdl", 2, 2}, Case{u"/m/lit.rmdl", 2, 2},
                         Case{u"/m/lit.rmdl", 0, 9}}) {
        SCOPED_TRACE(c.meshShader);
        rs_ptr<RNode> parent(new RNode());
        RSceneOptions options;
        options.shaderId = c.shaderId;
        ASSERT_TRUE(RModelLoader::load(c.path, parent, options));
        ASSERT_EQ(parent->getChildCount(), 1);
        RMeshNode& node = static_cast<RMeshNode&>(*parent->getFirstChild());
        // The format stored with the vertices is checked, not just the shader asked for, because
        // data and shader must agree on the layout.
        const RVertexArray& vertices = node.getMesh()->getCurrentVertexBuffer()->array();
        EXPECT_EQ(vertices.vertexFormat, uint32_t(c.meshShader));
        EXPECT_EQ(node.getMesh()->getCurrentIndexBuffer()->indexCount(), 3u);
        const float* position = vertices.at(RVertexFormat::kSemanticPosition, 1);
        EXPECT_FLOAT_EQ(position[0], 1.0f);
        // Not every layout has colours or texture coordinates, so each is read only if the format
        // contains it. Where present, vertex 1 must still hold its green of 1 and its u of 1.
        if (vertices.has(RVertexFormat::kSemanticColor)) {
            const float* colour = vertices.at(RVertexFormat::kSemanticColor, 1);
            EXPECT_FLOAT_EQ(colour[1], 1.0f);
        }
        if (vertices.has(RVertexFormat::kSemanticTexCoord0)) {
            EXPECT_FLOAT_EQ(vertices.at(RVertexFormat::kSemanticTexCoord0, 1)[0], 1.0f);
        }
    }
}

TEST_F(RSceneLoaderTest, RmdlCountsAndIndicesAreChecked)
{
    struct Case {
        const char* name;
        int32_t indexCount;
        int32_t vertexCount;
        std::vector<uint16_t> indices;
        bool loaded;
        uint32_t usedIndices;
    };
    // With three vertices the highest valid index is 2, so an index of 3 is rejected. A declared
    // index count of 6 with only three stored is cut down to 3 instead of failing. The count 65537
    // is one more than 16-bit indices can address.
    const Case cases[] = {
        {"short payload counts only what it holds", 6, 3, {0, 1, 2}, true, 3},
        {"index at the vertex count", 3, 3, {0, 1, 3}, false, 0},
        {"negative index count", -3, 3, {0, 1, 2}, false, 0},
        {"negative vertex count", 3, -1, {0, 1, 2}, false, 0},
        {"too many vertices", 3, 65537, {0, 1, 2}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RmdlWriter::Node n = triangle(u"SIMPLE_PC", 2);
        n.indexCount = c.indexCount;
        n.vertexCount = c.vertexCount;
        n.indices = c.indices;
        // Each case overwrites the same path, so the load below must see the new content and not
        // that of the case before.
        putRmdl("/m/c.rmdl", {n});
        rs_ptr<RNode> parent(new RNode());
        EXPECT_EQ(RModelLoader::load(u"/m/c.rmdl", parent, {}), c.loaded);
        // A refused model must leave the parent untouched, with no partly built mesh attached.
        if (!c.loaded) {
            EXPECT_EQ(parent->getChildCount(), 0);
            continue;
        }
        ASSERT_EQ(parent->getChildCount(), 1);
        const RMeshNode& node = static_cast<const RMeshNode&>(*parent->getFirstChild());
        EXPECT_EQ(node.getMesh()->getCurrentIndexBuffer()->indexCount(), c.usedIndices);
    }
}

TEST_F(RSceneLoaderTest, ScenesFromFilesPackagesAndLoaderSlots)
{
    RJsonValue root = B::node(u"SCENE", u"r");
    B::addChild(root, B::model(u"body", 0));
    // The scene names its model by a relative path, so the same document works in the directory
    // and in the package, where the model lies beside the index in both cases.
    const rs_ptr<RMemBlock> sceneFile = B::text(B::document(root, {u"body.rmdl"}));
    const rs_ptr<RMemBlock> modelFile = RxmodelWriter::text(RmdlWriter::document({}, {triangle(u"SIMPLE_PC", 2)}));
    const std::string sceneText = bytesOf(sceneFile);
    put("/s/index.rxscene", sceneText);
    put("/s/body.rmdl", bytesOf(modelFile));

    const RMemfsWriter package = RscnWriter::package(sceneFile, {{u"/body.rmdl", modelFile}});
    putPackage("/p/scene.rscn", package);
    // A readable package holding a valid scene under another name: loading it must fail, because
    // only index.rxscene is looked for.
    RMemfsWriter empty;
    empty.add(u"/other.rxscene", sceneText);
    putPackage("/p/empty.rscn", empty);

    // The model node's mesh takes the node's alias name.
    const auto expectScene = [](const rs_ptr<RNode>& scene) {
        // A failed ASSERT returns from the lambda only, so the remaining ways of loading are still
        // tried. The mesh is reached by going from the model node to its container and on to the
        // container's first child.
        ASSERT_TRUE(scene);
        const rs_ptr<RNode> model = static_cast<RSceneNode&>(*scene).findNode(u"body");
        ASSERT_TRUE(model);
        RNode* container = model->getFirstChild();
        ASSERT_TRUE(container && container->getFirstChild());
        EXPECT_EQ(static_cast<RMeshNode*>(container->getFirstChild())->name(), "body");
    };
    expectScene(RSceneLoader::load(u"/s/index.rxscene", {}));
    expectScene(RSceneLoader::load(u"/p/scene.rscn", {}));
    EXPECT_FALSE(RSceneLoader::load(u"/p/empty.rscn", {}));
    // The scene loader itself does not accept a directory. RResourceUtil does, and finds the index
    // scene inside, as the third call below shows.
    EXPECT_FALSE(RSceneLoader::load(u"/s", {}));

    expectScene(RResourceUtil::loadScene(RResourceUtil::kSpecPrefix, u"/s/index.rxscene", 0, {}));
    expectScene(RResourceUtil::loadScene(RResourceUtil::kSpecPrefix, u"/p/scene.rscn", 0, {}));
    expectScene(RResourceUtil::loadScene(RResourceUtil::kSpecPrefix, u"/s", 0, {}));

    const rs_ptr<RDirFileLoader> dir = RDirFileLoader::create(u"/s");
    expectScene(dir->loadScene(u"/index.rxscene", {}));
    // The loader hangs the meshes below the request's parent, so the result is read from there
    // after the call. The parent starts empty, and one child therefore means one mesh.
    RModelRequest request{u"/body.rmdl", rs_ptr<RNode>(new RNode()), {}};
    EXPECT_TRUE(dir->loadModel(request));
    EXPECT_EQ(request.parent->getChildCount(), 1);

    const rs_ptr<RMemfsFileLoader> onDisk = RMemfsFileLoader::create(u"/p/scene.rscn");
    ASSERT_TRUE(onDisk);
    expectScene(onDisk->loadScene(u"/index.rxscene", {}));
    RModelRequest fromPackage{u"/body.rmdl", rs_ptr<RNode>(new RNode()), {}};
    EXPECT_TRUE(onDisk->loadModel(fromPackage));
    EXPECT_EQ(fromPackage.parent->getChildCount(), 1);

    // The same package is written again without touching the disk, so this loader works from
    // memory alone.
    const RMemfsWriter::Package memfs = package.write({});
    const rs_ptr<RExpandedMemfsFileLoader> memory = RExpandedMemfsFileLoader::create(blockOf(memfs.document));
    ASSERT_TRUE(memory);
    expectScene(memory->loadScene(u"/index.rxscene", {}));
    RModelRequest fromMemory{u"/body.rmdl", rs_ptr<RNode>(new RNode()), {}};
    EXPECT_TRUE(memory->loadModel(fromMemory));
    EXPECT_EQ(fromMemory.parent->getChildCount(), 1);
}

TEST_F(RSceneLoaderTest, CloneWithBonesCopiesTheSkeleton)
{
    RJsonValue root = B::node(u"SCENE", u"r");
    B::addChild(root, B::node(u"NULL", u"a"));
    RXSceneData scene;
    const rs_ptr<RNode> built = instantiate(B::document(root), scene);
    ASSERT_TRUE(built);

    // The scene has no bone yet, so the clone must be a full copy with an empty bone and not a
    // failure.
    const rs_ptr<RNode> plain = RSceneLoader::cloneWithBones(built);
    ASSERT_TRUE(plain);
    EXPECT_NE(plain.get(), built.get());
    EXPECT_EQ(plain->getChildCount(), 1);
    EXPECT_FALSE(static_cast<RSceneNode&>(*plain).bone);

    // A reference to the scene that built holds, not a copy, so the second clone below sees the
    // bone and the animation attached here.
    RSceneNode& original = static_cast<RSceneNode&>(*built);
    original.attachBone(rs_ptr<RBone>(new RBone(1)));
    RxanimaWriter::Animation move;
    move.name = u"move";
    // One track for node a with a single frame, whose first value is the x position of 4 that the
    // end of the test looks for.
    move.tracks.push_back({u"a", {{4, 0, 0, 0, 0, 0, 1, 1, 1}}});
    RNodeUtil::RAnimaPrototype::NamedList animations;
    ASSERT_TRUE(RNodeUtil::RAnimaPrototype::read(
        animations, RJsonUtil::parse(B::text(RxanimaWriter::document({move}, RxanimaWriter::Form::FrameList)))));
    ASSERT_EQ(animations.size(), 1u);
    original.attachAnimation(animations[0].second);
    const rs_ptr<RNode> boned = RSceneLoader::cloneWithBones(built);
    ASSERT_TRUE(boned);
    const rs_ptr<RBone>& copy = static_cast<RSceneNode&>(*boned).bone;
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), original.bone.get());

    // The copy's animation moves the copy's node alone.
    RSceneNode& cloned = static_cast<RSceneNode&>(*boned);
    // The prototype is shared because it is only read, while each scene has its own instance,
    // bound to its own nodes.
    EXPECT_EQ(cloned.animaPrototype.get(), original.animaPrototype.get());
    ASSERT_TRUE(cloned.animaInstance);
    // The original is put back to 0 so that a copy wrongly bound to its nodes would show: setting
    // the frame would then move this node to 4.
    original.findNode(u"a")->setPosition({0, 0, 0});
    cloned.animaInstance->setFrame(0);
    EXPECT_FLOAT_EQ(cloned.findNode(u"a")->position.x, 4.0f);
    EXPECT_FLOAT_EQ(original.findNode(u"a")->position.x, 0.0f);
}

}
