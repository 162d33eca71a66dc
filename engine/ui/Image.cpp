/*
 * Draws a sprite or flat rectangle, whole or partly filled. Draw settles the colour, rectangle and
 * texture region, narrows them for aspect and fill, and ends in a single quad unless a partial
 * radial fill is wanted. That goes to DrawRadial, which first tries a cached picture of the dial
 * and falls back to a triangle fan when the element is turned, mirrored, too large or textured
 * from a render target. Rectangles here have y going up while texture regions have v going down,
 * so vertical steps flip between the two.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Image, Graphic)

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

// Collapsing the anchors to one point makes sizeDelta the full size; with spread anchors it would
// be added to the span between them. Without a sprite or rectangle nothing changes.
void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    Vector2 size = sprite->size();
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = size;
    rt->Sync();
}

namespace {
// The sprite's region of its texture, normalised.
Rect SpriteUv(const Sprite* s) {
    // With no usable texture the whole 0..1 region is returned, which also avoids dividing by a
    // zero size.
    if (!s || !s->texture || s->texture->width() <= 0 || s->texture->height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(s->texture->width()), h = static_cast<float>(s->texture->height());
    return {s->rect.x / w, s->rect.y / h, s->rect.width / w, s->rect.height / h};
}
}  // namespace

void Image::Draw(const UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = DrawColor(ctx);
    if (c.a <= 0.0f) return;
    rt->Sync();
    Rect r = rt->rect();
    Rect uv = SpriteUv(sprite.get());
    const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    // Shrinks the longer side to the sprite's proportions and shares out the spare room by the
    // pivot. A square sprite in a 200 by 100 rectangle becomes 100 by 100, moved 50 to the right
    // when pivot.x is 0.5. The size checks keep the divisions away from zero.
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 && r.height > 0) {
        float aspect = static_cast<float>(sprite->rect.width) / static_cast<float>(sprite->rect.height);
        Vector2 size = r.size();
        if (size.x / size.y > aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        r = Rect(r.x + (r.width - size.x) * rt->pivot.x, r.y + (r.height - size.y) * rt->pivot.y, size.x, size.y);
    }
    if (type == Type::Filled) {
        float amount = Mathf::Clamp01(fillAmount);
        if (amount <= 0.0f) return;
        if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
            bool horizontal = fillMethod == FillMethod::Horizontal;
            bool fromFar = fillOrigin == 1;  // right, or top
            if (horizontal) {
                // The rectangle and its texture region are cut by the same fraction, so the sprite
                // is uncovered rather than squashed.
                float w = r.width * amount, uw = uv.width * amount;
                if (fromFar) {
                    r = Rect(r.xMax() - w, r.y, w, r.height);
                    uv = Rect(uv.xMax() - uw, uv.y, uw, uv.height);
                } else {
                    r.width = w;
                    uv.width = uw;
                }
            } else {
                float h = r.height * amount, uh = uv.height * amount;
                if (fromFar) {
                    r = Rect(r.x, r.yMax() - h, r.width, h);
                    uv.height = uh;  // texture rows start at the top
                } else {
                    r.height = h;
                    // Filling from the bottom must show the last texture rows: an amount of 0.25
                    // on a region from 0 to 1 gives v from 0.75 to 1.
                    uv = Rect(uv.x, uv.yMax() - uh, uv.width, uh);
                }
            }
        } else if (amount < 1.0f) {
            // A full radial fill skips this and is drawn as the plain quad below.
            DrawRadial(ctx, r, uv, tex, c);
            return;
        }
    }
    ctx.Quad(rt->WorldCornersOf(r), tex, uv, c);
}

namespace {
// Start angles in degrees, indexed by fillOrigin and measured counterclockwise from the right with
// y up: bottom, right, top, left.
constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
}  // namespace

// Returns true when the fill is dealt with, even if it is too small to see, and false when the
// caller must draw triangles instead. The sweep is painted pixel by pixel into dial_, which is
// kept until its key changes.
bool Image::DrawCachedRadial(const UIDrawContext& ctx, const Rect& r, const Rect& uv, const Texture* tex, const Color& c) {
    if (tex && (tex->isRenderTarget() || tex->width() <= 0 || tex->height() <= 0)) return false;
    RectTransform* rt = rectTransform();
    Rect dest;
    if (!rt || !ctx.DeviceRect(rt->WorldCornersOf(r), dest)) return false;
    // Written as a negated "all within bounds" so that a NaN also fails. The limits keep the
    // rounding to integers in range and the picture's size bounded.
    if (!(dest.width <= 2048.0f && dest.height <= 2048.0f && std::fabs(dest.x) < 1e6f && std::fabs(dest.y) < 1e6f))
        return false;
    // whole device pixels; the size is rounded on its own, so a dial that only moves keeps its image
    const long x0 = std::lround(dest.x), y0 = std::lround(dest.y);
    const int w = static_cast<int>(std::lround(dest.width)), h = static_cast<int>(std::lround(dest.height));
    if (w <= 0 || h <= 0) return true;  // less than a pixel: nothing to see

    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // The key holds what the picture was painted from; the position is left out, so moving the
    // element causes no repaint. The origin is clamped because it indexes kOriginAngle further
    // down.
    const DialKey key{Mathf::Clamp01(fillAmount),
                      std::clamp(fillOrigin, 0, 3),
                      fillClockwise,
                      w,
                      h,
                      tex ? tex->id() : 0,
                      tex ? tex->version() : 0,
                      uv,
                      {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}};
    if (!dial_ || !(key == dialKey_)) {
        if (!dial_) dial_ = Texture::Create(w, h, "radial fill");
        else if (dial_->width() != w || dial_->height() != h) dial_->Resize(w, h);
        // the sweep's edges as directions from the centre: a pixel is shown when its direction
        // lies between them, turning the fill's way (y up, as the rectangle's own space)
        const float start = kOriginAngle[key.origin] * Mathf::Deg2Rad;
        const float sign = key.clockwise ? -1.0f : 1.0f;
        const float end = start + sign * key.amount * 2.0f * Mathf::PI;
        const float ax = std::cos(start), ay = std::sin(start), bx = std::cos(end), by = std::sin(end);
        const bool wide = key.amount > 0.5f;  // more than half: outside the narrow gap left over
        std::uint8_t* out = dial_->data();
        const std::uint8_t* px = tex ? tex->data() : nullptr;
        const int tw = tex ? tex->width() : 0, th = tex ? tex->height() : 0;
        for (int j = 0; j < h; ++j) {
            const float fv = 1.0f - (j + 0.5f) / h;  // rows go down on screen, up in the rectangle
            const float dy = (fv - 0.5f) * r.height;
            // Samples the texel under the pixel's centre; the clamp keeps a region that reaches
            // the texture's edge from reading past the last row.
            const int ty = tex ? std::clamp(static_cast<int>((uv.y + (1.0f - fv) * uv.height) * th), 0, th - 1) : 0;
            for (int i = 0; i < w; ++i, out += 4) {
                const float fu = (i + 0.5f) / w;
                const float dx = (fu - 0.5f) * r.width;
                // Each value is a cross product whose sign tells which side of an edge the pixel
                // is on. For a clockwise quarter from the top, fromStart comes to dx and toEnd to
                // dy, so the top-right quarter is shown.
                const float fromStart = sign * (ax * dy - ay * dx), toEnd = sign * (dx * by - dy * bx);
                // Past half a turn the shown part is no longer the overlap of two half-planes, but
                // the hidden gap is. At 0.75 clockwise from the top, just the top-left quarter
                // fails both tests.
                const bool shown = wide ? !(fromStart < 0.0f && toEnd < 0.0f) : fromStart >= 0.0f && toEnd >= 0.0f;
                if (!shown) {
                    // The buffer is reused between repaints, so hidden pixels must be cleared or
                    // the previous sweep would remain.
                    std::memset(out, 0, 4);
                    continue;
                }
                static const std::uint8_t kWhite[4] = {255, 255, 255, 255};
                const std::uint8_t* p = kWhite;
                if (px) p = px + (static_cast<std::size_t>(ty) * tw + std::clamp(static_cast<int>((uv.x + fu * uv.width) * tw), 0, tw - 1)) * 4;
                for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(p[k] * key.tint[k] / 255u);
            }
        }
        dial_->Apply();
        dialKey_ = key;
    }
    // Drawn in white because the tint is already in the pixels; passing the colour again would
    // apply it twice.
    ctx.device.DrawTexture(*dial_, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                           Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(w), static_cast<float>(h)),
                           Color::white, 0.0f, false, false);
    return true;
}

// Tries the cached picture, then builds the sweep as a fan in the rectangle's own space and
// transforms its points to the screen, which is what lets it follow rotation and mirroring.
void Image::DrawRadial(const UIDrawContext& ctx, const Rect& r, const Rect& uv, const Texture* tex, const Color& c) {
    // Radial90 and Radial180 are drawn as the full-circle sweep from the same origin.
    const float amount = Mathf::Clamp01(fillAmount);
    const Vector2 centre = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f) return;
    if (DrawCachedRadial(ctx, r, uv, tex, c)) return;
    const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    const float sign = fillClockwise ? -1.0f : 1.0f;
    const float sweep = 360.0f * amount;

    // Finds where a ray from the centre leaves the rectangle by taking the nearer of the side and
    // the top or bottom edge. With half sizes 50 and 30, a ray at 45 degrees stops at 30 across
    // and 30 up. The huge value stands for an edge the ray runs parallel to.
    auto boundary = [&](float deg) {
        float a = deg * Mathf::Deg2Rad;
        Vector2 d{std::cos(a), std::sin(a)};
        float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
        float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    struct Corner {
        float offset;
        Vector2 p;
    };
    Corner corners[4];
    int cornerCount = 0;
    for (Vector2 p : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()},
                      Vector2{r.xMax(), r.yMin()}}) {
        float deg = std::atan2(p.y - centre.y, p.x - centre.x) / Mathf::Deg2Rad;
        // Degrees turned from the start edge, in the fill's direction. Adding 720 keeps the fmod
        // argument positive. On a square filled clockwise from the top, the top-right corner gives
        // (45 - 90) * -1 + 720 = 765, hence 45, so it joins the outline once the amount passes
        // 0.125.
        float offset = std::fmod((deg - start) * sign + 720.0f, 360.0f);
        if (!(offset > 0.0f && offset < sweep)) continue;
        // kept in sweep order as they come; at most four, so a straight insertion
        int at = cornerCount++;
        for (; at > 0 && corners[at - 1].offset > offset; --at) corners[at] = corners[at - 1];
        corners[at] = {offset, p};
    }

    // the centre, the start edge, the corners swept past, the end edge
    constexpr int kMaxPoints = 3 + 4;
    // Points must follow the outline in sweep order, since the fan joins neighbours; an unsorted
    // corner would make triangles overlap.
    Vector2 local[kMaxPoints];
    int n = 0;
    local[n++] = centre;
    local[n++] = boundary(start);
    for (int k = 0; k < cornerCount; ++k) local[n++] = corners[k].p;
    local[n++] = boundary(start + sign * sweep);

    const Transform& tr = transform();
    Vector2 screen[kMaxPoints], uvs[kMaxPoints];
    for (int i = 0; i < n; ++i) {
        const Vector2 p = local[i];
        Vector3 w = tr.TransformPoint(Vector3(p.x, p.y, 0.0f));
        screen[i] = {w.x, w.y};
        float fu = (p.x - r.x) / r.width, fv = (p.y - r.y) / r.height;
        // fv is measured from the bottom and v from the top, hence the flip.
        uvs[i] = {uv.x + fu * uv.width, uv.y + (1.0f - fv) * uv.height};
    }
    ctx.Fan(screen, uvs, n, tex, c);
}

}  // namespace engine
