#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "harness/EngineFixture.h"

namespace hellas::test {

// A world drawn by the software renderer into a small image whose pixels a test reads back.
class RenderFixture : public EngineFixture {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override {
        EngineFixture::SetUp();
        device = engine::SdlRenderDevice::CreateOffscreen(kWidth, kHeight);
        ASSERT_NE(device, nullptr);
        engine::RenderDevice::SetCurrent(device.get());
    }
    void TearDown() override {
        engine::RenderDevice::SetCurrent(nullptr);
        device.reset();
        EngineFixture::TearDown();
    }

    // An orthographic camera at z = -10 looking along +z that sees x and y in -2..2.
    engine::Camera* MakeCamera(const engine::Color& background = engine::Color::black) {
        auto* go = engine::GameObject::Create("Camera");
        go->transform().SetLocalPosition({0, 0, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 2.0f;
        cam->backgroundColor = background;
        return cam;
    }

    static std::shared_ptr<engine::Sprite> Solid(const engine::Color& c, int size = 8) {
        auto t = engine::Texture::Create(size, size);
        t->Fill(c);
        t->Apply();
        return engine::Sprite::Create(t, "solid");
    }

    // A sprite of `c` with world size `size` centred at `pos`.
    engine::SpriteRenderer* MakeSprite(const engine::Color& c, engine::Vector3 pos, int order, float size = 2.0f) {
        auto* go = engine::GameObject::Create("Sprite");
        go->transform().SetLocalPosition(pos);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = Solid(c);
        r->drawMode = engine::SpriteDrawMode::Sliced;
        r->size = {size, size};
        r->sortingOrder = order;
        return r;
    }

    // Draws one frame and reads the screen back.
    void Draw() {
        Step(1);
        int w = 0, h = 0;
        ASSERT_TRUE(device->ReadPixels(pixels, w, h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    // The drawn colour at a device pixel (top-left origin), channels 0..255.
    std::array<int, 4> Pixel(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<engine::SdlRenderDevice> device;
    std::vector<std::uint8_t> pixels;
};

}  // namespace hellas::test
