#pragma once

#include "engine/core/RObject.h"

// The renderer's and the scene graph's objects as the file layer hands them
// on: the loaders return them and never look inside. These minimal
// declarations stand until the renderer (textures, image readers, fonts,
// the texture server) and the scene graph (nodes, model requests, scene
// options) bring their own classes, which take these names over.
class RTexture : public RObject {};
class RImageReader : public RObject {};
class RFont : public RObject {};
class RNode;
class RTextureServer;
struct RModelRequest;
struct RSceneOptions;
