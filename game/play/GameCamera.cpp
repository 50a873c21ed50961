/*
 * Moves a scene camera node after a point on the field, keeps the view inside the field's bounds,
 * and adds look-around, shake and zoom. follow combines what the rest prepares: the look offset,
 * which it updates itself first, and the shake offset and distance that updateShake advances.
 * requestShake only sets up a shake or a new target distance; updateShake plays them out step by
 * step. updateBoxes reads the target point last given to the node, so it has to run after follow
 * to match the current step.
 */
#include "game/play/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "game/app/SystemSaveData.h"
#include "game/play/TovMathUtil.h"
#include "game/play/collision/CTovFieldCol.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDefaultFieldOfView = 0.34906584f;
constexpr float kDefaultNear = 1.0f;
constexpr float kDefaultFar = 2500.0f;
constexpr float kAspectWidth = 1.6666666f;
// The lag: the camera closes on its target, at most this far a step.
constexpr float kSnapDistance = 0.01f;
// Caps the distance still left after a step, not the distance moved: from 10 away the camera lands
// 4 away.
constexpr float kMaxLagStep = 4.0f;
constexpr float kLagRate = 0.99f;
constexpr float kLedgeClimbBlend = 0.2f;
constexpr float kZoomRate = 0.032f;
constexpr float kLookStep = 0.1f;
constexpr float kLookLimit = 2.0f;
constexpr float kLookDecay = 0.9f;
constexpr float kLookRest = 0.0001f;
// The key configuration's look bindings.
constexpr int32_t kLookUpWord = 8;
constexpr int32_t kLookDownWord = 9;
constexpr int32_t kLookLeftWord = 10;
constexpr int32_t kLookRightWord = 11;

constexpr float kPhaseSteps[8] = {0.386416f, 1.70588f, 0.879646f, 0.980177f,
                                  0.735133f, 1.08385f, 1.30376f,  0.439823f};
constexpr float kWeightsX[4] = {0.23185f, 0.376991f, 0.588106f, 1.0f};
constexpr float kWeightsY[4] = {0.44108f, 0.65031f, 0.490088f, 1.0f};

// Four chained sines of the phases.
float noise(const float* phases, const float* weights)
{
    float a = 0.0f;
    // Every sine shifts the phase of the next, and the last weight is 1, so the result stays
    // between -1 and 1.
    for (int32_t k = 0; k < 4; ++k)
        a = weights[k] * std::sin((k == 0 ? 0.0f : a) + phases[k]);
    return a;
}

bool isHeld(int32_t player, int32_t word)
{
    return RInputUtil::isHeld(player, uint32_t(SystemSaveData::getKeyConfig(word)));
}

void decay(float& value)
{
    value *= kLookDecay;
    // Ends at exactly zero because follow compares the look offset with 0.0 to decide whether to
    // add it.
    if (std::fabs(value) < kLookRest)
        value = 0.0f;
}

}

GameCamera::GameCamera(const rs_ptr<RCameraNode>& node) : m_node(node)
{
    m_fogs[0] = new ScreenFogSprite();
    m_fogs[1] = new ScreenFogSprite();
    setupProjection(kBaseDistance, kDefaultFieldOfView, kDefaultNear, kDefaultFar, kHalfHeightFactor);
}

void GameCamera::setupProjection(float distance, float fieldOfView, float nearDistance, float farDistance,
                                 float halfHeightFactor)
{
    m_distance = m_targetDistance = m_baseDistance = distance;
    m_position = RVector3(0.0f, 0.0f, distance);
    m_shakeOffset = RVector3();
    m_zoom = 1.0f;
    m_halfHeightFactor = halfHeightFactor;
    m_shakeKind = 0;
    m_shakeStepsLeft = 0;
    m_shakeStepsTotal = 0;
    // The camera's own state is complete by now, so follow and updateShake also work without a
    // node.
    if (!m_node)
        return;
    const float fov = std::clamp(fieldOfView, 0.0001f, kPi);
    // Compares the clamped angle, which is what the node stores, so repeating the same setup does
    // not mark it dirty.
    if (m_node->fieldOfView != fov || m_node->nearDistance != nearDistance || m_node->farDistance != farDistance) {
        m_node->fieldOfView = fov;
        m_node->nearDistance = nearDistance;
        m_node->farDistance = farDistance;
        m_node->cameraState |= RCameraNode::kStateDirty;
    }
    m_node->setTargetPosition(0.0f, 0.0f, 0.0f);
    m_node->setPosition(m_position);
}

// Shrinks the field by half the visible extent, so that the view's edge and not its centre stops
// at the bounds. At distance 33 and zoom 1 the half height is about 5.73 and the half width about
// 9.55: in a field from 0 to 100, x stays between 9.55 and 90.45. Without a map or bounds the
// point comes back unchanged.
RVector3 GameCamera::clampToField(RVector3 point, const CTovFieldCol* hitMap) const
{
    const TovColFieldBounds* bounds = hitMap ? hitMap->getFieldBounds() : nullptr;
    if (!bounds)
        return point;
    const float h = m_halfHeightFactor * m_distance;
    const float w = h * kAspectWidth * m_zoom;
    const float margin = m_zoom * h;
    // The minimum first, so that a field narrower than the view ends at its
    // far bound.
    point.x = std::min(std::max(point.x, bounds->left + w), bounds->right - w);
    point.y = std::min(std::max(point.y, bounds->bottom + margin), bounds->top - margin);
    return point;
}

// Only the camera's position lags. The point it looks at follows the clamped heroine directly and
// alone takes the look and shake offsets, so these turn the camera without moving it.
void GameCamera::follow(const RVector3& heroine, uint32_t heroineFlags, const CTovFieldCol* hitMap)
{
    updateLook();
    const RVector3 target = clampToField(heroine, hitMap);

    const float dx = m_position.x - target.x;
    const float dy = m_position.y - target.y;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r >= kSnapDistance) {
        // From 1 away the camera ends about 0.98 away. The test above keeps r at 0.01 or more, so
        // the division is defined.
        const float s = std::min(kMaxLagStep, (r - kSnapDistance) * kLagRate) / r;
        m_position.x = target.x + dx * s;
        m_position.y = target.y + dy * s;
    } else {
        m_position.x = target.x;
        m_position.y = target.y;
    }
    m_position.z = m_zoom * m_distance;

    RVector3 look = target;
    if (m_lookOffset.x != 0.0f || m_lookOffset.y != 0.0f)
        look = clampToField(look + m_lookOffset, hitMap);
    // Added after the clamping, so a shake is not cut off at the field's edge.
    look = look + m_shakeOffset;

    if (m_node) {
        const RVector3 current = m_node->getTargetPoint();
        // During the climb the target point covers a fifth of its gap per step, and the counter is
        // held at 50, ready for the blend back.
        if (heroineFlags & kLedgeClimbFlag) {
            look = current + (look - current) * kLedgeClimbBlend;
            m_ledgeBlendActive = true;
            m_ledgeBlendCounter = kLedgeBlendSteps;
        } else if (m_ledgeBlendActive) {
            // The weight rises from 0 at counter 50 through 0.2 at 40 to 0.98 at 1; from the next
            // step on the target is taken directly.
            look = current + (look - current) * (1.0f - m_ledgeBlendCounter / kLedgeBlendSteps);
            m_ledgeBlendCounter -= 1.0f;
            if (m_ledgeBlendCounter <= 0.0f)
                m_ledgeBlendActive = false;
        }
        m_node->setPosition(m_position);
        m_node->setTargetPosition(look.x, look.y, look.z);
    }
}

void GameCamera::updateLook()
{
    const int32_t player = RInputUtil::getActivePlayer();
    bool pressedX = false;
    bool pressedY = false;
    // The limit is tested before the step, so the offset can pass 2 by up to one step. Holding
    // opposite bindings also holds off the decay.
    if (isHeld(player, kLookRightWord)) {
        pressedX = true;
        if (m_lookOffset.x <= kLookLimit)
            m_lookOffset.x += kLookStep;
    }
    if (isHeld(player, kLookDownWord)) {
        pressedY = true;
        if (m_lookOffset.y >= -kLookLimit)
            m_lookOffset.y -= kLookStep;
    }
    if (isHeld(player, kLookLeftWord)) {
        pressedX = true;
        if (m_lookOffset.x >= -kLookLimit)
            m_lookOffset.x -= kLookStep;
    }
    if (isHeld(player, kLookUpWord)) {
        pressedY = true;
        if (m_lookOffset.y <= kLookLimit)
            m_lookOffset.y += kLookStep;
    }
    if (!pressedX)
        decay(m_lookOffset.x);
    if (!pressedY)
        decay(m_lookOffset.y);
}

void GameCamera::updateShake()
{
    // Runs whatever the shake kind, closing 3.2 per cent of the gap: a zoom from 33 to 66 starts
    // with 34.056. The distance also widens the margins in clampToField.
    if (m_distance != m_targetDistance)
        m_distance += (m_targetDistance - m_distance) * kZoomRate;
    if (m_shakeKind != 1)
        return;
    if (m_shakeStepsLeft == 0) {
        m_shakeOffset = RVector3();
        return;
    }
    // Phases 0 to 3 drive x and 4 to 7 drive y.
    for (int32_t k = 0; k < 8; ++k)
        m_shakePhases[k] = TovMathUtil::wrapAngle(m_shakePhases[k] + kPhaseSteps[k]);
    const float e = shakeEnvelope(m_shakeStepsTotal, m_shakeStepsLeft);
    m_shakeOffset.x = noise(m_shakePhases, kWeightsX) * m_shakeAmplitude * e;
    m_shakeOffset.y = noise(m_shakePhases + 4, kWeightsY) * m_shakeAmplitude * e;
    --m_shakeStepsLeft;
}

float GameCamera::shakeEnvelope(int32_t total, int32_t left)
{
    const int32_t third = total / 3;
    const int32_t rise = 2 * total / 3;
    // With a total of 60 the strength is 0 at 60 left, 1 at 40 and 0.5 at 20. Totals of 1 and 2
    // give a third of 0, so the ramp's division is skipped for them.
    if (left >= rise)
        return third == 0 ? 1.0f : 1.0f - float(left - rise) / float(third);
    return float(left) / float(rise);
}

void GameCamera::updateBoxes()
{
    const RVector3& c = m_node->getTargetPoint();
    // Both boxes reach 2 further below the target than above it; the activation box extends the
    // view box by 6 at the sides and 4 at top and bottom.
    viewBox = {c.x - 18.0f, c.y - 12.0f, c.x + 18.0f, c.y + 10.0f};
    activationBox = {c.x - 24.0f, c.y - 16.0f, c.x + 24.0f, c.y + 14.0f};
}

int32_t GameCamera::requestShake(int32_t kind, int32_t steps, float value)
{
    switch (kind) {
    case 1:
        m_shakeKind = 1;
        // Fits the count to the 16-bit fields: 70000 becomes 65535 and a negative count 0. A
        // request during a shake starts it over.
        m_shakeStepsTotal = m_shakeStepsLeft = uint16_t(std::clamp(steps, 0, 0xFFFF));
        m_shakeAmplitude = value;
        TovMathUtil::randomAngles(m_shakePhases);
        m_shakeOffset = RVector3();
        return 1;
    case 3:
        // Scales the base distance, not the current one, so repeating 1.5 stays at 49.5 and 1
        // returns to 33.
        m_targetDistance = m_baseDistance * value;
        return 1;
    case 0:
    case 2:
        m_shakeKind = uint16_t(kind);
        m_shakeAmplitude = value;
        return 1;
    default:
        return 0;
    }
}

rs_ptr<RTexture> GameCamera::getTexture(const std::u16string& path)
{
    if (const auto it = m_textures.find(path); it != m_textures.end())
        return it->second;
    rs_ptr<RTexture> texture = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, path);
    // The map holds its own reference, so later calls for the path share one texture.
    m_textures.emplace(path, texture);
    return texture;
}
