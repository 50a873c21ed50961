/*
 * Simulates a particle emitter in whole frames, with particles taken from a pool of fixed size.
 * setup builds the mesh, buffers and pool and resets the settings, so settings have to be made
 * after it, and restart then starts emission. Each step advances the clock, returns dead particles
 * to the free list, spawns new ones and moves all that live. Birth settings are evaluated over the
 * emitter's time and the anim_ settings over each particle's own life. A record is either on the
 * free list or among the first m_liveCount entries of m_live, and both point into m_pool, which
 * must not be resized while in use.
 */
#include "engine/scene/RParticleEmitterNode.h"

#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RIndexBuffer.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexBuffer.h"

#include <algorithm>
#include <cmath>

// Constant initialisation makes the pool ready before any dynamic initialiser runs.
constinit RObjectPool RParticleEmitterNode::s_pool;

namespace {

// The particle vertex format: position, colour, texture coordinates.
constexpr uint32_t kParticleFormat = SIMPLE_PC;
// The index buffers hold 16-bit values, so the vertices of all particles together have to stay
// within this limit.
constexpr uint32_t kMaxIndexedVertices = 65535;

bool usesParticleFormat(const rs_ptr<RMesh>& mesh)
{
    return mesh && mesh->vertexBuffer && mesh->vertexBuffer->array().vertexFormat == kParticleFormat;
}

uint32_t vertexCountOf(const RMesh& mesh)
{
    return mesh.vertexBuffer ? mesh.vertexBuffer->array().vertexCount : 0;
}

// Limited to the capacity, so that copying the indices cannot read past the buffer.
uint32_t indexCountOf(const RMesh& mesh)
{
    return mesh.indexBuffer ? std::min(mesh.indexBuffer->indexCount(), mesh.indexBuffer->indexCapacity()) : 0;
}

// A setting read for every particle: a fixed one is the same for all, so it
// is read without the call; a drawn one still draws in the same order.
class PerParticle {
public:
    // Any mode other than kRandom and kCurve counts as fixed, just as in evaluateParam. Only a
    // reference is kept, so the parameter has to outlive this object.
    explicit PerParticle(const RParticleParam& param)
        : m_param(param), m_fixed(param.mode != RParticleParam::kRandom && param.mode != RParticleParam::kCurve)
    {
    }
    float at(float x) const { return m_fixed ? m_param.fixedValue : RParticleEmitterNode::evaluateParam(m_param, x); }

private:
    const RParticleParam& m_param;
    bool m_fixed;
};

// The matrix is stored in rows of four, so a column's elements are four apart; its length is the
// scale along that axis.
float axisLength(const RMatrix34& m, int column)
{
    return RVector3(m.m[column], m.m[4 + column], m.m[8 + column]).length();
}

// Elements 3, 7 and 11, the translation, are left out, because a direction must not be moved.
RVector3 rotate(const RMatrix34& r, const RVector3& v)
{
    return {r.m[0] * v.x + r.m[1] * v.y + r.m[2] * v.z, r.m[4] * v.x + r.m[5] * v.y + r.m[6] * v.z,
            r.m[8] * v.x + r.m[9] * v.y + r.m[10] * v.z};
}

RMatrix34 rotationOf(const RVector3& angles)
{
    RMatrix34 r;
    r.setRotation(angles);
    return r;
}

} // namespace

// resetSettings builds a temporary emitter with this constructor, so calling setup from here would
// recurse without end.
RParticleEmitterNode::RParticleEmitterNode()
{
    nodeKind = RNodeKind::kParticleEmitter;
    flags |= kFlagBounds;
    setVisible(true);
    setBlendMode(1, 255);
    if (const RGraphicContext* context = RGraphicContext::instance())
        m_material = context->getDefaultMaterial();
}

// Copies the configuration but no particles: the new emitter gets its own buffers and an empty
// pool. Its clock and emitting state do carry over through copySettings, which has to come after
// setup because setup resets them.
RParticleEmitterNode::RParticleEmitterNode(const RParticleEmitterNode& other) : RNode(other)
{
    m_material = other.m_material;
    if (other.m_isSetUp &&
        setup(other.m_requestedCount, other.m_partGeomType, other.m_planeWidth, other.m_planeHeight,
              other.m_partGeomType == kPartModel ? other.m_meshes[0] : nullptr, other.m_meshes[1],
              other.m_meshes[2]))
        copySettings(other);
}

RParticleEmitterNode::~RParticleEmitterNode()
{
    releaseBuffers();
}

rs_ptr<RNode> RParticleEmitterNode::clone() const
{
    RParticleEmitterNode* copy = new RParticleEmitterNode(*this);
    return rs_ptr<RNode>(copy);
}

bool RParticleEmitterNode::setupPlaneFrontBack(uint32_t count, float width, float height)
{
    return setup(count, kPartQuadFrontBack, width, height, nullptr, nullptr, nullptr);
}

bool RParticleEmitterNode::setupModel(uint32_t count, const rs_ptr<RMesh>& mesh0, const rs_ptr<RMesh>& mesh1,
                                      const rs_ptr<RMesh>& mesh2)
{
    return setup(count, kPartModel, 1.0f, 1.0f, mesh0, mesh1, mesh2);
}

// Returns false with everything released when the count is 0, mesh 0 is unusable or the buffers
// cannot be made. A second call discards the earlier setup first, with its texture and reference
// node. Meshes 1 and 2 are optional and are dropped when their vertex format differs.
bool RParticleEmitterNode::setup(uint32_t count, int32_t partKind, float width, float height,
                                 const rs_ptr<RMesh>& mesh0, const rs_ptr<RMesh>& mesh1, const rs_ptr<RMesh>& mesh2)
{
    if (m_isSetUp)
        releaseBuffers();
    if (count == 0)
        return false;
    m_partGeomType = partKind;
    m_planeWidth = width;
    m_planeHeight = height;
    if (partKind == kPartQuad || partKind == kPartQuadFrontBack)
        m_meshes = {RMesh::createRect(partKind == kPartQuad ? 0 : 1, width, height, 0.0f, 0.0f, kParticleFormat),
                    nullptr, nullptr};
    else
        m_meshes = {mesh0, usesParticleFormat(mesh1) ? mesh1 : nullptr, usesParticleFormat(mesh2) ? mesh2 : nullptr};
    // Without a usable mesh 0 (a model whose mesh failed, or one without
    // vertices) there is nothing to draw and no vertex budget to divide.
    if (!usesParticleFormat(m_meshes[0]) || vertexCountOf(*m_meshes[0]) == 0 || !m_meshes[0]->indexBuffer) {
        releaseBuffers();
        return false;
    }
    const uint32_t vertices = vertexCountOf(*m_meshes[0]);
    m_requestedCount = count;
    // The product is taken in 64 bits so that it cannot wrap. With a mesh of 4 vertices, 20000
    // particles would need 80000, so the count becomes 65535 / 4 = 16383. A mesh with more than
    // 65535 vertices gives 0 and setup fails.
    m_maxParticleCount = uint64_t{count} * vertices > kMaxIndexedVertices ? kMaxIndexedVertices / vertices : count;
    if (m_maxParticleCount == 0 || !createBuffers(m_maxParticleCount)) {
        releaseBuffers();
        return false;
    }
    m_pool.assign(m_maxParticleCount, RParticle{});
    m_live.assign(m_maxParticleCount, nullptr);
    for (std::vector<SortKey>& keys : m_sortKeys)
        keys.assign(m_maxParticleCount, SortKey{});
    m_matrices.assign(m_maxParticleCount, RMatrix34{});
    m_sourceVertices.assign(vertices, SourceVertex{});
    // Chains the records in pool order, the last one ending the list with null.
    for (uint32_t i = 0; i < m_maxParticleCount; ++i)
        m_pool[i].nextFree = i + 1 < m_maxParticleCount ? &m_pool[i + 1] : nullptr;
    m_freeList = m_pool.data();
    m_freeCount = m_maxParticleCount;
    m_liveCount = 0;
    resetSettings();
    // Set only at the end, so updateAnimation does not step an emitter whose setup failed.
    m_isSetUp = true;
    return true;
}

// Makes two equal pairs of buffers, each large enough for count copies of mesh 0. On failure it
// leaves what it has made for setup to release.
bool RParticleEmitterNode::createBuffers(uint32_t count)
{
    const RMesh& mesh = *m_meshes[0];
    const uint32_t vertices = vertexCountOf(mesh);
    const uint32_t indices = indexCountOf(mesh);
    for (size_t pair = 0; pair < 2; ++pair) {
        m_indexBuffers[pair] = new RIndexBuffer(count * indices);
        m_vertexBuffers[pair] = new RVertexBuffer(count * vertices, kParticleFormat);
        if (!m_indexBuffers[pair] || !m_indexBuffers[pair]->indices() || !m_vertexBuffers[pair] ||
            !m_vertexBuffers[pair]->array().data)
            return false;
        // The per-particle index pattern never changes, so it is written once.
        uint16_t* out = m_indexBuffers[pair]->indices();
        const uint16_t* source = mesh.indexBuffer->indices();
        // Each particle has its own block of vertices: with 4 per mesh, source index 1 becomes 9
        // for particle 2.
        for (uint32_t i = 0; i < count; ++i)
            for (uint32_t k = 0; k < indices; ++k)
                *out++ = static_cast<uint16_t>(source[k] + i * vertices);
        // The pattern is complete, but the count stays 0 as long as no particle lives.
        m_indexBuffers[pair]->setIndexCount(0);
        m_indexBuffers[pair]->markDirty();
    }
    return true;
}

// The free list and the live list point into m_pool, so they are dropped together with it. The
// material and the parameters are kept, while the texture, the meshes and the reference node are
// let go.
void RParticleEmitterNode::releaseBuffers()
{
    m_indexBuffers = {};
    m_vertexBuffers = {};
    m_pool = {};
    m_live = {};
    m_sortKeys = {};
    m_matrices = {};
    m_sourceVertices = {};
    m_freeList = nullptr;
    m_freeCount = 0;
    m_liveCount = 0;
    m_meshes = {};
    m_texture = nullptr;
    referenceNode = nullptr;
    m_isSetUp = false;
    m_bufferIndex = 0;
    m_emitting = false;
}

// Takes the defaults from a freshly constructed emitter, so the initial values are kept in one
// place.
void RParticleEmitterNode::resetSettings()
{
    const RParticleEmitterNode defaults;
    copySettings(defaults);
    m_time = 0.0f;
    // Starting at -1 lets the first step emit. At a rate of 1 the interval is 1: the first step
    // has time 1 and a gap of 2, which spawns one particle and leaves a gap of 1. From 0 the first
    // particle would come a frame later.
    m_lastEmitTime = -1.0f;
    m_emitting = false;
    referenceNode = nullptr;
    m_texture = nullptr;
    m_uvMatrix.setIdentity();
    m_material = defaults.m_material;
}

void RParticleEmitterNode::copySettings(const RParticleEmitterNode& o)
{
    paused = o.paused;
    sortByDepth = o.sortByDepth;
    geomType = o.geomType;
    geomSize = o.geomSize;
    loopFlag = o.loopFlag;
    startOffsetFrame = o.startOffsetFrame;
    // Goes through the setter so that the stored inverse matches the end time.
    setEndTime(o.m_endTime);
    // Both cloning and resetting rely on this table; a parameter left out of it would neither
    // reach a clone nor return to its default in setup.
    RParticleParam RParticleEmitterNode::* const params[] = {
        &RParticleEmitterNode::emitRate,    &RParticleEmitterNode::morph,         &RParticleEmitterNode::lifeTime,
        &RParticleEmitterNode::velocity,    &RParticleEmitterNode::orientX,       &RParticleEmitterNode::orientY,
        &RParticleEmitterNode::scaleParam,  &RParticleEmitterNode::scaleX,        &RParticleEmitterNode::scaleY,
        &RParticleEmitterNode::scaleZ,      &RParticleEmitterNode::rotateX,       &RParticleEmitterNode::rotateY,
        &RParticleEmitterNode::rotateZ,     &RParticleEmitterNode::colorR,        &RParticleEmitterNode::colorG,
        &RParticleEmitterNode::colorB,      &RParticleEmitterNode::colorA,        &RParticleEmitterNode::gravityIntensity,
        &RParticleEmitterNode::anim_moveSpeed, &RParticleEmitterNode::anim_scaleXYZ, &RParticleEmitterNode::anim_scaleX,
        &RParticleEmitterNode::anim_scaleY,  &RParticleEmitterNode::anim_scaleZ,    &RParticleEmitterNode::anim_rotateX,
        &RParticleEmitterNode::anim_rotateY, &RParticleEmitterNode::anim_rotateZ,   &RParticleEmitterNode::anim_colorR,
        &RParticleEmitterNode::anim_colorG,  &RParticleEmitterNode::anim_colorB,    &RParticleEmitterNode::anim_colorA,
    };
    for (RParticleParam RParticleEmitterNode::* const p : params)
        (this->*p).copyFrom(o.*p);
    scaleSettingXYZ = o.scaleSettingXYZ;
    anim_scaleSettingXYZ = o.anim_scaleSettingXYZ;
    followEmitter = o.followEmitter;
    billboardEnable = o.billboardEnable;
    referenceNode = o.referenceNode;
    pivotEnable = o.pivotEnable;
    pivotOffset = o.pivotOffset;
    uvTileAnimeEnable = o.uvTileAnimeEnable;
    uvTileAnimeTileCountX = o.uvTileAnimeTileCountX;
    uvTileAnimeTileCountY = o.uvTileAnimeTileCountY;
    uvTileAnimeTileStartIndex = o.uvTileAnimeTileStartIndex;
    uvTileAnimeTileEndIndex = o.uvTileAnimeTileEndIndex;
    uvTileAnimePlaySpeed = o.uvTileAnimePlaySpeed;
    gravityEnable = o.gravityEnable;
    gravityBounceEnable = o.gravityBounceEnable;
    gravityBounceY = o.gravityBounceY;
    gravityBounceIntensity = o.gravityBounceIntensity;
    m_material = o.m_material;
    m_texture = o.m_texture;
    m_uvMatrix = o.m_uvMatrix;
    m_time = o.m_time;
    m_lastEmitTime = o.m_lastEmitTime;
    m_emitting = o.m_emitting;
}

// The inverse turns the clock into a 0 to 1 position: with 60 frames, frame 30 gives 0.5. An end
// time of 0 gives an inverse of 0, so the position stays 0 without a division by zero.
void RParticleEmitterNode::setEndTime(float frames)
{
    m_endTime = frames;
    m_endTimeInverse = frames == 0.0f ? 0.0f : 1.0f / frames;
}

// Scales the texture coordinates to the part of the texture that the image fills: an image 100
// wide in a texture 128 wide gives 0.78125. The matrix is reset first, so no scale of an earlier
// texture remains.
void RParticleEmitterNode::setTexture(const rs_ptr<RTexture>& texture)
{
    m_texture = texture;
    m_uvMatrix.setIdentity();
    if (texture && texture->textureWidth() && texture->textureHeight()) {
        m_uvMatrix.m[0] = float(texture->imageWidth()) / float(texture->textureWidth());
        m_uvMatrix.m[5] = float(texture->imageHeight()) / float(texture->textureHeight());
    }
}

void RParticleEmitterNode::setMaterial(const rs_ptr<RMaterial>& material)
{
    m_material = material;
}

// Takes effect for particles born from now on, because spawn copies the flag into each record.
void RParticleEmitterNode::setFollowEmitter(bool follow)
{
    followEmitter = follow;
    // Every descendant, including those behind the no-propagation flag.
    const auto walk = [follow](const auto& self, RNode& node) -> void {
        for (RNode* child = node.getFirstChild(); child; child = child->getNextSibling()) {
            if (child->getNodeKind() == RNodeKind::kParticleEmitter)
                static_cast<RParticleEmitterNode*>(child)->followEmitter = follow;
            self(self, *child);
        }
    };
    walk(walk, *this);
}

// Puts the records back on the free list without clearing them; spawn and moveParticles overwrite
// old values when a record is used again.
void RParticleEmitterNode::clearParticles()
{
    for (uint32_t i = 0; i < m_liveCount; ++i) {
        m_live[i]->nextFree = m_freeList;
        m_freeList = m_live[i];
    }
    m_freeCount += m_liveCount;
    m_liveCount = 0;
}

void RParticleEmitterNode::restart()
{
    paused = false;
    clearParticles();
    m_emitting = true;
    m_time = 0.0f;
    m_lastEmitTime = -1.0f;
    // Runs the first frames at once, so that the effect appears already under way. All their
    // particles are born at the emitter's present place.
    for (int32_t i = 0; i < startOffsetFrame; ++i)
        step();
}

// Living particles are not removed; they move on until their lives end.
void RParticleEmitterNode::stopEmission()
{
    m_emitting = false;
}

// Holds once emission has stopped, the end time is reached and the last particle is gone. step
// keeps the clock at the end time after a run, so the middle test stays true.
bool RParticleEmitterNode::isFinished() const
{
    return !m_emitting && m_time >= m_endTime && m_liveCount == 0;
}

// Each call advances one frame, whatever time has really passed.
void RParticleEmitterNode::updateAnimation()
{
    if (m_isSetUp && !paused)
        step();
}

void RParticleEmitterNode::updateGeometry(float) {}

// Counts indices rather than distinct vertices, which is why getPolygonCount can divide it by 3.
int32_t RParticleEmitterNode::getVertexCount() const
{
    return m_meshes[0] ? static_cast<int32_t>(m_liveCount * indexCountOf(*m_meshes[0])) : 0;
}

int32_t RParticleEmitterNode::getPolygonCount() const
{
    return getVertexCount() / 3;
}

int32_t RParticleEmitterNode::getMeshCount() const
{
    return m_meshes[0] ? 1 : 0;
}

// Gives the value at x, a position from 0 to 1. A random parameter ignores x and takes one number
// from the global generator, so the number and order of calls shape all later draws.
float RParticleEmitterNode::evaluateParam(const RParticleParam& p, float x)
{
    if (p.mode == RParticleParam::kRandom)
        return p.randomMin + RRandomUtil::global().nextFloatClosed() * (p.randomMax - p.randomMin);
    if (p.mode != RParticleParam::kCurve)
        return p.fixedValue;
    // The curve needs four points for one segment, so the capacity has to be at least 4.
    const int32_t n = std::clamp<int32_t>(p.pointCount, 4, p.pointCapacity);
    int32_t index = -1;
    float u = 0.0f;
    float s = 0.0f;
    // Finds the segment holding x, where s is the start of the segment and x becomes the distance
    // from it. The curve runs from point 1, taken to lie at 0, to point n - 2, taken to lie at 1.
    // With n = 5, point 2 at 0.25 and x = 0.5, the loop leaves x = 0.25 and s = 0.25, and the last
    // segment gives u = 0.25 / 0.75, a third of the way from point 2 to point 3.
    for (int32_t k = 2; k <= n - 3; ++k) {
        const float w = p.points[size_t(k)].x - s;
        // Two points at the same place make an empty segment, which would divide by zero.
        if (w == 0.0f)
            continue;
        if (w > x) {
            u = x / w;
            index = k - 2;
            break;
        }
        x -= w;
        s += w;
    }
    if (index < 0) {
        index = n - 4;
        u = 1.0f - s == 0.0f ? 1.0f : x / (1.0f - s);
    }
    u = std::clamp(u, 0.0f, 1.0f);
    const float p0 = p.points[size_t(index)].y;
    const float p1 = p.points[size_t(index) + 1].y;
    const float p2 = p.points[size_t(index) + 2].y;
    const float p3 = p.points[size_t(index) + 3].y;
    // A Catmull-Rom spline: u = 0 gives p1 and u = 1 gives p2, while p0 and p3 only shape the
    // slope. Between the points it can go beyond their values.
    return p1 + 0.5f * u * ((p2 - p0) + u * ((2 * p0 - 5 * p1 + 4 * p2 - p3) + u * (3 * p1 - p0 - 3 * p2 + p3)));
}

// The order matters: dead records are freed before the births that may need them, and new
// particles go through moveParticles in the same step, which gives them their first animation
// values.
void RParticleEmitterNode::step()
{
    m_time += 1.0f;
    const float e = std::clamp(m_time * m_endTimeInverse, 0.0f, 1.0f);
    const bool endReached = m_time >= m_endTime;
    if (endReached && !loopFlag)
        m_emitting = false;

    // Closes the gaps in place, keeping the survivors in their order. A particle with a life of 10
    // is moved in ten steps and removed at the start of the next.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_liveCount; ++i) {
        RParticle* p = m_live[i];
        if (p->age >= p->life) {
            p->nextFree = m_freeList;
            m_freeList = p;
            ++m_freeCount;
        } else {
            m_live[kept++] = p;
        }
    }
    m_liveCount = kept;

    if (m_emitting) {
        const RMatrix34& world = getWorldMatrix();
        // Worked out once for the step and shared by all its births.
        SpawnFrame frame;
        frame.origin = world.getTranslation();
        frame.angles = world.getEulerAngles();
        // Without inherited scale the node's own scale applies; otherwise the column lengths of
        // the world matrix bring in the ancestors' scale too.
        frame.axisScale = (flags & kFlagNoScaleInherit)
                              ? scale
                              : RVector3(axisLength(world, 0), axisLength(world, 1), axisLength(world, 2));
        frame.time = e;
        const float rate = evaluateParam(emitRate, e);
        if (rate > 0.0f) {
            // The limits keep the interval above zero, so the loop below moves forward, at no more
            // than about 1000 births per frame.
            const float interval = std::clamp(1.0f / rate, 0.001f, 10000.0f);
            while (m_time - m_lastEmitTime > interval) {
                // With no record free the birth is dropped, but the emission time still moves on.
                // Otherwise the loop would not end, and the missed births would come in a burst
                // later.
                if (m_liveCount < m_requestedCount && m_freeList) {
                    RParticle* p = m_freeList;
                    m_freeList = p->nextFree;
                    --m_freeCount;
                    m_live[m_liveCount++] = p;
                    spawn(*p, frame);
                }
                m_lastEmitTime += interval;
            }
        }
    }
    if (endReached) {
        // A looping emitter returns to the same state as after restart, time 0 and last emission
        // -1. One that has stopped stays at the end time, so isFinished can become true.
        m_time = m_emitting && loopFlag ? 0.0f : m_endTime;
        m_lastEmitTime = m_time - 1.0f;
    }
    // Uses the position computed before the clock went back, so the last frame of a loop still
    // sees the end of the curves.
    moveParticles(e);
}

// Fills a record that may hold the values of an earlier particle. The order of the evaluations is
// part of the result: moving one changes which random number each setting receives.
void RParticleEmitterNode::spawn(RParticle& p, const SpawnFrame& frame)
{
    const float e = frame.time;
    p.followEmitter = followEmitter;
    p.birthOrigin = frame.origin;
    const RMatrix34& world = worldMatrix;
    RRandom32& random = RRandomUtil::global();
    // A size of 2 gives offsets from -1 to 1.
    const auto centred = [&random](float size) { return (random.nextFloatClosed() - 0.5f) * size; };
    if (geomType == kGeomPlane) {
        const float z = centred(geomSize.z);
        const float x = centred(geomSize.x);
        // The offset is in the emitter's own space, so the area turns and scales with the node.
        p.position = world.transformPoint({x, 0.0f, z});
    } else if (geomType == kGeomCube) {
        const float z = centred(geomSize.z);
        const float y = centred(geomSize.y);
        const float x = centred(geomSize.x);
        p.position = world.transformPoint({x, y, z});
    } else {
        p.position = frame.origin;
    }
    const RVector3& axis = frame.axisScale;
    const float speed = evaluateParam(velocity, e);
    const float a = evaluateParam(orientX, e);
    const float b = evaluateParam(orientY, e);
    const RMatrix34 worldRotation = rotationOf(frame.angles);
    // A unit vector for the two angles in radians: both 0 gives (0, 1, 0), the emitter's own up
    // axis, a quarter turn of a gives (0, 0, 1), and a quarter turn of b gives (-1, 0, 0).
    const RVector3 d(-std::sin(b), std::cos(a) * std::cos(b), std::sin(a) * std::cos(b));
    const RVector3 v = rotate(worldRotation, d).normalized() * speed;
    // A scaled emitter throws its particles further: a speed of 2 straight up with a y scale of 3
    // gives 6 per frame.
    p.velocity = {v.x * axis.x, v.y * axis.y, v.z * axis.z};
    if (scaleSettingXYZ) {
        // One value serves all three axes, so a random size keeps the particle's proportions.
        const float s = evaluateParam(scaleParam, e);
        p.size = {s * axis.x, s * axis.y, s * axis.z};
    } else {
        const float sx = evaluateParam(scaleX, e);
        const float sy = evaluateParam(scaleY, e);
        const float sz = evaluateParam(scaleZ, e);
        p.size = {sx * axis.x, sy * axis.y, sz * axis.z};
    }
    const float rx = evaluateParam(rotateX, e);
    const float ry = evaluateParam(rotateY, e);
    const float rz = evaluateParam(rotateZ, e);
    RMatrix34 r;
    // The emitter's rotation is combined with the particle's own here, so the particle keeps the
    // orientation of its birth if the emitter turns later.
    r.multiply(worldRotation, rotationOf({rx, ry, rz}));
    p.rotation = r.getEulerAngles();
    const float cr = evaluateParam(colorR, e);
    const float cg = evaluateParam(colorG, e);
    const float cb = evaluateParam(colorB, e);
    const float ca = evaluateParam(colorA, e);
    p.color = {std::clamp(cr, 0.0f, 1.0f), std::clamp(cg, 0.0f, 1.0f), std::clamp(cb, 0.0f, 1.0f),
               std::clamp(ca, 0.0f, 1.0f)};
    // moveParticles writes the tile only while tile animation is on, so the whole texture is
    // restored here for a reused record.
    p.tileRect = {0.0f, 0.0f, 1.0f, 1.0f};
    p.age = 0.0f;
    p.life = evaluateParam(lifeTime, e);
}

void RParticleEmitterNode::moveParticles(float emitterTime)
{
    // Evaluated once per step over the emitter's time, so a random gravity is the same for all
    // particles of the frame.
    const float g = evaluateParam(gravityIntensity, emitterTime);
    int32_t first = uvTileAnimeTileStartIndex;
    int32_t last = uvTileAnimeTileEndIndex;
    float tileSpeed = uvTileAnimePlaySpeed;
    // A negative speed plays the tiles backwards: the ends change places and the speed becomes
    // positive.
    if (tileSpeed < 0.0f) {
        std::swap(first, last);
        tileSpeed = -tileSpeed;
    }
    // Counts both ends and carries the direction: 0 to 7 gives 8, and 7 to 0 gives -8. It is never
    // 0, so the remainder below is defined.
    const int32_t span = last >= first ? (last - first) + 1 : (last - first) - 1;
    // A stored count of 0 stands for one of 256 or more; it counts as 1.
    const int32_t countX = std::max<int32_t>(uvTileAnimeTileCountX, 1);
    const int32_t countY = std::max<int32_t>(uvTileAnimeTileCountY, 1);
    const bool morphing = hasMorphMeshes();
    // Inside this function scaleX, scaleY and scaleZ are these locals, which hide the birth
    // parameters of the same names.
    const PerParticle moveSpeed(anim_moveSpeed), scaleXYZ(anim_scaleXYZ), scaleX(anim_scaleX), scaleY(anim_scaleY),
        scaleZ(anim_scaleZ), turnX(anim_rotateX), turnY(anim_rotateY), turnZ(anim_rotateZ), red(anim_colorR),
        green(anim_colorG), blue(anim_colorB), opacity(anim_colorA), morphAmount(morph);
    for (uint32_t i = 0; i < m_liveCount; ++i) {
        RParticle& p = *m_live[i];
        // Taken before the age grows, so the first step sees 0; a life of 10 runs through 0, 0.1
        // and so on to 0.9.
        const float t = p.life == 0.0f ? 0.0f : p.age / p.life;
        p.age += 1.0f;
        const float speed = moveSpeed.at(t);
        if (anim_scaleSettingXYZ) {
            const float s = scaleXYZ.at(t);
            p.animScale = {s, s, s};
        } else {
            const float sx = scaleX.at(t);
            const float sy = scaleY.at(t);
            p.animScale = {sx, sy, scaleZ.at(t)};
        }
        const float ax = turnX.at(t);
        const float ay = turnY.at(t);
        p.animRotation = {ax, ay, turnZ.at(t)};
        const float cr = red.at(t);
        const float cg = green.at(t);
        const float cb = blue.at(t);
        p.animColor = {cr, cg, cb, opacity.at(t)};
        if (morphing)
            p.morph = morphAmount.at(t);
        // The change stays in the velocity and adds up: a gravity of 0.1 has taken 0.3 off after
        // three frames.
        if (gravityEnable)
            p.velocity.y -= g;
        // Tests where this frame's move would end, before making it. At height 1 with speed -3,
        // floor 0 and intensity 0.5, the move would end at -2, so the vertical speed becomes 1.5
        // and the particle goes to 2.5. The sideways speeds are halved as well.
        if (gravityBounceEnable && p.position.y + p.velocity.y * speed < gravityBounceY) {
            p.velocity.y = -p.velocity.y * gravityBounceIntensity;
            p.velocity.x *= gravityBounceIntensity;
            p.velocity.z *= gravityBounceIntensity;
        }
        // The animated speed scales the move and not the stored velocity, so the old pace returns
        // when the curve does.
        p.position = p.position + p.velocity * speed;
        if (uvTileAnimeEnable) {
            // With a span of 8 and a speed of 1, t = 0.5 gives first + 4; a speed of 2 runs
            // through the tiles twice in a life. Backwards from 7 the offset is -4, giving tile 3.
            const int32_t tile = first + static_cast<int32_t>(float(span) * t * tileSpeed) % std::abs(span);
            // The remainder keeps the dividend's sign; so may the tile.
            const int32_t column = tile % countX;
            const int32_t row = tile / countX;
            // In a grid of 4 by 2, tile 5 is column 1 of row 1, so the rectangle is 0.25, 0.5,
            // 0.25, 0.5.
            p.tileRect = {float(column) / float(countX), float(row) / float(countY), 1.0f / float(countX),
                          1.0f / float(countY)};
        }
    }
}
