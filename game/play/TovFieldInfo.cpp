/*
 * Turns one JSON element into a field record. Strings, lists and the light go through helpers that
 * test the JSON type first, so a member of the wrong type yields an empty string, an empty list or
 * the default light instead of a failure. The integers are looked up with a found flag, so an
 * absent one leaves the record's initial value standing.
 */
#include "game/play/TovFieldInfo.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

std::u16string textOf(const RJsonValue& value)
{
    // Copied into an owned string, because a view owns nothing and the record outlives the JSON
    // value.
    return value.type() == RJsonValue::String ? std::u16string(value.stringView()) : std::u16string();
}

// A scene list: the element "null" ends it.
std::vector<std::u16string> sceneList(const RJsonValue& value)
{
    std::vector<std::u16string> names;
    if (value.type() != RJsonValue::Array)
        return names;
    for (int32_t k = 0, n = value.count(); k < n; ++k) {
        std::u16string name = value.at(k).toString();
        // Whatever follows the marker is dropped as well: "a", "null", "b" gives a list of just
        // "a".
        if (name == u"null")
            break;
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::u16string> fogPaths(const RJsonValue& value)
{
    std::vector<std::u16string> paths;
    if (value.type() != RJsonValue::Array)
        return paths;
    // Here "null" is an element like the others and does not end the list. Each name gets the
    // folder put before it: "a.png" becomes "/spec_win/screenEffect/a.png".
    for (int32_t k = 0, n = value.count(); k < n; ++k)
        paths.push_back(TovFieldInfo::kFogFolder + value.at(k).toString());
    return paths;
}

// Minimums are raised to 0, maximums lowered to 1.
std::vector<float> transparencies(const RJsonValue& value, bool minimum)
{
    std::vector<float> values;
    if (value.type() != RJsonValue::Array)
        return values;
    for (int32_t k = 0, n = value.count(); k < n; ++k) {
        const float v = value.at(k).toReal();
        // Only one side is bounded in each mode: as a minimum -0.2 becomes 0 and 0.3 stays, as a
        // maximum 1.5 becomes 1.
        values.push_back(minimum ? (v < 0.0f ? 0.0f : v) : (v > 1.0f ? 1.0f : v));
    }
    return values;
}

bool isNumber(const RJsonValue& value)
{
    // Both number types count, so an angle may be written as -20 or as -20.0.
    return value.type() == RJsonValue::Int || value.type() == RJsonValue::Real;
}

RVector3 lightRotation(const RJsonValue& value)
{
    if (value.type() != RJsonValue::Array || value.count() != 3)
        return TovFieldInfo::kDefaultLightRotation;
    const RJsonValue x = value.at(0), y = value.at(1), z = value.at(2);
    // One component that is no number rejects all three, so file angles and default angles are
    // never mixed.
    if (!isNumber(x) || !isNumber(y) || !isNumber(z))
        return TovFieldInfo::kDefaultLightRotation;
    // The file holds degrees: -20 * 0.017453292 gives -0.349066, the x of the default rotation.
    return {x.toReal() * kDegreesToRadians, y.toReal() * kDegreesToRadians, z.toReal() * kDegreesToRadians};
}

}

rs_ptr<TovFieldInfo> TovFieldInfo::read(const RJsonValue& element)
{
    rs_ptr<TovFieldInfo> info = new TovFieldInfo();
    // The record already exists here, so the caller gets one filled with defaults, not null.
    if (element.type() != RJsonValue::Table)
        return info;
    bool found = false;
    if (const RJsonValue id = element.find(u"id", found); found)
        info->id = id.toInt();
    info->fieldFolder = textOf(element.get(u"fieldFolder"));
    info->name = textOf(element.get(u"name"));
    info->sceneRscn = sceneList(element.get(u"sceneRscn"));
    info->fruitRscn = sceneList(element.get(u"fruitRscn"));
    info->npcRscn = sceneList(element.get(u"npcRscn"));
    info->followArrowRscn = sceneList(element.get(u"followArrowRscn"));
    info->enemyRscn = sceneList(element.get(u"enemyRscn"));
    info->col = textOf(element.get(u"col"));
    if (const RJsonValue bg = element.find(u"BGImg", found); found) {
        const int32_t kind = bg.toInt();
        // Kinds 0 to 4 pass; -1 or 5 becomes 1, the value an absent member keeps too.
        info->bgImg = kind >= 0 && kind <= 4 ? kind : 1;
    }
    if (const RJsonValue grid = element.find(u"grid", found); found)
        info->grid = grid.toInt();
    info->screenFogTexPathV = fogPaths(element.get(u"screenFogTexPathV"));
    info->screenFogVTransparentMin = transparencies(element.get(u"screenFogVTransparentMin"), true);
    info->screenFogVTransparentMax = transparencies(element.get(u"screenFogVTransparentMax"), false);
    info->screenFogTexPathH = fogPaths(element.get(u"screenFogTexPathH"));
    info->screenFogHTransparentMin = transparencies(element.get(u"screenFogHTransparentMin"), true);
    info->screenFogHTransparentMax = transparencies(element.get(u"screenFogHTransparentMax"), false);
    info->waterRippleTopTexture = textOf(element.get(u"waterRippleTopTexture"));
    info->waterRippleSideTexture = textOf(element.get(u"waterRippleSideTexture"));
    info->questNoUseRscn = sceneList(element.get(u"questNoUseRscn"));
    info->timeAttackNoUseRscn = sceneList(element.get(u"timeAttackNoUseRscn"));
    info->challengeNoUseRscn = sceneList(element.get(u"challengeNoUseRscn"));
    info->toonDirectLightRot = lightRotation(element.get(u"toonDirectLightRot"));
    return info;
}
