#pragma once

#include "engine/core/RObject.h"

// The renderer's and the scene graph's objects as the file layer hands them
// on: the loaders return them and never look inside. Textures and image
// readers are the renderer's and nodes the scene graph's; each defines the
// functions here that make its objects. The minimal class stands until the
// renderer brings fonts; model requests and scene options come with the
// scene graph's readers.
class RTexture;
class RImageFileReader;
class RFont : public RObject {};
class RNode;
class RTextureServer;
struct RModelRequest;
struct RSceneOptions;
