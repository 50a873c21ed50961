#pragma once

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

// The parsed "/shader_def.json". Nothing reads its members (the renderer
// keeps its own shader tables); being loaded decides whether the release
// steps tear the shader table down.
class RShaderDefinitions {
public:
    // Releases what was loaded, then parses the block: loaded unless it gives
    // null or false. No block (a missing file) counts as loaded.
    bool load(const rs_ptr<RMemBlock>& block);
    // When loaded: RShader::releaseAll, the value cleared, not loaded.
    void release();
    bool isLoaded() const { return m_loaded; }
    const RJsonValue& value() const { return m_value; }

private:
    bool m_loaded = false;
    RJsonValue m_value;
};
