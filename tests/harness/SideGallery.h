#pragma once
// Side views of templates for a person to look at: an offscreen 960x360 device and an
// orthographic side camera over a sky colour, laid over any battle fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"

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

}  // namespace hellas::test
