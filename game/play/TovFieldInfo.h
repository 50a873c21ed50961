#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RObject.h"
#include "engine/core/RVector3.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

// One playable field's record of the field list: the scenes the field world
// loads, its hit map, far background, fog layers and light.
class TovFieldInfo : public RObject {
public:
    static constexpr const char16_t* kFogFolder = u"/spec_win/screenEffect/";
    // -20 degrees about x.
    static constexpr RVector3 kDefaultLightRotation{-0.34906584f, 0.0f, 0.0f};

    // The record of one element of the list; an element that is no object,
    // and every missing or malformed member, reads as the defaults.
    static rs_ptr<TovFieldInfo> read(const RJsonValue& element);

    int32_t id = 0;
    std::u16string fieldFolder;
    std::u16string name;
    std::vector<std::u16string> sceneRscn;
    std::vector<std::u16string> fruitRscn;
    std::vector<std::u16string> npcRscn;
    std::vector<std::u16string> followArrowRscn;
    std::vector<std::u16string> enemyRscn;
    std::u16string col;
    // 0 to 4.
    int32_t bgImg = 1;
    int32_t grid = 0;
    std::vector<std::u16string> screenFogTexPathV;
    std::vector<float> screenFogVTransparentMin;
    std::vector<float> screenFogVTransparentMax;
    std::vector<std::u16string> screenFogTexPathH;
    std::vector<float> screenFogHTransparentMin;
    std::vector<float> screenFogHTransparentMax;
    std::u16string waterRippleTopTexture;
    std::u16string waterRippleSideTexture;
    std::vector<std::u16string> questNoUseRscn;
    std::vector<std::u16string> timeAttackNoUseRscn;
    std::vector<std::u16string> challengeNoUseRscn;
    // Radians.
    RVector3 toonDirectLightRot = kDefaultLightRotation;
};
