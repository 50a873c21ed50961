#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/RObject.h"
#include "engine/core/RVector3.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RCameraNode.h"
#include "game/play/ScreenFogSprite.h"

class CTovFieldCol;

// The camera of a field: it follows the heroine with a lag inside the
// field's bounds, looks around on the look bindings, shakes and zooms on
// request, and holds the two screen fog sprites and a texture cache.
class GameCamera : public RObject {
public:
    // The heroine's state flag while she climbs a ledge.
    static constexpr uint32_t kLedgeClimbFlag = 0x0008;
    static constexpr float kBaseDistance = 33.0f;
    static constexpr float kHalfHeightFactor = 0.1736482f;
    static constexpr float kLedgeBlendSteps = 50.0f;

    struct Box {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
    };

    explicit GameCamera(const rs_ptr<RCameraNode>& node);

    void setupProjection(float distance, float fieldOfView, float nearDistance, float farDistance,
                         float halfHeightFactor);
    // One step after the heroine at her position; hitMap may be null.
    void follow(const RVector3& heroine, uint32_t heroineFlags, const CTovFieldCol* hitMap);
    void updateLook();
    void updateShake();
    // Kind 1 shakes for steps with amplitude value, kind 3 zooms to value
    // times the base distance, kinds 0 and 2 are only kept; 0 for kind 4 and
    // above, else 1.
    int32_t requestShake(int32_t kind, int32_t steps, float value);
    // The texture of the path under "/spec_win/", cached also when it failed.
    rs_ptr<RTexture> getTexture(const std::u16string& path);
    // The shake's strength with left of total steps to go: rising over the
    // first third, falling over the rest; 1 for shakes under three steps.
    static float shakeEnvelope(int32_t total, int32_t left);

    const rs_ptr<RCameraNode>& node() const { return m_node; }
    const RVector3& position() const { return m_position; }
    const RVector3& shakeOffset() const { return m_shakeOffset; }
    const RVector3& lookOffset() const { return m_lookOffset; }
    float distance() const { return m_distance; }
    float targetDistance() const { return m_targetDistance; }
    float zoom() const { return m_zoom; }
    float ledgeBlendCounter() const { return m_ledgeBlendCounter; }
    bool isLedgeBlendActive() const { return m_ledgeBlendActive; }
    const ScreenFogSprite& verticalFog() const { return *m_fogs[0]; }
    const ScreenFogSprite& horizontalFog() const { return *m_fogs[1]; }

    // The view and activation boxes around the node's look-at target; the
    // field world and the enemy manager test against them.
    void updateBoxes();
    Box viewBox;
    Box activationBox;

private:
    // The point kept inside the map's field bounds, as far as they allow.
    RVector3 clampToField(RVector3 point, const CTovFieldCol* hitMap) const;

    rs_ptr<RCameraNode> m_node;
    RVector3 m_position;
    RVector3 m_shakeOffset;
    float m_distance = kBaseDistance;
    float m_targetDistance = kBaseDistance;
    float m_baseDistance = kBaseDistance;
    float m_halfHeightFactor = kHalfHeightFactor;
    float m_zoom = 1.0f;
    uint16_t m_shakeKind = 0;
    uint16_t m_shakeStepsLeft = 0;
    uint16_t m_shakeStepsTotal = 0;
    float m_shakeAmplitude = 0.0f;
    float m_shakePhases[8] = {};
    std::array<rs_ptr<ScreenFogSprite>, 2> m_fogs;
    std::map<std::u16string, rs_ptr<RTexture>> m_textures;
    float m_ledgeBlendCounter = kLedgeBlendSteps;
    bool m_ledgeBlendActive = false;
    RVector3 m_lookOffset;
};
