/*
 * Passes each call on to the layered adapters, locking a weak reference for the call's duration
 * and skipping an adapter that is gone.
 */
#include "engine/scene/RAnimationAdditive.h"

namespace RNodeUtil {

void RAnimationAdditive::update()
{
    for (const RWeakPtr<RAnimationAdapter>* layer : {&adapter0, &adapter1, &adapter2}) {
        if (const rs_ptr<RAnimationAdapter> adapter = layer->lock())
            adapter->update();
    }
}

void RAnimationAdditive::setAdapter1Time(float position)
{
    if (const rs_ptr<RAnimationAdapter> adapter = adapter1.lock())
        adapter->setTime(position);
}

}
