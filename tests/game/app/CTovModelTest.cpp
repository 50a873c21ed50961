#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "engine/scene/RSceneNode.h"
#include "game/app/CTovModel.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/engine/render/ShaderTestApp.h"
#include "tests/support/GlTestContext.h"
#include "tools/model/RxSceneBuilder.h"
#include "tools/model/RxanimaWriter.h"
#include "tools/model/RxmodelWriter.h"

namespace {

using B = RxSceneBuilder;
using W = RxanimaWriter;

std::string bytesOf(const rs_ptr<RMemBlock>& block)
{
    return std::string(reinterpret_cast<const char*>(block->data()), size_t(block->size()));
}

W::Animation moving(const std::u16string& name, float x)
{
    W::Animation a;
    a.name = name;
    a.tracks.push_back({u"arm", {{x, 0, 0, 0, 0, 0, 1, 1, 1}, {x, 1, 0, 0, 0, 0, 1, 1, 1}}});
    return a;
}

// A scene under "/spec_win/set/": a model node and a plain node "arm" that
// the model's one mesh hangs under; animations that move "arm".
class CTovModelTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        FsTestRoot::SetUp();
        ASSERT_TRUE(m_app.started());
        m_context.initScreens(std::vector<RAppRect>{{0, 0, 64, 64}});
        m_context.setGlslEnabled(true);
        m_context.setupPipeline();

        RJsonValue root = B::node(u"SCENE", u"r");
        B::addChild(root, B::node(u"NULL", u"arm"));
        B::addChild(root, B::model(u"body", 0));
        put("/spec_win/set/a.rxscene", bytesOf(B::text(B::document(root, {u"a.rxmodel"}))));
        RxmodelWriter::Model model = RxmodelWriter::grid(4, false);
        model.nodes[0].name = u"arm";
        model.materials[0].textureIds.clear();
        model.texturePaths.clear();
        put("/spec_win/set/a.rxmodel", bytesOf(RxmodelWriter::text(RxmodelWriter::document(model))));
        put("/spec_win/set/one.rxanima",
            bytesOf(RxmodelWriter::text(W::document({moving(u"one", 5), moving(u"two", 7)}, W::Form::FrameList))));
        put("/spec_win/set/three.rxanima",
            bytesOf(RxmodelWriter::text(W::document({moving(u"wave", 9)}, W::Form::Binary))));
    }
    void TearDown() override
    {
        m_context.releasePipeline();
        RShader::releaseAll();
        RKeepAliveList::releaseIdleAll();
        FsTestRoot::TearDown();
    }

    static std::vector<std::u16string> paths(std::vector<std::u16string> animations)
    {
        std::vector<std::u16string> out{u"set", u"set/a.rxmodel", u"set/a.rxscene"};
        out.insert(out.end(), animations.begin(), animations.end());
        return out;
    }

    RGraphicContext m_context;
    qx::test::ShaderTestApp m_app{RBuiltinPackage::data(), RBuiltinPackage::size()};
};

RNode* armOf(const CTovModel& model)
{
    return static_cast<const RSceneNode&>(*model.scene).findNode(u"arm").get();
}

}

TEST_F(CTovModelTest, LoadNeedsTheSceneAndTheFirstAnimationSet)
{
    rs_ptr<CTovModel> model(new CTovModel());
    EXPECT_FALSE(model->load(paths({}), 13, 0));
    EXPECT_TRUE(model->isLoaded());
    EXPECT_FALSE(model->root);

    EXPECT_FALSE(model->load(paths({u"set/missing.rxanima"}), 13, 0));

    std::vector<std::u16string> noScene = paths({u"set/one.rxanima"});
    noScene[2] = u"set/none.rxscene";
    EXPECT_FALSE(model->load(noScene, 13, 0));
    EXPECT_FALSE(model->isLoaded());
}

TEST_F(CTovModelTest, AnimationSetsAndTheirControl)
{
    rs_ptr<CTovModel> model(new CTovModel());
    ASSERT_TRUE(model->load(paths({u"set/one.rxanima", u"set/missing.rxanima", u"/spec_win/set/three.rxanima"}), 13, 0));
    EXPECT_EQ(model->root.get(), model->scene.get());
    EXPECT_EQ(model->animations.size(), 2u);
    EXPECT_TRUE(model->secondAnimations.empty());
    EXPECT_FALSE(model->getSecondAnimation());
    EXPECT_TRUE(model->additive);
    EXPECT_EQ(model->namedAnimations.size(), 1u);
    ASSERT_TRUE(model->findAnimation(u"wave"));
    EXPECT_FALSE(model->findAnimation(u"one"));

    // The model's mesh sits in the model node's container, found by "arm".
    const rs_ptr<RNode> body = static_cast<RSceneNode&>(*model->scene).findNode(u"body");
    ASSERT_TRUE(body && body->getFirstChild());
    EXPECT_EQ(body->getFirstChild()->getChildCount(), 1);

    model->fadeLength = 6;
    model->playAnimation(1);
    EXPECT_EQ(model->currentAnimation, 1);
    EXPECT_EQ(model->getCurrentAnimation()->fadeTotal, 6);
    for (const int32_t index : {2, -1}) {
        model->playAnimation(index);
        EXPECT_EQ(model->currentAnimation, 1);
    }
    model->playAnimationByName(u"wave");
    EXPECT_EQ(model->currentAnimation, 1);
    model->playAnimationByName(u"one");
    EXPECT_EQ(model->currentAnimation, 0);
    EXPECT_EQ(model->getCurrentAnimation()->aliasName, u"one");
}

TEST_F(CTovModelTest, InstancesShareTheSetAndMoveOnlyTheirOwnNodes)
{
    rs_ptr<CTovModel> loaded(new CTovModel());
    ASSERT_TRUE(loaded->load(paths({u"set/one.rxanima", u"set/one.rxanima"}), 13, 0));
    loaded->additive->setAdapter1(loaded->secondAnimations.at(1));

    rs_ptr<CTovModel> first(new CTovModel());
    first->instantiate(loaded);
    rs_ptr<CTovModel> second(new CTovModel());
    second->instantiate(first);
    EXPECT_EQ(second->prototype.get(), loaded.get());
    ASSERT_TRUE(second->scene);
    EXPECT_NE(second->scene.get(), loaded->scene.get());
    EXPECT_EQ(second->root.get(), second->scene.get());
    EXPECT_EQ(second->animations.size(), 2u);

    ASSERT_TRUE(second->additive);
    EXPECT_EQ(second->additive->adapter1.lock().get(), second->secondAnimations.at(1).get());
    EXPECT_FALSE(second->additive->adapter2.lock());

    const RVector3 before = armOf(*loaded)->position;
    second->additive->update();
    EXPECT_FLOAT_EQ(armOf(*second)->position.x, 7.0f);
    EXPECT_EQ(armOf(*loaded)->position, before);
    EXPECT_EQ(armOf(*first)->position, before);
}

TEST_F(CTovModelTest, DaxSetWithAMissingMotionStaysEmpty)
{
    put("/spec_win/dax/m.bmdl", "model");
    put("/spec_win/dax/m.skl", "skeleton");
    put("/spec_win/dax/a.mot", "motion");
    rs_ptr<CTovModel> model(new CTovModel());
    model->loadDax({u"dax/m.bmdl", u"dax", u"dax/m.skl"}, {u"dax/a.mot", u"dax/b.mot"}, 2, nullptr);
    EXPECT_FALSE(model->root);
    EXPECT_FALSE(model->boneNode);
    EXPECT_EQ(model->motionCount, 0);
    EXPECT_FALSE(model->modelBlock);
}
