#pragma once

#include "engine/core/RObject.h"

// The renderer's and the scene graph's objects as the file layer hands them
// on: the loaders return them and never look inside. Textures and image
// readers are the renderer's, which also defines the functions here that
// make them. The minimal classes stand until the renderer (fonts) and the
// scene graph (nodes, model requests, scene options) bring their own, which
// take these names over.
class RTexture;
class RImageFileReader;
class RFont : public RObject {};
class RNode : public RObject {};
class RTextureServer;
struct RModelRequest;
struct RSceneOptions;
