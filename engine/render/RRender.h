#pragma once

#include <cstdint>

class RIndexBuffer;
class RShader;
class RShaderUniformServer;
class RVertexBuffer;

// The renderer's draw calls. Main thread, with the GL context current.
namespace RRender {

enum Primitive : int32_t {
    kTriangles = 0,
    kTriangleStrip = 1,
};

// Polygon modes and shade models; other values leave GL's as they are.
enum PolygonMode : int32_t {
    kPolygonFill = 0,
    kPolygonLine = 1,
    kPolygonKeep = 2,
};

enum ShadeModel : int32_t {
    kShadeSmooth = 0,
    kShadeFlat = 1,
    kShadeKeep = 2,
};

// One indexed draw of count indices from first (cut to the valid indices):
// uploads the buffers that changed, applies the graphic context's texture
// stages, combiner and render state, the drawable's uniforms when a server
// is given, and the shader's arrays. An empty range or an unknown primitive
// draws nothing.
void submitDraw(RShaderUniformServer* server, int32_t primitive, RShader& shader, RIndexBuffer& indices,
                RVertexBuffer& vertices, uint32_t first, uint32_t count, int32_t polygonMode, int32_t shadeModel);

} // namespace RRender
