#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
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
                    uv = Rect(uv.x, uv.yMax() - uh, uv.width, uh);
                }
            }
        } else if (amount < 1.0f) {
            DrawRadial(ctx, r, uv, tex, c);
            return;
        }
    }
    ctx.Quad(rt->WorldCornersOf(r), tex, uv, c);
}

void Image::DrawRadial(const UIDrawContext& ctx, const Rect& r, const Rect& uv, const Texture* tex, const Color& c) {
    // Radial90 and Radial180 are drawn as the full-circle sweep from the same origin.
    const float amount = Mathf::Clamp01(fillAmount);
    const Vector2 centre = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f) return;
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    const float sign = fillClockwise ? -1.0f : 1.0f;
    const float sweep = 360.0f * amount;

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
        float offset = std::fmod((deg - start) * sign + 720.0f, 360.0f);
        if (!(offset > 0.0f && offset < sweep)) continue;
        // kept in sweep order as they come; at most four, so a straight insertion
        int at = cornerCount++;
        for (; at > 0 && corners[at - 1].offset > offset; --at) corners[at] = corners[at - 1];
        corners[at] = {offset, p};
    }

    // the centre, the start edge, the corners swept past, the end edge
    constexpr int kMaxPoints = 3 + 4;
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
        uvs[i] = {uv.x + fu * uv.width, uv.y + (1.0f - fv) * uv.height};
    }
    ctx.Fan(screen, uvs, n, tex, c);
}

}  // namespace engine
