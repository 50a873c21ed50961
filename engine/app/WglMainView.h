#pragma once

#include "engine/app/View.h"

#include <cstdint>

// The child window named "renderView" that the GL picture fills. It tells
// the main thread its new client size.
class WglMainView : public qx::win32::View {
public:
    WglMainView();
    ~WglMainView() override = default;

    void onSize(uint32_t type, qx::win32::Point size) override;

    // On the main thread: hands the size to the current adapter; dropped
    // when there is none.
    static void resizeTask(int32_t width, int32_t height);

    // The process-wide main view, or null.
    static WglMainView* mainView();
    static void setMainView(WglMainView* view);

private:
    uint64_t m_creatorThreadId = 0;
};
