/*
 * Animates the nodes of a scene from key arrays in a JSON document. readDefFile finds the document
 * beside the scene file, and loadDefs checks it and links a behaviour whose constructor turns the
 * entries into definitions bound to nodes by name. Each step then samples every playing definition
 * at its own frame, writes the values to its node or model, and moves the frame on. The last
 * sampled values stay in the definition and stand in for keys that are missing or have run out.
 */
#include "layout/LNodeBehavior_sceneNodeAnime.h"

#include <cmath>
#include <numbers>

#include "engine/fs/RResourceUtil.h"
#include "engine/scene/RModelNode.h"
#include "engine/scene/RNodeNames.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RSceneNode.h"
#include "layout/LNodeUtil.h"

namespace {

bool isLinear(const RJsonValue& table)
{
    return table.get(u"interpolation").stringView() == u"LINEAR";
}

// Element i of the key array, moved toward element i + 1 by f when
// linear; last when the array has no element i.
float sample(const RJsonValue& table, std::u16string_view key, bool linear, int32_t i, float f, float last)
{
    const RJsonValue keys = table.get(key);
    // Arrays may be shorter than the frame count, or absent; the value then stays at the last
    // sample or the definition's default.
    if (i < 0 || i >= keys.count())
        return last;
    const float value = keys.at(i).toReal();
    if (!linear || i + 1 >= keys.count())
        return value;
    // Keys 10 and 20 with f 0.25 give 12.5. The final key has no successor and is held, so a loop
    // does not blend back to the first key.
    return value + (keys.at(i + 1).toReal() - value) * f;
}

} // namespace

LNodeBehavior_sceneNodeAnime::LNodeBehavior_sceneNodeAnime(const rs_ptr<RSceneNode>& scene,
                                                           const RJsonValue& document)
    : LNodeBehavior(scene), m_scene(scene), m_document(document)
{
    const RJsonValue list = document.get(u"animeDefList");
    for (int32_t e = 0; e < list.count(); ++e) {
        const RJsonValue entry = list.at(e);
        Definition d;
        const rs_ptr<RNode> node = scene->findNode(entry.get(u"nodeName").stringView());
        const rs_ptr<RModelNode> model = RNodeUtil::asModelNode(node);
        d.node = node;
        d.model = model;
        bool stored = false;
        bool found = false;
        // UV and colour tracks need a model; on any other node they are ignored and only the srt
        // track can count.
        if (model) {
            d.uvAnime = entry.find(u"uvAnime", found);
            if (found) {
                d.uvLinear = isLinear(d.uvAnime);
                stored = true;
            }
            d.colorAnime = entry.find(u"colorAnime", found);
            if (found) {
                d.colorLinear = isLinear(d.colorAnime);
                stored = true;
            }
            // Used until a blendMode key replaces it.
            d.blendColorMode = model->blendColorMode;
        }
        d.srtAnime = entry.find(u"srtAnime", found);
        if (found) {
            d.srtLinear = isLinear(d.srtAnime);
            stored = true;
        }
        // An entry without a usable track is dropped, which also covers model tracks on a node
        // that is not a model.
        if (!stored)
            continue;
        d.frameCount = entry.get(u"frameCount").toReal();
        d.loop = entry.get(u"bLoop").toBool();
        d.speed = entry.get(u"animeSpeed").toReal();
        d.playing = true;
        m_definitions.push_back(std::move(d));
    }
    // This covers every node the scene visits, not just those named in the document.
    scene->forEachNode(
        [](RNode* n, void*) {
            LNodeUtil::resetMaterialToDefault(n);
            return 0;
        },
        nullptr);
}

int32_t LNodeBehavior_sceneNodeAnime::step(const rs_ptr<RNode>&)
{
    if (!m_scene.lock())
        return 1;
    // Walks from last to first, so when two entries drive the same property of one node, the one
    // earlier in the document is written last and wins.
    for (auto d = m_definitions.rbegin(); d != m_definitions.rend(); ++d)
        if (d->playing)
            stepDefinition(*d);
    return 0;
}

void LNodeBehavior_sceneNodeAnime::stepDefinition(Definition& d)
{
    const rs_ptr<RNode> node = d.node.lock();
    const rs_ptr<RModelNode> model = d.model.lock();
    // Once its target is gone the definition stops for good, while the others go on.
    if (!node && !model) {
        d.playing = false;
        return;
    }
    // Frame 2.25 splits into key 2 and a blend of 0.25 toward key 3.
    const int32_t i = int32_t(d.frame);
    const float f = d.frame - float(i);

    if (model && d.uvAnime) {
        const char16_t* keys[5] = {u"u", u"v", u"sx", u"sy", u"rotate"};
        for (size_t k = 0; k < 5; ++k)
            d.uv[k] = sample(d.uvAnime, keys[k], d.uvLinear, i, f, d.uv[k]);
        const float r = d.uv[4] * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(r);
        const float s = std::sin(r);
        // Three rows of four: rotation, with the first row scaled by sx and the second by sy, and
        // the offset in the fourth column. With rotate 90, sx 2 and u 0.5 the first row is about
        // 0, -2, 0, 0.5.
        const float rows[12] = {c * d.uv[2], -s * d.uv[2], 0.0f, d.uv[0], s * d.uv[3], c * d.uv[3], 0.0f, d.uv[1],
                                0.0f,        0.0f,         1.0f, 0.0f};
        model->setUvMatrix(rows);
    }
    if (node && d.srtAnime) {
        auto triple = [&](const char16_t* x, const char16_t* y, const char16_t* z, RVector3& v) {
            v = {sample(d.srtAnime, x, d.srtLinear, i, f, v.x), sample(d.srtAnime, y, d.srtLinear, i, f, v.y),
                 sample(d.srtAnime, z, d.srtLinear, i, f, v.z)};
        };
        triple(u"x", u"y", u"z", d.position);
        triple(u"sx", u"sy", u"sz", d.scale);
        triple(u"rx", u"ry", u"rz", d.rotation);
        // All three are written even if only one component has keys, so an srt track replaces the
        // node's own placement; scale without keys becomes 1.
        node->setPosition(d.position);
        node->setScale(d.scale);
        node->setRotation(d.rotation);
    }
    if (model && d.colorAnime) {
        const RJsonValue modes = d.colorAnime.get(u"blendMode");
        // Modes are names and cannot be blended, so the current key applies as it is, and the last
        // mode holds when the array ends.
        if (i < modes.count())
            d.blendColorMode = RNodeUtil::blendModeFromName(modes.at(i).stringView());
        const char16_t* keys[4] = {u"r", u"g", u"b", u"a"};
        for (size_t k = 0; k < 4; ++k)
            d.colour[k] = sample(d.colorAnime, keys[k], d.colorLinear, i, f, d.colour[k]);
        model->setBlendColorMode(d.blendColorMode);
        model->setBlendColor(d.colour[0], d.colour[1], d.colour[2], d.colour[3]);
    }

    d.frame += d.speed;
    // With 10 frames and speed 1, frame 9 moves to 10, which becomes 0 when looping; otherwise it
    // returns to 9 and playing ends. Any overshoot is dropped: 10.5 also restarts at 0. The second
    // branch does the same for a negative speed, looping to frame 9.
    if (d.frame >= d.frameCount) {
        d.frame = d.loop ? 0.0f : d.frameCount - 1.0f;
        d.playing = d.loop;
    } else if (d.frame < 0.0f) {
        d.frame = d.loop ? d.frameCount - 1.0f : 0.0f;
        d.playing = d.loop;
    }
}

RJsonValue LNodeBehavior_sceneNodeAnime::readDefFile(const std::u16string& scenePath)
{
    const size_t slash = scenePath.rfind(u'/');
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : scenePath.substr(0, slash);
    std::u16string base = slash == std::u16string::npos ? scenePath : scenePath.substr(slash + 1);
    // The dot is searched in the base name alone, so dots in folder names do not matter.
    // "map/room.scene" gives "map/room.anime.json", and "room.a.scene" keeps its "room.a".
    const size_t dot = base.rfind(u'.');
    if (dot != std::u16string::npos)
        base.resize(dot);
    const std::u16string path = folder + u"/" + base + u".anime.json";
    // The null value returned for a missing file can go straight to loadDefs, which refuses it.
    if (!RResourceUtil::exists(RResourceUtil::kSpecPrefix, path))
        return RJsonValue();
    return RResourceUtil::loadJson(RResourceUtil::kSpecPrefix, path);
}

bool LNodeBehavior_sceneNodeAnime::loadDefs(const rs_ptr<RSceneNode>& scene, const RJsonValue& document)
{
    if (!scene || document.type() == RJsonValue::Null)
        return false;
    // Type and version are checked before anything is created, so a refused document leaves the
    // scene's materials as they were.
    if (document.get(u"@fileType").stringView() != u"SceneAnimeDef" ||
        document.get(u"@version").toInt() > kMaxVersion)
        return false;
    link(new LNodeBehavior_sceneNodeAnime(scene, document));
    return true;
}
