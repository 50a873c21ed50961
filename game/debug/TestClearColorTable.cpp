/*
 * Holds the background colours of the developer modes and sets them on the graphics context,
 * stepping through the table in a circle or going back to black.
 */
#include "game/debug/TestClearColorTable.h"

#include "engine/render/RGraphicContext.h"

const std::array<RVector4, 9> TestClearColorTable = {{
    {0.0f, 0.0f, 0.0f, 1.0f},
    {0.5f, 0.5f, 0.5f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 1.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 1.0f},
    {0.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 1.0f},
    {1.0f, 0.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
}};

int32_t debugclear::next(int32_t index)
{
    // Index 8 wraps to 0, and -1 gives the first colour; lower values are not allowed.
    const int32_t next = (index + 1) % static_cast<int32_t>(TestClearColorTable.size());
    const RVector4& c = TestClearColorTable[static_cast<size_t>(next)];
    if (RGraphicContext* context = RGraphicContext::instance())
        context->setClearColor(c.x, c.y, c.z, c.w);
    return next;
}

void debugclear::restoreDefault()
{
    if (RGraphicContext* context = RGraphicContext::instance())
        context->setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}
