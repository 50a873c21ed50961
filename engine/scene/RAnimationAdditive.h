#pragma once

#include "engine/core/RObject.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RAnimationAdapter.h"

namespace RNodeUtil {

// Three layers updated in order, so that a higher layer overrides a lower
// one on the nodes they share. It holds its adapters weakly.
class RAnimationAdditive : public RObject {
public:
    void setAdapter0(const rs_ptr<RAnimationAdapter>& adapter) { adapter0 = adapter; }
    void setAdapter1(const rs_ptr<RAnimationAdapter>& adapter) { adapter1 = adapter; }
    void setAdapter2(const rs_ptr<RAnimationAdapter>& adapter) { adapter2 = adapter; }
    rs_ptr<RAnimationAdapter> getAdapter1() const { return adapter1.lock(); }
    void update();
    void setAdapter1Time(float position);

    RWeakPtr<RAnimationAdapter> adapter0;
    RWeakPtr<RAnimationAdapter> adapter1;
    RWeakPtr<RAnimationAdapter> adapter2;
};

}

