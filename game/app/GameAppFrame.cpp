#include "game/app/GameApp.h"

#include "layout/LLayer.h"

#include <cmath>

namespace {

template <class Work>
void forSelectedLayers(Work work)
{
    for (LLayer* layer = LLayer::head(); layer != LLayer::endMarker() && layer != nullptr; layer = layer->next()) {
        if (isViewSelected(layer->viewMask))
            work(*layer);
    }
}

} // namespace

void GameApp::preUpdate(float /*scaledSpeed*/, float rawSpeed)
{
    m_playTime += rawSpeed;
    if (m_playTime >= 1.0f) {
        const float whole = std::floor(m_playTime);
        std::scoped_lock lock(m_scriptData.lock());
        m_scriptData.addPlayFrames(static_cast<uint64_t>(whole));
        m_playTime -= whole;
    }
    m_modes.beginFrame();
}

void GameApp::update()
{
    updateModes();
}

void GameApp::updateModes()
{
    m_modes.step();
    m_fade.step();
    LLayer::dispatchPointer();
    forSelectedLayers([](LLayer& layer) { layer.update(); });
}

void GameApp::endFrame(float frameTime)
{
    m_modes.draw();
    forSelectedLayers([frameTime](LLayer& layer) { layer.drawStep(frameTime); });
}
