#pragma once

#include <string_view>

#include "engine/core/rs_ptr.h"
#include "engine/render/RShader.h"
#include "tests/engine/render/RenderTestBlocks.h"

namespace qx::test {

// A shader of that id built from the given GLSL texts (the graphic
// context's GLSL switch must be on); null when it does not compile or link.
inline rs_ptr<RShader> makeTestShader(int32_t id, std::string_view vertex, std::string_view fragment)
{
    rs_ptr<RShader> shader = new RShader();
    if (!shader->create(id, blockOf(vertex), blockOf(fragment), u"/test.vert", u"/test.frag") || shader->program() == 0)
        return nullptr;
    return shader;
}

} // namespace qx::test
