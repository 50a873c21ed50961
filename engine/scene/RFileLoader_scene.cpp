// The file layer's entries for models and scenes: the model and scene
// readers over the loader's own source.
#include "engine/core/RPathUtil.h"
#include "engine/fs/RFileLoader.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/scene/RModelLoader.h"
#include "engine/scene/RModelRequest.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RSceneLoader.h"

namespace {

constexpr char16_t kFolderScene[] = u"/index.rxscene";

// Keeps the caller's options except the open mode, archive and body stream, which come from the
// resolved source.
RSceneOptions withSource(const RSceneOptions& options, const RFileLoader::FileSource& source)
{
    RSceneOptions sourced = options;
    sourced.openMode = source.options.mode;
    sourced.archive = source.options.document;
    sourced.bodyStream = source.options.bodyFile;
    return sourced;
}

}

bool RFileLoader::loadModel(RModelRequest& request)
{
    // The load uses source.path, not request.path, because the options passed with it belong to
    // the resolved source.
    const FileSource source = fileSource(request.path, request.options.heapIndex);
    return RModelLoader::load(source.path, request.parent, withSource(request.options, source));
}

rs_ptr<RNode> RFileLoader::loadScene(const std::u16string& path, const RSceneOptions& options)
{
    const FileSource source = fileSource(path, options.heapIndex);
    return RSceneLoader::load(source.path, withSource(options, source));
}

rs_ptr<RNode> RResourceUtil::loadScene(const std::u16string& prefix, const std::u16string& path, int32_t heapIndex,
                                       const RSceneOptions& options)
{
    // The extension picks the route: .rxscene is read through loadFile and built with its
    // directory, .rscn is loaded by path alone, without prefix or heapIndex.
    const std::u16string extension = RPathUtil::lowerExtension(path);
    if (extension == u".rxscene")
        return RSceneLoader::build(loadFile(prefix, path, heapIndex), RPathUtil::directory(path), options);
    if (extension == u".rscn")
        return RSceneLoader::load(path, options);
    // Another path is taken as a folder: stage/a becomes stage/a/index.rxscene, which the
    // recursive call handles in the first branch.
    return loadScene(prefix, path + kFolderScene, heapIndex, options);
}
