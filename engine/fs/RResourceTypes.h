#pragma once

#include "engine/core/RObject.h"

// The renderer's and the scene graph's objects as the file layer hands them
// on: the loaders return them and never look inside. Textures, image
// readers and fonts are the renderer's, nodes the scene graph's; each
// defines the functions here that make its objects. Model requests and
// scene options come with the scene graph's readers.
class RTexture;
class RImageFileReader;
class RFont;
class RNode;
class RTextureServer;
struct RModelRequest;
struct RSceneOptions;
