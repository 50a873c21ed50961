/*
 * Keeps the parsed shader definitions and ties their release to the shader table's teardown.
 */
#include "engine/render/RShaderDefinitions.h"

#include "engine/data/RJsonUtil.h"
#include "engine/render/RShader.h"

bool RShaderDefinitions::load(const rs_ptr<RMemBlock>& block)
{
    // Runs first, so a reload whose parse fails has already emptied the shader slots.
    release();
    if (!block) {
        m_loaded = true;
        return true;
    }
    m_value = RJsonUtil::parse(block);
    m_loaded = static_cast<bool>(m_value);
    return m_loaded;
}

void RShaderDefinitions::release()
{
    if (!m_loaded)
        return;
    RShader::releaseAll();
    m_value = RJsonValue();
    m_loaded = false;
}
