#pragma once

#include <cstring>
#include <string_view>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RShader.h"

namespace qx::test {

// A shader of that id built from the given GLSL texts (the graphic
// context's GLSL switch must be on); null when it does not compile or link.
inline rs_ptr<RShader> makeTestShader(int32_t id, std::string_view vertex, std::string_view fragment)
{
    const auto block = [](std::string_view text) {
        rs_ptr<RMemBlock> b = RMemBlock_heap::create(0, static_cast<int32_t>(text.size()));
        std::memcpy(b->data(), text.data(), text.size());
        return b;
    };
    rs_ptr<RShader> shader = new RShader();
    if (!shader->create(id, block(vertex), block(fragment), u"/test.vert", u"/test.frag") || shader->program() == 0)
        return nullptr;
    return shader;
}

} // namespace qx::test
