// The software device's own shortcuts against what SDL draws for the same calls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

// SDL's own software renderer over an image the test fills, for reference pictures.
struct Reference {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Reference(int w, int h, const std::vector<std::uint8_t>& rgba) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                          surface->pitch);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~Reference() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::vector<std::uint8_t> Pixels() {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(surface->w) * surface->h * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), surface->w * 4);
        return out;
    }
};

class SoftwareFrameTest : public hellas::test::EngineFixture {};

// A screen with every kind of pixel under it: colours and coverage varying across it.
void PaintNoise(SdlRenderDevice& device, int w, int h) {
    device.Clear(Color(0.2f, 0.4f, 0.6f, 0.5f));
    auto noise = Texture::Create(w, h, "noise");
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto next = [&] {
                seed = seed * 1664525u + 1013904223u;
                return static_cast<float>(seed >> 24) / 255.0f;
            };
            noise->SetPixel(x, y, Color(next(), next(), next(), next()));
        }
    noise->filterMode = FilterMode::Point;
    noise->Apply();
    device.DrawTexture(*noise, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                       Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), Color::white, 0.0f, false, false);
}

TEST_F(SoftwareFrameTest, TranslucentFillsMatchSdlBlendWithinOnePerChannel) {
    // odd sizes, so rows end part way through the sixteen-byte steps
    constexpr int kW = 93, kH = 41;
    struct Step {
        Rect rect;
        Color color;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool clip = false;
        Rect clipRect{};
    };
    const Case cases[] = {
        {"the whole screen at 35 %", {{{0, 0, kW, kH}, Color(0, 0, 0, 0.35f)}}},
        {"a coloured fill nearly clear", {{{0, 0, kW, kH}, Color(1.0f, 0.5f, 0.25f, 0.02f)}}},
        {"a coloured fill nearly solid", {{{0, 0, kW, kH}, Color(0.1f, 0.9f, 0.7f, 0.99f)}}},
        {"fractions of pixels", {{{3.7f, 2.2f, 40.6f, 17.9f}, Color(0.9f, 0.1f, 0.3f, 0.6f)}}},
        {"hanging off the top left", {{{-5.5f, -3.2f, 30.0f, 20.0f}, Color(0.3f, 0.3f, 1.0f, 0.4f)}}},
        {"hanging off the bottom right", {{{80.0f, 30.0f, 30.0f, 30.0f}, Color(1, 1, 1, 0.5f)}}},
        {"under a pixel still covers one", {{{10.2f, 10.2f, 0.4f, 0.6f}, Color(1, 0, 0, 0.8f)}}},
        {"between solid fills, in order",
         {{{0, 0, 50, 30}, Color::red}, {{20, 10, 60, 25}, Color(0, 0, 1, 0.5f)}, {{30, 15, 8, 8}, Color::green},
          {{25, 5, 40, 30}, Color(1, 1, 0, 0.25f)}}},
        {"inside a clip", {{{0, 0, kW, kH}, Color(0, 0, 0, 0.7f)}}, true, {11.5f, 7.0f, 33.2f, 20.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto device = SdlRenderDevice::CreateOffscreen(kW, kH);
        ASSERT_NE(device, nullptr);
        PaintNoise(*device, kW, kH);
        std::vector<std::uint8_t> before;
        int w = 0, h = 0;
        ASSERT_TRUE(device->ReadPixels(before, w, h));
        Reference ref(kW, kH, before);
        if (c.clip) {
            device->SetClip(&c.clipRect);
            // the clip the device gives SDL: whole pixels around the rectangle
            SDL_Rect r{11, 7, 45 - 11, 28 - 7};
            SDL_RenderSetClipRect(ref.renderer, &r);
        }
        for (const Step& s : c.steps) {
            device->FillRect(s.rect, s.color);
            auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
            const bool opaque = byte(s.color.a) == 255;
            SDL_SetRenderDrawBlendMode(ref.renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(ref.renderer, byte(s.color.r), byte(s.color.g), byte(s.color.b), byte(s.color.a));
            SDL_FRect fr{s.rect.x, s.rect.y, s.rect.width, s.rect.height};
            SDL_RenderFillRectF(ref.renderer, &fr);
        }
        std::vector<std::uint8_t> got;
        ASSERT_TRUE(device->ReadPixels(got, w, h));
        std::vector<std::uint8_t> want = ref.Pixels();
        ASSERT_EQ(got.size(), want.size());
        int worst = 0, changed = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            worst = std::max(worst, std::abs(got[i] - want[i]));
            if (got[i] != before[i]) ++changed;
        }
        EXPECT_LE(worst, 1);
        EXPECT_GT(changed, 0) << "the fill reached the pixels";
    }
}

// A quad drawn by the device's own way and as SDL's two triangles, pixel by pixel.
struct QuadComparison {
    int covered = 0;     // pixels the triangles drew
    int outline = 0;     // drawn by one and not the other
    int colour = 0;      // drawn by both, more than a shade apart
};
QuadComparison CompareWithTriangles(const Texture& tex, const Vertex (&v)[4], int w, int h, bool directPolygons = true) {
    auto mine = SdlRenderDevice::CreateOffscreen(w, h);
    mine->directPolygons = directPolygons;
    auto triangles = SdlRenderDevice::CreateOffscreen(w, h);
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    mine->Clear(Color::black);
    triangles->Clear(Color::black);
    mine->DrawQuad(&tex, v);
    triangles->DrawGeometry(&tex, v, 4, kIndices, 6);
    std::vector<std::uint8_t> a, b;
    int aw = 0, ah = 0;
    mine->ReadPixels(a, aw, ah);
    triangles->ReadPixels(b, aw, ah);
    QuadComparison out;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        const bool inA = a[i] || a[i + 1] || a[i + 2], inB = b[i] || b[i + 1] || b[i + 2];
        out.covered += inB;
        if (inA != inB) ++out.outline;
        else if (inA && (std::abs(a[i] - b[i]) > 8 || std::abs(a[i + 1] - b[i + 1]) > 8 || std::abs(a[i + 2] - b[i + 2]) > 8))
            ++out.colour;
    }
    return out;
}

TEST_F(SoftwareFrameTest, LeaningQuadsKeepTheirShapeAndTurnedOnesTheirTurn) {
    // red on the left, blue on the right, in hard pixels: a mirror or a wrong lean shows
    auto tex = Texture::Create(8, 8, "halves");
    tex->filterMode = FilterMode::Point;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, x < 4 ? Color::red : Color::blue);
    tex->Apply();
    const float c = std::cos(0.35f), s = std::sin(0.35f);
    auto turned = [&](float x, float y) { return Vector2{60 + (x * c - y * s), 50 + (x * s + y * c)}; };
    struct Case {
        const char* what;
        Vector2 p[4];  // bottom-left, bottom-right, top-right, top-left, rows down
        Color tint;
    };
    const Case cases[] = {
        {"leaning right, as at the right of a pitched view", {{30, 80}, {70, 80}, {84, 20}, {44, 20}}, Color::white},
        {"leaning left and wider at the top", {{40, 80}, {80, 80}, {74, 15}, {26, 15}}, Color::white},
        {"mirrored", {{80, 80}, {40, 80}, {54, 22}, {94, 22}}, Color::white},
        {"tinted and see-through", {{30, 80}, {70, 80}, {84, 20}, {44, 20}}, Color(1, 1, 1, 0.5f)},
        {"off the corner of the screen", {{-10, 60}, {30, 60}, {44, -5}, {4, -5}}, Color::white},
        {"turned", {turned(-25, 25), turned(25, 25), turned(25, -25), turned(-25, -25)}, Color::white},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Vertex v[4] = {{k.p[0], k.tint, {0, 1}}, {k.p[1], k.tint, {1, 1}}, {k.p[2], k.tint, {1, 0}}, {k.p[3], k.tint, {0, 0}}};
        QuadComparison r = CompareWithTriangles(*tex, v, 120, 100);
        EXPECT_GT(r.covered, 1000);
        // the same outline, to a pixel here and there (drawn as an upright rectangle, these would
        // part on over a tenth of their pixels); SDL's triangles place texture columns a little
        // to the right of where copies do, so the seam of the halves may stand a few pixels over
        EXPECT_LE(r.outline, r.covered / 100) << "of " << r.covered;
        EXPECT_LE(r.colour, r.covered / 10) << "of " << r.covered;
        if (std::string(k.what) == "turned") {
            // filled as one polygon by the device, within the bounds above; left to SDL, it is
            // SDL's triangles to the pixel
            const QuadComparison sdl = CompareWithTriangles(*tex, v, 120, 100, false);
            EXPECT_EQ(sdl.outline + sdl.colour, 0) << "a turned quad left to SDL stays triangles";
        }
    }
}

TEST_F(SoftwareFrameTest, LeaningQuadsShowNewPixelsOfTheirPicture) {
    auto device = SdlRenderDevice::CreateOffscreen(100, 100);
    auto tex = Texture::Create(4, 4, "plain");
    tex->Fill(Color::red);
    tex->Apply();
    const Vertex v[4] = {{{30, 80}, Color::white, {0, 1}}, {{70, 80}, Color::white, {1, 1}}, {{84, 20}, Color::white, {1, 0}},
                         {{44, 20}, Color::white, {0, 0}}};
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    auto centre = [&] {
        device->Clear(Color::black);
        device->DrawQuad(tex.get(), v);
        device->ReadPixels(px, w, h);
        const std::uint8_t* p = &px[(50 * 100 + 57) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));
    tex->Fill(Color::green);
    tex->Apply();
    EXPECT_EQ(centre(), (std::array<int, 3>{0, 255, 0}));
}

// Copies let go of after a second are kept for the next copies, texture and all: one taken
// again must show its new picture, never the one it was made for.
TEST_F(SoftwareFrameTest, CopiesMadeAgainFromSparesShowTheirNewPicture) {
    auto device = SdlRenderDevice::CreateOffscreen(100, 100);
    auto plain = [](const Color& c) {
        auto t = Texture::Create(4, 4, "plain");
        t->Fill(c);
        t->Apply();
        return t;
    };
    const Vertex lean[4] = {{{30, 80}, Color::white, {0, 1}}, {{70, 80}, Color::white, {1, 1}},
                            {{84, 20}, Color::white, {1, 0}}, {{44, 20}, Color::white, {0, 0}}};
    struct Case {
        const char* what;
        std::function<void(const Texture&)> draw;
    };
    const Case cases[] = {
        {"scaled", [&](const Texture& t) { device->DrawTexture(t, Rect(0, 0, 4, 4), Rect(30, 30, 40, 40), Color::white, 0, false, false); }},
        {"leaning", [&](const Texture& t) { device->DrawQuad(&t, lean); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        auto centre = [&](const Texture& t) {
            device->Clear(Color::black);
            c.draw(t);
            device->ReadPixels(px, w, h);
            device->Present();
            const std::uint8_t* p = &px[(50 * 100 + 57) * 4];
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        auto red = plain(Color::red), green = plain(Color::green), blue = plain(Color::blue);
        EXPECT_EQ(centre(*red), (std::array<int, 3>{255, 0, 0}));
        for (int i = 0; i < 62; ++i) device->Present();  // red's copy goes to the spares
        EXPECT_EQ(centre(*green), (std::array<int, 3>{0, 255, 0}));
        green.reset();  // its copy too, at the next present
        device->Present();
        EXPECT_EQ(centre(*blue), (std::array<int, 3>{0, 0, 255}));
        EXPECT_EQ(centre(*red), (std::array<int, 3>{255, 0, 0}));
    }
}

// Kept copies (dust, sprites, bars) are laid over the screen by the device's own loop; SDL's
// tinted copy of the same picture is the reference. SDL's untinted copy rounds its blend its
// own way, so a pixel may be a few levels off; the picture stays the same to the eye.
TEST_F(SoftwareFrameTest, OwnCopiesLookAsSdlTintedCopies) {
    constexpr int kW = 97, kH = 61;
    auto picture = Texture::Create(9, 7, "spots");
    std::uint32_t seed = 777;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            auto next = [&] {
                seed = seed * 1664525u + 1013904223u;
                return static_cast<float>(seed >> 24) / 255.0f;
            };
            const float a = (x + y) % 3 == 0 ? 1.0f : (x * y) % 4 == 0 ? 0.0f : next();
            picture->SetPixel(x, y, Color(next(), next(), next(), a));
        }
    picture->Apply();
    struct Case {
        const char* what;
        Color tint;
        Rect dest;
        int tolerance;
    };
    const Case cases[] = {
        {"untinted", Color::white, Rect(5.3f, 4.1f, 60, 40), 12},
        {"faded", Color(1, 1, 1, 0.45f), Rect(20, 10, 33, 47), 1},
        {"tinted", Color(0.9f, 0.5f, 0.2f, 1.0f), Rect(-8, 30, 50, 40), 1},
        {"tinted and faded", Color(0.3f, 0.8f, 1.0f, 0.6f), Rect(60, -5, 45, 30), 1},
        {"mirrored, tinted", Color(0.7f, 0.7f, 0.7f, 0.8f), Rect(80, 50, -40, -30), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> pictures[2];
        for (int own = 0; own < 2; ++own) {
            auto device = SdlRenderDevice::CreateOffscreen(kW, kH);
            ASSERT_NE(device, nullptr);
            device->directPolygons = own == 1;
            PaintNoise(*device, kW, kH);
            for (int layer = 0; layer < 3; ++layer)  // stacked, as dust is
                device->DrawTexture(*picture, Rect(0, 0, 9, 7), Rect(c.dest.x + layer * 3, c.dest.y + layer * 2, c.dest.width, c.dest.height),
                                    c.tint, 0.0f, false, false);
            int w = 0, h = 0;
            ASSERT_TRUE(device->ReadPixels(pictures[own], w, h));
        }
        int worst = 0, changed = 0;
        for (std::size_t i = 0; i < pictures[0].size(); ++i) {
            const int d = std::abs(pictures[0][i] - pictures[1][i]);
            worst = std::max(worst, d);
            changed += d != 0;
        }
        EXPECT_LE(worst, c.tolerance) << changed << " channels differ";
    }
}

// Sprites drawn by the scene renderer into a 320 x 240 image, looked at corner by corner.
class WorldQuadTest : public hellas::test::EngineFixture {
protected:
    static constexpr int kW = 320, kH = 240;
    void SetUp() override {
        EngineFixture::SetUp();
        device = SdlRenderDevice::CreateOffscreen(kW, kH);
        ASSERT_NE(device, nullptr);
        RenderDevice::SetCurrent(device.get());
    }
    void TearDown() override {
        RenderDevice::SetCurrent(nullptr);
        device.reset();
        EngineFixture::TearDown();
    }
    SpriteRenderer* MakeSquare(Vector3 pos, float size) {
        auto tex = Texture::Create(8, 8, "solid");
        tex->Fill(Color::green);
        tex->Apply();
        auto* r = GameObject::Create("Square")->AddComponent<SpriteRenderer>();
        r->transform().SetLocalPosition(pos);
        r->sprite = Sprite::Create(tex, "solid");
        r->drawMode = SpriteDrawMode::Sliced;
        r->size = {size, size};
        return r;
    }
    // Device pixel of a world point.
    Vector2 ToPixel(const Camera& cam, Vector3 p) const {
        Vector3 v = cam.WorldToViewportPoint(p);
        return {v.x * kW, (1.0f - v.y) * kH};
    }
    bool Green(Vector2 p) {
        const std::uint8_t* q = &pixels[(static_cast<std::size_t>(p.y) * kW + static_cast<std::size_t>(p.x)) * 4];
        return q[1] > 200 && q[0] < 50;
    }
    void Draw() {
        Step(1);
        int w = 0, h = 0;
        ASSERT_TRUE(device->ReadPixels(pixels, w, h));
    }
    std::unique_ptr<SdlRenderDevice> device;
    std::vector<std::uint8_t> pixels;
};

TEST_F(WorldQuadTest, LeaningSpritesKeepTheirLeanAndTurnedOnesTheirTurn) {
    struct Case {
        const char* what;
        bool perspective;
        Vector3 position;
        float turn;  // degrees about the view axis
    };
    const Case cases[] = {
        // a pitched camera looking down on a sprite off to the side: its sides lean far more
        // than the few pixels a straight copy could hide
        {"leaning, right of the view", true, {4.0f, -0.5f, 0}, 0},
        {"leaning, left of the view", true, {-4.0f, -0.5f, 0}, 0},
        {"turned", false, {0, 0, 0}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto* go = GameObject::Create("Camera");
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = Color::black;
        if (c.perspective) {
            go->transform().SetLocalPosition({0, 5, -5});
            go->transform().SetEulerAngles({45, 0, 0});
            cam->fieldOfView = 70;
        } else {
            go->transform().SetLocalPosition({0, 0, -10});
            cam->orthographic = true;
            cam->orthographicSize = 2.0f;
        }
        SpriteRenderer* sq = MakeSquare(c.position, 2.0f);
        sq->transform().SetEulerAngles({0, 0, c.turn});
        Draw();
        // the corners on screen, bottom-left, bottom-right, top-right, top-left
        Vector2 k[4];
        const Vector3 local[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        for (int i = 0; i < 4; ++i) k[i] = ToPixel(*cam, sq->transform().TransformPoint(local[i]));
        if (c.perspective) {
            ASSERT_GT(std::fabs(k[3].x - k[0].x), 10.0f) << "the test wants a clear lean";
            // two rows in from the top and bottom edges, the sprite starts where its leaning sides
            // are there, not where an upright copy would put them (half the lean away)
            for (int i = 0; i < 4; ++i) {
                const float in = i == 0 || i == 3 ? 3.0f : -3.0f;  // toward the other side
                const float down = i < 2 ? -2.0f : 2.0f;            // toward the other edge
                EXPECT_TRUE(Green(k[i] + Vector2{in, down})) << "corner " << i << " inside";
                EXPECT_FALSE(Green(k[i] + Vector2{-in, down})) << "corner " << i << " outside";
            }
        } else {
            const Vector2 centre = (k[0] + k[1] + k[2] + k[3]) * 0.25f;
            for (int i = 0; i < 4; ++i) {
                // a few pixels in from each corner toward the centre is the sprite, as far out is not
                Vector2 toward = (centre - k[i]).normalized() * 4.0f;
                EXPECT_TRUE(Green(k[i] + toward)) << "corner " << i << " inside";
                EXPECT_FALSE(Green(k[i] - toward)) << "corner " << i << " outside";
            }
        }
    }
}

}  // namespace
