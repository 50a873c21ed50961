/*
 * Lists the object pools of engine and layout classes in one table and initialises them from it.
 * Each row joins a name and a chunk size to the address of a static pool, and registerObjectPools
 * walks the rows from top to bottom. gameAppPools hands out the same table for reading.
 */
#include "game/app/GameAppPools.h"

#include "engine/core/RMemBlock.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RWeakPtrSharedData.h"
#include "engine/render/RFog.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RRenderdTexBuffer.h"
#include "engine/render/RShader.h"
#include "engine/render/RTexture.h"
#include "engine/render/RTextureServer.h"
#include "engine/scene/RBoneMdlNode.h"
#include "engine/scene/RBoneMdlRenderNode.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelNode.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RRenderTargetNode.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/scene/RSceneNode.h"
#include "engine/scene/RSprite.h"
#include "engine/scene/RWorldNode.h"
#include "engine/sound/RSoundData.h"
#include "game/app/GameApp.h"
#include "layout/LAnimeLayer.h"
#include "layout/LAnimeSprite.h"
#include "layout/LAnimeTextLayer.h"
#include "layout/LFrameLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LTextLayer.h"

#include <array>

namespace {

// Two classes the pool table names have no class here: their pools are
// registered with the sizes of their bases, and nothing allocates from them.
constinit RObjectPool s_boneShadowNodePool;
// constinit demands constant initialisation, so the pool is ready before any start-up code that
// runs dynamically.
constinit RObjectPool s_compositeLayerPool;

// The block size comes from sizeof(T), so the table follows when a class grows or shrinks. T must
// declare its own static s_pool: a class that merely inherits one would register its base's pool a
// second time under another name and size.
template <class T>
constexpr GameAppPoolEntry entry(const char* name, int32_t kind, int32_t blocks)
{
    return {name, kind, blocks, static_cast<int32_t>(sizeof(T)), &T::s_pool};
}

// The row count must match kGameAppPoolCount. With 31, a 32nd row does not compile, but a count
// raised to 32 without a new row leaves a last entry whose null pool registerObjectPools would
// dereference.
const std::array<GameAppPoolEntry, kGameAppPoolCount> kPools = {{
    entry<RWeakPtrSharedData>("RWeakPtrSharedData", 0, 1024),
    entry<RMemBlock>("RMemBlock", 1, 1536),
    entry<RTexture>("RTexture", 1, 2048),
    entry<RMesh>("RMesh", 1, 1024),
    entry<RFog>("RFog", 0, 8),
    entry<RMaterial>("RMaterial", 0, 256),
    entry<RShader>("RShader", 1, 256),
    entry<RNode>("RNode", 1, 4096),
    entry<RWorldNode>("RWorldNode", 1, 4),
    entry<RCameraNode>("RCameraNode", 1, 16),
    entry<RMeshNode>("RMeshNode", 1, 2048),
    entry<RBoneMdlNode>("RBoneMdlNode", 1, 256),
    {"RBoneShadowNode", 1, 64, static_cast<int32_t>(sizeof(RNode)), &s_boneShadowNodePool},
    entry<RBoneMdlRenderNode>("RBoneMdlRenderNode", 1, 640),
    entry<RParticleEmitterNode>("RParticleEmitterNode", 2, 512),
    entry<RSceneNode>("RSceneNode", 1, 256),
    entry<RModelNode>("RModelNode", 1, 512),
    entry<RRenderTargetNode>("RRenderTargetNode", 1, 32),
    entry<RSprite>("RSprite", 1, 3072),
    entry<RRenderTargetSprite>("RRenderTargetSprite", 1, 32),
    entry<RTextureServer>("RTextureServer", 1, 512),
    entry<RRenderdTexBuffer>("RRenderdTexBuffer", 1, 64),
    entry<RSoundData>("RSoundData", 1, 128),
    {"LCompositeLayer", 1, 256, static_cast<int32_t>(sizeof(LLayer)), &s_compositeLayerPool},
    entry<LImageLayer>("LImageLayer", 1, 1280),
    entry<LTextLayer>("LTextLayer", 1, 512),
    entry<LAnimeLayer>("LAnimeLayer", 1, 512),
    entry<LAnimeTextLayer>("LAnimeTextLayer", 1, 256),
    entry<LFrameLayer>("LFrameLayer", 1, 128),
    entry<LSsLayer>("LSsLayer", 1, 128),
    entry<LAnimeSprite>("LAnimeSprite", 1, 1024),
}};

}

// The table has no end marker, so a caller must bound its loop by kGameAppPoolCount. The pointer
// stays valid because the table has static storage.
const GameAppPoolEntry* gameAppPools()
{
    return kPools.data();
}

void GameApp::registerObjectPools()
{
    // init takes the block size before the blocks per chunk, the reverse of the entry's field
    // order. Both are int32_t, so a swap would still compile; RFog, for one, must arrive as 0,
    // sizeof(RFog), 8.
    for (const GameAppPoolEntry& pool : kPools)
        pool.pool->init(pool.name, pool.kind, pool.blockSize, pool.blocksPerChunk);
}
