/*
 * Holds a constant table, built at compile time, that describes each uniform by name, value type,
 * offset and count. The array position is the lookup key: entry indexes by id and does not search,
 * so the rows must stand in the order of RUniformId. The id stored in a row repeats that position,
 * and the assertions below the table check the two against each other at a few places.
 */
#include "engine/render/RUniformTable.h"

#include <array>
#include <cstddef>

namespace {

constexpr int32_t kF = RUniformTable::kTypeFloat;
constexpr int32_t kI = RUniformTable::kTypeInt;

// Counts the name's characters during compilation, so a lookup needs no string scan. The row keeps
// the pointer itself, which stays valid because the names are string literals. The offset is left
// at 0 except for slices that start further into a shared array.
constexpr RUniformEntry row(uint16_t id, const char* name, int32_t type, int32_t count, int32_t offset = 0)
{
    uint16_t length = 0;
    while (name[length] != '\0')
        ++length;
    return {id, length, name, type, offset, count};
}

// A new uniform needs its enumerator and its row at the same position. The single-matrix boneMtx
// rows follow one rule: id 22 + n starts at float 12 x n, so id 25 covers slot 3 from float 36. Id
// 21 takes 5 x 12 = 60 floats from the start, and id 31 takes all 120 x 12 = 1440.
constexpr std::array<RUniformEntry, RUNIFORM_COUNT> kEntries{{
    row(0, "projection", kF, 16),
    row(1, "worldView", kF, 12),
    row(2, "modelViewMatrix", kF, 16),
    row(3, "worldViewProjection", kF, 16),
    row(4, "world", kF, 16),
    row(5, "worldInverseTranspose", kF, 16),
    row(6, "normalMatrix", kF, 9),
    row(7, "camPos", kF, 3),
    row(8, "texOfs0", kF, 2),
    row(9, "texOfs1", kF, 2),
    row(10, "texOfs2", kF, 2),
    row(11, "texOfs3", kF, 2),
    row(12, "uvProj", kF, 16),
    row(13, "lamp0Vec", kF, 3),
    row(14, "ambientColor", kF, 4),
    row(15, "diffuseColor", kF, 4),
    row(16, "smplPointLight", kF, 4),
    row(17, "smplPointLightPos", kF, 3),
    row(18, "planeFogParam", kF, 2),
    row(19, "depthFogParam", kF, 2),
    row(20, "lengthFogParam", kF, 2),
    row(21, "boneMtx", kF, 60),
    row(22, "boneMtx", kF, 12),
    row(23, "boneMtx", kF, 12, 12),
    row(24, "boneMtx", kF, 12, 24),
    row(25, "boneMtx", kF, 12, 36),
    row(26, "boneMtx", kF, 12, 48),
    row(27, "boneMtx", kF, 12, 60),
    row(28, "boneMtx", kF, 12, 72),
    row(29, "boneMtx", kF, 12, 84),
    row(30, "boneMtx", kF, 12, 96),
    row(31, "boneMtx", kF, 1440),
    row(32, "boneCnt", kI, 1),
    row(33, "screenSize", kF, 2),
    row(34, "screenSizeInv", kF, 2),
    row(35, "blurOffset", kF, 2),
    row(36, "maskFlip", kF, 2),
    row(37, "maskMul", kF, 4),
    row(38, "toonDirectLight", kF, 3),
    row(39, "_time", kF, 1),
    row(40, "waterDirectLight", kF, 3),
    row(41, "zBlendFactor", kF, 1),
    row(42, "clearColor", kF, 4),
    row(43, "mulColor", kF, 4),
    row(44, "addColor", kF, 3),
    row(45, "alphaMask", kF, 4),
    row(46, "msColor", kF, 4),
    row(47, "uMtxTex0", kF, 16),
    row(48, "uMtxTex1", kF, 16),
    row(49, "uMtxTex2", kF, 16),
    row(50, "normalMat0", kF, 9),
    row(51, "rimColor", kF, 3),
    row(52, "rimPower", kF, 1),
    row(53, "planeFogColor", kF, 4),
    row(54, "depthFogColor", kF, 4),
    row(55, "lightColor", kF, 3),
    row(56, "shininess", kF, 1),
    row(57, "emissionColor", kF, 4),
    row(58, "specularColor", kF, 4),
    row(59, "tex0", kI, 1),
    row(60, "tex1", kI, 1),
    row(61, "tex2", kI, 1),
    row(62, "tex3", kI, 1),
    row(63, "texClip0", kI, 4),
    row(64, "texClip1", kI, 4),
    row(65, "texClip2", kI, 4),
    row(66, "texClip3", kI, 4),
    row(67, "avgLum", kF, 1),
    row(68, "modLum", kF, 1),
    row(69, "bloomScale", kF, 1),
    row(70, "screenSize", kF, 2),
    row(71, "rippleIntensity", kF, 1),
    row(72, "rippleFreqency", kF, 1),
    row(73, "rippleUVScale", kF, 2),
    row(74, "rippleAspectInv", kF, 1),
    row(75, "rippleBlend", kF, 1),
    row(76, "distortIntensity", kF, 1),
    row(77, "alphaBlend", kF, 1),
    row(78, "trTime", kF, 1),
    row(79, "trVague", kF, 1),
    row(80, "lampCount", kI, 1),
    row(81, "lampPos", kF, 24),
    row(82, "lampVec", kF, 24),
    row(83, "lampDiffuse", kF, 32),
    row(84, "lampAmbient", kF, 32),
    row(85, "lampSupecular1", kF, 32),
    row(86, "lampSupecular2", kF, 32),
    row(87, "lampAttnParam", kF, 32),
    row(88, "lampSpotParam", kF, 24),
    row(89, "toonShaderON", kI, 1),
    row(90, "toonThreshold", kF, 1),
    row(91, "toonSubColor0", kF, 4),
    row(92, "toonSubColor1", kF, 4),
    row(93, "deferredLightInfo", kF, 4),
    row(94, "deferredLightColor", kF, 4),
    row(95, "deferredLightAttenuation", kF, 4),
    row(96, "deferredLightDirectAmbient", kF, 4),
    row(97, "blendFactor", kF, 1),
    row(98, "gradationThreshold", kF, 3),
    row(99, "gradationSubC", kF, 4),
    row(100, "gradationAddC", kF, 4),
    row(101, "gradationOperator", kI, 1),
    row(102, "baseSpEffAlpha", kF, 1),
    row(103, "outlineColor", kF, 4),
    row(104, "multi_lampPos", kF, 15),
    row(105, "multi_lampAmbient", kF, 20),
    row(106, "multi_norMapColor", kF, 20),
    row(107, "multi_radius", kF, 5),
    row(108, "multi_globalAmbient", kF, 4),
}};

// An added or removed enumerator stops the build here until the table has been brought into line.
static_assert(RUNIFORM_COUNT == 109);
// Slot 8 starts at 8 x 12 = 96; a row inserted or lost before it would put another offset at this
// index.
static_assert(kEntries[RUNIFORM_boneMtxSlot8].offset == 96);
// Checks the counted length as well as the position, on the second of the two rows named
// "screenSize".
static_assert(kEntries[RUNIFORM_screenSize2].nameLength == 10);
// Too few initialisers would still compile and leave zeroed rows at the end, so checking the last
// row's id catches a missing row.
static_assert(kEntries[RUNIFORM_multi_globalAmbient].id == 108);

} // namespace

const RUniformEntry* RUniformTable::entry(int32_t id)
{
    // Tested while the id is still signed: -1 cast to size_t would become a huge index.
    // RUNIFORM_COUNT itself is out of range.
    if (id < 0 || id >= RUNIFORM_COUNT)
        return nullptr;
    // The row lives in static storage, so the pointer stays valid for the whole run and the caller
    // frees nothing.
    return &kEntries[static_cast<size_t>(id)];
}
