#pragma once
#include "engine/data/RJsonValue.h"

// Empty containers for writers that build documents as value trees.
inline RJsonValue jsonTable()
{
    RJsonValue t;
    t.setTable();
    return t;
}

inline RJsonValue jsonArray()
{
    RJsonValue a;
    a.setArray();
    return a;
}
