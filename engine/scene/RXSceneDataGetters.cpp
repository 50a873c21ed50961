/*
 * Converts single JSON values into description fields without reporting errors. The bool, int,
 * real and pair getters always write their output, falling back on a mismatch, whereas the
 * three-part vector and the colour leave it alone, so their callers must set a default beforehand.
 */
#include "engine/scene/RXSceneData.h"

void RXSceneData::getBool(const RJsonValue& value, bool& out, bool fallback)
{
    out = value.type() == RJsonValue::Bool ? value.toBool() : fallback;
}

void RXSceneData::getInt(const RJsonValue& value, int32_t& out, int32_t fallback)
{
    out = value.type() == RJsonValue::Int ? value.toInt() : fallback;
}

void RXSceneData::getReal(const RJsonValue& value, float& out, float fallback)
{
    out = value.type() == RJsonValue::Real ? value.toReal() : fallback;
}

void RXSceneData::getVector2(const RJsonValue& value, std::array<float, 2>& out, const std::array<float, 2>& fallback)
{
    // Elements past the second are ignored.
    if (value.type() == RJsonValue::Array && value.count() >= 2)
        out = {value.at(0).toReal(), value.at(1).toReal()};
    else
        out = fallback;
}

void RXSceneData::getVector3(const RJsonValue& value, RVector3& out)
{
    if (value.type() == RJsonValue::Array && value.count() >= 3)
        out.set(value.at(0).toReal(), value.at(1).toReal(), value.at(2).toReal());
}

void RXSceneData::getColor(const RJsonValue& value, std::array<uint8_t, 4>& out)
{
    if (value.type() != RJsonValue::Array || value.count() < 4)
        return;
    for (int32_t i = 0; i < 4; ++i)
        out[size_t(i)] = uint8_t(uint32_t(value.at(i).toInt()) & 0xFF);
}

void RXSceneData::geomTypeFromName(const RJsonValue& value, int32_t& out)
{
    const std::u16string name = value.toString();
    // Names are matched exactly, case included; an unknown one gives 0.
    out = name == u"PLANE" ? 1 : name == u"CUBE" ? 2 : 0;
}

void RXSceneData::partGeomTypeFromName(const RJsonValue& value, int32_t& out, int32_t fallback)
{
    // Here an unknown name gives the caller's fallback instead.
    const std::u16string name = value.toString();
    if (name == u"PLANE")
        out = 0;
    else if (name == u"PLANE_FRONT_BACK")
        out = 1;
    else if (name == u"MODEL")
        out = 2;
    else
        out = fallback;
}
