#pragma once
#include <cstdint>

#include "engine/render/RenderDevice.h"

namespace engine {

// Stands in front of a device and folds every call it is given, with all that decides its
// pixels, into one number; it passes the calls on only while `forward` is set. Two runs of the
// same calls over the same pictures give the same number, so a frame can tell that what it is
// about to draw is what it drew before without drawing it.
class FingerprintDevice final : public RenderDevice {
public:
    explicit FingerprintDevice(RenderDevice& inner) : inner_(inner) {}

    bool forward = true;
    // Starts a new fingerprint.
    void Reset();
    // Folds a value the calls do not carry (whose view they are drawn for).
    void Add(std::uint64_t value) { FoldValue(value); }
    std::uint64_t fingerprint() const { return hash_; }
    // The last clip the calls set (null: none), to set again when their pixels come from elsewhere.
    const Rect* lastClip() const { return clipped_ ? &clip_ : nullptr; }

    const char* name() const override { return inner_.name(); }
    int width() const override { return inner_.width(); }
    int height() const override { return inner_.height(); }
    bool Resize(int, int, bool) override { return false; }
    void SetTarget(RenderTexture* target) override;
    void Clear(const Color& color) override;
    void SetClip(const Rect* clip) override;
    void FillRect(const Rect& rect, const Color& color) override;
    void DrawTexture(const Texture& texture, const Rect& source, const Rect& dest, const Color& tint, float angle,
                     bool flipX, bool flipY) override;
    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    void DrawQuad(const Texture* texture, const Vertex (&corners)[4]) override;
    void DrawConvexFan(const Texture* texture, const Vertex* vertices, int vertexCount) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        return inner_.ReadPixels(rgba, width, height);
    }
    void Present() override {}

private:
    void Fold(const void* bytes, std::size_t n);
    void Fold(const Texture* texture);
    template <class T>
    void FoldValue(const T& v) {
        Fold(&v, sizeof v);
    }
    RenderDevice& inner_;
    std::uint64_t hash_ = 0;
    bool clipped_ = false;
    Rect clip_;
};

}  // namespace engine
