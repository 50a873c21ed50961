/*
 * Draws a box spanning two opposite corners by scaling and moving the shared box mesh. It draws
 * nothing when the camera, mesh, buffers, material or shader is missing. drawMesh has to run
 * before submitDraw, which draws with the state it prepared.
 */
#include "engine/render/RRenderDraw.h"

#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RRender.h"
#include "engine/render/RShader.h"
#include "engine/scene/RCameraNode.h"

#include <cmath>

namespace RRender {

void drawBox(const RVector3& a, const RVector3& b)
{
    RGraphicContext& context = *RGraphicContext::instance();
    const rs_ptr<RCameraNode> camera = context.getCurrentCamera();
    const rs_ptr<RMesh> box = context.getBoxMesh();
    const rs_ptr<RMaterial> material = context.getDefaultMaterial();
    if (!camera || !box || !material || !box->vertexBuffer || !box->indexBuffer)
        return;
    const rs_ptr<RShader> shader = material->getShader();
    if (!shader)
        return;
    // Returns the middle of one axis and writes its length, whichever corner is larger: 3 and -1
    // give extent 4 and centre -1 + 2 = 1.
    auto axis = [](float p, float q, float& extent) {
        extent = std::fabs(q - p);
        return std::fmin(p, q) + extent * 0.5f;
    };
    RVector3 size;
    const RVector3 centre(axis(a.x, b.x, size.x), axis(a.y, b.y, size.y), axis(a.z, b.z, size.z));
    RMatrix34 place;
    place.setScaling(size.x, size.y, size.z);
    // Elements 3, 7 and 11 are the last column of the row-major 3x4 matrix, which holds the
    // translation.
    place.m[3] = centre.x;
    place.m[7] = centre.y;
    place.m[11] = centre.z;
    DrawMeshArgs args;
    args.material = material;
    args.rimColor = material->rimColor;
    args.projection = camera->getProjectionMatrix();
    RMatrix44 view;
    view.fromMatrix34(camera->getViewMatrix());
    args.modelView.multiply34(view, place);
    args.world = place;
    drawMesh(*shader, material->rimPower, args);
    submitDraw(nullptr, kTriangles, *shader, *box->indexBuffer, *box->vertexBuffer, 0,
               box->indexBuffer->indexCount(), kPolygonFill, kShadeSmooth);
}

} // namespace RRender
