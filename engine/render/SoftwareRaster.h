#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

// Where SoftwareRaster draws: 0xAARRGGBB (or 0xXXRRGGBB) pixels in rows of `pitch` bytes, and
// the part of them that may change.
struct RasterTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // x1 and y1 one past the last
};

// An RGBA picture (rows from the top) a polygon is painted with, sampled at the nearest pixel,
// as SDL's software triangles do. A picture with an `id` (never reused for other pixels) whose
// pixels change only with its `version` may be kept tinted between fills.
struct RasterImage {
    const std::uint8_t* rgba = nullptr;
    int width = 0, height = 0;
    std::uint64_t id = 0, version = 0;
};

// Fills convex polygons straight into a screen image: the software renderer's triangles cost
// far more than these spans, and a model part (an ellipse, a capsule, a box) is one convex
// polygon. As with those triangles, the corners are first cut to whole pixels, then the pixels
// whose centres lie inside are covered (left and top edges in, right and bottom out); colours
// blend over what is there as SDL's blend does.
class SoftwareRaster {
public:
    static constexpr int kMaxPoints = 64;

    // A polygon of `count` points (either winding) in device pixels, in one colour (8-bit
    // channels, straight alpha). False when it is not one this can fill (too many points, not
    // convex, coordinates out of reach); then nothing was drawn.
    static bool FillConvex(const RasterTarget& target, const Vector2* points, int count, const std::uint8_t (&rgba)[4]);

    // The same polygon painted with `image`, mapped by the texture coordinates of its points
    // (0..1, v from the top; taken as one plane through the first point and two far from it)
    // and multiplied by `rgba`.
    static bool FillConvexTextured(const RasterTarget& target, const Vector2* points, const Vector2* uvs, int count,
                                   const RasterImage& image, const std::uint8_t (&rgba)[4]);

    // Lays `src` (B, G, R premultiplied by `a`, then A) over `n` pixels of 0xAARRGGBB: each
    // channel becomes src + dst * (255 - a) / 255, as SDL's own blend does, thirty-two bytes a
    // step (in one instruction each where the processor has the wide registers).
    static void BlendSpan(std::uint8_t* px, int n, const std::uint8_t (&src)[4], std::uint8_t a);

    // Lays a `w` x `h` picture of 0xAARRGGBB texels (straight alpha, rows `stride` texels apart)
    // over the target with its top-left corner at (x, y), each texel's colour and alpha first
    // multiplied by `rgba` (8-bit, straight), blended as SDL blends a tinted copy.
    static void BlendImage(const RasterTarget& target, int x, int y, int w, int h, const std::uint32_t* argb, int stride,
                           const std::uint8_t (&rgba)[4]);
};

}  // namespace engine
