#include "engine/scene/RWorldNode.h"

uint32_t RWorldNode::currentPassMask()
{
    return 1;
}

void RWorldNode::drawVisibleNodes() {}
