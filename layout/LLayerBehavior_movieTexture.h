#pragma once

#include "layout/LImageLayer.h"
#include "layout/LLayerBehavior.h"

// Shows the playing movie's frames on an image layer; finishes when no
// movie plays. Ending it clears the full-screen movie flag.
class LLayerBehavior_movieTexture : public LLayerBehavior {
public:
    explicit LLayerBehavior_movieTexture(const rs_ptr<LImageLayer>& layer);
    ~LLayerBehavior_movieTexture() override;
    int32_t step(const rs_ptr<LLayer>& layer) override;

private:
    rs_ptr<LImageLayer> m_image;
};
