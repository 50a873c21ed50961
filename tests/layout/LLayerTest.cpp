/*
 * Checks the parts of a layer that need no pointer: its defaults, its place in the list of live
 * layers, the change hooks of its setters and the view mask test. The layer list and the active
 * view mask are shared by the whole process, so the counts hold only if no other layer is alive,
 * and a changed mask has to be put back.
 */
#include <gtest/gtest.h>

#include "engine/scene/RNode.h"
#include "tests/layout/RecordingLayer.h"

namespace {

using Log = std::vector<std::string>;

TEST(LLayerTest, NewLayerHasDefaultsAndStandsLast)
{
    rs_ptr<LLayer> first = new RecordingLayer(0, 5);
    // Joins at the tail although its view id 2 would put it first in the pointer order.
    rs_ptr<LLayer> second = new RecordingLayer(2, 9);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->viewId(), 2);
    EXPECT_EQ(second->priority(), 9);
    EXPECT_EQ(second->renderingId(), 1);
    EXPECT_EQ(second->renderGroup(), 7);
    EXPECT_EQ(second->viewMask, 1u);
    EXPECT_EQ(second->flags(), 1u);
    EXPECT_EQ(second->scaleX(), 1.0f);
    EXPECT_EQ(second->scaleY(), 1.0f);
    EXPECT_EQ(second->color().a, 1.0f);
    EXPECT_EQ(second->subColor().r, 1.0f);
    EXPECT_FALSE(second->pointerEnabled);
    EXPECT_EQ(LLayer::tail(), second.get());
    EXPECT_EQ(second->previous(), first.get());
    // Both ends of the list give endMarker(), not null, so a walk has to compare with the marker.
    EXPECT_EQ(second->next(), LLayer::endMarker());
    EXPECT_EQ(first->next(), second.get());
    EXPECT_EQ(LLayer::count(), 2);
    first = nullptr;
    EXPECT_EQ(LLayer::head(), second.get());
    EXPECT_EQ(second->previous(), LLayer::endMarker());
}

TEST(LLayerTest, DestroyingTheOnlyLayerEmptiesTheList)
{
    {
        rs_ptr<LLayer> only = new RecordingLayer(0, 0);
        EXPECT_EQ(LLayer::head(), only.get());
        EXPECT_EQ(LLayer::count(), 1);
    }
    EXPECT_EQ(LLayer::head(), LLayer::endMarker());
    EXPECT_EQ(LLayer::tail(), LLayer::endMarker());
    EXPECT_EQ(LLayer::count(), 0);
}

TEST(LLayerTest, SettersCallTheirHookOnlyOnAChange)
{
    Log log;
    rs_ptr<RecordingLayer> layer = new RecordingLayer(0, 0, &log);
    layer->setPosition(10.0f, 20.0f, 3.0f);
    log.clear();
    // The form without z keeps the old z of 3; a reset to 0 would count as a change and be logged.
    layer->setPosition(10.0f, 20.0f);
    layer->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    layer->setScale(1.0f, 1.0f);
    EXPECT_TRUE(log.empty());
    layer->setPosition(10.0f, 25.0f);
    // The z is 3 already, so this adds no line to the three expected below.
    layer->setPositionZ(3.0f);
    layer->setColorRGBA(1.0f, 1.0f, 1.0f, 0.5f);
    layer->setScale(1.0f, 2.0f);
    EXPECT_EQ(log, (Log{"position 10 25 3", "color 1 1 1 0.5", "scale 1 2"}));
    layer->setOffset(2.0f, 4.0f, 1.0f);
    layer->setScale(3.0f, 0.5f);
    // World position is scale * offset + position: 3 * 2 + 10 = 16 and 0.5 * 4 + 25 = 27. The z is
    // not scaled: 1 + 3 = 4.
    EXPECT_EQ(layer->getWorldX(), 3.0f * 2.0f + 10.0f);
    EXPECT_EQ(layer->getWorldY(), 0.5f * 4.0f + 25.0f);
    EXPECT_EQ(layer->getWorldZ(), 4.0f);
    EXPECT_EQ(layer->getWorldScaleX(), 3.0f);
}

TEST(LLayerTest, ViewMaskStackSelectsLayers)
{
    const uint32_t saved = g_activeViewMask;
    // Bits 0 and 2: a layer's default mask 1 shares bit 0, mask 2 shares none.
    g_activeViewMask = 0x5;
    rs_ptr<LLayer> one = new RecordingLayer(0, 0);
    rs_ptr<LLayer> two = new RecordingLayer(0, 0);
    two->viewMask = 2;
    EXPECT_TRUE(isViewSelected(one->viewMask));
    EXPECT_FALSE(isViewSelected(two->viewMask));
    // A push replaces the active mask instead of adding to it, so mask 1 is no longer selected.
    pushViewMask(2);
    EXPECT_FALSE(one->isVisibleInHierarchy());
    EXPECT_TRUE(two->isVisibleInHierarchy());
    popViewMask();
    EXPECT_EQ(g_activeViewMask, 0x5u);
    // One pop more than there were pushes leaves the mask as it is.
    popViewMask();
    EXPECT_EQ(g_activeViewMask, 0x5u);
    one->setVisible(false);
    // Only the view mask counts here; the layer's own visible flag does not.
    EXPECT_TRUE(one->isVisibleInHierarchy());
    g_activeViewMask = saved;
}

} // namespace
