#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace hellas::test {

// A screen of a chosen size whose pixels a test sets and reads back, installed as the current
// device while alive. Drawing is ignored: what tests check is what is read off the screen.
class PixelDevice final : public engine::RenderDevice {
public:
    PixelDevice(int width, int height) : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4) {
        // Each pixel tells where it is: red its column, green its row from the top, blue 7.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width + x) * 4];
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = 7;
                p[3] = 255;
            }
        SetCurrent(this);
    }
    ~PixelDevice() override { SetCurrent(nullptr); }
    PixelDevice(const PixelDevice&) = delete;
    PixelDevice& operator=(const PixelDevice&) = delete;

    int reads = 0;

    const char* name() const override { return "pixels"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool Resize(int, int, bool) override { return false; }
    void SetTarget(engine::RenderTexture*) override {}
    void Clear(const engine::Color&) override {}
    void SetClip(const engine::Rect*) override {}
    void FillRect(const engine::Rect&, const engine::Color&) override {}
    void DrawTexture(const engine::Texture&, const engine::Rect&, const engine::Rect&, const engine::Color&, float, bool,
                     bool) override {}
    void DrawGeometry(const engine::Texture*, const engine::Vertex*, int, const int*, int) override {}
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        ++reads;
        rgba = rgba_;
        width = width_;
        height = height_;
        return true;
    }
    void Present() override {}

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace hellas::test
