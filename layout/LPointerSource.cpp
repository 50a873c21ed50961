/*
 * Supplies pointer state from whichever source is current. current() returns the installed source,
 * or falls back to the static one that reads the input manager. That one builds a new state on
 * each read, so without a manager the result is the defaults: no pointer, no wheel.
 */
#include "layout/LPointerSource.h"

#include "engine/input/DeviceImpl.h"
#include "engine/input/DeviceIndices.h"
#include "engine/input/RInput.h"
#include "engine/input/RInputManager.h"

namespace {

class InputManagerPointer final : public LPointerSource {
public:
    LPointerState read() override
    {
        LPointerState state;
        RInputManager* manager = RInputManager::instance();
        if (!manager)
            return state;
        if (const RInput* input = manager->player(0)) {
            const RInputSnapshot& snapshot = input->current();
            // A release still counts as present, so the step in which the pointer count falls to 0
            // can report released.
            state.present = snapshot.pointerCount != 0 || input->countDecrease() != 0;
            state.pressed = input->countIncrease() != 0;
            state.released = input->countDecrease() != 0;
            state.x = snapshot.x;
            state.y = snapshot.y;
            state.buttons = static_cast<uint32_t>(snapshot.pointerButton);
        }
        const rs_ptr<qx::input::PhysicalDevice> mouse = manager->getFirstMouse();
        float wheel = 0.0f;
        if (mouse && mouse->impl() && mouse->impl()->activeAxis(qx::input::kMouseAxisWheel, wheel))
            state.wheel = wheel;
        return state;
    }
};

InputManagerPointer s_inputManager;
LPointerSource* s_installed = nullptr;

} // namespace

LPointerSource& LPointerSource::current()
{
    return s_installed ? *s_installed : s_inputManager;
}

void LPointerSource::install(LPointerSource* source)
{
    // The raw pointer is stored without ownership, so a source must outlive its installation.
    s_installed = source;
}
