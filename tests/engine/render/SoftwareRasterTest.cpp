#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 120;

struct Shape {
    const char* what;
    std::vector<Vector2> outline;
    Color color;
    bool textured = false;
    bool clipped = false;
};

std::vector<Vector2> Ellipse(Vector2 c, float rx, float ry, float turn, int points, bool clockwise) {
    std::vector<Vector2> v;
    for (int i = 0; i < points; ++i) {
        const float a = (clockwise ? -1.0f : 1.0f) * 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
        const float x = std::cos(a) * rx, y = std::sin(a) * ry;
        v.push_back({c.x + x * std::cos(turn) - y * std::sin(turn), c.y + x * std::sin(turn) + y * std::cos(turn)});
    }
    return v;
}

// The frame after `shape` is drawn over a grey ground, with the device's own polygons or SDL's.
std::vector<std::uint8_t> Draw(const Shape& shape, bool direct) {
    auto device = SdlRenderDevice::CreateOffscreen(kW, kH);
    EXPECT_NE(device, nullptr);
    if (!device) return {};
    device->directPolygons = direct;
    device->Clear({0.4f, 0.45f, 0.5f, 1.0f});
    // two bands, as the troops' tint pictures are
    auto texture = Texture::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture->SetPixel(x, y, y < 4 ? Color(1, 0.9f, 0.2f, 1) : Color(0.1f, 0.3f, 0.9f, 0.5f));
    texture->Apply();
    texture->filterMode = FilterMode::Point;
    const Rect clip(30, 20, 70, 60);
    if (shape.clipped) device->SetClip(&clip);
    std::vector<Vertex> v;
    Vector2 centre{0, 0};
    for (const Vector2& p : shape.outline) centre = centre + p * (1.0f / static_cast<float>(shape.outline.size()));
    v.push_back({centre, shape.color, {0.5f, 0.5f}});
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Vector2& p : shape.outline) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    for (const Vector2& p : shape.outline)
        v.push_back({p, shape.color, {(p.x - x0) / std::max(1.0f, x1 - x0), (p.y - y0) / std::max(1.0f, y1 - y0)}});
    device->DrawConvexFan(shape.textured ? texture.get() : nullptr, v.data(), static_cast<int>(v.size()));
    device->SetClip(nullptr);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(device->ReadPixels(rgba, w, h));
    return rgba;
}

// Filled straight into the screen, each shape covers the pixels SDL's triangles cover, in the
// same colours: only a few pixels along the edges may go the other way.
TEST(SoftwareRasterTest, ConvexShapesLookAsSdlTrianglesDrawThem) {
    const Shape shapes[] = {
        {"an opaque ellipse", Ellipse({80, 60}, 40, 25, 0.0f, 24, false), Color(0.8f, 0.2f, 0.1f, 1)},
        {"the same, wound the other way", Ellipse({80, 60}, 40, 25, 0.0f, 24, true), Color(0.8f, 0.2f, 0.1f, 1)},
        {"a turned capsule-like sliver", Ellipse({70, 50}, 45, 3.5f, 0.6f, 24, false), Color(0.2f, 0.9f, 0.3f, 1)},
        {"a see-through ellipse", Ellipse({80, 60}, 30, 30, 0.0f, 24, false), Color(0.1f, 0.2f, 1.0f, 0.4f)},
        {"a quad half off the screen", {{-40, 10}, {60, 20}, {70, 100}, {-30, 110}}, Color(1, 1, 0, 1)},
        {"a clipped ellipse", Ellipse({60, 50}, 40, 40, 0.0f, 24, false), Color(1, 0, 1, 1), false, true},
        {"a textured ellipse", Ellipse({80, 60}, 50, 40, 0.0f, 24, false), Color(1, 1, 1, 1), true},
        {"a tinted textured quad", {{20, 20}, {140, 25}, {135, 100}, {25, 95}}, Color(0.5f, 1, 0.5f, 0.8f), true},
        {"a shape smaller than a pixel", Ellipse({80.3f, 60.2f}, 0.3f, 0.2f, 0.0f, 12, false), Color(1, 1, 1, 1)},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        const std::vector<std::uint8_t> ours = Draw(s, true), theirs = Draw(s, false);
        ASSERT_EQ(ours.size(), theirs.size());
        ASSERT_FALSE(ours.empty());
        int covered = 0, differ = 0;
        const std::uint8_t ground[3] = {102, 115, 128};
        for (std::size_t i = 0; i < ours.size(); i += 4) {
            int worst = 0, painted = 0;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(ours[i + c] - theirs[i + c]));
                painted = std::max(painted, std::abs(theirs[i + c] - ground[c]));
            }
            if (painted > 4) ++covered;
            if (worst > 6) ++differ;
        }
        // the edge: about a pixel's width around the shape
        EXPECT_LE(differ, std::max(4, covered / 10)) << covered << " covered";
    }
}

TEST(SoftwareRasterTest, RefusesWhatItCannotFillAndDrawsNothingThen) {
    std::vector<std::uint32_t> px(16 * 16, 0u);
    RasterTarget t{reinterpret_cast<std::uint8_t*>(px.data()), 16 * 4, 0, 0, 16, 16};
    const std::uint8_t white[4] = {255, 255, 255, 255};
    const Vector2 bent[] = {{0, 0}, {10, 0}, {3, 3}, {10, 10}, {0, 10}};  // a dent: not convex
    const Vector2 far[] = {{0, 0}, {1e7f, 0}, {0, 10}};
    const Vector2 nan[] = {{0, 0}, {std::nanf(""), 0}, {0, 10}};
    const Vector2 two[] = {{0, 0}, {10, 0}};
    EXPECT_FALSE(SoftwareRaster::FillConvex(t, bent, 5, white));
    EXPECT_FALSE(SoftwareRaster::FillConvex(t, far, 3, white));
    EXPECT_FALSE(SoftwareRaster::FillConvex(t, nan, 3, white));
    EXPECT_FALSE(SoftwareRaster::FillConvex(t, two, 2, white));
    for (std::uint32_t p : px) EXPECT_EQ(p, 0u);
    // a square from pixel edge to pixel edge covers exactly its pixels, and nothing beyond the clip
    const Vector2 square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    t.clipX1 = 8;
    ASSERT_TRUE(SoftwareRaster::FillConvex(t, square, 4, white));
    int n = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool in = x >= 2 && x < 8 && y >= 2 && y < 12;
            EXPECT_EQ(px[static_cast<std::size_t>(y * 16 + x)] != 0u, in) << x << "," << y;
            n += in;
        }
    EXPECT_EQ(n, 60);
}

// A tinted copy laid over the screen one pixel at a time, as SDL blends it: tint, premultiply by
// the tinted alpha, lay over.
void BlendOneByOne(std::uint32_t* px, const std::uint32_t* texels, int n, const std::uint8_t (&rgba)[4]) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t c = texels[i];
        const unsigned a = (c >> 24) * rgba[3] / 255u;
        if (a == 0) continue;
        const unsigned r = (c >> 16 & 0xFFu) * rgba[0] / 255u * a / 255u, g = (c >> 8 & 0xFFu) * rgba[1] / 255u * a / 255u,
                       b = (c & 0xFFu) * rgba[2] / 255u * a / 255u;
        const std::uint32_t d = px[i];
        const unsigned inva = 255u - a;
        px[i] = (a + inva * (d >> 24) / 255u) << 24 | (r + inva * (d >> 16 & 0xFFu) / 255u) << 16 |
                (g + inva * (d >> 8 & 0xFFu) / 255u) << 8 | (b + inva * (d & 0xFFu) / 255u);
    }
}

// Copies are laid over eight pixels at a time and the rest one by one: every width, tint and
// alpha (clear, opaque, between) gives the same bytes as one pixel at a time, and nothing
// beyond the copy's own pixels changes.
TEST(SoftwareRasterTest, CopiesLaidOverAsOnePixelAtATime) {
    struct Case {
        const char* what;
        int width;
        std::uint8_t rgba[4];
        int clearFrom = 0, clearTo = 0;  // texels of each row made clear, but for one in the middle
        bool oneSeen = false;
    };
    const Case cases[] = {
        {"one pixel", 1, {255, 255, 255, 255}},        {"short of a step", 7, {255, 255, 255, 255}},
        {"one step", 8, {255, 255, 255, 255}},         {"a step and one", 9, {200, 120, 40, 255}},
        {"two steps and a tail", 21, {255, 255, 255, 115}}, {"tinted and faded", 37, {233, 152, 82, 115}},
        {"a clear step amid colour", 29, {233, 152, 82, 200}, 8, 16},
        {"one texel seen in a clear step", 29, {233, 152, 82, 200}, 8, 16, true},
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr int kRows = 3, kPad = 2;
        const int stride = c.width + kPad * 2;
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(c.width * kRows));
        for (std::uint32_t& t : texels) {
            t = static_cast<std::uint32_t>(rng());
            if (rng() % 3 == 0) t &= 0x00FFFFFFu;  // clear
            else if (rng() % 2 == 0) t |= 0xFF000000u;  // opaque
        }
        for (int y = 0; y < kRows; ++y)
            for (int x = c.clearFrom; x < c.clearTo; ++x)
                if (!(c.oneSeen && x == (c.clearFrom + c.clearTo) / 2))
                    texels[static_cast<std::size_t>(y * c.width + x)] &= 0x00FFFFFFu;
                else
                    texels[static_cast<std::size_t>(y * c.width + x)] |= 0x80000000u;
        std::vector<std::uint32_t> screen(static_cast<std::size_t>(stride * kRows));
        for (std::uint32_t& p : screen) p = static_cast<std::uint32_t>(rng());
        std::vector<std::uint32_t> expected = screen;
        for (int y = 0; y < kRows; ++y)
            BlendOneByOne(&expected[static_cast<std::size_t>(y * stride + kPad)], &texels[static_cast<std::size_t>(y * c.width)],
                          c.width, c.rgba);
        RasterTarget t{reinterpret_cast<std::uint8_t*>(screen.data()), stride * 4, 0, 0, stride, kRows};
        SoftwareRaster::BlendImage(t, kPad, 0, c.width, kRows, texels.data(), c.width, c.rgba);
        for (std::size_t i = 0; i < screen.size(); ++i) ASSERT_EQ(screen[i], expected[i]) << "pixel " << i;
    }
}

// A picture kept tinted between fills: another colour, or the picture's new pixels after a
// change of version, are never painted from what was kept; the bytes are those of a picture
// that is never kept.
TEST(SoftwareRasterTest, KeptTintsFollowTheColourAndThePicturesChanges) {
    constexpr int kS = 32;
    std::vector<std::uint8_t> pixels(8 * 8 * 4);
    auto paint = [&](std::uint8_t seed) {
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(seed + i * 37);
        for (std::size_t i = 3; i < pixels.size(); i += 8) pixels[i] = 255;
    };
    const Vector2 quad[] = {{2, 3}, {29, 1}, {30, 28}, {1, 30}};
    const Vector2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto fill = [&](std::uint64_t id, std::uint64_t version, const std::uint8_t (&rgba)[4]) {
        std::vector<std::uint32_t> screen(kS * kS, 0xFF336699u);
        RasterTarget t{reinterpret_cast<std::uint8_t*>(screen.data()), kS * 4, 0, 0, kS, kS};
        const RasterImage image{pixels.data(), 8, 8, id, version};
        EXPECT_TRUE(SoftwareRaster::FillConvexTextured(t, quad, uvs, 4, image, rgba));
        return screen;
    };
    const std::uint8_t red[4] = {255, 80, 80, 255}, blue[4] = {60, 90, 255, 200};
    paint(1);
    const std::vector<std::uint32_t> before = fill(0, 0, red);
    EXPECT_EQ(fill(9001, 1, red), before);
    EXPECT_EQ(fill(9001, 1, blue), fill(0, 0, blue));
    EXPECT_EQ(fill(9001, 1, red), before);
    paint(90);
    const std::vector<std::uint32_t> after = fill(0, 0, red);
    ASSERT_NE(after, before);
    EXPECT_EQ(fill(9001, 2, red), after);
}

}  // namespace
