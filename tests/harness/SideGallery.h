#pragma once
// Side views of templates for a person to look at: an offscreen 960x360 device and an
// orthographic side camera over a sky colour, laid over any battle fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "game/units/TroopPool.h"

namespace hellas::test {

// The device's frame as drawn, also written to `file` for a person to look at; none when unreadable.
inline std::shared_ptr<engine::Texture> ShootFrame(engine::SdlRenderDevice& device, const std::string& file) {
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!device.ReadPixels(pixels, w, h)) return nullptr;
    auto shot = engine::Texture::Create(w, h);
    std::copy(pixels.begin(), pixels.end(), shot->data());
    std::string error;
    EXPECT_TRUE(shot->WritePng(file, &error)) << error;
    return shot;
}

// An offscreen device of that size drawn into while alive, the screen set to its size; the
// reference resolution comes back afterwards.
class OffscreenWindow {
public:
    OffscreenWindow(int width, int height) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        device = engine::SdlRenderDevice::CreateOffscreen(width, height);
        engine::RenderDevice::SetCurrent(device.get());
        engine::Screen::SetResolution(width, height, false);
    }
    ~OffscreenWindow() {
        engine::RenderDevice::SetCurrent(nullptr);
        engine::Screen::SetResolution(1920, 1080, false);
    }
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    std::unique_ptr<engine::SdlRenderDevice> device;
};

template <class Base>
class SideGallery : public Base {
protected:
    static constexpr int kW = 960, kH = 360;
    void SetUp() override {
        Base::SetUp();
        device = engine::SdlRenderDevice::CreateOffscreen(kW, kH);
        ASSERT_NE(device, nullptr);
        engine::RenderDevice::SetCurrent(device.get());
        this->camera->orthographic = true;
        this->camera->backgroundColor = {0.55f, 0.7f, 0.85f, 1.0f};
        this->camera->transform().SetEulerAngles({0, 0, 0});
    }
    void TearDown() override {
        engine::RenderDevice::SetCurrent(nullptr);
        device.reset();
        Base::TearDown();
    }
    // Shows x in [cx - half, cx + half], from the ground up.
    void Frame(float cx, float half) {
        const float halfHeight = half * kH / kW;
        this->camera->orthographicSize = halfHeight;
        this->camera->transform().SetLocalPosition({cx, halfHeight - 0.5f, -30});
    }
    std::shared_ptr<engine::Texture> Shoot(const std::string& file) const { return ShootFrame(*device, file); }
    // Pixels of the columns [x0, x1) that differ from the sky.
    static int Drawn(const engine::Texture& t, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = std::max(0, x0); x < std::min(t.width(), x1); ++x) {
                const std::uint8_t* p = t.data() + (static_cast<std::size_t>(y) * t.width() + x) * 4;
                if (std::abs(p[0] - 140) + std::abs(p[1] - 178) + std::abs(p[2] - 216) > 60) ++n;
            }
        return n;
    }
    std::unique_ptr<engine::SdlRenderDevice> device;
};

// The player unit templates straight on in a 480x180 frame over black: x in -8..8 and y in
// -1..5 at 30 pixels a unit, with a pool of the templates to take troops from.
template <class Base>
class FrontRow : public Base {
protected:
    static constexpr int kW = 480, kH = 180;
    void SetUp() override {
        Base::SetUp();
        device = engine::SdlRenderDevice::CreateOffscreen(kW, kH);
        ASSERT_NE(device, nullptr);
        engine::RenderDevice::SetCurrent(device.get());
        this->camera->transform().SetLocalPosition({0, 2, -20});
        this->camera->transform().SetEulerAngles({0, 0, 0});
        this->camera->orthographic = true;
        this->camera->orthographicSize = 3.0f;
        this->camera->backgroundColor = engine::Color::black;
        auto* go = engine::GameObject::Create("PlayerTroops");
        go->SetActive(false);
        pool = go->AddComponent<TroopPool>();
        pool->resourcesPath = "UnitsPrefabs";
        go->SetActive(true);
    }
    void TearDown() override {
        engine::RenderDevice::SetCurrent(nullptr);
        device.reset();
        Base::TearDown();
    }
    std::shared_ptr<engine::Texture> Shoot(const std::string& file) const { return ShootFrame(*device, file); }
    static int Px(float x) { return static_cast<int>((x + 8.0f) * 30.0f); }
    static int Py(float y) { return static_cast<int>((5.0f - y) * 30.0f); }
    static std::array<int, 3> At(const engine::Texture& t, int x, int y) {
        x = std::clamp(x, 0, t.width() - 1);
        y = std::clamp(y, 0, t.height() - 1);
        const std::uint8_t* p = t.data() + (static_cast<std::size_t>(y) * t.width() + x) * 4;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<engine::SdlRenderDevice> device;
    TroopPool* pool = nullptr;
};

}  // namespace hellas::test
