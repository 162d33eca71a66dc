/*
 * Hashes a stream of drawing calls into one order-dependent 64-bit number. Each drawing or state
 * call folds a tag of its own, then its arguments, and reaches the inner device only while forward
 * is set. Reset has to come before the calls of a new fingerprint, and fingerprint() is read after
 * the last of them.
 */
#include "engine/render/FingerprintDevice.h"

#include <cstring>

#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

void FingerprintDevice::Reset() {
    // The start is not zero because a zero hash would stay zero however many zero words were
    // folded into it.
    hash_ = 14695981039346656037ull;
    clipped_ = false;
    // the look of scaled pictures follows the quality level
    FoldValue(QualitySettings::GetQualityLevel());
    // Seeding with the size makes equal calls on a resized output give another number.
    FoldValue(inner_.width());
    FoldValue(inner_.height());
}

// Eight bytes a step: a frame's background folds a megabyte of corners.
void FingerprintDevice::Fold(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    auto mix = [this](std::uint64_t w) {
        // The product carries low bits upward and the shift brings high bits back down, so each
        // word affects both ends before the next arrives.
        hash_ = (hash_ ^ w) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 29;
    };
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t w;
        // Copied rather than cast, because p need not be aligned for a 64-bit read.
        std::memcpy(&w, p, 8);
        mix(w);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    // At most seven bytes remain, so the top byte is free for their count: one zero byte and three
    // zero bytes fold differently. An empty tail is mixed in too.
    mix(tail ^ (static_cast<std::uint64_t>(n) << 56));
}

void FingerprintDevice::Fold(const Texture* texture) {
    if (!texture) {
        FoldValue(std::uint64_t{0});
        return;
    }
    // what a camera draws into a target changes without a new version: never the same twice
    static std::uint64_t targetDraws = 0;
    // The counter is shared by all instances and survives Reset, so a frame that draws a render
    // target does not match the one before.
    FoldValue(texture->isRenderTarget() ? ++targetDraws : texture->id());
    FoldValue(texture->version());
    FoldValue(texture->width());
    FoldValue(texture->height());
    FoldValue(texture->filterMode);
}

void FingerprintDevice::SetTarget(RenderTexture* target) {
    FoldValue(std::uint8_t{1});
    // The target counts by address; its contents play no part here.
    FoldValue(target);
    if (forward) inner_.SetTarget(target);
}

void FingerprintDevice::Clear(const Color& color) {
    FoldValue(std::uint8_t{2});
    FoldValue(color);
    if (forward) inner_.Clear(color);
}

void FingerprintDevice::SetClip(const Rect* clip) {
    FoldValue(std::uint8_t{3});
    // The rectangle is copied so that lastClip stays valid after the caller's own is gone. It is
    // tracked even when nothing is forwarded.
    clipped_ = clip != nullptr;
    if (clip) {
        clip_ = *clip;
        FoldValue(clip_);
    }
    if (forward) inner_.SetClip(clip);
}

void FingerprintDevice::FillRect(const Rect& rect, const Color& color) {
    FoldValue(std::uint8_t{4});
    FoldValue(rect);
    FoldValue(color);
    if (forward) inner_.FillRect(rect, color);
}

void FingerprintDevice::DrawTexture(const Texture& texture, const Rect& source, const Rect& dest, const Color& tint,
                                    float angle, bool flipX, bool flipY) {
    FoldValue(std::uint8_t{5});
    Fold(&texture);
    FoldValue(source);
    FoldValue(dest);
    FoldValue(tint);
    FoldValue(angle);
    // Both flips share one byte: none is 0, x is 1, y is 2, both are 3.
    FoldValue(static_cast<std::uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0)));
    if (forward) inner_.DrawTexture(texture, source, dest, tint, angle, flipX, flipY);
}

void FingerprintDevice::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                     int indexCount) {
    FoldValue(std::uint8_t{6});
    Fold(texture);
    // Folding the count ahead of the data marks where the vertices end and the indices begin.
    FoldValue(vertexCount);
    if (vertices && vertexCount > 0) Fold(vertices, sizeof(Vertex) * static_cast<std::size_t>(vertexCount));
    FoldValue(indexCount);
    if (indices && indexCount > 0) Fold(indices, sizeof(int) * static_cast<std::size_t>(indexCount));
    if (forward) inner_.DrawGeometry(texture, vertices, vertexCount, indices, indexCount);
}

void FingerprintDevice::DrawQuad(const Texture* texture, const Vertex (&corners)[4]) {
    FoldValue(std::uint8_t{7});
    Fold(texture);
    // The corner count is fixed at four, so no length is needed.
    Fold(corners, sizeof corners);
    if (forward) inner_.DrawQuad(texture, corners);
}

void FingerprintDevice::DrawConvexFan(const Texture* texture, const Vertex* vertices, int vertexCount) {
    FoldValue(std::uint8_t{8});
    Fold(texture);
    FoldValue(vertexCount);
    // An empty or null list still leaves its tag, texture and count in the number.
    if (vertices && vertexCount > 0) Fold(vertices, sizeof(Vertex) * static_cast<std::size_t>(vertexCount));
    if (forward) inner_.DrawConvexFan(texture, vertices, vertexCount);
}

}  // namespace engine
