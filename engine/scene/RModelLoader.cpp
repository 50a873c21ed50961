/*
 * Loads a model file and hangs its mesh nodes under a parent. The extension picks one of two
 * routes: .rmdl documents go to RModelJsonReader, which makes the nodes itself, and the other
 * formats first fill an RModelData. On that second route the textures are loaded after the model
 * is read, and one node is then made for each mesh.
 */
#include "engine/scene/RModelLoader.h"

#include "engine/core/RPathUtil.h"
#include "engine/data/RJsonUtil.h"
#include "engine/fs/RFile.h"
#include "engine/fs/RMaterialReader.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RLwoReader.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelData.h"
#include "engine/scene/RModelJsonReader.h"
#include "engine/scene/RModelTextures.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RObjReader.h"

namespace {

// These three are bits of RSceneOptions::modelFlags. The .lwo and .obj readers are handed the same
// flags whole.
constexpr int32_t kRtxFlag = 0x10;
constexpr int32_t kVariant1Flag = 0x20;
constexpr int32_t kVariant8Flag = 0x40;
constexpr uint32_t kRtxTextureOption = 12;

bool loadRmdl(const std::u16string& path, const rs_ptr<RNode>& parent, const RSceneOptions& options)
{
    const rs_ptr<RMemBlock> file = RFile::loadWhole(options.fileOptions(), path);
    if (!file)
        return false;
    const RJsonValue document = RJsonUtil::parse(file);
    if (!document)
        return false;
    // Loaded before the meshes, because the elements refer to textures by their position in this
    // list.
    const std::vector<rs_ptr<RTexture>> textures =
        RMaterialReader::read(document, RPathUtil::directory(path), uint32_t(options.textureOption),
                              options.fileOptions(), options.textureServer.get());
    return RModelJsonReader::read(options.shaderId, parent, document, textures);
}

// Fills the model from the file by its extension; false for a read that
// fails or an extension no reader takes.
bool readModel(const std::u16string& extension, const std::u16string& path, const RSceneOptions& options,
               RModelData& model)
{
    const RFileLoadOptions source = options.fileOptions();
    if (extension == u".rxmodel") {
        const rs_ptr<RMemBlock> file = RFile::loadWhole(source, path);
        // When no file is loaded the model stays empty and the read still counts as done, so load
        // adds no nodes and returns true. The .lwo branch does the same, while .obj returns false.
        return !file || RModelData::readRxmodel(file, model);
    }
    if (extension == u".lwo") {
        const rs_ptr<RMemBlock> file = RFile::loadWhole(source, path);
        if (!file)
            return true;
        RLwoReader reader(&model);
        return reader.read(file->data(), size_t(file->size()), uint32_t(options.modelFlags));
    }
    if (extension == u".obj") {
        const rs_ptr<RMemBlock> file = RFile::loadWhole(source, path);
        if (!file)
            return false;
        RObjReader reader;
        reader.target = &model;
        const std::u16string library =
            reader.readObj(file->data(), size_t(file->size()), path, uint32_t(options.modelFlags));
        // An empty name means the .obj asks for no material library, and the geometry alone is
        // enough.
        if (library.empty())
            return true;
        const rs_ptr<RMemBlock> mtl = RFile::loadWhole(source, library);
        if (!mtl)
            return false;
        // The same reader takes the library after the .obj, so the materials go to the model set
        // as its target. A library that is named but not loaded fails the whole read.
        reader.readMtl(mtl->data(), size_t(mtl->size()));
        return true;
    }
    return false;
}

}

bool RModelLoader::load(const std::u16string& path, const rs_ptr<RNode>& parent, const RSceneOptions& options)
{
    const std::u16string extension = RPathUtil::lowerExtension(path);
    if (extension == u".rmdl")
        return loadRmdl(path, parent, options);
    RModelData model;
    if (!readModel(extension, path, options, model))
        return false;
    RFileLoadOptions source = options.fileOptions();
    // Changed in a copy used for the textures only; the model file itself was read with the
    // caller's own heap index.
    source.heapIndex = 0;
    const bool rtx = options.modelFlags & kRtxFlag;
    const uint32_t textureOption = rtx ? kRtxTextureOption : uint32_t(options.textureOption);
    RModelTextures::load(model, RPathUtil::directory(path), rtx, [&](const std::u16string& texturePath) {
        return RFile::loadTexture(source, texturePath, textureOption);
    });
    // The first flag wins: modelFlags of 0x60 gives 1, 0x40 alone gives 8, and with neither bit
    // kNoAlphaBlendMode is passed.
    const int32_t variant = (options.modelFlags & kVariant1Flag)   ? 1
                            : (options.modelFlags & kVariant8Flag) ? 8
                                                                   : RModelData::kNoAlphaBlendMode;
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        const rs_ptr<RMeshNode> node = model.createMeshNode(int32_t(i), nullptr, options.shaderId, variant);
        // A mesh for which no node is made is skipped, and the load still succeeds.
        if (node)
            parent->addChild(node.get());
    }
    return true;
}
