/*
 * Gives drawn UI elements their shared behaviour and the helpers they draw with. A graphic works
 * out its final colour and answers hit tests through its rectangle, and a subclass's Draw passes
 * screen corners to the context. The context flips them from y-up screen points to y-down device
 * rows. Upright quads go out as rectangle fills or texture copies, while turned or mirrored quads
 * and fans go out as triangles.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Graphic, Component)

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 screen) {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

// Channels multiply, so a zero in any alpha factor hides the graphic: colour alpha 0.8, tint alpha
// 0.5, visibility 1 and group alpha 0.5 give 0.2.
Color Graphic::DrawColor(const UIDrawContext& ctx) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * visibility * ctx.alpha};
}

namespace {
// The last two tests reject mirrored corners, whose top-right lies left of or below the
// bottom-left. Equality passes, so an empty rectangle still counts as upright.
bool AxisAligned(const std::array<Vector3, 4>& c) {
    constexpr float eps = 0.01f;
    return std::fabs(c[0].x - c[1].x) < eps && std::fabs(c[2].x - c[3].x) < eps && std::fabs(c[1].y - c[2].y) < eps &&
           std::fabs(c[0].y - c[3].y) < eps && c[2].x >= c[0].x && c[2].y >= c[0].y;
}
}  // namespace

bool UIDrawContext::DeviceRect(const std::array<Vector3, 4>& c, Rect& dest) const {
    if (!AxisAligned(c)) return false;
    // The device rectangle starts at the top edge: on a 600-high screen, corners from y 100 to 150
    // give y 450 and height 50.
    dest = Rect(c[0].x, screenHeight - c[2].y, c[2].x - c[0].x, c[2].y - c[0].y);
    return true;
}

void UIDrawContext::Quad(const std::array<Vector3, 4>& c, const Texture* texture, Rect uv, const Color& color) const {
    if (color.a <= 0.0f) return;
    if (Rect dest; DeviceRect(c, dest)) {
        if (dest.width <= 0.0f || dest.height <= 0.0f) return;
        if (!texture) {
            device.FillRect(dest, color);
            return;
        }
        Rect src(uv.x * texture->width(), uv.y * texture->height(), uv.width * texture->width(),
                 uv.height * texture->height());
        device.DrawTexture(*texture, src, dest, color, 0.0f, false, false);
        return;
    }
    // rotated or mirrored: two triangles
    Vertex v[4];
    const Vector2 uvs[4] = {{uv.xMin(), uv.yMax()}, {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}};
    for (int i = 0; i < 4; ++i) v[i] = Vertex{{c[i].x, screenHeight - c[i].y}, color, uvs[i]};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    device.DrawGeometry(texture, v, 4, indices, 6);
}

void UIDrawContext::Fan(const Vector2* points, const Vector2* uvs, int count, const Texture* texture,
                        const Color& color) const {
    constexpr int kMax = 64;  // a radial fill has at most seven points
    if (count < 3 || count > kMax || color.a <= 0.0f) return;
    Vertex v[kMax];
    int indices[(kMax - 2) * 3];
    for (int i = 0; i < count; ++i) v[i] = Vertex{{points[i].x, screenHeight - points[i].y}, color, uvs[i]};
    int n = 0;
    // Each step joins point 0 to the next outer edge, so five points give triangles 0-1-2, 0-2-3
    // and 0-3-4.
    for (int i = 1; i + 1 < count; ++i) {
        indices[n++] = 0;
        indices[n++] = i;
        indices[n++] = i + 1;
    }
    device.DrawGeometry(texture, v, count, indices, n);
}

}  // namespace engine
