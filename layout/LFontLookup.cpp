/*
 * Searches the engine's font list by id.
 */
#include "layout/LFontLookup.h"

#include "engine/core/RScopedLock.h"
#include "engine/render/RFont.h"

namespace LFontLookup {

rs_ptr<RFont> findFont(int32_t fontId)
{
    // Held until the returned reference is made, not just during the walk.
    RScopedLock hold(RFont::s_listLock);
    for (RFont* font = RFont::head(); font; font = font->next())
        if (font->fontId() == fontId)
            return rs_ptr<RFont>(font);
    return nullptr;
}

} // namespace LFontLookup
