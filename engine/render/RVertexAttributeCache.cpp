/*
 * Provides the one shared cache and switches off the attribute arrays it lists, leaving the list
 * itself unchanged.
 */
#include "engine/render/RVertexAttributeCache.h"

#include <GL/glew.h>

RVertexAttributeCache& RVertexAttributeCache::instance()
{
    static RVertexAttributeCache cache;
    return cache;
}

void RVertexAttributeCache::disableAll() const
{
    for (int32_t location : m_locations)
        if (location >= 0)
            glDisableVertexAttribArray(static_cast<GLuint>(location));
}
