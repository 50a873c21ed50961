/*
 * Replays a collected screen through plain GL and returns the number of draw calls made. It sets
 * the shader's uniforms, uploads the batch's vertices and indices, sets the blend state and then
 * walks the draw array. The screen must be collected beforehand and a GL context current. Blending
 * and the program are switched off at the end, but depth test and culling stay disabled and the
 * last texture stays bound.
 */
#pragma once

#include <GL/glew.h>

#include "engine/core/RMatrix44.h"
#include "engine/render/RShader.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RUniformTable.h"
#include "engine/scene/R2dScreen.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RSprite.h"

namespace qx::test {

// What a 2D renderer without batching does: bare GL over a collected
// screen's sprites, one texture bind and one glDrawElements a sprite, in the
// screen's draw order, with the sprite shader at a neutral colour and
// alpha blending. The batch's buffers are uploaded whole first.
class Naive2dRenderer {
public:
    // Draws used glDrawElements calls.
    static int32_t draw(R2dScreen& screen)
    {
        const rs_ptr<RShader> shader = RShader::get(SPRITE_PC);
        if (!shader || shader->program() == 0)
            return 0;
        glUseProgram(shader->program());
        RMatrix44 view;
        view.fromMatrix34(screen.camera->getViewMatrix());
        RMatrix44 wvp;
        wvp.multiply(screen.camera->getProjectionMatrix(), view);
        const RMatrix44 identity;
        const float mul[4] = {1, 1, 1, 1};
        const float add[3] = {0, 0, 0};
        const float noMask[4] = {0, 0, 0, 0};
        const int32_t unit0 = 0;
        shader->setUniformMatrix(RUNIFORM_worldViewProjection, wvp.m, 1, 4);
        shader->setUniformMatrix(RUNIFORM_uMtxTex0, identity.m, 1, 4);
        shader->setUniformVector(RUNIFORM_mulColor, mul, 1, 4);
        shader->setUniformVector(RUNIFORM_addColor, add, 1, 3);
        shader->setUniformVector(RUNIFORM_alphaMask, noMask, 1, 4);
        shader->setUniformInt(RUNIFORM_tex0, &unit0);
        R2dBatch& batch = screen.batch;
        // glBufferData fills whichever buffers are bound, so the batch's arrays have to be bound
        // before the two uploads.
        screen.batch.bindArrays(shader.get());
        glBufferData(GL_ARRAY_BUFFER, batch.vertexBytes(), batch.vertices(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, batch.indexBytes(), batch.indices(), GL_STREAM_DRAW);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.5 + 0.5
        // * 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        int32_t draws = 0;
        for (uint32_t i = 0; i < screen.drawCount; ++i) {
            const auto* sprite = static_cast<const RSprite*>(screen.drawArray[i]);
            // The first hidden entry ends the walk, so a visible sprite sorted behind it would not
            // be drawn; the entries skipped below merely go uncounted.
            if (sprite->isHidden())
                break;
            if (!sprite->isSprite() || sprite->indexCount == 0 || !sprite->texture)
                continue;
            glBindTexture(GL_TEXTURE_2D, sprite->texture->glName());
            // indexPosition counts 16-bit indices while GL wants a byte offset: position 12
            // becomes byte 24. Six indices make the two triangles of one quad.
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(uintptr_t(sprite->indexPosition) * 2));
            ++draws;
        }
        glDisable(GL_BLEND);
        glUseProgram(0);
        return draws;
    }
};

} // namespace qx::test
