/*
 * Switches the frame buffer inside a 2D draw through the node form's switchTarget, then runs
 * onDraw and drawFunction, in that order, with the new target in place.
 */
#include "engine/scene/RRenderTargetSprite.h"

#include "engine/render/RGraphicContext.h"
#include "engine/scene/RRenderTargetNode.h"
#include "engine/scene/RSprite.h"

constinit RObjectPool RRenderTargetSprite::s_pool;

RRenderTargetSprite::RRenderTargetSprite(uint16_t id) : R2dRenderObject(id)
{
    objectFlags = static_cast<uint16_t>(objectFlags | (1u << RSprite::kBlendShift));
}

void RRenderTargetSprite::setTarget(const rs_ptr<RFrameBuffer>& value, bool clear, uint8_t o2, uint8_t o3)
{
    target = value;
    clearOnBegin = clear;
    option2 = o2;
    option3 = o3;
    setVisible(true);
}

bool RRenderTargetSprite::render()
{
    if (isHidden())
        return false;
    RRenderTargetNode::switchTarget(target, clearOnBegin);
    // Done before the callbacks, so that they do not draw on render state still counted as current
    // from before the switch.
    if (RGraphicContext* context = RGraphicContext::instance())
        context->renderState().dirty = RRenderState::kAll;
    if (onDraw)
        onDraw(target);
    if (drawFunction)
        drawFunction(drawArgument);
    return true;
}
