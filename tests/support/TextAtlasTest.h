#pragma once

#include <optional>

#include "engine/render/RRenderOrderReserver.h"
#include "tests/engine/render/ScreensTest.h"
#include "tests/support/TextTestFonts.h"

namespace qx::test {

// The 2D screens with a fresh atlas draw order and the text fonts 2 and 3:
// what the layers that draw text into the atlas need.
class TextAtlasTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RRenderOrderReserver::instance().reset();
        fonts.emplace();
    }
    void TearDown() override
    {
        fonts.reset();
        ScreensTest::TearDown();
    }

    std::optional<TextTestFonts> fonts;
};

} // namespace qx::test
