#pragma once

#include "engine/core/RObject.h"

// The renderer's and the scene graph's objects as the file layer hands them
// on: the loaders return them and never look inside. Textures and image
// readers and fonts are the renderer's, which also defines the functions
// here that make them. The minimal class stands until the scene graph
// (nodes, model requests, scene options) brings its own, which takes the
// name over.
class RTexture;
class RImageFileReader;
class RFont;
class RNode : public RObject {};
class RTextureServer;
struct RModelRequest;
struct RSceneOptions;
