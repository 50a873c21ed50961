/*
 * Both conditions are read at each call, so the answer follows the context's switch.
 */
#include "engine/movie/MovieShaderSwitch.h"

#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"

namespace movieWin32_libvpx {

bool isYuvShaderAvailable()
{
    const RGraphicContext* context = RGraphicContext::instance();
    return RGlCaps::hasGl20 && context && context->isGlslEnabled();
}

}
