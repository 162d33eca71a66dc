#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

// An image in memory: RGBA, 8 bits per channel, rows from the top. Whoever changes the pixels
// calls Apply, which bumps the version so a window back-end uploads the new pixels on its next
// draw; nothing is uploaded while nobody draws it.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(int width, int height, std::string name = {});
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(int width, int height, std::string name = {});
    // A PNG (or any image SDL_image reads); none with `error` filled when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string* error = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    std::string name;
    std::string path;  // the resource path it was loaded by, if any
    FilterMode filterMode = FilterMode::Bilinear;

    // Pixels are cleared to transparent black. No new memory while the picture fits in what it
    // had or reserved.
    void Resize(int width, int height);
    // Memory for `bytes` of pixels, without changing the picture: a pool's pictures are made
    // once and drawn into again.
    void Reserve(std::size_t bytes) { pixels_.reserve(bytes); }
    std::size_t capacity() const { return pixels_.capacity(); }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void Fill(const Color& c);
    // Marks the pixels as changed.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    // True for images that cameras draw into; they live on the window back-end, not in memory.
    virtual bool isRenderTarget() const { return false; }
    // A stable number for back-end caches.
    std::uint64_t id() const { return id_; }
    // Made up because its file was missing or broken.
    bool isPlaceholder = false;

    bool WritePng(const std::filesystem::path& file, std::string* error = nullptr) const;

protected:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    std::uint64_t id_;
};

}  // namespace engine
