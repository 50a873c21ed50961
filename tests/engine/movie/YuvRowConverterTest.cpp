#include "engine/movie/YuvRowConverters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace movieWin32_libvpx;

// BT.601 limited range in 6-bit fixed point, with the converters' 16-bit
// saturation: B uses 127 u, G subtracts 25 u, then 52 v.
void referencePixel(uint8_t y, uint8_t u, uint8_t v, uint8_t bgra[4])
{
    auto sat = [](int32_t x) { return std::clamp(x, -32768, 32767); };
    auto byte = [](int32_t x) { return static_cast<uint8_t>(std::clamp(x >> 6, 0, 255)); };
    const int32_t l = (y - 16) * 74;
    const int32_t cb = u - 128;
    const int32_t cr = v - 128;
    bgra[0] = byte(sat(l + 127 * cb));
    bgra[1] = byte(sat(sat(l - 25 * cb) - 52 * cr));
    bgra[2] = byte(sat(l + 102 * cr));
    bgra[3] = 255;
}

struct Converter {
    const char* name;
    YuvRowConverter convert;
    bool rgba;
};

const Converter kConverters[] = {
    {"BgraSse2", yuvRowToBgraSse2, false},
    {"RgbaSse2", yuvRowToRgbaSse2, true},
    {"BgraSsse3", yuvRowToBgraSsse3, false},
    {"RgbaSsse3", yuvRowToRgbaSsse3, true},
};

}

// Every converter against the reference for widths 1 to 17 over odd
// heights, rows packed tightly into an image of exactly its size (rows not
// 16-byte aligned, the last row at the end of the allocation), so a store
// past a row's end shows as a wrong pixel or an ASan report.
TEST(YuvRowConverterTest, SimdFormsEqualTheScalarReferenceForEveryWidth)
{
    std::mt19937 random(7);
    for (const Converter& c : kConverters) {
        for (int32_t width = 1; width <= 17; ++width) {
            for (int32_t height : {1, 3, 5}) {
                SCOPED_TRACE(testing::Message() << c.name << " " << width << "x" << height);
                const int32_t chromaWidth = (width + 1) / 2;
                const int32_t chromaHeight = (height + 1) / 2;
                std::vector<uint8_t> y(static_cast<size_t>(width * height));
                std::vector<uint8_t> u(static_cast<size_t>(chromaWidth * chromaHeight));
                std::vector<uint8_t> v(u.size());
                for (auto* plane : {&y, &u, &v})
                    for (uint8_t& b : *plane)
                        b = static_cast<uint8_t>(random());
                // Extremes where the 16-bit sums saturate.
                y[0] = 255;
                u[0] = 255;
                v[0] = 0;
                const size_t bytes = static_cast<size_t>(width * height * 4);
                std::unique_ptr<uint8_t[]> image(new uint8_t[bytes]);
                for (int32_t row = 0; row < height; ++row)
                    c.convert(&y[row * width], &u[row / 2 * chromaWidth], &v[row / 2 * chromaWidth],
                              image.get() + row * width * 4, width);
                for (int32_t row = 0; row < height; ++row)
                    for (int32_t i = 0; i < width; ++i) {
                        uint8_t expected[4];
                        referencePixel(y[row * width + i], u[row / 2 * chromaWidth + i / 2],
                                       v[row / 2 * chromaWidth + i / 2], expected);
                        if (c.rgba)
                            std::swap(expected[0], expected[2]);
                        const uint8_t* got = image.get() + (row * width + i) * 4;
                        ASSERT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(expected, expected + 4))
                            << "pixel " << i << " of row " << row;
                    }
            }
        }
    }
}
