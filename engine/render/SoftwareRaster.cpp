#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr float kReach = 1.0e6f;
constexpr float kFixedStep = 30000.0f;  // texels a pixel; a step beyond is never taken in 16.16
constexpr std::size_t kMaxTinted = 256 * 256;  // texels of the largest picture tinted ahead  // pixels; beyond this (or not a number) a polygon is refused

// std::ceil and std::floor as whole numbers, for values inside an int's range: the baseline
// instruction set has no rounding instruction, and the library's sequence is a fifth of a fill.
inline int CeilToInt(float v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}
inline int FloorToInt(float v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v ? 1 : 0);
}

// The rows a convex polygon covers, each with the first and one-past-the-last pixel, walking its
// two chains from the top point down.
template <class Span>
bool Scan(const RasterTarget& t, const Vector2* p, int n, Span span) {
    if (n < 3 || n > SoftwareRaster::kMaxPoints || !t.pixels) return false;
    int top = 0, bottom = 0;
    float turn = 0.0f;
    for (int i = 0; i < n; ++i) {
        if (!(std::fabs(p[i].x) < kReach && std::fabs(p[i].y) < kReach)) return false;
        if (p[i].y < p[top].y) top = i;
        if (p[i].y > p[bottom].y) bottom = i;
        // every corner turns the same way, or not at all
        // the next two points round the outline, without a division each
        const int i1 = i + 1 < n ? i + 1 : i + 1 - n, i2 = i + 2 < n ? i + 2 : i + 2 - n;
        const Vector2 a = p[i], b = p[i1], c = p[i2];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::fabs(cross) < 1e-4f) continue;
        if (turn == 0.0f) turn = cross;
        else if ((cross > 0.0f) != (turn > 0.0f)) return false;
    }
    if (turn == 0.0f) return true;  // no area: nothing to see
    // SDL's triangles first cut their corners to whole pixels, toward zero; doing the same keeps
    // every edge where it was. The chains stay monotone from the top point to the bottom one.
    Vector2 q[SoftwareRaster::kMaxPoints];
    for (int i = 0; i < n; ++i) q[i] = {static_cast<float>(static_cast<int>(p[i].x)), static_cast<float>(static_cast<int>(p[i].y))};
    p = q;
    int y0 = CeilToInt(p[top].y - 0.5f), y1 = CeilToInt(p[bottom].y - 0.5f);
    y0 = std::max(y0, t.clipY0);
    y1 = std::min(y1, t.clipY1);
    // chain a walks forward through the points, chain b backward, both from the top to the bottom
    // each chain's slope is worked out once an edge, not once a row
    struct Chain {
        int at, step;
        int edge = -1;  // the point the slope was worked out from
        float slope = 0.0f;
    };
    Chain chains[2] = {{top, 1}, {top, n - 1}};
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xs[2];
        for (Chain& c : chains) {
            auto after = [n](int at, int step) { return at + step < n ? at + step : at + step - n; };
            int next = after(c.at, c.step);
            while (c.at != bottom && p[next].y <= yc) {
                c.at = next;
                next = after(c.at, c.step);
            }
            const Vector2 a = p[c.at], b = p[next];
            if (c.edge != c.at) {
                const float dy = b.y - a.y;
                c.edge = c.at;
                c.slope = dy > 0.0f ? (b.x - a.x) / dy : 0.0f;
            }
            xs[&c - chains] = a.x + (yc - a.y) * c.slope;
        }
        const float left = std::min(xs[0], xs[1]), right = std::max(xs[0], xs[1]);
        const int x0 = std::max(t.clipX0, CeilToInt(left - 0.5f));
        const int x1 = std::min(t.clipX1, CeilToInt(right - 0.5f));
        if (x1 > x0) span(y, x0, x1);
    }
    return true;
}

// x / 255 rounded down, for x below 65535, without a division
inline unsigned Div255(unsigned x) { return ((x + 1) + ((x + 1) >> 8)) >> 8; }

// A tinted texel (0xAARRGGBB, straight alpha) laid over a pixel as SDL's blend does; covered,
// the pixel is the colour itself.
inline void Put(std::uint32_t* px, std::uint32_t c) {
    const unsigned a = c >> 24;
    if (a == 255) {
        *px = c;
        return;
    }
    if (a == 0) return;
    const unsigned inva = 255u - a;
    std::uint8_t* out = reinterpret_cast<std::uint8_t*>(px);
    out[0] = static_cast<std::uint8_t>(Div255((c & 0xFFu) * a + out[0] * inva));
    out[1] = static_cast<std::uint8_t>(Div255((c >> 8 & 0xFFu) * a + out[1] * inva));
    out[2] = static_cast<std::uint8_t>(Div255((c >> 16 & 0xFFu) * a + out[2] * inva));
    out[3] = static_cast<std::uint8_t>(a + Div255(out[3] * inva));
}

// `n` pixels from a tinted picture `tw` texels wide, stepping 16.16 texel coordinates that stay
// inside it; an opaque picture is a plain copy.
// Pixels from `at` on (stepping `d`) that stay on the texel `at` is in: at least 1.
inline int SameTexel(std::int64_t at, std::int64_t d) {
    if (d == 0) return 1 << 30;
    const std::int64_t texel = at >> 16;
    if (d > 0) return static_cast<int>((((texel + 1) << 16) - at + d - 1) / d);
    return static_cast<int>((at - (texel << 16)) / -d + 1);
}

void TintedSpan(std::uint32_t* out, int n, const std::uint32_t* src, int tw, std::int32_t U, std::int32_t V,
                std::int32_t dU, std::int32_t dV, bool opaque) {
    // A picture magnified many times (a part's few texels over hundreds of pixels) shows each
    // texel over a long run of pixels: one fill or blend a run, the same pixels as stepping one
    // by one. Runs of a few pixels cost more in finding their ends than they save.
    if (std::abs(dU) <= 0x1000 && std::abs(dV) <= 0x1000) {
        for (int i = 0; i < n;) {
            const int k = std::min({n - i, SameTexel(U, dU), SameTexel(V, dV)});
            const std::uint32_t c = src[(V >> 16) * tw + (U >> 16)];
            const unsigned a = c >> 24;
            if (a == 255) {
                std::fill(out + i, out + i + k, c);
            } else if (a != 0) {
                for (int j = i; j < i + k; ++j) Put(out + j, c);
            }
            i += k;
            U += dU * k;
            V += dV * k;
        }
        return;
    }
    if (opaque) {
        for (int i = 0; i < n; ++i, U += dU, V += dV) out[i] = src[(V >> 16) * tw + (U >> 16)];
        return;
    }
    for (int i = 0; i < n; ++i, U += dU, V += dV) Put(out + i, src[(V >> 16) * tw + (U >> 16)]);
}

std::uint32_t* Row(const RasterTarget& t, int y) {
    return reinterpret_cast<std::uint32_t*>(t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch);
}

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void Blend(std::uint8_t* px, int n, const std::uint8_t (&src)[4], std::uint8_t a) {
    const unsigned inva = 255u - a;
    int i = 0;
#if defined(__GNUC__)
    typedef std::uint8_t U8x32 __attribute__((vector_size(32)));
    typedef std::uint16_t U16x32 __attribute__((vector_size(64)));
    U16x32 add, mul;
    for (int k = 0; k < 32; ++k) {
        add[k] = src[k % 4];
        mul[k] = static_cast<std::uint16_t>(inva);
    }
    for (; i + 8 <= n; i += 8) {
        U8x32 bytes;
        std::memcpy(&bytes, px + i * 4, 32);
        // x / 255 rounded down is ((x + 1) + ((x + 1) >> 8)) >> 8 for x below 65535
        U16x32 x = __builtin_convertvector(bytes, U16x32) * mul + 1;
        U16x32 out = ((x + (x >> 8)) >> 8) + add;
        bytes = __builtin_convertvector(out, U8x32);
        std::memcpy(px + i * 4, &bytes, 32);
    }
#endif
    for (; i < n; ++i)
        for (int c = 0; c < 4; ++c) px[i * 4 + c] = static_cast<std::uint8_t>(src[c] + px[i * 4 + c] * inva / 255u);
}

// Small pictures kept tinted, by picture, version and colour, each in its own slot of one
// block made on first use; a slot taken by another picture or colour is tinted again.
struct TintCache {
    static constexpr std::size_t kTexels = 64 * 64;  // the largest picture kept
    static constexpr std::size_t kSlots = 512;
    struct Slot {
        std::uint64_t id = 0, version = 0;
        std::uint32_t colour = 0;
        int width = 0, height = 0;
        bool opaque = false;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> texels;
    template <class Tint>
    const std::uint32_t* Find(const RasterImage& image, const std::uint8_t (&rgba)[4], bool& opaque, Tint& tint) {
        if (slots.empty()) {
            slots.resize(kSlots);
            texels.resize(kSlots * kTexels);
        }
        const std::uint32_t colour = static_cast<std::uint32_t>(rgba[0]) << 24 | static_cast<std::uint32_t>(rgba[1]) << 16 |
                                     static_cast<std::uint32_t>(rgba[2]) << 8 | rgba[3];
        std::uint64_t h = (image.id * 0x9E3779B97F4A7C15ull) ^ (colour * 0xC2B2AE3D27D4EB4Full) ^ image.version;
        h ^= h >> 29;
        const std::size_t at = static_cast<std::size_t>(h % kSlots);
        Slot& s = slots[at];
        std::uint32_t* px = texels.data() + at * kTexels;
        if (s.id != image.id || s.version != image.version || s.colour != colour || s.width != image.width ||
            s.height != image.height) {
            tint(px);
            s = {image.id, image.version, colour, image.width, image.height, opaque};
        }
        opaque = s.opaque;
        return px;
    }
};
TintCache& Tints() {
    thread_local TintCache cache;
    return cache;
}

// `rows` rows of `n` texels of 0xAARRGGBB (straight alpha) laid over as many pixels (rows
// `pitch` bytes and `stride` texels apart), each channel first
// multiplied by `mod` (B, G, R, A): as SDL, tint, then premultiply by the tinted alpha, then lay
// over. Every step is a whole-number product divided by 255 rounded down, so eight pixels at a
// time give the same bytes as one at a time: a clear texel leaves its pixel as it was, an
// opaque one replaces it.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void BlendTinted(std::uint8_t* row, int pitch, const std::uint32_t* texelRow, int stride, int n, int rows,
                 const std::uint8_t (&mod)[4]) {
    for (int y = 0; y < rows; ++y, row += pitch, texelRow += stride) {
        std::uint8_t* d = row;
        const std::uint32_t* s = texelRow;
        int i = 0;
#if defined(__GNUC__)
        typedef std::uint8_t U8x32 __attribute__((vector_size(32)));
        typedef std::uint16_t U16x32 __attribute__((vector_size(64)));
        const std::uint16_t mb = mod[0], mg = mod[1], mr = mod[2], ma = mod[3];
        const U16x32 m = {mb, mg, mr, ma, mb, mg, mr, ma, mb, mg, mr, ma, mb, mg, mr, ma,
                          mb, mg, mr, ma, mb, mg, mr, ma, mb, mg, mr, ma, mb, mg, mr, ma};
        // each pixel's alpha in its four bytes; for the premultiply, 255 in the alpha byte itself
        const U8x32 alpha = {3,  3,  3,  3,  7,  7,  7,  7,  11, 11, 11, 11, 15, 15, 15, 15,
                             19, 19, 19, 19, 23, 23, 23, 23, 27, 27, 27, 27, 31, 31, 31, 31};
        const U8x32 colourAlpha = {3,  3,  3,  32, 7,  7,  7,  32, 11, 11, 11, 32, 15, 15, 15, 32,
                                   19, 19, 19, 32, 23, 23, 23, 32, 27, 27, 27, 32, 31, 31, 31, 32};
        const U8x32 full = U8x32{} + 255;
        for (; i + 8 <= n; i += 8) {
            U8x32 texels, pixels;
            std::memcpy(&texels, s + i, 32);
            std::memcpy(&pixels, d + i * 4, 32);
            // x / 255 rounded down is ((x + 1) + ((x + 1) >> 8)) >> 8 for x below 65535
            U16x32 x = __builtin_convertvector(texels, U16x32) * m + 1;
            const U8x32 tinted = __builtin_convertvector((x + (x >> 8)) >> 8, U8x32);
            const U16x32 a = __builtin_convertvector(__builtin_shuffle(tinted, alpha), U16x32);
            const U16x32 pa = __builtin_convertvector(__builtin_shuffle(tinted, full, colourAlpha), U16x32);
            x = __builtin_convertvector(tinted, U16x32) * pa + 1;
            U16x32 z = __builtin_convertvector(pixels, U16x32) * (255 - a) + 1;
            pixels = __builtin_convertvector(((x + (x >> 8)) >> 8) + ((z + (z >> 8)) >> 8), U8x32);
            std::memcpy(d + i * 4, &pixels, 32);
        }
#endif
        for (std::uint8_t* px = d + i * 4; i < n; ++i, px += 4) {
            const std::uint32_t c = s[i];
            const unsigned a = (c >> 24) * mod[3] / 255u;
            if (a == 0) continue;
            const unsigned b = (c & 0xFFu) * mod[0] / 255u, g = (c >> 8 & 0xFFu) * mod[1] / 255u,
                           r = (c >> 16 & 0xFFu) * mod[2] / 255u;
            const unsigned inva = 255u - a;
            px[0] = static_cast<std::uint8_t>(b * a / 255u + inva * px[0] / 255u);
            px[1] = static_cast<std::uint8_t>(g * a / 255u + inva * px[1] / 255u);
            px[2] = static_cast<std::uint8_t>(r * a / 255u + inva * px[2] / 255u);
            px[3] = static_cast<std::uint8_t>(a + inva * px[3] / 255u);
        }
    }
}

}  // namespace

void SoftwareRaster::BlendImage(const RasterTarget& t, int x, int y, int w, int h, const std::uint32_t* argb,
                                int stride, const std::uint8_t (&rgba)[4]) {
    if (!t.pixels || !argb) return;
    const int x0 = std::max(x, t.clipX0), x1 = std::min(x + w, t.clipX1);
    const int y0 = std::max(y, t.clipY0), y1 = std::min(y + h, t.clipY1);
    if (x1 <= x0 || y1 <= y0) return;
    // B, G, R, A as they lie in memory
    const std::uint8_t mod[4] = {rgba[2], rgba[1], rgba[0], rgba[3]};
    BlendTinted(reinterpret_cast<std::uint8_t*>(Row(t, y0) + x0), t.pitch,
                argb + static_cast<std::ptrdiff_t>(y0 - y) * stride + (x0 - x), stride, x1 - x0, y1 - y0, mod);
}

void SoftwareRaster::BlendSpan(std::uint8_t* px, int n, const std::uint8_t (&src)[4], std::uint8_t a) { Blend(px, n, src, a); }

bool SoftwareRaster::FillConvex(const RasterTarget& t, const Vector2* points, int count, const std::uint8_t (&rgba)[4]) {
    const std::uint8_t a = rgba[3];
    if (a == 255) {
        const std::uint32_t v = 0xFF000000u | (static_cast<std::uint32_t>(rgba[0]) << 16) |
                                (static_cast<std::uint32_t>(rgba[1]) << 8) | rgba[2];
        return Scan(t, points, count, [&](int y, int x0, int x1) { std::fill(Row(t, y) + x0, Row(t, y) + x1, v); });
    }
    // 0xAARRGGBB is B, G, R, A in memory; the blend wants the colour premultiplied
    const std::uint8_t src[4] = {static_cast<std::uint8_t>(rgba[2] * a / 255u), static_cast<std::uint8_t>(rgba[1] * a / 255u),
                                 static_cast<std::uint8_t>(rgba[0] * a / 255u), a};
    return Scan(t, points, count, [&](int y, int x0, int x1) {
        BlendSpan(reinterpret_cast<std::uint8_t*>(Row(t, y) + x0), x1 - x0, src, a);
    });
}

bool SoftwareRaster::FillConvexTextured(const RasterTarget& t, const Vector2* p, const Vector2* uv, int count,
                                        const RasterImage& image, const std::uint8_t (&rgba)[4]) {
    if (!image.rgba || image.width <= 0 || image.height <= 0 || count < 3) return false;
    // u and v as planes over the screen, through three points spread round the outline
    const int i0 = 0, i1 = count / 3, i2 = 2 * count / 3;
    const float ax = p[i1].x - p[i0].x, ay = p[i1].y - p[i0].y, bx = p[i2].x - p[i0].x, by = p[i2].y - p[i0].y;
    const float det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-6f) return Scan(t, p, count, [](int, int, int) {});
    auto plane = [&](float f0, float f1, float f2, float& dx, float& dy) {
        const float d1 = f1 - f0, d2 = f2 - f0;
        dx = (d1 * by - d2 * ay) / det;
        dy = (d2 * ax - d1 * bx) / det;
    };
    float udx, udy, vdx, vdy;
    plane(uv[i0].x, uv[i1].x, uv[i2].x, udx, udy);
    plane(uv[i0].y, uv[i1].y, uv[i2].y, vdx, vdy);
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    // in texel units, measured from the first point
    udx *= w, udy *= w, vdx *= h, vdy *= h;
    const float u0 = uv[i0].x * w - (p[i0].x * udx + p[i0].y * udy);
    const float v0 = uv[i0].y * h - (p[i0].x * vdx + p[i0].y * vdy);
    const unsigned cr = rgba[0], cg = rgba[1], cb = rgba[2], ca = rgba[3];
    const int tw = image.width, th = image.height;
    // A picture is tinted once, into the screen's layout, rather than at every pixel it covers.
    // A small one named by the device is kept tinted: a troop's parts paint one pattern in a
    // dozen colours every frame. A large one is tinted for this fill when it covers more pixels
    // than it has texels (the scenery's boxes), else where it lands.
    const std::size_t texels = static_cast<std::size_t>(tw) * static_cast<std::size_t>(th);
    const std::uint32_t* tinted = nullptr;
    bool opaque = ca == 255;
    auto tint = [&](std::uint32_t* into) {
        for (std::size_t i = 0; i < texels; ++i) {
            const std::uint8_t* s = image.rgba + i * 4;
            into[i] = Div255(s[3] * ca) << 24 | Div255(s[0] * cr) << 16 | Div255(s[1] * cg) << 8 | Div255(s[2] * cb);
            opaque = opaque && s[3] == 255;
        }
    };
    if (image.id != 0 && texels <= TintCache::kTexels) {
        tinted = Tints().Find(image, rgba, opaque, tint);
    } else if (texels <= kMaxTinted) {
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (int i = 1; i < count; ++i) {
            minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
            minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
        }
        const float covered =
            (std::min(maxX, static_cast<float>(t.clipX1)) - std::max(minX, static_cast<float>(t.clipX0))) *
            (std::min(maxY, static_cast<float>(t.clipY1)) - std::max(minY, static_cast<float>(t.clipY0)));
        if (covered >= static_cast<float>(texels)) {
            thread_local std::vector<std::uint32_t> scratch;
            if (scratch.size() < texels) scratch.resize(kMaxTinted);
            tint(scratch.data());
            tinted = scratch.data();
        }
    }
    const bool pretint = tinted != nullptr;
    auto texel = [&](int tx, int ty) -> std::uint32_t {
        if (pretint) return tinted[static_cast<std::size_t>(ty) * tw + tx];
        const std::uint8_t* s = image.rgba + (static_cast<std::size_t>(ty) * tw + tx) * 4;
        return Div255(s[3] * ca) << 24 | Div255(s[0] * cr) << 16 | Div255(s[1] * cg) << 8 | Div255(s[2] * cb);
    };
    // the step along a row, the same for every row (used only where it is in reach)
    const std::int32_t dU = std::fabs(udx) < kFixedStep ? static_cast<std::int32_t>(std::lround(udx * 65536.0f)) : 0;
    const std::int32_t dV = std::fabs(vdx) < kFixedStep ? static_cast<std::int32_t>(std::lround(vdx * 65536.0f)) : 0;
    return Scan(t, p, count, [&](int y, int x0, int x1) {
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(Row(t, y) + x0);
        const float yc = static_cast<float>(y) + 0.5f;
        const float xc0 = static_cast<float>(x0) + 0.5f, xcn = static_cast<float>(x1) - 0.5f;
        const float us = u0 + xc0 * udx + yc * udy, vs = v0 + xc0 * vdx + yc * vdy;
        const float ue = u0 + xcn * udx + yc * udy, ve = v0 + xcn * vdx + yc * vdy;
        // texel coordinates stepped in 16.16 fixed point along the row while they stay in reach
        // (the shift floors as std::floor does); far outside, as floats
        constexpr float kFixedReach = 30000.0f;
        if (!(std::fabs(us) < kFixedReach && std::fabs(ue) < kFixedReach && std::fabs(vs) < kFixedReach &&
              std::fabs(ve) < kFixedReach)) {
            for (int x = x0; x < x1; ++x, out += 4) {
                const float xc = static_cast<float>(x) + 0.5f;
                const int tx = std::clamp(static_cast<int>(std::floor(u0 + xc * udx + yc * udy)), 0, tw - 1);
                const int ty = std::clamp(static_cast<int>(std::floor(v0 + xc * vdx + yc * vdy)), 0, th - 1);
                Put(reinterpret_cast<std::uint32_t*>(out), texel(tx, ty));
            }
            return;
        }
        std::int32_t U = FloorToInt(us * 65536.0f);
        std::int32_t V = FloorToInt(vs * 65536.0f);
        const int n = x1 - x0;
        // the row's texels stay inside the picture when both its ends do, so it needs no clamp
        const std::int32_t Ul = U + dU * (n - 1), Vl = V + dV * (n - 1);
        const bool inside = pretint && (U >> 16) >= 0 && (U >> 16) < tw && (Ul >> 16) >= 0 && (Ul >> 16) < tw &&
                            (V >> 16) >= 0 && (V >> 16) < th && (Vl >> 16) >= 0 && (Vl >> 16) < th;
        if (inside) {
            TintedSpan(reinterpret_cast<std::uint32_t*>(out), n, tinted, tw, U, V, dU, dV, opaque);
            return;
        }
        // a row whose ends reach just past the picture's edge (most of a small part's rows)
        if (pretint) {
            std::uint32_t* px = reinterpret_cast<std::uint32_t*>(out);
            for (int i = 0; i < n; ++i, U += dU, V += dV) {
                const std::uint32_t c =
                    tinted[static_cast<std::size_t>(std::clamp(V >> 16, 0, th - 1)) * tw + std::clamp(U >> 16, 0, tw - 1)];
                if (opaque) px[i] = c;
                else Put(px + i, c);
            }
            return;
        }
        for (int i = 0; i < n; ++i, out += 4, U += dU, V += dV)
            Put(reinterpret_cast<std::uint32_t*>(out), texel(std::clamp(U >> 16, 0, tw - 1), std::clamp(V >> 16, 0, th - 1)));
    });
}

}  // namespace engine
